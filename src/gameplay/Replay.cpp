#include "gameplay/Replay.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/core/files.h"
#include "engine/core/fnv1a.h"
#include "engine/core/outside_file.h"
#include "engine/core/random.h"
#include "profile/SHA256.h"

namespace {

using Kind = ReplayEvent::Kind;

// One row per event kind, searched by kind when writing and by name when reading. The names are
// part of the file format, so renaming one makes files that hold the old name unreadable.
struct KindName {
    Kind kind;
    const char* name;
};
constexpr KindName kKindNames[] = {
    {Kind::Down, "down"}, {Kind::Move, "move"},   {Kind::Up, "up"},         {Kind::Cancel, "cancel"},
    {Kind::Key, "key"},   {Kind::Focus, "focus"}, {Kind::Revive, "revive"}, {Kind::Close, "close"},
};

// A kind without a row in the table would be written as "down", so a new kind needs its row before
// it is recorded.
const char* nameOf(Kind kind) {
    for (const KindName& k : kKindNames)
        if (k.kind == kind) return k.name;
    return "down";
}

// The match is exact, case included. No match gives nullopt, which fromJson turns into a refusal
// of the whole replay.
std::optional<Kind> kindNamed(const char* name) {
    for (const KindName& k : kKindNames)
        if (std::strcmp(k.name, name) == 0) return k.kind;
    return std::nullopt;
}

// Decides the row's layout for both writer and reader: touches carry an id and a position, the
// other kinds a text.
bool isTouch(Kind kind) { return kind == Kind::Down || kind == Kind::Move || kind == Kind::Up || kind == Kind::Cancel; }

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// The size is passed along so that a zero byte inside the string does not cut it short.
void writeString(Writer& w, const std::string& s) { w.String(s.c_str(), static_cast<rapidjson::SizeType>(s.size())); }

// Floats go out as doubles, which RapidJSON writes in the shortest form that reads back to the
// same double, so every float survives the trip exactly.
void writeFloat(Writer& w, float f) { w.Double(static_cast<double>(f)); }

// Whole numbers are accepted too, since a JSON 1 is as good as 1.0 here. On refusal `out` keeps
// its value.
bool readFloat(const rapidjson::Value& v, float& out) {
    if (!v.IsNumber()) return false;
    const double d = v.GetDouble();
    if (!std::isfinite(d) || std::fabs(d) > 1e9) return false;
    out = static_cast<float>(d);
    return true;
}

// Both bounds are inclusive. A number written with a fraction, such as 3.0, is not an int to
// RapidJSON and is refused; `out` is then left as it was.
bool readInt(const rapidjson::Value& v, int& out, int min, int max) {
    if (!v.IsInt()) return false;
    const int i = v.GetInt();
    if (i < min || i > max) return false;
    out = i;
    return true;
}

constexpr int kMaxFrames = 60 * 60 * 60 * 4;  // four hours at 60 frames a second
constexpr rapidjson::SizeType kMaxRounds = 100000;  // an encore's rounds: far more than four hours hold
constexpr float kMaxRoundSpeed = 1000.f;

// A step the frame loop can take: it never steps more than a quarter of a second, and a window's
// shortest frames (a tap handled the moment it comes) are some microseconds.
bool isStep(float s) { return s >= 1e-6f && s <= 0.25f; }

// 0 stands for a star level the run never reached.
bool isSpeed(float s) { return s == 0.f || (s >= Replay::kMinSpeed && s <= Replay::kMaxSpeed); }

}  // namespace

// With exceptions at frames 3 and 7, frame 7 gets its own step. Frame 5 makes the search land on
// 7, which is not a match, so the common step is returned.
float Replay::stepOf(int frame) const {
    // otherSteps is in frame order; a run has few of them headless and one a frame in a window.
    auto it = std::lower_bound(otherSteps.begin(), otherSteps.end(), frame,
                               [](const std::pair<int, float>& s, int f) { return s.first < f; });
    if (it != otherSteps.end() && it->first == frame) return it->second;
    return step;
}

