// The home tab of the main menu ("home_menu"): the turning disc, the home song's title and its
// play button, then one list of rows: free gems for a rewarded video, the day's music-box songs
// (each played for a rewarded video, without energy) and sharing the game.
#pragma once

#include "menus/MenuTab.h"

class SongList;
struct SongRecord;

class HomeTab : public MenuTab {
public:
    static constexpr const char* kName = "home_menu";
    static constexpr const char* kCopiedNoteName = "home.copied";

    // The rows come from the catalogue, which outlives the tab.
    static HomeTab* create(MenuTabHost& host, const SongList& songs);

    using MenuTab::init;
    bool init(MenuTabHost& host, const SongList& songs);

    // A short note over the bottom bar that the share text was copied.
    void showCopiedNote();

private:
    void playHomeSongWithVideo(const SongRecord* song);
};
