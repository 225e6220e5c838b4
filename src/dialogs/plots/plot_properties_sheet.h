#pragma once

#include "dialogs/framework/framed_sheet.h"
#include "dialogs/properties/frame_sheet_target.h"

class CCommandMessage;
class CFramePlacement;
class CPlotSnapshotLink;

// The modeless sheet in which the user edits one plot frame: where it stands and how large it is, its caption, the
// items plotted, the axes and the view. Its pages edit the frame record's copy of the plot and mark what they
// changed; OK hands the record back to the frame in one change of the document, Cancel hands it back marked as
// answered alone, so that nothing of the copy reaches the document.
class CPlotPropertiesSheet : public CPSheetFramed {
public:
    enum : int { FRAME_PAGE = 0, CAPTION_PAGE = 1, ITEM_PAGE = 2, AXES_PAGE = 3, VIEW_PAGE = 4 };
    // The settings pair of the page last shown.
    enum : int { SECTION_PAGES = 1010, KEY_PAGE = 1018 };

    // The request's slot 2 is set when the sheet opens right after the plot was inserted; slot 7 carries the
    // snapshot link, which travels back in the answer.
    CPlotPropertiesSheet(CTesvikView& owner, CFramePlacement& frame, const CCommandMessage& request, unsigned caption);

    // The opener registered for the plot frame's properties request; whether the sheet opened.
    static bool Open(CTesvikView& view, void* record, CCommandMessage& request, int caption);

    bool ApplyAll() override;
    void CancelAll() override;
    // The frame's document closes: no answer goes, and the record goes with the sheet.
    void CloseWithOwner() override;
    ~CPlotPropertiesSheet() override;

private:
    // The slot in which the frame answers 1 when it asks to be deleted: a plot just inserted whose sheet was
    // cancelled.
    enum : int { ANSWER_DELETE_SLOT = 2 };

    // The change message that hands the record back.
    CCommandMessage MakeAnswer() const;
    static bool AsksDeletion(const CCommandMessage& answer);
    // Hands the answer to the frame the sheet was opened for, wherever the caret went since; false, the record
    // dropped, when that frame is gone.
    bool Deliver(CCommandMessage& answer);

    CFramePlacement& m_frame;
    CFrameSheetTarget m_target;
    CPlotSnapshotLink* m_snapshotLink = nullptr;
    // The record goes back once: the frame deletes it with the answer.
    bool m_answered = false;
    // Closed with its document: nobody takes the record.
    bool m_dropRecord = false;
};
