/*
 * Checks the dialogs asked when a document is saved or closed, without a user. A modal answerer is
 * installed before a dialog runs; it receives the open dialog, sets its controls and returns the
 * result that ends it, after which the test reads the choice back from the dialog object. A second
 * fixture adds the program's strings and a recording presenter, so that refusal messages can be
 * compared word for word.
 */
#include "dialogs/shell/close_question_dlg.h"
#include "dialogs/shell/read_only_choice_dlg.h"
#include "dialogs/shell/save_as_file_dlg.h"
#include "foundation/message_service.h"
#include "foundation/resource_module.h"
#include "platform/modal/modal_seam.h"
#include "support/scripted_presenter.h"
#include "support/temp_folder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The modal answerer for one test, removed afterwards.
class SaveDialogsTest : public TempFolderTest {
protected:
    void TearDown() override {
        // Answerers here may capture locals of a test body by reference, so none may stay
        // installed once that body has returned.
        SetModalAnswerer(nullptr);
        TempFolderTest::TearDown();
    }
};

TEST_F(SaveDialogsTest, SaveAsOffersTheTypesAndGivesTheChoiceBack) {
    const std::vector<SaveTypeChoice> types = {{"LaTeX", ".tex"}, {"Portable LaTeX", ".ltx"}};
    // Starts at a value no type index has, so the 0 expected later also proves that the answerer
    // ran.
    int offeredType = -1;
    int offeredFilters = 0;
    SetModalAnswerer([&](QDialog& dialog) {
        auto& save = dynamic_cast<CSaveAsFileDlg&>(dialog);
        offeredType = save.GetFilterIndex();
        offeredFilters = static_cast<int>(save.nameFilters().size());
        // Differs from the opening state in name, type and tick, so a dialog that merely returned
        // its starting values would fail the checks below.
        save.Choose(Path("out/b.ltx").c_str(), 1, true);
        return static_cast<int>(QDialog::Accepted);
    });
    std::filesystem::create_directories(Path("out"));
    CSaveAsFileDlg dialog(types, 0, Path("out").c_str(), "a.tex", nullptr);
    EXPECT_EQ(dialog.DoModal(), QDialog::Accepted);
    EXPECT_EQ(offeredType, 0);
    EXPECT_EQ(offeredFilters, 2);
    EXPECT_EQ(std::string(dialog.GetPathName().GetString()), Path("out/b.ltx"));
    EXPECT_EQ(dialog.GetFilterIndex(), 1);
    EXPECT_TRUE(dialog.IsReadOnlyTicked());
}

TEST_F(SaveDialogsTest, ReadOnlyChoiceAndCloseQuestionAnswers) {
    // Holds the choice set in the dialog, whether it is accepted, and the answer the caller must
    // get: keeping read-only gives 1, making writable gives 2, and a rejected dialog gives 0.
    struct Case {
        int choice;
        bool accept;
        int answer;
    };
    for (const Case& c : {Case{CReadOnlyChoiceDlg::CHOICE_KEEP_READ_ONLY, true, 1},
                          Case{CReadOnlyChoiceDlg::CHOICE_MAKE_WRITABLE, true, 2},
                          Case{CReadOnlyChoiceDlg::CHOICE_MAKE_WRITABLE, false, 0}}) {
        SetModalAnswerer([&](QDialog& dialog) {
            // The choice is set even when the dialog is then rejected, so the third case shows
            // that rejection outweighs the selected choice.
            dynamic_cast<CReadOnlyChoiceDlg&>(dialog).SetChoice(c.choice);
            return static_cast<int>(c.accept ? QDialog::Accepted : QDialog::Rejected);
        });
        CReadOnlyChoiceDlg dialog;
        EXPECT_EQ(dialog.AskChoice(), c.answer) << c.choice << c.accept;
    }
    SetModalAnswerer([](QDialog& dialog) {
        dynamic_cast<CCloseQuestionDlg&>(dialog).SetRewriteTicked(true);
        return static_cast<int>(CCloseQuestionDlg::RESULT_YES);
    });
    CCloseQuestionDlg question("/work/a.tex");
    EXPECT_EQ(question.Ask(), CCloseQuestionDlg::RESULT_YES);
    EXPECT_TRUE(question.IsRewriteTicked());
}

// A key pressed on the widget, as the keyboard gives it.
void Press(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so callers can check the effect on the next
    // line without running the event loop.
    QCoreApplication::sendEvent(widget, &press);
}

