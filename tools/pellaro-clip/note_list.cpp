#include "note_list.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "songs/MidiFile.h"

namespace clip_tool {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string_view nextWord(std::string_view& s) {
    s = trim(s);
    size_t n = 0;
    while (n < s.size() && s[n] != ' ' && s[n] != '\t') ++n;
    std::string_view w = s.substr(0, n);
    s.remove_prefix(n);
    return w;
}

bool parseSeconds(std::string_view w, double& v) {
    if (w.empty()) return false;
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    return ec == std::errc() && p == w.data() + w.size() && std::isfinite(v);
}

}  // namespace

std::string keyName(int key) {
    static const char* const kPitches[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    // In 64 bits: a damaged clip's key may be any int.
    const int64_t k = key;
    const int64_t pitch = ((k % 12) + 12) % 12;
    const int64_t octave = (k - pitch) / 12 - 1;
    return std::string(kPitches[pitch]) + std::to_string(octave);
}

int parseKey(std::string_view w) {
    if (w.empty()) return -1;
    int value = 0;
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
    if (ec == std::errc() && p == w.data() + w.size()) return (value >= 0 && value <= 127) ? value : -1;

    static const int kNatural[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    char letter = w[0];
    if (letter >= 'a' && letter <= 'g') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'G') return -1;
    int pitch = kNatural[letter - 'A'];
    size_t i = 1;
    if (i < w.size() && (w[i] == '#' || w[i] == 'b')) {
        pitch += w[i] == '#' ? 1 : -1;
        ++i;
    }
    int octave = 0;
    auto [q, ec2] = std::from_chars(w.data() + i, w.data() + w.size(), octave);
    if (ec2 != std::errc() || q != w.data() + w.size() || i == w.size()) return -1;
    if (octave < -1 || octave > 9) return -1;  // keys 0..127 lie in octaves -1..9; no overflow below
    const int key = (octave + 1) * 12 + pitch;
    return (key >= 0 && key <= 127) ? key : -1;
}

bool readNoteList(std::string_view text, InputSong& song, std::string& error) {
    song.tracks.clear();
    int lineNo = 0;
    while (!text.empty()) {
        ++lineNo;
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        if (size_t hash = line.find('#'); hash != std::string_view::npos) {
            // '#' after a note letter is a sharp, not a comment: a comment starts a word.
            size_t at = hash;
            while (at != std::string_view::npos && at > 0 && line[at - 1] != ' ' && line[at - 1] != '\t')
                at = line.find('#', at + 1);
            if (at != std::string_view::npos) line = line.substr(0, at);
        }
        line = trim(line);
        if (line.empty()) continue;
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(lineNo) + ": " + what;
            return false;
        };
        std::string_view rest = line;
        std::string_view first = nextWord(rest);
        if (first == "track") {
            InputTrack track;
            track.name = std::string(trim(rest));
            song.tracks.push_back(std::move(track));
            continue;
        }
        if (song.tracks.empty()) return fail("a note before the first 'track' line");
        const int key = parseKey(first);
        if (key < 0) {
            // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "'" + std::string(...).
            std::string why(1, '\'');
            why.append(first).append("' is not a key (0..127 or a name such as C4, F#3)");
            return fail(why);
        }
        InputNote note;
        note.key = key;
        std::string_view startWord = nextWord(rest);
        std::string_view durationWord = nextWord(rest);
        if (!parseSeconds(startWord, note.start)) return fail("missing or bad start time (seconds)");
        if (!parseSeconds(durationWord, note.duration)) return fail("missing or bad duration (seconds)");
        if (!trim(rest).empty()) return fail("unexpected text after the duration: '" + std::string(trim(rest)) + "'");
        if (note.start < 0) return fail("negative start time");
        if (note.duration <= 0) return fail("the duration must be above 0");
        song.tracks.back().notes.push_back(note);
    }
    return true;
}

std::string formatNoteList(const MidiFile& clip, const std::string& title) {
    std::string out;
    out += "# " + title + "\n";
    out += "# KEY START DURATION in seconds; track 0 is the melody (velocity 1.0), the others play at 0.75\n";
    char buf[96];
    for (int t = 0; t < clip.getTrackCount(); ++t) {
        const MidiTrack* track = clip.getTrack(t);
        std::snprintf(buf, sizeof buf, "track %d  # %d note%s\n", t, track->getNoteCount(),
                      track->getNoteCount() == 1 ? "" : "s");
        out += buf;
        for (int i = 0; i < track->getNoteCount(); ++i) {
            const MidiNote* n = track->getNote(i);
            std::snprintf(buf, sizeof buf, "%d %.3f %.3f  # %s\n", n->getKey(), n->getTick() / 1000.0,
                          n->getDurationTick() / 1000.0, keyName(n->getKey()).c_str());
            out += buf;
        }
    }
    return out;
}

}  // namespace clip_tool
