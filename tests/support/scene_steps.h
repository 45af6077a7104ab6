// A scene test's hands on the stage: whole frames stepped at 60 a second, and taps at a node's
// centre or a point, each pressed and let go between frames as a finger would.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/node.h"

namespace test_support {

// `HeldFrames`: the frames stepped while a tap's finger is down (0: down and up in one frame).
template <int HeldFrames = 0>
struct SceneSteps {
    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->stepFrame(1.f / 60.f);
    }
    static void seconds(float s) { frames(static_cast<int>(s * 60.f + 0.5f)); }

    // A full tap (down and up) at a node's centre, between two frames.
    static void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size size = node->getContentSize();
        tapAt(node->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f)));
    }
    static void tapAt(engine::Vec2 world) {
        static int id = 0;
        ++id;
        engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
        events->handleTouchBegin(id, world);
        frames(HeldFrames);
        events->handleTouchEnd(id, world);
        frames(1);
    }
};

}  // namespace test_support
