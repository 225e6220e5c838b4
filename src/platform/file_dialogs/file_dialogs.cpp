/*
 * Runs Qt's file and folder dialogs for callers that keep paths and texts as byte strings. Titles,
 * filters and extensions are converted through the ANSI code page, paths through Qt's file-name
 * encoding; the two must not be mixed, or names beyond ASCII come out wrong. CFileNameField ties
 * an edit field to the file dialog: Attach stores the dialog's settings, and Browse reads the
 * field, runs the dialog and writes the choice back.
 */
#include "platform/file_dialogs/file_dialogs.h"

#include "platform/code_pages/ansi_text.h"
#include "platform/code_pages/file_name_bytes.h"
#include "platform/modal/modal_seam.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>

QStringList QtFileFilters(const CCharString& filterText) {
    const QStringList parts = FromAnsi(filterText).split(QLatin1Char('|'));
    QStringList filters;
    // Titles and patterns alternate, so the loop goes by pairs and leaves out a last part without
    // a partner.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // The closing "||" leaves two empty parts: "LaTeX|*.tex||" splits into "LaTeX", "*.tex",
        // "" and "", and the second pair ends the list.
        if (parts[i].isEmpty() && parts[i + 1].isEmpty())
            break;
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            // Qt takes "*.*" literally, which would hide names without a dot, such as "Makefile".
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        }
        filters << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters;
}

int RunFileDialog(const CResourceModule* resources, bool open, const FileFilterEntry* table, unsigned defaultMask,
                  unsigned allMask, CCharString& path, QWidget* parent) {
    CCharString extension;
    // This call also fills in the extension, so it must come before the default suffix is set.
    const CCharString filter = BuildFileFilter(resources, table, defaultMask, allMask, extension);
    QFileDialog dialog(parent);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilters(QtFileFilters(filter));
    dialog.setDefaultSuffix(FromAnsi(extension));
    if (!path.IsEmpty())
        dialog.selectFile(FileNameString(path));
    const int result = RunModal(dialog);
    // The path is written only on acceptance; after a cancel the caller still has its old one.
    if (result == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        path = FileNameText(dialog.selectedFiles().front());
    return result;
}

int OpenFolderDialog(CCharString& folder, bool startInFolder, const CCharString& title, QWidget* parent) {
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (startInFolder && !folder.IsEmpty())
        dialog.setDirectory(FileNameString(folder));
    if (!title.IsEmpty())
        dialog.setWindowTitle(FromAnsi(title));
    const int result = RunModal(dialog);
    if (result == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        CCharString chosen = FileNameText(dialog.selectedFiles().front());
        // "/tmp/" becomes "/tmp", while the root "/" stays whole because the last character is
        // never cut.
        while (chosen.GetLength() > 1 && chosen[chosen.GetLength() - 1] == '/')
            chosen = chosen.Left(chosen.GetLength() - 1);
        folder = chosen;
    }
    return result;
}

// The pointers are kept, not what they point to, so the resources, the table and the edit field
// must last as long as this object uses them.
void CFileNameField::Attach(const CResourceModule* resources, const CCharString& path, QLineEdit* edit, bool open,
                            const FileFilterEntry* table, unsigned defaultMask, unsigned allMask) {
    m_resources = resources;
    m_edit = edit;
    m_open = open;
    m_table = table;
    m_defaultMask = defaultMask;
    m_allMask = allMask;
    // Comes after m_edit is set, since SetPath shows the path through it.
    SetPath(path);
}

CCharString CFileNameField::GetPath() {
    if (m_edit)
        m_path = FileNameText(m_edit->text());
    return m_path;
}

void CFileNameField::SetPath(const CCharString& path) {
    m_path = path;
    if (m_edit)
        m_edit->setText(FileNameString(path));
}

int CFileNameField::Browse() {
    // Starts from what the field shows now, including text the user typed; a cancelled dialog
    // leaves that text alone.
    CCharString path = GetPath();
    const int result = RunFileDialog(m_resources, m_open, m_table, m_defaultMask, m_allMask, path, m_edit);
    if (result == QDialog::Accepted)
        SetPath(path);
    return result;
}