const std::string& Replay::textOf(const ReplayEvent& e) const {
    static const std::string none;
    return !isTouch(e.kind) && e.text < texts.size() ? texts[e.text] : none;
}

void Replay::add(ReplayEvent e, std::string_view text) {
    if (overLimit) return;
    if (events.size() >= kMaxEvents) {
        // A replay this long is not kept: what it holds goes now rather than at the run's end.
        std::deque<ReplayEvent>().swap(events);
        std::vector<std::string>().swap(texts);
        overLimit = true;
        return;
    }
    e.text = 0;
    if (!isTouch(e.kind)) {
        // A run has a handful of texts (key names, "lost", "gained", how it was revived).
        auto it = std::find(texts.begin(), texts.end(), text);
        e.text = static_cast<std::uint32_t>(it - texts.begin());
        if (it == texts.end()) texts.emplace_back(text);
    }
    events.push_back(e);
}

std::string Replay::toJson() const {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    w.Key("format");
    w.String(kFormat);
    w.Key("version");
    w.Int(kVersion);
    w.Key("clip");
    w.StartObject();
    w.Key("sha256");
    writeString(w, clipHash);
    w.Key("songId");
    w.Int(songId);
    w.Key("path");
    writeString(w, clipPath);
    w.Key("title");
    writeString(w, title);
    w.Key("singer");
    writeString(w, singer);
    w.EndObject();
    w.Key("random");
    writeString(w, random);
    w.Key("speeds");
    w.StartArray();
    for (float s : speeds) writeFloat(w, s);
    w.EndArray();
    w.Key("practice");
    w.Int(practice);
    w.Key("mode");
    writeString(w, mode);
    w.Key("roundSpeeds");
    w.StartArray();
    for (float s : roundSpeeds) writeFloat(w, s);
    w.EndArray();
    w.Key("step");
    writeFloat(w, step);
    w.Key("otherSteps");
    w.StartArray();
    for (const auto& [frame, s] : otherSteps) {
        w.StartArray();
        w.Int(frame);
        writeFloat(w, s);
        w.EndArray();
    }
    w.EndArray();
    w.Key("frames");
    w.Int(frames);
    w.Key("events");
    w.StartArray();
    for (const ReplayEvent& e : events) {
        // [frame, kind, songTime, id, x, y(, 1 when the bot made it)] for touches,
        // [frame, kind, songTime, text] otherwise.
        w.StartArray();
        w.Int(e.frame);
        w.String(nameOf(e.kind));
        writeFloat(w, e.songTime);
        if (isTouch(e.kind)) {
            w.Int(e.id);
            writeFloat(w, e.x);
            writeFloat(w, e.y);
            if (e.bot) w.Int(1);
        } else {
            writeString(w, textOf(e));
        }
        w.EndArray();
    }
    w.EndArray();
    w.Key("result");
    w.StartObject();
    w.Key("replayHash");
    writeString(w, replayHash);
    w.Key("score");
    w.Int(score);
    w.Key("stars");
    w.Int(stars);
    w.Key("completed");
    w.Bool(completed);
    w.EndObject();
    w.EndObject();
    return buffer.GetString();
}

