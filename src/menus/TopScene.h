// The main menu: the top bar, a bottom tab bar (home, music, bonus, settings) and one panel per
// tab. Every panel is built once, in the deferred build, and a tab switch only changes which one
// shows. The home, bonus and settings tabs are panels of their own (HomeTab.h, BonusTab.h,
// SettingsTab.h) that ask the scene, as their MenuTabHost, for what they share: starting a song,
// the free-gems video, the click feedback and the layer over the bars. The music tab browses the catalogue by level, by singer, by
// favourites and by the chart (TopSceneMusic.cpp), and the player's own songs (TopSceneOwnSongs.cpp).
//
// Entering. The bars, the first panel, the per-frame update and the review prompt come with the
// first entry only: a scene shown again (it was below another) keeps what it has.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/BaseScene.h"
#include "app/ZOrder.h"
#include "menus/MenuTab.h"
#include "songs/SongRecord.h"

namespace engine {
class Button;
class Label;
class Node;
class Ref;
class ScrollView;
}  // namespace engine

class BonusTab;
class HomeTab;
class SettingsTab;
class MusicMenuItem;
class OwnSongs;
class SongList;

class TopScene : public BaseScene, public MenuTabHost {
public:
    std::string sceneName() const override { return "TopScene"; }
    static constexpr int kTabCount = 4;
    static constexpr int kPanelZ = ZOrder::kPanel;
    static constexpr int kBarZ = ZOrder::kContent;
    static constexpr int kModalZ = ZOrder::kModal;
    static constexpr float kRowSpacing = 300.f;
    static constexpr float kSlideTime = 0.25f;
    static constexpr const char* kRateAppKey = "TopScene:checkrateapp";
    static constexpr const char* kPlayCountKey = "appanalytics::playCount";
    static constexpr const char* kLaunchCountKey = "appanalytics::launchCount";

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
    // On the home tab: the question whether to quit, answered by its Quit button.
    bool onBack() override;
    void askToQuit();
    // "1 song", "N songs" in the player's language, for the singer rows.
    static std::string songCountText(int songs);
    static constexpr const char* kQuitQuestionName = "quitQuestion";
    // The tabs' panels, each built once (a later call returns the same one); the home and music
    // tabs wait for the catalogue (null before the deferred build).
    HomeTab* createHomeMenu();
    engine::Node* createMusicMenu();
    BonusTab* createBonusMenu();
    SettingsTab* createSettingMenu();
    void playGame(engine::Ref* sender) override;

    engine::Node* createLevelMenu();
    engine::Node* createSingerMenu();
    engine::Node* createFavoriteMenu();
    engine::Node* createChartMenu();
    // My songs: the player's own songs (TopSceneOwnSongs.cpp), built again by refreshOwnSongs()
    // after an import, a rename or a delete.
    engine::Node* createOwnSongsMenu();
    void refreshOwnSongs();
    // Practice from a row: 0 (off), 50 or 75 per cent of the song's speed, per song id; a tap on
    // a row's "practice_<id>" steps it off -> 50 -> 75 -> off on every row of that song.
    int practiceSpeedFor(int songId) const;
    void cyclePractice(int songId);
    // Watches the best kept run of a song (a row's "best run").
    void watchBestRun(int songId);
    void startSong(const SongRecord& song, int practiceSpeed, bool encore = false) override;
    void showFreeGemsVideo() override;
    void clickFeedback() override;
    engine::Node* overlay() override;
    void setBarsVisible(bool visible) override;
    // A row's Encore button.
    void playEncore(int songId);
    void onFavorite(int songId, bool favorite, bool reposition);
    void repositionMusicItem(int songId, bool favorite);

    // The one-shot review prompt: with a native review flow, at least 10 plays and 3 launches
    // reset both counters and ask for a review.
    void checkRateApp();

    // --- state, for tests ---------------------------------------------------------------------
    engine::Node* getCurrentPanel() const { return _currentPanel; }
    const SongList* getSongList() const { return _songList.get(); }
    const std::vector<MusicMenuItem*>& getMusicItems() const { return _musicItems; }
    const std::vector<std::array<engine::Button*, 2>>& getTabs() const { return _tabs; }
    // Whether a singer page slide is running (presses of expand and back wait for its end).
    bool isSliding() const { return _slidesRunning > 0; }

private:
    MusicMenuItem* createMusicItem(const SongRecord* record);
    engine::ScrollView* createMusicList(const std::string& name, float heightInset, float topInset, int rows);
    void placeRow(engine::Node* row, engine::ScrollView* list, int index);
    void onCategoryClicked(engine::Ref* sender);
    void slideNode(engine::Node* node, float dx);
    engine::Node* createOwnSongRow(const SongRecord& song, const std::string& description);
    void confirmDelete(int songId);
    void openRename(int songId);

    bool _isSettingsFirst = false;
    engine::Node* _currentPanel = nullptr;
    std::unique_ptr<SongList> _songList;
    std::vector<MusicMenuItem*> _musicItems;
    HomeTab* _homeTab = nullptr;
    BonusTab* _bonusTab = nullptr;
    SettingsTab* _settingsTab = nullptr;
    std::vector<std::array<engine::Button*, 2>> _tabs;

    int _slidesRunning = 0;
    std::unique_ptr<OwnSongs> _ownSongs;
    std::vector<SongRecord> _ownRecords;
    std::map<int, int> _practiceSpeeds;
};
