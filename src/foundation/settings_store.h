#pragma once

#include "foundation/byte_buffer.h"
#include "foundation/char_string.h"
#include "foundation/custom_colors.h"
#include "foundation/path_name.h"
#include "foundation/registry_store.h"
#include "foundation/settings_key.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDiskFile;
class CMessageService;

// Where the settings hives live: the machine file installed with the program (read only; it need not exist) and the
// user's settings folder, which holds the user hive and the user's copy of the install file; and the application's
// per-user state file, which goes with the user's settings (empty for none).
struct SettingsHiveFiles {
    CPathName m_machineFile;
    CPathName m_userFolder;
    CPathName m_userStateFile;
};

// Every persistent option of the program, addressed by (section id, key id): string-resource ids whose texts are
// the stored names. A schema (RCDATA 10003 of the resource library: little-endian 16-bit words) lists the known
// sections and keys with their types, defaults, ranges, check types and export flags; the values live in the
// registry back end; the install settings file and an optional user settings file are imported into it. Nothing is
// cached: every get reads the back end, and a stored value that fails its check or range reads as the default.
class CSettingsStore {
public:
    // Schema record types (word 0 of a record).
    enum : int {
        SCHEMA_END = 0,
        SCHEMA_LIST_SECTION = 1, // its keys are addressed with section index 0 by the defaults pass
        SCHEMA_SECTION = 2,
        SCHEMA_KEY = 3,
        SCHEMA_INT_KEY = 4,
        SCHEMA_OTHER_KEY = 5,
        SCHEMA_STRING_KEY = 6,
    };
    static constexpr int SCHEMA_NO_INDEX = 9999;
    static constexpr int SCHEMA_EXPORTED = 2;
    // Check type 1: the value is decimal digits only (or empty); the others accept any text.
    static constexpr int CHECK_DIGITS = 1;
    // Import modes of the settings files.
    enum : int { IMPORT_NOTHING = 0, IMPORT_OVERWRITE = 1, IMPORT_ADD_MISSING = 2 };

    using IniLines = std::vector<CCharString>;

    // Runs the start-up sequence: version stamps, the defaults pass when needed, the import of the settings files.
    // The schema buffer stays the caller's, as does the resource library whose strings name the sections and keys and
    // give the default texts; the user settings file is empty when none was given. The message service reports a
    // settings file that cannot be read or written (without one the text goes to the standard error stream).
    CSettingsStore(const CByteBuffer* schema, const CResourceModule* resources, const CPathName& installFile,
                   const CPathName& userSettingsFile, const CCharString& registryRoot, const CCharString& versionText,
                   const SettingsHiveFiles& hives, CMessageService* messages = nullptr);
    CSettingsStore(const CSettingsStore&) = delete;
    CSettingsStore& operator=(const CSettingsStore&) = delete;

    // The stored number; a value that fails its check or its range (minimum <= maximum) reads as the schema's
    // default. A key of the schema that is not stored brings the defaults in and reads as its default; a key that
    // is neither stored nor known reads as 0. False only without a schema, when nothing is stored.
    bool GetInt(int section, int key, int& value, int level);
    // The stored text; one that fails its check reads as the default text. False, with the text unchanged, for a key
    // neither stored nor known, and when a known key has no default text to fall back on.
    bool GetString(int section, int key, CCharString& text, int level);
    // Stores the number as decimal text.
    bool SetInt(int section, int key, int value, int level);
    bool SetString(int section, int key, const CCharString& text, int level);
    // Raw access; a key's list item n >= 1 reads or writes only the n-th comma-separated item.
    bool ReadValue(const CSettingsKey& key, CCharString& text, int level);
    bool WriteValue(const CSettingsKey& key, const CCharString& text, int level);
    // The range of an integer key of the schema; false for any other key.
    bool GetRange(int section, int key, int& minimum, int& maximum);
    // Deletes the value, or with an empty key the whole section, from the user hive.
    bool DeleteKey(const CSettingsKey& key);

