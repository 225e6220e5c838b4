#pragma once

#include "document/objects/device_types.h"

#include <cstdint>
#include <optional>
#include <vector>

// The drawing state of one device context of a view (screen, printer, preview or picture): its colours and colour
// mode, zoom and device scale, the metrics of the current font and one entry per editor drawing through it, with that
// editor's origin. The view sets the public settings before drawing; the platform's device-context and font objects
// stay with the view.
class CRenderState {
public:
    // Entry flags.
    enum : uint16_t { SECOND_POINT_SET = 1, ORIGIN_SET = 2 };
    // Colour-mode bits: pens and text grey or black, brushes grey.
    enum : uint16_t { COLOUR_GREY = 1, COLOUR_BLACK = 2, COLOUR_GREY_BRUSH = 4 };
    // Added to every colour handed to a palette device.
    static constexpr int32_t PALETTE_RELATIVE = 0x02000000;

    struct Entry {
        LayoutKey editor = nullptr;
        DevicePoint origin;
        std::optional<DevicePoint> secondPoint;
        // Bits 0x2-0x10 mark printing, preview and pictures; 0 on the screen.
        int32_t outputMode = 0;
        uint16_t flags = 0;
    };

    // Null for a null editor or one without an entry.
    Entry* FindEntry(LayoutKey editor);
    const Entry* FindEntry(LayoutKey editor) const;
    // With a null editor the point becomes the extent; otherwise the editor's origin (a new entry at the head when it
    // has none), marked as set when `mark` is.
    void SetOrigin(LayoutKey editor, DevicePoint point, bool mark);
    // The extent and flags 0 for an editor without an entry.
    DevicePoint GetOrigin(LayoutKey editor, uint16_t* flags = nullptr) const;
    // Only for an editor with an entry; false otherwise.
    bool SetSecondaryPoint(LayoutKey editor, DevicePoint point, bool mark);
    // Without a second point of its own: (0, minus the origin's y), or (0, minus the extent height) without an entry.
    DevicePoint GetSecondaryPoint(LayoutKey editor, uint16_t* flags = nullptr) const;
    bool HasEditor(LayoutKey editor, uint16_t* flags = nullptr) const;
    void RemoveEditor(LayoutKey editor);
    bool IsEmpty() const { return m_entries.empty(); }
    // A null editor clears the flags of every entry.
    void ClearEntryFlags(LayoutKey editor);
    int32_t GetEditorMode(LayoutKey editor) const;
    bool SetEditorMode(LayoutKey editor, int32_t mode);
    // True, remembering the editor, when another editor selected the font last: the caller selects its font again.
    bool ClaimFontState(LayoutKey editor);

    // Saved objects that drawing on the screen (or the printer) restores when it ends. The setters answer whether the
    // slot was empty.
    uintptr_t GetSavedHandle(bool printer) const { return m_saved[printer][SAVED_HANDLE]; }
    uintptr_t GetSavedPalette(bool printer) const { return m_saved[printer][SAVED_PALETTE]; }
    uintptr_t GetSavedObject(bool printer) const { return m_saved[printer][SAVED_OBJECT]; }
    bool SetSavedHandle(bool printer, uintptr_t value) { return Replace(m_saved[printer][SAVED_HANDLE], value); }
    bool SetSavedPalette(bool printer, uintptr_t value) { return Replace(m_saved[printer][SAVED_PALETTE], value); }
    bool SetSavedObject(bool printer, uintptr_t value) { return Replace(m_saved[printer][SAVED_OBJECT], value); }

    // A colour as pens and text get it through the colour mode; a negative colour (none) passes unchanged.
    int32_t PenColour(int32_t colour) const;
    // A colour as brushes get it: only the grey-brush bit counts.
    int32_t BrushColour(int32_t colour) const;
    // Grey of the same brightness: each component (red + green + blue + 1) / 3.
    static int32_t GreyOf(int32_t colour);

    // Device lengths and 16.16 TeX points through the device scale (72.27 TeX points to 72 big points), for lengths
    // below 16384 points.
    int32_t DeviceToPoints(int32_t length) const;
    int32_t PointsToDevice(int32_t points) const;
    // A whole number of big points in device units.
    int32_t ScaleToDevice(int32_t n) const;
    // The caret snapping unit, at least 1.
    int32_t GetCaretUnit() const { return m_caretUnit == 0 ? 1 : m_caretUnit; }

    int16_t m_hScroll = 0;
    int32_t m_penWidth = 1;
    int32_t m_lastPenColour = 0;
    std::optional<int32_t> m_textColour;
    std::optional<int32_t> m_backColour;
    std::optional<int32_t> m_defaultBackColour;
    // A device of at most two colours is drawn grey.
    int32_t m_colourCount = 2;
    bool m_paletteColours = true;
    uint16_t m_colourMode = 0;
    int32_t m_ascent = 0;
    int32_t m_descent = 0;
    int32_t m_overhang = 0;
    // Set when a selection chose another font, cleared when its metrics were read again.
    bool m_fontChanged = false;
    int32_t m_cursorKind = 1;
    uint16_t m_zoom = 100;
    uint16_t m_caretUnit = 0;
    uint32_t m_displayFlags = 0;
    // Width and height of the visible area.
    DevicePoint m_extent;
    // 16.16 device units per big point, zoom included.
    int32_t m_scale = 65536;

private:
    enum { SAVED_HANDLE, SAVED_PALETTE, SAVED_OBJECT };

    static bool Replace(uintptr_t& slot, uintptr_t value);
    int32_t Finish(int32_t colour) const;

    // The most recent editor first.
    std::vector<Entry> m_entries;
    LayoutKey m_fontUser = nullptr;
    uintptr_t m_saved[2][3] = {};
};
