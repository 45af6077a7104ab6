// Whole widgets against reference pictures: a titled nine-slice button in its three states, and a
// scroll view that clips its rows and draws its bar. The pixel probes of ui_render_test catch a
// wrong picture; these catch what probes miss (stretched caps, a title off centre, a row drawn
// past the view's edge, a bar in the wrong place).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../render/golden.h"
#include "engine/core/view.h"
#include "engine/render/font_cache.h"
#include "engine/render/label.h"
#include "engine/render/layer_color.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "ui_fixture.h"

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::Rect;
using engine::Size;
using engine::TextureResType;
using engine::Vec2;

constexpr Color4B kClear{24, 28, 40, 255};
const std::string kFont = std::string(PELLARO_RESOURCES_DIR) + "/fonts/NotoSans-Regular.ttf";

class UiGoldenTest : public uitest::UiTest {
protected:
    void start(int w, int h) {
        startRenderer(w, h);
        view_ = engine::View::create("ui-golden-test");
        view_->setFrameSize(static_cast<float>(w), static_cast<float>(h));
        view_->setDesignResolutionSize(static_cast<float>(w), static_cast<float>(h), engine::ResolutionPolicy::FixedWidth);
        engine::Director::getInstance()->setView(view_);
    }
    void TearDown() override {
        engine::Director::getInstance()->setView(nullptr);
        UiTest::TearDown();
        engine::FontCache::destroyInstance();
    }

    // A 24 x 24 rounded-corner picture: a 3-pixel rim, a face lighter at the top. Stretched
    // wrongly, the rim thickens or the corners smear.
    void addButtonFrame(const std::string& name, Color4B rim, Color4B top, Color4B bottom) {
        constexpr int n = 24;
        engine::Image img(n, n);
        auto mix = [](uint8_t a, uint8_t b, float t) { return static_cast<uint8_t>(a + (b - a) * t + 0.5f); };
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const int dx = std::min(x, n - 1 - x), dy = std::min(y, n - 1 - y);
                Color4B c;
                if (dx + dy < 3) {
                    c = {0, 0, 0, 0};  // the cut corner
                } else if (dx < 3 || dy < 3 || dx + dy < 6) {
                    c = rim;
                } else {
                    const float t = static_cast<float>(y) / (n - 1);
                    c = {mix(top.r, bottom.r, t), mix(top.g, bottom.g, t), mix(top.b, bottom.b, t), 255};
                }
                img.setPixel(x, y, c);
            }
        }
        auto tex = engine::Texture::createWithImage(renderer_->getSDLRenderer(), img);
        ASSERT_NE(tex, nullptr);
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(engine::SpriteFrame(tex), name);
    }

    engine::Image render() {
        frame();
        renderer_->render(engine::Director::getInstance()->drawList(), kClear);
        return renderer_->readPixels();
    }

    engine::View* view_ = nullptr;
};

TEST_F(UiGoldenTest, TitledNineSliceButtonInItsThreeStates) {
    start(240, 80);
    addButtonFrame("normal", {20, 60, 160, 255}, {120, 180, 255, 255}, {40, 110, 230, 255});
    addButtonFrame("pressed", {10, 40, 110, 255}, {40, 100, 200, 255}, {20, 70, 170, 255});
    addButtonFrame("disabled", {90, 90, 96, 255}, {170, 170, 176, 255}, {130, 130, 136, 255});

    // Left to right: left alone, held down, switched off.
    engine::Button* buttons[3];
    for (int i = 0; i < 3; ++i) {
        engine::Button* b = engine::Button::create("normal", "pressed", "disabled", TextureResType::PLIST);
        ASSERT_NE(b, nullptr);
        b->setScale9Enabled(true);
        b->setCapInsets(Rect(8.f, 8.f, 8.f, 8.f));
        b->setContentSize(Size(70.f, 44.f));
        b->setPosition(Vec2(40.f + 80.f * i, 40.f));
        b->setTitleFontName(kFont);
        b->setTitleFontSize(18.f);
        b->setTitleColor(Color3B::WHITE);
        b->setTitleText("Play");
        scene_->addChild(b);
        buttons[i] = b;
    }
    buttons[2]->setEnabled(false);
    down(Vec2(120.f, 40.f));
    ASSERT_TRUE(buttons[1]->isHighlighted());

    EXPECT_TRUE(golden::matches(render(), "button_states"));
    up(Vec2(120.f, 40.f));
}

TEST_F(UiGoldenTest, ScrollViewClipsItsRowsAndShowsItsBar) {
    start(120, 120);
    // Bright bands above and below the view: any row drawn past the view's edge shows on them.
    auto* above = engine::LayerColor::create(Color4B(240, 230, 200, 255), 120.f, 20.f);
    above->setPosition(0.f, 100.f);
    scene_->addChild(above);
    auto* below = engine::LayerColor::create(Color4B(240, 230, 200, 255), 120.f, 20.f);
    scene_->addChild(below);

    engine::ScrollView* sv = engine::ScrollView::create();
    sv->setContentSize(Size(100.f, 80.f));
    sv->setInnerContainerSize(Size(100.f, 240.f));
    sv->setPosition(Vec2(10.f, 20.f));
    sv->setBounceEnabled(false);
    sv->setInertiaScrollEnabled(false);
    sv->setScrollBarColor(Color3B(255, 255, 255));
    const Color4B rows[] = {{220, 60, 60, 255}, {60, 180, 90, 255}, {60, 100, 220, 255}, {230, 170, 40, 255},
                            {160, 80, 200, 255}, {40, 190, 190, 255}};
    for (int i = 0; i < 6; ++i) {
        // Rows of 40 points from the top, each with a number that a shifted row would move.
        auto* row = engine::LayerColor::create(rows[i], 92.f, 36.f);
        row->setPosition(4.f, 240.f - 40.f * (i + 1) + 2.f);
        sv->addChild(row);
        engine::Label* label = engine::Label::createWithTTF("Row " + std::to_string(i + 1), kFont, 16.f);
        ASSERT_NE(label, nullptr);
        label->setPosition(Vec2(50.f, 240.f - 40.f * i - 20.f));
        sv->addChild(label);
    }
    scene_->addChild(sv);
    frame();

    // A finger moves 50 points up and stays down. The first 10 are within the tap threshold, so
    // the content follows the other 40: row 1 has left the view, rows 2 and 3 fill it, and the
    // bar shows while the finger is down.
    down(Vec2(60.f, 40.f));
    for (float y = 50.f; y <= 90.f; y += 10.f) move(Vec2(60.f, y));
    ASSERT_TRUE(sv->isDragging());
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, 80.f - 240.f + 40.f);

    EXPECT_TRUE(golden::matches(render(), "scroll_view"));
    up(Vec2(60.f, 90.f));
}

}  // namespace
