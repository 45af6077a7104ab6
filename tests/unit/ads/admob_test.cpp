// The AdMob module's state machines, stepped frame by frame over the SDK's test double.
#include <gtest/gtest.h>

#include "services_fixture.h"

namespace services_test {
namespace {

// --- back-off -----------------------------------------------------------------------------------

struct BackoffCase {
    const char* name;
    Op failing;   // the load that keeps failing
    // Banners and interstitials begin a new attempt with Initialize, while video repeats the load
    // itself, so there both operations are the same.
    Op restart;   // the call that starts the next attempt
    // Reads the format's own retry state: the failures so far and the seconds to wait.
    std::function<firebase::Admob::RetryPair(firebase::Admob*)> pair;
    std::vector<float> waits;  // after failure 1, 2, ...
};

// The parameter is an index into backoffCases().
class AdmobBackoff : public ServicesTest, public ::testing::WithParamInterface<int> {};

const std::vector<BackoffCase>& backoffCases() {
    // Waits grow by a fixed step per failure up to 300 s: 30 s for banner and interstitial, where
    // failure 3 waits 90 and failure 10 reaches 300, and 60 s for video, which gets there at
    // failure 5. The last entry of each row repeats 300 to show that the cap holds.
    static const std::vector<BackoffCase> cases = {
        {"banner", Op::BannerLoad, Op::BannerInitialize, [](firebase::Admob* a) { return a->bannerRetry(); },
         {30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 300}},
        {"interstitial", Op::InterstitialLoad, Op::InterstitialInitialize,
         [](firebase::Admob* a) { return a->interstitialRetry(); },
         {30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 300}},
        {"video", Op::VideoLoad, Op::VideoLoad, [](firebase::Admob* a) { return a->videoRetry(); },
         {60, 120, 180, 240, 300, 300}},
    };
    return cases;
}

TEST_P(AdmobBackoff, EachFailedLoadWaitsLongerUpToFiveMinutes) {
    const BackoffCase& c = backoffCases()[GetParam()];
    SCOPED_TRACE(c.name);
    // The reply stays set for the whole test, so each new attempt fails too.
    fake_->setReply(c.failing, {sdk::FutureStatus::Complete, sdk::ads::kErrorNoFill});
    firebase::Admob* a = startAdmob();

    for (std::size_t n = 1; n <= c.waits.size(); ++n) {
        SCOPED_TRACE("failure " + std::to_string(n));
        // stepUntil gives the simulated seconds it took; a negative result means the condition was
        // not met.
        ASSERT_GE(stepUntil([&] { return c.pair(a).count == static_cast<int>(n); }), 0.0);
        EXPECT_FLOAT_EQ(c.pair(a).seconds, c.waits[n - 1]);
        // Nothing is tried again before the wait is over; then the next attempt starts.
        int restarts = fake_->calls(c.restart);
        double waited = stepUntil([&] { return fake_->calls(c.restart) > restarts; });
        EXPECT_GE(waited, c.waits[n - 1]);
        // Time moves in whole frames, so the attempt may start slightly late: two frames of slack
        // are allowed, none on the early side.
        EXPECT_LE(waited, c.waits[n - 1] + 2 * kDt);
    }
}

// Range(0, 3) yields 0, 1 and 2, one for each row of backoffCases(). A new row is not run until
// the end is raised.
INSTANTIATE_TEST_SUITE_P(Formats, AdmobBackoff, ::testing::Range(0, 3),
                         [](const auto& info) { return std::string(backoffCases()[info.param].name); });

TEST_F(ServicesTest, ALoadedInterstitialResetsTheBackoff) {
    fake_->setReply(Op::InterstitialLoad, {sdk::FutureStatus::Complete, sdk::ads::kErrorNetworkError});
    // Empty banner and video ids leave only the interstitial running.
    firebase::Admob* a = startAdmob("", "inter-unit", "");
    ASSERT_GE(stepUntil([&] { return a->interstitialRetry().count == 3; }), 0.0);
    // An empty reply stands for success, so the attempt after the third wait loads.
    fake_->setReply(Op::InterstitialLoad, {});
    ASSERT_GE(stepUntil([&] { return a->isInterstitialReady(); }), 0.0);
    EXPECT_EQ(a->interstitialRetry().count, 0);
    // A success puts back the quarter-second starting delay as well as the count.
    EXPECT_FLOAT_EQ(a->interstitialRetry().seconds, 0.25f);
}

// --- configuration ------------------------------------------------------------------------------

TEST_F(ServicesTest, AnAdClientThatFailsToStartLeavesEveryFormatOff) {
    fake_->adClientResult = sdk::ads::kErrorInternalError;
    firebase::Admob* a = startAdmob();
    // The condition is never true, so this simply runs 5 simulated seconds, far beyond the quarter
    // second after which loading would start.
    stepUntil([] { return false; }, 5.0);
    EXPECT_EQ(fake_->calls(Op::BannerInitialize), 0);
    EXPECT_EQ(fake_->calls(Op::InterstitialInitialize), 0);
    EXPECT_EQ(fake_->calls(Op::VideoInitialize), 0);
    EXPECT_FALSE(a->isInterstitialReady());
    EXPECT_FALSE(a->isVideoReady());
}

TEST_F(ServicesTest, AnEmptyInterstitialIdTurnsOnlyInterstitialsOff) {
    firebase::Admob* a = startAdmob("banner-unit", "", "video-unit");
    stepUntil([] { return false; }, 5.0);
    EXPECT_EQ(fake_->calls(Op::InterstitialInitialize), 0);
    EXPECT_TRUE(a->isBannerReady());
    EXPECT_TRUE(a->isVideoReady());
    EXPECT_EQ(fake_->adClientAppId(), "app-id");
}

TEST_F(ServicesTest, LoadingStartsAQuarterSecondAfterInit) {
    startAdmob("", "inter-unit", "");
    // 0.2 s is still short of the 0.25 s delay. The next step brings the total to 0.3 s, and one
    // more short frame lets the load begin.
    step(0.2f);
    EXPECT_EQ(fake_->calls(Op::InterstitialInitialize), 0);
    step(0.1f);
    step(0.01f);
    EXPECT_EQ(fake_->calls(Op::InterstitialInitialize), 1);
}

// --- ad requests --------------------------------------------------------------------------------

struct RequestCase {
    int age;
    bool personalized;
    int birthYear;
    // Whether the request must carry the "npa" extra, which is the opposite of personalized.
    bool npa;
};

TEST_F(ServicesTest, EveryAdRequestCarriesTheBirthYearAndTheConsent) {
    // The expected years count back from 2019: 2019 - 12 = 2007 and 2019 - 5 = 2014. Age 0 gives
    // 2001, the same as an age of 18.
    const RequestCase cases[] = {
        {12, true, 2007, false},
        {0, true, 2001, false},
        {5, false, 2014, true},
        {0, false, 2001, true},
    };
    for (const RequestCase& c : cases) {
        SCOPED_TRACE("age " + std::to_string(c.age) + (c.personalized ? " personalised" : " non-personalised"));
        // Consent outlives the Firebase instance, so it is reset for each case; the personalised
        // cases rely on the default.
        Consent::reset();
        if (!c.personalized) Consent::setPersonalizedAd(false);
        firebase::Admob* a = admob();
        a->setAge(c.age);
        a->setKeywords({"game", "piano"});
        a->addTestDevices("0123456789abcdef0123456789abcdef");
        sdk::ads::AdRequest r = a->createAdRequest();
        EXPECT_EQ(r.birthdayDay, 1);
        EXPECT_EQ(r.birthdayMonth, 1);
        EXPECT_EQ(r.birthdayYear, c.birthYear);
        EXPECT_EQ(r.extras.count("npa") == 1, c.npa);
        if (c.npa) {
            EXPECT_EQ(r.extras.at("npa"), "1");
        }
        EXPECT_EQ(r.keywords, (std::vector<std::string>{"game", "piano"}));
        // A new instance per case keeps the age, keywords and test devices from carrying over.
        firebase::Firebase::destroyInstance();
        firebase::Firebase::instance();
    }
}

TEST_F(ServicesTest, TheRequestSentToTheNetworkIsTheOneBuiltFromTheStoredState) {
    Consent::setPersonalizedAd(false);
    firebase::Admob* a = admob();
    a->setAge(12);
    startAdmob("", "", "video-unit");
    ASSERT_GE(stepUntil([&] { return fake_->calls(Op::VideoLoad) == 1; }), 0.0);
    EXPECT_EQ(fake_->lastVideoUnitId(), "video-unit");
    EXPECT_EQ(fake_->lastRequest().birthdayYear, 2007);
    EXPECT_EQ(fake_->lastRequest().extras.at("npa"), "1");
}

// --- interstitial -------------------------------------------------------------------------------

TEST_F(ServicesTest, AClosedInterstitialCallsBackOnceAndTheNextOneLoads) {
    firebase::Admob* a = startAdmob("", "inter-unit", "");
    ASSERT_GE(stepUntil([&] { return a->isInterstitialReady(); }), 0.0);
    a->showInterstitial();
    // Readiness ends with the show call itself, before any frame is stepped.
    EXPECT_FALSE(a->isInterstitialReady());
    step();
    step();
    EXPECT_EQ(interstitialsClosed_, 0);
    ASSERT_TRUE(fake_->closeInterstitial());
    // The close reaches the game's callback on the next frame, not inside closeInterstitial().
    step();
    EXPECT_EQ(interstitialsClosed_, 1);
    EXPECT_EQ(fake_->liveInterstitials(), 0);  // the shown ad is dropped
    ASSERT_GE(stepUntil([&] { return a->isInterstitialReady(); }, 5.0), 0.0);
    // One call for the ad that was shown and one for its replacement.
    EXPECT_EQ(fake_->calls(Op::InterstitialInitialize), 2);
    EXPECT_EQ(interstitialsClosed_, 1);
}

TEST_F(ServicesTest, PendingResultsAreLookedAtAgainEachFrame) {
    fake_->setReply(Op::InterstitialInitialize, {sdk::FutureStatus::Pending});
    firebase::Admob* a = startAdmob("", "inter-unit", "");
    stepUntil([] { return false; }, 3.0);
    // Many frames pass while the result is pending, yet the operation is started only once and the
    // load does not begin.
    EXPECT_EQ(fake_->calls(Op::InterstitialInitialize), 1);
    EXPECT_EQ(fake_->calls(Op::InterstitialLoad), 0);
    ASSERT_TRUE(fake_->complete(Op::InterstitialInitialize));
    ASSERT_GE(stepUntil([&] { return a->isInterstitialReady(); }, 2.0), 0.0);
    EXPECT_EQ(fake_->calls(Op::InterstitialInitialize), 1);
}

// --- rewarded video -----------------------------------------------------------------------------

TEST_F(ServicesTest, AVideoEndsWithExactlyOneCallback) {
    struct Case {
        bool watched;
        // finishVideo() below is handed 10 coins in both rounds, so the empty result for an early
        // close shows that the reward is withheld.
        VideoResult expected;
    } cases[] = {{false, {false, 0.f, ""}}, {true, {true, 10.f, "coins"}}};
    firebase::Admob* a = startAdmob("", "", "video-unit");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.watched ? "watched" : "closed early");
        videoResults_.clear();
        ASSERT_GE(stepUntil([&] { return a->isVideoReady(); }, 5.0), 0.0);
        a->showVideo();
        a->showVideo();  // a second call while showing does nothing
        // The fake's count runs over both rounds: 1 after the first video, 2 after the second. A
        // repeated show that got through would add one more.
        EXPECT_EQ(fake_->calls(Op::VideoShow), c.watched ? 2 : 1);
        step();
        ASSERT_TRUE(fake_->finishVideo(c.watched, {10.f, "coins"}));
        // Two extra seconds give a duplicate callback time to turn up.
        stepUntil([] { return false; }, 2.0);
        ASSERT_EQ(videoResults_.size(), 1u);
        EXPECT_EQ(videoResults_[0], c.expected);
    }
}

