#include "dialogs/framework/dlg_view.h"

#include "app/program_messages.h"
#include "foundation/command_codes.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "view/pane_request_event.h"
#include "view/tesvik_view.h"
#include "view/view_change_event.h"

#include <QCoreApplication>
#include <QLabel>

CDlgFrameWnd::CDlgFrameWnd(CTesvikView& owner, CDlgView& dialog) : CDialogFrame(owner), m_dialog(&dialog) {}

void CDlgFrameWnd::OnCloseBox() {
    if (m_dialog)
        m_dialog->DestroyFramed();
}

CDlgView::CDlgView(int templateId, CTesvikView& owner, int paneCount)
    : CZJCustomDlg(templateId, &owner), m_owner(&owner), m_panes(paneCount) {
    // Every pane control is a view of the owner's kind: kept scroll bars and tab stop, a child with a border.
    SetLookObject(CDialogLook::LOOK_PANE_CLASS, CCharString("CTesvikView"), 0);
    SetLookValue(CDialogLook::LOOK_PANE_AND_MASK, 0x00310000, 0);
    SetLookValue(CDialogLook::LOOK_PANE_OR_MASK, 0x50800000, 0);
}

CDlgView::~CDlgView() = default;

CZJCustomDlg::InitResult CDlgView::OnInitDialog() {
    const InitResult base = CZJCustomDlg::OnInitDialog();
    if (m_panes.GetDeclaredCount() == 0 || !m_owner)
        return base;
    if (!m_panes.CreatePanes(*m_owner, *this)) {
        ShowMessage(MSG_WARNING, MSG_PANES_NOT_MADE);
        m_panes.ClosePanes();
        if (m_frame) {
            m_frame->SetLive(false);
            m_frame->NotifyHostFrame(false);
        }
        return INIT_FAILED;
    }
    // The first pane takes the focus and is what the frame's commands act on.
    CTesvikView* pane = m_panes.FirstPaneView();
    if (!pane)
        return base;
    if (m_frame)
        m_frame->SetActiveView(pane);
    pane->setFocus();
    return INIT_FOCUS_SET;
}

bool CDlgView::CreateFramed(int showFlag, const CCharString* caption) {
    if (!m_owner)
        return false;
    auto* frame = new CDlgFrameWnd(*m_owner, *this);
    m_frame = frame;
    frame->SetLive(true);
    frame->SetClient(*this);
    if (!CreateFromTemplate(nullptr)) {
        // The dialog stays its opener's to delete.
        setParent(nullptr);
        m_frame = nullptr;
        frame->SetLive(false);
        delete frame;
        return false;
    }
    m_owner->Dialogs().AdoptDialog(*this, *this);
    if (caption)
        frame->setWindowTitle(FromAnsi(*caption));
    else if (const auto* title = qobject_cast<const QLabel*>(CPaneSet::FindControl(*this, CONTROL_TITLE)))
        frame->setWindowTitle(title->text());
    else
        frame->setWindowTitle(windowTitle());
    // The dialog's controls are all made now: the frame takes the size they ask for.
    show();
    frame->CentreOnOwner();
    frame->NotifyHostFrame(true);
    if (showFlag)
        frame->show();
    if (CTesvikView* pane = frame->GetActiveView())
        pane->setFocus();
    return true;
}

void CDlgView::SavePlacement(int section) const {
    if (m_frame)
        m_frame->SavePlacement(section);
}

void CDlgView::RestorePlacement(int section) {
    if (!m_frame)
        return;
    m_frame->RestorePlacement(section);
    m_frame->ActivateFrame();
}

void CDlgView::PumpMessages() {
    QCoreApplication::processEvents();
}

void CDlgView::Close(bool destroy) {
    if (m_closing)
        return;
    CDlgFrameWnd* frame = m_frame;
    if (frame) {
        frame->SetLive(false);
        frame->NotifyHostFrame(false);
    }
    if (m_owner) {
        m_owner->window()->activateWindow();
        m_owner->ActivateInHostFrame();
    }
    if (destroy)
        Dismantle();
    else if (frame)
        frame->hide();
}

void CDlgView::CloseWithOwner() {
    if (!m_closing)
        Dismantle();
}

void CDlgView::Dismantle() {
    m_closing = true;
    CDlgFrameWnd* frame = m_frame;
    if (frame) {
        frame->SetLive(false);
        frame->NotifyHostFrame(false);
    }
    // The panes' views close before their documents, and dialogs opened over a pane close with it.
    m_panes.ClosePanes();
    if (frame) {
        frame->hide();
        frame->deleteLater();
    } else {
        hide();
        deleteLater();
    }
}

void CDlgView::DestroyFramed() {
    OnOK();
}

void CDlgView::OnOK() {
    Close(true);
}

void CDlgView::done(int /*result*/) {
    OnOK();
}

bool CDlgView::event(QEvent* event) {
    if (event->type() == CViewChangeEvent::EventType()) {
        OnPaneChanged(static_cast<CViewChangeEvent*>(event)->GetControlId());
        return true;
    }
    if (event->type() == CPaneRequestEvent::EventType()) {
        // A link followed in a pane: the dialog closes, then the owner's view follows it.
        CCommandMessage& request = static_cast<CPaneRequestEvent*>(event)->GetRequest();
        if (request.GetCode() == CMD_FOLLOW_LINK && !IsClosing()) {
            QPointer<CTesvikView> owner = m_owner;
            OnOK();
            if (owner) {
                // Addressed to the owner's document now: the pane's goes with the dialog.
                CCommandMessage follow(owner->GetDocumentEngine());
                follow = request;
                owner->PostRequest(follow, CViewServices::POST_TO_WINDOW);
            }
        }
        return true;
    }
    return CZJCustomDlg::event(event);
}
