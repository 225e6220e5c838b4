#pragma once

#include <cstdint>
#include <vector>

class CBigEndianReader;

// The design extents of a glyph in a character-map table: ink height above the baseline, ink depth below it and a
// third value (the italic correction), in design units.
struct CCharExtents {
    int16_t height = 0;
    int16_t depth = 0;
    int16_t third = 0;
};

// Reads a count and that many triples {height, depth, third value}, as far as the bytes go.
void ReadExtentsTriples(CBigEndianReader& reader, std::vector<CCharExtents>& triples);
