#include "../dialogs_fixture.h"

#include "app/program_settings.h"
#include "app/tesvik_doc.h"
#include "dialogs/edit/replace_confirm_panel.h"
#include "dialogs/edit/replace_dlg.h"
#include "editing/paragraph_edit_codes.h"
#include "foundation/command_codes.h"
#include "foundation/command_ids.h"
#include "foundation/command_message.h"
#include "foundation/search_state.h"
#include "foundation/settings_store.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <cstdint>
#include <string>

namespace {

class ReplaceDlgTest : public DialogsTest {
protected:
    // Edit Replace through the command road, as the menu runs it; the dialog that opened, or null.
    CReplaceDlg* OpenReplace() {
        QApplication::setActiveWindow(m_view->window());
        m_view->setFocus();
        if (!m_app->GetCommandRoute().Execute(ID_EDIT_REPLACE))
            return nullptr;
        QCoreApplication::processEvents();
        const std::vector<CDlgFrameWnd*> frames = OpenFrames();
        return frames.empty() ? nullptr : dynamic_cast<CReplaceDlg*>(frames.back()->GetDialog());
    }
    // A dialog over the body with the pattern and the replacement typed into its panes.
    CReplaceDlg* OpenWith(const std::string& body, const char* pattern, const char* replacement) {
        m_view = OpenView(body);
        if (!m_view)
            return nullptr;
        CReplaceDlg* dialog = OpenReplace();
        if (dialog)
            TypeInto(*dialog, pattern, replacement);
        return dialog;
    }
    static void TypeInto(CReplaceDlg& dialog, const char* pattern, const char* replacement) {
        for (const auto& [n, text] : {std::pair{0, pattern}, std::pair{1, replacement}}) {
            // What the last dialog remembered is typed over.
            CCommandMessage selectAll = dialog.Panes().MessageFor(n, CMD_SELECT_ALL);
            dialog.Panes().SendToPane(n, selectAll);
            dialog.Panes().GetPaneView(n)->setFocus();
            QTest::keyClicks(dialog.Panes().GetPaneView(n), text);
        }
    }
    // The LaTeX pasted over the whole of a pane, as a pasted fragment.
    static void PasteInto(CDlgView& dialog, int n, const char* latex) {
        CCommandMessage selectAll = dialog.Panes().MessageFor(n, CMD_SELECT_ALL);
        dialog.Panes().SendToPane(n, selectAll);
        CCommandMessage paste = dialog.Panes().MessageFor(n, CMD_PASTE);
        paste.SetInt(3, 1);
        paste.SetString(4, CCharString(latex));
        dialog.Panes().SendToPane(n, paste);
    }
    std::string SaveAndRead() {
        static_cast<CTesvikDoc*>(m_view->GetSource().owner)->OnFileSave();
        return ReadFile("docs/a.tex");
    }
    void Close(QPointer<CReplaceDlg>& dialog) {
        dialog->reject();
        Settle();
        EXPECT_FALSE(dialog);
    }

