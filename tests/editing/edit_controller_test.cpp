#include "edit_controller_caret_fixture.h"
#include "edit_controller_fixture.h"

#include "document/objects/object_factory.h"
#include "editing/action_codes.h"
#include "editing/action_ref.h"
#include "editing/edit_range.h"
#include "editing/layout_manager.h"
#include "editing/page_context.h"
#include "editing/saved_edit_position.h"
#include "editing/tex_paragraph.h"
#include "foundation/byte_buffer.h"
#include "foundation/char_string.h"
#include "foundation/command_codes.h"
#include "foundation/number_format.h"
#include "foundation/path_name.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "graphics/store/graphics_store.h"
#include "storage/doc_content.h"
#include "storage/graphics_store.h"
#include "storage/record_ref.h"
#include "support/fake_document.h"
#include "support/memory_clipboard.h"
#include "support/recording_document_host.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <stdlib.h>
#include <string>
#include <vector>

// A controller's start: where its caret and selection stand before any command.
using EditControllerStart = EditControllerFixture;

TEST_F(EditControllerStart, ANewControllerStandsAtTheDocumentStartAndIgnoresTheMouseUntilAPageContext) {
    m_controller.reset();
    m_controller = std::make_unique<CEditController>(m_manager.get(), false, nullptr, EDITOR_ID);
    EXPECT_EQ(Caret(), AtEdge(1, true));
    EXPECT_EQ(m_controller->GetOther(), nullptr);
    EXPECT_EQ(m_controller->GetSelectionState(), CEditController::SELECTION_NONE);
    EXPECT_EQ(m_controller->GetFlags(), static_cast<uint32_t>(CEditController::EDIT_NOT_SET_UP));
    EXPECT_EQ(m_controller->GetScrollPage(), CEditController::SCROLL_SCALE);

    m_controller->InitialLayout(&m_device, nullptr, nullptr, false);
    EXPECT_TRUE(Send(CMD_SET_PAGE_CONTEXT, {0, 0, 0, 0, 0}));
    EXPECT_EQ(m_controller->GetFlags(), 0u);
}

TEST_F(EditControllerStart, ASavedPositionPlacesTheCaretAndTheSelection) {
    struct Case {
        const char* what;
        int caretPlace;
        int caretOffset;
        int otherPlace;
        int otherOffset;
        int32_t state;
    };
    for (const Case& c : {Case{"a caret only", 3, 5, 0, 0, CEditController::SELECTION_NONE},
                          Case{"a selection in one paragraph", 2, 3, 2, 9, CEditController::SELECTION_IN_PARAGRAPH},
                          Case{"a selection across paragraphs", 1, 2, 4, 4, CEditController::SELECTION_ACROSS},
                          Case{"two equal ends make no selection", 2, 3, 2, 3, CEditController::SELECTION_NONE}}) {
        SCOPED_TRACE(c.what);
        CSavedEditPosition saved;
        saved.caretPath = Description(*RangeAtOffset(c.caretPlace, c.caretOffset));
        if (c.otherPlace)
            saved.otherPath = Description(*RangeAtOffset(c.otherPlace, c.otherOffset));
        Open(&saved);
        EXPECT_EQ(Caret(), At(c.caretPlace, c.caretOffset));
        EXPECT_EQ(m_controller->GetSelectionState(), c.state);
        EXPECT_EQ(Other(), c.state ? At(c.otherPlace, c.otherOffset) : "");
    }
}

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
    CCommandMessage typed(CMD_INSERT_OBJECT, nullptr);
    typed.SetPair(0, CValuePair('x', 0));
    EXPECT_TRUE(Send(typed));
    EXPECT_EQ(typed.GetCode(), CMD_EDIT_DONE);
}

TEST_F(EditControllerCommands, TypingGoesInAtTheCaretWhichStaysBehindIt) {
    Select(2, 0, 2, 0);
    Type(u"ic");
    EXPECT_EQ(Body(2), "icdelta epsilon");
    EXPECT_EQ(Caret(), At(2, 2));
    EXPECT_EQ(Other(), "");
}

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
        EXPECT_TRUE(Send(CMD_UNDO));
        EXPECT_EQ(Body(1), "alpha beta gamma");
    }
}

TEST_F(EditControllerCommands, SelectAllSpansTheDocument) {
    Select(2, 3, 2, 3);
    EXPECT_TRUE(Send(CMD_SELECT_ALL));
    EXPECT_EQ(Caret(), AtEdge(1, true));
    EXPECT_EQ(Other(), AtEdge(4, false));
    EXPECT_EQ(m_controller->GetSelectionState(), CEditController::SELECTION_ACROSS);
}

TEST_F(EditControllerCommands, DocumentEdgesMoveTheCaretOrExtendTheSelection) {
    EXPECT_TRUE(Send(CMD_DOCUMENT_END, {2}));
    EXPECT_EQ(Caret(), AtEdge(4, false));
    EXPECT_EQ(Other(), "");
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
    EXPECT_EQ(m_controller->GetDisplayState() & CEditController::DISPLAY_SHOWN_MASK, CEditController::DISPLAY_ACTIVE);

    // Extending to where the caret already is selects nothing.
    EXPECT_TRUE(Send(CMD_DOCUMENT_END, {2 | CEditController::EDGE_EXTEND}));
    EXPECT_EQ(m_controller->GetOther(), nullptr);
    EXPECT_EQ(m_controller->GetSelectionState(), CEditController::SELECTION_NONE);

    EXPECT_TRUE(Send(CMD_DOCUMENT_END, {1}));
    EXPECT_EQ(Caret(), AtEdge(1, true));
}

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
    m_messages.BeginBusy(CMessageService::BUSY_BOTH);
    EXPECT_FALSE(Send(CMD_SCROLL, {1, 1, 0}));
    m_messages.EndBusy(CMessageService::BUSY_BOTH);
    EXPECT_FALSE(IsBusy());

    for (int code : {CMD_SCROLL, CMD_DELETE_LEFT, CMD_UPDATE_LAYOUT, CMD_SELECT_ALL}) {
        SCOPED_TRACE(code);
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
    std::vector<std::string> Paragraphs() const override {
        return {"name", R"(here \FORMFIELD{<INPUT TYPE="text" NAME="t" VALUE="78" SIZE=0>} there)"};
    }
};

} // namespace

// Tab in a read-only form reaches the next field and selects its content.
TEST_F(EditControllerReadOnlyForm, TabReachesTheNextField) {
    Select(1, 0, 1, 0);
    CReadOnlyHost host;
    CCommandMessage tab(CMD_NEXT_FIELD, &host);
    EXPECT_TRUE(Send(tab));
    EXPECT_EQ(Place(*m_controller->GetCaret()), 2);
    EXPECT_NE(Other(), "") << "the field's content is selected";
}

