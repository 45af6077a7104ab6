// The music tab of the main menu ("music_menu"): five categories (by level, by singer,
// favourites, the chart, the player's own songs), each a list of song rows, the singer
// drill-down, and keeping every row's heart and the favourites list in step when a favourite is
// toggled anywhere.
//
// Every list is built up front, so switching a category only changes what is visible. Rows sit
// 300 points apart in every list; row k is anchored middle-top at (inner width / 2, inner height
// - 300 k). The category views are the panel's children tagged 100 + their index.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "menus/MenuTab.h"

namespace engine {
class ScrollView;
}  // namespace engine

class MusicMenuItem;
class OwnSongsList;
class SongList;
struct SongRecord;

class MusicTab : public MenuTab {
public:
    static constexpr const char* kName = "music_menu";
    static constexpr int kCategoryCount = 5;
    static constexpr int kViewTagBase = 100;
    static constexpr float kSlideTime = 0.25f;

    // The rows come from the catalogue, which outlives the tab; the practice speeds are the
    // menu's, which the home tab's play button reads too.
    static MusicTab* create(MenuTabHost& host, const SongList& songs, PracticeSpeeds& practice);
    ~MusicTab() override;

    using MenuTab::init;
    bool init(MenuTabHost& owner, const SongList& songs, PracticeSpeeds& practice);

    // "1 song", "N songs" in the player's language, for the singer rows.
    static std::string songCountText(int songs);
    // A vertical list of this tab, (visible width) x (visible height - heightInset - top inset),
    // its top at (visible height - topInset - top inset), `rows` rows high.
    static engine::ScrollView* createMusicList(const std::string& name, float heightInset, float topInset, int rows);
    // Row `index` of a list, anchored middle-top at its place.
    static void placeRow(engine::Node* row, engine::ScrollView* list, int index);

    engine::Node* createLevelMenu();
    engine::Node* createSingerMenu();
    engine::Node* createFavoriteMenu();
    engine::Node* createChartMenu();

    // A favourite toggled on a row: every row of the song shows it, and with `reposition` the
    // favourites list takes the song in or lets it go.
    void onFavorite(int songId, bool favorite, bool reposition);
    void repositionMusicItem(int songId, bool favorite);
    // A tap on a row's "practice_<id>" steps the song's practice off -> 50 -> 75 -> off on every
    // row of that song.
    void cyclePractice(int songId);
    // Watches the best kept run of a song (a row's "best run").
    void watchBestRun(int songId);
    // A row's Encore button.
    void playEncore(int songId);
    // My songs built again, after an import, a rename or a delete.
    void refreshOwnSongs();
    // One of the player's own songs by its id, as the list shows it, or null.
    const SongRecord* ownSongRecord(int songId) const;

    // --- state, for tests ---------------------------------------------------------------------
    // Every song row made here, in the order they were made (the scene graph owns them).
    const std::vector<MusicMenuItem*>& getMusicItems() const { return _musicItems; }
    // Whether a singer page slide is running (presses of expand and back wait for its end).
    bool isSliding() const { return _slidesRunning > 0; }

private:
    MusicMenuItem* createMusicItem(const SongRecord* record);
    // A category's list of song rows, one per record in order; `mark` (may be empty) names or
    // tags row k before it is placed.
    engine::ScrollView* createSongList(const std::string& name, int category, const std::vector<const SongRecord*>& records,
                                       const std::function<void(MusicMenuItem*, int)>& mark);
    void onCategoryClicked(engine::Ref* sender);
    void slideNode(engine::Node* node, float dx);

    const SongList* _songs = nullptr;
    PracticeSpeeds* _practice = nullptr;
    std::vector<MusicMenuItem*> _musicItems;
    int _slidesRunning = 0;
    std::unique_ptr<OwnSongsList> _ownSongs;
};
