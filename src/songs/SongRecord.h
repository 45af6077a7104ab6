// One song of the catalogue: a row of the table "music".
#pragma once

#include <string>

struct SongRecord {
    // Catalogue ids stay below this; the player's own songs are numbered from it (OwnSongs).
    static constexpr int kFirstOwnSongId = 1000000000;

    int id = 0;
    std::string title;
    std::string singer;     // also the folder of the clip file
    int starPrice = 0;      // stars to unlock
    int coinPrice = 0;      // coins to unlock (the song row may take it from remote configuration)
    std::string fileName;   // clip file name, with ".clip"
    std::string midiPath;   // "res/clip/<singer>/<fileName>"
    int place = 0;          // position in the level list (catalogue order); the id when not given
    int difficulty = 0;     // 1 (easiest) .. 5; 0 when the catalogue does not say

    const std::string& getMidiPath() const { return midiPath; }
};
