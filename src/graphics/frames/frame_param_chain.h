/*
 * Declares a linked chain of small value records and the base class through which they are read,
 * written and removed. A caller works on the head alone: it calls a virtual such as GetFrameRect,
 * and the classes that hold such a value override it. The rectangle classes share their storage in
 * CRectParam, while the mouse event, the zoom box and the view angles derive from CParamRecord
 * directly. A setter that answers false tells the caller that no record took the value; the caller
 * can then build a record, hand it to Append and remove it again when its work is done.
 */
#pragma once

#include <cstdint>
#include <memory>

// Only pointers to the format state pass through the chain, so the declaration is enough here.
class CFormatState;

// A point of the chain's zoom box.
struct CParamPoint {
    // Mouse positions and drawing offsets use this type too. The zero defaults mean that a fresh
    // point passed to a request that fails still reads as (0, 0).
    int32_t x = 0;
    int32_t y = 0;
};

// A rectangle in frame coordinates: device units, y growing upward from the frame's baseline (top > bottom).
struct CParamRect {
    // Brace initialisation follows this order: left, top, right, bottom. With y growing upward the
    // height is top - bottom, so {10, 50, 40, 20} is 30 wide and 30 high.
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    // Compares all four edges, so two empty rectangles at different places are not equal.
    bool operator==(const CParamRect&) const = default;
};

// The two images of a tool-palette button: normal and pressed.
struct CToolButtonImages {
    // CToolPalette hands these numbers out as hit codes, where 0 stands for no hit, so a usable
    // button needs nonzero numbers.
    uint16_t normal = 0;
    uint16_t pressed = 0;
};

// What one mouse message tells the frame and its controls.
struct CMouseEventValues {
    // Borrowed: the event holds the bare pointer and does not delete it, so the format state has
    // to outlive the use of the event.
    CFormatState* context = nullptr;
    // The offset from frame coordinates to drawing positions; the palette adds it to the left and
    // bottom of each button.
    CParamPoint origin;
    CParamPoint point;
    // The message number sits in the low 12 bits, and CToolArea masks with 0xfff before it
    // compares with MOUSE_MOVE.
    uint32_t code = 0;
    // Wider than the 16 bits that GetEventState and SetEventState can carry.
    uint32_t state = 0;
    int32_t cursor = 0;
    uint8_t readOnly = 0;
};

// One record of the chain through which a frame, its on-screen controls and the view exchange values while the frame
// is worked with the mouse. A request names an owner key and a subtype (0 matches any); the record whose class holds
// the value and matches answers it, every other record passes it on, and a request that reaches the end answers
// false, leaving the out values as they were. Each record owns its successor.
class CParamRecord {
public:
    // A new record is a chain of one, since m_next starts out null.
    CParamRecord(uint32_t key, uint16_t subtype) : m_key(key), m_subtype(subtype) {}
    // Virtual because records are owned and destroyed through pointers to this base; without it
    // the arrays and points of derived classes would not be released properly.
    virtual ~CParamRecord();
    // A record owns its successor exclusively, so a copy would have to duplicate or share the
    // whole tail.
    CParamRecord(const CParamRecord&) = delete;
    CParamRecord& operator=(const CParamRecord&) = delete;

    // Attaches the record at the end of the chain; a record of another owner is refused and stays with the caller.
    bool Append(std::unique_ptr<CParamRecord>& record);
    uint32_t GetKey() const { return m_key; }
    uint16_t GetSubtype() const { return m_subtype; }
    // Borrowed pointer, null at the end of the chain; it dangles once the successor is removed.
    CParamRecord* GetNext() const { return m_next.get(); }

    // Removal: the first matching record of the class is unlinked and destroyed (true); when that record is the head
    // itself the answer is false with `found` naming it, and the caller destroys it.
    bool RemovePlotArea(CParamRecord*& found, uint32_t key, uint16_t subtype);
    bool RemoveFrameRect(CParamRecord*& found, uint32_t key, uint16_t subtype);
    bool RemoveReserved(CParamRecord*& found, uint32_t key, uint16_t subtype);
    bool RemoveClipRect(CParamRecord*& found, uint32_t key, uint16_t subtype);
    bool RemoveSelection(CParamRecord*& found, uint32_t key, uint16_t subtype);
    bool RemoveViewAngles(CParamRecord*& found, uint32_t key, uint16_t subtype);
    bool RemoveZoomBox(CParamRecord*& found, uint32_t key, uint16_t subtype);
    bool RemovePanLimit(CParamRecord*& found, uint32_t key, uint16_t subtype);
    bool RemoveToolPalette(CParamRecord*& found, uint32_t key, uint16_t subtype);

