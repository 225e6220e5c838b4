/*
 * Runs the spelling command on small documents and plays the user's part in each dialog it brings
 * up. The answerer tells dialogs apart by object name and finds their controls by numeric names,
 * clicks or types, and returns the dialog's result. The label of each word dialog is recorded in
 * order, so a test can check which words were asked about and how often. The outcome is then read
 * from the saved document or from the personal dictionary file. Options must be set before the
 * command runs.
 */
#include "../dialogs_fixture.h"

#include "app/program_settings.h"
#include "app/tesvik_doc.h"
#include "dialogs/tools/personal_dictionary_dlg.h"
#include "editing/spell_checker.h"
#include "foundation/app_services.h"
#include "foundation/command_ids.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "platform/modal/modal_seam.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

namespace {

// Tools > Spelling over documents of the program, its dialogs answered in place of the user.
class SpellCheckTest : public DialogsTest {
protected:
    void TearDown() override {
        SetModalAnswerer({});
        DialogsTest::TearDown();
    }
    // Runs the command; the word dialog is answered by the function, the options dialog with OK.
    void Spell(const std::function<int(QDialog&)>& answerWord) {
        SetModalAnswerer([&](QDialog& dialog) {
            if (dialog.objectName() == "6297")
                return static_cast<int>(QDialog::Accepted);
            // Recorded before the answer is asked for, so the answering function can use the size
            // of m_words to tell which dialog it has: 1 means the first word.
            m_words.push_back(dialog.findChild<QLabel*>("6011")->text().toStdString());
            return answerWord(dialog);
        });
        QApplication::setActiveWindow(m_view->window());
        m_view->setFocus();
        m_app->GetCommandRoute().Execute(ID_SPELL_CHECK);
        // The answerer refers to this call's argument, so it must not outlive the call.
        SetModalAnswerer({});
    }
    std::string SaveAndRead() {
        // The corrected text is in the document only, so it is saved before the file is read back.
        static_cast<CTesvikDoc*>(m_view->GetSource().owner)->OnFileSave();
        return ReadFile("docs/a.tex");
    }
    static void SetOptions(int options) {
        g_Settings->SetInt(SECTION_SPELLING, KEY_SPELLING_CHECK_OPTIONS, options, SETTINGS_LEVEL_USER);
    }
    // Clicks the button of the dialog; the dialog's result.
    static int Click(QDialog& dialog, const char* id) {
        // Cleared first, so a click that does not close the dialog returns 0 and not a result left
        // from earlier.
        dialog.setResult(0);
        dialog.findChild<QPushButton*>(id)->click();
        return dialog.result();
    }

    CTesvikView* m_view = nullptr;
    std::vector<std::string> m_words;
};

TEST_F(SpellCheckTest, AChosenSuggestionAndAChangeAllReachTheSavedFile) {
    m_view = OpenView("The quick brwn fox saw teh cat and teh dog.\n");
    ASSERT_NE(m_view, nullptr);
    SetOptions(0);
    std::vector<std::string> suggestions;
    Spell([&](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>("6061");
        // The first dialog is for "brwn": its suggestions are collected and "brown" is picked from
        // the list. Any later dialog falls through to the typed replacement.
        if (m_words.size() == 1) {
            for (int row = 0; row < list->count(); ++row)
                suggestions.push_back(list->item(row)->text().toStdString());
            const auto found = list->findItems("brown", Qt::MatchExactly);
            // Returning 0 is the same as rejecting the dialog, so a missing suggestion ends the
            // check and shows up in the expectations below.
            if (found.isEmpty())
                return 0;
            list->setCurrentItem(found.front());
            return Click(dialog, "6065");
        }
        dialog.findChild<QLineEdit*>("6035")->setText("the");
        // One click here must correct both places where "teh" stands, which is why two dialogs are
        // expected below and not three.
        return Click(dialog, "6064");
    });
    EXPECT_EQ(m_words, (std::vector<std::string>{"Not in the dictionary:  brwn", "Not in the dictionary:  teh"}));
    EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), "brown"), suggestions.end());
    const std::string saved = SaveAndRead();
    EXPECT_NE(saved.find("The quick brown fox saw the cat and the dog."), std::string::npos) << saved;
    EXPECT_NE(saved.find("%tesvik-slot 14=English\n"), std::string::npos) << "the document takes the default language";
}

