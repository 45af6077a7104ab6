#include "songs/import/MidiReader.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace songimport {

namespace {

constexpr int kDrumChannel = 9;  // channel 10 counted from 1
constexpr uint32_t kDefaultTempo = 500000;  // microseconds per quarter note: 120 bpm

struct NoteEvent {
    uint64_t tick = 0;
    int channel = 0;
    int key = 0;
    bool on = false;  // a note-on with velocity 0 is an off
};

struct TempoEvent {
    uint64_t tick = 0;
    uint32_t microsPerQuarter = kDefaultTempo;
};

struct ChunkTrack {
    std::string name;
    int programs[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};  // first per channel
    int firstProgram = -1;  // the first of any pitched channel
    std::vector<NoteEvent> events;
    uint64_t endTick = 0;
};

class Reader {
public:
    Reader(std::string_view bytes, size_t pos, size_t end) : b_(bytes), pos_(pos), end_(end) {}
    bool atEnd() const { return pos_ >= end_; }
    size_t pos() const { return pos_; }
    bool byte(uint8_t& v) {
        if (pos_ >= end_) return false;
        v = static_cast<uint8_t>(b_[pos_++]);
        return true;
    }
    bool skip(uint64_t n) {
        if (n > end_ - pos_) return false;
        pos_ += static_cast<size_t>(n);
        return true;
    }
    bool text(uint64_t n, std::string& out) {
        if (n > end_ - pos_) return false;
        out.assign(b_.substr(pos_, static_cast<size_t>(n)));
        pos_ += static_cast<size_t>(n);
        return true;
    }
    // A variable-length quantity: at most four bytes of seven bits.
    bool vlq(uint64_t& v) {
        v = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t c;
            if (!byte(c)) return false;
            v = (v << 7) | (c & 0x7F);
            if (!(c & 0x80)) return true;
        }
        return false;
    }

private:
    std::string_view b_;
    size_t pos_;
    size_t end_;
};

