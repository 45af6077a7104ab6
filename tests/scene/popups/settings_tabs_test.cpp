// The main menu's bonus and settings tabs and the language menu they open: the settings rows with
// and without the consent row, the daily-bonus button between count-down and "Open", and the
// language menu's check mark, its closing with and without a change, and its fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/SceneAdTransition.h"
#include "app/ScreenUtils.h"
#include "engine/render/label.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "audio/SoundManager.h"
#include "engine/core/store.h"
#include "localization/Localization.h"
#include "localization/NoteNames.h"
#include "app/LaneKeys.h"
#include "menus/BonusTab.h"
#include "menus/KeysPanel.h"
#include "menus/LanguageMenu.h"
#include "menus/SettingsTab.h"
#include "scene/menus/menus_fixture.h"
#include "consent/Consent.h"
#include "support/fake_host.h"

namespace {

using engine::Vec2;

class SettingsTabsTest : public menus_test::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        host_ = test_support::FakeHost::install();
        Consent::reset();
    }
    void TearDown() override {
        MenuTest::TearDown();
        Consent::reset();
        HostBridge::install(nullptr);
    }

    static std::vector<std::string> rowTitles(engine::ScrollView* list) {
        std::vector<std::string> titles;
        for (engine::Node* row : list->getChildren()) {
            auto* title = dynamic_cast<engine::Label*>(row->getChildByName("title"));
            titles.push_back(title ? title->getString() : "?");
        }
        return titles;
    }
    LanguageMenu* openLanguageMenu(TopScene* scene) {
        tapName("setting");
        frames(2);
        tapName("settings_language");
        frames(2);
        for (engine::Node* child : scene->getChildren()) {
            if (auto* menu = dynamic_cast<LanguageMenu*>(child)) return menu;
        }
        return nullptr;
    }
    static bool shows(const TopScene* scene, const char* name) {
        engine::Node* n = scene->getChildByName(name);
        return n && n->isVisible();
    }

    test_support::FakeHost* host_ = nullptr;
};

TEST_F(SettingsTabsTest, SettingsListHasTheConsentRowOnlyForEeaPlayers) {
    struct Case {
        bool eea;
        std::vector<std::string> titles;
        float innerHeight;  // grows past its least height when the rows need more
    } cases[] = {
        {false, {"Language", "Piano", "Effects", "Note names", "Keys", "More games", "Rate us"}, 1700.f},
        {true, {"Language", "Piano", "Effects", "Note names", "Keys", "More games", "Rate us", "GDPR"}, 1950.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eea);
        Consent::setEeaUser(c.eea);
        profile()->setBoolForKey("showConsent", true);  // the menu's own one-time form is not the point here
        TopScene* scene = showTopScene();
        auto* list = dynamic_cast<engine::ScrollView*>(scene->getChildByName("settings_menu")->getChildByName("settings_list"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->getInnerContainerSize().height, c.innerHeight);
        EXPECT_EQ(rowTitles(list), c.titles);
        for (std::size_t k = 0; k < list->getChildren().size(); ++k) {
            EXPECT_EQ(list->getChildren()[k]->getPosition(), Vec2(540.f, c.innerHeight - 250.f * static_cast<float>(k)));
        }
        if (c.eea) {
            tapName("setting");
            frames(2);
            list->jumpToBottom();
            frames(1);
            const int forms = host_->formsShown;
            tapName("settings_gdpr");
            EXPECT_EQ(host_->formsShown, forms + 1);
        }
        director()->end();
    }
}

TEST_F(SettingsTabsTest, ConsentRowDoesNotComeLaterInTheSameScene) {
    profile()->setBoolForKey("showConsent", true);
    TopScene* scene = showTopScene();
    Consent::setEeaUser(true);
    frames(5);
    auto* list = dynamic_cast<engine::ScrollView*>(scene->getChildByName("settings_menu")->getChildByName("settings_list"));
    EXPECT_EQ(list->getChildren().size(), 7u);
}

std::string shownValue(engine::Node* scene, const char* rowName) {
    engine::Node* row = findSettingRow(scene, rowName);
    auto* text = row ? dynamic_cast<engine::Label*>(row->getChildByName("value")) : nullptr;
    return text ? text->getString() : "?";
}

// A volume row shows the sound manager's volume as the tab is built; its "-" and "+" step by 10 %
// and stop at the ends, a tap on the row itself steps up and comes round from 100 % to 0. Every
// step is stored at once.
TEST_F(SettingsTabsTest, VolumeRowsStepTheirOwnChannelAndStoreIt) {
    SoundManager* sound = SoundManager::getInstance();
    sound->setVolumePercent(SoundChannel::Piano, 90);
    sound->setVolumePercent(SoundChannel::Effects, 10);
    TopScene* scene = showTopScene();
    EXPECT_EQ(shownValue(scene, kPianoRowName), "90 %");
    EXPECT_EQ(shownValue(scene, kEffectsRowName), "10 %");
    tapName("setting");
    frames(2);
    struct Step {
        std::string tap;
        int piano;
        int effects;
    } steps[] = {
        {"settings.piano.up", 100, 10},      {"settings.piano.up", 100, 10},   // stops at 100
        {kPianoRowName, 0, 10},              {kPianoRowName, 10, 10},          // the row comes round
        {"settings.effects.down", 10, 0},    {"settings.effects.down", 10, 0},  // stops at 0
        {kEffectsRowName, 10, 10},           {"settings.piano.down", 0, 10},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.tap);
        tapName(step.tap);
        frames(1);
        EXPECT_EQ(sound->getVolumePercent(SoundChannel::Piano), step.piano);
        EXPECT_EQ(sound->getVolumePercent(SoundChannel::Effects), step.effects);
        EXPECT_EQ(engine::KeyValueStore::getInstance()->getIntegerForKey("pianoVolume", -1), step.piano);
        EXPECT_EQ(engine::KeyValueStore::getInstance()->getIntegerForKey("effectsVolume", -1), step.effects);
        EXPECT_EQ(shownValue(scene, kPianoRowName), std::to_string(step.piano) + " %");
        EXPECT_EQ(shownValue(scene, kEffectsRowName), std::to_string(step.effects) + " %");
    }
}

