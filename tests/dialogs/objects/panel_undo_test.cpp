#include "request_panels_fixture.h"

#include "dialogs/objects/formula_panel.h"
#include "dialogs/objects/index_entry_panel.h"
#include "dialogs/objects/key_reference_dlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <functional>

namespace {

using PanelUndoTest = RequestPanelsTest;

// An object inserted through a panel or dialog is one undo step: Undo gives back the saved file byte for byte, and
// the same answer given again writes what it wrote the first time. The step before the answer (a deletion) does not
// come back in its place.
TEST_F(PanelUndoTest, AnObjectInsertedThroughAPanelIsOneUndoStep) {
    struct Case {
        const char* name;
        const char* body;
        // Answers the panel or dialog at the caret; false when it did not open.
        std::function<bool()> insert;
    };
    const Case cases[] = {
        {"index entry", "Alpha beta.",
         [this] {
             if (!Run(ID_INSERT_INDEX_ENTRY))
                 return false;
             QPointer<CIndexEntryPanel> panel = OpenPanel<CIndexEntryPanel>();
             if (!panel)
                 return false;
             panel->LevelEdit(0)->setText("apple");
             Click(*panel, CIndexEntryPanel::CONTROL_OK);
             return panel.isNull();
         }},
        {"formula", "Text $x$ and more.",
         [this] {
             if (!Run(ID_INSERT_FORMULA))
                 return false;
             QPointer<CFormulaPanel> panel = OpenPanel<CFormulaPanel>();
             CTesvikView* pane = panel ? panel->Panes().GetPaneView(0) : nullptr;
             if (!pane)
                 return false;
             pane->setFocus();
             QTest::keyClicks(pane, "1+1");
             Click(*panel, CFormulaPanel::CONTROL_OK);
             return panel.isNull();
         }},
        {"key reference", "See the proof.",
         [this] {
             m_answer = [](QDialog& dialog) {
                 Item<QComboBox>(dialog, CKeyReferenceDlg::CONTROL_KEY)->setEditText("eq:one");
                 return PressOk(dialog);
             };
             const bool ran = Run(ID_INSERT_KEY_OPTION_FIELD);
             m_answer = nullptr;
             return ran;
         }},
    };
    for (const Case& c : cases) {
        const std::string name = std::string("docs/") + std::to_string(&c - cases) + ".tex";
        m_view = OpenView(c.body, name);
        ASSERT_NE(m_view, nullptr) << c.name;
        const std::string original = ReadFile(name);
        const auto SaveAndRead = [this, &name] {
            static_cast<CTesvikDoc*>(m_view->GetSource().owner)->OnFileSave();
            return ReadFile(name);
        };
        // A deletion first: its step must not survive the answer.
        QTest::keyClick(m_view, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(m_view, Qt::Key_Backspace);
        const std::string deleted = SaveAndRead();
        ASSERT_NE(deleted, original) << c.name;
        const auto toPlace = [this] {
            QTest::keyClick(m_view, Qt::Key_End, Qt::ControlModifier);
            for (int i = 0; i < 4; ++i)
                QTest::keyClick(m_view, Qt::Key_Left);
        };
        toPlace();
        ASSERT_TRUE(c.insert()) << c.name;
        const std::string inserted = SaveAndRead();
        ASSERT_NE(inserted, deleted) << c.name;
        ASSERT_TRUE(Run(ID_EDIT_UNDO)) << c.name;
        EXPECT_EQ(SaveAndRead(), deleted) << c.name;
        // Nothing more to undo: the deletion's step went with the answer.
        Run(ID_EDIT_UNDO);
        EXPECT_EQ(SaveAndRead(), deleted) << c.name;
        // The same answer at the same place again.
        toPlace();
        ASSERT_TRUE(c.insert()) << c.name;
        EXPECT_EQ(SaveAndRead(), inserted) << c.name;
    }
}

} // namespace
