#pragma once
// Delivers the device's back and menu keys to the handlers that enabled them.

#include <vector>

namespace engine {

class Node;

enum class DeviceKey { Back, Menu };

class KeypadHandler {
public:
    virtual ~KeypadHandler() = default;
    virtual Node* keypadHandlerNode() = 0;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

class KeypadDispatcher {
public:
    void addHandler(KeypadHandler* handler);
    void removeHandler(KeypadHandler* handler);
    bool hasHandler(const KeypadHandler* handler) const;
    // Every handler whose node is in the running scene gets the key, newest
    // first, except those under a modal layer (TouchDispatcher.h).
    void dispatch(DeviceKey key);

private:
    std::vector<KeypadHandler*> handlers_;
};

}  // namespace engine
