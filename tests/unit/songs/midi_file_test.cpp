#include "songs/MidiFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/files.h"
#include "support/scratch_dir.h"

namespace {

using test_support::ScratchDir;

struct Note {
    int key;
    int ms;
    int durationMs;
    float velocity;
    bool operator==(const Note&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Note& n) {
    return os << "{key " << n.key << ", " << n.ms << " ms, " << n.durationMs << " ms, v " << n.velocity << "}";
}

using Tracks = std::vector<std::vector<Note>>;

Tracks notesOf(const MidiFile& f) {
    Tracks out;
    for (int t = 0; t < f.getTrackCount(); ++t) {
        const MidiTrack* track = f.getTrack(t);
        out.emplace_back();
        for (int i = 0; i < track->getNoteCount(); ++i) {
            const MidiNote* n = track->getNote(i);
            out.back().push_back({n->getKey(), n->getTick(), n->getDurationTick(), n->getVelocity()});
        }
    }
    return out;
}

Tracks parse(const std::string& text) {
    MidiFile f;
    f.parse(text);
    return notesOf(f);
}

// Header 1-7-2: time shift 1, offset 7, key shift 2.
const char* const kWorkedExample = "1-7-2\nT\n247-67-39\n255-97-39\nT\n199-67-69\n";

TEST(MidiFileTest, ReadsTheWorkedExample) {
    const Tracks expected = {
        {{60, 1000, 500, 1.0f}, {62, 1500, 500, 1.0f}},
        {{48, 1000, 1000, 0.75f}},
    };
    EXPECT_EQ(parse(kWorkedExample), expected);
}

TEST(MidiFileTest, LineShapes) {
    struct Case {
        const char* what;
        std::string text;
        Tracks expected;
    };
    const Note c4{60, 1000, 500, 1.0f};
    const Case cases[] = {
        {"empty file", "", {}},
        {"header only", "1-7-2", {}},
        {"header and a line feed", "1-7-2\n", {}},
        {"no line feed at the end", "1-7-2\nT\n247-67-39", {{c4}}},
        {"empty lines anywhere", "1-7-2\n\n\nT\n\n247-67-39\n\n\n", {{c4}}},
        {"two T lines make an empty track", "1-7-2\nT\nT\n247-67-39\n", {{}, {{60, 1000, 500, 0.75f}}}},
        {"velocity by track position", "1-7-2\nT\n247-67-39\nT\n247-67-39\nT\n247-67-39\n",
         {{c4}, {{60, 1000, 500, 0.75f}}, {{60, 1000, 500, 0.75f}}}},
        // (5 - 7) >> 1 = -1 tick, -33 ms (truncated toward zero); (1 - 9) >> 1 = -4 ticks.
        {"stored times below the offset are negative", "1-7-2\nT\n247-5-1\n", {{{60, -33, -133, 1.0f}}}},
        {"a note before the first T opens the first track", "1-7-2\n247-67-39\nT\n255-97-39\n",
         {{c4}, {{62, 1500, 500, 0.75f}}}},
        // Fields read like atoi: blanks and a sign before, anything after the digits ignored.
        {"leading blanks, a plus sign, trailing text", "1-7-2\nT\n  247-+67-\t39 xyz\n", {{c4}}},
        // A field without digits reads 0: key (0-7)>>2 = -2, start (0-7)>>1 = -4 ticks.
        {"fields without digits read 0", "1-7-2\nT\nabc-67-39\n", {{{-2, 1000, 500, 1.0f}}}},
        {"missing fields read 0", "1-7-2\nT\n247\n", {{{60, -133, -166, 1.0f}}}},
        // z runs to the end of the line and may carry its own sign.
        {"a third '-' is z's sign", "1-7-2\nT\n247-67--39\n", {{{60, 1000, -800, 1.0f}}}},
        // A trailing CR after z does no harm, but "T\r" is not a track mark: it is a note line of
        // zeros, and it lands in the first track like any note before a T.
        {"T followed by a carriage return", "1-7-2\nT\r\n247-67-39\r\n",
         {{{-2, -133, -166, 1.0f}, c4}}},
        {"a whole CRLF file keeps one track", "1-7-2\r\nT\r\n247-67-39\r\nT\r\n199-67-69\r\n",
         {{{-2, -133, -166, 1.0f}, c4, {-2, -133, -166, 1.0f}, {48, 1000, 1000, 1.0f}}}},
        // The header is the first line whatever it holds: here all zeros.
        {"an empty first line is a header of zeros", "\nT\n60-30-15\n", {{{60, 1000, 500, 1.0f}}}},
    };
    for (const Case& c : cases) EXPECT_EQ(parse(c.text), c.expected) << c.what;
}

TEST(MidiFileTest, DamagedNumbersNeitherCrashNorOverflow) {
    // Shift counts out of any sensible range and numbers far beyond int: clamped, not undefined.
    const Tracks t = parse("99-0--5\nT\n999999999999999999999-99999999999999999999-1\n");
    ASSERT_EQ(t.size(), 1u);
    ASSERT_EQ(t[0].size(), 1u);
    EXPECT_EQ(parse("1-7-2\nT\n" + std::string(100000, '9') + "-67-39\n")[0][0].ms, 1000);
}

TEST(MidiFileTest, LongClipsKeepEveryNoteInOrder) {
    std::string text = "2-100-3\nT\n";
    for (int i = 0; i < 5000; ++i)
        text += std::to_string(((21 + i % 88) << 3) + 100) + "-" + std::to_string((i << 2) + 100) + "-" +
                std::to_string((3 << 2) + 103) + "\n";
    MidiFile f;
    f.parse(text);
    ASSERT_EQ(f.getTrackCount(), 1);
    const MidiTrack* track = f.getTrack(0);
    ASSERT_EQ(track->getNoteCount(), 5000);
    for (int i = 0; i < 5000; i += 499) {
        EXPECT_EQ(track->getNote(i)->getKey(), 21 + i % 88);
        EXPECT_EQ(track->getNote(i)->getTick(), i * 1000 / 30);
        EXPECT_EQ(track->getNote(i)->getDurationTick(), 100);
    }
}

TEST(MidiFileTest, IndexesOutOfRangeGiveNull) {
    MidiFile f;
    f.parse(kWorkedExample);
    EXPECT_EQ(f.getTrack(-1), nullptr);
    EXPECT_EQ(f.getTrack(2), nullptr);
    ASSERT_NE(f.getTrack(1), nullptr);
    EXPECT_EQ(f.getTrack(1)->getNote(-1), nullptr);
    EXPECT_EQ(f.getTrack(1)->getNote(1), nullptr);
    EXPECT_NE(f.getTrack(1)->getNote(0), nullptr);
}

// What a song needs loaded before its first tap: each key it plays once, the earliest heard first
// whichever track it is in, nothing for a key off the keyboard.
TEST(MidiFileTest, NoteSoundsAreEachKeyOnceEarliestFirst) {
    MidiFile f;
    f.parse("0-0-0\nT\n64-60-30\n60-90-30\n64-120-30\nT\n48-30-60\n200-0-30\n64-0-30\n");
    const std::vector<std::string> expected = {MidiNote::getSoundPath(64), MidiNote::getSoundPath(48),
                                               MidiNote::getSoundPath(60)};
    EXPECT_EQ(f.noteSounds(), expected);
    EXPECT_TRUE(MidiFile().noteSounds().empty());
}

class MidiFileLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::destroyInstance();
        engine::FileUtils::getInstance()->setResourceRoot(dir.path());
        engine::FileUtils::getInstance()->setSearchPaths({"res"});
        dir.write("res/clip/singer/song.clip", kWorkedExample);
    }
    void TearDown() override { engine::FileUtils::destroyInstance(); }
    ScratchDir dir;
};

