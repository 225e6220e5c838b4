#pragma once

#include "foundation/char_string.h"

#include <QFileDialog>

class CMessageService;
class CResourceModule;

// The program's file dialog: Qt's file dialog over a filter text ("description|patterns|...|"), refusing a chosen
// name that holds a character of its forbidden-characters string (string 4043 unless another is set) with message
// 4946 naming the path, through the message service it is given; the dialog then stays for another choice. Its
// strings come from the resource library of that service.
class CAppFileDlg : public QFileDialog {
public:
    ~CAppFileDlg() override = default;

    CAppFileDlg(bool open, const CCharString& defaultExtension, const CCharString& folder,
                const CCharString& filterText, CMessageService* messages, QWidget* parent = nullptr);

    void SetForbiddenCharacters(unsigned stringId) { m_forbidden = stringId; }
    void SetTitle(unsigned stringId);
    // The filter shown first, from 0.
    void SelectFilter(int index);

    // Runs the dialog through the modal seam until it is cancelled or a name that is not refused is chosen;
    // QDialog::Accepted then.
    int DoModal();
    // The file chosen, the filter it was chosen with (from 0, -1 when none) and its folder.
    CCharString GetPathName() const;
    int GetFilterIndex() const;
    CCharString GetFolder() const;
    // Fills the dialog as a user would.
    void Choose(const CCharString& path, int filter);

    // False, after message 4946 naming the path, when the chosen name holds a forbidden character; a subclass adds
    // its own checks after this one.
    virtual bool OnFileNameOK();
    // A refused name keeps the dialog open for another choice.
    void accept() override;
    // Whether the path's name holds a character of the string (4043 when that string is missing). The folders on the
    // way were not chosen in the dialog and are not checked.
    static bool HasForbiddenCharacter(const CResourceModule* resources, const CCharString& path, unsigned stringId);

protected:
    // The resource library of the message service; null without one.
    const CResourceModule* GetResources() const;

private:
    QStringList m_filters;
    unsigned m_forbidden;
    CMessageService* m_messages;
};
