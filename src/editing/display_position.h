#pragma once

#include "document/objects/cached_box.h"
#include "document/objects/device_types.h"

#include <memory>

class CEditRange;
class CFormatState;
class CParaCursor;
class CSelectionRegion;
class CTexParagraphImpl;
struct CLineMetrics;
struct CLineRelayout;

// A line boundary as the display names it: a paragraph (not owned), a copy of a paragraph cursor on its record, and
// a line start of the paragraph, which the paragraph keeps valid while its content changes. The position owns its
// line start and its cursor.
class CDisplayPosition {
public:
    // At the paragraph's start, or with `atRange` at the range's place; the range's editor owns it.
    CDisplayPosition(const CEditRange& range, bool atRange);
    // Takes over a line start the paragraph made.
    CDisplayPosition(CTexParagraphImpl* paragraph, const CParaCursor* cursor, int lineStart, int owner);
    CDisplayPosition(const CDisplayPosition& other);
    CDisplayPosition& operator=(const CDisplayPosition& other);
    ~CDisplayPosition();

    CTexParagraphImpl* GetParagraph() const { return m_paragraph; }
    const CParaCursor* GetCursor() const { return m_cursor.get(); }
    int GetLineStart() const { return m_lineStart; }
    int GetOwner() const { return m_owner; }

    // Whether this position lies at or before the range: by the paragraph inside one paragraph, else by the
    // records' order.
    bool IsAtOrBefore(const CEditRange& range) const;
    bool IsBefore(const CDisplayPosition& other) const;
    bool Equals(const CDisplayPosition& other) const;

    // The paragraph's line operations on the line from this position to `end` (which the layout fills); the range
    // operations first bring the range into this paragraph.
    bool LayoutLine(CFormatState& state, int32_t width, const CDisplayPosition& end, CLineMetrics& metrics,
                    bool& pageBreak) const;
    bool RelayoutLine(CFormatState& state, int32_t width, const CDisplayPosition& end, CLineRelayout& out) const;
    void DrawLine(CFormatState& state, DevicePoint origin, const CDisplayPosition& end) const;
    int AddSelectionRects(CFormatState& state, const CDisplayPosition& end, DevicePoint origin, const CBox& lineBox,
                          const CEditRange* caret, int mode, const CEditRange& first, const CEditRange& second,
                          bool firstOutside, bool secondOutside, bool reversed, CSelectionRegion& region) const;
    // The caret of the range's mark at the point (0 when placed); -1, nothing asked, for a range in another paragraph.
    int GetCaretGeometry(const CEditRange& range, CFormatState& state, DevicePoint& point, const CBox& defaultBox,
                         CBox& box) const;
    bool HitTestLine(CEditRange& range, const CDisplayPosition& end, CFormatState& state, const CBox& lineBox,
                     DevicePoint& point) const;
    bool HitTestLineAtX(CEditRange& range, const CDisplayPosition& end, CFormatState& state, const CBox& lineBox,
                        int32_t& x) const;
    int16_t SelectAtPoint(CEditRange& first, CEditRange& second, CFormatState& state, DevicePoint point) const;
    void PlaceMarkAtLine(CEditRange& range, const CDisplayPosition& end, bool atEnd, CFormatState& state) const;
    // The order of this position's record against the cursor's: 1 before, 2 the same, 3 after, 0 unrelated.
    int CompareRecord(const CParaCursor* cursor) const;

private:
    void Release();
    void CopyFrom(const CDisplayPosition& other);
    // The line start of a position in this paragraph, else 0.
    int LineStartOf(const CDisplayPosition& other) const;

    CTexParagraphImpl* m_paragraph = nullptr;
    std::unique_ptr<CParaCursor> m_cursor;
    int m_lineStart = 0;
    int m_owner = 0;
};
