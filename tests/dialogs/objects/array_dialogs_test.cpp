/*
 * Drives the matrix, table and rows-and-columns dialogs through a view that records what they
 * answer, and compares the recorded commands slot by slot. A test first stores the settings it
 * depends on and puts a callback in m_answer, then runs a command or calls the installed dialog
 * with a query. The callback works the controls by their numeric ids while the dialog is up, and
 * the checks afterwards read m_view->m_answers or the messages from Shown(). Settings and callback
 * must therefore be in place before the run.
 */
#include "object_dialogs_fixture.h"

#include "app/dialog_registry.h"
#include "app/program_settings.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "view/view_dialog_keys.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <cstdint>
#include <map>
#include <string>

namespace {

// Selecting the old text first makes the keys replace it: typing "3" over "11" gives "3", not
// "113".
void Type(QWidget& dialog, int id, const char* text) {
    auto* field = Control<QLineEdit>(dialog, id);
    field->selectAll();
    QTest::keyClicks(field, text);
}

// The matrix and table size dialogs and the rows-and-columns dialog as the program registers them.
class ArrayDialogsTest : public ObjectDialogsTest {
protected:
    // A fatal failure here keeps the test body from running, so the tests use m_view without
    // checking it again.
    void SetUp() override {
        ObjectDialogsTest::SetUp();
        m_view = OpenText();
        ASSERT_NE(m_view, nullptr);
    }
    // The assertion returns from this helper alone: if a setting cannot be stored, the test is
    // marked failed but still runs on.
    static void Remember(int section, int key, int value) {
        ASSERT_TRUE(g_Settings->SetInt(section, key, value, SETTINGS_LEVEL_USER));
    }

    CAnswerRecordingView* m_view = nullptr;
};

// The stored 4, 5 and 2 differ from one another, so exchanged slots would show. The 3 expected in
// slot 3 is not stored by this test.
TEST_F(ArrayDialogsTest, ANewMatrixTakesTheRememberedSizeAndChoiceAndStartsCentredOnItsBaseline) {
    Remember(SECTION_MATRIX_DEFAULTS, KEY_MATRIX_DEFAULTS_ROWS, 4);
    Remember(SECTION_MATRIX_DEFAULTS, KEY_MATRIX_DEFAULTS_COLUMNS, 5);
    Remember(SECTION_MATRIX_DEFAULTS, KEY_MATRIX_DEFAULTS_ALIGNMENT, 2);
    QString rows;
    m_answer = [&](QDialog& dialog) {
        rows = Control<QLineEdit>(dialog, 6035)->text();
        return PressOk(dialog);
    };
    ASSERT_TRUE(m_view->GetCommands().Run(ID_INSERT_MATRIX));
    EXPECT_EQ(rows.toStdString(), "4");
    ASSERT_EQ(m_view->m_answers.size(), 1u);
    const CCommandMessage& answer = m_view->m_answers[0];
    CValuePair selector;
    answer.GetPair(0, selector);
    EXPECT_EQ(answer.GetCode(), CMD_INSERT_OBJECT);
    EXPECT_EQ(selector, CValuePair(2, 1));
    EXPECT_EQ(Slot(answer, 1), 4u);
    EXPECT_EQ(Slot(answer, 2), 5u);
    EXPECT_EQ(Slot(answer, 3), 3u);
    EXPECT_EQ(Slot(answer, 4), 2u);
}

// The matrix and table size dialogs: no two of their labels and buttons share a mnemonic, so that Alt with a letter
// reaches one control.
TEST_F(ArrayDialogsTest, TheSizeDialogsGiveEachControlAMnemonicOfItsOwn) {
    for (const int command : {ID_INSERT_MATRIX, ID_INSERT_TABLE}) {
        std::map<QChar, QString> mnemonics;
        // Counts the mnemonics found. Without it a dialog whose texts had none would pass, as an
        // empty map holds no duplicates.
        int seen = 0;
        m_answer = [&](QDialog& dialog) {
            QStringList texts;
            for (const QLabel* label : dialog.findChildren<QLabel*>())
                texts << label->text();
            for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
                texts << button->text();
            for (const QString& text : texts) {
                const qsizetype at = QString(text).replace("&&", "").indexOf('&');
                if (at < 0 || at + 1 >= text.size())
                    continue;
                ++seen;
                // Case is dropped because Alt with a letter does not tell "R" from "r".
                const QChar letter = QString(text).replace("&&", "").at(at + 1).toLower();
                // emplace keeps the first entry when the letter is taken, so the message can name
                // both texts that share it.
                EXPECT_TRUE(mnemonics.emplace(letter, text).second)
                    << command << ": " << text.toStdString() << " and " << mnemonics[letter].toStdString();
            }
            return QDialog::Rejected;
        };
        m_view->GetCommands().Run(command);
        EXPECT_GE(seen, 8) << command;
    }
}

// With the limit at 10, 11 is the first count refused. The same dialog then takes 3, and slot 1
// holding 3 in a single answer shows that the refused 11 was not sent.
TEST_F(ArrayDialogsTest, ACountOutOfRangeIsReportedNamingItsLabelAndTheDialogStays) {
    Remember(SECTION_APPLICATION, KEY_APPLICATION_MAX_MATRIX_ROWS, 10);
    std::vector<int> results;
    m_answer = [&](QDialog& dialog) {
        Type(dialog, 6035, "11");
        results.push_back(PressOk(dialog));
        Type(dialog, 6035, "3");
        results.push_back(PressOk(dialog));
        return dialog.result();
    };
    ASSERT_TRUE(m_view->GetCommands().Run(ID_INSERT_TABLE));
    EXPECT_EQ(results, (std::vector<int>{QDialog::Rejected, QDialog::Accepted}));
    const std::vector<std::string> shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("\"Rows\""), std::string::npos) << shown[0];
    ASSERT_EQ(m_view->m_answers.size(), 1u);
    CValuePair selector;
    m_view->m_answers[0].GetPair(0, selector);
    EXPECT_EQ(selector, CValuePair(18, 1));
    EXPECT_EQ(Slot(m_view->m_answers[0], 1), 3u);
    // A new table starts with 5 columns, both choices centred.
    EXPECT_EQ(Slot(m_view->m_answers[0], 2), 5u);
    EXPECT_EQ(Slot(m_view->m_answers[0], 3), 2u);
    EXPECT_EQ(Slot(m_view->m_answers[0], 4), 2u);
}

