/*
 * Answers reads and writes of settings by putting a schema of defaults, ranges and checks in front
 * of a registry back end. Construction indexes the schema, creates the back end and then, inside
 * one batch, compares the version stamps, fills in defaults and imports the install files. Later
 * reads go to the back end and look up the schema by record offset, so the schema buffer must
 * outlive the store. The first read that finds a schema key unstored runs the defaults pass and
 * the import once more. List items are cut out of and put back into the whole value here, on top
 * of the back end's reads and writes.
 */
#include "foundation/settings_store.h"

#include "foundation/file_operations.h"
#include "foundation/format_string.h"
#include "foundation/number_format.h"
#include "foundation/resource_strings.h"
#include "foundation/setting_ids.h"
#include "foundation/text_functions.h"

namespace {

// Macro expansion stops after this many rounds, or once the text has grown past this size, so that a value that
// names its own macro (directly or through others) cannot expand without end.
constexpr int MAX_MACRO_ROUNDS = 16;
constexpr int MAX_EXPANDED_LENGTH = 1 << 16;

// Must match the array size of m_sectionChains. A section goes to chain id % 16, so id 608 falls
// in chain 0.
constexpr int CHAIN_COUNT = 16;

// Only CHECK_DIGITS can reject a text; types 2 to 4 reach this function as checked types and still
// accept everything.
bool PassesCheck(const CCharString& text, int checkType) {
    return checkType != CSettingsStore::CHECK_DIGITS || CCharString("0123456789").ConsistsOf(text.GetString());
}

// Check types 1 to 4 are checked; every other check type accepts any text.
bool IsCheckedType(int checkType) {
    return checkType >= 1 && checkType <= 4;
}

// A file of the user's settings folder.
CPathName InUserFolder(const CPathName& folder, const CCharString& name) {
    CCharString text = folder.GetOsText();
    // Trailing slashes are cut so that the join adds a single separator: "/a/b//" and "x" give
    // "/a/b/x". The length test also keeps an empty folder text from being indexed.
    while (text.GetLength() > 1 && text[text.GetLength() - 1] == '/')
        text = text.Left(text.GetLength() - 1);
    return CPathName::FromNative(text + "/" + name);
}

} // namespace

CSettingsStore::CSettingsStore(const CByteBuffer* schema, const CResourceModule* resources,
                               const CPathName& installFile, const CPathName& userSettingsFile,
                               const CCharString& registryRoot, const CCharString& versionText,
                               const SettingsHiveFiles& hives, CMessageService* messages)
    : m_messages(messages), m_resources(resources), m_schema(schema), m_installFile(installFile),
      m_userSettingsFile(userSettingsFile),
      m_installCopy(InUserFolder(hives.m_userFolder, installFile.GetFileName(false).GetOsText())),
      m_userStateFile(hives.m_userStateFile), m_installationName("Installation"),
      m_moveToIniDbaseName("MoveToIniDbase"), m_serverStampName("ServerINSTimeStamp") {
    // The index has to exist before the first lookup or defaults pass: until then m_schemaSize is
    // 0 and ApplyDefaults would visit no record.
    if (m_schema != nullptr)
        IndexSchema();
    m_registry =
        std::make_unique<CRegistryStore>(registryRoot, hives.m_machineFile.GetOsText(),
                                         InUserFolder(hives.m_userFolder, "settings.conf").GetOsText(), resources);

    // Start-up rewrites many values; the user file is written once at the end.
    m_registry->BeginBatch();
    const CSettingsKey stampKey(SECTION_SETUP, KEY_SETUP_PROGRAM_VERSION);
    bool refresh = false;
    CCharString stamp;
    // A missing or blank stamp is written and asks for a refresh. A stamp that differs from the
    // version text leads to a delete with an empty address at the user level instead, and the
    // per-user state file goes too.
    if (!ReadVersionStamp(stamp, SETTINGS_LEVEL_USER)) {
        m_registry->WriteValue(stampKey, versionText, SETTINGS_LEVEL_USER);
        refresh = true;
    } else if (stamp != versionText) {
        m_registry->Delete(CSettingsKey(), SETTINGS_LEVEL_USER);
        DeletePath(nullptr);
    }
    if (!ReadVersionStamp(stamp, SETTINGS_LEVEL_MACHINE)) {
        m_registry->WriteValue(stampKey, versionText, SETTINGS_LEVEL_MACHINE);
        refresh = true;
    } else if (stamp != versionText && m_registry->WriteValue(stampKey, versionText, SETTINGS_LEVEL_MACHINE)) {
        // Only a machine hive that takes the new stamp is cleared for: a read-only one would otherwise have the
        // user's settings cleared at every start.
        ReimportInstall();
    }
    // With a schema, the import is forced only when the defaults pass found an exported key
    // unstored. Without one there is no such count, so a refresh alone forces it.
    bool force = false;
    if (refresh && m_schema != nullptr) {
        int count = 0;
        ApplyDefaults(count);
        force = count > 0;
    } else if (refresh) {
        force = true;
    }
    ImportInstallFiles(force);
    m_registry->EndBatch();
}

