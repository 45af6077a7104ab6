// The application object: one per process, created by the game's start hook, driven by the
// platform runner (launch once the window exists, background / foreground as the app is paused
// and resumed).
#pragma once

namespace engine {

// Rendering context attributes a game asks for before the view exists.
struct ContextAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8;
    int depth = 24, stencil = 8;
    int multisamplingCount = 0;
};

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The instance constructed last and not yet destroyed, or nullptr.
    static Application* getInstance();

    virtual ContextAttributes contextAttributes() const { return {}; }
    // Once the view exists; false aborts the run.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
};

}  // namespace engine
