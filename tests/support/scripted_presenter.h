#pragma once

#include "foundation/message_box.h"

#include <deque>
#include <functional>
#include <vector>

// A message-box presenter that records every box and answers with the buttons it was told, in order (BUTTON_NONE
// once they run out).
class CScriptedPresenter : public CMessageBoxPresenter {
public:
    MessageButton Present(const CMessageBox& box) override;
    void Beep() override { ++m_beeps; }
    bool IsWatched() const override { return m_watched; }

    std::vector<CMessageBox> m_shown;
    std::deque<MessageButton> m_answers;
    // Runs while a box is up, as the box's own message loop would run other work.
    std::function<void(const CMessageBox&)> m_whileShown;
    int m_depth = 0;
    int m_deepest = 0;
    int m_beeps = 0;
    // Whether it stands for a person at the screen.
    bool m_watched = true;
};
