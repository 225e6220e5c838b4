/*
 * Turns the plot-defaults lists into the values a frame starts with. The public methods read their
 * lists afresh for the document passed, so the fields hold no more than the latest load.
 * LoadPlacement and LoadFlags fill the fields by position in the list; the public methods then
 * copy them out or fold them into flag bits and placement letters.
 */
#include "graphics/frames/frame_defaults.h"

#include "foundation/char_string.h"
#include "foundation/resource_strings.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "plots/plot_defaults.h"

#include <cstdlib>

namespace {

// The name tables of the items that are stored by name.
enum : unsigned { UNIT_NAMES = 10040, DISPLAY_NAMES = 10042, PLACEMENT_NAMES = 10044 };

CCharString Item(const CCharString& list, int n) {
    CCharString item;
    CSettingsStore::GetListItem(list, n, item);
    return item;
}

// An empty item, or one that does not start with a number, gives 0, which the loaders below take
// as a zero size or as false.
int32_t Number(const CCharString& list, int n) {
    return static_cast<int32_t>(std::strtol(Item(list, n).GetString(), nullptr, 10));
}

int Name(const CResourceModule* resources, const CCharString& list, int n, unsigned table) {
    return ResIdFromName(resources, table, Item(list, n).GetString());
}

} // namespace

void CFrameDefaults::LoadPlacement(CDocumentHost* document) {
    CCharString list;
    // The document's list carries its leading 0 as an extra first item.
    const int offset = ReadPlotDefaultsText(document, m_settings, SLOT_PLACEMENT, KEY_PLOT_DEFAULTS_PLOT_FRAME, list);
    // The offset keeps the positions in step: the width is item 2 of the settings' list but item 3
    // of a list with the extra first item.
    m_width = Number(list, 2 + offset);
    m_height = Number(list, 3 + offset);
    m_unit = Name(m_resources, list, 4 + offset, UNIT_NAMES);
    m_displayMode = Name(m_resources, list, 5 + offset, DISPLAY_NAMES);
    m_frameOptions = Name(m_resources, list, 6 + offset, DISPLAY_NAMES);
    m_placement = Name(m_resources, list, 7 + offset, PLACEMENT_NAMES);
    m_depth = Number(list, 8 + offset);
    m_floatHere = Number(list, 9 + offset) != 0;
    m_floatPage = Number(list, 10 + offset) != 0;
    m_floatTop = Number(list, 11 + offset) != 0;
    m_floatBottom = Number(list, 12 + offset) != 0;
}

void CFrameDefaults::LoadFlags(CDocumentHost* document) {
    CCharString list;
    const int offset = ReadPlotDefaultsText(document, m_settings, SLOT_FLAGS, KEY_PLOT_DEFAULTS_PLOT_GENERAL, list);
    for (int n = 0; n < 3; ++n)
        m_flags[n] = Number(list, n + 1 + offset) != 0;
}

uint32_t CFrameDefaults::LoadFor(CDocumentHost* document) {
    LoadFlags(document);
    LoadPlacement(document);
    uint32_t flags = 0x0008;
    // The ids 1 to 3 map in reverse onto the mode bits 3, 2, 1; any other id leaves them 0.
    // Display id 1 with the first flag set and frame options 3 gives 0x0008 | 3 | 0x3000 | 0x0010
    // = 0x301B.
    switch (m_displayMode) {
    case 1:
        flags |= 3;
        break;
    case 2:
        flags |= 2;
        break;
    case 3:
        flags |= 1;
        break;
    default:
        break;
    }
    if (m_flags[0])
        flags |= 0x3000;
    if (m_frameOptions == 1)
        flags |= 0x0020;
    else if (m_frameOptions == 3 || m_frameOptions == 4)
        flags |= 0x0010;
    return flags;
}

bool CFrameDefaults::GetFlag(CDocumentHost* document, int n) {
    // Checked before the load, because n - 1 indexes an array of three.
    if (n < 1 || n > 3)
        return false;
    LoadFlags(document);
    return m_flags[n - 1];
}

void CFrameDefaults::GetSizes(CDocumentHost* document, int32_t& width, int32_t& height, int32_t& depth, int& unit) {
    LoadPlacement(document);
    width = m_width;
    height = m_height;
    depth = m_depth;
    unit = m_unit;
}

std::string CFrameDefaults::GetPlacementLetters(CDocumentHost* document) {
    LoadFlags(document);
    LoadPlacement(document);
    std::string letters;
    // An id outside 1 to 3 adds no letter and must not reach the index. Placement 2 with here and
    // top permitted and frame options 3 gives "dhtXw".
    if (m_placement >= 1 && m_placement <= 3)
        letters += "idf"[m_placement - 1];
    const struct {
        bool allowed;
        char letter;
    } positions[] = {{m_floatHere, 'h'}, {m_floatPage, 'p'}, {m_floatTop, 't'}, {m_floatBottom, 'b'}};
    for (const auto& position : positions) {
        if (position.allowed)
            letters += position.letter;
    }
    if (m_frameOptions == 1)
        letters += "X";
    else if (m_frameOptions == 3)
        letters += "Xw";
    else if (m_frameOptions == 4)
        letters += "w";
    return letters;
}