// Commands while a drag-and-drop of the selection is in progress: only the drop, the mouse, painting, display
// options and the idle relayout run.
class EditControllerDragFilter : public EditControllerCaretFixture {
protected:
    enum : unsigned { LEFT_PRESS = 0x102, LEFT_RELEASE = 0x104, MOVE_LEFT_HELD = 0x101 };

    // "alpha beta gamma" selected from its second character and dragged from inside to "gamma".
    void StartDragging() {
        StartAt(1, 1, 1, 9);
        Mouse(LEFT_PRESS, PointAt(1, 5));
        Mouse(MOVE_LEFT_HELD, PointAt(1, 11));
        ASSERT_TRUE(m_controller->GetFlags() & CEditController::EDIT_DRAGGING);
    }
};

TEST_F(EditControllerDragFilter, WhileDraggingACopyIsRefusedAndDoesNothing) {
    StartDragging();
    const std::string text = Text();
    const std::string caret = Caret();
    const std::string other = Other();
    m_messages.BeginBusy(CMessageService::BUSY_BOTH);
    for (int code : {CMD_COPY, CMD_DELETE_RIGHT, CMD_SELECT_ALL, CMD_SCROLL, CMD_UNDO}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(Send(code, {1, 1, 0}));
        EXPECT_EQ(m_last.GetCode(), code);
        EXPECT_EQ(Text(), text);
        EXPECT_EQ(Caret(), caret);
        EXPECT_EQ(Other(), other);
    }
    // The refused commands left the busy levels as they were: still raised once, and idle after one lowering.
    EXPECT_TRUE(IsBusy());
    m_messages.EndBusy(CMessageService::BUSY_BOTH);
    EXPECT_FALSE(IsBusy());
}

TEST_F(EditControllerDragFilter, WhileDraggingPaintingDisplayOptionsAndTheIdleRelayoutStillRun) {
    StartDragging();
    EXPECT_TRUE(Send(CMD_SET_PAGE_CONTEXT, {0, 0, 0, 0, 0}));
    EXPECT_TRUE(Send(CMD_DISPLAY_OPTIONS_CHANGED, {1}));
    EXPECT_TRUE(Send(CMD_UPDATE_LAYOUT));
    EXPECT_TRUE(m_controller->GetFlags() & CEditController::EDIT_DRAGGING);
    // The release ends the drag through the mouse and a drop; commands run again afterwards.
    Mouse(LEFT_RELEASE, PointAt(1, 11));
    EXPECT_FALSE(m_controller->GetFlags() & CEditController::EDIT_DRAGGING);
    EXPECT_TRUE(Send(CMD_DOCUMENT_END, {1}));
    EXPECT_FALSE(IsBusy());
}

// Cut, copy and paste through the controller, on a clipboard in memory:
// 1 "alpha beta gamma", 2 "delta epsilon", 3 "zeta eta theta", 4 "iota kappa".
class EditControllerClipboard : public EditControllerFixture {
protected:
    EditControllerClipboard() { m_app.m_clipboard = &m_clipboard; }

    // A paste from the clipboard; with a start marker asked for, the caret goes before what was pasted.
    bool Paste(bool startMarker) {
        CCommandMessage message(CMD_PASTE, nullptr);
        message.SetInt(3, 0);
        if (startMarker)
            message.SetInt(6, 0);
        return Send(message);
    }

    CMemoryClipboard m_clipboard;
};

TEST_F(EditControllerClipboard, ACutSelectionGoesToTheClipboardAndAPasteBringsItBack) {
    Select(1, 9, 1, 5);
    EXPECT_TRUE(Send(CMD_CUT));
    EXPECT_EQ(m_last.GetCode(), CMD_EDIT_DONE);
    EXPECT_EQ(Body(1), "alpha gamma");
    EXPECT_EQ(m_clipboard.m_puts, 1);
    EXPECT_EQ(Caret(), At(1, 5));
    EXPECT_EQ(m_controller->GetOther(), nullptr);

    EXPECT_TRUE(Paste(false));
    EXPECT_EQ(Body(1), "alpha beta gamma");
    EXPECT_EQ(Caret(), At(1, 9)) << "after what was pasted";
}

TEST_F(EditControllerClipboard, APasteWithAStartMarkerLeavesTheCaretBeforeWhatItInserted) {
    Select(1, 9, 1, 5);
    ASSERT_TRUE(Send(CMD_COPY));
    Select(2, 5, 2, 5);
    EXPECT_TRUE(Paste(true));
    EXPECT_EQ(Body(2), "delta beta epsilon");
    EXPECT_EQ(Caret(), At(2, 5));
    EXPECT_EQ(m_controller->GetOther(), nullptr);
}

TEST_F(EditControllerClipboard, ACutWithNothingSelectedCopiesAndDeletesNothing) {
    Select(2, 3, 2, 3);
    EXPECT_FALSE(Send(CMD_CUT));
    EXPECT_EQ(m_clipboard.m_puts, 0);
    EXPECT_EQ(Text(), "alpha beta gamma|delta epsilon|zeta eta theta|iota kappa");
    EXPECT_EQ(Caret(), At(2, 3));
}

// A document far longer than its window: 60 paragraphs of three lines in a window of about five lines.
class EditControllerScroll : public EditControllerFixture {
protected:
    std::vector<std::string> Paragraphs() const override { return std::vector<std::string>(kCount, Words(3)); }
    int32_t WindowHeight() const override { return 5000; }
    int LastPlace() { return PlaceOf(m_manager->GetBlock()->GetLastVisible()); }
    int FirstPlace() { return PlaceOf(m_manager->GetBlock()->GetFirstVisible()); }
    bool ShowsDocumentEnd() {
        const int last = m_manager->GetBlock()->GetLastVisible();
        return PlaceOf(last) == kCount && last == LineCount() - 1;
    }

    // Where the start (or end) of the line at the index stands.
    std::string LineStart(int index) { return Where(CEditRange(*Line(index).GetStartPosition())); }
    std::string LineEnd(int index) {
        CEditRange range(*Line(index).GetStartPosition());
        Line(index).MoveCaretToLineEdge(true, range, *m_state);
        return Where(range);
    }

    static constexpr int kCount = 60;
};

TEST_F(EditControllerScroll, TheLastThumbPositionShowsTheDocumentEndExactly) {
    ASSERT_FALSE(ShowsDocumentEnd());
    EXPECT_TRUE(Send(CMD_SCROLL, {1, 4, CEditController::SCROLL_SCALE}));
    EXPECT_TRUE(ShowsDocumentEnd());
    EXPECT_EQ(Caret(), AtEdge(1, true)) << "scrolling leaves the caret where it was";
    // The thumb stands where the window now is.
    EXPECT_GT(m_controller->GetScrollPos(), CEditController::SCROLL_SCALE / 2);
    EXPECT_LT(m_controller->GetScrollPage(), CEditController::SCROLL_SCALE / 4);

    // A proportional position in the middle shows the middle of the document.
    EXPECT_TRUE(Send(CMD_SCROLL, {1, 4, CEditController::SCROLL_SCALE / 2}));
    EXPECT_FALSE(ShowsDocumentEnd());
    EXPECT_GT(FirstPlace(), kCount / 4);
    EXPECT_LT(FirstPlace(), 3 * kCount / 4);
}

