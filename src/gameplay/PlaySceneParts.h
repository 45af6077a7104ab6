// What the play scene's source files share: PlayScene.cpp and its parts (the pause panel's flow,
// the miss and the revive, what the board shows over the tiles, the encore).
#pragma once

#include <string>

#include "app/ZOrder.h"
#include "engine/render/label.h"
#include "gameplay/PlayScene.h"
#include "localization/Localization.h"

namespace play_scene {

constexpr int kLabelZ = ZOrder::kContent;
constexpr const char* kClap = PlayScene::kClapSound;

inline engine::Label* makeLabel(const std::string& text, float size, const engine::Color3B& colour) {
    auto* label = engine::Label::createWithTTF(text, Localization::getFontCommon(), size);
    if (label) label->setTextColor(engine::Color4B(colour, 255));
    return label;
}

}  // namespace play_scene
