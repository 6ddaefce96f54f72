#pragma once
// Intrusive reference counting shared by every engine object.
//
// A new object starts with one reference. `create()` functions hand that
// reference to the autorelease pool, so the object lives to the end of the
// frame unless someone retains it (usually by holding a Ptr<T>).

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++refs_; }
    void release();
    // Gives the caller's reference to the pool; returns this.
    Ref* autorelease();
    int referenceCount() const { return refs_; }

protected:
    Ref() = default;
    virtual ~Ref() = default;

private:
    int refs_ = 1;
};

// Retaining handle: holds one reference for as long as it points at the object.
template <class T>
class Ptr {
public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    Ptr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    Ptr(const Ptr& o) : Ptr(o.p_) {}
    Ptr(Ptr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    Ptr(const Ptr<U>& o) : Ptr(o.get()) {}
    ~Ptr() {
        if (p_) p_->release();
    }

    Ptr& operator=(Ptr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }

    void reset() { Ptr().swap(*this); }
    void swap(Ptr& o) noexcept { std::swap(p_, o.p_); }

private:
    T* p_ = nullptr;
};

// Takes over a reference the caller already owns (a `new T` not autoreleased).
template <class T>
Ptr<T> adopt(T* p) {
    Ptr<T> h(p);
    if (p) p->release();
    return h;
}

// Releases every object it holds when drained; the director drains it once a frame.
class AutoreleasePool {
public:
    static AutoreleasePool& current();
    void add(Ref* object) { objects_.push_back(object); }
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

// The usual `create()` body: `return pooled(new T(...));` hands the new
// object to the pool (constructors stay protected).
template <class T>
T* pooled(T* p) {
    p->autorelease();
    return p;
}

}  // namespace engine