    // Since a false answer leaves the out value alone, a caller can preset a default and ignore
    // the result: CToolArea::UpdateFromChain starts with flags of 0x8000 and tests only the flags
    // afterwards.
    virtual bool GetHandleCode(uint16_t& code, uint32_t key, uint16_t subtype);
    virtual bool GetPlotArea(CParamRect& rect, uint32_t key, uint16_t subtype);
    virtual bool GetFrameRect(CParamRect& rect, uint32_t key, uint16_t subtype);
    virtual bool GetPanLimit(CParamRect& rect, uint32_t key, uint16_t subtype);
    virtual bool GetAreaFlags(uint16_t& flags, uint32_t key, uint16_t subtype);
    virtual bool GetCursor(int32_t& cursor, uint32_t key, uint16_t subtype);
    virtual bool GetEvent(CMouseEventValues& values, uint32_t key, uint16_t subtype);
    virtual bool GetPoint(CParamPoint& point, uint32_t key, uint16_t subtype);
    // The buttons come back as a pointer to `count` entries, not as a copy. CToolPalette passes
    // its place as the subtype, so palettes at different places can have records of their own in
    // one chain.
    virtual bool GetToolPalette(uint16_t& count, const CToolButtonImages*& buttons, CParamRect& rect, int16_t& selected,
                                uint32_t key, uint16_t subtype);
    virtual bool GetClipRect(CParamRect& rect, uint32_t key, uint16_t subtype);
    virtual bool GetEventCode(uint32_t& code, uint32_t key, uint16_t subtype);
    virtual bool GetEventState(uint16_t& state, uint32_t key, uint16_t subtype);
    virtual bool GetReadOnly(uint8_t& readOnly, uint32_t key, uint16_t subtype);
    virtual bool GetOrigin(CParamPoint& origin, uint32_t key, uint16_t subtype);
    virtual bool GetSelection(CParamRect& rect, uint32_t key, uint16_t subtype);
    virtual bool GetViewAngles(int32_t& first, int32_t& second, uint32_t key, uint16_t subtype);
    virtual bool GetSelectionFlags(uint16_t& flags, uint32_t key, uint16_t subtype);
    virtual bool GetContext(CFormatState*& context, uint32_t key, uint16_t subtype);
    virtual bool GetZoomBox(const CParamPoint*& first, const CParamPoint*& second, uint16_t& mode, uint16_t& flags,
                            uint32_t key, uint16_t subtype);

