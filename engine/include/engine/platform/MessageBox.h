#pragma once
// A message for the user: logged, then shown by the installed handler.
//
// The default handler only logs; the desktop host installs one that forwards
// the message to the Java host.

#include <functional>
#include <string>

namespace engine {

using MessageBoxHandler = std::function<void(const std::string& title, const std::string& text)>;

// Null pointers are taken as empty strings.
void messageBox(const char* text, const char* title);

// An empty function restores the log-only default. Returns the previous handler.
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);

}  // namespace engine