// Judges the value in stages: nothing stored, then the check type, then the range. With a range of
// 1 to 10 and a default of 5, a stored "12" reads as 5, while the stored text stays as it is.
bool CSettingsStore::GetInt(int section, int key, int& value, int level) {
    CCharString text;
    const bool read = m_registry->ReadValue(CSettingsKey(section, key), text, level);
    uint32_t record = 0;
    int checkType = 0;
    const bool known = FindSchemaKey(section, key, record, checkType);
    // The schema cannot judge these cases, so a stored number goes out unchecked. When nothing is
    // stored and there is no schema, `value` keeps what the caller had in it.
    if (m_schema == nullptr || (read && !known)) {
        if (read)
            value = StringToDecimal(text.GetString());
        return read;
    }
    if (!read) {
        if (known) {
            // The refresh may change what is stored, yet this call still answers from the schema
            // record; an imported value shows only at a later read.
            RefreshDefaults();
            value = SchemaDefaultInt(record);
        } else {
            value = 0;
        }
        return true;
    }
    if (IsCheckedType(checkType) && !PassesCheck(text, checkType)) {
        value = SchemaDefaultInt(record);
        return true;
    }
    value = StringToDecimal(text.GetString());
    if (SchemaWord(record, 0) == SCHEMA_INT_KEY) {
        // Schema words are read as unsigned, and the cast brings back negative limits: 65535
        // becomes -1. A minimum above the maximum switches the range test off.
        const int minimum = static_cast<int16_t>(SchemaWord(record, 6));
        const int maximum = static_cast<int16_t>(SchemaWord(record, 7));
        if (minimum <= maximum && (value < minimum || value > maximum))
            value = SchemaDefaultInt(record);
    }
    return true;
}

bool CSettingsStore::GetString(int section, int key, CCharString& text, int level) {
    // Read into a separate string so that `text` stays untouched when the key is neither stored
    // nor known.
    CCharString stored;
    const bool read = m_registry->ReadValue(CSettingsKey(section, key), stored, level);
    uint32_t record = 0;
    int checkType = 0;
    const bool known = FindSchemaKey(section, key, record, checkType);
    if (read && (m_schema == nullptr || !known || !IsCheckedType(checkType) || PassesCheck(stored, checkType))) {
        text = stored;
        return true;
    }
    if (!known)
        return false;
    if (read) {
        // A stored value that fails its check is never returned; without a default text the caller gets false.
        text = stored;
    } else {
        RefreshDefaults();
    }
    return SchemaDefaultText(record, text);
}

bool CSettingsStore::SetInt(int section, int key, int value, int level) {
    return WriteValue(CSettingsKey(section, key), FormatString("%d", value), level);
}

bool CSettingsStore::SetString(int section, int key, const CCharString& text, int level) {
    return WriteValue(CSettingsKey(section, key), text, level);
}

bool CSettingsStore::ReadValue(const CSettingsKey& key, CCharString& text, int level) {
    // Items count from 1, so both 0 and WHOLE_VALUE address the full text. An item beyond the last
    // one reads as empty and still returns true; false means that the whole value is not stored.
    if (key.m_listItem < 1)
        return m_registry->ReadValue(key, text, level);
    CCharString whole;
    if (!m_registry->ReadValue(key, whole, level))
        return false;
    GetListItem(whole, key.m_listItem, text);
    return true;
}

