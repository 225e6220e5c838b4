/*
 * Runs the vertical space dialog for a new space and for an existing one, and checks both the
 * command sent to the view and the defaults kept in the settings. Each test first arranges the
 * stored text, then sets m_answer to act on the open dialog, and only then starts the command. The
 * stored text begins with the kind and the length, as in "28,0.25in,0,0,1". The kinds 28 to 32
 * belong to radios between 6074 and 6079, but not in numeric order: 28 is 6079, while 31 is 6074.
 */
#include "object_dialogs_fixture.h"

#include "document/objects/space_descriptor.h"
#include "foundation/command_codes.h"
#include "foundation/command_ids.h"
#include "foundation/setting_ids.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <string>
#include <vector>

namespace {

// The checked radio of a group that runs from `first` over `count` ids; -1 when none is.
int CheckedRadio(QDialog& dialog, int first, int count) {
    // Covers first to first + count - 1, so 6074 and 6 give 6074 to 6079. An id without a radio
    // button is passed over.
    for (int id = first; id < first + count; ++id)
        if (auto* radio = Control<QRadioButton>(dialog, id); radio && radio->isChecked())
            return id;
    return -1;
}

void TypeInto(QLineEdit* edit, const char* text) {
    // With the old text selected, the first key replaces it. Real key events also mark the edit as
    // modified, which QLineEdit::setText() would not.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

TEST_F(ObjectDialogsTest, ANewVerticalSpaceOpensAsRememberedAndOkInsertsAndRemembersTheChoice) {
    CAnswerRecordingView* view = OpenText();
    ASSERT_NE(view, nullptr);
    struct Case {
        const char* stored;
        int kindShown;
        bool customShown;
        int pick;           // the kind radio clicked, 0 for none
        const char* length; // typed into the length, nullptr for none
        unsigned answeredType;
        const char* remembered;
    };
    const Case cases[] = {
        // Nothing remembered yet (the first case): a medium skip; the new space's width 1.0 is kept.
        {nullptr, 6075, false, 0, nullptr, 32, "32,0.00in,65536,0,0"},
        {"28,0.25in,0,0,1", 6079, true, 0, nullptr, 28, "28,0.25in,0,0,1"},
        {"28,0.25in,0,0,1", 6079, true, 6077, nullptr, 29, "29,0.25in,0,0,1"},
        {"31", 6074, false, 6079, "2", 28, "28,2.00in,65536,0,0"},
    };
    // Each OK rewrites the stored defaults, so the case with nothing stored has to come first; the
    // later ones store their own text before opening.
    for (const Case& c : cases) {
        if (c.stored)
            Store(SECTION_SPACE_DEFAULTS, KEY_SPACE_DEFAULTS_VERTICAL_SPACE, c.stored);
        int kindShown = -1;
        bool customShown = false;
        QString title;
        m_answer = [&](QDialog& dialog) {
            title = dialog.windowTitle();
            kindShown = CheckedRadio(dialog, 6074, 6);
            // isVisibleTo() tells whether the length would show once the dialog does, so the
            // answer does not depend on the dialog being on screen.
            customShown = Control<QLineEdit>(dialog, 6035)->isVisibleTo(&dialog);
            if (c.pick != 0)
                Control<QRadioButton>(dialog, c.pick)->click();
            if (c.length)
                TypeInto(Control<QLineEdit>(dialog, 6035), c.length);
            return PressOk(dialog);
        };
        // The view serves all the cases, so earlier answers are dropped to let the size check
        // below count this one alone.
        view->m_answers.clear();
        ASSERT_TRUE(view->GetCommands().Run(ID_INSERT_VERTICAL_SPACE));
        const std::string label = c.stored ? c.stored : "(nothing)";
        EXPECT_EQ(title.toStdString(), "Vertical Space") << label;
        EXPECT_EQ(kindShown, c.kindShown) << label;
        EXPECT_EQ(customShown, c.customShown) << label;
        ASSERT_EQ(view->m_answers.size(), 1u) << label;
        const CCommandMessage& answer = view->m_answers[0];
        CValuePair selector;
        answer.GetPair(0, selector);
        EXPECT_EQ(answer.GetCode(), CMD_INSERT_OBJECT) << label;
        EXPECT_EQ(selector, CValuePair(10, 1)) << label;
        EXPECT_EQ(Slot(answer, 1), c.answeredType) << label;
        EXPECT_EQ(StoredText(SECTION_SPACE_DEFAULTS, KEY_SPACE_DEFAULTS_VERTICAL_SPACE), c.remembered) << label;
    }
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ObjectDialogsTest, ABadVerticalLengthIsRefusedNamingItsLabelAndCancelSendsAndRemembersNothing) {
    CAnswerRecordingView* view = OpenText();
    ASSERT_NE(view, nullptr);
    Store(SECTION_SPACE_DEFAULTS, KEY_SPACE_DEFAULTS_VERTICAL_SPACE, "28,1.00in,0,0,0");
    std::vector<int> results;
    QString inPoints;
    m_answer = [&](QDialog& dialog) {
        auto* length = Control<QLineEdit>(dialog, 6035);
        // 23 is past the limit of 22 inches and -22 lies exactly on it, so the first accept() must
        // leave the result at Rejected and the second must set Accepted.
        for (const char* text : {"23", "-22"}) {
            TypeInto(length, text);
            dialog.accept();
            results.push_back(dialog.result());
            // Puts the result back so that one attempt cannot colour the next reading.
            dialog.setResult(QDialog::Rejected);
        }
        auto* unit = Control<QComboBox>(dialog, 6132);
        unit->setCurrentIndex(3);
        // QComboBox emits activated() only for a user's choice, not for setCurrentIndex(), so the
        // signal is sent by hand. The length is then converted: -22 inches times 72 is -1584
        // points.
        Q_EMIT unit->activated(3);
        inPoints = length->text();
        return static_cast<int>(QDialog::Rejected);
    };
    ASSERT_TRUE(view->GetCommands().Run(ID_INSERT_VERTICAL_SPACE));
    EXPECT_EQ(results, (std::vector<int>{QDialog::Rejected, QDialog::Accepted}));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"\"Length\" must be from -22.00 to 22.00 inches."}));
    EXPECT_EQ(inPoints.toStdString(), "-1584");
    // Although accept() succeeded for -22, the dialog was finally answered Rejected, so neither a
    // command nor a new default may come of it.
    EXPECT_TRUE(view->m_answers.empty());
    EXPECT_EQ(StoredText(SECTION_SPACE_DEFAULTS, KEY_SPACE_DEFAULTS_VERTICAL_SPACE), "28,1.00in,0,0,0");
}

