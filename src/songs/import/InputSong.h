// A song on its way into a clip: input tracks of notes in seconds (from a Standard MIDI File or
// pellaro-clip's note-list text form), and the clip's quantized form.
#pragma once

#include <string>
#include <vector>

namespace songimport {

// A note as read from an input, in seconds of song time.
struct InputNote {
    int key = 0;
    double start = 0.0;
    double duration = 0.0;
};

struct InputTrack {
    std::string name;  // the MIDI track name, or the text after "track"
    int program = -1;  // the General MIDI program (0..127) the track first sets, or -1
    std::vector<InputNote> notes;
};

// The tracks of an input, numbered as --melody counts them.
struct InputSong {
    std::string title;  // a MIDI file's sequence name (its first track's name), as stored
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


}  // namespace songimport
