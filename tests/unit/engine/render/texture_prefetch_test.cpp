// A picture decoded ahead on another thread (TextureCache::prefetch) must become the very texture
// a plain load gives: same size, same pixels, same opacity, same cache entry; and a prefetch of
// what cannot be loaded, one cancelled, or one the cache drops before it is used, must change
// nothing.
#include "render_fixture.h"

#include <chrono>
#include <string>
#include <utility>
#include <thread>

#include "engine/core/scheduler.h"
#include "engine/render/sprite.h"
#include "support/scratch_dir.h"

namespace {

using rendertest::RenderTest;

class TexturePrefetch : public RenderTest {
protected:
    // Draws `path` as a sprite filling the stage and reads the pixels back.
    engine::Image drawn(const std::string& path) {
        engine::Sprite* sprite = engine::Sprite::create(path);
        EXPECT_NE(sprite, nullptr);
        if (!sprite) return {};
        sprite->setAnchorPoint(engine::Vec2(0.f, 0.f));
        root_->addChild(sprite);
        engine::Image pixels = render();
        sprite->removeFromParent();
        return pixels;
    }

    test_support::ScratchDir dir_;
};

TEST_F(TexturePrefetch, APrefetchedPictureIsTheTextureAPlainLoadGives) {
    struct Case {
        const char* name;
        engine::Color4B corner;  // the top-left pixel; the rest are the quarters
        bool hasAlpha;
    };
    const Case cases[] = {
        {"opaque.png", {255, 255, 255, 255}, false},
        {"see-through.png", {255, 255, 255, 0}, true},
    };
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Image picture = rendertest::quarters(128);
        picture.setPixel(0, 0, c.corner);
        const std::string path = dir_ / c.name;
        ASSERT_TRUE(picture.savePNG(path));

        const engine::Image plain = drawn(path);
        std::shared_ptr<engine::Texture> loaded = cache->getTextureForKey(path);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->hasAlpha(), c.hasAlpha);
        loaded.reset();
        ASSERT_TRUE(cache->removeTextureForKey(path));

        cache->prefetch(path);
        const engine::Image ahead = drawn(path);
        std::shared_ptr<engine::Texture> prefetched = cache->getTextureForKey(path);
        ASSERT_NE(prefetched, nullptr);
        EXPECT_EQ(prefetched->hasAlpha(), c.hasAlpha);
        EXPECT_EQ(prefetched->getPixelsWide(), 128);
        EXPECT_EQ(prefetched->getPath(), path);
        EXPECT_TRUE(ahead.rgba == plain.rgba) << "the prefetched picture draws differently";
        // Once uploaded, a further prefetch of the cached picture is nothing to do.
        cache->prefetch(path);
        EXPECT_EQ(cache->addImage(path), prefetched);
    }
}

TEST_F(TexturePrefetch, ADecodedPictureIsUploadedABandAFrameAndDrawsTheSame) {
    // Larger than a frame's share, so its rows go up over several frames.
    engine::Image picture = rendertest::makeImage(640, 640, [](int x, int y) -> engine::Color4B {
        return {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x ^ y), 255};
    });
    const std::string path = dir_ / "large.png";
    ASSERT_TRUE(picture.savePNG(path));
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    const engine::Image plain = drawn(path);
    ASSERT_TRUE(cache->removeTextureForKey(path));

    using State = engine::TextureCache::PrefetchState;
    cache->prefetch(path);
    // The decode runs on its own thread: frames go by until it is done (no frame waits for it).
    engine::Scheduler* frames = engine::Director::getInstance()->getScheduler();
    for (int i = 0; i < 20000 && cache->prefetchState(path) == State::Decoding; ++i) {
        frames->update(1.f / 60.f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(cache->prefetchState(path), State::Uploading);
    int uploadFrames = 0;
    while (cache->prefetchState(path) == State::Uploading && uploadFrames < 100) {
        frames->update(1.f / 60.f);
        ++uploadFrames;
    }
    EXPECT_EQ(cache->prefetchState(path), State::Uploaded);
    EXPECT_GT(uploadFrames, 1) << "the whole picture went up in one frame";
    EXPECT_TRUE(drawn(path).rgba == plain.rgba) << "the picture uploaded in bands draws differently";
    EXPECT_EQ(cache->prefetchState(path), State::None);
}

// Two pictures prefetched together go up one after the other: a texture in the making holds its
// memory beside its decoded copy, so two at once would hold both pairs. (Asked for in both
// orders: the cache keeps them unordered, and either may be the one it meets first.)
TEST_F(TexturePrefetch, TwoPrefetchedPicturesGoUpOneAfterTheOther) {
    engine::Image picture = rendertest::makeImage(640, 640, [](int x, int y) -> engine::Color4B {
        return {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0, 255};
    });
    const std::string a = dir_ / "a.png";
    const std::string b = dir_ / "b.png";
    ASSERT_TRUE(picture.savePNG(a));
    ASSERT_TRUE(picture.savePNG(b));
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    using State = engine::TextureCache::PrefetchState;
    engine::Scheduler* frames = engine::Director::getInstance()->getScheduler();
    for (const auto& [first, second] : {std::pair{a, b}, std::pair{b, a}}) {
        SCOPED_TRACE(first);
        cache->prefetch(first);
        cache->prefetch(second);
        // Both decoded before the first frame (most likely; if not, the check only sees less).
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        int bothMaking = 0;
        for (int i = 0; i < 20000 && (cache->prefetchState(a) != State::Uploaded || cache->prefetchState(b) != State::Uploaded);
             ++i) {
            frames->update(1.f / 60.f);
            bothMaking += cache->prefetchState(a) == State::Uploading && cache->prefetchState(b) == State::Uploading;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(cache->prefetchState(a), State::Uploaded);
        EXPECT_EQ(cache->prefetchState(b), State::Uploaded);
        EXPECT_EQ(bothMaking, 0);
        cache->removeAllTextures();
    }
}

TEST_F(TexturePrefetch, WhatCannotBeLoadedOrIsDroppedChangesNothing) {
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    const std::string garbage = dir_.write("garbage.png", "not a picture at all");
    cache->prefetch(dir_ / "missing.png");
    cache->prefetch(garbage);
    EXPECT_EQ(cache->addImage(dir_ / "missing.png"), nullptr);
    EXPECT_EQ(cache->addImage(garbage), nullptr);

    // Dropped with the cache's textures before anything used it: the picture loads as ever.
    const std::string path = dir_ / "dropped.png";
    ASSERT_TRUE(rendertest::quarters(64).savePNG(path));
    cache->prefetch(path);
    cache->removeAllTextures();
    std::shared_ptr<engine::Texture> t = cache->addImage(path);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsHigh(), 64);
    // Cancelled (the picture is not wanted after all), then wanted again: it loads as ever.
    cache->removeTextureForKey(path);
    cache->prefetch(path);
    cache->cancelPrefetch(path);
    t = cache->addImage(path);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 64);
    // Prefetched and never used, then the cache goes: the decode is waited for, nothing leaks.
    cache->removeTextureForKey(path);
    cache->prefetch(path);
}

}  // namespace
