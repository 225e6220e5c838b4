#include "paragraph_edit_walk.h"
#include "undo_fixture.h"

#include "document/objects/run_kinds.h"
#include "editing/paragraph_edit_codes.h"

#include <functional>
#include <optional>
#include <string>

namespace {

class EditRangeUndoTest : public EditRangeUndoFixture {
protected:
    // Where a range stands: the paragraph's place and what its body holds before the range. (Record numbers change
    // when undo makes records again, and the objects behind equal bodies may be cut differently.)
    static std::string Where(const CEditRange& range) {
        CTexParagraphImpl* paragraph = range.GetParagraph();
        const int start = paragraph->NewMark();
        CByteBuffer before;
        bool done = false;
        paragraph->CopyRangeText(start, range.GetMark(), done, before, 0);
        paragraph->ReleaseMark(start);
        return std::to_string(Ordinal(range)) + " after \"" +
               std::string(reinterpret_cast<const char*>(before.GetData()), before.GetLength()) + "\"";
    }
    std::string WhereAt(int place, const char* mark) { return Where(*RangeAt(place, 1, mark)); }
    std::string WhereAtEnd(int place) {
        const auto range = RangeAt(place);
        range->SetToEdge(false);
        return Where(*range);
    }

    // What undo must do after an edit: give the records back (or, when it answers false, change nothing) and leave no
    // step behind; the caret and the selection's other end where the case says.
    struct Expected {
        bool undoes = true;
        std::string caret;
        std::optional<std::string> anchor;
    };
    void CheckUndo(const std::vector<std::string>& before, CEditRange& caret, const Expected& expected) {
        const std::vector<std::string> edited = MainRecords();
        EXPECT_EQ(Undo(caret), expected.undoes);
        EXPECT_EQ(MainRecords(), expected.undoes ? before : edited);
        EXPECT_FALSE(HasUndo());
        EXPECT_FALSE(HasUndoCompanion());
        if (expected.undoes) {
            EXPECT_EQ(Where(caret), expected.caret);
            ASSERT_EQ(m_anchor != nullptr, expected.anchor.has_value());
            if (m_anchor) {
                EXPECT_EQ(Where(*m_anchor), *expected.anchor);
            }
        }
        // The step is used up: a second undo answers false and changes nothing.
        const std::vector<std::string> after = MainRecords();
        EXPECT_FALSE(Undo(caret));
        EXPECT_EQ(MainRecords(), after);
    }

    // Pastes LaTeX at the end range through its paragraph (code 17); the end range goes behind the pasted material and
    // the start range, at the same place, stays before it (stepped back over the paste and forward again).
    static void PasteAt(CEditRange& start, CEditRange& end, const char* latex) {
        CByteBuffer buffer(latex);
        CCommandMessage paste(CMD_PASTE, nullptr);
        paste.SetPointer(0, &buffer);
        CTexParagraphImpl* paragraph = start.GetParagraph();
        int direction = 0;
        ASSERT_TRUE(paragraph->MoveMarkBackward(start.GetMark(), nullptr, direction, false));
        int changed = 0;
        ASSERT_TRUE(end.GetParagraph()->EditAtMark(end.GetMark(), paste, changed, nullptr, nullptr));
        ASSERT_TRUE(paragraph->MoveMarkForward(start.GetMark(), nullptr, direction, false));
        ASSERT_TRUE(CEditRange::IsBefore(start, end));
    }
    // Text from an input method, code 9.
    static CCommandMessage TypedText(const std::u16string& text) {
        CCommandMessage message(CMD_INSERT_WIDE_TEXT, nullptr);
        message.SetUnsigned(1, static_cast<unsigned>(text.size()));
        message.SetWideString(2, text.data(), static_cast<int>(text.size()));
        return message;
    }
    // A paste of LaTeX carried by the message.
    static CCommandMessage PastedText(const char* latex) {
        CCommandMessage paste(CMD_PASTE, nullptr);
        paste.SetInt(3, 1);
        paste.SetString(4, latex);
        return paste;
    }
    static CCommandMessage ItemTag(const char* name) {
        CCommandMessage message(CODE_SET_INPUT_MODE, nullptr);
        message.SetUnsigned(0, RUN_TAGGED);
        message.SetString(1, name);
        return message;
    }
    // The edit over the selection from the first place and mark to the second; the caret is the start range.
    std::unique_ptr<CEditRange> Over(int from, const char* fromMark, int to, const char* toMark,
                                     CCommandMessage message) {
        auto caret = RangeAt(from, 1, fromMark);
        const auto end = RangeAt(to, 1, toMark);
        EXPECT_TRUE(ApplyThrough(*caret, *end, message));
        return caret;
    }

