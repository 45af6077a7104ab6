// Actions: exact timing with fixed steps, composition, tags, and nodes off stage.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "core_fixture.h"
#include "engine/core/actions.h"

using namespace engine;
using namespace coretest;

namespace {

class ActionTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        director()->runWithScene(Scene::create());
        frames(1);
        node = Node::create();
        director()->getRunningScene()->addChild(node);
    }
    Node* node = nullptr;
};

TEST_F(ActionTest, SequenceOfTwoHalvesEndsAtOneSecond) {
    std::vector<uint64_t> calls;
    auto mark = [&] { return CallFunc::create([&] { calls.push_back(frame()); }); };
    const uint64_t f0 = frame();
    node->runAction(Sequence::create(MoveTo::create(0.5f, Vec2(100.f, 0.f)), mark(),
                                     MoveTo::create(0.5f, Vec2(100.f, 50.f)), mark()));
    frames(15);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50.f);
    frames(15);
    EXPECT_EQ(node->getPosition(), Vec2(100.f, 0.f));
    frames(30);
    EXPECT_EQ(node->getPosition(), Vec2(100.f, 50.f));
    EXPECT_EQ(calls, (std::vector<uint64_t>{f0 + 30, f0 + 60}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, AStepIntervalMovesANodeLessOftenAndOnTime) {
    node->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    director()->getActionManager()->setStepInterval(node, 0.1f);
    std::vector<float> seen;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        if (seen.empty() || seen.back() != node->getPositionX()) seen.push_back(node->getPositionX());
    }
    // Every sixth frame, by six frames' time.
    EXPECT_EQ(seen, (std::vector<float>{0.f, 6.f, 12.f, 18.f, 24.f, 30.f}));
    frames(2);  // two frames gathered
    director()->getActionManager()->setStepInterval(node, 0.f);
    frames(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 33.f) << "what was gathered goes into the next step";
    frames(27);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60.f);
}

// How long the frame loop may sleep for the actions on screen: the rest of a delay, nothing while
// something moves, and no bound from nodes not drawn.
TEST_F(ActionTest, NextChangeIsTheRestOfTheShortestDelayOnScreen) {
    struct Case {
        const char* what;
        std::function<void(Node*)> run;
        int framesBefore;
        std::optional<double> next;
    };
    const Case cases[] = {
        {"nothing runs", [](Node*) {}, 0, std::nullopt},
        {"a move", [](Node* n) { n->runAction(MoveBy::create(1.f, Vec2(10.f, 0.f))); }, 6, 0.0},
        {"a delay a quarter through", [](Node* n) { n->runAction(DelayTime::create(1.f)); }, 15, 0.75},
        {"a sequence waiting in its delay", [](Node* n) {
             n->runAction(Sequence::create(DelayTime::create(1.f), FadeOut::create(0.5f)));
         }, 24, 0.6},
        {"the same sequence fading", [](Node* n) {
             n->runAction(Sequence::create(DelayTime::create(1.f), FadeOut::create(0.5f)));
         }, 66, 0.0},
        {"a pulse for ever, in its second delay", [](Node* n) {
             n->runAction(RepeatForever::create(
                 Sequence::create(DelayTime::create(1.f), FadeOut::create(0.25f), FadeIn::create(0.25f))));
         }, 96, 0.9},
        {"a move stepped ten times a second, two frames gathered", [](Node* n) {
             n->runAction(MoveBy::create(5.f, Vec2(10.f, 0.f)));
             Director::getInstance()->getActionManager()->setStepInterval(n, 0.1f);
         }, 2, 0.1 - 2.0 / 60.0},
        {"a move on a hidden node", [](Node* n) {
             n->setVisible(false);
             n->runAction(MoveBy::create(1.f, Vec2(10.f, 0.f)));
         }, 3, std::nullopt},
        {"a move under a hidden parent", [](Node* n) {
             n->getParent()->setVisible(false);
             n->runAction(MoveBy::create(1.f, Vec2(10.f, 0.f)));
         }, 3, std::nullopt},
        {"a move on a paused node", [](Node* n) {
             n->runAction(MoveBy::create(1.f, Vec2(10.f, 0.f)));
             n->pause();
         }, 3, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* parent = Node::create();
        Node* n = Node::create();
        parent->addChild(n);
        director()->getRunningScene()->addChild(parent);
        c.run(n);
        frames(c.framesBefore);
        const std::optional<double> next = director()->getActionManager()->nextChange();
        ASSERT_EQ(next.has_value(), c.next.has_value());
        if (next) EXPECT_NEAR(*next, *c.next, 1e-5);
        parent->removeFromParent();
    }
}

TEST_F(ActionTest, OvershootCarriesIntoTheNextPartOfASequence) {
    std::vector<uint64_t> calls;
    auto mark = [&] { return CallFunc::create([&] { calls.push_back(frame()); }); };
    const uint64_t f0 = frame();
    node->runAction(Sequence::create({DelayTime::create(0.5f), mark(), DelayTime::create(0.5f), mark()}));
    frames(6, 0.2f);
    // 0.6 s on the third frame; the second delay then only needs 0.4 s more: 1.0 s on the fifth.
    EXPECT_EQ(calls, (std::vector<uint64_t>{f0 + 3, f0 + 5}));
}

TEST_F(ActionTest, SpawnRunsPartsTogetherAndLastsAsLongAsTheLongest) {
    node->runAction(Spawn::create(MoveTo::create(1.f, Vec2(60.f, 0.f)), FadeTo::create(0.5f, 0)));
    frames(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30.f);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, EaseInFollowsTheRatePower) {
    node->runAction(EaseIn::create(MoveTo::create(1.f, Vec2(100.f, 0.f)), 2.f));
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 25.f, 1e-3f);
    frames(15);
    EXPECT_NEAR(node->getPositionX(), 56.25f, 1e-3f);
    frames(15);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.f);
}

