#pragma once

#include "foundation/char_string.h"
#include "foundation/file_filter.h"

#include <QStringList>

class QLineEdit;
class QWidget;

// The program's file and folder choosers over Qt's file dialog, run through the modal seam.

// Qt's name filters of a filter text ("LaTeX|*.tex|All files|*.*||" gives "LaTeX (*.tex)" and "All files (*)"):
// patterns separated by ";" are listed with blanks, and "*.*" is every file.
QStringList QtFileFilters(const CCharString& filterText);
// The open (or save) dialog with the filters of the table and the default extension of its default entry, starting
// at the path (the filter texts are strings of the resource library); on OK the path becomes the chosen file. Answers
// the dialog's result (1 = OK).
int RunFileDialog(const CResourceModule* resources, bool open, const FileFilterEntry* table, unsigned defaultMask,
                  unsigned allMask, CCharString& path, QWidget* parent = nullptr);
// A folder chooser; with `startInFolder` it opens at the folder, and a title that is not empty names it. On OK the
// folder becomes the chosen one, without a trailing separator.
int OpenFolderDialog(CCharString& folder, bool startInFolder, const CCharString& title, QWidget* parent = nullptr);

// A file-name field with a Browse button: the edit field shows the path, Browse runs the file dialog on it.
class CFileNameField {
public:
    CFileNameField() = default;

    void Attach(const CResourceModule* resources, const CCharString& path, QLineEdit* edit, bool open,
                const FileFilterEntry* table, unsigned defaultMask, unsigned allMask);
    // The path, taken from the field's text when there is a field.
    CCharString GetPath();
    void SetPath(const CCharString& path);
    // Runs the file dialog; on OK the field takes the chosen path.
    int Browse();

private:
    QLineEdit* m_edit = nullptr;
    CCharString m_path;
    const CResourceModule* m_resources = nullptr;
    const FileFilterEntry* m_table = nullptr;
    unsigned m_defaultMask = 0;
    unsigned m_allMask = 0;
    bool m_open = true;
};