bool CSettingsStore::WriteValue(const CSettingsKey& key, const CCharString& text, int level) {
    if (key.m_listItem < 1)
        return m_registry->WriteValue(key, text, level);
    CCharString whole;
    // The other items must survive the write, so the whole value is read first, from the user hive
    // and then the machine hive, whatever level is written. Changing one item at the user level
    // can therefore copy a machine list into the user hive.
    if (!m_registry->ReadValue(key, whole, SETTINGS_LEVEL_USER_MACHINE))
        whole.Empty();
    SetListItem(whole, key.m_listItem, text);
    return m_registry->WriteValue(key, whole, level);
}

// Hands out the limits just as the schema has them, including a minimum above the maximum, which
// GetInt takes as no range.
bool CSettingsStore::GetRange(int section, int key, int& minimum, int& maximum) {
    uint32_t record = 0;
    int checkType = 0;
    if (!FindSchemaKey(section, key, record, checkType) || SchemaWord(record, 0) != SCHEMA_INT_KEY)
        return false;
    minimum = static_cast<int16_t>(SchemaWord(record, 6));
    maximum = static_cast<int16_t>(SchemaWord(record, 7));
    return true;
}

bool CSettingsStore::DeleteKey(const CSettingsKey& key) {
    return m_registry->Delete(key, SETTINGS_LEVEL_USER);
}

std::unique_ptr<CSettingsEnum> CSettingsStore::BeginEnum(const CSettingsKey& key) {
    return m_registry->BeginEnum(key, SETTINGS_LEVEL_USER_MACHINE);
}

int CSettingsStore::EnumNext(CSettingsEnum* handle) {
    return m_registry->EnumNext(handle);
}

bool CSettingsStore::EnumGetValue(const CSettingsEnum* handle, CCharString& text) {
    return m_registry->EnumGetValue(handle, text);
}

bool CSettingsStore::EnumGetKey(const CSettingsEnum* handle, CSettingsKey& key) {
    return m_registry->EnumGetKey(handle, key);
}

void CSettingsStore::EndEnum(std::unique_ptr<CSettingsEnum>& handle) {
    m_registry->EndEnum(handle);
}

bool CSettingsStore::EnumToBuffer(const CSettingsKey& section, CByteBuffer& buffer, int level) {
    std::unique_ptr<CSettingsEnum> handle = m_registry->BeginEnum(section, level);
    // Only a section of the schema is worth a second try, because the defaults pass can create its
    // values. The retry searches the user and machine hives even if the caller asked for another
    // level.
    if (handle == nullptr && IsSchemaSection(section.m_sectionId)) {
        RefreshDefaults();
        handle = m_registry->BeginEnum(section, SETTINGS_LEVEL_USER_MACHINE);
    }
    if (handle == nullptr)
        return false;
    bool any = false;
    // Results up to ENUM_SECTION_INDEX are taken as entries of this section; a greater one ends
    // the loop.
    while (m_registry->EnumNext(handle.get()) <= CRegistryStore::ENUM_SECTION_INDEX) {
        CSettingsKey key;
        CCharString value;
        m_registry->EnumGetKey(handle.get(), key);
        m_registry->EnumGetValue(handle.get(), value);
        buffer.AppendSz((key.GetKeyNameWithIndex(m_resources) + "=" + value).GetString());
        any = true;
    }
    m_registry->EndEnum(handle);
    // A single entry a=1 gives its three characters and two NULs, and an empty section gives two
    // NULs, so both end in a double NUL.
    buffer.AppendByte(0);
    if (!any)
        buffer.AppendByte(0);
    return true;
}

void CSettingsStore::GetListItem(const CCharString& text, int n, CCharString& item) {
    int start = 0;
    // Each round moves `start` past one comma, and a failed search makes it negative and ends the
    // loop. For "a,b,c" and n = 2, `start` becomes 2 and the next comma is at 3, so the item is
    // "b".
    for (int i = 1; i < n && start >= 0; ++i) {
        start = text.Find(',', start);
        if (start >= 0)
            ++start;
    }
    // An n below 1 skips the loop with `start` at 0 and would give the first item without its own
    // test.
    if (start < 0 || n < 1) {
        item.Empty();
        return;
    }
    const int end = text.Find(',', start);
    item = end < 0 ? text.Mid(start) : text.Mid(start, end - start);
}