std::optional<Replay> Replay::fromJson(const std::string& text, std::string* error) {
    auto fail = [error](const std::string& why) -> std::optional<Replay> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (text.size() > engine::outside_file::maxBytes(engine::OutsideKind::Replay))
        return fail("not a replay file (larger than a replay may be)");
    rapidjson::Document doc;
    if (!engine::outside_file::parseJson(text, doc) || !doc.IsObject()) return fail("not a replay file (not a JSON object)");
    if (!doc.HasMember("format") || !doc["format"].IsString() || std::strcmp(doc["format"].GetString(), kFormat) != 0)
        return fail("not a replay file (no \"format\": \"pellaro-replay\")");
    if (!doc.HasMember("version") || !doc["version"].IsInt()) return fail("the replay has no version");
    if (doc["version"].GetInt() != kVersion)
        return fail("the replay's version " + std::to_string(doc["version"].GetInt()) + " is not known (this game reads version " +
                    std::to_string(kVersion) + ")");

    Replay r;
    auto str = [](const rapidjson::Value& obj, const char* key, std::string& out) {
        if (!obj.HasMember(key) || !obj[key].IsString()) return false;
        out.assign(obj[key].GetString(), obj[key].GetStringLength());
        return true;
    };
    if (!doc.HasMember("clip") || !doc["clip"].IsObject()) return fail("the replay names no clip");
    const rapidjson::Value& clip = doc["clip"];
    if (!str(clip, "sha256", r.clipHash) || r.clipHash.size() != 64) return fail("the replay's clip has no content hash");
    // Catalogue songs and the player's own songs (whose ids start at a billion), or -1 for a clip.
    if (!clip.HasMember("songId") || !readInt(clip["songId"], r.songId, -1, INT_MAX)) return fail("the replay's song id is not valid");
    if (!str(clip, "path", r.clipPath) || r.clipPath.empty()) return fail("the replay's clip has no path");
    str(clip, "title", r.title);
    str(clip, "singer", r.singer);
    if (!str(doc, "random", r.random) || !engine::random::isUsableState(r.random))
        return fail("the replay has no usable random state");

    // One speed a star level (0 to 3), in the range the game takes from its configuration, or 0
    // for a level never reached (watching at 0 stopped the tiles for good).
    if (!doc.HasMember("speeds") || !doc["speeds"].IsArray() || doc["speeds"].Size() > 4) return fail("the replay's speeds are not valid");
    for (const auto& v : doc["speeds"].GetArray()) {
        float f;
        if (!readFloat(v, f) || !isSpeed(f)) return fail("the replay's speeds are not valid");
        r.speeds.push_back(f);
    }
    if (doc.HasMember("practice") && !readInt(doc["practice"], r.practice, 0, 100)) return fail("the replay's practice speed is not valid");
    // Replays from before the encore have neither member: a run begun with Play.
    if (doc.HasMember("mode")) {
        if (!str(doc, "mode", r.mode) || (r.mode != kPlayMode && r.mode != kEncoreMode))
            return fail("the replay's mode is not known");
    }
    if (doc.HasMember("roundSpeeds")) {
        const rapidjson::Value& speeds = doc["roundSpeeds"];
        if (!speeds.IsArray() || speeds.Size() > kMaxRounds) return fail("the replay's round speeds are not valid");
        for (const auto& v : speeds.GetArray()) {
            float f;
            if (!readFloat(v, f) || !(f > 0.f) || f > kMaxRoundSpeed) return fail("the replay's round speeds are not valid");
            r.roundSpeeds.push_back(f);
        }
    }
    if (!doc.HasMember("step") || !readFloat(doc["step"], r.step) || !isStep(r.step))
        return fail("the replay's frame step is not valid");
    if (!doc.HasMember("frames") || !readInt(doc["frames"], r.frames, 0, kMaxFrames)) return fail("the replay's frame count is not valid");

    if (!doc.HasMember("otherSteps") || !doc["otherSteps"].IsArray()) return fail("the replay's frame steps are not valid");
    int lastFrame = -1;
    for (const auto& v : doc["otherSteps"].GetArray()) {
        int frame;
        float s;
        if (!v.IsArray() || v.Size() != 2 || !readInt(v[0], frame, lastFrame + 1, r.frames) || !readFloat(v[1], s) || !isStep(s))
            return fail("the replay's frame steps are not valid");
        r.otherSteps.emplace_back(frame, s);
        lastFrame = frame;
    }

    if (!doc.HasMember("events") || !doc["events"].IsArray()) return fail("the replay has no events");
    if (doc["events"].Size() > kMaxEvents)
        return fail("the replay has more than " + std::to_string(kMaxEvents) + " events");
    lastFrame = 0;
    // Each text once, in the order it first came, as add() keeps them; looked up by hash, as a
    // file may give every event a text of its own.
    std::unordered_map<std::string_view, std::uint32_t> textIndex;
    for (const auto& v : doc["events"].GetArray()) {
        ReplayEvent e;
        if (!v.IsArray() || v.Size() < 4 || !readInt(v[0], e.frame, lastFrame, r.frames) || !v[1].IsString() || !readFloat(v[2], e.songTime))
            return fail("an event of the replay is not valid");
        std::optional<Kind> kind = kindNamed(v[1].GetString());
        if (!kind) return fail(std::string("the replay has an unknown event \"") + v[1].GetString() + "\"");
        e.kind = *kind;
        if (isTouch(e.kind)) {
            if ((v.Size() != 6 && v.Size() != 7) || !readInt(v[3], e.id, 0, 1 << 20) || !readFloat(v[4], e.x) ||
                !readFloat(v[5], e.y))
                return fail("a touch of the replay is not valid");
            e.bot = v.Size() == 7 && v[6].IsInt() && v[6].GetInt() == 1;
        } else {
            if (v.Size() != 4 || !v[3].IsString()) return fail("an event of the replay is not valid");
            const std::string_view text(v[3].GetString(), v[3].GetStringLength());
            auto [it, isNew] = textIndex.try_emplace(text, static_cast<std::uint32_t>(r.texts.size()));
            if (isNew) r.texts.emplace_back(text);
            e.text = it->second;
        }
        lastFrame = e.frame;
        r.events.push_back(e);
    }

    if (doc.HasMember("result") && doc["result"].IsObject()) {
        const rapidjson::Value& res = doc["result"];
        str(res, "replayHash", r.replayHash);
        if (res.HasMember("score")) readInt(res["score"], r.score, 0, 1 << 30);
        if (res.HasMember("stars")) readInt(res["stars"], r.stars, 0, 3);
        if (res.HasMember("completed") && res["completed"].IsBool()) r.completed = res["completed"].GetBool();
    }
    return r;
}

