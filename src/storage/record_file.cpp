/*
 * Keeps the path and open state of a record file, and checks that the file exists before it
 * reports success.
 */
#include "storage/record_file.h"

#include "foundation/file_system.h"

bool CRecordFile::Open(const CPathName& path, int access, int kind, bool typed) {
    m_path = path;
    m_access = access;
    m_kind = kind;
    m_created = kind == KIND_CREATE;
    bool opened = false;
    // A file that already exists is opened as it is; Create runs only for a missing one.
    if (kind == KIND_CREATE)
        opened = PathExists(path) || Create(path, access, kind, typed);
    else if (kind == KIND_EXISTING)
        opened = PathExists(path);
    if (!opened)
        m_path.Empty();
    return opened;
}

void CRecordFile::Close() {
    m_path.Empty();
    m_access = 0;
    m_kind = 0;
    m_created = false;
}

bool CRecordFile::SaveAs(const CPathName& path, int access, int kind, bool /*typed*/) {
    // Tested first, so a failure leaves the old path in place.
    if (!PathExists(path))
        return false;
    m_path = path;
    m_access = access;
    m_kind = kind;
    return true;
}
