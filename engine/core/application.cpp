#include "engine/core/application.h"

namespace engine {

namespace {
Application* g_instance = nullptr;
}

Application::Application() { g_instance = this; }

Application::~Application() {
    if (g_instance == this) g_instance = nullptr;
}

Application* Application::getInstance() { return g_instance; }

}  // namespace engine
