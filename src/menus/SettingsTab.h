// The rows of the main menu's settings tab (the tab itself is TopScene::createSettingMenu).
#pragma once

#include <string>

namespace engine {
class Button;
class Node;
}  // namespace engine

// The rows scripts tap by these names. A volume row steps its volume up by 10 % on a tap (from
// 100 % back to 0) and has a "-" and a "+" of its own ("<row>.down", "<row>.up"); the note-names
// row goes round its styles.
inline constexpr const char* kPianoRowName = "settings.piano";
inline constexpr const char* kEffectsRowName = "settings.effects";
inline constexpr const char* kNoteNamesRowName = "settings.notenames";
// Opens the keys panel (KeysPanel.h); its value is the lanes' keys.
inline constexpr const char* kKeysRowName = "settings.keys";

// One settings row, (visible width - 40) x 180, anchored at its top centre: the title in the
// common font and the icon frame on the left. Its click gives the running scene's click feedback
// until the caller sets its own handler.
engine::Button* createSettingButton(const std::string& title, const std::string& icon);

// The value at the right end of a row (its child "value", a label), made on the first call.
void showSettingValue(engine::Node* row, const std::string& text);
// Shows the sound manager's volumes and the note-names style in the rows of a main menu scene's
// settings tab, if it has one (after a change made elsewhere, such as a script's).
void refreshSettingValues(engine::Node* scene);
// A row of the settings list of a main menu scene by its name, or null.
engine::Node* findSettingRow(engine::Node* scene, const std::string& name);