TEST_F(ObjectDialogsTest, AVerticalSpaceOpenedForChangeIsChangedInPlaceAndItsKindRemembered) {
    CAnswerRecordingView* view = OpenText();
    ASSERT_NE(view, nullptr);
    // The remembered kind, 28, differs on purpose from the object's 31, so the radio found checked
    // shows which of the two the dialog used.
    Store(SECTION_SPACE_DEFAULTS, KEY_SPACE_DEFAULTS_VERTICAL_SPACE, "28,3.00cm,0,0,1");
    int kindShown = -1;
    QString title;
    m_answer = [&](QDialog& dialog) {
        title = dialog.windowTitle();
        kindShown = CheckedRadio(dialog, 6074, 6);
        Control<QRadioButton>(dialog, 6078)->click();
        return PressOk(dialog);
    };
    auto* descriptor = new CSpaceDescriptor;
    descriptor->SetType(31);
    CCommandMessage request(CMD_VSPACE_PROPERTIES, nullptr);
    request.SetUnsigned(0, 1);
    request.SetUnsigned(1, 31);
    request.SetPointer(2, descriptor);
    view->ExecuteRequest(request);
    EXPECT_EQ(title.toStdString(), "Vertical Space Properties");
    EXPECT_EQ(kindShown, 6074) << "the object's kind, not the remembered one";
    ASSERT_EQ(view->m_answers.size(), 1u);
    // A change is answered with CMD_DECORATE, where a new space is answered with
    // CMD_INSERT_OBJECT.
    EXPECT_EQ(view->m_answers[0].GetCode(), CMD_DECORATE);
    EXPECT_EQ(Slot(view->m_answers[0], 1), 30u);
    // The whole remembered text is replaced: the length is now 0.00in, and nothing of the earlier
    // 3.00cm is left.
    EXPECT_EQ(StoredText(SECTION_SPACE_DEFAULTS, KEY_SPACE_DEFAULTS_VERTICAL_SPACE), "30,0.00in,65536,0,0");
}

} // namespace
