// The bonus tab of the main menu ("bonus_menu"): the daily lucky draw and free gems for a
// rewarded video. The draw's button counts down to the next draw while today's is taken.
#pragma once

#include "menus/MenuTab.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

class BonusTab : public MenuTab {
public:
    static constexpr const char* kName = "bonus_menu";

    static BonusTab* create(MenuTabHost& host);

    using MenuTab::init;
    bool init(MenuTabHost& host);

    // Once a frame, from the scene: while the draw's button shows, it opens when a draw is
    // available and otherwise counts down to the next one.
    void updateDailyBonus();

    // --- state, for tests ---------------------------------------------------------------------
    engine::Button* getDailyBonusButton() const { return _dailyBonusButton; }

private:
    engine::Button* _dailyBonusButton = nullptr;
    engine::Label* _dailyBonusLabel = nullptr;
};
