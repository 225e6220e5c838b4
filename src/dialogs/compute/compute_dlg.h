#pragma once

#include "foundation/char_string.h"

#include <QDialog>
#include <QStringList>

class CSpinEdit;
class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QRadioButton;

// The base of the compute dialogs: each is named by its template id and its controls by their item ids. Entries
// are read on OK; a bad one keeps the dialog open: a number field reports itself naming its label, a text that
// must be a number shows the explanation held by a hidden static of the dialog.
class CComputeDlg : public QDialog {
public:
    CComputeDlg(int templateId, unsigned titleId, QWidget* parent);

    // Makes the controls from the public fields, which the opener has set; before the run.
    virtual void InitDialog() = 0;
    QPushButton* OkButton() const;

protected:
    // A row of the grid: a label and a field (or a label alone).
    QLabel* AddLabel(int id, const QString& text, int row, int column = 0);
    CSpinEdit* AddSpin(int id, QLabel* label, int32_t minimum, int32_t maximum, int32_t value, int row);
    QWidget* AddEdit(int id, QLabel* label, const CCharString& text, int row);
    QRadioButton* AddRadio(int id, const QString& text, int row, int column = 0);
    // A hidden static control whose text explains a refusal or serves as another control's text.
    QLabel* AddHidden(int id, const QString& text);
    // Closes the layout with the OK and Cancel buttons.
    void FinishLayout();

    // The spin's value, or false after its report naming the label.
    static bool ReadSpin(CSpinEdit& spin, QWidget* dialog, const QLabel* label, int32_t& value);
    // Shows message 4841 with the text of the hidden static; the dialog stays.
    void Refuse(int hiddenId);
    QString ControlText(int id) const;
    // The text of a line edit of the dialog.
    CCharString EditText(int id) const;
    QGridLayout& Grid() { return *m_grid; }

private:
    QGridLayout* m_grid;
    QDialogButtonBox* m_buttons = nullptr;
};

// The spin's value, or false after its report naming the label.
bool ReadSpinValue(CSpinEdit& spin, QWidget* dialog, const QLabel* label, int32_t& value);
// Shows message 4841 with the explanation; the dialog stays.
void RefuseEntry(QWidget* dialog, const QString& explanation);
// The entries of a list held by one string resource, one a line.
QStringList ResourceList(unsigned id);
// The decimal value of a text that IsNumberText accepts.
double NumberOf(const CCharString& text);
