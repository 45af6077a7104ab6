/*
 * Sorts melody notes into main tiles, chords and dropped notes in one pass over their starts, and
 * counts the main ones. The clip overload collects the first track's starts and hands them to the
 * same rule.
 */
#include "songs/TileRule.h"

#include <cstdint>

#include "songs/MidiFile.h"
#include "songs/MidiTrack.h"

namespace songs {

std::vector<MelodyRole> melodyRoles(std::span<const int> startsMs) {
    std::vector<MelodyRole> roles;
    roles.reserve(startsMs.size());
    bool haveMain = false;
    int lastMain = 0;
    for (int start : startsMs) {
        // Both tests compare with the last main tile, not the previous note, so chords never
        // extend the window: starts 0, 150, 250, 240 give Main, Chord, Main, Dropped.
        if (haveMain && start < lastMain) {
            roles.push_back(MelodyRole::Dropped);
        } else if (haveMain && int64_t{start} - lastMain < kChordWindowMs) {  // 64 bits: starts may be INT_MIN and INT_MAX
            roles.push_back(MelodyRole::Chord);
        } else {
            roles.push_back(MelodyRole::Main);
            haveMain = true;
            lastMain = start;
        }
    }
    return roles;
}

int countMainTiles(std::span<const int> startsMs) {
    int count = 0;
    for (MelodyRole role : melodyRoles(startsMs))
        if (role == MelodyRole::Main) ++count;
    return count;
}

int countMainTiles(const MidiFile& clip) {
    const MidiTrack* melody = clip.getTrack(0);
    if (!melody) return 0;
    std::vector<int> starts;
    starts.reserve(static_cast<size_t>(melody->getNoteCount()));
    for (int i = 0; i < melody->getNoteCount(); ++i) starts.push_back(melody->getNote(i)->getTick());
    return countMainTiles(starts);
}

}  // namespace songs
