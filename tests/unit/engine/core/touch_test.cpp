// Touch routing: claims, swallowing, scene-graph order, several fingers, and listeners going away.
#include <gtest/gtest.h>

#include <functional>

#include "core_fixture.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/transition.h"

using namespace engine;
using namespace coretest;

namespace {

class TouchTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        director()->runWithScene(Scene::create());
        frames(1);
        scene = director()->getRunningScene();
    }

    // A node at `box` (scene space) whose listener logs "<label>.<event><id>" and claims touches
    // that start inside the box when `claims`.
    EventListenerTouchOneByOne* addTarget(Node* parent, const std::string& label, Rect box, int z, bool claims,
                                          bool swallows) {
        Node* n = Node::create();
        n->setName(label);
        n->setPosition(box.origin);
        n->setContentSize(box.size);
        parent->addChild(n, z);
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallows);
        l->onTouchBegan = [this, label, n, claims](Touch* t, Event*) {
            log.push_back(label + ".began" + std::to_string(t->getID()));
            Vec2 p = n->convertToNodeSpace(t->getLocation());
            return claims && Rect(Vec2(), n->getContentSize()).containsPoint(p);
        };
        l->onTouchMoved = [this, label](Touch* t, Event*) { log.push_back(label + ".moved" + std::to_string(t->getID())); };
        l->onTouchEnded = [this, label](Touch* t, Event*) { log.push_back(label + ".ended" + std::to_string(t->getID())); };
        l->onTouchCancelled = [this, label](Touch* t, Event*) {
            log.push_back(label + ".cancelled" + std::to_string(t->getID()));
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
        return l;
    }
    static EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }
    std::vector<std::string> take() {
        auto out = log;
        log.clear();
        return out;
    }

    Scene* scene = nullptr;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

struct ClaimCase {
    const char* name;
    bool frontClaims, frontSwallows;
    Log began, movedAndEnded;
};

void PrintTo(const ClaimCase& c, std::ostream* os) { *os << c.name; }

class ClaimTest : public TouchTest, public ::testing::WithParamInterface<ClaimCase> {};

