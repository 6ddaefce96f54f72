#pragma once
// One of the maker's other games that the game advertises: where its icon
// comes from and lies on the device, its store link, and how to recognise it
// once installed. Server entries download their icon into the writable
// directory; built-in entries point at an icon shipped with the game.

#include <string>

#include "engine/core/Ref.h"

class CrossPromo : public engine::Ref {
public:
    // Priority 0 and empty texts.
    static CrossPromo* create();
    // Each text is copied (a null text as empty), so the entry never depends
    // on its arguments' memory, such as the document it was read from.
    static CrossPromo* create(int priority, const char* name, const char* imageUrl, const char* localImagePath,
                              const char* marketUrl, const char* gameImplementationKey, const char* packageName);

    virtual int getPriority() const { return priority_; }
    virtual void setPriority(int priority) { priority_ = priority; }
    // Display name; for server entries also the base name of the icon file.
    virtual const std::string& getName() const { return name_; }
    virtual void setName(const std::string& name) { name_ = name; }
    // Server entries: where the icon is downloaded from. Built-in: its resource path.
    virtual const std::string& getImageUrl() const { return imageUrl_; }
    virtual void setImageUrl(const std::string& url) { imageUrl_ = url; }
    // The file the screens load the icon from.
    virtual const std::string& getLocalImagePath() const { return localImagePath_; }
    virtual void setLocalImagePath(const std::string& path) { localImagePath_ = path; }
    // The store link opened when the player picks the game.
    virtual const std::string& getMarketUrl() const { return marketUrl_; }
    virtual void setMarketUrl(const std::string& url) { marketUrl_ = url; }
    // The promoted game's own key on the maker's server; empty for built-in entries.
    virtual const std::string& getGameImplementationKey() const { return gameImplementationKey_; }
    virtual void setGameImplementationKey(const std::string& key) { gameImplementationKey_ = key; }
    virtual const std::string& getPackageName() const { return packageName_; }
    virtual void setPackageName(const std::string& name) { packageName_ = name; }

    virtual bool init() { return true; }

protected:
    CrossPromo() = default;

private:
    int priority_ = 0;
    std::string name_;
    std::string imageUrl_;
    std::string localImagePath_;
    std::string marketUrl_;
    std::string gameImplementationKey_;
    std::string packageName_;
};
