/*
 * Turns a settings key into a section path and a value name, picks a hive by following the codes
 * of a level word, and reads, writes, deletes or enumerates there. BuildKeyPath and ParseKeyPath
 * convert between keys and paths, while ChainOf and FirstHiveWith decide which hive answers. An
 * enumeration starts in BeginEnum, which takes its section names from ListSections, and moves on
 * with EnumNext. Its position lives in the CSettingsEnum handle, so EnumGetValue and EnumGetKey
 * answer for the value that EnumNext reached last.
 */
#include "foundation/registry_store.h"

#include "foundation/number_format.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

// The hive codes of a level word, in order.
std::vector<int> ChainOf(int level) {
    std::vector<int> codes;
    // Codes are taken two bits at a time from the low end, and the first 0 or 3 ends the chain.
    // Level 9 (binary 10 01) gives 1, 2: the machine hive, then the user hive. Level 6 (binary 01
    // 10) gives the reverse.
    for (int rest = level; (rest & 3) == 1 || (rest & 3) == 2; rest >>= 2)
        codes.push_back(rest & 3);
    return codes;
}

// A name with an optional ".n" suffix: the name before the first "." and the number after it.
void SplitIndex(const CCharString& text, CCharString& name, int& index) {
    // The first dot decides: "Font.3" becomes "Font" and 3, and "Font" alone gets NO_INDEX.
    const int dot = text.Find('.');
    if (dot < 0) {
        name = text;
        index = CSettingsKey::NO_INDEX;
        return;
    }
    name = text.Left(dot);
    index = StringToDecimal(text.Mid(dot + 1).GetString());
}

bool SameName(const CCharString& a, const CCharString& b) {
    return a.GetLength() == b.GetLength() && a.CompareNoCase(b.GetString()) == 0;
}

} // namespace

CRegistryStore::CRegistryStore(const CCharString& rootPath, const CCharString& machineFile, const CCharString& userFile,
                               const CResourceModule* resources)
    : m_rootPath(rootPath.IsEmpty() ? CCharString(DEFAULT_ROOT) : rootPath), m_resources(resources),
      m_machine(machineFile, false), m_user(userFile, true) {}

bool CRegistryStore::ReadValue(const CSettingsKey& key, CCharString& text, int level) {
    CCharString section;
    if (!BuildKeyPath(key, section, true))
        return false;
    CSettingsHive* hive = FirstHiveWith(section, level);
    if (hive == nullptr || key.GetKeyName(m_resources).IsEmpty())
        return false;
    return hive->QueryValue(section, key.GetKeyNameWithIndex(m_resources), text);
}

bool CRegistryStore::WriteValue(const CSettingsKey& key, const CCharString& text, int level) {
    CCharString section;
    if (!BuildKeyPath(key, section, true) || key.GetKeyName(m_resources).IsEmpty())
        return false;
    const std::vector<int> chain = ChainOf(level);
    CSettingsHive* target = nullptr;
    for (int code : chain) {
        CSettingsHive* hive = HiveOf(code);
        // A hive that holds the section but cannot be written is passed over, so with a
        // machine-first chain an existing user section still becomes the target.
        if (hive->CanWrite() && hive->KeyExists(section)) {
            target = hive;
            break;
        }
    }
    // The batch opens before a section may be created, so that the seeding and the new value reach
    // the user file in one rewrite. There must be no return between here and EndBatch.
    m_user.BeginBatch();
    bool written = true;
    if (target == nullptr && !chain.empty()) {
        target = HiveOf(chain.front());
        // A user section hides the machine section of the same name from chains that ask the user
        // hive first. Without the copy, writing one value would make the section's other machine
        // values disappear for those readers.
        const bool seeded = target == &m_user && m_machine.KeyExists(section) && SeedFromMachine(section);
        written = seeded || target->CreateKey(section);
    }
    // The target is still null when the level word has no chain, and the write then fails.
    written = written && target != nullptr && target->SetValue(section, key.GetKeyNameWithIndex(m_resources), text);
    // EndBatch stands first so that the batch is closed even when the write has already failed.
    return m_user.EndBatch() && written;
}

bool CRegistryStore::Delete(const CSettingsKey& key, int level) {
    if (key.HasSection()) {
        CCharString section;
        if (!BuildKeyPath(key, section, true))
            return false;
        const bool whole = key.GetKeyName(m_resources).IsEmpty();
        for (int code : ChainOf(level)) {
            CSettingsHive* hive = HiveOf(code);
            // Going on after a failure lets a later hive of the chain delete what an earlier one
            // lacks or refuses to delete.
            if (whole ? hive->DeleteKey(section) : hive->DeleteValue(section, key.GetKeyNameWithIndex(m_resources)))
                return true;
        }
        return false;
    }
    if (key.HasKey())
        return false;
    CByteBuffer list;
    // The names are collected before anything is deleted, because EnumSubKey works by index and a
    // deletion during the walk could shift the sections still to come. They come from both hives,
    // so some may not exist in the hive being emptied.
    ListSections(CSettingsKey(), list, SETTINGS_LEVEL_MACHINE_USER);
    const std::vector<int> chain = ChainOf(level);
    if (chain.empty())
        return true;
    CSettingsHive* hive = HiveOf(chain.front());
    hive->BeginBatch();
    uint32_t position = 0;
    CCharString name;
    while (BufferNextString(list, position, name))
        hive->DeleteKey(m_rootPath + "\\" + name);
    hive->EndBatch();
    return true;
}

