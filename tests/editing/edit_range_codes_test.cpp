#include "edit_range_edit_fixture.h"

#include "document/objects/style_properties.h"
#include "editing/paragraph_edit_codes.h"
#include "support/fake_format_state.h"

#include <string>
#include <vector>

namespace {

class EditRangeCodesTest : public EditRangeEditFixture {
protected:
    // Text from an input method: `count` characters of the text.
    static CCommandMessage InputText(const std::u16string& text, unsigned count) {
        CCommandMessage message(CMD_INSERT_WIDE_TEXT, nullptr);
        message.SetUnsigned(1, count);
        message.SetWideString(2, text.data(), static_cast<int>(text.size()));
        return message;
    }
    // A paragraph after the one at the place: in a numbered list when `list` is set.
    void InsertParagraph(int place, bool list, const std::string& body) {
        CByteBuffer record;
        CParaRecord header(record);
        header.WriteHeader(CParaRecord::KIND_TEX, "Body");
        if (list) {
            CTagHandle("enumerate", &m_styles).SetProperty(PROP_KIND, 5, 0);
            header.AddAttribute("et", "enumerate");
        }
        record.Append(body.data(), static_cast<int>(body.size()));
        CParaCursor cursor = CursorAt(place);
        ASSERT_TRUE(cursor.InsertRecordText(record, nullptr));
    }
};

TEST_F(EditRangeCodesTest, InputMethodTextIsTypedCharacterByCharacter) {
    const auto range = RangeAt(3, 1, "PARA:1,WORD:3");
    const std::string before = Position(*range);
    CCommandMessage message = InputText(u"xy", 2);
    ASSERT_TRUE(range->ApplyEdit(message, m_layout));
    EXPECT_EQ(Body(3), "abcxydef");
    EXPECT_EQ(MarkText(*range), MarkText(*RangeAt(3, 1, "PARA:1,WORD:5")));
    ASSERT_EQ(m_layout.m_redraws.size(), 1u);
    const CRecordingLayout::Redraw& redraw = m_layout.m_redraws[0];
    // From before the text to the caret after it, which is also the line rebuilt.
    EXPECT_EQ(redraw.start, before);
    EXPECT_EQ(redraw.end, Position(*range));
    EXPECT_EQ(redraw.rebuild, Position(*range));
    EXPECT_EQ(redraw.report & REPORT_INPUT_TEXT, REPORT_INPUT_TEXT);
    EXPECT_EQ(redraw.extent, 0);
}

TEST_F(EditRangeCodesTest, InputMethodTextLeavesTheCallersStartBeforeIt) {
    const auto range = RangeAt(3, 1, "PARA:1,WORD:1");
    CEditRange start(*range);
    CCommandMessage message = InputText(u"x y", 3);
    message.SetPointer(3, &start);
    ASSERT_TRUE(range->ApplyEdit(message, m_layout));
    EXPECT_EQ(Body(3), "ax ybcdef");
    EXPECT_EQ(MarkText(start), MarkText(*RangeAt(3, 1, "PARA:1,WORD:1")));
    ASSERT_EQ(m_layout.m_redraws.size(), 1u);
    EXPECT_EQ(m_layout.m_redraws[0].start, Position(start));
}

TEST_F(EditRangeCodesTest, InputMethodTextInsertsNoMoreThanTheMessageHolds) {
    const struct Case {
        const char* name;
        unsigned count;
        const char* body;
        bool handled;
    } cases[] = {
        {"no characters", 0, "p5", false},
        {"fewer than the text", 1, "p5x", true},
        {"more than the text", 1000, "p5xyz", true},
    };
    int place = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto range = EdgeAt(place, false);
        CCommandMessage message = InputText(u"xyz", c.count);
        EXPECT_EQ(range->ApplyEdit(message, m_layout), c.handled);
        const std::string expected = std::string("p") + std::to_string(place - 1) + (c.body + 2);
        EXPECT_EQ(Body(place), expected);
        ++place;
    }
}

