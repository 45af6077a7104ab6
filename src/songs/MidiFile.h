// A song clip in memory: its tracks in file order; track 0 is the melody. The file owns its
// tracks.
//
// The clip is text. The first line is the header "A-B-C": A is the time shift, B the offset, C
// the key shift. Then each line is empty (skipped), "T" (a new track begins), or a note
// "x-y-z":
//   key            = (x - B) >> C
//   start tick     = (y - B) >> A
//   duration tick  = (z - B - C) >> A          (one tick is 1/30 s)
// Fields are read like atoi: leading blanks, an optional sign, digits, anything after is
// ignored, no digits reads 0. Notes of the first track play at velocity 1.0, the others at 0.75.
// A note line before the first "T" opens the first track rather than being lost.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "songs/MidiTrack.h"

class MidiFile {
public:
    MidiFile() = default;
    // Reads the clip at once; a missing clip leaves the file without tracks.
    explicit MidiFile(const std::string& path);
    virtual ~MidiFile();
    MidiFile(const MidiFile&) = delete;
    MidiFile& operator=(const MidiFile&) = delete;

    // Both read the clip at path (through the engine's search paths) and append its tracks to
    // the ones already read. False when the file does not exist.
    bool load(const std::string& path);
    bool loadV1(const std::string& path);

    // Parses clip text and appends its tracks.
    void parse(std::string_view text);

    int getTrackCount() const { return static_cast<int>(_tracks.size()); }
    // The sound files of the keys the clip plays, each once, the earliest heard first.
    std::vector<std::string> noteSounds() const;
    // The track at index, or null when out of range.
    MidiTrack* getTrack(int index) const;

    static constexpr int kTicksPerSecond = 30;
    static constexpr float kMelodyVelocity = 1.0f;
    static constexpr float kAccompanimentVelocity = 0.75f;

private:
    std::vector<MidiTrack*> _tracks;
};
