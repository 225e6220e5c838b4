#include "request_panels_fixture.h"

#include "dialogs/objects/formula_panel.h"
#include "dialogs/objects/key_reference_dlg.h"

#include <QComboBox>
#include <QPointer>

namespace {

class KeyReferenceFormulaTest : public RequestPanelsTest {
protected:
    // The formula panel of Insert > Formula at the end of a line with math, and its expression pane given the
    // keyboard and the text typed; null when either does not open.
    QPointer<CFormulaPanel> TypeNewFormula(const char* text) {
        m_view = OpenView("Text $x$.");
        if (!m_view)
            return nullptr;
        QTest::keyClick(m_view, Qt::Key_End, Qt::ControlModifier);
        QPointer<CFormulaPanel> panel = Run(ID_INSERT_FORMULA) ? OpenPanel<CFormulaPanel>() : nullptr;
        CTesvikView* pane = panel ? panel->Panes().GetPaneView(0) : nullptr;
        if (!pane)
            return nullptr;
        pane->setFocus();
        QTest::keyClicks(pane, text);
        return panel;
    }
};

// A reference key with a brace, a hash sign, a dollar sign, a per-cent sign, a tilde or a backslash is refused with
// the key message and nothing is inserted; a valid one inserts the reference.
TEST_F(KeyReferenceFormulaTest, AReferenceKeyMustBeAValidKeyName) {
    m_view = OpenView("See .");
    ASSERT_NE(m_view, nullptr);
    QTest::keyClick(m_view, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(m_view, Qt::Key_Right);
    CCharString key;
    m_answer = [&key](QDialog& dialog) {
        auto* combo = Item<QComboBox>(dialog, CKeyReferenceDlg::CONTROL_KEY);
        combo->setEditText(QString::fromLatin1(key.GetString()));
        return PressOk(dialog);
    };
    for (const char* bad : {"a{b", "a}b", "a#b", "a$b", "a%b", "a~b", "a\\b"}) {
        key = bad;
        m_presenter->m_shown.clear();
        ASSERT_TRUE(Run(ID_INSERT_KEY_OPTION_FIELD)) << bad;
        ASSERT_EQ(Shown().size(), 1u) << bad;
        EXPECT_NE(Shown()[0].find("This key cannot be used"), std::string::npos) << bad;
    }
    EXPECT_EQ(SavedBody(), "See .");
    key = "eq:one";
    m_presenter->m_shown.clear();
    ASSERT_TRUE(Run(ID_INSERT_KEY_OPTION_FIELD));
    EXPECT_TRUE(Shown().empty());
    const std::string after = SavedBody();
    EXPECT_NE(after.find("{eq:one}"), std::string::npos) << after;
}

// A formula is answered even without an operation chosen (the first is sent then); OK waits for content.
TEST_F(KeyReferenceFormulaTest, AFormulaIsInsertedWithoutAnOperationChosen) {
    QPointer<CFormulaPanel> panel = TypeNewFormula("");
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->OkButton()->isEnabled());
    QTest::keyClicks(panel->Panes().GetPaneView(0), "1+1");
    EXPECT_TRUE(panel->OkButton()->isEnabled());
    panel->Operations()->setCurrentIndex(-1);
    Click(*panel, CFormulaPanel::CONTROL_OK);
    EXPECT_FALSE(panel);
    const std::string after = SavedBody();
    EXPECT_NE(after.find("1+1"), std::string::npos) << after;
    EXPECT_NE(after.find("\\FORMULA{1+1}"), std::string::npos) << after;
    EXPECT_NE(after.find("}{evaluate}"), std::string::npos) << "the first operation: " << after;
}

// The panel lists the five operations of the catalogue; the chosen one is saved by its name and offered first to the
// next new formula.
TEST_F(KeyReferenceFormulaTest, TheOperationIsChosenFromTheCatalogue) {
    QPointer<CFormulaPanel> panel = TypeNewFormula("2x");
    ASSERT_TRUE(panel);
    QStringList names;
    for (int line = 0; line < panel->Operations()->count(); ++line)
        names << panel->Operations()->itemText(line);
    EXPECT_EQ(names, QStringList({"evaluate", "evaluate numerically", "simplify", "expand", "factor"}));
    panel->Operations()->setCurrentIndex(4);
    Click(*panel, CFormulaPanel::CONTROL_OK);
    EXPECT_FALSE(panel);
    const std::string after = SavedBody();
    EXPECT_NE(after.find("\\FORMULA{2x}"), std::string::npos) << after;
    EXPECT_NE(after.find("}{factor}"), std::string::npos) << after;
    QTest::keyClick(m_view, Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(Run(ID_INSERT_FORMULA));
    panel = OpenPanel<CFormulaPanel>();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->Operations()->currentText(), "factor");
    Click(*panel, CFormulaPanel::CONTROL_CANCEL);
}

} // namespace
