/*
 * Moves the default placement, size, offset and options for pictures between two text settings and
 * the fields of CPictureDefaults. One setting is a run of option letters, the other a list of
 * placement letters, width, height and offset separated by commas. Load turns letters into bits
 * through the tables below and lengths into twips, and Save writes them back through the same
 * tables, so a changed table affects both directions. Reading uses the combined user and machine
 * level, while writing goes to the user level.
 */
#include "foundation/picture_defaults.h"

#include "foundation/char_string.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "foundation/twips_text.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>

namespace {

// One entry may stand for several bits: reading the letter sets them together, and writing puts
// out the letter if at least one is set.
struct Letter {
    char letter;
    int bits;
};

// Placement letters in the order they are written: the kind (at most one), the float positions, the options.
constexpr Letter kKindLetters[] = {{'f', 0x0004}, {'d', 0x0002}, {'i', 0x0001}};
// These four bits together make up kAnyPosition, so a new position letter must be added to that
// mask too.
constexpr Letter kPositionLetters[] = {{'h', 0x0010}, {'p', 0x0020}, {'t', 0x0040}, {'b', 0x0080}};
constexpr Letter kPlacementOptionLetters[] = {{'w', 0x0200}, {'X', 0x0100}, {'T', 0x4000}, {'*', 0x8000}};
constexpr int kAnyPosition = 0x00F0;
// Without a position letter a picture may float to the page, the top or the bottom.
constexpr int kDefaultPositions = 0x00E0;
// The same three positions as kDefaultPositions, 0x40, 0x80 and 0x20, so text written with it
// reads back as that mask.
constexpr char kDefaultPositionText[] = "tbp";
constexpr Letter kOptionLetters[] = {{'f', 0x0008}, {'m', 0x0004}, {'b', 0x0001},
                                     {'c', 0x0002}, {'D', 0x0040}, {'s', 0x3000}};
// Indexed by unit minus one; the order has to follow the unit numbers.
constexpr const char* kUnitWords[] = {"in", "cm", "pc", "bp"};
// Width, height and offset, in the order of the items in the setting.
constexpr const char* kDefaultLengths[] = {"3.00in", "2.00in", "0.00in"};

// Case matters, since "t" and "T" are different flags. Unknown letters are ignored and repeated
// ones change nothing.
int ParseLetters(const std::string& text, const Letter* letters, size_t count) {
    int bits = 0;
    for (char c : text) {
        for (size_t n = 0; n < count; ++n) {
            if (letters[n].letter == c)
                bits |= letters[n].bits;
        }
    }
    return bits;
}

// The three tables share no letter, so each can scan the whole text. "ht" gives 0x50; "f" names no
// position and gives 0x04 with 0xE0, that is 0xE4.
int ParsePlacement(const std::string& text) {
    int bits = ParseLetters(text, kKindLetters, std::size(kKindLetters)) |
               ParseLetters(text, kPositionLetters, std::size(kPositionLetters)) |
               ParseLetters(text, kPlacementOptionLetters, std::size(kPlacementOptionLetters));
    return (bits & kAnyPosition) ? bits : bits | kDefaultPositions;
}

std::string FormatPlacement(int bits) {
    std::string text;
    for (const Letter& kind : kKindLetters) {
        if (bits & kind.bits) {
            text += kind.letter;
            // The first kind in table order wins, so at most one is written even if several bits
            // are set.
            break;
        }
    }
    const size_t before = text.size();
    for (const Letter& position : kPositionLetters) {
        if (bits & position.bits)
            text += position.letter;
    }
    // Nothing was added for a position, so the default is spelled out: the bits 0x04 alone become
    // "ftbp".
    if (text.size() == before)
        text += kDefaultPositionText;
    for (const Letter& option : kPlacementOptionLetters) {
        if (bits & option.bits)
            text += option.letter;
    }
    return text;
}

std::string FormatOptions(int bits) {
    std::string text;
    for (const Letter& option : kOptionLetters) {
        if (bits & option.bits)
            text += option.letter;
    }
    return text;
}

// The unit (1-4) of the unit word that starts at the text's first letter, which ends the number; inches when the
// word names no other unit.
int CutUnitWord(std::string& text) {
    size_t at = 0;
    // The cast is needed because isalpha is undefined for negative char values. Without a letter
    // the index stops at the end, the word is empty and the unit is inches; "2.50cm" is cut to
    // "2.50".
    while (at < text.size() && !std::isalpha(static_cast<unsigned char>(text[at])))
        ++at;
    std::string word = text.substr(at, 2);
    for (char& c : word)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    text.resize(at);
    if (word == "cm")
        return CPictureDefaults::UNIT_CENTIMETRE;
    if (word == "pc")
        return CPictureDefaults::UNIT_PICA;
    if (word == "pt" || word == "bp")
        return CPictureDefaults::UNIT_POINT;
    return CPictureDefaults::UNIT_INCH;
}

// The items of the value between its first three commas; the last takes the rest.
void SplitDefaultItems(const std::string& value, std::string (&items)[4]) {
    size_t from = 0;
    for (int n = 0; n < 3; ++n) {
        const size_t comma = value.find(',', from);
        if (comma == std::string::npos) {
            items[n] = value.substr(std::min(from, value.size()));
            // A start beyond the end marks the text as used up, and the min above keeps substr
            // from throwing in later rounds. "ht,2in" gives "ht", "2in" and two empty items.
            from = value.size() + 1;
            continue;
        }
        items[n] = value.substr(from, comma - from);
        from = comma + 1;
    }
    items[3] = from <= value.size() ? value.substr(from) : std::string();
}

} // namespace

