#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CSettingsStore;

// Placement flags of frames: the kind, the float positions and four frame options (X a printed border, w no
// printed contents, T a text frame, * the starred form).
enum : int {
    PLACE_INLINE = 0x0001,
    PLACE_DISPLAYED = 0x0002,
    PLACE_FLOATING = 0x0004,
    PLACE_HERE = 0x0010,
    PLACE_PAGE = 0x0020,
    PLACE_TOP = 0x0040,
    PLACE_BOTTOM = 0x0080,
    PLACE_BORDER = 0x0100,
    PLACE_NO_CONTENTS = 0x0200,
    PLACE_TEXT_FRAME = 0x4000,
    PLACE_STARRED = 0x8000,
};

// The placement letters' flags; `kind` gets 0 in line, 1 displayed, 2 floating for the last kind letter read (it
// is left alone when there is none). Without a position letter page, top and bottom are set.
int ParsePlacementLetters(const char* text, int* kind);
// At most one kind letter (f, d, i), the position letters ("tbp" when none is set), then w, X, T, *.
std::string FormatPlacementLetters(int flags);
// The graphics option letters (setting {824,829}, the default of new picture frames): b 0x1, c 0x2, m 0x4, f 0x8,
// d 0x10 (also read from w), X 0x20, D 0x40, F 0x400, T 0x800, s 0x3000. Every letter written is read back.
int ParseOptionLetters(const char* text);
std::string FormatOptionLetters(int flags);
// The option flags of {824,829} in the store; 0 without a store or when the value cannot be read.
int ReadGraphicsOptionFlags(CSettingsStore* settings);

// The defaults of new picture and plot frames, kept in two settings: {824,827} "placement letters,width,height,
// offset" with each length followed by its unit word, and {824,829} the option letters.
class CFrameDefaultsRecord {
public:
    virtual ~CFrameDefaultsRecord() = default;

    // Copies every field but the modified flag.
    virtual void CopyFrom(const CFrameDefaultsRecord& other);
    virtual std::unique_ptr<CFrameDefaultsRecord> Clone() const;
    // Reads both settings of the store (none without one). A missing length is 3 inches wide, 2 high, offset 0; the
    // width's unit word names the record's unit, in which all three numbers are read.
    virtual void Load(CSettingsStore* settings);
    // Writes both settings to the store; false without a store or when a write fails.
    virtual bool Save(CSettingsStore* settings) const;

    virtual int32_t GetWidth() const { return m_width; }
    virtual int32_t GetHeight() const { return m_height; }
    virtual int32_t GetOffset() const { return m_offset; }
    virtual int GetPlacement() const { return m_placement; }
    virtual int GetOptions() const { return m_options; }
    // The string id of the unit's name (UNIT_NAME_INCH ... UNIT_NAME_POINT).
    virtual int GetUnitId() const { return m_unitId; }
    virtual int GetTag() const { return m_tag; }
    // Each setter marks the record modified when the value changes.
    virtual bool SetWidth(int32_t twips) { return Set(m_width, twips); }
    virtual bool SetHeight(int32_t twips) { return Set(m_height, twips); }
    virtual bool SetOffset(int32_t twips) { return Set(m_offset, twips); }
    virtual bool SetPlacement(int flags) { return Set(m_placement, flags); }
    virtual bool SetOptions(int flags) { return Set(m_options, flags); }
    virtual bool SetUnitId(int id) { return Set(m_unitId, id); }

    bool IsModified() const { return m_modified; }

private:
    template <typename T>
    bool Set(T& field, T value) {
        if (field != value) {
            field = value;
            m_modified = true;
        }
        return true;
    }

    int m_tag = 1;
    int m_options = 0;
    int m_placement = 0;
    int m_unitId = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_offset = 0;
    bool m_modified = false;
};
