#!/usr/bin/env python3
"""Writes the SVG sources of every sprite frame, background and the splash picture.

One file per frame: svg/<sheet>/<frame>.svg, where <frame> is the frame's name in
its sheet without the ".png" (the packer adds it back for the sheets that keep it).
Backgrounds go to svg/background/ and the splash picture to svg/splash.svg.

Frames that the game stretches as nine-slices keep their stretchable rows and
columns uniform, so a bar or button can grow without smearing its corners; the
cap sizes next to each frame are the ones the game draws it with.
"""
import math
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "svg")

# One palette for everything: deep navy for tiles and bars, warm accents for
# anything the player should press or collect.
NAVY_D = "#0F1A33"
NAVY = "#1B2A4A"
NAVY_L = "#2E4372"
NAVY_XL = "#4A63A0"
BAR = "#16213D"
CREAM = "#FFF6E5"
CORAL = "#FF6B5B"
ORANGE = "#FF9A3C"
SUN = "#FFC93C"
GOLD_D = "#D98A1C"
PINK = "#FF5C8A"
MINT = "#2EC4A6"
GREEN = "#35C27A"
GREEN_D = "#1E9A5A"
SKY = "#4DA8FF"
SKY_D = "#2B7FD6"
PURPLE = "#8A5CF6"
RED = "#F0455A"
GREY = "#B8C0D0"
GREY_D = "#8A93A6"

FONT = "Noto Sans"


def svg(w, h, body, defs=""):
    d = f"<defs>{defs}</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">{d}{body}</svg>\n')


def _stops(stops):
    out = ""
    for t in stops:
        o, c = t[0], t[1]
        a = f' stop-opacity="{t[2]}"' if len(t) > 2 else ""
        out += f'<stop offset="{o}" stop-color="{c}"{a}/>'
    return out


def lin(gid, stops, x1=0, y1=0, x2=0, y2=1):
    s = _stops(stops)
    return (f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{s}</linearGradient>')


def rad(gid, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
    s = _stops(stops)
    f = ""
    if fx is not None:
        f = f' fx="{fx}" fy="{fy}"'
    return f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}"{f}>{s}</radialGradient>'


def rrect(x, y, w, h, r, fill, extra=""):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" ry="{r}" fill="{fill}" {extra}/>'


def star_points(cx, cy, R, r, n=5, rot=-90.0):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180.0 / n)
        rr = R if i % 2 == 0 else r
        pts.append(f"{cx + rr * math.cos(a):.2f},{cy + rr * math.sin(a):.2f}")
    return " ".join(pts)


def rounded_star_path(cx, cy, R, r, n=5, rot=-90.0):
    return f'<polygon points="{star_points(cx, cy, R, r, n, rot)}" stroke-linejoin="round"'


def group(body, tx=0, ty=0, s=1.0, extra=""):
    return f'<g transform="translate({tx},{ty}) scale({s})" {extra}>{body}</g>'


# ---------------------------------------------------------------- glyphs
# Each glyph is drawn in a 100 x 100 box; callers scale it into place.

HEART = ("M50 90 C 22 70, 5 52, 5 32 C 5 16, 17 6, 31 6 C 40 6, 47 11, 50 19 "
         "C 53 11, 60 6, 69 6 C 83 6, 95 16, 95 32 C 95 52, 78 70, 50 90 Z")


def g_heart(fill, shine=True, stroke=None, sw=0):
    s = f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round"' if stroke else ""
    b = f'<path d="{HEART}" fill="{fill}"{s}/>'
    if shine:
        b += '<path d="M22 22 C 26 15, 34 14, 38 17" stroke="#FFFFFF" stroke-opacity="0.75" stroke-width="7" fill="none" stroke-linecap="round"/>'
    return b


def g_star(fill, stroke, sw=6, shine=True):
    b = (f'<polygon points="{star_points(50, 53, 47, 21)}" fill="{fill}" stroke="{stroke}" '
         f'stroke-width="{sw}" stroke-linejoin="round"/>')
    if shine:
        b += (f'<polygon points="{star_points(50, 53, 30, 13)}" fill="#FFFFFF" fill-opacity="0.28"/>'
              '<ellipse cx="40" cy="36" rx="6" ry="4" transform="rotate(-40 40 36)" fill="#FFFFFF" fill-opacity="0.75"/>')
    return b


def g_note(fill):
    # Two beamed eighth notes.
    return (f'<path d="M34 24 L 82 12 L 82 70" stroke="{fill}" stroke-width="9" fill="none" stroke-linejoin="round"/>'
            f'<path d="M34 24 L 34 80" stroke="{fill}" stroke-width="9" fill="none"/>'
            f'<path d="M34 22 L 82 10 L 82 26 L 34 38 Z" fill="{fill}"/>'
            f'<ellipse cx="24" cy="80" rx="14" ry="11" transform="rotate(-20 24 80)" fill="{fill}"/>'
            f'<ellipse cx="72" cy="70" rx="14" ry="11" transform="rotate(-20 72 70)" fill="{fill}"/>')


def g_home(fill, accent):
    return (f'<path d="M50 10 L 92 46 L 82 46 L 82 88 L 18 88 L 18 46 L 8 46 Z" fill="{fill}" '
            f'stroke="{fill}" stroke-width="6" stroke-linejoin="round"/>'
            f'{rrect(40, 58, 20, 30, 5, accent)}'
            f'{rrect(64, 16, 10, 20, 2, fill)}')


def g_gift(box, ribbon):
    return (f'{rrect(12, 40, 76, 50, 8, box)}'
            f'{rrect(6, 28, 88, 20, 7, box)}'
            f'<rect x="44" y="28" width="12" height="62" fill="{ribbon}"/>'
            f'<rect x="6" y="42" width="88" height="6" fill="#000000" fill-opacity="0.12"/>'
            f'<path d="M50 28 C 40 8, 22 10, 26 22 C 28 28, 40 28, 50 28 Z" fill="{ribbon}"/>'
            f'<path d="M50 28 C 60 8, 78 10, 74 22 C 72 28, 60 28, 50 28 Z" fill="{ribbon}"/>')


def gear_path(cx, cy, R, r, teeth=8):
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4) - math.pi / 2
        rr = R if (i % 4) in (1, 2) else r
        pts.append(f"{cx + rr * math.cos(a):.2f},{cy + rr * math.sin(a):.2f}")
    return "M" + " L".join(pts) + " Z"


def g_gear(fill, hole):
    return (f'<path d="{gear_path(50, 50, 46, 36)}" fill="{fill}" stroke="{fill}" stroke-width="4" stroke-linejoin="round"/>'
            f'<circle cx="50" cy="50" r="16" fill="{hole}"/>')


def g_play(fill):
    return f'<path d="M34 22 L 78 50 L 34 78 Z" fill="{fill}" stroke="{fill}" stroke-width="8" stroke-linejoin="round"/>'


def g_pause(fill):
    return rrect(28, 22, 16, 56, 5, fill) + rrect(56, 22, 16, 56, 5, fill)


def g_share(fill):
    return (f'<path d="M30 50 L 70 26 M30 50 L 70 74" stroke="{fill}" stroke-width="8"/>'
            f'<circle cx="28" cy="50" r="13" fill="{fill}"/><circle cx="72" cy="25" r="13" fill="{fill}"/>'
            f'<circle cx="72" cy="75" r="13" fill="{fill}"/>')


