#include "menus/SettingsTab.h"

#include <algorithm>

#include "app/AppUtils.h"
#include "app/LaneKeys.h"
#include "app/ScreenUtils.h"
#include "app/TexturePacker.h"
#include "app/ZOrder.h"
#include "audio/SoundManager.h"
#include "engine/render/label.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "localization/Localization.h"
#include "localization/NoteNames.h"
#include "menus/KeysPanel.h"
#include "menus/LanguageMenu.h"
#include "popups/MenuWidgets.h"
#include "popups/PopupCommon.h"
#include "consent/Consent.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;
using UI = TexturePacker::Sprite_ui;

namespace {
constexpr engine::Color3B kTitleColour{0, 25, 51};
constexpr float kRowStep = 250.f;
constexpr float kMinListHeight = 950.f;
constexpr float kRowHeight = 180.f;
constexpr float kValueMargin = 40.f;
constexpr float kTitleX = 200.f;
constexpr float kTitleFloor = 40.f;
constexpr float kValueWidth = 230.f;
constexpr engine::Size kStepSize{120.f, 110.f};
constexpr engine::Color3B kStepColour{200, 222, 250};
constexpr engine::Color3B kIconBlue{84, 170, 240};
}  // namespace

namespace {

struct VolumeRow {
    const char* name;
    SoundChannel channel;
};
constexpr VolumeRow kVolumeRows[] = {{kPianoRowName, SoundChannel::Piano}, {kEffectsRowName, SoundChannel::Effects}};

std::string percentText(int percent) { return std::to_string(percent) + " %"; }

std::string noteNamesText(NoteNameStyle style) {
    return style == NoteNameStyle::Off ? Localization::getString("top.settings.off") : NoteNames::sampleOf(style);
}

// The value label sits between the row's "-" and "+" when it has them, else at the right end.
engine::Label* valueLabel(engine::Node* row) {
    if (auto* existing = dynamic_cast<engine::Label*>(row->getChildByName("value"))) return existing;
    // One line, set smaller to fit its place rather than wrapped.
    engine::Label* text = engine::Label::createWithTTF(" ", Localization::getFontCommon(), 54);
    if (!text) return nullptr;
    text->setName("value");
    text->setTextColor(engine::Color4B(kTitleColour, 255));
    text->setAnchorPoint(Vec2(0.5f, 0.5f));
    const float right = row->getContentSize().width - kValueMargin;
    const bool stepped = row->getChildByName(std::string(row->getName()) + ".up") != nullptr;
    text->setPosition(stepped ? right - kStepSize.width - kValueWidth / 2.f : right - kValueWidth / 2.f,
                      kRowHeight / 2.f);
    text->setFitWidth(kValueWidth, kTitleFloor);
    row->addChild(text, 1);
    // The title keeps clear of what the row shows at its right.
    const float valueLeft = stepped ? right - 2.f * kStepSize.width - kValueWidth : right - kValueWidth;
    if (auto* title = dynamic_cast<engine::Label*>(row->getChildByName("title")))
        title->setFitWidth(valueLeft - kTitleX - kValueMargin / 2.f, kTitleFloor);
    return text;
}

// A "-" or "+" at the right of a volume row, named "<row>.down" / "<row>.up".
void addStepButton(engine::Node* row, bool up, std::function<void()> action) {
    engine::Button* button = MenuWidgets::makeButton(UI::common_button, UI::common_button_highlight);
    if (!button) return;
    MenuWidgets::sliceButton(button, popup::kButtonCapInsets, kStepSize);
    MenuWidgets::setTitle(button, up ? "+" : "-", 70, kTitleColour);
    button->setColor(kStepColour);
    button->setName(std::string(row->getName()) + (up ? ".up" : ".down"));
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    const float right = row->getContentSize().width - kValueMargin;
    const float x = up ? right - kStepSize.width / 2.f : right - 1.5f * kStepSize.width - kValueWidth;
    button->setPosition(x, kRowHeight / 2.f);
    button->addClickEventListener([action](engine::Ref*) {
        popup::clickFeedback();
        action();
    });
    row->addChild(button, 1);
}

}  // namespace

