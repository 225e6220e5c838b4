#pragma once

#include "dialogs/framework/framed_sheet.h"
#include "dialogs/properties/frame_sheet_target.h"

class CCommandMessage;
class CFramePlacement;

// The properties of a picture frame or of another frame that is not a plot, modeless over the view: the frame page,
// the caption page, and the picture page or, for a frame without a picture, the contents page. The pages edit the
// frame's record in place; OK and Cancel both hand the record back to the frame with command 13 (the state word
// saying which), and once the sheet has closed the frame hears command 120.
class CFramePropSheet : public CPSheetFramed {
public:
    // The settings pairs of the page last shown.
    enum : int { SECTION_PAGES = 1010, KEY_PICTURE_PAGE = 1017, KEY_FRAME_PAGE = 1016 };

    CFramePropSheet(unsigned captionId, CFramePlacement& record, void* picture, CTesvikView& owner, int startPage);

    bool ApplyAll() override;
    void CancelAll() override;
    // The frame's document closes: no answer goes, and the record goes with the sheet.
    void CloseWithOwner() override;
    ~CFramePropSheet() override;
    CFramePlacement& GetRecord() const { return m_record; }

    // Opens the sheet for the request's frame record (not for a read-only document); whether it was shown.
    static bool Open(CTesvikView& view, void* record, CCommandMessage& request, int caption);

private:
    // Command 13 with the record and the picture, executed now by the view (dispatched without one) on the frame
    // the sheet was opened for, after the sheet closed or before; then command 120 posted. A frame that is gone
    // takes nothing: the record is dropped, and an OK says so.
    void Answer(bool closeFirst);

    CFramePlacement& m_record;
    CFrameSheetTarget m_target;
    void* m_picture;
    bool m_answered = false;
    // Closed with its document: nobody takes the record.
    bool m_dropRecord = false;
};
