// Tag looks: the flat record of a tag's appearance, its map by tag, and its reading from and writing into the style
// table.
#include "storage/tag_look.h"

#include "document/objects/style_properties.h"
#include "storage/style_table.h"

#include <cstring>

namespace {

// Tag kinds that decide which groups a look stores.
enum : int { KIND_TEXT = 1, KIND_PARAGRAPH = 3, KIND_HEADING = 4 };

// The table-wide font-style values.
enum : int {
    // These are ids for DefaultOf, not the values themselves. LoadDefaults keeps the values they
    // yield; Load compares a tag's weight and slant with the bold and italic ones, and Apply
    // writes them.
    DEFAULT_UPRIGHT_VALUE = 5551,
    DEFAULT_ITALIC_VALUE = 5552,
    DEFAULT_REGULAR_WEIGHT = 5553,
    DEFAULT_BOLD_WEIGHT = 5554
};

// The ids of one font group: face, size, colour, weight, slant.
struct FontIds {
    // The constants below are initialised by position and all members are int, so a swapped pair
    // would compile and read the wrong property.
    int face, size, colour, weight, slant;
};
constexpr FontIds MAIN_FONT{5559, 5581, 5566, 5582, 5583};
constexpr FontIds SECOND_FONT{5561, 5584, 5570, 5585, 5586};
constexpr FontIds THIRD_FONT{5562, 5605, 5569, 5606, 5607};

// A look's view of one font group.
struct FontFields {
    char* name;
    int16_t* style;
    int32_t* colour;
    int32_t* size;
    uint8_t *nameUnset, *sizeUnset, *colourUnset;
};
FontFields MainFont(TagLook& look) {
    return {look.fontName,       &look.fontStyle,     &look.fontColor,     &look.fontSize,
            &look.fontNameUnset, &look.fontSizeUnset, &look.fontColorUnset};
}
FontFields SecondFont(TagLook& look) {
    return {look.font2Name,       &look.font2Style,     &look.font2Color,     &look.font2Size,
            &look.font2NameUnset, &look.font2SizeUnset, &look.font2ColorUnset};
}
FontFields ThirdFont(TagLook& look) {
    return {look.font3Name,       &look.font3Style,     &look.font3Color,     &look.font3Size,
            &look.font3NameUnset, &look.font3SizeUnset, &look.font3ColorUnset};
}

// A longer text is cut to NAME_BYTES - 1 characters; strncpy adds no terminator in that case, so
// the last byte is set separately.
void CopyName(char* field, const char* text) {
    std::strncpy(field, text, TagLook::NAME_BYTES - 1);
    field[TagLook::NAME_BYTES - 1] = 0;
}

bool SameName(const char* a, const char* b) {
    return std::strncmp(a, b, TagLook::NAME_BYTES) == 0;
}

// Whether a value with an unset flag differs: the values count only while the edited one is set.
template <class T>
bool SettableDiffers(const T& baseline, const T& edited, uint8_t baselineUnset, uint8_t editedUnset) {
    // Two unset values of 10 and 12 count as equal, while a set 10 and an unset 10 differ.
    return baselineUnset != editedUnset || (editedUnset == 0 && !(baseline == edited));
}

bool FontDiffers(const FontFields& b, const FontFields& e) {
    return *b.nameUnset != *e.nameUnset || (*e.nameUnset == 0 && !SameName(b.name, e.name)) ||
           SettableDiffers(*b.colour, *e.colour, *b.colourUnset, *e.colourUnset) ||
           SettableDiffers(*b.size, *e.size, *b.sizeUnset, *e.sizeUnset) || *b.style != *e.style;
}

} // namespace

// Rounds halves away from zero: 29 gives 1, 30 gives 2 and -30 gives -2. The 64-bit value keeps
// the added 10 and the negation from overflowing at the ends of the 32-bit range.
int32_t TwentiethsToPoints(int32_t twentieths) {
    const int64_t value = twentieths;
    return static_cast<int32_t>(value >= 0 ? (value + 10) / 20 : -((-value + 10) / 20));
}

// Counts below 6 become 5, so the modulo in Set and Find never divides by zero.
CTagLookMap::CTagLookMap(int buckets) : m_buckets(static_cast<size_t>(buckets < 6 ? 5 : buckets)) {}