TEST_F(EditControllerScroll, TheScrollBarFollowsTheWindow) {
    const uint16_t page = m_controller->GetScrollPage();
    EXPECT_EQ(m_controller->GetScrollPos(), 0);
    for (int n = 0; n < 3; ++n)
        EXPECT_TRUE(Send(CMD_SCROLL, {1, CLayoutManager::SCROLL_PAGE_FORWARD, 0}));
    EXPECT_GT(m_controller->GetScrollPos(), 0);
    EXPECT_EQ(Caret(), AtEdge(1, true));
    bool moved = false;
    for (const CDrawCall& call : m_device.m_draws)
        moved |=
            call.kind == CDrawCall::SET_SCROLL_POSITION && call.mode == 1 && call.first == m_controller->GetScrollPos();
    EXPECT_TRUE(moved) << "the thumb was moved on the device";
    EXPECT_NEAR(m_controller->GetScrollPage(), page, page / 4 + 1);
}

TEST_F(EditControllerScroll, PagingWithTheCaretPutsItOnTheFirstVisibleLine) {
    Select(1, 3, 1, 9);
    EXPECT_TRUE(Send(CMD_SCROLL, {1, CEditController::SCROLL_PAGE_FORWARD_WITH_CARET, 0}));
    EXPECT_EQ(m_controller->GetOther(), nullptr);
    EXPECT_EQ(Caret(), LineStart(m_manager->GetBlock()->GetFirstVisible()));
    EXPECT_GT(FirstPlace(), 1);
}

TEST_F(EditControllerScroll, PageStepsMoveTheCaretOrExtendTheSelectionByAWindow) {
    EXPECT_TRUE(Send(CMD_PAGE_STEP, {1, 0}));
    const int first = m_manager->GetBlock()->GetFirstVisible();
    EXPECT_GT(first, 0);
    EXPECT_EQ(Caret(), LineStart(first));
    EXPECT_EQ(m_controller->GetGoalX(), 0);

    const std::string caret = Caret();
    EXPECT_TRUE(Send(CMD_PAGE_STEP, {1, 1}));
    EXPECT_EQ(Caret(), caret);
    ASSERT_NE(m_controller->GetOther(), nullptr);
    EXPECT_EQ(Other(), LineEnd(m_manager->GetBlock()->GetFirstVisible()));
    EXPECT_NE(m_controller->GetSelectionState(), CEditController::SELECTION_NONE);
}

// A document of one empty paragraph.
class EditControllerEmptyDocument : public EditControllerFixture {
protected:
    std::vector<std::string> Paragraphs() const override { return {""}; }
};

TEST_F(EditControllerEmptyDocument, SelectAllFindsNothingToSelect) {
    EXPECT_FALSE(Send(CMD_SELECT_ALL));
    EXPECT_EQ(m_controller->GetOther(), nullptr);
    EXPECT_EQ(m_controller->GetSelectionState(), CEditController::SELECTION_NONE);
    EXPECT_EQ(m_last.GetCode(), CMD_SELECT_ALL);
}

namespace {

// What a caret point of the view stores in a mark: x (2) and y (4), a point set and placed in view coordinates.
constexpr uint16_t kStorePointInView = 0x8007;

// Where a view's editor stands, as the view, the workspace and the formatter's pages read it, over "alpha beta
// gamma", "delta epsilon", "zeta eta theta", "iota kappa".
class EditControllerPositionsTest : public EditControllerFixture {
protected:
    // The controller of a view that opens with the caret (and a selection to the other end) at the marks.
    void StartAt(int caretPlace, const char* caretMark, int otherPlace = 0, const char* otherMark = nullptr) {
        CSavedEditPosition saved;
        saved.caretPath = Description(*RangeAt(caretPlace, caretMark));
        if (otherPlace)
            saved.otherPath = Description(*RangeAt(otherPlace, otherMark));
        Open(&saved);
    }
    // The description of a position as code 118 reads it, with its terminating zero.
    std::string DescriptionBytes(int place, const char* mark) {
        CByteBuffer description;
        EXPECT_TRUE(RangeAt(place, mark)->AppendPositionDescription(description));
        return {reinterpret_cast<const char*>(description.GetData()), description.GetLength()};
    }
    // The description as text, as the workspace and the pages keep it.
    std::string DescriptionText(int place, const char* mark) { return Description(*RangeAt(place, mark)).GetString(); }
    // The workspace value under the position key of the number; "missing" when there is none.
    std::string WorkspaceValue(int number) {
        CSettingsKey key(SECTION_WORKSPACE, 0);
        key.SetKeyName(CCharString("Position") + IntToString(number));
        CCharString value;
        return m_settings->ReadValue(key, value, SETTINGS_LEVEL_USER) ? value.GetString() : "missing";
    }
};

TEST_F(EditControllerPositionsTest, PositionDataJoinsTheCaretAndTheTopOfTheWindowByOneSemicolon) {
    StartAt(3, "PARA:2");
    // The first layout put the caret's line at the window's top.
    std::string caret = DescriptionBytes(3, "PARA:2");
    const std::string top = DescriptionBytes(3, nullptr);
    ASSERT_EQ(caret.back(), '\0');
    CByteBuffer block;
    ASSERT_TRUE(m_controller->GetPositionData(block, false));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.GetData()), block.GetLength()), caret);
    ASSERT_TRUE(m_controller->GetPositionData(block, true));
    caret.pop_back();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.GetData()), block.GetLength()), caret + ";" + top)
        << "no zero byte between the two";
}

TEST_F(EditControllerPositionsTest, WorkspacePositionsTakeThreeKeysWithASelectionAndTwoWithout) {
    struct Case {
        const char* what;
        int otherPlace;
        int first;
        int keys;
    };
    for (const Case& c : {Case{"a caret", 0, 5, 2}, Case{"a selection", 4, 15, 3}}) {
        SCOPED_TRACE(c.what);
        StartAt(2, "PARA:2", c.otherPlace, "PARA:1");
        std::vector<std::string> expected = {DescriptionText(2, nullptr), DescriptionText(2, "PARA:2")};
        if (c.otherPlace)
            expected.push_back(DescriptionText(4, "PARA:1"));
        int counter = c.first;
        m_controller->SaveWorkspacePositions(m_settings, counter);
        EXPECT_EQ(counter, c.first + c.keys);
        std::vector<std::string> written;
        for (int number = c.first; number <= c.first + 3; ++number) {
            const std::string value = WorkspaceValue(number);
            if (value != "missing")
                written.push_back(value);
        }
        EXPECT_EQ(written, expected);
    }
}

