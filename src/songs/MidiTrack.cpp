/*
 * Keeps one ordered list of notes over two kinds of storage, notes handed in singly and notes
 * carved from blocks.
 */
#include "songs/MidiTrack.h"

#include <algorithm>

namespace {
constexpr size_t kFirstBlock = 32;
constexpr size_t kLargestBlock = 4096;
}  // namespace

MidiTrack::~MidiTrack() {
    for (MidiNote* note : _singles) delete note;
}

void MidiTrack::addNote(MidiNote* note) {
    if (!note) return;
    _notes.push_back(note);
    _singles.push_back(note);
}

MidiNote* MidiTrack::appendNote() {
    // A full block is never resized; a new one is added (32, 64, up to 4096 notes), so note
    // pointers already given out stay valid.
    if (_blockUsed == _blockSize) {
        _blockSize = _blockSize == 0 ? kFirstBlock : std::min(_blockSize * 2, kLargestBlock);
        _blocks.push_back(std::make_unique<MidiNote[]>(_blockSize));
        _blockUsed = 0;
    }
    MidiNote* note = &_blocks.back()[_blockUsed++];
    _notes.push_back(note);
    return note;
}

MidiNote* MidiTrack::getNote(int index) const {
    if (index < 0 || index >= getNoteCount()) return nullptr;
    return _notes[static_cast<size_t>(index)];
}
