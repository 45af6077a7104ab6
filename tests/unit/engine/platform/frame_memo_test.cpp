// A frame that draws what the window already shows is not drawn again; any change that shows
// (a moved quad, a colour, a texture, the clear colour) or a lost window picture is drawn.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <memory>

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

}  // namespace
