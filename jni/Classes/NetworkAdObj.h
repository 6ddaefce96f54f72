#pragma once
// One network of a placement's priority list as the configuration server
// sends it: the server's name of the network, its position in the server's
// list, the ordering key (lower first) and the ad kind.

#include <string>

#include "engine/core/Ref.h"

class NetworkAdObj : public engine::Ref {
public:
    // Empty texts and zero numbers, released at the end of the frame unless kept.
    static NetworkAdObj* create();
    static NetworkAdObj* create(const std::string& name, int id, int priority, const std::string& type);

    virtual const std::string& getAdName() const { return name_; }
    virtual void setAdName(const std::string& name) { name_ = name; }
    virtual int getAdID() const { return id_; }
    virtual void setAdID(int id) { id_ = id; }
    virtual int getAdPriority() const { return priority_; }
    virtual void setAdPriority(int priority) { priority_ = priority; }
    virtual const std::string& getAdType() const { return type_; }
    virtual void setAdType(const std::string& type) { type_ = type; }

protected:
    NetworkAdObj() = default;

private:
    std::string name_;
    int id_ = 0;
    int priority_ = 0;
    std::string type_;
};

// The same as NetworkAdObj::create with the four fields.
NetworkAdObj* networkAdObj(const std::string& name, int id, int priority, const std::string& type);
