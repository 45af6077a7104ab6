#include "gameplay/PausePanel.h"

#include <algorithm>
#include <vector>

#include "app/BackHandler.h"
#include "app/TexturePacker.h"
#include "engine/core/action_manager.h"
#include "engine/core/ref.h"
#include "engine/render/scale9_sprite.h"
#include "engine/ui/button.h"
#include "popups/PopupCommon.h"

using engine::Vec2;
using Play = TexturePacker::Sprite_play;
using UI = TexturePacker::Sprite_ui;

namespace {

// Under the dimmed panel the song's decorations (the start tile's pulsing hint) go on at a lower
// rate: the paused screen then changes a few times a second instead of every frame.
constexpr float kStepUnderThePanel = 0.1f;

void stepUnder(engine::Node* node, const engine::Node* panel, float seconds) {
    if (!node || node == panel) return;
    node->getActionManager()->setStepInterval(node, seconds);
    for (engine::Node* child : node->getChildren()) stepUnder(child, panel, seconds);
}

}  // namespace

PausePanel* PausePanel::create(Callbacks callbacks) {
    return engine::createRefWith<PausePanel>(&PausePanel::initWithCallbacks, std::move(callbacks));
}

bool PausePanel::initWithCallbacks(Callbacks callbacks) {
    if (!engine::Node::init()) return false;
    setName(kName);
    _callbacks = std::move(callbacks);
    const engine::Size size(kPanelWidth, kPanelHeight);
    popup::Frame frame = popup::build(this, size);
    _panel = frame.panel;
    if (frame.close) frame.close->addClickEventListener([this](engine::Ref*) { run(_callbacks.resume); });
    BackHandler::attach(this, [this] { run(_callbacks.resume); });
    if (!_panel) return true;

    struct Row {
        const char* name;
        float x;  // of the panel's width
        const std::string& normal;
        const std::string& pressed;
        std::function<void()> Callbacks::*callback;
    };
    const Row rows[] = {
        {"pause.leave", 0.2f, Play::menu_normal, Play::menu_selected, &Callbacks::leave},
        {"pause.restart", 0.5f, Play::replay_normal, Play::replay_selected, &Callbacks::restart},
        {"pause.resume", 0.8f, UI::play_demo, UI::play_demo_highlight, &Callbacks::resume},
    };
    float height = 0.f;  // of the largest picture: the smaller ones are scaled up to it
    std::vector<engine::Button*> buttons;
    for (const Row& row : rows) {
        auto* button = engine::Button::create(row.normal, row.pressed, "", engine::TextureResType::PLIST);
        buttons.push_back(button);
        if (button) height = std::max(height, button->getContentSize().height);
    }
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const Row& row = rows[i];
        engine::Button* button = buttons[i];
        if (!button) continue;
        if (button->getContentSize().height > 0.f) button->setScale(height / button->getContentSize().height);
        button->setName(row.name);
        button->setPosition(row.x * size.width, size.height / 2.f);
        auto member = row.callback;
        button->addClickEventListener([this, member](engine::Ref*) { run(_callbacks.*member); });
        _panel->addChild(button);
    }
    return true;
}

void PausePanel::onEnter() {
    engine::Node::onEnter();
    stepUnder(getParent(), this, kStepUnderThePanel);
}

void PausePanel::onExit() {
    stepUnder(getParent(), this, 0.f);
    engine::Node::onExit();
}

void PausePanel::onEnterTransitionDidFinish() {
    engine::Node::onEnterTransitionDidFinish();
    popup::slideIn(_panel);
}

void PausePanel::run(const std::function<void()>& callback) {
    // A second press in the same frame (two fingers) must not resume and leave at once.
    if (_isAnswered) return;
    _isAnswered = true;
    popup::clickFeedback();
    retain();  // the callback may remove the panel or take the scene apart
    std::function<void()> copy = callback;
    if (copy) copy();
    // Still up (a restart without energy opened the shop's message over it): it answers again.
    if (getParent()) _isAnswered = false;
    release();
}
