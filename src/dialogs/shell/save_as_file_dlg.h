#pragma once

#include "foundation/char_string.h"

#include <QFileDialog>
#include <functional>
#include <vector>

class QCheckBox;

// One type that Save As offers: its description and its extension with the dot.
struct SaveTypeChoice {
    CCharString description;
    CCharString extension;
};

// The Save As dialog: Qt's file dialog in save mode with the save types as its filters, the starting type selected,
// and a check box that asks for the saved file to be kept read-only.
class CSaveAsFileDlg : public QFileDialog {
public:
    // `startType` counts the types from 0; the dialog starts in the folder with the file name filled in.
    CSaveAsFileDlg(const std::vector<SaveTypeChoice>& types, int startType, const CCharString& folder,
                   const CCharString& fileName, QWidget* parent = nullptr);

    // Runs the dialog through the modal seam; QDialog::Accepted when a file was chosen.
    int DoModal();
    // What the user chose: the file, the type (from 0, -1 when none is selected) and the read-only box.
    CCharString GetPathName() const;
    int GetFilterIndex() const;
    bool IsReadOnlyTicked() const;
    // Fills the dialog as the user would: the file, the type and the box.
    void Choose(const CCharString& path, int type, bool readOnly);
    // The check a chosen file must pass before the dialog closes; a refused file keeps the dialog open.
    void SetNameCheck(std::function<bool(const CCharString& path)> check);
    void accept() override;

private:
    std::function<bool(const CCharString& path)> m_nameCheck;
    QStringList m_filters;
    QCheckBox* m_readOnly = nullptr;
};
