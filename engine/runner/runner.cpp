#include "engine/runner/runner.h"

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/audio/audio_engine.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/files.h"
#include "engine/core/input_time.h"
#include "engine/core/main_thread.h"
#include "engine/core/program.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/harness/report.h"
#include "engine/runner/frame_pace.h"

namespace engine {

namespace {

Runner* g_current = nullptr;

// A window's wait between frames in the background (nothing is drawn), and after a frame that
// changed nothing (see frame_pace.h): what a still screen polls in its update callbacks (a
// countdown) is looked at ten times a second; input and work posted to the main thread end the
// wait at once, a timer or an animation's delay when it falls due.
constexpr double kBackgroundInterval = 0.05;
constexpr double kIdleInterval = 0.1;

double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Front-most first: the reverse of drawing order (children z >= 0 back to front, the node, then
// children z < 0).
const Node* findFrontMost(const Node* node, const std::string& name) {
    const auto& children = node->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if ((*it)->getLocalZOrder() < 0) continue;
        if (const Node* hit = findFrontMost(*it, name)) return hit;
    }
    if (node->getName() == name && node->isVisibleOnStage()) return node;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if ((*it)->getLocalZOrder() >= 0) continue;
        if (const Node* hit = findFrontMost(*it, name)) return hit;
    }
    return nullptr;
}

}  // namespace

void registerRunOptions(OptionParser& p, RunConfig& c) {
    p.addFlag("--headless", "no window: offscreen rendering, dummy audio, fixed frame steps",
              [&c] { c.headless = true; });
    p.addValue("--window", "WxH", "window size in pixels (default 540x960)", [&c](const std::string& v) {
        auto s = parseSize(v);
        if (!s) return false;
        c.width = s->first;
        c.height = s->second;
        return true;
    });
    p.addValue("--quit-after", "SECONDS", "end the run after this much engine time", [&c](const std::string& v) {
        auto n = parseNumber(v);
        if (!n || *n < 0) return false;
        c.quitAfter = *n;
        return true;
    });
    p.addValue("--script", "FILE", "timed input script (wait, tap, screenshot, ...)", [&c](const std::string& v) {
        c.scriptPath = v;
        return !v.empty();
    });
    p.addValue("--report", "FILE", "write a JSON run report at exit", [&c](const std::string& v) {
        c.reportPath = v;
        return !v.empty();
    });
    p.addValue("--seed", "N", "seed of the random source", [&c](const std::string& v) {
        auto n = parseInteger(v);
        if (!n) return false;
        c.seed = static_cast<uint64_t>(*n);
        return true;
    });
    p.addValue("--data-dir", "DIR", "writable directory (profile, settings)", [&c](const std::string& v) {
        c.dataDir = v;
        return !v.empty();
    });
    p.addValue("--resources", "DIR", "resources root (default: the repository's resources/)",
               [&c](const std::string& v) {
                   c.resourcesDir = v;
                   return !v.empty();
               });
}

void applyRunConfig(const RunConfig& c, const std::string& defaultResources) {
    FileUtils* files = FileUtils::getInstance();
    files->setResourceRoot(c.resourcesDir.empty() ? defaultResources : c.resourcesDir);
    if (!c.dataDir.empty()) {
        // Made absolute: a relative writable path would be looked up like a resource when read
        // back, so the profile and the store written in one run were not found by the next.
        std::error_code ec;
        std::filesystem::path dir = std::filesystem::absolute(c.dataDir, ec);
        files->setWritablePath(ec ? c.dataDir : dir.lexically_normal().string());
    }
    if (c.seed) random::seed(*c.seed);
}

Runner::Runner(RunConfig config) : config_(std::move(config)) { g_current = this; }

Runner::~Runner() {
    if (g_current == this) g_current = nullptr;
}

Runner* Runner::current() { return g_current; }

void Runner::requestQuit(const std::string& reason, int exitCode) {
    if (quitReason_) return;
    quitReason_ = reason;
    quitExitCode_ = exitCode;
}

void Runner::addPreFrameHook(std::function<void()> hook) { preFrameHooks_.push_back(std::move(hook)); }

std::string Runner::runningSceneName() const {
    // A scene counts as running once its entry transition has finished: only then has it built
    // what it builds on entry, and only then does it take touches.
    Director* d = Director::getInstance();
    if (d->isInTransition()) return "";
    Scene* s = d->getRunningScene();
    return s ? s->sceneName() : "";
}

std::optional<Vec2> Runner::findVisibleNode(const std::string& name) const {
    Scene* s = Director::getInstance()->getRunningScene();
    if (!s) return std::nullopt;
    const Node* n = findFrontMost(s, name);
    if (!n) return std::nullopt;
    const Size& size = n->getContentSize();
    return n->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
}

