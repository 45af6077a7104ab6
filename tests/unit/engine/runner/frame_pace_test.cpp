// How long the window's loop waits for its next frame: the animation interval while anything may
// change, longer after a frame that changed nothing, never past the next timer.
#include "engine/runner/frame_pace.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using engine::FrameQuiet;
using engine::frameWait;

constexpr double kFrame = 1.0 / 60.0;
constexpr double kIdle = 0.05;

struct Case {
    const char* what;
    FrameQuiet quiet;
    std::optional<double> nextTimer;
    float timeScale;
    double wait;
};

FrameQuiet with(bool FrameQuiet::*flag) {
    FrameQuiet q;
    q.*flag = true;
    return q;
}

TEST(FramePace, WaitsLongerOnlyWhenNothingGoesOn) {
    const Case cases[] = {
        {"nothing changed, no timer", {}, std::nullopt, 1.f, kIdle},
        {"an input came", with(&FrameQuiet::input), std::nullopt, 1.f, kFrame},
        {"the frame drew something new", with(&FrameQuiet::drawn), std::nullopt, 1.f, kFrame},
        {"a scene switch under way", with(&FrameQuiet::switching), std::nullopt, 1.f, kFrame},
        {"a voice sounding", with(&FrameQuiet::sounding), std::nullopt, 1.f, kFrame},
        {"work posted to the main thread", with(&FrameQuiet::tasks), std::nullopt, 1.f, kFrame},
        {"a replay decides the steps", with(&FrameQuiet::replaying), std::nullopt, 1.f, kFrame},
        {"a timer due before the idle wait ends", {}, 0.03, 1.f, 0.03},
        {"a timer due after it", {}, 0.4, 1.f, kIdle},
        {"a timer due within a frame", {}, 0.001, 1.f, kFrame},
        {"a timer due now", {}, 0.0, 1.f, kFrame},
        {"scaled time running twice as fast", {}, 0.04, 2.f, 0.02},
        {"scaled time standing still", {}, 0.01, 0.f, kIdle},
        {"an input with a timer far off", with(&FrameQuiet::input), 0.4, 1.f, kFrame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(frameWait(c.quiet, kFrame, kIdle, c.nextTimer, c.timeScale), c.wait);
    }
}

TEST(FramePace, AnIdleIntervalNoLongerThanAFrameKeepsTheFrame) {
    EXPECT_DOUBLE_EQ(frameWait({}, kFrame, kFrame / 2, std::nullopt, 1.f), kFrame);
}

}  // namespace