uint32_t be32(std::string_view b, size_t at) {
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
           (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}
uint16_t be16(std::string_view b, size_t at) {
    return static_cast<uint16_t>((uint8_t(b[at]) << 8) | uint8_t(b[at + 1]));
}

bool readTrackChunk(std::string_view bytes, size_t begin, size_t end, int index, ChunkTrack& track,
                    std::vector<TempoEvent>& tempos, std::string& error) {
    Reader r(bytes, begin, end);
    uint64_t tick = 0;
    uint8_t running = 0;
    auto fail = [&](const std::string& what) {
        error = "track " + std::to_string(index) + ": " + what + " at byte " + std::to_string(r.pos());
        return false;
    };
    while (!r.atEnd()) {
        uint64_t delta;
        if (!r.vlq(delta)) return fail("bad or truncated delta time");
        tick += delta;
        track.endTick = tick;
        uint8_t status;
        if (!r.byte(status)) return fail("truncated event");
        uint8_t first = 0;
        bool haveFirst = false;
        if (status < 0x80) {
            if (!running) return fail("data byte without a status byte");
            first = status;
            haveFirst = true;
            status = running;
        }
        if (status == 0xFF) {
            running = 0;
            uint8_t type;
            uint64_t len;
            if (!r.byte(type) || !r.vlq(len)) return fail("truncated meta event");
            if (type == 0x2F) return true;  // end of track: anything after it is not part of the track
            if (type == 0x51 && len == 3) {
                uint8_t a, b, c;
                if (!r.byte(a) || !r.byte(b) || !r.byte(c)) return fail("truncated tempo");
                uint32_t us = (uint32_t(a) << 16) | (uint32_t(b) << 8) | c;
                if (us == 0) return fail("tempo of zero");
                tempos.push_back({tick, us});
            } else if (type == 0x03 && track.name.empty()) {
                if (!r.text(len, track.name)) return fail("truncated track name");
            } else if (!r.skip(len)) {
                return fail("truncated meta event");
            }
            continue;
        }
        if (status == 0xF0 || status == 0xF7) {
            running = 0;
            uint64_t len;
            if (!r.vlq(len) || !r.skip(len)) return fail("truncated system exclusive event");
            continue;
        }
        if (status >= 0xF0) {
            // System common / real-time bytes have no business in a file; step over their data.
            int n = (status == 0xF2) ? 2 : (status == 0xF1 || status == 0xF3) ? 1 : 0;
            if (!r.skip(static_cast<uint64_t>(n))) return fail("truncated system event");
            continue;
        }
        running = status;
        const int kind = status & 0xF0;
        const int channel = status & 0x0F;
        const int dataBytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
        uint8_t data[2] = {0, 0};
        for (int i = 0; i < dataBytes; ++i) {
            if (i == 0 && haveFirst) {
                data[0] = first;
                continue;
            }
            if (!r.byte(data[i])) return fail("truncated channel event");
            if (data[i] & 0x80) return fail("status byte inside a channel event");
        }
        if (kind == 0xC0 && channel != kDrumChannel) {
            if (track.programs[channel] < 0) track.programs[channel] = data[0];
            if (track.firstProgram < 0) track.firstProgram = data[0];
        }
        if ((kind == 0x80 || kind == 0x90) && channel != kDrumChannel) {
            track.events.push_back({tick, channel, data[0], kind == 0x90 && data[1] != 0});
        }
    }
    // No end-of-track event: the chunk's end ends it.
    return true;
}

// Converts ticks to seconds through the tempo map (or the fixed SMPTE rate).
class TimeMap {
public:
    TimeMap(uint16_t division, std::vector<TempoEvent> tempos) {
        if (division & 0x8000) {
            const int fps = -static_cast<int8_t>(division >> 8);
            const int perFrame = division & 0xFF;
            const double rate = (fps == 29 ? 29.97 : fps) * perFrame;
            smpteSecondsPerTick_ = rate > 0 ? 1.0 / rate : 0.0;
            return;
        }
        ticksPerQuarter_ = division;
        // Several changes at one tick: the last one read wins.
        std::stable_sort(tempos.begin(), tempos.end(),
                         [](const TempoEvent& a, const TempoEvent& b) { return a.tick < b.tick; });
        segments_.push_back({0, 0.0, kDefaultTempo});
        for (const TempoEvent& t : tempos) {
            Segment& last = segments_.back();
            if (t.tick == last.tick) {
                last.microsPerQuarter = t.microsPerQuarter;
                continue;
            }
            double at = last.seconds + secondsIn(last, t.tick - last.tick);
            segments_.push_back({t.tick, at, t.microsPerQuarter});
        }
    }
    bool valid() const { return smpteSecondsPerTick_ > 0 || ticksPerQuarter_ > 0; }
    double seconds(uint64_t tick) const {
        if (smpteSecondsPerTick_ > 0) return static_cast<double>(tick) * smpteSecondsPerTick_;
        auto it = std::upper_bound(segments_.begin(), segments_.end(), tick,
                                   [](uint64_t t, const Segment& s) { return t < s.tick; });
        const Segment& s = *std::prev(it);
        return s.seconds + secondsIn(s, tick - s.tick);
    }

private:
    struct Segment {
        uint64_t tick;
        double seconds;
        uint32_t microsPerQuarter;
    };
    double secondsIn(const Segment& s, uint64_t ticks) const {
        return static_cast<double>(ticks) * s.microsPerQuarter / 1e6 / ticksPerQuarter_;
    }
    double smpteSecondsPerTick_ = 0.0;
    int ticksPerQuarter_ = 0;
    std::vector<Segment> segments_;
};

// Pairs note-ons with note-offs, per channel and key.
//   - At one tick the offs are taken before the ons, so a note repeated without a gap ends
//     where the next one starts, whichever order the writer put the two events in.
//   - A note-on while the same key already sounds ends the sounding note there (retrigger).
//   - An off with nothing sounding is ignored, unless an on for that key follows at the same
//     tick: that pair is a note of no length, kept as the shortest note.
//   - Notes still sounding at the end of the track end there.
struct PairedNote {
    int channel;
    int key;
    uint64_t on;
    uint64_t off;
};

std::vector<PairedNote> pairNotes(std::vector<NoteEvent> events, uint64_t endTick) {
    std::stable_sort(events.begin(), events.end(), [](const NoteEvent& a, const NoteEvent& b) {
        if (a.tick != b.tick) return a.tick < b.tick;
        return !a.on && b.on;
    });
    std::vector<PairedNote> notes;
    std::map<std::pair<int, int>, size_t> sounding;  // (channel, key) -> index in notes
    std::set<std::pair<int, int>> strayOffs;
    uint64_t strayTick = 0;
    for (const NoteEvent& e : events) {
        const auto id = std::make_pair(e.channel, e.key);
        if (e.tick != strayTick) {
            strayOffs.clear();
            strayTick = e.tick;
        }
        auto it = sounding.find(id);
        if (!e.on) {
            if (it != sounding.end()) {
                notes[it->second].off = e.tick;
                sounding.erase(it);
            } else {
                strayOffs.insert(id);
            }
            continue;
        }
        if (it != sounding.end()) {
            notes[it->second].off = e.tick;
            sounding.erase(it);
        }
        if (strayOffs.erase(id)) {
            notes.push_back({e.channel, e.key, e.tick, e.tick});
            continue;
        }
        sounding[id] = notes.size();
        notes.push_back({e.channel, e.key, e.tick, UINT64_MAX});
    }
    for (PairedNote& n : notes) {
        if (n.off == UINT64_MAX) n.off = std::max(endTick, n.on);
    }
    return notes;
}

}  // namespace

