/*
 * Builds pooled entries: the four-field create starts from the blank one and fills it through the
 * virtual setters, and the free function forwards to it.
 */
#include "NetworkAdObj.h"

NetworkAdObj* NetworkAdObj::create() { return engine::pooled(new NetworkAdObj()); }

NetworkAdObj* NetworkAdObj::create(const std::string& name, int id, int priority, const std::string& type) {
    NetworkAdObj* entry = create();
    entry->setAdName(name);
    entry->setAdID(id);
    entry->setAdPriority(priority);
    entry->setAdType(type);
    return entry;
}

NetworkAdObj* networkAdObj(const std::string& name, int id, int priority, const std::string& type) {
    return NetworkAdObj::create(name, id, priority, type);
}
