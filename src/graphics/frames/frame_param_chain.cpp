/*
 * Implements a chain of parameter records in which a request travels from the head until one
 * record answers it. Each record owns the next through m_next. A derived record that handles the
 * request and matches its key and subtype reads or writes its own data and returns true; otherwise
 * the call goes through the CParamRecord version of the same method to the next record, and false
 * comes back when the chain ends. Append admits a record only if its key agrees with the chain,
 * and Remove unlinks one by class, key and subtype.
 */
#include "graphics/frames/frame_param_chain.h"

#include "foundation/fixed_point.h"

#include <algorithm>

// Destroying a record destroys m_next as well, and through it the rest of the chain, so a follower
// meant to survive has to be detached first.
CParamRecord::~CParamRecord() = default;

// Adds record at the tail and takes ownership only on success: record is empty after true, while
// after false the caller still holds it. A record with key 0 adopts the tail's key, so 0 joins a
// chain of key 7 as 7, and 9 is refused.
bool CParamRecord::Append(std::unique_ptr<CParamRecord>& record) {
    if (!record)
        return false;
    CParamRecord* last = this;
    while (last->m_next)
        last = last->m_next.get();
    if (record->m_key == 0)
        record->m_key = last->m_key;
    else if (record->m_key != last->m_key)
        return false;
    // Records already hanging from the new one come along with it; only the first one's key was
    // compared.
    last->m_next = std::move(record);
    return true;
}

// Searches recursively, but a record cannot unlink itself because its predecessor owns it. The
// match therefore reports itself through found and returns false, and the level above does the
// unlinking. When the head itself matches, found is left pointing at it and the result is false,
// so the owner of the chain has to drop it. Pass found as null: it stays untouched when nothing
// matches, which tells the two false results apart.
bool CParamRecord::Remove(RecordClass recordClass, CParamRecord*& found, uint32_t key, uint16_t subtype) {
    if (GetClass() == recordClass && recordClass != RESERVED && Matches(key, subtype)) {
        found = this;
        return false;
    }
    if (!m_next)
        return false;
    const bool answer = m_next->Remove(recordClass, found, key, subtype);
    // Only the direct predecessor sees its own successor in found. After an unlink found is null,
    // which equals no successor, so the levels above pass the true result on.
    if (found != m_next.get())
        return answer;
    // Taking the record out first lets its tail move into m_next before the removed record is
    // destroyed at the end of this scope. In a chain A, B, C, removing B leaves A owning C.
    std::unique_ptr<CParamRecord> removed = std::move(m_next);
    m_next = std::move(removed->m_next);
    found = nullptr;
    return true;
}

bool CParamRecord::RemovePlotArea(CParamRecord*& found, uint32_t key, uint16_t subtype) {
    return Remove(PLOT_AREA, found, key, subtype);
}
bool CParamRecord::RemoveFrameRect(CParamRecord*& found, uint32_t key, uint16_t subtype) {
    return Remove(FRAME_RECT, found, key, subtype);
}
// Remove does not accept RESERVED as a match, so this finds nothing whatever the key and subtype,
// and returns false with a null found left null.
bool CParamRecord::RemoveReserved(CParamRecord*& found, uint32_t key, uint16_t subtype) {
    return Remove(RESERVED, found, key, subtype);
}
bool CParamRecord::RemoveClipRect(CParamRecord*& found, uint32_t key, uint16_t subtype) {
    return Remove(CLIP_RECT, found, key, subtype);
}
bool CParamRecord::RemoveSelection(CParamRecord*& found, uint32_t key, uint16_t subtype) {
    return Remove(SELECTION, found, key, subtype);
}
bool CParamRecord::RemoveViewAngles(CParamRecord*& found, uint32_t key, uint16_t subtype) {
    return Remove(VIEW_ANGLES, found, key, subtype);
}
bool CParamRecord::RemoveZoomBox(CParamRecord*& found, uint32_t key, uint16_t subtype) {
    return Remove(ZOOM_BOX, found, key, subtype);
}
bool CParamRecord::RemovePanLimit(CParamRecord*& found, uint32_t key, uint16_t subtype) {
    return Remove(PAN_LIMIT, found, key, subtype);
}
bool CParamRecord::RemoveToolPalette(CParamRecord*& found, uint32_t key, uint16_t subtype) {
    return Remove(TOOL_PALETTE, found, key, subtype);
}

