#pragma once

#include "view/object_dialog_records.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The citation of a BibTeX document: a key typed or picked with the database browser from one of the databases of
// the database folder, and a remark, or the form without one (check box 6100). OK refuses a key that is not a
// valid key name and remembers the database chosen.
class CCitationDlg : public QDialog {
public:
    enum : int {
        CONTROL_DATABASES = 6061,
        CONTROL_KEY = 6035,
        CONTROL_REMARK = 6036,
        CONTROL_REMARK_LABEL = 6012,
        CONTROL_NO_REMARK = 6100,
        CONTROL_BROWSE = 6064,
        CONTROL_OK = 1,
    };

    CCitationDlg(KeyPairDialogData& data, QWidget* parent);
    void accept() override;

    // Runs the dialog over the active window; true for OK, with the data filled.
    static bool Edit(KeyPairDialogData& data);

private:
    void OnBrowse();
    void FollowNoRemark();

    KeyPairDialogData& m_data;
    QListWidget* m_databases;
    QLineEdit* m_key;
    QLineEdit* m_remark;
    QLabel* m_remarkLabel;
    QCheckBox* m_noRemark;
    QPushButton* m_browse;
    QPushButton* m_ok;
};
