#pragma once
// One of the maker's other games that the game advertises: its icon (where it
// comes from and where it lies on the device), its store link and how to
// recognise it when it is installed.

#include <string>

#include "engine/Ref.h"

class CrossPromo : public engine::Ref {
public:
    // Priority 0 and empty texts.
    static CrossPromo* create();
    static CrossPromo* create(int priority, const char* name, const char* imageUrl, const char* localImagePath,
                              const char* marketUrl, const char* gameImplementationKey, const char* packageName);

    virtual int getPriority() const { return priority_; }
    virtual void setPriority(int priority) { priority_ = priority; }
    virtual const std::string& getName() const { return name_; }
    virtual void setName(const std::string& name) { name_ = name; }
    virtual const std::string& getImageUrl() const { return imageUrl_; }
    virtual void setImageUrl(const std::string& url) { imageUrl_ = url; }
    virtual const std::string& getLocalImagePath() const { return localImagePath_; }
    virtual void setLocalImagePath(const std::string& path) { localImagePath_ = path; }
    virtual const std::string& getMarketUrl() const { return marketUrl_; }
    virtual void setMarketUrl(const std::string& url) { marketUrl_ = url; }
    virtual const std::string& getGameImplementationKey() const { return gameImplementationKey_; }
    virtual void setGameImplementationKey(const std::string& key) { gameImplementationKey_ = key; }
    virtual const std::string& getPackageName() const { return packageName_; }
    virtual void setPackageName(const std::string& name) { packageName_ = name; }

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
