#!/usr/bin/env python3
"""Compares the melody of our songs with printed editions, bar by bar.

An edition is a few bars of a piece's top voice taken from a public-domain LilyPond source
(`editions/<name>.ly`, its origin in its header and in SOURCES.md) and rendered to MIDI by
LilyPond (`editions/<name>.mid`, committed beside it so the comparison needs no LilyPond).
`editions/editions.json` says, for each song that has an edition, which bars of the song's clip
stand for which bars of the edition and at what transposition:

    "Satie/gymnopedie": {
        "edition": "gymnopedie_1",
        "segments": [{"clip": [1, 8], "edition": [5, 12], "transpose": -12}],
        "allowed": {"8": "the held F# of bars 9-12 is one bar here"}
    }

Bars are counted as they sound: bar 1 is the first full bar (a shorter first bar is the pick-up,
bar 0) and repeats are unrolled. The song's bars come from its clip, on the grid of its ABC source
(metre, unit, tempo and pick-up); the edition's from its MIDI ticks, its time signature and its
"pickup" (in whole notes, when the edition starts with an incomplete bar). One song bar may stand
for several edition bars or the other way round (a tune written in doubled or halved values): the
ratio of the two ranges' lengths says which.

In every compared stretch the top voice of each side (the highest key struck at each onset) is
lined up by onset, as a fraction of the stretch:
  - a pitch difference: both strike a note at that onset, and the song's key is not the edition's
    plus the segment's transposition;
  - an onset difference: one side strikes a note where the other strikes none.
Differences in a song bar listed under "allowed" count as the arrangement's own, with the reason
given, and so do notes a whole number of octaves from the edition's in a segment that says why
("octaves": the score's doubled octaves played as one note, say); any other difference fails the
comparison.

Usage: scorecompare.py [--render] [--table] [--detail] [SONG...]
  SONG       singer/name of a song (default: every song in editions.json)
  --render   renders each editions/*.ly to its .mid with lilypond first (scripts/install-deps --assets)
  --table    prints the Markdown table of the songs compared
  --detail   prints every difference, allowed ones too
       scorecompare.py --dump FILE.mid [PICKUP [FIRST-LAST]]
  prints every track of a MIDI file bar by bar (onset in quarters: ABC names / length in quarters),
  to read an edition or a song against the other
Exit status 1 when a song has a difference not allowed, 2 on bad input.
"""

import json
import os
import subprocess
import sys
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import songcheck  # noqa: E402
import songstats  # noqa: E402

EDITIONS = os.path.join(HERE, "editions")
# Two onsets closer than this share of the compared stretch are the same onset: a clip's 1/30 s
# tick is under 1/100 of a bar of every song.
ONSET_TOLERANCE = 1 / 80
NAMES = ["C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"]


def key_name(key):
    return f"{NAMES[key % 12]}{key // 12 - 1}"


def transposition_name(semitones):
    if semitones == 0:
        return "as written"
    octaves, rest = divmod(abs(semitones), 12)
    way = "up" if semitones > 0 else "down"
    if rest == 0:
        return f"{octaves} octave{'s' if octaves > 1 else ''} {way}"
    return f"{semitones:+d} semitones"


def read_midi_ticks(path):
    """(ticks per quarter, [(tick, numerator, denominator)], notes [(key, start tick)] of every track)."""
    division, tracks = songstats.read_midi_events(path)
    meters, notes = [], []
    for events in tracks:
        for tick, e in events:
            if e[0] == "meta" and e[1] == 0x58 and len(e[2]) >= 2:
                meters.append((tick, e[2][0], 2 ** e[2][1]))
            elif e[0] == "on" and e[1] != 9:
                notes.append((e[2], tick))
    meters.sort()
    return division, meters, sorted(notes, key=lambda n: (n[1], n[0]))


def top_voice(notes, close):
    """The highest key of each onset, from (key, time) pairs; times within `close` are one onset."""
    out = []
    for key, t in sorted(notes, key=lambda n: (n[1], -n[0])):
        if out and t - out[-1][1] <= close:
            out[-1] = (max(out[-1][0], key), out[-1][1])
        else:
            out.append((key, t))
    return out


