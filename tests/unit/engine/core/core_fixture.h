// Shared by the engine-core tests: a director reset around every case, a fixed frame step, and a
// scene / node that write their lifecycle callbacks into one log.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"

namespace coretest {

constexpr float kFrame = 1.f / 60.f;

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        director()->end();
        auto* view = engine::View::create("test");
        view->setFrameSize(1080.f, 1920.f);
        view->setDesignResolutionSize(1080.f, 1920.f, engine::ResolutionPolicy::FixedWidth);
        director()->setView(view);
    }
    void TearDown() override { director()->end(); }

    static engine::Director* director() { return engine::Director::getInstance(); }
    static void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) director()->stepFrame(dt);
    }
    static uint64_t frame() { return director()->getTotalFrames(); }
};

// Each entry: "<name>.<callback>@<frame>".
inline std::vector<std::string>& lifecycleLog() {
    static std::vector<std::string> log;
    return log;
}

template <class Base>
class Logged : public Base {
public:
    std::string label;

    void onEnter() override { Base::onEnter(); note("enter"); }
    void onEnterTransitionDidFinish() override { Base::onEnterTransitionDidFinish(); note("enterDone"); }
    void onExitTransitionDidStart() override { Base::onExitTransitionDidStart(); note("exitStart"); }
    void onExit() override { Base::onExit(); note("exit"); }
    void cleanup() override { Base::cleanup(); note("cleanup"); }

private:
    void note(const char* what) {
        lifecycleLog().push_back(label + "." + what + "@" +
                                 std::to_string(engine::Director::getInstance()->getTotalFrames()));
    }
};

using LoggedScene = Logged<engine::Scene>;
using LoggedNode = Logged<engine::Node>;

inline LoggedScene* makeScene(const std::string& label) {
    auto* s = engine::createRef<LoggedScene>();
    s->label = label;
    return s;
}

inline LoggedNode* makeNode(const std::string& label) {
    auto* n = engine::createRef<LoggedNode>();
    n->label = label;
    return n;
}

}  // namespace coretest