std::optional<Replay> Replay::load(const std::string& path, std::string* error) {
    engine::OutsideRead text = engine::outside_file::read(path, engine::OutsideKind::Replay);
    if (!text) {
        if (error) *error = "cannot read " + path + ": " + text.error;
        return std::nullopt;
    }
    return fromJson(*text.bytes, error);
}

bool Replay::save(const std::string& path) const { return engine::FileUtils::getInstance()->writeFileAtomic(path, toJson()); }

std::string hashClipFile(const std::string& path) {
    engine::OutsideRead bytes = engine::outside_file::read(path, engine::OutsideKind::Clip);
    if (!bytes) return "";
    return sha256(*bytes.bytes);
}

namespace {
bool keepsDecisionText() {
    static const bool keeps = std::getenv("PELLARO_REPLAY_DEBUG") != nullptr;
    return keeps;
}
}  // namespace

void ReplayDecisions::clear() {
    _hash = engine::Fnv1a(kHashBasis);
    _text.clear();
}

void ReplayDecisions::add(std::string_view decision) {
    _hash.add(decision);
    if (keepsDecisionText()) _text += decision;
}

void ReplayDecisions::tile(const char* what, int lane, float start, float songTime, int points) {
    // Song times as exact float bits: a decision a hair later is another decision.
    char buf[128];
    const int n = std::snprintf(buf, sizeof buf, "%s %d %a %a %d\n", what, lane, static_cast<double>(start),
                                static_cast<double>(songTime), points);
    add(std::string_view(buf, static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof buf) - 1))));
}

void ReplayDecisions::line(const std::string& text) {
    add(text);
    add("\n");
}

std::string ReplayDecisions::hash(int score, int stars, const std::string& sounds) const {
    // FNV-1a, 64 bits: a fingerprint to compare runs by, not a seal against tampering.
    engine::Fnv1a h = _hash;
    h.add("score " + std::to_string(score) + "\nstars " + std::to_string(stars) + "\nsounds " + sounds + "\n");
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h.value()));
    return buf;
}
