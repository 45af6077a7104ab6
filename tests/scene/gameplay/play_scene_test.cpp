// The play loop on the real scene: the start, touch routing, chords, long tiles, scoring, stars,
// speed and the run-in.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "gameplay/ProgressBar.h"
#include "localization/Localization.h"
#include "play_fixture.h"
#include "engine/core/main_thread.h"
#include "songs/MidiNote.h"

namespace gameplay_test {
namespace {

using PlayScene_ = PlayFixture;

// A song's notes are decoded on the audio engine's worker from the moment the scene is built,
// without a tap asking for them; the notes of the song before are let go at once. (Headless
// frames outrun the worker, so the test waits for it in wall time.)
TEST_F(PlayScene_, TheSongsNotesLoadAsItStartsAndTheLastSongsAreLetGo) {
    auto loadsSoon = [](int key) {
        const std::string path = MidiNote::getSoundPath(key);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!engine::AudioEngine::isCached(path) && std::chrono::steady_clock::now() < deadline) {
            engine::main_thread::drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return engine::AudioEngine::isCached(path);
    };
    start({{{90, 30, 5}, {91, 45, 5}, {92, 60, 5}}});
    EXPECT_TRUE(loadsSoon(90));
    engine::Director::getInstance()->end();

    start({evenMelody(4, 15), {{40, 40, 10}}});
    for (int key : {90, 91, 92}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(engine::AudioEngine::isCached(MidiNote::getSoundPath(key)));
    }
    for (int key : {60, 61, 62, 63, 40, PianoTile::kFailSoundKey}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(loadsSoon(key));
    }
    EXPECT_EQ(notesPlayed(), 0);
}

TEST_F(PlayScene_, FirstTapMustHitTheFirstTile) {
    start({evenMelody(6, 15)});
    ASSERT_TRUE(waitForTapState());
    PianoTile* first = scene->getExpectedTile();
    ASSERT_EQ(first, scene->getStartTile());

    // Elsewhere before the start: neither starts nor fails.
    tap(1, emptyLaneBeside({first}));
    step(30);
    EXPECT_FALSE(scene->isStarted());
    EXPECT_FALSE(first->isFailed());
    EXPECT_NE(scene->getChildByName("banner"), nullptr);

    down(2, pointOn(first));
    EXPECT_TRUE(scene->isStarted());
    EXPECT_EQ(scene->getChildByName("banner"), nullptr);
    EXPECT_FALSE(first->isPlayed()) << "the tile scores in the frame after the touch";
    EXPECT_EQ(notesPlayed(), 1) << "its note starts as the touch arrives, not a frame later";
    step();
    EXPECT_TRUE(first->isPlayed());
    EXPECT_EQ(notesPlayed(), 1);
    EXPECT_EQ(scene->getExpectedTile(), first->getNext());
    EXPECT_EQ(scene->getStarbar()->getScore(), 1);
}

TEST_F(PlayScene_, TapOnTheTileAfterTheExpectedOneIsSwallowed) {
    start({evenMelody(8, 15)});
    ASSERT_TRUE(waitForTapState());
    tap(1, pointOn(scene->getExpectedTile()));
    PianoTile* expected = scene->getExpectedTile();
    PianoTile* later = expected->getNext();
    ASSERT_TRUE(later->isVisible());

    down(2, pointOn(later));
    step(3);
    EXPECT_FALSE(later->isTouchDown());
    EXPECT_FALSE(later->isPlayed());
    EXPECT_FALSE(expected->isFailed());
    EXPECT_EQ(scene->getExpectedTile(), expected);
    EXPECT_FALSE(scene->isScriptedMotion());
    up(2, pointOn(later));
}

TEST_F(PlayScene_, TapOnAnEmptySpotFailsAndOffersTheReviveAfterASecond) {
    start({evenMelody(8, 15)});
    ASSERT_TRUE(waitForTapState());
    tap(1, pointOn(scene->getExpectedTile()));
    PianoTile* expected = scene->getExpectedTile();

    tap(2, emptyLaneBeside({expected, expected->getNext()}));
    EXPECT_TRUE(expected->isFailed());
    EXPECT_TRUE(scene->isScriptedMotion());
    EXPECT_NE(expected->getChildByName("wrongTap"), nullptr);
    const float frozen = songTime();
    step(30);
    EXPECT_EQ(songTime(), frozen) << "the board freezes";
    down(3, pointOn(expected));
    EXPECT_FALSE(expected->isTouchDown()) << "touches are refused while frozen";
    EXPECT_EQ(scene->getChildByName("revivePopup"), nullptr);
    step(35);
    EXPECT_NE(scene->getChildByName("revivePopup"), nullptr);
    EXPECT_EQ(leaves, 0);
    EXPECT_EQ(PlayScene::lastRun().failures, 1);
}

TEST_F(PlayScene_, AMissedTileRollsBackIntoSightBlinkingRedBeforeTheOffer) {
    start({evenMelody(8, 15)});
    ASSERT_TRUE(waitForTapState());
    tap(1, pointOn(scene->getExpectedTile()));
    PianoTile* second = scene->getExpectedTile();
    ASSERT_TRUE(stepUntil([&] { return second->isFailed(); }, 200));
    EXPECT_FALSE(second->isPlayed());
    EXPECT_TRUE(scene->isScriptedMotion());
    EXPECT_LT(second->getPositionY(), 0.f) << "it fails once it has slid off the bottom";

    // Rolled back to the hit line, where the revive would put it, and blinking there.
    ASSERT_TRUE(stepUntil([&] { return second->getActionByTag(PianoTile::kMissedBlinkTag) != nullptr; }, 120));
    EXPECT_NEAR(songTime(), second->getSecond(), 1e-4f);
    EXPECT_GE(second->getPositionY(), 0.f);
    EXPECT_LE(second->getPositionY() + second->getContentSize().height, scene->getBoard()->getContentSize().height);
    EXPECT_NE(second->getChildByName(PianoTile::kMissedCoverName), nullptr) << "covered red";
    EXPECT_EQ(scene->getChildByName("revivePopup"), nullptr) << "the offer waits until the tile has been seen";
    ASSERT_TRUE(stepUntil([&] { return scene->getChildByName("revivePopup") != nullptr; }, 90));
    EXPECT_TRUE(second->isVisible()) << "it stands in sight under the offer";
    EXPECT_EQ(PlayScene::lastRun().failures, 1);
}

TEST_F(PlayScene_, TwoTilesSlippingByInOneFrameMakeOneOfferAndNoRevive) {
    start({evenMelody(8, 15)});
    ASSERT_TRUE(waitForTapState());
    tap(1, pointOn(scene->getExpectedTile()));
    PianoTile* second = scene->getExpectedTile();
    PianoTile* third = second->getNext();
    // A frame long enough (a stalled machine) for both to leave the board in it.
    engine::Director::getInstance()->stepFrame(3.0f);
    ASSERT_TRUE(second->isFailed() && third->isFailed());
    int failed = 0;
    for (const PianoTile* t : mainTiles()) failed += t->isFailed() ? 1 : 0;
    EXPECT_EQ(PlayScene::lastRun().failures, failed) << "each miss is counted";

    // The board rolls back to the first of them and offers the revive once; it never waits for a
    // tap on its own, as if revived.
    bool waited = false;
    ASSERT_TRUE(stepUntil([&] {
        waited |= scene->isWaitingForTap();
        return scene->getChildByName("revivePopup") != nullptr;
    }, 300));
    EXPECT_FALSE(waited);
    EXPECT_NEAR(songTime(), second->getSecond(), 1e-4f);
    EXPECT_NE(second->getChildByName(PianoTile::kMissedCoverName), nullptr);
    EXPECT_EQ(scene->getRunState().underneath(), RunState::State::Failed);
}

TEST_F(PlayScene_, AChordOfTwoNeedsTwoFingersAndPlaysOnTheNextFrame) {
    // Tiles 2 and its partner start 0.1 s apart: one chord.
    start({{{60, 30, 5}, {62, 45, 5}, {66, 48, 5}, {64, 60, 5}, {65, 75, 5}}});
    ASSERT_TRUE(waitForTapState());
    tap(1, pointOn(scene->getExpectedTile()));
    PianoTile* chord = scene->getExpectedTile();
    ASSERT_EQ(chord->getTileCount(), 2);
    PianoTile* partner = chord->getLinkedTiles().front();
    EXPECT_EQ(std::abs(chord->getLane() - partner->getLane()), 2);
    ASSERT_TRUE(stepUntil([&] { return chord->getSecond() <= songTime(); }));

    down(2, pointOn(chord));
    step(2);
    EXPECT_TRUE(chord->isTouchDown());
    EXPECT_FALSE(chord->isPlayed()) << "one finger is not enough";

    const int before = notesPlayed();
    down(3, pointOn(partner));
    EXPECT_TRUE(partner->isTouchDown());
    EXPECT_EQ(notesPlayed(), before + 1) << "the chord's first note sounds as its second finger lands";
    step();
    EXPECT_TRUE(chord->isPlayed());
    EXPECT_EQ(notesPlayed(), before + 1);
    // The partner plays once its own delay (0.1 s) has run out, then the chord counts.
    ASSERT_TRUE(stepUntil([&] { return partner->isPlayed(); }, 10));
    EXPECT_EQ(scene->getExpectedTile(), chord->getNext());
    EXPECT_EQ(scene->getStarbar()->getProgress(), 3);
}

TEST_F(PlayScene_, TheThirdNoteOfAChordPlaysByItselfAfterItsDelay) {
    // Notes at 1.0, 1.1 and 1.166 s: the third stands off screen.
    start({{{60, 15, 5}, {62, 30, 5}, {66, 33, 5}, {69, 35, 5}, {64, 45, 5}, {65, 60, 5}}});
    ASSERT_TRUE(waitForTapState());
    tap(1, pointOn(scene->getExpectedTile()));
    PianoTile* chord = scene->getExpectedTile();
    ASSERT_EQ(chord->getTileCount(), 3);
    PianoTile* third = chord->getLinkedTiles()[1];
    EXPECT_LT(third->getPositionX(), 0.f);
    ASSERT_TRUE(stepUntil([&] { return chord->getSecond() <= songTime(); }));

    down(2, pointOn(chord));
    down(3, pointOn(chord->getLinkedTiles()[0]));
    step();
    ASSERT_TRUE(chord->isPlayed());
    const float playedAt = songTime();
    ASSERT_TRUE(stepUntil([&] { return third->isPlayed(); }, 30));
    // Its delay is its start minus the main start: 166 ms, counted in whole frames.
    EXPECT_NEAR(songTime() - playedAt, 0.166f, kFrame + 1e-3f);
    EXPECT_FALSE(third->isTouchDown());
}

TEST_F(PlayScene_, ALongTileEarnsAPointPerHalfSecondHeld) {
    // The first tile lasts 2.0 s (up to the next note).
    start({{{60, 30, 60}, {62, 90, 5}, {64, 105, 5}, {65, 120, 5}}});
    ASSERT_TRUE(waitForTapState());
    PianoTile* tile = scene->getExpectedTile();
    ASSERT_TRUE(tile->isLongTile());
    EXPECT_NE(tile->getPicture()->getChildByName("head"), nullptr);

    down(1, pointOn(tile));
    ASSERT_TRUE(stepUntil([&] { return songTime() >= tile->getSecond() + 2.0f; }));
    step(3);  // the counter catches up one point a frame
    up(1, pointOn(tile));
    EXPECT_EQ(scene->getStarbar()->getScore(), 1 + 4);
    step(60);
    EXPECT_EQ(scene->getStarbar()->getScore(), 5) << "no points after the finger lifts";
    // The shown score counts up one a frame to the real one.
    EXPECT_EQ(scene->getScoreLabel()->getString(), "5");
}

TEST_F(PlayScene_, ChordNotesCountTowardProgressButNeverCarryAStar) {
    // Ten main tiles, each with a chord partner 0.1 s later.
    std::vector<Note> melody;
    for (int i = 0; i < 10; ++i) {
        melody.push_back({60, 30 + i * 15, 5});
        melody.push_back({64, 33 + i * 15, 5});
    }
    start({melody});
    step(20);
    auto mains = mainTiles();
    ASSERT_EQ(mains.size(), 10u);
    EXPECT_EQ(scene->getStarbar()->getMaxProgress(), 20);
    std::vector<int> stars;
    for (PianoTile* t : mains) {
        stars.push_back(t->getStar());
        for (PianoTile* linked : t->getLinkedTiles()) EXPECT_EQ(linked->getStar(), 0);
    }
    EXPECT_EQ(stars, (std::vector<int>{0, 0, 1, 0, 0, 2, 0, 0, 0, 3}));
    ASSERT_TRUE(stepUntil([&] { return mains[2]->getPicture() != nullptr; }));  // on the board
    EXPECT_NE(mains[2]->getPicture()->getChildByName("star"), nullptr);
}

// A tile is dressed (its picture, its chord partner's, its marks) only while it is on the board:
// a long song's tiles cost their data alone until they come in, and again once they have left.
TEST_F(PlayScene_, ATileHasItsPictureOnlyWhileOnTheBoard) {
    std::vector<Note> melody;
    for (int i = 0; i < 40; ++i) {
        melody.push_back({60 + i % 12, 30 + i * 15, 5});
        if (i % 4 == 0) melody.push_back({64 + i % 12, 32 + i * 15, 5});
    }
    start({melody});
    ASSERT_TRUE(waitForTapState());
    AutoPlayer::instance().setEnabled(true);
    const auto mains = mainTiles();
    const PianoTile* first = mains.front();
    const PianoTile* last = mains.back();
    for (const PianoTile* t : {first, last}) {
        SCOPED_TRACE(t == first ? "the first tile" : "the last tile");
        EXPECT_EQ(t->getPicture() != nullptr, t->getParent() != nullptr);
        for (const PianoTile* linked : t->getLinkedTiles()) EXPECT_EQ(linked->getPicture() != nullptr, linked->getParent() != nullptr);
    }
    EXPECT_NE(first->getPicture(), nullptr);
    EXPECT_NE(first->getPicture()->getChildByName("startHint"), nullptr);
    EXPECT_EQ(last->getPicture(), nullptr) << "dressed long before it comes in";
    ASSERT_TRUE(stepUntil([&] {
        AutoPlayer::instance().step();
        return last->getParent() != nullptr;
    }, 2400));
    EXPECT_NE(last->getPicture(), nullptr);
    EXPECT_NE(last->getPicture()->getChildByName("star"), nullptr);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(first->getPicture(), nullptr) << "still dressed after it left";
    EXPECT_TRUE(first->getChildren().empty()) << "what its touch put over it stays";
    for (const PianoTile* linked : first->getLinkedTiles()) EXPECT_EQ(linked->getPicture(), nullptr);
    AutoPlayer::instance().releaseAll();
}

TEST_F(PlayScene_, TheBoardScrollsAtTheSpeedOfTheShortestGap) {
    struct Case {
        int gapTicks;
        float speed;
    } cases[] = {{6, 2500.f}, {15, 1000.f}, {36, 500.f}};
    for (const Case& c : cases) {
        // One gap shorter than the others decides.
        std::vector<Note> melody = {{60, 30, 5}, {62, 30 + c.gapTicks, 5}, {64, 30 + c.gapTicks + 45, 5},
                                    {65, 30 + c.gapTicks + 90, 5}};
        start({melody});
        step(20);
        EXPECT_FLOAT_EQ(PianoTile::_speed, c.speed) << "gap " << c.gapTicks << " ticks";
        EXPECT_NEAR(mainTiles().front()->getContentSize().height, c.gapTicks / 30.f * c.speed, 1.f);
        engine::Director::getInstance()->end();
    }
}

TEST_F(PlayScene_, TheRunInArrivesAboutTwoSecondsAfterTheBuild) {
    start({evenMelody(6, 15)});
    ASSERT_TRUE(stepUntil([&] { return scene->getExpectedTile() != nullptr; }, 60));
    int frames = 0;
    while (!(scene->isWaitingForTap() && !scene->isScriptedMotion()) && frames < 400) {
        step();
        ++frames;
    }
    EXPECT_NEAR(frames * kFrame, 2.0f, 2 * kFrame);
    EXPECT_NEAR(songTime(), scene->getExpectedTile()->getSecond(), 1e-3f);
    EXPECT_NEAR(scene->getExpectedTile()->getPositionY(), PianoTile::_perfectPosY, 1.f);
}

TEST_F(PlayScene_, AnEarlyTapDuringTheRunInStartsTheSong) {
    start({evenMelody(6, 15)});
    ASSERT_TRUE(stepUntil([&] {
        PianoTile* e = scene->getExpectedTile();
        return e && e->isVisible() && e->getPositionY() < 1000.f;
    }));
    ASSERT_TRUE(scene->isScriptedMotion());
    PianoTile* first = scene->getExpectedTile();
    tap(1, pointOn(first));
    EXPECT_TRUE(scene->isStarted());
    EXPECT_EQ(scene->getChildByName("banner"), nullptr);
    step();
    EXPECT_TRUE(first->isPlayed());
    // The run-in goes on until the next tile is at the hit line, then waits for a tap.
    ASSERT_TRUE(waitForTapState());
    EXPECT_EQ(scene->getExpectedTile(), first->getNext());
    EXPECT_NEAR(songTime(), first->getNext()->getSecond(), 1e-3f);
    EXPECT_EQ(scene->getStarbar()->getProgress(), 1);
}

TEST_F(PlayScene_, AClipWithFewerThanThreeMainTilesIsTurnedAway) {
    UserProfile* profile = UserProfile::getInstance();
    struct Case {
        const char* name;
        std::vector<std::vector<Note>> tracks;
    } cases[] = {
        {"empty clip", {}},
        {"two main tiles", {{{60, 30, 5}, {62, 45, 5}}, {{48, 40, 5}}}},
        {"a chord and one tile", {{{60, 30, 5}, {64, 31, 5}, {62, 45, 5}}}},
        {"notes going back in time", {{{60, 60, 5}, {62, 75, 5}, {64, 30, 5}}}},
    };
    for (const Case& c : cases) {
        leaves = 0;
        const int plays = profile->getIntegerForKey("appanalytics::playCount", 0);
        start(c.tracks);
        step(30);
        EXPECT_EQ(leaves, 1) << c.name;
        EXPECT_TRUE(scene->getTiles().empty()) << c.name;
        EXPECT_TRUE(PlayScene::lastRun().rejected) << c.name;
        EXPECT_EQ(profile->getIntegerForKey("appanalytics::playCount", 0), plays) << c.name;
        engine::Director::getInstance()->end();
    }
    // Three main tiles are enough.
    const int plays = profile->getIntegerForKey("appanalytics::playCount", 0);
    start({{{60, 30, 5}, {62, 45, 5}, {64, 60, 5}}});
    step(30);
    EXPECT_EQ(profile->getIntegerForKey("appanalytics::playCount", 0), plays + 1);
    EXPECT_EQ(mainTiles().size(), 3u);
}

TEST_F(PlayScene_, AccompanimentPlaysByItselfFromTheFirstTileOn) {
    // The melody starts at 1.0 s (tick 30): the note before it is left out, the one struck with it
    // sounds when its tile is tapped, the later ones when their time comes.
    start({evenMelody(4, 15), {{48, 20, 5}, {50, 30, 5}, {52, 40, 5}, {53, 50, 5}}});
    ASSERT_TRUE(stepUntil([&] { return scene->getExpectedTile() != nullptr; }, 60));
    EXPECT_EQ(scene->getHiddenNotes().size(), 3u) << "only the note before 1.0 s is dropped";
    ASSERT_TRUE(waitForTapState());
    step(30);
    EXPECT_EQ(notesPlayed(), 0) << "nothing sounds while the first tile waits for its tap";
    tap(1, pointOn(scene->getExpectedTile()));
    EXPECT_EQ(notesPlayed(), 1 + 1) << "the tile and the accompaniment note struck with it";
    step(45);  // past 1.7 s: the accompaniment notes at 1.33 and 1.67 s have played untouched
    EXPECT_EQ(notesPlayed(), 1 + 3);
}

TEST_F(PlayScene_, TheBotPlaysASongWithChordsAndLongTilesToTheEnd) {
    std::vector<Note> melody = {{60, 30, 5},  {62, 40, 5},  {64, 43, 5},  {65, 50, 30}, {67, 80, 5},
                                {69, 86, 5},  {71, 92, 5},  {72, 98, 5},  {76, 101, 5}, {79, 103, 5},
                                {74, 110, 5}, {72, 140, 5}, {71, 146, 5}, {69, 152, 5}};
    // The last accompaniment note comes after the melody's last tile has left the board.
    start({melody, {{48, 45, 10}, {52, 70, 10}, {55, 100, 10}, {48, 180, 10}}});
    AutoPlayer::instance().setEnabled(true);
    int frames = 0;
    float songEnd = 0.f;  // the clock a frame before the song ended (the gold rush sets its own)
    while (!scene->isGoldRushDone() && frames < 1200) {
        songEnd = songTime();
        AutoPlayer::instance().step();
        step();
        ++frames;
    }
    AutoPlayer::instance().releaseAll();
    EXPECT_TRUE(scene->isGoldRushDone()) << "the song has ended and the gold rush begun";
    const PlayScene::RunSummary& run = PlayScene::lastRun();
    EXPECT_TRUE(run.completed);
    EXPECT_EQ(run.failures, 0);
    EXPECT_EQ(run.progress, run.maxProgress);
    EXPECT_EQ(run.maxProgress, static_cast<int>(melody.size()));
    EXPECT_EQ(run.stars, 3);
    EXPECT_EQ(notesPlayed(), static_cast<int>(melody.size()) + 4);
    EXPECT_GE(songEnd + kFrame, 6.0f) << "the run waits for the closing accompaniment";
    EXPECT_GT(run.score, run.maxProgress) << "the long tile was held";
}

// Nine tiles: the star tiles are the third, the sixth and the ninth, so each mark lights just as
// the bar's fill reaches it; the gold rush after the song leaves the bar full.
TEST_F(PlayScene_, TheProgressBarFillsWithTheSongAndLightsEachMarkAsItsStarIsEarned) {
    start({evenMelody(9, 15)});
    ProgressBar* bar = scene->getProgressBar();
    ASSERT_NE(bar, nullptr);
    AutoPlayer::instance().setEnabled(true);
    float litAt[3] = {-1.f, -1.f, -1.f};
    float last = 0.f;
    for (int frame = 0; frame < 1200 && !scene->isGoldRushDone(); ++frame) {
        AutoPlayer::instance().step();
        step();
        if (scene->isGoldRushDone()) break;
        const Starbar* stars = scene->getStarbar();
        EXPECT_FLOAT_EQ(bar->getFraction(), static_cast<float>(stars->getProgress()) / 9.f);
        EXPECT_GE(bar->getFraction(), last) << "the fill only grows while nothing fails";
        last = bar->getFraction();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(bar->isLit(i), scene->getStarCount() > i) << "mark " << i;
            if (bar->isLit(i) && litAt[i] < 0.f) litAt[i] = bar->getFraction();
        }
    }
    AutoPlayer::instance().releaseAll();
    ASSERT_TRUE(scene->isGoldRushDone());
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(litAt[i], ProgressBar::kMarkAt[i], 1e-5f) << "mark " << i;
    step(30);
    EXPECT_FLOAT_EQ(bar->getFraction(), 1.f);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(bar->isLit(i));
}

// The first song's line stands over the start tile while the scene waits for the first tap and
// goes with that tap; other songs start without it.
TEST_F(PlayScene_, TheFirstSongShowsItsLineOverTheStartTileUntilTheFirstTap) {
    struct Case {
        int songId;
        bool shown;
    } cases[] = {{PlayScene::kFirstSongId, true}, {4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.songId);
        UserProfile::getInstance()->playSong(c.songId);
        start({evenMelody(6, 12)});
        ASSERT_TRUE(waitForTapState());
        engine::Node* line = scene->getChildByName(PlayScene::kFirstSongLineName);
        EXPECT_EQ(line != nullptr, c.shown);
        if (!line) continue;
        PianoTile* first = scene->getExpectedTile();
        const engine::Rect tile = first->getBoundingBox();
        EXPECT_GE(line->getBoundingBox().getMinY(), scene->getBoard()->convertToWorldSpace(engine::Vec2(0.f, tile.getMaxY())).y)
            << "over the start tile, not on it";
        down(1, pointOn(first));
        step(30);
        up(1, pointOn(first));
        EXPECT_EQ(scene->getChildByName(PlayScene::kFirstSongLineName), nullptr);
    }
}

TEST_F(PlayScene_, TheFirstSongLineIsASentenceALineInThePlayersLanguage) {
    struct Case {
        int language;
        const char* text;
    } cases[] = {
        {Localization::ENGLISH, "Tap the dark tiles in order.\nHold the long ones.\n(or press D F J K)"},
        {Localization::JAPANESE, "黒いタイルを順番にタップ。\n長いタイルは押したまま。\n（D F J K キーでも）"},
        {Localization::VIETNAMESE, "Chạm các ô tối theo thứ tự.\nGiữ các ô dài.\n(hoặc nhấn D F J K)"},
    };
    for (const Case& c : cases) {
        Localization::getInstance()->load(c.language);
        EXPECT_EQ(PlayScene::firstSongLineText(), c.text) << c.language;
    }
    Localization::getInstance()->load(Localization::ENGLISH);
}

}  // namespace
}  // namespace gameplay_test

