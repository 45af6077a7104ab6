// Memory warmed for a picture's texture must go to the allocation it was made for (a surface of
// that many pixel bytes), not to a smaller or larger one, and blocks nobody takes must not pile up.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/render/pixel_memory.h"

namespace {

namespace pm = engine::pixel_memory;

TEST(PixelMemory, AWarmedBlockGoesToTheSurfaceItWasMadeFor) {
    pm::install();
    ASSERT_TRUE(pm::installed());
    pm::release();
    struct Case {
        const char* name;
        int w, h;       // the surface made after warming for 1080 x 1920
        bool takesIt;
    } cases[] = {
        {"the same picture", 1080, 1920, true},
        {"a smaller picture", 1080, 1000, false},
        {"a larger picture", 1080, 2400, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pm::warm(std::size_t(1080) * 4 * 1920);
        ASSERT_EQ(pm::waiting(), 1);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(pm::waiting(), c.takesIt ? 0 : 1);
        // Whatever it came from, the surface is cleared and usable to its last byte.
        const auto* pixels = static_cast<const unsigned char*>(s->pixels);
        EXPECT_EQ(pixels[0], 0);
        EXPECT_EQ(pixels[std::size_t(s->pitch) * s->h - 1], 0);
        SDL_FreeSurface(s);
        pm::release();
    }
}

TEST(PixelMemory, BlocksNobodyTakesAreLetGo) {
    pm::install();
    pm::release();
    for (int i = 0; i < pm::kMaxWarm + 3; ++i) pm::warm(std::size_t(2) << 20);
    EXPECT_EQ(pm::waiting(), pm::kMaxWarm);
    // Too small to be a picture: nothing is kept for it.
    pm::warm(4096);
    EXPECT_EQ(pm::waiting(), pm::kMaxWarm);
    pm::release();
}

}  // namespace