void showSettingValue(engine::Node* row, const std::string& text) {
    if (!row) return;
    if (engine::Label* label = valueLabel(row)) label->setString(text);
}

void refreshSettingValues(engine::Node* scene) {
    if (auto* tab = dynamic_cast<SettingsTab*>(scene ? scene->getChildByName(SettingsTab::kName) : nullptr))
        tab->refreshValues();
}

engine::Button* createSettingButton(const std::string& title, const std::string& icon) {
    const Size visible = ScreenUtils::visibleSize;
    const Size size(visible.width - 40.f, 180.f);
    engine::Button* row = MenuWidgets::makeButton(UI::common_button, UI::common_button_highlight);
    if (!row) return nullptr;
    row->setOpacity(222);
    MenuWidgets::sliceButton(row, popup::kButtonCapInsets, size);
    row->setAnchorPoint(Vec2(0.5f, 1.f));
    row->setColor(engine::Color3B::WHITE);

    if (engine::Label* text = engine::Label::createWithTTF(title, Localization::getFontCommon(), 60)) {
        text->setName("title");
        text->setTextColor(engine::Color4B(kTitleColour, 255));
        text->setAnchorPoint(Vec2(0.f, 0.5f));
        text->setPosition(kTitleX, 90.f);
        text->setFitWidth(size.width - kTitleX - kValueMargin, kTitleFloor);
        row->addChild(text);
    }
    if (engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(icon)) {
        picture->setName("icon");
        picture->setAnchorPoint(Vec2(0.5f, 0.5f));
        picture->setPosition(100.f, 90.f);
        row->addChild(picture);
    }
    row->addClickEventListener([](engine::Ref*) { popup::clickFeedback(); });
    return row;
}

engine::Node* findSettingRow(engine::Node* scene, const std::string& name) {
    auto* tab = dynamic_cast<SettingsTab*>(scene ? scene->getChildByName(SettingsTab::kName) : nullptr);
    return tab ? tab->findRow(name) : nullptr;
}

// --- the tab -------------------------------------------------------------------------------------

SettingsTab* SettingsTab::create(MenuTabHost& host) { return engine::createRef<SettingsTab>(host); }

engine::Node* SettingsTab::findRow(const std::string& name) const {
    auto* list = dynamic_cast<engine::ScrollView*>(getChildByName("settings_list"));
    if (!list) return nullptr;
    for (engine::Node* row : list->getChildren())
        if (row->getName() == name) return row;
    return nullptr;
}

void SettingsTab::refreshValues() {
    SoundManager* sound = SoundManager::getInstance();
    for (const VolumeRow& v : kVolumeRows) {
        if (engine::Node* row = findRow(v.name)) showSettingValue(row, percentText(sound->getVolumePercent(v.channel)));
    }
    if (engine::Node* row = findRow(kNoteNamesRowName)) showSettingValue(row, noteNamesText(NoteNames::current()));
    if (engine::Node* row = findRow(kKeysRowName)) showSettingValue(row, LaneKeys::shown(LaneKeys::current()));
}

void SettingsTab::stepVolume(SoundChannel channel, int direction, bool wrap) {
    SoundManager* sound = SoundManager::getInstance();
    int percent = sound->getVolumePercent(channel) + direction * SoundManager::VOLUME_STEP;
    if (wrap && percent > 100) percent = 0;
    sound->setVolumePercent(channel, percent);
    refreshValues();
}

