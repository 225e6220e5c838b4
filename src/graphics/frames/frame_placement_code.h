#pragma once

#include <cstdint>
#include <string>

// Where a frame stands and what surrounds it, kept in its LaTeX as a short letter string: in line, displayed or
// floating, the float positions, the frame type, which sides carry captions and the label, and what is printed.
class CFramePlacementCode {
public:
    enum : int32_t { PLACEMENT_INLINE = 1, PLACEMENT_DISPLAYED = 2, PLACEMENT_FLOATING = 3 };
    enum : uint16_t { POSITION_HERE = 1, POSITION_TOP = 2, POSITION_BOTTOM = 4, POSITION_PAGE = 8 };
    enum : uint16_t { TYPE_PICTURE = 1, TYPE_TEXT = 2, TYPE_PLOT = 3, TYPE_MASK = 0x7FFF, TYPE_STARRED = 0x8000 };
    enum : uint16_t { SIDE_CAPTION_BELOW = 1, SIDE_CAPTION_ABOVE = 2, SIDE_LABEL_BELOW = 4, SIDE_LABEL_ABOVE = 8 };
    enum : uint16_t { OPTION_PRINT_CONTENTS = 1, OPTION_PRINT_BORDER = 2 };

    // Parses the letters; `plot` chooses the defaults of plot frames (in line, frame type 3), and `inMath` makes
    // every frame in line.
    CFramePlacementCode(const char* letters, bool plot, bool inMath);
    CFramePlacementCode(const CFramePlacementCode&) = default;
    CFramePlacementCode& operator=(const CFramePlacementCode&) = default;

    // The letters as the frame command writes them: the placement, the positions in the order t, b, p, h, then
    // x, T or F, *, U, O, X and w.
    std::string ToLetters() const;

    int32_t GetPlacement() const { return m_placement; }
    void SetPlacement(int32_t placement) { m_placement = placement; }
    bool IsInline() const { return m_placement == PLACEMENT_INLINE; }
    bool IsFloating() const { return m_placement == PLACEMENT_FLOATING; }
    uint16_t GetPositions() const { return m_positions; }
    uint16_t GetFrameType() const { return m_frameType; }
    uint8_t GetExtraFlag() const { return m_extra; }
    uint16_t GetSides() const { return m_sides; }
    void SetSides(uint16_t set, uint16_t clear) { m_sides = static_cast<uint16_t>((m_sides & ~clear) | set); }
    uint16_t GetOptions() const { return m_options; }

private:
    int32_t m_placement = 0;
    uint16_t m_positions = 0;
    uint8_t m_extra = 0;
    uint16_t m_frameType = 0;
    uint16_t m_sides = 0;
    uint16_t m_options = OPTION_PRINT_CONTENTS;
};