// The page context of a formatter driver that has laid out pages up to `last` and lays out `current`.
class CCountingPages : public CPageContext {
public:
    CCountingPages(int current, int last) : m_current(current), m_last(last) {}
    bool IsPageMode() const override { return false; }
    bool BuildsPages() const override { return false; }
    void RaiseWidestLine(int32_t) override {}
    void SetTextEnded() override {}
    int GetCurrentPage() const override { return m_current; }
    int GetLastPageLaidOut() const override { return m_last; }
    void SetCurrentPage(int page) override { m_startPage = page; }

    int m_current;
    int m_last;
    int m_startPage = 0;
};

TEST_F(EditControllerPositionsTest, APageAttachedAfterAnotherTakesUpTheTextWhereThatPageEnded) {
    // A page too low for more than one line.
    const CBox page{1, 0, BlockWidth()};
    CCountingPages first(1, 0);
    CCharString start;
    ASSERT_TRUE(m_controller->AttachToPage(&m_device, &first, &page, &start, nullptr));
    EXPECT_EQ(Caret(), AtEdge(1, true));
    EXPECT_EQ(std::string(start.GetString()), DescriptionText(1, nullptr));
    EXPECT_EQ(first.m_startPage, 1) << "the text starts on the first page";

    // The first page ended with the first paragraph: the second page starts with the next.
    CCountingPages second(2, 3);
    start.Empty();
    ASSERT_TRUE(m_controller->AttachToPage(&m_device, &second, &page, &start, nullptr));
    EXPECT_EQ(Caret(), AtEdge(2, true));
    EXPECT_EQ(std::string(start.GetString()), DescriptionText(2, nullptr));

    // A page whose start is known begins there.
    CCharString known = Description(*RangeAt(3, "PARA:2"));
    ASSERT_TRUE(m_controller->AttachToPage(&m_device, &second, &page, &known, nullptr));
    EXPECT_EQ(Caret(), Where(*RangeAt(3, "PARA:2")));
}

TEST_F(EditControllerPositionsTest, AnErasedAreaClearsTheCaretPointsItMeetsOfThisEditorOnly) {
    const CEditRange& caret = *m_controller->GetCaret();
    CTexParagraphImpl& paragraph = *caret.GetParagraph();
    auto foreign = std::make_unique<CEditRange>(caret);
    foreign->Set(caret.GetCursor(), &paragraph, EDITOR_ID + 1, caret.GetMark());
    const DevicePoint point{100, -200};
    const CBox box{150, 50, 20};
    for (int mark : {caret.GetMark(), foreign->GetMark()}) {
        paragraph.SetMarkPoint(mark, point, kStorePointInView);
        paragraph.SetMarkBox(mark, box);
    }
    auto state = [&](int mark) {
        DevicePoint at;
        CBox kept;
        return paragraph.GetMarkGeometry(mark, at, kept);
    };
    const uint16_t before = state(caret.GetMark());
    ASSERT_NE(before, 0);
    EXPECT_EQ(m_controller->NotifyRectErased(DevicePoint{1000, -1000}, DevicePoint{2000, 0}) & before, before)
        << "an area away from the caret keeps its point";
    EXPECT_EQ(state(caret.GetMark()), before);
    m_controller->NotifyRectErased(DevicePoint{0, -1000}, DevicePoint{500, 0});
    EXPECT_EQ(state(caret.GetMark()), 0);
    EXPECT_EQ(state(foreign->GetMark()), before) << "another view's point is in its own window";
}

TEST_F(EditControllerPositionsTest, AScrolledPointMovesWithTheWindowAndIsLostOutsideIt) {
    const CEditRange& caret = *m_controller->GetCaret();
    CTexParagraphImpl& paragraph = *caret.GetParagraph();
    auto pointAfter = [&](DevicePoint offset) {
        paragraph.SetMarkPoint(caret.GetMark(), DevicePoint{100, -200}, kStorePointInView);
        m_controller->NotifyScrolled(offset, DevicePoint{0, -1000}, DevicePoint{500, 0}, DevicePoint{0, -1000},
                                     DevicePoint{500, 0});
        DevicePoint at;
        CBox kept;
        const uint16_t state = paragraph.GetMarkGeometry(caret.GetMark(), at, kept);
        return state ? std::to_string(at.x) + "," + std::to_string(at.y) : std::string("lost");
    };
    EXPECT_EQ(pointAfter(DevicePoint{0, 100}), "100,-100");
    EXPECT_EQ(pointAfter(DevicePoint{0, -900}), "lost");
}

TEST_F(EditControllerPositionsTest, ADeferredRepaintDrawsTheAreaAndFindsTheCaretPointAgain) {
    const CEditRange& caret = *m_controller->GetCaret();
    auto caretState = [&]() {
        DevicePoint at;
        CBox kept;
        return caret.GetParagraph()->GetMarkGeometry(caret.GetMark(), at, kept);
    };
    const uint16_t shown = m_controller->GetDisplayState();
    // The whole window was erased: the caret's point is gone until the repaint.
    const FixRect wholeView{-100000, 100000, 100000, -100000};
    m_controller->NotifyRectErased(DevicePoint{wholeView.left, wholeView.bottom},
                                   DevicePoint{wholeView.right, wholeView.top});
    ASSERT_EQ(caretState(), 0);
    m_device.m_draws.clear();
    m_controller->RedrawUpdate(nullptr, wholeView);
    EXPECT_FALSE(m_device.m_draws.empty());
    EXPECT_NE(caretState(), 0);
    EXPECT_EQ(m_controller->GetDisplayState(), shown);
}

// The view's questions about an empty document.
class EditControllerEmptyDocumentTest : public EditControllerFixture {
protected:
    std::vector<std::string> Paragraphs() const override { return {""}; }
};

TEST_F(EditControllerPositionsTest, TheCaretParagraphsNumberAndAFullDocument) {
    StartAt(3, "PARA:2");
    int number = 0;
    int count = 0;
    ASSERT_TRUE(m_controller->GetCaretDisplayBlock(number, count));
    EXPECT_EQ(number, 3);
    EXPECT_EQ(count, 4);
    EXPECT_FALSE(m_controller->IsDocumentEmpty());
    EXPECT_FALSE(m_controller->CaretParagraphHasMath());
}

TEST_F(EditControllerEmptyDocumentTest, AnEmptyDocumentIsEmpty) {
    EXPECT_TRUE(m_controller->IsDocumentEmpty());
}

} // namespace

// Caret moves and keyboard selections through the controller's command messages.
using EditControllerCaret = EditControllerCaretFixture;

