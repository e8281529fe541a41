#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Generates the three seven-segment faces R_DegitA, R_DegitB and R_DegitC.

Run with Debian's /usr/bin/python3 (python3-fonttools):
    /usr/bin/python3 resources/fonts/make_fonts.py
The generated .ttf files are committed, so the build needs neither this
script nor fontTools.

Every glyph is built from the segment polygons of its face, so each digit and
"-" lights a subset of the segments of "8" in the same place. All glyphs share
one advance; the element sets the exact cell width by letter spacing. Every
contour winds clockwise, so overlapping anti-aliased edges never cancel.
"""
import math
import os

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

EM = 1000
ADVANCE = 530
ASCENT = 800
DESCENT = 200
BOTTOM = 20   # baseline-relative bottom of the digit box
TOP = 710     # top of the digit box

# Segments lit by each character (a top, b upper right, c lower right,
# d bottom, e lower left, f upper left, g middle).
CHARS = {
    "0": "abcdef", "1": "bc", "2": "abdeg", "3": "abcdg", "4": "bcfg",
    "5": "acdfg", "6": "acdefg", "7": "abc", "8": "abcdefg", "9": "abcdfg",
    "-": "g",
}
NAMES = {"0": "zero", "1": "one", "2": "two", "3": "three", "4": "four", "5": "five",
         "6": "six", "7": "seven", "8": "eight", "9": "nine", "-": "hyphen"}


def hexagon(x0, y0, x1, y1, t):
    """A segment with pointed ends along the line (x0,y0)-(x1,y1), thickness t."""
    h = t / 2.0
    if y0 == y1:  # horizontal
        return [(x0, y0), (x0 + h, y0 + h), (x1 - h, y0 + h), (x1, y0), (x1 - h, y0 - h), (x0 + h, y0 - h)]
    return [(x0, y0), (x0 - h, y0 + h), (x0 - h, y1 - h), (x0, y1), (x0 + h, y1 - h), (x0 + h, y0 + h)]


def rect(x0, y0, x1, y1):
    return [(x0, y0), (x0, y1), (x1, y1), (x1, y0)]


def pointed_segments(left, right, t, gap):
    """Classic LED layout: segments with pointed ends meeting at the corners."""
    h = t / 2.0
    xl, xr = left + h, right - h
    yb, ym, yt = BOTTOM + h, (BOTTOM + TOP) / 2.0, TOP - h
    return {
        "a": hexagon(xl + gap, yt, xr - gap, yt, t),
        "g": hexagon(xl + gap, ym, xr - gap, ym, t),
        "d": hexagon(xl + gap, yb, xr - gap, yb, t),
        "f": hexagon(xl, ym + gap, xl, yt - gap, t),
        "b": hexagon(xr, ym + gap, xr, yt - gap, t),
        "e": hexagon(xl, yb + gap, xl, ym - gap, t),
        "c": hexagon(xr, yb + gap, xr, ym - gap, t),
    }


def face_a():
    """Thin upright bars with square ends and open corners."""
    left, right, t, gap = 70, 460, 84, 20
    ym = (BOTTOM + TOP) / 2.0
    h = t / 2.0
    return {
        "a": rect(left + t + gap, TOP - t, right - t - gap, TOP),
        "g": rect(left + t + gap, ym - h, right - t - gap, ym + h),
        "d": rect(left + t + gap, BOTTOM, right - t - gap, BOTTOM + t),
        "f": rect(left, ym + h + gap, left + t, TOP - t - gap),
        "b": rect(right - t, ym + h + gap, right, TOP - t - gap),
        "e": rect(left, BOTTOM + t + gap, left + t, ym - h - gap),
        "c": rect(right - t, BOTTOM + t + gap, right, ym - h - gap),
    }


def face_b():
    """Bold segments with pointed ends: the fare cells' look."""
    return pointed_segments(60, 470, 110, 32)


def face_c():
    """Slanted medium segments with wide gaps."""
    slant = math.tan(math.radians(8))
    segs = pointed_segments(40, 412, 80, 26)
    return {k: [(x + (y - BOTTOM) * slant, y) for x, y in pts] for k, pts in segs.items()}


def clockwise(points):
    """TrueType outer contours wind clockwise (negative area with y up)."""
    area = 0.0
    for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
        area += x0 * y1 - x1 * y0
    return points if area < 0 else list(reversed(points))


def glyph(segments, lit):
    pen = TTGlyphPen(None)
    for s in lit:
        pts = clockwise([(round(x), round(y)) for x, y in segments[s]])
        pen.moveTo(pts[0])
        for p in pts[1:]:
            pen.lineTo(p)
        pen.closePath()
    return pen.glyph()


def build(family, segments, path):
    order = [".notdef", "space"] + [NAMES[c] for c in CHARS]
    fb = FontBuilder(EM, isTTF=True)
    fb.setupGlyphOrder(order)
    cmap = {ord(" "): "space"}
    cmap.update({ord(c): NAMES[c] for c in CHARS})
    fb.setupCharacterMap(cmap)
    glyphs = {".notdef": TTGlyphPen(None).glyph(), "space": TTGlyphPen(None).glyph()}
    for c, lit in CHARS.items():
        glyphs[NAMES[c]] = glyph(segments, lit)
    fb.setupGlyf(glyphs)
    # The left side bearing must equal each glyph's xMin: renderers place the
    # outline by it, and a wrong one would move the segments within the cell.
    glyf = fb.font["glyf"]
    fb.setupHorizontalMetrics({name: (ADVANCE, getattr(glyf[name], "xMin", 0)) for name in order})
    fb.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT)
    fb.setupNameTable({
        "familyName": family,
        "styleName": "Bold",
        "uniqueFontIdentifier": family + " Bold",
        "fullName": family + " Bold",
        "psName": family + "-Bold",
        "version": "Version 1.000",
    })
    fb.setupOS2(
        usWeightClass=700, fsSelection=0x20, achVendID="K72 ",
        sTypoAscender=ASCENT, sTypoDescender=-DESCENT, sTypoLineGap=0,
        usWinAscent=ASCENT, usWinDescent=DESCENT, sxHeight=(BOTTOM + TOP) // 2, sCapHeight=TOP,
        xAvgCharWidth=ADVANCE)
    fb.setupPost(isFixedPitch=1)
    head = fb.font["head"]
    head.macStyle = 0x01
    # Fixed timestamps keep the generated files identical from run to run.
    head.created = head.modified = 3786825600  # 2024-01-01
    fb.font.recalcTimestamp = False
    fb.save(path)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for family, segs in (("R_DegitA", face_a()), ("R_DegitB", face_b()), ("R_DegitC", face_c())):
        build(family, segs, os.path.join(here, family + ".ttf"))


if __name__ == "__main__":
    main()
