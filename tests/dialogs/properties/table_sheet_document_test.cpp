#include "../dialogs_fixture.h"

#include "app/tesvik_doc.h"
#include "foundation/command_ids.h"

#include <QLineEdit>
#include <QRadioButton>
#include <string>

namespace {

using TableSheetDocumentTest = AnsweredDialogsTest;

// Insert > Table makes a table of two rows and three columns, typed cell by cell; with the caret after it, Table
// Properties opens the sheet for the whole table, its alignment page's right sets every column right, and one Undo
// gives the centred columns back.
TEST_F(TableSheetDocumentTest, TheAlignmentPageChangesTheTableAsOneUndoStep) {
    CTesvikView* view = OpenView("Some words.");
    ASSERT_NE(view, nullptr);
    auto* document = static_cast<CTesvikDoc*>(view->GetSource().owner);
    const auto run = [&](unsigned command) {
        QApplication::setActiveWindow(view->window());
        view->setFocus();
        const bool ran = m_app->GetCommandRoute().Execute(command);
        Settle();
        return ran;
    };
    const auto saved = [&] {
        document->OnFileSave();
        return ReadFile("docs/a.tex");
    };
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    m_answer = [](QDialog& dialog) {
        dialog.findChild<QLineEdit*>("6035")->setText("2");
        dialog.findChild<QLineEdit*>("6036")->setText("3");
        return PressOk(dialog);
    };
    ASSERT_TRUE(run(ID_INSERT_TABLE));
    for (const char* cell : {"a", "b", "c", "d", "e", "f"}) {
        QTest::keyClicks(view, cell);
        QTest::keyClick(view, Qt::Key_Tab);
    }
    const std::string centred = saved();
    ASSERT_EQ(centred, Latex("", "Some words.\\begin{tabular}{ccc}\na & b & c \\\\\nd & e & f\n\\end{tabular}"));
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    std::string title;
    m_answer = [&title](QDialog& dialog) {
        title = dialog.windowTitle().toStdString();
        for (QRadioButton* button : dialog.findChildren<QRadioButton*>())
            if (button->text() == "Cells: &right")
                button->click();
        return PressOk(dialog);
    };
    ASSERT_TRUE(run(ID_TABLE_PROPERTIES));
    EXPECT_EQ(title, "Table Properties");
    std::string right = centred;
    right.replace(right.find("{ccc}"), 5, "{rrr}");
    EXPECT_EQ(saved(), right);
    ASSERT_TRUE(run(ID_EDIT_UNDO));
    EXPECT_EQ(saved(), centred);
}

} // namespace
