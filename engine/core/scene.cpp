/*
 * Builds the stage root: after the base init succeeds, it copies the director's visible size once
 * as content size.
 */
#include "engine/core/scene.h"

#include "engine/core/director.h"

namespace engine {

Scene* Scene::create() { return createRef<Scene>(); }

bool Scene::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.f, 0.f));
    setPosition(Vec2(0.f, 0.f));
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

}  // namespace engine
