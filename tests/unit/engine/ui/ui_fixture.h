// A running scene with injected touches, for the ui widgets: frames are stepped between events
// as the platform would, and a log records what each widget fired.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/widget.h"

namespace uitest {

using engine::Vec2;

inline const char* eventName(engine::Widget::TouchEventType t) {
    switch (t) {
        case engine::Widget::TouchEventType::BEGAN: return "began";
        case engine::Widget::TouchEventType::MOVED: return "moved";
        case engine::Widget::TouchEventType::ENDED: return "ended";
        case engine::Widget::TouchEventType::CANCELED: return "cancelled";
    }
    return "?";
}

class UiTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override {
        engine::Director* d = engine::Director::getInstance();
        d->end();
        scene_ = engine::Scene::create();
        d->runWithScene(scene_);
        frame();
    }
    void TearDown() override {
        engine::Director::getInstance()->end();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::getInstance()->removeAllTextures();
        renderer_.reset();
    }

    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->stepFrame(kFrame);
    }
    engine::EventDispatcher* input() { return engine::Director::getInstance()->getEventDispatcher(); }
    void down(Vec2 p, int id = 1) { input()->handleTouchBegin(id, p); frame(); }
    void move(Vec2 p, int id = 1) { input()->handleTouchMove(id, p); frame(); }
    void up(Vec2 p, int id = 1) { input()->handleTouchEnd(id, p); frame(); }
    void cancel(Vec2 p, int id = 1) { input()->handleTouchCancel(id, p); frame(); }

    // An imageless button: a touch area of `size` centred at `centre`, logging what it fires.
    engine::Button* addButton(engine::Node* parent, const std::string& name, Vec2 centre,
                              engine::Size size = engine::Size(100.f, 100.f)) {
        engine::Button* b = engine::Button::create();
        b->setName(name);
        b->setContentSize(size);
        b->setPosition(centre);
        b->addTouchEventListener([this, name](engine::Ref*, engine::Widget::TouchEventType t) {
            log_.push_back(name + " " + eventName(t));
        });
        b->addClickEventListener([this, name](engine::Ref*) { log_.push_back(name + " click"); });
        parent->addChild(b);
        return b;
    }

    // An offscreen renderer of w x h pixels (the textures of addFrame live on it).
    void startRenderer(int w, int h) {
        renderer_ = engine::Renderer::createOffscreen(w, h);
        ASSERT_NE(renderer_, nullptr);
        renderer_->makeCurrent();
    }
    // Sprite frames of solid colour, made on the offscreen renderer, for picture tests.
    void addFrame(const std::string& name, int w, int h, engine::Color4B colour) {
        if (!renderer_) startRenderer(64, 64);
        engine::Image img(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) img.setPixel(x, y, colour);
        auto tex = engine::Texture::createWithImage(renderer_->getSDLRenderer(), img);
        ASSERT_NE(tex, nullptr);
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(engine::SpriteFrame(tex), name);
    }

    int count(const std::string& entry) const {
        int n = 0;
        for (const auto& e : log_) n += e == entry ? 1 : 0;
        return n;
    }

    engine::Scene* scene_ = nullptr;
    std::vector<std::string> log_;
    std::unique_ptr<engine::Renderer> renderer_;
};

}  // namespace uitest
