/*
 * Reads named lists from the values of a settings section and writes them back as comma-separated
 * text. Loading also counts the values it finds, and saving uses that count to delete the numbered
 * values it no longer fills. Commas are not escaped, so a name or item that contains one comes
 * back split.
 */
#include "foundation/list_settings.h"

#include "foundation/byte_buffer.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"

namespace {

// Splits at commas into at most `limit` items; what lies beyond the last is dropped.
std::vector<CCharString> SplitItems(const CCharString& text, size_t limit) {
    // With a limit of at least 1 the result has at least one item, since empty text gives one
    // empty item; the caller's use of front() depends on this.
    std::vector<CCharString> items;
    int start = 0;
    while (items.size() < limit) {
        const int comma = text.Find(',', start);
        items.push_back(comma < 0 ? text.Mid(start) : text.Mid(start, comma - start));
        if (comma < 0)
            break;
        start = comma + 1;
    }
    return items;
}

} // namespace

void LoadListSettings(CListSettings& lists, CSettingsStore& store) {
    CByteBuffer entries;
    store.EnumToBuffer(CSettingsKey(lists.m_sectionId, 0), entries, SETTINGS_LEVEL_USER_MACHINE);
    lists.m_lists.clear();
    const CCharString keyName = CSettingsKey(0, lists.m_keyId).GetKeyName(store.GetResources());
    int count = 0;
    uint32_t position = 0;
    CCharString entry;
    while (BufferNextString(entries, position, entry)) {
        // Counted before the entry is checked, so skipped entries are included in the range that
        // SaveListSettings clears.
        ++count;
        const int equals = entry.Find('=');
        // Only the start of the entry is compared, because a number follows the key name. An empty
        // key name would match every entry and is therefore ruled out first.
        if (keyName.IsEmpty() || equals < 0 || entry.Left(keyName.GetLength()).CompareNoCase(keyName.GetString()) != 0)
            continue;
        // The extra item is the name: "x,1,2,3,4,5,6" gives the name x and the items 1 to 5, and
        // the 6 is dropped.
        std::vector<CCharString> items = SplitItems(entry.Mid(equals + 1), CListSettings::MAX_ITEMS + 1);
        if (items.front().IsEmpty())
            continue;
        const CCharString name = items.front();
        items.erase(items.begin());
        lists.m_lists[name] = std::move(items);
    }
    lists.m_valuesRead = count;
}

void SaveListSettings(const CListSettings& lists, CSettingsStore& store) {
    int written = 0;
    for (const auto& [name, items] : lists.m_lists) {
        CCharString text = name + ",";
        for (const CCharString& item : items)
            text += item + ",";
        // Removes the separator after the last item and with it any empty items at the end; a list
        // without items is stored as its name alone.
        while (!text.IsEmpty() && text[text.GetLength() - 1] == ',')
            text = text.Left(text.GetLength() - 1);
        ++written;
        store.WriteValue(CSettingsKey(lists.m_sectionId, CSettingsKey::NO_INDEX, lists.m_keyId, written), text,
                         SETTINGS_LEVEL_USER);
    }
    // With 5 values counted at the load and 3 written now, numbers 4 and 5 are deleted.
    for (int index = written + 1; index <= lists.m_valuesRead; ++index)
        store.DeleteKey(CSettingsKey(lists.m_sectionId, CSettingsKey::NO_INDEX, lists.m_keyId, index));
}
