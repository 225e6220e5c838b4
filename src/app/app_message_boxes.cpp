/*
 * Gives a box that has neither owner nor caption a caption of the program's own, then leaves
 * showing it to the Qt presenter. The free functions fill in the presenter, resource module or
 * message service for the general versions of the same names.
 */
#include "app/app_message_boxes.h"

#include "app/application_title.h"
#include "app/program_messages.h"
#include "app/program_resources.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"

unsigned CAppMessageBoxPresenter::CaptionWordId(MessageIcon icon) {
    switch (icon) {
    case ICON_STOP:
        return IDS_CAPTION_ERROR;
    case ICON_EXCLAMATION:
    case ICON_QUESTION:
        return IDS_CAPTION_WARNING;
    case ICON_INFORMATION:
        break;
    }
    // A value outside the enumeration ends here too, so every box gets a word.
    return IDS_CAPTION_INFORMATION;
}

CCharString CAppMessageBoxPresenter::OwnCaption(MessageIcon icon) {
    CCharString word;
    LoadResString(word, CaptionWordId(icon));
    return CCharString(APPLICATION_TITLE) + " " + word;
}

MessageButton CAppMessageBoxPresenter::Present(const CMessageBox& box) {
    if (box.m_owner != nullptr || !box.m_caption.IsEmpty())
        return CQtMessageBoxPresenter::Present(box);
    // The caller's box is const, so the caption goes into a copy.
    CMessageBox own = box;
    own.m_caption = OwnCaption(box.m_icon);
    return CQtMessageBoxPresenter::Present(own);
}

int MessageBoxByType(WindowHandle owner, int type, const CCharString& text) {
    return MessageBoxByType(g_MessageService ? g_MessageService->GetPresenter() : nullptr, GetResourceModule(), owner,
                            type, text);
}

void SoundBeep() {
    SoundBeep(g_MessageService.get());
}
