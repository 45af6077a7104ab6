// Scene stack and the fade transition: which scene is on stage and which callback runs on which
// frame.
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "engine/core/actions.h"
#include "engine/core/main_thread.h"
#include "engine/core/transition.h"

using namespace engine;
using namespace coretest;

namespace {

// A full-screen quad in one colour, so the draw list shows which scene is drawn.
class Backdrop : public Node {
public:
    void draw(DrawList& list, const AffineTransform& toWindow, const Color4B& displayed) override {
        addNodeQuad(list, nullptr, toWindow, Rect(Vec2(), getContentSize()), displayed);
    }
};

LoggedScene* sceneWithBackdrop(const std::string& label, Color3B color) {
    LoggedScene* scene = makeScene(label);
    auto* backdrop = createRef<Backdrop>();
    backdrop->setContentSize(scene->getContentSize());
    backdrop->setColor(color);
    scene->addChild(backdrop);
    return scene;
}

class SceneStackTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        lifecycleLog().clear();
    }
    static std::vector<std::string> takeLog() {
        auto log = lifecycleLog();
        lifecycleLog().clear();
        return log;
    }
};

using Log = std::vector<std::string>;

TEST_F(SceneStackTest, PushPushPopToRootAndReplaceLeavesOneSceneAndCleansEveryOther) {
    // Scenes are created just before use: an autoreleased scene nobody holds is gone after a frame.
    director()->runWithScene(makeScene("A"));
    frames(1);
    EXPECT_EQ(takeLog(), (Log{"A.enter@1", "A.enterDone@1"}));

    director()->pushScene(makeScene("B"));
    frames(1);
    LoggedScene* c = makeScene("C");
    director()->pushScene(c);
    frames(1);
    EXPECT_EQ(takeLog(), (Log{"A.exitStart@2", "A.exit@2", "B.enter@2", "B.enterDone@2", "B.exitStart@3",
                              "B.exit@3", "C.enter@3", "C.enterDone@3"}));
    EXPECT_EQ(director()->getSceneStackSize(), 3u);

    LoggedScene* d = makeScene("D");
    d->retain();  // keep D to look at it after the switch
    director()->popToRootScene();
    director()->replaceScene(d);
    ASSERT_EQ(director()->getSceneStackSize(), 1u);
    EXPECT_EQ(director()->getSceneStack()[0], d);
    EXPECT_EQ(director()->getRunningScene(), c) << "the switch waits for the next frame";

    frames(1);
    // C leaves the stage; B and A, already off stage, are only cleaned up; then D enters.
    EXPECT_EQ(takeLog(), (Log{"C.exitStart@4", "C.exit@4", "C.cleanup@4", "B.cleanup@4", "A.cleanup@4",
                              "D.enter@4", "D.enterDone@4"}));
    EXPECT_EQ(director()->getRunningScene(), d);
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
    EXPECT_EQ(d->getReferenceCount(), 3u) << "held by the stack, as running scene, and by the test";
    d->release();
}

TEST_F(SceneStackTest, PoppedToSceneComesBackOnStageAndItsSchedulesResume) {
    LoggedScene* a = makeScene("A");
    int ticks = 0;
    a->schedule([&](float) { ++ticks; }, "tick");

    director()->runWithScene(a);
    frames(2);  // the callback starts on the frame after A entered
    EXPECT_EQ(ticks, 1);

    director()->pushScene(makeScene("B"));
    frames(3);
    EXPECT_EQ(ticks, 2) << "A ticks on the frame of the push, then sleeps under B";
    EXPECT_FALSE(a->isRunning());

    takeLog();
    director()->popScene();
    frames(1);
    EXPECT_EQ(takeLog(), (Log{"B.exitStart@6", "B.exit@6", "B.cleanup@6", "A.enter@6", "A.enterDone@6"}));
    frames(1);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(a->isScheduled("tick")) << "a pushed-over scene is not cleaned up";

    director()->popScene();  // nothing below the root
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), a);
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
}

