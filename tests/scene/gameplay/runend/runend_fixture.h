// A headless stage for the end-of-run screens: the real resources and sprite sheets, an offscreen
// renderer (sprite frames need a renderer for their textures), a 1080 x 1920 design view, English
// texts, the audio engine on the dummy device, and a fresh profile in a scratch folder on a fixed
// clock. Time advances in fixed 1/60 s frames; touches go through the director's dispatcher.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "app/BaseScene.h"
#include "app/TexturePacker.h"
#include "audio/SoundManager.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/director.h"
#include "engine/core/files.h"
#include "engine/core/store.h"
#include "engine/core/view.h"
#include "engine/render/font_cache.h"
#include "engine/render/renderer.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/button.h"
#include "gameplay/RunResults.h"
#include "localization/Localization.h"
#include "profile/UserProfile.h"
#include "support/game_stage.h"
#include "support/scene_steps.h"
#include "support/scratch_dir.h"
#include "support/stage.h"

namespace runend {

// A game scene with nothing on it (BaseScene has no factory of its own: BaseScene::create would
// make an engine scene that is not one of the game's).
class EmptyScene : public BaseScene {
public:
    static EmptyScene* create() { return engine::createRef<EmptyScene>(); }
};

constexpr float kFrame = 1.f / 60.f;
constexpr int kPixelWidth = 270;   // a quarter of the design width
constexpr int kPixelHeight = 480;
constexpr double kNow = 1767225600.0;  // 2026-01-01

class StageTest : public ::testing::Test, public test_support::SceneSteps<0> {
protected:
    void SetUp() override {
        director()->end();
        test_support::stage::prepare(scratch_.path(), {"sprites", "sfx", "fonts"});
        engine::KeyValueStore::destroyInstance();
        engine::KeyValueStore::getInstance()->openFile(scratch_ / "store.json");

        renderer_ = test_support::stage::offscreen(kPixelWidth * pixelScale_, kPixelHeight * pixelScale_, "runend");
        ASSERT_NE(renderer_, nullptr);

        TexturePacker::Sprite_ui::addSpriteFramesToCache();
        TexturePacker::Sprite_play::addSpriteFramesToCache();
        Localization::getInstance()->load(Localization::ENGLISH);

        test_support::startGameStage([this] { return now_; },
                                     [] {
                                         std::tm t{};
                                         t.tm_year = 126;
                                         return t;
                                     });
        RunResults::clear();
    }

    void TearDown() override { test_support::endGameStage(renderer_); }

    static engine::Director* director() { return engine::Director::getInstance(); }
    static UserProfile* profile() { return UserProfile::getInstance(); }

    // Puts a scene on stage at once (no transition) and steps the frame that enters it.
    static void show(engine::Scene* scene) {
        ASSERT_NE(scene, nullptr);
        director()->runWithScene(scene);
        frames(1);
    }

    // The first direct child of `parent` of type T, or nullptr.
    template <class T>
    static T* childOf(engine::Node* parent) {
        for (engine::Node* child : parent->getChildren()) {
            if (auto* t = dynamic_cast<T*>(child)) return t;
        }
        return nullptr;
    }

    static int playsOf(const std::string& path) {
        const auto& counts = SoundManager::getInstance()->getPlayCounts();
        auto it = counts.find(path);
        return it == counts.end() ? 0 : it->second;
    }

    // Whether a button's normal picture is the named sprite frame.
    static bool showsFrame(engine::Button* button, const std::string& name) {
        const engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        if (!button || !frame || !button->getRendererNormal()) return false;
        const engine::SpriteFrame& shown = button->getRendererNormal()->getSpriteFrame();
        return shown.getTexture() == frame->getTexture() && shown.getRect() == frame->getRect();
    }

    engine::Renderer* renderer() const { return renderer_.get(); }

    double now_ = kNow;
    int pixelScale_ = 1;  // frame size in multiples of 270 x 480 (set before SetUp)

private:
    test_support::ScratchDir scratch_;
    std::unique_ptr<engine::Renderer> renderer_;
};

}  // namespace runend
