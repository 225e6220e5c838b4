/*
 * Turns a message type into a complete message box and the pressed button into an answer. A table
 * gives the icon, buttons, default button and caption for each type, and both public functions
 * read it through TypeInfo. The box is shown by the presenter the caller passes; without one the
 * text goes to the standard error stream.
 */
#include "foundation/message_box.h"

#include "foundation/resource_strings.h"

#include <cstdio>

namespace {

struct MessageTypeInfo {
    MessageIcon icon;
    MessageButtons buttons;
    MessageButton defaultButton;
    unsigned captionId;
    // Not used for showing the box; it is only reported through IsImmediateMessageType.
    bool immediate;
};

// Caption words: "Error", "Warning", "Information".
const unsigned kCaptionError = 4147;
const unsigned kCaptionWarning = 4148;
const unsigned kCaptionInformation = 4149;

// The type number is the row index, so the order of the rows must agree with the message type
// constants.
const MessageTypeInfo kMessageTypes[] = {
    {ICON_STOP, BUTTONS_OK, BUTTON_OK, kCaptionError, true},
    {ICON_EXCLAMATION, BUTTONS_OK, BUTTON_OK, kCaptionWarning, false},
    {ICON_INFORMATION, BUTTONS_OK, BUTTON_OK, kCaptionInformation, false},
    {ICON_EXCLAMATION, BUTTONS_YES_NO, BUTTON_YES, kCaptionWarning, false},
    {ICON_EXCLAMATION, BUTTONS_YES_NO, BUTTON_NO, kCaptionWarning, false},
    {ICON_QUESTION, BUTTONS_OK_CANCEL, BUTTON_OK, kCaptionWarning, true},
    {ICON_QUESTION, BUTTONS_OK_CANCEL, BUTTON_CANCEL, kCaptionWarning, false},
    {ICON_QUESTION, BUTTONS_YES_NO, BUTTON_YES, kCaptionInformation, true},
    {ICON_QUESTION, BUTTONS_YES_NO, BUTTON_NO, kCaptionInformation, false},
    {ICON_QUESTION, BUTTONS_YES_NO_CANCEL, BUTTON_YES, kCaptionWarning, true},
    {ICON_QUESTION, BUTTONS_YES_NO_CANCEL, BUTTON_NO, kCaptionWarning, false},
    {ICON_QUESTION, BUTTONS_YES_NO_CANCEL, BUTTON_CANCEL, kCaptionWarning, false},
};

const MessageTypeInfo& TypeInfo(int type) {
    const int count = static_cast<int>(sizeof kMessageTypes / sizeof kMessageTypes[0]);
    // There are 12 rows, so types 0 to 11 select their own, and a negative type or one from 12 up
    // is treated as MSG_INFO.
    return kMessageTypes[type >= 0 && type < count ? type : MSG_INFO];
}

} // namespace

bool IsImmediateMessageType(int type) {
    return TypeInfo(type).immediate;
}

int MessageBoxByType(CMessageBoxPresenter* presenter, const CResourceModule* resources, WindowHandle owner, int type,
                     const CCharString& text) {
    const MessageTypeInfo& info = TypeInfo(type);
    CMessageBox box;
    box.m_owner = owner;
    // The caption is looked up only for a box with an owner; otherwise it stays as CMessageBox
    // initialises it.
    if (owner)
        LoadResString(resources, box.m_caption, info.captionId);
    box.m_text = text;
    box.m_icon = info.icon;
    box.m_buttons = info.buttons;
    box.m_defaultButton = info.defaultButton;

    // Stays BUTTON_NONE without a presenter, so a question that nobody could see yields
    // ANSWER_OTHER and never a yes or no.
    MessageButton pressed = BUTTON_NONE;
    if (presenter)
        pressed = presenter->Present(box);
    else
        std::fprintf(stderr, "%s\n", text.GetString());

    // A box with only an OK button asks nothing, so its answer is ANSWER_OTHER even when OK was
    // pressed; ANSWER_OK can come only from a box that offers a choice.
    if (info.buttons == BUTTONS_OK)
        return ANSWER_OTHER;
    switch (pressed) {
    case BUTTON_OK:
        return ANSWER_OK;
    case BUTTON_YES:
        return ANSWER_YES;
    case BUTTON_NO:
        return ANSWER_NO;
    // Cancel ends up here together with BUTTON_NONE, so callers cannot tell a cancelled question
    // from one that was not shown.
    default:
        return ANSWER_OTHER;
    }
}
