// The root of a tree on stage. A scene's content size is the visible size and it sits at the
// origin with anchor (0, 0), so its space is the design-point space of the visible area.
#pragma once

#include <string>

#include "engine/core/node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

    // The name scripts (wait-scene) and run reports know the scene by; each kind of scene gives
    // its own.
    virtual std::string sceneName() const { return "Scene"; }
};

}  // namespace engine