    CTesvikView* m_view = nullptr;
};

// Replace All searches forwards only: with "search backwards" ticked it is not offered at opening, after a click or
// after a match; an edit of the pattern offers it again while the pattern is not empty.
TEST_F(ReplaceDlgTest, ReplaceAllIsOfferedOnlyForwards) {
    // A used dialog leaves its pattern for the next.
    QPointer<CReplaceDlg> dialog = OpenWith("alpha beta gamma", "beta", "delta");
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->GetReplaceAllButton()->isEnabled());
    dialog->Step(CReplaceDlg::MODE_FIND);
    Close(dialog);
    ASSERT_TRUE(g_Settings->SetInt(CReplaceDlg::SECTION, 925, 1, SETTINGS_LEVEL_USER));
    QApplication::setActiveWindow(m_view->window());
    QTest::keyClick(m_view, Qt::Key_End);
    dialog = OpenReplace();
    ASSERT_TRUE(dialog);
    QCheckBox* backward = dialog->GetOption(CReplaceDlg::CONTROL_BACKWARD);
    EXPECT_TRUE(backward->isChecked());
    EXPECT_TRUE(dialog->GetFindNextButton()->isEnabled()) << "the remembered pattern";
    EXPECT_FALSE(dialog->GetReplaceAllButton()->isEnabled()) << "at opening";
    EXPECT_FALSE(dialog->GetReplaceButton()->isEnabled());
    dialog->GetOption(CReplaceDlg::CONTROL_CASE)->click();
    EXPECT_FALSE(dialog->GetReplaceAllButton()->isEnabled()) << "after a click";
    dialog->Step(CReplaceDlg::MODE_FIND);
    ASSERT_EQ(dialog->GetSearchState().m_status, CSearchState::STATUS_FOUND);
    EXPECT_TRUE(dialog->GetReplaceButton()->isEnabled());
    EXPECT_FALSE(dialog->GetReplaceAllButton()->isEnabled()) << "after a match";
    QTest::keyClick(dialog->Panes().GetPaneView(0), Qt::Key_End);
    QTest::keyClicks(dialog->Panes().GetPaneView(0), "x");
    EXPECT_TRUE(dialog->GetReplaceAllButton()->isEnabled()) << "after an edit of the pattern";
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(dialog->Panes().GetPaneView(0), Qt::Key_Backspace);
    EXPECT_FALSE(dialog->GetReplaceAllButton()->isEnabled()) << "an empty pattern";
    EXPECT_FALSE(dialog->GetReplaceButton()->isEnabled());
    EXPECT_FALSE(dialog->GetFindNextButton()->isEnabled());
    backward->click();
    EXPECT_FALSE(dialog->GetReplaceAllButton()->isEnabled()) << "an empty pattern, forwards";
    Close(dialog);
}

// Find Next, then Replace twice: both matches are replaced, the report says so, the saved file holds both, and one
// Undo gives back the last.
TEST_F(ReplaceDlgTest, ReplacingTwiceReportsSavesAndUndoes) {
    QPointer<CReplaceDlg> dialog = OpenWith("alpha beta delta beta", "beta", "gamma");
    ASSERT_TRUE(dialog);
    dialog->Step(CReplaceDlg::MODE_FIND);
    ASSERT_EQ(dialog->GetSearchState().m_status, CSearchState::STATUS_FOUND);
    dialog->Step(CReplaceDlg::MODE_REPLACE);
    ASSERT_EQ(dialog->GetSearchState().m_status, CSearchState::STATUS_FOUND);
    EXPECT_TRUE(Shown().empty());
    dialog->Step(CReplaceDlg::MODE_REPLACE);
    EXPECT_EQ(Shown(), std::vector<std::string>{"2 matches were found and replaced."});
    EXPECT_FALSE(dialog->GetFindNextButton()->isEnabled());
    Close(dialog);
    EXPECT_EQ(SaveAndRead(), Latex("", "alpha gamma delta gamma"));
    QApplication::setActiveWindow(m_view->window());
    ASSERT_TRUE(m_app->GetCommandRoute().Execute(ID_EDIT_UNDO));
    EXPECT_EQ(SaveAndRead(), Latex("", "alpha gamma delta beta"));
}

// Replace All replaces every match at once, text and mathematics alike, and keeps the pattern and the replacement
// for the next dialog.
TEST_F(ReplaceDlgTest, ReplaceAllReplacesEveryMatchAndIsRemembered) {
    QPointer<CReplaceDlg> dialog = OpenWith("a beta b beta c beta", "beta", "gamma");
    ASSERT_TRUE(dialog);
    dialog->Step(CReplaceDlg::MODE_REPLACE_ALL);
    EXPECT_EQ(Shown(), std::vector<std::string>{"3 matches were found and replaced."});
    Close(dialog);
    EXPECT_EQ(SaveAndRead(), Latex("", "a gamma b gamma c gamma"));
    dialog = OpenReplace();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->Panes().IsPaneEmpty(0));
    EXPECT_FALSE(dialog->Panes().IsPaneEmpty(1));
    Close(dialog);
}

