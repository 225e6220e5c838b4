#include "edit_controller_fixture.h"

#include "editing/edit_range.h"
#include "editing/page_context.h"
#include "editing/saved_edit_position.h"
#include "editing/tex_paragraph.h"
#include "foundation/byte_buffer.h"
#include "foundation/number_format.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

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
