// The song catalogue, read once from the database that ships with the game ("db/db.db").
//
// Each scene that lists songs owns its own SongList. Reading opens the packaged database read-only
// and runs one fixed query; nothing from outside ever enters SQL. Once per start the packaged
// database is also copied into the writable directory, on the writer thread (atomically: a crash
// never leaves a torn copy); where the packaged database is no file of its own (inside an
// Android package) the copy is what is read. A database that is missing or cannot be read gives
// an empty catalogue.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "songs/SongRecord.h"

class SongList {
public:
    SongList();
    virtual ~SongList();
    SongList(const SongList&) = delete;
    SongList& operator=(const SongList&) = delete;

    static constexpr const char* kDatabaseAsset = "db/db.db";

    // Reads the database (copying it first at the first read of a start); true when it opened.
    bool getDataFromSql();

    int songCount() const { return static_cast<int>(songs_.size()); }
    int singerCount() const { return static_cast<int>(singers_.size()); }
    // Records grouped by singer: keys in ascending byte order, each list in table order.
    const std::map<std::string, std::vector<SongRecord*>>& getSingerList() const { return singers_; }
    const std::vector<std::unique_ptr<SongRecord>>& getSongs() const { return songs_; }

    // First record with that id, or nullptr.
    SongRecord* getSongById(int id) const;
    // That record's clip path, or "" for an id not in the catalogue.
    std::string midiPathById(int id) const;

private:
    void clear();

    std::vector<std::unique_ptr<SongRecord>> songs_;
    std::map<std::string, std::vector<SongRecord*>> singers_;
};