def edition_bars(division, meters, notes, pickup=Fraction(0)):
    """Bars of an edition: [(start tick, length in ticks)], bar 0 the pick-up (empty when none)."""
    whole = 4 * division
    if not notes:
        return [], []
    last = max(t for _k, t in notes)
    meter_at = [(0, 4, 4)] + [m for m in meters if m[0] > 0] if not meters or meters[0][0] > 0 else list(meters)

    def meter(tick):
        current = meter_at[0]
        for m in meter_at:
            if m[0] <= tick:
                current = m
        return Fraction(current[1], current[2])

    bars = [(0, int(pickup * whole))]
    tick = int(pickup * whole)
    while tick <= last:
        size = int(meter(tick) * whole)
        bars.append((tick, size))
        tick += size
    return bars, top_voice(notes, division // 48)


def clip_bars(melody, grid, count):
    """Bars of a clip on its source's grid: [(start s, length s)], bar 0 the pick-up."""
    start0, bar_s, _strong = grid
    bars = [(0.0, start0)]
    for i in range(count):
        bars.append((start0 + i * bar_s, bar_s))
    return bars, top_voice([(k, s) for k, s, _d in melody], songcheck.ROLL_MS / 1000.0)


def stretch(voice, bars, first, last):
    """Onsets of bars first..last as (fraction of the stretch, key, bar)."""
    begin = bars[first][0]
    end = bars[last][0] + bars[last][1]
    span = end - begin
    out = []
    for key, t in voice:
        if begin - span * 1e-6 <= t < end - span * 1e-6:
            bar = max(i for i in range(first, last + 1) if bars[i][0] <= t + span * 1e-6)
            out.append(((t - begin) / span, key, bar))
    return out


def compare_segment(song_voice, song_bars, ed_voice, ed_bars, segment):
    """Differences of one segment: [(song bar, edition bar, kind, text)], and the notes compared."""
    (c1, c2), (e1, e2) = segment["clip"], segment["edition"]
    shift = segment.get("transpose", 0)
    octaves = segment.get("octaves")  # why notes an octave from the edition's top voice are the arrangement's
    n_song, n_ed = c2 - c1 + 1, e2 - e1 + 1
    if n_song <= 0 or n_ed <= 0 or (n_song % n_ed and n_ed % n_song):
        raise ValueError(f"segment {segment}: the two bar ranges must be whole multiples of each other")
    units = min(n_song, n_ed)
    per_song, per_ed = n_song // units, n_ed // units
    diffs, compared = [], 0
    for u in range(units):
        s_first, e_first = c1 + u * per_song, e1 + u * per_ed
        if s_first + per_song - 1 >= len(song_bars) or e_first + per_ed - 1 >= len(ed_bars):
            raise ValueError(f"segment {segment}: bars beyond the end of the song or the edition")
        song = stretch(song_voice, song_bars, s_first, s_first + per_song - 1)
        ed = stretch(ed_voice, ed_bars, e_first, e_first + per_ed - 1)
        used = set()
        for pos, key, e_bar in ed:
            match = next((i for i, (p, _k, _b) in enumerate(song)
                          if i not in used and abs(p - pos) <= ONSET_TOLERANCE), None)
            where_song = s_first + int(pos * per_song)
            if match is None:
                diffs.append((where_song, e_bar, "onset",
                              f"edition bar {e_bar}: {key_name(key + shift)} at {float(pos * per_ed - (e_bar - e_first)):.3f}"
                              f" of the bar has no note in song bar {where_song}"))
                continue
            used.add(match)
            compared += 1
            got = song[match][1]
            if got != key + shift and octaves and (got - key - shift) % 12 == 0:
                diffs.append((song[match][2], e_bar, "octave",
                              f"song bar {song[match][2]} / edition bar {e_bar}: {key_name(got)} where the edition"
                              f" has {key_name(key)} ({key_name(key + shift)} transposed): {octaves}"))
            elif got != key + shift:
                diffs.append((song[match][2], e_bar, "pitch",
                              f"song bar {song[match][2]} / edition bar {e_bar}: {key_name(got)} where the edition"
                              f" has {key_name(key)} ({key_name(key + shift)} transposed)"))
        for i, (pos, key, s_bar) in enumerate(song):
            if i not in used:
                e_bar = e_first + int(pos * per_ed)
                diffs.append((s_bar, e_bar, "onset",
                              f"song bar {s_bar}: {key_name(key)} has no note at that onset in edition bar {e_bar}"))
    return diffs, compared


def source_grid(singer_name):
    abc = os.path.join(HERE, "abc", singer_name + ".abc")
    return songcheck.abc_grid(abc)


def compare_song(singer_name, entry, root):
    """A row of the table: what was compared and the differences, allowed or not."""
    clip = os.path.join(root, "resources", "res", "clip", singer_name + ".clip")
    tracks = songstats.read_clip(clip)
    grid = source_grid(singer_name)
    end = max(s + d for tr in tracks for _k, s, d in tr)
    s_bars, s_voice = clip_bars(tracks[0], grid, int((end - grid[0]) / grid[1]) + 2)
    division, meters, notes = read_midi_ticks(os.path.join(EDITIONS, entry["edition"] + ".mid"))
    e_bars, e_voice = edition_bars(division, meters, notes, Fraction(entry.get("pickup", "0")))
    allowed = {int(k): v for k, v in entry.get("allowed", {}).items()}
    diffs, compared = [], 0
    for segment in entry["segments"]:
        d, c = compare_segment(s_voice, s_bars, e_voice, e_bars, segment)
        diffs += d
        compared += c
    return {
        "song": singer_name,
        "edition": entry["edition"],
        "segments": entry["segments"],
        "compared": compared,
        "pitch": [d for d in diffs if d[2] == "pitch" and d[0] not in allowed],
        "onset": [d for d in diffs if d[2] == "onset" and d[0] not in allowed],
        "allowed": [(d, allowed[d[0]]) for d in diffs if d[0] in allowed] + [(d, "") for d in diffs if d[2] == "octave"],
        "reasons": allowed,
        "octaves": [(sum(1 for d in diffs if d[2] == "octave"), s["octaves"]) for s in entry["segments"] if s.get("octaves")],
    }


def bar_range(r):
    return f"{r[0]}-{r[1]}" if r[0] != r[1] else str(r[0])


def abc_name(key):
    """A key as ABC writes it (sharps for the black keys): 60 is C, 72 c, 48 C,."""
    name = ["C", "^C", "D", "_E", "E", "F", "^F", "G", "_A", "A", "_B", "B"][key % 12]
    octave = key // 12 - 5
    if octave >= 1:
        return name[:-1] + name[-1].lower() + "'" * (octave - 1)
    return name + "," * -octave


def read_midi_tracks(path):
    """Like read_midi_ticks, but the notes of each track apart: [(key, start tick, end tick)] a track."""
    division, tracks = songstats.read_midi_events(path)
    noted = (songstats.paired_notes(events, drums=True) for events in tracks)
    return division, [sorted(notes, key=lambda n: (n[1], -n[0])) for notes in noted if notes]


def dump(path, pickup, first, last):
    """Prints each track of a MIDI file bar by bar: onset in quarters, ABC names, length in quarters."""
    division, meters, notes = read_midi_ticks(path)
    bars, _voice = edition_bars(division, meters, notes, pickup)
    _division, tracks = read_midi_tracks(path)
    for t, track in enumerate(tracks):
        print(f"track {t + 1}")
        for b in range(first, min(last, len(bars) - 1) + 1):
            start, size = bars[b]
            inside = [n for n in track if start <= n[1] < start + size]
            groups = {}
            for k, s, e in inside:
                groups.setdefault(s, []).append((k, e - s))
            text = " ".join(f"{Fraction(s - start, division)}:" + ("[" if len(g) > 1 else "")
                            + "".join(abc_name(k) for k, _l in sorted(g)) + ("]" if len(g) > 1 else "")
                            + f"/{Fraction(g[0][1], division)}" for s, g in sorted(groups.items()))
            print(f"  bar {b}: {text}")


def render(names):
    for name in names:
        ly = os.path.join(EDITIONS, name + ".ly")
        run = subprocess.run(["lilypond", "--loglevel=ERROR", "-dmidi-extension=mid", "-o",
                              os.path.join(EDITIONS, name), ly], capture_output=True, text=True)
        if run.returncode != 0:
            raise RuntimeError(f"lilypond failed on {ly}: {run.stderr.strip()}")


def main(argv):
    root = os.path.abspath(os.path.join(HERE, "..", ".."))
    if argv[:1] == ["--dump"] and len(argv) >= 2:
        first, last = (int(v) for v in (argv[3] if len(argv) > 3 else "0-9999").split("-"))
        dump(argv[1], Fraction(argv[2] if len(argv) > 2 else "0"), first, last)
        return 0
    flags = {a for a in argv if a.startswith("--")}
    if flags - {"--render", "--table", "--detail"}:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    with open(os.path.join(EDITIONS, "editions.json"), encoding="utf-8") as f:
        entries = json.load(f)
    songs = [a for a in argv if not a.startswith("--")] or list(entries)
    unknown = [s for s in songs if s not in entries]
    if unknown:
        print(f"scorecompare: no edition for {', '.join(unknown)}", file=sys.stderr)
        return 2
    if "--render" in flags:
        render(sorted({entries[s]["edition"] for s in songs}))
    rows, failed = [], False
    for song in songs:
        try:
            row = compare_song(song, entries[song], root)
        except (OSError, ValueError) as e:
            print(f"scorecompare: {song}: {e}", file=sys.stderr)
            return 2
        rows.append(row)
        bad = row["pitch"] + row["onset"]
        failed = failed or bool(bad)
        for d in bad:
            print(f"{song}: {d[2]} difference: {d[3]}", file=sys.stderr)
        if "--detail" in flags:
            for d, why in row["allowed"]:
                print(f"{song}: allowed {d[2]} difference: {d[3]} ({why})")
    if "--table" in flags:
        print("| song | edition | song bars | edition bars | transposition | notes compared |"
              " pitch differences | onset differences | the arrangement's own |")
        print("|---|---|---|---|---|---:|---:|---:|---|")
        for row in rows:
            segs = row["segments"]
            own = "; ".join([f"{n} notes an octave from the edition's: {why}" for n, why in row["octaves"][:1]]
                            + [f"bar {b}: {why}" for b, why in sorted(row["reasons"].items())]) or "none"
            print(f"| {row['song']} | editions/{row['edition']}.ly | {', '.join(bar_range(s['clip']) for s in segs)} |"
                  f" {', '.join(bar_range(s['edition']) for s in segs)} |"
                  f" {', then '.join(dict.fromkeys(transposition_name(s.get('transpose', 0)) for s in segs))} |"
                  f" {row['compared']} | {len(row['pitch'])} | {len(row['onset'])} | {own} |")
    print(f"scorecompare: {len(rows)} song(s), {sum(len(r['pitch']) + len(r['onset']) for r in rows)}"
          f" difference(s) not allowed", file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
