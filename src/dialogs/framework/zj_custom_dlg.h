#pragma once

#include "dialogs/framework/dialog_look.h"

#include <QDialog>
#include <memory>

// The dialog class under the system's modeless dialogs and many others: a dialog of its own template id whose
// appearance attributes (CDialogLook) are applied through its palette and font. The layout is built in code by each
// dialog; pane placeholders are ordinary widgets marked with their control ids (CPaneSet::SetControlId).
class CZJCustomDlg : public QDialog {
public:
    // What the initialisation answers: the dialog could not be made, it gave the focus itself, or the first control
    // takes it.
    enum InitResult { INIT_FAILED, INIT_FOCUS_SET, INIT_DEFAULT_FOCUS };

    CZJCustomDlg(int templateId, QWidget* parent);
    ~CZJCustomDlg() override;

    int GetTemplateId() const { return m_templateId; }
    // Create the look on first use; they answer what the look answers.
    bool SetLookValue(int code, int value, int control);
    bool SetLookObject(int code, CDialogLook::Object object, int control);
    // Null until an attribute was set.
    const CDialogLook* GetLook() const { return m_look.get(); }

    // Makes the dialog modeless as a child of the parent (null: the dialog's own parent) and initialises it; false
    // when the initialisation failed.
    virtual bool CreateFromTemplate(QWidget* parent);

protected:
    // Builds the dialog's content once, before it is first shown.
    virtual InitResult OnInitDialog();

private:
    int m_templateId;
    std::unique_ptr<CDialogLook> m_look;
};
