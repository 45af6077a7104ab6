// The desktop entry of the game: options, the start hook, and the run (a window, or headless).
#include <cstdio>
#include <filesystem>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <memory>
#include <string>

#include "entry/AppDelegate.h"
#include "entry/DataFolder.h"
#include "app/BackHandler.h"
#include "entry/GameOptions.h"
#include "entry/FirstScene.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/data_lock.h"
#include "engine/core/files.h"
#include "engine/core/program.h"
#include "engine/core/ref.h"
#include "engine/core/save_health.h"
#include "engine/core/scene.h"
#include "engine/harness/options.h"
#include "engine/harness/report.h"
#include "engine/platform/sdl_platform.h"
#include "engine/runner/runner.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/showcase_scene.h"
#include "profile/UserProfile.h"
#include "sdk/desktop/desktop_backend.h"
#include "startup/StartServices.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "audio/SoundManager.h"
#include "localization/Localization.h"
#endif

#ifndef PELLARO_RESOURCES_DIR
#define PELLARO_RESOURCES_DIR "resources"
#endif

// A direct start (--song, --clip) plays at once: an empty stage until the play scene comes.
static engine::Scene* createEmptyScene() { return engine::createRef<engine::Scene>(); }

#ifdef __EMSCRIPTEN__
// The report as the run ended, taken before the teardown (which lets the profile go).
static std::string g_finalReport;
#endif

// What follows the run, whichever loop ran it.
static int endRun(int code) {
#ifdef __EMSCRIPTEN__
    g_finalReport = engine::RunReport::instance().toJson();
#endif
    // However the run ended (the window closed, Escape from home, SIGTERM, a script), the scenes
    // leave while the services they may call are still there.
    pellaro_app()->applicationWillTerminate();
#ifndef __EMSCRIPTEN__
    // The process ends with the teardown: a headless run's sound device goes with it.
    engine::AudioEngine::endsWithTheProcess();
#endif
    stopServices();
    sdk::Backend::install(nullptr);
    desktop::stopDesktopHost();
    pellaro_app_shutdown();
    return code;
}

#ifdef __EMSCRIPTEN__
// In a browser the page owns the frame loop: it calls back once per frame, and main() has
// returned long before the run ends. The page reads what the run shows through Module.pellaro:
// the scenes so far, the notes started, and the report once the run is over.
namespace {

std::unique_ptr<engine::Runner> g_runner;
std::size_t g_scenesShown = 0;
int g_notesShown = -1;

void showProgress() {
    const auto& scenes = engine::RunReport::instance().scenes();
    const int notes = SoundManager::getInstance()->getNotesPlayed();
    if (scenes.size() == g_scenesShown && notes == g_notesShown) return;
    g_scenesShown = scenes.size();
    g_notesShown = notes;
    std::string list;
    for (const auto& name : scenes) list += (list.empty() ? "" : ",") + name;
    EM_ASM({ Module["pellaroProgress"](UTF8ToString($0), $1); }, list.c_str(), notes);
}

bool g_fast = false;
// The harness's runs (a script, the bot) step fixed frames: input never steps them.
bool g_realTimeOff = false;
// The page's frame loop runs: from then on the loop's end tells the page.
bool g_loopStarted = false;

// The page learns of every end of a run: a refused option or a start that failed too, which end
// before any frame (the page shows what the run said on stderr).
void tellPageEnded(int code) {
    const std::string report = g_finalReport.empty() ? engine::RunReport::instance().toJson() : g_finalReport;
    EM_ASM({ Module["pellaroEnded"]($0, UTF8ToString($1)); }, code, report.c_str());
}

// The page's lang attribute follows the player's language.
void showLanguage() {
    static int shown = -1;
    const int language = Localization::getInstance()->getLanguage();
    if (language == shown) return;
    shown = language;
    const char* code = "en";
    switch (language) {
        case Localization::FRENCH: code = "fr"; break;
        case Localization::GERMAN: code = "de"; break;
        case Localization::SPANISH: code = "es"; break;
        case Localization::KOREAN: code = "ko"; break;
        case Localization::JAPANESE: code = "ja"; break;
        case Localization::VIETNAMESE: code = "vi"; break;
        default: break;
    }
    EM_ASM({ if (Module["pellaroLanguage"]) Module["pellaroLanguage"](UTF8ToString($0)); }, code);
}

void endWebRun() {
    g_loopStarted = false;
    emscripten_cancel_main_loop();
    const int code = g_runner->finish();
    endRun(code);
    tellPageEnded(code);
}

void webFrame() {
    // The page holds no sound for a frame's length ahead, except just before the frame, whose
    // drawing keeps it from mixing until the frame is over.
    EM_ASM({ if (Module["audioPump"]) Module["audioPump"]("before-frame"); });
    bool more = true;
    if (g_fast) {
        // Fixed steps as fast as the page allows (as a headless run steps them), drawn once
        // per browser frame.
        const double until = emscripten_get_now() + 12.0;
        while (more && emscripten_get_now() < until) more = g_runner->frame(false);
        if (more) more = g_runner->frame(true);
    } else {
        more = g_runner->frame();
    }
    // What this frame started is mixed now, not at the next block the browser asks for.
    EM_ASM({ if (Module["audioPump"]) Module["audioPump"]("after-frame"); });
    showProgress();
    showLanguage();
    if (more) return;
    endWebRun();
}

}  // namespace

