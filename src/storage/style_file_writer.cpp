// Writing tags back into the style file, in the forms in which the loader reads them.
#include "foundation/app_services.h"
#include "foundation/profile_file.h"
#include "foundation/resource_strings.h"
#include "storage/style_table.h"

bool CDocStyleTable::SaveTags(const int* handles, int count) {
    if (m_styleFile.IsEmpty() || handles == nullptr)
        return false;
    CProfileFile file(m_styleFile, true, ResourcesOf(m_app));
    if (!file.Open(CProfileFile::MODE_WRITE))
        return false;
    bool written = true;
    for (int i = 0; i < count; ++i) {
        const CTagRecord* tag = m_tags.Get(handles[i]);
        if (tag == nullptr || tag->name == 0)
            continue;
        const CCharString section = PoolText(tag->name);
        // An empty text deletes the key's line.
        auto put = [&](int id, const CCharString& text) {
            const CCharString key = ResString(ResourcesOf(m_app), static_cast<unsigned>(id));
            if (!key.IsEmpty())
                written = file.SetValueByName(section.GetString(), key.GetString(), text) && written;
        };
        CCharString kind;
        if (m_kindNames.NameAt(tag->kind, kind))
            put(PROP_KIND, kind);
        const uint16_t names[] = {tag->listName, tag->thirdName, tag->fourthName};
        for (int n = 0; n < 3; ++n) {
            if (names[n] != 0)
                put(PROP_LIST_NAME + n, PoolText(names[n]));
        }
        for (int id = PROP_FACE; id <= PROP_LAST_STACKED; ++id) {
            int32_t value = 0;
            CCharString text;
            if (tag->properties && tag->properties->Get(id, value))
                ValueToText(id, value, text);
            put(id, text);
        }
    }
    // The changes reach the file only at the close, which may still fail.
    return file.Close() && written;
}
