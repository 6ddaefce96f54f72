#pragma once
// One catalogue entry: a girl, a spa tool, a heel, a strap, an add-on, a
// stocking or a leg decoration. Its image name is the stem of every picture
// file name of the item; each kind turns it into its own picture names.

#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

class BaseItem : public engine::Ref {
public:
    static BaseItem* create();
    static BaseItem* create(const std::string& name, const std::string& typeName, const std::string& imageName,
                            bool isLocked, float extraValue, const std::string& extraText, int extraIntA,
                            int extraIntB);

    // The set-up run at creation; an item whose set-up fails is not created.
    virtual bool init() { return true; }
    virtual std::string getInGameImageName() const { return {}; }
    virtual std::string getGridImageName() const { return {}; }

    std::string name;
    std::string typeName;
    std::string imageName;
    bool isLocked = false;
    float extraValue = 0;
    std::string extraText;
    int extraIntA = 0;
    int extraIntB = 0;

    void assign(const std::string& name, const std::string& typeName, const std::string& imageName, bool isLocked,
                float extraValue, const std::string& extraText, int extraIntA, int extraIntB);

protected:
    // `pattern` with its one %s replaced by the image name.
    std::string picture(const char* pattern) const;
};

// The kinds that carry a position in scene coordinates: every kind but the girls.
class PositionedItem : public BaseItem {
public:
    void setPosition(engine::Vec2 p) { position_ = p; }
    engine::Vec2 getPosition() const { return position_; }

private:
    engine::Vec2 position_;
};

// The two create forms every kind offers: empty, and from all its fields.
template <class T, class Base = BaseItem>
class ItemKind : public Base {
public:
    static T* create() {
        T* item = new T();
        if (!item->init()) {
            item->release();
            return nullptr;
        }
        return engine::pooled(item);
    }
    static T* create(const std::string& name, const std::string& typeName, const std::string& imageName, bool isLocked,
                     float extraValue, const std::string& extraText, int extraIntA, int extraIntB) {
        T* item = create();
        if (item) item->assign(name, typeName, imageName, isLocked, extraValue, extraText, extraIntA, extraIntB);
        return item;
    }
};

template <class T>
class PositionedKind : public ItemKind<T, PositionedItem> {
public:
    using ItemKind<T, PositionedItem>::create;
    static T* create(const std::string& name, const std::string& typeName, const std::string& imageName, bool isLocked,
                     float extraValue, const std::string& extraText, int extraIntA, int extraIntB,
                     engine::Vec2 position) {
        T* item = create(name, typeName, imageName, isLocked, extraValue, extraText, extraIntA, extraIntB);
        if (item) item->setPosition(position);
        return item;
    }
};
