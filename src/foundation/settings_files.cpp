// The install settings file and the user settings file: sectioned text files of "key=value" lines that are imported
// into the settings, marked as imported, and written afresh from the settings when they are missing.
//
// The install file beside the program is read only here. What would be written back into it goes into the user's
// copy (the same name in the user's settings folder), which stands in for the install file for as long as the
// install file keeps the time recorded in the copy's "ServerINSTimeStamp".

#include "foundation/atomic_file.h"
#include "foundation/disk_file.h"
#include "foundation/file_operations.h"
#include "foundation/file_system.h"
#include "foundation/format_string.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/number_format.h"
#include "foundation/profile_file.h"
#include "foundation/resource_strings.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int FILE_BUFFER = 4096;
constexpr int OPEN_READ = CDiskFile::OPEN_READ;

// Blank: no byte above the space, bytes 128-255 counting as not above it.
bool IsBlankLine(const CCharString& line) {
    for (int i = 0; i < line.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c > 32 && c < 128)
            return false;
    }
    return true;
}

bool StartsWith(const CCharString& line, const CCharString& prefix) {
    return std::strncmp(line.GetString(), prefix.GetString(), prefix.GetLength()) == 0;
}

// A ".n" suffix: the number after the dot, up to the end of the text.
int IndexAfterDot(const CCharString& text, int dot) {
    return StringToDecimal(text.Mid(dot + 1).GetString());
}

int64_t ParseTime(const CCharString& text) {
    return std::strtoll(text.GetString(), nullptr, 10);
}

} // namespace

void CSettingsStore::ImportInstallFiles(bool force) {
    const bool userFile = !m_userSettingsFile.IsEmpty();
    int64_t installTime = -1;
    const CPathName readPath = userFile ? m_userSettingsFile : InstallFileToRead(installTime);
    const CPathName writePath = userFile ? m_userSettingsFile : m_installCopy;
    if (!userFile)
        MakeFolderPath(m_installCopy.GetFolder());
    m_registry->BeginBatch();
    if (!PathExists(readPath)) {
        if (!(userFile ? ExportIni(writePath) : ExportInstallCopy()))
            ReportUnwritable(writePath);
        m_registry->EndBatch();
        return;
    }
    CDiskFile file(readPath, OPEN_READ, FILE_BUFFER);
    if (!file.IsOpen()) {
        // A file that exists but cannot be read may hold the only copy of its settings: it is never replaced.
        ShowMessage(m_messages, MSG_WARNING, MSG_SETTINGS_FILE_UNREADABLE, readPath.GetOsText().GetString());
        m_registry->EndBatch();
        return;
    }
    const IniLines lines = ReadIniLines(file);
    int rewrite = 0;
    int64_t newTime = userFile ? -1 : installTime;
    if (userFile && !m_installFile.IsEmpty() && PathExists(m_installFile)) {
        CCharString stamp;
        const int64_t recorded =
            IniGetValue(lines, m_installationName.GetString(), m_serverStampName.GetString(), stamp) ? ParseTime(stamp)
                                                                                                     : 0;
        int64_t changed = -1;
        if (ImportIfInstallChanged(recorded, changed)) {
            rewrite = 2;
            newTime = changed;
        }
    }
    CCharString modeText;
    const bool hasMode = IniGetValue(lines, m_installationName.GetString(), m_moveToIniDbaseName.GetString(), modeText);
    const int mode = force || !hasMode ? IMPORT_OVERWRITE : StringToDecimal(modeText.GetString());
    if (mode != IMPORT_NOTHING) {
        ImportIniLines(lines, mode);
        ++rewrite;
    }
    file.Close();
    if (rewrite != 0 && !RewriteIniAfterImport(lines, writePath, newTime))
        ReportUnwritable(writePath);
    m_registry->EndBatch();
}

bool CSettingsStore::ImportIfInstallChanged(int64_t recordedTime, int64_t& newTime) {
    CDiskFile file(m_installFile, OPEN_READ, FILE_BUFFER);
    if (!file.IsOpen())
        return false;
    const int64_t time = file.GetTime().GetSeconds();
    if (recordedTime != 0 && recordedTime == time)
        return false;
    ImportIniLines(ReadIniLines(file), IMPORT_ADD_MISSING);
    newTime = time;
    return true;
}

