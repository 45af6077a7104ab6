// The melody's tile rule, in whole milliseconds.
#include <gtest/gtest.h>

#include <climits>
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
        {"starts at the ends of int are far apart", {INT_MIN, INT_MAX}, {M, M}},
        {"a damaged clip's clamped starts", {INT_MIN, INT_MIN, 0, 1000}, {M, C, M, M}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(songs::melodyRoles(c.starts), c.roles) << c.name;
        int mains = 0;
        for (MelodyRole r : c.roles) mains += r == M;
        EXPECT_EQ(songs::countMainTiles(c.starts), mains) << c.name;
    }
}

TEST(TileRule, TileLengths) {
    struct Case {
        const char* name;
        int ms, expected;
    } cases[] = {
        {"up to the next main tile", songs::mainTileMs(800, 1300), 500},
        {"starts at the ends of int saturate", songs::mainTileMs(INT_MIN, INT_MAX), INT_MAX},
        {"the last tile: its own length", songs::lastTileMs(700, 250), 700},
        {"the last tile: at most 1.5 s", songs::lastTileMs(3000), 1500},
        {"a last note cut to a negative length: the gap before it", songs::lastTileMs(-2966, 266), 266},
        {"a last note of no length: the gap before it, at most 1.5 s", songs::lastTileMs(0, 4000), 1500},
        {"a lone note of no length: a long tile", songs::lastTileMs(-5), 500},
    };
    for (const Case& c : cases) EXPECT_EQ(c.ms, c.expected) << c.name;
}

}  // namespace