TEST_F(MidiFileLoadTest, ReadsThroughTheSearchPathsAndAppends) {
    MidiFile f("clip/singer/song.clip");
    EXPECT_EQ(f.getTrackCount(), 2);
    // A second read adds its tracks after the first ones; the first track of each read is the
    // melody of that read.
    EXPECT_TRUE(f.load("clip/singer/song.clip"));
    ASSERT_EQ(f.getTrackCount(), 4);
    EXPECT_EQ(f.getTrack(2)->getNote(0)->getVelocity(), 1.0f);
    EXPECT_TRUE(f.loadV1(dir / "res/clip/singer/song.clip"));  // absolute paths too
    EXPECT_EQ(f.getTrackCount(), 6);
}

TEST_F(MidiFileLoadTest, MissingOrEmptyClips) {
    MidiFile missing("clip/singer/none.clip");
    EXPECT_EQ(missing.getTrackCount(), 0);
    EXPECT_FALSE(missing.loadV1("clip/singer/none.clip"));
    EXPECT_FALSE(missing.load("clip/singer"));  // a folder is not a clip
    dir.write("res/clip/singer/empty.clip", "");
    MidiFile empty;
    EXPECT_TRUE(empty.loadV1("clip/singer/empty.clip"));
    EXPECT_EQ(empty.getTrackCount(), 0);
}

// Notes handed to a track and notes it made itself are both gone with the track.
TEST(MidiTrackTest, DeletingTheTrackDeletesItsNotes) {
    static int alive = 0;
    struct CountedNote : MidiNote {
        CountedNote() { ++alive; }
        ~CountedNote() override { --alive; }
    };
    {
        MidiTrack track;
        track.addNote(new CountedNote());
        track.appendNote()->setKey(60);
        track.addNote(new CountedNote());
        track.addNote(nullptr);  // ignored
        EXPECT_EQ(track.getNoteCount(), 3);
        EXPECT_EQ(track.getNote(1)->getKey(), 60);
        EXPECT_EQ(alive, 2);
    }
    EXPECT_EQ(alive, 0);
}

}  // namespace
