// The replay file: what is written reads back exactly, and what is not a replay of this game's
// version is refused with a reason.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "gameplay/Replay.h"

namespace {

Replay sample() {
    Replay r;
    r.clipHash = std::string(64, 'a');
    r.songId = 3;
    r.clipPath = "res/clip/Traditional/song.clip";
    r.title = "Song \"quoted\"";
    r.singer = "Traditional";
    r.random = engine::random::state();
    r.speeds = {1.0f, 1.2f, 1.4f, 1.75f};
    r.step = 1.0f / 60.0f;
    r.otherSteps = {{4, 0.0171234f}, {9, 1e-3f}};
    r.frames = 12;
    // Every kind of event, texts repeated (kept once) and one the writer must escape.
    using K = ReplayEvent::Kind;
    const std::pair<ReplayEvent, const char*> events[] = {
        {{.frame = 0, .kind = K::Down, .bot = true, .id = 7, .x = 135.123456f, .y = 0.1f, .songTime = 0.25f}, ""},
        {{.frame = 0, .kind = K::Move, .bot = true, .id = 7, .x = 136.f, .y = -2.5f, .songTime = 0.25f}, ""},
        {{.frame = 1, .kind = K::Up, .bot = false, .id = 7, .x = 135.123456f, .y = 0.1f, .songTime = 0.2666f}, ""},
        {{.frame = 2, .kind = K::Cancel, .bot = false, .id = 1048576, .x = 1e-3f, .y = 1919.f, .songTime = -0.03f}, ""},
        {{.frame = 3, .kind = K::Key, .songTime = 0.3f}, "Escape"},
        {{.frame = 4, .kind = K::Focus, .songTime = 0.31f}, "lost"},
        {{.frame = 4, .kind = K::Key, .songTime = 0.31f}, "Key \"\u00e9\"\n"},
        {{.frame = 5, .kind = K::Revive, .songTime = 1.1f / 3.f}, "gems"},
        {{.frame = 7, .kind = K::Key, .songTime = 1.5f}, "Escape"},
        {{.frame = 8, .kind = K::Focus, .songTime = 1.6f}, "gained"},
        {{.frame = 9, .kind = K::Focus, .songTime = 1.7f}, "lost"},
        {{.frame = 11, .kind = K::Close, .songTime = 2.f}, ""},
    };
    for (const auto& [e, text] : events) r.add(e, text);
    r.replayHash = "0123456789abcdef";
    r.score = 42;
    r.stars = 2;
    r.completed = true;
    return r;
}

TEST(ReplayFile, WhatIsWrittenReadsBackExactly) {
    Replay r = sample();
    r.speeds = {0.f, 0.f, 1.4f, 1.75f};  // levels the run never reached are 0
    r.songId = 2147483647;                // the player's own songs count up from a billion
    std::string error;
    const std::string json = r.toJson();
    std::optional<Replay> back = Replay::fromJson(json, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->clipHash, r.clipHash);
    EXPECT_EQ(back->songId, r.songId);
    EXPECT_EQ(back->title, r.title);
    EXPECT_EQ(back->speeds, r.speeds);
    EXPECT_EQ(back->step, r.step);
    EXPECT_EQ(back->otherSteps, r.otherSteps);
    EXPECT_EQ(back->events, r.events);  // floats compared bit for bit, texts by index
    EXPECT_EQ(back->texts, r.texts);
    EXPECT_EQ(back->replayHash, r.replayHash);
    EXPECT_EQ(back->score, 42);
    EXPECT_TRUE(back->completed);
    EXPECT_EQ(back->stepOf(4), 0.0171234f);
    EXPECT_EQ(back->stepOf(5), r.step);
    EXPECT_EQ(back->toJson(), json);
}

TEST(ReplayFile, EachEventKeepsItsOwnText) {
    const Replay r = sample();
    // A text is kept once however often it comes; touches have none.
    EXPECT_EQ(r.texts, (std::vector<std::string>{"Escape", "lost", "Key \"\u00e9\"\n", "gems", "gained", ""}));
    std::vector<std::string> got;
    for (const ReplayEvent& e : r.events) got.push_back(r.textOf(e));
    EXPECT_EQ(got, (std::vector<std::string>{"", "", "", "", "Escape", "lost", "Key \"\u00e9\"\n", "gems", "Escape", "gained",
                                             "lost", ""}));
    // The file gives each event its text in place, as it always has.
    const std::string json = r.toJson();
    EXPECT_NE(json.find("[7,\"key\",1.5,\"Escape\"]"), std::string::npos) << json;
    EXPECT_NE(json.find("[4,\"key\",0.3100000023841858,\"Key \\\"\u00e9\\\"\\n\"]"), std::string::npos) << json;
    EXPECT_NE(json.find("[11,\"close\",2.0,\"\"]"), std::string::npos) << json;
}

TEST(ReplayFile, RecordedReplaysWriteBackToTheirOwnBytes) {
    // Replays recorded by earlier builds of the game: read and written again, byte for byte.
    for (const char* name : {"bot-song-3", "pause-miss-gem-revive"}) {
        const std::string path = std::string(PELLARO_SOURCE_DIR) + "/tests/e2e/golden/" + name + ".replay";
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty()) << path;
        std::string error;
        std::optional<Replay> r = Replay::fromJson(bytes, &error);
        ASSERT_TRUE(r) << name << ": " << error;
        EXPECT_EQ(r->toJson(), bytes) << name;
    }
}

