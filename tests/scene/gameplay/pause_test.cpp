// The pause panel and the count-in on the real play scene.
#include "gameplay/PausePanel.h"
#include "play_fixture.h"

namespace gameplay_test {
namespace {

using Pause = PlayFixture;

TEST_F(Pause, TheCountInHoldsTheBoardForThreeSecondsAndTheBackKeyGoesBackToThePanel) {
    start({evenMelody(12, 15)});
    ASSERT_TRUE(waitForTapState());
    tap(1, pointOn(scene->getExpectedTile()));
    step(10);
    ASSERT_TRUE(scene->canPause());
    scene->pauseSong();
    ASSERT_NE(scene->getChildByName(PausePanel::kName), nullptr);
    const float paused = songTime();
    step(120);
    EXPECT_EQ(songTime(), paused);

    scene->resumeSong();
    EXPECT_EQ(scene->getChildByName(PausePanel::kName), nullptr);
    auto* count = dynamic_cast<engine::Label*>(scene->getChildByName(PlayScene::kCountInName));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), "3");
    // Touches wait for the count too: the expected tile is not taken.
    PianoTile* expected = scene->getExpectedTile();
    down(2, pointOn(expected));
    EXPECT_FALSE(expected->isTouchDown());
    up(2, pointOn(expected));
    step(65);
    EXPECT_EQ(count->getString(), "2");
    // The back key during the count brings the panel back; the count starts over on resume.
    EXPECT_TRUE(scene->onBack());
    EXPECT_TRUE(scene->isPaused());
    EXPECT_EQ(scene->getChildByName(PlayScene::kCountInName), nullptr);
    EXPECT_TRUE(scene->onBack());
    EXPECT_TRUE(scene->isCountingIn());
    step(175);
    EXPECT_EQ(songTime(), paused) << "still counting";
    step(10);
    EXPECT_FALSE(scene->isCountingIn());
    EXPECT_GT(songTime(), paused) << "the board moves on after 3-2-1";
}

TEST_F(Pause, LosingTheFocusOpensThePanelAndNothingPausesUnderTheReviveOffer) {
    start({evenMelody(12, 15)});
    ASSERT_TRUE(waitForTapState());
    scene->onFocusLost();
    EXPECT_TRUE(scene->isPaused());
    scene->onFocusGained();
    EXPECT_TRUE(scene->isPaused()) << "the panel waits for the player";
    scene->resumeSong();
    ASSERT_TRUE(stepUntil([&] { return !scene->isCountingIn(); }, 200));

    tap(1, pointOn(scene->getExpectedTile()));
    ASSERT_TRUE(stepUntil([&] { return scene->getChildByName("revivePopup") != nullptr; }, 400));
    EXPECT_FALSE(scene->canPause());
    scene->onFocusLost();
    EXPECT_FALSE(scene->isPaused());
}

TEST_F(Pause, RestartWithoutEnergySaysSoAndThePanelStillAnswers) {
    UserProfile* profile = UserProfile::getInstance();
    const int energy = profile->getEnergy();
    profile->addEnergy(-energy);
    start({evenMelody(12, 15)});
    ASSERT_TRUE(waitForTapState());
    scene->pauseSong();
    auto* panel = dynamic_cast<PausePanel*>(scene->getChildByName(PausePanel::kName));
    ASSERT_NE(panel, nullptr);
    step(30);  // slid in
    auto press = [&](const char* name) {
        engine::Node* button = panel->getPanel()->getChildByName(name);
        ASSERT_NE(button, nullptr) << name;
        const engine::Size size = button->getContentSize();
        tap(5, button->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f)));
    };
    press("pause.restart");
    step();
    EXPECT_EQ(profile->getEnergy(), 0);
    EXPECT_TRUE(scene->isPaused());
    EXPECT_FALSE(engine::Director::getInstance()->isInTransition()) << "no new run without energy";
    // The message over the panel is dismissed; the panel's Resume still answers.
    std::vector<engine::Node*> over;
    for (engine::Node* child : scene->getChildren())
        if (child->getLocalZOrder() > PlayScene::kPopupZ) over.push_back(child);
    EXPECT_FALSE(over.empty()) << "the player is told there is no energy";
    for (engine::Node* child : over) child->removeFromParent();
    step();
    press("pause.resume");
    EXPECT_TRUE(scene->isCountingIn());
    profile->addEnergy(energy);
}

}  // namespace
}  // namespace gameplay_test
