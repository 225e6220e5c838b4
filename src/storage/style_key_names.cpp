/*
 * Turns lines of style files into property numbers and values: SplitStyleLine cuts a line into key
 * and value, and CStyleKeyNames looks the key up among names read once from the resources.
 */
#include "storage/style_key_names.h"

#include "document/objects/style_properties.h"
#include "foundation/resource_strings.h"

#include <cstdint>

namespace {

// The property numbers whose key names a style file may use.
constexpr int KEY_RANGES[][2] = {{5637, 5638}, {5550, 5555}, {5559, 5629}, {5630, 5634}};

} // namespace

CStyleKeyNames::CStyleKeyNames(const CResourceModule* resources) : m_names(31, false) {
    for (const auto& range : KEY_RANGES) {
        for (int id = range[0]; id <= range[1]; ++id) {
            CCharString name;
            // The number itself is stored in the pointer, so there is nothing to free. Numbers
            // without a text are left out, and as no range contains 0, Find can use 0 for an
            // unknown key.
            if (LoadResString(resources, name, static_cast<unsigned>(id)) && !name.IsEmpty())
                m_names.Insert(name.GetString(), name.GetLength(), 0, reinterpret_cast<void*>(intptr_t{id}));
        }
    }
}

int CStyleKeyNames::Find(const CCharString& key) const {
    void* value = nullptr;
    return m_names.Find(key.GetString(), key.GetLength(), CHashDictionary::TAG_ANY, &value)
               ? static_cast<int>(reinterpret_cast<intptr_t>(value))
               : 0;
}

CCharString FunctionKeySectionName(const CResourceModule* resources) {
    CCharString name;
    return LoadResString(resources, name, STR_FKEYS_SECTION) && !name.IsEmpty() ? name : CCharString("Fkeys");
}

void SplitStyleLine(const char* line, CCharString& key, CCharString& value) {
    // The first "=" decides and nothing is trimmed: "a=b=c" gives "a" and "b=c". Without one,
    // "face Times" gives the key "face" and the value "face Times".
    const char* equals = std::strchr(line, '=');
    if (equals != nullptr) {
        key = CCharString(line, static_cast<int>(equals - line));
        value = equals + 1;
        return;
    }
    key = CCharString(line, static_cast<int>(std::strcspn(line, " \t")));
    value = line;
}
