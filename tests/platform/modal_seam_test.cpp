#include "foundation/message_box.h"
#include "platform/modal/modal_seam.h"
#include "platform/modal/qt_message_box_presenter.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <gtest/gtest.h>

TEST(ModalSeam, MessageBoxesAreAnsweredThroughTheSeam) {
    CQtMessageBoxPresenter presenter;
    QString seenText;
    QMessageBox::StandardButtons seenButtons;
    SetModalAnswerer([&](QDialog& dialog) {
        auto& box = dynamic_cast<QMessageBox&>(dialog);
        seenText = box.text();
        seenButtons = box.standardButtons();
        return static_cast<int>(QMessageBox::No);
    });
    CMessageBox box;
    box.m_text = "Save caf\xe9?";
    box.m_buttons = BUTTONS_YES_NO_CANCEL;
    box.m_icon = ICON_QUESTION;
    EXPECT_EQ(presenter.Present(box), BUTTON_NO);
    EXPECT_EQ(seenText, QStringLiteral("Save caf\u00e9?")) << "texts are ANSI";
    EXPECT_EQ(seenButtons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    SetModalAnswerer(nullptr);
}
