#pragma once

#include "dialogs/framework/dlg_view.h"

#include <memory>

class CCommandMessage;
class CSpinEdit;
class QGridLayout;
class QLabel;
class QPushButton;

// The base of the compute panels: a framed modeless dialog over one math pane (control 6215) in which the user types
// what the computation needs, with the panel's own fields above it. OK is enabled while the pane holds math and the
// panel's fields are ready; OK sends the panel's computation message once, through the owner view, and closes.
// Cancel, the close box and Escape send nothing.
class CComputePanel : public CDlgView {
public:
    enum : int { PANE_KIND = 1023, PANE_CONTROL = 6215 };

    CComputePanel(int templateId, unsigned titleId, CTesvikView& owner);

    // Shows the panel framed over the view with the pane's content (null: empty); false, and the panel is gone,
    // when it cannot be shown.
    static bool Open(std::unique_ptr<CComputePanel> panel, CTesvikView& view, const CCharString* content = nullptr,
                     int paneKind = PANE_KIND);

    QPushButton* OkButton() const { return m_ok; }
    bool WasSent() const { return m_sent; }
    // OK pressed: sends once.
    void Send();

protected:
    InitResult OnInitDialog() override;
    void OnPaneChanged(int controlId) override;
    // The panel's fields above the pane, in the grid's rows.
    virtual void AddFields(QGridLayout& grid) = 0;
    // Reads the fields into the message; false (after the field's report) keeps the panel open.
    virtual bool BuildMessage(CCommandMessage& message) = 0;
    // The fields' own condition for OK, and whether it needs math in the pane.
    virtual bool FieldsReady() const { return true; }
    virtual bool NeedsPane() const { return true; }
    // A panel that only shows its pane closes on OK.
    virtual bool SendsMessage() const { return true; }
    void UpdateOk();

    QLabel* AddLabel(QGridLayout& grid, int id, const QString& text, int row);
    CSpinEdit* AddSpin(QGridLayout& grid, int id, QLabel* label, int32_t minimum, int32_t maximum, int32_t value,
                       int row);
    QLabel* AddHidden(int id, const QString& text);
    QString ControlText(int id) const;

private:
    unsigned m_titleId;
    QPushButton* m_ok = nullptr;
    bool m_sent = false;
};
