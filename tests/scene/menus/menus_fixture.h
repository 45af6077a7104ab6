// A headless stage for the menu scenes: the real resources, sprite sheets and catalogue, an
// offscreen renderer, a 1080 x 1920 design view, English texts, the audio engine on the dummy
// device, the services on the SDK's test double with the start-up defaults registered, and a
// fresh profile in a scratch folder on a fixed clock (2026, day 0). Time advances in fixed 1/60 s
// frames; touches go through the director's dispatcher.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "ads/AdsManager.h"
#include "ads/Firebase.h"
#include "ads/RemoteConfig.h"
#include "entry/GameLoading.h"
#include "app/TexturePacker.h"
#include "audio/SoundManager.h"
#include "engine/core/director.h"
#include "engine/core/files.h"
#include "engine/core/store.h"
#include "engine/core/view.h"
#include "engine/render/font_cache.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "localization/Localization.h"
#include "popups/MenuServices.h"
#include "menus/MusicMenuItem.h"
#include "menus/TopScene.h"
#include "profile/UserProfile.h"
#include "sdk/testing/fake_backend.h"
#include "songs/MidiNote.h"
#include "startup/StartServices.h"
#include "support/game_stage.h"
#include "support/scene_steps.h"
#include "support/scratch_dir.h"
#include "support/stage.h"

namespace menus_test {

constexpr int kPixelWidth = 270;
constexpr int kPixelHeight = 480;
constexpr int kYear = 126;  // 2026 as years since 1900

class MenuTest : public ::testing::Test, public test_support::SceneSteps<1> {
protected:
    void SetUp() override {
        director()->end();
        test_support::stage::prepare(scratch_.path(),
                                     std::vector<std::string>(std::begin(kGameSearchPaths), std::end(kGameSearchPaths)));
        engine::KeyValueStore::destroyInstance();
        engine::KeyValueStore::getInstance()->openFile(scratch_ / "store.json");

        renderer_ = test_support::stage::offscreen(kPixelWidth, kPixelHeight, "menus");
        ASSERT_NE(renderer_, nullptr);

        TexturePacker::Sprite_ui::addSpriteFramesToCache();
        TexturePacker::Sprite_play::addSpriteFramesToCache();
        Localization::getInstance()->load(Localization::ENGLISH);
        static bool notesReady = false;
        if (!notesReady) {
            MidiNote::initNotes();
            notesReady = true;
        }

        firebase::Firebase::destroyInstance();
        AdsManager::destroyInstance();
        fake_ = sdk::testing::FakeBackend::install();
        firebase::Firebase::remoteConfig()->setDefaults(remoteConfigDefaults());

        test_support::startGameStage([] { return 1767225600.0; },
                                     [] {
                                         std::tm t{};
                                         t.tm_year = kYear;
                                         t.tm_hour = 12;
                                         return t;
                                     });
        // No music box today unless a test draws one.
        profile()->setMusicBoxTime(kYear, 0);
        MenuServices::resetRecord();
        MenuServices::setReviewHooks(nullptr, nullptr);
        MusicMenuItem::stopDemo();
    }

    void TearDown() override {
        test_support::endGameStage(renderer_, [] {
            MenuServices::setReviewHooks(nullptr, nullptr);
            AdsManager::destroyInstance();
            firebase::Firebase::destroyInstance();
        });
    }

    static engine::Director* director() { return engine::Director::getInstance(); }
    static UserProfile* profile() { return UserProfile::getInstance(); }

    // The main menu built as the splash builds it, on stage and entered (bars slid in).
    static TopScene* showTopScene() {
        TopScene* scene = TopScene::create(false);
        EXPECT_NE(scene, nullptr);
        scene->initState1();
        scene->initState2();
        director()->runWithScene(scene);
        frames(40);
        return scene;
    }

    // The node the named tap handle (or node) stands for: the front-most visible one.
    static engine::Node* find(const std::string& name) {
        engine::Node* n = engine::findFrontmostVisibleNode(director()->getRunningScene(), name);
        return n;
    }
    static void tapName(const std::string& name) {
        engine::Node* n = find(name);
        ASSERT_NE(n, nullptr) << name;
        tap(n);
    }

    sdk::testing::FakeBackend* fake_ = nullptr;

private:
    test_support::ScratchDir scratch_;
    std::unique_ptr<engine::Renderer> renderer_;
};

}  // namespace menus_test
