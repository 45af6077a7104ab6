// The language picker of the settings tab: seven rows, each with the language's own name in a font
// that can draw it, its flag and, on the current choice, a check mark. Picking only moves the
// mark; closing the panel applies the choice: the profile stores it, the texts are reloaded and
// the main menu is rebuilt so that every label is drawn again in the new language.
#pragma once

#include <functional>
#include <string>

#include "engine/core/node.h"

namespace engine {
class Button;
class Ref;
class ScrollView;
}  // namespace engine

class LanguageMenu : public engine::Node {
public:
    struct Row {
        const char* key;  // the name's text
        int font;         // 0 common, 1 Japanese, 2 Korean
        const std::string* flag;
        int language;
    };
    static constexpr int kRowCount = 7;
    static const Row kRows[kRowCount];
    static constexpr float kRowStep = 250.f;  // the widest spacing of the rows
    // The spacing of the rows in a list that tall: as wide as lets all seven show, within bounds.
    static float rowStepFor(float listHeight);

    static LanguageMenu* create();
    LanguageMenu();
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void update(float dt) override;

    engine::Button* createMenu(const std::string& name, const std::string& font, const std::string& flag,
                               const std::function<void(engine::Ref*)>& callback);
    void updateSelected(engine::Node* row);

    // Runs when the panel leaves its scene, before the choice is applied (the settings tab shows
    // its bars again with it).
    void setOnExitCallback(std::function<void()> callback) { _onExitCallback = std::move(callback); }

    int getLanguage() const { return _language; }
    engine::Node* getSelectedItem() const { return _selectedItem; }
    engine::Button* getRow(int index) const { return index >= 0 && index < kRowCount ? _rows[index] : nullptr; }
    engine::Button* getBackButton() const { return _backButton; }

private:
    int _language = 0;
    engine::Node* _selectedItem = nullptr;
    engine::Button* _rows[kRowCount] = {};
    engine::Button* _backButton = nullptr;
    std::function<void()> _onExitCallback;
};
