#pragma once
// The engine's way into Java: the process's VM, the calling thread's
// environment, and typed calls of static methods.
//
// Every call looks its class and method up again and deletes each local
// reference it made before it returns, so any thread may call as often as it
// likes. A missing class, a missing method, a signature that does not fit the
// arguments or a Java exception make the call a no-op that logs one line,
// leaves no exception pending and returns the default (false, 0, nothing).
//
// Text crosses as modified UTF-8 both ways: the native side holds standard
// UTF-8, characters outside the Basic Multilingual Plane and embedded NULs
// are re-encoded at the boundary.

#include <jni.h>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The process's VM; set once by whoever created or received it.
void setJavaVM(JavaVM* vm);
JavaVM* getJavaVM();

// The calling thread's environment, attaching the thread when needed (it is
// detached again when it ends). Null without a VM or when attaching fails.
JNIEnv* getEnv();

namespace jni {

// A static method looked up for one call. Holds a local reference to the
// class, deleted when it goes; nothing is cached between lookups.
class StaticMethod {
public:
    StaticMethod(const char* classPath, const char* name, const char* signature);
    ~StaticMethod();
    StaticMethod(const StaticMethod&) = delete;
    StaticMethod& operator=(const StaticMethod&) = delete;

    explicit operator bool() const { return method_ != nullptr; }
    JNIEnv* env() const { return env_; }
    jclass cls() const { return cls_; }
    jmethodID method() const { return method_; }
    // Deletes the class reference now; the method id stays usable for the call.
    void releaseClass();

private:
    JNIEnv* env_ = nullptr;
    jclass cls_ = nullptr;
    jmethodID method_ = nullptr;
};

// A new local Java string (the caller deletes it); null for a null pointer or
// without an environment.
jstring toJString(JNIEnv* env, const char* text);
jstring toJString(JNIEnv* env, std::string_view text);
// The characters of a Java string; nothing for null (or when they cannot be
// read), so a null is never taken for "".
std::optional<std::string> toStdString(JNIEnv* env, jstring text);

// Clears a pending Java exception, logging it with the given context. True
// when there was one.
bool clearException(JNIEnv* env, const char* context);

namespace detail {

// One argument of a typed call, with the signature letter it needs. Text is
// referenced, not copied: an Arg lives only inside the call expression.
struct Arg {
    Arg(int v) : letter('I') { value.i = v; }
    Arg(bool v) : letter('Z') { value.z = v ? JNI_TRUE : JNI_FALSE; }
    Arg(float v) : letter('F') { value.f = v; }
    Arg(double v) : letter('D') { value.d = v; }
    Arg(long v) : letter('J') { value.j = v; }
    Arg(long long v) : letter('J') { value.j = v; }
    Arg(const char* v) : letter('L'), text(v ? std::string_view(v) : std::string_view()), isNull(v == nullptr) {}
    Arg(const std::string& v) : letter('L'), text(v) {}

    char letter;
    jvalue value{};
    std::string_view text;
    bool isNull = false;
};

struct Result {
    bool ok = false;
    jvalue value{};
    std::optional<std::string> text;  // String returns: empty for a Java null
};

// The whole call: lookup, argument check against the signature, strings,
// call, clean-up. `returns` is the signature's return letter ('L' for String).
Result callStatic(const char* classPath, const char* name, const char* signature, char returns, const Arg* args,
                  size_t count);

template <class... A>
Result call(const char* classPath, const char* name, const char* signature, char returns, const A&... a) {
    if constexpr (sizeof...(A) == 0) {
        return callStatic(classPath, name, signature, returns, nullptr, 0);
    } else {
        const Arg args[] = {Arg(a)...};
        return callStatic(classPath, name, signature, returns, args, sizeof...(A));
    }
}

}  // namespace detail

// Typed calls of a static method. Arguments may be int, bool, float, double, long,
// long long, const char* and std::string; the signature must match them.
template <class... A>
void callStaticVoid(const char* classPath, const char* name, const char* signature, const A&... args) {
    detail::call(classPath, name, signature, 'V', args...);
}

// True only when the method returned exactly true.
template <class... A>
bool callStaticBoolean(const char* classPath, const char* name, const char* signature, const A&... args) {
    auto r = detail::call(classPath, name, signature, 'Z', args...);
    return r.ok && r.value.z == JNI_TRUE;
}

template <class... A>
int callStaticInt(const char* classPath, const char* name, const char* signature, const A&... args) {
    auto r = detail::call(classPath, name, signature, 'I', args...);
    return r.ok ? r.value.i : 0;
}

template <class... A>
long long callStaticLong(const char* classPath, const char* name, const char* signature, const A&... args) {
    auto r = detail::call(classPath, name, signature, 'J', args...);
    return r.ok ? r.value.j : 0;
}

template <class... A>
float callStaticFloat(const char* classPath, const char* name, const char* signature, const A&... args) {
    auto r = detail::call(classPath, name, signature, 'F', args...);
    return r.ok ? r.value.f : 0.0f;
}

// The returned text; nothing when the call failed or Java returned null.
template <class... A>
std::optional<std::string> callStaticString(const char* classPath, const char* name, const char* signature,
                                            const A&... args) {
    auto r = detail::call(classPath, name, signature, 'L', args...);
    return r.ok ? std::move(r.text) : std::nullopt;
}

}  // namespace jni
}  // namespace engine
