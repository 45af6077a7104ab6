/*
 * Checks how MidiNote turns seconds into whole milliseconds and keys into sounds. The sound table
 * is static: it holds bare names until initNotes turns them into file paths, and looking up an
 * unknown key adds an entry. The steps of the table test therefore depend on their order: size
 * first, then names, then paths.
 */
#include "songs/MidiNote.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

namespace {

TEST(MidiNoteTest, SecondsAreStoredAsTruncatedMilliseconds) {
    struct Case {
        float seconds;
        int ms;
    };
    // 0.0299 s is 29.9 ms and gives 29, its negative gives -29: truncation toward zero, not
    // rounding down. 0.7f lies just under 0.7, and its product with 1000 reaches 700 when rounded
    // to float; in double it would truncate to 699.
    const Case cases[] = {{1.0f, 1000}, {-0.5f, -500}, {0.0299f, 29}, {0.0f, 0}, {0.7f, 700}, {-0.0299f, -29}};
    for (const Case& c : cases) {
        MidiNote n;
        n.setSecond(c.seconds);
        n.setDurationSecond(c.seconds);
        EXPECT_EQ(n.getTick(), c.ms) << c.seconds;
        EXPECT_EQ(n.getDurationTick(), c.ms) << c.seconds;
        EXPECT_FLOAT_EQ(n.getSecond(), c.ms / 1000.0f);
        EXPECT_FLOAT_EQ(n.getDurationSecod(), c.ms / 1000.0f);
    }
    MidiNote fresh;
    EXPECT_EQ(fresh.getKey(), 0);
    EXPECT_EQ(fresh.getVelocity(), 0.f);
    EXPECT_EQ(fresh.getTick(), 0);
    EXPECT_EQ(fresh.getDurationTick(), 0);
}

std::string pathOf(const char* name) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "res/music/note/%s.mp3", name);
    return buf;
}

// One test, because the table is process-wide and initNotes rewrites it once.
TEST(MidiNoteTest, NoteTableNamesThenPaths) {
    ASSERT_EQ(MidiNote::notationMap.size(), 88u);
    EXPECT_EQ(MidiNote::notationMap.begin()->first, 21);
    EXPECT_EQ(MidiNote::notationMap.rbegin()->first, 108);
    std::set<std::string> names;
    for (const auto& [key, name] : MidiNote::notationMap) names.insert(name);
    EXPECT_EQ(names.size(), 87u);  // 44 and 46 share one sound

    struct Case {
        int key;
        const char* name;  // null: no sound
    };
    const Case cases[] = {
        {20, nullptr}, {21, "A0"},       {23, "B0"},       {36, "low_1"},           {44, "low_#5"},
        {46, "low_#5"}, {47, "low_7"},   {60, "Bass_1"},   {61, "Bass_#1"},         {85, "C6#"},
        {95, "Areble_7"}, {96, "Areble_double_1"}, {107, "B7"}, {108, "C8"}, {109, nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(MidiNote::getSoundPath(c.key), c.name ? c.name : "") << c.key;

    MidiNote n;
    n.setKey(60);
    EXPECT_EQ(n.getSoundPath(), "Bass_1");

    MidiNote::initNotes();
    // Keys 20 and 109 already have empty entries from the first loop, and initNotes must leave
    // them empty instead of making a path without a name.
    for (const Case& c : cases) EXPECT_EQ(MidiNote::getSoundPath(c.key), c.name ? pathOf(c.name) : "") << c.key;
    // The key was set before initNotes, so the note has to look its sound up at each call, not
    // keep it from setKey.
    EXPECT_EQ(n.getSoundPath(), "res/music/note/Bass_1.mp3");
    EXPECT_EQ(MidiNote::getSoundPath(44), MidiNote::getSoundPath(46));
    // Looking up a key without a sound leaves an empty entry for it.
    EXPECT_TRUE(MidiNote::notationMap.count(20));
    EXPECT_EQ(MidiNote::notationMap.at(109), "");
}

}  // namespace
