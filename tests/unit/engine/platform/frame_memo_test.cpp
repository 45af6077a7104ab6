// A frame that draws what the window already shows is not drawn again; any change that shows
// (a moved quad, a colour, a texture, the clear colour) or a lost window picture is drawn, and
// a change to a few triangles is told as the area it covers, which drawn alone into the kept
// picture gives the same frame as drawing it all.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/platform/frame_memo.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace {

using namespace engine;

class FrameMemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        renderer = Renderer::createOffscreen(64, 64);
        ASSERT_TRUE(renderer);
    }
    void TearDown() override {
        renderer.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    std::shared_ptr<Texture> texture() {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
        auto t = Texture::createWithSurface(renderer->getSDLRenderer(), s);
        SDL_FreeSurface(s);
        return t;
    }
    static DrawList quad(const Texture* t, Vec2 at = {0.f, 0.f}, Color4B c = {255, 255, 255, 255}) {
        DrawList list;
        const Vertex v[4] = {{at, c, {0.f, 0.f}},
                             {{at.x + 8.f, at.y}, c, {1.f, 0.f}},
                             {{at.x + 8.f, at.y + 8.f}, c, {1.f, 1.f}},
                             {{at.x, at.y + 8.f}, c, {0.f, 1.f}}};
        list.addQuad(t, v);
        return list;
    }
    std::unique_ptr<Renderer> renderer;
    const Color4B black{0, 0, 0, 255};
};

TEST_F(FrameMemoTest, OnlyAFrameThatShowsTheSameIsSkipped) {
    auto t = texture();
    struct Case {
        const char* name;
        std::function<bool(FrameMemo&)> next;  // presents a second frame; true when it is skipped
        bool skipped;
    };
    const Case cases[] = {
        {"the same list", [&](FrameMemo& m) { return m.unchanged(quad(t.get()), black); }, true},
        {"a quad moved", [&](FrameMemo& m) { return m.unchanged(quad(t.get(), {1.f, 0.f}), black); }, false},
        {"a colour changed", [&](FrameMemo& m) { return m.unchanged(quad(t.get(), {}, {255, 0, 0, 255}), black); }, false},
        {"another clear colour", [&](FrameMemo& m) { return m.unchanged(quad(t.get()), {9, 9, 9, 255}); }, false},
        {"the window lost its picture",
         [&](FrameMemo& m) {
             m.invalidate();
             return m.unchanged(quad(t.get()), black);
         },
         false},
    };
    for (const Case& c : cases) {
        FrameMemo memo;
        EXPECT_FALSE(memo.unchanged(quad(t.get()), black)) << "the first frame always draws";
        EXPECT_EQ(c.next(memo), c.skipped) << c.name;
    }
}

TEST_F(FrameMemoTest, ANewTextureWhereAFreedOneLivedIsAChange) {
    // A label that changes its text frees its texture and makes a new one, which the allocator
    // may well place at the same address.
    FrameMemo memo;
    auto first = texture();
    const DrawList before = quad(first.get());
    EXPECT_FALSE(memo.unchanged(before, black));
    first.reset();
    auto second = texture();
    DrawList after = quad(second.get());
    EXPECT_FALSE(memo.unchanged(after, black));
    EXPECT_TRUE(memo.unchanged(after, black));
}

// Two quads: one at `a`, one at `b`, each 8 x 8.
static DrawList twoQuads(const Texture* t, Vec2 a, Vec2 b, Color4B c = {255, 255, 255, 255}) {
    DrawList list;
    for (Vec2 at : {a, b}) {
        const Vertex v[4] = {{at, c, {0.f, 0.f}},
                             {{at.x + 8.f, at.y}, c, {1.f, 0.f}},
                             {{at.x + 8.f, at.y + 8.f}, c, {1.f, 1.f}},
                             {{at.x, at.y + 8.f}, c, {0.f, 1.f}}};
        list.addQuad(t, v);
    }
    return list;
}

