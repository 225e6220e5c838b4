#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;

// The database browser's search options: the entry types to list, the field to show and search, the search text
// and its case. OK writes what changed to the settings and says whether anything did.
class CBibSearchOptionsDlg : public QDialog {
public:
    enum : int { CONTROL_TYPES = 6061, CONTROL_FIELDS = 6062, CONTROL_TEXT = 6035, CONTROL_CASE = 6100 };
    enum : int { TEXT_CHARS = 63 };

    explicit CBibSearchOptionsDlg(QWidget* parent);
    void accept() override;
    bool IsChanged() const { return m_changed; }

private:
    QListWidget* m_types;
    QListWidget* m_fields;
    QLineEdit* m_text;
    QCheckBox* m_case;
    bool m_changed = false;
};

// One database entry's lines as the file holds them, in a list.
class CBibEntryDlg : public QDialog {
public:
    enum : int { CONTROL_LINES = 6061 };
    CBibEntryDlg(const std::vector<std::string>& lines, QWidget* parent);
};
