// Holding a long tile pays one point per half second held, whenever the finger lands: also in the
// very frame the run-in brings the tile to the hit line, where the clock is set back by a hair.
#include "scene/gameplay/play_fixture.h"

namespace gameplay_test {
namespace {

using LongTilePoints = PlayFixture;

TEST_F(LongTilePoints, AFingerLandingAsTheRunInArrivesEarnsOnlyThePointsOfItsHold) {
    // Long tiles of 0.6 s; where the first one starts decides how the run-in's last step rounds.
    for (int firstTick : {0, 15, 30}) {
        SCOPED_TRACE("first note at tick " + std::to_string(firstTick));
        std::vector<Note> melody;
        for (int i = 0; i < 6; ++i) melody.push_back({60 + i, firstTick + i * 18, 18});
        start({melody});
        ASSERT_TRUE(stepUntil([&] { return scene->getExpectedTile() != nullptr; }, 60));
        PianoTile* first = scene->getExpectedTile();
        ASSERT_TRUE(first->isLongTile());
        // The finger lands as soon as the tile stands on the hit line, arrived or not.
        ASSERT_TRUE(stepUntil([&] { return first->getSecond() - songTime() < 0.001f; }, 400));
        down(1, pointOn(first));
        // The run-in goes on to the next tile and stops there: 0.6 s of song held.
        ASSERT_TRUE(stepUntil([&] { return scene->isWaitingForTap() && !scene->isScriptedMotion(); }, 120));
        step(3);
        up(1, pointOn(first));
        EXPECT_TRUE(first->isPlayed());
        EXPECT_EQ(scene->getStarbar()->getScore(), 1 + 1) << "the note and one half second held";
        engine::Director::getInstance()->end();
    }
}

}  // namespace
}  // namespace gameplay_test
