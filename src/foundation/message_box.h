#pragma once

#include "foundation/char_string.h"

class CResourceModule;

// A window of the user interface, opaque to the core: the shell hands its own windows in and gets them back in the
// presenter.
using WindowHandle = void*;

// Message types: each fixes the icon, the buttons, the default button and the caption of a box.
enum MessageType : int {
    MSG_ERROR = 0,
    MSG_WARNING = 1,
    MSG_INFO = 2,
    MSG_YESNO_WARN = 3,
    MSG_YESNO_WARN_DEFNO = 4,
    MSG_OKCANCEL = 5,
    MSG_OKCANCEL_DEFCANCEL = 6,
    MSG_YESNO = 7,
    MSG_YESNO_DEFNO = 8,
    MSG_YESNOCANCEL = 9,
    MSG_YESNOCANCEL_DEFNO = 10,
    MSG_YESNOCANCEL_DEFCANCEL = 11,
};

// Answers of the message functions.
enum MessageAnswer : int { ANSWER_OTHER = 0, ANSWER_OK = 1, ANSWER_YES = 2, ANSWER_NO = 3 };

enum MessageIcon : int { ICON_STOP, ICON_EXCLAMATION, ICON_INFORMATION, ICON_QUESTION };
enum MessageButtons : int { BUTTONS_OK, BUTTONS_OK_CANCEL, BUTTONS_YES_NO, BUTTONS_YES_NO_CANCEL };
enum MessageButton : int { BUTTON_NONE, BUTTON_OK, BUTTON_CANCEL, BUTTON_YES, BUTTON_NO };

// One task-modal box as the presenter shows it.
class CMessageBox {
public:
    // Null for the application's own box.
    WindowHandle m_owner = nullptr;
    // The caption of a box with an owner. The application's own box has none here: it builds its caption from the
    // application title and a word for the icon.
    CCharString m_caption;
    CCharString m_text;
    MessageIcon m_icon = ICON_INFORMATION;
    MessageButtons m_buttons = BUTTONS_OK;
    MessageButton m_defaultButton = BUTTON_OK;
};

// The platform's message boxes and beep; the shell implements it and hands it to its message service.
class CMessageBoxPresenter {
public:
    virtual ~CMessageBoxPresenter() = default;
    // Shows the box until the user closes it; the button pressed, BUTTON_NONE when it was closed another way.
    virtual MessageButton Present(const CMessageBox& box) = 0;
    virtual void Beep() = 0;
    // Whether a person sees the boxes presented now. A box nobody watches is answered at once in a person's place,
    // so it must not wait in a queue to come up later before the user.
    virtual bool IsWatched() const { return true; }
};

// Shows a box of a message type (a type outside 0-11 counts as MSG_INFO) through the presenter and answers ANSWER_OK,
// ANSWER_YES or ANSWER_NO for the button pressed, ANSWER_OTHER otherwise; types 0-2 always answer ANSWER_OTHER.
// The caption of a box with an owner comes from the resource library. Without a presenter the text goes to the
// standard error stream.
int MessageBoxByType(CMessageBoxPresenter* presenter, const CResourceModule* resources, WindowHandle owner, int type,
                     const CCharString& text);
// Whether boxes of the type are shown at once even while the program is busy (their callers need the answer).
bool IsImmediateMessageType(int type);