TEST_F(EditControllerCaret, WithASelectionLeftAndRightOnlyCollapseIt) {
    struct Case {
        const char* what;
        int caret;
        int other;
        int code;
        int expected;
    };
    // "alpha beta gamma": the selection "beta " either way round.
    for (const Case& c : {Case{"left, selection made forward", 5, 9, CMD_MOVE_LEFT, 5},
                          Case{"left, selection made backward", 9, 5, CMD_MOVE_LEFT, 5},
                          Case{"right, selection made forward", 5, 9, CMD_MOVE_RIGHT, 9},
                          Case{"right, selection made backward", 9, 5, CMD_MOVE_RIGHT, 9}}) {
        SCOPED_TRACE(c.what);
        StartAt(1, c.caret, 1, c.other);
        ASSERT_TRUE(m_controller->HasSelection());
        EXPECT_TRUE(Send(c.code));
        EXPECT_EQ(m_last.GetCode(), c.code) << "a move is no edit";
        EXPECT_FALSE(m_controller->HasSelection());
        EXPECT_EQ(m_controller->GetOther(), nullptr);
        EXPECT_EQ(Caret(), At(1, c.expected));
        EXPECT_TRUE(CaretShown());
    }
}

TEST_F(EditControllerCaret, UpAndDownCollapseTheSelectionThenMoveFromTheEndTheyCollapseTo) {
    StartAt(2, 2, 2, 4);
    EXPECT_TRUE(Send(CMD_MOVE_DOWN));
    EXPECT_FALSE(m_controller->HasSelection());
    EXPECT_EQ(m_controller->GetCaret()->GetParagraph(), RangeAt(3)->GetParagraph());
    StartAt(2, 4, 2, 2);
    EXPECT_TRUE(Send(CMD_MOVE_UP));
    EXPECT_FALSE(m_controller->HasSelection());
    EXPECT_EQ(m_controller->GetCaret()->GetParagraph(), RangeAt(1)->GetParagraph());
}

// A long line, a short one, a long one: the goal column outlives the short line.
class EditControllerGoalColumn : public EditControllerCaretFixture {
protected:
    std::vector<std::string> Paragraphs() const override { return {"alpha beta gamma", "de", "zeta eta theta"}; }
};

TEST_F(EditControllerGoalColumn, UpAndDownKeepTheGoalColumnThroughAShorterLine) {
    struct Case {
        const char* what;
        int from;
        int code;
        int to;
    };
    for (const Case& c : {Case{"down", 1, CMD_MOVE_DOWN, 3}, Case{"up", 3, CMD_MOVE_UP, 1}}) {
        SCOPED_TRACE(c.what);
        // Placed by a click, which takes the goal column.
        StartAt(c.from, 0);
        const DevicePoint click = PointAt(c.from, 12);
        Mouse(0x102, click);
        Mouse(0x104, click);
        ASSERT_EQ(Caret(), At(c.from, 12));
        const int32_t goal = CaretX();
        ASSERT_TRUE(Send(c.code));
        EXPECT_EQ(Caret(), AtEdge(2, false)) << "the short line's end is as near as it gets";
        EXPECT_LT(CaretX(), goal);
        ASSERT_TRUE(Send(c.code));
        EXPECT_EQ(m_controller->GetCaret()->GetParagraph(), RangeAt(c.to)->GetParagraph());
        // Where the layout puts a caret that leaves the short line for the old column, not for the short line's.
        auto expected = RangeAt(2);
        expected->SetToEdge(false);
        ASSERT_TRUE(c.code == CMD_MOVE_DOWN ? m_manager->MoveCaretDown(*expected, goal)
                                            : m_manager->MoveCaretUp(*expected, goal));
        EXPECT_EQ(Caret(), Where(*expected));
    }
}

TEST_F(EditControllerGoalColumn, HorizontalMovesTakeANewGoalColumn) {
    StartAt(1, 0);
    const DevicePoint click = PointAt(1, 12);
    Mouse(0x102, click);
    Mouse(0x104, click);
    ASSERT_TRUE(Send(CMD_START_OF_LINE));
    ASSERT_TRUE(Send(CMD_MOVE_DOWN));
    ASSERT_TRUE(Send(CMD_MOVE_DOWN));
    EXPECT_EQ(Caret(), AtEdge(3, true));
}

// Paragraphs of one line each in a window of three lines.
class EditControllerScrolled : public EditControllerCaretFixture {
protected:
    std::vector<std::string> Paragraphs() const override { return std::vector<std::string>(10, "alpha beta gamma"); }
    // Lays the window out again three lines high from the paragraph at the place.
    void WindowFrom(int place) {
        const CBlockLine& line = Line(Block().GetFirstVisible());
        const int32_t extent = line.GetExtent(false);
        m_manager->Format(CBox{3 * extent, 0, BlockWidth()}, RangeAt(place).get(), true, false, nullptr, false);
        m_manager->TakeCaretDirty();
    }
    int FirstVisiblePlace() { return PlaceOf(Block().GetFirstVisible()); }
};

TEST_F(EditControllerScrolled, AnArrowKeyPutsACaretOutOfSightOnTheVisiblePage) {
    struct Case {
        const char* what;
        int caretPlace;
        int code;
        // Where the caret lands: the first visible line's start, or the paragraph of the line before the last.
        int landsIn;
        bool atStart;
    };
    for (const Case& c : {Case{"right, caret above the view", 1, CMD_MOVE_RIGHT, 5, true},
                          Case{"down, caret above the view", 1, CMD_MOVE_DOWN, 5, true},
                          Case{"left, caret below the view", 10, CMD_MOVE_LEFT, 6, false},
                          Case{"up, caret below the view", 10, CMD_MOVE_UP, 6, false}}) {
        SCOPED_TRACE(c.what);
        StartAt(c.caretPlace, 3);
        WindowFrom(5);
        ASSERT_EQ(FirstVisiblePlace(), 5);
        ASSERT_FALSE(m_manager->IsPositionVisible(*m_controller->GetCaret()));
        EXPECT_TRUE(Send(c.code));
        EXPECT_EQ(FirstVisiblePlace(), 5) << "the view stays where it is";
        EXPECT_TRUE(m_manager->IsPositionVisible(*m_controller->GetCaret()));
        EXPECT_EQ(m_controller->GetCaret()->GetParagraph(), RangeAt(c.landsIn)->GetParagraph());
        if (c.atStart) {
            EXPECT_EQ(Caret(), AtEdge(c.landsIn, true));
        }
    }
}

