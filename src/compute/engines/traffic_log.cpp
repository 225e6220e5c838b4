/*
 * Appends text records to one log file and holds it near a byte cap by emptying it when the next
 * record would not fit. Append and Clear open and close the file themselves, so no handle outlives
 * a call. Records go in exactly as given, so a caller that wants a time puts the text of StampNow
 * in front. Failures in Append end in ReportFailure, whose flag lasts as long as the object.
 */
#include "compute/engines/traffic_log.h"

#include "foundation/app_services.h"
#include "foundation/disk_file.h"
#include "foundation/file_system.h"
#include "foundation/format_string.h"
#include "foundation/message_service.h"
#include "foundation/resource_strings.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"

#include <chrono>

namespace {

constexpr int kFileBuffer = 4096;
constexpr int64_t kMegabyte = 1024 * 1024;

} // namespace

CTrafficLog::CTrafficLog(const CPathName& path, int64_t capBytes, CMessageService* messages,
                         const CResourceModule* resources)
    : m_path(path), m_capBytes(capBytes), m_messages(messages), m_resources(resources) {}

CTrafficLog CTrafficLog::ForProgram(CSettingsStore* settings, CMessageService* messages, CAppServices* app) {
    CCharString name;
    LoadResString(ResourcesOf(app), name, IDS_TRAFFIC_LOG_FILE);
    int megabytes = 10;
    if (settings)
        settings->GetInt(SECTION_COMPUTATION, KEY_COMPUTATION_TRAFFIC_LOG_LIMIT, megabytes,
                         SETTINGS_LEVEL_USER_MACHINE);
    return CTrafficLog(CPathName(CPathName(AppFolder(app, CAppServices::FOLDER_SETTINGS)), CPathName(name)),
                       megabytes * kMegabyte, messages, ResourcesOf(app));
}

CCharString CTrafficLog::FormatStamp(const CTimeValue& time, int milliseconds) {
    CCharString date;
    time.Format(date, "%#c");
    return FormatString("%s.%03d  ", date.GetString(), milliseconds);
}

CCharString CTrafficLog::StampNow() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    // A count of 1234567 ms splits into 1234 s and a rest of 567, written as ".567"; the %03d of
    // FormatStamp keeps a rest of 7 as ".007".
    return FormatStamp(CTimeValue(milliseconds / 1000), static_cast<int>(milliseconds % 1000));
}

bool CTrafficLog::Append(const CCharString& record) {
    const bool exists = PathExists(m_path);
    // The create flag empties a file that is already there, so it is passed for a missing file
    // alone; otherwise an append would wipe the log.
    CDiskFile file(m_path, exists ? CDiskFile::OPEN_WRITE : CDiskFile::OPEN_WRITE | CDiskFile::OPEN_CREATE,
                   kFileBuffer);
    if (!file.IsOpen()) {
        ReportFailure();
        return false;
    }
    int status = CDiskFile::FILE_OK;
    if (record.GetLength() > 0) {
        // With a cap of 10485760 bytes, a file of 10485700 takes 60 more bytes but starts over for
        // 61. An empty file takes the record whatever its length, so one larger than the cap is
        // still written.
        if (file.GetSize() + record.GetLength() > m_capBytes && file.GetSize() > 0) {
            // Starting over: the file is emptied and says why.
            status = file.Truncate(0) ? CDiskFile::FILE_OK : CDiskFile::FILE_WRITE_FAILED;
            CCharString note;
            LoadResString(m_resources, note, IDS_TRAFFIC_LOG_RESTARTED);
            note += "\n";
            if (status == CDiskFile::FILE_OK)
                status = file.Write(note);
        } else {
            status = file.Seek(file.GetSize());
        }
        if (status == CDiskFile::FILE_OK)
            status = file.Write(record);
    }
    // The file is closed even after a failed write, and a failing close makes the append fail too.
    const int closed = file.Close();
    if (status != CDiskFile::FILE_OK || closed != CDiskFile::FILE_OK) {
        ReportFailure();
        return false;
    }
    return true;
}

bool CTrafficLog::Clear() {
    // Creating the file anew empties it.
    CDiskFile file(m_path, CDiskFile::OPEN_WRITE | CDiskFile::OPEN_CREATE, kFileBuffer);
    // A failure here goes to the caller alone; ReportFailure is not called and its flag stays as
    // it was.
    return file.IsOpen() && file.Close() == CDiskFile::FILE_OK;
}

void CTrafficLog::ReportFailure() {
    if (m_failureReported)
        return;
    m_failureReported = true;
    ShowMessage(m_messages, MSG_WARNING, MSG_TRAFFIC_LOG_FAILED, m_path.GetOsText().GetString());
}
