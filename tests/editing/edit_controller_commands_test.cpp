/*
 * Sends command messages to the controller and checks the text, the caret, the selection and the
 * code that each message comes back with. Select builds a new controller for its position, but the
 * document stays the same, so edits made in one case are still there in the next unless they are
 * undone. Send passes the message by reference and the controller writes its answer into it, which
 * is why codes are read after the call. Positions from At are stepped out in the text as it stands
 * at that moment, so after an edit they refer to the new text.
 */
#include "edit_controller_fixture.h"

#include "editing/edit_range.h"
#include "support/recording_document_host.h"

// Scripts of command messages on a view of four short paragraphs:
// 1 "alpha beta gamma", 2 "delta epsilon", 3 "zeta eta theta", 4 "iota kappa".
using EditControllerCommands = EditControllerFixture;

TEST_F(EditControllerCommands, AnEditingCommandComesBackAsDoneAndAnyOtherKeepsItsCode) {
    struct Case {
        const char* what;
        int code;
        std::initializer_list<int> values;
        int codeAfter;
    };
    // The three edits are not undone and pile up in paragraph 2. That does no harm, as two caret
    // steps still fit in it and the code alone is compared.
    for (const Case& c :
         {Case{"delete left", CMD_DELETE_LEFT, {}, CMD_EDIT_DONE},
          Case{"delete right", CMD_DELETE_RIGHT, {}, CMD_EDIT_DONE}, Case{"split", CMD_SPLIT, {}, CMD_EDIT_DONE},
          Case{"move right", CMD_MOVE_RIGHT, {}, CMD_MOVE_RIGHT},
          Case{"document end", CMD_DOCUMENT_END, {2}, CMD_DOCUMENT_END},
          Case{"select all", CMD_SELECT_ALL, {}, CMD_SELECT_ALL}, Case{"scroll", CMD_SCROLL, {1, 1, 0}, CMD_SCROLL}}) {
        SCOPED_TRACE(c.what);
        Select(2, 2, 2, 2);
        Send(c.code, c.values);
        EXPECT_EQ(m_last.GetCode(), c.codeAfter);
    }
    // Built by hand because a typed character travels as a pair in slot 0, while the Send that
    // takes a code fills signed values.
    CCommandMessage typed(CMD_INSERT_OBJECT, nullptr);
    typed.SetPair(0, CValuePair('x', 0));
    EXPECT_TRUE(Send(typed));
    EXPECT_EQ(typed.GetCode(), CMD_EDIT_DONE);
}

// Each character is a message of its own, so the second goes in where the first left the caret;
// the other order would give "cidelta".
TEST_F(EditControllerCommands, TypingGoesInAtTheCaretWhichStaysBehindIt) {
    Select(2, 0, 2, 0);
    Type(u"ic");
    EXPECT_EQ(Body(2), "icdelta epsilon");
    EXPECT_EQ(Caret(), At(2, 2));
    EXPECT_EQ(Other(), "");
}

// All three selections begin after "alpha " in paragraph 1, so one expected caret fits them all.
// The last one runs from there to after "zeta e" in paragraph 3, with the caret at its later end.
TEST_F(EditControllerCommands, DeletingASelectionLeavesTheCaretAtItsEarlierEnd) {
    struct Case {
        const char* what;
        int caretPlace;
        int caretOffset;
        int otherPlace;
        int otherOffset;
    };
    for (const Case& c :
         {Case{"caret first", 1, 5, 1, 9}, Case{"caret last", 1, 9, 1, 5}, Case{"across paragraphs", 3, 5, 1, 5}}) {
        SCOPED_TRACE(c.what);
        Select(c.caretPlace, c.caretOffset, c.otherPlace, c.otherOffset);
        ASSERT_NE(m_controller->GetSelectionState(), CEditController::SELECTION_NONE);
        const std::string before = Text();
        EXPECT_TRUE(Send(CMD_DELETE_RIGHT));
        // Still 5 steps after the deletion, because the text before the selection is unchanged.
        EXPECT_EQ(Caret(), At(1, 5));
        EXPECT_EQ(m_controller->GetOther(), nullptr);
        EXPECT_EQ(m_controller->GetSelectionState(), CEditController::SELECTION_NONE);
        EXPECT_NE(Text(), before);
        // Back to the four paragraphs for the next case.
        EXPECT_TRUE(Send(CMD_UNDO));
        EXPECT_EQ(Text(), before);
    }
    EXPECT_EQ(Body(1), "alpha beta gamma");
}

// The selection is "beta " with its space, so X ends up directly before "gamma". The caret stands
// at 6: 5 steps for "alpha " and one for X.
TEST_F(EditControllerCommands, AnObjectTypedOverASelectionReplacesItAndTheCaretFollowsIt) {
    for (bool caretFirst : {true, false}) {
        SCOPED_TRACE(caretFirst ? "caret first" : "caret last");
        if (caretFirst)
            Select(1, 5, 1, 9);
        else
            Select(1, 9, 1, 5);
        Type(u"X");
        EXPECT_EQ(Body(1), "alpha Xgamma");
        EXPECT_EQ(Caret(), At(1, 6));
        EXPECT_EQ(m_controller->GetOther(), nullptr);
        EXPECT_EQ(m_controller->GetSelectionState(), CEditController::SELECTION_NONE);
        // A single undo brings "beta " back and takes X away, so the deletion and the insertion
        // count as one step.
        EXPECT_TRUE(Send(CMD_UNDO));
        EXPECT_EQ(Body(1), "alpha beta gamma");
    }
}

