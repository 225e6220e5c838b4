#include "edit_controller_fixture.h"

#include "editing/edit_range.h"
#include "editing/saved_edit_position.h"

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
