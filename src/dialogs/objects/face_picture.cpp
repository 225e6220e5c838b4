/*
 * Keeps a picture choice and the widgets that present it in step. Attach stores borrowed pointers,
 * and MakeRow builds the button and display and attaches them itself. Choose runs the modal
 * picture dialog on the choice's holder and then calls Show, which sets the caption, the display
 * and, in a panel, pane 0 from whether there is a picture.
 */
#include "dialogs/objects/face_picture.h"

#include "app/program_resources.h"
#include "dialogs/controls/display_icon_ctrl.h"
#include "dialogs/framework/dlg_view.h"
#include "dialogs/objects/button_picture_dlg.h"
#include "dialogs/objects/request_panel_parts.h"
#include "foundation/string_ids.h"
#include "foundation/text_utilities.h"
#include "platform/code_pages/ansi_text.h"
#include "platform/modal/modal_seam.h"

#include <QHBoxLayout>
#include <QPushButton>

void CFacePicture::Attach(QWidget& owner, QPushButton* button, CDisplayIconCtrl* display) {
    m_owner = &owner;
    m_button = button;
    m_display = display;
}

void CFacePicture::Attach(CDlgView& panel, QPushButton* button, CDisplayIconCtrl* display) {
    Attach(static_cast<QWidget&>(panel), button, display);
    m_panel = &panel;
}

QHBoxLayout* CFacePicture::MakeRow(QWidget& owner, int pictureId, int shownId) {
    QPushButton* button = MakePanelButton(&owner, STRING_EXTCALL_PICTURE, pictureId);
    auto* display = Identified(new CDisplayIconCtrl(&owner), shownId);
    display->setMinimumSize(64, 48);
    auto* row = new QHBoxLayout;
    row->addWidget(button);
    row->addWidget(display, 1);
    Attach(owner, button, display);
    // The lambda captures this object while the connection lasts as long as the owner and the
    // button, so this object must exist for as long as the button can be clicked.
    QObject::connect(button, &QPushButton::clicked, &owner, [this] { Choose(); });
    Show();
    return row;
}

void CFacePicture::Choose() {
    if (!m_owner)
        return;
    CButtonPictureDlg dialog(m_choice.holder, m_owner);
    // Only acceptance sets the flag, so cancelling leaves it as it was.
    if (RunModal(dialog) == QDialog::Accepted)
        m_choice.known = true;
    Show();
}

void CFacePicture::Show() {
    if (m_button)
        m_button->setText(FromAnsi(PipeField(ResString(STRING_EXTCALL_PICTURE).GetString(), HasPicture() ? 1 : 0)));
    if (m_display) {
        m_display->SetContent(HasPicture() ? PictureImage(*m_choice.holder.GetPicture()) : QImage());
        m_display->setVisible(HasPicture());
    }
    // Only the panel overload of Attach sets m_panel, so a modal dialog skips this step.
    if (m_panel)
        ShowPanePlace(*m_panel, 0, !HasPicture());
}