// A replacement whose paragraph format the pattern's paragraph refuses (request 53 answers 0) is reported and
// changes nothing.
TEST_F(ReplaceDlgTest, ARefusedReplacementChangesNothing) {
    QPointer<CReplaceDlg> dialog = OpenWith("alpha beta", "beta", "gamma");
    ASSERT_TRUE(dialog);
    CCommandMessage tag = dialog->Panes().MessageFor(1, CODE_APPLY_TAG);
    tag.SetString(0, "Section");
    ASSERT_TRUE(dialog->Panes().SendToPane(1, tag));
    for (const CReplaceDlg::Mode mode : {CReplaceDlg::MODE_REPLACE, CReplaceDlg::MODE_REPLACE_ALL}) {
        dialog->Step(mode);
        EXPECT_EQ(Shown(), std::vector<std::string>{"The replacement cannot stand in place of what is searched for: "
                                                    "its paragraph format does not suit the pattern's."});
        m_presenter->m_shown.clear();
        EXPECT_EQ(QApplication::focusWidget(), dialog->Panes().GetPaneView(1));
    }
    Close(dialog);
    EXPECT_EQ(SaveAndRead(), Latex("", "alpha beta"));
}

// Replace is refused on a read-only document.
TEST_F(ReplaceDlgTest, AReadOnlyDocumentIsNotReplacedIn) {
    m_view = OpenView("alpha beta", "docs/r.tex", true);
    ASSERT_NE(m_view, nullptr);
    EXPECT_FALSE(m_app->GetCommandRoute().QueryState(ID_EDIT_REPLACE).m_enabled);
    EXPECT_EQ(OpenReplace(), nullptr);
    EXPECT_TRUE(OpenFrames().empty());
}

// Replace All is one undo step: one Undo gives back every paragraph it changed, byte for byte, whether the matches
// stand in one paragraph or several with an unchanged one between; a Replace before it stays replaced.
TEST_F(ReplaceDlgTest, OneUndoTakesBackAReplaceAll) {
    const struct {
        const char* body;
        const char* replaced;
    } cases[] = {
        {"a beta b beta c beta", "a gamma b gamma c gamma"},
        {"one beta\n\nnothing here\n\nbeta and $x$ beta.", "one gamma\n\nnothing here\n\ngamma and $x$ gamma."},
    };
    for (const auto& c : cases) {
        QPointer<CReplaceDlg> dialog = OpenWith(c.body, "beta", "gamma");
        ASSERT_TRUE(dialog) << c.body;
        const std::string original = SaveAndRead();
        dialog->Step(CReplaceDlg::MODE_REPLACE_ALL);
        EXPECT_EQ(Shown(), std::vector<std::string>{"3 matches were found and replaced."}) << c.body;
        m_presenter->m_shown.clear();
        Close(dialog);
        EXPECT_EQ(SaveAndRead(), Latex("", c.replaced));
        QApplication::setActiveWindow(m_view->window());
        ASSERT_TRUE(m_app->GetCommandRoute().Execute(ID_EDIT_UNDO)) << c.body;
        EXPECT_EQ(SaveAndRead(), original) << c.body;
        // The step is used up.
        m_app->GetCommandRoute().Execute(ID_EDIT_UNDO);
        EXPECT_EQ(SaveAndRead(), original) << c.body;
        static_cast<CTesvikDoc*>(m_view->GetSource().owner)->OnCloseDocument();
        Settle();
    }
    QPointer<CReplaceDlg> dialog = OpenWith("alpha beta delta beta", "beta", "gamma");
    ASSERT_TRUE(dialog);
    dialog->Step(CReplaceDlg::MODE_FIND);
    dialog->Step(CReplaceDlg::MODE_REPLACE);
    const std::string once = SaveAndRead();
    dialog->Step(CReplaceDlg::MODE_REPLACE_ALL);
    Close(dialog);
    EXPECT_EQ(SaveAndRead(), Latex("", "alpha gamma delta gamma"));
    QApplication::setActiveWindow(m_view->window());
    ASSERT_TRUE(m_app->GetCommandRoute().Execute(ID_EDIT_UNDO));
    EXPECT_EQ(SaveAndRead(), once);
}

