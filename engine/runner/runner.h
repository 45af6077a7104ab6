// The desktop run: the platform, the application's lifecycle, the frame loop, the optional input
// script and the run report, in one place.
//
// Frame loop. In a window each frame advances by the measured time since the previous one (the
// window's vsync paces it). Headless, each frame advances by exactly the director's animation
// interval, as fast as the CPU allows, so a run is the same every time: input scripts, the
// random seed and frame steps fully determine it.
//
// One frame: platform events -> pre-frame hooks (bots) -> script step -> director step ->
// rendering (in a window; headless only for screenshots) -> report bookkeeping.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/harness/options.h"
#include "engine/harness/script.h"
#include "engine/platform/sdl_platform.h"

namespace engine {

class Application;

struct RunConfig {
    bool headless = false;
    // Every frame advances by exactly the director's animation interval, as headless runs do,
    // though drawn: a browser's harness runs (a script, the bot) are the same every time.
    bool fixedStep = false;
    int width = 540;   // window pixels
    int height = 960;
    // The widest picture (width / height) the game is laid out for; a window that starts wider
    // shows a picture of this aspect, letterboxed. 0: any.
    float widestAspect = 0.f;
    double quitAfter = -1;  // engine seconds; < 0: never
    std::string scriptPath;
    std::string reportPath;
    std::optional<uint64_t> seed;
    std::string dataDir;
    std::string resourcesDir;
    std::string title{};  // the window's: the program's name
};

// --headless, --window WxH, --quit-after SECONDS, --script FILE, --report FILE, --seed N,
// --data-dir DIR, --resources DIR.
void registerRunOptions(OptionParser& parser, RunConfig& config);

// Applies the file-related options (resources root, writable directory) and the seed. Call before
// anything reads files or draws random numbers.
void applyRunConfig(const RunConfig& config, const std::string& defaultResources);

class Runner : public ScriptHost {
public:
    // Exit codes of run().
    static constexpr int kExitOk = 0;
    static constexpr int kExitError = 2;        // bad script, no window...
    static constexpr int kExitScriptFailed = 3;  // a wait timed out, a node was missing

    explicit Runner(RunConfig config);
    ~Runner() override;

    // The run in progress, or nullptr.
    static Runner* current();

    // Starts the platform, launches the application, runs frames until the run ends, writes the
    // report. Returns the exit code.
    int run(Application& app);

    // The same run a frame at a time, for a host that owns the frame loop (a browser calls back
    // once per frame): start() once, frame() until it returns false, then finish(), which writes
    // the report and returns the exit code. finish() after a failed start() returns kExitError.
    // frame(false) steps without drawing (fixed steps catching up, drawn by the last one).
    bool start(Application& app);
    bool frame(bool draw = true);
    int finish();

    // Ends the run after the current frame (the game quitting by itself: "closed"), with an exit
    // code (kExitError when the run could not do what its options asked).
    void requestQuit(const std::string& reason = "closed", int exitCode = kExitOk);

    // Called at the start of every frame, after platform events and before the script.
    void addPreFrameHook(std::function<void()> hook);
    // Decides the next frame's step instead of the clock (a replay's recorded steps); a source
    // that answers nothing leaves the step to the clock. Empty removes it.
    void setFrameStepSource(std::function<std::optional<double>()> source) { stepSource_ = std::move(source); }
    // How many frames a frame of a window steps (1 when unset or below): more steps the frame
    // source's further frames before the picture is drawn and the loop waits, so what the source
    // plays goes that many times as fast (a replay watched at 2x). Only with a frame-step source
    // and in a window: a headless run steps one frame at a time whatever this says.
    void setFramesPerFrame(std::function<int()> source) { framesPerFrame_ = std::move(source); }

    SdlPlatform& platform() { return platform_; }
    const RunConfig& config() const { return config_; }

    // ScriptHost
    std::string runningSceneName() const override;
    std::optional<Vec2> findVisibleNode(const std::string& name) const override;
    void touchDown(int id, Vec2 p) override { platform_.touchDown(id, p); }
    void touchMove(int id, Vec2 p) override { platform_.touchMove(id, p); }
    void touchUp(int id, Vec2 p) override { platform_.touchUp(id, p); }
    void keyDown(const std::string& key) override { platform_.keyDown(key); }
    void keyUp(const std::string& key) override { platform_.keyUp(key); }
    void typeText(const std::string& text) override { platform_.typeText(text); }
    void wheel(Vec2 p, float notches) override { platform_.wheel(p, Vec2(0.f, notches)); }
    void dropFile(const std::string& path) override { platform_.dropFile(path); }
    bool screenshot(const std::string& file) override;
    void quit() override { requestQuit("script"); }
    // Taken as the platform's next focus event.
    void setFocus(bool gained) override { scriptedFocus_ = gained; }

private:
    RunConfig config_;
    SdlPlatform platform_;
    std::vector<std::function<void()>> preFrameHooks_;
    std::function<std::optional<double>()> stepSource_;
    std::function<int()> framesPerFrame_;
    std::optional<std::string> quitReason_;
    int quitExitCode_ = kExitOk;
    SdlPlatform::PollResult waited_;  // what came while the last frame waited for the next
    Application* app_ = nullptr;
    std::optional<ScriptRunner> script_;
    uint64_t lastCounter_ = 0;
    // Headless frames follow one another with nothing between them: the clocks read as one
    // frame ends are the next one's start (a thread's CPU clock is a system call).
    double chainedCpuMs_ = -1.0;
    int64_t chainedWallNs_ = 0;
    bool background_ = false;
    bool startFailed_ = false;
    int exitCode_ = kExitOk;
    std::optional<bool> scriptedFocus_;
    // Time that passed while the director stood still (in the background): a script's waits
    // count it, so a script can stay away for a while and come back.
    double awaySeconds_ = 0.0;
};

}  // namespace engine