// The note-names row goes round Off and the two styles, the player's language's own first.
TEST_F(SettingsTabsTest, NoteNamesRowShowsTheLanguagesStyleFirst) {
    struct Case {
        int language;
        std::vector<std::string> shown;  // as built, then after each tap
    } cases[] = {
        {Localization::ENGLISH, {"Off", "C D E", "Do Re Mi", "Off"}},
        {Localization::FRENCH, {"Désactivés", "Do Re Mi", "C D E", "Désactivés"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        Localization::getInstance()->load(c.language);
        NoteNames::setCurrent(NoteNameStyle::Off);
        TopScene* scene = showTopScene();
        tapName("setting");
        frames(2);
        std::vector<std::string> shown = {shownValue(scene, kNoteNamesRowName)};
        for (std::size_t k = 1; k < c.shown.size(); ++k) {
            tapName(kNoteNamesRowName);
            frames(1);
            shown.push_back(shownValue(scene, kNoteNamesRowName));
        }
        EXPECT_EQ(shown, c.shown);
        director()->end();
    }
    Localization::getInstance()->load(Localization::ENGLISH);
}

// The keys row opens a panel that takes a key for each lane in turn: four keys become the lane
// keys at once and are kept; F11 and a key given twice are refused with a line saying why and the
// lane still waits; Escape leaves the keys as they were.
TEST_F(SettingsTabsTest, KeysPanelTakesFourPressesAndRefusesF11AndAKeyTwice) {
    struct Case {
        const char* name;
        std::vector<std::string> presses;
        const char* keys;     // in use afterwards
        const char* message;  // the panel's last line while it is up ("" once it is gone)
        bool stays;
    } cases[] = {
        {"four keys", {"A", "S", "K", "L"}, "A S K L", "", false},
        {"a key twice", {"A", "A"}, "D F J K", "A is already a lane's key", true},
        {"a key twice, then another", {"A", "A", "S", "K", "L"}, "A S K L", "", false},
        {"F11", {"Q", "F11"}, "D F J K", "F11 is kept for full screen", true},
        {"Escape", {"Q", "W", "Escape"}, "D F J K", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaneKeys::set(LaneKeys::defaults());
        TopScene* scene = showTopScene();
        tapName("setting");
        frames(2);
        EXPECT_EQ(shownValue(scene, kKeysRowName), "D F J K");
        tapName(kKeysRowName);
        frames(20);
        auto* panel = dynamic_cast<KeysPanel*>(scene->getChildByName(KeysPanel::kName));
        ASSERT_NE(panel, nullptr);
        panel->retain();
        for (const std::string& key : c.presses) {
            director()->getEventDispatcher()->handleKey(key, true);
            director()->getEventDispatcher()->handleKey(key, false);
            frames(1);
        }
        if (c.stays) {
            auto* message = dynamic_cast<engine::Label*>(panel->getPanel()->getChildByName(KeysPanel::kMessageName));
            ASSERT_NE(message, nullptr);
            EXPECT_EQ(message->getString(), c.message);
        }
        frames(30);
        EXPECT_EQ(panel->getParent() != nullptr, c.stays);
        EXPECT_EQ(LaneKeys::shown(LaneKeys::current()), c.keys);
        EXPECT_EQ(shownValue(scene, kKeysRowName), c.keys);
        const std::string stored = engine::KeyValueStore::getInstance()->getStringForKey(LaneKeys::kStoreKey, "");
        std::string kept = c.keys;  // the store keeps a key a line
        std::replace(kept.begin(), kept.end(), ' ', '\n');
        EXPECT_EQ(stored, kept);
        panel->release();
        director()->end();
    }
    LaneKeys::set(LaneKeys::defaults());
}

TEST_F(SettingsTabsTest, DailyBonusButtonCountsDownWhileTakenAndOpensOnceAvailable) {
    TopScene* scene = showTopScene();
    tapName("bonus");
    frames(2);
    engine::Button* button = scene->createBonusMenu()->getDailyBonusButton();
    ASSERT_NE(button, nullptr);
    auto* label = dynamic_cast<engine::Label*>(button->getChildByName("titlebtn"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(label->getString(), "Open");

    profile()->updateDailyRewardTime();  // taken today
    frames(1);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(label->getString(), profile()->getSecToNextDailyRewardStr());
    EXPECT_EQ(label->getString().size(), 8u);  // hh:mm:ss
}

TEST_F(SettingsTabsTest, DailyBonusOpensTheDrawAboveTheMenu) {
    TopScene* scene = showTopScene();
    tapName("bonus");
    frames(2);
    tapName("bonus_daily_open");
    engine::Node* draw = nullptr;
    for (engine::Node* child : scene->getChildren()) {
        if (child->getChildByName("bg") && child->getChildByName("bg")->getChildByName("daily.close")) draw = child;
    }
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->getLocalZOrder(), 1000);
    EXPECT_EQ(draw->getPosition(), ScreenUtils::middle());
}

TEST_F(SettingsTabsTest, LanguageMenuClosedWithoutAChangeBringsTheBarsBackAndKeepsTheScene) {
    struct Case {
        int stored;
        std::vector<const char*> picks;
    } cases[] = {
        {Localization::ENGLISH, {}},
        {Localization::ENGLISH, {"language.fr", "language.en"}},  // French, then back to English
        {1, {}},  // no row of its own: the mark sits on English and the number stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        profile()->setLanguage(c.stored);
        TopScene* scene = showTopScene();
        LanguageMenu* menu = openLanguageMenu(scene);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getPosition(), ScreenUtils::middleTop());
        EXPECT_EQ(menu->getSelectedItem(), menu->getRow(0));
        EXPECT_TRUE(menu->getRow(0)->getChildByName("okmark")->isVisible());
        for (const char* name : {"topmenu", "bottommenu", "settings_menu"}) EXPECT_FALSE(shows(scene, name)) << name;

        for (const char* pick : c.picks) tapName(pick);
        if (!c.picks.empty()) {
            EXPECT_FALSE(menu->getRow(1)->getChildByName("okmark")->isVisible());
            EXPECT_TRUE(menu->getRow(0)->getChildByName("okmark")->isVisible());
        }
        tap(menu->getBackButton());
        frames(3);
        for (const char* name : {"topmenu", "bottommenu", "settings_menu"}) EXPECT_TRUE(shows(scene, name)) << name;
        EXPECT_EQ(director()->getRunningScene(), scene);
        EXPECT_EQ(profile()->getLanguage(), c.stored);
        director()->end();
    }
}

// A portrait screen shows all seven languages without scrolling; a short one spaces them as
// closely as they can stand and scrolls.
TEST_F(SettingsTabsTest, LanguageListShowsAllSevenRowsOnAPortraitScreen) {
    TopScene* scene = showTopScene();
    LanguageMenu* menu = openLanguageMenu(scene);
    ASSERT_NE(menu, nullptr);
    auto* list = dynamic_cast<engine::ScrollView*>(menu->getChildByName("language_list"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getInnerContainerSize().height, list->getContentSize().height) << "nothing to scroll";
    for (int i = 0; i < LanguageMenu::kRowCount; ++i) {
        engine::Button* row = menu->getRow(i);
        ASSERT_NE(row, nullptr);
        EXPECT_GE(row->getBoundingBox().getMinY(), 0.f) << "row " << i << " is inside the list";
    }
    struct Case {
        float listHeight;
        float step;
    } cases[] = {{1640.f, 243.33333f}, {2000.f, 250.f}, {1000.f, 200.f}};
    for (const Case& c : cases) EXPECT_NEAR(LanguageMenu::rowStepFor(c.listHeight), c.step, 1e-3f) << c.listHeight;
}

// Every language's texts on the bonus rows stay inside the row, and the descriptions, which share
// their line with the button, stay clear of it (the Vietnamese free-diamonds text ran under it).
TEST_F(SettingsTabsTest, BonusRowTextsKeepClearOfTheirButtonsInEveryLanguage) {
    const int languages[] = {Localization::ENGLISH, Localization::FRENCH,   Localization::GERMAN,    Localization::SPANISH,
                             Localization::JAPANESE, Localization::KOREAN, Localization::VIETNAMESE};
    for (int language : languages) {
        SCOPED_TRACE(language);
        Localization::getInstance()->load(language);
        TopScene* scene = showTopScene();
        engine::Node* panel = scene->createBonusMenu();
        for (const char* name : {"bonus_daily", "bonus_gems"}) {
            SCOPED_TRACE(name);
            engine::Node* row = panel->getChildByName(name);
            ASSERT_NE(row, nullptr);
            engine::Node* button = row->getChildByName("btn");
            ASSERT_NE(button, nullptr);
            const engine::Rect buttonBox = button->getBoundingBox();
            for (const char* text : {"title", "description"}) {
                engine::Node* label = row->getChildByName(text);
                ASSERT_NE(label, nullptr) << text;
                EXPECT_LE(label->getBoundingBox().getMaxX(), row->getContentSize().width) << text;
            }
            // A clear gap: the button's picture has soft edges that text closer than this runs into.
            EXPECT_LE(row->getChildByName("description")->getBoundingBox().getMaxX() + 20.f, buttonBox.getMinX());
            engine::Node* caption = button->getChildByName("titlebtn");
            ASSERT_NE(caption, nullptr);
            EXPECT_LE(caption->getBoundingBox().size.width, buttonBox.size.width);
        }
        director()->end();
    }
    Localization::getInstance()->load(Localization::ENGLISH);
}

TEST_F(SettingsTabsTest, PickingJapaneseAppliesOnCloseAndRebuildsTheMenuInJapanese) {
    TopScene* scene = showTopScene();
    LanguageMenu* menu = openLanguageMenu(scene);
    ASSERT_NE(menu, nullptr);
    tapName("language.jp");
    EXPECT_EQ(menu->getLanguage(), Localization::JAPANESE);
    EXPECT_EQ(profile()->getLanguage(), Localization::ENGLISH);  // only closing applies it
    tap(menu->getBackButton());
    frames(1);
    EXPECT_EQ(profile()->getLanguage(), Localization::JAPANESE);
    EXPECT_EQ(Localization::getInstance()->getLanguage(), Localization::JAPANESE);
    seconds(1.5f);
    auto* rebuilt = dynamic_cast<TopScene*>(director()->getRunningScene());
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, scene);
    EXPECT_EQ(Localization::getFontCommon(), Localization::getFontJP());
    EXPECT_EQ(rebuilt->getCurrentPanel(), rebuilt->getChildByName("settings_menu")) << "back on the settings tab";
    auto* list = dynamic_cast<engine::ScrollView*>(rebuilt->getChildByName("settings_menu")->getChildByName("settings_list"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(rowTitles(list)[0], Localization::getString("top.settings.language"));
    EXPECT_NE(rowTitles(list)[0], "Language");
}

TEST_F(SettingsTabsTest, JapaneseAndKoreanNamesUseTheirOwnFontsWhateverTheLanguage) {
    struct Case {
        int row;
        std::string font;
    } cases[] = {
        {0, Localization::getFontCommon()},
        {4, Localization::getFontJP()},
        {5, Localization::getFontKR()},
        {6, Localization::getFontCommon()},
    };
    TopScene* scene = showTopScene();
    LanguageMenu* menu = openLanguageMenu(scene);
    ASSERT_NE(menu, nullptr);
    for (const Case& c : cases) {
        auto* name = dynamic_cast<engine::Label*>(menu->getRow(c.row)->getChildByName("name"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->getTTFConfig().fontFilePath, c.font) << c.row;
    }
}

}  // namespace