void CSettingsStore::SetListItem(CCharString& text, int n, const CCharString& item) {
    if (n < 1)
        return;
    // A text with k commas has k + 1 items, so even an empty text counts as one empty item.
    int items = 1;
    for (int i = 0; i < text.GetLength(); ++i)
        items += text[i] == ',' ? 1 : 0;
    for (; items < n; ++items)
        text += ',';
    int start = 0;
    // The padding ensures n - 1 commas, so the search cannot fail here. Setting item 3 of "a" to
    // "x" first pads to "a,,", then `start` reaches 3 and the result is "a,,x".
    for (int i = 1; i < n; ++i)
        start = text.Find(',', start) + 1;
    const int end = text.Find(',', start);
    // The item goes in unescaped, so it must not contain a comma: that would shift the numbers of
    // the items behind it.
    text = text.Left(start) + item + (end < 0 ? CCharString() : text.Mid(end));
}

bool CSettingsStore::ExpandMacros(CCharString& text, int section, const char* prefix) {
    if (SafeStrLen(prefix) == 0)
        return false;
    bool replaced = false;
    // The length is tested before a round, so the last replacement can take the text past the
    // limit. Macros left when either limit is reached stay in the text.
    for (int round = 0; round < MAX_MACRO_ROUNDS && text.GetLength() <= MAX_EXPANDED_LENGTH; ++round) {
        const int start = text.Find(prefix);
        const int end = start < 0 ? -1 : text.Find('%', start + 1);
        if (end < 0)
            break;
        CSettingsKey key(section, 0);
        // The prefix brings the opening sign with it. With the prefix "%A" and the text "x%AB%y",
        // `start` is 1 and `end` is 4, so the key name is "AB" and the macro replaced below is
        // "%AB%".
        key.SetKeyName(text.Mid(start + 1, end - start - 1));
        CCharString value;
        // A name that is not stored expands to nothing; leaving its macro in place would make the
        // next round find it again.
        if (!ReadValue(key, value, SETTINGS_LEVEL_USER_MACHINE))
            value.Empty();
        const CCharString macro = text.Mid(start, end - start + 1);
        text.Replace(macro.GetString(), value.GetString());
        replaced = true;
    }
    return replaced;
}

void CSettingsStore::GetSettingsFilePath(CPathName& path) const {
    path = m_userSettingsFile.IsEmpty() ? m_installFile : m_userSettingsFile;
}

bool CSettingsStore::DeletePath(const CPathName* path) {
    if (path != nullptr)
        return DeletePathItem(*path);
    return !m_userStateFile.IsEmpty() && DeletePathItem(m_userStateFile);
}

