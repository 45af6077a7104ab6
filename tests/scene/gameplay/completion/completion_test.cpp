// How a run ends on the real play scene: the gold rush after the song (its timing follows the
// speed factor, its tiles never fail), the result screen after it, the revive offer after a
// failure with its rewind, and the offer closed.
#include <cmath>
#include <map>

#include "ads/Firebase.h"
#include "ads/SceneAdTransition.h"
#include "engine/ui/button.h"
#include "gameplay/ResultScene.h"
#include "localization/Localization.h"
#include "popups/PopupRevive.h"
#include "scene/gameplay/play_fixture.h"
#include "sdk/testing/fake_backend.h"
#include "startup/StartServices.h"

namespace completion_test {
namespace {

using gameplay_test::kFrame;
using gameplay_test::Note;
using gameplay_test::evenMelody;

class Completion : public gameplay_test::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // The service layer over a test double, with the start-up defaults (speed3 = 1.75).
        firebase::Firebase::destroyInstance();
        sdk::testing::FakeBackend::install();
        setSpeedDefaults({});
        // A song of its own for every test: the profile keeps the best of each song.
        static int nextSongId = 7;
        songId = nextSongId++;
        UserProfile::getInstance()->playSong(songId);
    }

    void TearDown() override {
        PlayFixture::TearDown();
        firebase::Firebase::destroyInstance();
        sdk::Backend::install(nullptr);
    }

    // The start-up defaults, with some of them replaced.
    static void setSpeedDefaults(const std::map<std::string, double>& speeds) {
        firebase::RemoteConfig::Defaults defaults = remoteConfigDefaults();
        for (const auto& [key, value] : speeds) defaults[key] = sdk::Variant::real(value);
        firebase::Firebase::remoteConfig()->setDefaults(defaults);
    }

    // One frame with the bot's fingers first, as the desktop run has it.
    void botStep() {
        AutoPlayer::instance().step();
        step();
    }

    // The bot plays the song to its end; the gold rush has just begun.
    bool playTheSong() {
        AutoPlayer::instance().setEnabled(true);
        for (int i = 0; i < 3000 && !scene->isGoldRushDone(); ++i) botStep();
        return scene->isGoldRushDone();
    }

    // A full tap at a node's centre.
    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size size = node->getContentSize();
        tap(9, node->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f)));
    }

    PopupRevive* popup() const { return dynamic_cast<PopupRevive*>(scene->getChildByName("revivePopup")); }

    // After a failure the offer comes once the failed tile has been shown (a missed one rolled
    // back into sight first); it is tapped once it has slid in.
    PopupRevive* waitForOffer() {
        if (!stepUntil([this] { return popup() != nullptr; }, 180)) return nullptr;
        step(45);
        return popup();
    }

    static engine::Scene* running() { return engine::Director::getInstance()->getRunningScene(); }

    // Steps until the result screen is on stage (through the ad cover and two fades).
    ResultScene* waitForResult() {
        for (int i = 0; i < 300; ++i) {
            if (auto* result = dynamic_cast<ResultScene*>(running())) return result;
            step();
        }
        return nullptr;
    }

    // Steps with the bot's fingers until the condition holds; false after `limit` frames.
    template <class F>
    bool botStepUntil(F condition, int limit) {
        for (int i = 0; i < limit && !condition(); ++i) botStep();
        return condition();
    }

    static int clapPlays() {
        const auto& counts = SoundManager::getInstance()->getPlayCounts();
        auto it = counts.find(PlayScene::kClapSound);
        return it == counts.end() ? 0 : it->second;
    }

    int songId = 0;
};

// Three short tiles: the song is over quickly and the gold rush follows.
const std::vector<std::vector<Note>> kShortSong = {evenMelody(3, 14)};

