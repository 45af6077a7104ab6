// What the widgets put on screen, probed pixel by pixel on the software renderer: the three
// button states, the pressed shrink, tint and fade cascading to the pictures, and the scroll
// view's clipping.
#include <gtest/gtest.h>

#include "engine/core/view.h"
#include "engine/render/image.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/scroll_view.h"
#include "ui_fixture.h"

namespace {

using engine::Color4B;
using engine::Size;
using engine::TextureResType;
using engine::Vec2;

constexpr Color4B kClear{10, 10, 10, 255};
constexpr Color4B kRed{200, 0, 0, 255};
constexpr Color4B kGreen{0, 200, 0, 255};
constexpr Color4B kGrey{90, 90, 90, 255};
constexpr Color4B kBlue{0, 0, 200, 255};

// A 200 x 200 pixel stage, one pixel per design point; window y runs down.
class UiRenderTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        startRenderer(200, 200);
        addFrame("red", 100, 50, kRed);
        view_ = engine::View::create("ui-render-test");
        view_->setFrameSize(200.f, 200.f);
        view_->setDesignResolutionSize(200.f, 200.f, engine::ResolutionPolicy::FixedWidth);
        engine::Director::getInstance()->setView(view_);
    }
    void TearDown() override {
        engine::Director::getInstance()->setView(nullptr);
        UiTest::TearDown();
    }
    // The colour at design point (x, y) after a frame.
    Color4B at(float x, float y) {
        frame();
        renderer_->render(engine::Director::getInstance()->drawList(), kClear);
        const engine::Image img = renderer_->readPixels();
        return img.pixel(static_cast<int>(x), static_cast<int>(200.f - y));
    }
    engine::View* view_ = nullptr;
};

TEST_F(UiRenderTest, ButtonShowsEachStatePicture) {
    addFrame("green", 100, 50, kGreen);
    addFrame("grey", 100, 50, kGrey);
    engine::Button* b = engine::Button::create("red", "green", "grey", TextureResType::PLIST);
    ASSERT_NE(b, nullptr);
    b->setPosition(Vec2(100.f, 100.f));  // covers (50, 75)-(150, 125)
    scene_->addChild(b);
    EXPECT_EQ(at(100.f, 100.f), kRed);
    EXPECT_EQ(at(100.f, 140.f), kClear);
    down(Vec2(100.f, 100.f));
    EXPECT_EQ(at(100.f, 100.f), kGreen);
    up(Vec2(100.f, 100.f));
    EXPECT_EQ(at(100.f, 100.f), kRed);
    b->setEnabled(false);
    EXPECT_EQ(at(100.f, 100.f), kGrey);
}

TEST_F(UiRenderTest, PressWithoutPressedPictureShrinksTheButton) {
    engine::Button* b = engine::Button::create("red", "", "", TextureResType::PLIST);
    b->setPosition(Vec2(100.f, 100.f));
    scene_->addChild(b);
    // Just inside the left edge: covered normally, uncovered once 5 % smaller (2.5 points a side).
    EXPECT_EQ(at(51.f, 100.f), kRed);
    down(Vec2(100.f, 100.f));
    EXPECT_EQ(at(51.f, 100.f), kClear);
    EXPECT_EQ(at(100.f, 100.f), kRed);
    up(Vec2(100.f, 100.f));
    EXPECT_EQ(at(51.f, 100.f), kRed);
}

TEST_F(UiRenderTest, TintAndFadeReachThePictures) {
    engine::Button* b = engine::Button::create("red", "", "", TextureResType::PLIST);
    b->setPosition(Vec2(100.f, 100.f));
    scene_->addChild(b);
    b->setColor(engine::Color3B{128, 128, 128});
    const Color4B tinted = at(100.f, 100.f);
    EXPECT_NEAR(tinted.r, 200 * 128 / 255, 2);
    b->setColor(engine::Color3B::WHITE);
    b->setOpacity(0);
    EXPECT_EQ(at(100.f, 100.f), kClear);
}

TEST_F(UiRenderTest, ScrollViewClipsItsContentToTheView) {
    addFrame("blue", 100, 300, kBlue);
    engine::ScrollView* sv = engine::ScrollView::create();
    sv->setContentSize(Size(100.f, 100.f));
    sv->setInnerContainerSize(Size(100.f, 300.f));
    sv->setPosition(Vec2(50.f, 50.f));  // the view covers (50, 50)-(150, 150)
    sv->setScrollBarEnabled(false);
    engine::ImageView* tall = engine::ImageView::create("blue", TextureResType::PLIST);
    tall->setAnchorPoint(Vec2(0.f, 0.f));
    sv->addChild(tall);
    scene_->addChild(sv);
    EXPECT_EQ(at(100.f, 100.f), kBlue);
    EXPECT_EQ(at(100.f, 40.f), kClear);   // below the view: the container goes on there
    EXPECT_EQ(at(100.f, 160.f), kClear);  // above it too
    sv->setClippingEnabled(false);
    EXPECT_EQ(at(100.f, 40.f), kBlue);

    // The view's colour is no tint of the content; a background colour fills behind it.
    sv->setClippingEnabled(true);
    sv->setColor(engine::Color3B::BLACK);
    EXPECT_EQ(at(100.f, 100.f), kBlue);
    sv->jumpToPercentVertical(0.f);
    tall->setVisible(false);
    sv->setBackGroundColor(engine::Color3B{0, 100, 0});
    sv->setBackGroundColorEnabled(true);
    EXPECT_EQ(at(100.f, 100.f), (Color4B{0, 100, 0, 255}));
}

}  // namespace