TEST_F(SpellCheckTest, ARepeatedWordOffersOnlyChangeIgnoreAndCancel) {
    m_view = OpenView("we saw the the end\n");
    ASSERT_NE(m_view, nullptr);
    SetOptions(1);
    std::vector<std::pair<std::string, bool>> states;
    Spell([&](QDialog& dialog) {
        auto* edit = dialog.findChild<QLineEdit*>("6035");
        // The states are taken before anything is typed, because typing enables 6065 and makes it
        // the default button. 6064 has to stay disabled even then.
        for (const char* id : {"6064", "6065", "6066", "6067", "6068"})
            states.emplace_back(id, dialog.findChild<QPushButton*>(id)->isEnabled());
        QTest::keyClicks(edit, "x");
        states.emplace_back("6065 after typing", dialog.findChild<QPushButton*>("6065")->isEnabled() &&
                                                     dialog.findChild<QPushButton*>("6065")->isDefault());
        states.emplace_back("6064 after typing", dialog.findChild<QPushButton*>("6064")->isEnabled());
        return 0;
    });
    EXPECT_EQ(m_words, std::vector<std::string>{"Repeated word:  the"});
    EXPECT_EQ(states, (std::vector<std::pair<std::string, bool>>{{"6064", false},
                                                                 {"6065", false},
                                                                 {"6066", false},
                                                                 {"6067", true},
                                                                 {"6068", false},
                                                                 {"6065 after typing", true},
                                                                 {"6064 after typing", false}}));
}

TEST_F(SpellCheckTest, ThePersonalDictionaryDialogChangesTheFileOnlyOnOk) {
    m_view = OpenView("a zorbly word\n");
    ASSERT_NE(m_view, nullptr);
    SetOptions(0);
    QString cancelText;
    const auto edit = [](QDialog& dialog, int okOrCancel) {
        // A text with a blank is refused; two adds differing in case, then the second deleted again.
        auto* text = dialog.findChild<QLineEdit*>("6035");
        for (const char* word : {"two words", "zorbly", "Zorbly"}) {
            text->setText(word);
            dialog.findChild<QPushButton*>("6064")->click();
        }
        // Acts on the entry added last, "Zorbly", so "zorbly" alone is left to be written.
        dialog.findChild<QPushButton*>("6065")->click();
        if (okOrCancel == QDialog::Accepted)
            dialog.accept();
        else
            dialog.reject();
        return okOrCancel;
    };
    // Rejecting goes first, while the dictionary is still empty; after an accepted round the file
    // would already hold "zorbly" and the empty expectation would fail.
    for (const int answer : {int(QDialog::Rejected), int(QDialog::Accepted)}) {
        SetModalAnswerer([&](QDialog& dialog) {
            // The click on 6065 further down opens dialog 6306 while the first dialog is still up,
            // so this answerer is entered a second time from within itself.
            if (dialog.objectName() == "6306")
                return edit(dialog, answer);
            dialog.findChild<QPushButton*>("6065")->click();
            // Read after the inner dialog has closed, since the caption depends on its outcome:
            // "Close" once the dictionary has been changed for good, otherwise "Cancel".
            cancelText = dialog.findChild<QPushButton*>("2")->text();
            return static_cast<int>(QDialog::Rejected);
        });
        m_app->GetCommandRoute().Execute(ID_SPELL_CHECK);
        SetModalAnswerer({});
        const std::string personal = ReadFile("config/tesvik/personal_en.txt");
        EXPECT_EQ(personal, answer == QDialog::Accepted ? "zorbly\n" : "") << answer;
        EXPECT_EQ(cancelText.toStdString(), answer == QDialog::Accepted ? "Close" : "Cancel");
    }
    // The next check passes the added word.
    Spell([](QDialog&) { return 0; });
    // The loop above used an answerer that records no words, so an empty list means that this last
    // check asked about nothing, "zorbly" included.
    EXPECT_TRUE(m_words.empty());
}

TEST_F(SpellCheckTest, APersonalDictionaryThatCannotBePreparedAnswersCancel) {
    CSpellChecker checker(g_Settings.get(), nullptr, m_app.get());
    CPersonalDictionaryDlg dialog(checker, 0, nullptr);
    // The caller gets the same answer as from a cancelled dialog, so it needs no separate failure
    // case.
    EXPECT_EQ(dialog.Run(), QDialog::Rejected);
}

} // namespace
