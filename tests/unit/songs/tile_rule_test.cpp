// The melody's tile rule, in whole milliseconds.
#include <gtest/gtest.h>

#include <vector>

#include "songs/TileRule.h"

namespace {

using songs::MelodyRole;
constexpr MelodyRole M = MelodyRole::Main, C = MelodyRole::Chord, D = MelodyRole::Dropped;

TEST(TileRule, RolesOfMelodyNotes) {
    struct Case {
        const char* name;
        std::vector<int> starts;
        std::vector<MelodyRole> roles;
    } cases[] = {
        {"199 ms after: a chord", {0, 199, 400}, {M, C, M}},
        {"exactly 200 ms after: a tile", {800, 1000, 1300}, {M, M, M}},
        {"the same start: a chord", {500, 500, 900}, {M, C, M}},
        {"the window counts from the main tile, not the chord note", {0, 150, 250, 349}, {M, C, M, C}},
        {"before the main tile placed last: dropped", {1000, 1200, 1100, 1150}, {M, M, D, D}},
        {"after a dropped note the window is still the main tile's", {1000, 900, 1199, 1200}, {M, D, C, M}},
        {"no notes", {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(songs::melodyRoles(c.starts), c.roles) << c.name;
        int mains = 0;
        for (MelodyRole r : c.roles) mains += r == M;
        EXPECT_EQ(songs::countMainTiles(c.starts), mains) << c.name;
    }
}

}  // namespace
