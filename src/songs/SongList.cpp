#include "songs/SongList.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

#include "engine/core/files.h"
#include "engine/core/writer_thread.h"

namespace {

// The only statement the catalogue runs; columns are taken by position.
constexpr const char* kQuery = "SELECT * from music";
constexpr int kPlaceColumn = 6;
constexpr int kDifficultyColumn = 7;

std::string columnText(sqlite3_stmt* stmt, int column) {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

int columnInt(sqlite3_stmt* stmt, int column) {
    // C atoi rules on the text form: leading digits count, "12abc" is 12, "abc" is 0.
    return std::atoi(columnText(stmt, column).c_str());
}

}  // namespace

SongList::SongList() { getDataFromSql(); }

SongList::~SongList() = default;

void SongList::clear() {
    singers_.clear();
    songs_.clear();
}

namespace {

// The copy in the writable directory is made once per start (per writable directory), on the
// writer thread, so its fsyncs never hold up a menu; a new version of the game still replaces an
// older copy at its first start. A copy that could not be made (a full disk, a read-only data
// folder) is tried again by the next list; until then the earlier copy stays as it was.
void copyOncePerStart(engine::FileUtils* files, const std::string& writable, const std::string& copyPath) {
    enum class Copy { None, InFlight, Made };
    // Never destroyed: the copy may still be on the writer thread while static destructors run.
    static std::mutex& mutex = *new std::mutex;
    static std::map<std::string, Copy>& copies = *new std::map<std::string, Copy>;
    {
        std::lock_guard<std::mutex> lock(mutex);
        Copy& state = copies[copyPath];
        if (state == Copy::InFlight) return;
        if (state == Copy::Made && files->isFileExist(copyPath)) return;
        state = Copy::InFlight;
    }
    // What killed copies left behind; nothing else ever removes it (and no copy is under way).
    const bool haveFolder = files->createDirectory(writable + "/db");
    if (haveFolder) files->removeStaleTemporaries(copyPath);
    auto packaged = files->getDataFromFile(SongList::kDatabaseAsset);
    engine::writer_thread::post([files, copyPath, haveFolder, packaged = std::move(packaged)] {
        const bool made = packaged && haveFolder && files->writeFileAtomic(copyPath, *packaged);
        if (!made)
            std::fprintf(stderr, "catalogue: cannot copy %s to %s; the songs are read from %s\n",
                         SongList::kDatabaseAsset, copyPath.c_str(),
                         packaged ? "the packaged database" : "the earlier copy");
        std::lock_guard<std::mutex> lock(mutex);
        copies[copyPath] = made ? Copy::Made : Copy::None;
    });
}

}  // namespace

bool SongList::getDataFromSql() {
    clear();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string writable = files->getWritablePath();
    const std::string copyPath = writable + "/" + kDatabaseAsset;
    copyOncePerStart(files, writable, copyPath);

    // The packaged database is read where it is a file of its own (the desktop's resources);
    // where it is not (inside an Android package), or is gone, the copy is, once the writer has
    // made it.
    std::string openPath = files->fullPathForFilename(kDatabaseAsset);
    std::error_code ec;
    if (openPath.empty() || !std::filesystem::is_regular_file(openPath, ec)) {
        engine::writer_thread::waitIdle();
        if (!files->isFileExist(copyPath)) return false;
        openPath = copyPath;
    }

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(openPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, kQuery, -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            if (sqlite3_column_count(stmt) < 6 || sqlite3_column_type(stmt, 0) == SQLITE_NULL) break;
            // Ids from kFirstOwnSongId up belong to the player's own songs.
            if (columnInt(stmt, 0) >= SongRecord::kFirstOwnSongId) continue;
            auto record = std::make_unique<SongRecord>();
            record->id = columnInt(stmt, 0);
            record->title = columnText(stmt, 1);
            record->singer = columnText(stmt, 2);
            record->starPrice = columnInt(stmt, 3);
            record->coinPrice = columnInt(stmt, 4);
            record->fileName = columnText(stmt, 5) + ".clip";
            record->midiPath = "res/clip/" + record->singer + "/" + record->fileName;
            // Column 6 is the song's place in the level list (the table is stored in that order),
            // column 7 its difficulty marks; older tables have neither.
            record->place = sqlite3_column_count(stmt) > kPlaceColumn ? columnInt(stmt, kPlaceColumn) : record->id;
            if (sqlite3_column_count(stmt) > kDifficultyColumn)
                record->difficulty = std::clamp(columnInt(stmt, kDifficultyColumn), 0, 5);
            singers_[record->singer].push_back(record.get());
            songs_.push_back(std::move(record));
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return true;
}

SongRecord* SongList::getSongById(int id) const {
    for (const auto& s : songs_) {
        if (s->id == id) return s.get();
    }
    return nullptr;
}

std::string SongList::midiPathById(int id) const {
    const SongRecord* s = getSongById(id);
    return s ? s->midiPath : std::string();
}
