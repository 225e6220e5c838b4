/*
 * Converts between dialog tile numbers and stored character or keyword codes. Delimiters and
 * decorations are computed as offsets from a first code, while operators and accents are looked up
 * in tables indexed by tile. Input out of range mostly falls back to tile 0; accents instead use 0
 * for no mark and -1 for no tile.
 */
#include "view/object_tiles.h"

namespace {

// The operator codes of tiles 1 to 17; tile 0 is the integral.
constexpr unsigned kIntegral = 8747;
constexpr unsigned kOperatorCodes[OPERATOR_TILES] = {kIntegral, 8748,  8749, 57456, 57457, 8750,  8721,  8719,  8898,
                                                     8896,      57458, 57459, 57460, 8720, 8899,  8897, 57461, 57462};

constexpr char16_t kAccentMarks[ACCENT_TILES] = {770, 780, 771, 769, 768, 774, 772, 779, 778,
                                                 775, 776, 8411, 8412, 8407, 807, 808, 803, 817};

// Tiles below kMirrorFirst and above kMirrorLast have a mirrored right delimiter.
constexpr int kMirrorFirst = 6;
constexpr int kMirrorLast = 16;

// Outer tiles map to 22 - tile, so 0 pairs with 22 and 5 with 17, while 6 to 16 stay. Applying it
// twice gives the tile back, which is why both directions can share it: tile 2 gives code 57492,
// whose index 20 mirrors back to 2.
int MirroredTile(int tile) {
    return tile < kMirrorFirst || tile > kMirrorLast ? DELIMITER_TILES - 1 - tile : tile;
}

int DelimiterIndex(unsigned code) {
    const int index = static_cast<int>(code) - DELIMITER_FIRST;
    return index >= 0 && index < DELIMITER_TILES ? index : -1;
}

int ClampTile(int tile, int count) {
    return tile >= 0 && tile < count ? tile : 0;
}

} // namespace

unsigned LeftDelimiterCode(int tile) {
    return static_cast<unsigned>(DELIMITER_FIRST + ClampTile(tile, DELIMITER_TILES));
}

int LeftDelimiterTile(unsigned code) {
    const int index = DelimiterIndex(code);
    return index < 0 ? 0 : index;
}

// Clamping comes before mirroring, so a tile out of range gives tile 0's right delimiter, 57494.
unsigned RightDelimiterCode(int tile) {
    return static_cast<unsigned>(DELIMITER_FIRST + MirroredTile(ClampTile(tile, DELIMITER_TILES)));
}

int RightDelimiterTile(unsigned code) {
    const int index = DelimiterIndex(code);
    // An unknown code is caught before mirroring, which would turn index 0 into tile 22.
    return index < 0 ? 0 : MirroredTile(index);
}

unsigned OperatorCode(int tile) {
    return tile > 0 && tile < OPERATOR_TILES ? kOperatorCodes[tile] : kIntegral;
}

int OperatorTile(unsigned code) {
    // Starts at 1 because the integral and unknown codes share the result 0.
    for (int tile = 1; tile < OPERATOR_TILES; ++tile) {
        if (kOperatorCodes[tile] == code)
            return tile;
    }
    return 0;
}

unsigned DecorationKeyword(int tile) {
    // Only negative tiles are clamped; tile 7, the first not above its base, gives 63085.
    return static_cast<unsigned>(DECORATION_FIRST + (tile < 0 ? 0 : tile));
}

int DecorationTile(unsigned keyword) {
    const int tile = static_cast<int>(keyword) - DECORATION_FIRST;
    return tile < 0 ? 0 : tile;
}

bool IsDecorationAbove(int tile) {
    return tile < 7;
}

char16_t AccentMark(int tile) {
    return tile >= 0 && tile < ACCENT_TILES ? kAccentMarks[tile] : 0;
}

int AccentTile(char16_t mark) {
    for (int tile = 0; tile < ACCENT_TILES; ++tile) {
        if (kAccentMarks[tile] == mark)
            return tile;
    }
    // Not 0, which is the valid tile of mark 770.
    return -1;
}
