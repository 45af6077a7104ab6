// The desktop run loop, headless: what a run leaves behind when its script ends it.
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/harness/runner.h"
#include "engine/harness/script.h"
#include "support/scratch_dir.h"

namespace {

class EmptyApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        return true;
    }
};

struct Tracked : engine::Ref {
    explicit Tracked(bool& freed) : freed_(freed) {}
    ~Tracked() override { freed_ = true; }
    bool& freed_;
};

// The script quits in the same frame that made an object for the current frame only; the frame
// never reaches its end, and the run's end must let the object go instead.
TEST(RunnerRun, ObjectsOfTheLastFrameAreReleasedWhenTheScriptQuitsMidFrame) {
    test_support::ScratchDir dir;
    bool freed = false;
    engine::Script::registerCommand("make-object", 0, 0, [&](const engine::ScriptCommand&) {
        (new Tracked(freed))->autorelease();
        return true;
    });
    engine::RunConfig config;
    config.headless = true;
    config.width = 64;
    config.height = 64;
    config.dataDir = dir / "data";
    config.scriptPath = dir.write("run.txt", "make-object\nquit\n");
    {
        EmptyApp app;
        engine::Runner runner(config);
        EXPECT_EQ(runner.run(app), engine::Runner::kExitOk);
    }
    EXPECT_TRUE(freed);
    engine::Script::clearRegisteredCommands();
    engine::Director::getInstance()->end();
}

}  // namespace
