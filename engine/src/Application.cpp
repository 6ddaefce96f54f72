/*
 * Makes the latest constructed application reachable through getInstance() and calls its launch
 * hook once, so later run() calls return the remembered result.
 */
#include "engine/Application.h"

namespace engine {
namespace {
Application* current = nullptr;
}

Application::Application() { current = this; }

Application::~Application() {
    if (current == this) current = nullptr;
}

Application* Application::getInstance() { return current; }

bool Application::run() {
    if (!launched_) {
        launched_ = true;
        result_ = applicationDidFinishLaunching();
    }
    return result_;
}

}  // namespace engine