TEST_F(EditRangeCodesTest, TheParagraphIsHandedOverWithThePendingRun) {
    CFakeFormatState state(nullptr);
    state.SetPendingMode(4);
    const CTagHandle tag("Note", &m_styles);
    state.PendingTag() = std::make_unique<CTagHandle>(tag);
    m_layout.m_state = &state;
    const auto range = RangeAt(3, 1, "PARA:1,WORD:3");
    CCommandMessage message(CMD_GET_CONTENTS, nullptr);
    ASSERT_TRUE(range->ApplyEdit(message, m_layout));
    CParagraph* paragraph = nullptr;
    ASSERT_TRUE(message.GetPointer(0, paragraph));
    EXPECT_EQ(paragraph, range->GetParagraph());
    EXPECT_EQ(paragraph->GetRunType(), 4);
    ASSERT_NE(paragraph->GetRunTag(), nullptr);
    EXPECT_EQ(*paragraph->GetRunTag(), tag);
    EXPECT_TRUE(m_layout.m_redraws.empty());
}

TEST_F(EditRangeCodesTest, FollowingALinkMovesToItsTarget) {
    InsertBodyAfter(2, "ab\\KEYFIELD{label}{eq:one}cd");
    ASSERT_TRUE(m_content->GetKeyTable().Insert("eq:one", COwnerNotice::TYPE_TEXT, *CursorAt(3).GetReference()));

    const auto range = RangeAt(9, 1, "PARA:1,WORD:1");
    CCommandMessage unknown(CMD_FOLLOW_LINK, nullptr);
    unknown.SetString(0, "eq:two");
    const std::string before = Position(*range);
    EXPECT_FALSE(range->ApplyEdit(unknown, m_layout));
    EXPECT_EQ(Position(*range), before);

    CCommandMessage follow(CMD_FOLLOW_LINK, nullptr);
    follow.SetString(0, "eq:one");
    ASSERT_TRUE(range->ApplyEdit(follow, m_layout));
    EXPECT_EQ(Ordinal(*range), 3);
    // At the target itself, the paragraph's second item after the text before it.
    EXPECT_EQ(MarkText(*range), "PARA:2");
}

TEST_F(EditRangeCodesTest, EnteringAListAfterANumberedItemCarriesOnIntoTheNextItem) {
    // 3: a numbered item, 4: plain text, 5: an item of the same list that is not numbered.
    InsertParagraph(2, true, "\\QIT{\\QLC{}}first");
    InsertParagraph(3, false, "second");
    InsertParagraph(4, true, "third");
    ASSERT_TRUE(RangeAt(3)->GetParagraph()->HasLeadinLevelMark(0));
    ASSERT_FALSE(RangeAt(5)->GetParagraph()->HasLeadinLevelMark(0));
    const struct Case {
        const char* name;
        int place;
        bool carried;
    } cases[] = {
        {"after a numbered item", 4, true},
        // Paragraph 8 follows plain text; an item not numbered comes after it all the same.
        {"after plain text", 8, false},
        {"after a numbered item, before plain text", 14, false},
    };
    InsertParagraph(8, true, "fourth");
    InsertParagraph(12, true, "\\QIT{\\QLC{}}fifth");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_layout.m_redraws.clear();
        m_layout.m_shown.clear();
        const auto range = EdgeAt(c.place, false);
        CCommandMessage message(CODE_PUSH_ENVIRONMENT, nullptr);
        message.SetString(0, "enumerate");
        ASSERT_TRUE(range->ApplyEdit(message, m_layout));
        // The tag lent to the message for the edit is not left behind in it.
        void* lent = nullptr;
        EXPECT_FALSE(message.GetPointer(3, lent));
        EXPECT_EQ(range->GetParagraph()->GetEnvironmentTagCount(), 1);
        ASSERT_EQ(m_layout.m_redraws.size(), 1u);
        const CRecordingLayout::Redraw& redraw = m_layout.m_redraws[0];
        EXPECT_EQ(redraw.start, Position(*EdgeAt(c.place, true)));
        if (c.carried) {
            // The stretch runs to the end of the next item, and the caret is brought into view on its own.
            EXPECT_EQ(redraw.end, Position(*EdgeAt(c.place + 1, false)));
            EXPECT_EQ(redraw.report, REPORT_PARAGRAPH_FORMAT);
            EXPECT_EQ(redraw.rebuild, "");
            EXPECT_EQ(m_layout.m_shown, std::vector<std::string>{Position(*range)});
        } else {
            EXPECT_EQ(redraw.end, Position(*EdgeAt(c.place, false)));
            EXPECT_EQ(redraw.report, REPORT_PARAGRAPH_FORMAT | REPORT_SHOW);
            EXPECT_EQ(redraw.rebuild, redraw.end);
            EXPECT_TRUE(m_layout.m_shown.empty());
        }
    }
}