// Without stored options the option flags keep their present value, whereas missing frame items
// are replaced by defaults one by one.
void CPictureDefaults::Load() {
    CCharString text;
    if (g_Settings && g_Settings->GetString(SECTION_GRAPHICS, KEY_GRAPHICS_OPTIONS, text, SETTINGS_LEVEL_USER_MACHINE))
        SetOptionFlags(ParseLetters(text.GetString(), kOptionLetters, std::size(kOptionLetters)));
    // The options text must not be left over and read as frame defaults if the next look-up brings
    // nothing.
    text.Empty();
    if (g_Settings)
        g_Settings->GetString(SECTION_GRAPHICS, KEY_GRAPHICS_FRAME_DEFAULTS, text, SETTINGS_LEVEL_USER_MACHINE);
    std::string items[4];
    SplitDefaultItems(text.GetString(), items);
    SetPlacementFlags(ParsePlacement(items[0]));
    int32_t lengths[3] = {};
    for (int n = 0; n < 3; ++n) {
        std::string length = items[n + 1].empty() ? kDefaultLengths[n] : items[n + 1];
        // Cuts the unit off the text first, so that the conversion below gets the number alone.
        const int unit = CutUnitWord(length);
        // The width decides the unit that is kept; height and offset are still converted by their
        // own units.
        if (n == 0)
            SetUnit(UNIT_BASE + unit);
        lengths[n] = TextToTwips(length.c_str(), unit);
    }
    SetWidth(lengths[0]);
    SetHeight(lengths[1]);
    SetOffset(lengths[2]);
}

bool CPictureDefaults::Save() const {
    if (!g_Settings)
        return false;
    int unit = m_unit - UNIT_BASE;
    // Also keeps the index into kUnitWords within its four entries.
    if (unit < UNIT_INCH || unit > UNIT_POINT)
        unit = UNIT_INCH;
    std::string value = FormatPlacement(m_placementFlags);
    // The order must match the one Load reads; the three lengths are written in the one kept unit.
    for (const int32_t length : {m_width, m_height, m_offset}) {
        CCharString number;
        value += ",";
        value += TwipsToText(length, number, unit).GetString();
        value += kUnitWords[unit - 1];
    }
    // If the first write fails, the options are not written.
    return g_Settings->SetString(SECTION_GRAPHICS, KEY_GRAPHICS_FRAME_DEFAULTS, CCharString(value.c_str()),
                                 SETTINGS_LEVEL_USER) &&
           g_Settings->SetString(SECTION_GRAPHICS, KEY_GRAPHICS_OPTIONS,
                                 CCharString(FormatOptions(m_optionFlags).c_str()), SETTINGS_LEVEL_USER);
}
