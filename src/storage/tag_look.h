#pragma once

#include "foundation/char_string.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDocStyleTable;

// Every appearance value of one tag in the form the tag editor shows it: lengths in twentieths of a point, "not set"
// flags for the values a tag may leave to the table's defaults, font styles as codes. Copied as a whole.
struct TagLook {
    enum : int16_t { STYLE_REGULAR = 1, STYLE_BOLD = 2, STYLE_ITALIC = 4, STYLE_BOLD_ITALIC = 6, STYLE_UNSET = 8 };
    enum : int16_t { UNIT_INCH = 1, UNIT_CM = 2, UNIT_PICA = 3, UNIT_POINT = 4 };
    enum : int16_t { SPACING_AUTOMATIC = 1, SPACING_EXACT = 2 };
    static constexpr int32_t NO_COLOUR = static_cast<int32_t>(0x80000000u);
    enum : int { NAME_BYTES = 32 };

    char fontName[NAME_BYTES] = {};
    int16_t fontStyle = STYLE_UNSET;
    int32_t fontColor = 0;
    int32_t fontSize = 0;
    int16_t boldWeight = 0, regularWeight = 0, uprightValue = 0, italicValue = 0;
    uint8_t fontNameUnset = 0, fontSizeUnset = 0, fontColorUnset = 0;
    int32_t alignment = 1;
    int32_t leftIndent = 0;
    uint8_t rightFollowsLeft = 0;
    int32_t firstIndent = 0;
    int32_t otherIndent = 0;
    int16_t unitA = UNIT_INCH;
    int16_t lineSpacingMode = SPACING_AUTOMATIC;
    int32_t lineSpacing = 0;
    int32_t spaceA = 0;
    int32_t spaceB = 0;
    int32_t paraColor = NO_COLOUR;
    char font2Name[NAME_BYTES] = {};
    int16_t font2Style = STYLE_UNSET;
    int32_t font2Color = 0;
    int32_t font2Size = 0;
    uint8_t font2NameUnset = 0, font2SizeUnset = 0, font2ColorUnset = 0;
    int32_t color2A = 0, color2B = 0, color2C = NO_COLOUR;
    int32_t length2A = 0, length2B = 0;
    int32_t flag2 = 0;
    int32_t choice2 = 1;
    int16_t unitB = UNIT_INCH;
    uint8_t mathUseDefaults = 1;
    int16_t unitD = UNIT_INCH;
    int32_t mathFlag = 0;
    int32_t mathPercent[4] = {};
    int32_t mathLength = 0;
    int32_t mathColorA = 0, mathColorB = 0, mathColorC = 0;
    char font3Name[NAME_BYTES] = {};
    int16_t font3Style = STYLE_UNSET;
    int32_t font3Color = 0;
    int32_t font3Size = 0;
    uint8_t font3NameUnset = 0, font3SizeUnset = 0, font3ColorUnset = 0;
    int32_t color3 = 0;
    uint8_t flag5611 = 0;
    char nextTag[NAME_BYTES] = {};
};

// Whole points of a length in twentieths of a point, to the nearest point with halves away from zero.
int32_t TwentiethsToPoints(int32_t twentieths);

// Looks of tags by tag handle, each an owned copy. A small chained hash table: a handle's bucket is the handle modulo
// the bucket count (at least 5).
class CTagLookMap {
public:
    explicit CTagLookMap(int buckets);

    int GetBucketCount() const { return static_cast<int>(m_buckets.size()); }
    // Overwrites the copy kept for the tag, or keeps a new copy.
    void Set(const TagLook& look, uintptr_t tag);
    // The copy kept for the tag; null when none.
    const TagLook* Find(uintptr_t tag) const;
    void Clear();

private:
    struct Entry {
        uintptr_t tag;
        std::unique_ptr<TagLook> look;
    };
    std::vector<std::vector<Entry>> m_buckets;
};

// What a document keeps of the tag editor between its runs: the look each pending tag had before its change, so that
// the change can still be discarded.
class CTagDlgState {
public:
    enum : int { BUCKETS = 5 };
    CTagLookMap& GetBaselines() { return m_baselines; }

private:
    CTagLookMap m_baselines{BUCKETS};
};

// The pending tag names of a document: one text of names separated by ",", each compared whole.
bool IsPendingName(const CCharString& names, const CCharString& name);
void AddPendingName(CCharString& names, const CCharString& name);
void RemovePendingName(CCharString& names, const CCharString& name);

// The looks of a style table's tags, as the tag editor reads and writes them.
class CTagLookAccess {
public:
    CTagLookAccess(CDocStyleTable& styles, int16_t unit);

    int16_t GetUnit() const { return m_unit; }
    // The table-wide values every tag falls back to.
    const TagLook& GetDefaults() const { return m_defaults; }
    // The look of a tag: its own values over the defaults.
    TagLook Load(int tag) const;
    // Writes the look into the tag; the groups written depend on the tag's kind. A value marked unset is removed
    // from the tag so that the default applies.
    void Apply(const TagLook& look, int tag) const;
    // Whether the edited look would store anything the baseline does not. Display units are not compared; a unit
    // changed in one group becomes the editor's unit in every group of the edited look.
    bool IsChanged(const TagLook& baseline, TagLook& edited);

private:
    void LoadDefaults();
    int32_t DefaultOf(int id) const;

    CDocStyleTable& m_styles;
    int16_t m_unit;
    TagLook m_defaults;
};
