/*
 * Checks the one point through which modal dialogs are run, where an installed answerer can take
 * the user's place. Message boxes go through the presenter, other dialogs through RunModal. While
 * a CUnwatchedScope lives, neither reaches the answerer: a message box gives its default button,
 * another dialog is rejected, and the scope notes what was not shown.
 */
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
        // A cast to a reference throws if the dialog is no message box, so a wrong dialog type
        // fails the test.
        auto& box = dynamic_cast<QMessageBox&>(dialog);
        seenText = box.text();
        seenButtons = box.standardButtons();
        return static_cast<int>(QMessageBox::No);
    });
    CMessageBox box;
    // The byte E9 is é in code page 1252, and the dialog must show it as that character.
    box.m_text = "Save caf\xe9?";
    box.m_buttons = BUTTONS_YES_NO_CANCEL;
    box.m_icon = ICON_QUESTION;
    EXPECT_EQ(presenter.Present(box), BUTTON_NO);
    EXPECT_EQ(seenText, QStringLiteral("Save caf\u00e9?")) << "texts are ANSI";
    EXPECT_EQ(seenButtons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // The answerer refers to local variables and would outlive them if it stayed installed.
    SetModalAnswerer(nullptr);
}

TEST(ModalSeam, NobodyWatchingADialogAnswersItsDefaultAndNotesWhatItWouldHaveSaid) {
    CQtMessageBoxPresenter presenter;
    int answered = 0;
    // It answers Yes, so the rows that expect No or Cancel would also fail if a box reached it.
    SetModalAnswerer([&](QDialog&) {
        ++answered;
        return static_cast<int>(QMessageBox::Yes);
    });
    // Only the box with a lone OK button counts as not having asked anything, since it leaves no
    // choice.
    const struct {
        MessageButtons buttons;
        MessageButton defaultButton;
        MessageButton expected;
        bool asked;
        const char* answer;
    } cases[] = {
        {BUTTONS_OK, BUTTON_OK, BUTTON_OK, false, "OK"},
        {BUTTONS_YES_NO, BUTTON_NO, BUTTON_NO, true, "No"},
        {BUTTONS_YES_NO_CANCEL, BUTTON_YES, BUTTON_YES, true, "Yes"},
        {BUTTONS_OK_CANCEL, BUTTON_CANCEL, BUTTON_CANCEL, true, "Cancel"},
    };
    for (const auto& row : cases) {
        // A new scope for each row starts with an empty list, so exactly one note is expected.
        const CUnwatchedScope unwatched;
        EXPECT_FALSE(AreDialogsWatched());
        EXPECT_FALSE(presenter.IsWatched());
        CMessageBox box;
        box.m_text = "Replace caf\xe9.tex?";
        box.m_buttons = row.buttons;
        box.m_defaultButton = row.defaultButton;
        EXPECT_EQ(presenter.Present(box), row.expected);
        ASSERT_EQ(unwatched.GetUnshown().size(), 1u);
        const CUnshownDialog& noted = unwatched.GetUnshown().front();
        EXPECT_EQ(noted.m_text, QStringLiteral("Replace caf\u00e9.tex?"));
        EXPECT_TRUE(noted.m_messageBox);
        EXPECT_EQ(noted.m_asked, row.asked);
        EXPECT_EQ(noted.m_answer, QString::fromLatin1(row.answer));
    }
    EXPECT_EQ(answered, 0) << "no dialog reaches the answerer while nobody watches";
    // Any other dialog is cancelled; the innermost scope takes the note.
    {
        const CUnwatchedScope outer;
        QDialog dialog;
        dialog.setWindowTitle(QStringLiteral("Save As"));
        {
            const CUnwatchedScope inner;
            EXPECT_EQ(RunModal(dialog), QDialog::Rejected);
            ASSERT_EQ(inner.GetUnshown().size(), 1u);
            EXPECT_EQ(inner.GetUnshown().front().m_text, QStringLiteral("Save As"));
            EXPECT_FALSE(inner.GetUnshown().front().m_messageBox);
        }
        EXPECT_TRUE(outer.GetUnshown().empty());
    }
    // Once the scopes are gone, dialogs reach the user (here the answerer) again.
    EXPECT_TRUE(AreDialogsWatched());
    QDialog dialog;
    // The answerer's number comes back from RunModal unchanged for a plain dialog.
    EXPECT_EQ(RunModal(dialog), static_cast<int>(QMessageBox::Yes));
    EXPECT_EQ(answered, 1);
    SetModalAnswerer(nullptr);
}
