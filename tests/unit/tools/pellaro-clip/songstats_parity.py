#!/usr/bin/env python3
"""The song tools count main tiles by Python copies of the game's tile rule (songstats.py, and
songcheck.py beside it); this checks each copy against `pellaro-clip check` (which uses the game's
own function) on every catalogue clip and on a table of clips around the 0.2 s chord window.

Usage: songstats_parity.py PELLARO_CLIP SONGSTATS_PY CLIP_DIR
"""

import glob
import importlib.util
import os
import re
import subprocess
import sys
import tempfile


def load_module(name, path):
    found = importlib.util.spec_from_file_location(name, path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def check_tiles(tool, clip):
    """Main tiles as `pellaro-clip check` reports them (playable or not)."""
    out = subprocess.run([tool, "check", clip], capture_output=True, text=True).stdout
    found = re.search(r"(\d+) main tile\(s\)", out)
    if not found:
        raise AssertionError(f"{clip}: no main tile count in: {out!r}")
    return int(found.group(1))


def boundary_clips():
    """(name, clip text, expected main tiles): for every start tick of one second, a second note
    5, 6 or 7 ticks (1/6 s, exactly 0.2 s, 0.233 s) after the first, and a chord note that is
    within the window of the note before it but not of the main tile (it starts a tile)."""
    cases = []
    for t in range(30):
        for gap, tiles in ((5, 3), (6, 4), (7, 4)):
            notes = [t, t + gap, t + 30, t + 60]
            cases.append((f"tick {t}, gap {gap}", notes, tiles))
        # t, t+5 (chord of t), t+10 (0.33 s after t: a tile), t+40
        cases.append((f"tick {t}, chained chord", [t, t + 5, t + 10, t + 40], 3))
    for name, notes, tiles in cases:
        text = "0-0-0\nT\n" + "".join(f"{60 + i}-{n}-5\n" for i, n in enumerate(notes))
        yield name, text, tiles


def main(argv):
    tool, songstats_path, clip_dir = argv
    songstats = load_module("songstats", songstats_path)
    counters = {"songstats": lambda melody: len(songstats.main_tiles(melody))}
    songcheck_path = os.path.join(os.path.dirname(songstats_path), "songcheck.py")
    if os.path.exists(songcheck_path):
        songcheck = load_module("songcheck", songcheck_path)
        counters["songcheck"] = lambda melody: len(songcheck.taps_of(melody)[1])
    failures = []

    def compare(name, clip, expected=None):
        theirs = check_tiles(tool, clip)
        melody = songstats.read_clip(clip)[0]
        for copy, count in counters.items():
            ours = count(melody)
            if ours != theirs or (expected is not None and ours != expected):
                failures.append(f"{name}: {copy} {ours} main tiles, check {theirs}, expected {expected}")

    clips = sorted(glob.glob(os.path.join(clip_dir, "**", "*.clip"), recursive=True))
    if not clips:
        failures.append(f"no clips under {clip_dir}")
    for clip in clips:
        compare(clip, clip)

    with tempfile.TemporaryDirectory() as tmp:
        for i, (name, text, expected) in enumerate(boundary_clips()):
            path = os.path.join(tmp, f"case{i}.clip")
            with open(path, "w", encoding="ascii") as f:
                f.write(text)
            compare(name, path, expected)

    for f in failures:
        print(f)
    print(f"{len(clips)} catalogue clips, copies {', '.join(counters)}; {'FAILED' if failures else 'all agree'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