    // False means that no pan limit record answered. CToolArea::OnPress relies on this to decide
    // whether it must append a limit of its own.
    virtual bool ClipPanLimit(const CParamRect& rect, uint32_t key, uint16_t subtype);
    virtual bool ClipClipRect(const CParamRect& rect, uint32_t key, uint16_t subtype);
    virtual bool SetHandleCode(uint16_t code, uint32_t key, uint16_t subtype);
    virtual bool SetPlotArea(const CParamRect& rect, uint32_t key, uint16_t subtype);
    virtual bool SetFrameRect(const CParamRect& rect, uint32_t key, uint16_t subtype);
    virtual bool SetPanLimit(const CParamRect& rect, uint32_t key, uint16_t subtype);
    virtual bool SetAreaFlags(uint16_t flags, uint32_t key, uint16_t subtype);
    virtual bool SetCursor(int32_t cursor, uint32_t key, uint16_t subtype);
    virtual bool SetToolPaletteRect(const CParamRect& rect, uint32_t key, uint16_t subtype);
    virtual bool SetClipRect(const CParamRect& rect, uint32_t key, uint16_t subtype);
    virtual bool SetEventState(uint16_t state, uint32_t key, uint16_t subtype);
    virtual bool SetReadOnly(uint8_t readOnly, uint32_t key, uint16_t subtype);
    virtual bool SetOrigin(const CParamPoint& origin, uint32_t key, uint16_t subtype);
    virtual bool SetPoint(const CParamPoint& point, uint32_t key, uint16_t subtype);
    virtual bool SetSelection(const CParamRect& rect, uint32_t key, uint16_t subtype);
    virtual bool SetViewAngles(int32_t first, int32_t second, uint32_t key, uint16_t subtype);
    // Minutes are sixtieths of a degree: 30 degrees 30 minutes is 30.5 degrees, or 0x1E8000 in
    // 16.16. The minutes are unsigned, so a sign can come only from the degrees.
    virtual bool SetViewAnglesDegMin(int16_t firstDegrees, uint16_t firstMinutes, int16_t secondDegrees,
                                     uint16_t secondMinutes, uint32_t key, uint16_t subtype);
    virtual bool SetSelectionFlags(uint16_t flags, uint32_t key, uint16_t subtype);
    virtual bool SetContext(CFormatState* context, uint32_t key, uint16_t subtype);
    virtual bool SetZoomBox(const CParamPoint* first, const CParamPoint* second, uint16_t mode, uint16_t flags,
                            uint32_t key, uint16_t subtype);

protected:
    // The record classes that removal tells apart.
    enum RecordClass {
        PLOT_AREA,
        FRAME_RECT,
        RESERVED,
        CLIP_RECT,
        SELECTION,
        VIEW_ANGLES,
        ZOOM_BOX,
        PAN_LIMIT,
        TOOL_PALETTE,
        // The default answer of GetClass; the mouse event record keeps it, as it has no removal
        // method of its own.
        OTHER
    };
    // Not pure, so that a class without a removal method needs no override. A new class that is to
    // be removable needs its own enum value, this override and a public removal method.
    virtual RecordClass GetClass() const { return OTHER; }
    bool Matches(uint32_t key, uint16_t subtype) const {
        // Zero is a wildcard in the request, not in the record. A record with key 7 and subtype 2
        // matches (0, 0), (7, 0) and (0, 2) but not (7, 3), and a record stored with key 0 does
        // not match a request for key 7.
        return (key == 0 || key == m_key) && (subtype == 0 || subtype == m_subtype);
    }
    // For a record of the key and subtype: the value put in the target (a caller's out-value, or this record's own
    // for a setter), and true; else false, for the chain to go on.
    template <class Target, class Value>
    bool AssignIfMine(uint32_t key, uint16_t subtype, Target& target, const Value& value) const {
        // The test comes before the assignment; this is what leaves a caller's out value untouched
        // when the record does not match.
        if (!Matches(key, subtype))
            return false;
        // Target and Value may differ in type, so this can convert: a 32-bit unsigned value put
        // into a 16-bit target keeps its low 16 bits.
        target = value;
        return true;
    }

private:
    // Private, so that callers can name only the kinds that have a public removal method.
    bool Remove(RecordClass recordClass, CParamRecord*& found, uint32_t key, uint16_t subtype);

    // Key and subtype have no setters; a record keeps its identity from construction to
    // destruction.
    uint32_t m_key;
    uint16_t m_subtype;
    // Destroying a record destroys everything behind it. To take one out of the middle, its
    // successor must first be moved to the predecessor.
    std::unique_ptr<CParamRecord> m_next;
};

// Keeps a whole mouse message and answers for it as a unit or by its parts. The setters let
// controls report back in the same record, as CToolArea does with the cursor. The message code has
// a getter but no setter, so it stays as constructed.
class CMouseEventParam final : public CParamRecord {
public:
    // The values are copied, so later setters do not reach the caller's structure, though both
    // copies point to the same format state.
    CMouseEventParam(const CMouseEventValues& values, uint32_t key, uint16_t subtype)
        : CParamRecord(key, subtype), m_values(values) {}

    bool GetCursor(int32_t& cursor, uint32_t key, uint16_t subtype) override;
    bool GetEvent(CMouseEventValues& values, uint32_t key, uint16_t subtype) override;
    bool GetPoint(CParamPoint& point, uint32_t key, uint16_t subtype) override;
    bool GetEventCode(uint32_t& code, uint32_t key, uint16_t subtype) override;
    bool GetEventState(uint16_t& state, uint32_t key, uint16_t subtype) override;
    bool GetReadOnly(uint8_t& readOnly, uint32_t key, uint16_t subtype) override;
    bool GetOrigin(CParamPoint& origin, uint32_t key, uint16_t subtype) override;
    bool GetContext(CFormatState*& context, uint32_t key, uint16_t subtype) override;
    bool SetCursor(int32_t cursor, uint32_t key, uint16_t subtype) override;
    bool SetEventState(uint16_t state, uint32_t key, uint16_t subtype) override;
    bool SetReadOnly(uint8_t readOnly, uint32_t key, uint16_t subtype) override;
    bool SetOrigin(const CParamPoint& origin, uint32_t key, uint16_t subtype) override;
    bool SetPoint(const CParamPoint& point, uint32_t key, uint16_t subtype) override;
    bool SetContext(CFormatState* context, uint32_t key, uint16_t subtype) override;

private:
    CMouseEventValues m_values;
};

