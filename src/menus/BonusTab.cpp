#include "menus/BonusTab.h"

#include "app/ScreenUtils.h"
#include "app/TexturePacker.h"
#include "app/ZOrder.h"
#include "engine/core/director.h"
#include "engine/render/label.h"
#include "engine/ui/button.h"
#include "localization/Localization.h"
#include "popups/DailyRewardView.h"
#include "popups/MenuWidgets.h"
#include "profile/UserProfile.h"

using engine::Rect;
using engine::Vec2;
using UI = TexturePacker::Sprite_ui;

BonusTab* BonusTab::create(MenuTabHost& host) { return engine::createRef<BonusTab>(host); }

bool BonusTab::init(MenuTabHost& owner) {
    if (!initTab(owner, kName)) return false;

    const engine::Size visible = ScreenUtils::visibleSize;
    const float W = visible.width;
    const float H = visible.height;

    engine::Node* daily = createCommonItem(Localization::getString("top.bonus.dailybonus"),
                                           Localization::getString("top.bonus.dailybonusDes"), "",
                                           Localization::getString("top.bonus.view"), UI::item_bonus,
                                           [this](engine::Ref*) {
                                               host().clickFeedback();
                                               DailyRewardView* view = DailyRewardView::create();
                                               engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
                                               if (!view || !scene) return;
                                               view->setAnchorPoint(Vec2(0.5f, 0.5f));
                                               view->setPosition(ScreenUtils::middle());
                                               scene->addChild(view, ZOrder::kModal);
                                           });
    setLeftCentre(daily, Rect(0, 50, 155, 10));
    daily->setName("bonus_daily");
    daily->setAnchorPoint(Vec2(0.5f, 0.5f));
    daily->setPosition(W / 2, 0.6f * H);
    addChild(daily);
    if (auto* button = daily->getChildByName<engine::Button>("btn")) {
        _dailyBonusButton = button;
        _dailyBonusLabel = button->getChildByName<engine::Label>("titlebtn");
        MenuWidgets::addTapHandle(button, "bonus_daily_open");
    }

    engine::Node* gems = createCommonItem(Localization::getString("top.getfreediamond"),
                                          Localization::getString("top.getfreediamondDescription"), "",
                                          Localization::getString("top.free"), UI::item_bonus,
                                          [this](engine::Ref*) { host().showFreeGemsVideo(); });
    setLeftCentre(gems, Rect(0, 50, 155, 10));
    gems->setName("bonus_gems");
    gems->setAnchorPoint(Vec2(0.5f, 0.5f));
    gems->setPosition(W / 2, 0.4f * H);
    addChild(gems);
    MenuWidgets::addTapHandle(gems->getChildByName("btn"), "bonus_gems_video");
    return true;
}

void BonusTab::updateDailyBonus() {
    if (!_dailyBonusButton || !_dailyBonusButton->isVisible()) return;
    UserProfile* profile = UserProfile::getInstance();
    const bool available = profile->isDailyRewardAvailable();
    if (available && !_dailyBonusButton->isEnabled()) {
        _dailyBonusButton->setEnabled(true);
        if (_dailyBonusLabel) _dailyBonusLabel->setString(Localization::getString("top.bonus.view"));
    } else if (!available) {
        if (_dailyBonusButton->isEnabled()) _dailyBonusButton->setEnabled(false);
        if (_dailyBonusLabel) _dailyBonusLabel->setString(profile->getSecToNextDailyRewardStr());
    }
}
