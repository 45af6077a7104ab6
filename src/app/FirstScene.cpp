#include "app/FirstScene.h"

#include "engine/core/scene.h"

namespace {

// Shown while the game has no menus yet: an empty stage on the clear colour.
class LaunchScene : public engine::Scene {
public:
    static LaunchScene* create() { return engine::createRef<LaunchScene>(); }
};

engine::Scene* (*g_factory)() = nullptr;

}  // namespace

void setFirstSceneFactory(engine::Scene* (*factory)()) { g_factory = factory; }

engine::Scene* createFirstScene() { return g_factory ? g_factory() : LaunchScene::create(); }
