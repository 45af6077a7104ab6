// Tile shapes and the score model: long and clamped tiles, chords side by side, the gold track.
#include "play_fixture.h"
#include "songs/import/ClipCheck.h"

namespace gameplay_test {
namespace {

using TileTrack = PlayFixture;

TEST_F(TileTrack, TileLengthsDecideLongTilesAndTheLastIsClamped) {
    // Gaps of 0.5 s and 0.466 s, and a last note of 3 s.
    start({{{60, 30, 5}, {62, 45, 5}, {64, 59, 5}, {65, 74, 90}}});
    ASSERT_TRUE(stepUntil([&] { return scene->getExpectedTile() != nullptr; }, 60));
    auto tiles = mainTiles();
    ASSERT_EQ(tiles.size(), 4u);
    struct Expect {
        float duration;
        bool isLong;
    } expected[] = {{0.5f, true}, {0.466f, false}, {0.5f, true}, {1.5f, true}};
    for (size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_NEAR(tiles[i]->getDuration(), expected[i].duration, 1e-4f) << "tile " << i;
        EXPECT_EQ(tiles[i]->isLongTile(), expected[i].isLong) << "tile " << i;
        EXPECT_NEAR(tiles[i]->getContentSize().height, expected[i].duration * PianoTile::_speed, 0.5f);
        // Lanes: a quarter of the width each, never the lane of the tile before.
        EXPECT_FLOAT_EQ(tiles[i]->getPositionX(), (tiles[i]->getLane() - 0.5f) * 270.f);
        if (i > 0) {
            EXPECT_NE(tiles[i]->getLane(), tiles[i - 1]->getLane());
        }
    }
}

TEST_F(TileTrack, MelodyNotesWithinTheChordWindowStandSideBySide) {
    struct Case {
        const char* name;
        int secondStart;  // ticks; the first note is at tick 30
        int mainTiles;
    } cases[] = {
        {"0.166 s apart: a chord", 35, 3},
        {"the same start: a chord", 30, 3},
        {"0.2 s apart: two tiles", 36, 4},
    };
    for (const Case& c : cases) {
        start({{{60, 30, 5}, {64, c.secondStart, 5}, {62, 60, 5}, {65, 75, 5}}});
        ASSERT_TRUE(stepUntil([&] { return scene->getExpectedTile() != nullptr; }, 60)) << c.name;
        auto tiles = mainTiles();
        EXPECT_EQ(static_cast<int>(tiles.size()), c.mainTiles) << c.name;
        if (c.mainTiles == 3) {
            PianoTile* partner = tiles[0]->getLinkedTiles().at(0);
            EXPECT_EQ((partner->getLane() + 1) % 4, (tiles[0]->getLane() + 3) % 4) << c.name << ": partner two lanes over";
            EXPECT_EQ(partner->getPositionY(), tiles[0]->getPositionY()) << c.name;
            // The next tile moves on from the main lane and leaves the partner's lane alone.
            EXPECT_NE(tiles[1]->getLane(), tiles[0]->getLane()) << c.name;
            EXPECT_NE(tiles[1]->getLane(), partner->getLane()) << c.name;
        }
        engine::Director::getInstance()->end();
    }
}

TEST_F(TileTrack, HalfSecondGapsMakeLongTilesAtEveryStartTick) {
    // 15 ticks are exactly 0.5 s; in float seconds some starts (0.8 s and 1.3 s) differ by less.
    for (int t = 0; t < 30; ++t) {
        start({{{60, t, 5}, {62, t + 15, 5}, {64, t + 30, 5}, {65, t + 45, 5}}});
        ASSERT_TRUE(stepUntil([&] { return scene->getExpectedTile() != nullptr; }, 60)) << "tick " << t;
        auto tiles = mainTiles();
        ASSERT_EQ(tiles.size(), 4u) << "tick " << t;
        for (size_t i = 0; i + 1 < tiles.size(); ++i) {
            EXPECT_EQ(tiles[i]->getDuration(), 0.5f) << "tick " << t << ", tile " << i;
            EXPECT_TRUE(tiles[i]->isLongTile()) << "tick " << t << ", tile " << i;
        }
        engine::Director::getInstance()->end();
    }
}

TEST_F(TileTrack, TheClipCheckCountsTheTilesTheBoardBuilds) {
    // Around the chord window at every start tick of one second: 5 ticks (1/6 s) make a chord,
    // 6 ticks (exactly 0.2 s) and 7 ticks two tiles.
    for (int t = 0; t < 30; ++t) {
        for (int gap : {5, 6, 7}) {
            const std::vector<std::vector<Note>> clip = {{{60, t, 5}, {64, t + gap, 5}, {62, t + 30, 5}, {65, t + 60, 5}}};
            const int expected = gap < 6 ? 3 : 4;
            EXPECT_EQ(songimport::checkClip(clipText(clip)).mainTiles, expected) << "tick " << t << ", gap " << gap;
            start(clip);
            ASSERT_TRUE(stepUntil([&] { return scene->getExpectedTile() != nullptr; }, 60));
            EXPECT_EQ(static_cast<int>(mainTiles().size()), expected) << "tick " << t << ", gap " << gap;
            engine::Director::getInstance()->end();
        }
    }
}

TEST_F(TileTrack, ALongClipBuiltOverFramesIsTheBoardBuiltAtOnce) {
    // More notes than a frame's slice, chords among them, and an accompaniment listed out of
    // order with notes at the melody's times: the board built a slice a frame while the banner
    // comes in must be the one built in one go, in what it holds and in the order tiles come in.
    std::vector<Note> melody = evenMelody(2 * PlayScene::kNotesPerFrame + 700, 9);
    for (std::size_t i = 0; i < melody.size(); i += 50) melody[i + 1].start = melody[i].start;
    std::vector<Note> accompaniment;
    for (int i = 1200; i >= 0; --i) accompaniment.push_back({48 + i % 12, 30 + 18 * i, 5});
    start({melody, accompaniment});
    ASSERT_TRUE(stepUntil([&] { return scene->getExpectedTile() != nullptr; }, 600));

    struct Tile {
        float second;
        int key;
        bool visible;
        int star;
        float duration;
        std::size_t linked;
        bool operator==(const Tile&) const = default;
    };
    auto board = [&](const std::vector<PianoTile*>& tiles) {
        std::vector<Tile> out;
        for (const PianoTile* t : tiles)
            out.push_back({t->getSecond(), t->getKey(), t->isVisibleTile(), t->getStar(), t->getDuration(),
                           t->getLinkedTiles().size()});
        return out;
    };
    const std::vector<Tile> sliced = board(scene->getTiles());
    const std::vector<Tile> slicedOrder = board(scene->getTilesByAppearance());
    const float slicedSpeed = PianoTile::_speed;
    const std::vector<PlayScene::HiddenNote> slicedHidden = scene->getHiddenNotes();
    ASSERT_GT(sliced.size(), 2 * PlayScene::kNotesPerFrame);
    ASSERT_GT(slicedHidden.size(), 1000u);

    TileBoard atOnce;
    atOnce.begin(scene->getClip(), false);
    atOnce.finishBuild();
    EXPECT_TRUE(board(atOnce.tiles()) == sliced);
    EXPECT_TRUE(atOnce.hiddenNotes() == slicedHidden) << "the accompaniment differs";
    // The accompaniment, listed backwards, sounds forwards.
    for (std::size_t i = 1; i < slicedHidden.size(); ++i)
        ASSERT_LE(slicedHidden[i - 1].second, slicedHidden[i].second) << "note " << i;
    EXPECT_TRUE(board(atOnce.byAppearance()) == slicedOrder) << "tiles come in in another order";
    EXPECT_EQ(PianoTile::_speed, slicedSpeed);
    // Coming in: by time, a visible tile as its top edge enters, a hidden one when it is due.
    const auto& order = scene->getTilesByAppearance();
    for (std::size_t i = 1; i < order.size(); ++i) {
        auto at = [](const PianoTile* t) { return t->isVisibleTile() ? t->getAppearTime() : t->getSecond(); };
        ASSERT_LE(at(order[i - 1]), at(order[i])) << "tile " << i;
    }
}

TEST_F(TileTrack, EachBoardsTilesFollowItsOwnClock) {
    // Two boards of one clip, their clocks apart: a tile stands where its own board's clock puts
    // it, whatever the other board's clock says.
    start({evenMelody(6, 15)});
    TileBoard early;
    TileBoard late;
    engine::Node* earlyNode = engine::Node::create();
    engine::Node* lateNode = engine::Node::create();
    early.setNode(earlyNode);
    late.setNode(lateNode);
    for (TileBoard* b : {&early, &late}) {
        b->begin(scene->getClip(), false);
        b->finishBuild();
        ASSERT_FALSE(b->tiles().empty());
    }
    PianoTile* first = early.tiles().front();
    early.clock().set(first->getSecond());
    late.clock().set(first->getSecond() + 10.f);
    early.updateLive(0.f);
    late.updateLive(0.f);
    EXPECT_FLOAT_EQ(first->songTime(), first->getSecond());
    EXPECT_NEAR(first->getPositionY(), PianoTile::_perfectPosY, 0.5f) << "at the hit line on its board's clock";
    EXPECT_FALSE(first->isFinished());
    EXPECT_TRUE(late.tiles().front()->isFinished()) << "ten seconds on, the other board's first tile is gone";
    EXPECT_EQ(first->getParent(), earlyNode);
    late.clear();
    early.clear();
}

TEST_F(TileTrack, TheGoldTrackIsAHundredShortTilesThatNeverFail) {
    start({evenMelody(5, 15)});
    ASSERT_TRUE(waitForTapState());
    tap(1, pointOn(scene->getExpectedTile()));
    scene->clearTiles();
    scene->createTiles(false, true);
    auto tiles = mainTiles();
    ASSERT_EQ(tiles.size(), 100u);
    EXPECT_FLOAT_EQ(PianoTile::_speed, 2000.f);
    for (PianoTile* t : tiles) {
        EXPECT_TRUE(t->isGoldRush());
        EXPECT_EQ(t->getStar(), 0);
        EXPECT_FLOAT_EQ(t->getContentSize().height, 500.f);
    }
    // The first gold tile reaches the hit line 2.25 s later.
    EXPECT_NEAR(songTime(), -2.25f, 1e-4f);
    ASSERT_TRUE(stepUntil([&] { return tiles[1]->getSecond() <= songTime(); }));
    // Any gold tile takes a tap; an empty spot changes nothing.
    const int score = scene->getStarbar()->getScore();
    tap(2, pointOn(tiles[1]));
    step();
    EXPECT_TRUE(tiles[1]->isPlayed());
    EXPECT_EQ(scene->getStarbar()->getScore(), score + 1);
    tap(3, emptyLaneBeside({tiles[1], tiles[2], tiles[3]}));
    ASSERT_TRUE(stepUntil([&] { return tiles[0]->isFinished(); }));
    step(5);
    EXPECT_FALSE(tiles[0]->isFailed());
    EXPECT_FALSE(scene->isScriptedMotion());
    EXPECT_EQ(PlayScene::lastRun().failures, 0);
}

TEST_F(TileTrack, TheBotTapsEveryGoldTile) {
    start({evenMelody(5, 15)});
    ASSERT_TRUE(waitForTapState());
    tap(1, pointOn(scene->getExpectedTile()));
    scene->clearTiles();
    scene->createTiles(false, true);
    auto tiles = mainTiles();
    AutoPlayer::instance().setEnabled(true);
    ASSERT_TRUE(stepUntil([&] {
        AutoPlayer::instance().step();
        return tiles.back()->isPlayed();
    }, 60 * 30));
    AutoPlayer::instance().releaseAll();
    for (PianoTile* t : tiles) EXPECT_TRUE(t->isPlayed());
}

TEST(Starbar, StarLevelFollowsProgress) {
    struct Case {
        int type, max, progress, star;
    } cases[] = {
        {0, 1, 0, 0}, {0, 1, 1, 3}, {0, 9, 2, 0}, {0, 9, 3, 1}, {0, 9, 6, 2}, {0, 9, 9, 3},
        {1, 9, 3, 4}, {1, 9, 9, 6}, {2, 9, 0, 6}, {2, 9, 3, 6},
    };
    for (const Case& c : cases) {
        Starbar* bar = Starbar::create();
        bar->setType(c.type);
        bar->setMaxProgress(c.max);
        bar->setProgress(c.progress);
        EXPECT_EQ(bar->getStar(), c.star) << "type " << c.type << ", " << c.progress << "/" << c.max;
    }
    Starbar* endless = Starbar::create();
    endless->setType(2);
    endless->setMaxProgress(9);
    endless->setProgress(4);
    endless->addProgress(3);
    EXPECT_EQ(endless->getProgress(), 4) << "an endless bar does not grow";
    endless->setType(0);
    EXPECT_EQ(endless->getProgress(), 0) << "a new type starts from nothing";
    engine::AutoreleasePool::getInstance()->clear();
}

}  // namespace
}  // namespace gameplay_test