// Every request that the record's class does not answer goes on unchanged.
#define TESVIK_FORWARD(name, params, args)                                                                             \
    bool CParamRecord::name params {                                                                                   \
        return m_next && m_next->name args;                                                                            \
    }

// Each use defines the base version of one request. The call on m_next reaches that record's own
// override, if it has one. When m_next is null the result is false and the output arguments keep
// the caller's values, so callers have to test the result before using them.
TESVIK_FORWARD(GetHandleCode, (uint16_t & code, uint32_t key, uint16_t subtype), (code, key, subtype))
TESVIK_FORWARD(GetPlotArea, (CParamRect & rect, uint32_t key, uint16_t subtype), (rect, key, subtype))
TESVIK_FORWARD(GetFrameRect, (CParamRect & rect, uint32_t key, uint16_t subtype), (rect, key, subtype))
TESVIK_FORWARD(GetPanLimit, (CParamRect & rect, uint32_t key, uint16_t subtype), (rect, key, subtype))
TESVIK_FORWARD(GetAreaFlags, (uint16_t & flags, uint32_t key, uint16_t subtype), (flags, key, subtype))
TESVIK_FORWARD(GetCursor, (int32_t & cursor, uint32_t key, uint16_t subtype), (cursor, key, subtype))
TESVIK_FORWARD(GetEvent, (CMouseEventValues & values, uint32_t key, uint16_t subtype), (values, key, subtype))
TESVIK_FORWARD(GetPoint, (CParamPoint & point, uint32_t key, uint16_t subtype), (point, key, subtype))
TESVIK_FORWARD(GetToolPalette,
               (uint16_t & count, const CToolButtonImages*& buttons, CParamRect& rect, int16_t& selected, uint32_t key,
                uint16_t subtype),
               (count, buttons, rect, selected, key, subtype))
TESVIK_FORWARD(GetClipRect, (CParamRect & rect, uint32_t key, uint16_t subtype), (rect, key, subtype))
TESVIK_FORWARD(GetEventCode, (uint32_t & code, uint32_t key, uint16_t subtype), (code, key, subtype))
TESVIK_FORWARD(GetEventState, (uint16_t & state, uint32_t key, uint16_t subtype), (state, key, subtype))
TESVIK_FORWARD(GetReadOnly, (uint8_t & readOnly, uint32_t key, uint16_t subtype), (readOnly, key, subtype))
TESVIK_FORWARD(GetOrigin, (CParamPoint & origin, uint32_t key, uint16_t subtype), (origin, key, subtype))
TESVIK_FORWARD(GetSelection, (CParamRect & rect, uint32_t key, uint16_t subtype), (rect, key, subtype))
TESVIK_FORWARD(GetViewAngles, (int32_t & first, int32_t& second, uint32_t key, uint16_t subtype),
               (first, second, key, subtype))
TESVIK_FORWARD(GetSelectionFlags, (uint16_t & flags, uint32_t key, uint16_t subtype), (flags, key, subtype))
TESVIK_FORWARD(GetContext, (CFormatState * &context, uint32_t key, uint16_t subtype), (context, key, subtype))
TESVIK_FORWARD(GetZoomBox,
               (const CParamPoint*& first, const CParamPoint*& second, uint16_t& mode, uint16_t& flags, uint32_t key,
                uint16_t subtype),
               (first, second, mode, flags, key, subtype))
