#!/usr/bin/env python3
"""Play statistics of songs, to judge an arrangement and to price it in the catalogue.

Reads song clips (.clip) or Standard MIDI Files (.mid, as written by abc2midi) and prints one line
per song: its length, the melody's main tiles (notes less than 0.2 s after the previous main
tile join it as a chord, as the tile builder does), the shortest gap between main tiles (which
sets the scroll speed: 500 pixels per shortest gap), the share of gaps of at least 0.2 s, the
number of long tiles (gaps of 0.5 s or more), the key range and a difficulty figure.

In a MIDI file the melody is the first track that holds notes and every later track with notes is
accompaniment, as the clip encoder is run by build.sh.

Usage: songstats.py FILE...           one line per file
       songstats.py --csv FILE...     the same as comma-separated values with a header
"""

import struct
import sys

CHORD_WINDOW = 0.2
CHORD_WINDOW_MS = 200
LONG_TILE = 0.5
BASE_SPEED = 500.0


def read_clip(path):
    """Tracks of (key, start s, duration s) from a clip file."""
    with open(path, encoding="ascii") as f:
        lines = f.read().split("\n")
    a, b, c = (int(v) for v in lines[0].split("-")[:3])
    tracks = []
    for line in lines[1:]:
        if line == "":
            continue
        if line == "T":
            tracks.append([])
            continue
        x, y, z = line.split("-", 2)
        if not tracks:
            tracks.append([])
        key = (int(x) - b) >> c
        start = ((int(y) - b) >> a) / 30.0
        dur = ((int(z) - b - c) >> a) / 30.0
        tracks[-1].append((key, start, dur))
    return tracks


def _varlen(data, pos):
    value = 0
    while True:
        byte = data[pos]
        pos += 1
        value = (value << 7) | (byte & 0x7F)
        if not byte & 0x80:
            return value, pos


def read_midi_events(path):
    """(ticks per quarter, tracks): each MTrk chunk's events in order, as (tick, event), where an
    event is ("meta", type, bytes), ("on", channel, key, velocity) or ("off", channel, key); a
    note-on of velocity 0 is an "off". Other channel messages and system exclusives are skipped."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"MThd" or len(data) < 14:
        raise ValueError(f"{path}: not a MIDI file")
    _fmt, ntrks, division = struct.unpack(">HHH", data[8:14])
    if division & 0x8000:
        raise ValueError(f"{path}: SMPTE time division is not supported")
    pos = 8 + struct.unpack(">I", data[4:8])[0]
    tracks = []
    for _ in range(ntrks):
        if data[pos:pos + 4] != b"MTrk":
            raise ValueError(f"{path}: bad track chunk")
        length = struct.unpack(">I", data[pos + 4:pos + 8])[0]
        p, end = pos + 8, pos + 8 + length
        pos = end
        tick, status, events = 0, 0, []
        while p < end:
            delta, p = _varlen(data, p)
            tick += delta
            if data[p] & 0x80:
                status = data[p]
                p += 1
            if status == 0xFF:
                kind = data[p]
                size, p = _varlen(data, p + 1)
                events.append((tick, ("meta", kind, data[p:p + size])))
                p += size
            elif status in (0xF0, 0xF7):
                size, p = _varlen(data, p)
                p += size
            else:
                kind, channel = status & 0xF0, status & 0x0F
                if kind in (0xC0, 0xD0):
                    p += 1
                    continue
                d1, d2 = data[p], data[p + 1]
                p += 2
                if kind == 0x90 and d2 > 0:
                    events.append((tick, ("on", channel, d1, d2)))
                elif kind in (0x80, 0x90):
                    events.append((tick, ("off", channel, d1)))
        tracks.append(events)
    return division, tracks


def paired_notes(events, drums=False):
    """A track's notes as (key, start tick, end tick), each note-on closed by the first note-off of
    its key; the percussion channel (10) left out unless drums."""
    pending, notes = {}, []
    for tick, event in events:
        if event[0] == "meta" or (event[1] == 9 and not drums):
            continue
        if event[0] == "on":
            pending.setdefault(event[2], []).append(tick)
        elif pending.get(event[2]):
            notes.append((event[2], pending[event[2]].pop(0), tick))
    return notes


def read_midi(path):
    """Tracks (one per MTrk chunk that holds notes) of (key, start s, duration s)."""
    division, tracks = read_midi_events(path)
    tempo_events = sorted((tick, int.from_bytes(e[2][:3], "big"))
                          for events in tracks for tick, e in events if e[0] == "meta" and e[1] == 0x51)
    raw_tracks = [sorted(notes, key=lambda n: (n[1], n[0]))
                  for notes in (paired_notes(events) for events in tracks) if notes]

    def seconds(t):
        total, last_tick, tempo = 0.0, 0, 500000
        for at, value in tempo_events:
            if at >= t:
                break
            total += (at - last_tick) * tempo / division / 1e6
            last_tick, tempo = at, value
        return total + (t - last_tick) * tempo / division / 1e6

    return [[(k, seconds(s), seconds(e) - seconds(s)) for k, s, e in tr] for tr in raw_tracks]


def game_ms(seconds):
    """A start as the game holds it: on the clip's 1/30 s grid, then whole milliseconds."""
    return round(seconds * 30) * 1000 // 30


