// The readable note-list form of a song (README.md describes it): what `decode` prints and what
// `encode` reads besides MIDI files.
//
//   # a comment runs to the end of the line
//   track melody            starts a track; the rest of the line names it
//   60 1.000 0.500          KEY START DURATION: key number or name (C4, F#3, Bb2), seconds
#pragma once

#include <string>
#include <string_view>

#include "songs/import/InputSong.h"

class MidiFile;

namespace clip_tool {

// The song model, reader, writer and check are the game's own (src/songs/import).
using namespace songimport;

// "C4" for 60, "F#3" for 54.
std::string keyName(int key);

// False with "line N: ..." in error for text that is not a note list.
bool readNoteList(std::string_view text, InputSong& song, std::string& error);

// The listing of a clip as the game reads it; encoding it again gives the same clip notes.
std::string formatNoteList(const MidiFile& clip, const std::string& title);

// "60", "C4", "c#4", "Bb2", "A-1" -> key number; -1 when it is neither.
int parseKey(std::string_view text);

}  // namespace clip_tool
