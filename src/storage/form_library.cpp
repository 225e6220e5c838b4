/*
 * Loads a form library at run time and passes submissions to it through a table of entry
 * addresses. Each call picks its entry by a fixed index, so the indexes have to follow the order
 * of FORM_LIBRARY_ENTRY_NAMES. A submission runs Open, AddField for its fields, GetAnswer, then
 * Close. Its handle belongs to the loaded library and means nothing after another Load.
 */
#include "storage/form_library.h"

#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"

#include <dlfcn.h>

namespace {

const char* TextOr(const char* text) {
    return text ? text : "";
}

} // namespace

CFormLibrary::~CFormLibrary() {
    Free();
}

// Clearing the handle and the entries makes a second call harmless and keeps addresses of unloaded
// code from being called.
void CFormLibrary::Free() {
    if (m_library)
        dlclose(m_library);
    m_library = nullptr;
    for (void*& entry : m_entries)
        entry = nullptr;
}

bool CFormLibrary::Load(const CCharString& path) {
    Free();
    m_path = path.Left(MAX_PATH_TEXT);
    // RTLD_NOW makes a library with unresolved functions fail here and not in the middle of a
    // submission; RTLD_LOCAL keeps its symbols from serving libraries loaded later.
    m_library = dlopen(m_path.GetString(), RTLD_NOW | RTLD_LOCAL);
    if (!m_library) {
        ShowMessage(m_messages, MSG_WARNING, MSG_LIBRARY_NOT_LOADED, m_path.GetString());
        return false;
    }
    static const char* const names[FORM_LIBRARY_ENTRY_COUNT] = FORM_LIBRARY_ENTRY_NAMES;
    for (int entry = 0; entry < FORM_LIBRARY_ENTRY_COUNT; ++entry) {
        m_entries[entry] = dlsym(m_library, names[entry]);
        if (!m_entries[entry]) {
            ShowMessage(m_messages, MSG_WARNING, MSG_LIBRARY_INCOMPLETE, m_path.GetString());
            // One missing entry drops the whole library, so IsLoaded is enough of a test before
            // any entry is called.
            Free();
            return false;
        }
    }
    return true;
}

intptr_t CFormLibrary::Open(const CCharString& method, const CCharString& action, const CCharString& extra) {
    if (!IsLoaded())
        return 0;
    const intptr_t handle =
        reinterpret_cast<FormOpenEntry>(m_entries[0])(method.GetString(), action.GetString(), extra.GetString());
    if (!handle)
        ReportError(0);
    return handle;
}

void CFormLibrary::AddField(intptr_t handle, const CCharString& name, const CCharString& value) {
    if (IsLoaded())
        reinterpret_cast<FormAddFieldEntry>(m_entries[1])(handle, name.GetString(), value.GetString());
}

bool CFormLibrary::GetAnswer(intptr_t handle, CCharString& answer) {
    if (!IsLoaded())
        return false;
    // The answer has to be asked for before the status, because this call is what sends the
    // submission.
    answer = TextOr(reinterpret_cast<FormAnswerEntry>(m_entries[2])(handle));
    if (reinterpret_cast<FormStatusEntry>(m_entries[3])(handle) == FORM_STATUS_OK)
        return true;
    ReportError(handle);
    return false;
}

// A failed GetAnswer does not free the submission, so the caller closes the handle in that case
// too.
void CFormLibrary::Close(intptr_t handle) {
    if (IsLoaded())
        reinterpret_cast<FormCloseEntry>(m_entries[5])(handle);
}

void CFormLibrary::ReportError(intptr_t handle) {
    if (!IsLoaded())
        return;
    const int32_t status = reinterpret_cast<FormStatusEntry>(m_entries[3])(handle);
    // Fetched after the status because the library's text lasts only until the next call on the
    // handle.
    const char* text = TextOr(reinterpret_cast<FormErrorTextEntry>(m_entries[4])(handle));
    // Only a failure is reported: a status outside the library's own numbers still is one.
    switch (status) {
    case FORM_STATUS_MISUSED:
        ShowMessage(m_messages, MSG_WARNING, MSG_LIBRARY_INCOMPLETE, text);
        break;
    case FORM_STATUS_NOT_STARTED:
        ShowMessage(m_messages, MSG_WARNING, MSG_LIBRARY_NOT_LOADED, text);
        break;
    default:
        ShowMessage(m_messages, MSG_WARNING, MSG_SUBMISSION_FAILED, static_cast<int>(status), text);
        break;
    }
}
