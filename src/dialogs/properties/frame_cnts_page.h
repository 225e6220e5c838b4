#pragma once

#include "dialogs/framework/framed_sheet.h"

class CFramePlacement;

// The contents page of a frame that shows no picture: what the frame holds, edited in a document pane and written
// back into the record's contents when it changed.
class CFrameCntsPage : public CPPageView {
public:
    enum : int { TEMPLATE = 6404, PANE_FLAGS = 511 };

    CFrameCntsPage(CTesvikView& owner, CFramePlacement& record);

    bool OnKillActive() override;

protected:
    void OnInitDialog() override;

private:
    CFramePlacement& m_record;
};
