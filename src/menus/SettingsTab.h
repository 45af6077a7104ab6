// The rows of the main menu's settings tab (the tab itself is TopScene::createSettingMenu, with
// the bonus tab's TopScene::createBonusMenu beside it in BonusTab.cpp).
#pragma once

#include <string>

namespace engine {
class Button;
class Node;
}  // namespace engine

// The sound-effects row, which scripts tap by this name.
inline constexpr const char* kSfxRowName = "settings.sfx";

// One settings row, (visible width - 40) x 180, anchored at its top centre: the title in the
// common font and the icon frame on the left. Its click gives the running scene's click feedback
// until the caller sets its own handler.
engine::Button* createSettingButton(const std::string& title, const std::string& icon);

// The on/off switch at the right end of the sound-effects row, made on the first call.
void showSfxSwitch(engine::Node* row, bool on);
// A row of the settings list of a main menu scene by its name, or null.
engine::Node* findSettingRow(engine::Node* scene, const std::string& name);
