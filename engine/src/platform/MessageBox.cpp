/*
 * Writes each message to the log, then passes it to the handler installed at that moment, if there
 * is one.
 */
#include "engine/platform/MessageBox.h"

#include "engine/core/Log.h"

namespace engine {
namespace {
MessageBoxHandler& installed() {
    static MessageBoxHandler handler;
    return handler;
}
}  // namespace

void messageBox(const char* text, const char* title) {
    std::string t = title ? title : "";
    std::string body = text ? text : "";
    log("MessageBox: [%s] %s", t.c_str(), body.c_str());
    // A copy, so a handler that replaces itself finishes safely.
    MessageBoxHandler handler = installed();
    if (handler) handler(t, body);
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler) {
    // Taken out before the overwrite, so the caller can put the earlier handler back later.
    MessageBoxHandler previous = std::move(installed());
    installed() = std::move(handler);
    return previous;
}

}  // namespace engine
