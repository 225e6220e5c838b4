/*
 * Maps colours to names and keeps that map in step with numbered text values in the settings
 * store. Reading enumerates the section, parses the indexed values and fills the table; writing
 * formats the table back, numbering from 1 without gaps. Both directions share one enumeration
 * helper and one text format, so the parser and the formatter must change together. An empty table
 * counts as not loaded: Write then leaves the store alone.
 */
#include "foundation/custom_colors.h"

#include "foundation/registry_store.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr unsigned kMaxComponent = 255;

// Calls `visit` with each numbered value of the colours' section, as the settings enumerate them.
void ForEachStoredColor(CSettingsStore* settings,
                        const std::function<void(const CSettingsKey& key, const CCharString& value)>& visit) {
    if (!settings)
        return;
    std::unique_ptr<CSettingsEnum> handle = settings->BeginEnum(CSettingsKey(SECTION_CUSTOM_COLORS, 0));
    if (!handle)
        return;
    while (settings->EnumNext(handle.get()) < CRegistryStore::ENUM_NO_SECTION) {
        CSettingsKey key;
        CCharString value;
        // Values whose key carries no index are passed over, so they neither give names nor count
        // as stale.
        if (settings->EnumGetKey(handle.get(), key) && key.m_keyIndex != CSettingsKey::NO_INDEX &&
            settings->EnumGetValue(handle.get(), value))
            visit(key, value);
    }
    settings->EndEnum(handle);
}

} // namespace

CustomColorTable& CCustomColors::LoadedTable() {
    if (m_table.empty())
        Load();
    return m_table;
}

CCharString& CCustomColors::GetName(CCharString& name, ColorValue color) const {
    const auto found = m_table.find(color);
    name = found != m_table.end() ? found->second : CCharString();
    return name;
}

void CCustomColors::Load() {
    if (!m_table.empty())
        return;
    ForEachStoredColor(m_settings, [this](const CSettingsKey&, const CCharString& value) {
        CCharString name;
        ColorValue color = 0;
        // When two values hold the same colour, the one enumerated later gives the name.
        if (ParseCustomColorEntry(value, name, color))
            m_table[color] = name;
    });
}

void CCustomColors::Write() {
    if (m_table.empty() || !m_settings)
        return;
    CustomColorTable left = m_table;
    std::vector<ColorValue> order;
    ForEachStoredColor(m_settings, [&](const CSettingsKey&, const CCharString& value) {
        CCharString name;
        ColorValue color = 0;
        // Erasing from the copy keeps only stored colours that still have a name, and takes a
        // colour stored twice just once.
        if (ParseCustomColorEntry(value, name, color) && left.erase(color) != 0)
            order.push_back(color);
    });
    for (const auto& entry : left)
        order.push_back(entry.first);
    // With red, green and blue stored as 1 to 3 and green gone from the table, red becomes 1, blue
    // 2 and index ends at 3, so the old value 3 is stale.
    int index = 1;
    for (const ColorValue color : order) {
        CCharString text;
        FormatCustomColorEntry(text, m_table[color], color);
        m_settings->WriteValue(
            CSettingsKey(SECTION_CUSTOM_COLORS, CSettingsKey::NO_INDEX, KEY_CUSTOM_COLORS_COLOR, index++), text,
            SETTINGS_LEVEL_USER);
    }
    // Keys are gathered first and deleted once the enumeration has ended, so the section does not
    // change under the walk.
    std::vector<CSettingsKey> stale;
    ForEachStoredColor(m_settings, [&](const CSettingsKey& key, const CCharString&) {
        if (key.m_keyIndex >= index)
            stale.push_back(key);
    });
    for (const CSettingsKey& key : stale)
        m_settings->DeleteKey(
            CSettingsKey(SECTION_CUSTOM_COLORS, CSettingsKey::NO_INDEX, KEY_CUSTOM_COLORS_COLOR, key.m_keyIndex));
}

CCustomColors* CustomColorsOf(CSettingsStore* settings) {
    return settings ? &settings->GetCustomColors() : nullptr;
}

bool ParseCustomColorEntry(const CCharString& text, CCharString& name, ColorValue& color) {
    const int comma = text.Find(',');
    if (comma < 0)
        return false;
    name = text.Left(comma);
    unsigned components[3] = {};
    unsigned number = 0;
    for (const char* at = text.GetString() + comma + 1; *at; ++at) {
        const char c = *at;
        if (c >= '0' && c <= '9') {
            // Capping at each digit keeps a long run of digits from overflowing: 300 goes 3, 30,
            // 255.
            number = std::min(number * 10 + static_cast<unsigned>(c - '0'), kMaxComponent);
            continue;
        }
        // The letter after a number picks its component, so the order is free: ",300r,20g" gives
        // 0x0014FF.
        const int slot = c == 'r' ? 0 : c == 'g' ? 1 : c == 'b' ? 2 : -1;
        if (slot >= 0) {
            components[slot] = number;
            number = 0;
        }
    }
    color = components[0] | components[1] << 8 | components[2] << 16;
    return true;
}

CCharString& FormatCustomColorEntry(CCharString& text, const CCharString& name, ColorValue color) {
    char numbers[48];
    std::snprintf(numbers, sizeof numbers, ",%ur,%ug,%ub", color & 0xFF, color >> 8 & 0xFF, color >> 16 & 0xFF);
    text = name + numbers;
    return text;
}
