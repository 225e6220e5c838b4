/*
 * Puts six page classes into a sheet for one plot frame, five pages at a time, and sends the frame
 * record back once. Open checks the record and creates the sheet; ApplyAll or CancelAll then marks
 * the record's change mask, MakeAnswer wraps the record in a message and Deliver sends it. The
 * flag m_answered is shared by all ways of ending, so that whichever comes first blocks the
 * others.
 */
#include "dialogs/plots/plot_properties_sheet.h"

#include "app/tesvik_app.h"
#include "dialogs/plots/plot_axes_page.h"
#include "dialogs/plots/plot_item_page_2d.h"
#include "dialogs/plots/plot_item_page_3d.h"
#include "dialogs/plots/plot_view_page.h"
#include "dialogs/properties/frame_caption_page.h"
#include "dialogs/properties/plot_obj_frame_page.h"
#include "document/objects/object_factory.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/edit_dispatch.h"
#include "foundation/value_pair.h"
#include "foundation/view_services.h"
#include "graphics/frames/frame_placement.h"
#include "graphics/frames/plot_snapshot_link.h"
#include "plots/plot_record.h"
#include "view/dialog_answer.h"
#include "view/tesvik_view.h"

CPlotPropertiesSheet::CPlotPropertiesSheet(CTesvikView& owner, CFramePlacement& frame, const CCommandMessage& request,
                                           unsigned caption)
    : CPSheetFramed(caption, owner, 0), m_frame(frame) {
    request.GetPointer(7, m_snapshotLink);
    unsigned justInserted = 0;
    request.GetUnsigned(2, justInserted);
    auto* framePage = new CPlotObjFramePage;
    framePage->SetFrame(&frame);
    AddPage(framePage);
    AddPage(new CFrameCaptionPage(owner, frame));
    // Either branch adds one page, so the axes and view pages keep indices 3 and 4 for both
    // dimensions.
    if (frame.m_plot->IsPlotType2D())
        AddPage(new CPlotItemPage2D(owner, frame));
    else
        AddPage(new CPlotItemPage3D(owner, frame));
    AddPage(new CPlotAxesPage(frame));
    AddPage(new CPlotViewPage(frame, m_snapshotLink, justInserted != 0));
    SetSettingsPair(SECTION_PAGES, KEY_PAGE);
}

bool CPlotPropertiesSheet::Open(CTesvikView& view, void* record, CCommandMessage& request, int caption) {
    auto* frame = static_cast<CFramePlacement*>(record);
    // The record comes untyped, and the constructor reads frame.m_plot without a test, so kind and
    // plot are checked here first.
    if (!frame || frame->m_recordKind != CFramePlacement::KIND_PLOT || !frame->m_plot)
        return false;
    auto* sheet = new CPlotPropertiesSheet(view, *frame, request, static_cast<unsigned>(caption));
    sheet->m_target.Keep(view, frame->m_target);
    // On failure the sheet is deleted here while m_dropRecord is still false, so its destructor
    // leaves the record alone.
    if (!sheet->CreateFramed(1, nullptr)) {
        delete sheet;
        return false;
    }
    return true;
}

bool CPlotPropertiesSheet::AsksDeletion(const CCommandMessage& answer) {
    unsigned asked = 0;
    return answer.GetUnsigned(ANSWER_DELETE_SLOT, asked) && asked != 0;
}

CCommandMessage CPlotPropertiesSheet::MakeAnswer() const {
    CTesvikView* view = GetOwnerView();
    CCommandMessage answer(CMD_DECORATE, view ? view->GetDocumentEngine() : nullptr);
    answer.SetPair(0, CValuePair(SELECT_GEOSPACE, 1));
    answer.SetPointer(1, &m_frame);
    answer.SetPointer(7, m_snapshotLink);
    return answer;
}

bool CPlotPropertiesSheet::Deliver(CCommandMessage& answer) {
    CTesvikView* view = GetOwnerView();
    // The same message, emptied, tells the frame afterwards that its sheet is gone.
    CCommandMessage closed(CMD_PROPERTIES_CLOSED, answer.GetTarget());
    closed.SetUnsigned(1, 1);
    if (!view) {
        DispatchEditMessage(g_App, answer, false);
        if (AsksDeletion(answer)) {
            CCommandMessage deletion(CMD_DELETE_LEFT, answer.GetTarget());
            DispatchEditMessage(g_App, deletion, false);
        }
        DispatchEditMessage(g_App, closed, true);
        return true;
    }
    // A record that names no frame has none to reach.
    if (m_frame.m_target && !m_target.Reach(*view, m_frame.m_target)) {
        // The pointer is copied before Close, so that dropping the record needs no member of the
        // closed sheet.
        CFramePlacement* record = &m_frame;
        Close();
        CFrameSheetTarget::DropUnreached(record);
        return false;
    }
    // The frame's change is one undo step.
    ExecuteAnswer(*view, answer);
    if (AsksDeletion(answer)) {
        // The answer left the frame selected alone: the deletion takes it and nothing else.
        CCommandMessage deletion(CMD_DELETE_LEFT, answer.GetTarget());
        view->ExecuteRequest(deletion);
    }
    view->PostRequest(closed, CViewServices::POST_UPDATE_IDLE);
    return true;
}

bool CPlotPropertiesSheet::ApplyAll() {
    // A page that refuses leaves m_answered false, so the user can correct the entry and press OK
    // again.
    if (m_answered || !CZJPropertySheet::ApplyAll())
        return false;
    m_answered = true;
    // The bits are added, which keeps the marks the pages set, such as CHANGE_CONTENTS.
    m_frame.m_changeMask |= CFramePlacement::CHANGE_CANCEL | CFramePlacement::CHANGE_APPLY;
    CCommandMessage answer = MakeAnswer();
    // Deliver returns false only after closing the sheet itself, so Close is not called twice.
    if (Deliver(answer))
        Close();
    return true;
}

CPlotPropertiesSheet::~CPlotPropertiesSheet() {
    if (m_dropRecord)
        CFrameSheetTarget::DropUnreached(&m_frame);
}

void CPlotPropertiesSheet::CloseWithOwner() {
    m_target.Release();
    // Only a record that was never answered is dropped by the destructor; an answered one already
    // went to the frame. This must be read before m_answered is set below.
    m_dropRecord = !m_answered;
    m_answered = true;
    CPSheetFramed::CloseWithOwner();
}

void CPlotPropertiesSheet::CancelAll() {
    if (m_answered)
        return;
    m_answered = true;
    // Assigned, not added: the marks the pages made are wiped and the cancel bit stands alone.
    m_frame.m_changeMask = CFramePlacement::CHANGE_CANCEL;
    CCommandMessage answer = MakeAnswer();
    CPSheetFramed::CancelAll();
    Deliver(answer);
}