// A tap, click or key in a page that plays in real time is handled the moment it arrives, as a
// window's event wait handles it: a frame without drawing steps the game to now (its note
// starts) and the page mixes it at once, instead of waiting for the next browser frame.
extern "C" EMSCRIPTEN_KEEPALIVE void pellaro_input_now() {
    if (!g_loopStarted || !g_runner || g_realTimeOff) return;
    if (!g_runner->frame(false)) {
        endWebRun();
        return;
    }
    EM_ASM({ if (Module["audioPump"]) Module["audioPump"](); });
    showProgress();
}

// Another tab of the same browser takes the game over: this run ends here and now, as a closed
// window's does (the scenes leave, the profile is saved), between two frames. The page then
// copies the save to IndexedDB and lets its lock on the profile go.
extern "C" EMSCRIPTEN_KEEPALIVE void pellaro_step_aside() {
    if (!g_loopStarted || !g_runner) return;
    g_runner->requestQuit("closed");
    endWebRun();
}
#endif

static int runGame(int argc, char** argv) {
#ifdef __GLIBC__
    // glibc raises its mmap threshold each time a large block is freed (up to 32 MB), after which
    // pictures and sounds of several megabytes come from the heap and stay resident once freed
    // in its middle. A fixed threshold keeps each of them a mapping of its own, given back to the
    // system when it is freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // Small blocks freed go back to the heap's bins at once rather than to its fast bins, which
    // the next large request merges all at once: a frame that let go of a long song's tiles
    // paid for thousands of them in the next frame that asked for a large block.
    mallopt(M_MXFAST, 0);
#endif
    // The engine's messages start "pellaro:", and the writable directory is
    // $XDG_DATA_HOME/pellaro-piano unless --data-dir names one.
    engine::program::setName("pellaro piano", "pellaro", "pellaro-piano");
    engine::RunConfig config;
    config.title = "pellaro piano";
    // Laid out for portrait: a wider window shows the design's aspect between bars.
    config.widestAspect = AppDelegate::kDesignWidth / AppDelegate::kDesignHeight;
    engine::OptionParser options;
    engine::registerRunOptions(options, config);
    registerGameOptions(options);
    desktop::installDesktopHost(options);
    // The stand-ins for the phone's consent form and ads are answered with their own buttons, as
    // on the phone: the back key leaves them be instead of reaching the scene beneath them.
    for (const char* overlay : {"consent.form", "ad.screen", "admob.video", "admob.interstitial"})
        BackHandler::attachByName(overlay, [] {});
    bool showcase = false;
    options.addFlag("--showcase", "start on the engine showcase scene instead of the game",
                    [&showcase] { showcase = true; });
    if (!options.parse(argc, argv)) {
        std::fprintf(stderr, "pellaro-piano: %s\n", options.error().c_str());
        return engine::Runner::kExitError;
    }
    if (options.helpRequested()) {
        std::fputs("pellaro piano: a piano rhythm game.\n\n", stdout);
        std::fputs(options.helpText("pellaro-piano").c_str(), stdout);
        return 0;
    }
    engine::applyRunConfig(config, PELLARO_RESOURCES_DIR);
    // Without its resources the game can draw and play nothing: said, rather than a blank splash.
    const std::string& resources = engine::FileUtils::getInstance()->getResourceRoot();
    std::error_code noFolder;
    if (!std::filesystem::is_directory(resources, noFolder)) {
        std::fprintf(stderr, "pellaro-piano: the resources folder %s does not exist (--resources DIR)\n",
                     resources.c_str());
        return engine::Runner::kExitError;
    }
    // One game per data folder, taken before anything in it is read: a second game would keep its
    // own copy of the profile and the store and write it over the first one's.
    const auto lock = engine::DataFolderLock::acquire(engine::FileUtils::getInstance()->getWritablePath());
    if (lock.result != engine::DataFolderLock::Result::Taken) {
        std::fprintf(stderr, "pellaro-piano: %s\n", lock.message.c_str());
        if (!config.headless) {
            // The box is as wide as its longest line: the sentence is broken at spaces.
            std::string box, line;
            for (size_t at = 0; at <= lock.message.size(); ++at) {
                const char c = at < lock.message.size() ? lock.message[at] : ' ';
                if (c != ' ') {
                    line += c;
                    continue;
                }
                if (!box.empty() && box.back() != '\n' && box.size() - box.rfind('\n') + line.size() > 56) box += '\n';
                else if (!box.empty() && box.back() != '\n') box += ' ';
                box += line;
                line.clear();
            }
            engine::SdlPlatform::showErrorBox("pellaro piano", box);
        }
        return engine::Runner::kExitError;
    }
    DataFolder::prepareAtStart(engine::FileUtils::getInstance()->getWritablePath());

    const bool directStart = isDirectStart();
    if (showcase) setFirstSceneFactory(&createShowcaseScene);
    else if (directStart) setFirstSceneFactory(&createEmptyScene);
    pellaro_app_init(nullptr);
#ifdef __EMSCRIPTEN__
    // The harness's runs (a script, the bot) step fixed frames as headless runs do.
    config.fixedStep = !config.scriptPath.empty() || EM_ASM_INT({ return Module["pellaroAutoplay"] ? 1 : 0; });
    g_fast = config.fixedStep && EM_ASM_INT({ return Module["pellaroFast"] ? 1 : 0; });
    g_realTimeOff = config.fixedStep;
    // The page's shape as it starts: a tall phone gets the game over its whole height (the
    // board's lanes longer, the menus centred), a wide window the design letterboxed.
    const int pageWidth = EM_ASM_INT({ return Math.round(window.innerWidth); });
    const int pageHeight = EM_ASM_INT({ return Math.round(window.innerHeight); });
    if (pageWidth >= 160 && pageHeight >= 160) {
        config.width = pageWidth;
        config.height = pageHeight;
    }
    g_runner = std::make_unique<engine::Runner>(config);
#else
    engine::Runner runner(config);
#endif
    desktop::startDesktopHost();
    sdk::desktop::installFromServicesFile(desktop::servicesPath());

    engine::RunReport::instance().addSection("profile", [] { return UserProfile::getInstance()->reportJson(); });
    engine::RunReport::instance().addSection("saveFailures", [] { return std::to_string(engine::saves::failures()); });
    registerServicesRunHooks();
    // The splash scene loads the profile and starts the services; a direct start has no splash.
    if (directStart) startServices();

#ifdef __EMSCRIPTEN__
    if (!g_runner->start(*pellaro_app())) return endRun(g_runner->finish());
    g_loopStarted = true;
    emscripten_set_main_loop(webFrame, 0, 0);
    return 0;
#else
    // The report is written inside run(), with the profile as it stands at the end; the teardown
    // after it saves what the last frame changed.
    return endRun(runner.run(*pellaro_app()));
#endif
}

int main(int argc, char** argv) {
    const int code = runGame(argc, argv);
#ifdef __EMSCRIPTEN__
    if (!g_loopStarted) tellPageEnded(code);
#endif
    return code;
}
