/*
 * Remembers the Application constructed last for getInstance, and run() returns whatever
 * applicationDidFinishLaunching reports.
 */
#include "engine/application.h"

namespace engine {

namespace {
Application* g_application = nullptr;
}

Application::Application() {
    g_application = this;
}

Application::~Application() {
    // Destroying an older object leaves a newer one registered.
    if (g_application == this) g_application = nullptr;
}

Application* Application::getInstance() {
    return g_application;
}

bool Application::run() {
    return applicationDidFinishLaunching();
}

}  // namespace engine
