/*
 * Holds two process-wide values behind static accessors: the application constructed last and the
 * context attributes set last, which are the defaults until then.
 */
#include "engine/runner/Application.h"

namespace engine {

namespace {
Application* running = nullptr;
ContextAttributes attributes;
}  // namespace

Application* Application::getInstance() { return running; }

Application::Application() { running = this; }

Application::~Application() {
    // A newer application may have registered since; destroying the older one leaves it in place.
    if (running == this) running = nullptr;
}

void Application::setContextAttributes(const ContextAttributes& requested) { attributes = requested; }

const ContextAttributes& Application::getContextAttributes() { return attributes; }

}  // namespace engine
