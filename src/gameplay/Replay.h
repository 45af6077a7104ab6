// A replay: one run of the play scene kept as what decided it, so that it can be played again to
// the same result. docs/replays.md describes the file.
//
// Glossary.
//   play frame   one frame stepped while the play scene was running, counted from the frame after
//                it finished entering (frame 0). Input is kept by the play frame it came before.
//   step         the engine time a play frame advanced by (1/60 s headless; measured in a window).
//   decision     what the run made of the input: a tile played or missed, at which song time, and
//                the score, stars and sounds it came to. The run's "replayHash" hashes them.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fnv1a.h"

// One event of a recording. A run records two or more a tile (a long song hundreds of
// thousands), nearly all of them touches: an event is kept small, and the few that carry a text
// (a key's name, a focus change, how a revive was paid) give it by index into their replay's texts.
struct ReplayEvent {
    enum class Kind : std::uint8_t { Down, Move, Up, Cancel, Key, Focus, Revive, Close };
    int frame = 0;
    Kind kind = Kind::Down;
    bool bot = false;      // touches: made by the bot (counted as its touches when watched)
    int id = 0;            // Down/Move/Up/Cancel: the touch id
    float x = 0.f, y = 0.f;  // Down/Move/Up/Cancel: design points
    float songTime = 0.f;  // the song clock when the event came (for readers; frames decide)
    std::uint32_t text = 0;  // Key/Focus/Revive/Close: its text, Replay::texts[text]

    bool operator==(const ReplayEvent&) const = default;
};

struct Replay {
    static constexpr const char* kFormat = "pellaro-replay";
    static constexpr int kVersion = 1;
    // The most events a replay holds: a ten-minute song played in a window with every finger
    // moving is far fewer. A recording with more is not kept.
    static constexpr unsigned kMaxEvents = 200000;
    // The speed factors a replay may give: the range the game takes from its configuration.
    static constexpr float kMinSpeed = 0.25f, kMaxSpeed = 4.f;

    // What was played.
    std::string clipHash;  // SHA-256 of the clip file's bytes, hex
    int songId = -1;       // the catalogue song, or -1 (a clip file)
    std::string clipPath;  // as the play scene loaded it
    std::string title;
    std::string singer;
    // What the run drew on.
    std::string random;             // the random generator's state as the scene was built
    std::vector<float> speeds;      // the speed factor for 0..3 stars
    int practice = 0;               // a practice run's speed in per cent; 0: a normal run
    // How the run was begun: kPlayMode, or kEncoreMode with each round's speed in order.
    static constexpr const char* kPlayMode = "play";
    static constexpr const char* kEncoreMode = "encore";
    std::string mode = kPlayMode;
    std::vector<float> roundSpeeds;
    // The frames and the input.
    float step = 1.0f / 60.0f;                      // the usual step
    std::vector<std::pair<int, float>> otherSteps;  // (play frame, step) where it differed
    int frames = 0;
    // In order of arrival. A deque: a long song's run records hundreds of thousands, and a
    // vector copied them all whenever it grew, within one frame.
    std::deque<ReplayEvent> events;
    // The events' texts, each once, in the order they first came: "lost" of a hundred focus
    // changes is one text. Kept in that order by add() and by reading a file alike, so a replay
    // read back holds the same indices as the one written.
    std::vector<std::string> texts;
    // A recording that passed kMaxEvents: it cannot be kept, so its events went at once and
    // add() takes no more.
    bool overLimit = false;
    // What it came to.
    std::string replayHash;
    int score = 0;
    int stars = 0;
    bool completed = false;

    float stepOf(int frame) const;
    // The event's text: a key's name, "lost"/"gained", how a revive was paid; "" for a touch.
    const std::string& textOf(const ReplayEvent& e) const;
    // Records an event, with its text for a kind that has one. Past kMaxEvents the recording
    // cannot be kept: its events are let go and no more are taken (overLimit).
    void add(ReplayEvent e, std::string_view text = {});

    std::string toJson() const;
    // nullopt with a reason in *error: not JSON, another format, an unknown version, a bad member.
    static std::optional<Replay> fromJson(const std::string& text, std::string* error);
    static std::optional<Replay> load(const std::string& path, std::string* error);
    bool save(const std::string& path) const;  // atomic
};

// SHA-256 of a file's bytes as hex; "" when it cannot be read.
std::string hashClipFile(const std::string& path);

// The run's decisions, in the order they were made, and their hash.
class ReplayDecisions {
public:
    // The replay hash's own offset basis (not FNV's standard one, which has one digit more):
    // every stored replay and recorded "replayHash" was made from it.
    static constexpr uint64_t kHashBasis = 1469598103934665603ull;

    void clear();
    void tile(const char* what, int lane, float start, float songTime, int points);
    void line(const std::string& text);
    // Hash of every decision so far plus the score, stars and sounds given: 16 hex digits, FNV-1a
    // from kHashBasis. The decisions are hashed as they are made, so a run's end does not hash a
    // long song's hundred thousand of them in one frame.
    std::string hash(int score, int stars, const std::string& sounds) const;
    // The decisions as text, kept only when PELLARO_REPLAY_DEBUG is set (they are megabytes in a
    // long song); "" otherwise.
    const std::string& text() const { return _text; }

private:
    void add(std::string_view decision);
    engine::Fnv1a _hash{kHashBasis};
    std::string _text;
};
