#pragma once

#include "foundation/char_string.h"

#include <map>
#include <vector>

class CSettingsStore;

// Short named lists kept in one settings section: each list is the value key.nnnn (n = 1, 2, ... in the order of the
// names) whose text is the name followed by the items, comma-separated.
class CListSettings {
public:
    // The most items a list keeps.
    static constexpr int MAX_ITEMS = 5;

    CListSettings(int sectionId, int keyId) : m_sectionId(sectionId), m_keyId(keyId) {}

    std::map<CCharString, std::vector<CCharString>> m_lists;
    // The number of values in the section at the last load.
    int m_valuesRead = 0;
    int m_sectionId;
    int m_keyId;
};

// Fills the lists from the section (a repeated name replaces the earlier items; a list without a name is skipped).
void LoadListSettings(CListSettings& lists, CSettingsStore& store);
// Writes the lists back into the user's settings; values beyond the last one written that the last load counted are
// deleted.
void SaveListSettings(const CListSettings& lists, CSettingsStore& store);
