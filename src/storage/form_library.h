#pragma once

#include "foundation/char_string.h"
#include "storage/form_library_api.h"

#include <cstdint>

class CMessageService;

// The binding of a form-processing library: it sends a form's fields and hands back the answer. A library that does
// not load, or lacks an entry, is reported (messages 4895 and 4927) through the message service it is given (shown at
// once without one) and leaves the binding empty; every call of an empty binding does nothing.
class CFormLibrary {
public:
    // The longest path taken.
    enum : int { MAX_PATH_TEXT = 260 };

    explicit CFormLibrary(CMessageService* messages) : m_messages(messages) {}
    ~CFormLibrary();
    CFormLibrary(const CFormLibrary&) = delete;
    CFormLibrary& operator=(const CFormLibrary&) = delete;

    // Loads the library at the path (cut to MAX_PATH_TEXT characters), freeing one loaded before; whether it loaded
    // with every entry.
    bool Load(const CCharString& path);
    bool IsLoaded() const { return m_library != nullptr; }

    // A new submission; 0 on failure, which is reported.
    intptr_t Open(const CCharString& method, const CCharString& action, const CCharString& extra);
    void AddField(intptr_t handle, const CCharString& name, const CCharString& value);
    // Sends the submission; true with its answer, else the failure is reported.
    bool GetAnswer(intptr_t handle, CCharString& answer);
    void Close(intptr_t handle);
    // Shows the failure of the submission (0: of the last open): a fault of the library itself as the library
    // messages, any other with its status and the library's text.
    void ReportError(intptr_t handle);

private:
    void Free();

    CMessageService* m_messages;
    CCharString m_path;
    void* m_library = nullptr;
    void* m_entries[FORM_LIBRARY_ENTRY_COUNT] = {};
};
