// The simulated host, frame by frame: answers reach the game only through the main thread's
// queue, the consent form and the test ad sit above whatever scene runs, and links and shares
// are recorded rather than opened.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/main_thread.h"
#include "engine/core/scene.h"
#include "engine/core/view.h"
#include "host/desktop/DesktopHost.h"

using desktop::ConsentConfig;
using desktop::DesktopHost;
using desktop::ServicesConfig;

namespace {

constexpr float kFrame = 1.f / 60.f;

engine::Director* director() { return engine::Director::getInstance(); }

// What the game saw, and on which thread.
struct Seen {
    std::vector<std::string> events;
    bool offMainThread = false;
};

class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        director()->end();
        engine::main_thread::drain();
        director()->setView(engine::View::create("test"));
        director()->runWithScene(engine::Scene::create());
        director()->stepFrame(kFrame);
        mainThread = std::this_thread::get_id();
        HostCallbacks& cb = hostCallbacks();
        auto note = [this](std::string what) {
            if (std::this_thread::get_id() != mainThread) seen.offMainThread = true;
            seen.events.push_back(std::move(what));
        };
        cb.setEeaUser = [note](bool eea) { note(eea ? "eea" : "not eea"); };
        cb.setConsentStatus = [note](bool p) { note(p ? "personalized" : "non-personalized"); };
        cb.onConsentFormError = [note] { note("form error"); };
        cb.onFailedToUpdateConsentInfo = [note] { note("status failed"); };
        cb.onAdFinished = [note](bool rewarded, const std::string& placement) {
            note(placement + (rewarded ? " rewarded" : " skipped"));
        };
    }
    void TearDown() override {
        host.reset();
        hostCallbacks() = HostCallbacks{};
        director()->end();
        engine::main_thread::drain();
    }
    DesktopHost& make(const ServicesConfig& c) {
        host.emplace(c);
        return *host;
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) director()->stepFrame(kFrame);
    }
    static engine::Vec2 centreOf(engine::Node* n) {
        const engine::Size& s = n->getContentSize();
        return n->convertToWorldSpace({s.width * 0.5f, s.height * 0.5f});
    }
    static engine::Node* find(engine::Node* root, const std::string& name) {
        if (!root) return nullptr;
        if (root->getName() == name) return root;
        for (engine::Node* c : root->getChildren()) {
            if (engine::Node* f = find(c, name)) return f;
        }
        return nullptr;
    }
    static void tap(engine::Node* n) {
        engine::Vec2 p = centreOf(n);
        director()->getEventDispatcher()->handleTouchBegin(7, p);
        director()->getEventDispatcher()->handleTouchEnd(7, p);
    }

    std::optional<DesktopHost> host;
    Seen seen;
    std::thread::id mainThread;
};

TEST_F(DesktopHostTest, ConsentStatusComesThroughTheMainThreadQueue) {
    struct Case {
        bool reachable, eea;
        const char* seen;
    } cases[] = {{true, true, "eea"}, {true, false, "not eea"}, {false, true, "status failed"}};
    for (const Case& c : cases) {
        ServicesConfig config;
        config.consent.reachable = c.reachable;
        config.consent.eeaUser = c.eea;
        make(config).updateConsentStatus();
        EXPECT_TRUE(seen.events.empty());  // nothing before the drain
        frames(1);
        EXPECT_EQ(seen.events, std::vector<std::string>{c.seen});
        seen.events.clear();
    }
    EXPECT_FALSE(seen.offMainThread);
}

TEST_F(DesktopHostTest, FormAnswersByItselfWhenTheFileSaysSo) {
    struct Case {
        ConsentConfig::FormAnswer answer;
        const char* seen;
    } cases[] = {{ConsentConfig::FormAnswer::Personalized, "personalized"},
                 {ConsentConfig::FormAnswer::NonPersonalized, "non-personalized"},
                 {ConsentConfig::FormAnswer::Error, "form error"}};
    for (const Case& c : cases) {
        ServicesConfig config;
        config.consent.formAnswer = c.answer;
        config.consent.formSeconds = 0.5;
        DesktopHost& h = make(config);
        h.showConsentForm();
        h.showConsentForm();  // a second show while it is up changes nothing
        frames(1);
        ASSERT_NE(h.overlay(), nullptr);
        EXPECT_EQ(h.overlay()->getParent(), director()->getRunningScene());
        EXPECT_EQ(h.overlay()->getLocalZOrder(), DesktopHost::kOverlayZ);
        frames(28);
        EXPECT_TRUE(h.isFormShowing());
        frames(1);  // 0.5 s of host time: the answer is posted...
        EXPECT_FALSE(h.isFormShowing());
        EXPECT_EQ(h.overlay(), nullptr);
        EXPECT_TRUE(seen.events.empty());
        frames(1);  // ...and seen at the next drain
        EXPECT_EQ(seen.events, std::vector<std::string>{c.seen});
        seen.events.clear();
    }
}

