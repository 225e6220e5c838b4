#pragma once

#include "dialogs/framework/dialog_frame.h"
#include "dialogs/framework/pane_set.h"
#include "dialogs/framework/zj_custom_dlg.h"
#include "view/modeless_dialog.h"

#include <QPointer>

class CDlgView;

// The frame window of a framed modeless dialog.
class CDlgFrameWnd : public CDialogFrame {
public:
    CDlgFrameWnd(CTesvikView& owner, CDlgView& dialog);
    CDlgView* GetDialog() const { return m_dialog; }

protected:
    void OnCloseBox() override;

private:
    QPointer<CDlgView> m_dialog;
};

// The base of the system's modeless dialogs: a dialog in a frame of its own (CDlgFrameWnd), opened from a view and
// owned by it, holding up to ten document panes (small documents edited with the normal editor) that it reads and
// writes through command messages. OK and Cancel alike close it; it deletes itself when it closes.
class CDlgView : public CZJCustomDlg, public CModelessDialog {
public:
    // The control whose text is the frame's title when no caption is given.
    enum : int { CONTROL_TITLE = 6206 };

    CDlgView(int templateId, CTesvikView& owner, int paneCount);
    // The pane documents close with the dialog (CPaneSet), before its widgets go.
    ~CDlgView() override;

    // Call before the dialog is created.
    bool DeclarePane(int n, int documentFlags, const CCharString* content) {
        return m_panes.DeclarePane(n, documentFlags, content);
    }
    CPaneSet& Panes() { return m_panes; }
    CTesvikView* GetOwnerView() const { return m_owner; }
    CDlgFrameWnd* GetHostFrame() const { return m_frame; }

    bool CreateFramed(int showFlag, const CCharString* caption) override;
    // The frame's place in the dialog's settings section; restoring also shows the frame.
    void SavePlacement(int section) const;
    void RestorePlacement(int section);
    // Runs what is queued for the dialog's window.
    void PumpMessages();
    // Releases the frame, gives the owner view back its document windows and the focus; with `destroy` the frame
    // and the dialog go (later, once the event at hand is over), else they are hidden.
    void Close(bool destroy);
    // The close box: closes, and the dialog goes.
    void DestroyFramed();
    void CloseWithOwner() override;
    bool IsClosing() const { return m_closing; }

protected:
    // Makes the pane documents and views (after the subclass has laid out its placeholders); gives the first pane
    // the focus when it comes first in the dialog.
    InitResult OnInitDialog() override;
    // OK and Cancel alike: the dialog closes and goes.
    virtual void OnOK();
    void done(int result) override;
    // A pane's content changed (its control id).
    virtual void OnPaneChanged(int /*controlId*/) {}
    bool event(QEvent* event) override;

private:
    // The frame lets go of its host, the panes close and the frame and dialog go, once the event at hand is over.
    void Dismantle();

    QPointer<CTesvikView> m_owner;
    QPointer<CDlgFrameWnd> m_frame;
    CPaneSet m_panes;
    bool m_closing = false;
};