CSettingsStore::IniLines CSettingsStore::ReadIniLines(CDiskFile& file) {
    IniLines lines;
    CCharString line;
    while (file.ReadLine(line) == CDiskFile::FILE_OK) {
        if (!IsBlankLine(line))
            lines.push_back(line);
    }
    return lines;
}

bool CSettingsStore::IniGetValue(const IniLines& lines, const char* section, const char* key, CCharString& value) {
    const CCharString sectionName(section), keyName(key);
    bool inside = false;
    for (const CCharString& line : lines) {
        if (line[0] == '[') {
            inside = line.Find(section) == 1;
            continue;
        }
        if (!inside || line[0] == ';' || !StartsWith(line, keyName))
            continue;
        const int equals = line.Find('=', keyName.GetLength());
        if (equals >= 0) {
            value = line.Mid(equals + 1);
            return true;
        }
    }
    return false;
}

void CSettingsStore::ImportIniLines(const IniLines& lines, int mode) {
    m_registry->BeginBatch();
    CCharString section;
    int sectionIndex = CSettingsKey::NO_INDEX;
    for (const CCharString& line : lines) {
        if (line[0] == '[') {
            const int close = line.Find(']', 1);
            if (close < 0)
                continue;
            section = line.Mid(1, close - 1);
            const int dot = section.Find('.');
            sectionIndex = dot < 0 ? CSettingsKey::NO_INDEX : IndexAfterDot(section, dot);
            if (dot >= 0)
                section = section.Left(dot);
            continue;
        }
        const int equals = line.Find('=', 1);
        if (line[0] == ';' || equals < 0 || section.IsEmpty())
            continue;
        CCharString name = line.Left(equals);
        const int dot = name.Find('.');
        const int keyIndex = dot < 0 ? CSettingsKey::NO_INDEX : IndexAfterDot(name, dot);
        if (dot >= 0)
            name = name.Left(dot);
        // Trailing control characters go, the line end among them; bytes 128-255 are text and stay.
        int end = line.GetLength();
        while (end > equals + 1 && static_cast<unsigned char>(line[end - 1]) < 32)
            --end;
        const CCharString value = line.Mid(equals + 1, end - equals - 1);

        CSettingsKey key(0, sectionIndex, 0, keyIndex);
        key.SetSectionName(section);
        key.SetKeyName(name);
        CCharString stored;
        if (mode == IMPORT_OVERWRITE || !m_registry->ReadValue(key, stored, SETTINGS_LEVEL_USER_MACHINE))
            m_registry->WriteValue(key, value, SETTINGS_LEVEL_USER_MACHINE);
    }
    m_registry->EndBatch();
}

bool CSettingsStore::RewriteIniAfterImport(const IniLines& lines, const CPathName& path, int64_t time) {
    std::string text;
    // A copied line that ends the file without a line end gets one, so that no later line is joined to it.
    const auto copyLine = [&](const CCharString& line) {
        if (line.IsEmpty())
            return;
        text += line.GetString();
        const char last = line[line.GetLength() - 1];
        if (last != '\n' && last != '\r')
            text += "\r\n";
    };
    const CCharString header = "[" + m_installationName;
    size_t blockStart = lines.size(), blockEnd = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (StartsWith(lines[i], header)) {
            blockStart = i;
            break;
        }
    }
    if (blockStart < lines.size()) {
        copyLine(lines[blockStart]);
        CSettingsKey key;
        key.SetSectionName(m_installationName);
        key.SetKeyName(m_moveToIniDbaseName);
        text += (m_moveToIniDbaseName + "=0\r\n").GetString();
        m_registry->WriteValue(key, "0", SETTINGS_LEVEL_USER);
        if (time != -1) {
            const CCharString stamp = FormatString("%lld", static_cast<long long>(time));
            text += (m_serverStampName + "=" + stamp + "\r\n").GetString();
            key.SetKeyName(m_serverStampName);
            m_registry->WriteValue(key, stamp, SETTINGS_LEVEL_USER);
        }
        for (blockEnd = blockStart + 1; blockEnd < lines.size() && lines[blockEnd][0] != '['; ++blockEnd) {
            const CCharString& line = lines[blockEnd];
            if (!StartsWith(line, m_moveToIniDbaseName) && (time == -1 || !StartsWith(line, m_serverStampName)))
                copyLine(line);
        }
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i >= blockStart && i < blockEnd)
            continue;
        if (lines[i][0] == '[')
            text += "\r\n";
        copyLine(lines[i]);
    }
    return ReplaceFileContents(path.GetOsText(), text.data(), text.size(), 0666);
}

