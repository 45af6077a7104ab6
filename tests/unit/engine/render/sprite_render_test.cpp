// Sprites and colour layers rendered by the software renderer and compared with reference images.
#include <gtest/gtest.h>

#include "engine/render/layer_color.h"
#include "engine/render/sprite.h"
#include "golden.h"
#include "render_fixture.h"

using namespace engine;
using rendertest::quarters;

namespace {

class SpriteRender : public rendertest::RenderTest {
protected:
    Sprite* quarterSprite(int size, Vec2 pos, Vec2 anchor = {0.5f, 0.5f}) {
        Sprite* s = Sprite::createWithTexture(texture(quarters(size)));
        s->setPosition(pos);
        s->setAnchorPoint(anchor);
        return s;
    }
    // Light and dark bars behind a scene, so transparency shows.
    void addBars() {
        for (int i = 0; i < 4; ++i) {
            auto* bar = LayerColor::create(Color4B(230, 230, 230, 255), 16.f, 128.f);
            bar->setPosition(static_cast<float>(i * 32), 0.f);
            root_->addChild(bar, -100);
        }
    }
};

TEST_F(SpriteRender, AnchorsAndZOrder) {
    // Added first but in front (z 2); its negative-z child sits behind it yet in front of the
    // z-0 sprites drawn before it.
    Sprite* front = quarterSprite(32, {64.f, 64.f});
    root_->addChild(front, 2);
    Sprite* behindFront = quarterSprite(16, {36.f, 20.f});
    front->addChild(behindFront, -1);
    root_->addChild(quarterSprite(32, {64.f, 64.f}, {0.f, 0.f}));   // up and right of the point
    root_->addChild(quarterSprite(32, {64.f, 64.f}, {1.f, 1.f}));   // down and left of it
    // Same z: the later one covers the earlier.
    root_->addChild(quarterSprite(24, {20.f, 108.f}));
    root_->addChild(quarterSprite(24, {32.f, 100.f}));
    auto* marker = LayerColor::create(Color4B(255, 255, 255, 255), 3.f, 3.f);
    marker->setPosition(62.5f, 62.5f);
    root_->addChild(marker, 10);
    EXPECT_TRUE(golden::matches(render(), "anchors_zorder"));
}

TEST_F(SpriteRender, OpacityCascade) {
    addBars();
    // Cascading parent at half opacity: its child is drawn at half too (and a quarter for a
    // child at half of its own).
    Sprite* cascading = quarterSprite(40, {32.f, 88.f});
    cascading->setOpacity(128);
    cascading->setCascadeOpacityEnabled(true);
    Sprite* child = quarterSprite(20, {40.f, 0.f});
    cascading->addChild(child);
    Sprite* grandchild = quarterSprite(12, {20.f, 0.f});
    grandchild->setOpacity(128);
    child->setCascadeOpacityEnabled(true);
    child->addChild(grandchild);
    root_->addChild(cascading);
    // The same without cascading: only the parent fades.
    Sprite* plain = quarterSprite(40, {32.f, 32.f});
    plain->setOpacity(128);
    plain->addChild(quarterSprite(20, {40.f, 0.f}));
    root_->addChild(plain);
    // Colour layers fade the same way.
    auto* layer = LayerColor::create(Color4B(200, 30, 160, 96), 24.f, 100.f);
    layer->setPosition(98.f, 14.f);
    root_->addChild(layer);
    EXPECT_TRUE(golden::matches(render(), "opacity_cascade"));
}

TEST_F(SpriteRender, Tint) {
    // A grey ramp: tinting multiplies, so the ramp turns into a ramp of the tint.
    auto ramp = texture(rendertest::makeImage(64, 16, [](int x, int) {
        auto v = static_cast<uint8_t>(x * 4);
        return Color4B(v, v, v, 255);
    }));
    const Color3B tints[] = {Color3B::WHITE, Color3B{255, 128, 0}, Color3B{60, 120, 255}};
    for (int i = 0; i < 3; ++i) {
        Sprite* s = Sprite::createWithTexture(ramp);
        s->setAnchorPoint({0.f, 0.f});
        s->setPosition(8.f, 104.f - i * 20.f);
        s->setColor(tints[i]);
        root_->addChild(s);
    }
    // Colour cascades to a child only when the parent asks for it.
    for (int cascade = 0; cascade < 2; ++cascade) {
        Sprite* parent = quarterSprite(24, {24.f + cascade * 48.f, 24.f});
        parent->setColor(Color3B{0, 255, 255});
        parent->setCascadeColorEnabled(cascade == 1);
        parent->addChild(quarterSprite(16, {32.f, 12.f}));
        root_->addChild(parent);
    }
    auto* layer = LayerColor::create(Color4B(255, 255, 255, 255), 16.f, 64.f);
    layer->setPosition(104.f, 8.f);
    layer->setColor(Color3B{255, 200, 0});
    root_->addChild(layer);
    EXPECT_TRUE(golden::matches(render(), "tint"));
}

TEST_F(SpriteRender, RotationScaleAndFlip) {
    const struct {
        Vec2 pos;
        float degrees;
        float scaleX, scaleY;
        bool flipX, flipY;
    } cases[] = {
        {{24.f, 104.f}, 0.f, 1.f, 1.f, false, false},
        {{64.f, 104.f}, 30.f, 1.f, 1.f, false, false},    // clockwise on screen
        {{104.f, 104.f}, -90.f, 1.f, 1.f, false, false},  // red quarter ends bottom-left
        {{24.f, 64.f}, 0.f, 1.f, 1.f, true, false},
        {{64.f, 64.f}, 0.f, 1.f, 1.f, false, true},
        {{104.f, 64.f}, 45.f, 1.5f, 0.5f, false, false},
        {{24.f, 24.f}, 0.f, -1.f, 1.f, false, false},     // negative scale mirrors like flipX
        {{64.f, 24.f}, 180.f, 1.f, 1.f, true, true},      // the two cancel: upright again
    };
    for (const auto& c : cases) {
        Sprite* s = quarterSprite(24, c.pos);
        s->setRotation(c.degrees);
        s->setScale(c.scaleX, c.scaleY);
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        root_->addChild(s);
    }
    EXPECT_TRUE(golden::matches(render(), "rotation"));
}

// A picture stored turned in its page must draw like the same picture stored upright. The
// software rasteriser maps texels of turned quads with integer coordinates, so a pixel may show
// its neighbouring texel; a turned or mirrored picture would be off by up to the whole width.
TEST_F(SpriteRender, RotatedFrameDrawsUpright) {
    const int w = 24, h = 12;
    // Each pixel says where it is: red = 10 x, green = 20 y.
    Image upright = rendertest::makeImage(w, h, [](int x, int y) {
        return Color4B(static_cast<uint8_t>(x * 10), static_cast<uint8_t>(y * 20), 0, 255);
    });
    // The page holds it turned 90 degrees clockwise at (5, 3): pixel (x, y) of the picture lands at
    // (h - 1 - y, x) of the region.
    Image page(40, 40);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) page.setPixel(5 + (h - 1 - y), 3 + x, upright.pixel(x, y));