TESVIK_FORWARD(ClipPanLimit, (const CParamRect& rect, uint32_t key, uint16_t subtype), (rect, key, subtype))
TESVIK_FORWARD(ClipClipRect, (const CParamRect& rect, uint32_t key, uint16_t subtype), (rect, key, subtype))
TESVIK_FORWARD(SetHandleCode, (uint16_t code, uint32_t key, uint16_t subtype), (code, key, subtype))
TESVIK_FORWARD(SetPlotArea, (const CParamRect& rect, uint32_t key, uint16_t subtype), (rect, key, subtype))
TESVIK_FORWARD(SetFrameRect, (const CParamRect& rect, uint32_t key, uint16_t subtype), (rect, key, subtype))
TESVIK_FORWARD(SetPanLimit, (const CParamRect& rect, uint32_t key, uint16_t subtype), (rect, key, subtype))
TESVIK_FORWARD(SetAreaFlags, (uint16_t flags, uint32_t key, uint16_t subtype), (flags, key, subtype))
TESVIK_FORWARD(SetCursor, (int32_t cursor, uint32_t key, uint16_t subtype), (cursor, key, subtype))
TESVIK_FORWARD(SetToolPaletteRect, (const CParamRect& rect, uint32_t key, uint16_t subtype), (rect, key, subtype))
TESVIK_FORWARD(SetClipRect, (const CParamRect& rect, uint32_t key, uint16_t subtype), (rect, key, subtype))
TESVIK_FORWARD(SetEventState, (uint16_t state, uint32_t key, uint16_t subtype), (state, key, subtype))
TESVIK_FORWARD(SetReadOnly, (uint8_t readOnly, uint32_t key, uint16_t subtype), (readOnly, key, subtype))
TESVIK_FORWARD(SetOrigin, (const CParamPoint& origin, uint32_t key, uint16_t subtype), (origin, key, subtype))
TESVIK_FORWARD(SetPoint, (const CParamPoint& point, uint32_t key, uint16_t subtype), (point, key, subtype))
TESVIK_FORWARD(SetSelection, (const CParamRect& rect, uint32_t key, uint16_t subtype), (rect, key, subtype))
TESVIK_FORWARD(SetViewAngles, (int32_t first, int32_t second, uint32_t key, uint16_t subtype),
               (first, second, key, subtype))
TESVIK_FORWARD(SetViewAnglesDegMin,
               (int16_t firstDegrees, uint16_t firstMinutes, int16_t secondDegrees, uint16_t secondMinutes,
                uint32_t key, uint16_t subtype),
               (firstDegrees, firstMinutes, secondDegrees, secondMinutes, key, subtype))
TESVIK_FORWARD(SetSelectionFlags, (uint16_t flags, uint32_t key, uint16_t subtype), (flags, key, subtype))
TESVIK_FORWARD(SetContext, (CFormatState * context, uint32_t key, uint16_t subtype), (context, key, subtype))
TESVIK_FORWARD(SetZoomBox,
               (const CParamPoint* first, const CParamPoint* second, uint16_t mode, uint16_t flags, uint32_t key,
                uint16_t subtype),
               (first, second, mode, flags, key, subtype))

#undef TESVIK_FORWARD

// The mouse event.

bool CMouseEventParam::GetCursor(int32_t& cursor, uint32_t key, uint16_t subtype) {
    // AssignIfMine takes the target before the source, so getters pass the argument first and
    // setters the member. The qualified CParamRecord call skips this override and moves to the
    // next record; an unqualified one would come back here without end. The || stops the search at
    // the first record that answers.
    return AssignIfMine(key, subtype, cursor, m_values.cursor) || CParamRecord::GetCursor(cursor, key, subtype);
}
bool CMouseEventParam::GetEvent(CMouseEventValues& values, uint32_t key, uint16_t subtype) {
    return AssignIfMine(key, subtype, values, m_values) || CParamRecord::GetEvent(values, key, subtype);
}
bool CMouseEventParam::GetPoint(CParamPoint& point, uint32_t key, uint16_t subtype) {
    return AssignIfMine(key, subtype, point, m_values.point) || CParamRecord::GetPoint(point, key, subtype);
}
bool CMouseEventParam::GetEventCode(uint32_t& code, uint32_t key, uint16_t subtype) {
    return AssignIfMine(key, subtype, code, m_values.code) || CParamRecord::GetEventCode(code, key, subtype);
}
bool CMouseEventParam::GetEventState(uint16_t& state, uint32_t key, uint16_t subtype) {
    // The cast narrows the stored state to the 16 bits this request returns; GetEvent delivers it
    // as stored.
    return AssignIfMine(key, subtype, state, static_cast<uint16_t>(m_values.state)) ||
           CParamRecord::GetEventState(state, key, subtype);
}
bool CMouseEventParam::GetReadOnly(uint8_t& readOnly, uint32_t key, uint16_t subtype) {
    return AssignIfMine(key, subtype, readOnly, m_values.readOnly) || CParamRecord::GetReadOnly(readOnly, key, subtype);
}
bool CMouseEventParam::GetOrigin(CParamPoint& origin, uint32_t key, uint16_t subtype) {
    return AssignIfMine(key, subtype, origin, m_values.origin) || CParamRecord::GetOrigin(origin, key, subtype);
}
bool CMouseEventParam::GetContext(CFormatState*& context, uint32_t key, uint16_t subtype) {
    // Only the pointer travels: the state is not copied, so it has to outlive whatever uses the
    // pointer obtained here.
    return AssignIfMine(key, subtype, context, m_values.context) || CParamRecord::GetContext(context, key, subtype);
}
bool CMouseEventParam::SetCursor(int32_t cursor, uint32_t key, uint16_t subtype) {
    return AssignIfMine(key, subtype, m_values.cursor, cursor) || CParamRecord::SetCursor(cursor, key, subtype);
}
bool CMouseEventParam::SetEventState(uint16_t state, uint32_t key, uint16_t subtype) {
    return AssignIfMine(key, subtype, m_values.state, state) || CParamRecord::SetEventState(state, key, subtype);
}
bool CMouseEventParam::SetReadOnly(uint8_t readOnly, uint32_t key, uint16_t subtype) {
    return AssignIfMine(key, subtype, m_values.readOnly, readOnly) || CParamRecord::SetReadOnly(readOnly, key, subtype);
}
bool CMouseEventParam::SetOrigin(const CParamPoint& origin, uint32_t key, uint16_t subtype) {
    return AssignIfMine(key, subtype, m_values.origin, origin) || CParamRecord::SetOrigin(origin, key, subtype);
}
bool CMouseEventParam::SetPoint(const CParamPoint& point, uint32_t key, uint16_t subtype) {
    return AssignIfMine(key, subtype, m_values.point, point) || CParamRecord::SetPoint(point, key, subtype);
}
bool CMouseEventParam::SetContext(CFormatState* context, uint32_t key, uint16_t subtype) {
    return AssignIfMine(key, subtype, m_values.context, context) || CParamRecord::SetContext(context, key, subtype);
}

