#pragma once

#include "foundation/message_box.h"

// The core's message boxes as Qt message boxes, run through the modal seam.
class CQtMessageBoxPresenter : public CMessageBoxPresenter {
public:
    MessageButton Present(const CMessageBox& box) override;
    void Beep() override;
    bool IsWatched() const override;
};
