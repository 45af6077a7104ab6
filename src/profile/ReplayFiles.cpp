/*
 * Builds replay paths from a song id or, when the id is negative, from a clip hash, and tells
 * whether a song's best replay is on disk.
 */
#include "profile/ReplayFiles.h"

#include <filesystem>

#include "engine/core/files.h"
#include "engine/core/writer_thread.h"

namespace ReplayFiles {

std::string folder() { return engine::FileUtils::getInstance()->getWritablePath() + "/replays"; }

std::string keyFor(int songId, const std::string& clipHash) {
    if (songId >= 0) return "song-" + std::to_string(songId);
    // A hash shorter than 16 characters is used whole.
    return "clip-" + clipHash.substr(0, 16);
}

std::string lastPathFor(int songId, const std::string& clipHash) {
    return folder() + "/" + keyFor(songId, clipHash) + "-last.replay";
}

std::string bestPathFor(int songId, const std::string& clipHash) {
    return folder() + "/" + keyFor(songId, clipHash) + "-best.replay";
}

bool hasBest(int songId) {
    if (songId < 0) return false;
    engine::writer_thread::waitIdle();  // the latest run's files are written off the frame
    // With the error code a missing folder reads as false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(bestPathFor(songId, ""), ec);
}

}  // namespace ReplayFiles
