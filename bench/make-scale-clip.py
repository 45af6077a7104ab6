#!/usr/bin/env python3
"""Writes a long clip for scale runs of the game: NOTES notes over 1,772 s.

The melody is the same whatever NOTES is (a tile every 0.3 s, a chord partner on every eighth
one), so the tiles on screen do not change; the rest of the notes are an even accompaniment.
BM_PlayFrameAtScale builds the very same clips.

    bench/make-scale-clip.py 100000 /tmp/big.clip
    ./run --headless --clip /tmp/big.clip --autoplay --report r.json
"""
import sys

SECONDS = 1772


def scale_clip(notes):
    last_tick = SECONDS * 30  # clip ticks are 1/30 s
    lines = ["0-0-0", "T"]
    written = 0
    i, tick = 0, 30
    while tick < last_tick:
        lines.append(f"{60 + i % 24}-{tick}-9")
        written += 1
        if i % 8 == 0:
            lines.append(f"{64 + i % 12}-{tick + 2}-7")
            written += 1
        i += 1
        tick += 9
    lines.append("T")
    rest = max(notes - written, 0)
    for j in range(rest):
        lines.append(f"{36 + j % 24}-{40 + j * (last_tick - 40) // rest}-20")
    return "\n".join(lines) + "\n"


def main():
    if len(sys.argv) != 3 or not sys.argv[1].isdigit():
        sys.exit("usage: make-scale-clip.py NOTES OUT.clip")
    with open(sys.argv[2], "w") as out:
        out.write(scale_clip(int(sys.argv[1])))


if __name__ == "__main__":
    main()
