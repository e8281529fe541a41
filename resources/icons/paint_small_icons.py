#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws K72's icon for the small sizes, 16, 22, 24 and 32 px, where the full
picture (k72.svg, paint_icon.cpp) blurs: the same fare display, simplified and
laid on the pixel grid. Each size is an SVG of whole-pixel squares
(k72-16.svg, ...), rendered to hicolor/NxN/k72.png with rsvg-convert
(librsvg2-bin). The results are committed, so the build never runs this:
    python3 resources/icons/paint_small_icons.py
"""
import os
import subprocess

HOUSING = "#2e2e2e"
PANEL = "#000000"
DOT_LIT = "#ff9f1c"    # the stop name's amber
DOT_UNLIT = "#3a2c18"
LABEL = "#e8e8e8"      # the ticket-number strip
FACE = "#505050"       # a fare cell
SEG_LIT = "#f8d272"    # the digit element's lit colour
SEG_UNLIT = "#686868"

# "K72" in a 3 x 5 dot font.
LETTERS = {
    "K": ["1.1", "1.1", "11.", "1.1", "1.1"],
    "7": ["111", "..1", "..1", "..1", "..1"],
    "2": ["111", "..1", "111", "1..", "111"],
}

# Seven segments a..g as the cells they light in a digit w wide and h tall
# (h odd), strokes 1 px.
def segments(w, h):
    mid = h // 2
    return {
        "a": [(x, 0) for x in range(w)],
        "b": [(w - 1, y) for y in range(mid + 1)],
        "c": [(w - 1, y) for y in range(mid, h)],
        "d": [(x, h - 1) for x in range(w)],
        "e": [(0, y) for y in range(mid, h)],
        "f": [(0, y) for y in range(mid + 1)],
        "g": [(x, mid) for x in range(w)],
    }

DIGITS = {"0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "7": "abc"}


class Grid:
    def __init__(self, size):
        self.size = size
        self.cells = {}

    def put(self, x, y, color):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.cells[(x, y)] = color

    def rect(self, x0, y0, x1, y1, color, corner=0):
        """Fills x0..x1, y0..y1 (inclusive), cutting corner cells off each corner."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                dx = min(x - x0, x1 - x)
                dy = min(y - y0, y1 - y)
                if dx + dy >= corner:
                    self.put(x, y, color)

    def text(self, x, y, word, lit, unlit=None, pitch=1, dot=1):
        """Dots of dot x dot pixels, pitch apart, a dot column between letters."""
        for i, ch in enumerate(word):
            for row, line in enumerate(LETTERS[ch]):
                for col, c in enumerate(line):
                    color = lit if c == "1" else unlit
                    if color:
                        self.rect(x + (i * 4 + col) * pitch, y + row * pitch,
                                  x + (i * 4 + col) * pitch + dot - 1, y + row * pitch + dot - 1, color)

    def digit(self, x, y, d, w, h, lit, unlit=None):
        segs = segments(w, h)
        on = {cell for s in DIGITS[d] for cell in segs[s]}
        every = {cell for cells in segs.values() for cell in cells}
        for cx, cy in every:
            if (cx, cy) in on:
                self.put(x + cx, y + cy, lit)
            elif unlit:
                self.put(x + cx, y + cy, unlit)

    def svg(self):
        rows = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.size}" height="{self.size}" '
                f'viewBox="0 0 {self.size} {self.size}" shape-rendering="crispEdges">']
        for (x, y), color in sorted(self.cells.items(), key=lambda c: (c[0][1], c[0][0])):
            rows.append(f'  <rect x="{x}" y="{y}" width="1" height="1" fill="{color}"/>')
        return ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                f"<!-- K72's icon at {self.size} px, written by resources/icons/paint_small_icons.py -->\n"
                + "\n".join(rows) + "\n</svg>\n")


def icon16():
    # The housing's edge, the stop name above, the ticket strip, two fare digits.
    g = Grid(16)
    g.rect(0, 0, 15, 15, HOUSING, corner=1)
    g.rect(1, 1, 14, 14, PANEL)
    g.text(3, 2, "K72", DOT_LIT)
    g.rect(2, 8, 13, 8, LABEL)
    g.digit(3, 10, "2", 4, 5, SEG_LIT)
    g.digit(9, 10, "3", 4, 5, SEG_LIT)
    return g


def icon22():
    # As at 16 px, the stop name on the dim band of its dot matrix.
    g = Grid(22)
    g.rect(0, 0, 21, 21, HOUSING, corner=2)
    g.rect(1, 1, 20, 20, PANEL, corner=1)
    g.rect(3, 3, 18, 9, DOT_UNLIT)
    g.text(5, 4, "K72", DOT_LIT)
    g.rect(3, 11, 18, 11, LABEL)
    g.digit(5, 13, "2", 5, 7, SEG_LIT)
    g.digit(12, 13, "3", 5, 7, SEG_LIT)
    return g


def icon24():
    # The 22 px drawing with a pixel of room around it, as 24 px icons are made.
    g = Grid(24)
    for (x, y), color in icon22().cells.items():
        g.put(x + 1, y + 1, color)
    return g


def icon32():
    # The full picture's layout: the stop name on its dot matrix's band, two fare
    # cells, each a ticket strip over a grey face with two digits over their
    # unlit segments.
    g = Grid(32)
    g.rect(0, 0, 31, 31, HOUSING, corner=3)
    g.rect(2, 2, 29, 29, PANEL, corner=2)
    g.rect(4, 4, 27, 15, DOT_UNLIT)
    g.text(5, 5, "K72", DOT_LIT, pitch=2, dot=2)
    for left, fare in ((4, "17"), (17, "23")):
        g.rect(left, 17, left + 10, 18, LABEL)
        g.rect(left, 20, left + 10, 28, FACE)
        for i, d in enumerate(fare):
            g.digit(left + 1 + i * 5, 21, d, 4, 7, SEG_LIT, SEG_UNLIT)
    return g


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for grid in (icon16(), icon22(), icon24(), icon32()):
        n = grid.size
        svg = os.path.join(here, f"k72-{n}.svg")
        with open(svg, "w", encoding="utf-8") as f:
            f.write(grid.svg())
        png = os.path.join(here, "hicolor", f"{n}x{n}", "k72.png")
        subprocess.run(["rsvg-convert", "-w", str(n), "-h", str(n), "-o", png, svg], check=True)


if __name__ == "__main__":
    main()
