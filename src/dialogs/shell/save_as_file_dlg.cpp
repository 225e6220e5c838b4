/*
 * Sets up a file dialog for saving from a list of types and keeps the typed name's extension in
 * step with the chosen type. The types become the base dialog's filter text and, in the same
 * order, the stored extensions, so one index from 0 serves both. On OK the base class judges the
 * name first and the caller's check second.
 */
#include "dialogs/shell/save_as_file_dlg.h"

#include "foundation/resource_strings.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "platform/code_pages/file_name_bytes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>

namespace {

// The filter text of the types: "description (*.ext)|*.ext|" each.
CCharString FilterTextOf(const std::vector<SaveTypeChoice>& types) {
    // For example, the description "Text" with the extension ".txt" adds "Text (*.txt)|*.txt|".
    CCharString text;
    for (const SaveTypeChoice& type : types) {
        text += type.description;
        text += " (*";
        text += type.extension;
        text += ")|*";
        text += type.extension;
        text += "|";
    }
    return text;
}

// Qt's own field for the file name.
QLineEdit* FileNameEdit(const QFileDialog& dialog) {
    // The field is found by the object name Qt gives it, so the result can be null and callers
    // must test it.
    return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

} // namespace

CSaveAsFileDlg::CSaveAsFileDlg(const std::vector<SaveTypeChoice>& types, int startType, const CCharString& folder,
                               const CCharString& fileName, CMessageService* messages, QWidget* parent)
    : CAppFileDlg(false, CCharString(), folder, FilterTextOf(types), messages, parent) {
    for (const SaveTypeChoice& type : types)
        m_extensions.push_back(type.extension);
    // Qt's own dialog, so that the read-only box can join its layout.
    setOption(QFileDialog::DontUseNativeDialog);
    SetForbiddenCharacters(STRING_FRAGMENT_NAME_FORBIDDEN);
    SetTitle(STRING_SAVE_AS_TITLE);
    SelectFilter(startType);
    if (!fileName.IsEmpty())
        selectFile(FileNameString(fileName));
    m_readOnly = new QCheckBox(FromAnsi(ResString(GetResources(), STRING_SAVE_AS_READ_ONLY)), this);
    // rowCount() is one past the last row, so the box gets a new row across all columns.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(m_readOnly, grid->rowCount(), 0, 1, grid->columnCount());
    // Connected after the start type and name are set, so set-up cannot rewrite the given name. A
    // filter not in the list gives -1, which OnTypeChange ignores.
    connect(this, &QFileDialog::filterSelected, this,
            [this](const QString& filter) { OnTypeChange(static_cast<int>(nameFilters().indexOf(filter))); });
}

bool CSaveAsFileDlg::IsReadOnlyTicked() const {
    return m_readOnly->isChecked();
}

void CSaveAsFileDlg::Choose(const CCharString& path, int type, bool readOnly) {
    CAppFileDlg::Choose(path, type);
    m_readOnly->setChecked(readOnly);
}

void CSaveAsFileDlg::SetNameCheck(std::function<bool(const CCharString& path)> check) {
    m_nameCheck = std::move(check);
}

bool CSaveAsFileDlg::OnFileNameOK() {
    if (!CAppFileDlg::OnFileNameOK())
        return false;
    // With no check set, the base class's approval is enough.
    return !m_nameCheck || m_nameCheck(GetPathName());
}

CCharString CSaveAsFileDlg::GetTypedName() const {
    const QLineEdit* edit = FileNameEdit(*this);
    return edit ? FileNameText(edit->text()) : CCharString();
}

void CSaveAsFileDlg::OnTypeChange(int type) {
    QLineEdit* edit = FileNameEdit(*this);
    if (!edit || edit->text().isEmpty() || type < 0 || type >= static_cast<int>(m_extensions.size()))
        return;
    QString name = edit->text();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only a dot after the last slash starts an extension. "paper.v2.tex" is cut to "paper.v2",
    // while "a.b/report" has its dot at 1 and its slash at 3 and stays whole before the new
    // extension is added.
    if (dot > name.lastIndexOf(QLatin1Char('/')))
        name.truncate(dot);
    edit->setText(name + FromAnsi(m_extensions[static_cast<size_t>(type)]));
}
