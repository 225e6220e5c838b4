#!/usr/bin/python3
"""Writes the character-mapping tables of resources/ENU/charmaps/ from the installed Latin Modern fonts.

Run by hand when the pinned fonts change (scripts/install-deps.sh); the build compiles the committed tables with
tools/charmap_compiler. Needs Debian's fonts-lmodern and python3-fonttools (the build itself needs neither module).

  metrics.txt  design units, the 23 math font dimensions and, per face, the extents of its glyphs
  codes.txt    the five code tables: table 0 maps the editor's private-use glyph codes and the codes that are drawn
               in the symbol face to Latin Modern Math; tables 1 to 4 are empty

Both tables name the font files they came from with their SHA-256, which a test compares with the installed files.
Extents are in design units (1000 to the em): ink height above the baseline, ink depth below it, italic correction.
"""

import hashlib
import os
import sys

from fontTools.pens.boundsPen import BoundsPen
from fontTools.ttLib import TTFont

FONTS = "/usr/share/texmf/fonts/opentype/public"
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "ENU", "charmaps")

MATH_FACE = "Latin Modern Math"
# The faces with metric tables, in table order: a face without a table of its own uses the first.
FACES = [
    (MATH_FACE, "lm-math/latinmodern-math.otf"),
    ("Latin Modern Roman", "lm/lmroman10-regular.otf"),
    ("Latin Modern Sans", "lm/lmsans10-regular.otf"),
    ("Latin Modern Mono", "lm/lmmono10-regular.otf"),
]
DESIGN_UNITS = 1000

# Font dimensions 0-22 in the roles that math layout gives them, from the MATH table where it has a constant of
# that meaning. Where it has none (or, for the limit gaps and the script drops, one that Latin Modern Math does not
# fill with TeX's value), the value is that of TeX's own 10pt Latin Modern math fonts (lmsy10 sigma and lmex10 xi
# parameters) or of plain TeX, so that layout matches TeX's.
TEX_VALUES = {
    4: 413,   # sup1: least superscript raise in display styles
    7: 150,   # sub1: least subscript drop without a superscript
    9: 386,   # sup_drop: superscript baseline below the top of a nucleus that is no character
    10: 50,   # sub_drop: subscript baseline below its bottom
    11: 50,   # plain TeX's \scriptspace, 0.5pt
    14: 111,  # big_op_spacing1: upper limit gap
    16: 200,  # big_op_spacing3: upper limit baseline rise
    18: 100,  # big_op_spacing5: extra space beyond limits
}


def math_dimensions(constants):
    def c(name):
        return getattr(constants, name).Value

    half_rule = c("FractionRuleThickness") // 2
    from_math = {
        0: c("FractionNumDisplayStyleGapMin") + half_rule,
        1: c("FractionNumeratorGapMin") + half_rule,
        2: c("FractionDenomDisplayStyleGapMin") + half_rule,
        3: c("FractionDenominatorGapMin") + half_rule,
        5: c("SuperscriptShiftUp"),
        6: c("SuperscriptShiftUpCramped"),
        8: c("SubscriptShiftDown"),
        12: c("AxisHeight"),
        13: c("FractionRuleThickness"),
        15: c("LowerLimitGapMin"),
        17: c("LowerLimitBaselineDropMin"),
        19: c("FractionNumeratorDisplayStyleShiftUp"),
        20: c("FractionNumeratorShiftUp"),
        21: c("FractionDenominatorDisplayStyleShiftDown"),
        22: c("FractionDenominatorShiftDown"),
    }
    from_math.update(TEX_VALUES)
    return [from_math[n] for n in range(23)]


# The editor's private-use glyph codes and the Latin Modern Math characters that draw them.
PRIVATE_GLYPHS = {
    0xE070: 0x2A0C,  # quadruple integral
    0xE072: 0x2A01,  # n-ary circled plus
    0xE073: 0x2A02,  # n-ary circled times
    0xE074: 0x2A00,  # n-ary circled dot
    0xE075: 0x2A04,  # n-ary union with plus
    0xE076: 0x2A06,  # n-ary square union
    0xE077: 0x23DE,  # over brace
    0xE078: 0x23DF,  # under brace
    0xE079: 0x0302,  # wide hat
    0xE07A: 0x0303,  # wide tilde
    0xE0A2: 0x0028,  # delimiter pieces: parentheses, brackets, braces
    0xE0A3: 0x0029,
    0xE0A4: 0x005B,
    0xE0A5: 0x005D,
    0xE0A6: 0x007B,
    0xE0A7: 0x007D,
    0xE0AD: 0x21B5,  # marker glyphs of invisible objects: a line end
    0xE0AE: 0x21A1,  # page breaks
    0xE0AF: 0x2195,  # struts
    0xE0B0: 0x2193,  # vertical spaces
    0xE0B1: 0x2322,  # a forbidden line break
    0xE0B2: 0x25AB,  # any other invisible object
}

