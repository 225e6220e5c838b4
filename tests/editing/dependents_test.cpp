#include "edit_controller_fixture.h"
#include "edit_range_fixture.h"
#include "paragraph_edit_fixture.h"
#include "quiet_layout.h"

#include "document/math/math_objects.h"
#include "document/math/table_cell.h"
#include "document/math/tabular_object.h"
#include "document/objects/object_constructors.h"
#include "editing/saved_edit_position.h"
#include "support/fake_app.h"
#include "support/memory_clipboard.h"
#include "support/recording_owner.h"

#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace {

// Paragraph 3 holds a label whose key the document keeps; the key follows the label through the edits.
class EditRangeDependentsTest : public EditRangeFixture {
protected:
    void SetUp() override {
        EditRangeFixture::SetUp();
        InsertBodyAfter(2, "ab\\KEYFIELD{label}{eq:one}cd");
        ASSERT_TRUE(m_content->GetKeyTable().Insert("eq:one", COwnerNotice::TYPE_TEXT, *CursorAt(3).GetReference()));
    }
    // The place (from 1) of the record the key refers to; 0 when the key is not kept.
    int KeyPlace() {
        const CRecordRef* reference = m_content->GetKeyTable().Find("eq:one", COwnerNotice::TYPE_TEXT);
        if (!reference)
            return 0;
        for (int place = 1; place <= 12; ++place) {
            CParaCursor cursor = CursorAt(place);
            if (cursor.GetReference() && cursor.GetReference()->Compare(*reference) == CRecordTable::ORDER_SAME)
                return place;
        }
        return -1;
    }

    CQuietLayout m_layout;
};

TEST_F(EditRangeDependentsTest, ALabelsKeyFollowsItsParagraphThroughSplitMergeAndDeletion) {
    EXPECT_EQ(KeyPlace(), 3);
    // Enter before the label: the label goes to the new paragraph, and so does its key.
    const auto caret = RangeAt(3, 1, "PARA:1,WORD:1");
    CCommandMessage split(CMD_SPLIT, nullptr);
    ASSERT_TRUE(caret->ApplyEdit(split, m_layout));
    EXPECT_EQ(KeyPlace(), 4);

    // Joining the paragraphs again brings the key back.
    const auto end = RangeAt(3);
    end->SetToEdge(false);
    CCommandMessage join(CMD_DELETE_RIGHT, nullptr);
    ASSERT_TRUE(end->ApplyEdit(join, m_layout));
    EXPECT_EQ(KeyPlace(), 3);

    // The paragraph leaves the document: so does the key.
    caret->Set(nullptr, nullptr, 0);
    end->Set(nullptr, nullptr, 0);
    CParaCursor third = CursorAt(3);
    CParagraph* paragraph = third.GetParagraph();
    third.ReleaseParagraph();
    ASSERT_NE(paragraph, nullptr);
    EXPECT_EQ(third.DeleteParagraph(paragraph), 2);
    EXPECT_EQ(KeyPlace(), 0);
}

// Paragraphs whose owner records the notices their objects send when the paragraph leaves the document.
class ObjectDependentsTest : public MathParagraphEditFixture {
protected:
    using Notices = std::vector<std::pair<int, int>>;

    CFakeApp m_app;
    CRecordingOwner m_owner;
};

// A label tells the owner that its key goes when its paragraph leaves the document, wherever it stands: inside a
// paragraph of a command field's argument, or in a table cell shown as its width (whose items are hidden from the
// caret but still belong to the document).
TEST_F(ObjectDependentsTest, LabelsInsideFieldsAndShownCellsAreTold) {
    const char* const bodies[] = {
        "a \\COMMANDFIELD{note}{\\PARA{006hdrb \\KEYFIELD{label}{k}}} c",
        "\\TABLE{1,1}{c}\\VR{,,c,,,}{,,,,,}\\HR{,}\\CELL[1,1,,,,,c,,p{2cm}]{b \\KEYFIELD{label}{k}}",
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        CTexParagraphImpl paragraph(3, &m_owner);
        paragraph.SetTag(CTagHandle("Body", &m_styles));
        Read(paragraph, body);
        if (auto* table = dynamic_cast<CTabularObject*>(paragraph.GetContentRoot()->GetChildAt(1))) {
            auto* cell = dynamic_cast<CTableCell*>(table->GetCellContent(1, false));
            ASSERT_NE(cell, nullptr);
            cell->SetCellFlag(true);
            ASSERT_EQ(cell->GetChildCount(), 1) << "shown as its width";
        }
        m_owner.m_notices.clear();
        paragraph.Detach();
        EXPECT_EQ(m_owner.m_notices, (Notices{{int(NOTICE_CHANNEL_KEYS), int(NOTICE_REMOVED)}}));
    }
}

// What the walk answers: a formula asked to compute again answers that it must be laid out again; inside a command
// field's paragraph that answer stays with the paragraph, and the field answers only that one of its paragraphs did.
TEST_F(ObjectDependentsTest, TheAnswerTellsWhereTheLayoutMustBeRedone) {
    struct Case {
        const char* body;
        int mode;
        int answer;
    };
    const Case cases[] = {
        {"a $\\FORMULA{x}{y}{}$", 7, 0x100},
        {"a $\\FORMULA{x}{y}{}$", 8, 0x100},
        {"a $\\FORMULA{x}{y}{}$", 1, 0},
        {"a $\\FORMULA{x}{y}{}$", 3, 0},
        {"\\COMMANDFIELD{note}{\\PARA{006hdr$\\FORMULA{x}{y}{}$}}", 7, 0x8000},
        {"\\COMMANDFIELD{note}{\\PARA{006hdrb}\\PARA{006hdr$\\FORMULA{x}{y}{}$}}", 8, 0x8000},
        {"\\COMMANDFIELD{note}{\\PARA{006hdr$\\FORMULA{x}{y}{}$}}", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.body << " mode " << c.mode);
        CTexParagraphImpl paragraph(3, &m_owner);
        paragraph.SetTag(CTagHandle("Body", &m_styles));
        Read(paragraph, c.body);
        ASSERT_EQ(Write(*paragraph.GetContentRoot()), c.body);
        EXPECT_EQ(paragraph.GetContentRoot()->CollectDependents(c.mode, &paragraph), c.answer);
        EXPECT_EQ(Write(*paragraph.GetContentRoot()), c.body) << "without an engine the result stays what it was";
    }
}

} // namespace

// A display's numbers count the numbered lines of the displays before it: an edit that adds or removes such lines
// renumbers the displays after it on the screen at once, in paragraphs the edit did not touch too.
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
