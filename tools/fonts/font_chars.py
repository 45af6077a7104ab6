#!/usr/bin/python3
"""The characters each of the game's CJK fonts must hold, as a pyftsubset unicodes file.

The Japanese and the Korean font are each the common font of their language, so they render
every text of it: the UI texts, the song titles and singers, the language menu's names of all
seven languages (Latin with Vietnamese diacritics included). Each set is:
  - a base every text may use: ASCII, Latin-1, Latin Extended-A and -B, Vietnamese, combining
    marks, general punctuation, currency and a few symbols, full- and half-width forms;
  - the whole kana and CJK punctuation, and the 2,350 Hangul syllables of KS X 1001 (the set
    Korean text is nearly always written in) with the compatibility jamo;
  - for Japanese the 2,965 kanji of JIS X 0208 level 1 (which hold almost all of the Joyo kanji);
  - every character that the language files and the song catalogue use, whatever its script,
    so a title in an uncommon character still renders. The catalogue is read from the SQL
    sources under tools/ and from resources/db/db.db when it exists.

Usage: font_chars.py REPO jp|kr OUT_FILE    writes one "U+XXXX" per line; prints a summary
"""

import glob
import json
import os
import sqlite3
import sys

BASE_RANGES = [
    (0x0020, 0x007E),   # ASCII
    (0x00A0, 0x00FF),   # Latin-1
    (0x0100, 0x024F),   # Latin Extended-A, -B
    (0x0300, 0x036F),   # combining diacritics
    (0x1EA0, 0x1EF9),   # Vietnamese
    (0x2000, 0x206F),   # general punctuation
    (0x20A0, 0x20BF),   # currency
    (0x2190, 0x2193),   # arrows
    (0x2605, 0x2606),   # stars
    (0x2661, 0x2665),   # hearts
    (0x266A, 0x266B),   # notes
    (0x3000, 0x303F),   # CJK symbols and punctuation
    (0x3040, 0x309F),   # hiragana
    (0x30A0, 0x30FF),   # katakana
    (0x3130, 0x318F),   # Hangul compatibility jamo
    (0x31F0, 0x31FF),   # katakana phonetic extensions
    (0xFF01, 0xFF9F),   # full-width forms, half-width katakana
    (0xFFE0, 0xFFE6),   # full-width signs
]


def _codec_rows(codec, first_row, last_row):
    """Every character of a two-byte EUC codec in lead bytes first_row..last_row."""
    out = set()
    for hi in range(first_row, last_row + 1):
        for lo in range(0xA1, 0xFF):
            try:
                out.add(ord(bytes([hi, lo]).decode(codec)))
            except UnicodeDecodeError:
                pass
    return out


def ks_x_1001_hangul():
    return _codec_rows("euc_kr", 0xB0, 0xC8)


def jis_level1_kanji():
    return _codec_rows("euc_jp", 0xB0, 0xCF)


def text_chars(repo):
    """Code points used by the language files and the catalogue; also where they came from."""
    chars, sources = set(), []
    for path in sorted(glob.glob(os.path.join(repo, "resources", "localization", "*.json"))):
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        for key, value in data.items():
            chars.update(map(ord, key))
            if isinstance(value, str):
                chars.update(map(ord, value))
        sources.append(os.path.relpath(path, repo))
    for path in sorted(glob.glob(os.path.join(repo, "tools", "**", "*.sql"), recursive=True)):
        with open(path, encoding="utf-8") as f:
            chars.update(map(ord, f.read()))
        sources.append(os.path.relpath(path, repo))
    db = os.path.join(repo, "resources", "db", "db.db")
    if os.path.exists(db):
        con = sqlite3.connect(f"file:{db}?mode=ro", uri=True)
        try:
            for (table,) in con.execute("SELECT name FROM sqlite_master WHERE type='table'"):
                quoted = '"' + table.replace('"', '""') + '"'
                for row in con.execute(f"SELECT * FROM {quoted}"):
                    for value in row:
                        if isinstance(value, str):
                            chars.update(map(ord, value))
        finally:
            con.close()
        sources.append(os.path.relpath(db, repo))
    # controls and line breaks are never drawn as glyphs
    return {c for c in chars if c >= 0x20 and not 0x7F <= c < 0xA0}, sources


def font_set(repo, lang):
    chars = set()
    for lo, hi in BASE_RANGES:
        chars.update(range(lo, hi + 1))
    chars |= ks_x_1001_hangul()
    if lang == "jp":
        chars |= jis_level1_kanji()
    used, sources = text_chars(repo)
    return chars | used, used, sources


def main(argv):
    if len(argv) != 4 or argv[2] not in ("jp", "kr"):
        sys.stderr.write(__doc__)
        return 2
    repo, lang, out = argv[1], argv[2], argv[3]
    chars, used, sources = font_set(repo, lang)
    with open(out, "w", encoding="ascii") as f:
        for c in sorted(chars):
            f.write(f"U+{c:04X}\n")
    cjk_used = sum(1 for c in used if c >= 0x2E80)
    print(f"{lang}: {len(chars)} code points; texts use {len(used)} ({cjk_used} CJK) "
          f"from {len(sources)} sources")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
