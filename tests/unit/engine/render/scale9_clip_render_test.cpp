// Nine-slice sprites and clipping, rendered and compared with reference images.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/layer_color.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite.h"
#include "golden.h"
#include "render_fixture.h"

using namespace engine;

namespace {

// 24 x 24 with 6-pixel caps: coloured corners, edges with a dark centre line along their
// stretch direction, a grey centre with a dot in its middle, and a black outline.
Image ninePicture() {
    return rendertest::makeImage(24, 24, [](int x, int y) -> Color4B {
        if (x == 0 || y == 0 || x == 23 || y == 23) return {0, 0, 0, 255};
        bool left = x < 6, right = x >= 18, top = y < 6, bottom = y >= 18;
        if (left && top) return {220, 40, 40, 255};
        if (right && top) return {40, 200, 60, 255};
        if (right && bottom) return {50, 80, 230, 255};
        if (left && bottom) return {240, 220, 40, 255};
        if (top || bottom) return y == 3 || y == 20 ? Color4B{90, 90, 90, 255} : Color4B{230, 230, 230, 255};
        if (left || right) return x == 3 || x == 20 ? Color4B{90, 90, 90, 255} : Color4B{230, 230, 230, 255};
        if ((x == 11 || x == 12) && (y == 11 || y == 12)) return {255, 0, 255, 255};
        return {150, 150, 150, 255};
    });
}

class Scale9Render : public rendertest::RenderTest {};

TEST_F(Scale9Render, ThreeSizesAndATurnedFrame) {
    auto tex = texture(ninePicture());
    const Rect centre(6.f, 6.f, 12.f, 12.f);
    const struct {
        Size size;
        Vec2 pos;
    } cases[] = {
        {{100.f, 40.f}, {4.f, 84.f}},  // bigger: corners keep 6 px, edges and centre stretch
        {{24.f, 24.f}, {4.f, 52.f}},   // the picture's own size: drawn as it is
        {{8.f, 10.f}, {36.f, 60.f}},   // smaller than both caps: caps shrink, no centre
        {{3.f, 40.f}, {52.f, 36.f}},   // narrower than the caps only across
    };
    for (const auto& c : cases) {
        SpriteFrame frame(tex);
        Scale9Sprite* s = Scale9Sprite::createWithSpriteFrame(&frame, centre);
        ASSERT_NE(s, nullptr);
        s->setAnchorPoint({0.f, 0.f});
        s->setContentSize(c.size);
        s->setPosition(c.pos);
        root_->addChild(s);
    }
    // The same picture stored turned in a page slices like the upright one.
    Image page(32, 32);
    Image upright = ninePicture();
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) page.setPixel(4 + (23 - y), 2 + x, upright.pixel(x, y));
    SpriteFrame turned(texture(page), Rect(4.f, 2.f, 24.f, 24.f), true);
    for (int i = 0; i < 2; ++i) {
        SpriteFrame frame = i == 0 ? SpriteFrame(tex) : turned;
        Scale9Sprite* s = Scale9Sprite::createWithSpriteFrame(&frame, centre);
        s->setAnchorPoint({0.f, 0.f});
        s->setContentSize({56.f, 30.f});
        s->setPosition(64.f, 4.f + i * 36.f);
        root_->addChild(s);
    }
    EXPECT_TRUE(golden::matches(render(), "nine_slice"));
}

TEST_F(Scale9Render, ZeroInsetsMeanTheMiddleThird) {
    SpriteFrame frame(texture(ninePicture()));
    Scale9Sprite* s = Scale9Sprite::createWithSpriteFrame(&frame);
    EXPECT_EQ(s->getCapInsets(), Rect(8.f, 8.f, 8.f, 8.f));
    EXPECT_EQ(s->getContentSize(), Size(24.f, 24.f));
}

TEST_F(Scale9Render, KeepsAChosenSizeAcrossPictures) {
    auto small = texture(ninePicture());
    auto big = texture(rendertest::makeImage(40, 30, [](int, int) { return Color4B(9, 9, 9, 255); }));
    // Sized before it has a picture (a widget laying out first), then given one.
    Scale9Sprite* s = Scale9Sprite::create();
    s->setContentSize({100.f, 50.f});
    s->setSpriteFrame(SpriteFrame(small));
    EXPECT_EQ(s->getContentSize(), Size(100.f, 50.f));
    // Never sized: follows the picture.
    Scale9Sprite* t = Scale9Sprite::createWithSpriteFrame(std::make_unique<SpriteFrame>(small).get());
    t->setSpriteFrame(SpriteFrame(big));
    EXPECT_EQ(t->getContentSize(), Size(40.f, 30.f));
}

TEST_F(Scale9Render, MissingPictureGivesNoSprite) {
    EXPECT_EQ(Scale9Sprite::create("no/such/picture.png", Rect(1, 1, 1, 1)), nullptr);
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("no-such-frame"), nullptr);
}

