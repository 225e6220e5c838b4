#pragma once

#include <cstdint>
#include <string>

class CDocumentHost;
class CResourceModule;
class CSettingsStore;

// What new frames start with: placement, sizes, display flags and three plot flags, from the settings of section
// 982 or, when the document keeps values of its own (first item 0), from its preamble. Made, asked and dropped.
class CFrameDefaults {
public:
    // The preamble slots of the document's own values.
    enum : int { SLOT_PLACEMENT = 43, SLOT_FLAGS = 46 };

    // Reads the settings store given (null reads nothing); the items stored by name are looked up in the resource
    // library's tables.
    CFrameDefaults(CSettingsStore* settings, const CResourceModule* resources)
        : m_settings(settings), m_resources(resources) {}

    // The display flags of a new frame: the display mode in bits 0-1, 0x8, 0x3000 with flag 1, 0x20 or 0x10 from the
    // frame options. A null document reads the settings alone, as everywhere here.
    uint32_t LoadFor(CDocumentHost* document);
    // Flag n (1 to 3); false for any other n.
    bool GetFlag(CDocumentHost* document, int n);
    // Width, height and depth in twentieths of a point, and the unit's id in the unit names.
    void GetSizes(CDocumentHost* document, int32_t& width, int32_t& height, int32_t& depth, int& unit);
    // The placement letter, h, p, t, b for each permitted position, then X and w from the frame options.
    std::string GetPlacementLetters(CDocumentHost* document);

private:
    void LoadPlacement(CDocumentHost* document);
    void LoadFlags(CDocumentHost* document);

    CSettingsStore* m_settings;
    const CResourceModule* m_resources;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int m_unit = 0;
    int m_displayMode = 0;
    int m_frameOptions = 0;
    int m_placement = 0;
    int32_t m_depth = 0;
    bool m_floatHere = false;
    bool m_floatPage = false;
    bool m_floatTop = false;
    bool m_floatBottom = false;
    bool m_flags[3] = {};
};
