// The panel over a paused song: Resume, Restart and Leave as the three picture buttons the
// result screen uses too (scripts find them as "pause.resume", "pause.restart", "pause.leave";
// the panel itself is "pause.panel"). Built on the popups' frame (dimmed screen, panel sliding
// up, its close button resumes too); the back key resumes. Under it, what still moves steps at a
// lower rate. Each button runs its callback once;
// the play scene removes the panel.
#pragma once

#include <functional>

#include "engine/core/node.h"

namespace engine {
class Button;
}  // namespace engine

class PausePanel : public engine::Node {
public:
    static constexpr const char* kName = "pause.panel";
    static constexpr float kPanelWidth = 900.f;
    static constexpr float kPanelHeight = 420.f;

    struct Callbacks {
        std::function<void()> resume;
        std::function<void()> restart;
        std::function<void()> leave;
    };
    static PausePanel* create(Callbacks callbacks);

    bool initWithCallbacks(Callbacks callbacks);
    // While the panel is up, what moves under it (the start tile's pulsing hint) steps ten times
    // a second instead of every frame.
    void onEnter() override;
    void onExit() override;
    void onEnterTransitionDidFinish() override;

    engine::Node* getPanel() const { return _panel; }

private:
    void run(const std::function<void()>& callback);

    Callbacks _callbacks;
    engine::Node* _panel = nullptr;
    bool _isAnswered = false;
};
