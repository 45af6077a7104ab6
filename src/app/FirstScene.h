// The scene the game starts on.
#pragma once

namespace engine {
class Scene;
}

engine::Scene* createFirstScene();
