#pragma once

#include <cstdint>

// The defaults of new pictures, kept in two settings: {824,827} "placement letters,width,height,offset" with the
// lengths followed by their unit word (the width's unit is the record's), and {824,829} the option letters.
class CPictureDefaults {
public:
    // The unit is held as UNIT_BASE + n, n = 1 inch, 2 centimetre, 3 pica, 4 point.
    enum : int { UNIT_BASE = 4149, UNIT_INCH = 1, UNIT_CENTIMETRE = 2, UNIT_PICA = 3, UNIT_POINT = 4 };

    // Reads both settings: a missing or empty length is 3 inches wide, 2 high, offset 0, each length read in its own
    // unit word (the width's names the record's unit); placement letters without a position letter stand for "ptb".
    void Load();
    // Writes both settings back; false without a settings store or when a write fails.
    bool Save() const;

    int GetFirstFlags() const { return m_firstFlags; }
    int GetOptionFlags() const { return m_optionFlags; }
    int GetPlacementFlags() const { return m_placementFlags; }
    int GetUnit() const { return m_unit; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    int32_t GetOffset() const { return m_offset; }
    bool IsDirty() const { return m_dirty; }

    // Each setter marks the record dirty when the value changes.
    void SetFirstFlags(int flags) { Set(m_firstFlags, flags); }
    void SetOptionFlags(int flags) { Set(m_optionFlags, flags); }
    void SetPlacementFlags(int flags) { Set(m_placementFlags, flags); }
    void SetUnit(int unit) { Set(m_unit, unit); }
    void SetWidth(int32_t twips) { Set(m_width, twips); }
    void SetHeight(int32_t twips) { Set(m_height, twips); }
    void SetOffset(int32_t twips) { Set(m_offset, twips); }

private:
    template <typename T>
    void Set(T& field, T value) {
        if (field != value) {
            field = value;
            m_dirty = true;
        }
    }

    int m_firstFlags = 1;
    int m_optionFlags = 0;
    int m_placementFlags = 0;
    int m_unit = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_offset = 0;
    bool m_dirty = false;
};
