// Scene switching through BaseScene, the deferred build stages and the clear colour, driven
// frame by frame at 1/60 s.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/BaseScene.h"
#include "audio/SoundManager.h"
#include "support/audio_test.h"
#include "engine/core/director.h"
#include "engine/core/view.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

std::vector<std::string>& log() {
    static std::vector<std::string> entries;
    return entries;
}

engine::Director* director() { return engine::Director::getInstance(); }

std::string at(const std::string& what) { return what + "@" + std::to_string(director()->getTotalFrames()); }

class CountedSound : public BaseScene::ClickSound {
public:
    explicit CountedSound(int* deleted) : deleted_(deleted) {}
    ~CountedSound() override { ++*deleted_; }

private:
    int* deleted_;
};

// A scene that builds its content in the two stages and logs its lifecycle.
class StagedScene : public BaseScene {
public:
    static StagedScene* create(const std::string& name) {
        StagedScene* scene = engine::createRef<StagedScene>();
        if (scene) scene->setName(name);
        return scene;
    }
    ~StagedScene() override { log().push_back(getName() + ".deleted"); }

    void initState1() override {
        log().push_back(at(getName() + ".state1"));
        board = engine::Node::create();
        addChild(board);
    }
    void initState2() override {
        log().push_back(at(getName() + ".state2"));
        if (board) board->setName("board");  // relies on the first stage's work
    }
    void onEnter() override {
        BaseScene::onEnter();
        log().push_back(at(getName() + ".enter"));
    }
    void onEnterTransitionDidFinish() override {
        BaseScene::onEnterTransitionDidFinish();
        log().push_back(at(getName() + ".entered"));
    }
    void addSound(int* deleted) { _clickSounds.push_back(std::make_unique<CountedSound>(deleted)); }

    engine::Node* board = nullptr;
};

class BaseSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        director()->end();
        director()->setView(engine::View::create("test"));
        log().clear();
    }
    void TearDown() override { director()->end(); }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) director()->stepFrame(kFrame);
    }
    static StagedScene* running() { return dynamic_cast<StagedScene*>(director()->getRunningScene()); }
    static std::string runningName() { return running() ? running()->getName() : "-"; }
    // The colour drawn over the scenes: the last quad of the frame.
    static engine::Color4B overlay() {
        const auto& v = director()->drawList().vertices;
        return v.empty() ? engine::Color4B(0, 0, 0, 0) : v.back().color;
    }
    static void start(const std::string& name) {
        director()->runWithScene(StagedScene::create(name));
        frames(1);
        log().clear();
    }
};

TEST_F(BaseSceneTest, ReplaceWithoutTransitionSwitchesOnTheNextFrame) {
    start("a");
    BaseScene::replaceScene(StagedScene::create("b"), false);
    frames(1);
    EXPECT_EQ(runningName(), "b");
    EXPECT_FALSE(director()->isInTransition());
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
    frames(1);
    EXPECT_EQ(log(), (std::vector<std::string>{"a.deleted", "b.enter@2", "b.entered@2"}));
}

TEST_F(BaseSceneTest, ReplaceWithTransitionFadesThroughWhiteInHalfASecond) {
    start("a");
    BaseScene::replaceScene(StagedScene::create("b"), true);

    frames(1);  // the fade starts on the old scene
    EXPECT_TRUE(director()->isInTransition());
    EXPECT_EQ(runningName(), "a");

    frames(7);  // 7 frames in: the old scene under a growing white
    EXPECT_EQ(runningName(), "a");
    engine::Color4B mid = overlay();
    EXPECT_EQ(engine::Color4B(mid.r, mid.g, mid.b, 255), engine::Color4B(255, 255, 255, 255));
    EXPECT_NEAR(mid.a, 255.0 * 7 / 15, 2.0);

    frames(8);  // 0.25 s: the new scene comes in under full white
    EXPECT_EQ(runningName(), "b");
    EXPECT_GE(overlay().a, 250);

    frames(14);  // 0.483 s: still fading out
    EXPECT_TRUE(director()->isInTransition());
    frames(1);  // 0.5 s: done
    EXPECT_FALSE(director()->isInTransition());
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
    EXPECT_EQ(log(), (std::vector<std::string>{"a.deleted", "b.enter@17", "b.entered@32"}));
}

TEST_F(BaseSceneTest, PushAndPopKeepTheSceneBelow) {
    start("a");
    BaseScene::pushScene(StagedScene::create("b"), true);
    frames(31);
    EXPECT_EQ(runningName(), "b");
    EXPECT_EQ(director()->getSceneStackSize(), 2u);

    BaseScene::popScene();
    frames(1);
    EXPECT_EQ(runningName(), "a");
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
}