TEST_F(EditRangeCodesTest, AppendingAParagraphGivesTheEarlierOnesBack) {
    CFakeFormatState state(nullptr);
    m_layout.m_state = &state;
    // Paragraph 3 is edited by the range that appends; paragraph 5 holds a range of another view.
    const auto range = RangeAt(3, 1, "PARA:1,WORD:2");
    CCommandMessage typed(CMD_INSERT_WIDE_TEXT, nullptr);
    typed.SetUnsigned(1, 1);
    typed.SetWideString(2, u"x", 1);
    ASSERT_TRUE(range->ApplyEdit(typed, m_layout));
    const auto other = RangeAt(5, 2, "PARA:1,WORD:3");

    EXPECT_FALSE(Apply(*range, CODE_APPEND_PARAGRAPH));
    EXPECT_EQ(Ordinal(*range), 11);
    EXPECT_EQ(state.m_paragraph, range->GetParagraph());
    // The edited paragraph went back into its record; the other view's paragraph stays where that view stands.
    EXPECT_FALSE(CursorAt(3).IsLoaded());
    EXPECT_EQ(Body(3), "abxcdef");
    EXPECT_TRUE(CursorAt(5).IsLoaded());
    EXPECT_EQ(Ordinal(*other), 5);
    EXPECT_EQ(MarkText(*other), "PARA:1,WORD:3");
}

// The new paragraph's tag is in its record, not only in the loaded paragraph: it stays once written and reloaded.
TEST_F(EditRangeCodesTest, AnAppendedParagraphKeepsTheLastParagraphsTagInItsRecord) {
    SetRecords({TexRecord("Body Text", "one"), TexRecord("section", "two")});
    const auto range = RangeAt(1);
    EXPECT_FALSE(Apply(*range, CODE_APPEND_PARAGRAPH));
    EXPECT_EQ(Ordinal(*range), 3);
    EXPECT_EQ(WrittenRecords(), (std::vector<std::string>{TexRecord("Body Text", "one"), TexRecord("section", "two"),
                                                          TexRecord("section", "")}));
}

// A deletion of a selection from paragraph 3 to paragraph 5 by each deletion code.
struct DeletionCase {
    int code;
    int kind;
    const char* joined;
};

class SelectionDeletionTest : public EditRangeEditFixture, public ::testing::WithParamInterface<DeletionCase> {};

TEST_P(SelectionDeletionTest, EveryDeletionCodeRemovesASelectionOverParagraphs) {
    const DeletionCase& c = GetParam();
    const auto start = RangeAt(3, 1, "PARA:1,WORD:3");
    const auto end = RangeAt(5, 1, "PARA:1,WORD:2");
    CCommandMessage message(c.code, nullptr);
    ASSERT_TRUE(start->ApplyEditThrough(*end, message, m_layout));
    EXPECT_EQ(Body(3), c.joined);
    EXPECT_EQ(Body(4), "p5");
    EXPECT_EQ(RecordCount(), 8);
    EXPECT_FALSE(end->Differs(*start));
    const CUndoRecord* record = Undo();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetKind(), c.kind);
    EXPECT_TRUE(record->RestoresCopies());
    EXPECT_EQ(record->GetExtentCount(), 2);
    EXPECT_EQ(record->GetMaterial()->Count(), 2);
}

