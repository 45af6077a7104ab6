#include "app/FirstScene.h"

#include "engine/core/scene.h"

namespace {

// Shown while the game has no menus yet: an empty stage on the clear colour.
class LaunchScene : public engine::Scene {
public:
    static LaunchScene* create() { return engine::createRef<LaunchScene>(); }
};

}  // namespace

engine::Scene* createFirstScene() { return LaunchScene::create(); }