namespace gameplay_test {
namespace {

// The board holds the live window only: tiles join it as they come into play and leave it once
// finished, so a frame's work follows what is on screen, not how long the song is.
TEST_F(PlayScene_, OnlyTheLiveWindowOfTilesIsOnTheBoard) {
    std::vector<Note> accompaniment;
    for (int i = 0; i < 40; ++i) accompaniment.push_back({48 + i % 12, 40 + i * 15, 10});
    start({evenMelody(40, 15), accompaniment});
    AutoPlayer::instance().setEnabled(true);
    std::size_t widest = 0;
    int checked = 0;
    for (int frame = 0; frame < 2400 && !scene->isGoldRushDone(); ++frame) {
        AutoPlayer::instance().step();
        step();
        if (scene->isGoldRushDone()) break;
        const auto& live = scene->getLiveTiles();
        widest = std::max(widest, live.size());
        for (PianoTile* t : scene->getTiles()) {
            const bool isLive = std::find(live.begin(), live.end(), t) != live.end();
            ASSERT_EQ(t->getParent() == scene->getBoard(), isLive) << "frame " << frame;
            if (isLive) {
                ASSERT_FALSE(t->isDone()) << "a finished tile stayed, frame " << frame;
            }
        }
        ++checked;
    }
    AutoPlayer::instance().releaseAll();
    ASSERT_TRUE(scene->isGoldRushDone());
    EXPECT_GT(checked, 600);
    EXPECT_EQ(PlayScene::lastRun().failures, 0);
    EXPECT_LE(widest, 12u) << "80 tiles in the song, a handful on screen at a time";
}

}  // namespace
}  // namespace gameplay_test