// The export's lines are what a rewrite of a file without an "Installation" block writes: an empty line before each
// section header.
bool CSettingsStore::ExportIni(const CPathName& path) {
    return RewriteIniAfterImport(ExportLines(), path, -1);
}

CSettingsStore::IniLines CSettingsStore::ExportLines() {
    IniLines lines;
    int sectionId = 0;
    bool headerPending = false;
    for (uint32_t record = 0; record < m_schemaSize; record += 2 * RecordWords(SchemaWord(record, 0))) {
        const int type = SchemaWord(record, 0);
        if (type == SCHEMA_SECTION) {
            sectionId = SchemaWord(record, 1);
            headerPending = true;
            continue;
        }
        if ((type != SCHEMA_INT_KEY && type != SCHEMA_STRING_KEY) || (SchemaWord(record, 2) & SCHEMA_EXPORTED) == 0)
            continue;
        if (headerPending) {
            lines.push_back("[" + ResString(m_resources, static_cast<unsigned>(sectionId)) + "]\r\n");
            headerPending = false;
        }
        const int index = SchemaWord(record, 4);
        const CSettingsKey key(sectionId, CSettingsKey::NO_INDEX, SchemaWord(record, 1),
                               index == SCHEMA_NO_INDEX ? CSettingsKey::NO_INDEX : index);
        CCharString value;
        if (m_registry->ReadValue(key, value, SETTINGS_LEVEL_USER_MACHINE) && !HoldsLineEnd(value))
            lines.push_back(key.GetKeyNameWithIndex(m_resources) + "=" + value + "\r\n");
    }
    return lines;
}

void CSettingsStore::ReimportInstall() {
    m_registry->BeginBatch();
    m_registry->Delete(CSettingsKey(), SETTINGS_LEVEL_USER);
    int count = 0;
    ApplyDefaults(count);
    ImportInstallFiles(true);
    m_registry->EndBatch();
}

// Without an install file, its copy is written from the settings and then marked as imported, the way a rewrite
// after an import leaves an install file; otherwise these values would come back over the user's later choices at
// every start.
bool CSettingsStore::ExportInstallCopy() {
    IniLines lines{"[" + m_installationName + "]\r\n"};
    for (const CCharString& line : ExportLines())
        lines.push_back(line);
    return RewriteIniAfterImport(lines, m_installCopy, -1);
}

void CSettingsStore::ReportUnwritable(const CPathName& path) const {
    ShowMessage(m_messages, MSG_WARNING, MSG_SETTINGS_FILE_UNWRITABLE, path.GetOsText().GetString());
}

CPathName CSettingsStore::InstallFileToRead(int64_t& installTime) const {
    installTime = -1;
    const int64_t time = PathExists(m_installFile) ? GetFileTimeOf(m_installFile).GetSeconds() : -1;
    if (PathExists(m_installCopy)) {
        if (time < 0)
            return m_installCopy;
        CDiskFile copy(m_installCopy, OPEN_READ, FILE_BUFFER);
        CCharString stamp;
        // A copy that cannot be read is what the import reports (and leaves alone).
        if (!copy.IsOpen() ||
            (IniGetValue(ReadIniLines(copy), m_installationName.GetString(), m_serverStampName.GetString(), stamp) &&
             ParseTime(stamp) == time))
            return m_installCopy;
    }
    if (time < 0)
        return m_installCopy;
    installTime = time;
    return m_installFile;
}
