// The main menu: the top bar, a bottom tab bar (home, music, bonus, settings) and one panel per
// tab. Every panel is built once, in the deferred build, and a tab switch only changes which one
// shows. Each tab is a panel of its own (HomeTab.h, MusicTab.h, BonusTab.h, SettingsTab.h) that
// asks the scene, as its MenuTabHost, for what the tabs share: starting a song, the free-gems
// video, the click feedback and the layer over the bars. The scene keeps the catalogue and the
// practice speeds the tabs are made with.
//
// Entering. The bars, the first panel, the per-frame update and the review prompt come with the
// first entry only: a scene shown again (it was below another) keeps what it has.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/BaseScene.h"
#include "app/ZOrder.h"
#include "menus/MenuTab.h"

namespace engine {
class Button;
class Node;
class Ref;
}  // namespace engine

class BonusTab;
class HomeTab;
class MusicTab;
class SettingsTab;
class SongList;
struct SongRecord;

class TopScene : public BaseScene, public MenuTabHost {
public:
    std::string sceneName() const override { return "TopScene"; }
    static constexpr int kTabCount = 4;
    static constexpr int kPanelZ = ZOrder::kPanel;
    static constexpr int kBarZ = ZOrder::kContent;
    static constexpr int kModalZ = ZOrder::kModal;
    static constexpr const char* kRateAppKey = "TopScene:checkrateapp";
    static constexpr const char* kPlayCountKey = "appanalytics::playCount";
    static constexpr const char* kLaunchCountKey = "appanalytics::launchCount";
    static constexpr const char* kQuitQuestionName = "quitQuestion";

    static engine::Scene* createScene(bool settingsFirst);
    static TopScene* create(bool settingsFirst);
    ~TopScene() override;

    using BaseScene::init;
    bool init(bool settingsFirst);
    void initState1() override;
    void onEnterTransitionDidFinish() override;
    void cleanup() override;
    void update(float dt) override;

    engine::Node* createBottomMenu();
    void onBottomClicked(engine::Ref* sender);
    // Back: from another tab to the home tab; on the home tab it leaves the game.
    bool onBack() override;
    // On the home tab: the question whether to quit, answered by its Quit button.
    void askToQuit();

    // The tabs' panels, each built once (a later call returns the same one); the home and music
    // tabs wait for the catalogue (null before the deferred build).
    HomeTab* createHomeMenu();
    MusicTab* createMusicMenu();
    BonusTab* createBonusMenu();
    SettingsTab* createSettingMenu();

    // --- what the tabs share (MenuTabHost) ----------------------------------------------------
    // The song is the catalogue's, or one of the player's own; it starts at the practice speed
    // its rows have set.
    void playGame(engine::Ref* sender) override;
    void startSong(const SongRecord& song, int practiceSpeed, bool encore) override;
    void showFreeGemsVideo() override;
    void clickFeedback() override;
    engine::Node* overlay() override;
    void setBarsVisible(bool visible) override;

    // The one-shot review prompt: with a native review flow, at least 10 plays and 3 launches
    // reset both counters and ask for a review.
    void checkRateApp();

    // --- state, for tests ---------------------------------------------------------------------
    engine::Node* getCurrentPanel() const { return _currentPanel; }
    const SongList* getSongList() const { return _songList.get(); }
    const std::vector<std::array<engine::Button*, 2>>& getTabs() const { return _tabs; }

private:
    bool _isSettingsFirst = false;
    engine::Node* _currentPanel = nullptr;
    std::unique_ptr<SongList> _songList;
    PracticeSpeeds _practice;
    HomeTab* _homeTab = nullptr;
    MusicTab* _musicTab = nullptr;
    BonusTab* _bonusTab = nullptr;
    SettingsTab* _settingsTab = nullptr;
    std::vector<std::array<engine::Button*, 2>> _tabs;
};
