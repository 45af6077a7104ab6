// pellaro-clip's readers: MIDI files (encode), note lists (encode), and clips (decode, check),
// each fed the same bytes; whatever one of them accepts goes on through the next step, as the
// tool chains them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "note_list.h"
#include "songs/MidiFile.h"
#include "songs/import/ClipCheck.h"
#include "songs/import/ClipWriter.h"
#include "songs/import/InputSong.h"
#include "songs/import/MidiReader.h"

namespace {

void encodeAndCheck(const songimport::InputSong& song) {
    songimport::EncodedClip clip;
    std::string error;
    if (!songimport::encodeClip(song, std::nullopt, clip, error)) return;
    (void)songimport::checkClip(clip.text);
    MidiFile decoded;
    decoded.parse(clip.text);
    (void)clip_tool::formatNoteList(decoded, "fuzz");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (songimport::looksLikeMidi(bytes)) {
        songimport::InputSong song;
        if (songimport::readMidi(bytes, song, error)) encodeAndCheck(song);
        return 0;
    }
    songimport::InputSong song;
    if (clip_tool::readNoteList(bytes, song, error)) encodeAndCheck(song);

    (void)songimport::checkClip(bytes);
    MidiFile clip;
    clip.parse(bytes);
    (void)clip_tool::formatNoteList(clip, "fuzz");
    return 0;
}