bool SettingsTab::init(MenuTabHost& owner) {
    if (!initTab(owner, kName)) return false;

    struct Entry {
        std::string title;
        const std::string* icon;
        const char* name;
        std::function<void()> action;
    };
    std::vector<Entry> entries = {
        {Localization::getString("top.settings.language"), &UI::language, "settings_language",
         [this] { openLanguageMenu(); }},
        // The rows show the values the sound manager and the note names keep (and save) themselves;
        // a tap on a volume row steps it up, from 100 % round to 0.
        {Localization::getString("top.settings.piano"), &UI::sound, kPianoRowName,
         [this] { stepVolume(SoundChannel::Piano, +1, true); }},
        {Localization::getString("top.settings.effects"), &UI::headphone, kEffectsRowName,
         [this] { stepVolume(SoundChannel::Effects, +1, true); }},
        {Localization::getString("top.settings.notenames"), &UI::music, kNoteNamesRowName,
         [this] {
             NoteNames::setCurrent(NoteNames::next(NoteNames::current(), Localization::getInstance()->getLanguage()));
             refreshValues();
         }},
        {Localization::getString("top.settings.moregames"), &UI::gamepad, "settings_moregames",
         [] { AppUtils::openDeveloperPage(); }},
        {Localization::getString("top.settings.rateus"), &UI::five_star, "settings_rateus",
         [] { AppUtils::openUrl(AppUtils::getStoreUrl()); }},
    };
    // The lanes' keys, where there is a keyboard: a panel that takes four presses.
    if (LaneKeys::hasKeyboard()) {
        auto at = std::find_if(entries.begin(), entries.end(),
                               [](const Entry& e) { return std::string(e.name) == kNoteNamesRowName; });
        if (at != entries.end()) ++at;  // after the note names
        entries.insert(at, {Localization::getString("top.settings.keys"), &UI::gamepad, kKeysRowName,
                            [this] { openKeysPanel(); }});
    }
    // Decided once, as the panel is built: the row does not come or go later in this scene.
    if (Consent::isEEAUser()) {
        entries.push_back({"GDPR", &UI::gDPR, "settings_gdpr", [] { Consent::showConsentForm(); }});
    }

    const float rowsHeight = kRowStep * static_cast<float>(entries.size() - 1) + kRowHeight + 20.f;
    engine::ScrollView* list = createList("settings_list", 545.f, 250.f, std::max(kMinListHeight, rowsHeight), false);
    addChild(list);
    const Size inner = list->getInnerContainerSize();
    for (std::size_t k = 0; k < entries.size(); ++k) {
        engine::Button* row = createSettingButton(entries[k].title, *entries[k].icon);
        if (!row) continue;
        row->setName(entries[k].name);
        std::function<void()> action = entries[k].action;
        row->addClickEventListener([this, action](engine::Ref*) {
            host().clickFeedback();
            action();
        });
        row->setPosition(inner.width / 2.f, inner.height - kRowStep * static_cast<float>(k));
        list->addChild(row);
        // The white pictures of the tab bar, in the blue of the other rows' icons.
        if (row->getName() == kEffectsRowName || row->getName() == kNoteNamesRowName) {
            if (engine::Node* icon = row->getChildByName("icon")) icon->setColor(kIconBlue);
        }
        // The keys row's picture is a key.
        if (row->getName() == kKeysRowName) {
            if (engine::Node* icon = row->getChildByName("icon")) {
                const Vec2 at = icon->getPosition();
                icon->removeFromParent();
                if (engine::Node* cap = LaneKeys::makeKeycap("K", 110.f)) {
                    cap->setName("icon");
                    cap->setPosition(at);
                    cap->setColor(kStepColour);
                    row->addChild(cap);
                }
            }
        }
        for (const VolumeRow& v : kVolumeRows) {
            if (row->getName() != v.name) continue;
            const SoundChannel channel = v.channel;
            addStepButton(row, false, [this, channel] { stepVolume(channel, -1, false); });
            addStepButton(row, true, [this, channel] { stepVolume(channel, +1, false); });
        }
    }
    refreshValues();
    return true;
}

void SettingsTab::openLanguageMenu() {
    // The list covers the whole menu: the bars and this tab hide under it until it closes.
    host().setBarsVisible(false);
    setVisible(false);
    LanguageMenu* menu = LanguageMenu::create();
    if (!menu) return;
    menu->setAnchorPoint(Vec2(0.5f, 1.f));
    menu->setPosition(ScreenUtils::middleTop());
    menu->setOnExitCallback([this] {
        host().setBarsVisible(true);
        setVisible(true);
    });
    host().overlay()->addChild(menu, ZOrder::kModal);
}

void SettingsTab::openKeysPanel() {
    engine::Node* over = host().overlay();
    if (over->getChildByName(KeysPanel::kName)) return;
    if (KeysPanel* keys = KeysPanel::create([this] { refreshValues(); })) over->addChild(keys, ZOrder::kModal);
}
