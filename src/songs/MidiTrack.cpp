#include "songs/MidiTrack.h"

MidiTrack::~MidiTrack() {
    for (MidiNote* note : _notes) delete note;
}

void MidiTrack::addNote(MidiNote* note) {
    if (note) _notes.push_back(note);
}

MidiNote* MidiTrack::getNote(int index) const {
    if (index < 0 || index >= getNoteCount()) return nullptr;
    return _notes[static_cast<size_t>(index)];
}