TEST_F(Completion, TheGoldRushBannerAndClappingComeAtTimesScaledByTheSpeedFactor) {
    struct Case {
        const char* name;
        std::map<std::string, double> speeds;
        float factor;
    } cases[] = {
        {"the start-up default", {}, 1.75f},
        {"a configured speed", {{"speed3", 2.5}}, 2.5f},
        // A value that would stop the board, or run it backwards, gives way to the default.
        {"a zero speed", {{"speed3", 0.0}}, 1.75f},
        {"a negative speed", {{"speed3", -1.0}}, 1.75f},
    };
    for (const Case& c : cases) {
        setSpeedDefaults(c.speeds);
        SoundManager::getInstance()->resetPlayRecord();
        start(kShortSong);
        ASSERT_TRUE(playTheSong()) << c.name;
        EXPECT_FLOAT_EQ(scene->getSpeedFactor(), c.factor) << c.name;

        int textFrame = -1, clapFrame = -1;
        for (int frame = 1; frame <= 400 && clapFrame < 0; ++frame) {
            botStep();
            if (textFrame < 0 && scene->getScoreLabel()->getChildByName(PlayScene::kGoldRushTextName)) textFrame = frame;
            if (clapFrame < 0 && clapPlays() > 0) clapFrame = frame;
        }
        // 2 and 4 song seconds: about 1.14 s and 2.29 s of real time at 1.75.
        EXPECT_NEAR(textFrame * kFrame, 2.f / c.factor, 2 * kFrame) << c.name;
        EXPECT_NEAR(clapFrame * kFrame, 4.f / c.factor, 2 * kFrame) << c.name;
        engine::Director::getInstance()->end();
    }
}

TEST_F(Completion, TheBannerGrowsFadesAndGoes) {
    start(kShortSong);
    ASSERT_TRUE(playTheSong());
    engine::Label* label = scene->getScoreLabel();
    ASSERT_TRUE(stepUntil([&] { return label->getChildByName(PlayScene::kGoldRushTextName) != nullptr; }, 120));
    auto* text = dynamic_cast<engine::Label*>(label->getChildByName(PlayScene::kGoldRushTextName));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), Localization::getString("top.bonus.title"));
    step(30);
    EXPECT_NEAR(text->getScale(), 0.75f, 0.05f);
    EXPECT_LT(text->getOpacity(), 160);
    step(32);
    EXPECT_EQ(label->getChildByName(PlayScene::kGoldRushTextName), nullptr);
}

TEST_F(Completion, GoldTilesNeverFailAndTheRunEndsWithThreeStarsOnTheResultScreen) {
    struct Case {
        const char* name;
        bool botPlaysTheGold;
        int goldPoints;
    } cases[] = {
        {"every gold tile tapped", true, PlayScene::kGoldTiles},
        {"no gold tile tapped", false, 0},
    };
    for (const Case& c : cases) {
        UserProfile* profile = UserProfile::getInstance();
        profile->playSong(songId);
        const int starsBefore = profile->getStar();
        start(kShortSong);
        ASSERT_TRUE(playTheSong()) << c.name;
        const int songScore = scene->getStarbar()->getScore();
        AutoPlayer::instance().setEnabled(c.botPlaysTheGold);
        // Taps on empty spots during the gold rush do not fail either (gold tiles are on the board).
        for (int i = 0; i < 180; ++i) botStep();
        tap(5, engine::Vec2(10.f, 10.f));

        ASSERT_TRUE(botStepUntil([&] { return scene->getTiles().empty(); }, 1500)) << c.name;
        EXPECT_EQ(PlayScene::lastRun().failures, 0) << c.name;
        EXPECT_EQ(scene->getStarCount(), 3) << c.name;
        const int score = scene->getStarbar()->getScore();
        EXPECT_EQ(score, songScore + c.goldPoints) << c.name;
        // The result follows two seconds later.
        step(115);
        EXPECT_FALSE(scene->isGoingToResult()) << c.name;
        step(10);
        ASSERT_TRUE(scene->isGoingToResult()) << c.name;

        EXPECT_EQ(profile->getSongProfileById(songId)->star, 3) << c.name;
        EXPECT_EQ(profile->getSongProfileById(songId)->point, std::max(score, songScore + PlayScene::kGoldTiles))
            << c.name << ": the best score stays";
        EXPECT_EQ(profile->getStar(), starsBefore + 3) << c.name;
        ResultScene* result = waitForResult();
        ASSERT_NE(result, nullptr) << c.name;
        EXPECT_EQ(result->getResultData().songId, songId) << c.name;
        EXPECT_EQ(result->getResultData().songTitle, "Fixture") << c.name;
        EXPECT_EQ(result->getResultData().score, score) << c.name;
        EXPECT_EQ(result->getResultData().stars, 3) << c.name;
        AutoPlayer::instance().setEnabled(false);
        engine::Director::getInstance()->end();
    }
}

