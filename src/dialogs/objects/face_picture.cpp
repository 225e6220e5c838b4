#include "dialogs/objects/face_picture.h"

#include "dialogs/controls/display_icon_ctrl.h"
#include "dialogs/framework/dlg_view.h"
#include "dialogs/objects/button_picture_dlg.h"
#include "dialogs/objects/request_panel_parts.h"
#include "foundation/command_message.h"
#include "foundation/resource_strings.h"
#include "foundation/string_ids.h"
#include "foundation/text_utilities.h"
#include "platform/code_pages/ansi_text.h"
#include "platform/modal/modal_seam.h"

#include <QPushButton>

void CFacePicture::Attach(CDlgView& panel, QPushButton* button, CDisplayIconCtrl* display) {
    m_panel = &panel;
    m_button = button;
    m_display = display;
}

void CFacePicture::Load(const CCommandMessage& request, int slot) {
    const CGraphicHolder* holder = nullptr;
    if (request.GetSlotType(slot) != CCommandMessage::SLOT_POINTER || !request.GetPointer(slot, holder) || !holder)
        return;
    m_known = true;
    bool changed = false;
    m_holder.SetPictureAndMeasure(holder->GetPicture(), changed);
    m_holder.SetExtents(holder->GetWidth(), holder->GetHeight(), holder->GetDepth());
}

void CFacePicture::Choose() {
    if (!m_panel)
        return;
    CButtonPictureDlg dialog(m_holder, m_panel);
    if (RunModal(dialog) == QDialog::Accepted)
        m_known = true;
    Show();
}

void CFacePicture::Show() {
    if (m_button)
        m_button->setText(FromAnsi(PipeField(ResString(STRING_EXTCALL_PICTURE).GetString(), HasPicture() ? 1 : 0)));
    if (m_display) {
        m_display->SetContent(HasPicture() ? PictureImage(*m_holder.GetPicture()) : QImage());
        m_display->setVisible(HasPicture());
    }
    if (m_panel)
        ShowPanePlace(*m_panel, 0, !HasPicture());
}

void CFacePicture::PutInto(CCommandMessage& answer, int slot) {
    // A picture the panel never learnt of is left to the object as it is.
    if (!m_known)
        return;
    m_holder.UndoUnitScale();
    answer.SetPointer(slot, &m_holder);
}