void CSettingsStore::ApplyDefaults(int& count) {
    count = 0;
    if (m_schema == nullptr)
        return;
    // At start-up this batch lies inside the constructor's, so the back end has to cope with
    // nested batches.
    m_registry->BeginBatch();
    // The records form a flat sequence, so the id, index and checks of the last section record are
    // carried forward to the keys that follow it.
    int sectionId = 0, sectionIndex = CSettingsKey::NO_INDEX, sectionCheck = 0, listCheck = 0;
    // The step cannot be 0, because IndexSchema ends m_schemaSize before the first record of
    // unknown type.
    for (uint32_t record = 0; record < m_schemaSize; record += 2 * RecordWords(SchemaWord(record, 0))) {
        const int type = SchemaWord(record, 0);
        if (type == SCHEMA_LIST_SECTION) {
            sectionId = SchemaWord(record, 1);
            sectionIndex = 0;
            // The list's check is kept apart because it stays in force through the indexed
            // sections that follow; a section without an index clears it.
            listCheck = SchemaWord(record, 3);
            sectionCheck = 0;
            continue;
        }
        if (type == SCHEMA_SECTION) {
            sectionId = SchemaWord(record, 1);
            sectionIndex = SchemaWord(record, 4);
            if (sectionIndex == SCHEMA_NO_INDEX) {
                sectionIndex = CSettingsKey::NO_INDEX;
                listCheck = 0;
            }
            sectionCheck = SchemaWord(record, 3);
            continue;
        }
        // The other key types are stepped over: they get no default here and do not add to the
        // count, exported or not.
        if (type != SCHEMA_INT_KEY && type != SCHEMA_STRING_KEY)
            continue;
        const int ownCheck = SchemaWord(record, 3);
        // The nearest nonzero check wins: with 0 for the key, 0 for its section and 1 for the
        // list, the value must pass check 1.
        const int checkType = ownCheck != 0 ? ownCheck : sectionCheck != 0 ? sectionCheck : listCheck;
        const int keyIndex = SchemaWord(record, 4) == SCHEMA_NO_INDEX ? CSettingsKey::NO_INDEX : SchemaWord(record, 4);
        const CSettingsKey key(sectionId, sectionIndex, SchemaWord(record, 1), keyIndex);
        CCharString text;
        const bool read = m_registry->ReadValue(key, text, SETTINGS_LEVEL_USER_MACHINE);
        const bool passes = !IsCheckedType(checkType) || PassesCheck(text, checkType);
        if (type == SCHEMA_INT_KEY) {
            const int value = StringToDecimal(text.GetString());
            const int fallback = static_cast<int16_t>(SchemaWord(record, 5));
            const int minimum = static_cast<int16_t>(SchemaWord(record, 6));
            const int maximum = static_cast<int16_t>(SchemaWord(record, 7));
            // The default is accepted even outside its own limits, as it would otherwise be
            // written again at each pass. Equal limits count as no range here, while GetInt does
            // apply them.
            const bool inRange = value == fallback || minimum >= maximum || (minimum <= value && value <= maximum);
            if (!read || !passes || !inRange)
                m_registry->WriteValue(key, FormatString("%d", fallback), SETTINGS_LEVEL_USER_MACHINE);
        } else if (!read || !passes) {
            CCharString fallback;
            // With a text id of 0 the fallback stays empty, and that empty text is what gets
            // written.
            SchemaDefaultText(record, fallback);
            m_registry->WriteValue(key, fallback, SETTINGS_LEVEL_USER_MACHINE);
        }
        // Only missing values count, not invalid ones that were just replaced, since the count
        // decides whether the import is forced.
        if (!read && (SchemaWord(record, 2) & SCHEMA_EXPORTED) != 0)
            ++count;
    }
    m_registry->EndBatch();
}

int CSettingsStore::SchemaWord(uint32_t offset, int index) const {
    const uint32_t at = offset + 2 * static_cast<uint32_t>(index);
    // A word beyond the buffer reads as 0, which as a record type is SCHEMA_END, so IndexSchema
    // can probe the type before it knows that a record is there.
    if (m_schema == nullptr || at + 2 > m_schema->GetLength())
        return 0;
    const unsigned char* bytes = m_schema->GetData() + at;
    // The low byte comes first: the bytes 0x0F 0x27 give 0x270F, which is 9999, the
    // SCHEMA_NO_INDEX mark.
    return bytes[0] | bytes[1] << 8;
}

// The lengths include the type word. A type without a length here gives 0 and ends the index, so
// the records from there on would be ignored.
int CSettingsStore::RecordWords(int type) {
    switch (type) {
    case SCHEMA_SECTION:
        return 5;
    case SCHEMA_LIST_SECTION:
    case SCHEMA_KEY:
    case SCHEMA_OTHER_KEY:
    case SCHEMA_STRING_KEY:
        return 6;
    case SCHEMA_INT_KEY:
        return 8;
    default:
        return 0;
    }
}

void CSettingsStore::IndexSchema() {
    uint32_t offset = 0;
    for (;;) {
        const int type = SchemaWord(offset, 0);
        const uint32_t bytes = 2 * static_cast<uint32_t>(RecordWords(type));
        // The table ends at a record type of 0, an id of 0, or a record that does not fit in the buffer.
        if (bytes == 0 || SchemaWord(offset, 1) == 0 || offset + bytes > m_schema->GetLength())
            break;
        if (type == SCHEMA_LIST_SECTION || type == SCHEMA_SECTION) {
            const int id = SchemaWord(offset, 1);
            // Nodes are added in table order; FindSchemaKey walks the chain backwards and depends
            // on that order to find the last one.
            m_sectionChains[id % CHAIN_COUNT].push_back({id, offset});
        }
        offset += bytes;
    }
    // This is the end of the last complete record and bounds the later walks, which do not test
    // the record types again.
    m_schemaSize = offset;
}