// Rectangles.

bool CRectParam::Answer(bool matches, CParamRect& out) const {
    // out is written only on a match, and the flag is passed through so that the getters can chain
    // with ||.
    if (matches)
        out = m_rect;
    return matches;
}

bool CRectParam::Take(bool matches, const CParamRect& rect) {
    if (matches)
        m_rect = rect;
    return matches;
}

// Intersects the stored rectangle with rect. top takes the smaller and bottom the larger value, so
// y grows upwards: left 0, top 100, right 200, bottom 0 clipped with left 50, top 80, right 300,
// bottom 20 gives 50, 80, 200, 20.
bool CRectParam::Clip(bool matches, const CParamRect& rect) {
    if (!matches)
        return false;
    // Each edge moves only inwards, so repeated clips accumulate. Rectangles that do not overlap
    // leave crossed edges: 0 to 10 clipped with 20 to 30 gives left 20, right 10.
    m_rect.left = std::max(m_rect.left, rect.left);
    m_rect.top = std::min(m_rect.top, rect.top);
    m_rect.right = std::min(m_rect.right, rect.right);
    m_rect.bottom = std::max(m_rect.bottom, rect.bottom);
    return true;
}

bool CFrameRectParam::GetFrameRect(CParamRect& rect, uint32_t key, uint16_t subtype) {
    return Answer(Matches(key, subtype), rect) || CParamRecord::GetFrameRect(rect, key, subtype);
}
bool CFrameRectParam::SetFrameRect(const CParamRect& rect, uint32_t key, uint16_t subtype) {
    return Take(Matches(key, subtype), rect) || CParamRecord::SetFrameRect(rect, key, subtype);
}

bool CClipRectParam::GetClipRect(CParamRect& rect, uint32_t key, uint16_t subtype) {
    return Answer(Matches(key, subtype), rect) || CParamRecord::GetClipRect(rect, key, subtype);
}
bool CClipRectParam::SetClipRect(const CParamRect& rect, uint32_t key, uint16_t subtype) {
    return Take(Matches(key, subtype), rect) || CParamRecord::SetClipRect(rect, key, subtype);
}
bool CClipRectParam::ClipClipRect(const CParamRect& rect, uint32_t key, uint16_t subtype) {
    return Clip(Matches(key, subtype), rect) || CParamRecord::ClipClipRect(rect, key, subtype);
}

