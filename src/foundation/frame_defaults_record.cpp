/*
 * Converts the defaults of new frames between a record and two text settings. Letter tables drive
 * both directions: parsing ORs together the bits of the letters found, formatting writes the
 * letters whose bits are set, in table order. Load splits the comma-separated value, fills gaps
 * with defaults and stores the results through the setters; Save builds the same layout again, so
 * the item order in the two must agree.
 */
#include "foundation/frame_defaults_record.h"

#include "foundation/char_string.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "foundation/unit_value.h"

#include <iterator>

namespace {

// One letter and its flags. Reading sets all of its bits, while writing needs just one of them, so
// 0x1000 alone is written as "s" and read back as 0x3000.
struct Letter {
    char letter;
    int bits;
};

// Placement letters in the order they are written: the kind (at most one), the float positions, the options.
constexpr Letter kKindLetters[] = {{'f', PLACE_FLOATING}, {'d', PLACE_DISPLAYED}, {'i', PLACE_INLINE}};
constexpr Letter kPositionLetters[] = {{'h', PLACE_HERE}, {'p', PLACE_PAGE}, {'t', PLACE_TOP}, {'b', PLACE_BOTTOM}};
constexpr Letter kPlacementOptionLetters[] = {
    {'w', PLACE_NO_CONTENTS}, {'X', PLACE_BORDER}, {'T', PLACE_TEXT_FRAME}, {'*', PLACE_STARRED}};
constexpr int kAnyPosition = PLACE_HERE | PLACE_PAGE | PLACE_TOP | PLACE_BOTTOM;
// Without a position letter a frame may float to the page, the top or the bottom.
constexpr int kDefaultPositions = PLACE_PAGE | PLACE_TOP | PLACE_BOTTOM;
// Must name the same flags as kDefaultPositions, so that the text written for no position reads
// back as the default.
constexpr char kDefaultPositionText[] = "tbp";
// The option letters of the graphics options, each read back as written; "s" stands for any of 0x3000.
constexpr Letter kOptionLetters[] = {{'f', 0x0008}, {'m', 0x0004}, {'b', 0x0001}, {'c', 0x0002}, {'d', 0x0010},
                                     {'X', 0x0020}, {'D', 0x0040}, {'F', 0x0400}, {'T', 0x0800}, {'s', 0x3000}};
// Read only: the letter other writers of the setting use for 0x10.
constexpr Letter kOptionAliases[] = {{'w', 0x0010}};
constexpr const char* kDefaultLengths[] = {"3.00in", "2.00in", "0.00in"};

template <size_t N>
int LetterBits(char c, const Letter (&letters)[N]) {
    for (const Letter& letter : letters) {
        if (letter.letter == c)
            return letter.bits;
    }
    // Letters not in the table contribute no bits, so parsers skip them silently and can OR the
    // results of several tables.
    return 0;
}

template <size_t N>
void AppendLetters(std::string& text, int bits, const Letter (&letters)[N]) {
    for (const Letter& letter : letters) {
        if (bits & letter.bits)
            text += letter.letter;
    }
}

// The items between the value's first three commas, the last taking the rest; items the value lacks stay empty.
void SplitDefaultItems(const CCharString& value, CCharString (&items)[4]) {
    int from = 0;
    // After the last item, from is set one past the length, which ends the loop. "tbp,3.00in"
    // fills two items and leaves two empty; with a trailing comma, from equals the length and the
    // item after it is an empty one.
    for (int n = 0; n < 4 && from <= value.GetLength(); ++n) {
        const int comma = n < 3 ? value.Find(',', from) : -1;
        const int end = comma < 0 ? value.GetLength() : comma;
        items[n] = value.Mid(from, end - from);
        from = comma < 0 ? value.GetLength() + 1 : comma + 1;
    }
}

} // namespace

int ParsePlacementLetters(const char* text, int* kind) {
    int bits = 0;
    for (; *text; ++text) {
        const int kindBit = LetterBits(*text, kKindLetters);
        // A later kind letter replaces *kind, whereas bits collects the flags of all kind letters
        // met.
        if (kindBit != 0 && kind)
            *kind = kindBit == PLACE_INLINE ? 0 : kindBit == PLACE_DISPLAYED ? 1 : 2;
        bits |= kindBit | LetterBits(*text, kPositionLetters) | LetterBits(*text, kPlacementOptionLetters);
    }
    // "f" alone gives 0x04 plus the default positions 0xE0, so 0xE4.
    return (bits & kAnyPosition) ? bits : bits | kDefaultPositions;
}