// A Replace All begun in the middle of the document and continued from its start after the question is one undo
// step: one Undo gives back both passes, the paragraph where the walk began (changed by both) included.
TEST_F(ReplaceDlgTest, OneUndoTakesBackAReplaceAllContinuedFromTheTop) {
    m_view = OpenView("one beta\n\nbeta mid beta\n\nlast beta");
    ASSERT_NE(m_view, nullptr);
    const std::string original = SaveAndRead();
    QApplication::setActiveWindow(m_view->window());
    m_view->setFocus();
    QTest::keyClick(m_view, Qt::Key_Down);
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(m_view, Qt::Key_Right);
    QPointer<CReplaceDlg> dialog = OpenReplace();
    ASSERT_TRUE(dialog);
    TypeInto(*dialog, "beta", "gamma");
    m_presenter->m_answers.push_back(BUTTON_YES);
    dialog->Step(CReplaceDlg::MODE_REPLACE_ALL);
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown().back(), "4 matches were found and replaced.");
    Close(dialog);
    EXPECT_EQ(SaveAndRead(), Latex("", "one gamma\n\ngamma mid gamma\n\nlast gamma"));
    QApplication::setActiveWindow(m_view->window());
    ASSERT_TRUE(m_app->GetCommandRoute().Execute(ID_EDIT_UNDO));
    EXPECT_EQ(SaveAndRead(), original);
}

// Replace All over random documents: where the text has no markup its result is the plain string replacement, and
// with or without markup one Undo gives the file back byte for byte.
TEST_F(ReplaceDlgTest, ReplaceAllIsAStringReplacementAndUndoGivesTheFileBack) {
    uint32_t seed = 2026;
    const auto next = [&seed](uint32_t bound) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % bound;
    };
    const auto letters = [&next](const char* alphabet, uint32_t count, uint32_t most) {
        std::string text;
        for (uint32_t n = 1 + next(most); n > 0; --n)
            text += alphabet[next(count)];
        return text;
    };
    const char* const markup[] = {"$a+b$", "$\\frac{ab}{c}$", "\\textbf{ba}", "$c_{a}$"};
    for (int round = 0; round < 24; ++round) {
        const bool withMarkup = round % 2 == 1;
        std::string body;
        for (uint32_t p = 1 + next(3); p > 0; --p) {
            for (uint32_t w = 1 + next(8); w > 0; --w) {
                body += withMarkup && next(4) == 0 ? std::string(markup[next(4)]) : letters("abc", 3, 4);
                body += w > 1 ? " " : "";
            }
            body += p > 1 ? "\n\n" : "";
        }
        const std::string pattern = letters("abc", 3, 2);
        const std::string replacement = letters("abcd", 4, 3);
        SCOPED_TRACE("\"" + body + "\": \"" + pattern + "\" by \"" + replacement + "\"");
        m_view = OpenView(body);
        ASSERT_NE(m_view, nullptr);
        const std::string original = SaveAndRead();
        QPointer<CReplaceDlg> dialog = OpenReplace();
        ASSERT_TRUE(dialog);
        for (const int option : {CReplaceDlg::CONTROL_WHOLE, CReplaceDlg::CONTROL_CASE})
            dialog->GetOption(option)->setChecked(false);
        PasteInto(*dialog, 0, pattern.c_str());
        PasteInto(*dialog, 1, replacement.c_str());
        dialog->Step(CReplaceDlg::MODE_REPLACE_ALL);
        Close(dialog);
        if (!withMarkup) {
            std::string expected = body;
            for (size_t at = expected.find(pattern); at != std::string::npos;
                 at = expected.find(pattern, at + replacement.size()))
                expected.replace(at, pattern.size(), replacement);
            EXPECT_EQ(SaveAndRead(), Latex("", expected));
        }
        QApplication::setActiveWindow(m_view->window());
        m_app->GetCommandRoute().Execute(ID_EDIT_UNDO);
        EXPECT_EQ(SaveAndRead(), original);
        m_presenter->m_shown.clear();
        static_cast<CTesvikDoc*>(m_view->GetSource().owner)->OnCloseDocument();
        Settle();
    }
}

} // namespace

