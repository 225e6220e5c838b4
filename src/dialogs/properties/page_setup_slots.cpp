/*
 * Turns page setup values into the texts of the preamble slots and stores such a text as raw
 * bytes. The text functions only build strings; nothing reaches the preamble until WritePageSlot
 * is called.
 */
#include "dialogs/properties/page_setup_slots.h"

#include "editing/page_style.h"
#include "foundation/byte_buffer.h"
#include "storage/preamble.h"

namespace {

// The slots of the page kinds every, even, odd and first.
constexpr int kAreaSlots[CPageStyle::KIND_COUNT] = {38, 35, 36, 37};
constexpr const char* kNumberStyles[] = {"arabic", "alph", "Alph", "roman", "Roman"};

void AppendArea(std::string& text, const char* prefix, int height, const CByteBuffer& area) {
    text += prefix;
    text += std::to_string(height);
    // Height 12 with the text "abc" gives "H=12,abc" and a NUL; an empty area drops the comma too.
    if (area.GetLength() > 0) {
        text += ',';
        text.append(reinterpret_cast<const char*>(area.GetData()), static_cast<size_t>(area.GetLength()));
    }
    // Appended as a character, since a string literal holding just a NUL would add nothing.
    text += '\0';
}

} // namespace

int AreaSlotOfKind(int kind) {
    // A kind outside the table gets slot 38, that of every page.
    return kind >= 0 && kind < CPageStyle::KIND_COUNT ? kAreaSlots[kind] : kAreaSlots[0];
}

std::string MarginsSlotText(const CPageStyle& style) {
    return std::to_string(style.m_left) + "," + std::to_string(style.m_right) + "," + std::to_string(style.m_top) +
           "," + std::to_string(style.m_bottom) + "," + (style.m_mirrored ? "1" : "0");
}

std::string AreaSlotText(int headerHeight, const CByteBuffer& header, int footerHeight, const CByteBuffer& footer) {
    std::string text;
    AppendArea(text, "H=", headerHeight, header);
    AppendArea(text, "F=", footerHeight, footer);
    return text;
}

std::string NumbersSlotText(const CPageStyle& style) {
    // Values from 5 up fall back to "arabic" and cannot index past the table.
    const unsigned numbering = style.m_numbering < 5 ? style.m_numbering : 0;
    return std::string(kNumberStyles[numbering]) + "," + std::to_string(style.m_firstPage);
}

void WritePageSlot(CPreamble& preamble, int slot, const std::string& text) {
    // The length is passed explicitly because area texts contain NULs.
    preamble.SetSlotRaw(slot, text.data(), static_cast<int>(text.size()));
}
