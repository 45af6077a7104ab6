#include "songs/TileRule.h"

#include <cstdint>

namespace songs {

std::vector<MelodyRole> melodyRoles(std::span<const int> startsMs) {
    std::vector<MelodyRole> roles;
    roles.reserve(startsMs.size());
    bool haveMain = false;
    int lastMain = 0;
    for (int start : startsMs) {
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

}  // namespace songs