TEST_F(EditControllerCaret, ShiftRightThenShiftLeftLeavesNoSelectionAndAShownCaret) {
    StartAt(1, 3);
    ASSERT_TRUE(CaretShown());
    EXPECT_TRUE(Send(CMD_EXTEND_SELECTION, {CEditController::MOVE_RIGHT}));
    EXPECT_TRUE(m_controller->HasSelection());
    EXPECT_EQ(Caret(), At(1, 3));
    EXPECT_EQ(Other(), At(1, 4));
    EXPECT_EQ(m_controller->GetSelectionState(), CEditController::SELECTION_IN_PARAGRAPH);
    EXPECT_GT(Recorded(CDrawCall::INVERT_AREA), 0) << "the item is highlighted";

    m_device.m_draws.clear();
    EXPECT_TRUE(Send(CMD_EXTEND_SELECTION, {CEditController::MOVE_LEFT}));
    EXPECT_FALSE(m_controller->HasSelection());
    EXPECT_EQ(m_controller->GetOther(), nullptr);
    EXPECT_EQ(Caret(), At(1, 3));
    EXPECT_TRUE(CaretShown());
    EXPECT_GT(Recorded(CDrawCall::INVERT_AREA), 0) << "the highlight is taken away";
    ASSERT_GT(Recorded(CDrawCall::SHOW_CARET), 0);
    EXPECT_EQ(m_device.m_draws.back().kind, CDrawCall::SHOW_CARET);
}

TEST_F(EditControllerCaret, ExtendingAcrossParagraphsSetsTheStateByParagraphs) {
    StartAt(1, 0);
    EXPECT_TRUE(Send(CMD_EXTEND_SELECTION, {CEditController::MOVE_DOWN}));
    EXPECT_EQ(m_controller->GetSelectionState(), CEditController::SELECTION_ACROSS);
    EXPECT_EQ(Other(), At(2, 0));
    EXPECT_TRUE(Send(CMD_EXTEND_SELECTION, {CEditController::MOVE_UP}));
    EXPECT_FALSE(m_controller->HasSelection());
    EXPECT_EQ(Caret(), At(1, 0));
}

TEST_F(EditControllerCaret, AMoveAtTheDocumentsEdgeFailsAndLeavesTheCaret) {
    struct Case {
        const char* what;
        int place;
        bool atStart;
        int code;
    };
    for (const Case& c :
         {Case{"left at the start", 1, true, CMD_MOVE_LEFT}, Case{"up on the first line", 1, true, CMD_MOVE_UP},
          Case{"right at the end", 4, false, CMD_MOVE_RIGHT}}) {
        SCOPED_TRACE(c.what);
        StartAt(c.place, c.atStart ? 0 : 9);
        EXPECT_FALSE(Send(c.code));
        EXPECT_EQ(Caret(), AtEdge(c.place, c.atStart));
    }
}

namespace {

// A deletion through the controller on the fixture's four paragraphs: the key, the caret and the selection's other
// end (places from 1, caret steps from the paragraph's start, a negative count its end) and the records left.
struct JoiningDeletion {
    const char* name;
    int code;
    int caretPlace;
    int caretOffset;
    int otherPlace;
    int otherOffset;
    size_t recordsAfter;
};

void PrintTo(const JoiningDeletion& c, std::ostream* out) {
    *out << c.name;
}

class EditControllerUndo : public EditControllerFixture, public ::testing::WithParamInterface<JoiningDeletion> {
protected:
    // Deletes as the case says and undoes it: every record, tag and body, is as it was, and so is the working file
    // once the paragraphs are written into it.
    void DeleteAndUndo(const JoiningDeletion& c) {
        const std::vector<std::string> before = Records();
        Select(c.caretPlace, c.caretOffset, c.otherPlace, c.otherOffset);
        ASSERT_TRUE(Send(c.code));
        EXPECT_EQ(Records().size(), c.recordsAfter);
        ASSERT_TRUE(Send(CMD_UNDO));
        EXPECT_EQ(Records(), before);
        EXPECT_EQ(WrittenRecords(), before);
    }
};

} // namespace

TEST_P(EditControllerUndo, UndoOfADeletionGivesBackEveryRecordAsItWas) {
    ASSERT_EQ(Records().size(), 4u);
    DeleteAndUndo(GetParam());
}

// A paragraph that Enter made has a record without a tag while it keeps the default one; a join that took it away
// gives that record back as bare as it was.
TEST_P(EditControllerUndo, AParagraphEnterMadeComesBackWithoutATag) {
    Select(2, -1, 2, -1);
    ASSERT_TRUE(Send(CMD_SPLIT));
    Type(u"nu");
    ASSERT_TRUE(Send(CMD_DELETE_LEFT));
    const std::vector<std::string> written = WrittenRecords();
    ASSERT_EQ(written.size(), 5u);
    ASSERT_EQ(written[2], "022<p type=\"texpara\" >n");
    // The case's places count the bare paragraph third: each deletion takes it or joins it to a neighbour.
    JoiningDeletion c = GetParam();
    c.recordsAfter += 1;
    DeleteAndUndo(c);
}

INSTANTIATE_TEST_SUITE_P(
    Deletions, EditControllerUndo,
    ::testing::Values(JoiningDeletion{"DeleteRightAtAParagraphsEnd", CMD_DELETE_RIGHT, 2, -1, 2, -1, 3},
                      JoiningDeletion{"DeleteRightAtTheEndOfTheNextToLast", CMD_DELETE_RIGHT, 3, -1, 3, -1, 3},
                      JoiningDeletion{"DeleteLeftAtAParagraphsStart", CMD_DELETE_LEFT, 3, 0, 3, 0, 3},
                      JoiningDeletion{"OverTwoParagraphs", CMD_DELETE_RIGHT, 2, 3, 3, 1, 3},
                      JoiningDeletion{"OverThreeParagraphs", CMD_DELETE_RIGHT, 1, 3, 3, 1, 2},
                      JoiningDeletion{"OverThreeParagraphsCaretLast", CMD_DELETE_RIGHT, 3, 1, 1, 3, 2},
                      JoiningDeletion{"OverThreeWholeParagraphs", CMD_DELETE_LEFT, 2, 0, 4, -1, 2}),
    [](const ::testing::TestParamInfo<JoiningDeletion>& info) { return std::string(info.param.name); });

