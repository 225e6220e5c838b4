#pragma once

#include "foundation/byte_buffer.h"
#include "foundation/char_string.h"
#include "foundation/settings_hive.h"
#include "foundation/settings_key.h"

#include <cstdint>
#include <memory>

// An enumeration over the values of one or more sections; valid only while it carries its tag.
struct CSettingsEnum {
    static constexpr uint16_t TAG = 1234;

    uint16_t m_tag = TAG;
    CSettingsKey m_current;          // the address of the current value
    CByteBuffer m_sections;          // names still to visit, each with its NUL, ending in an empty name
    uint32_t m_nextSection = 0;      // position of the next name in m_sections
    int m_valueIndex = -1;           // current value in the open section; -1 while none is open
    int m_level = 0;                 // the level word of the enumeration
    CSettingsHive* m_hive = nullptr; // the open section: its hive and key path
    CCharString m_sectionPath;
};

// The settings' key/value store: a key per section below a root key path, holding the settings' values as named
// texts, in two hives chosen in turn by a level word. The machine hive is a file installed with the program and is
// read only; the user hive is the user's own file.
class CRegistryStore {
public:
    // Hive codes of a level word.
    enum : int { HIVE_MACHINE = 1, HIVE_USER = 2 };
    // Kinds answered by EnumNext; below ENUM_NEW_SECTION the current value can be read.
    enum : int {
        ENUM_KEY_INDEX = 0,
        ENUM_KEY = 1,
        ENUM_SECTION_INDEX = 2,
        ENUM_NEW_SECTION = 3,
        ENUM_NO_SECTION = 4,
        ENUM_OPEN_FAILED = 5,
    };
    // The kind of a value of equal address: the type code of a text value.
    static constexpr int VALUE_TYPE_TEXT = 1;
    // The root key path used when none is given.
    static constexpr const char* DEFAULT_ROOT = "tesvik";

    // Keys named by id are named by the strings of the resource library given.
    CRegistryStore(const CCharString& rootPath, const CCharString& machineFile, const CCharString& userFile,
                   const CResourceModule* resources);

    const CCharString& GetRootPath() const { return m_rootPath; }

    // The value at the key in the first hive of the level's chain that holds its section (a section there hides the
    // same section of later hives completely).
    bool ReadValue(const CSettingsKey& key, CCharString& text, int level);
    // Writes into the first hive of the chain whose section opens for writing; else the section is created in the
    // chain's first hive, a new user section starting as a copy of the machine section.
    bool WriteValue(const CSettingsKey& key, const CCharString& text, int level);
    // Deletes a value, or with an empty key name its whole section, in the first hive of the chain where that
    // succeeds. Without a section and a key: deletes every section of both hives from the level's first hive.
    bool Delete(const CSettingsKey& key, int level);
    // The section names of the chain's hives (each with its NUL, then one more NUL; a further one when there are
    // none), from the key's section on when it names one. True when the root key exists in some hive.
    bool ListSections(const CSettingsKey& key, CByteBuffer& list, int level);

    std::unique_ptr<CSettingsEnum> BeginEnum(const CSettingsKey& key, int level);
    int EnumNext(CSettingsEnum* handle);
    bool EnumGetValue(const CSettingsEnum* handle, CCharString& text);
    bool EnumGetKey(const CSettingsEnum* handle, CSettingsKey& key) const;
    void EndEnum(std::unique_ptr<CSettingsEnum>& handle) { handle.reset(); }

    // Splits a path below the root ("root\section[.n]\key[.n]") into explicit names and indexes.
    bool ParseKeyPath(const CCharString& path, CSettingsKey& key) const;
    // "root\section[.n]", with "\key[.n]" after it unless only the section is asked for; false without a section
    // name.
    bool BuildKeyPath(const CSettingsKey& key, CCharString& path, bool sectionOnly) const;

    // Writes to the user hive are kept and made at EndBatch, in one rewrite of its file.
    void BeginBatch() { m_user.BeginBatch(); }
    bool EndBatch() { return m_user.EndBatch(); }

private:
    CSettingsHive* HiveOf(int code);
    // The first hive of the chain in which the key path exists, or null.
    CSettingsHive* FirstHiveWith(const CCharString& keyPath, int level);
    bool SeedFromMachine(const CCharString& sectionPath);

    CCharString m_rootPath;
    const CResourceModule* m_resources;
    CSettingsHive m_machine;
    CSettingsHive m_user;
};

// The folder of the user's settings: $XDG_CONFIG_HOME/tesvik, else ~/.config/tesvik.
CCharString UserSettingsFolder();
