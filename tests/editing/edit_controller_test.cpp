#include "edit_controller_fixture.h"

#include "editing/edit_range.h"
#include "editing/saved_edit_position.h"

// A controller's start: where its caret and selection stand before any command.
using EditControllerStart = EditControllerFixture;

TEST_F(EditControllerStart, ANewControllerStandsAtTheDocumentStartWithoutASelection) {
    EXPECT_EQ(Caret(), AtEdge(1, true));
    EXPECT_EQ(m_controller->GetOther(), nullptr);
    EXPECT_EQ(m_controller->GetSelectionState(), CEditController::SELECTION_NONE);
    EXPECT_EQ(m_controller->GetFlags(), static_cast<uint32_t>(CEditController::EDIT_NOT_SET_UP));
    EXPECT_EQ(m_controller->GetScrollPage(), CEditController::SCROLL_SCALE);
}

TEST_F(EditControllerStart, ASavedPositionPlacesTheCaretAndTheSelection) {
    struct Case {
        const char* what;
        int caretPlace;
        const char* caretMark;
        int otherPlace;
        const char* otherMark;
        int32_t state;
    };
    for (const Case& c :
         {Case{"a caret only", 3, "PARA:5", 0, nullptr, CEditController::SELECTION_NONE},
          Case{"a selection in one paragraph", 2, "PARA:3", 2, "PARA:9", CEditController::SELECTION_IN_PARAGRAPH},
          Case{"a selection across paragraphs", 1, "PARA:2", 4, "PARA:4", CEditController::SELECTION_ACROSS},
          Case{"two equal ends make no selection", 2, "PARA:3", 2, "PARA:3", CEditController::SELECTION_NONE}}) {
        SCOPED_TRACE(c.what);
        CSavedEditPosition saved;
        saved.caretPath = RangeAt(c.caretPlace, c.caretMark)->GetPositionText();
        if (c.otherMark)
            saved.otherPath = RangeAt(c.otherPlace, c.otherMark)->GetPositionText();
        m_controller.reset();
        m_controller = std::make_unique<CEditController>(m_manager.get(), false, &saved, EDITOR_ID);
        EXPECT_EQ(Caret(), At(c.caretPlace, c.caretMark));
        EXPECT_EQ(m_controller->GetSelectionState(), c.state);
        EXPECT_EQ(Other(), c.state ? At(c.otherPlace, c.otherMark) : "");
    }
}