def main_tiles(melody):
    """Start times (s) of the melody's main tiles, by the game's tile rule (src/songs/TileRule.h),
    which decides in whole milliseconds."""
    starts, last = [], None
    for _key, start, _dur in melody:
        ms = game_ms(start)
        if last is not None and ms < last:
            continue  # out of order: dropped
        if last is not None and ms - last < CHORD_WINDOW_MS:
            continue  # joins the previous main tile as a chord note
        starts.append(ms / 1000)
        last = ms
    return starts


def stats(tracks):
    melody = tracks[0] if tracks else []
    starts = main_tiles(melody)
    gaps = [b - a for a, b in zip(starts, starts[1:])]
    shortest = min(gaps) if gaps else 0.0
    keys = [n[0] for tr in tracks for n in tr]
    end = max((s + d for tr in tracks for _k, s, d in tr), default=0.0)
    length = end - (min(starts) if starts else 0.0)
    speed = BASE_SPEED / shortest if 0 < shortest < 1.0 else BASE_SPEED
    per_second = len(starts) / length if length > 0 else 0.0
    # Taps per second weigh most; a fast scroll and a large share of short gaps add to it.
    short_share = sum(1 for g in gaps if g < 0.3) / len(gaps) if gaps else 0.0
    difficulty = per_second * 10 + speed / 250 + short_share * 10
    return {
        "tracks": len(tracks),
        "length": length,
        "main_tiles": len(starts),
        "chord_notes": len(melody) - len(starts),
        "shortest_gap": shortest,
        "gaps_ok": sum(1 for g in gaps if g >= CHORD_WINDOW - 1e-6) / len(gaps) if gaps else 1.0,
        "long_tiles": sum(1 for g in gaps if g >= LONG_TILE),
        "key_min": min(keys) if keys else 0,
        "key_max": max(keys) if keys else 0,
        "taps_per_s": per_second,
        "speed": speed,
        "difficulty": difficulty,
    }


def main(argv):
    csv = "--csv" in argv
    files = [a for a in argv if a != "--csv"]
    if not files:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    cols = ["tracks", "length", "main_tiles", "chord_notes", "shortest_gap", "gaps_ok",
            "long_tiles", "key_min", "key_max", "taps_per_s", "speed", "difficulty"]
    if csv:
        print("file," + ",".join(cols))
    for path in files:
        tracks = read_clip(path) if path.endswith(".clip") else read_midi(path)
        s = stats(tracks)
        if csv:
            print(path + "," + ",".join(f"{s[c]:.3f}" if isinstance(s[c], float) else str(s[c])
                                        for c in cols))
        else:
            print(f"{path}: {s['length']:.1f} s, {s['tracks']} tracks, {s['main_tiles']} tiles"
                  f" (+{s['chord_notes']} chord), shortest gap {s['shortest_gap']:.3f} s"
                  f" ({s['speed']:.0f} px/s), gaps>=0.2 {s['gaps_ok'] * 100:.0f}%,"
                  f" {s['long_tiles']} long, keys {s['key_min']}-{s['key_max']},"
                  f" {s['taps_per_s']:.2f} taps/s, difficulty {s['difficulty']:.1f}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