TEST_F(BaseSceneTest, AScenePlaysItsSoundsOnlyWhileItIsThere) {
    test_support::AudioScratch audio;
    audio.add("loop.wav", test_support::flatWav(1.0, 1000));
    audio.add("other.wav", test_support::flatWav(3.0, 3000));
    SoundManager* sounds = SoundManager::getInstance();
    start("a");
    sounds->play2d("loop.wav", true);
    // A scene pushed over it does not end it: its loop goes on.
    BaseScene::pushScene(StagedScene::create("b"), false);
    frames(2);
    sounds->play2d("other.wav");
    EXPECT_NEAR(test_support::listen(), 4000, 1.0);
    BaseScene::popScene();
    frames(2);
    EXPECT_NEAR(test_support::listen(), 1000, 1.0) << "b's sound stops as b goes";
    // Replaced, the scene goes for good, and its loop with it.
    BaseScene::replaceScene(StagedScene::create("c"), false);
    frames(2);
    EXPECT_EQ(test_support::listen(), 0.0);
    EXPECT_FALSE(sounds->isPlaying("loop.wav"));
    SoundManager::destroyInstance();
}

TEST_F(BaseSceneTest, PopToRootAndReplayLeavesOnlyTheNewScene) {
    start("root");
    BaseScene::pushScene(StagedScene::create("second"), false);
    frames(1);
    BaseScene::pushScene(StagedScene::create("third"), false);
    frames(1);
    ASSERT_EQ(director()->getSceneStackSize(), 3u);

    for (bool transition : {false, true}) {
        SCOPED_TRACE(transition ? "with fade" : "at once");
        BaseScene::popToRootSceneAndReplay(StagedScene::create("new"), transition);
        frames(32);
        ASSERT_EQ(director()->getSceneStackSize(), 1u);
        EXPECT_EQ(director()->getSceneStack().front(), director()->getRunningScene());
        EXPECT_EQ(runningName(), "new");
        if (!transition) {
            // Every dropped scene is gone, not only hidden.
            for (const char* gone : {"root.deleted", "second.deleted", "third.deleted"}) {
                EXPECT_NE(std::find(log().begin(), log().end(), gone), log().end()) << gone;
            }
        }
    }
}

TEST_F(BaseSceneTest, SwitcherRunsBothStagesBeforeTheSceneIsShown) {
    start("a");
    // As the ad transition does: the first stage now, the second some frames later, then the
    // switch; the scene must be complete when it comes on stage.
    StagedScene* next = StagedScene::create("b");
    next->retain();
    next->initState1();
    frames(6);
    next->initState2();
    frames(3);
    BaseScene::replaceScene(next, true);
    next->release();
    frames(31);

    ASSERT_EQ(running(), next);
    EXPECT_NE(next->getChildByName("board"), nullptr);
    EXPECT_EQ(log(), (std::vector<std::string>{"b.state1@1", "b.state2@7", "a.deleted", "b.enter@26", "b.entered@41"}));
}

TEST_F(BaseSceneTest, NullSceneIsIgnored) {
    start("a");
    BaseScene::replaceScene(nullptr, true);
    BaseScene::pushScene(nullptr, false);
    frames(2);
    EXPECT_EQ(runningName(), "a");
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
}

TEST_F(BaseSceneTest, ClickSoundsAreOwnedByTheScene) {
    int deleted = 0;
    StagedScene* scene = StagedScene::create("a");
    scene->retain();
    scene->addSound(&deleted);
    scene->addSound(&deleted);
    scene->loadSfx();
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(scene->clickSoundCount(), 0u);
    scene->addSound(&deleted);
    EXPECT_EQ(scene->clickSoundCursor(), -1);
    scene->release();
    engine::AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(deleted, 3);
}

TEST_F(BaseSceneTest, BackgroundSetsTheClearColour) {
    StagedScene* scene = StagedScene::create("a");
    scene->createBackground();
    EXPECT_EQ(director()->getClearColor(), engine::Color4B(135, 206, 250, 255));
    scene->createBackground(Color4F{1.f, 0.5f, 0.f, 1.f});
    EXPECT_EQ(director()->getClearColor(), engine::Color4B(255, 128, 0, 255));
    scene->createBackground(Color4F{2.f, -1.f, 0.f, 0.5f});  // out of range: clamped, not wrapped
    EXPECT_EQ(director()->getClearColor(), engine::Color4B(255, 0, 0, 128));
}

}  // namespace
