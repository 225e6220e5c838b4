// A display's numbers count the numbered lines of the displays before it: an edit that adds or removes such lines
// renumbers the displays after it on the screen at once, in paragraphs the edit did not touch too.
#include "edit_controller_fixture.h"

#include "document/math/math_objects.h"
#include "document/objects/object_constructors.h"
#include "editing/saved_edit_position.h"
#include "support/memory_clipboard.h"

#include <regex>
#include <string>

namespace {

std::string NumberedEquation(const std::string& cell, const std::string& numbering) {
    return "\\DISPLAY{0}{1}{}{}{\\DISPLAYLINE{\\CELL{" + cell + "}}{" + numbering + "}{}{}{}}";
}

} // namespace

// 1 "Before the displays.", 2 to 4 three numbered equations, 5 "After them.".
class EquationNumbersFollowEdits : public EditControllerFixture {
protected:
    EquationNumbersFollowEdits() { m_app.m_clipboard = &m_clipboard; }

    static constexpr int32_t EVERYWHERE = 1 << 28;

    // The displays are read as math objects from the first layout on.
    void SetUp() override {
        RegisterMathObjects();
        EditControllerFixture::SetUp();
    }
    void TearDown() override {
        EditControllerFixture::TearDown();
        for (int32_t kind = 0; kind <= 59; ++kind)
            SetObjectConstructor(kind, nullptr);
        SetSplitConstructor(nullptr);
    }
    std::vector<std::string> Paragraphs() const override {
        return {"Before the displays.", NumberedEquation("a=b", "1"), NumberedEquation("c=d", "1"),
                NumberedEquation("e=f", "1"), "After them."};
    }
    // The equation numbers drawn when the whole window is painted, top to bottom, joined.
    std::string DrawnNumbers() {
        m_device.m_draws.clear();
        m_manager->DrawRect(-EVERYWHERE, EVERYWHERE, EVERYWHERE, -EVERYWHERE, nullptr);
        static const std::regex number(R"(\(\d+\)?)");
        std::string numbers;
        for (const CDrawCall& call : m_device.m_draws) {
            const std::string text(call.text.begin(), call.text.end());
            if (call.kind == CDrawCall::RUN && std::regex_match(text, number))
                numbers += text.back() == ')' ? text : text + ")";
        }
        return numbers;
    }
    bool Paste() {
        CCommandMessage message(CMD_PASTE, nullptr);
        message.SetInt(3, 0);
        return Send(message);
    }

    CMemoryClipboard m_clipboard;
};

TEST_F(EquationNumbersFollowEdits, TheNumbersAfterADisplayDeletedUndoneOrPastedAreRenewedAtOnce) {
    ASSERT_EQ(Body(2), NumberedEquation("a=b", "1"));
    ASSERT_EQ(DrawnNumbers(), "(1)(2)(3)");

    // The first equation's paragraph deleted: the two after it move up.
    Select(2, 0, 3, 0);
    ASSERT_TRUE(Send(CMD_DELETE_RIGHT));
    ASSERT_EQ(Body(2), NumberedEquation("c=d", "1"));
    EXPECT_EQ(DrawnNumbers(), "(1)(2)");

    // Undone: it is back before them, and they move down again.
    ASSERT_TRUE(Send(CMD_UNDO));
    ASSERT_EQ(Body(2), NumberedEquation("a=b", "1"));
    EXPECT_EQ(DrawnNumbers(), "(1)(2)(3)");

    // A copy of it pasted before the first: four numbers in a row.
    Select(2, 0, 3, 0);
    ASSERT_TRUE(Send(CMD_COPY));
    Select(2, 0, 2, 0);
    ASSERT_TRUE(Paste());
    ASSERT_EQ(Body(3), NumberedEquation("a=b", "1"));
    EXPECT_EQ(DrawnNumbers(), "(1)(2)(3)(4)");
}

TEST_F(EquationNumbersFollowEdits, TypingTextBeforeTheDisplaysKeepsTheirNumbers) {
    Select(1, 0, 1, 0);
    Type(u"New ");
    ASSERT_EQ(Body(1), "New Before the displays.");
    EXPECT_EQ(DrawnNumbers(), "(1)(2)(3)");
}

TEST_F(EquationNumbersFollowEdits, ALineAddedToADisplayOrItsNumberTakenAwayRenumbersTheDisplaysAfterIt) {
    CSavedEditPosition saved;
    saved.caretPath = Description(*RangeAt(2, "PARA:1,DISPLAY:1,DISPLAYED:2"));
    Open(&saved);

    // A new line split off the first equation's line takes the next number.
    ASSERT_TRUE(Send(CMD_SPLIT));
    ASSERT_EQ(Body(2),
              "\\DISPLAY{1}{1}{}{}{\\DISPLAYLINE{\\CELL{a &&=}}{1}{}{}{}\\DISPLAYLINE{\\CELL{ &&b}}{1}{}{}{}}");
    EXPECT_EQ(DrawnNumbers(), "(1)(2)(3)(4)");

    // Its number taken away: the displays after it move up.
    ASSERT_TRUE(Send(CMD_NEXT_FIELD));
    ASSERT_EQ(Body(2),
              "\\DISPLAY{1}{1}{}{}{\\DISPLAYLINE{\\CELL{a &&=}}{1}{}{}{}\\DISPLAYLINE{\\CELL{ &&b}}{0}{}{}{}}");
    EXPECT_EQ(DrawnNumbers(), "(1)(2)(3)");

    // Given back: the displays after it move down again.
    ASSERT_TRUE(Send(CMD_NEXT_FIELD));
    ASSERT_EQ(Body(2),
              "\\DISPLAY{1}{1}{}{}{\\DISPLAYLINE{\\CELL{a &&=}}{1}{}{}{}\\DISPLAYLINE{\\CELL{ &&b}}{1}{}{}{}}");
    EXPECT_EQ(DrawnNumbers(), "(1)(2)(3)(4)");
}

// 1 "Before the displays.", 2 a numbered equation, 3 to 202 lines of text, 203 and 204 two more equations: a window
// of a few lines does not lay the last ones out while the first is edited, and counts them anew when it shows them.
class EquationNumbersFollowEditsFarAway : public EquationNumbersFollowEdits {
protected:
    std::vector<std::string> Paragraphs() const override {
        std::vector<std::string> paragraphs = {"Before the displays.", NumberedEquation("a=b", "1")};
        paragraphs.insert(paragraphs.end(), 200, Words(1));
        paragraphs.push_back(NumberedEquation("c=d", "1"));
        paragraphs.push_back(NumberedEquation("e=f", "1"));
        return paragraphs;
    }
    int32_t WindowHeight() const override { return 5000; }
};

// The document's end shows the last equation.
TEST_F(EquationNumbersFollowEditsFarAway, DisplaysLaidOutAfterTheEditCountWhatItLeft) {
    ASSERT_TRUE(Send(CMD_DOCUMENT_END, {2}));
    EXPECT_EQ(DrawnNumbers(), "(3)");
    ASSERT_TRUE(Send(CMD_DOCUMENT_END, {1}));

    Select(2, 0, 3, 0);
    ASSERT_TRUE(Send(CMD_DELETE_RIGHT));
    ASSERT_TRUE(Send(CMD_DOCUMENT_END, {2}));
    EXPECT_EQ(DrawnNumbers(), "(2)");

    ASSERT_TRUE(Send(CMD_UNDO));
    ASSERT_TRUE(Send(CMD_DOCUMENT_END, {2}));
    EXPECT_EQ(DrawnNumbers(), "(3)");
}
