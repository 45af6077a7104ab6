// The screen metrics: zero before the first scene, taken once, never moved by a later window.
#include <gtest/gtest.h>

#include "app/AssignOnceType.h"
#include "app/ScreenUtils.h"
#include "engine/core/director.h"
#include "engine/core/view.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;

TEST(AssignOnceType, FirstValueWinsForSetAndAssignment) {
    AssignOnceType<float> f;
    EXPECT_EQ(float(f), 0.f);
    EXPECT_FALSE(f.isAssigned());
    f = 3.f;
    f = 4.f;
    f.set(5.f);
    EXPECT_EQ(float(f), 3.f);

    AssignOnceType<Rect> r;
    EXPECT_EQ(Rect(r), Rect());
    r.set(Rect(1, 2, 3, 4));
    r = Rect(9, 9, 9, 9);
    EXPECT_EQ(Rect(r), Rect(1, 2, 3, 4));
}

TEST(ScreenUtils, AnchorsAreZeroUntilInitializedThenFixed) {
    using namespace ScreenUtils;
    ASSERT_FALSE(_initialized);
    for (Vec2 p : {bottomLeft(), topRight(), middle(), zeroMiddle()}) EXPECT_EQ(p, Vec2(0, 0));

    // A phone taller than the design: 1080 wide, 2340 tall in design points.
    auto* view = engine::View::create("test");
    view->setFrameSize(540.f, 1170.f);
    view->setDesignResolutionSize(1080.f, 1920.f, engine::ResolutionPolicy::FixedWidth);
    engine::Director::getInstance()->setView(view);
    initialize();

    EXPECT_TRUE(_initialized);
    EXPECT_EQ(Size(visibleSize), Size(1080.f, 2340.f));
    EXPECT_EQ(Rect(safeArea), Rect(0.f, 0.f, 1080.f, 2340.f));
    struct Case {
        const char* name;
        Vec2 got, want;
    } cases[] = {
        {"bottomLeft", bottomLeft(), {0, 0}},          {"bottomRight", bottomRight(), {1080, 0}},
        {"topLeft", topLeft(), {0, 2340}},             {"topRight", topRight(), {1080, 2340}},
        {"middleTop", middleTop(), {540, 2340}},       {"middleBottom", middleBottom(), {540, 0}},
        {"middle", middle(), {540, 1170}},             {"zeroLeft", zeroLeft(), {0, 0}},
        {"zeroRight", zeroRight(), {1080, 0}},         {"zeroMiddle", zeroMiddle(), {540, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;

    // The window changes; even a forced second pass through initialize keeps the first metrics.
    view->setFrameSize(1080.f, 1920.f);
    initialize();
    _initialized = false;
    initialize();
    EXPECT_EQ(Size(visibleSize), Size(1080.f, 2340.f));
    EXPECT_EQ(float(maxY), 2340.f);
    EXPECT_EQ(float(centerY), 1170.f);
    EXPECT_EQ(middle(), Vec2(540, 1170));
}