namespace {

// The replacement panel shows the match and the replacement in its panes; Cancel answers 1 with both slots emptied,
// Ignore 2 and OK 3 with the panes' paragraphs, and the panel goes once its answer is taken. Cancel of the replace
// dialog's panel ends the replace dialog.
TEST_F(ReplaceDlgTest, TheReplacementPanelAnswersWithItsPanes) {
    QPointer<CReplaceDlg> dialog = OpenWith("alpha beta", "beta", "gamma");
    ASSERT_TRUE(dialog);
    CCommandMessage request(CSearchState::REQUEST_CONFIRM_REPLACEMENT, nullptr);
    request.SetString(0, "beta");
    request.SetString(1, "gamma");
    for (const int button :
         {CReplaceConfirmPanel::CONTROL_CANCEL, CReplaceConfirmPanel::CONTROL_SKIP, CReplaceConfirmPanel::CONTROL_OK}) {
        int result = 0;
        int filled = 0;
        auto receiver = [&](int answered, CCommandMessage& message) {
            result = answered;
            for (int n = 0; n < 2; ++n) {
                CParagraph* pane = nullptr;
                filled += message.GetPointer(n, pane) && pane != nullptr;
            }
            return true;
        };
        QPointer<CReplaceConfirmPanel> panel = new CReplaceConfirmPanel(*m_view, request, receiver);
        ASSERT_TRUE(m_view->Dialogs().ShowModelessDialog(*panel, 0, false));
        Settle();
        EXPECT_FALSE(panel->Panes().IsPaneEmpty(0));
        EXPECT_FALSE(panel->Panes().IsPaneEmpty(1));
        auto* pressed = panel->findChild<QPushButton*>(QString::number(button));
        ASSERT_NE(pressed, nullptr) << button;
        pressed->click();
        Settle();
        EXPECT_FALSE(panel) << button;
        const int expected = button == CReplaceConfirmPanel::CONTROL_CANCEL ? CReplaceConfirmPanel::RESULT_CANCEL
                             : button == CReplaceConfirmPanel::CONTROL_SKIP ? CReplaceConfirmPanel::RESULT_SKIP
                                                                            : CReplaceConfirmPanel::RESULT_REPLACE;
        EXPECT_EQ(result, expected) << button;
        EXPECT_EQ(filled, button == CReplaceConfirmPanel::CONTROL_CANCEL ? 0 : 2) << button;
    }
    CCommandMessage cancel(CSearchState::REQUEST_CONFIRM_REPLACEMENT, nullptr);
    EXPECT_TRUE(dialog->OnPanelAnswer(CReplaceConfirmPanel::RESULT_CANCEL, cancel));
    Settle();
    EXPECT_FALSE(dialog);
    EXPECT_EQ(SaveAndRead(), Latex("", "alpha beta"));
}

} // namespace

