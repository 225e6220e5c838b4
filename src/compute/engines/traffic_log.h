#pragma once

#include "foundation/char_string.h"
#include "foundation/path_name.h"
#include "foundation/time_value.h"

#include <cstdint>

class CAppServices;
class CMessageService;
class CResourceModule;
class CSettingsStore;

// The engine traffic log: a text file that each record is appended to, the file opened and closed around every
// record. It is capped: a record that would take the file past the cap starts the file over with a note. The first
// write that fails is reported once, through the service given; later failures are not repeated. The note is a string
// of the resource library given.
class CTrafficLog {
public:
    CTrafficLog(const CPathName& path, int64_t capBytes, CMessageService* messages, const CResourceModule* resources);

    // The log of the program: string 4429 in the application's settings folder, capped by setting {797,4437}
    // (megabytes) of the store (10 without one); its failure is reported through the service.
    static CTrafficLog ForProgram(CSettingsStore* settings, CMessageService* messages, CAppServices* app);
    // The time-stamp of a record: the long local date and time, the milliseconds, two blanks.
    static CCharString FormatStamp(const CTimeValue& time, int milliseconds);
    static CCharString StampNow();

    // Appends the record's bytes; an empty record only creates the file when it is missing. False when the file
    // could not be written.
    bool Append(const CCharString& record);
    // Empties the file, making it when missing; false when it could not be written.
    bool Clear();
    const CPathName& GetPath() const { return m_path; }

private:
    void ReportFailure();

    CPathName m_path;
    int64_t m_capBytes;
    CMessageService* m_messages;
    const CResourceModule* m_resources;
    bool m_failureReported = false;
};
