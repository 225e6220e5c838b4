/*
 * Checks how a paragraph hands a mouse message to its children and what comes back. Each test
 * reads a paragraph from markup, fills the message slots with a point, and passes a path to the
 * object under the mouse or null to go by the point. The answer arrives in two ways: as the return
 * code, and as changes to the message, whose slot 6 holds the mouse mode. Where boxes matter,
 * Measure has to run first.
 */
#include "layout_fixture.h"
#include "test_objects.h"

#include "document/objects/line_spacing_state.h"
#include "document/objects/position_path.h"
#include "foundation/command_message.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class ObjectMouse : public LayoutFixture {
protected:
    static CCommandMessage MouseMessage(int x, int y) {
        CCommandMessage message(0, nullptr);
        message.SetInt(1, x);
        message.SetInt(2, y);
        message.SetUnsigned(6, 0);
        return message;
    }
    static unsigned Mode(const CCommandMessage& message) {
        unsigned mode = 0;
        EXPECT_TRUE(message.GetUnsigned(6, mode));
        return mode;
    }
};

TEST_F(ObjectMouse, TheObjectUnderTheMouseNotesWhetherItIsMathOrText) {
    std::unique_ptr<CObjectList> paragraph = Read("a $x$");
    CPositionPath overText(paragraph.get(), 1);
    // The point is the same for both calls, so the different modes can come only from the paths.
    CCommandMessage message = MouseMessage(0, 0);
    EXPECT_EQ(paragraph->TrackMouse(&overText, nullptr, nullptr, nullptr, message, MODE_TEXT), MOUSE_NOTED);
    EXPECT_EQ(Mode(message), MOUSE_OVER_TEXT);

    // Over the x of the math run (a run of one child has no position of its own to print).
    CPositionPath overMath(paragraph.get(), 3);
    overMath.SetDeeper(std::make_unique<CPositionPath>(paragraph->GetChild(3), 1));
    EXPECT_EQ(paragraph->TrackMouse(&overMath, nullptr, nullptr, nullptr, message, MODE_TEXT), MOUSE_NOTED);
    EXPECT_EQ(Mode(message), MOUSE_OVER_MATH);
}

TEST_F(ObjectMouse, PastTheContentTheLastChildSeesThePointRelativeToItself) {
    std::unique_ptr<CObjectList> paragraph = Read("a aa");
    CLineSpacingState line;
    paragraph->Measure(0, m_state, MODE_TEXT, nullptr, &line, nullptr);
    // This point lies at the right edge of the content. The last word starts after one letter and
    // the space, so its own x is the width of the two remaining letters.
    CCommandMessage message = MouseMessage(WordWidth(3) + SpaceWidth(), 7);
    message.SetPointer(5, static_cast<CFormatState*>(&m_state));
    EXPECT_EQ(paragraph->TrackMouse(nullptr, nullptr, nullptr, nullptr, message, MODE_TEXT), MOUSE_NOTED);
    int x = 0;
    int y = 0;
    ASSERT_TRUE(message.GetInt(1, x));
    ASSERT_TRUE(message.GetInt(2, y));
    EXPECT_EQ(x, WordWidth(2));
    EXPECT_EQ(y, 7);
    EXPECT_EQ(Mode(message), MOUSE_OVER_TEXT);
}

// A leaf whose mouse handling changes how it looks.
class CRedrawnLeaf : public CTestLeaf {
public:
    int HandleMouse(const CPositionPath*, const CPositionPath*, const CPositionPath*, const CPositionPath*,
                    CCommandMessage&, uint16_t) override {
        return MOUSE_INVALIDATE;
    }
};

TEST_F(ObjectMouse, AChildThatAsksForItInvalidatesItsContainer) {
    std::unique_ptr<CObjectList> paragraph = Read("a");
    ::Append(*paragraph, std::make_unique<CRedrawnLeaf>());
    CLineSpacingState line;
    paragraph->Measure(0, m_state, MODE_TEXT, nullptr, &line, nullptr);
    ASSERT_TRUE(paragraph->IsBoxValid(KEY, false));
    // The word is tried before the leaf because a MOUSE_INVALIDATE answer makes the paragraph drop
    // its box, and the first check needs that box still valid.
    CCommandMessage message = MouseMessage(0, 0);
    CPositionPath overWord(paragraph.get(), 1);
    EXPECT_EQ(paragraph->HandleMouse(&overWord, nullptr, nullptr, nullptr, message, MODE_TEXT), 0);
    EXPECT_TRUE(paragraph->IsBoxValid(KEY, false));
    EXPECT_EQ(Mode(message), MOUSE_OVER_TEXT) << "the path ends at the paragraph";
    CPositionPath overLeaf(paragraph.get(), 2);
    EXPECT_EQ(paragraph->HandleMouse(&overLeaf, nullptr, nullptr, nullptr, message, MODE_TEXT), MOUSE_INVALIDATE);
    EXPECT_FALSE(paragraph->IsBoxValid(KEY, false));
}

} // namespace