TEST_F(ServicesTest, AVideoThatFailsToShowEndsUnrewardedAndTheNextLoadsAfterTheBackoff) {
    fake_->setReply(Op::VideoShow, {sdk::FutureStatus::Complete, sdk::ads::kErrorInternalError});
    firebase::Admob* a = startAdmob("", "", "video-unit");
    ASSERT_GE(stepUntil([&] { return a->isVideoReady(); }, 5.0), 0.0);
    a->showVideo();
    step();
    ASSERT_EQ(videoResults_.size(), 1u);
    EXPECT_EQ(videoResults_[0], (VideoResult{false, 0.f, ""}));
    // A failed show counts as a failure like a failed load, so the next video waits the first
    // video step of 60 s.
    EXPECT_EQ(a->videoRetry().count, 1);
    fake_->setReply(Op::VideoShow, {});
    double waited = stepUntil([&] { return a->isVideoReady(); });
    EXPECT_GE(waited, 60.0);
    // The second above the 60 s wait leaves room for the load to finish.
    EXPECT_LE(waited, 61.0);
    a->showVideo();
    step();
    ASSERT_TRUE(fake_->finishVideo(true, {3.f, "gems"}));
    stepUntil([] { return false; }, 1.0);
    // The results are not cleared here, so the rewarded video is the second entry.
    ASSERT_EQ(videoResults_.size(), 2u);
    EXPECT_EQ(videoResults_[1], (VideoResult{true, 3.f, "gems"}));
}