// The common part of the rectangle records; creators without flags store 0x8000, and readers take the flag word
// only while bit 15 is clear.
class CRectParam : public CParamRecord {
public:
    CRectParam(const CParamRect& rect, uint16_t flags, uint32_t key, uint16_t subtype)
        : CParamRecord(key, subtype), m_rect(rect), m_flags(flags) {}

protected:
    // The derived accessor passes in the outcome of its own match test, so these three helpers
    // need neither key nor subtype and serve any of the rectangle classes.
    bool Answer(bool matches, CParamRect& out) const;
    bool Take(bool matches, const CParamRect& rect);
    bool Clip(bool matches, const CParamRect& rect);

    CParamRect m_rect;
    // A word of 0x0003 is read as flags, while 0x8003 is ignored because bit 15 is set.
    uint16_t m_flags;
};

// Supplies the rectangle from which CToolPalette finds its corner, and on which CToolArea falls
// back when no plot area answers.
class CFrameRectParam final : public CRectParam {
public:
    using CRectParam::CRectParam;
    bool GetFrameRect(CParamRect& rect, uint32_t key, uint16_t subtype) override;
    bool SetFrameRect(const CParamRect& rect, uint32_t key, uint16_t subtype) override;

protected:
    RecordClass GetClass() const override { return FRAME_RECT; }
};

class CClipRectParam final : public CRectParam {
public:
    // The subtype is fixed at 0, so under Matches a request with a nonzero subtype passes this
    // record by.
    CClipRectParam(const CParamRect& rect, uint16_t flags, uint32_t key) : CRectParam(rect, flags, key, 0) {}
    bool GetClipRect(CParamRect& rect, uint32_t key, uint16_t subtype) override;
    bool SetClipRect(const CParamRect& rect, uint32_t key, uint16_t subtype) override;
    bool ClipClipRect(const CParamRect& rect, uint32_t key, uint16_t subtype) override;

protected:
    RecordClass GetClass() const override { return CLIP_RECT; }
};

// Carries the area in which the plot is drawn together with its flags; CToolArea takes its own
// rectangle and options from here.
class CPlotAreaParam final : public CRectParam {
public:
    using CRectParam::CRectParam;
    bool GetPlotArea(CParamRect& rect, uint32_t key, uint16_t subtype) override;
    bool SetPlotArea(const CParamRect& rect, uint32_t key, uint16_t subtype) override;
    bool GetAreaFlags(uint16_t& flags, uint32_t key, uint16_t subtype) override;
    bool SetAreaFlags(uint16_t flags, uint32_t key, uint16_t subtype) override;

protected:
    RecordClass GetClass() const override { return PLOT_AREA; }
};

// Joins a rectangle with a handle code and flags, each read and set on its own. CToolArea::OnPress
// appends one to describe the pan outline when the chain cannot take those values.
class CSelectionParam final : public CRectParam {
public:
    CSelectionParam(uint16_t handle, const CParamRect& rect, uint16_t flags, uint32_t key, uint16_t subtype)
        : CRectParam(rect, flags, key, subtype), m_handle(handle) {}
    bool GetHandleCode(uint16_t& code, uint32_t key, uint16_t subtype) override;
    bool SetHandleCode(uint16_t code, uint32_t key, uint16_t subtype) override;
    bool GetSelection(CParamRect& rect, uint32_t key, uint16_t subtype) override;
    bool SetSelection(const CParamRect& rect, uint32_t key, uint16_t subtype) override;
    bool GetSelectionFlags(uint16_t& flags, uint32_t key, uint16_t subtype) override;
    bool SetSelectionFlags(uint16_t flags, uint32_t key, uint16_t subtype) override;

protected:
    RecordClass GetClass() const override { return SELECTION; }

private:
    uint16_t m_handle;
};