bool CRegistryStore::ListSections(const CSettingsKey& key, CByteBuffer& list, int level) {
    const CCharString start = key.HasSection() ? key.GetSectionNameWithIndex(m_resources) : CCharString();
    // Stays true once the start section is found, so a later hive is listed from its first
    // section. With A, B, C in the first hive and B, D in the second, starting at B lists B, C, D;
    // if the key also names a value, the list is C, D.
    bool met = !key.HasSection();
    bool rootFound = false;
    // Every section is visited once: a section of both hives is listed once (only equal names are the same
    // section), and a section whose values an enumeration is already in is not listed again from a later hive.
    std::vector<CCharString> names, seen;
    for (int code : ChainOf(level)) {
        CSettingsHive* hive = HiveOf(code);
        if (!hive->KeyExists(m_rootPath))
            continue;
        rootFound = true;
        CCharString name;
        for (int i = 0; hive->EnumSubKey(m_rootPath, i, name); ++i) {
            if (!met) {
                met = name == start;
                if (!met)
                    continue;
                // The start section is recorded as seen but not listed, since BeginEnum opens it
                // itself at the named value.
                if (key.HasKey()) {
                    seen.push_back(name);
                    continue;
                }
            }
            bool listed = false;
            for (const CCharString& other : seen)
                listed = listed || SameName(other, name);
            if (!listed) {
                names.push_back(name);
                seen.push_back(name);
            }
        }
    }
    for (const CCharString& name : names)
        list.AppendSz(name.GetString());
    list.AppendByte(0);
    if (names.empty())
        list.AppendByte(0);
    // An existing root without sections still answers true, so callers have to look at the list
    // itself to detect an empty result.
    return rootFound;
}

std::unique_ptr<CSettingsEnum> CRegistryStore::BeginEnum(const CSettingsKey& key, int level) {
    auto handle = std::make_unique<CSettingsEnum>();
    handle->m_level = level;
    if (!ListSections(key, handle->m_sections, level))
        return nullptr;
    if (key.HasKey()) {
        CCharString section;
        if (!BuildKeyPath(key, section, true))
            return nullptr;
        CSettingsHive* hive = FirstHiveWith(section, level);
        if (hive == nullptr)
            return nullptr;
        const CCharString wanted = key.GetKeyNameWithIndex(m_resources);
        CCharString name, data;
        int index = 0;
        // Finds the position of the named value, ignoring case. The loop stops at a match or when
        // the values run out, and the test after it tells these apart.
        while (hive->EnumValue(section, index, name, data) && !SameName(name, wanted))
            ++index;
        if (!SameName(name, wanted))
            return nullptr;
        handle->m_hive = hive;
        handle->m_sectionPath = section;
        // EnumNext steps the index before reading, so the enumeration goes on after the named
        // value: found at index 1, the first step reads index 2.
        handle->m_valueIndex = index;
    } else if (handle->m_sections.GetLength() == 0 || handle->m_sections.GetData()[0] == 0) {
        return nullptr;
    }
    // The first EnumNext compares its value with this starting key, so the kind it returns is
    // relative to what the caller asked for.
    handle->m_current = key;
    return handle;
}

