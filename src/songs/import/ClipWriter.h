// Turns input tracks into clip text: the melody first, times quantized to ticks of 1/30 s, each
// track sorted by start, numbers stored as (value << shift) + offset under a header chosen for
// the file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "songs/import/InputSong.h"

namespace songimport {

struct ClipHeader {
    int timeShift = 0;  // A
    int offset = 0;     // B
    int keyShift = 0;   // C
};

struct EncodedClip {
    ClipHeader header;
    std::vector<ClipTrack> tracks;  // track 0 is the melody
    std::string text;
};

// melody: index into song.tracks; by default the first track with notes. False with a message
// when there is nothing to encode or the melody index is unusable.
bool encodeClip(const InputSong& song, std::optional<int> melody, EncodedClip& clip, std::string& error);

// The clip text for tracks under a header. Values that do not fit the format are the caller's
// fault: encodeClip checks them.
std::string writeClipText(const std::vector<ClipTrack>& tracks, const ClipHeader& header);

}  // namespace songimport
