#pragma once

#include "foundation/byte_buffer.h"

#include <cstdint>
#include <string>

// A document's page setup as the formatter driver lays pages out with it: margins in whole big points, headers and
// footers by page kind, and how page numbers are written. The document builds it from its page-setup properties.
class CPageStyle {
public:
    // Bits of m_flags.
    enum : uint16_t { FLAG_ODD_EVEN = 1, FLAG_FIRST_PAGE = 2, FLAG_EVERY_PAGE = 4 };
    // Page-number styles of m_numbering.
    enum : uint16_t { NUMBER_ARABIC, NUMBER_ALPH, NUMBER_ALPH_UPPER, NUMBER_ROMAN, NUMBER_ROMAN_UPPER };
    // Page kinds, which index the header and footer texts and distances.
    enum : int { KIND_EVERY = 0, KIND_EVEN = 1, KIND_ODD = 2, KIND_FIRST = 3, KIND_COUNT = 4 };
    // Areas of GetAreaText.
    enum : int { AREA_HEADER = 1, AREA_FOOTER = 2 };

    CPageStyle();

    // The first style name the text contains, in the order "arabic", "alph", "Alph", "roman", "Roman"; arabic when it
    // names none.
    void SetNumbering(const char* text);
    // The header or footer text of the page kind, null when the flags do not put that text in use.
    const CByteBuffer* GetAreaText(int area, int pageKind) const;
    // The first page differs, else odd and even pages differ, else every page is alike.
    int PageKind(int page) const;
    // Left and right pages differ (mirrored margins, or odd and even headers of their own): pages face each other in
    // pairs, an even page on the left.
    bool HasFacingPages() const { return m_mirrored || (m_flags & FLAG_ODD_EVEN) != 0; }
    // The page number as the numbering writes it: letters (1 a, 26 z, 27 aa, 28 bb), Roman numerals or decimal.
    static std::string NumberText(int number, uint16_t numbering);

    int32_t m_left = 0;
    int32_t m_right = 0;
    int32_t m_top = 0;
    int32_t m_bottom = 0;
    // Left and right margins change places on even pages.
    bool m_mirrored = false;
    CByteBuffer m_headers[KIND_COUNT];
    CByteBuffer m_footers[KIND_COUNT];
    // From the paper's edge to the header's top (the footer's bottom), in big points.
    int32_t m_headerDistance[KIND_COUNT] = {};
    int32_t m_footerDistance[KIND_COUNT] = {};
    uint16_t m_flags = 0;
    uint16_t m_numbering = NUMBER_ARABIC;
    int32_t m_firstPage = 1;
    // An option the layout reads through the page context.
    uint8_t m_option = 0;
};