TEST_F(DesktopHostTest, PlayerAnswersWithTheFormsButtonsAndTheSceneBelowGetsNoTouch) {
    DesktopHost& h = make(ServicesConfig{});
    int sceneTouches = 0;
    auto* below = engine::EventListenerTouchOneByOne::create();
    below->onTouchBegan = [&sceneTouches](engine::Touch*, engine::Event*) { return ++sceneTouches, true; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(below, director()->getRunningScene());

    h.showConsentForm();
    frames(120);  // the player takes their time; nothing answers for them
    EXPECT_TRUE(h.isFormShowing());

    // A new scene comes on stage while the form is up: the form follows it.
    director()->replaceScene(engine::Scene::create());
    frames(2);
    ASSERT_NE(h.overlay(), nullptr);
    EXPECT_EQ(h.overlay()->getParent(), director()->getRunningScene());

    engine::Node* no = find(h.overlay(), "consent.nonPersonalized");
    ASSERT_NE(no, nullptr);
    tap(no);
    frames(2);
    EXPECT_EQ(seen.events, std::vector<std::string>{"non-personalized"});
    EXPECT_EQ(sceneTouches, 0);
    EXPECT_NE(h.reportJson().find(R"("answers":["nonPersonalized"])"), std::string::npos) << h.reportJson();
}

TEST_F(DesktopHostTest, UnreachableServiceFailsTheForm) {
    ServicesConfig config;
    config.consent.reachable = false;
    make(config).showConsentForm();
    frames(1);
    EXPECT_EQ(seen.events, std::vector<std::string>{"form error"});
    EXPECT_FALSE(host->isFormShowing());
}

TEST_F(DesktopHostTest, VideoNetworkIsReadyAMomentAfterInitialize) {
    ServicesConfig config;
    config.videoNetwork.readySeconds = 0.5;
    DesktopHost& h = make(config);
    EXPECT_FALSE(h.isAdReady("rewardedVideo"));
    h.initializeAds("game-1");
    frames(29);
    EXPECT_FALSE(h.isAdReady("rewardedVideo"));
    frames(1);
    EXPECT_TRUE(h.isAdReady("rewardedVideo"));
    EXPECT_TRUE(h.isAdReady("video"));
    EXPECT_FALSE(h.isAdReady(""));

    ServicesConfig empty;
    empty.videoNetwork.fill = false;
    DesktopHost& dry = make(empty);
    dry.initializeAds("game-1");
    frames(600);
    EXPECT_FALSE(dry.isAdReady("rewardedVideo"));
    dry.showAds("rewardedVideo");
    EXPECT_FALSE(dry.isAdShowing());
}

TEST_F(DesktopHostTest, FinishedAdIsReportedFromAnotherThreadAndSeenAfterTheDrain) {
    ServicesConfig config;
    config.videoNetwork.readySeconds = 0;
    config.videoNetwork.showSeconds = 1.0;
    DesktopHost& h = make(config);
    h.initializeAds("game-1");
    frames(1);
    ASSERT_TRUE(h.isAdReady("rewardedVideo"));

    h.showAds("rewardedVideo");
    EXPECT_FALSE(h.isAdReady("rewardedVideo"));  // one ad at a time
    frames(1);
    ASSERT_NE(h.overlay(), nullptr);
    EXPECT_NE(find(h.overlay(), "ad.skip"), nullptr);
    frames(58);
    EXPECT_TRUE(h.isAdShowing());
    frames(1);  // 1 s: the ad ends, the report is queued for the main thread
    EXPECT_FALSE(h.isAdShowing());
    EXPECT_EQ(engine::main_thread::pending(), 1);
    EXPECT_TRUE(seen.events.empty());
    engine::main_thread::drain();
    EXPECT_EQ(seen.events, std::vector<std::string>{"rewardedVideo rewarded"});
    EXPECT_FALSE(seen.offMainThread);
    EXPECT_TRUE(h.isAdReady("rewardedVideo"));  // readySeconds 0: the next one is loaded

    // Closing early is not rewarded.
    h.showAds("video");
    frames(10);
    tap(find(h.overlay(), "ad.skip"));
    frames(2);
    EXPECT_EQ(seen.events.back(), "video skipped");
    EXPECT_NE(h.reportJson().find(R"("shown":["rewardedVideo","video"])"), std::string::npos) << h.reportJson();
}

TEST_F(DesktopHostTest, LinksAndSharesAreRecordedWithoutARun) {
    DesktopHost& h = make(ServicesConfig{});
    EXPECT_TRUE(h.openUrl("https://play.google.com/store/apps/details?id=com.pellaro.piano"));
    // The opener runs a program: anything but a web page is refused.
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "--help", ""}) {
        EXPECT_FALSE(h.openUrl(url)) << url;
    }
    EXPECT_EQ(h.openedUrls(), std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.pellaro.piano"});
    h.share();
    ASSERT_EQ(h.sharedTexts().size(), 1u);
    EXPECT_NE(h.sharedTexts()[0].find("id=com.pellaro.piano"), std::string::npos);
}

}  // namespace
