#include "object_dialogs_fixture.h"

#include "foundation/command_codes.h"
#include "foundation/command_message.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <array>
#include <cstdint>
#include <string>

namespace {

// A table's property request as the table sends it: selection flags, size, rectangle, alignments, lines, the
// columns' kind and, when given, their width in sixteenths of a point.
struct TableRequest {
    std::array<uint16_t, 4> rect{0, 0, 1, 1};
    std::array<uint16_t, 4> lines{0, 0, 0, 0};
    CCommandMessage message{CMD_TABLE_PROPERTIES, nullptr};

    TableRequest(unsigned flags, unsigned rows, unsigned columns, unsigned alignments, unsigned kind) {
        message.SetUnsigned(0, flags);
        message.SetUnsigned(1, rows * 65536 + columns);
        message.SetPointer(2, rect.data());
        message.SetUnsigned(3, alignments);
        message.SetPointer(4, lines.data());
        message.SetUnsigned(5, kind);
    }
};

// The table sheet as the program registers it, over a document whose view notes the answers it executes.
class TableSheetTest : public ObjectDialogsTest {
protected:
    void SetUp() override {
        ObjectDialogsTest::SetUp();
        m_view = OpenText();
        ASSERT_NE(m_view, nullptr);
        // A lines answer points at the sheet's record (left, top, right, bottom), gone with the sheet.
        m_view->m_onAnswer = [this](const CCommandMessage& answer) {
            const uint16_t* record = nullptr;
            if (Slot(answer, 7) == 3 && answer.GetPointer(8, record) && record)
                m_sides.emplace_back(record, record + 4);
        };
    }
    static void ShowPage(QDialog& sheet, int page) { sheet.findChild<QTabWidget*>()->setCurrentIndex(page); }
    // The answers by kind of change (slot 7), in the order they were sent.
    std::vector<unsigned> Changes() const {
        std::vector<unsigned> changes;
        for (const CCommandMessage& answer : m_view->m_answers)
            changes.push_back(Slot(answer, 7));
        return changes;
    }