TEST_F(ServicesTest, PauseAndResumeReachTheVideoClientOnlyWhenAVideoIdIsSet) {
    startAdmob("banner-unit", "inter-unit", "");
    firebase::Firebase::instance()->pause();
    firebase::Firebase::instance()->resume();
    EXPECT_EQ(fake_->videoPauses(), 0);
    // Starts over with a new module, this time with a video id; the pause count was still 0, so
    // the 1 below belongs to it.
    firebase::Firebase::destroyInstance();
    startAdmob("", "", "video-unit");
    firebase::Firebase::instance()->pause();
    firebase::Firebase::instance()->resume();
    EXPECT_EQ(fake_->videoPauses(), 1);
    EXPECT_EQ(fake_->videoResumes(), 1);
}

TEST_F(ServicesTest, DestroyingTheModuleReleasesEveryFormat) {
    firebase::Admob* a = startAdmob();
    // All three formats must be loaded first, or the checks after the teardown would prove
    // nothing.
    ASSERT_GE(stepUntil([&] { return a->isBannerReady() && a->isInterstitialReady() && a->isVideoReady(); }, 5.0), 0.0);
    EXPECT_EQ(fake_->liveBanners(), 1);
    // The module goes with the instance, so from here on only the fake is asked, not `a`.
    firebase::Firebase::destroyInstance();
    EXPECT_EQ(fake_->liveBanners(), 0);
    EXPECT_EQ(fake_->liveInterstitials(), 0);
    EXPECT_FALSE(fake_->videoListenerAttached());
    EXPECT_TRUE(fake_->videoDestroyed());
    EXPECT_TRUE(fake_->adClientTerminated());
}

}  // namespace
}  // namespace services_test
