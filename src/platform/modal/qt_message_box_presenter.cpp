/*
 * Builds a QMessageBox from the core's description of a box, runs it through RunModal and maps the
 * pressed button back to the core's value. Since RunModal and not exec() is called, an unwatched
 * scope or a set answerer can reply in the user's place, and IsWatched asks about those same
 * scopes.
 */
#include "platform/modal/qt_message_box_presenter.h"

#include "platform/code_pages/ansi_text.h"
#include "platform/modal/modal_seam.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace {

QMessageBox::Icon IconOf(MessageIcon icon) {
    switch (icon) {
    case ICON_STOP:
        return QMessageBox::Critical;
    case ICON_EXCLAMATION:
        return QMessageBox::Warning;
    case ICON_QUESTION:
        return QMessageBox::Question;
    case ICON_INFORMATION:
        // The enumerator with the fallback value leaves the switch instead of returning, so a
        // value outside the enum also becomes Information. The two switches below work the same
        // way, with Ok and NoButton.
        break;
    }
    return QMessageBox::Information;
}

QMessageBox::StandardButtons ButtonsOf(MessageButtons buttons) {
    switch (buttons) {
    case BUTTONS_OK_CANCEL:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case BUTTONS_YES_NO:
        return QMessageBox::Yes | QMessageBox::No;
    case BUTTONS_YES_NO_CANCEL:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case BUTTONS_OK:
        break;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton ButtonOf(MessageButton button) {
    switch (button) {
    case BUTTON_OK:
        return QMessageBox::Ok;
    case BUTTON_CANCEL:
        return QMessageBox::Cancel;
    case BUTTON_YES:
        return QMessageBox::Yes;
    case BUTTON_NO:
        return QMessageBox::No;
    case BUTTON_NONE:
        break;
    }
    return QMessageBox::NoButton;
}

MessageButton PressedOf(int result) {
    switch (result) {
    case QMessageBox::Ok:
        return BUTTON_OK;
    case QMessageBox::Cancel:
        return BUTTON_CANCEL;
    case QMessageBox::Yes:
        return BUTTON_YES;
    case QMessageBox::No:
        return BUTTON_NO;
    default:
        // Reached by results that are none of the four buttons, such as the 0 an unwatched scope
        // gives for a box without a default or escape button.
        return BUTTON_NONE;
    }
}

} // namespace

MessageButton CQtMessageBoxPresenter::Present(const CMessageBox& box) {
    const QString caption = box.m_caption.IsEmpty() ? QApplication::applicationDisplayName() : FromAnsi(box.m_caption);
    // The cast checks nothing at run time: m_owner has to be a QWidget or null, and null gives a
    // box without a parent.
    QMessageBox message(IconOf(box.m_icon), caption, FromAnsi(box.m_text), ButtonsOf(box.m_buttons),
                        static_cast<QWidget*>(box.m_owner));
    // BUTTON_NONE arrives as NoButton, which matches no button of the box, so no default is set.
    message.setDefaultButton(ButtonOf(box.m_defaultButton));
    return PressedOf(RunModal(message));
}

void CQtMessageBoxPresenter::Beep() {
    QApplication::beep();
}

bool CQtMessageBoxPresenter::IsWatched() const {
    return AreDialogsWatched();
}
