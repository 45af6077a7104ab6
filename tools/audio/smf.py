#!/usr/bin/python3
"""A minimal Standard MIDI File writer for the audio pipeline.

The synthesiser renders whatever it is given, so every asset is described as a list of timed
notes and written as a one-track format-0 file. Times are in seconds; the file uses 480 ticks per
quarter at 120 bpm, so one tick is 1/960 s, finer than any timing the sounds need.

Usage as a command (one note per argument, "key:velocity:start:duration[:channel]"):
    smf.py OUT.mid PROGRAM END_SECONDS NOTE...
    smf.py notes.mid 0 3.0 60:100:0:1.8
A PROGRAM of the form "ch=prog,ch=prog" sets one GM program per channel; channel 9 is the GM
percussion channel and needs none.
"""

import struct
import sys

TICKS_PER_QUARTER = 480
TICKS_PER_SECOND = 960  # 480 ticks per quarter at 120 bpm (500000 us per quarter)


def _varlen(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def write_smf(path, programs, notes, end_seconds):
    """programs: {channel: GM program 0-127}; notes: [(key, velocity, start s, duration s, channel)]."""
    events = []  # (tick, order, bytes); note-offs sort before note-ons at the same tick
    for ch, prog in sorted(programs.items()):
        events.append((0, 0, bytes([0xC0 | ch, prog])))
    for key, vel, start, dur, ch in notes:
        if not (0 <= key <= 127 and 1 <= vel <= 127 and 0 <= ch <= 15 and dur > 0 and start >= 0):
            raise ValueError(f"bad note {key}:{vel}:{start}:{dur}:{ch}")
        on = round(start * TICKS_PER_SECOND)
        off = max(on + 1, round((start + dur) * TICKS_PER_SECOND))
        events.append((on, 2, bytes([0x90 | ch, key, vel])))
        events.append((off, 1, bytes([0x80 | ch, key, 0])))
    end_tick = max([round(end_seconds * TICKS_PER_SECOND)] + [e[0] for e in events])
    events.sort(key=lambda e: (e[0], e[1]))

    track = bytearray()
    track += _varlen(0) + b"\xff\x51\x03" + (500000).to_bytes(3, "big")  # 120 bpm
    now = 0
    for tick, _, data in events:
        track += _varlen(tick - now) + data
        now = tick
    track += _varlen(end_tick - now) + b"\xff\x2f\x00"

    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS_PER_QUARTER))
        f.write(b"MTrk" + struct.pack(">I", len(track)) + track)


def _parse_programs(text):
    if "=" not in text:
        return {0: int(text)}
    return {int(c): int(p) for c, p in (item.split("=") for item in text.split(","))}


def main(argv):
    if len(argv) < 4:
        sys.stderr.write(__doc__)
        return 2
    out, programs, end = argv[1], _parse_programs(argv[2]), float(argv[3])
    notes = []
    for note_arg in argv[4:]:
        parts = note_arg.split(":")
        key, vel, start, dur = int(parts[0]), int(parts[1]), float(parts[2]), float(parts[3])
        ch = int(parts[4]) if len(parts) > 4 else 0
        notes.append((key, vel, start, dur, ch))
    write_smf(out, programs, notes, end)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
