#pragma once

#include "app/button_dialog_bar.h"

#include "foundation/char_string.h"

// The fragments bar (8018): the fragment files of the fragments folder by title, the chosen one pasted at the caret,
// and the button that saves the selection as a fragment file.
class CFragmentBar : public CButtonDialogBar {
public:
    enum : int { BAR_ID = 8018, FRAGMENTS = 6260 };

    explicit CFragmentBar(QMainWindow& frame);

    // The fragments folder: the setting, else the current folder.
    static CCharString GetFolder();
    // Lists the titles of the folder's ".frg" files.
    void Refill();
    // Pastes the chosen fragment at the caret of the active view, which then takes the focus.
    void OnFragmentChosen();
};
