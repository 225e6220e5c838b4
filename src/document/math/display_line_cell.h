#pragma once

#include "document/math/grid_cell.h"
#include "document/objects/position_path.h"

#include <cstdint>
#include <memory>

class CResourceCatalog;

// Whether the object is an alignment tab: a space of the tab type.
bool IsAlignmentTab(const CDocObject* object);

// A display cell's record of a layout: the grid cell's record (its left extra is the line's alignment shift) with
// the widths of the content before the first alignment point, the gap at each point and the width between them.
struct CDisplayLineCellBoxValues {
    int32_t m_leftWidth = 0;
    int32_t m_gap = 0;
    int32_t m_middleWidth = 0;
};
using CDisplayLineCellBox = CLayoutRecord<CDisplayLineCellBoxValues, CGridCellBox>;

// The cell of a display line: its content is aligned with the other lines at up to two alignment points (alignment
// tabs, or else relation symbols). A plain line was read without alignment marks and is written without them.
class CDisplayLineCell : public CGridCell {
public:
    CDisplayLineCell(int alignment, std::unique_ptr<CDocObject> content) : CGridCell(alignment, std::move(content)) {}

    CCachedBox* GetOrCreateBox(LayoutKey key) override { return GetOrCreateBoxOf<CDisplayLineCellBox>(key); }
    // A clone keeps the plain-line flag and finds its points again when it needs them.
    std::unique_ptr<CGridCell> Clone(CTexParagraph* paragraph) const override;

    // The content in pieces, a gap opened at each alignment point.
    void Draw(CFormatState& state, DevicePoint position) override;
    DevicePoint GetPositionOffset(CFormatState& state, const CPositionPath* from, const CPositionPath* to) override;
    std::unique_ptr<CPositionPath> HitTest(int32_t& x, const CPositionPath* hint, CFormatState& state, int value,
                                           int flag, int32_t& rightX, CBox* box) override;

    void SetPlainLine(bool plain) { m_plainLine = plain; }
    bool IsPlainLine() const { return m_plainLine; }
    const CPositionPath* GetFirstPoint() const { return m_firstPoint.get(); }
    const CPositionPath* GetSecondPoint() const { return m_secondPoint.get(); }
    // The first alignment tab of the content, else its first relation symbol, else its start.
    const CPositionPath* FindFirstPoint();
    // After the first point: the next tab, else (when a relation symbol stands at the first point) the next
    // relation symbol, else the first point again.
    const CPositionPath* FindSecondPoint();
    // The content's width before the first point, stored in the key's record.
    int32_t MeasureLeftPart(CFormatState& state);
    // The content's width between the points when two are wanted and the second follows the first; 0 otherwise.
    int32_t MeasureMiddlePart(CFormatState& state, bool twoPoints);
    // Shifts the line right by `left` and opens a gap of half `middle` at each point; fewer points drop the rest.
    void SetAlignmentShift(LayoutKey key, int32_t left, int32_t middle, int pointCount);

    // "\CELL{...}": a "\PLAINLINE" group marks a plain line. 0, or READ_LIST_END for missing markup.
    uint16_t ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner);
    // The content with an "&" at each of the `pointCount` alignment points (none for a plain line; an empty cell
    // writes the "&"s alone). The number of bytes appended.
    int WriteLatex(const CResourceCatalog* keywords, int pointCount, CByteBuffer& buffer);

private:
    // The child index before the first child after `from` that the matcher accepts; -1 for none.
    int FindChild(int from, int32_t kind, int atomClass) const;
    // The child indexes of the points in the content as it stands (FindFirstPoint, FindSecondPoint).
    int FirstPointIndex() const;
    int SecondPointIndex(int first) const;
    // The gaps that stand before a position: one for each point it lies after.
    int32_t GapsBefore(const CPositionPath* path, int32_t gap) const;
    int32_t GetGap(LayoutKey key) const;
    void WritePart(const CResourceCatalog* keywords, CByteBuffer& buffer, int from, int to);

    std::unique_ptr<CPositionPath> m_firstPoint;
    std::unique_ptr<CPositionPath> m_secondPoint;
    bool m_plainLine = false;
};
