/*
 * Runs a frame's modeless property sheet from the request that opens it to the answer that goes
 * back. Open builds the sheet over the caller's record. ApplyAll and CancelAll mark the record's
 * change mask and pass through Answer, which finds the frame again, sends the record and closes
 * the sheet. m_answered lets out one answer at most, and CloseWithOwner sets it as well, so that a
 * closing document gets none.
 */
#include "dialogs/properties/frame_prop_sheet.h"

#include "app/tesvik_app.h"
#include "dialogs/properties/frame_caption_page.h"
#include "dialogs/properties/frame_cnts_page.h"
#include "dialogs/properties/pict_prop_page.h"
#include "dialogs/properties/plot_obj_frame_page.h"
#include "document/objects/object_factory.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/edit_dispatch.h"
#include "foundation/value_pair.h"
#include "foundation/view_services.h"
#include "graphics/frames/frame_placement.h"
#include "view/dialog_answer.h"
#include "view/tesvik_view.h"

CFramePropSheet::CFramePropSheet(unsigned captionId, CFramePlacement& record, void* picture, CTesvikView& owner,
                                 int startPage)
    : CPSheetFramed(captionId, owner, startPage), m_record(record), m_picture(picture) {}

// A null record or a plot's is refused before anything is built. When CreateFramed fails the sheet
// is deleted but the record is not, since m_dropRecord is still false.
bool CFramePropSheet::Open(CTesvikView& view, void* record, CCommandMessage& request, int caption) {
    auto* placement = static_cast<CFramePlacement*>(record);
    if (!placement || placement->m_recordKind == CFramePlacement::KIND_PLOT)
        return false;
    void* picture = nullptr;
    request.GetPointer(7, picture);
    const bool isPicture = placement->m_recordKind == CFramePlacement::KIND_PICTURE;
    auto* sheet = new CFramePropSheet(static_cast<unsigned>(caption), *placement, picture, view, 0);
    sheet->SetSettingsPair(SECTION_PAGES, isPicture ? KEY_PICTURE_PAGE : KEY_FRAME_PAGE);
    auto* framePage = new CPlotObjFramePage;
    framePage->SetFrame(placement);
    sheet->AddPage(framePage);
    sheet->AddPage(new CFrameCaptionPage(view, *placement));
    if (isPicture)
        sheet->AddPage(new CPictPropPage(*placement, picture));
    else
        sheet->AddPage(new CFrameCntsPage(view, *placement));
    sheet->m_target.Keep(view, placement->m_target);
    if (!sheet->CreateFramed(1, nullptr)) {
        delete sheet;
        return false;
    }
    return true;
}

bool CFramePropSheet::ApplyAll() {
    if (m_answered || !CZJPropertySheet::ApplyAll())
        return false;
    // The bits are added, so marks already in the mask stay; DropUnreached later tells an OK by
    // CHANGE_APPLY.
    m_record.m_changeMask |= CFramePlacement::CHANGE_CANCEL | CFramePlacement::CHANGE_APPLY;
    Answer(false);
    return true;
}

CFramePropSheet::~CFramePropSheet() {
    if (m_dropRecord)
        CFrameSheetTarget::DropUnreached(&m_record);
}

void CFramePropSheet::CloseWithOwner() {
    // The kept ranges must go while the document they stand in still exists. An answered record
    // has already been handed on, so only an unanswered one is left for the destructor to drop.
    m_target.Release();
    m_dropRecord = !m_answered;
    m_answered = true;
    CPSheetFramed::CloseWithOwner();
}

void CFramePropSheet::CancelAll() {
    if (m_answered)
        return;
    // The frame applies nothing from a record that says only "answered".
    m_record.m_changeMask = CFramePlacement::CHANGE_CANCEL;
    CZJPropertySheet::CancelAll();
    Answer(true);
}

void CFramePropSheet::Answer(bool closeFirst) {
    // Set before any closing or sending, so that an ApplyAll or CancelAll arriving meanwhile
    // returns at once.
    m_answered = true;
    CTesvikView* view = GetOwnerView();
    // A record that names no frame has none to reach.
    if (view && m_record.m_target && !m_target.Reach(*view, m_record.m_target)) {
        // The address is taken before Close because the sheet may not outlive it; past a Close,
        // this method uses locals only.
        CFramePlacement* record = &m_record;
        Close();
        CFrameSheetTarget::DropUnreached(record);
        return;
    }
    CCommandMessage answer(CMD_DECORATE, view ? view->GetDocumentEngine() : nullptr);
    answer.SetPair(0, CValuePair(SELECT_FRAME, 1));
    answer.SetPointer(1, &m_record);
    answer.SetPointer(7, m_picture);
    if (closeFirst)
        Close();
    // Through the dialogs' answer road, so that what the frame takes from the record is one undo step.
    if (view)
        ExecuteAnswer(*view, answer);
    else
        DispatchEditMessage(g_App, answer, false);
    if (!closeFirst)
        Close();
    // The same message, emptied, tells the frame that its sheet is gone.
    CCommandMessage closed(CMD_PROPERTIES_CLOSED, answer.GetTarget());
    closed.SetUnsigned(1, 1);
    if (view)
        view->PostRequest(closed, CViewServices::POST_UPDATE_IDLE);
    else
        DispatchEditMessage(g_App, closed, true);
}
