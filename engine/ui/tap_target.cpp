/*
 * Attaches a one-by-one touch listener to a plain node, whose claim on a touch is decided when the
 * touch begins. Both functions ignore a null node.
 */
#include "engine/ui/tap_target.h"

#include "engine/core/event_dispatcher.h"
#include "engine/core/node.h"
#include "engine/core/touch.h"

namespace engine {

void addTapListener(Node* node, std::function<void()> onTap) {
    if (!node) return;
    auto inside = [node](Touch* t) {
        const Vec2 p = node->convertToNodeSpace(t->getLocation());
        const Size& s = node->getContentSize();
        // The point is in the node's own space, so position and scale are already accounted for.
        // All four edges count as inside.
        return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
    };
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [inside](Touch* t, Event*) { return inside(t); };
    listener->onTouchEnded = [inside, onTap = std::move(onTap)](Touch* t, Event*) {
        // Tested again because the finger may have slid off since it went down.
        if (inside(t) && onTap) onTap();
    };
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

void addModalListener(Node* node) {
    if (!node) return;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

}  // namespace engine