bool CPlotAreaParam::GetPlotArea(CParamRect& rect, uint32_t key, uint16_t subtype) {
    return Answer(Matches(key, subtype), rect) || CParamRecord::GetPlotArea(rect, key, subtype);
}
bool CPlotAreaParam::SetPlotArea(const CParamRect& rect, uint32_t key, uint16_t subtype) {
    return Take(Matches(key, subtype), rect) || CParamRecord::SetPlotArea(rect, key, subtype);
}
// CZoomBoxParam answers this request too, so in a chain holding both, the record nearer the head
// replies if both match the key and subtype.
bool CPlotAreaParam::GetAreaFlags(uint16_t& flags, uint32_t key, uint16_t subtype) {
    return AssignIfMine(key, subtype, flags, m_flags) || CParamRecord::GetAreaFlags(flags, key, subtype);
}
bool CPlotAreaParam::SetAreaFlags(uint16_t flags, uint32_t key, uint16_t subtype) {
    return AssignIfMine(key, subtype, m_flags, flags) || CParamRecord::SetAreaFlags(flags, key, subtype);
}

// The handle code, rectangle and flags of a selection are reached by separate requests, so setting
// one leaves the other two as they were.
bool CSelectionParam::GetHandleCode(uint16_t& code, uint32_t key, uint16_t subtype) {
    return AssignIfMine(key, subtype, code, m_handle) || CParamRecord::GetHandleCode(code, key, subtype);
}
bool CSelectionParam::SetHandleCode(uint16_t code, uint32_t key, uint16_t subtype) {
    return AssignIfMine(key, subtype, m_handle, code) || CParamRecord::SetHandleCode(code, key, subtype);
}
bool CSelectionParam::GetSelection(CParamRect& rect, uint32_t key, uint16_t subtype) {
    return Answer(Matches(key, subtype), rect) || CParamRecord::GetSelection(rect, key, subtype);
}
bool CSelectionParam::SetSelection(const CParamRect& rect, uint32_t key, uint16_t subtype) {
    return Take(Matches(key, subtype), rect) || CParamRecord::SetSelection(rect, key, subtype);
}
bool CSelectionParam::GetSelectionFlags(uint16_t& flags, uint32_t key, uint16_t subtype) {
    return AssignIfMine(key, subtype, flags, m_flags) || CParamRecord::GetSelectionFlags(flags, key, subtype);
}
bool CSelectionParam::SetSelectionFlags(uint16_t flags, uint32_t key, uint16_t subtype) {
    return AssignIfMine(key, subtype, m_flags, flags) || CParamRecord::SetSelectionFlags(flags, key, subtype);
}

bool CPanLimitParam::GetPanLimit(CParamRect& rect, uint32_t key, uint16_t subtype) {
    return Answer(Matches(key, subtype), rect) || CParamRecord::GetPanLimit(rect, key, subtype);
}
bool CPanLimitParam::SetPanLimit(const CParamRect& rect, uint32_t key, uint16_t subtype) {
    return Take(Matches(key, subtype), rect) || CParamRecord::SetPanLimit(rect, key, subtype);
}
// Narrows the limit in place; the earlier, wider rectangle is not kept, and SetPanLimit is needed
// to widen it again.
bool CPanLimitParam::ClipPanLimit(const CParamRect& rect, uint32_t key, uint16_t subtype) {
    return Clip(Matches(key, subtype), rect) || CParamRecord::ClipPanLimit(rect, key, subtype);
}

// Copies the button images into an array of its own, so the caller's array may go away afterwards.
// A null buttons pointer forces the count to 0 whatever was passed, and a count of 0 leaves
// m_buttons null, so count and array agree.
CToolPaletteParam::CToolPaletteParam(uint16_t count, const CToolButtonImages* buttons, const CParamRect& rect,
                                     int16_t selected, uint32_t key, uint16_t subtype)
    : CRectParam(rect, 0x8000, key, subtype), m_count(buttons ? count : 0), m_selected(selected) {
    if (m_count) {
        m_buttons = std::make_unique<CToolButtonImages[]>(m_count);
        std::copy(buttons, buttons + m_count, m_buttons.get());
    }
}
bool CToolPaletteParam::GetToolPalette(uint16_t& count, const CToolButtonImages*& buttons, CParamRect& rect,
                                       int16_t& selected, uint32_t key, uint16_t subtype) {
    if (!Matches(key, subtype))
        return CParamRecord::GetToolPalette(count, buttons, rect, selected, key, subtype);
    count = m_count;
    // The pointer refers to the array this record owns: callers must not free it, nor use it after
    // the record is destroyed. It is null when the palette has no buttons.
    buttons = m_buttons.get();
    rect = m_rect;
    selected = m_selected;
    return true;
}
bool CToolPaletteParam::SetToolPaletteRect(const CParamRect& rect, uint32_t key, uint16_t subtype) {
    return Take(Matches(key, subtype), rect) || CParamRecord::SetToolPaletteRect(rect, key, subtype);
}

