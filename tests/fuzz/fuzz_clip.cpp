// The clip reader and the tile building: any bytes read as a clip, its melody sorted into main
// tiles, chords and dropped notes by the tile rule, each main tile's length worked out, and the
// tiles themselves made and chained as the play scene does.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "gameplay/PianoTile.h"
#include "songs/MidiFile.h"
#include "songs/MidiNote.h"
#include "songs/MidiTrack.h"
#include "songs/TileRule.h"

namespace {
// Enough tiles to chain, few enough to keep an input fast.
constexpr int kMaxTiles = 64;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MidiFile clip;
    clip.parse(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)songs::isPlayable(clip);

    for (int t = 0; t < clip.getTrackCount(); ++t) {
        const MidiTrack* track = clip.getTrack(t);
        std::vector<int> starts;
        for (int i = 0; i < track->getNoteCount(); ++i) starts.push_back(track->getNote(i)->getTick());
        const std::vector<songs::MelodyRole> roles = songs::melodyRoles(starts);
        if (roles.size() != starts.size()) __builtin_trap();

        PianoTile* previous = nullptr;
        int made = 0;
        for (int i = 0; i < track->getNoteCount() && made < kMaxTiles; ++i) {
            const MidiNote* note = track->getNote(i);
            (void)note->getSecond();
            (void)note->getDurationSecod();
            if (t == 0 && roles[static_cast<size_t>(i)] == songs::MelodyRole::Dropped) continue;
            PianoTile* tile = PianoTile::create(*note, t == 0);
            if (!tile) continue;
            ++made;
            if (t != 0) continue;
            if (previous && roles[static_cast<size_t>(i)] == songs::MelodyRole::Chord) {
                previous->addLinkedTile(tile);
                continue;
            }
            if (previous) {
                previous->setNext(tile);
                tile->setPrev(previous);
            }
            previous = tile;
        }
        for (PianoTile* tile = previous; tile; tile = tile->getPrev()) {
            tile->normalize();
            (void)tile->getDuration();
        }
    }
    engine::AutoreleasePool::getInstance()->clear();
    return 0;
}
