// The desktop entry of the game: options, the start hook, and the run (a window, or headless).
#include <cstdio>
#include <string>

#include "app/entry/AppDelegate.h"
#include "app/BackHandler.h"
#include "app/entry/GameOptions.h"
#include "app/entry/FirstScene.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/harness/options.h"
#include "engine/harness/report.h"
#include "engine/harness/runner.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/showcase_scene.h"
#include "profile/UserProfile.h"
#include "sdk/desktop/desktop_backend.h"
#include "startup/StartServices.h"

#ifndef PELLARO_RESOURCES_DIR
#define PELLARO_RESOURCES_DIR "resources"
#endif

// A direct start (--song, --clip) plays at once: an empty stage until the play scene comes.
static engine::Scene* createEmptyScene() { return engine::createRef<engine::Scene>(); }

int main(int argc, char** argv) {
    engine::RunConfig config;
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

    const bool directStart = isDirectStart();
    if (showcase) setFirstSceneFactory(&createShowcaseScene);
    else if (directStart) setFirstSceneFactory(&createEmptyScene);
    pellaro_app_init(nullptr);
    engine::Runner runner(config);
    desktop::startDesktopHost();
    sdk::desktop::installFromServicesFile(desktop::servicesPath());

    engine::RunReport::instance().addSection("profile", [] { return UserProfile::getInstance()->reportJson(); });
    registerServicesRunHooks();
    // The splash scene loads the profile and starts the services; a direct start has no splash.
    if (directStart) startServices();

    // The report is written inside run(), with the profile as it stands at the end; the teardown
    // after it saves what the last frame changed.
    int code = runner.run(*pellaro_app());
    // However the run ended (the window closed, Escape from home, SIGTERM, a script), the scenes
    // leave while the services they may call are still there.
    pellaro_app()->applicationWillTerminate();
    stopServices();
    sdk::Backend::install(nullptr);
    desktop::stopDesktopHost();
    pellaro_app_shutdown();
    return code;
}
