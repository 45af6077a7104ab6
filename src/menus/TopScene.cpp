#include "menus/TopScene.h"

#include <algorithm>
#include <initializer_list>

#include "app/SceneRegistry.h"
#include "app/BackHandler.h"
#include "app/ScreenUtils.h"
#include "app/TexturePacker.h"
#include "audio/SoundManager.h"
#include "engine/core/actions.h"
#include "engine/render/label.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/button.h"
#include "localization/Localization.h"
#include "popups/MenuServices.h"
#include "popups/MenuWidgets.h"
#include "popups/PopupMessageUI.h"
#include "popups/ShopView.h"
#include "menus/BonusTab.h"
#include "menus/HomeTab.h"
#include "menus/MusicMenuItem.h"
#include "menus/MusicTab.h"
#include "menus/OwnSongImport.h"
#include "menus/SettingsTab.h"
#include "profile/Practice.h"
#include "profile/UserProfile.h"
#include "profile/Wallet.h"
#include "songs/MidiFile.h"
#include "songs/SongList.h"
#include "songs/SongStart.h"
#include "songs/TileRule.h"
#include "songs/import/OwnSongs.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;
using UI = TexturePacker::Sprite_ui;

namespace {

constexpr const char* kBackground = "background/bg_main.jpg";
constexpr float kReviewDelay = 0.2f;
constexpr int kReviewMinPlays = 10;
constexpr int kReviewMinLaunches = 3;
constexpr float kHighlightUnroll = 0.165f;

struct TabInfo {
    const char* name;
    const std::string* icon;
    const std::string* highlight;
    const char* titleKey;
    float iconCentreX;
    float iconCentreY;  // above minY
};

const TabInfo kTabInfo[TopScene::kTabCount] = {
    {"home", &UI::home, &UI::home_selected, "top.home.title", 170.44f, 198.f},
    {"music", &UI::music, &UI::music_selected, "top.music.title", 416.8f, 214.f},
    {"bonus", &UI::bonus, &UI::bonus_selected, "top.bonus.title", 663.19f, 214.f},
    {"setting", &UI::setting, &UI::setting_selected, "top.settings.title", 909.56f, 198.f},
};

Size visibleSize() { return ScreenUtils::visibleSize; }

Size frameSize(const std::string& frame) {
    engine::Sprite* s = engine::Sprite::createWithSpriteFrameName(frame);
    return s ? s->getContentSize() : Size();
}

}  // namespace

// --- creation and lifecycle ----------------------------------------------------------------------

engine::Scene* TopScene::createScene(bool settingsFirst) { return TopScene::create(settingsFirst); }

TopScene* TopScene::create(bool settingsFirst) { return engine::createRef<TopScene>(settingsFirst); }

TopScene::~TopScene() {
    _songList.reset();
    engine::TextureCache::getInstance()->removeTextureForKey(kBackground);
    _tabs.clear();
}

bool TopScene::init(bool settingsFirst) {
    if (!BaseScene::init()) return false;
    _isSettingsFirst = settingsFirst;
    return true;
}

void TopScene::initState1() {
    if (_songList) return;  // built once
    createBackground();

    const Size visible = visibleSize();
    if (engine::Sprite* bg = engine::Sprite::create(kBackground)) {
        const Size s = bg->getContentSize();
        bg->setAnchorPoint(Vec2(0.5f, 0.5f));
        bg->setPosition(ScreenUtils::middle());
        if (s.width > 0 && s.height > 0) bg->setScale(std::max(visible.width / s.width, visible.height / s.height));
        addChild(bg, 0);
    }

    MusicMenuItem::_currentPlayDemoButton = nullptr;
    _songList = std::make_unique<SongList>();

    for (engine::Node* panel :
         std::initializer_list<engine::Node*>{createHomeMenu(), createMusicMenu(), createBonusMenu(), createSettingMenu()}) {
        if (panel) panel->setVisible(false);
    }
}

void TopScene::onEnterTransitionDidFinish() {
    BaseScene::onEnterTransitionDidFinish();
    if (_currentPanel) {
        OwnSongImport::handlePendingDrops(this);
        return;
    }
    // A scene switched to without its deferred build still gets its panels.
    if (!_songList) initState1();

    loadSfx();
    addChild(createTopMenu(&ShopView::createPage), kBarZ);
    addChild(createBottomMenu(), kBarZ);

    if (_isSettingsFirst) _currentPanel = createSettingMenu();
    else _currentPanel = createHomeMenu();
    if (_currentPanel) _currentPanel->setVisible(true);

    scheduleUpdate();
    scheduleOnce([this](float) { checkRateApp(); }, kReviewDelay, kRateAppKey);
    // Files dropped on the window while another scene ran are taken in here.
    OwnSongImport::handlePendingDrops(this);
}

void TopScene::cleanup() {
    BaseScene::cleanup();
    MenuServices::clearAdCallbacks();
}

