// Where a player's replays are kept: "replays/" in the writable directory, a pair of files a song
// (<key>-last.replay, <key>-best.replay), the key being "song-<id>" for a catalogue or own song and
// "clip-<first 16 hex digits of the content hash>" for a clip file played by itself.
#pragma once

#include <string>

namespace ReplayFiles {

std::string folder();
std::string keyFor(int songId, const std::string& clipHash);
std::string lastPathFor(int songId, const std::string& clipHash);
std::string bestPathFor(int songId, const std::string& clipHash);
// A best run of the song is kept.
bool hasBest(int songId);

}  // namespace ReplayFiles
