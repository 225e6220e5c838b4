/*
 * Wraps Qt's file dialog so that a chosen name must pass OnFileNameOK() before the dialog ends.
 * The same check sits in accept(), which keeps the dialog open, and in DoModal(), which shows it
 * again. Paths and texts are converted between the program's strings and Qt's at this border.
 */
#include "dialogs/shell/app_file_dlg.h"

#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/resource_strings.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "platform/code_pages/file_name_bytes.h"
#include "platform/file_dialogs/file_dialogs.h"
#include "platform/modal/modal_seam.h"

#include <QFileInfo>

CAppFileDlg::CAppFileDlg(bool open, const CCharString& defaultExtension, const CCharString& folder,
                         const CCharString& filterText, CMessageService* messages, QWidget* parent)
    : QFileDialog(parent), m_forbidden(STRING_FILE_NAME_FORBIDDEN), m_messages(messages) {
    setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Kept as a member because SelectFilter() and GetFilterIndex() translate between a position in
    // this list and the filter text Qt works with.
    m_filters = QtFileFilters(filterText);
    setNameFilters(m_filters);
    // An empty extension or folder is not passed on, so Qt's own default stays in force.
    if (!defaultExtension.IsEmpty())
        setDefaultSuffix(FromAnsi(defaultExtension));
    if (!folder.IsEmpty())
        setDirectory(FileNameString(folder));
}

const CResourceModule* CAppFileDlg::GetResources() const {
    return m_messages ? m_messages->GetResources() : nullptr;
}

void CAppFileDlg::SetTitle(unsigned stringId) {
    const CCharString title = ResString(GetResources(), stringId);
    if (!title.IsEmpty())
        setWindowTitle(FromAnsi(title));
}

void CAppFileDlg::SelectFilter(int index) {
    // An index outside the list is ignored and the current filter stays.
    if (index >= 0 && index < m_filters.size())
        selectNameFilter(m_filters[index]);
}

int CAppFileDlg::DoModal() {
    for (;;) {
        const int result = RunModal(*this);
        // A name that passed accept() is checked again here, so an override of OnFileNameOK() must
        // tolerate running twice for one choice. Cancelling returns without a check.
        if (result != QDialog::Accepted || OnFileNameOK())
            return result;
    }
}

void CAppFileDlg::accept() {
    if (OnFileNameOK())
        QFileDialog::accept();
}

CCharString CAppFileDlg::GetPathName() const {
    const QStringList files = selectedFiles();
    return files.isEmpty() ? CCharString() : FileNameText(files.front());
}

int CAppFileDlg::GetFilterIndex() const {
    return static_cast<int>(m_filters.indexOf(selectedNameFilter()));
}

CCharString CAppFileDlg::GetFolder() const {
    const QStringList files = selectedFiles();
    return files.isEmpty() ? CCharString() : FileNameText(QFileInfo(files.front()).absolutePath());
}

void CAppFileDlg::Choose(const CCharString& path, int filter) {
    SelectFilter(filter);
    selectFile(FileNameString(path));
}

bool CAppFileDlg::OnFileNameOK() {
    const CCharString path = GetPathName();
    if (!HasForbiddenCharacter(GetResources(), path, m_forbidden))
        return true;
    ShowMessage(m_messages, MSG_INFO, MSG_INVALID_ENTRY, path.GetString());
    return false;
}

bool CAppFileDlg::HasForbiddenCharacter(const CResourceModule* resources, const CCharString& path, unsigned stringId) {
    CCharString forbidden = ResString(resources, stringId);
    // A missing or empty string falls back to the standard one; if that is empty too, the loop
    // below finds nothing and no name is refused.
    if (forbidden.IsEmpty())
        forbidden = ResString(resources, STRING_FILE_NAME_FORBIDDEN);
    // Only the part after the last slash is searched: with ":" forbidden, "/a:b/c.tex" passes
    // because just "c.tex" is looked at. A path without a slash is searched whole.
    const int slash = path.ReverseFind('/');
    const CCharString name = slash >= 0 ? path.Mid(slash + 1) : path;
    for (int i = 0; i < forbidden.GetLength(); ++i) {
        if (name.Find(forbidden[i]) >= 0)
            return true;
    }
    return false;
}
