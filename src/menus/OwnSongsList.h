// My songs, the music tab's fifth category ("my_songs_menu"): the player's own songs (OwnSongs),
// one row each with the title, the melody and tile count, the best score, the stars, and the
// buttons play ("play_<id>"), practice ("practice_<id>"), rename ("rename_<id>") and delete
// ("delete_<id>"). Without songs the list says how to add one. An import, a rename or a delete
// builds the list again in place.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "songs/SongRecord.h"

namespace engine {
class Node;
class ScrollView;
}  // namespace engine

class MenuTabHost;
class OwnSongs;
class PracticeSpeeds;

class OwnSongsList {
public:
    // `onPractice`: a row's practice button was pressed (the tab steps the song's speed and shows
    // it on every row of the song).
    OwnSongsList(MenuTabHost& host, const PracticeSpeeds& practice, std::function<void(int)> onPractice);
    ~OwnSongsList();
    OwnSongsList(const OwnSongsList&) = delete;
    OwnSongsList& operator=(const OwnSongsList&) = delete;

    // The list, from the songs the store holds now (read again after the first time); the caller
    // adds it to its panel.
    engine::ScrollView* build();
    // The list built again in its panel, in place of the one there, shown or hidden as that one was.
    void refresh();
    // The practice buttons of the song's rows show `percent`.
    void showPracticeSpeed(int songId, int percent);
    // The song as the list shows it, or null.
    const SongRecord* record(int songId) const;

private:
    engine::Node* createOwnSongRow(const SongRecord& song, const std::string& description);
    void confirmDelete(int songId);
    void openRename(int songId);

    MenuTabHost& _host;
    const PracticeSpeeds& _practice;
    std::function<void(int)> _onPractice;
    std::unique_ptr<OwnSongs> _ownSongs;
    std::vector<SongRecord> _ownRecords;
    engine::ScrollView* _list = nullptr;
};