TEST_F(ActionTest, RepeatForeverKeepsAnExactPeriod) {
    std::vector<uint64_t> calls;
    const uint64_t f0 = frame();
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { calls.push_back(frame() - f0); }))));
    frames(10, 0.1f);
    EXPECT_EQ(calls, (std::vector<uint64_t>{3, 5, 8, 10}));  // 0.25, 0.5, 0.75, 1.0 s
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, RepeatRunsTheBodyNTimesFromWhereEachRunLeftOff) {
    node->runAction(Repeat::create(MoveBy::create(0.1f, Vec2(10.f, 0.f)), 3));
    frames(2, 0.1f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 20.f);
    frames(1, 0.1f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, TagsFindAndStopActions) {
    Action* pop = node->runAction(ScaleTo::create(0.1f, 1.25f));
    pop->setTag(1009);
    node->runAction(MoveBy::create(1.f, Vec2(10.f, 0.f)))->setTag(7);
    node->runAction(FadeOut::create(1.f))->setTag(7);
    EXPECT_EQ(node->getActionByTag(1009), pop);
    EXPECT_EQ(node->getNumberOfRunningActionsByTag(7), 2u);

    node->stopActionByTag(7);
    EXPECT_EQ(node->getNumberOfRunningActionsByTag(7), 1u) << "stops the first with that tag only";
    frames(6);
    EXPECT_EQ(node->getActionByTag(1009), nullptr) << "a finished action is gone";
    node->stopAllActionsByTag(7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getActionByTag(42), nullptr);
}

TEST_F(ActionTest, ActionsOfANodeOffStageWait) {
    Node* loose = Node::create();
    loose->runAction(MoveTo::create(0.5f, Vec2(10.f, 0.f)));
    node->addChild(loose);
    node->retain();
    node->removeFromParentAndCleanup(false);  // node and loose now off stage
    frames(30);
    EXPECT_EQ(loose->getPositionX(), 0.f);
    director()->getRunningScene()->addChild(node);
    node->release();
    frames(30);
    EXPECT_EQ(loose->getPositionX(), 10.f);
}

TEST_F(ActionTest, RemoveSelfFreesTheNodeAndStopsTheRestOfItsSequence) {
    bool after = false;
    node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                     CallFunc::create([&] { after = true; })));
    frames(10);
    EXPECT_TRUE(director()->getRunningScene()->getChildren().empty());
    EXPECT_FALSE(after) << "cleanup stopped the sequence with the node";
    EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActionsInTarget(node), 0u);
}

