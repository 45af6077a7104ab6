// TrueType labels: layout, wrapping, the cached text texture, and rendered text with shadows.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <filesystem>

#include "engine/render/label.h"
#include "engine/render/layer_color.h"
#include "golden.h"
#include "render_fixture.h"

using namespace engine;
using rendertest::kCjkFont;
using rendertest::kLatinFont;

namespace {

class LabelTest : public rendertest::RenderTest {
protected:
    void SetUp() override {
        for (const char* f : {kLatinFont, kCjkFont}) {
            ASSERT_TRUE(std::filesystem::exists(f)) << f << " is missing: scripts/install-deps installs the Noto fonts";
        }
        startStage(256, 128, 256.f);
    }

    static std::string joined(const std::vector<Label::Line>& lines, const char* separator) {
        std::string out;
        for (size_t i = 0; i < lines.size(); ++i) out += (i ? separator : "") + lines[i].text;
        return out;
    }
};

TEST_F(LabelTest, LatinAndCjkWithShadow) {
    // The bottom half of the stage is light, so a dark shadow shows on both halves.
    auto* light = LayerColor::create(Color4B(225, 225, 215, 255), 256.f, 64.f);
    root_->addChild(light, -1);

    Label* latin = Label::createWithTTF("Hello, Pellaro: 42!", kLatinFont, 22.f);
    latin->setTextColor(Color4B(255, 60, 60, 255));
    latin->enableShadow(Color4B(0, 0, 0, 255), Size(2.f, -2.f));
    latin->setAnchorPoint({0.f, 1.f});
    latin->setPosition(8.f, 124.f);
    root_->addChild(latin);

    Label* cjk = Label::createWithTTF("钢琴 ピアノ 피아노", kCjkFont, 20.f);
    cjk->setTextColor(Color4B(255, 255, 255, 255));
    cjk->enableShadow(Color4B(20, 20, 120, 255), Size(2.f, -2.f));
    cjk->setAnchorPoint({0.f, 1.f});
    cjk->setPosition(8.f, 92.f);
    root_->addChild(cjk);

    // A box: wrapped, each line centred, the block at the bottom of the box; the node's colour
    // and opacity tint text and shadow alike (the shadow keeps its own colour, fades with it).
    Label* boxed = Label::createWithTTF("the quick brown fox jumps over", kLatinFont, 14.f, Size(120.f, 56.f),
                                        TextHAlignment::CENTER, TextVAlignment::BOTTOM);
    boxed->setTextColor(Color4B(40, 40, 200, 255));
    boxed->enableShadow(Color4B(255, 160, 0, 255), Size(1.f, -1.f));
    boxed->setAnchorPoint({0.f, 0.f});
    boxed->setPosition(4.f, 4.f);
    root_->addChild(boxed);
    auto* boxOutline = LayerColor::create(Color4B(0, 160, 0, 60), 120.f, 56.f);
    boxOutline->setPosition(4.f, 4.f);
    root_->addChild(boxOutline, -1);

    Label* faded = Label::createWithTTF("faded, tinted", kLatinFont, 18.f);
    faded->enableShadow();
    faded->setColor(Color3B{0, 200, 255});
    faded->setOpacity(128);
    faded->setAnchorPoint({1.f, 0.f});
    faded->setPosition(250.f, 10.f);
    root_->addChild(faded);

    EXPECT_TRUE(golden::matches(render(), "label_shadow"));
}

TEST_F(LabelTest, ContentSizeFollowsTheText) {
    Label* one = Label::createWithTTF("Hello", kLatinFont, 30.f);
    Label* two = Label::createWithTTF("Hello\nHello", kLatinFont, 30.f);
    ASSERT_TRUE(one->hasFont());
    EXPECT_GT(one->getContentSize().width, 30.f);
    EXPECT_EQ(two->getContentSize().width, one->getContentSize().width);
    ASSERT_EQ(two->getLines().size(), 2u);
    EXPECT_GT(two->getContentSize().height, one->getContentSize().height * 1.8f);

    Size before = one->getContentSize();
    one->setString("Hello, world");
    EXPECT_GT(one->getContentSize().width, before.width);
    one->setString("");
    EXPECT_EQ(one->getContentSize(), Size());
    EXPECT_TRUE(drawList(one).batches.empty());

    // A box fixes the size whatever the text.
    one->setString("x");
    one->setDimensions(200.f, 80.f);
    EXPECT_EQ(one->getContentSize(), Size(200.f, 80.f));
}

TEST_F(LabelTest, WrapsWithinTheBox) {
    const struct {
        const char* font;
        const char* text;
        float width;
        const char* separator;  // what joins the lines back into the text
    } cases[] = {
        {kLatinFont, "the quick brown fox jumps over the lazy dog", 90.f, " "},
        {kLatinFont, "extraordinarily", 40.f, ""},                 // one word longer than a line
        {kCjkFont, "我们一起来弹钢琴吧今天天气很好", 70.f, ""},         // no spaces at all
        {kCjkFont, "ピアノを弾こう and sing", 60.f, ""},
    };
    for (const auto& c : cases) {
        Label* l = Label::createWithTTF(c.text, c.font, 16.f, Size(c.width, 0.f));
        ASSERT_TRUE(l->hasFont()) << c.font;
        const auto& lines = l->getLines();
        EXPECT_GT(lines.size(), 1u) << c.text;
        for (const auto& line : lines) {
            EXPECT_LE(line.width, c.width) << c.text << ": '" << line.text << "'";
            EXPECT_FALSE(line.text.empty()) << c.text;
            EXPECT_NE(line.text.front(), ' ') << c.text;
            EXPECT_NE(line.text.back(), ' ') << c.text;
        }
        std::string back = joined(lines, c.separator);
        if (std::string(c.separator).empty()) {
            // Spaces at breaks are dropped; everything else is kept in order.
            std::string expected = c.text;
            std::string got = back;
            std::erase(expected, ' ');
            std::erase(got, ' ');
            EXPECT_EQ(got, expected);
        } else {
            EXPECT_EQ(back, c.text);
        }
        EXPECT_EQ(l->getContentSize().width, c.width);
    }
}

TEST_F(LabelTest, AlignsLinesInTheBox) {
    const struct {
        TextHAlignment h;
        TextVAlignment v;
    } cases[] = {{TextHAlignment::LEFT, TextVAlignment::TOP},
                 {TextHAlignment::CENTER, TextVAlignment::CENTER},
                 {TextHAlignment::RIGHT, TextVAlignment::BOTTOM}};
    for (const auto& c : cases) {
        Label* l = Label::createWithTTF("wide line here\nshort", kLatinFont, 16.f, Size(200.f, 100.f), c.h, c.v);
        const auto& lines = l->getLines();
        ASSERT_EQ(lines.size(), 2u);
        for (const auto& line : lines) {
            float leftGap = line.x, rightGap = 200.f - (line.x + line.width);
            if (c.h == TextHAlignment::LEFT) {
                EXPECT_EQ(leftGap, 0.f);
            } else if (c.h == TextHAlignment::CENTER) {
                EXPECT_NEAR(leftGap, rightGap, 0.01f);
            } else {
                EXPECT_NEAR(rightGap, 0.f, 0.01f);
            }
        }
        float topGap = lines.front().y;
        float bottomGap = 100.f - (lines.back().y + (lines[1].y - lines[0].y));
        if (c.v == TextVAlignment::TOP) {
            EXPECT_EQ(topGap, 0.f);
        } else if (c.v == TextVAlignment::CENTER) {
            EXPECT_NEAR(topGap, bottomGap, 2.f);
        } else {
            EXPECT_NEAR(bottomGap, 0.f, 2.f);
        }
    }
}

TEST_F(LabelTest, TextTextureIsRebuiltOnlyWhenTheTextChanges) {
    Label* l = Label::createWithTTF("123", kLatinFont, 24.f);
    drawList(l);
    const Texture* first = l->getRenderedTexture();
    ASSERT_NE(first, nullptr);

    // Colour, opacity, shadow and the same text again reuse it.
    l->setTextColor(Color4B(10, 200, 10, 255));
    l->setColor(Color3B{255, 0, 0});
    l->setOpacity(100);
    l->enableShadow();
    l->setString("123");
    DrawList list = drawList(l);
    EXPECT_EQ(l->getRenderedTexture(), first);
    ASSERT_EQ(list.batches.size(), 1u);  // shadow and text: one texture, one batch
    EXPECT_EQ(list.batches[0].indexCount, 12u);

    for (auto change : {+[](Label* x) { x->setString("124"); }, +[](Label* x) { x->setFontSize(30.f); },
                        +[](Label* x) { x->setDimensions(100.f, 0.f); },
                        +[](Label* x) { x->setFontFile(kCjkFont); }}) {
        // Held, so a new texture cannot reuse the old one's address.
        auto before = l->getRenderedTexture()->shared_from_this();
        change(l);
        drawList(l);
        EXPECT_NE(l->getRenderedTexture(), nullptr);
        EXPECT_NE(l->getRenderedTexture(), before.get());
    }
}

// Headless, frames are drawn only for screenshots: a label's picture is painted when it is drawn,
// not when a draw list names it, and comes out as the one a window paints ahead.
TEST_F(LabelTest, TextIsPaintedWhenDrawnAsWhenPaintedAhead) {
    Label* lines = Label::createWithTTF("Gold rush\nx2 jyg", kLatinFont, 21.f);
    lines->setAnchorPoint({0.f, 1.f});
    lines->setPosition(4.f, 124.f);
    root_->addChild(lines);
    Label* boxed = Label::createWithTTF("a box of wrapped words", kLatinFont, 15.f, Size(90.f, 50.f),
                                        TextHAlignment::RIGHT, TextVAlignment::CENTER);
    boxed->setAnchorPoint({0.f, 0.f});
    boxed->setPosition(150.f, 4.f);
    root_->addChild(boxed);
    Label* cjk = Label::createWithTTF("钢琴 피아노", kCjkFont, 17.f);
    cjk->setAnchorPoint({0.f, 0.f});
    cjk->setPosition(4.f, 10.f);
    root_->addChild(cjk);

    TextureCache* cache = TextureCache::getInstance();
    const TextureCache::Loading before = cache->loading();
    std::vector<Image> pictures;
    for (TextureCache::Loading loading : {TextureCache::Loading::Now, TextureCache::Loading::OnDraw}) {
        cache->setLoading(loading);
        for (Label* l : {lines, boxed, cjk}) l->setFontSize(l->getFontSize() + 1.f);  // made again
        drawList();
        for (Label* l : {lines, boxed, cjk}) {
            ASSERT_NE(l->getRenderedTexture(), nullptr);
            EXPECT_EQ(l->getRenderedTexture()->getSDLTexture() != nullptr, loading == TextureCache::Loading::Now);
        }
        pictures.push_back(render());
        for (Label* l : {lines, boxed, cjk}) {
            EXPECT_NE(l->getRenderedTexture()->getSDLTexture(), nullptr);
            l->setFontSize(l->getFontSize() - 1.f);
        }
    }
    cache->setLoading(before);
    EXPECT_EQ(pictures[0].rgba, pictures[1].rgba);
}

TEST_F(LabelTest, RasterisesAtTheWindowsPixelScale) {
    Label* l = Label::createWithTTF("Scale", kLatinFont, 40.f);
    drawList(l);
    ASSERT_NE(l->getRenderedTexture(), nullptr);
    int fullWidth = l->getRenderedTexture()->getPixelsWide();
    Size designSize = l->getContentSize();

    // Half-size window: same design size, half the pixels, so the text is hinted for its real size.
    startStage(128, 64, 256.f);
    drawList(l);
    ASSERT_NE(l->getRenderedTexture(), nullptr);
    EXPECT_EQ(l->getContentSize(), designSize);
    EXPECT_NEAR(l->getRenderedTexture()->getPixelsWide(), fullWidth / 2, 3);
}

TEST_F(LabelTest, MissingFontLeavesAnEmptyLabel) {
    Label* l = Label::createWithTTF("hello", "fonts/not-there.ttf", 20.f);
    ASSERT_NE(l, nullptr);
    EXPECT_FALSE(l->hasFont());
    EXPECT_EQ(l->getContentSize(), Size());
    EXPECT_TRUE(drawList(l).batches.empty());
    EXPECT_TRUE(l->setFontFile(kLatinFont));
    EXPECT_GT(l->getContentSize().width, 0.f);
}

TEST_F(LabelTest, BrokenUtf8DoesNotStopLayout) {
    Label* l = Label::createWithTTF(std::string("ab\xff\xfe cd \xe4\xb8 ef"), kLatinFont, 16.f, Size(30.f, 0.f));
    EXPECT_FALSE(l->getLines().empty());
    drawList(l);
}

// A text wider than its fit width is set smaller, never below the floor; one that fits keeps its
// size, and a longer text later shrinks again from the size asked for.
TEST_F(LabelTest, ShrinksToItsFitWidthDownToTheFloor) {
    Label* probe = Label::createWithTTF("Meilleure partie", kLatinFont, 40.f);
    ASSERT_TRUE(probe->hasFont());
    const float natural = probe->getContentSize().width;
    struct Case {
        const char* name;
        float fitWidth;
        float floor;
        bool fits;      // the widest line within the fit width afterwards
        bool shrunk;    // drawn smaller than asked
    } cases[] = {
        {"room to spare", natural + 10.f, 20.f, true, false},
        {"two thirds of the room", natural * 0.66f, 20.f, true, true},
        {"below the floor", natural * 0.2f, 30.f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Label* l = Label::createWithTTF("Meilleure partie", kLatinFont, 40.f);
        l->setFitWidth(c.fitWidth, c.floor);
        EXPECT_EQ(l->getContentSize().width <= c.fitWidth, c.fits) << l->getContentSize().width;
        EXPECT_EQ(l->getShownFontSize() < 40.f, c.shrunk);
        EXPECT_GE(l->getShownFontSize(), c.floor);
        EXPECT_EQ(l->getFontSize(), 40.f) << "the size asked for is kept";
        drawList(l);
    }
    Label* l = Label::createWithTTF("Best", kLatinFont, 40.f);
    l->setFitWidth(natural * 0.5f, 10.f);
    EXPECT_EQ(l->getShownFontSize(), 40.f);
    l->setString("Meilleure partie");
    EXPECT_LT(l->getShownFontSize(), 40.f);
    EXPECT_LE(l->getContentSize().width, natural * 0.5f);
}

}  // namespace