TEST_F(Completion, AReviveRewindsTheFailedTileToTheHitLineAndWaitsForATap) {
    enum class Failure { EmptyTap, Missed, Chord };
    struct Case {
        const char* name;
        Failure failure;
    } cases[] = {
        {"a tap on an empty spot", Failure::EmptyTap},
        {"a tile scrolled away", Failure::Missed},
        {"a chord half held", Failure::Chord},
    };
    for (const Case& c : cases) {
        UserProfile* profile = UserProfile::getInstance();
        profile->addGem(1 - profile->getGem());
        SoundManager::getInstance()->resetPlayRecord();
        std::vector<Note> melody = evenMelody(8, 14);
        melody.insert(melody.begin() + 3, Note{50, 30 + 2 * 14 + 2, 5});  // a chord partner for the third tile
        start({melody});
        ASSERT_TRUE(waitForTapState()) << c.name;
        tap(1, pointOn(scene->getExpectedTile()));
        // The second tile by hand, as it reaches the hit line.
        PianoTile* second = scene->getExpectedTile();
        ASSERT_TRUE(stepUntil([&] { return songTime() >= second->getSecond(); }, 120)) << c.name;
        tap(2, pointOn(second));
        PianoTile* failed = scene->getExpectedTile();
        ASSERT_EQ(failed->getLinkedTiles().size(), 1u) << c.name;
        PianoTile* partner = failed->getLinkedTiles().front();

        switch (c.failure) {
            case Failure::EmptyTap:
                tap(3, emptyLaneBeside({failed, partner}));
                break;
            case Failure::Missed:
                ASSERT_TRUE(stepUntil([&] { return failed->isFailed(); }, 200)) << c.name;
                break;
            case Failure::Chord:
                ASSERT_TRUE(stepUntil([&] { return songTime() >= failed->getSecond(); }, 120)) << c.name;
                down(3, pointOn(failed));
                step();
                tap(4, emptyLaneBeside({failed, partner}));
                up(3, pointOn(failed));
                break;
        }
        ASSERT_TRUE(failed->isFailed()) << c.name;
        PopupRevive* offer = waitForOffer();
        ASSERT_NE(offer, nullptr) << c.name;
        const float frozen = songTime();
        step(30);
        EXPECT_EQ(songTime(), frozen) << c.name << ": the board stays frozen under the offer";
        tapNode(offer->getGemButton());
        EXPECT_EQ(popup(), nullptr) << c.name;
        EXPECT_EQ(profile->getGem(), 0) << c.name;

        ASSERT_TRUE(waitForTapState()) << c.name;
        EXPECT_EQ(scene->getExpectedTile(), failed) << c.name;
        EXPECT_NEAR(songTime(), failed->getSecond(), 1e-4f) << c.name;
        EXPECT_NEAR(failed->getPositionY(), PianoTile::_perfectPosY, 0.5f) << c.name;
        for (const PianoTile* t : {failed, partner}) {
            EXPECT_FALSE(t->isFailed()) << c.name;
            EXPECT_FALSE(t->isTouchDown()) << c.name;
            EXPECT_TRUE(t->isVisible()) << c.name;
        }
        std::vector<PianoTile*> tiles = mainTiles();
        for (PianoTile* t = tiles.front(); t != failed; t = t->getNext()) {
            EXPECT_TRUE(t->isDone()) << c.name;
            EXPECT_FALSE(t->isVisible()) << c.name;
        }
        EXPECT_EQ(scene->getStarbar()->getProgress(), 2) << c.name;
        const float waiting = songTime();
        step(30);
        EXPECT_EQ(songTime(), waiting) << c.name << ": the board waits for the tap";
        // What to tap is shown: the tile pulses under a line, both until the tap.
        auto* goOn = scene->getChildByName(PlayScene::kGoOnLineName);
        ASSERT_NE(goOn, nullptr) << c.name;
        EXPECT_GE(goOn->getBoundingBox().getMinY(), failed->getBoundingBox().getMaxY()) << c.name << ": over the tile";
        EXPECT_NE(failed->getChildByName(PlayScene::kGoOnPulseName), nullptr) << c.name;
        tap(5, pointOn(failed));
        step(20);
        EXPECT_EQ(scene->getChildByName(PlayScene::kGoOnLineName), nullptr) << c.name;
        EXPECT_EQ(failed->getChildByName(PlayScene::kGoOnPulseName), nullptr) << c.name;

        // The song goes on from there and ends as any other.
        ASSERT_TRUE(playTheSong()) << c.name;
        const PlayScene::RunSummary& run = PlayScene::lastRun();
        EXPECT_EQ(run.failures, 1) << c.name;
        EXPECT_EQ(run.progress, run.maxProgress) << c.name;
        EXPECT_EQ(run.stars, 3) << c.name;
        AutoPlayer::instance().setEnabled(false);
        engine::Director::getInstance()->end();
    }
}

