/*
 * Looks after an open document between saves: one method puts its changes into the store without
 * writing its own file, the other warns when the work file's volume runs low. Neither reports a
 * result to its caller.
 */
#include "app/program_messages.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "foundation/file_system.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/file_name_bytes.h"
#include "storage/doc_content.h"

#include <QStorageInfo>

void CTesvikDoc::AutoSave() {
    const CPathName path = GetPathName();
    if (path.IsEmpty())
        return;
    // The framework's flag follows the content, as the Save command's state does.
    if (!IsReadOnly() && IsContentModified())
        SetModifiedFlag(true);
    // CanSave looks at the framework's flag, so it had to be updated first. A missing file does
    // not stop the store from being written, a read-only one does.
    if (!CanSave() || (PathExists(path, AppUrlFileHook()) && !GetFileAttrFlag(path, 0)))
        return;
    // A store-only save answers false whenever it wrote: the document stays modified, its file untouched.
    WriteDocument(path, g_App && g_App->GetSaveOption(), CDocContent::SAVE_STORE_ONLY);
}

void CTesvikDoc::CheckDiskSpace() {
    if (!g_App || !g_App->IsLowSpaceWarningOn() || m_strWorkFile.IsEmpty())
        return;
    const QStorageInfo storage(FileNameString(CPathName::FromNative(m_strWorkFile).GetFolder().GetOsText()));
    if (!storage.isValid())
        return;
    const int64_t freeKb = storage.bytesAvailable() / 1024;
    if (freeKb >= LOW_SPACE_KB)
        return;
    const CCharString root = FileNameText(storage.rootPath());
    const int answer =
        ShowMessage(MSG_YESNO_WARN, MSG_LOW_DISK_SPACE, root.GetString(), static_cast<long long>(freeKb));
    // The same switch as in ReadDocument: any answer but yes silences both places.
    g_App->SetLowSpaceWarning(answer == ANSWER_YES);
}
