// A software-rendered stage for render tests: an offscreen renderer (current, so the texture
// cache and labels use it), a view mapping design points to its pixels, and a root node to build
// scenes under. Pictures for tests are made in code.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <memory>

#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/ref.h"
#include "engine/core/view.h"
#include "engine/render/font_cache.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"

namespace rendertest {

inline engine::Image makeImage(int w, int h, const std::function<engine::Color4B(int, int)>& pixel) {
    engine::Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, pixel(x, y));
    return img;
}

// Four coloured quarters (top-left red, top-right green, bottom-right blue, bottom-left yellow)
// with a white pixel in the top-left corner: any turn or mirror shows.
inline engine::Image quarters(int size) {
    return makeImage(size, size, [size](int x, int y) -> engine::Color4B {
        if (x == 0 && y == 0) return {255, 255, 255, 255};
        bool right = x >= size / 2, bottom = y >= size / 2;
        if (!right && !bottom) return {220, 40, 40, 255};
        if (right && !bottom) return {40, 200, 60, 255};
        if (right && bottom) return {50, 80, 230, 255};
        return {240, 220, 40, 255};
    });
}

inline const char* kLatinFont = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
inline const char* kCjkFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

class RenderTest : public ::testing::Test {
protected:
    // Frame size in pixels; the design resolution is `designWidth` wide (scale = width / designWidth).
    void startStage(int width, int height, float designWidth) {
        renderer_ = engine::Renderer::createOffscreen(width, height);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        renderer_->makeCurrent();
        engine::View* view = engine::View::create("render-test");
        view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
        view->setDesignResolutionSize(designWidth, designWidth * height / width, engine::ResolutionPolicy::FixedWidth);
        engine::Director::getInstance()->setView(view);
        view_ = view;
        if (root_) root_->release();
        root_ = engine::Node::create();
        root_->retain();
    }

    void SetUp() override { startStage(128, 128, 128.f); }

    void TearDown() override {
        if (root_) root_->release();
        root_ = nullptr;
        engine::AutoreleasePool::getInstance()->clear();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FontCache::destroyInstance();
        engine::Director::getInstance()->setView(nullptr);
        renderer_.reset();
    }

    std::shared_ptr<engine::Texture> texture(const engine::Image& img) {
        auto t = engine::Texture::createWithImage(renderer_->getSDLRenderer(), img);
        EXPECT_NE(t, nullptr) << SDL_GetError();
        return t;
    }

    engine::DrawList drawList(engine::Node* node = nullptr) {
        engine::DrawList list;
        (node ? node : root_)->visit(list, view_->designToWindowTransform(), engine::Node::kTransformDirty);
        return list;
    }

    engine::Image render(engine::Color4B clear = {32, 32, 40, 255}) {
        renderer_->render(drawList(), clear);
        return renderer_->readPixels();
    }

    std::unique_ptr<engine::Renderer> renderer_;
    engine::View* view_ = nullptr;
    engine::Node* root_ = nullptr;
};

}  // namespace rendertest
