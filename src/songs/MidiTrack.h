// One track of a song clip: its notes in file order. The track owns its notes.
#pragma once

#include <memory>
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

    // A new note at the end of the track, from storage the track allocates in blocks: the clip
    // reader makes thousands of notes, and one allocation each would be most of its time.
    MidiNote* appendNote();

private:
    std::vector<MidiNote*> _notes;
    // Notes handed in through addNote are deleted one by one; appended ones go with their block.
    std::vector<MidiNote*> _singles;
    std::vector<std::unique_ptr<MidiNote[]>> _blocks;
    size_t _blockUsed = 0;
    size_t _blockSize = 0;
};
