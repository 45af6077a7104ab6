#!/usr/bin/python3
"""The sample name of each of the 88 piano keys (21 A0 .. 108 C8), as the game's note table has them.

The middle octaves use scale-degree names (1 = C, #1 = C#, ... 7 = B) under a register prefix; the
outer octaves and a few black keys use letter names. G#2 and A#2 share "low_#5": the name says G#,
so that one file is rendered from G#2 and A#2 has no file of its own.

Usage: note_names.py          prints "key name" lines, one per key, in key order
"""

import sys

_LETTERS = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]
_DEGREES = ["1", "#1", "2", "#2", "3", "4", "#4", "5", "#5", "6", "#6", "7"]


def _letter(key):
    octave, pc = divmod(key, 12)
    name = _LETTERS[pc]
    # letter names put the sharp after the octave: "C1#", "A0#"
    return name[0] + str(octave - 1) + name[1:]


def _degree_row(prefix):
    return [prefix + d for d in _DEGREES]


def note_table():
    """{key: name} for keys 21..108."""
    table = {}
    for key in range(21, 36):                     # A0 .. B1
        table[key] = _letter(key)
    row2 = ["low_1", "C2#", "low_2", "D2#", "low_3", "low_4", "F2#", "low_5", "low_#5", "low_6",
            "low_#5", "low_7"]
    rows = {
        36: row2,
        48: _degree_row("AFL_"),
        60: _degree_row("Bass_"),
        72: _degree_row("Alto_"),
        84: ["Areble_1", "C6#", "Areble_2", "D6#", "Areble_3", "Areble_4", "Areble_#4", "Areble_5",
             "G6#", "Areble_6", "Areble_#6", "Areble_7"],
        96: ["Areble_double_1"] + [_letter(k) for k in range(97, 108)],
    }
    for base, names in rows.items():
        for i, name in enumerate(names):
            table[base + i] = name
    table[108] = "C8"
    return table


def render_keys():
    """{name: key to render}: the first key that uses each name (so "low_#5" is G#2, key 44)."""
    out = {}
    for key, name in sorted(note_table().items()):
        out.setdefault(name, key)
    return out


if __name__ == "__main__":
    for key, name in sorted(note_table().items()):
        sys.stdout.write(f"{key} {name}\n")