void TopScene::update(float dt) {
    BaseScene::update(dt);
    if (_bonusTab) _bonusTab->updateDailyBonus();

    UserProfile* profile = UserProfile::getInstance();

    if (MenuServices::isConsentFormDue() && !profile->getBoolForKey("showConsent", false)) {
        unscheduleUpdate();
        profile->setBoolForKey("showConsent", true);
        MenuServices::showConsentForm([this] { scheduleUpdate(); });
    }
}

void TopScene::checkRateApp() {
    if (!MenuServices::hasNativeReview()) return;
    UserProfile* profile = UserProfile::getInstance();
    const int plays = profile->getIntegerForKey(kPlayCountKey, 0);
    const int launches = profile->getIntegerForKey(kLaunchCountKey, 0);
    if (plays >= kReviewMinPlays && launches >= kReviewMinLaunches) {
        profile->setIntegerForKey(kPlayCountKey, 0);
        profile->setIntegerForKey(kLaunchCountKey, 0);
        MenuServices::requestReview();
    }
}

// --- bottom bar ----------------------------------------------------------------------------------

engine::Node* TopScene::createBottomMenu() {
    const float minY = ScreenUtils::minY;
    const float centerX = ScreenUtils::centerX;

    engine::Node* menu = engine::Node::create();
    menu->setName("bottommenu");

    float barHeight = 0.f;
    const Size barImage = frameSize(UI::bottomMenuBar);
    if (engine::Scale9Sprite* bar = engine::Scale9Sprite::createWithSpriteFrameName(
            UI::bottomMenuBar, Rect(0, 0, barImage.width, barImage.height - 2))) {
        bar->setContentSize(Size(barImage.width, barImage.height + 50));
        bar->setAnchorPoint(Vec2(0.5f, 0));
        bar->setPosition(centerX, minY);
        menu->addChild(bar);
        barHeight = bar->getContentSize().height;
    }
    menu->setPosition(0, -(barHeight + 50));
    menu->runAction(engine::EaseIn::create(engine::MoveTo::create(0.5f, Vec2(0, 0)), 0.2f));

    const int selected = _isSettingsFirst ? 3 : 0;
    _tabs.clear();
    std::vector<engine::Button*> icons;
    Size iconSize;
    for (int i = 0; i < kTabCount; ++i) {
        engine::Button* icon = MenuWidgets::makeButton(*kTabInfo[i].icon, "");
        icon->setName(kTabInfo[i].name);
        icon->setAnchorPoint(Vec2(0, 0));
        if (i == 0) iconSize = icon->getContentSize();
        icons.push_back(icon);
    }
    float hitX = 0.f;
    for (int i = 0; i < kTabCount; ++i) {
        engine::Button* icon = icons[static_cast<std::size_t>(i)];
        icon->setPosition(kTabInfo[i].iconCentreX - iconSize.width / 2,
                          minY + kTabInfo[i].iconCentreY - iconSize.height / 2);
        menu->addChild(icon, 3);

        const Size highlight = frameSize(*kTabInfo[i].highlight);
        engine::Button* hit = engine::Button::create();
        hit->setName(std::string("tab_") + kTabInfo[i].name);
        hit->setAnchorPoint(Vec2(0, 0));
        hit->setContentSize(highlight);
        hit->setPosition(hitX, 0);
        hitX += highlight.width;
        if (engine::Sprite* spr = engine::Sprite::createWithSpriteFrameName(*kTabInfo[i].highlight)) {
            spr->setName("spr");
            spr->setAnchorPoint(Vec2(0, 1));
            spr->setPosition(0, spr->getContentSize().height);
            spr->setVisible(i == selected);
            hit->addChild(spr, 2);
        }
        menu->addChild(hit, 2);

        for (engine::Button* b : {icon, hit}) {
            b->setTag(i);
            b->addClickEventListener([this](engine::Ref* sender) { onBottomClicked(sender); });
        }
        _tabs.push_back({icon, hit});

        if (engine::Label* title =
                MenuWidgets::makeLabel(Localization::getString(kTabInfo[i].titleKey), 35, engine::Color3B::WHITE)) {
            title->setAnchorPoint(Vec2(0.5f, 0));
            title->setPosition(icon->getPositionX() + icon->getContentSize().width / 2, minY + 65);
            menu->addChild(title, 4);
        }
    }
    return menu;
}

bool TopScene::onBack() {
    engine::Node* home = createHomeMenu();
    if (_currentPanel && _currentPanel != home && !_tabs.empty()) onBottomClicked(_tabs[0][0]);
    else askToQuit();
    return true;
}

void TopScene::askToQuit() {
    // One question at a time: the back key on it closes it (the player stays).
    if (getChildByName(kQuitQuestionName)) return;
    PopupMessageUI* question = PopupMessageUI::create(Localization::getString("popup.quit"), [] { BackHandler::quitGame(); });
    if (!question) {
        BackHandler::quitGame();
        return;
    }
    question->setName(kQuitQuestionName);
    if (engine::Button* quit = question->getActionButton()) quit->setTitleText(Localization::getString("popup.quit.yes"));
    addChild(question, kModalZ);
}