    // Enumerations over the user then the machine hive (CRegistryStore).
    std::unique_ptr<CSettingsEnum> BeginEnum(const CSettingsKey& key);
    int EnumNext(CSettingsEnum* handle);
    bool EnumGetValue(const CSettingsEnum* handle, CCharString& text);
    bool EnumGetKey(const CSettingsEnum* handle, CSettingsKey& key);
    void EndEnum(std::unique_ptr<CSettingsEnum>& handle);
    // Every value of one section as "key[.n]=value" entries, each with its NUL, then one more NUL (and a further
    // one when there is no entry).
    bool EnumToBuffer(const CSettingsKey& section, CByteBuffer& buffer, int level);

    // The n-th comma-separated item (from 1); empty when there are fewer.
    static void GetListItem(const CCharString& text, int n, CCharString& item);
    // Pads the text with commas to n items and puts the item in place of the n-th.
    static void SetListItem(CCharString& text, int n, const CCharString& item);
    // Replaces each prefix...% macro by the value of the key named by its text (without the % signs) in the section;
    // true when anything was replaced. A value that brings back a macro is expanded a bounded number of times.
    bool ExpandMacros(CCharString& text, int section, const char* prefix);

    // The user settings file when one was given, else the install file.
    void GetSettingsFilePath(CPathName& path) const;
    // Deletes a file or an empty folder; with null, the per-user state file of the hives (false without one).
    bool DeletePath(const CPathName* path);
    // Writes the default of every integer and string key of the schema whose stored value is missing or invalid;
    // `count` is the number of missing exported keys.
    void ApplyDefaults(int& count);

    // The install and user settings files.
    void ImportInstallFiles(bool force);
    bool ImportIfInstallChanged(int64_t recordedTime, int64_t& newTime);
    static IniLines ReadIniLines(CDiskFile& file);
    static bool IniGetValue(const IniLines& lines, const char* section, const char* key, CCharString& value);
    void ImportIniLines(const IniLines& lines, int mode);
    // The rewrite and the export replace the file whole (ReplaceFileContents); false when it is left as it was.
    bool RewriteIniAfterImport(const IniLines& lines, const CPathName& path, int64_t time);
    bool ExportIni(const CPathName& path);
    void ReimportInstall();

    // The named colours stored here.
    CCustomColors& GetCustomColors() { return m_customColors; }
    // The resource library whose strings name the sections and keys.
    const CResourceModule* GetResources() const { return m_resources; }

private:
    // One section record of the schema, for lookups by id.
    struct SectionNode {
        int sectionId;
        uint32_t offset;
    };

    int SchemaWord(uint32_t offset, int index) const;
    static int RecordWords(int type);
    void IndexSchema();
    // The key's record offset and the check type that applies to it; false when the schema does not know the key.
    bool FindSchemaKey(int section, int key, uint32_t& record, int& checkType) const;
    bool IsSchemaSection(int section) const;
    // The defaults pass, then the import with force when exported keys were missing; the first time a stored value
    // is found missing after start-up, and not again.
    void RefreshDefaults();
    // The record's default: a string key's text is its string resource (false for id 0), any other key's is its
    // number.
    int SchemaDefaultInt(uint32_t record) const;
    bool SchemaDefaultText(uint32_t record, CCharString& text) const;
    // Whether the stamp {608, 611} at the level is present and not empty; `stamp` is then trimmed.
    bool ReadVersionStamp(CCharString& stamp, int level);
    // The export's lines: each section's header and its exported values that are stored. A value holding a line end
    // is left out, as the file could not hold it.
    IniLines ExportLines();
    bool ExportInstallCopy();
    void ReportUnwritable(const CPathName& path) const;
    // The file that stands for the install file: the user's copy, or the install file when that changed since.
    CPathName InstallFileToRead(int64_t& installTime) const;

    std::unique_ptr<CRegistryStore> m_registry;
    CMessageService* m_messages;
    const CResourceModule* m_resources;
    const CByteBuffer* m_schema;
    uint32_t m_schemaSize = 0;
    std::vector<SectionNode> m_sectionChains[16];
    CPathName m_installFile;
    CPathName m_userSettingsFile;
    CPathName m_installCopy;
    CPathName m_userStateFile;
    CCharString m_installationName;
    CCharString m_moveToIniDbaseName;
    CCharString m_serverStampName;
    bool m_defaultsRefreshed = false;
    CCustomColors m_customColors{this};
};