// An existing record is overwritten in place and new ones are allocated separately, so a pointer
// from Find survives later Set calls, though its content may change. Clear ends its validity.
void CTagLookMap::Set(const TagLook& look, uintptr_t tag) {
    auto& chain = m_buckets[tag % m_buckets.size()];
    for (Entry& entry : chain) {
        if (entry.tag == tag) {
            *entry.look = look;
            return;
        }
    }
    chain.push_back({tag, std::make_unique<TagLook>(look)});
}

const TagLook* CTagLookMap::Find(uintptr_t tag) const {
    for (const Entry& entry : m_buckets[tag % m_buckets.size()]) {
        if (entry.tag == tag)
            return entry.look.get();
    }
    return nullptr;
}

void CTagLookMap::Clear() {
    for (auto& chain : m_buckets)
        chain.clear();
}

namespace {

// Where the entry begins in the names, -1 when it is not one of them.
int PendingEntryAt(const CCharString& names, const CCharString& name) {
    // Whole entries are compared, so AB is not found in "ABC,D", while D is found there at 4. An
    // empty name would match an empty text at 0, which is why the callers rule it out first.
    const int length = name.GetLength();
    for (int start = 0; start <= names.GetLength();) {
        int end = names.Find(',', start);
        if (end < 0)
            end = names.GetLength();
        if (end - start == length && names.Mid(start, length) == name)
            return start;
        start = end + 1;
    }
    return -1;
}

} // namespace

bool IsPendingName(const CCharString& names, const CCharString& name) {
    return !name.IsEmpty() && PendingEntryAt(names, name) >= 0;
}

// Adding a name that is already present changes nothing. A name must not contain a comma, since it
// would be read back as several entries.
void AddPendingName(CCharString& names, const CCharString& name) {
    if (name.IsEmpty() || IsPendingName(names, name))
        return;
    if (!names.IsEmpty())
        names += ",";
    names += name;
}

void RemovePendingName(CCharString& names, const CCharString& name) {
    const int start = name.IsEmpty() ? -1 : PendingEntryAt(names, name);
    if (start < 0)
        return;
    const int end = start + name.GetLength();
    // Removing B from "A,B,C" joins "A," and "C"; removing B from "A,B" keeps only the first
    // character.
    if (end < names.GetLength()) // the entry and the separator after it
        names = names.Left(start) + names.Mid(end + 1);
    else if (start > 0) // the last entry and the separator before it
        names = names.Left(start - 1);
    else
        names.Empty();
}

// The unit has to be set before LoadDefaults, which copies it into the default record.
CTagLookAccess::CTagLookAccess(CDocStyleTable& styles, int16_t unit) : m_styles(styles), m_unit(unit) {
    LoadDefaults();
}

// An id without a default yields 0.
int32_t CTagLookAccess::DefaultOf(int id) const {
    int32_t value = 0;
    return m_styles.GetDefaultProperty(id, value) ? value : 0;
}