TEST_F(FrameMemoTest, AChangeToAFewTrianglesIsTheAreaTheyCover) {
    auto t = texture();
    auto other = texture();
    using Kind = FrameMemo::Change::Kind;
    const DrawList usual = twoQuads(t.get(), {0.f, 0.f}, {40.f, 40.f});
    const DrawList offWindow = twoQuads(t.get(), {0.f, 0.f}, {80.f, 80.f});
    struct Case {
        const char* name;
        const DrawList& first;
        DrawList next;
        Color4B clear;
        bool lost;  // the window lost its picture in between
        Kind kind;
        ClipRect area;  // for Area: where it was and where it is, a pixel around
        std::vector<ClipRect> areas;  // the same, apart where the changes are far from each other
    };
    const Color4B grey{9, 9, 9, 255};
    const Case cases[] = {
        {"the same list", usual, usual, black, false, Kind::None, {}, {}},
        {"one quad moved", usual, twoQuads(t.get(), {0.f, 0.f}, {42.f, 40.5f}), black, false, Kind::Area, {39, 39, 12, 11},
         {{39, 39, 12, 11}}},
        {"a colour changed", usual, twoQuads(t.get(), {0.f, 0.f}, {40.f, 40.f}, grey), black, false, Kind::Area, {0, 0, 49, 49},
         {{0, 0, 9, 9}, {39, 39, 10, 10}}},
        {"another texture", usual, twoQuads(other.get(), {0.f, 0.f}, {40.f, 40.f}), black, false, Kind::Area, {0, 0, 49, 49},
         {{0, 0, 9, 9}, {39, 39, 10, 10}}},
        {"two quads changed close together", twoQuads(t.get(), {0.f, 0.f}, {12.f, 0.f}),
         twoQuads(t.get(), {0.f, 0.f}, {12.f, 0.f}, grey), black, false, Kind::Area, {0, 0, 21, 9}, {{0, 0, 21, 9}}},
        {"most of the window", usual, twoQuads(t.get(), {50.f, 50.f}, {40.f, 40.f}), black, false, Kind::All, {}, {}},
        {"a quad fewer", usual, quad(t.get()), black, false, Kind::All, {}, {}},
        {"another clear colour", usual, usual, grey, false, Kind::All, {}, {}},
        {"the window lost its picture", usual, usual, black, true, Kind::All, {}, {}},
        {"a move outside the window", offWindow, twoQuads(t.get(), {0.f, 0.f}, {90.f, 80.f}), black, false, Kind::None, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameMemo memo;
        EXPECT_EQ(memo.change(c.first, black, 64, 64).kind, Kind::All) << "the first frame always draws";
        if (c.lost) memo.invalidate();
        const FrameMemo::Change change = memo.change(c.next, c.clear, 64, 64);
        EXPECT_EQ(change.kind, c.kind);
        if (c.kind == Kind::Area) {
            EXPECT_EQ(change.area.x, c.area.x);
            EXPECT_EQ(change.area.y, c.area.y);
            EXPECT_EQ(change.area.w, c.area.w);
            EXPECT_EQ(change.area.h, c.area.h);
            ASSERT_EQ(change.areas.size(), c.areas.size());
            for (std::size_t i = 0; i < c.areas.size(); ++i) {
                EXPECT_EQ(change.areas[i].x, c.areas[i].x) << "area " << i;
                EXPECT_EQ(change.areas[i].y, c.areas[i].y) << "area " << i;
                EXPECT_EQ(change.areas[i].w, c.areas[i].w) << "area " << i;
                EXPECT_EQ(change.areas[i].h, c.areas[i].h) << "area " << i;
            }
        }
        EXPECT_EQ(memo.change(c.next, c.clear, 64, 64).kind, Kind::None) << "what was drawn is remembered";
    }
}

TEST_F(FrameMemoTest, DrawingOnlyTheChangedAreaGivesTheWholeFrame) {
    // Over a kept picture (the offscreen target keeps its pixels, as a software window does).
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
    auto red = Texture::createWithSurface(renderer->getSDLRenderer(), s);
    SDL_FreeSurface(s);
    FrameMemo memo;
    const DrawList before = twoQuads(red.get(), {4.f, 4.f}, {30.f, 30.f});
    struct Case {
        const char* name;
        DrawList after;
        std::size_t areas;
    };
    const Case cases[] = {
        {"one quad moved", twoQuads(red.get(), {4.f, 4.f}, {34.5f, 30.f}), 1},
        {"both moved, far apart", twoQuads(red.get(), {5.f, 4.5f}, {34.5f, 30.f}), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(memo.change(before, black, 64, 64).kind, FrameMemo::Change::All);
        renderer->render(before, black);
        const FrameMemo::Change change = memo.change(c.after, black, 64, 64);
        ASSERT_EQ(change.kind, FrameMemo::Change::Area);
        EXPECT_EQ(change.areas.size(), c.areas);
        renderer->render(c.after, black, change.areas);
        const Image partial = renderer->readPixels();
        renderer->render(c.after, black);
        const Image whole = renderer->readPixels();
        EXPECT_TRUE(partial.rgba == whole.rgba) << "the parts drawn alone differ from the whole frame";
        memo.invalidate();
    }
}

}  // namespace