int CRegistryStore::EnumNext(CSettingsEnum* handle) {
    if (handle == nullptr || handle->m_tag != CSettingsEnum::TAG)
        return ENUM_OPEN_FAILED;
    for (;;) {
        // A null hive means that no section is open. The hive is chosen anew for each section, so
        // one enumeration can move between the machine and the user file.
        if (handle->m_hive == nullptr) {
            CCharString name;
            if (!BufferNextString(handle->m_sections, handle->m_nextSection, name))
                return ENUM_NO_SECTION;
            const CCharString path = m_rootPath + "\\" + name;
            handle->m_hive = FirstHiveWith(path, handle->m_level);
            if (handle->m_hive == nullptr)
                return ENUM_OPEN_FAILED;
            handle->m_sectionPath = path;
            // The increment below turns this into 0, the first value of the section.
            handle->m_valueIndex = -1;
        }
        ++handle->m_valueIndex;
        CCharString name, data;
        // Running out of values closes the section and loops to the next name, so a section
        // without values is passed over without being reported.
        if (!handle->m_hive->EnumValue(handle->m_sectionPath, handle->m_valueIndex, name, data)) {
            handle->m_hive = nullptr;
            handle->m_valueIndex = -1;
            continue;
        }
        CSettingsKey next;
        ParseKeyPath(handle->m_sectionPath + "\\" + name, next);
        const int differences = next.Compare(m_resources, handle->m_current);
        // Stored before the kind is returned, so that EnumGetKey gives this value's address and
        // the next step compares against it.
        handle->m_current = next;
        // Several differences can be set together, and the broadest is reported. The handle
        // already stands on the new section's first value at this point, so the next EnumNext
        // moves past it.
        if (differences & CSettingsKey::DIFF_SECTION)
            return ENUM_NEW_SECTION;
        if (differences & CSettingsKey::DIFF_SECTION_INDEX)
            return ENUM_SECTION_INDEX;
        if (differences & CSettingsKey::DIFF_KEY)
            return ENUM_KEY;
        if (differences & CSettingsKey::DIFF_KEY_INDEX)
            return ENUM_KEY_INDEX;
        return VALUE_TYPE_TEXT;
    }
}

bool CRegistryStore::EnumGetValue(const CSettingsEnum* handle, CCharString& text) {
    if (handle == nullptr || handle->m_tag != CSettingsEnum::TAG || handle->m_hive == nullptr)
        return false;
    CCharString name;
    // The text is read again from the hive by index, not kept in the handle, so changing the
    // section during an enumeration can change which value is returned.
    return handle->m_hive->EnumValue(handle->m_sectionPath, handle->m_valueIndex, name, text);
}

bool CRegistryStore::EnumGetKey(const CSettingsEnum* handle, CSettingsKey& key) const {
    if (handle == nullptr || handle->m_tag != CSettingsEnum::TAG)
        return false;
    key = handle->m_current;
    return true;
}

bool CRegistryStore::ParseKeyPath(const CCharString& path, CSettingsKey& key) const {
    key = CSettingsKey();
    // Cuts off the root by its length, without comparing it, so the path has to begin with this
    // store's root. With root "tesvik", "tesvik\Font.2\Size" leaves "Font.2\Size": section "Font",
    // index 2, key "Size" without an index.
    const CCharString below = path.Mid(m_rootPath.GetLength() + 1);
    const int slash = below.Find('\\');
    if (slash >= 0)
        SplitIndex(below.Mid(slash + 1), key.m_keyName, key.m_keyIndex);
    SplitIndex(slash >= 0 ? below.Left(slash) : below, key.m_sectionName, key.m_sectionIndex);
    return true;
}

bool CRegistryStore::BuildKeyPath(const CSettingsKey& key, CCharString& path, bool sectionOnly) const {
    // An id whose name the resource library does not have addresses nothing.
    if (!key.HasSection() || key.GetSectionName(m_resources).IsEmpty())
        return false;
    path = m_rootPath + "\\" + key.GetSectionNameWithIndex(m_resources);
    if (!sectionOnly)
        path += "\\" + key.GetKeyNameWithIndex(m_resources);
    return true;
}

CSettingsHive* CRegistryStore::HiveOf(int code) {
    // Any code other than HIVE_MACHINE gives the user hive; ChainOf yields just the two valid
    // codes.
    return code == HIVE_MACHINE ? &m_machine : &m_user;
}

CSettingsHive* CRegistryStore::FirstHiveWith(const CCharString& keyPath, int level) {
    for (int code : ChainOf(level)) {
        if (HiveOf(code)->KeyExists(keyPath))
            return HiveOf(code);
    }
    return nullptr;
}

bool CRegistryStore::SeedFromMachine(const CCharString& sectionPath) {
    // WriteValue already has a batch open on this hive when it calls here, so this relies on
    // batches nesting.
    m_user.BeginBatch();
    bool copied = m_user.CreateKey(sectionPath);
    CCharString name, data;
    for (int i = 0; copied && m_machine.EnumValue(sectionPath, i, name, data); ++i)
        copied = m_user.SetValue(sectionPath, name, data);
    copied = m_user.EndBatch() && copied;
    // A partly copied section would hide the complete machine section, so it is removed again.
    if (!copied)
        m_user.DeleteKey(sectionPath);
    return copied;
}

CCharString UserSettingsFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative path is ignored, as the XDG base directory rules require, and HOME is tried next.
    if (config != nullptr && config[0] == '/')
        return CCharString(config) + "/tesvik";
    const char* home = std::getenv("HOME");
    // With HOME unset or relative, the home folder comes from the password database. If that has
    // no entry either, the result is "/.config/tesvik".
    if (home == nullptr || home[0] != '/') {
        const passwd* entry = ::getpwuid(::getuid());
        home = entry != nullptr ? entry->pw_dir : nullptr;
    }
    return CCharString(home != nullptr ? home : "") + "/.config/tesvik";
}