void CTagLookAccess::LoadDefaults() {
    TagLook& d = m_defaults;
    d.unitA = d.unitB = d.unitD = m_unit;
    d.boldWeight = static_cast<int16_t>(DefaultOf(DEFAULT_BOLD_WEIGHT));
    d.regularWeight = static_cast<int16_t>(DefaultOf(DEFAULT_REGULAR_WEIGHT));
    d.uprightValue = static_cast<int16_t>(DefaultOf(DEFAULT_UPRIGHT_VALUE));
    d.italicValue = static_cast<int16_t>(DefaultOf(DEFAULT_ITALIC_VALUE));
    const auto face = [&](int id, char* field) {
        m_styles.GetTagPropertyString(0, id, field, TagLook::NAME_BYTES, false, true);
    };
    face(MAIN_FONT.face, d.fontName);
    d.fontSize = DefaultOf(MAIN_FONT.size);
    d.fontColor = DefaultOf(MAIN_FONT.colour);
    d.alignment = DefaultOf(5598);
    // The table holds points and the record twentieths, so a default of 12 becomes 240. Font sizes
    // are taken over unscaled.
    d.leftIndent = DefaultOf(5592) * 20;
    d.firstIndent = DefaultOf(5593) * 20;
    d.otherIndent = DefaultOf(5594) * 20;
    d.lineSpacing = DefaultOf(5597) * 20;
    // A spacing of 0 stands for automatic in the table, and Apply writes 0 for that mode.
    d.lineSpacingMode = d.lineSpacing != 0 ? TagLook::SPACING_EXACT : TagLook::SPACING_AUTOMATIC;
    d.spaceA = DefaultOf(5595) * 20;
    d.spaceB = DefaultOf(5596) * 20;
    d.paraColor = DefaultOf(5575);
    d.mathColorA = DefaultOf(5567);
    d.mathColorB = DefaultOf(5568);
    d.mathColorC = DefaultOf(5578);
    d.mathFlag = DefaultOf(5580);
    for (int i = 0; i < 4; ++i)
        d.mathPercent[i] = DefaultOf(5599 + i);
    d.mathLength = DefaultOf(5603) * 20;
    face(SECOND_FONT.face, d.font2Name);
    d.font2Size = DefaultOf(SECOND_FONT.size);
    d.font2Color = DefaultOf(SECOND_FONT.colour);
    d.color2A = DefaultOf(5571);
    d.color2B = DefaultOf(5573);
    d.color2C = DefaultOf(5572);
    d.length2A = DefaultOf(5588) * 20;
    d.length2B = DefaultOf(5587) * 20;
    d.choice2 = DefaultOf(5589);
    d.flag2 = DefaultOf(5590);
    face(THIRD_FONT.face, d.font3Name);
    d.font3Size = DefaultOf(THIRD_FONT.size);
    d.font3Color = DefaultOf(THIRD_FONT.colour);
    d.color3 = DefaultOf(5574);
}

// Starts from the default record, so a number or font name the tag does not hold shows the
// default. The unset flags and mathUseDefaults record which values were not its own, and Apply
// uses them to remove properties instead of storing the defaults as the tag's.
TagLook CTagLookAccess::Load(int tag) const {
    TagLook look = m_defaults;
    const auto handle = static_cast<uint16_t>(tag);
    // A number the tag holds replaces the default, times the factor; whether it held it.
    const auto number = [&](int id, int32_t& field, int32_t factor = 1) {
        int32_t value = 0;
        if (!m_styles.GetTagValue(handle, id, value))
            return false;
        field = value * factor;
        return true;
    };
    const auto font = [&](const FontIds& ids, FontFields fields) {
        CCharString face;
        *fields.nameUnset = m_styles.GetTagString(handle, ids.face, face) ? 0 : 1;
        if (*fields.nameUnset == 0)
            CopyName(fields.name, face.GetString());
        *fields.sizeUnset = number(ids.size, *fields.size) ? 0 : 1;
        *fields.colourUnset = number(ids.colour, *fields.colour) ? 0 : 1;
        // Only the table's bold and italic values count as bold and italic. A bold weight without
        // a slant gives STYLE_BOLD, some other weight alone gives STYLE_REGULAR, and STYLE_UNSET
        // needs both to be absent.
        int32_t weight = 0, slant = 0;
        const bool hasWeight = m_styles.GetTagValue(handle, ids.weight, weight);
        const bool hasSlant = m_styles.GetTagValue(handle, ids.slant, slant);
        int16_t style = 0;
        if (hasWeight && weight == m_defaults.boldWeight)
            style = TagLook::STYLE_BOLD;
        if (hasSlant && slant == m_defaults.italicValue)
            style = static_cast<int16_t>(style + TagLook::STYLE_ITALIC);
        if (!hasWeight && !hasSlant)
            style = TagLook::STYLE_UNSET;
        else if (style == 0)
            style = TagLook::STYLE_REGULAR;
        *fields.style = style;
    };
    font(MAIN_FONT, MainFont(look));

    number(5598, look.alignment);
    number(5592, look.leftIndent, 20);
    // The right indent is not kept, only whether it equals the left one. With 36 points on both
    // sides, 720 equals 720 and the flag is 1; a tag without the property compares 0.
    int32_t right = 0;
    number(5591, right, 20);
    look.rightFollowsLeft = right == look.leftIndent ? 1 : 0;
    number(5593, look.firstIndent, 20);
    number(5594, look.otherIndent, 20);
    number(5597, look.lineSpacing, 20);
    look.lineSpacingMode = look.lineSpacing != 0 ? TagLook::SPACING_EXACT : TagLook::SPACING_AUTOMATIC;
    number(5595, look.spaceA, 20);
    number(5596, look.spaceB, 20);
    number(5575, look.paraColor);
    look.unitA = m_unit;

    // In the following lines the read stands left of || so that it runs even after an earlier one
    // succeeded; the other way round, later fields would keep their defaults.
    bool anyMath = number(5567, look.mathColorA);
    anyMath = number(5568, look.mathColorB) || anyMath;
    anyMath = number(5578, look.mathColorC) || anyMath;
    anyMath = number(5580, look.mathFlag) || anyMath;
    for (int i = 0; i < 4; ++i)
        anyMath = number(5599 + i, look.mathPercent[i]) || anyMath;
    anyMath = number(5603, look.mathLength, 20) || anyMath;
    // One held value is enough to take the whole group off the defaults, and Apply then stores all
    // of its values.
    look.mathUseDefaults = anyMath ? 0 : 1;
    look.unitD = m_unit;

    font(SECOND_FONT, SecondFont(look));
    number(5571, look.color2A);
    number(5573, look.color2B);
    number(5572, look.color2C);
    number(5587, look.length2B, 20);
    number(5588, look.length2A, 20);
    number(5589, look.choice2);
    number(5590, look.flag2);
    look.unitB = m_unit;

    font(THIRD_FONT, ThirdFont(look));
    number(5574, look.color3);

    CCharString next;
    if (!m_styles.GetTagString(handle, PROP_FOURTH_NAME, next))
        m_styles.GetTagName(handle, next, false);
    CopyName(look.nextTag, next.GetString());
    int32_t hidden = 0;
    if (m_styles.GetTagValue(handle, PROP_HIDDEN, hidden) && hidden != 0)
        look.flag5611 = 1;
    return look;
}