bool Runner::screenshot(const std::string& file) {
    bool ok = platform_.screenshot(file);
    if (ok) RunReport::instance().addScreenshot(file);
    return ok;
}

int Runner::run(Application& app) {
    if (!start(app)) return finish();
    while (frame()) {
    }
    return finish();
}

bool Runner::start(Application& app) {
    const int64_t startedAt = input_time::nowNs();
    app_ = &app;
    exitCode_ = kExitOk;
    bool takesScreenshots = false;
    if (!config_.scriptPath.empty()) {
        Script s;
        std::string error;
        if (!s.loadFile(config_.scriptPath, error)) {
            std::fprintf(stderr, "%s: %s: %s\n", program::messagePrefix().c_str(), config_.scriptPath.c_str(), error.c_str());
            startFailed_ = true;
            return false;
        }
        takesScreenshots = std::any_of(s.commands().begin(), s.commands().end(),
                                       [](const ScriptCommand& c) { return c.name == "screenshot"; });
        script_.emplace(std::move(s), *this);
    }
    // A headless frame is drawn only for a screenshot: a run that takes none builds no draw lists.
    Director::getInstance()->setBuildsDrawLists(!config_.headless || takesScreenshots);

    SdlPlatform::Config pc;
    pc.headless = config_.headless;
    pc.width = config_.width;
    pc.height = config_.height;
    pc.widestAspect = config_.widestAspect;
    pc.title = config_.title;
    std::string error;
    if (!platform_.init(pc, error)) {
        std::fprintf(stderr, "%s: cannot start the platform: %s\n", program::messagePrefix().c_str(), error.c_str());
        startFailed_ = true;
        return false;
    }
    if (!app.applicationDidFinishLaunching()) {
        std::fprintf(stderr, "%s: the application did not launch\n", program::messagePrefix().c_str());
        startFailed_ = true;
        return false;
    }
    // Work queued before the loop (what the command line asked for: a direct start's loading,
    // imports) is the start's, not the first frame's: no frame waits on it. That loading asks for
    // the song's notes to be decoded: they are ready before the first frame, so no note start
    // waits for its decode (a run faster than real time outruns the decoder otherwise).
    main_thread::drain();
    AudioEngine::finishPreloads();
    main_thread::drain();
    RunReport::instance().setStartUpMs(static_cast<double>(input_time::nowNs() - startedAt) / 1e6);
    lastCounter_ = SDL_GetPerformanceCounter();
    return true;
}

bool Runner::frame(bool draw) {
    if (quitReason_ || exitCode_ != kExitOk) return false;
    RunReport& report = RunReport::instance();
    Director* director = Director::getInstance();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());

    const bool chained = config_.headless && chainedCpuMs_ >= 0.0;
    const int64_t wallStart = chained ? chainedWallNs_ : input_time::nowNs();
    const double cpuStart = chained ? chainedCpuMs_ : threadCpuMs();
    chainedCpuMs_ = -1.0;
    auto polled = platform_.pollEvents();
    polled.quit = polled.quit || waited_.quit;
    [[maybe_unused]] const bool input = polled.input || waited_.input;
    if (waited_.lifecycle == SdlPlatform::Lifecycle::Background && polled.lifecycle == SdlPlatform::Lifecycle::Foreground) {
        // Gone while the loop slept and back by this frame: away first, back the next frame.
        platform_.deferForeground();
        polled.lifecycle = SdlPlatform::Lifecycle::Background;
    } else if (polled.lifecycle == SdlPlatform::Lifecycle::None) {
        polled.lifecycle = waited_.lifecycle;
    }
    waited_ = {};
    if (scriptedFocus_ && polled.lifecycle == SdlPlatform::Lifecycle::None) {
        polled.lifecycle = *scriptedFocus_ ? SdlPlatform::Lifecycle::Foreground : SdlPlatform::Lifecycle::Background;
    }
    scriptedFocus_.reset();
    if (polled.quit) {
        requestQuit("closed");
        return false;
    }
    if (polled.lifecycle == SdlPlatform::Lifecycle::Background && !background_) {
        background_ = true;
        // A key or button held as the focus goes is let go where this window cannot hear
        // it: its touch ends here (cancelled), as a phone cancels touches on leaving.
        director->getEventDispatcher()->cancelAllTouches();
        app_->applicationDidEnterBackground();
    } else if (polled.lifecycle == SdlPlatform::Lifecycle::Foreground && background_) {
        background_ = false;
        app_->applicationWillEnterForeground();
    }
    for (auto& hook : preFrameHooks_) hook();
    if (script_) {
        auto state = script_->step(director->getTotalTime() + awaySeconds_);
        if (state == ScriptRunner::State::Failed) {
            std::fprintf(stderr, "%s: script failed: %s\n", program::messagePrefix().c_str(), script_->failure().c_str());
            report.setExit("script-failed", script_->failure());
            exitCode_ = kExitScriptFailed;
            return false;
        }
        if (state == ScriptRunner::State::Finished || state == ScriptRunner::State::Quit) {
            requestQuit("script");
            return false;
        }
    }

    double dt;
    uint64_t now = SDL_GetPerformanceCounter();
    if (config_.headless || config_.fixedStep) {
        dt = director->getAnimationInterval();
    } else {
        dt = static_cast<double>(now - lastCounter_) / frequency;
        if (dt > 0.25) dt = 0.25;  // after a stall, step once instead of jumping far ahead
    }
    lastCounter_ = now;
    if (stepSource_) {
        if (std::optional<double> step = stepSource_()) dt = *step;
    }
    bool stepped = director->isAnimating();
    [[maybe_unused]] const uint64_t listsBefore = director->drawListsBuilt();
    director->stepFrame(static_cast<float>(dt));
    if (framesPerFrame_ && stepSource_ && !config_.headless && stepped) {
        for (int more = framesPerFrame_() - 1; more > 0 && !quitReason_; --more) {
            const std::optional<double> step = stepSource_();
            if (!step) break;
            director->stepFrame(static_cast<float>(*step));
        }
    }
    if (!stepped) awaySeconds_ += dt;
    if (draw && !config_.headless && !background_) platform_.renderFrame();