// The zoom box.

CZoomBoxParam::CZoomBoxParam(const CParamPoint* first, const CParamPoint* second, uint16_t mode, uint16_t flags,
                             uint32_t key, uint16_t subtype)
    : CParamRecord(key, subtype), m_mode(mode), m_flags(flags) {
    Keep(m_first, first);
    Keep(m_second, second);
}
// Makes kept hold a copy of given, with null meaning no point. An existing point is overwritten in
// place, so a pointer obtained earlier from GetZoomBox stays valid and sees the new value; passing
// null frees the point and ends that pointer's life.
void CZoomBoxParam::Keep(std::unique_ptr<CParamPoint>& kept, const CParamPoint* given) {
    if (!given)
        kept.reset();
    else if (kept)
        *kept = *given;
    else
        kept = std::make_unique<CParamPoint>(*given);
}
bool CZoomBoxParam::GetZoomBox(const CParamPoint*& first, const CParamPoint*& second, uint16_t& mode, uint16_t& flags,
                               uint32_t key, uint16_t subtype) {
    if (!Matches(key, subtype))
        return CParamRecord::GetZoomBox(first, second, mode, flags, key, subtype);
    // These pointers belong to the record, and either may be null, so callers have to test each
    // one before reading it.
    first = m_first.get();
    second = m_second.get();
    mode = m_mode;
    flags = m_flags;
    return true;
}
bool CZoomBoxParam::SetZoomBox(const CParamPoint* first, const CParamPoint* second, uint16_t mode, uint16_t flags,
                               uint32_t key, uint16_t subtype) {
    if (!Matches(key, subtype))
        return CParamRecord::SetZoomBox(first, second, mode, flags, key, subtype);
    // A null point erases the stored one rather than leaving it alone, so a caller changing only
    // the mode has to pass the points again. The pointers from GetZoomBox may be passed back in
    // their places, since Keep then assigns each point to itself.
    Keep(m_first, first);
    Keep(m_second, second);
    m_mode = mode;
    m_flags = flags;
    return true;
}
bool CZoomBoxParam::GetAreaFlags(uint16_t& flags, uint32_t key, uint16_t subtype) {
    return AssignIfMine(key, subtype, flags, m_flags) || CParamRecord::GetAreaFlags(flags, key, subtype);
}
bool CZoomBoxParam::SetAreaFlags(uint16_t flags, uint32_t key, uint16_t subtype) {
    return AssignIfMine(key, subtype, m_flags, flags) || CParamRecord::SetAreaFlags(flags, key, subtype);
}

// View angles.

bool CViewAnglesParam::GetViewAngles(int32_t& first, int32_t& second, uint32_t key, uint16_t subtype) {
    if (!Matches(key, subtype))
        return CParamRecord::GetViewAngles(first, second, key, subtype);
    // Both angles are fixed-point degrees with 16 fraction bits, as the conversion in
    // SetViewAnglesDegMin shows, so 45 degrees reads as 2949120.
    first = m_first;
    second = m_second;
    return true;
}
bool CViewAnglesParam::SetViewAngles(int32_t first, int32_t second, uint32_t key, uint16_t subtype) {
    if (!Matches(key, subtype))
        return CParamRecord::SetViewAngles(first, second, key, subtype);
    m_first = first;
    m_second = second;
    return true;
}
bool CViewAnglesParam::SetViewAnglesDegMin(int16_t firstDegrees, uint16_t firstMinutes, int16_t secondDegrees,
                                           uint16_t secondMinutes, uint32_t key, uint16_t subtype) {
    // On a mismatch the degrees and minutes go on unconverted; the record that matches does the
    // conversion.
    if (!Matches(key, subtype))
        return CParamRecord::SetViewAnglesDegMin(firstDegrees, firstMinutes, secondDegrees, secondMinutes, key,
                                                 subtype);
    // One degree is 65536 and a minute a sixtieth of that: 30 degrees 15 minutes gives 1966080 +
    // 16384 = 1982464, or 30.25 degrees. The degree product fits 32 bits for every int16_t value.
    m_first = firstDegrees * 65536 + FixMulDiv(firstMinutes, 65536, 60);
    m_second = secondDegrees * 65536 + FixMulDiv(secondMinutes, 65536, 60);
    return true;
}
