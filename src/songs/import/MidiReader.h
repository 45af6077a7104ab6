// Reads a Standard MIDI File (format 0 or 1) into input tracks of notes in seconds.
//
// Format 1: one input track per MTrk chunk, in file order (the conductor track counts, usually
// without notes). Format 0: one input track per MIDI channel, channel 1 first. Tempo changes of
// any chunk apply to the whole file. Notes of channel 10 (drums, not pitched) are left out.
#pragma once

#include <string>
#include <string_view>

#include "songs/import/InputSong.h"

namespace songimport {

bool looksLikeMidi(std::string_view bytes);

// False with a message in error for a file that is not a readable MIDI file.
bool readMidi(std::string_view bytes, InputSong& song, std::string& error);

}  // namespace songimport
