/*
 * Drives a key-capture field, a tab field and the unit combo with simulated keys and direct calls,
 * each on the fixture's dialog. The key test compares what the handler was given with what the
 * field shows, the tab test follows both the text and the keyboard focus, and the unit test reads
 * back a combo right after filling it.
 */
#include "controls_fixture.h"
#include "dialogs/controls/special_edits.h"
#include "dialogs/controls/unit_combo.h"
#include "foundation/unit_value.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

TEST_F(ControlsTest, AKeyCaptureFieldHandsKeysToTheDialogAndTypesNothing) {
    auto* field = new CKeyCaptureEdit(&m_dialog);
    std::vector<std::pair<int, int>> keys;
    field->SetKeyHandler([&](int key, Qt::KeyboardModifiers modifiers, bool) {
        keys.emplace_back(key, static_cast<int>(modifiers));
        field->setText("Ctrl+F5");
    });
    QTest::keyClicks(field, "ab");
    QTest::keyClick(field, Qt::Key_F5, Qt::ControlModifier);
    EXPECT_EQ(field->text().toStdString(), "Ctrl+F5");
    // Pressing Ctrl is a key event of its own, so it reaches the handler ahead of F5 and three
    // clicks give four entries.
    EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{
                        {Qt::Key_A, 0},
                        {Qt::Key_B, 0},
                        {Qt::Key_Control, static_cast<int>(Qt::ControlModifier)},
                        {Qt::Key_F5, static_cast<int>(Qt::ControlModifier)}}));
}

TEST_F(ControlsTest, TabLeavesATabFieldAndCtrlTabTypesATab) {
    auto* layout = new QVBoxLayout(&m_dialog);
    auto* text = new CTabEdit(&m_dialog);
    auto* next = new QLineEdit(&m_dialog);
    layout->addWidget(text);
    layout->addWidget(next);
    m_dialog.show();
    // The focus only moves inside an active window, so the dialog is shown and activated before
    // the field asks for it.
    QApplication::setActiveWindow(&m_dialog);
    text->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClicks(text, "a");
    QTest::keyClick(text, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(text->toPlainText().toStdString(), "a\t");
    QTest::keyClick(text, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next);
    EXPECT_EQ(text->toPlainText().toStdString(), "a\t");
}

TEST_F(ControlsTest, TheUnitComboListsTheFourUnits) {
    CUnitCombo combo(&m_dialog);
    combo.Fill(1);
    ASSERT_EQ(combo.count(), 4);
    EXPECT_EQ(combo.itemText(3).toStdString(), "points");
    EXPECT_EQ(combo.GetUnit(), UNIT_CENTIMETRE);
}

} // namespace