// The editor's answer to the rows-and-columns query: the kind in slot 0, the size and selection record in slot 1.
struct Query {
    // The message is given this array's address, so a Query has to outlive the dialog call that
    // reads it.
    uint16_t record[6];
    CCommandMessage message;
    // At most six values may be passed, since std::copy does not check the array's end; fewer
    // leave the remaining entries zero.
    Query(unsigned kind, std::initializer_list<uint16_t> values) : record{}, message(CMD_MODIFY_OBJECT, nullptr) {
        std::copy(values.begin(), values.end(), record);
        message.SetUnsigned(0, kind);
        message.SetPointer(1, record);
    }
};

TEST_F(ArrayDialogsTest, AMatrixAtItsRowLimitIsReportedAndNoDialogOpens) {
    Remember(SECTION_APPLICATION, KEY_APPLICATION_MAX_MATRIX_ROWS, 10);
    // Ten rows by three columns: the row count equals the limit of 10, which leaves no room for
    // another row.
    Query query(2, {10, 3, 0, 0, 1, 1});
    InstalledDialog<RowsColumnsDialog>()(1, query.message, *m_view);
    EXPECT_EQ(m_runs, 0);
    const std::vector<std::string> shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("10 rows"), std::string::npos) << shown[0];
}

TEST_F(ArrayDialogsTest, RowsAreOfferedAfterTheSelectionAndTheAnswerNamesPlaceAndCount) {
    // Count and position are strings because they are compared with the fields' text; the slot
    // checks turn them into numbers.
    struct Case {
        uint16_t top;
        uint16_t bottom;
        std::string count;
        std::string position;
    };
    // A selection of rows 2-3 of 4 offers 2 rows after row 3; the whole height offers 1 after the last.
    for (const Case& c : {Case{1, 3, "2", "4"}, Case{0, 4, "1", "5"}}) {
        // Top and bottom are zero-based with bottom exclusive. For 1 and 3 the count is 3 - 1 = 2
        // and the position 3 + 1 = 4; for 0 and 4 the position is 5, but the count is 1 instead of
        // 4.
        Query query(18, {4, 3, 0, c.top, 1, c.bottom});
        std::string count;
        std::string position;
        m_answer = [&](QDialog& dialog) {
            count = Control<QLineEdit>(dialog, 6035)->text().toStdString();
            position = Control<QLineEdit>(dialog, 6036)->text().toStdString();
            return PressOk(dialog);
        };
        // Both cases share one view, so the first case's answer must go before the second is
        // counted.
        m_view->m_answers.clear();
        InstalledDialog<RowsColumnsDialog>()(1, query.message, *m_view);
        Settle();
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(position, c.position);
        ASSERT_EQ(m_view->m_answers.size(), 1u);
        const CCommandMessage& answer = m_view->m_answers[0];
        CValuePair selector;
        answer.GetPair(0, selector);
        EXPECT_EQ(answer.GetCode(), CMD_DECORATE);
        EXPECT_EQ(selector, CValuePair(18, 1));
        EXPECT_EQ(Slot(answer, 7), 0u);
        EXPECT_EQ(Slot(answer, 8), static_cast<unsigned>(std::stoi(c.position)));
        EXPECT_EQ(Slot(answer, 9), static_cast<unsigned>(std::stoi(c.count)));
    }
}

} // namespace
