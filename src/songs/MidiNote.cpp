/*
 * Builds the table from piano key to sound name, turns the names into file paths, and converts
 * float seconds to whole milliseconds. The table is filled during static initialisation, initNotes
 * then rewrites each entry in place, and getSoundPath reads whatever the entry holds at that
 * moment. Lookups made before initNotes therefore return bare names instead of paths.
 */
#include "songs/MidiNote.h"

#include <cstdio>

namespace {

std::map<int, std::string> makeNoteNames() {
    // One row per octave, C to B; octave 0 starts at A0 (key 21) and octave 8 holds only C8.
    // Keys 44 and 46 share "low_#5".
    static const char* const kOctaves[9][12] = {
        {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "A0", "A0#", "B0"},
        {"C1", "C1#", "D1", "D1#", "E1", "F1", "F1#", "G1", "G1#", "A1", "A1#", "B1"},
        {"low_1", "C2#", "low_2", "D2#", "low_3", "low_4", "F2#", "low_5", "low_#5", "low_6", "low_#5", "low_7"},
        {"AFL_1", "AFL_#1", "AFL_2", "AFL_#2", "AFL_3", "AFL_4", "AFL_#4", "AFL_5", "AFL_#5", "AFL_6", "AFL_#6",
         "AFL_7"},
        {"Bass_1", "Bass_#1", "Bass_2", "Bass_#2", "Bass_3", "Bass_4", "Bass_#4", "Bass_5", "Bass_#5", "Bass_6",
         "Bass_#6", "Bass_7"},
        {"Alto_1", "Alto_#1", "Alto_2", "Alto_#2", "Alto_3", "Alto_4", "Alto_#4", "Alto_5", "Alto_#5", "Alto_6",
         "Alto_#6", "Alto_7"},
        {"Areble_1", "C6#", "Areble_2", "D6#", "Areble_3", "Areble_4", "Areble_#4", "Areble_5", "G6#", "Areble_6",
         "Areble_#6", "Areble_7"},
        {"Areble_double_1", "C7#", "D7", "D7#", "E7", "F7", "F7#", "G7", "G7#", "A7", "A7#", "B7"},
        {"C8", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    };
    std::map<int, std::string> names;
    for (int octave = 0; octave < 9; ++octave) {
        for (int pitch = 0; pitch < 12; ++pitch) {
            // Null cells get no entry, so the keys run from 21 (row 0, column 9: 12 + 0 + 9) to
            // 108 (row 8, column 0: 12 + 96). Key 60 is row 4, column 0, "Bass_1".
            if (kOctaves[octave][pitch]) names[12 + octave * 12 + pitch] = kOctaves[octave][pitch];
        }
    }
    return names;
}

int secondsToMilliseconds(float seconds) { return static_cast<int>(seconds * 1000.0f); }

}  // namespace

std::map<int, std::string> MidiNote::notationMap = makeNoteNames();

void MidiNote::setSecond(float seconds) { _tick = secondsToMilliseconds(seconds); }

void MidiNote::setDurationSecond(float seconds) { _durationTick = secondsToMilliseconds(seconds); }

void MidiNote::initNotes() {
    for (int key = kLowestKey; key <= kHighestKey; ++key) {
        std::string& entry = notationMap[key];
        // The first call only measures, returning the length without the terminator; the second
        // needs size + 1 because it also writes the terminator, which lands on the string's own.
        // Key 60 becomes "res/music/note/Bass_1.mp3".
        int n = std::snprintf(nullptr, 0, kSoundPathFormat, entry.c_str());
        std::string path(static_cast<size_t>(n), '\0');
        std::snprintf(path.data(), path.size() + 1, kSoundPathFormat, entry.c_str());
        entry = std::move(path);
    }
}

std::string MidiNote::getSoundPath(int key) { return notationMap[key]; }