INSTANTIATE_TEST_SUITE_P(Codes, SelectionDeletionTest,
                         ::testing::Values(DeletionCase{CMD_DELETE_RIGHT, CUndoRecord::UNDO_DELETE_RIGHT, "abcijkl"},
                                           DeletionCase{CMD_DELETE_LEFT, CUndoRecord::UNDO_DELETE_LEFT, "abcijkl"}));

using ItemDeletionTest = EditRangeEditFixture;

TEST_F(ItemDeletionTest, AcrossParagraphsChangesNothing) {
    const std::string first = Body(3);
    const int records = RecordCount();
    const auto start = RangeAt(3, 1, "PARA:1,WORD:3");
    const auto end = RangeAt(5, 1, "PARA:1,WORD:2");
    CCommandMessage message(CODE_DELETE_TEXT_ITEM, nullptr);
    EXPECT_FALSE(start->ApplyEditThrough(*end, message, m_layout));
    EXPECT_EQ(Body(3), first);
    EXPECT_EQ(RecordCount(), records);
    EXPECT_EQ(Undo(), nullptr);
}

} // namespace

TEST_F(EditRangeCodesTest, EnteringAListOverASelectionAfterANumberedItemCarriesOnIntoTheNextItem) {
    // As at a caret: 3 a numbered item, 4 plain text, 5 an item of the same list that is not numbered; 9 plain
    // text after plain text, 10 such an item.
    InsertParagraph(2, true, "\\QIT{\\QLC{}}first");
    InsertParagraph(3, false, "second");
    InsertParagraph(4, true, "third");
    InsertParagraph(8, false, "other");
    InsertParagraph(9, true, "fourth");
    auto records = [&] {
        std::vector<std::string> texts;
        CParaCursor cursor = Cursor();
        for (bool more = cursor.MoveFirst(); more; more = cursor.MoveNext()) {
            CByteBuffer text;
            const uint32_t length = cursor.GetRecordText(text);
            texts.emplace_back(reinterpret_cast<const char*>(text.GetData()), length);
        }
        return texts;
    };
    const struct Case {
        const char* name;
        int place;
        bool carried;
    } cases[] = {
        {"after a numbered item", 4, true},
        {"after plain text", 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_layout.m_redraws.clear();
        const std::vector<std::string> before = records();
        const auto start = EdgeAt(c.place, true);
        const auto end = EdgeAt(c.place, false);
        CCommandMessage message(CODE_PUSH_ENVIRONMENT, nullptr);
        message.SetString(0, "enumerate");
        ASSERT_TRUE(start->ApplyEditThrough(*end, message, m_layout));
        void* lent = nullptr;
        EXPECT_FALSE(message.GetPointer(3, lent));
        EXPECT_NE(records()[c.place - 1], before[c.place - 1]);
        // The next item takes the change too: the redraw and the undo stretch run into it.
        ASSERT_EQ(m_layout.m_redraws.size(), 1u);
        const std::string into = c.carried ? Position(*EdgeAt(c.place + 1, true)) : Position(*end);
        EXPECT_EQ(m_layout.m_redraws[0].end, into);
        EXPECT_NE(m_layout.m_redraws[0].report & REPORT_PARAGRAPH_FORMAT, 0);
        const CUndoRecord* record = Undo();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetMaterial()->Count(), c.carried ? 2 : 1);
        EXPECT_EQ(record->GetSecondPosition().GetString(), into);
        // Undo gives back every paragraph it touched.
        std::unique_ptr<CEditRange> anchor;
        EXPECT_TRUE(start->Undo(anchor, m_layout));
        EXPECT_EQ(records(), before);
    }
}