def g_video(body, tri):
    return (f'{rrect(6, 22, 64, 56, 12, body)}'
            f'<path d="M70 42 L 94 28 L 94 72 L 70 58 Z" fill="{body}" stroke="{body}" stroke-width="4" stroke-linejoin="round"/>'
            f'<path d="M30 36 L 50 50 L 30 64 Z" fill="{tri}" stroke="{tri}" stroke-width="5" stroke-linejoin="round"/>')


def g_globe(fill, line):
    return (f'<circle cx="50" cy="50" r="42" fill="{fill}"/>'
            f'<g fill="none" stroke="{line}" stroke-width="5">'
            f'<circle cx="50" cy="50" r="42"/><ellipse cx="50" cy="50" rx="18" ry="42"/>'
            f'<path d="M8 50 L 92 50 M14 30 L 86 30 M14 70 L 86 70 M50 8 L 50 92"/></g>')


def g_gamepad(fill, detail):
    return (f'<path d="M26 28 L 74 28 C 90 28, 98 48, 96 66 C 94 82, 80 84, 72 72 L 66 64 L 34 64 L 28 72 '
            f'C 20 84, 6 82, 4 66 C 2 48, 10 28, 26 28 Z" fill="{fill}"/>'
            f'<path d="M28 38 L 28 56 M19 47 L 37 47" stroke="{detail}" stroke-width="7" stroke-linecap="round"/>'
            f'<circle cx="68" cy="42" r="6" fill="{detail}"/><circle cx="80" cy="52" r="6" fill="{detail}"/>')


def g_shield_lock(fill, lock):
    return (f'<path d="M50 6 L 88 20 L 88 48 C 88 72, 70 88, 50 96 C 30 88, 12 72, 12 48 L 12 20 Z" fill="{fill}"/>'
            f'<path d="M38 46 L 38 38 C 38 24, 62 24, 62 38 L 62 46" stroke="{lock}" stroke-width="7" fill="none"/>'
            f'{rrect(31, 45, 38, 30, 6, lock)}<circle cx="50" cy="58" r="5" fill="{fill}"/>'
            f'<rect x="47.5" y="58" width="5" height="10" fill="{fill}"/>')


def g_headphone(fill):
    return (f'<path d="M16 64 L 16 52 C 16 28, 32 12, 50 12 C 68 12, 84 28, 84 52 L 84 64" stroke="{fill}" '
            f'stroke-width="9" fill="none" stroke-linecap="round"/>'
            f'{rrect(8, 54, 24, 38, 10, fill)}{rrect(68, 54, 24, 38, 10, fill)}')


def g_bell(fill, slash=None):
    b = (f'<path d="M50 10 C 30 10, 22 28, 22 46 L 22 64 L 12 76 L 88 76 L 78 64 L 78 46 C 78 28, 70 10, 50 10 Z" '
         f'fill="{fill}" stroke="{fill}" stroke-width="4" stroke-linejoin="round"/>'
         f'<circle cx="50" cy="84" r="9" fill="{fill}"/>')
    if slash:
        b += (f'<path d="M14 14 L 86 86" stroke="{slash}" stroke-width="14" stroke-linecap="round"/>'
              f'<path d="M14 14 L 86 86" stroke="{fill}" stroke-width="6" stroke-linecap="round"/>')
    return b


def g_speaker(fill):
    return (f'<path d="M10 38 L 28 38 L 52 16 L 52 84 L 28 62 L 10 62 Z" fill="{fill}" stroke="{fill}" stroke-width="5" stroke-linejoin="round"/>'
            f'<path d="M64 36 C 72 44, 72 56, 64 64 M74 24 C 88 38, 88 62, 74 76" stroke="{fill}" stroke-width="7" fill="none" stroke-linecap="round"/>')


def g_check(fill):
    return f'<path d="M24 52 L 42 70 L 78 32" stroke="{fill}" stroke-width="13" fill="none" stroke-linecap="round" stroke-linejoin="round"/>'


def g_cross(fill):
    return f'<path d="M30 30 L 70 70 M70 30 L 30 70" stroke="{fill}" stroke-width="12" stroke-linecap="round"/>'


def g_arrow_left(fill):
    return f'<path d="M58 24 L 32 50 L 58 76 M34 50 L 76 50" stroke="{fill}" stroke-width="12" fill="none" stroke-linecap="round" stroke-linejoin="round"/>'


def g_replay(fill):
    return (f'<path d="M74 38 A 28 28 0 1 0 78 56" stroke="{fill}" stroke-width="11" fill="none" stroke-linecap="round"/>'
            f'<path d="M62 34 L 82 18 L 84 44 Z" fill="{fill}" stroke="{fill}" stroke-width="4" stroke-linejoin="round"/>')


def g_people(fill):
    return (f'<circle cx="38" cy="32" r="14" fill="{fill}"/><path d="M12 80 C 12 58, 24 50, 38 50 C 52 50, 64 58, 64 80 Z" fill="{fill}"/>'
            f'<circle cx="68" cy="36" r="11" fill="{fill}" fill-opacity="0.8"/>'
            f'<path d="M60 54 C 64 52, 66 52, 68 52 C 80 52, 90 60, 90 78 L 68 78" fill="{fill}" fill-opacity="0.8"/>')


def g_person_plus(fill):
    return (f'<circle cx="40" cy="32" r="15" fill="{fill}"/><path d="M12 84 C 12 60, 26 52, 40 52 C 54 52, 68 60, 68 84 Z" fill="{fill}"/>'
            f'<path d="M80 30 L 80 58 M66 44 L 94 44" stroke="{fill}" stroke-width="9" stroke-linecap="round"/>')


def g_bubble(fill):
    return (f'<path d="M50 14 C 74 14, 92 28, 92 46 C 92 64, 74 78, 50 78 C 44 78, 38 77, 34 75 L 14 88 L 20 68 '
            f'C 12 62, 8 54, 8 46 C 8 28, 26 14, 50 14 Z" fill="{fill}"/>')


def g_megaphone(fill):
    return (f'<path d="M14 40 L 30 40 L 74 16 L 74 84 L 30 60 L 14 60 Z" fill="{fill}" stroke="{fill}" stroke-width="6" stroke-linejoin="round"/>'
            f'<path d="M30 62 L 38 86" stroke="{fill}" stroke-width="10" stroke-linecap="round"/>'
            f'<path d="M84 38 L 94 32 M86 50 L 97 50 M84 62 L 94 68" stroke="{fill}" stroke-width="6" stroke-linecap="round"/>')


def g_crown(fill, dark, jewel):
    return (f'<path d="M10 82 L 6 30 L 30 52 L 50 14 L 70 52 L 94 30 L 90 82 Z" fill="{fill}" stroke="{dark}" '
            f'stroke-width="5" stroke-linejoin="round"/>'
            f'<rect x="10" y="70" width="80" height="12" fill="{dark}" fill-opacity="0.35"/>'
            f'<circle cx="6" cy="30" r="6" fill="{fill}" stroke="{dark}" stroke-width="3"/>'
            f'<circle cx="50" cy="14" r="6" fill="{fill}" stroke="{dark}" stroke-width="3"/>'
            f'<circle cx="94" cy="30" r="6" fill="{fill}" stroke="{dark}" stroke-width="3"/>'
            f'<circle cx="50" cy="56" r="7" fill="{jewel}"/><circle cx="28" cy="62" r="5" fill="{jewel}"/>'
            f'<circle cx="72" cy="62" r="5" fill="{jewel}"/>')


