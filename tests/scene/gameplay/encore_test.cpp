// The encore on the real play scene: which starts are encores, and how each round played to its
// end earns a crown and speeds the song clock up, with the record and the coins following.
#include <string>

#include "gameplay/Starbar.h"
#include "play_fixture.h"
#include "profile/Encore.h"
#include "profile/SongProfile.h"

namespace gameplay_test {
namespace {

using Encore_ = PlayFixture;

TEST_F(Encore_, OnlyAnEncoreStartOfACatalogueSongMakesAnEncore) {
    struct Case {
        const char* name;
        bool requested;  // the start asks for an encore
        int songId;      // the song started
        int practice;
        bool encore;
    } cases[] = {
        {"the song started", true, 3, 0, true},
        {"no request", false, 3, 0, false},
        {"a clip from outside the catalogue", true, SongStart::kOutsideClip, 0, false},
        {"a practice run", true, 3, 50, false},
        {"one of the player's own songs", true, SongProfile::kFirstOwnSongId, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start({evenMelody(6, 15)}, [&c](SongStart& s) {
            s.songId = c.songId;
            s.encore = c.requested;
            s.practiceSpeed = c.practice;
        });
        EXPECT_EQ(scene->isEncore(), c.encore);
        EXPECT_FLOAT_EQ(scene->getSongRate(), c.encore ? 1.25f : c.practice / 100.f + (c.practice ? 0.f : 1.f));
        engine::Director::getInstance()->end();
    }
}

TEST_F(Encore_, EachRoundPlayedToItsEndEarnsACrownAndTheNextRunsFaster) {
    UserProfile* profile = UserProfile::getInstance();
    const int song = 6;
    profile->playSong(song);
    profile->raiseEncoreRecord(song, 1, 0);  // the first crown was earned before: it pays nothing now
    const int coinsBefore = profile->getCoin();
    start({evenMelody(6, 15), {{48, 40, 10}}}, [](SongStart& s) { s.encore = true; });
    ASSERT_TRUE(scene->isEncore());
    const int tiles = 6;
    AutoPlayer::instance().setEnabled(true);
    const float rates[] = {1.25f, 1.5f, 2.0f, 2.1f, 2.2f};
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_FLOAT_EQ(scene->getSongRate(), rates[round]);
        EXPECT_EQ(scene->getCrowns(), std::min(round, 3));
        EXPECT_EQ(scene->getEndlessTiles(), round * tiles + scene->getStarbar()->getProgress());
        // Playing, the clock moves by the round's rate a frame.
        ASSERT_TRUE(stepUntil([this] {
            AutoPlayer::instance().step();
            return scene->isStarted() && !scene->isWaitingForTap() && !scene->isScriptedMotion() &&
                   scene->getExpectedTile() && !scene->getTiles().empty();
        }));
        const float before = songTime();
        step();
        EXPECT_NEAR(songTime() - before, rates[round] * kFrame, 1e-4f);
        ASSERT_TRUE(stepUntil([this, round] {
            AutoPlayer::instance().step();
            return scene->getEncoreRound() > round;
        }, 1200));
        EXPECT_NE(scene->getChildByName(PlayScene::kEncoreBannerName), nullptr) << "the new speed is shown";
    }
    AutoPlayer::instance().releaseAll();
    EXPECT_EQ(PlayScene::lastRun().failures, 0);
    EXPECT_EQ(PlayScene::lastRun().crowns, 3);
    EXPECT_EQ(PlayScene::lastRun().encoreRounds, 6);
    // The song's record follows as the crowns come; the second and third pay their coins once.
    const SongProfile* record = profile->getSongProfileById(song);
    EXPECT_EQ(record->crowns, 3);
    EXPECT_GE(record->endlessTiles, 3 * tiles);
    EXPECT_EQ(profile->getCoin() - coinsBefore, 20 + 40);
    EXPECT_FALSE(scene->isGoldRushDone()) << "an encore has no gold rush";
}

}  // namespace
}  // namespace gameplay_test
