// The script reader and runner: any bytes as a script; a script that loads runs against a stand-in
// game for a bounded number of frames. Every number it accepted must be finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/harness/options.h"
#include "engine/harness/script.h"

namespace {

struct StandIn : engine::ScriptHost {
    int frame = 0;
    std::string runningSceneName() const override { return frame % 3 ? "PlayScene" : "TopScene"; }
    std::optional<engine::Vec2> findVisibleNode(const std::string& name) const override {
        if (name.empty() || name[0] == 'x') return std::nullopt;
        return engine::Vec2(10.f, 20.f);
    }
    void touchDown(int, engine::Vec2) override {}
    void touchMove(int, engine::Vec2) override {}
    void touchUp(int, engine::Vec2) override {}
    void keyDown(const std::string&) override {}
    void keyUp(const std::string&) override {}
    bool screenshot(const std::string&) override { return true; }
    void setFocus(bool) override {}
    void quit() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::Script script;
    std::string error;
    if (!script.load(text, error)) return 0;
    for (const engine::ScriptCommand& c : script.commands())
        for (const std::string& arg : c.args)
            if (auto n = engine::parseNumber(arg); n && !std::isfinite(*n)) __builtin_trap();

    StandIn host;
    engine::ScriptRunner runner(std::move(script), host);
    double now = 0;
    for (; host.frame < 2000 && runner.state() == engine::ScriptRunner::State::Running; ++host.frame) {
        runner.step(now);
        now += 1.0 / 60.0;
    }
    return 0;
}