// Front (z 1) and back (z 0) overlap; the back listener always claims.
TEST_P(ClaimTest, BeganAndFollowUps) {
    const ClaimCase& c = GetParam();
    addTarget(scene, "back", Rect(0, 0, 100, 100), 0, true, false);
    addTarget(scene, "front", Rect(0, 0, 100, 100), 1, c.frontClaims, c.frontSwallows);
    dispatcher()->handleTouchBegin(1, Vec2(50, 50));
    EXPECT_EQ(take(), c.began);
    dispatcher()->handleTouchMove(1, Vec2(60, 60));
    dispatcher()->handleTouchEnd(1, Vec2(60, 60));
    EXPECT_EQ(take(), c.movedAndEnded);
    dispatcher()->handleTouchEnd(1, Vec2(60, 60));
    EXPECT_EQ(take(), Log{}) << "an ended touch is forgotten";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClaimTest,
    ::testing::Values(ClaimCase{"SwallowingClaimStopsTheBegan", true, true, {"front.began1"},
                                {"front.moved1", "front.ended1"}},
                      ClaimCase{"ClaimWithoutSwallowLetsOthersClaimToo", true, false, {"front.began1", "back.began1"},
                                {"front.moved1", "back.moved1", "front.ended1", "back.ended1"}},
                      ClaimCase{"RefusalPassesTheTouchOn", false, true, {"front.began1", "back.began1"},
                                {"back.moved1", "back.ended1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TouchTest, SceneGraphOrderIsReverseDrawOrderWithFixedPrioritiesAround) {
    Node* panel = Node::create();
    scene->addChild(panel, 5);
    addTarget(scene, "z0", Rect(0, 0, 10, 10), 0, false, false);
    addTarget(scene, "z-1", Rect(0, 0, 10, 10), -1, false, false);
    addTarget(panel, "panelChild", Rect(0, 0, 10, 10), 0, false, false);
    addTarget(scene, "z0later", Rect(0, 0, 10, 10), 0, false, false);
    addTarget(scene, "hidden", Rect(0, 0, 10, 10), 9, false, false)->getAssociatedNode()->setVisible(false);
    Node* hiddenParent = Node::create();
    hiddenParent->setVisible(false);
    scene->addChild(hiddenParent, 8);
    addTarget(hiddenParent, "underHidden", Rect(0, 0, 10, 10), 0, false, false);
    addTarget(scene, "disabled", Rect(0, 0, 10, 10), 7, false, false)->setEnabled(false);
    Node* offStage = Node::create();
    offStage->retain();
    addTarget(offStage, "offStage", Rect(0, 0, 10, 10), 0, false, false);

    auto fixed = [this](const std::string& label, int priority) {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this, label](Touch*, Event*) {
            log.push_back(label);
            return false;
        };
        dispatcher()->addEventListenerWithFixedPriority(l, priority);
    };
    fixed("fixed+1", 1);
    fixed("fixed-1", -1);
    fixed("fixed-2", -2);

    dispatcher()->handleTouchBegin(3, Vec2(5, 5));
    EXPECT_EQ(take(), (Log{"fixed-2", "fixed-1", "panelChild.began3", "z0later.began3", "z0.began3",
                           "z-1.began3", "fixed+1"}));
    offStage->release();
}

TEST_F(TouchTest, TwoFingersAreRoutedEachOnItsOwn) {
    addTarget(scene, "left", Rect(0, 0, 100, 100), 0, true, true);
    addTarget(scene, "right", Rect(200, 0, 100, 100), 0, true, true);
    dispatcher()->handleTouchesBegin({1, 2}, {Vec2(50, 50), Vec2(250, 50)});
    take();
    EXPECT_EQ(dispatcher()->activeTouchIds(), (std::vector<int>{1, 2}));

    dispatcher()->handleTouchesMove({2, 1}, {Vec2(260, 50), Vec2(40, 50)});
    dispatcher()->handleTouchEnd(1, Vec2(40, 50));
    EXPECT_EQ(take(), (Log{"right.moved2", "left.moved1", "left.ended1"}));
    dispatcher()->handleTouchCancel(2, Vec2(260, 50));
    EXPECT_EQ(take(), (Log{"right.cancelled2"}));
}

TEST_F(TouchTest, TouchKeepsItsStartPreviousAndDelta) {
    auto* l = addTarget(scene, "pad", Rect(0, 0, 100, 100), 0, true, true);
    std::vector<Vec2> seen;
    l->onTouchMoved = [&](Touch* t, Event*) {
        seen = {t->getStartLocation(), t->getPreviousLocation(), t->getLocation(), t->getDelta()};
    };
    dispatcher()->handleTouchBegin(4, Vec2(10, 10));
    dispatcher()->handleTouchMove(4, Vec2(20, 15));
    dispatcher()->handleTouchMove(4, Vec2(25, 30));
    EXPECT_EQ(seen, (std::vector<Vec2>{Vec2(10, 10), Vec2(20, 15), Vec2(25, 30), Vec2(5, 15)}));
}

TEST_F(TouchTest, ClaimantRemovedMidTouchGetsNothingMore) {
    addTarget(scene, "button", Rect(0, 0, 100, 100), 0, true, true);
    dispatcher()->handleTouchBegin(1, Vec2(50, 50));
    scene->getChildByName("button")->removeFromParent();  // cleanup drops its listener
    dispatcher()->handleTouchEnd(1, Vec2(50, 50));
    EXPECT_EQ(take(), (Log{"button.began1"}));
    EXPECT_FALSE(dispatcher()->hasEventListener(scene->getChildByName("button")));
}

TEST_F(TouchTest, ListenerMayRemoveItsOwnNodeFromItsCallbacks) {
    // A popup's close button removes the popup on touch-up; a dismiss area removes itself on touch-down.
    Node* popup = Node::create();
    scene->addChild(popup, 1000);
    auto* close = addTarget(popup, "close", Rect(0, 0, 100, 100), 0, true, false);
    close->onTouchEnded = [this, popup](Touch*, Event*) {
        log.push_back("close.ended");
        popup->removeFromParent();
    };
    auto* dismiss = addTarget(scene, "dismiss", Rect(0, 0, 1080, 1920), 0, true, true);
    dismiss->onTouchBegan = [this](Touch*, Event*) {
        log.push_back("dismiss.began");
        scene->getChildByName("dismiss")->removeFromParent();
        return true;
    };
    dispatcher()->handleTouchBegin(1, Vec2(50, 50));
    dispatcher()->handleTouchEnd(1, Vec2(50, 50));
    frames(1);
    EXPECT_EQ(take(), (Log{"close.began1", "dismiss.began", "close.ended"}));
    EXPECT_TRUE(scene->getChildren().empty());
    dispatcher()->handleTouchBegin(2, Vec2(50, 50));
    EXPECT_EQ(take(), Log{});
}

TEST_F(TouchTest, BeganWithAnIdStillDownCancelsTheOldTouchFirst) {
    addTarget(scene, "pad", Rect(0, 0, 100, 100), 0, true, true);
    dispatcher()->handleTouchBegin(1, Vec2(50, 50));
    dispatcher()->handleTouchBegin(1, Vec2(60, 60));
    EXPECT_EQ(take(), (Log{"pad.began1", "pad.cancelled1", "pad.began1"}));
}

TEST_F(TouchTest, NoNewTouchesDuringATransition) {
    director()->replaceScene(TransitionFade::create(0.5f, Scene::create(), Color3B::WHITE));
    frames(1);
    addTarget(scene, "old", Rect(0, 0, 100, 100), 0, true, true);
    dispatcher()->handleTouchBegin(1, Vec2(50, 50));
    dispatcher()->handleTouchEnd(1, Vec2(50, 50));
    EXPECT_EQ(take(), Log{});
    frames(30);
    EXPECT_FALSE(director()->isInTransition());
    addTarget(director()->getRunningScene(), "new", Rect(0, 0, 100, 100), 0, true, true);
    dispatcher()->handleTouchBegin(2, Vec2(50, 50));
    EXPECT_EQ(take(), (Log{"new.began2"}));
}

// The frame-by-frame table at the top of director.h, line by line.
TEST_F(TouchTest, RoutingTableOfTheManual) {
    addTarget(scene, "B", Rect(0, 0, 1080, 1920), 0, true, false);
    addTarget(scene, "F", Rect(0, 0, 100, 100), 1, true, true);
    auto* x = EventListenerTouchOneByOne::create();
    x->onTouchBegan = [this](Touch* t, Event*) {
        log.push_back("X.began" + std::to_string(t->getID()));
        return false;
    };
    x->onTouchEnded = [this](Touch*, Event*) { log.push_back("X.ended"); };
    dispatcher()->addEventListenerWithFixedPriority(x, 1);
    struct Line {
        int frame;
        std::function<void()> input;
        Log expected;
    };
    const std::vector<Line> table = {
        {1, [] { dispatcher()->handleTouchBegin(1, Vec2(50, 50)); }, {"F.began1"}},
        {2, [] { dispatcher()->handleTouchBegin(2, Vec2(500, 50)); }, {"F.began2", "B.began2", "X.began2"}},
        {3, [] { dispatcher()->handleTouchMove(1, Vec2(300, 300)); }, {"F.moved1"}},
        {3, [] { dispatcher()->handleTouchMove(2, Vec2(510, 50)); }, {"B.moved2"}},
        {4, [] { dispatcher()->handleTouchEnd(1, Vec2(300, 300)); }, {"F.ended1"}},
        {5, [] { dispatcher()->handleTouchCancel(2, Vec2(510, 50)); }, {"B.cancelled2"}},
        {6,
         [this] {
             scene->getChildByName("F")->setVisible(false);
             dispatcher()->handleTouchBegin(3, Vec2(50, 50));
         },
         {"B.began3", "X.began3"}},
        {7,
         [] {
             director()->replaceScene(TransitionFade::create(0.5f, Scene::create(), Color3B::WHITE));
             frames(1);
             dispatcher()->handleTouchBegin(4, Vec2(50, 50));
         },
         {}},
        {8, [] { dispatcher()->handleTouchEnd(3, Vec2(50, 50)); }, {"B.ended3"}},
    };
    for (const Line& line : table) {
        line.input();
        EXPECT_EQ(take(), line.expected) << "frame " << line.frame;
    }
}

TEST_F(TouchTest, KeysReachListenersOnStage) {
    std::vector<std::string> keys;
    auto* l = EventListenerKeyboard::create();
    l->onKeyReleased = [&](const std::string& key, Event*) { keys.push_back(key); };
    Node* n = Node::create();
    scene->addChild(n);
    dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    dispatcher()->handleKey("Escape", true);
    dispatcher()->handleKey("Escape", false);
    n->setVisible(false);
    dispatcher()->handleKey("Return", false);
    EXPECT_EQ(keys, std::vector<std::string>{"Escape"});
}

}  // namespace
