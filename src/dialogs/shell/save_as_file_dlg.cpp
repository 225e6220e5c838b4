#include "dialogs/shell/save_as_file_dlg.h"

#include "platform/code_pages/ansi_text.h"
#include "platform/code_pages/file_name_bytes.h"
#include "platform/modal/modal_seam.h"

#include <QCheckBox>
#include <QGridLayout>

CSaveAsFileDlg::CSaveAsFileDlg(const std::vector<SaveTypeChoice>& types, int startType, const CCharString& folder,
                               const CCharString& fileName, QWidget* parent)
    : QFileDialog(parent) {
    // Qt's own dialog, so that the read-only box can join its layout.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    for (const SaveTypeChoice& type : types)
        m_filters << FromAnsi(type.description) + QStringLiteral(" (*") + FromAnsi(type.extension) + QLatin1Char(')');
    setNameFilters(m_filters);
    if (startType >= 0 && startType < m_filters.size())
        selectNameFilter(m_filters[startType]);
    if (!folder.IsEmpty())
        setDirectory(FileNameString(folder));
    if (!fileName.IsEmpty())
        selectFile(FileNameString(fileName));
    m_readOnly = new QCheckBox(QStringLiteral("Read only"), this);
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(m_readOnly, grid->rowCount(), 0, 1, grid->columnCount());
}

int CSaveAsFileDlg::DoModal() {
    return RunModal(*this);
}

CCharString CSaveAsFileDlg::GetPathName() const {
    const QStringList files = selectedFiles();
    return files.isEmpty() ? CCharString() : FileNameText(files.front());
}

int CSaveAsFileDlg::GetFilterIndex() const {
    return static_cast<int>(m_filters.indexOf(selectedNameFilter()));
}

bool CSaveAsFileDlg::IsReadOnlyTicked() const {
    return m_readOnly->isChecked();
}

void CSaveAsFileDlg::Choose(const CCharString& path, int type, bool readOnly) {
    if (type >= 0 && type < m_filters.size())
        selectNameFilter(m_filters[type]);
    selectFile(FileNameString(path));
    m_readOnly->setChecked(readOnly);
}

void CSaveAsFileDlg::SetNameCheck(std::function<bool(const CCharString& path)> check) {
    m_nameCheck = std::move(check);
}

void CSaveAsFileDlg::accept() {
    if (m_nameCheck && !m_nameCheck(GetPathName()))
        return;
    QFileDialog::accept();
}