    CAnswerRecordingView* m_view = nullptr;
    std::vector<std::vector<uint16_t>> m_sides;
};

TEST_F(TableSheetTest, MixedCellsOpenLeftAndAPartialSelectionKeepsTheTablesVerticalAlignment) {
    // One cell of a 3 x 2 table: cells' alignment differs (0), the table sits at the bottom (3).
    TableRequest request(1, 3, 2, 0 * 65536 + 3, 0);
    bool leftChosen = false;
    bool verticalEnabled = true;
    m_answer = [&](QDialog& sheet) {
        leftChosen = Control<QRadioButton>(sheet, 6074)->isChecked();
        verticalEnabled = Control<QRadioButton>(sheet, 6077)->isEnabled();
        return PressOk(sheet);
    };
    m_view->ExecuteRequest(request.message);
    EXPECT_TRUE(leftChosen);
    EXPECT_FALSE(verticalEnabled);
    ASSERT_EQ(Changes(), std::vector<unsigned>{2});
    const CCommandMessage& answer = m_view->m_answers[0];
    CValuePair selector;
    answer.GetPair(0, selector);
    EXPECT_EQ(answer.GetCode(), CMD_DECORATE);
    EXPECT_EQ(selector, CValuePair(18, 1));
    EXPECT_EQ(Slot(answer, 1), 1u);
    EXPECT_EQ(Slot(answer, 8), 1u * 65536 + 3);
}

TEST_F(TableSheetTest, CancelSendsNothing) {
    TableRequest request(1 | 2 | 4, 1, 1, 2 * 65536 + 2, 0);
    m_answer = [&](QDialog& sheet) {
        ShowPage(sheet, 1);
        ShowPage(sheet, 2);
        Control<QRadioButton>(sheet, 6078)->click();
        return static_cast<int>(QDialog::Rejected);
    };
    m_view->ExecuteRequest(request.message);
    EXPECT_EQ(m_runs, 1);
    EXPECT_TRUE(m_view->m_answers.empty());
}

TEST_F(TableSheetTest, SidesNeverClickedAreSentUnchangedAndAllThenOneSideLeavesTheOtherThree) {
    TableRequest request(1, 2, 2, 2 * 65536 + 2, 0);
    request.lines = {1, 0, 1, 0};
    std::array<Qt::CheckState, 4> sidesAfter{};
    m_answer = [&](QDialog& sheet) {
        ShowPage(sheet, 1);
        Control<QRadioButton>(sheet, 6084)->click();
        Control<QCheckBox>(sheet, 6103)->click();
        return PressOk(sheet);
    };
    m_view->ExecuteRequest(request.message);
    ASSERT_EQ(Changes(), (std::vector<unsigned>{2, 3}));
    ASSERT_EQ(m_sides.size(), 1u);
    EXPECT_EQ(m_sides[0], (std::vector<uint16_t>{255, 1, 255, 255}));
    EXPECT_EQ(Slot(m_view->m_answers[1], 9), 0u);

    m_view->m_answers.clear();
    m_sides.clear();
    m_answer = [&](QDialog& sheet) {
        ShowPage(sheet, 1);
        Control<QRadioButton>(sheet, 6084)->click();
        Control<QCheckBox>(sheet, 6100)->click();
        Control<QCheckBox>(sheet, 6101)->click();
        for (int side = 0; side < 4; ++side)
            sidesAfter[static_cast<size_t>(side)] = Control<QCheckBox>(sheet, 6101 + side)->checkState();
        return PressOk(sheet);
    };
    m_view->ExecuteRequest(request.message);
    EXPECT_EQ(sidesAfter, (std::array<Qt::CheckState, 4>{Qt::Unchecked, Qt::Checked, Qt::Checked, Qt::Checked}));
    // The sheet opened on the page used last: the alignment page was never shown and sends nothing.
    ASSERT_EQ(Changes(), std::vector<unsigned>{3});
    // Left, top, right, bottom: the left side clicked clear takes no line.
    ASSERT_EQ(m_sides.size(), 1u);
    EXPECT_EQ(m_sides[0], (std::vector<uint16_t>{0, 1, 1, 1}));
}

TEST_F(TableSheetTest, ADoubleBottomLineKeepsTheSingleTopLineThroughAChangeOfStyle) {
    // Left, top, right, bottom: one single line at the top. The selection is as wide as the table, as a double
    // horizontal line needs.
    TableRequest request(1, 2, 2, 2 * 65536 + 2, 0);
    request.rect = {0, 0, 2, 2};
    request.lines = {0, 1, 0, 0};
    Qt::CheckState topUnderSingle = Qt::Unchecked;
    m_answer = [&](QDialog& sheet) {
        ShowPage(sheet, 1);
        Control<QRadioButton>(sheet, 6085)->click();
        Control<QCheckBox>(sheet, 6104)->click();
        // A look at the single lines applies the double one to the bottom and shows the top line still there.
        Control<QRadioButton>(sheet, 6084)->click();
        topUnderSingle = Control<QCheckBox>(sheet, 6103)->checkState();
        return PressOk(sheet);
    };
    m_view->ExecuteRequest(request.message);
    EXPECT_EQ(topUnderSingle, Qt::PartiallyChecked);
    ASSERT_EQ(m_sides.size(), 1u);
    EXPECT_EQ(m_sides[0], (std::vector<uint16_t>{255, 255, 255, 2}));
}

TEST_F(TableSheetTest, DoubleLinesOverPartOfTheWidthOfferNoHorizontalSides) {
    TableRequest request(1, 2, 3, 2 * 65536 + 2, 0);
    bool topEnabled = true;
    bool leftEnabled = false;
    m_answer = [&](QDialog& sheet) {
        ShowPage(sheet, 1);
        Control<QRadioButton>(sheet, 6085)->click();
        topEnabled = Control<QCheckBox>(sheet, 6103)->isEnabled();
        leftEnabled = Control<QCheckBox>(sheet, 6101)->isEnabled();
        return static_cast<int>(QDialog::Rejected);
    };
    m_view->ExecuteRequest(request.message);
    EXPECT_FALSE(topEnabled);
    EXPECT_TRUE(leftEnabled);
}

TEST_F(TableSheetTest, AWidthPageShownButUntouchedSendsNothingAndAKindAloneSendsItWithTheWidthShown) {
    // Columns of mixed kinds: no shared width, so the page opens automatic.
    TableRequest mixed(1, 2, 2, 2 * 65536 + 2, 0);
    bool automatic = false;
    m_answer = [&](QDialog& sheet) {
        ShowPage(sheet, 2);
        automatic = Control<QCheckBox>(sheet, 6106)->isChecked();
        return PressOk(sheet);
    };
    m_view->ExecuteRequest(mixed.message);
    EXPECT_TRUE(automatic);
    EXPECT_EQ(Changes(), std::vector<unsigned>{2});

    // Paragraph columns of 2 inches (144 points in sixteenths).
    TableRequest shared(1, 2, 2, 2 * 65536 + 2, 1);
    shared.message.SetUnsigned(6, 144 * 16);
    m_view->m_answers.clear();
    m_sides.clear();
    m_answer = [&](QDialog& sheet) {
        ShowPage(sheet, 2);
        Control<QRadioButton>(sheet, 6081)->click();
        return PressOk(sheet);
    };
    m_view->ExecuteRequest(shared.message);
    // The sheet opened on the width page, used last.
    ASSERT_EQ(Changes(), std::vector<unsigned>{6});
    CCharString spec;
    ASSERT_TRUE(m_view->m_answers[0].GetString(8, spec));
    EXPECT_STREQ(spec.GetString(), "m{2.00in}");
    EXPECT_EQ(Slot(m_view->m_answers[0], 6), 144u * 16);
}

} // namespace
