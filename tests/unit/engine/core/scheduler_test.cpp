// Scheduler: keyed timers (interval, repeat, delay), update priorities, pausing, time scale, and
// changes made from inside callbacks.
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "engine/core/scheduler.h"

using namespace engine;
using namespace coretest;

namespace {

struct TimerCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    float dt;
    int frames;
    std::vector<int> firesOnFrames;  // one entry per call
};

void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.name; }

class TimerTimingTest : public ::testing::TestWithParam<TimerCase> {};

TEST_P(TimerTimingTest, FiresOnTheExpectedFrames) {
    const TimerCase& c = GetParam();
    Scheduler scheduler;
    int target = 0;
    int frame = 0;
    std::vector<int> fired;
    scheduler.schedule([&](float) { fired.push_back(frame); }, &target, c.interval, c.repeat, c.delay, false, "k");
    for (frame = 1; frame <= c.frames; ++frame) scheduler.update(c.dt);
    EXPECT_EQ(fired, c.firesOnFrames);
    const bool finite = c.repeat != Scheduler::kRepeatForever;
    if (finite && fired.size() == c.repeat + 1) {
        EXPECT_FALSE(scheduler.isScheduled("k", &target));
    }
}

constexpr unsigned kForever = Scheduler::kRepeatForever;

INSTANTIATE_TEST_SUITE_P(
    Cases, TimerTimingTest,
    ::testing::Values(
        TimerCase{"EveryFrame", 0.f, kForever, 0.f, kFrame, 4, {1, 2, 3, 4}},
        // repeat n means n + 1 calls
        TimerCase{"IntervalWithRepeatTwo", 0.25f, 2, 0.f, 0.1f, 12, {3, 5, 8}},
        TimerCase{"OnceAfterOneSecondOfSixtiethSteps", 0.f, 0, 1.f, kFrame, 70, {60}},
        TimerCase{"DelayThenInterval", 0.5f, 1, 1.f, kFrame, 120, {60, 90}},
        TimerCase{"OnceWithoutDelayFiresOnTheFirstUpdate", 0.f, 0, 0.f, kFrame, 3, {1}},
        TimerCase{"IntervalWithoutDelayWaitsOneInterval", 0.5f, kForever, 0.f, 0.25f, 5, {2, 4}},
        // a long frame fires a due timer as often as it is due, and the rest carries over
        TimerCase{"LongFramesCatchUp", 0.1f, kForever, 0.f, 0.35f, 2, {1, 1, 1, 2, 2, 2, 2}},
        TimerCase{"RepeatCapsCatchUp", 0.1f, 1, 0.f, 0.35f, 2, {1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SchedulerTest, CallbackGetsTheTimeSinceItsPreviousCall) {
    Scheduler scheduler;
    int target = 0;
    std::vector<float> dts;
    scheduler.schedule([&](float dt) { dts.push_back(dt); }, &target, 0.5f, kForever, 1.f, false, "k");
    for (int i = 0; i < 8; ++i) scheduler.update(0.25f);
    EXPECT_EQ(dts, (std::vector<float>{1.f, 0.5f, 0.5f}));
}

TEST(SchedulerTest, UnscheduleByKeyInsideItsOwnCallback) {
    Scheduler scheduler;
    int target = 0;
    int calls = 0;
    scheduler.schedule(
        [&](float) {
            if (++calls == 3) scheduler.unschedule("self", &target);
        },
        &target, 0.f, kForever, 0.f, false, "self");
    for (int i = 0; i < 10; ++i) scheduler.update(kFrame);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(scheduler.isScheduled("self", &target));
    EXPECT_EQ(scheduler.timerCount(), 0u);
}

TEST(SchedulerTest, ChangesFromInsideACallbackTakeEffectSafely) {
    Scheduler scheduler;
    int a = 0, b = 0;
    std::vector<std::string> log;
    scheduler.schedule(
        [&](float) {
            log.push_back("a1");
            scheduler.unschedule("b1", &b);  // later in this same update: must not run
            scheduler.schedule([&](float) { log.push_back("a2"); }, &a, 0.f, kForever, 0.f, false, "a2");
        },
        &a, 0.f, 0, 0.f, false, "a1");
    scheduler.schedule([&](float) { log.push_back("b1"); }, &b, 0.f, kForever, 0.f, false, "b1");
    scheduler.schedule(
        [&](float) {
            log.push_back("b2");
            scheduler.unscheduleAllForTarget(&b);  // removes the running callback and its target
        },
        &b, 0.f, kForever, 0.f, false, "b2");
    scheduler.update(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b2"})) << "a2 is new: it starts next update";
    log.clear();
    scheduler.update(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"a2"}));
}

TEST(SchedulerTest, SchedulingAnExistingKeyReplacesIt) {
    Scheduler scheduler;
    int target = 0;
    std::vector<int> log;
    scheduler.schedule([&](float) { log.push_back(1); }, &target, 0.f, 0, 0.5f, false, "k");
    scheduler.update(0.4f);
    scheduler.schedule([&](float) { log.push_back(2); }, &target, 0.f, 0, 0.5f, false, "k");
    scheduler.update(0.4f);
    EXPECT_TRUE(log.empty()) << "the replacement counts its delay from when it was scheduled";
    scheduler.update(0.1f);
    EXPECT_EQ(log, std::vector<int>{2});
}

TEST(SchedulerTest, UpdatesRunByPriorityThenArrivalThenTimers) {
    Scheduler scheduler;
    int t[5];
    std::vector<std::string> log;
    scheduler.schedule([&](float) { log.push_back("timer"); }, &t[4], 0.f, kForever, 0.f, false, "k");
    scheduler.scheduleUpdate([&](float) { log.push_back("p0 first"); }, &t[0], 0, false);
    scheduler.scheduleUpdate([&](float) { log.push_back("p5"); }, &t[1], 5, false);
    scheduler.scheduleUpdate([&](float) { log.push_back("p-1"); }, &t[2], -1, false);
    scheduler.scheduleUpdate([&](float) { log.push_back("p0 second"); }, &t[3], 0, false);
    scheduler.update(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"p-1", "p0 first", "p0 second", "p5", "timer"}));
}

