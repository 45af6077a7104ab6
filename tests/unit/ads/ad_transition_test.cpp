// The ad transition cover: the next scene's two build stages, the interstitial in the middle,
// and the switch, frame by frame on the director with the host's ad network faked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/SceneAdTransition.h"
#include "ads/UnityAdsImp.h"
#include "engine/core/director.h"
#include "engine/core/view.h"
#include "startup/StartServices.h"
#include "support/fake_host.h"

namespace {

// Records its build stages and whether the cover had switched to it by then.
class NextScene : public BaseScene {
public:
    static NextScene* create() { return engine::createRef<NextScene>(); }
    // An entry is "1" before the switch and "1 on stage" after it, so one comparison with {"1",
    // "2"} checks the order, the count and the timing of both stages.
    void initState1() override { stages.push_back(std::string("1") + (onStage() ? " on stage" : "")); }
    void initState2() override { stages.push_back(std::string("2") + (onStage() ? " on stage" : "")); }
    bool onStage() const { return engine::Director::getInstance()->getRunningScene() == this; }
    std::vector<std::string> stages;
};

class AdTransitionTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override {
        // The director and the ad classes keep process-wide state, so what an earlier test left is
        // cleared before the new host and network go in.
        director()->end();
        director()->setView(engine::View::create("test"));
        UnityAdsImp::reset();
        AdsManager::destroyInstance();
        AdsManager::resetCounters();
        host_ = test_support::FakeHost::install();
        addAdNetworks("U");
        // ASecondTransitionWithinThePeriodShowsOnlyTheCover depends on this period still running
        // when its second cover comes up.
        AdsManager::getInstance()->setPeriodInterstitial(500.f);
        // A plain scene for the cover to replace.
        director()->runWithScene(engine::Scene::create());
        frames(2);
    }
    void TearDown() override {
        AdsManager::destroyInstance();
        UnityAdsImp::reset();
        // Drops the fake, which the installation owns, so host_ must not be used after this.
        HostBridge::install(nullptr);
        director()->end();
    }

    static engine::Director* director() { return engine::Director::getInstance(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) director()->stepFrame(kFrame);
    }
    // Frames until `next` is on stage with no fade running; -1 after 10 s.
    static int framesUntilShown(engine::Scene* next) {
        // 600 frames of 1/60 s make the 10 s. The check comes before the step, so a scene already
        // shown gives 0, and callers test for >= 0.
        for (int i = 0; i < 600; ++i) {
            if (director()->getRunningScene() == next && !director()->isInTransition()) return i;
            director()->stepFrame(kFrame);
        }
        return -1;
    }
    // Starts a transition to a new scene the way the game's callers do.
    NextScene* transition(bool showAd) {
        NextScene* next = NextScene::create();
        // The cover is kept so that a test can tell it from the next scene while it is running.
        cover_ = SceneAdTransition::createReplaceScene(next, showAd);
        BaseScene::replaceScene(cover_, true);
        return next;
    }

    test_support::FakeHost* host_ = nullptr;
    SceneAdTransition* cover_ = nullptr;
};

const std::vector<std::string> kBothStagesBeforeTheSwitch = {"1", "2"};

TEST_F(AdTransitionTest, WithoutAnAdTheCoverMakesNoAdQueryAndSwitchesAfterItsTime) {
    // The ad is ready on purpose: that nothing is shown must then come from showAd being false,
    // not from a network with nothing to offer.
    host_->ready[UnityAdsImp::PLACEMENT_VIDEO] = true;
    NextScene* next = transition(false);
    ASSERT_GE(framesUntilShown(next), 0);
    EXPECT_EQ(next->stages, kBothStagesBeforeTheSwitch);
    EXPECT_EQ(host_->readyQueries, 0);
    EXPECT_TRUE(host_->shown.empty());
}

TEST_F(AdTransitionTest, WithNoAdReadyTheCoverGoesOn) {
    NextScene* next = transition(true);
    ASSERT_GE(framesUntilShown(next), 0);
    EXPECT_EQ(next->stages, kBothStagesBeforeTheSwitch);
    // The fake answers false for a placement missing from its map. The query count proves that the
    // cover did ask and went on after the refusal.
    EXPECT_GT(host_->readyQueries, 0);
    EXPECT_TRUE(host_->shown.empty());
}

TEST_F(AdTransitionTest, AnInterstitialHoldsTheCoverUntilItCloses) {
    host_->ready[UnityAdsImp::PLACEMENT_VIDEO] = true;
    NextScene* next = transition(true);
    // Steps up to 120 frames (2 s) and stops at the first ad shown, so the checks below see the
    // moment it opens: stage 1 built, stage 2 not yet.
    for (int i = 0; i < 120 && host_->shown.empty(); ++i) frames(1);
    ASSERT_EQ(host_->shown, std::vector<std::string>{UnityAdsImp::PLACEMENT_VIDEO});
    EXPECT_EQ(next->stages, std::vector<std::string>{"1"});

    frames(300);  // the ad is up: the cover waits, stage 2 waits
    EXPECT_EQ(director()->getRunningScene(), cover_);
    EXPECT_EQ(next->stages, std::vector<std::string>{"1"});

    // The fake never closes an ad by itself, so the test reports the end in the host's place. Only
    // then may stage 2 and the switch follow.
    UnityAdsImp::onAdFinished(false, UnityAdsImp::PLACEMENT_VIDEO);
    ASSERT_GE(framesUntilShown(next), 0);
    EXPECT_EQ(next->stages, kBothStagesBeforeTheSwitch);
    EXPECT_FALSE(UnityAdsImp::onInterstitialFinishedCallback);  // the cover let go of it
    EXPECT_EQ(AdsManager::counters().interstitialsShown, 1);
}

TEST_F(AdTransitionTest, ASecondTransitionWithinThePeriodShowsOnlyTheCover) {
    host_->ready[UnityAdsImp::PLACEMENT_VIDEO] = true;
    NextScene* first = transition(true);
    for (int i = 0; i < 120 && host_->shown.empty(); ++i) frames(1);
    UnityAdsImp::onAdFinished(false, UnityAdsImp::PLACEMENT_VIDEO);
    ASSERT_GE(framesUntilShown(first), 0);

    // The network still reports an ad ready, so only the period can hold the second one back. The
    // totals below span both transitions and stay at 1.
    NextScene* second = transition(true);
    ASSERT_GE(framesUntilShown(second), 0);
    EXPECT_EQ(second->stages, kBothStagesBeforeTheSwitch);
    EXPECT_EQ(host_->shown.size(), 1u);
    EXPECT_EQ(AdsManager::counters().interstitialsShown, 1);
}

}  // namespace