class CPanLimitParam final : public CRectParam {
public:
    // Pan limits have no flag accessor, so the word is fixed at 0x8000, the mark for no flags.
    CPanLimitParam(const CParamRect& rect, uint32_t key, uint16_t subtype) : CRectParam(rect, 0x8000, key, subtype) {}
    bool GetPanLimit(CParamRect& rect, uint32_t key, uint16_t subtype) override;
    bool SetPanLimit(const CParamRect& rect, uint32_t key, uint16_t subtype) override;
    bool ClipPanLimit(const CParamRect& rect, uint32_t key, uint16_t subtype) override;

protected:
    RecordClass GetClass() const override { return PAN_LIMIT; }
};

class CToolPaletteParam final : public CRectParam {
public:
    // A `selected` of 0 means no button is pressed; otherwise CToolPalette looks for the button
    // whose normal or pressed image has this number.
    CToolPaletteParam(uint16_t count, const CToolButtonImages* buttons, const CParamRect& rect, int16_t selected,
                      uint32_t key, uint16_t subtype);
    bool GetToolPalette(uint16_t& count, const CToolButtonImages*& buttons, CParamRect& rect, int16_t& selected,
                        uint32_t key, uint16_t subtype) override;
    // Only the rectangle can be replaced; buttons, count and selection have no setters.
    bool SetToolPaletteRect(const CParamRect& rect, uint32_t key, uint16_t subtype) override;

protected:
    RecordClass GetClass() const override { return TOOL_PALETTE; }

private:
    uint16_t m_count;
    // Owned in array form, so the whole array is freed with the record. The pointer does not know
    // its length, hence m_count beside it.
    std::unique_ptr<CToolButtonImages[]> m_buttons;
    int16_t m_selected;
};

class CZoomBoxParam final : public CParamRecord {
public:
    // The points are passed as pointers, so that either can be left out with null.
    CZoomBoxParam(const CParamPoint* first, const CParamPoint* second, uint16_t mode, uint16_t flags, uint32_t key,
                  uint16_t subtype);
    bool GetZoomBox(const CParamPoint*& first, const CParamPoint*& second, uint16_t& mode, uint16_t& flags,
                    uint32_t key, uint16_t subtype) override;
    bool SetZoomBox(const CParamPoint* first, const CParamPoint* second, uint16_t mode, uint16_t flags, uint32_t key,
                    uint16_t subtype) override;
    // CPlotAreaParam answers the same request. When both kinds are in the chain and match, the one
    // nearer the head is asked first.
    bool GetAreaFlags(uint16_t& flags, uint32_t key, uint16_t subtype) override;
    bool SetAreaFlags(uint16_t flags, uint32_t key, uint16_t subtype) override;

protected:
    RecordClass GetClass() const override { return ZOOM_BOX; }

private:
    // Takes the owned slot by reference, so that one helper serves both points.
    static void Keep(std::unique_ptr<CParamPoint>& kept, const CParamPoint* given);

    // A null pointer can express an absent point, which a plain CParamPoint could not tell from
    // (0, 0).
    std::unique_ptr<CParamPoint> m_first;
    std::unique_ptr<CParamPoint> m_second;
    uint16_t m_mode;
    uint16_t m_flags;
};

// The view direction of a three-dimensional plot: polar angle from the z axis and azimuth from the x axis, 16.16
// degrees.
class CViewAnglesParam final : public CParamRecord {
public:
    // Both angles start at 0 and are filled through the setters. In 16.16 degrees, 45 degrees is
    // 45 * 65536 = 2949120.
    CViewAnglesParam(uint32_t key, uint16_t subtype) : CParamRecord(key, subtype) {}
    bool GetViewAngles(int32_t& first, int32_t& second, uint32_t key, uint16_t subtype) override;
    bool SetViewAngles(int32_t first, int32_t second, uint32_t key, uint16_t subtype) override;
    bool SetViewAnglesDegMin(int16_t firstDegrees, uint16_t firstMinutes, int16_t secondDegrees, uint16_t secondMinutes,
                             uint32_t key, uint16_t subtype) override;

protected:
    RecordClass GetClass() const override { return VIEW_ANGLES; }

private:
    int32_t m_first = 0;
    int32_t m_second = 0;
};
