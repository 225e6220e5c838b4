#include "dialogs/controls/style_file_write.h"

#include "app/program_messages.h"
#include "dialogs/shell/read_only_choice_dlg.h"
#include "foundation/file_operations.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/path_name.h"
#include "foundation/string_ids.h"
#include "storage/style_file_access.h"

#include <QWidget>

StyleFileWrite PrepareStyleFileWrite(QWidget* owner, const CPathName& path, int questionType) {
    const CCharString text = path.GetOsText();
    switch (CheckStyleFileAccess(path)) {
    case STYLE_FILE_WRITABLE:
        return STYLE_WRITE_GO;
    case STYLE_FILE_MISSING:
        ShowMessageFor(owner, MSG_INFO, MSG_STYLE_FILE_NOT_FOUND, text.GetString());
        return STYLE_WRITE_STOP;
    case STYLE_FILE_FOLDER_LOCKED:
        ShowMessageFor(owner, MSG_INFO, MSG_STYLE_FOLDER_LOCKED, path.GetFileName(false).GetOsText().GetString(),
                       path.GetFolder().GetOsText().GetString());
        return STYLE_WRITE_STOP;
    case STYLE_FILE_READ_ONLY:
        break;
    }
    const int answer = ShowMessageFor(owner, questionType, MSG_FILE_READ_ONLY, text.GetString());
    // The caller's message type decides the buttons, so both OK and Yes count as consent.
    if (answer != ANSWER_OK && answer != ANSWER_YES)
        return STYLE_WRITE_STOP;
    CReadOnlyChoiceDlg choice(owner);
    const int chosen = choice.AskChoice();
    // A choice of 0 stops before SetFileAttrs is reached.
    if (chosen == 0 || !SetFileAttrs(path, FILE_ATTR_WRITABLE))
        return STYLE_WRITE_STOP;
    return chosen == CReadOnlyChoiceDlg::CHOICE_KEEP_READ_ONLY ? STYLE_WRITE_GO_RESTORE : STYLE_WRITE_GO;
}

void RestoreStyleFileReadOnly(const CPathName& path) {
    // Attributes without FILE_ATTR_WRITABLE make the file read-only.
    SetFileAttrs(path, 0);
}
