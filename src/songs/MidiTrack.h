// One track of a song clip: its notes in file order. The track owns its notes.
#pragma once

#include <vector>

#include "songs/MidiNote.h"

class MidiTrack {
public:
    MidiTrack() = default;
    virtual ~MidiTrack();
    MidiTrack(const MidiTrack&) = delete;
    MidiTrack& operator=(const MidiTrack&) = delete;

    int getNoteCount() const { return static_cast<int>(_notes.size()); }
    // Appends the note; the track deletes it.
    void addNote(MidiNote* note);
    // The note at index, or null when out of range.
    MidiNote* getNote(int index) const;

    void reserveNotes(int count) { _notes.reserve(static_cast<size_t>(count)); }

private:
    std::vector<MidiNote*> _notes;
};
