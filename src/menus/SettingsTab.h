// The settings tab of the main menu ("settings_menu"): language, the piano and effects volumes,
// note names, the lanes' keys (where there is a keyboard), the developer's other games, rating,
// and the advertising-consent form for players in the European Economic Area; and the rows it is
// made of.
#pragma once

#include <string>

#include "menus/MenuTab.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

enum class SoundChannel;

class SettingsTab : public MenuTab {
public:
    static constexpr const char* kName = "settings_menu";

    static SettingsTab* create(MenuTabHost& host);

    using MenuTab::init;
    bool init(MenuTabHost& owner);

    // One step of a volume (direction +1 / -1); with wrap a step past 100 % comes round to 0.
    void stepVolume(SoundChannel channel, int direction, bool wrap);
    // Shows the sound manager's volumes, the note-names style and the lanes' keys in the rows.
    void refreshValues();
    // A row of the list by its name, or null.
    engine::Node* findRow(const std::string& name) const;

private:
    void openLanguageMenu();
    void openKeysPanel();
};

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
// Shows the sound manager's volumes, the note-names style and the lanes' keys in the rows of a
// main menu scene's settings tab, if it has one (after a change made elsewhere, such as a script's).
void refreshSettingValues(engine::Node* scene);
// A row of the settings list of a main menu scene by its name, or null.
engine::Node* findSettingRow(engine::Node* scene, const std::string& name);
