/*
 * Drives the apply-tag, go-to-paragraph and go-to-marker dialogs over a freshly opened document.
 * Two tests construct the dialog on the view and read its controls; the other two run the menu
 * command and let m_answer play the user. That callback has to be set before Run, since the
 * results are checked as soon as Run returns. What a command did is then read back from the caret
 * or from the saved file.
 */
#include "../dialogs_fixture.h"

#include "app/tesvik_doc.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/edit/apply_tag_dlg.h"
#include "dialogs/edit/go_to_marker_dlg.h"
#include "dialogs/edit/go_to_paragraph_dlg.h"
#include "editing/edit_controller.h"
#include "foundation/command_ids.h"
#include "storage/style_table.h"
#include "storage/tag_key_table.h"
#include "view/view_source.h"

#include <QComboBox>
#include <QListWidget>
#include <string>

namespace {

class GoToApplyTagTest : public AnsweredDialogsTest {
protected:
    // True says that the command ran, not that the dialog took its entry: the paragraph test
    // expects true for refused numbers too.
    bool Run(unsigned command) { return m_app->GetCommandRoute().Execute(command); }
    // The line of the list that begins with the text.
    static int LineStarting(QListWidget& list, const QString& start) {
        // A prefix is enough because a line may carry a tab and its key after the tag name. Row 0
        // is a valid answer, so callers test for 0 or more.
        for (int row = 0; row < list.count(); ++row)
            if (list.item(row)->text().startsWith(start))
                return row;
        return -1;
    }
};

TEST_F(GoToApplyTagTest, TheTagListNotesTheLineOfEachFunctionKeyButNeverOfF10) {
    CTesvikView* view = OpenView("Some text.");
    ASSERT_NE(view, nullptr);
    CDocStyleTable* styles = view->GetSource().styles;
    ASSERT_NE(styles, nullptr);
    // F12 and F10 bound besides the style's own F1 to F4.
    ASSERT_TRUE(styles->GetKeyTable().Set(FunctionKeyCodeText(FunctionKeyCode(12)), "quote"));
    // F10 is bound so that the two lookups can differ: its line shows the key, yet GetKeyLine
    // answers -1 for it.
    ASSERT_TRUE(styles->GetKeyTable().Set(FunctionKeyCodeText(FunctionKeyCode(10)), "proof"));
    CApplyTagDlg dialog(*view);
    QListWidget& list = dialog.GetList();
    ASSERT_GT(list.count(), 20);
    const struct {
        int key;
        const char* line;
    } bound[] = {{1, "Body Text\tF1"}, {12, "Quote\tF12"}};
    for (const auto& b : bound) {
        // Stops here on -1, for which item() would hand the next line a null pointer.
        ASSERT_GE(dialog.GetKeyLine(b.key), 0) << b.key;
        EXPECT_EQ(list.item(dialog.GetKeyLine(b.key))->text().toStdString(), b.line) << b.key;
    }
    EXPECT_GE(LineStarting(list, "Proof\tF10"), 0) << "a tag on F10 is listed";
    EXPECT_EQ(dialog.GetKeyLine(10), -1);
    for (int key : {5, 6, 7, 8, 9, 11})
        EXPECT_EQ(dialog.GetKeyLine(key), -1) << key;
    // Compares neighbours, key text included; equal lines pass, and case does not count.
    for (int row = 1; row < list.count(); ++row)
        EXPECT_LE(QString::compare(list.item(row - 1)->text(), list.item(row)->text(), Qt::CaseInsensitive), 0);
    EXPECT_EQ(list.currentRow(), 0);
}

TEST_F(GoToApplyTagTest, ALineWithItsFunctionKeyAppliesTheTagItNames) {
    CTesvikView* view = OpenView("Some text.");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(m_app->GetCommandRoute().QueryState(ID_APPLY_TAG).m_enabled);
    std::string chosen;
    m_answer = [&](QDialog& dialog) {
        auto* tags = dynamic_cast<CApplyTagDlg*>(&dialog);
        if (!tags)
            return static_cast<int>(QDialog::Rejected);
        // Without a line for F2 the dialog is rejected and chosen stays empty, so the comparison
        // after Run fails.
        const int row = tags->GetKeyLine(2);
        if (row < 0)
            return static_cast<int>(QDialog::Rejected);
        tags->GetList().setCurrentRow(row);
        chosen = tags->GetList().currentItem()->text().toStdString();
        return PressOk(dialog);
    };
    ASSERT_TRUE(Run(ID_APPLY_TAG));
    EXPECT_EQ(chosen, "Section\tF2");
    CTesvikDoc* document = view->GetSource().owner;
    ASSERT_TRUE(document->OnSaveDocument(PathName("docs/a.tex")));
    EXPECT_EQ(ReadFile("docs/a.tex"), Latex("", "\\section{Some text.}"));
}

TEST_F(GoToApplyTagTest, GoToParagraphPutsTheCaretInTheParagraphOfTheNumber) {
    CTesvikView* view = OpenView("One.\n\nTwo.\n\nThree.\n\nFour.\n\nFive.");
    ASSERT_NE(view, nullptr);
    int number = 0, count = 0;
    ASSERT_TRUE(view->GetEditor()->GetCaretDisplayBlock(number, count));
    ASSERT_EQ(count, 5);
    // Of five paragraphs, 9 lies past the end, x is no number and 0 lies before the first, so each
    // brings one report; 3 comes last and moves the caret.
    const struct {
        const char* typed;
        bool accepted;
    } entries[] = {{"9", false}, {"x", false}, {"0", false}, {"3", true}};
    int shown = 0;
    for (const auto& e : entries) {
        m_answer = [&](QDialog& dialog) {
            auto* go = dynamic_cast<CGoToParagraphDlg*>(&dialog);
            if (!go)
                return static_cast<int>(QDialog::Rejected);
            shown = go->GetEdit().text().toInt();
            go->GetEdit().setText(e.typed);
            return PressOk(dialog);
        };
        const size_t reports = m_presenter->m_shown.size();
        ASSERT_TRUE(Run(ID_GO_TO_PARAGRAPH));
        EXPECT_EQ(m_presenter->m_shown.size(), reports + (e.accepted ? 0 : 1)) << e.typed;
    }
    // shown holds the last round's value, so 1 also proves that the three refused entries left the
    // caret where it was.
    EXPECT_EQ(shown, 1) << "the dialog starts on the caret's paragraph";
    ASSERT_TRUE(view->GetEditor()->GetCaretDisplayBlock(number, count));
    EXPECT_EQ(number, 3);
}

TEST_F(GoToApplyTagTest, GoToMarkerOffersTheDocumentsKeysAndAnswersTheTextTyped) {
    CTesvikView* view = OpenView("First.\n\n\\section{Two}\\label{sec2}\n\nLast.\\label{end}");
    ASSERT_NE(view, nullptr);
    CGoToMarkerDlg dialog(*view);
    QStringList keys;
    for (int i = 0; i < dialog.GetCombo().count(); ++i)
        keys << dialog.GetCombo().itemText(i);
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"end", "sec2"}));
    EXPECT_TRUE(dialog.GetCombo().currentText().isEmpty());
    // GetKey gives the typed text with its blanks, untrimmed.
    dialog.GetCombo().setEditText("  sec2 ");
    dialog.accept();
    EXPECT_EQ(std::string(dialog.GetKey().GetString()), "  sec2 ");
}

} // namespace