def g_trophy(fill, dark):
    return (f'<path d="M26 10 L 74 10 L 74 36 C 74 54, 62 62, 50 62 C 38 62, 26 54, 26 36 Z" fill="{fill}" stroke="{dark}" stroke-width="4" stroke-linejoin="round"/>'
            f'<path d="M26 18 L 10 18 C 8 36, 16 44, 28 44 M74 18 L 90 18 C 92 36, 84 44, 72 44" stroke="{dark}" stroke-width="6" fill="none" stroke-linejoin="round"/>'
            f'<rect x="44" y="60" width="12" height="16" fill="{dark}"/>'
            f'{rrect(28, 76, 44, 14, 4, fill, f"stroke={chr(34)}{dark}{chr(34)} stroke-width={chr(34)}4{chr(34)}")}'
            f'<polygon points="{star_points(50, 34, 13, 6)}" fill="#FFFFFF" fill-opacity="0.85"/>')


def g_hand(fill, outline):
    return (f'<path d="M40 46 L 40 16 C 40 8, 52 8, 52 16 L 52 44 L 52 38 C 52 30, 64 30, 64 38 L 64 46 '
            f'L 64 42 C 64 34, 76 34, 76 42 L 76 50 L 76 48 C 76 42, 88 42, 88 48 L 88 66 C 88 82, 78 94, 62 94 '
            f'L 56 94 C 46 94, 40 88, 34 80 L 18 60 C 14 54, 22 46, 28 52 L 40 62 Z" fill="{fill}" '
            f'stroke="{outline}" stroke-width="4" stroke-linejoin="round"/>')


def g_gem(gid):
    # A cut gem: a wide crown over a short pavilion, the upper facets lighter.
    return (f'<path d="M8 36 L 28 12 L 72 12 L 92 36 L 50 92 Z" fill="url(#{gid})" stroke="#1B5FA8" stroke-width="4" stroke-linejoin="round"/>'
            f'<path d="M8 36 L 92 36" stroke="#1B5FA8" stroke-width="3"/>'
            f'<path d="M28 12 L 38 36 L 50 12 L 62 36 L 72 12" stroke="#1B5FA8" stroke-width="2.5" fill="none" stroke-linejoin="round"/>'
            f'<path d="M38 36 L 50 92 L 62 36" stroke="#1B5FA8" stroke-width="2.5" fill="none" stroke-opacity="0.6"/>'
            f'<path d="M12 35 L 28 16 L 37 35 Z" fill="#FFFFFF" fill-opacity="0.6"/>'
            f'<path d="M50 16 L 60 34 L 40 34 Z" fill="#FFFFFF" fill-opacity="0.3"/>')


GEM_DEFS = lin("gemg", [(0, "#BDF4FF"), (0.45, "#5CC8FF"), (1, "#2A6FE0")])


def g_coin(cid):
    return (f'<circle cx="50" cy="50" r="46" fill="#C7771A"/>'
            f'<circle cx="50" cy="47" r="44" fill="url(#{cid})"/>'
            f'<circle cx="50" cy="47" r="34" fill="none" stroke="#E8A22C" stroke-width="4"/>'
            + group(g_note("#C7771A"), 26, 23, 0.48) +
            '<path d="M24 30 C 30 20, 40 15, 50 15" stroke="#FFFFFF" stroke-opacity="0.7" stroke-width="5" fill="none" stroke-linecap="round"/>')


COIN_DEFS = lin("coing", [(0, "#FFE58A"), (0.5, "#FFC93C"), (1, "#F2A321")])


# ---------------------------------------------------------------- helpers for common shapes

def icon(w, h, glyph_body, defs="", pad=0.0):
    """A glyph drawn in its 100-box, scaled to fill w x h (square glyphs centred)."""
    s = min(w, h) * (1 - 2 * pad) / 100.0
    tx = (w - 100 * s) / 2
    ty = (h - 100 * s) / 2
    return svg(w, h, group(glyph_body, tx, ty, s), defs)


def round_button(size, fill, dark, glyph, pressed=False):
    """A round button standing on a darker lip; the pressed frame sinks onto the lip."""
    lip = max(4.0, size * 0.04)
    c = size / 2
    r = c - lip / 2 - 1.5
    face_y = c - lip / 2 if not pressed else c + lip / 2 - 2
    defs = lin("rb", [(0, fill), (1, dark)])
    b = (f'<circle cx="{c}" cy="{c + lip / 2:.2f}" r="{r:.2f}" fill="{dark}"/>'
         f'<circle cx="{c}" cy="{face_y:.2f}" r="{r:.2f}" fill="url(#rb)"/>'
         f'<ellipse cx="{c}" cy="{face_y - r * 0.58:.2f}" rx="{r * 0.5:.2f}" ry="{r * 0.2:.2f}" fill="#FFFFFF" fill-opacity="0.22"/>')
    gs = size * 0.52 / 100
    b += group(glyph, c - 50 * gs, face_y - 50 * gs, gs)
    return svg(size, size, b, defs)