TEST_F(SceneStackTest, FadeGoesThroughTheColourOverHalfASecond) {
    LoggedScene* a = sceneWithBackdrop("A", Color3B::RED);
    director()->runWithScene(a);
    frames(1);
    takeLog();
    LoggedScene* b = sceneWithBackdrop("B", Color3B::BLUE);

    director()->replaceScene(TransitionFade::create(0.5f, b, Color3B::WHITE));
    const uint64_t start = frame() + 1;
    struct Seen {
        Scene* running;
        Color4B backdrop;
        int overlayAlpha;  // -1: no overlay
    };
    std::vector<Seen> seen;
    for (int k = 0; k <= 31; ++k) {
        frames(1);
        const DrawList& list = director()->drawList();
        Seen s{director()->getRunningScene(), list.vertices.at(0).color, -1};
        if (list.vertices.size() == 8) {
            EXPECT_EQ(Color3B(list.vertices[4].color.r, list.vertices[4].color.g, list.vertices[4].color.b),
                      Color3B::WHITE);
            s.overlayAlpha = list.vertices[4].color.a;
        }
        seen.push_back(s);
    }

    for (int k = 0; k <= 31; ++k) {
        SCOPED_TRACE("frame " + std::to_string(k) + " of the transition");
        const bool firstHalf = k < 15;
        EXPECT_EQ(seen[k].running, firstHalf ? static_cast<Scene*>(a) : b);
        EXPECT_EQ(seen[k].backdrop, firstHalf ? Color4B(Color3B::RED) : Color4B(Color3B::BLUE));
        int expected = k <= 15 ? static_cast<int>(std::lround(255.0 * k / 15)) : static_cast<int>(std::lround(255.0 * (30 - k) / 15));
        if (k >= 30 || expected == 0) expected = -1;
        EXPECT_EQ(seen[k].overlayAlpha, expected);
    }
    auto at = [&](const char* what, uint64_t f) { return std::string(what) + "@" + std::to_string(f); };
    EXPECT_EQ(takeLog(), (Log{at("A.exitStart", start), at("A.exit", start + 15), at("A.cleanup", start + 15),
                              at("B.enter", start + 15), at("B.enterDone", start + 30)}));
    EXPECT_FALSE(director()->isInTransition());
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
}

TEST_F(SceneStackTest, SwitchAskedForDuringAFadeWaitsForItsEnd) {
    director()->runWithScene(makeScene("A"));
    frames(1);
    LoggedScene* b = makeScene("B");
    director()->replaceScene(TransitionFade::create(0.5f, b, Color3B::WHITE));  // starts on frame 2
    frames(5);
    director()->replaceScene(makeScene("C"));
    frames(26);  // the fade ends on frame 32
    EXPECT_EQ(director()->getRunningScene(), b);
    EXPECT_EQ(lifecycleLog().back(), "B.enterDone@32");
    takeLog();
    frames(1);
    EXPECT_EQ(takeLog(), (Log{"B.exitStart@33", "B.exit@33", "B.cleanup@33", "C.enter@33", "C.enterDone@33"}));
}

// Posted tasks, then schedules, then actions, then the scene switch, then drawing, then the pool.
TEST_F(SceneStackTest, OneFrameRunsItsStepsInOrder) {
    std::vector<std::string> order;
    struct Probe : Scene {
        std::vector<std::string>* order = nullptr;
        void onEnter() override {
            Scene::onEnter();
            order->push_back("switch");
        }
        void draw(DrawList&, const AffineTransform&, const Color4B&) override { order->push_back("draw"); }
        ~Probe() override { order->push_back("freed"); }
    };
    director()->runWithScene(Scene::create());
    frames(1);
    Node* holder = Node::create();
    director()->getRunningScene()->addChild(holder);

    auto* next = createRef<Probe>();
    next->order = &order;
    director()->replaceScene(next);
    Node::create()->runAction(DelayTime::create(1.f));  // never added: freed by the pool
    engine::main_thread::post([&] { order.push_back("task"); });
    holder->scheduleOnce([&](float) { order.push_back("timer"); }, 0.f, "once");
    holder->runAction(CallFunc::create([&] { order.push_back("action"); }));
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"task", "timer", "action", "switch", "draw"}));
    director()->end();
    EXPECT_EQ(order.back(), "freed");
}

TEST_F(SceneStackTest, StoppedFrameLoopStepsNothing) {
    LoggedScene* a = makeScene("A");
    int ticks = 0;
    a->schedule([&](float) { ++ticks; }, "tick");
    director()->runWithScene(a);
    frames(2);
    director()->stopAnimation();
    frames(10);
    EXPECT_EQ(frame(), 2u);
    EXPECT_EQ(ticks, 1);
    director()->startAnimation();
    frames(1);
    EXPECT_EQ(ticks, 2);
    EXPECT_DOUBLE_EQ(director()->getTotalTime(), 3.0 * kFrame);
}

TEST_F(SceneStackTest, EndCleansUpEveryScene) {
    director()->runWithScene(makeScene("A"));
    frames(1);
    director()->pushScene(makeScene("B"));
    frames(1);
    takeLog();
    director()->end();
    EXPECT_EQ(takeLog(), (Log{"B.exitStart@2", "B.exit@2", "A.cleanup@2", "B.cleanup@2"}));
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getSceneStackSize(), 0u);
    EXPECT_EQ(frame(), 0u);
}

}  // namespace