bool looksLikeMidi(std::string_view bytes) { return bytes.size() >= 4 && bytes.substr(0, 4) == "MThd"; }

bool readMidi(std::string_view bytes, InputSong& song, std::string& error) {
    if (!looksLikeMidi(bytes) || bytes.size() < 14) {
        error = "not a MIDI file (no MThd header)";
        return false;
    }
    const uint32_t headerLength = be32(bytes, 4);
    if (headerLength < 6 || headerLength > bytes.size() - 8) {
        error = "bad MIDI header length";
        return false;
    }
    const uint16_t format = be16(bytes, 8);
    const uint16_t division = be16(bytes, 12);
    if (format > 1) {
        error = "MIDI format " + std::to_string(format) + " is not supported (only formats 0 and 1)";
        return false;
    }

    std::vector<ChunkTrack> chunks;
    std::vector<TempoEvent> tempos;
    size_t pos = 8 + headerLength;
    while (pos < bytes.size()) {
        if (bytes.size() - pos < 8) {
            error = "truncated chunk header at byte " + std::to_string(pos);
            return false;
        }
        const std::string_view type = bytes.substr(pos, 4);
        const uint32_t length = be32(bytes, pos + 4);
        const size_t begin = pos + 8;
        if (length > bytes.size() - begin) {
            error = "chunk at byte " + std::to_string(pos) + " runs past the end of the file";
            return false;
        }
        if (type == "MTrk") {
            ChunkTrack track;
            if (!readTrackChunk(bytes, begin, begin + length, static_cast<int>(chunks.size()), track, tempos,
                                error))
                return false;
            chunks.push_back(std::move(track));
        }
        pos = begin + length;  // chunks of other types are skipped
    }
    if (chunks.empty()) {
        error = "the MIDI file has no tracks";
        return false;
    }

    TimeMap time(division, std::move(tempos));
    if (!time.valid()) {
        error = "MIDI time division of zero";
        return false;
    }

    auto toInput = [&time](const PairedNote& n) {
        InputNote note;
        note.key = n.key;
        note.start = time.seconds(n.on);
        note.duration = time.seconds(n.off) - note.start;
        return note;
    };

    song.tracks.clear();
    song.title = chunks.front().name;  // the sequence name, where the file gives one
    if (format == 0) {
        song.tracks.resize(16);
        for (int c = 0; c < 16; ++c) song.tracks[c].name = "channel " + std::to_string(c + 1);
        for (const ChunkTrack& chunk : chunks) {
            for (int c = 0; c < 16; ++c)
                if (song.tracks[c].program < 0) song.tracks[c].program = chunk.programs[c];
            for (const PairedNote& n : pairNotes(chunk.events, chunk.endTick))
                song.tracks[static_cast<size_t>(n.channel)].notes.push_back(toInput(n));
        }
    } else {
        for (const ChunkTrack& chunk : chunks) {
            InputTrack track;
            track.name = chunk.name;
            track.program = chunk.firstProgram;
            for (const PairedNote& n : pairNotes(chunk.events, chunk.endTick)) track.notes.push_back(toInput(n));
            song.tracks.push_back(std::move(track));
        }
    }
    return true;
}

}  // namespace songimport