TEST_F(ActionTest, CallFuncMayStopEveryActionOfItsNode) {
    int calls = 0;
    node->runAction(Sequence::create(CallFunc::create([&] {
                                         ++calls;
                                         node->stopAllActions();
                                     }),
                                     MoveTo::create(1.f, Vec2(5.f, 5.f))));
    node->runAction(RotateBy::create(1.f, 90.f));
    frames(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPosition(), Vec2());
}

struct PropertyCase {
    const char* name;
    std::function<void(Node*)> setup;
    std::function<FiniteTimeAction*()> make;  // 1 s long
    std::function<float(Node*)> read;
    float atHalf, atEnd;
};

void PrintTo(const PropertyCase& c, std::ostream* os) { *os << c.name; }

class PropertyActionTest : public ActionTest, public ::testing::WithParamInterface<PropertyCase> {};

TEST_P(PropertyActionTest, HalfwayAndEndValues) {
    const PropertyCase& c = GetParam();
    c.setup(node);
    node->runAction(c.make());
    frames(30);
    EXPECT_NEAR(c.read(node), c.atHalf, 1e-3f);
    frames(30);
    EXPECT_NEAR(c.read(node), c.atEnd, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

auto none = [](Node*) {};

INSTANTIATE_TEST_SUITE_P(
    Cases, PropertyActionTest,
    ::testing::Values(
        PropertyCase{"MoveBy", [](Node* n) { n->setPosition(100.f, 100.f); },
                     [] { return MoveBy::create(1.f, Vec2(10.f, 20.f)); },
                     [](Node* n) { return n->getPositionY(); }, 110.f, 120.f},
        PropertyCase{"ScaleTo", none, [] { return ScaleTo::create(1.f, 3.f); },
                     [](Node* n) { return n->getScaleY(); }, 2.f, 3.f},
        PropertyCase{"ScaleByMultipliesTheStartScale", [](Node* n) { n->setScale(2.f); },
                     [] { return ScaleBy::create(1.f, 3.f); }, [](Node* n) { return n->getScaleX(); }, 4.f, 6.f},
        PropertyCase{"RotateToTurnsTheShortWay", [](Node* n) { n->setRotation(350.f); },
                     [] { return RotateTo::create(1.f, 10.f); }, [](Node* n) { return n->getRotation(); }, 360.f,
                     370.f},
        PropertyCase{"RotateBy", none, [] { return RotateBy::create(1.f, 90.f); },
                     [](Node* n) { return n->getRotation(); }, 45.f, 90.f},
        PropertyCase{"FadeTo", none, [] { return FadeTo::create(1.f, 55); },
                     [](Node* n) { return float(n->getOpacity()); }, 155.f, 55.f},
        PropertyCase{"FadeIn", [](Node* n) { n->setOpacity(0); }, [] { return FadeIn::create(1.f); },
                     [](Node* n) { return float(n->getOpacity()); }, 128.f, 255.f},
        PropertyCase{"TintTo", none, [] { return TintTo::create(1.f, 0, 100, 255); },
                     [](Node* n) { return float(n->getColor().g); }, 178.f, 100.f},
        PropertyCase{"ResizeTo", [](Node* n) { n->setContentSize(Size(100.f, 100.f)); },
                     [] { return ResizeTo::create(1.f, Size(200.f, 100.f)); },
                     [](Node* n) { return n->getContentSize().width; }, 150.f, 200.f},
        PropertyCase{"BlinkEndsWithTheVisibilityItStartedWith", none, [] { return Blink::create(1.f, 5); },
                     [](Node* n) { return float(n->isVisible()); }, 0.f, 1.f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
