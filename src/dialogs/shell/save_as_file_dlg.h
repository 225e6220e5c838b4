#pragma once

#include "dialogs/shell/app_file_dlg.h"
#include "foundation/char_string.h"

#include <functional>
#include <vector>

class QCheckBox;

// One type that Save As offers: its description and its extension with the dot.
struct SaveTypeChoice {
    CCharString description;
    CCharString extension;
};

// The Save As dialog: the program's file dialog in save mode (titled by string 4212) with the save types
// as its filters, the starting type selected, and a check box (string 4213) that asks for the saved file to be kept
// read-only. A name is refused first for the characters of string 4045, then by the caller's check; choosing another
// type gives the name typed the new type's extension.
class CSaveAsFileDlg : public CAppFileDlg {
public:
    // `startType` counts the types from 0; the dialog starts in the folder with the file name filled in.
    CSaveAsFileDlg(const std::vector<SaveTypeChoice>& types, int startType, const CCharString& folder,
                   const CCharString& fileName, CMessageService* messages, QWidget* parent = nullptr);

    bool IsReadOnlyTicked() const;
    // Fills the dialog as the user would: the file, the type and the box.
    void Choose(const CCharString& path, int type, bool readOnly);
    // The check a chosen file must pass after the forbidden characters; a refused file keeps the dialog open.
    void SetNameCheck(std::function<bool(const CCharString& path)> check);
    bool OnFileNameOK() override;
    // The name in the file name field, as typed.
    CCharString GetTypedName() const;

private:
    // The type from 0 was chosen: a name typed takes its extension.
    void OnTypeChange(int type);

    std::vector<CCharString> m_extensions;
    std::function<bool(const CCharString& path)> m_nameCheck;
    QCheckBox* m_readOnly = nullptr;
};
