/*
 * Runs a property sheet as a modeless window opened from a view, with document panes on its pages.
 * CreateFramed checks that the panes can be made, wraps the sheet in a frame, attaches that to its
 * host and registers the sheet with the owner view. Each page makes its own panes when it is
 * initialised and names the first as the frame's active view. OK, Cancel and the owner's closing
 * all end in Close, which releases the host before the panes and the frame go.
 */
#include "dialogs/framework/framed_sheet.h"

#include "app/program_messages.h"
#include "app/tesvik_app.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "view/pane_request_event.h"
#include "view/tesvik_view.h"

#include <QScreen>

CPSFrameWnd::CPSFrameWnd(CTesvikView& owner, CPSheetFramed& sheet) : CDialogFrame(owner), m_sheet(&sheet) {}

void CPSFrameWnd::OnCloseBox() {
    if (m_sheet)
        m_sheet->reject();
}

CPPageView::CPPageView(int templateId, unsigned captionId, CTesvikView& owner, int paneCount)
    : CZJPropertyPage(templateId, captionId), m_owner(&owner), m_panes(paneCount) {}

void CPPageView::OnInitDialog() {
    if (m_panes.GetDeclaredCount() == 0 || !m_owner || !m_panes.CreatePanes(*m_owner, *this))
        return;
    if (CTesvikView* pane = m_panes.FirstPaneView()) {
        // The cast yields null when the page's top-level window is not a dialog frame; the pane
        // then only takes the focus.
        if (auto* frame = dynamic_cast<CDialogFrame*>(window()))
            frame->SetActiveView(pane);
        pane->setFocus();
    }
}

bool CPPageView::event(QEvent* event) {
    if (event->type() != CPaneRequestEvent::EventType())
        return CZJPropertyPage::event(event);
    // A link followed in a pane: the owner's view follows it and the sheet closes as by Cancel.
    CCommandMessage& request = static_cast<CPaneRequestEvent*>(event)->GetRequest();
    if (request.GetCode() == CMD_FOLLOW_LINK) {
        if (m_owner) {
            // Built on the owner's document engine because the request came from a pane, whose
            // document closes with the sheet.
            CCommandMessage follow(m_owner->GetDocumentEngine());
            follow = request;
            m_owner->ExecuteRequest(follow);
        }
        if (auto* frame = dynamic_cast<CPSFrameWnd*>(window()); frame && frame->GetSheet())
            frame->GetSheet()->reject();
    }
    // Pane requests with other codes are consumed here too, without effect.
    return true;
}

CPSheetFramed::CPSheetFramed(unsigned captionId, CTesvikView& owner, int startPage)
    : CZJPropertySheet(captionId, &owner, startPage), m_owner(&owner) {}

bool CPSheetFramed::CreateFramed(int showFlag, const CCharString* caption) {
    if (!m_owner)
        return false;
    // Panes are counted over all pages up front, because each page makes its own only later, when
    // the sheet could already be open.
    int panes = 0;
    for (int n = 0; n < GetPageCount(); ++n)
        if (const auto* page = dynamic_cast<const CPPageView*>(GetPage(n)))
            panes += page->GetDeclaredPaneCount();
    if (panes > 0 && !(g_App && g_App->CanCreatePaneDocuments(panes))) {
        ShowMessage(MSG_WARNING, MSG_PANES_NOT_MADE);
        // No frame exists yet, so Close returns at once and the sheet is left to the caller.
        CancelAll();
        return false;
    }
    auto* frame = new CPSFrameWnd(*m_owner, *this);
    m_frame = frame;
    frame->SetLive(true);
    frame->SetClient(*this);
    Create();
    frame->setWindowTitle(caption ? FromAnsi(*caption) : windowTitle());
    show();
    // A framed sheet stands in the middle of the screen.
    frame->adjustSize();
    // On a 1920 by 1080 screen at the origin the centre is (959, 539), so an 800 by 600 frame goes
    // to (559, 239).
    if (const QScreen* shown = frame->screen())
        frame->move(shown->geometry().center() - QPoint(frame->width() / 2, frame->height() / 2));
    frame->NotifyHostFrame(true);
    m_owner->Dialogs().AdoptDialog(*this, *this);
    if (showFlag)
        frame->ActivateFrame();
    return true;
}

bool CPSheetFramed::ApplyAll() {
    // A refusal leaves the sheet open with its frame still attached.
    if (!CZJPropertySheet::ApplyAll())
        return false;
    Close();
    return true;
}

void CPSheetFramed::CancelAll() {
    CZJPropertySheet::CancelAll();
    Close();
}

void CPSheetFramed::CloseWithOwner() {
    // The owner is on its way out, so it is not activated.
    Close(false);
}

void CPSheetFramed::Close(bool activateOwner) {
    CPSFrameWnd* frame = m_frame;
    if (m_closing || !frame)
        return;
    // Set before any outside call, so that a second close arriving during the steps below returns
    // at once.
    m_closing = true;
    frame->SetLive(false);
    // Comes before the owner is activated, since the document windows stay disabled while the
    // frame is attached.
    frame->NotifyHostFrame(false);
    if (activateOwner && m_owner) {
        m_owner->window()->activateWindow();
        m_owner->ActivateInHostFrame();
    }
    // The pages' panes close now, while the document they hang on stands; the pages go with the frame.
    for (int n = 0; n < GetPageCount(); ++n)
        if (auto* page = dynamic_cast<CPPageView*>(GetPage(n)))
            page->Panes().ClosePanes();
    frame->hide();
    // Deletion waits for the event loop, because Close can run inside an event handler of a page
    // in this frame.
    frame->deleteLater();
}