CJK = [(0x3000, 0x33FF), (0x4E00, 0x9FFF), (0xAC00, 0xD7A3), (0xD800, 0xDFFF), (0xF900, 0xFAFF), (0xFE30, 0xFE4F),
       (0xFE50, 0xFE6F), (0xFF00, 0xFFEF)]
LETTERLIKE_TEXT = {0x2105, 0x2113, 0x2116, 0x2122, 0x212E}
LOW_SYMBOLS = {0x002B, 0x003C, 0x003D, 0x003E, 0x00AC, 0x00B1, 0x00D7, 0x00F7, 0x019B, 0x03B5, 0x03C6, 0x03D1,
               0x03D2, 0x03D5, 0x03D6, 0x03DB, 0x03DC, 0x03F0, 0x03F1, 0x2016}


def drawn_in_symbol_face(c):
    """The rule by which the editor draws a character in the symbol face."""
    if c in LOW_SYMBOLS or 0x2032 <= c <= 0x2037:
        return True
    if 0x2100 <= c <= 0x214F:
        return c not in LETTERLIKE_TEXT
    return c >= 0x2070 and not any(first <= c <= last for first, last in CJK)


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


class Face:
    def __init__(self, name, relative):
        self.name = name
        self.path = os.path.join(FONTS, relative)
        self.font = TTFont(self.path)
        if self.font["head"].unitsPerEm != DESIGN_UNITS:
            sys.exit(f"{self.path}: {self.font['head'].unitsPerEm} units to the em, not {DESIGN_UNITS}")
        self.ascent = self.font["hhea"].ascent
        self.descent = -self.font["hhea"].descent
        self.cmap = {c: g for c, g in self.font.getBestCmap().items() if 0 < c <= 0xFFFF}
        self.glyphs = self.font.getGlyphSet()
        self.italics = {}
        if "MATH" in self.font:
            info = self.font["MATH"].table.MathGlyphInfo.MathItalicsCorrectionInfo
            for glyph, value in zip(info.Coverage.glyphs, info.ItalicsCorrection):
                self.italics[glyph] = value.Value

    def extents(self, c):
        """Ink height, ink depth and italic correction of the character's glyph (0 for a glyph without ink)."""
        glyph = self.cmap[c]
        pen = BoundsPen(self.glyphs)
        self.glyphs[glyph].draw(pen)
        if pen.bounds is None:
            return 0, 0, 0
        x_min, y_min, x_max, y_max = (round(v) for v in pen.bounds)
        italic = self.italics.get(glyph, max(0, x_max - self.glyphs[glyph].width))
        return y_max, -y_min, italic


def font_lines(faces):
    return [f"font {face.path} {sha256(face.path)}" for face in faces]


def write(name, header, lines):
    with open(os.path.join(OUT, name), "w", encoding="utf-8") as f:
        f.write(header)
        f.write("\n".join(lines) + "\n")


def main():
    faces = [Face(name, relative) for name, relative in FACES]
    math = faces[0]
    os.makedirs(OUT, exist_ok=True)
    header = "# Generated by scripts/generate_charmap_tables.py from the fonts named below; do not edit by hand.\n"

    metrics = font_lines(faces)
    metrics.append(f"units {DESIGN_UNITS}")
    metrics.append("dimensions " + " ".join(str(v) for v in math_dimensions(math.font["MATH"].table.MathConstants)))
    for face in faces:
        metrics.append(f"face {face.name}")
        metrics.append(f"ascent {face.ascent} descent {face.descent}")
        for c in sorted(face.cmap):
            metrics.append("%04X %d %d %d" % ((c,) + face.extents(c)))
    write("metrics.txt", header, metrics)

    entries = dict(PRIVATE_GLYPHS)
    for c in math.cmap:
        if drawn_in_symbol_face(c) and c not in entries:
            entries[c] = c
    missing = [c for c, glyph in entries.items() if glyph not in math.cmap]
    if missing:
        sys.exit(f"{MATH_FACE} lacks " + ", ".join("U+%04X" % entries[c] for c in missing))
    codes = font_lines([math])
    codes.append("table 0")
    codes.append(f"face 1 {math.ascent} {math.descent} 1 0 {MATH_FACE}")
    for c in sorted(entries):
        codes.append("%04X 1 %04X %d %d %d" % ((c, entries[c]) + math.extents(entries[c])))
    codes.extend(f"table {n}" for n in range(1, 5))
    write("codes.txt", header, codes)


if __name__ == "__main__":
    main()