TEST(SchedulerTest, PausedTargetNeitherRunsNorAdvances) {
    Scheduler scheduler;
    int target = 0;
    int calls = 0, updates = 0;
    scheduler.schedule([&](float) { ++calls; }, &target, 0.f, 0, 0.5f, false, "once");
    scheduler.scheduleUpdate([&](float) { ++updates; }, &target, 0, false);
    scheduler.update(0.3f);
    scheduler.pauseTarget(&target);
    scheduler.update(1.f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(updates, 1);
    scheduler.resumeTarget(&target);
    scheduler.update(0.1f);
    EXPECT_EQ(calls, 0) << "0.4 s counted so far";
    scheduler.update(0.1f);
    EXPECT_EQ(calls, 1);
}

TEST(SchedulerTest, TimeScaleStretchesTime) {
    Scheduler scheduler;
    int target = 0;
    int frame = 0, firedOn = 0;
    scheduler.setTimeScale(0.5f);
    scheduler.schedule([&](float) { firedOn = frame; }, &target, 0.f, 0, 1.f, false, "k");
    for (frame = 1; frame <= 130; ++frame) scheduler.update(kFrame);
    EXPECT_EQ(firedOn, 120);
}

// Node schedules: paused off stage, gone after cleanup, and safe when the callback removes the node.
class NodeScheduleTest : public CoreTest {};

TEST_F(NodeScheduleTest, OffStageNodeWaitsAndCleanupRemovesItsSchedules) {
    director()->runWithScene(Scene::create());
    frames(1);
    Node* node = Node::create();
    node->retain();
    int calls = 0;
    node->schedule([&](float) { ++calls; }, "tick");
    frames(3);
    EXPECT_EQ(calls, 0) << "not on stage";

    director()->getRunningScene()->addChild(node);
    frames(3);
    EXPECT_EQ(calls, 3);

    node->removeFromParentAndCleanup(false);
    frames(3);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(node->isScheduled("tick"));

    director()->getRunningScene()->addChild(node);
    frames(1);
    EXPECT_EQ(calls, 4);
    node->removeFromParent();
    EXPECT_FALSE(node->isScheduled("tick"));
    node->release();
}

TEST_F(NodeScheduleTest, CallbackMayRemoveAndFreeItsOwnNode) {
    director()->runWithScene(Scene::create());
    frames(1);
    Node* node = Node::create();
    director()->getRunningScene()->addChild(node);
    int calls = 0, updates = 0;
    node->scheduleOnce(
        [&, node](float) {
            ++calls;
            node->removeFromParent();  // the parent held the last reference
        },
        0.1f, "gotoResult");
    node->schedule([&](float) { ++updates; }, "other");
    frames(20);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(updates, 5) << "frames 2-6; on frame 7 the node is gone before its turn";
    EXPECT_EQ(director()->getScheduler()->timerCount(), 0u);
}

}  // namespace

namespace {

// The frame loop waits no longer than the next timer that waits; every-frame callbacks and paused
// targets do not bound it.
TEST(SchedulerTest, NextDueIsTheSoonestWaitingTimer) {
    Scheduler scheduler;
    int a = 0, b = 0, c = 0, d = 0;
    EXPECT_FALSE(scheduler.nextDue().has_value()) << "nothing scheduled";
    scheduler.scheduleUpdate([](float) {}, &a, 0, false);
    scheduler.schedule([](float) {}, &a, 0.f, false, "every frame");
    EXPECT_FALSE(scheduler.nextDue().has_value()) << "every-frame callbacks wait for nothing";
    scheduler.schedule([](float) {}, &b, 0.5f, false, "half a second");
    scheduler.schedule([](float) {}, &c, 0.f, 0, 0.3f, false, "once, after a delay");
    scheduler.schedule([](float) {}, &d, 0.1f, true, "paused");
    ASSERT_TRUE(scheduler.nextDue().has_value());
    EXPECT_NEAR(*scheduler.nextDue(), 0.3, 1e-6);
    scheduler.update(0.2f);
    EXPECT_NEAR(*scheduler.nextDue(), 0.1, 1e-6) << "the delay counts down";
    scheduler.update(0.1f);  // the one-shot fires and goes
    EXPECT_NEAR(*scheduler.nextDue(), 0.2, 1e-6) << "then the interval's next call";
    scheduler.update(0.2f);
    EXPECT_NEAR(*scheduler.nextDue(), 0.5, 1e-6) << "counted again from its call";
    scheduler.resumeTarget(&d);
    EXPECT_NEAR(*scheduler.nextDue(), 0.1, 1e-6) << "a target resumed counts";
}

}  // namespace