namespace {

// Replace All with a display for a replacement: a match inside mathematics cannot take it, and the user answers for
// that match alone.
class ReplaceAllPanelTest : public ReplaceDlgTest {
protected:
    // The document open with a Replace dialog for "b" by a display holding "z".
    CReplaceDlg* OpenWithDisplay(const char* body) {
        m_view = OpenView(body);
        if (!m_view)
            return nullptr;
        CReplaceDlg* dialog = OpenReplace();
        if (!dialog)
            return nullptr;
        PasteInto(*dialog, 0, "b");
        PasteInto(*dialog, 1, "");
        CTesvikView* pane = dialog->Panes().GetPaneView(1);
        pane->setFocus();
        if (!pane->GetCommands().Run(ID_INSERT_DISPLAY))
            return nullptr;
        QTest::keyClicks(pane, "z");
        return dialog;
    }
    static CReplaceConfirmPanel* OpenPanel() {
        Settle();
        for (CDlgFrameWnd* frame : OpenFrames())
            if (auto* panel = dynamic_cast<CReplaceConfirmPanel*>(frame->GetDialog()))
                return panel;
        return nullptr;
    }
    // Answers the panels in turn (OK with its replacement typed over when a text is given); false when a panel was
    // missing or stayed.
    bool Answer(CReplaceDlg& dialog, const std::vector<std::pair<int, const char*>>& answers) {
        for (const auto& [answer, text] : answers) {
            QPointer<CReplaceConfirmPanel> panel = OpenPanel();
            if (!panel)
                return false;
            // The replace dialog waits for the panel.
            EXPECT_FALSE(dialog.GetHostFrame()->isEnabled());
            if (text)
                PasteInto(*panel, 1, text);
            panel->Answer(answer);
            Settle();
            if (panel)
                return false;
        }
        return true;
    }
    void CloseDocument() {
        m_presenter->m_shown.clear();
        static_cast<CTesvikDoc*>(m_view->GetSource().owner)->OnCloseDocument();
        Settle();
    }
};

constexpr int kSkip = CReplaceConfirmPanel::RESULT_SKIP;
constexpr int kReplace = CReplaceConfirmPanel::RESULT_REPLACE;

// A panel opens for each match whose replacement is refused, and only there; Ignore passes the match over, OK puts
// the panel's replacement there (asking again when that is refused too). The whole Replace All, answers included, is
// one undo step, and the dialog takes input again at its end.
TEST_F(ReplaceAllPanelTest, ThePanelAsksOnlyWhereTheReplacementIsRefused) {
    const char* body = "a $\\frac{b}{2}$ c\n\n$\\frac{b}{3}$ d";
    const struct {
        std::vector<std::pair<int, const char*>> answers;
        const char* saved;
        const char* report;
    } cases[] = {
        {{{kSkip, nullptr}, {kSkip, nullptr}},
         "a $\\frac{b}{2}$ c\n\n$\\frac{b}{3}$ d",
         "2 matches were found; 0 of them were replaced."},
        {{{kReplace, "w"}, {kReplace, "v"}},
         "a $\\frac{w}{2}$ c\n\n$\\frac{v}{3}$ d",
         "2 matches were found and replaced."},
        // The panel's own replacement refused as well: the same match is asked about again.
        {{{kReplace, nullptr}, {kSkip, nullptr}, {kReplace, "v"}},
         "a $\\frac{b}{2}$ c\n\n$\\frac{v}{3}$ d",
         "2 matches were found; 1 of them were replaced."},
        {{{kSkip, nullptr}, {kReplace, "v"}},
         "a $\\frac{b}{2}$ c\n\n$\\frac{v}{3}$ d",
         "2 matches were found; 1 of them were replaced."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        QPointer<CReplaceDlg> dialog = OpenWithDisplay(body);
        ASSERT_TRUE(dialog);
        const std::string original = SaveAndRead();
        dialog->Step(CReplaceDlg::MODE_REPLACE_ALL);
        ASSERT_TRUE(Answer(*dialog, c.answers));
        EXPECT_EQ(OpenPanel(), nullptr) << "a panel after the last refused match";
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->GetHostFrame()->isEnabled());
        EXPECT_EQ(dialog->GetHostFrame()->GetFramesAboveCount(), 0);
        ASSERT_FALSE(Shown().empty());
        EXPECT_EQ(Shown().back(), c.report);
        Close(dialog);
        const std::string replaced = SaveAndRead();
        EXPECT_EQ(replaced, Latex("", c.saved));
        if (replaced != original) {
            QApplication::setActiveWindow(m_view->window());
            ASSERT_TRUE(m_app->GetCommandRoute().Execute(ID_EDIT_UNDO));
            EXPECT_EQ(SaveAndRead(), original) << "one undo takes back the whole Replace All";
        }
        CloseDocument();
    }
    // Matches the display can take are replaced without a question.
    QPointer<CReplaceDlg> dialog = OpenWithDisplay("b $\\frac{b}{2}$ b\n\n$\\frac{b}{3}$ b\n\nb");
    ASSERT_TRUE(dialog);
    dialog->Step(CReplaceDlg::MODE_REPLACE_ALL);
    ASSERT_TRUE(Answer(*dialog, {{kSkip, nullptr}, {kSkip, nullptr}}));
    EXPECT_EQ(OpenPanel(), nullptr);
    ASSERT_FALSE(Shown().empty());
    EXPECT_EQ(Shown().back(), "6 matches were found; 4 of them were replaced.");
    Close(dialog);
    CloseDocument();
}

// Closing the Replace dialog while its panel asks (by its close box, or by the panel's Cancel) closes both; the
// document stays as it was.
TEST_F(ReplaceAllPanelTest, ClosingTheDialogUnderItsPanelClosesBoth) {
    for (const bool byCloseBox : {true, false}) {
        SCOPED_TRACE(byCloseBox);
        QPointer<CReplaceDlg> dialog = OpenWithDisplay("a $\\frac{b}{2}$ c");
        ASSERT_TRUE(dialog);
        const std::string original = SaveAndRead();
        dialog->Step(CReplaceDlg::MODE_REPLACE_ALL);
        QPointer<CReplaceConfirmPanel> panel = OpenPanel();
        ASSERT_TRUE(panel);
        if (byCloseBox)
            dialog->GetHostFrame()->close();
        else
            panel->Answer(CReplaceConfirmPanel::RESULT_CANCEL);
        Settle();
        EXPECT_FALSE(panel);
        EXPECT_FALSE(dialog);
        EXPECT_TRUE(OpenFrames().empty());
        EXPECT_EQ(SaveAndRead(), original);
        CloseDocument();
    }
}

// Replace All of words by a display, saved: the file changes in the words' places alone, the blanks and line breaks
// beside and between them stay; one Undo and a save give the file back byte for byte.
TEST_F(ReplaceAllPanelTest, WordsReplacedByADisplayChangeTheirPlacesAloneAndUndoGivesTheFileBack) {
    const std::string body = "a b c b d\nz b\n\nb e  f b";
    QPointer<CReplaceDlg> dialog = OpenWithDisplay(body.c_str());
    ASSERT_TRUE(dialog);
    const std::string original = SaveAndRead();
    ASSERT_EQ(original, Latex("", body));
    dialog->Step(CReplaceDlg::MODE_REPLACE_ALL);
    EXPECT_EQ(OpenPanel(), nullptr);
    Close(dialog);
    std::string replaced = body;
    for (size_t at = replaced.find('b'); at != std::string::npos; at = replaced.find('b', at))
        replaced.replace(at, 1, "\\[\nz\n\\]");
    EXPECT_EQ(SaveAndRead(), Latex("", replaced));
    QApplication::setActiveWindow(m_view->window());
    ASSERT_TRUE(m_app->GetCommandRoute().Execute(ID_EDIT_UNDO));
    EXPECT_EQ(SaveAndRead(), original);
    CloseDocument();
}

} // namespace
