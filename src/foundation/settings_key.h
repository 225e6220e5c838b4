#pragma once

#include "foundation/char_string.h"

class CResourceModule;

// A level word chooses the hives of an access: 2-bit codes from the low end, 1 the machine hive, 2 the user hive,
// 0 or 3 the end of the chain.
enum SettingsLevel : int {
    SETTINGS_LEVEL_MACHINE = 1,      // the machine hive's program-version stamp
    SETTINGS_LEVEL_USER = 2,         // writes of user choices, deletes
    SETTINGS_LEVEL_USER_MACHINE = 6, // ordinary reads, defaults, imports
    SETTINGS_LEVEL_MACHINE_USER = 9, // listing the sections of both hives
};

// The address of one setting: a section and a key, each named by a string-resource id or by an explicit name, each
// with an optional index, and optionally one item of a comma-separated value. The ids name strings of the resource
// library that the naming calls are given.
class CSettingsKey {
public:
    // Difference flags of Compare.
    enum : int {
        DIFF_LIST_ITEM = 1,
        DIFF_KEY_INDEX = 2,
        DIFF_KEY = 4,
        DIFF_SECTION_INDEX = 8,
        DIFF_SECTION = 16,
    };
    static constexpr int NO_INDEX = -1;
    static constexpr int WHOLE_VALUE = -1;

    CSettingsKey() = default;
    CSettingsKey(int sectionId, int keyId) : m_sectionId(sectionId), m_keyId(keyId) {}
    CSettingsKey(int sectionId, int sectionIndex, int keyId, int keyIndex, int listItem = WHOLE_VALUE)
        : m_sectionId(sectionId), m_sectionIndex(sectionIndex), m_keyId(keyId), m_keyIndex(keyIndex),
          m_listItem(listItem) {}

    // An explicit name, when not empty, is used instead of the id.
    void SetSectionName(const CCharString& name) { m_sectionName = name; }
    void SetKeyName(const CCharString& name) { m_keyName = name; }

    // The stored names: the explicit name, else the resource text of the id (empty for id 0).
    CCharString GetSectionName(const CResourceModule* resources) const;
    CCharString GetKeyName(const CResourceModule* resources) const;
    // The same followed by the index suffix when there is an index.
    CCharString GetSectionNameWithIndex(const CResourceModule* resources) const;
    CCharString GetKeyNameWithIndex(const CResourceModule* resources) const;

    bool HasSection() const { return m_sectionId != 0 || !m_sectionName.IsEmpty(); }
    bool HasKey() const { return m_keyId != 0 || !m_keyName.IsEmpty(); }

    // Appends "section[.nnnn]:key[.nnnn]", or only the key part without a section; an empty key name is left out.
    void ToString(const CResourceModule* resources, CCharString& text) const;
    // DIFF_* flags of every part that differs.
    int Compare(const CResourceModule* resources, const CSettingsKey& other) const;

    // "." and the index as a signed 16-bit number, zero-padded to at least four digits.
    static void AppendIndex(CCharString& text, int index);

    int m_sectionId = 0;
    CCharString m_sectionName;
    int m_sectionIndex = NO_INDEX;
    int m_keyId = 0;
    CCharString m_keyName;
    int m_keyIndex = NO_INDEX;
    int m_listItem = WHOLE_VALUE;
};
