#include "engine/harness/script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/harness/report.h"

namespace {

using engine::Script;
using engine::ScriptRunner;
using State = ScriptRunner::State;

// A fake game: records what the script did, frame by frame.
struct FakeHost : engine::ScriptHost {
    std::string scene = "SplashScene";
    std::map<std::string, engine::Vec2> nodes;
    std::vector<std::string> log;
    bool quitCalled = false;

    std::string runningSceneName() const override { return scene; }
    std::optional<engine::Vec2> findVisibleNode(const std::string& n) const override {
        auto it = nodes.find(n);
        if (it == nodes.end()) return std::nullopt;
        return it->second;
    }
    void touchDown(int id, engine::Vec2 p) override { log.push_back(fmt("down", id, p)); }
    void touchMove(int id, engine::Vec2 p) override { log.push_back(fmt("move", id, p)); }
    void touchUp(int id, engine::Vec2 p) override { log.push_back(fmt("up", id, p)); }
    void keyDown(const std::string& k) override { log.push_back("keydown " + k); }
    void keyUp(const std::string& k) override { log.push_back("keyup " + k); }
    bool screenshot(const std::string& f) override {
        log.push_back("shot " + f);
        return true;
    }
    void quit() override { quitCalled = true; }
    void setFocus(bool gained) override { log.push_back(gained ? "focus gained" : "focus lost"); }
    static std::string fmt(const char* what, int id, engine::Vec2 p) {
        return std::string(what) + " " + std::to_string(id) + " " + std::to_string(int(p.x)) + "," +
               std::to_string(int(p.y));
    }
};

Script load(const std::string& text) {
    Script s;
    std::string err;
    EXPECT_TRUE(s.load(text, err)) << err;
    return s;
}

constexpr double kFrame = 1.0 / 60.0;

// Steps frames until the runner leaves Running (or a frame limit); returns the frames stepped.
int runFrames(ScriptRunner& r, int limit, double* now, const std::function<void(int)>& perFrame = {}) {
    int f = 0;
    for (; f < limit && r.state() == State::Running; ++f) {
        if (perFrame) perFrame(f);
        r.step(*now);
        *now += kFrame;
    }
    return f;
}

TEST(ScriptLoad, RejectsBadLinesWithTheirLineNumber) {
    struct Case {
        const char* text;
        const char* expect;
    } cases[] = {
        {"wait 1\nfly 2\n", "line 2: unknown command 'fly'"},
        {"# comment\n\nwait\n", "line 3: wrong number of arguments"},
        {"tap 10 abc\n", "line 1: 'abc' is not a number"},
        {"down x 1 2\n", "line 1: touch id 'x' is not an integer"},
        {"wait-scene PlayScene soon\n", "line 1: 'soon' is not a number"},
        {"wait-scene NoSuchScene nan\nquit\n", "line 1: 'nan' is not a number"},
        {"wait-node button -inf\n", "line 1: '-inf' is not a number"},
        {"wait 1e999\n", "line 1: '1e999' is not a number"},
        {"quit now\n", "line 1: wrong number of arguments"},
        {"focus away\n", "line 1: focus is 'lost' or 'gained'"},
    };
    for (const auto& c : cases) {
        Script s;
        std::string err;
        EXPECT_FALSE(s.load(c.text, err)) << c.text;
        EXPECT_EQ(err.rfind(c.expect, 0), 0u) << "got: " << err;
        EXPECT_TRUE(s.commands().empty());
    }
}

TEST(ScriptLoad, CommentsBlankLinesAndCrlfAreIgnored) {
    Script s = load("# start\r\nwait 0.5   # half a second\r\n\r\n  tap 1 2\r\n");
    ASSERT_EQ(s.commands().size(), 2u);
    EXPECT_EQ(s.commands()[0].line, 2);
    EXPECT_EQ(s.commands()[1].name, "tap");
    EXPECT_EQ(s.commands()[1].line, 4);
}

TEST(ScriptRun, WaitLetsExactlyThatMuchEngineTimePass) {
    FakeHost host;
    ScriptRunner r(load("wait 1\nscreenshot a.png\n"), host);
    double now = 0;
    int frames = runFrames(r, 1000, &now, [&](int f) {
        // The screenshot must come on the frame whose engine time reaches 1 s, not earlier.
        if (f < 60) {
            EXPECT_TRUE(host.log.empty()) << "frame " << f;
        }
    });
    EXPECT_EQ(r.state(), State::Finished);
    EXPECT_EQ(frames, 61);
    EXPECT_EQ(host.log, std::vector<std::string>{"shot a.png"});
}

TEST(ScriptRun, TapPressesThenReleasesOnTheNextFrame) {
    FakeHost host;
    host.nodes["play"] = {540, 300};
    ScriptRunner r(load("tap 10 20\ntap-node play\ndown 3 1 1\nmove 3 2 2\nup 3 2 2\nkey D\nfocus lost\nfocus gained\n"), host);
    double now = 0;
    std::vector<std::vector<std::string>> perFrame;
    runFrames(r, 100, &now, [&](int) {
        perFrame.push_back(host.log);
        host.log.clear();
    });
    perFrame.push_back(host.log);
    // Frame 0: down; frame 1: up; frame 2: tap-node down; 3: up + raw touches (same frame); 4: key up.
    std::vector<std::string> flat;
    for (auto& f : perFrame)
        for (auto& e : f) flat.push_back(e);
    std::vector<std::string> expect = {"down 900 10,20", "up 900 10,20", "down 900 540,300", "up 900 540,300",
                                       "down 3 1,1",     "move 3 2,2",   "up 3 2,2",          "keydown D",
                                       "keyup D",        "focus lost",   "focus gained"};
    EXPECT_EQ(flat, expect);
    EXPECT_EQ(r.state(), State::Finished);
}

TEST(ScriptRun, WaitSceneSucceedsWhenTheSceneArrivesAndFailsAfterItsTimeout) {
    FakeHost host;
    ScriptRunner ok(load("wait-scene PlayScene 2\nquit\n"), host);
    double now = 0;
    runFrames(ok, 1000, &now, [&](int f) {
        if (f == 30) host.scene = "PlayScene";
    });
    EXPECT_EQ(ok.state(), State::Quit);
    EXPECT_TRUE(host.quitCalled);

    FakeHost idle;
    ScriptRunner late(load("wait 0.5\nwait-scene PlayScene 1\n"), idle);
    now = 0;
    int frames = runFrames(late, 1000, &now);
    EXPECT_EQ(late.state(), State::Failed);
    EXPECT_NEAR(frames, 91, 1);  // 0.5 s of waiting, then the 1 s timeout
    EXPECT_NE(late.failure().find("line 2: wait-scene PlayScene 1: timed out"), std::string::npos)
        << late.failure();
}

TEST(ScriptRun, TapOnAMissingNodeFailsTheRun) {
    FakeHost host;
    ScriptRunner r(load("tap-node nowhere\n"), host);
    double now = 0;
    runFrames(r, 10, &now);
    EXPECT_EQ(r.state(), State::Failed);
    EXPECT_NE(r.failure().find("line 1"), std::string::npos);
}

TEST(ScriptRun, RegisteredCommandsParseAndRun) {
    std::vector<std::string> seen;
    Script::registerCommand("autoplay", 1, 1, [&](const engine::ScriptCommand& c) {
        seen.push_back(c.args[0]);
        return c.args[0] == "on" || c.args[0] == "off";
    });
    FakeHost host;
    ScriptRunner r(load("autoplay on\nautoplay sideways\n"), host);
    double now = 0;
    runFrames(r, 10, &now);
    EXPECT_EQ(seen, (std::vector<std::string>{"on", "sideways"}));
    EXPECT_EQ(r.state(), State::Failed);
    Script::clearRegisteredCommands();
    Script s;
    std::string err;
    EXPECT_FALSE(s.load("autoplay on\n", err));
}

// Frame figures come from a fixed-size histogram: within 1% (or a microsecond) of the exact
// nearest-rank value, the maximum exact, whatever the run's length.
TEST(RunReport, FrameFiguresFromAFixedSizeHistogram) {
    struct Case {
        const char* name;
        std::function<double(int)> frameMs;
        int frames;
    } cases[] = {
        {"headless frames below a millisecond", [](int i) { return 0.05 + 0.001 * (i % 450); }, 200000},
        {"window frames around 16 ms with stalls", [](int i) { return i % 97 == 0 ? 250.0 + i % 7 : 16.0 + (i % 13) * 0.1; }, 200000},
        {"a frame of three minutes among short ones", [](int i) { return i == 5 ? 180000.0 : 2.0 + (i % 5); }, 1000},
        {"NaN and negative times count as 0", [](int i) { return i % 2 ? std::nan("") : -1.0; }, 10},
    };
    for (const Case& c : cases) {
        engine::FrameHistogram h;
        std::vector<double> all;
        for (int i = 0; i < c.frames; ++i) {
            const double v = c.frameMs(i);
            h.add(v);
            all.push_back(std::isfinite(v) && v > 0 ? v : 0.0);
        }
        std::sort(all.begin(), all.end());
        EXPECT_EQ(h.count(), c.frames) << c.name;
        for (double p : {50.0, 99.0}) {
            const double exact = all[static_cast<size_t>(std::ceil(p / 100.0 * all.size())) - 1];
            EXPECT_LE(h.percentile(p), exact) << c.name << " p" << p;
            EXPECT_GE(h.percentile(p), std::min(exact * 0.99, exact - 0.001)) << c.name << " p" << p;
        }
        if (c.frameMs(5) == 180000.0) {
            EXPECT_EQ(h.max(), 180000.0) << c.name;
        }
    }
    static_assert(sizeof(engine::FrameHistogram) < 200 * 1024, "one fixed block per figure");
}

TEST(RunReport, PercentilesAndSections) {
    engine::RunReport& rep = engine::RunReport::instance();
    rep.reset();
    for (int i = 1; i <= 100; ++i) rep.addFrame(i);
    EXPECT_DOUBLE_EQ(rep.percentile(50), 50);
    EXPECT_DOUBLE_EQ(rep.percentile(99), 99);
    rep.noteScene("SplashScene");
    rep.noteScene("SplashScene");
    rep.noteScene("TopScene");
    rep.addSection("ads", [] { return std::string(R"({"interstitialsShown":1})"); });
    rep.addSection("absent", [] { return std::string(); });
    rep.setExit("quit-after");
    std::string json = rep.toJson();
    EXPECT_NE(json.find(R"("scenes":["SplashScene","TopScene"])"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("ads":{"interstitialsShown":1})"), std::string::npos) << json;
    EXPECT_EQ(json.find("absent"), std::string::npos);
    EXPECT_NE(json.find(R"("exit":"quit-after")"), std::string::npos);
    rep.reset();
}

}  // namespace