// The caret from the middle of paragraph 2 is given up: it goes to the document's start and the
// other end to its end.
TEST_F(EditControllerCommands, SelectAllSpansTheDocument) {
    Select(2, 3, 2, 3);
    EXPECT_TRUE(Send(CMD_SELECT_ALL));
    EXPECT_EQ(Caret(), AtEdge(1, true));
    EXPECT_EQ(Other(), AtEdge(4, false));
    EXPECT_EQ(m_controller->GetSelectionState(), CEditController::SELECTION_ACROSS);
}

// In slot 0, 1 means the document's start and 2 its end; EDGE_EXTEND added to either moves the
// selection's other end and leaves the caret in place.
TEST_F(EditControllerCommands, DocumentEdgesMoveTheCaretOrExtendTheSelection) {
    EXPECT_TRUE(Send(CMD_DOCUMENT_END, {2}));
    EXPECT_EQ(Caret(), AtEdge(4, false));
    EXPECT_EQ(Other(), "");
    // Zero names neither edge, so the command fails and the caret stays.
    EXPECT_FALSE(Send(CMD_DOCUMENT_END, {0}));
    EXPECT_EQ(Caret(), AtEdge(4, false));

    EXPECT_TRUE(Send(CMD_DOCUMENT_END, {1 | CEditController::EDGE_EXTEND}));
    EXPECT_EQ(Caret(), AtEdge(4, false));
    EXPECT_EQ(Other(), AtEdge(1, true));
    EXPECT_EQ(m_controller->GetSelectionState(), CEditController::SELECTION_ACROSS);

    // Back onto the caret: no selection, the caret shown.
    EXPECT_TRUE(Send(CMD_DOCUMENT_END, {2 | CEditController::EDGE_EXTEND}));
    EXPECT_EQ(Other(), "");
    EXPECT_EQ(m_controller->GetOther(), nullptr);
    // Masked, so that state bits outside the shown part do not affect the comparison.
    EXPECT_EQ(m_controller->GetDisplayState() & CEditController::DISPLAY_SHOWN_MASK, CEditController::DISPLAY_ACTIVE);

    // Extending to where the caret already is selects nothing.
    EXPECT_TRUE(Send(CMD_DOCUMENT_END, {2 | CEditController::EDGE_EXTEND}));
    EXPECT_EQ(m_controller->GetOther(), nullptr);
    EXPECT_EQ(m_controller->GetSelectionState(), CEditController::SELECTION_NONE);

    EXPECT_TRUE(Send(CMD_DOCUMENT_END, {1}));
    EXPECT_EQ(Caret(), AtEdge(1, true));
}

// The second Select replaces the controller that made the deletion, yet the undo still finds it.
// The caret has to come from paragraph 4 to the start of the restored "delta ".
TEST_F(EditControllerCommands, UndoWithoutASelectionPutsTheCaretAtWhatItRestores) {
    Select(2, 0, 2, 5);
    ASSERT_TRUE(Send(CMD_DELETE_RIGHT));
    ASSERT_EQ(Body(2), "epsilon");
    Select(4, 2, 4, 2);
    EXPECT_TRUE(Send(CMD_UNDO));
    EXPECT_EQ(Body(2), "delta epsilon");
    EXPECT_EQ(Caret(), At(2, 0));
    // The temporary selection of the undo is gone unless it covers restored material.
    EXPECT_EQ(m_controller->GetSelectionState() != CEditController::SELECTION_NONE,
              m_controller->GetOther() != nullptr);
}

// The busy bracket and the commands refused around it.
TEST_F(EditControllerCommands, AScrollWhileBusyIsRefusedAndTheBusyLevelsComeBack) {
    // The level is raised once here and lowered once below. If the refused scroll left a level of
    // its own raised, the service would still be busy afterwards.
    m_messages.BeginBusy(CMessageService::BUSY_BOTH);
    EXPECT_FALSE(Send(CMD_SCROLL, {1, 1, 0}));
    m_messages.EndBusy(CMessageService::BUSY_BOTH);
    EXPECT_FALSE(IsBusy());

    for (int code : {CMD_SCROLL, CMD_DELETE_LEFT, CMD_UPDATE_LAYOUT, CMD_SELECT_ALL}) {
        SCOPED_TRACE(code);
        // The results are not compared, since some of these may fail; what counts is that the
        // levels are back down either way.
        Send(code, {1, 1, 0});
        EXPECT_FALSE(IsBusy());
    }
}

namespace {

// A document open read-only: a form, filled in by moving from field to field.
class CReadOnlyHost : public CRecordingDocumentHost {
public:
    bool IsReadOnly() const override { return true; }
};

class EditControllerReadOnlyForm : public EditControllerFixture {
protected:
    // The second paragraph holds the form's one field between plain words, and the first has none,
    // so Tab has to cross into another paragraph to find it.
    std::vector<std::string> Paragraphs() const override {
        return {"name", R"(here \FORMFIELD{<INPUT TYPE="text" NAME="t" VALUE="78" SIZE=0>} there)"};
    }
};

} // namespace

// Tab in a read-only form reaches the next field and selects its content.
TEST_F(EditControllerReadOnlyForm, TabReachesTheNextField) {
    Select(1, 0, 1, 0);
    CReadOnlyHost host;
    // The read-only state reaches the controller through the host in the message, so this one is
    // built by hand; the Send that takes a code passes no host.
    CCommandMessage tab(CMD_NEXT_FIELD, &host);
    EXPECT_TRUE(Send(tab));
    EXPECT_EQ(Place(*m_controller->GetCaret()), 2);
    // Other gives an empty string without a selection, so any text here shows that one exists.
    EXPECT_NE(Other(), "") << "the field's content is selected";
}
