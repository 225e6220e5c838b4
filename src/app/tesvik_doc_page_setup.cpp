#include "app/program_settings.h"
#include "app/tesvik_doc.h"
#include "editing/page_style.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "storage/preamble.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Distances of headers and footers without a slot, and margins without slot 34, in points.
enum : int { DEFAULT_DISTANCE = 36, DEFAULT_MARGIN = 72 };

// The bytes of a preamble slot; empty when it holds none.
std::string SlotBytes(const CPreamble* preamble, int slot) {
    const void* value = nullptr;
    int length = 0;
    int type = 0;
    if (!preamble || !preamble->GetSlot(slot, value, length, type) ||
        (type != CPreamble::TYPE_TEXT && type != CPreamble::TYPE_RAW) || length <= 0)
        return std::string();
    return std::string(static_cast<const char*>(value), static_cast<size_t>(length));
}

// "H=36,text" or "F=36,text", as the page setup sheet writes them: the distance after the two-character prefix, and
// the text after the comma appended to the buffer. A prefix of the letter alone reads as well.
void ReadArea(const std::string& part, char letter, int32_t& distance, CByteBuffer& text) {
    if (part.empty() || part[0] != letter)
        return;
    const size_t digits = part.size() > 1 && part[1] == '=' ? 2 : 1;
    distance = static_cast<int32_t>(strtol(part.c_str() + digits, nullptr, 10));
    const size_t comma = part.find(',');
    if (comma != std::string::npos)
        text.Append(part.data() + comma + 1, static_cast<int>(part.size() - comma - 1));
}

} // namespace

CPageStyle* CTesvikDoc::GetPageSetup() {
    if (m_pPageSetup)
        return m_pPageSetup.get();
    auto setup = std::make_shared<CPageStyle>();
    const CPreamble* preamble = GetPreamble();

    // Slot 34: left, right, top and bottom margins, then the mirror flag.
    int32_t* margins[] = {&setup->m_left, &setup->m_right, &setup->m_top, &setup->m_bottom};
    const std::string marginText = SlotBytes(preamble, SLOT_MARGINS);
    if (marginText.empty()) {
        for (int32_t* margin : margins)
            *margin = DEFAULT_MARGIN;
    } else {
        const char* at = marginText.c_str();
        for (int32_t* margin : margins) {
            *margin = static_cast<int16_t>(strtol(at, const_cast<char**>(&at), 10));
            if (*at == ',')
                ++at;
        }
        setup->m_mirrored = strtol(at, nullptr, 10) != 0;
    }

    // The record is new: its header and footer buffers are empty.
    for (int kind = 0; kind < CPageStyle::KIND_COUNT; ++kind) {
        setup->m_headerDistance[kind] = DEFAULT_DISTANCE;
        setup->m_footerDistance[kind] = DEFAULT_DISTANCE;
    }
    // Slots 35 to 38 fill the kinds 1, 2, 3 and 0 and set their bits of the kind mask.
    const struct {
        int slot;
        int kind;
        uint16_t bit;
    } areas[] = {{SLOT_HEADERS_FIRST, 1, 1},
                 {SLOT_HEADERS_FIRST + 1, 2, 1},
                 {SLOT_HEADERS_FIRST + 2, 3, 2},
                 {SLOT_HEADERS_LAST, 0, 4}};
    for (const auto& area : areas) {
        const std::string bytes = SlotBytes(preamble, area.slot);
        if (bytes.empty())
            continue;
        setup->m_flags |= area.bit;
        // Two NUL-terminated texts: the header, then the footer.
        const std::string header = bytes.c_str();
        const std::string footer = header.size() < bytes.size() ? std::string(bytes.c_str() + header.size() + 1) : "";
        ReadArea(header, 'H', setup->m_headerDistance[area.kind], setup->m_headers[area.kind]);
        ReadArea(footer, 'F', setup->m_footerDistance[area.kind], setup->m_footers[area.kind]);
    }

    // Slot 40: the numbering style, a comma and the first page number.
    const std::string numbers = SlotBytes(preamble, SLOT_PAGE_NUMBERS);
    if (!numbers.empty()) {
        const size_t comma = numbers.find(',');
        setup->SetNumbering(numbers.substr(0, comma).c_str());
        if (comma != std::string::npos)
            setup->m_firstPage = static_cast<int32_t>(strtol(numbers.c_str() + comma + 1, nullptr, 10));
    }

    int option = 0;
    if (g_Settings && g_Settings->GetInt(SECTION_STYLES, KEY_STYLES_PAGE_UNIT, option, SETTINGS_LEVEL_USER_MACHINE))
        setup->m_option = static_cast<uint8_t>(option);
    m_pPageSetup = setup;
    return m_pPageSetup.get();
}