bool CSettingsStore::FindSchemaKey(int section, int key, uint32_t& record, int& checkType) const {
    // Indexed ids are above 0, and a negative one would also give a negative chain number.
    if (m_schema == nullptr || section <= 0 || key <= 0)
        return false;
    const std::vector<SectionNode>& chain = m_sectionChains[section % CHAIN_COUNT];
    // The last section record with the id is the one found.
    auto node = chain.rbegin();
    while (node != chain.rend() && node->sectionId != section)
        ++node;
    if (node == chain.rend())
        return false;
    // The section's check applies unless the key has its own; ApplyDefaults additionally falls
    // back on that of a list section before it. `checkType` is set as soon as the section is
    // found, even if the key is not, whereas `record` is set only on success.
    checkType = SchemaWord(node->offset, 3);
    // A key belongs to the section record above it, so the walk starts behind that record and
    // stops at the next section. Only ids are compared: of several keys with one id and different
    // indexes, the first is taken.
    for (uint32_t offset = node->offset + 2 * RecordWords(SchemaWord(node->offset, 0)); offset < m_schemaSize;
         offset += 2 * RecordWords(SchemaWord(offset, 0))) {
        const int type = SchemaWord(offset, 0);
        if (type == SCHEMA_LIST_SECTION || type == SCHEMA_SECTION)
            break;
        if (SchemaWord(offset, 1) == key) {
            if (SchemaWord(offset, 3) != 0)
                checkType = SchemaWord(offset, 3);
            record = offset;
            return true;
        }
    }
    return false;
}

bool CSettingsStore::IsSchemaSection(int section) const {
    if (m_schema == nullptr || section <= 0)
        return false;
    for (const SectionNode& node : m_sectionChains[section % CHAIN_COUNT]) {
        if (node.sectionId == section)
            return true;
    }
    return false;
}

void CSettingsStore::RefreshDefaults() {
    // Once per start: a settings folder that cannot be written would otherwise be rewritten in vain at every read.
    if (m_defaultsRefreshed)
        return;
    // Set before the work rather than after it, so that a read made during the pass or the import
    // cannot start another refresh.
    m_defaultsRefreshed = true;
    int count = 0;
    ApplyDefaults(count);
    ImportInstallFiles(count > 0);
}

int CSettingsStore::SchemaDefaultInt(uint32_t record) const {
    // A string key can be read as a number too: its word 5 is then a text id, so the default text
    // is loaded and converted instead of using the word itself.
    if (SchemaWord(record, 0) != SCHEMA_STRING_KEY)
        return static_cast<int16_t>(SchemaWord(record, 5));
    CCharString text;
    SchemaDefaultText(record, text);
    return StringToDecimal(text.GetString());
}

bool CSettingsStore::SchemaDefaultText(uint32_t record, CCharString& text) const {
    if (SchemaWord(record, 0) != SCHEMA_STRING_KEY) {
        text = FormatString("%d", static_cast<int>(static_cast<int16_t>(SchemaWord(record, 5))));
        return true;
    }
    const int id = SchemaWord(record, 5);
    // `text` is left alone here, and ApplyDefaults counts on that for its empty fallback.
    if (id == 0)
        return false;
    LoadResStringLong(m_resources, text, static_cast<unsigned>(id));
    return true;
}

bool CSettingsStore::ReadVersionStamp(CCharString& stamp, int level) {
    if (!m_registry->ReadValue(CSettingsKey(SECTION_SETUP, KEY_SETUP_PROGRAM_VERSION), stamp, level))
        return false;
    // Trimmed before the caller compares it, so that stray blanks do not pass for another version
    // and cost the user the stored settings. A stamp of blanks alone counts as missing.
    stamp.TrimLeft();
    stamp.TrimRight();
    return !stamp.IsEmpty();
}