namespace {

// A document whose second paragraph is a picture frame, its picture in the document's graphics store.
class FrameDeletionUndo : public EditControllerFixture {
protected:
    void SetUp() override {
        char name[] = "/tmp/tesvik-undo-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        m_folder = name;
        std::ofstream(m_folder + "/pic.png") << "picture";
        EditControllerFixture::SetUp();
        auto store = std::make_unique<CGraphicsStore>(nullptr, nullptr, &m_messages, &m_app);
        m_store = store.get();
        m_store->SetDocumentFolders((m_folder + "/doc.tex").c_str(), nullptr);
        m_content->SetGraphicsStore(std::move(store));
        // The frame's paragraph as a loaded document holds it: its file named by alias, bound to its record.
        m_store->SetSlotMode(GRAPHICS_MODE_LOADING, nullptr);
        CByteBuffer loaded(Frame("filename 'pic.png';").c_str());
        m_store->RewriteFramesInText(loaded, false);
        m_store->AttachPendingEntries(FormatRecordRef(*CursorAt(2).GetReference()).c_str());
        m_store->SetSlotMode(GRAPHICS_MODE_NONE, nullptr);
    }
    void TearDown() override {
        EditControllerFixture::TearDown();
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }
    static std::string Frame(const std::string& files) {
        return "\\FRAME{ftbpF}{1in}{1in}{0pt}{}{}{a}{\\special{language \"Lumetra\";type \"GRAPHIC\";" + files + "}}";
    }
    std::vector<std::string> Paragraphs() const override {
        return {"alpha beta gamma", Frame("file_alias \"1\";"), "zeta eta theta"};
    }
    // The LaTeX a save writes of the paragraph at the place.
    std::string Saved(int place) {
        CByteBuffer text;
        CursorAt(place).GetRecordText(text);
        CGraphicsModeScope saving(*m_store, GRAPHICS_MODE_SAVING);
        m_store->RewriteFramesInText(text, true);
        const std::string record(reinterpret_cast<const char*>(text.GetData()), text.GetLength());
        return record.substr(record.find("\\FRAME"));
    }

    // The file alias of the first item of the graphics records a save writes, once the paragraphs are written;
    // empty when there is none.
    std::string WrittenAlias() {
        WrittenRecords();
        CByteBuffer chunk;
        if (!m_store->WriteChunk(chunk, 0, CGraphicsStore::RECORD_VERSION, false) || chunk.GetLength() < 6)
            return std::string();
        const unsigned char* data = chunk.GetData();
        const size_t length = data[4] | data[5] << 8;
        return std::string(reinterpret_cast<const char*>(data) + 6, std::min<size_t>(length, chunk.GetLength() - 6));
    }
    // Whether a save into another folder asks about the document's pictures.
    bool AskedElsewhere() {
        return m_content->HasPlacedGraphics(CPathName::FromNative(CCharString("/nonexistent/elsewhere/doc.tex")));
    }

    std::string m_folder;
    CGraphicsStore* m_store = nullptr;
};

// The frame's paragraph deleted whole and the deletion undone: the frame names its picture again, and a save writes
// the file's name as before.
TEST_F(FrameDeletionUndo, UndoGivesADeletedFrameItsPictureBack) {
    const std::vector<std::string> before = Records();
    ASSERT_EQ(Saved(2), Frame("filename 'pic.png';"));
    Select(2, 0, 3, 0);
    ASSERT_TRUE(Send(CMD_DELETE_LEFT));
    ASSERT_EQ(Records().size(), 2u);
    ASSERT_TRUE(Send(CMD_UNDO));
    EXPECT_EQ(Records(), before);
    EXPECT_EQ(Saved(2), Frame("filename 'pic.png';"));
    EXPECT_TRUE(m_store->GetMissingFiles().empty());
}

// The alias a paragraph record's frame names its file by; empty when none.
std::string FileAliasOf(const std::string& record) {
    const std::string key = "file_alias \"";
    const size_t at = record.find(key);
    return at == std::string::npos
               ? std::string()
               : record.substr(at + key.size(), record.find('"', at + key.size()) - at - key.size());
}

// A frame copied and pasted into another paragraph of the same document: written, the copy names the picture by an
// alias of its own, the same at every write; the first frame deleted, the copy keeps its picture; undo gives the
// records back byte for byte.
TEST_F(FrameDeletionUndo, ACopiedFrameNamesItsPictureByItsOwnAliasAndOutlivesTheFirst) {
    CMemoryClipboard clipboard;
    m_app.m_clipboard = &clipboard;
    const std::vector<std::string> original = WrittenRecords();
    const auto pasteAfterThird = [this] {
        Select(2, 0, 2, -1);
        ASSERT_TRUE(Send(CMD_COPY));
        Select(3, -1, 3, -1);
        CCommandMessage paste(CMD_PASTE, nullptr);
        paste.SetInt(3, 0);
        ASSERT_TRUE(Send(paste));
    };
    pasteAfterThird();
    std::vector<std::string> pasted = WrittenRecords();
    ASSERT_EQ(pasted.size(), 3u);
    EXPECT_EQ(pasted[1], original[1]);
    EXPECT_EQ(pasted[2].find("filename"), std::string::npos) << pasted[2];
    const std::string copy = FileAliasOf(pasted[2]);
    EXPECT_FALSE(copy.empty()) << pasted[2];
    EXPECT_NE(copy, "1");
    // The copy names the picture in the document's folder by its name there, and so does the pasted frame.
    const std::string where = Frame("filename 'pic.png';");
    EXPECT_EQ(Saved(2), Frame("filename 'pic.png';"));
    EXPECT_EQ(Saved(3), where);
    ASSERT_TRUE(Send(CMD_UNDO));
    EXPECT_EQ(WrittenRecords(), original);

    pasteAfterThird();
    pasted = WrittenRecords();
    const std::string second = FileAliasOf(pasted[2]);
    EXPECT_NE(second, "1");
    // Written again, the pasted frame names the same alias.
    Select(3, 0, 3, 0);
    Type(u"z");
    EXPECT_EQ(FileAliasOf(WrittenRecords()[2]), second);
    pasted = WrittenRecords();

    // The first frame deleted: the copy's picture is still written with the graphics records and saved.
    Select(2, 0, 2, -1);
    ASSERT_TRUE(Send(CMD_DELETE_RIGHT));
    EXPECT_EQ(FileAliasOf(WrittenRecords()[1]), "");
    EXPECT_EQ(WrittenAlias(), second);
    EXPECT_EQ(Saved(3), where);
    EXPECT_TRUE(AskedElsewhere());
    ASSERT_TRUE(Send(CMD_UNDO));
    EXPECT_EQ(WrittenRecords(), pasted);
    EXPECT_EQ(Saved(2), Frame("filename 'pic.png';"));
    EXPECT_TRUE(m_store->GetMissingFiles().empty());
}

// A deletion of the frame through the controller: the caret and the selection's other end (as in JoiningDeletion),
// the key and the records left.
struct FrameDeletion {
    const char* name;
    int caretPlace;
    int caretOffset;
    int otherPlace;
    int otherOffset;
    int code;
    size_t recordsAfter;
};

void PrintTo(const FrameDeletion& c, std::ostream* out) {
    *out << c.name;
}

class FrameSetAside : public FrameDeletionUndo, public ::testing::WithParamInterface<FrameDeletion> {};

// A deleted frame's picture is neither written with the graphics records nor asked about by a save into another
// folder; the deletion undone, the frame has its picture under the same alias again, and the save writes it.
TEST_P(FrameSetAside, ADeletedFramesPictureIsLeftOutUntilUndoBringsItBack) {
    const FrameDeletion& c = GetParam();
    ASSERT_EQ(WrittenAlias(), "1");
    ASSERT_TRUE(AskedElsewhere());
    Select(c.caretPlace, c.caretOffset, c.otherPlace, c.otherOffset);
    ASSERT_TRUE(Send(c.code));
    ASSERT_EQ(Records().size(), c.recordsAfter);
    EXPECT_FALSE(AskedElsewhere());
    EXPECT_EQ(WrittenAlias(), "");
    ASSERT_TRUE(Send(CMD_UNDO));
    EXPECT_TRUE(AskedElsewhere());
    EXPECT_EQ(WrittenAlias(), "1");
    EXPECT_EQ(Saved(2), Frame("filename 'pic.png';"));
}

// Once no undo can bring the frame back, its picture leaves the store.
TEST_P(FrameSetAside, APictureNoUndoCanBringBackIsDropped) {
    const FrameDeletion& c = GetParam();
    Select(c.caretPlace, c.caretOffset, c.otherPlace, c.otherOffset);
    ASSERT_TRUE(Send(c.code));
    EXPECT_EQ(WrittenAlias(), "");
    ASSERT_NE(m_store->FindByAlias("1"), nullptr);
    Select(1, 0, 1, 0);
    Type(u"x");
    EXPECT_EQ(m_store->FindByAlias("1"), nullptr);
    EXPECT_FALSE(m_store->HasSetAside());
}

INSTANTIATE_TEST_SUITE_P(
    Deletions, FrameSetAside,
    ::testing::Values(FrameDeletion{"TheFramesParagraphWhole", 2, 0, 3, 0, CMD_DELETE_LEFT, 2},
                      FrameDeletion{"TheFrameWithinItsParagraph", 2, 0, 2, -1, CMD_DELETE_RIGHT, 3}),
    [](const ::testing::TestParamInfo<FrameDeletion>& info) { return std::string(info.param.name); });

} // namespace