void TopScene::onBottomClicked(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    const int tab = node->getTag();
    if (tab < 0 || tab >= kTabCount) return;

    engine::Node* panel = nullptr;
    switch (tab) {
        case 0: panel = createHomeMenu(); break;
        case 1: panel = createMusicMenu(); break;
        case 2: panel = createBonusMenu(); break;
        default: panel = createSettingMenu(); break;
    }
    if (!panel || panel == _currentPanel) return;

    playSoundButtonClicked();
    MusicMenuItem::stopDemo();
    if (_currentPanel) _currentPanel->setVisible(false);
    _currentPanel = panel;
    _currentPanel->setVisible(true);

    for (int i = 0; i < static_cast<int>(_tabs.size()); ++i) {
        engine::Node* spr = _tabs[static_cast<std::size_t>(i)][1]->getChildByName("spr");
        if (!spr) continue;
        if (i == tab) {
            const Size full = frameSize(*kTabInfo[i].highlight);
            spr->stopAllActions();
            spr->setContentSize(Size(full.width, 0));
            spr->runAction(engine::ResizeTo::create(kHighlightUnroll, full));
        }
        spr->setVisible(i == tab);
    }
}

// --- what the tabs share ------------------------------------------------------------------------

void TopScene::showFreeGemsVideo() {
    playSoundButtonClicked();
    if (!MenuServices::isVideoReady()) return;
    MenuServices::showVideo([](bool rewarded, float, const std::string&) {
        MenuServices::showVideo(nullptr);
        if (!rewarded) return;
        UserProfile::getInstance()->addGem(MenuServices::remoteInt("diamond_per_video_view", 1));
        SoundManager::getInstance()->play2d("sfx_gem.mp3", false, 1.0f, -1.0f);
    });
}

void TopScene::clickFeedback() { playSoundButtonClicked(); }

engine::Node* TopScene::overlay() { return this; }

void TopScene::setBarsVisible(bool visible) {
    for (const char* name : {"topmenu", "bottommenu"}) {
        if (engine::Node* bar = getChildByName(name)) bar->setVisible(visible);
    }
}

// --- the tabs ------------------------------------------------------------------------------------

HomeTab* TopScene::createHomeMenu() {
    if (!_homeTab && _songList) addChild(_homeTab = HomeTab::create(*this, *_songList), kPanelZ);
    return _homeTab;
}

MusicTab* TopScene::createMusicMenu() {
    if (!_musicTab && _songList) addChild(_musicTab = MusicTab::create(*this, *_songList, _practice), kPanelZ);
    return _musicTab;
}

BonusTab* TopScene::createBonusMenu() {
    if (!_bonusTab) addChild(_bonusTab = BonusTab::create(*this), kPanelZ);
    return _bonusTab;
}

SettingsTab* TopScene::createSettingMenu() {
    if (!_settingsTab) addChild(_settingsTab = SettingsTab::create(*this), kPanelZ);
    return _settingsTab;
}


// --- starting a song -----------------------------------------------------------------------------

void TopScene::playGame(engine::Ref* sender) {
    playSoundButtonClicked();
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    const int id = node->getTag();
    const SongRecord* song = _songList ? _songList->getSongById(id) : nullptr;
    if (const SongRecord* own = _musicTab ? _musicTab->ownSongRecord(id) : nullptr) song = own;
    if (song) startSong(*song, _practice.of(id), false);
}

void TopScene::startSong(const SongRecord& record, int practiceSpeed, bool encore) {
    const SongRecord* song = &record;
    UserProfile* profile = UserProfile::getInstance();
    const bool own = OwnSongs::isOwnId(song->id);
    if (encore) practiceSpeed = 0;
    if (practiceSpeed > 0 || own) {
        // Practice and the player's own songs are free: no energy, and nothing in the economy moves.
        if (practiceSpeed == 0) profile->playSong(song->id);
        const SongStart start = SongStart::of(*song, Practice::isPracticeSpeed(practiceSpeed) ? practiceSpeed : 0);
        if (auto* next = dynamic_cast<BaseScene*>(SceneRegistry::createScene(SceneRegistry::SceneId::Play, start))) {
            replaceScene(MenuServices::adTransitionTo(next), true);
        }
        return;
    }
    // A clip that cannot make a song is turned away by the play scene: it costs nothing.
    const Wallet::Charge charge = Wallet::chargeSongStart(songs::isPlayable(MidiFile(song->getMidiPath())));
    if (charge == Wallet::Charge::NoEnergy) {
        MenuServices::showMessage(
            this, Localization::getString("popup.not_enough.energy"),
            [this] { MenuServices::openShop(this, 0, kModalZ); }, kModalZ);
        return;
    }
    SongStart start = SongStart::of(*song);
    start.encore = encore && !own;
    start.energyCharged = charge == Wallet::Charge::Charged;
    profile->playSong(song->id);
    if (auto* next = dynamic_cast<BaseScene*>(SceneRegistry::createScene(SceneRegistry::SceneId::Play, start))) {
        replaceScene(MenuServices::adTransitionTo(next), true);
    }
}
