#include "app/FirstScene.h"

#include "app/GameLoading.h"
#include "engine/core/scene.h"
#include "menus/TopScene.h"
#include "menus/WelcomeScene.h"
#include "profile/UserProfile.h"

namespace {

// Shown while the game has no menus yet: an empty stage on the clear colour.
class LaunchScene : public engine::Scene {
public:
    static LaunchScene* create() { return engine::createRef<LaunchScene>(); }
};

engine::Scene* (*g_factory)() = nullptr;

}  // namespace

void setFirstSceneFactory(engine::Scene* (*factory)()) { g_factory = factory; }

// Until the splash scene does it: load as the splash would (once), then the welcome scene for a
// new player, the main menu otherwise.
static engine::Scene* createMenuScene() {
    static bool loaded = false;
    if (!loaded) {
        loaded = true;
        loadGameResources();
    }
    if (!UserProfile::getInstance()->isTutorialDone()) return WelcomeScene::createScene();
    TopScene* top = TopScene::create(false);
    if (!top) return LaunchScene::create();
    top->initState1();
    top->initState2();
    return top;
}

engine::Scene* createFirstScene() { return g_factory ? g_factory() : createMenuScene(); }