TEST(ReplayRecording, PastTheLimitItsEventsGoAndNoMoreAreTaken) {
    Replay r;
    ReplayEvent touch{.frame = 1, .kind = ReplayEvent::Kind::Down, .id = 3, .x = 10.f, .y = 20.f};
    for (unsigned i = 1; i < Replay::kMaxEvents; ++i) r.add(touch);
    r.add({.frame = 2, .kind = ReplayEvent::Kind::Key}, "D");
    EXPECT_FALSE(r.overLimit);
    EXPECT_EQ(r.events.size(), Replay::kMaxEvents);  // as many as a replay holds: still kept

    r.add(touch);
    EXPECT_TRUE(r.overLimit);
    EXPECT_TRUE(r.events.empty());
    EXPECT_TRUE(r.texts.empty());
    r.add(touch);
    r.add({.frame = 3, .kind = ReplayEvent::Kind::Focus}, "lost");
    EXPECT_TRUE(r.events.empty());
    EXPECT_TRUE(r.texts.empty());
}

std::string zeroState() {
    std::string s;
    for (int i = 0; i < 312; ++i) s += "0 ";
    return s + "312";
}

std::string tooManyEvents(const std::string& good) {
    std::string events;
    for (unsigned i = 0; i <= Replay::kMaxEvents; ++i) events += "[0,\"key\",0.0,\"D\"],";
    std::string s = good;
    s.insert(s.find("\"events\":[") + 10, events);
    return s;
}

TEST(ReplayFile, RefusesWhatIsNotAReplayOfThisVersion) {
    const std::string good = sample().toJson();
    auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    struct Case {
        const char* name;
        std::string text;
        const char* reason;  // a part of the message
    };
    const Case cases[] = {
        {"not JSON", "MThd\x01", "not a replay"},
        {"another format", replaced("pellaro-replay", "other"), "not a replay"},
        {"a later version", replaced("\"version\":1", "\"version\":2"), "version 2 is not known"},
        {"no clip hash", replaced(std::string(64, 'a'), "abc"), "content hash"},
        {"an unknown event", replaced("\"close\"", "\"explode\""), "unknown event"},
        {"events out of order", replaced("[11,", "[2,"), "not valid"},
        {"an event past the end", replaced("[11,", "[99,"), "not valid"},
        {"a zero step", replaced("\"step\":0.01666", "\"step\":0.0,\"x\":0.01666"), "frame step"},
        {"a vanishing step", replaced("\"step\":0.01666", "\"step\":1e-30,\"x\":0.01666"), "frame step"},
        {"an other step too long", replaced("[9,", "[9,5.0],[10,"), "frame steps"},
        {"a speed that stops the tiles", replaced("\"speeds\":[1.0,", "\"speeds\":[1e-30,"), "speeds"},
        {"a speed past the range", replaced("\"speeds\":[1.0,", "\"speeds\":[40.0,"), "speeds"},
        {"five speeds", replaced("\"speeds\":[1.0,", "\"speeds\":[1.0,1.0,"), "speeds"},
        {"an all-zero random state", replaced(engine::random::state(), zeroState()), "random state"},
        {"no random state", replaced(engine::random::state(), "1 2 3"), "random state"},
        {"too many events", tooManyEvents(good), "more than 200000 events"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Replay::fromJson(c.text, &error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

TEST(ReplayDecisions, TheHashTellsRunsApartByEveryDecision) {
    auto run = [](float missAt, int score, const std::string& sounds) {
        ReplayDecisions d;
        d.tile("hit", 1, 0.5f, 0.5f, 10);
        d.tile("miss", 2, 1.0f, missAt, 0);
        return d.hash(score, 1, sounds);
    };
    const std::string base = run(1.25f, 10, "a.mp3:1;");
    EXPECT_EQ(base, run(1.25f, 10, "a.mp3:1;"));
    EXPECT_EQ(base.size(), 16u);
    EXPECT_NE(base, run(std::nextafter(1.25f, 2.f), 10, "a.mp3:1;"));  // a hair later
    EXPECT_NE(base, run(1.25f, 11, "a.mp3:1;"));
    EXPECT_NE(base, run(1.25f, 10, "a.mp3:2;"));
}

TEST(RandomState, ARestoredStateDrawsTheSameAgain) {
    engine::random::seed(99);
    engine::random::uniformInt(0, 9);
    const std::string saved = engine::random::state();
    const int a = engine::random::uniformInt(0, 1000000), b = engine::random::uniformInt(1, 4);
    ASSERT_TRUE(engine::random::setState(saved));
    EXPECT_EQ(engine::random::uniformInt(0, 1000000), a);
    EXPECT_EQ(engine::random::uniformInt(1, 4), b);
    EXPECT_FALSE(engine::random::setState("not a state"));
    EXPECT_FALSE(engine::random::setState(saved + " 5"));
}

}  // namespace