    // A drag and drop of a selection inside one paragraph, as the controller makes it: the source is copied and
    // pasted at the drop position behind a start marker. A copy leaves a record of kind 8 (the inserted stretch,
    // then the source); a move deletes the source and turns the deletion's record into one of kind 7 (the source,
    // then the inserted stretch). Both use all four positions.
    void Drop(CEditRange& sourceStart, CEditRange& sourceEnd, CEditRange& drop, bool move) {
        CByteBuffer copied;
        bool done = false;
        sourceStart.GetParagraph()->CopyRangeText(sourceStart.GetMark(), sourceEnd.GetMark(), done, copied, 0);
        const std::string latex(reinterpret_cast<const char*>(copied.GetData()), copied.GetLength());
        CEditRange marker(drop);
        PasteAt(marker, drop, latex.c_str());
        if (!move) {
            auto record = std::make_unique<CUndoRecord>(CUndoRecord::UNDO_COPY_IN, std::make_unique<CEditMaterial>(),
                                                        marker.GetPositionText(), drop.GetPositionText());
            record->SetOtherStretch(sourceStart.GetPositionText(), sourceEnd.GetPositionText());
            record->SetExtentCount(4);
            ASSERT_TRUE(drop.GetCursor()->BeginUndoStep(std::move(record), nullptr, nullptr));
            return;
        }
        ASSERT_TRUE(ApplyThrough(sourceStart, sourceEnd, Code(CMD_DELETE_RIGHT)));
        CUndoRecord* record = UndoRecord();
        ASSERT_NE(record, nullptr);
        record->SetKind(CUndoRecord::UNDO_MOVE);
        record->SetPositions(sourceStart.GetPositionText(), sourceEnd.GetPositionText());
        record->SetOtherStretch(marker.GetPositionText(), drop.GetPositionText());
        record->SetExtentCount(4);
    }
};

TEST_F(EditRangeUndoTest, UndoTakesBackTheLastEditOfTheTable) {
    struct Case {
        const char* name;
        // Makes the edit and answers the caret that undo is called on.
        std::function<std::unique_ptr<CEditRange>()> edit;
        std::function<Expected()> expected;
    };
    const Case cases[] = {
        {"delete a character",
         [&] {
             auto caret = RangeAt(3, 1, "PARA:1,WORD:3");
             EXPECT_TRUE(Apply(*caret, Code(CMD_DELETE_RIGHT)));
             return caret;
         },
         [&] {
             return Expected{true, WhereAt(3, "PARA:1,WORD:3"), std::nullopt};
         }},
        // The caret goes back behind what delete left removed.
        {"delete left",
         [&] {
             auto caret = RangeAt(3, 1, "PARA:1,WORD:3");
             EXPECT_TRUE(Apply(*caret, Code(CMD_DELETE_LEFT)));
             return caret;
         },
         [&] {
             return Expected{true, WhereAt(3, "PARA:1,WORD:3"), std::nullopt};
         }},
        {"delete right at a paragraph's end splits it again at the join",
         [&] {
             auto caret = RangeAt(3);
             caret->SetToEdge(false);
             EXPECT_TRUE(Apply(*caret, Code(CMD_DELETE_RIGHT)));
             return caret;
         },
         [&] {
             return Expected{true, WhereAtEnd(3), std::nullopt};
         }},
        {"delete left at a paragraph's start",
         [&] {
             auto caret = RangeAt(4);
             EXPECT_TRUE(Apply(*caret, Code(CMD_DELETE_LEFT)));
             return caret;
         },
         [&] {
             return Expected{true, WhereAtEnd(3), std::nullopt};
         }},
        {"a selection inside one paragraph",
         [&] {
             auto caret = RangeAt(3, 1, "PARA:1,WORD:1");
             const auto end = RangeAt(3, 1, "PARA:1,WORD:5");
             EXPECT_TRUE(ApplyThrough(*caret, *end, Code(CMD_DELETE_LEFT)));
             return caret;
         },
         // As after delete left at a caret, the caret stands behind what came back.
         [&] {
             return Expected{true, WhereAt(3, "PARA:1,WORD:5"), std::nullopt};
         }},
        // The first's tail and the last's head come back, the middle record from the undo companion, selected.
        {"a selection over three paragraphs",
         [&] {
             auto caret = RangeAt(3, 1, "PARA:1,WORD:3");
             const auto end = RangeAt(5, 1, "PARA:1,WORD:2");
             EXPECT_TRUE(ApplyThrough(*caret, *end, Code(CMD_DELETE_RIGHT)));
             return caret;
         },
         [&] {
             return Expected{true, WhereAt(3, "PARA:1,WORD:3"), WhereAt(5, "PARA:1,WORD:2")};
         }},
        {"a selection over four paragraphs from a paragraph's start to another's end",
         [&] {
             auto caret = RangeAt(2);
             auto end = RangeAt(5);
             end->SetToEdge(false);
             EXPECT_TRUE(ApplyThrough(*caret, *end, Code(CMD_DELETE_LEFT)));
             return caret;
         },
         [&] {
             return Expected{true, WhereAt(2, nullptr), WhereAtEnd(5)};
         }},
        {"a tag from the tag list",
         [&] {
             auto caret = RangeAt(3, 1, "PARA:1,WORD:2");
             EXPECT_TRUE(Apply(*caret, Named(CODE_APPLY_TAG, "Note")));
             return caret;
         },
         [&] {
             return Expected{true, WhereAt(3, "PARA:1,WORD:2"), std::nullopt};
         }},
        // Typing drops the deletion's step.
        {"typing after a deletion",
         [&] {
             auto caret = RangeAt(3, 1, "PARA:1,WORD:3");
             EXPECT_TRUE(Apply(*caret, Code(CMD_DELETE_RIGHT)));
             EXPECT_TRUE(Apply(*caret, Typed(u'x')));
             return caret;
         },
         [&] {
             return Expected{false, "", std::nullopt};
         }},
        {"entering an environment after a deletion",
         [&] {
             auto caret = RangeAt(3, 1, "PARA:1,WORD:3");
             EXPECT_TRUE(Apply(*caret, Code(CMD_DELETE_RIGHT)));
             EXPECT_TRUE(Apply(*caret, Named(CODE_PUSH_ENVIRONMENT, "itemize")));
             return caret;
         },
         [&] {
             return Expected{false, "", std::nullopt};
         }},
        {"leaving it after a deletion",
         [&] {
             auto caret = RangeAt(3, 1, "PARA:1,WORD:3");
             EXPECT_TRUE(Apply(*caret, Named(CODE_PUSH_ENVIRONMENT, "itemize")));
             EXPECT_TRUE(Apply(*caret, Code(CMD_DELETE_RIGHT)));
             EXPECT_TRUE(Apply(*caret, Code(CODE_POP_ENVIRONMENT)));
             return caret;
         },
         [&] {
             return Expected{false, "", std::nullopt};
         }},
        {"Enter after a deletion",
         [&] {
             auto caret = RangeAt(3, 1, "PARA:1,WORD:3");
             EXPECT_TRUE(Apply(*caret, Code(CMD_DELETE_RIGHT)));
             EXPECT_TRUE(Apply(*caret, Code(CMD_SPLIT)));
             return caret;
         },
         [&] {
             return Expected{false, "", std::nullopt};
         }},
        {"a deletion that removed nothing",
         [&] {
             auto caret = RangeAt(3, 1, "PARA:1,WORD:3");
             EXPECT_TRUE(Apply(*caret, Code(CMD_DELETE_RIGHT)));
             CEditRange same(*caret);
             ApplyThrough(*caret, same, Code(CMD_DELETE_RIGHT));
             return caret;
         },
         [&] {
             return Expected{false, "", std::nullopt};
         }},
        {"a deletion whose caller drops the step",
         [&] {
             auto caret = RangeAt(3, 1, "PARA:1,WORD:1");
             const auto end = RangeAt(3, 1, "PARA:1,WORD:3");
             CCommandMessage deletion(CMD_DELETE_RIGHT, nullptr);
             deletion.SetInt(5, 3);
             EXPECT_TRUE(ApplyThrough(*caret, *end, deletion));
             return caret;
         },
         [&] {
             return Expected{false, "", std::nullopt};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            const Expected expected = c.expected();
            const std::vector<std::string> before = MainRecords();
            const auto caret = c.edit();
            CheckUndo(before, *caret, expected);
        }
        // Each case starts from the fixture's document.
        TearDown();
        SetUp();
    }
}

// The same in the default style, where a heading is one.
class EditRangeUndoInDefaultStyleTest : public EditRangeUndoTest {
protected:
    CDocStyleTable& Styles() override { return DefaultStyleTable(); }
};

// A join of paragraphs of different formats: undo gives the second paragraph its own tag and environments back.
TEST_F(EditRangeUndoInDefaultStyleTest, UndoOfAJoinGivesTheJoinedParagraphItsOwnFormatBack) {
    const struct Case {
        const char* name;
        // The paragraph (1 or 2) that is a list item; the other is a heading.
        int listItem;
        // Delete at the end of the first paragraph, or delete left at the start of the second.
        int code;
    } cases[] = {
        {"a heading joined to a list item by delete", 1, CMD_DELETE_RIGHT},
        {"a heading joined to a list item by delete left", 1, CMD_DELETE_LEFT},
        {"a list item joined to a heading by delete", 2, CMD_DELETE_RIGHT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            SetRecords(c.listItem == 1
                           ? std::vector<std::string>{TexRecord("Body Text", "x"), TexRecord("section", "ab")}
                           : std::vector<std::string>{TexRecord("section", "ab"), TexRecord("Body Text", "x")});
            ASSERT_TRUE(Apply(*RangeAt(c.listItem), Named(CODE_PUSH_ENVIRONMENT, "itemize")));
            Cursor().DiscardUndoStep();
            const std::vector<std::string> before = MainRecords();
            auto caret = RangeAt(c.code == CMD_DELETE_RIGHT ? 1 : 2);
            caret->SetToEdge(c.code == CMD_DELETE_LEFT);
            ASSERT_TRUE(Apply(*caret, Code(c.code)));
            ASSERT_EQ(RecordCount(), 1);
            EXPECT_TRUE(Undo(*caret));
            EXPECT_EQ(MainRecords(), before);
            EXPECT_EQ(WrittenRecords(), before);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(EditRangeUndoTest, UndoTakesBackSelectionEditsAndDragAndDrop) {
    // Drag and drop is the controller's: its records are made here as its drop makes them.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CEditRange>()> edit;
        std::function<Expected()> expected;
    };
    const Case cases[] = {
        {"paste over a selection", [&] { return Over(3, "PARA:1,WORD:1", 3, "PARA:1,WORD:4", PastedText("x$y$z")); },
         [&] {
             return Expected{true, WhereAt(3, "PARA:1,WORD:1"), WhereAt(3, "PARA:1,WORD:4")};
         }},
        {"paste over a selection across paragraphs",
         [&] { return Over(3, "PARA:1,WORD:4", 5, "PARA:1,WORD:2", PastedText("pasted")); },
         [&] {
             return Expected{true, WhereAt(3, "PARA:1,WORD:4"), WhereAt(5, "PARA:1,WORD:2")};
         }},
        {"typing over a selection", [&] { return Over(3, "PARA:1,WORD:2", 3, "PARA:1,WORD:5", TypedText(u"xy")); },
         [&] {
             return Expected{true, WhereAt(3, "PARA:1,WORD:2"), WhereAt(3, "PARA:1,WORD:5")};
         }},
        {"typing over a selection across paragraphs",
         [&] { return Over(2, "PARA:1,WORD:1", 4, "PARA:1,WORD:3", TypedText(u"q")); },
         [&] {
             return Expected{true, WhereAt(2, "PARA:1,WORD:1"), WhereAt(4, "PARA:1,WORD:3")};
         }},
        // The object takes the selection's place; its record replaces it by what it replaced.
        {"an object over a selection", [&] { return Over(3, "PARA:1,WORD:1", 3, "PARA:1,WORD:4", Typed(u'z')); },
         [&] {
             return Expected{true, WhereAt(3, "PARA:1,WORD:1"), std::nullopt};
         }},
        {"an object over a selection across paragraphs",
         [&] { return Over(3, "PARA:1,WORD:2", 5, "PARA:1,WORD:1", Typed(u'z')); },
         [&] {
             return Expected{true, WhereAt(3, "PARA:1,WORD:2"), WhereAt(5, "PARA:1,WORD:1")};
         }},
        {"an item tag over a selection", [&] { return Over(3, "PARA:1,WORD:1", 3, "PARA:1,WORD:4", ItemTag("em")); },
         [&] {
             return Expected{true, WhereAt(3, "PARA:1,WORD:1"), WhereAt(3, "PARA:1,WORD:4")};
         }},
        {"an item tag over three paragraphs",
         [&] { return Over(3, "PARA:1,WORD:1", 5, "PARA:1,WORD:2", ItemTag("em")); },
         [&] {
             return Expected{true, WhereAt(3, "PARA:1,WORD:1"), WhereAt(5, "PARA:1,WORD:2")};
         }},
        {"a paragraph tag over three paragraphs",
         [&] { return Over(3, "PARA:1,WORD:1", 5, "PARA:1,WORD:2", Named(CODE_APPLY_TAG, "Note")); },
         [&] {
             return Expected{true, WhereAt(3, "PARA:1,WORD:1"), WhereAt(5, "PARA:1,WORD:2")};
         }},
        {"entering a list over three paragraphs",
         [&] { return Over(3, "PARA:1,WORD:1", 5, "PARA:1,WORD:2", Named(CODE_PUSH_ENVIRONMENT, "enumerate")); },
         [&] {
             return Expected{true, WhereAt(3, "PARA:1,WORD:1"), WhereAt(5, "PARA:1,WORD:2")};
         }},
        {"a drag and drop move into another paragraph",
         [&] {
             auto start = RangeAt(3, 1, "PARA:1,WORD:1");
             auto end = RangeAt(3, 1, "PARA:1,WORD:3");
             auto drop = RangeAt(5, 1, "PARA:1,WORD:4");
             Drop(*start, *end, *drop, true);
             return drop;
         },
         [&] {
             return Expected{true, WhereAt(3, "PARA:1,WORD:1"), WhereAt(3, "PARA:1,WORD:3")};
         }},
        {"a drag and drop move forward in its paragraph",
         [&] {
             auto start = RangeAt(3, 1, "PARA:1,WORD:1");
             auto end = RangeAt(3, 1, "PARA:1,WORD:3");
             auto drop = RangeAt(3, 1, "PARA:1,WORD:5");
             Drop(*start, *end, *drop, true);
             return drop;
         },
         [&] {
             return Expected{true, WhereAt(3, "PARA:1,WORD:1"), WhereAt(3, "PARA:1,WORD:3")};
         }},
        {"a drag and drop move back in its paragraph",
         [&] {
             auto start = RangeAt(3, 1, "PARA:1,WORD:3");
             auto end = RangeAt(3, 1, "PARA:1,WORD:5");
             auto drop = RangeAt(3, 1, "PARA:1,WORD:1");
             Drop(*start, *end, *drop, true);
             return drop;
         },
         [&] {
             return Expected{true, WhereAt(3, "PARA:1,WORD:3"), WhereAt(3, "PARA:1,WORD:5")};
         }},
        // The source stays selected after the copy is taken back.
        {"a drag and drop copy",
         [&] {
             auto start = RangeAt(3, 1, "PARA:1,WORD:1");
             auto end = RangeAt(3, 1, "PARA:1,WORD:3");
             auto drop = RangeAt(5, 1, "PARA:1,WORD:4");
             Drop(*start, *end, *drop, false);
             return drop;
         },
         [&] {
             return Expected{true, WhereAt(3, "PARA:1,WORD:1"), WhereAt(3, "PARA:1,WORD:3")};
         }},
        {"a drag and drop copy into its own paragraph",
         [&] {
             auto start = RangeAt(3, 1, "PARA:1,WORD:3");
             auto end = RangeAt(3, 1, "PARA:1,WORD:5");
             auto drop = RangeAt(3, 1, "PARA:1,WORD:1");
             Drop(*start, *end, *drop, false);
             return drop;
         },
         [&] {
             return Expected{true, WhereAt(3, "PARA:1,WORD:3"), WhereAt(3, "PARA:1,WORD:5")};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            const Expected expected = c.expected();
            const std::vector<std::string> before = MainRecords();
            const auto caret = c.edit();
            EXPECT_TRUE(HasUndo());
            CheckUndo(before, *caret, expected);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(EditRangeUndoTest, AFirstPositionThatNoLongerResolvesLeavesTheDocumentAndTheStep) {
    const auto caret = RangeAt(8, 1, "PARA:1,WORD:1");
    ASSERT_TRUE(Apply(*caret, Code(CMD_DELETE_RIGHT)));
    const CUndoRecord* step = UndoRecord();
    ASSERT_NE(step, nullptr);
    // The record the position names goes without taking the step along.
    caret->Set(nullptr, nullptr, 0);
    CParaCursor eighth = CursorAt(8);
    ASSERT_TRUE(eighth.DeleteAndMove(true));
    const std::vector<std::string> before = MainRecords();

    const auto other = RangeAt(3, 1, "PARA:1,WORD:2");
    EXPECT_FALSE(Undo(*other));
    EXPECT_EQ(MainRecords(), before);
    EXPECT_EQ(UndoRecord(), step);
    EXPECT_EQ(Where(*other), WhereAt(3, "PARA:1,WORD:2"));
}

TEST_F(EditRangeUndoTest, ASecondPositionThatNoLongerResolvesLeavesTheFirstAlone) {
    const auto gone = RangeAt(9);
    const std::string stale = gone->GetPositionText().GetString();
    gone->Set(nullptr, nullptr, 0);
    CParaCursor ninth = CursorAt(9);
    ASSERT_TRUE(ninth.DeleteAndMove(true));
    const std::vector<std::string> before = MainRecords();

    const auto caret = RangeAt(3, 1, "PARA:1,WORD:1");
    const auto end = RangeAt(3, 1, "PARA:1,WORD:4");
    ASSERT_TRUE(ApplyThrough(*caret, *end, Code(CMD_DELETE_RIGHT)));
    CUndoRecord* step = UndoRecord();
    ASSERT_NE(step, nullptr);
    step->SetPositions(step->GetFirstPosition(), CCharString(stale.c_str()));
    step->SetExtentCount(2);

    // Undone from the first position; with one position there is no stretch to select.
    m_anchor = std::make_unique<CEditRange>(*end);
    EXPECT_TRUE(Undo(*caret));
    EXPECT_EQ(MainRecords(), before);
    EXPECT_EQ(m_anchor, nullptr);
    EXPECT_EQ(Where(*caret), WhereAt(3, "PARA:1,WORD:1"));
    EXPECT_FALSE(HasUndo());
}

TEST_F(EditRangeUndoTest, AHeldStepRefusesANewOneAndStays) {
    const std::vector<std::string> before = MainRecords();
    const auto caret = RangeAt(3, 1, "PARA:1,WORD:3");
    ASSERT_TRUE(Apply(*caret, Code(CMD_DELETE_RIGHT)));
    const CUndoRecord* held = UndoRecord();
    ASSERT_NE(held, nullptr);
    const std::string first = held->GetFirstPosition().GetString();
    ASSERT_TRUE(caret->GetCursor()->HoldUndoStep(true));

    auto record = std::make_unique<CUndoRecord>(CUndoRecord::UNDO_PASTE, std::make_unique<CEditMaterial>(),
                                                caret->GetPositionText());
    EXPECT_FALSE(caret->GetCursor()->BeginUndoStep(std::move(record), nullptr, nullptr));
    // Nor do edits replace or drop it while it is held.
    const auto other = RangeAt(6, 1, "PARA:1,WORD:1");
    ASSERT_TRUE(Apply(*other, Code(CMD_DELETE_RIGHT)));
    ASSERT_TRUE(Apply(*other, Typed(u'x')));
    EXPECT_EQ(UndoRecord(), held);
    EXPECT_EQ(held->GetKind(), CUndoRecord::UNDO_DELETE_RIGHT);
    EXPECT_EQ(held->GetFirstPosition().GetString(), first);

    ASSERT_TRUE(caret->GetCursor()->HoldUndoStep(false));
    EXPECT_TRUE(Undo(*caret));
    EXPECT_EQ(MainRecords()[2], before[2]);
}

} // namespace
