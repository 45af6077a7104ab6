// The root of a tree on stage. A scene's content size is the visible size and it sits at the
// origin with anchor (0, 0), so its space is the design-point space of the visible area.
#pragma once

#include "engine/core/node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

}  // namespace engine