    SpriteFrame frame(texture(page), Rect(5.f, 3.f, w, h), true);
    Sprite* s = Sprite::createWithSpriteFrame(&frame);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(w, h));
    s->setAnchorPoint({0.f, 1.f});
    s->setPosition(20.f, 70.f);  // top-left corner at window pixel (20, 58)
    root_->addChild(s);
    Image img = render({0, 0, 0, 255});
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Color4B c = img.pixel(20 + x, 58 + y);
            ASSERT_EQ(c.a, 255);
            EXPECT_NEAR(c.r / 10, x, 1) << "column of pixel " << x << "," << y;
            EXPECT_NEAR(c.g / 20, y, 1) << "row of pixel " << x << "," << y;
        }
    }
}

// A trimmed frame keeps its original size; the picture sits where the offset puts it.
TEST_F(SpriteRender, TrimmedFrameKeepsOriginalSize) {
    auto tex = texture(rendertest::makeImage(8, 4, [](int, int) { return Color4B(255, 0, 0, 255); }));
    // Original 20 x 10; the 8 x 4 picture's centre is 3 right and 2 up of the original's centre.
    SpriteFrame frame(tex, Rect(0.f, 0.f, 8.f, 4.f), false, Vec2(3.f, 2.f), Size(20.f, 10.f));
    Sprite* s = Sprite::createWithSpriteFrame(&frame);
    s->setAnchorPoint({0.f, 0.f});
    s->setPosition(10.f, 10.f);
    root_->addChild(s);
    EXPECT_EQ(s->getContentSize(), Size(20.f, 10.f));
    Image img = render({0, 0, 0, 255});
    // Picture x 9..17, y 5..9 in the original -> window x 19..26, rows 128-10-9 = 109 .. 112.
    EXPECT_EQ(img.pixel(19, 109), Color4B(255, 0, 0, 255));
    EXPECT_EQ(img.pixel(26, 112), Color4B(255, 0, 0, 255));
    EXPECT_EQ(img.pixel(18, 110), Color4B(0, 0, 0, 255));
    EXPECT_EQ(img.pixel(27, 110), Color4B(0, 0, 0, 255));
    EXPECT_EQ(img.pixel(22, 108), Color4B(0, 0, 0, 255));
    EXPECT_EQ(img.pixel(22, 113), Color4B(0, 0, 0, 255));
}

}  // namespace
