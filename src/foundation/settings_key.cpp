/*
 * Turns the address of a setting into the text it is stored under and compares two addresses part
 * by part. The object holds ids, explicit names and indexes but no resolved text, so each naming
 * call looks the text up in the resource module it is given. The calls build on one another: the
 * plain name, then the name with its index, then the joined form.
 */
#include "foundation/settings_key.h"

#include "foundation/format_string.h"
#include "foundation/resource_strings.h"

#include <cstdint>

namespace {

CCharString NameOf(const CResourceModule* resources, int id, const CCharString& name) {
    if (!name.IsEmpty())
        return name;
    return id != 0 ? ResString(resources, static_cast<unsigned>(id)) : CCharString();
}

// Names when both have one, ids when both have one, else the resolved texts, byte for byte.
bool SameName(const CResourceModule* resources, int idA, const CCharString& nameA, int idB, const CCharString& nameB) {
    if (!nameA.IsEmpty() && !nameB.IsEmpty())
        return nameA == nameB;
    // Two different ids count as different even when their texts are equal; only an id against an
    // explicit name is settled by the text.
    if (idA != 0 && idB != 0)
        return idA == idB;
    return NameOf(resources, idA, nameA) == NameOf(resources, idB, nameB);
}

} // namespace

CCharString CSettingsKey::GetSectionName(const CResourceModule* resources) const {
    return NameOf(resources, m_sectionId, m_sectionName);
}

CCharString CSettingsKey::GetKeyName(const CResourceModule* resources) const {
    return NameOf(resources, m_keyId, m_keyName);
}

CCharString CSettingsKey::GetSectionNameWithIndex(const CResourceModule* resources) const {
    CCharString text = GetSectionName(resources);
    if (m_sectionIndex != NO_INDEX)
        AppendIndex(text, m_sectionIndex);
    return text;
}

CCharString CSettingsKey::GetKeyNameWithIndex(const CResourceModule* resources) const {
    CCharString text = GetKeyName(resources);
    if (m_keyIndex != NO_INDEX)
        AppendIndex(text, m_keyIndex);
    return text;
}

void CSettingsKey::ToString(const CResourceModule* resources, CCharString& text) const {
    if (HasSection()) {
        text += GetSectionNameWithIndex(resources);
        text += ':';
    }
    // The test uses the name without its index, so an index of 3 without a name adds nothing
    // instead of a bare ".0003".
    if (!GetKeyName(resources).IsEmpty())
        text += GetKeyNameWithIndex(resources);
}

int CSettingsKey::Compare(const CResourceModule* resources, const CSettingsKey& other) const {
    // Each part has its own bit and 0 means equal: addresses that differ only in key index 1
    // against 2 give DIFF_KEY_INDEX, which is 2.
    int flags = 0;
    if (!SameName(resources, m_sectionId, m_sectionName, other.m_sectionId, other.m_sectionName))
        flags |= DIFF_SECTION;
    if (m_sectionIndex != other.m_sectionIndex)
        flags |= DIFF_SECTION_INDEX;
    if (!SameName(resources, m_keyId, m_keyName, other.m_keyId, other.m_keyName))
        flags |= DIFF_KEY;
    if (m_keyIndex != other.m_keyIndex)
        flags |= DIFF_KEY_INDEX;
    if (m_listItem != other.m_listItem)
        flags |= DIFF_LIST_ITEM;
    return flags;
}

void CSettingsKey::AppendIndex(CCharString& text, int index) {
    // The cast keeps the low 16 bits as a signed number: 7 gives ".0007" and 40000 gives
    // ".-25536".
    text += FormatString(".%04d", static_cast<int>(static_cast<int16_t>(index)));
}