#ifndef __EMSCRIPTEN__
    bool silent = true;
    // A window's device mixes nothing while nothing sounds (the next note starts it again).
    if (!config_.headless) silent = AudioEngine::pauseWhileSilent() || !AudioEngine::isDeviceOpen();
#endif

    if (stepped) {
        const double cpuEnd = threadCpuMs();
        const int64_t wallEnd = input_time::nowNs();
        report.addFrame(cpuEnd - cpuStart, static_cast<double>(wallEnd - wallStart) / 1e6);
        report.noteScene(runningSceneName());
        if (config_.headless) {
            chainedCpuMs_ = cpuEnd;
            chainedWallNs_ = wallEnd;
        }
    }
    if (config_.quitAfter >= 0 && director->getTotalTime() + 1e-9 >= config_.quitAfter) {
        requestQuit("quit-after");
    }
#ifndef __EMSCRIPTEN__
    if (!config_.headless && !quitReason_) {
        // Sleep to the next frame (longer in the background: nothing is drawn; longer too after
        // a frame that changed nothing, until the first input or the next timer), handling input
        // the moment it arrives.
        FrameQuiet quiet;
        quiet.input = input;
        quiet.drawn = director->drawListsBuilt() != listsBefore;
        quiet.switching = director->isInTransition() || director->hasPendingScene();
        quiet.sounding = !silent;
        quiet.tasks = main_thread::pending() > 0;
        quiet.replaying = static_cast<bool>(stepSource_);
        Scheduler* scheduler = director->getScheduler();
        // The next timer due, or the end of the shortest delay of an action on screen.
        std::optional<double> next = scheduler->nextDue();
        if (const std::optional<double> change = director->getActionManager()->nextChange())
            next = next ? std::min(*next, *change) : *change;
        const double interval =
            background_ ? kBackgroundInterval
                        : frameWait(quiet, director->getAnimationInterval(), kIdleInterval, next, scheduler->getTimeScale());
        const bool idle = interval > director->getAnimationInterval();
        waited_ = platform_.waitEvents(wallStart + static_cast<int64_t>(interval * 1e9), idle && !background_);
    }
#endif
    // In a browser the page's frame callback paces the frames (and a hidden tab's).
    return !quitReason_;
}

int Runner::finish() {
    Director::getInstance()->setBuildsDrawLists(true);
    if (startFailed_) return kExitError;
    RunReport& report = RunReport::instance();
    if (quitReason_) {
        report.setExit(*quitReason_);
        if (exitCode_ == kExitOk) exitCode_ = quitExitCode_;
    }
    // A run can end part-way through a frame (the script quits before the director steps);
    // what that frame autoreleased would otherwise never be let go.
    AutoreleasePool::getInstance()->clear();
    Director* d = Director::getInstance();
    report.setEngineSeconds(d->getTotalTime());
    const AudioEngine::LatencyStats taps = AudioEngine::tapToSound();
    report.setTapToSound(taps.p50, taps.p99, taps.max, taps.count);
    if (!config_.reportPath.empty() && !report.write(config_.reportPath)) {
        std::fprintf(stderr, "%s: cannot write report %s\n", program::messagePrefix().c_str(), config_.reportPath.c_str());
    }
    return exitCode_;
}

}  // namespace engine
