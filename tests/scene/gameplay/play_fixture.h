// The real play scene on the real resources, stepped at 1/60 s with touches injected into the
// engine's dispatcher, over small clips written by the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "entry/GameLoading.h"
#include "audio/SoundManager.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/director.h"
#include "engine/core/files.h"
#include "engine/render/renderer.h"
#include "engine/render/label.h"
#include "engine/render/scale9_sprite.h"
#include "gameplay/AutoPlayer.h"
#include "gameplay/PianoTile.h"
#include "gameplay/PlayScene.h"
#include "gameplay/RunState.h"
#include "gameplay/Starbar.h"
#include "profile/UserProfile.h"
#include "support/scratch_dir.h"
#include "support/stage.h"

namespace gameplay_test {

constexpr float kFrame = 1.f / 60.f;

// One note of a fixture clip, in clip ticks (1/30 s): tick 15 is 0.5 s.
struct Note {
    int key;
    int start;
    int length;
};

// Clip text with a header that stores every number as it is (no shifts, no offset).
inline std::string clipText(const std::vector<std::vector<Note>>& tracks) {
    std::string text = "0-0-0\n";
    for (const auto& track : tracks) {
        text += "T\n";
        for (const Note& n : track)
            text += std::to_string(n.key) + "-" + std::to_string(n.start) + "-" + std::to_string(n.length) + "\n";
    }
    return text;
}

// A melody of `count` notes `gap` ticks apart, from tick 30.
inline std::vector<Note> evenMelody(int count, int gap, int length = 5) {
    std::vector<Note> notes;
    for (int i = 0; i < count; ++i) notes.push_back({60 + i % 12, 30 + i * gap, length});
    return notes;
}

class PlayFixture : public ::testing::Test {
protected:
    static test_support::ScratchDir& scratch() {
        static test_support::ScratchDir dir;
        return dir;
    }

    static void SetUpTestSuite() {
        test_support::stage::prepare(scratch() / "data");
        // Pictures need a renderer to become textures; nothing is drawn to it.
        static std::unique_ptr<engine::Renderer> renderer = test_support::stage::offscreen(540, 960);
        ASSERT_NE(renderer, nullptr);
        loadGameResources();
    }

    void SetUp() override {
        leaves = 0;
        PlayScene::setLeaveHandler([this] { ++leaves; });
        SoundManager::getInstance()->resetPlayRecord();
        refusalsBefore = RunState::refusals();
    }

    void TearDown() override {
        // Every run took only the moves of its state table (a refused one is named on stderr).
        EXPECT_EQ(RunState::refusals(), refusalsBefore);
        AutoPlayer::instance().setEnabled(false);
        AutoPlayer::instance().setTouchSinks({}, {});
        PlayScene::setLeaveHandler({});
        engine::Director::getInstance()->end();
    }

    // Writes the clip, starts it as the song last played (the profile's, as a menu start of that
    // song would), and puts the scene on stage (the entry has no transition, so the banner
    // starts at once).
    // `edit` changes the start first (a practice speed, an encore).
    PlayScene* start(const std::vector<std::vector<Note>>& tracks, const std::function<void(SongStart&)>& edit = {}) {
        SongStart song;
        song.clipPath = scratch().write("clip" + std::to_string(++clips) + ".clip", clipText(tracks));
        song.title = "Fixture";
        song.singer = "Tests";
        song.songId = UserProfile::getInstance()->getLastSongId();
        if (edit) edit(song);
        scene = PlayScene::create(song);
        scene->initState1();
        scene->initState2();
        engine::Director::getInstance()->runWithScene(scene);
        step();
        return scene;
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Director::getInstance()->stepFrame(kFrame);
    }

    // Steps until the condition holds; false after `limit` frames.
    template <class F>
    bool stepUntil(F condition, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            step();
        }
        return condition();
    }

    // The run-in has brought the expected tile to the hit line and the scene waits for a tap.
    bool waitForTapState() {
        return stepUntil([this] { return scene->getExpectedTile() && scene->isWaitingForTap() && !scene->isScriptedMotion(); });
    }

    // A point inside the tile, just above its bottom edge, in world coordinates.
    static engine::Vec2 pointOn(const PianoTile* tile) {
        engine::Rect box = tile->getBoundingBox();
        return tile->getParent()->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMinY() + 40.f));
    }

    // The same height in a lane that none of the given tiles stands in.
    static engine::Vec2 emptyLaneBeside(std::vector<const PianoTile*> tiles) {
        const engine::Vec2 p = pointOn(tiles.front());
        const float lane = 1080.f / 4.f;
        for (int l = 1; l <= 4; ++l) {
            bool used = false;
            for (const PianoTile* t : tiles) used |= t->getLane() == l;
            if (!used) return engine::Vec2((static_cast<float>(l) - 0.5f) * lane, p.y);
        }
        return p;
    }

    void down(int id, engine::Vec2 p) { engine::Director::getInstance()->getEventDispatcher()->handleTouchBegin(id, p); }
    void up(int id, engine::Vec2 p) { engine::Director::getInstance()->getEventDispatcher()->handleTouchEnd(id, p); }
    void tap(int id, engine::Vec2 p) {
        down(id, p);
        step();
        up(id, p);
    }

    // The main tiles in chain order.
    std::vector<PianoTile*> mainTiles() const {
        std::vector<PianoTile*> tiles;
        for (PianoTile* t : scene->getTiles())
            if (t->isVisibleTile()) tiles.push_back(t);
        return tiles;
    }

    int notesPlayed() const { return SoundManager::getInstance()->getNotesPlayed(); }

    // The song seconds now at the hit line, on the board's clock.
    float songTime() const { return scene->getSongClock().now(); }

    PlayScene* scene = nullptr;
    int leaves = 0;
    int clips = 0;
    int refusalsBefore = 0;
};

}  // namespace gameplay_test