def pill(w, h, r, top, bottom, rim_col, rim, pressed=False, border=None):
    """A horizontal button whose side caps hold the rounded ends; no vertical stretch."""
    defs = lin("pg", [(0, top), (1, bottom)])
    b = ""
    if pressed:
        b += rrect(1, 1 + rim // 2, w - 2, h - 2 - rim // 2, r, rim_col)
        b += rrect(1, 1 + rim // 2, w - 2, h - 2 - rim, r, "url(#pg)")
    else:
        b += rrect(1, 1, w - 2, h - 2, r, rim_col)
        b += rrect(1, 1, w - 2, h - 2 - rim, r, "url(#pg)")
    y0 = (1 + rim // 2) if pressed else 1
    b += (f'<rect x="{r}" y="{y0 + 6}" width="{w - 2 * r}" height="{(h - rim) * 0.22:.1f}" rx="8" '
          f'fill="#FFFFFF" fill-opacity="0.25"/>')
    if border:
        b += (f'<rect x="2.5" y="{y0 + 1.5}" width="{w - 5}" height="{h - rim - 4}" rx="{r - 1}" fill="none" '
              f'stroke="{border}" stroke-width="3" stroke-opacity="0.6"/>')
    return svg(w, h, b, defs)


# ---------------------------------------------------------------- play sheet

def tile(w, h, border, top, bottom, alpha=1.0, gloss=True):
    """A tile frame with a 4-pixel border: the game stretches it with centre (4, 4, w-8, h-8)."""
    defs = lin("tg", [(0, top), (1, bottom)])
    op = f' opacity="{alpha}"' if alpha < 1 else ""
    b = f'<g{op}>' + rrect(0, 0, w, h, 4, border) + f'<rect x="4" y="4" width="{w - 8}" height="{h - 8}" fill="url(#tg)"/>'
    if gloss:
        # A faint light column down the middle: uniform along the height, so it stretches cleanly.
        b += f'<rect x="{w * 0.18:.0f}" y="4" width="{w * 0.2:.0f}" height="{h - 8}" fill="#FFFFFF" fill-opacity="0.05"/>'
    b += '</g>'
    return svg(w, h, b, defs)


def play_frames():
    f = {}
    f["piano_tile"] = tile(268, 268, "#5B77B8", "#24375F", "#16233F")
    f["piano_tile_2"] = tile(268, 268, "#8A74D6", "#3A2C6E", "#221A47")
    f["piano_tile_long"] = tile(268, 400, "#5B77B8", "#24375F", "#16233F")
    # Light so that the game's yellow tint turns it gold.
    f["piano_tile_gold"] = tile(268, 268, "#E0A030", "#FFFFFF", "#FFD27A")
    f["piano_tile_touch"] = tile(268, 268, "#DCE4F4", "#B9C8E6", "#A7B8DC", gloss=False)

    # Long-tile hold overlay: 130-pixel caps top and bottom, uniform in between.
    w, h = 268, 320
    defs = (lin("lg", [(0, "#FFB35C"), (1, "#FF6B5B")], 0, 0, 1, 0) +
            lin("hg", [(0, "#FFFFFF", 0.0), (0.55, "#FFE3B0", 0.85), (1, "#FFB35C", 1.0)]))
    b = (f'<rect x="4" y="{h - 130}" width="{w - 8}" height="126" fill="url(#lg)"/>'
         f'<rect x="4" y="130" width="{w - 8}" height="{h - 260}" fill="url(#lg)"/>'
         f'<path d="M4 130 L 4 60 C 4 28, 60 8, 134 8 C 208 8, 264 28, 264 60 L 264 130 Z" fill="url(#lg)"/>'
         f'<path d="M4 70 C 4 40, 60 20, 134 20 C 208 20, 264 40, 264 70 L 264 130 L 4 130 Z" fill="#FFFFFF" fill-opacity="0.22"/>'
         f'<rect x="0" y="0" width="{w}" height="{h}" fill="none"/>'
         f'<rect x="118" y="40" width="32" height="{h - 40}" fill="#FFFFFF" fill-opacity="0.18"/>'
         f'<path d="M4 {h - 4} L {w - 4} {h - 4}" stroke="#E0503F" stroke-width="2"/>')
    f["piano_tile_touch_long"] = svg(w, h, b, defs)

    # Long-tile indicator: a dot at each end joined by a track; 34-pixel caps.
    w, h = 40, 120
    col = "#A9BDEB"
    b = (f'<rect x="16" y="17" width="8" height="{h - 34}" rx="4" fill="{col}" fill-opacity="0.75"/>'
         f'<circle cx="20" cy="17" r="15" fill="{col}"/><circle cx="20" cy="17" r="7" fill="#24375F"/>'
         f'<circle cx="20" cy="{h - 17}" r="15" fill="{col}"/><circle cx="20" cy="{h - 17}" r="6" fill="#FFFFFF"/>')
    f["piano_indicator"] = svg(w, h, b)

    # Lane line and the start banner: a plain light fill.
    f["piano_line"] = svg(4, 4, '<rect x="0" y="0" width="4" height="4" fill="#C6CFE2"/>')

    # Start hint: a tapping finger with ripples.
    b = ('<circle cx="75" cy="62" r="44" fill="none" stroke="#FFFFFF" stroke-opacity="0.35" stroke-width="6"/>'
         '<circle cx="75" cy="62" r="28" fill="none" stroke="#FFFFFF" stroke-opacity="0.7" stroke-width="6"/>'
         + group(g_hand("#FFFFFF", "#8FA6D6"), 28, 46, 1.05))
    f["start_play"] = svg(150, 160, b)

    # Spark of a held long tile; white so the game's random tint shows as is.
    defs = rad("sp", [(0, "#FFFFFF", 1.0), (0.35, "#FFFFFF", 0.6), (1, "#FFFFFF", 0.0)])
    b = ('<circle cx="80" cy="80" r="78" fill="url(#sp)"/>'
         f'<polygon points="{star_points(80, 80, 76, 14, 4, -90)}" fill="#FFFFFF"/>'
         f'<polygon points="{star_points(80, 80, 44, 10, 4, -45)}" fill="#FFFFFF" fill-opacity="0.8"/>')
    f["tile_long_touch_effect"] = svg(160, 160, b, defs)

    defs = lin("tr", [(0, "#FFE58A"), (1, "#F2A321")])
    f["trophy"] = icon(120, 120, g_trophy("url(#tr)", "#B86E12"), defs)

    # Result-screen buttons.
    f["menu_normal"] = round_button(220, SKY, SKY_D, g_home("#FFFFFF", SKY_D))
    f["menu_selected"] = round_button(220, SKY, SKY_D, g_home("#FFFFFF", SKY_D), pressed=True)
    f["replay_normal"] = round_button(220, GREEN, GREEN_D, g_replay("#FFFFFF"))
    f["replay_selected"] = round_button(220, GREEN, GREEN_D, g_replay("#FFFFFF"), pressed=True)
    f["like_normal"] = round_button(220, "#C9D0DE", "#9AA3B8", g_heart("#FFFFFF", shine=False))
    f["like_selected"] = round_button(220, PINK, "#D93A68", g_heart("#FFFFFF", shine=False))
    return f


# ---------------------------------------------------------------- ui sheet

def tab_highlight(accent, centre):
    """The glow behind the selected tab. The game lays the four 270-wide frames side by side
    from the left edge, but its tab icons stand 246.4 apart from x = 170.44; so each frame
    draws its panel under its own icon (centre, in the frame's x) rather than in its middle."""
    w, h, pw = 270, 300, 196
    x0, x1 = centre - pw / 2, centre + pw / 2
    defs = lin("th", [(0, "#3D5A9C"), (1, "#22345E", 0.0)])
    b = (f'<path d="M{x0:.1f} {h} L {x0:.1f} 28 Q {x0:.1f} 8, {x0 + 20:.1f} 8 L {x1 - 20:.1f} 8 Q {x1:.1f} 8, {x1:.1f} 28 L {x1:.1f} {h} Z" fill="url(#th)"/>'
         f'<rect x="{x0 + 24:.1f}" y="0" width="{pw - 48}" height="10" rx="5" fill="{accent}"/>'
         f'<ellipse cx="{centre:.1f}" cy="14" rx="{pw / 2 - 20}" ry="10" fill="{accent}" fill-opacity="0.35"/>')
    return svg(w, h, b, defs)


def left_band(color, glyph):
    """The coloured left end of a list row: rounded on the left like the row, 155 x 280.
    Rows 40 to 70 stay plain because the game stretches there."""
    w, h, r = 155, 280, 36
    dark = "#000000"
    b = (f'<path d="M{r} 0 L {w} 0 L {w} {h} L {r} {h} Q 0 {h}, 0 {h - r} L 0 {r} Q 0 0, {r} 0 Z" fill="{color}"/>'
         f'<rect x="{w - 10}" y="0" width="10" height="{h}" fill="{dark}" fill-opacity="0.10"/>'
         f'<circle cx="{w / 2 - 4}" cy="160" r="52" fill="#FFFFFF" fill-opacity="0.18"/>'
         + group(glyph, w / 2 - 4 - 36, 124, 0.72))
    return svg(w, h, b)


def nine_card(w, h, r, body, rim, rim_h, border=None):
    b = rrect(0, 0, w, h, r, rim) + rrect(0, 0, w, h - rim_h, r, body)
    if border:
        b += f'<rect x="1.5" y="1.5" width="{w - 3}" height="{h - rim_h - 3}" rx="{r - 1}" fill="none" stroke="{border}" stroke-width="3"/>'
    return svg(w, h, b)


def counter_bar(pressed):
    w, h, r = 240, 84, 38
    fill = "#101B33" if not pressed else "#2A3F70"
    b = (rrect(1.5, 1.5, w - 3, h - 3, r, fill, 'fill-opacity="0.82"') +
         f'<rect x="1.5" y="1.5" width="{w - 3}" height="{h - 3}" rx="{r}" fill="none" stroke="#8FB3FF" stroke-width="3" stroke-opacity="0.9"/>'
         f'<rect x="{r}" y="8" width="{w - 2 * r}" height="12" rx="6" fill="#FFFFFF" fill-opacity="0.10"/>')
    return svg(w, h, b)


def star_frame(size, active):
    if active:
        defs = lin("sg", [(0, "#FFE58A"), (1, "#FFB21E")])
        return icon(size, size, g_star("url(#sg)", "#D9851A", sw=6), defs, pad=0.02)
    return icon(size, size, g_star("#D5DAE5", "#9AA3B8", sw=6, shine=False), pad=0.02)


def ui_frames():
    f = {}
    # Tab icons and their highlight panels (270 wide: four tabs fill the 1080 bar).
    f["home"] = icon(150, 150, g_home(CREAM, ORANGE), pad=0.06)
    f["music"] = icon(150, 150, g_note(CREAM), pad=0.08)
    f["bonus"] = icon(150, 150, g_gift(ORANGE, CREAM), pad=0.06)
    f["setting"] = icon(150, 150, g_gear(CREAM, BAR), pad=0.08)
    tab_x = (170.44, 416.8, 663.19, 909.56)  # where the game centres the tab icons
    f["home_selected"] = tab_highlight(ORANGE, tab_x[0] - 0)
    f["music_selected"] = tab_highlight(PINK, tab_x[1] - 270)
    f["bonus_selected"] = tab_highlight(SUN, tab_x[2] - 540)
    f["setting_selected"] = tab_highlight(MINT, tab_x[3] - 810)

    # Bottom tab bar: uniform down its height (the game stretches all but the last 2 rows).
    w, h = 1080, 250
    b = f'<rect x="0" y="0" width="{w}" height="{h}" fill="{BAR}"/>'
    for i in range(3):  # halfway between neighbouring tab icons
        x = (tab_x[i] + tab_x[i + 1]) / 2
        b += f'<rect x="{x - 1:.1f}" y="0" width="2" height="{h}" fill="#2A3B66"/>'
    b += f'<rect x="0" y="{h - 2}" width="{w}" height="2" fill="#0B1226"/>'
    f["bottomMenuBar"] = svg(w, h, b)

    # Top-bar counters: 240 x 84, side caps 40 and 50.
    f["normalBar"] = counter_bar(False)
    f["clickedBar"] = counter_bar(True)
    defs = lin("sg", [(0, "#FFE58A"), (1, "#FFB21E")])
    f["level"] = icon(96, 96, '<circle cx="50" cy="50" r="48" fill="#FFFFFF" fill-opacity="0.0"/>' +
                      g_star("url(#sg)", "#C8741A", sw=7), defs, pad=0.0)
    defs = lin("hg", [(0, "#FF8FA8"), (1, "#F0455A")])
    f["heart"] = icon(96, 96, g_heart("url(#hg)", stroke="#C22A45", sw=4), defs, pad=0.03)
    f["note"] = icon(96, 96, g_coin("coing"), COIN_DEFS, pad=0.02)
    f["note_big"] = icon(160, 160, g_coin("coing"), COIN_DEFS, pad=0.02)
    f["note_icon"] = icon(60, 60, g_coin("coing"), COIN_DEFS, pad=0.0)
    f["gem"] = icon(96, 96, g_gem("gemg"), GEM_DEFS, pad=0.02)
    f["gem_icon"] = icon(80, 80, g_gem("gemg"), GEM_DEFS, pad=0.0)

    # Cards and buttons tinted by the game: white, with a grey lip in the bottom cap.
    f["common_button"] = nine_card(100, 100, 36, "#FFFFFF", "#CDD5E3", 6)
    f["common_button_highlight"] = nine_card(100, 100, 36, "#E6EBF3", "#CDD5E3", 2)
    f["music_category_normal"] = nine_card(100, 100, 36, NAVY_L, NAVY_D, 6, border="#5B77B8")
    f["music_category_highlight"] = nine_card(100, 100, 36, "#3D5A9C", NAVY_D, 3, border="#8FB3FF")
    f["music_category_selected"] = nine_card(100, 100, 36, ORANGE, "#C96A18", 6, border="#FFC98F")
    f["shop_item"] = nine_card(200, 128, 40, "#FFF6E5", "#EBD9B8", 6, border="#F2DDB4")
    f["level_caption"] = svg(100, 70, f'<path d="M36 0 L 100 0 L 100 46 Q 100 70, 76 70 L 0 70 L 0 36 Q 0 0, 36 0 Z" fill="{NAVY}"/>'
)

    # Pressable pills: caps 70 | 20 | 70 (play_top, claim), 45 | 10 | 45 (song buttons), 60 | 80 | 60 (shop).
    f["play_top_normal"] = pill(160, 128, 60, "#FF8A7A", "#F0455A", "#B82A3E", 8)
    f["play_top_highlight"] = pill(160, 128, 60, "#F0706A", "#D8384C", "#B82A3E", 8, pressed=True)
    f["claim_button_normal"] = pill(160, 128, 60, "#FFE680", "#FFB627", "#C9820F", 8)
    f["claim_button_highlight"] = pill(160, 128, 60, "#FFD54F", "#F29E17", "#C9820F", 8, pressed=True)
    f["play_song_normal"] = pill(100, 87, 40, "#5BDB98", GREEN_D, "#14784A", 6)
    f["play_song_highlight"] = pill(100, 87, 40, "#45C482", "#178A50", "#14784A", 6, pressed=True)
    f["button_song"] = pill(100, 87, 40, "#7CC2FF", SKY_D, "#1D5FA6", 6)
    f["button_song_highlight"] = pill(100, 87, 40, "#5FAEF5", "#2268B8", "#1D5FA6", 6, pressed=True)
    f["shop_buy"] = pill(200, 128, 56, "#5BDB98", GREEN_D, "#14784A", 8)
    f["shop_buy_selected"] = pill(200, 128, 56, "#45C482", "#178A50", "#14784A", 8, pressed=True)

    # Round buttons.
    f["close"] = round_button(110, CORAL, "#D93F3F", g_cross("#FFFFFF"))
    f["left_arrow"] = round_button(110, ORANGE, "#D9711C", g_arrow_left("#FFFFFF"))
    f["play_demo"] = round_button(100, SKY, SKY_D, g_play("#FFFFFF"))
    f["play_demo_highlight"] = round_button(100, SKY, SKY_D, g_play("#FFFFFF"), pressed=True)
    f["pause_demo"] = round_button(100, PINK, "#D93A68", g_pause("#FFFFFF"))
    f["pause_demo_highlight"] = round_button(100, PINK, "#D93A68", g_pause("#FFFFFF"), pressed=True)
    f["ok-mark"] = round_button(90, GREEN, GREEN_D, g_check("#FFFFFF"))

    # Song-row symbols.
    f["button_favorite"] = icon(110, 100, g_heart(PINK, stroke="#D93A68", sw=5), pad=0.04)
    f["button_unfavorite"] = icon(110, 100, g_heart("#FFFFFF", shine=False, stroke=GREY, sw=7), pad=0.04)
    f["headphone"] = icon(100, 100, g_headphone("#FFFFFF"), pad=0.04)  # tinted grey or black by the row
    f["video"] = icon(96, 72, g_video(RED, "#FFFFFF"), pad=0.0)
    for size, name in ((100, "star"), (220, "star_big"), (60, "star_small")):
        f[name + "_active"] = star_frame(size, True)
        f[name + "_inactive"] = star_frame(size, False)
    defs = lin("cg", [(0, "#FFE58A"), (1, "#F2A321")])
    f["crown_active"] = svg(130, 100, group(g_crown("url(#cg)", "#B86E12", PINK), 9, 2, 1.12), defs)
    f["crown_inactive"] = svg(130, 100, group(g_crown("#D5DAE5", "#8A93A6", "#B8C0D0"), 9, 2, 1.12))

    # Settings and social icons (about 120 points, drawn on white rows).
    f["language"] = icon(120, 120, f'<circle cx="50" cy="50" r="48" fill="{SKY}"/>' + group(g_globe(SKY, "#FFFFFF"), 17, 17, 0.66))
    f["gamepad"] = icon(120, 120, f'<circle cx="50" cy="50" r="48" fill="{PURPLE}"/>' + group(g_gamepad("#FFFFFF", PURPLE), 17, 15, 0.66))
    f["GDPR"] = icon(120, 120, f'<circle cx="50" cy="50" r="48" fill="{MINT}"/>' + group(g_shield_lock("#FFFFFF", MINT), 20, 19, 0.6))
    b = f'<circle cx="60" cy="60" r="56" fill="{SUN}"/><circle cx="60" cy="60" r="48" fill="#FFFFFF" fill-opacity="0.25"/>'
    b += f'<polygon points="{star_points(60, 64, 30, 13)}" fill="#FFFFFF" stroke="#D9851A" stroke-width="3" stroke-linejoin="round"/>'
    for i in range(4):
        a = math.radians(-150 + i * 40 + (20 if i >= 2 else 0))
    for i, a in enumerate((-160, -125, -55, -20)):
        ar = math.radians(a)
        b += f'<polygon points="{star_points(60 + 40 * math.cos(ar), 64 + 40 * math.sin(ar), 9, 4)}" fill="#FFFFFF"/>'
    f["five_star"] = svg(120, 120, b)
    f["sound"] = icon(120, 120, f'<circle cx="50" cy="50" r="48" fill="{SKY}"/>' + group(g_speaker("#FFFFFF"), 18, 18, 0.64))
    f["notification_on"] = icon(120, 120, f'<circle cx="50" cy="50" r="48" fill="{ORANGE}"/>' + group(g_bell("#FFFFFF"), 20, 18, 0.6))
    f["notification_off"] = icon(120, 120, f'<circle cx="50" cy="50" r="48" fill="{GREY_D}"/>' + group(g_bell("#FFFFFF", slash=GREY_D), 20, 18, 0.6))
    f["facebook"] = icon(120, 120, f'<circle cx="50" cy="50" r="48" fill="#3B5BDB"/>' + group(g_people("#FFFFFF"), 18, 16, 0.64))
    f["invite_friend"] = icon(120, 120, f'<circle cx="50" cy="50" r="48" fill="{GREEN}"/>' + group(g_person_plus("#FFFFFF"), 18, 16, 0.64))
    dots = ""
    for i in range(8):
        a = math.radians(-90 + i * 45)
        dots += f'<circle cx="{60 + 40 * math.cos(a):.1f}" cy="{60 + 40 * math.sin(a):.1f}" r="{11 - i * 0.9:.1f}" fill="{SKY}" fill-opacity="{1 - i * 0.11:.2f}"/>'
    f["spinner"] = svg(120, 120, dots)

    # Row bands.
    f["item_music"] = left_band(PURPLE, g_note("#FFFFFF"))
    f["item_bonus"] = left_band(ORANGE, g_gift("#FFFFFF", SUN))
    f["item_share"] = left_band(MINT, g_share("#FFFFFF"))
    f["item_ad"] = left_band(PINK, g_megaphone("#FFFFFF"))
    f["item_facebook"] = left_band("#3B5BDB", g_people("#FFFFFF"))
    f["item_twitter"] = left_band(SKY, g_bubble("#FFFFFF"))

    # Home disc: the record turns, the mask over it does not.
    s = 540
    c = s / 2
    defs = (rad("dl", [(0, "#FFB35C"), (1, "#FF6B5B")]) +
            rad("dv", [(0, "#2A3350"), (0.7, "#1A2038"), (1, "#10142A")]))
    b = f'<circle cx="{c}" cy="{c}" r="{c - 4}" fill="url(#dv)"/>'
    for rr in range(128, int(c - 10), 9):
        op = 0.35 if (rr // 9) % 3 else 0.6
        b += f'<circle cx="{c}" cy="{c}" r="{rr}" fill="none" stroke="#3A4468" stroke-width="2" stroke-opacity="{op}"/>'
    b += f'<circle cx="{c}" cy="{c}" r="{c - 5}" fill="none" stroke="#0A0D1C" stroke-width="6"/>'
    b += f'<circle cx="{c}" cy="{c}" r="112" fill="url(#dl)"/>'
    b += f'<circle cx="{c}" cy="{c}" r="104" fill="none" stroke="#FFFFFF" stroke-opacity="0.5" stroke-width="3"/>'
    b += group(g_note("#FFFFFF"), c - 52, c - 88, 0.7)
    # A pink arc on the label so the turning reads even at a glance.
    b += f'<path d="M{c - 92} {c + 40} A 100 100 0 0 0 {c + 40} {c + 92}" stroke="{PINK}" stroke-width="14" fill="none" stroke-linecap="round"/>'
    b += f'<circle cx="{c}" cy="{c}" r="14" fill="#10142A"/>'
    f["disc"] = svg(s, s, b, defs)
    defs = (lin("sh1", [(0, "#FFFFFF", 0.0), (0.5, "#FFFFFF", 0.22), (1, "#FFFFFF", 0.0)], 0, 0, 1, 1))
    b = (f'<path d="M{c} {c} L {c - 250} {c - 95} A {c - 6} {c - 6} 0 0 1 {c - 95} {c - 250} Z" fill="url(#sh1)"/>'
         f'<path d="M{c} {c} L {c + 250} {c + 95} A {c - 6} {c - 6} 0 0 1 {c + 95} {c + 250} Z" fill="url(#sh1)"/>'
         f'<circle cx="{c}" cy="{c}" r="{c - 3}" fill="none" stroke="#FFFFFF" stroke-opacity="0.35" stroke-width="4"/>'
         f'<circle cx="{c}" cy="{c}" r="22" fill="#D9DEEA"/><circle cx="{c}" cy="{c}" r="9" fill="#8A93A6"/>'
         f'<circle cx="{c - 6}" cy="{c - 6}" r="5" fill="#FFFFFF" fill-opacity="0.8"/>')
    f["disc_mask"] = svg(s, s, b, defs)

    # Daily draw: the light around the winning cell (caps 65), the blinking bulbs and the rays.
    s = 138
    b = (f'<rect x="6" y="6" width="{s - 12}" height="{s - 12}" rx="42" fill="none" stroke="{SUN}" stroke-opacity="0.35" stroke-width="12"/>'
         f'<rect x="12" y="12" width="{s - 24}" height="{s - 24}" rx="36" fill="none" stroke="#FFF3B0" stroke-width="8"/>'
         f'<rect x="16" y="16" width="{s - 32}" height="{s - 32}" rx="32" fill="none" stroke="#FFFFFF" stroke-width="3"/>')
    f["daily_rewared_highlight"] = svg(s, s, b)
    defs = rad("bb", [(0, "#FFFFFF"), (0.7, "#F2F2F2"), (1, "#C8C8C8")], 0.5, 0.5, 0.5, 0.38, 0.34)
    f["bubbles"] = svg(200, 200, '<circle cx="100" cy="100" r="96" fill="url(#bb)"/>'
                                  '<ellipse cx="74" cy="64" rx="30" ry="20" fill="#FFFFFF" transform="rotate(-35 74 64)"/>', defs)
    # One ray from the bottom-right corner towards the top-left; twelve of them turned by 30 degrees make the burst.
    defs = lin("ry", [(0, "#FFFFFF", 0.0), (0.6, "#FFFFFF", 0.35), (1, "#FFFFFF", 0.6)], 0, 0, 1, 1)
    s = 200
    a1, a2 = math.radians(225 - 7), math.radians(225 + 7)
    L = 280
    b = (f'<path d="M{s} {s} L {s + L * math.cos(a1):.1f} {s + L * math.sin(a1):.1f} '
         f'L {s + L * math.cos(a2):.1f} {s + L * math.sin(a2):.1f} Z" fill="url(#ry)"/>')
    f["reward_highlight"] = svg(s, s, b, defs)
    return f


# ---------------------------------------------------------------- flags (150 x 100)

def flag(body, white_field=False):
    w, h = 150, 100
    defs = f'<clipPath id="fc"><rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="10"/></clipPath>'
    b = (f'<rect x="2" y="4" width="{w - 4}" height="{h - 4}" rx="10" fill="#000000" fill-opacity="0.18"/>'
         f'<g clip-path="url(#fc)">{body}</g>'
         f'<rect x="2.5" y="2.5" width="{w - 5}" height="{h - 5}" rx="10" fill="none" stroke="#000000" '
         f'stroke-opacity="{0.22 if white_field else 0.12}" stroke-width="1.5"/>'
         f'<rect x="2" y="2" width="{w - 4}" height="{(h - 4) / 2}" rx="10" fill="#FFFFFF" fill-opacity="0.08"/>')
    return svg(w, h, b, defs)


def flags_frames():
    f = {}
    W, H = 150, 100
    f["de"] = flag(f'<rect x="0" y="0" width="{W}" height="34" fill="#000000"/>'
                   f'<rect x="0" y="34" width="{W}" height="33" fill="#DD0000"/>'
                   f'<rect x="0" y="67" width="{W}" height="33" fill="#FFCE00"/>')
    f["fr"] = flag(f'<rect x="0" y="0" width="50" height="{H}" fill="#0055A4"/>'
                   f'<rect x="50" y="0" width="50" height="{H}" fill="#FFFFFF"/>'
                   f'<rect x="100" y="0" width="50" height="{H}" fill="#EF4135"/>')
    # Spain: red, yellow (double height), red; a simplified shield towards the hoist.
    shield = ('<g transform="translate(34,32)">'
              '<rect x="-3" y="-6" width="26" height="7" rx="2" fill="#C8A000"/>'
              '<path d="M0 2 L 20 2 L 20 22 C 20 30, 14 34, 10 34 C 6 34, 0 30, 0 22 Z" fill="#C60B1E" stroke="#8C6A00" stroke-width="1.5"/>'
              '<path d="M10 2 L 10 34 M0 17 L 20 17" stroke="#FFC400" stroke-width="2"/>'
              '<rect x="-9" y="4" width="5" height="26" fill="#E8E8E8" stroke="#8C6A00" stroke-width="1"/>'
              '<rect x="24" y="4" width="5" height="26" fill="#E8E8E8" stroke="#8C6A00" stroke-width="1"/>'
              '</g>')
    f["es"] = flag(f'<rect x="0" y="0" width="{W}" height="{H}" fill="#AA151B"/>'
                   f'<rect x="0" y="25" width="{W}" height="50" fill="#F1BF00"/>' + shield)
    f["jp"] = flag(f'<rect x="0" y="0" width="{W}" height="{H}" fill="#FFFFFF"/>'
                   f'<circle cx="75" cy="50" r="30" fill="#BC002D"/>', white_field=True)
    f["vn"] = flag(f'<rect x="0" y="0" width="{W}" height="{H}" fill="#DA251D"/>'
                   f'<polygon points="{star_points(75, 52, 31, 12)}" fill="#FFFF00"/>')
    # United States: 13 stripes, the canton over seven of them, 50 stars in 9 rows.
    sh = H / 13.0
    b = f'<rect x="0" y="0" width="{W}" height="{H}" fill="#FFFFFF"/>'
    for i in range(0, 13, 2):
        b += f'<rect x="0" y="{i * sh:.2f}" width="{W}" height="{sh:.2f}" fill="#B22234"/>'
    cw, ch = 62, 7 * sh
    b += f'<rect x="0" y="0" width="{cw}" height="{ch:.2f}" fill="#3C3B6E"/>'
    for row in range(9):
        n = 6 if row % 2 == 0 else 5
        for col in range(n):
            x = cw / 12 * (2 * col + 1 + (0 if row % 2 == 0 else 1))
            y = ch / 10 * (row + 1)
            b += f'<polygon points="{star_points(x, y, 2.6, 1.05)}" fill="#FFFFFF"/>'
    f["us"] = flag(b)
    # Korea: white field, the red and blue circle turned along the diagonal, four trigrams.
    R = 25
    ang = math.degrees(math.atan2(2, 3))
    tae = (f'<g transform="translate(75,50) rotate({ang:.2f})">'
           f'<circle cx="0" cy="0" r="{R}" fill="#0047A0"/>'
           f'<path d="M{-R} 0 A {R} {R} 0 0 1 {R} 0 A {R / 2} {R / 2} 0 0 0 0 0 A {R / 2} {R / 2} 0 0 1 {-R} 0 Z" fill="#CD2E3A"/>'
           '</g>')

    def trigram(cx, cy, angle, pattern):
        # pattern: three booleans from the inside out, True = solid bar.
        out = f'<g transform="translate({cx:.2f},{cy:.2f}) rotate({angle:.2f})">'
        for k, solid in enumerate(pattern):
            x = -7 + k * 6
            if solid:
                out += f'<rect x="{x}" y="-12" width="4" height="24" fill="#000000"/>'
            else:
                out += f'<rect x="{x}" y="-12" width="4" height="10.5" fill="#000000"/><rect x="{x}" y="1.5" width="4" height="10.5" fill="#000000"/>'
        return out + '</g>'

    t = ""
    d = 46
    for (sx, sy, pat) in ((-1, -1, (True, True, True)), (1, 1, (False, False, False)),
                          (1, -1, (False, True, False)), (-1, 1, (True, False, True))):
        a = math.atan2(sy * 2, sx * 3)
        cx, cy = 75 + d * math.cos(a), 50 + d * math.sin(a)
        t += trigram(cx, cy, math.degrees(a), pat)
    f["kr"] = flag(f'<rect x="0" y="0" width="{W}" height="{H}" fill="#FFFFFF"/>' + tae + t, white_field=True)
    return f


# ---------------------------------------------------------------- backgrounds and splash

def bokeh(seed, n, w, h, colors, rmin, rmax, omin, omax, ymin=0, ymax=None):
    import random
    rnd = random.Random(seed)
    ymax = h if ymax is None else ymax
    out = ""
    for _ in range(n):
        r = rnd.uniform(rmin, rmax)
        out += (f'<circle cx="{rnd.uniform(0, w):.0f}" cy="{rnd.uniform(ymin, ymax):.0f}" r="{r:.0f}" '
                f'fill="{rnd.choice(colors)}" fill-opacity="{rnd.uniform(omin, omax):.3f}"/>')
    return out


def floating_notes(seed, n, w, h, color, op, ymin, ymax):
    import random
    rnd = random.Random(seed)
    out = ""
    for _ in range(n):
        s = rnd.uniform(0.6, 1.3)
        out += group(g_note(color), rnd.uniform(0, w - 80), rnd.uniform(ymin, ymax), s,
                     f'opacity="{op}" ')
    return out


def header_band(W):
    """The dark strip behind the top-bar counters and the energy count-down under them;
    the music tab's category buttons start just below it (140 points from the top)."""
    return (f'<path d="M0 0 L {W} 0 L {W} 138 C {W * 0.7} 152, {W * 0.3} 152, 0 138 Z" fill="url(#hdr)"/>'
            f'<path d="M0 138 C {W * 0.3} 152, {W * 0.7} 152, {W} 138" stroke="{ORANGE}" stroke-width="5" fill="none"/>')


def backgrounds():
    W, H = 1080, 1920
    out = {}
    # Main menu: a navy header behind the counters, then a light, warm sky.
    defs = (lin("sky", [(0, "#DCE8FB"), (0.55, "#F4EEFA"), (1, "#FFF1E0")]) +
            lin("hdr", [(0, "#101B33"), (1, "#22345E")]))
    b = (f'<rect x="0" y="0" width="{W}" height="{H}" fill="url(#sky)"/>'
         + bokeh(3, 26, W, H, ["#FFFFFF", "#FFD9B0", "#C9DAF8"], 40, 160, 0.25, 0.55, 200, H)
         + floating_notes(5, 9, W, H, "#8FA6D6", 0.18, 260, H - 200)
         + header_band(W))
    out["bg_main"] = svg(W, H, b, defs)
    # Play: calm and light so the navy tiles and the lane lines stand out.
    defs = lin("pl", [(0, "#EEF3FC"), (1, "#E4E1F4")])
    b = (f'<rect x="0" y="0" width="{W}" height="{H}" fill="url(#pl)"/>'
         + bokeh(11, 18, W, H, ["#FFFFFF", "#D6DEF2"], 60, 200, 0.25, 0.5))
    out["bg_play"] = svg(W, H, b, defs)
    # Result: warm light with a soft sunburst behind the score.
    defs = (rad("rs", [(0, "#FFF8EC"), (0.6, "#FCE7D2"), (1, "#EBD9F0")], 0.5, 0.45, 0.75) +
            lin("hdr", [(0, "#101B33"), (1, "#22345E")]))
    rays = ""
    for i in range(16):
        a1 = math.radians(i * 22.5)
        a2 = math.radians(i * 22.5 + 9)
        cx, cy, L = W / 2, H * 0.45, 1600
        rays += (f'<path d="M{cx} {cy} L {cx + L * math.cos(a1):.0f} {cy + L * math.sin(a1):.0f} '
                 f'L {cx + L * math.cos(a2):.0f} {cy + L * math.sin(a2):.0f} Z" fill="#FFFFFF" fill-opacity="0.35"/>')
    b = (f'<rect x="0" y="0" width="{W}" height="{H}" fill="url(#rs)"/>' + rays
         + bokeh(17, 20, W, H, ["#FFFFFF", "#FFD9B0"], 30, 110, 0.3, 0.6, 200, H)
         + header_band(W))
    out["bg_result"] = svg(W, H, b, defs)
    # Age gate: deep and quiet behind a white title and grey keys.
    defs = lin("ag", [(0, "#1B2A4A"), (1, "#3A2C6E")])
    b = (f'<rect x="0" y="0" width="{W}" height="{H}" fill="url(#ag)"/>'
         + bokeh(23, 22, W, H, ["#4A63A0", "#8A5CF6", "#FF9A3C"], 40, 180, 0.08, 0.2))
    out["bg_00"] = svg(W, H, b, defs)
    return out


def splash():
    """The start-up picture. It is drawn at its own size in the middle of the screen over the
    scene's sky-blue clear colour (135, 206, 250), so its top and bottom rows are that colour:
    on a screen taller than 1920 points it runs on into the bands above and below."""
    W, H = 1080, 1920
    defs = (lin("sp", [(0, "#87CEFA"), (0.3, "#BFE6FF"), (0.62, "#E4F4FF"), (1, "#87CEFA")]) +
            lin("tt", [(0, "#FFB35C"), (1, "#FF6B5B")]) +
            lin("kb", [(0, "#22345E"), (1, "#16213D")]) +
            rad("glow", [(0, "#FFFFFF", 0.9), (1, "#FFFFFF", 0.0)]))
    b = f'<rect x="0" y="0" width="{W}" height="{H}" fill="url(#sp)"/>'
    b += bokeh(31, 26, W, H, ["#FFFFFF"], 30, 140, 0.15, 0.45, 150, H - 150)
    b += f'<ellipse cx="{W / 2}" cy="640" rx="520" ry="330" fill="url(#glow)"/>'
    # Title: the name in two lines, navy with a warm drop, and a note mark between them.
    b += (f'<text x="{W / 2 + 8}" y="648" text-anchor="middle" font-family="{FONT}" font-weight="bold" '
          f'font-size="200" fill="{ORANGE}">pellaro</text>'
          f'<text x="{W / 2}" y="640" text-anchor="middle" font-family="{FONT}" font-weight="bold" '
          f'font-size="200" fill="{NAVY}">pellaro</text>'
          f'<text x="{W / 2}" y="820" text-anchor="middle" font-family="{FONT}" font-weight="bold" '
          f'font-size="150" fill="url(#tt)" letter-spacing="14">piano</text>')
    b += group(g_note(PINK), W / 2 + 300, 330, 1.1, 'transform-origin="0 0"')
    b += group(g_note(SKY_D), W / 2 - 420, 700, 0.8)
    # A keyboard on a navy stand across the lower half, two octaves.
    ky, kh = 1130, 430
    kw = W / 14
    b += rrect(-20, ky - 40, W + 40, kh + 80, 40, "url(#kb)")
    b += f'<rect x="0" y="{ky - 40}" width="{W}" height="10" fill="#FFFFFF" fill-opacity="0.12"/>'
    for i in range(14):
        b += rrect(i * kw + 4, ky, kw - 8, kh, 12, "#FBF8F1")
        b += f'<rect x="{i * kw + 4:.1f}" y="{ky + kh - 30}" width="{kw - 8:.1f}" height="18" fill="#E3DED2"/>'
    # Two white keys lit as if just played, under the black keys.
    for i, col in ((4, SUN), (9, PINK)):
        b += rrect(i * kw + 4, ky, kw - 8, kh, 12, col, 'fill-opacity="0.55"')
    for i in range(13):
        if i % 7 in (0, 1, 3, 4, 5):
            b += rrect((i + 1) * kw - kw * 0.3, ky - 6, kw * 0.6, kh * 0.6, 10, NAVY_D)
            b += f'<rect x="{(i + 1) * kw - kw * 0.3 + 8:.1f}" y="{ky}" width="{kw * 0.6 - 16:.1f}" height="{kh * 0.6 - 30:.1f}" rx="6" fill="#FFFFFF" fill-opacity="0.10"/>'
    b += floating_notes(37, 6, W, H, ORANGE, 0.7, 900, 1010)
    return svg(W, H, b, defs)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as fh:
        fh.write(text)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else OUT
    sheets = {"ui": ui_frames(), "flags": flags_frames(), "play": play_frames()}
    for sheet, frames in sheets.items():
        d = os.path.join(out, sheet)
        if os.path.isdir(d):
            for old in os.listdir(d):
                if old.endswith(".svg"):
                    os.remove(os.path.join(d, old))
        for name, text in frames.items():
            write(os.path.join(d, name + ".svg"), text)
    for name, text in backgrounds().items():
        write(os.path.join(out, "background", name + ".svg"), text)
    write(os.path.join(out, "splash.svg"), splash())
    print(" ".join(f"{k}={len(v)}" for k, v in sheets.items()))


if __name__ == "__main__":
    main()
