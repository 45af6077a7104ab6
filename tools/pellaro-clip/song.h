// The tool's working model of a song: input tracks of notes in seconds (from a Standard MIDI
// File or the note-list text form), and the clip's quantized form.
#pragma once

#include <string>
#include <vector>

namespace clip_tool {

// A note as read from an input, in seconds of song time.
struct InputNote {
    int key = 0;
    double start = 0.0;
    double duration = 0.0;
};

struct InputTrack {
    std::string name;  // the MIDI track name, or the text after "track"
    std::vector<InputNote> notes;
};

// The tracks of an input, numbered as --melody counts them.
struct InputSong {
    std::vector<InputTrack> tracks;
    std::vector<std::string> warnings;
};

// A note of a clip: times in ticks of 1/30 s.
struct ClipNote {
    int key = 0;
    int start = 0;
    int duration = 0;
    bool operator==(const ClipNote&) const = default;
};

struct ClipTrack {
    std::vector<ClipNote> notes;
};

constexpr int kTicksPerSecond = 30;

// "C4" for 60, "F#3" for 54.
std::string keyName(int key);

}  // namespace clip_tool