// Save As with the program's strings and its messages recorded.
class SaveAsNames : public SaveDialogsTest {
protected:
    void SetUp() override {
        SaveDialogsTest::SetUp();
        CCharString error;
        // A fatal failure here keeps the test body from running, where each text comparison would
        // fail for want of strings.
        ASSERT_TRUE(m_module.LoadFolder(TESVIK_RESOURCE_DIR "/ENU", error)) << error.GetString();
        std::filesystem::create_directories(Path("out"));
    }
    std::vector<std::string> Shown() {
        // Pending messages are worked off before the presenter's record is read, so the list is
        // complete when it is compared.
        m_messages.ProcessPendingUpdates(2);
        std::vector<std::string> texts;
        for (const CMessageBox& box : m_presenter.m_shown)
            texts.emplace_back(box.m_text.GetString());
        return texts;
    }

    const std::vector<SaveTypeChoice> m_types = {{"LaTeX", ".tex"}, {"Portable LaTeX", ".ltx"}};
    CResourceModule m_module;
    CScriptedPresenter m_presenter;
    // Holds pointers to the presenter and the module, so it must stay declared after both: it is
    // then built last and destroyed first.
    CMessageService m_messages{&m_presenter, &m_module};
};

// A name holding a character that file names here may not hold is refused, naming it, before the caller's own check
// sees it; the dialog stays for another choice, and a name with a blank is taken.
TEST_F(SaveAsNames, ForbiddenCharactersAreRefusedBeforeAnyOtherCheck) {
    for (const char* bad : {"a%b.tex", "a#b.tex", "a;b.tex", "a,b.tex", "a:b.tex", "a*b.tex"}) {
        SCOPED_TRACE(bad);
        // The presenter lives through the whole loop, so its record is emptied to leave just the
        // message of the current name.
        m_presenter.m_shown.clear();
        int runs = 0;
        SetModalAnswerer([&](QDialog& dialog) {
            // The first run sees runs at 0 and chooses the bad name, such as out/a%b.tex; the
            // refusal brings a second run, which sees 1 and chooses out/a b.tex.
            dynamic_cast<CSaveAsFileDlg&>(dialog).Choose(Path(std::string("out/") + (runs++ ? "a b.tex" : bad)).c_str(),
                                                         0, false);
            return static_cast<int>(QDialog::Accepted);
        });
        std::vector<std::string> checked;
        CSaveAsFileDlg dialog(m_types, 0, Path("out").c_str(), "a.tex", &m_messages);
        // This check accepts whatever it is given, so a refusal can only come from the dialog's
        // own rule. The paths it records show which names got that far.
        dialog.SetNameCheck([&](const CCharString& path) {
            checked.emplace_back(path.GetString());
            return true;
        });
        EXPECT_EQ(dialog.DoModal(), QDialog::Accepted);
        // One run for the refused name and one for the good name; a single run would mean the bad
        // name was taken.
        EXPECT_EQ(runs, 2);
        EXPECT_EQ(Shown(),
                  std::vector<std::string>{"\"" + Path(std::string("out/") + bad) + "\" is not a valid entry here."});
        EXPECT_EQ(checked, std::vector<std::string>{Path("out/a b.tex")});
        EXPECT_EQ(std::string(dialog.GetPathName().GetString()), Path("out/a b.tex"));
    }
}

// The dialog names itself and its box with the program's strings.
TEST_F(SaveAsNames, TitleAndReadOnlyBoxAreTheProgramsTexts) {
    CSaveAsFileDlg dialog(m_types, 0, Path("out").c_str(), "a.tex", &m_messages);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Save As");
    const QList<QCheckBox*> boxes = dialog.findChildren<QCheckBox*>();
    // Fatal on a wrong count, since front() on an empty list is undefined.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.front()->text().toStdString(), "Read only");
}

// Choosing another type gives the name typed that type's extension, also a name typed without one; an empty name
// stays empty.
TEST_F(SaveAsNames, AnotherTypeGivesTheTypedNameItsExtension) {
    CSaveAsFileDlg dialog(m_types, 0, Path("out").c_str(), "paper.tex", &m_messages);
    auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(std::string(dialog.GetTypedName().GetString()), "paper.tex");
    // Moves the type from index 0 to 1. The dialog is never run modally here; its controls respond
    // to the key all the same.
    Press(combo, Qt::Key_Down);
    EXPECT_EQ(dialog.GetFilterIndex(), 1);
    EXPECT_EQ(std::string(dialog.GetTypedName().GetString()), "paper.ltx");
    Press(combo, Qt::Key_Up);
    EXPECT_EQ(std::string(dialog.GetTypedName().GetString()), "paper.tex");
    // A name typed without an extension takes the type's too.
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(QStringLiteral("notes"));
    Press(combo, Qt::Key_Down);
    EXPECT_EQ(std::string(dialog.GetTypedName().GetString()), "notes.ltx");
    // With nothing typed there is no name to extend, so the change of type must not leave a bare
    // ".tex" behind.
    edit->clear();
    Press(combo, Qt::Key_Up);
    EXPECT_EQ(std::string(dialog.GetTypedName().GetString()), "");
}

} // namespace
