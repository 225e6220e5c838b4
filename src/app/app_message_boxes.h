#pragma once

#include "foundation/char_string.h"
#include "platform/modal/qt_message_box_presenter.h"

// The program's message boxes. A box with an owner window keeps the caption it was given; the application's own
// box is captioned with the application title and a word for its icon.
class CAppMessageBoxPresenter : public CQtMessageBoxPresenter {
public:
    static unsigned CaptionWordId(MessageIcon icon);
    // The application title, a blank and the icon's word.
    static CCharString OwnCaption(MessageIcon icon);

    MessageButton Present(const CMessageBox& box) override;
};

// The shell's box of a message type (MessageBoxByType) and beep, through the presenter of the program's message
// service; shown at once, whatever the service holds back.
int MessageBoxByType(WindowHandle owner, int type, const CCharString& text);
void SoundBeep();
