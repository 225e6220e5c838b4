#pragma once

#include "foundation/char_string.h"

#include <QDialog>

// The notice shown while an outside program starts: the two lines of the program's launch information, in items
// 6010 and 6011, centred on the screen. It has no buttons; it goes when its owner destroys it.
class CLaunchMessageDlg : public QDialog {
public:
    enum : int { LINE1_ID = 6010, LINE2_ID = 6011 };

    CLaunchMessageDlg(const CCharString& line1, const CCharString& line2);
};