void CTagLookAccess::Apply(const TagLook& look, int tag) const {
    const auto handle = static_cast<uint16_t>(tag);
    const auto number = [&](int id, int32_t value, bool remove = false) {
        m_styles.SetTagProperty(handle, id, value, remove ? 1 : 0);
    };
    // Rounding makes this lossy: 250 twentieths are stored as 13 points and load back as 260.
    const auto points = [&](int id, int32_t twentieths, bool remove = false) {
        number(id, TwentiethsToPoints(twentieths), remove);
    };
    // A value removed when it equals the default record's.
    const auto unlessDefault = [&](int id, int32_t value, int32_t fallback) { number(id, value, value == fallback); };
    const auto font = [&](const FontIds& ids, FontFields fields) {
        m_styles.SetTagPropertyText(tag, *fields.nameUnset != 0, ids.face, fields.name);
        number(ids.size, *fields.size, *fields.sizeUnset != 0);
        number(ids.colour, *fields.colour, *fields.colourUnset != 0);
        const int16_t style = *fields.style;
        const bool unset = style == TagLook::STYLE_UNSET;
        // Weight and slant are written together, so a bold look also stores the upright value. A
        // tag that held only a weight therefore gains a slant when its loaded look is applied.
        number(ids.weight, (style & TagLook::STYLE_BOLD) ? look.boldWeight : look.regularWeight, unset);
        number(ids.slant, (style & TagLook::STYLE_ITALIC) ? look.italicValue : look.uprightValue, unset);
    };
    TagLook copy = look;
    font(MAIN_FONT, MainFont(copy));
    number(PROP_HIDDEN, look.flag5611);
    const int kind = m_styles.GetTagKind(tag);
    if (kind == KIND_TEXT)
        return;

    number(5598, look.alignment);
    points(5592, look.leftIndent);
    points(5591, look.leftIndent, look.rightFollowsLeft == 0);
    points(5593, look.firstIndent);
    points(5594, look.otherIndent);
    // A spacing left in the record under automatic mode is not stored; the 0 makes Load choose
    // automatic again.
    points(5597, look.lineSpacingMode == TagLook::SPACING_EXACT ? look.lineSpacing : 0);
    points(5595, look.spaceA);
    points(5596, look.spaceB);
    number(5575, look.paraColor);

    // Removing the whole group lets the next Load find none of the values and set mathUseDefaults
    // again.
    const bool mathDefaults = look.mathUseDefaults != 0;
    number(5567, look.mathColorA, mathDefaults);
    number(5568, look.mathColorB, mathDefaults);
    number(5578, look.mathColorC, mathDefaults);
    number(5580, look.mathFlag, mathDefaults);
    for (int i = 0; i < 4; ++i)
        number(5599 + i, look.mathPercent[i], mathDefaults);
    points(5603, look.mathLength, mathDefaults);

    // A paragraph adds the third font, a heading neither font group, and both go on to store the
    // next tag. The remaining kinds add the second font and return before that.
    if (kind == KIND_PARAGRAPH) {
        font(THIRD_FONT, ThirdFont(copy));
        unlessDefault(5574, look.color3, m_defaults.color3);
    } else if (kind != KIND_HEADING) {
        font(SECOND_FONT, SecondFont(copy));
        unlessDefault(5571, look.color2A, m_defaults.color2A);
        unlessDefault(5573, look.color2B, m_defaults.color2B);
        unlessDefault(5572, look.color2C, m_defaults.color2C);
        unlessDefault(5590, look.flag2, m_defaults.flag2);
        unlessDefault(5589, look.choice2, m_defaults.choice2);
        // The comparison uses unrounded twentieths: with a default of 240, a length of 245 is
        // stored as 12 points even though the default is 12 points too.
        number(5588, TwentiethsToPoints(look.length2A), look.length2A == m_defaults.length2A);
        number(5587, TwentiethsToPoints(look.length2B), look.length2B == m_defaults.length2B);
        return;
    }
    m_styles.SetTagPropertyText(tag, false, PROP_FOURTH_NAME, look.nextTag);
}

