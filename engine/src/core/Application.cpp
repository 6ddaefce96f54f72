#include "engine/core/Application.h"

namespace engine {
namespace {
Application* current = nullptr;
}

// The first one made is the application; later ones (tests) do not replace it.
Application::Application() {
    if (!current) current = this;
}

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