std::string FormatPlacementLetters(int flags) {
    std::string text;
    // Stops at the first match in table order, so flags with both floating and displayed set are
    // written as "f".
    for (const Letter& kind : kKindLetters) {
        if (flags & kind.bits) {
            text += kind.letter;
            break;
        }
    }
    const size_t before = text.size();
    AppendLetters(text, flags, kPositionLetters);
    // An unchanged size means that no position letter was added. Flags 0x04 thus become "ftbp",
    // which parses as 0xE4.
    if (text.size() == before)
        text += kDefaultPositionText;
    AppendLetters(text, flags, kPlacementOptionLetters);
    return text;
}

int ParseOptionLetters(const char* text) {
    int bits = 0;
    for (; *text; ++text)
        bits |= LetterBits(*text, kOptionLetters) | LetterBits(*text, kOptionAliases);
    return bits;
}

std::string FormatOptionLetters(int flags) {
    std::string text;
    AppendLetters(text, flags, kOptionLetters);
    return text;
}

int ReadGraphicsOptionFlags(CSettingsStore* settings) {
    CCharString text;
    // A missing store and a failed read both end as 0, the same as a setting without known
    // letters.
    if (!settings || !settings->GetString(SECTION_GRAPHICS, KEY_GRAPHICS_OPTIONS, text, SETTINGS_LEVEL_USER_MACHINE))
        return 0;
    return ParseOptionLetters(text.GetString());
}

void CFrameDefaultsRecord::CopyFrom(const CFrameDefaultsRecord& other) {
    m_tag = other.m_tag;
    m_options = other.m_options;
    m_placement = other.m_placement;
    m_unitId = other.m_unitId;
    m_width = other.m_width;
    m_height = other.m_height;
    m_offset = other.m_offset;
}

std::unique_ptr<CFrameDefaultsRecord> CFrameDefaultsRecord::Clone() const {
    // The copy starts unmodified, since CopyFrom leaves that flag out. It has this class's own
    // type, so a derived record must override Clone to keep its type.
    auto copy = std::make_unique<CFrameDefaultsRecord>();
    copy->CopyFrom(*this);
    return copy;
}

void CFrameDefaultsRecord::Load(CSettingsStore* settings) {
    // Loading goes through the setters, so values that differ from the current ones mark the
    // record modified, and nothing in this class clears the flag again.
    SetOptions(ReadGraphicsOptionFlags(settings));
    CCharString value;
    if (settings)
        settings->GetString(SECTION_GRAPHICS, KEY_GRAPHICS_FRAME_DEFAULTS, value, SETTINGS_LEVEL_USER_MACHINE);
    CCharString items[4];
    SplitDefaultItems(value, items);
    SetPlacement(ParsePlacementLetters(items[0].GetString(), nullptr));
    int unit = UNIT_INCH;
    for (int n = 0; n < 3; ++n) {
        // Without a stored value, all four items are empty, so the three default lengths and the
        // default positions apply.
        CCharString length = items[n + 1].IsEmpty() ? CCharString(kDefaultLengths[n]) : items[n + 1];
        const int id = FindUnitSuffix(length, length.GetLength());
        // The width has to come first: its unit is the one in which height and offset are parsed
        // as well.
        if (n == 0) {
            SetUnitId(id);
            // Unit name ids and unit codes are matched by their distance from the inch entry, so
            // the two series must run in the same order. Save uses the same conversion.
            unit = id - UNIT_NAME_INCH + UNIT_INCH;
        }
        const int32_t twips = ParseTwips(length.GetString(), unit);
        n == 0 ? SetWidth(twips) : n == 1 ? SetHeight(twips) : SetOffset(twips);
    }
}

bool CFrameDefaultsRecord::Save(CSettingsStore* settings) const {
    if (!settings)
        return false;
    // A new record holds unit id 0 until Load or SetUnitId changes it, so one of them should run
    // before saving.
    const int unit = m_unitId - UNIT_NAME_INCH + UNIT_INCH;
    std::string value = FormatPlacementLetters(m_placement);
    // Width, height, offset: the order in which Load reads the items after the placement letters.
    for (const int32_t length : {m_width, m_height, m_offset}) {
        CCharString number;
        value += ",";
        value += FormatTwips(length, number, unit).GetString();
        value += UnitAbbrevForId(m_unitId);
    }
    // The second write is attempted only if the first succeeds. A false result can therefore mean
    // that the frame defaults were stored and the option letters were not. Both go to the user
    // level, while Load reads with SETTINGS_LEVEL_USER_MACHINE.
    return settings->SetString(SECTION_GRAPHICS, KEY_GRAPHICS_FRAME_DEFAULTS, CCharString(value.c_str()),
                               SETTINGS_LEVEL_USER) &&
           settings->SetString(SECTION_GRAPHICS, KEY_GRAPHICS_OPTIONS,
                               CCharString(FormatOptionLetters(m_options).c_str()), SETTINGS_LEVEL_USER);
}