TEST_F(Completion, TheFirstTileFailedAndRevivedComesBackWithNothingDone) {
    UserProfile::getInstance()->addGem(1);
    // A chord first: one finger on it starts the song without playing it.
    std::vector<Note> melody = evenMelody(6, 14);
    melody.insert(melody.begin() + 1, Note{50, 31, 5});
    start({melody});
    ASSERT_TRUE(waitForTapState());
    PianoTile* first = scene->getExpectedTile();
    ASSERT_EQ(first->getLinkedTiles().size(), 1u);
    down(1, pointOn(first));
    step();
    EXPECT_TRUE(scene->isStarted());
    ASSERT_TRUE(stepUntil([&] { return first->isFailed(); }, 300));
    up(1, pointOn(first));
    PopupRevive* offer = waitForOffer();
    ASSERT_NE(offer, nullptr);
    tapNode(offer->getGemButton());
    ASSERT_TRUE(waitForTapState());
    EXPECT_EQ(scene->getExpectedTile(), first);
    EXPECT_NEAR(songTime(), first->getSecond(), 1e-4f);
    for (PianoTile* t : mainTiles()) EXPECT_FALSE(t->isDone());
    EXPECT_EQ(scene->getStarbar()->getProgress(), 0);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->getLinkedTiles().front()->isVisible());
}

TEST_F(Completion, ClosingTheOfferRecordsTheHighestStarPlayedAndTheScoreSoFar) {
    UserProfile* profile = UserProfile::getInstance();
    const int starsBefore = profile->getStar();
    // Nine tiles: the stars are on the third, the sixth and the ninth.
    start({evenMelody(9, 14)});
    AutoPlayer::instance().setEnabled(true);
    ASSERT_TRUE(botStepUntil([&] { return scene->getStarbar()->getProgress() >= 4; }, 600));
    AutoPlayer::instance().setEnabled(false);
    PianoTile* expected = scene->getExpectedTile();
    tap(3, emptyLaneBeside({expected, expected->getNext()}));
    PopupRevive* offer = waitForOffer();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(scene->getStarCount(), 1);
    const int score = scene->getStarbar()->getScore();
    EXPECT_EQ(score, 4);

    tapNode(offer->getCloseButton());
    EXPECT_TRUE(scene->isGoingToResult());
    EXPECT_EQ(profile->getSongProfileById(songId)->star, 1);
    EXPECT_EQ(profile->getSongProfileById(songId)->point, score);
    EXPECT_EQ(profile->getStar(), starsBefore + 1);
    ResultScene* result = waitForResult();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getResultData().stars, 1);
    EXPECT_EQ(result->getResultData().score, score);
    EXPECT_EQ(clapPlays(), 0);
}

}  // namespace
}  // namespace completion_test
