/*
 * Converts plot colours between bracketed text, lists of typed entries and plain RGB numbers.
 * Parsing reads a scheme, axes and then entries, all separated by colons, and leaves at least one
 * entry; formatting writes the same shape back, except that the custom scheme gives an empty text.
 * An entry may hold a number, a name or a function's text, so reading RGB values skips entries
 * that yield none.
 */
#include "plots/plot_color.h"

#include "foundation/format_string.h"
#include "foundation/number_format.h"
#include "plots/plot_rgb.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <iterator>

namespace {

// A name's place in this list and the next is the number handed out for it, so their order must
// agree with the PCS_ and PCE_ constants.
constexpr const char* kSchemeNames[] = {"flat", "linear", "polynomial", "monochrome", "rainbow", "custom"};
constexpr const char* kEntryTypeNames[] = {"RGB", "HSL", "Name", "Function"};
// Letter n stands for bit n of an axes mask: X is 1, Y is 2, Z is 4, up to W, which is 32.
constexpr char kAxisLetters[] = "XYZUVW";
// A colour integer has three bytes; a longer hexadecimal token is no colour.
constexpr int kMaxHexDigits = 8;

template <std::size_t N>
int NameNumber(const char* const (&names)[N], const char* text, int otherwise) {
    for (size_t n = 0; text && n < N; ++n) {
        if (CCharString(names[n]).CompareNoCase(text) == 0)
            return static_cast<int>(n);
    }
    return otherwise;
}

bool HasHexPrefix(const char* text) {
    return text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

// The value of hexadecimal digits, "0x" optional; 0 when there are more than eight.
uint32_t ReadColorHex(const CCharString& text) {
    const char* digits = text.GetString();
    if (HasHexPrefix(digits))
        digits += 2;
    int count = 0;
    while (std::isxdigit(static_cast<unsigned char>(digits[count])))
        ++count;
    return count > kMaxHexDigits ? 0 : static_cast<uint32_t>(StringToHex(digits));
}

CCharString Trimmed(CCharString text) {
    text.TrimRight();
    text.TrimLeft();
    return text;
}

} // namespace

// A function entry has no RGB value: the answer is false and rgb stays as it was.
bool CPlotColorEntry::GetRGB(uint32_t& rgb, CCustomColors* names) const {
    switch (m_type) {
    case PCE_RGB:
        rgb = m_value;
        return true;
    case PCE_HSL:
        rgb = HSLToRGB(m_value);
        return true;
    case PCE_NAME:
        return LookUpNamedColor(rgb, m_text.GetString(), names);
    default:
        return false;
    }
}

// An HSL value is written unconverted; the type name that CPlotColor::Format puts ahead of it
// tells Parse how to read it.
CCharString CPlotColorEntry::Format() const {
    if (m_type == PCE_RGB || m_type == PCE_HSL)
        return HexToString(m_value, 8, true);
    return m_text;
}

void CPlotColorEntry::SetFromText(const CCharString& text, int type, CCustomColors* names) {
    switch (type) {
    case PCE_RGB:
    case PCE_HSL:
        *this = CPlotColorEntry(type, ReadColorHex(text));
        break;
    case PCE_NAME: {
        uint32_t rgb = 0;
        // A name found now is stored as its RGB number, so Format no longer shows the name. An
        // unknown name keeps its text, and GetRGB looks it up again at each call.
        if (LookUpNamedColor(rgb, text.GetString(), names)) {
            *this = CPlotColorEntry(PCE_RGB, rgb);
            break;
        }
        *this = CPlotColorEntry(PCE_NAME, 0);
        m_text = text;
        break;
    }
    case PCE_FUNCTION:
        *this = CPlotColorEntry(PCE_FUNCTION, 0);
        m_text = text;
        break;
    default:
        break;
    }
}

void CPlotColor::InitWithEntries(int scheme, int axes, std::span<const uint32_t> rgbs) {
    m_scheme = scheme;
    m_axes = axes;
    m_entries.clear();
    for (const uint32_t rgb : rgbs)
        m_entries.emplace_back(PCE_RGB, rgb);
}

void CPlotColor::Clear() {
    *this = CPlotColor();
}

// For [linear:XY:RGB:0xFF:0xFF00] the scheme is 1, the axes are 3, RGB sets the type and two
// entries follow. A text without an opening bracket becomes one entry, read as a number when it
// contains 0x and otherwise as a name.
void CPlotColor::Parse(const CCharString& source, CCustomColors* names) {
    Clear();
    const CCharString text = Trimmed(source);
    if (text.IsEmpty() || text[0] != '[') {
        CPlotColorEntry entry;
        entry.SetFromText(text, text.FindNoCase("0x") >= 0 ? PCE_RGB : PCE_NAME, names);
        m_entries.push_back(entry);
        return;
    }
    // The closing bracket is dropped when it is there; a text cut short keeps what it has.
    const int end = text.GetLength() > 1 && text[text.GetLength() - 1] == ']' ? text.GetLength() - 1 : text.GetLength();
    // Skips the opening bracket: for [flat] end is 5, and Mid(1, 4) gives flat.
    const CCharString inner = text.Mid(1, end - 1);
    int colon = inner.Find(':');
    m_scheme = PlotColorSchemeFromName(Trimmed(colon >= 0 ? inner.Left(colon) : inner).GetString());
    // Whatever follows custom is ignored, and an unknown scheme name has become flat by now.
    if (m_scheme != PCS_CUSTOM && colon >= 0) {
        const int start = colon + 1;
        colon = inner.Find(':', start);
        m_axes =
            PlotAxesFromLetters(Trimmed(colon >= 0 ? inner.Mid(start, colon - start) : inner.Mid(start)).GetString());
        // The current type holds from token to token until another type name or a hexadecimal
        // number changes it.
        int type = PCE_NONE;
        while (colon >= 0) {
            const int tokenStart = colon + 1;
            colon = inner.Find(':', tokenStart);
            const CCharString token =
                Trimmed(colon >= 0 ? inner.Mid(tokenStart, colon - tokenStart) : inner.Mid(tokenStart));
            if (token.IsEmpty())
                continue;
            int tokenType = type;
            if (HasHexPrefix(token.GetString())) {
                // Numbers after the HSL type name stay HSL, so that such a colour reads back as it was written.
                if (type != PCE_HSL)
                    type = PCE_RGB;
                tokenType = type;
            } else if (PlotColorEntryTypeFromName(token.GetString()) != PCE_NONE) {
                type = PlotColorEntryTypeFromName(token.GetString());
                continue;
            }
            // A plain word ahead of any type name or number is dropped.
            if (tokenType == PCE_NONE)
                continue;
            CPlotColorEntry entry;
            entry.SetFromText(token, tokenType, names);
            m_entries.push_back(entry);
        }
    }
    // A bare scheme name and the custom scheme arrive here without entries and get one RGB entry
    // of 0.
    if (m_entries.empty())
        m_entries.emplace_back(PCE_RGB, 0);
}

CCharString CPlotColor::Format() const {
    if (m_scheme == PCS_CUSTOM)
        return CCharString();
    CCharString entries;
    for (size_t n = 0; n < m_entries.size(); ++n) {
        if (n > 0)
            entries += ':';
        // A type name is written only where the type changes, so two RGB entries and one HSL entry
        // take the shape RGB:a:b:HSL:c.
        if (n == 0 || m_entries[n].GetType() != m_entries[n - 1].GetType())
            entries += PlotColorEntryTypeName(m_entries[n].GetType()) + ":";
        entries += m_entries[n].Format();
    }
    return FormatString("[%s:%s:%s]", PlotColorSchemeName(m_scheme).GetString(), PlotAxesLetters(m_axes).GetString(),
                        entries.GetString());
}

bool CPlotColor::GetEntryRGB(uint32_t& rgb, int n, CCustomColors* names) const {
    rgb = 0;
    return n >= 0 && n < static_cast<int>(m_entries.size()) && m_entries[n].GetRGB(rgb, names);
}

// Answers how many entries have an RGB value, even when out is too small for them, so the count
// can exceed out.size(). Skipped entries leave no gap, so a place in out can differ from the
// entry's number.
int CPlotColor::GetRGBs(std::span<uint32_t> out, CCustomColors* names) const {
    int count = 0;
    for (const CPlotColorEntry& entry : m_entries) {
        uint32_t rgb = 0;
        if (!entry.GetRGB(rgb, names))
            continue;
        if (static_cast<size_t>(count) < out.size())
            out[count] = rgb;
        ++count;
    }
    return count;
}

int CPlotColor::GetComponents(std::span<double> red, std::span<double> green, std::span<double> blue,
                              CCustomColors* names) const {
    const size_t room = std::min({red.size(), green.size(), blue.size()});
    std::vector<uint32_t> rgbs(room);
    const int found = GetRGBs(rgbs, names);
    // With room for three and one colour found, element 0 is set and the other two keep what they
    // held. With none found, all three become 0.
    for (size_t k = 0; k < room; ++k) {
        if (k < static_cast<size_t>(found))
            RGBToComponents(rgbs[k], red[k], green[k], blue[k]);
        else if (found == 0)
            red[k] = green[k] = blue[k] = 0.0;
    }
    return found;
}

CCharString PlotColorSchemeName(int scheme) {
    return scheme >= 0 && scheme < static_cast<int>(std::size(kSchemeNames)) ? CCharString(kSchemeNames[scheme])
                                                                             : CCharString();
}

// Null and unknown names both give PCS_FLAT; case does not matter.
int PlotColorSchemeFromName(const char* text) {
    return NameNumber(kSchemeNames, text, PCS_FLAT);
}

CCharString PlotColorEntryTypeName(int type) {
    return type >= 0 && type < static_cast<int>(std::size(kEntryTypeNames)) ? CCharString(kEntryTypeNames[type])
                                                                            : CCharString();
}

int PlotColorEntryTypeFromName(const char* text) {
    return NameNumber(kEntryTypeNames, text, PCE_NONE);
}

// Order and repeats do not matter, but lower-case letters are ignored: ZX gives 5, which
// PlotAxesLetters writes as XZ.
int PlotAxesFromLetters(const char* text) {
    int axes = 0;
    for (int bit = 0; text && kAxisLetters[bit]; ++bit) {
        for (const char* c = text; *c; ++c) {
            if (*c == kAxisLetters[bit])
                axes |= 1 << bit;
        }
    }
    return axes;
}

CCharString PlotAxesLetters(int axes) {
    CCharString letters;
    for (int bit = 0; kAxisLetters[bit]; ++bit) {
        if (axes & 1 << bit)
            letters += kAxisLetters[bit];
    }
    return letters;
}
