#include "../dialogs_fixture.h"

#include "app/tesvik_doc.h"
#include "foundation/command_ids.h"

#include <QListWidget>
#include <QPushButton>

namespace {

using UnitNameDocumentTest = DialogsTest;

// Insert > Objects > Function Panel shows the unit chooser; keys in its lists choose Area and its first unit, and
// Insert puts the square metre into the document with its superscript 2.
TEST_F(UnitNameDocumentTest, ASquareMetreIsInsertedWithItsSuperscript) {
    CTesvikView* view = OpenView("Some words.");
    ASSERT_NE(view, nullptr);
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    QApplication::setActiveWindow(view->window());
    view->setFocus();
    ASSERT_TRUE(m_app->GetCommandRoute().Execute(ID_INSERT_FUNCTION_PANEL));
    Settle();
    QWidget* chooser = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->findChild<QListWidget*>("6061"))
            chooser = widget;
    ASSERT_NE(chooser, nullptr);
    QApplication::setActiveWindow(chooser);
    auto* categories = chooser->findChild<QListWidget*>("6061");
    auto* units = chooser->findChild<QListWidget*>("6062");
    // Which widget the offscreen platform gives the keyboard depends on the windows earlier tests left: the keys go
    // to the lists themselves.
    categories->setFocus();
    QTest::keyClick(categories, Qt::Key_End);
    QTest::keyClick(categories, Qt::Key_Up);
    EXPECT_EQ(categories->currentItem()->text().toStdString(), "Area");
    QTest::keyClick(units, Qt::Key_Home);
    EXPECT_EQ(units->currentItem()->text().toStdString(), "m\u00b2");
    chooser->findChild<QPushButton*>("6064")->click();
    Settle();
    static_cast<CTesvikDoc*>(view->GetSource().owner)->OnFileSave();
    EXPECT_EQ(ReadFile("docs/a.tex"), Latex("", "Some words.$\\UNIT{m}^{2}$"));
}

} // namespace