// A formula holding a style switch made with "\let" (the markup keeps the word "\ds"), edited through the
// controller: typed beside, deleted and undone, copied and pasted into another paragraph and undone.
class StyleSwitchEditing : public EditControllerFixture {
protected:
    StyleSwitchEditing() { m_app.m_clipboard = &m_clipboard; }

    std::vector<std::string> Paragraphs() const override {
        return {"Half $x=\\MATHSTYLE{1}{\\ds}\\frac{1}{2}$ here", "next"};
    }
    // How many times the text stands in the document's records.
    int Count(const std::string& text) {
        int count = 0;
        for (const std::string& record : Records())
            for (size_t at = record.find(text); at != std::string::npos; at = record.find(text, at + 1))
                ++count;
        return count;
    }

    CMemoryClipboard m_clipboard;
};

TEST_F(StyleSwitchEditing, TheSwitchKeepsItsWordThroughTypingDeletionUndoCopyAndPaste) {
    const std::string kSwitch = "\\MATHSTYLE{1}{\\ds}\\frac{1}{2}";
    ASSERT_EQ(Count(kSwitch), 1);

    Select(1, -1, 1, -1);
    Type(u" z");
    EXPECT_EQ(Count(kSwitch + "$ here z"), 1);
    const std::vector<std::string> typed = Records();

    Select(1, 0, 1, -1);
    ASSERT_TRUE(Send(CMD_DELETE_RIGHT));
    EXPECT_EQ(Count(kSwitch), 0);
    EXPECT_TRUE(Send(CMD_UNDO));
    EXPECT_EQ(Records(), typed);

    Select(1, 0, 1, -1);
    ASSERT_TRUE(Send(CMD_COPY));
    Select(2, -1, 2, -1);
    CCommandMessage paste(CMD_PASTE, nullptr);
    paste.SetInt(3, 0);
    ASSERT_TRUE(Send(paste));
    EXPECT_EQ(Count("next" + std::string("Half $x=") + kSwitch), 1);
    EXPECT_TRUE(Send(CMD_UNDO));
    EXPECT_EQ(Records(), typed);
}

namespace {

// The vertical space that the view inserts for a paragraph that cannot split at its start (a strut).
constexpr unsigned kStrut = 29;

// A document whose view runs every message through the editor controller, as the view's executor does, and answers
// the request for the default space of a refused split by inserting a strut at the caret.
class CControllerDocument : public CFakeDocument {
public:
    int HandleCommandMessage(int mode, CCommandMessage& message) override {
        CFakeDocument::HandleCommandMessage(mode, message);
        if (message.GetCode() == CMD_DEFAULT_SPACE) {
            if (!m_answersSpace)
                return 1;
            CCommandMessage space(CMD_INSERT_OBJECT, message.GetTarget());
            space.SetPair(0, CValuePair(SELECT_SPACE, 1));
            space.SetUnsigned(1, kStrut);
            return m_controller->ProcessMessage(space) ? 1 : 0;
        }
        return m_controller->ProcessMessage(message) ? 1 : 0;
    }

    CEditController* m_controller = nullptr;
    bool m_answersSpace = true;
};

// Enter at the very start of a body paragraph, through the split action and the controller.
class SplitAtParagraphStart : public EditControllerFixture {
protected:
    void SetUp() override {
        EditControllerFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_target.m_app = &m_app;
        m_document.m_host = Target();
        m_document.m_controller = m_controller.get();
        m_app.m_activeDocument = &m_document;
    }
    CDocumentHost* Target() { return &m_target; }
    void Enter() { CActionRef(ACT_SPLIT, nullptr).Execute(Target()); }

    CControllerDocument m_document;
    // The host the action addresses, whose application has the document active.
    CRecordingDocumentHost m_target;
};

} // namespace

TEST_F(SplitAtParagraphStart, TheStrutGoesInAndTheSplitFollowsItAsOneUndoStep) {
    Select(2, 0, 2, 0);
    m_document.m_controller = m_controller.get();
    const std::vector<std::string> before = Records();
    Enter();
    const std::vector<std::string> split = Records();
    ASSERT_EQ(split.size(), before.size() + 1);
    EXPECT_EQ(Body(3), "delta epsilon");
    EXPECT_NE(split[1], before[1]);
    EXPECT_EQ(Caret(), AtEdge(3, true));

    ASSERT_TRUE(Send(CMD_UNDO));
    EXPECT_EQ(Records(), before);
    EXPECT_EQ(WrittenRecords(), before);
}

TEST_F(SplitAtParagraphStart, WithoutASpaceNothingChangesAndNoUndoIsLeft) {
    Select(2, 0, 2, 0);
    m_document.m_controller = m_controller.get();
    m_document.m_answersSpace = false;
    const std::vector<std::string> before = Records();
    Enter();
    EXPECT_EQ(Records(), before);
    EXPECT_FALSE(Send(CMD_UNDO));
    EXPECT_EQ(Records(), before);
}
