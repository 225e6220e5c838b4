#pragma once

#include "foundation/char_string.h"
#include "foundation/path_name.h"

class CByteBuffer;

// The operations of a record file, each with a neutral default: false, 0 or nothing. Only opening, saving under a
// new path and closing do something here: they keep the path, the access and the open kind.
class CRecordFile {
public:
    // Open kinds.
    enum : int { KIND_EXISTING = 1, KIND_CREATE = 2 };

    CRecordFile() = default;
    CRecordFile(const CRecordFile&) = delete;
    CRecordFile& operator=(const CRecordFile&) = delete;
    virtual ~CRecordFile() = default;

    // Keeps the path, access and kind. KIND_CREATE creates a missing file through Create; KIND_EXISTING needs the
    // file to exist; other kinds fail. A failure forgets the path.
    virtual bool Open(const CPathName& path, int access, int kind, bool typed);
    // Forgets the path and the open state.
    virtual void Close();
    // Whether the file on disk is now complete, so that a plain copy of it is a valid record file.
    virtual bool Flush() { return false; }
    // Keeps the new path when the file exists there.
    virtual bool SaveAs(const CPathName& path, int access, int kind, bool typed);
    virtual bool CommitHeader(int /*value*/) { return false; }
    virtual bool RestoreHeader(int /*value*/) { return false; }
    virtual bool IsWritable() const { return false; }
    virtual bool IsOpen() const { return false; }
    virtual bool IsModified() const { return false; }
    virtual void SetModified() {}
    virtual bool ClearModified() { return true; }
    virtual bool HasRoomForTables(unsigned /*count*/) { return false; }
    virtual int FindTable(const CCharString& /*name*/) { return 0; }
    virtual int CreateTable(const CCharString& /*name*/) { return 0; }
    virtual bool ReleaseTable(const CCharString& /*name*/) { return false; }
    virtual bool DropTable(const CCharString& /*name*/, int /*number*/) { return false; }
    virtual bool ClearTable(int /*number*/) { return false; }
    virtual int FirstTablePosition() { return 0; }
    virtual bool NextTable(int& /*position*/, int& /*number*/, CCharString& /*name*/) { return false; }
    virtual int GetRecordCount(int /*keyNumber*/) { return 0; }
    virtual bool DeleteTyped(int /*type*/, int /*index*/) { return false; }
    virtual bool WriteTyped(const CByteBuffer& /*buffer*/, int /*type*/, int /*index*/) { return false; }
    virtual bool ReadTyped(CByteBuffer& /*buffer*/, int /*type*/, int /*index*/) { return false; }
    virtual bool Create(const CPathName& /*path*/, int /*access*/, int /*kind*/, bool /*typed*/) { return false; }

    const CPathName& GetPath() const { return m_path; }

protected:
    CPathName m_path;
    int m_access = 0;
    int m_kind = 0;
    // Set when the file was opened with KIND_CREATE.
    bool m_created = false;
};