// Fractional sizes and positions, as a 1080-point layout gets in a 540-pixel window: the nine
// pieces must tile without seams, so nothing of the background shows inside the sprite.
TEST_F(Scale9Render, FractionalSizesLeaveNoSeams) {
    startStage(540, 400, 1080.f);
    const Color4B background(0, 255, 255, 255);  // in no part of the picture
    auto tex = texture(ninePicture());
    const struct {
        Size size;
        Vec2 pos;
    } cases[] = {
        {{225.5f, 280.f}, {10.f, 20.f}},
        {{226.8f, 151.3f}, {260.3f, 20.f}},
        {{285.5f, 120.5f}, {510.f, 30.7f}},
        {{226.f, 200.f}, {10.5f, 340.5f}},   // whole size, half-pixel position
        {{225.5f, 201.f}, {260.75f, 340.25f}},
        {{33.3f, 17.7f}, {810.1f, 500.9f}},  // caps nearly meet
    };
    std::vector<Scale9Sprite*> sprites;
    for (const auto& c : cases) {
        SpriteFrame frame(tex);
        Scale9Sprite* s = Scale9Sprite::createWithSpriteFrame(&frame, Rect(6.f, 6.f, 12.f, 12.f));
        ASSERT_NE(s, nullptr);
        s->setAnchorPoint({0.f, 0.f});
        s->setContentSize(c.size);
        s->setPosition(c.pos);
        root_->addChild(s);
        sprites.push_back(s);
    }
    Image img = render(background);
    const AffineTransform toWindow = view_->designToWindowTransform();
    for (size_t i = 0; i < sprites.size(); ++i) {
        // Pixels lying wholly inside the sprite's window rectangle.
        Vec2 a = toWindow.apply(cases[i].pos);
        Vec2 b = toWindow.apply(cases[i].pos + Vec2(cases[i].size.width, cases[i].size.height));
        int x0 = static_cast<int>(std::ceil(std::min(a.x, b.x))), x1 = static_cast<int>(std::floor(std::max(a.x, b.x)));
        int y0 = static_cast<int>(std::ceil(std::min(a.y, b.y))), y1 = static_cast<int>(std::floor(std::max(a.y, b.y)));
        int leaks = 0, firstX = -1, firstY = -1;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (img.pixel(x, y) != background) continue;
                if (leaks++ == 0) {
                    firstX = x;
                    firstY = y;
                }
            }
        }
        EXPECT_EQ(leaks, 0) << "case " << i << " (" << cases[i].size.width << " x " << cases[i].size.height
                            << "): background first at " << firstX << "," << firstY;
    }
}

class ClipRender : public rendertest::RenderTest {
protected:
    Sprite* bigSprite(Vec2 pos) {
        Sprite* s = Sprite::createWithTexture(texture(rendertest::quarters(64)));
        s->setPosition(pos);
        return s;
    }
};

TEST_F(ClipRender, ClipsSubtreeAndNests) {
    // Left: a 48 x 40 window onto a sprite and a colour layer larger than it. The clip follows the
    // node's position.
    auto* clip = ClippingRectangleNode::create(Rect(0.f, 0.f, 48.f, 40.f));
    clip->setPosition(8.f, 72.f);
    clip->addChild(bigSprite({24.f, 20.f}));
    auto* bar = LayerColor::create(Color4B(255, 255, 255, 200), 80.f, 6.f);
    bar->setPosition(-20.f, 17.f);
    clip->addChild(bar, 1);
    root_->addChild(clip);

    // Right: nested clips intersect; the inner one alone would reach beyond the outer.
    auto* outer = ClippingRectangleNode::create(Rect(0.f, 0.f, 40.f, 40.f));
    outer->setPosition(72.f, 72.f);
    auto* inner = ClippingRectangleNode::create(Rect(20.f, -10.f, 40.f, 30.f));
    inner->addChild(bigSprite({20.f, 20.f}));
    outer->addChild(inner);
    root_->addChild(outer);

    // Bottom left: a turned clipping node clips to its rectangle's window bounds.
    auto* turned = ClippingRectangleNode::create(Rect(0.f, 0.f, 30.f, 20.f));
    turned->setContentSize({30.f, 20.f});
    turned->setAnchorPoint({0.5f, 0.5f});
    turned->setPosition(32.f, 32.f);
    turned->setRotation(90.f);
    turned->addChild(bigSprite({15.f, 10.f}));
    root_->addChild(turned);

    // Bottom right: clipping switched off draws everything.
    auto* off = ClippingRectangleNode::create(Rect(0.f, 0.f, 4.f, 4.f));
    off->setClippingEnabled(false);
    off->setPosition(96.f, 32.f);
    Sprite* small = Sprite::createWithTexture(texture(rendertest::quarters(24)));
    off->addChild(small);
    root_->addChild(off);

    // Drawn after the clipped subtrees: unclipped again.
    auto* after = LayerColor::create(Color4B(255, 0, 255, 255), 128.f, 2.f);
    after->setPosition(0.f, 62.f);
    root_->addChild(after);
    EXPECT_TRUE(golden::matches(render(), "clip"));
}

TEST_F(ClipRender, DisjointNestedClipsDrawNothing) {
    auto* outer = ClippingRectangleNode::create(Rect(0.f, 0.f, 20.f, 20.f));
    auto* inner = ClippingRectangleNode::create(Rect(40.f, 40.f, 20.f, 20.f));
    inner->addChild(bigSprite({50.f, 50.f}));
    outer->addChild(inner);
    root_->addChild(outer);
    Image img = render({0, 0, 0, 255});
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) ASSERT_EQ(img.pixel(x, y), Color4B(0, 0, 0, 255)) << x << "," << y;
}

}  // namespace