// Besides comparing, this settles the unit. The first one that differs from the baseline, tried in
// the order unitA, unitD, unitB, becomes m_unit and is copied to all three units of the edited
// look, so later loads use it too. When none differs, the current m_unit overwrites them. A unit
// alone does not make the look changed.
bool CTagLookAccess::IsChanged(const TagLook& baseline, TagLook& edited) {
    if (edited.unitA != baseline.unitA)
        m_unit = edited.unitA;
    else if (edited.unitD != baseline.unitD)
        m_unit = edited.unitD;
    else if (edited.unitB != baseline.unitB)
        m_unit = edited.unitB;
    edited.unitA = edited.unitB = edited.unitD = m_unit;

    const TagLook& b = baseline;
    const TagLook& e = edited;
    // The font views need writable records; these copies are only read.
    TagLook bc = b, ec = e;
    if (FontDiffers(MainFont(bc), MainFont(ec)) || FontDiffers(SecondFont(bc), SecondFont(ec)) ||
        FontDiffers(ThirdFont(bc), ThirdFont(ec)))
        return true;
    // The spacing counts only in exact mode, because Apply stores 0 for automatic whatever the
    // record holds.
    if (b.alignment != e.alignment || b.leftIndent != e.leftIndent || b.rightFollowsLeft != e.rightFollowsLeft ||
        b.firstIndent != e.firstIndent || b.otherIndent != e.otherIndent || b.lineSpacingMode != e.lineSpacingMode ||
        (e.lineSpacingMode == TagLook::SPACING_EXACT && b.lineSpacing != e.lineSpacing) || b.spaceA != e.spaceA ||
        b.spaceB != e.spaceB || b.paraColor != e.paraColor || b.mathUseDefaults != e.mathUseDefaults)
        return true;
    // The flags are equal by now, so both looks use their own values here. Under the defaults the
    // values are not compared, as Apply would remove them.
    if (e.mathUseDefaults == 0 &&
        (b.mathFlag != e.mathFlag || std::memcmp(b.mathPercent, e.mathPercent, sizeof b.mathPercent) != 0 ||
         b.mathLength != e.mathLength || b.mathColorA != e.mathColorA || b.mathColorB != e.mathColorB ||
         b.mathColorC != e.mathColorC))
        return true;
    return b.color2A != e.color2A || b.color2B != e.color2B || b.color2C != e.color2C || b.length2A != e.length2A ||
           b.length2B != e.length2B || b.flag2 != e.flag2 || b.choice2 != e.choice2 || b.color3 != e.color3 ||
           !SameName(b.nextTag, e.nextTag) || b.flag5611 != e.flag5611;
}
