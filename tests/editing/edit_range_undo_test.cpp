#include "article_paragraphs.h"
#include "paragraph_edit_walk.h"
#include "undo_fixture.h"

#include "document/math/math_objects.h"
#include "document/objects/object_constructors.h"
#include "document/objects/round_trip_bodies.h"
#include "document/objects/run_kinds.h"
#include "editing/paragraph_edit_codes.h"
#include "support/fake_app.h"
#include "support/memory_clipboard.h"

#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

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

// Random edits of documents made of the round-trip and article bodies, in the default style: every paragraph tag,
// environment and run tag of the style among them. Every undoable edit is followed by an undo, which must give back
// every record of "MAIN" and leave no step; an edit that drops the step leaves undo nothing to do. A failure names its
// seed and step: the walk of a seed is the same on every run.
class EditRangeUndoWalkTest : public EditRangeUndoFixture {
protected:
    void SetUp() override {
        EditRangeUndoFixture::SetUp();
        m_app.m_clipboard = &m_clipboard;
        m_app.m_keywordCatalog = &m_catalog.Get();
        m_documentHost.m_app = &m_app;
        RegisterMathObjects();
    }
    void TearDown() override {
        for (int32_t kind = 0; kind <= 59; ++kind)
            SetObjectConstructor(kind, nullptr);
        SetSplitConstructor(nullptr);
        EditRangeUndoFixture::TearDown();
    }
    CDocStyleTable& Styles() override { return DefaultStyleTable(); }

    // An edit of the walk: whether it was made, and what it was, for the failure's trace.
    struct Edit {
        const char* name;
        // Leaves a step that undo takes back; else the edit drops the step.
        bool undoable;
        std::function<bool(std::string& what)> apply;
        // Over a selection nothing could be deleted from, the edit is typing at a caret, which leaves no step.
        bool typesWithoutStep = false;
    };

    // A table of the bodies, each as the engine writes it (the records compared are the bodies as written: the math
    // layer writes some scripts in an order of its own). A body given a list goes in as the reader writes an item
    // of it: a record with the list's environment and no tag.
    void Fill(const std::vector<const char*>& bodies, const std::vector<const char*>& lists = {}) {
        CRecordTable* table = m_content->GetEditorTable(Editor());
        ASSERT_TRUE(table->Clear());
        std::string key;
        for (size_t i = 0; i < bodies.size(); ++i) {
            const char* body = bodies[i];
            const char* list = i < lists.size() ? lists[i] : nullptr;
            CByteBuffer record;
            CParaRecord header(record);
            header.WriteHeader(CParaRecord::KIND_TEX, list ? nullptr : m_tags.paragraph.front().c_str());
            if (list) {
                ASSERT_TRUE(header.SetAttribute("et", 1, list));
            }
            record.Append(body, static_cast<int>(strlen(body)));
            ASSERT_TRUE(table->AppendRecord(record, key));
        }
        for (int place = 1; place <= static_cast<int>(bodies.size()); ++place)
            RangeAt(place)->GetParagraph()->SetModified(true);
    }
    // A table of paragraphs picked from the bodies, some of them list items as read; some take another tag or enter
    // an environment through the edits that make them, and the walk starts without a step.
    void MakeDocument() {
        std::vector<const char*> pool(std::begin(kRoundTripBodies), std::end(kRoundTripBodies));
        pool.insert(pool.end(), std::begin(kArticleParagraphs), std::end(kArticleParagraphs));
        const char* const lists[] = {"itemize", "enumerate"};
        std::vector<const char*> bodies;
        std::vector<const char*> items;
        for (int i = 0; i < 7; ++i) {
            bodies.push_back(pool[Pick(pool.size())]);
            items.push_back(Pick(4) == 0 ? lists[Pick(2)] : nullptr);
        }
        Fill(bodies, items);
        for (int place = 1; place <= 7; ++place) {
            const auto range = RangeAt(place);
            switch (Pick(4)) {
            case 0:
                Apply(*range, Named(CODE_APPLY_TAG, PickedName(m_tags.paragraph)));
                break;
            case 1:
                Apply(*range, Named(CODE_PUSH_ENVIRONMENT, PickedName(m_tags.environment)));
                break;
            default:
                break;
            }
        }
        Cursor().DiscardUndoStep();
    }

    size_t Pick(size_t count) { return static_cast<size_t>(m_random() % count); }
    const char* PickedName(const std::vector<std::string>& names) { return names[Pick(names.size())].c_str(); }
    // A caret at a random place of a random paragraph (or of the one given).
    std::unique_ptr<CEditRange> RandomCaret(int place = 0) {
        auto range = RangeAt(place ? place : 1 + static_cast<int>(Pick(static_cast<size_t>(RecordCount()))));
        const size_t steps = Pick(40);
        for (size_t i = 0; i < steps; ++i) {
            int direction = 0;
            if (!range->GetParagraph()->MoveMarkForward(range->GetMark(), nullptr, direction, false))
                break;
        }
        return range;
    }
    std::string Describe(const CEditRange& range) { return std::to_string(Ordinal(range)) + " " + MarkText(range); }
    // Two carets in document order: in one paragraph, or in two different ones.
    std::pair<std::unique_ptr<CEditRange>, std::unique_ptr<CEditRange>> RandomSelection(bool across) {
        auto first = RandomCaret();
        const int count = RecordCount();
        int place = Ordinal(*first);
        if (across) {
            if (count < 2)
                return {nullptr, nullptr};
            while (place == Ordinal(*first))
                place = 1 + static_cast<int>(Pick(static_cast<size_t>(count)));
        }
        auto second = RandomCaret(place);
        if (CEditRange::IsBefore(*second, *first))
            std::swap(first, second);
        return {std::move(first), std::move(second)};
    }

    bool DeleteAtCaret(int code, std::string& what) {
        const auto caret = RandomCaret();
        what = Describe(*caret);
        return Apply(*caret, Code(code));
    }
    // The message applied over a random selection; selection edits of every kind come here.
    // An empty selection is a caret: only a deletion is tried there (it removes nothing); the other edits would be
    // made at a caret, where typing and objects leave no step.
    bool OverSelection(bool across, const CCommandMessage& message, std::string& what, bool orEmpty = false) {
        auto [start, end] = RandomSelection(across);
        if (!start || (!orEmpty && !start->Differs(*end)))
            return false;
        what = Describe(*start) + " to " + Describe(*end) + " code " + std::to_string(message.GetCode());
        return ApplyThrough(*start, *end, message);
    }
    bool DeleteSelection(bool across, std::string& what) {
        // The paragraph's own deletion does not cross paragraphs.
        const int codes[] = {CMD_DELETE_RIGHT, CMD_DELETE_LEFT, CODE_DELETE_TEXT_ITEM};
        return OverSelection(across, Code(codes[Pick(across ? 2 : 3)]), what, true);
    }
    bool AtCaret(const CCommandMessage& message, std::string& what) {
        const auto caret = RandomCaret();
        what = Describe(*caret);
        return Apply(*caret, message);
    }
    static CCommandMessage Typing(const std::u16string& text) {
        CCommandMessage message(CMD_INSERT_WIDE_TEXT, nullptr);
        message.SetUnsigned(1, static_cast<unsigned>(text.size()));
        message.SetWideString(2, text.data(), static_cast<int>(text.size()));
        return message;
    }
    CCommandMessage TypedText() {
        static const std::u16string texts[] = {u"q", u"xy", u"a b", u"1+2"};
        return Typing(texts[Pick(4)]);
    }
    // A paste of LaTeX given in the message (source kind 1).
    static CCommandMessage Pasting(const char* latex) {
        CCommandMessage paste(CMD_PASTE, nullptr);
        paste.SetInt(3, 1);
        paste.SetString(4, latex);
        return paste;
    }
    CCommandMessage PastedText() {
        static const char* const texts[] = {"pq", "x$y$z", "a \\emph{b} c", "$\\frac{1}{2}$"};
        return Pasting(texts[Pick(4)]);
    }
    // A random stretch copied into the clipboard (code 38), then pasted from it at a caret or over a selection.
    bool PasteCopied(std::string& what) {
        const bool across = Pick(2);
        auto [start, end] = RandomSelection(across);
        if (!start)
            return false;
        what = "copy of " + Describe(*start) + " to " + Describe(*end);
        m_clipboard.Empty();
        if (!ApplyThrough(*start, *end, Code(CMD_COPY)) || m_clipboard.m_formats.empty())
            return false;
        std::string where;
        const bool handled = Pick(2) ? AtCaret(Code(CMD_PASTE), where) : OverSelection(Pick(2), Code(CMD_PASTE), where);
        what += ", pasted at " + where;
        return handled;
    }
    // An item tag (code 27 with a tagged run) over the selection.
    static CCommandMessage ItemTag(const char* name) {
        CCommandMessage message(CODE_SET_INPUT_MODE, nullptr);
        message.SetUnsigned(0, RUN_TAGGED);
        message.SetString(1, name);
        return message;
    }
    CCommandMessage ParagraphTag() {
        switch (Pick(3)) {
        case 0:
            return Named(CODE_APPLY_TAG, PickedName(m_tags.paragraph));
        case 1:
            return Named(CODE_PUSH_ENVIRONMENT, PickedName(m_tags.environment));
        default:
            return Code(CODE_POP_ENVIRONMENT);
        }
    }

    // Every undoable edit of the engine belongs here, one line each; a selection edit of another kind goes through
    // OverSelection with its message.
    std::vector<Edit> Edits() {
        return {
            {"delete right", true, [this](std::string& what) { return DeleteAtCaret(CMD_DELETE_RIGHT, what); }},
            {"delete left", true, [this](std::string& what) { return DeleteAtCaret(CMD_DELETE_LEFT, what); }},
            {"delete a text item", true,
             [this](std::string& what) { return DeleteAtCaret(CODE_DELETE_TEXT_ITEM, what); }},
            {"delete a selection", true, [this](std::string& what) { return DeleteSelection(false, what); }},
            {"delete across paragraphs", true, [this](std::string& what) { return DeleteSelection(true, what); }},
            {"tag from the list", true,
             [this](std::string& what) { return AtCaret(Named(CODE_APPLY_TAG, PickedName(m_tags.paragraph)), what); }},
            {"typing", false,
             [this](std::string& what) {
                 const char16_t letters[] = {u'a', u'Z', u'1', u' ', u'+'};
                 return AtCaret(Typed(letters[Pick(5)]), what);
             }},
            {"entering an environment", false,
             [this](std::string& what) {
                 return AtCaret(Named(CODE_PUSH_ENVIRONMENT, PickedName(m_tags.environment)), what);
             }},
            {"leaving an environment", false,
             [this](std::string& what) { return AtCaret(Code(CODE_POP_ENVIRONMENT), what); }},
            {"Enter", false, [this](std::string& what) { return AtCaret(Code(CMD_SPLIT), what); }},
            {"typing over a selection", true,
             [this](std::string& what) { return OverSelection(Pick(2), TypedText(), what); }, true},
            {"pasting over a selection", true,
             [this](std::string& what) { return OverSelection(Pick(2), PastedText(), what); }},
            {"pasting at a caret", true, [this](std::string& what) { return AtCaret(PastedText(), what); }},
            {"pasting a copied stretch", true, [this](std::string& what) { return PasteCopied(what); }},
            {"an object over a selection", true,
             [this](std::string& what) { return OverSelection(Pick(2), Typed(u'z'), what); }, true},
            {"an item tag over a selection", true,
             [this](std::string& what) { return OverSelection(Pick(2), ItemTag(PickedName(m_tags.run)), what); }},
            {"a paragraph tag over a selection", true,
             [this](std::string& what) { return OverSelection(Pick(2), ParagraphTag(), what); }},
        };
    }

    // One step; false once a check failed.
    bool Step(const std::vector<Edit>& edits) {
        const Edit& edit = edits[Pick(edits.size())];
        std::string what;
        if (!edit.undoable) {
            // A step for the edit to drop: a deletion that stays in the document.
            std::string deletion;
            edits[Pick(2)].apply(deletion);
            const bool handled = edit.apply(what);
            SCOPED_TRACE(std::string(edit.name) + " at " + what + " after a deletion at " + deletion);
            if (handled) {
                EXPECT_FALSE(HasUndo());
            }
            const std::vector<std::string> edited = MainRecords();
            if (!HasUndo()) {
                EXPECT_FALSE(Undo(*RangeAt(1)));
                EXPECT_EQ(MainRecords(), edited);
            }
            Cursor().DiscardUndoStep();
            return !HasFailure();
        }
        const std::vector<std::string> before = MainRecords();
        const std::mt19937 chosen = m_random;
        const bool handled = edit.apply(what);
        SCOPED_TRACE(std::string(edit.name) + " at " + what);
        if (HasUndo()) {
            EXPECT_TRUE(handled);
            EXPECT_TRUE(Undo(*RangeAt(1)));
            EXPECT_EQ(MainRecords(), before);
            EXPECT_FALSE(HasUndo());
            EXPECT_FALSE(HasUndoCompanion());
            m_anchor.reset();
            // Some edits are made again and stay, so that the document changes as the walk goes on.
            if (Pick(3) == 0) {
                m_random = chosen;
                edit.apply(what);
                Cursor().DiscardUndoStep();
            }
        } else {
            // Nothing to undo: the edit changed nothing, or typed at a caret; undo changes nothing.
            const std::vector<std::string> edited = MainRecords();
            if (!edit.typesWithoutStep) {
                EXPECT_EQ(edited, before);
            }
            EXPECT_FALSE(Undo(*RangeAt(1)));
            EXPECT_EQ(MainRecords(), edited);
        }
        return !HasFailure();
    }

    std::mt19937 m_random;
    CMemoryClipboard m_clipboard;
    CFakeApp m_app;
    const CWalkTags m_tags = CWalkTags::Of(DefaultStyleTable());
};

TEST_F(EditRangeUndoWalkTest, UndoGivesBackEveryRecordAfterRandomEdits) {
    const uint32_t seeds[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                              21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40};
    const int steps = 400;
    // The edits that stay wear a document down: a new one is made every so many steps.
    const int stepsPerDocument = 40;
    const std::vector<Edit> edits = Edits();
    for (const uint32_t seed : seeds) {
        m_random.seed(seed);
        for (int step = 0; step < steps; ++step) {
            if (step % stepsPerDocument == 0) {
                TearDown();
                SetUp();
                MakeDocument();
            }
            SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step));
            if (!Step(edits))
                return;
        }
    }
}

} // namespace

// Edits the walk found undone wrongly, kept as they were found: steps that leave no undo bring the table where the
// edit found it.
TEST_F(EditRangeUndoWalkTest, UndoGivesBackWhatStructuresAndListItemsMadeOfAnEdit) {
    const char* const display =
        "Hence \\DISPLAY{0}{1}{}{}{\\DISPLAYLINE{\\CELL{\\int_{0}^{1}x^{2}dx=\\frac{1}{3}}}{1}{}{}{}} and "
        "the \\QTR{em}{claim} follows.";
    const struct Case {
        const char* name;
        std::vector<const char*> bodies;
        std::function<void()> prepare;
        std::function<void()> edit;
    } cases[] = {
        // The formulas join: the position of the join lies inside the joined formula.
        {"delete right between two formulas",
         {"$\\int_{0}^{1}f$", "$x$"},
         [] {},
         [&] {
             const auto caret = RangeAt(1);
             caret->SetToEdge(false);
             EXPECT_TRUE(Apply(*caret, Code(CMD_DELETE_RIGHT)));
         }},
        // A new mark of a list item stands at the very start, before the lead-in.
        {"a selection from before a list item's lead-in",
         {display, "p"},
         [&] { EXPECT_TRUE(Apply(*RangeAt(1), Named(CODE_PUSH_ENVIRONMENT, "itemize"))); },
         [&] {
             const auto start = RangeAt(1);
             const auto end = RangeAt(1, 1, "PARA:4,DISPLAY:1,DISPLAYED:3,SCRIPT:1,SUPER:1");
             EXPECT_TRUE(ApplyThrough(*start, *end, Code(CMD_DELETE_LEFT)));
         }},
        {"delete right before a list item's lead-in",
         {"abc", "p"},
         [&] { EXPECT_TRUE(Apply(*RangeAt(1), Named(CODE_PUSH_ENVIRONMENT, "itemize"))); },
         [&] { EXPECT_TRUE(Apply(*RangeAt(1), Code(CMD_DELETE_RIGHT))); }},
        // Delete left after a radical dissolves it into its content.
        {"delete left after a radical",
         {"Z$\\{\\}$", "$\\int_{0}\\MLSUPER{\\CELL{}\\CELL{1}}\\sqrt{x}$"},
         [&] {
             const auto caret = RangeAt(1);
             caret->SetToEdge(false);
             EXPECT_TRUE(Apply(*caret, Code(CMD_DELETE_RIGHT)));
         },
         [&] { EXPECT_TRUE(Apply(*RangeAt(1, 1, "PARA:2"), Code(CMD_DELETE_LEFT))); }},
        // The deletion starts inside an overline and takes all of the last paragraph.
        {"a selection from inside a structure over all of the next paragraph",
         {"a\\\\\\overline{\\MATRIX{1,2}{c}\\VR{,,c,,,}{,,,,,}\\HR{,,}\\CELL{a}\\CELL{b}}",
          "$\\MATRIX[p]{2,2}{c}\\VR{,c,,p{0pt},,}{,,,,,}{,,,,,}\\HR{,,}\\CELL{a}\\CELL{ab}\\CELL{c}\\CELL{d}$"},
         [] {},
         [&] {
             EXPECT_TRUE(ApplyThrough(*RangeAt(1, 1, "PARA:3,DECOR:1,DECORED:0"), *RangeAt(2, 1, "PARA:1"),
                                      Code(CMD_DELETE_LEFT)));
         }},
        // Undo deletes the pasted stretch from the paragraph's very start: the emptied paragraph took the format
        // of the paragraph merged into it.
        {"pasted records at the start of a paragraph of another format",
         {"a{}b", "a\\$ b", "$\\{ax\\}$", "xyz"},
         [&] {
             for (const int place : {1, 4})
                 EXPECT_TRUE(Apply(*RangeAt(place), Named(CODE_PUSH_ENVIRONMENT, "itemize")));
             for (const int place : {1, 2, 3, 4})
                 EXPECT_TRUE(Apply(*RangeAt(place), Named(CODE_PUSH_ENVIRONMENT, "enumerate")));
         },
         [&] {
             EXPECT_TRUE(ApplyThrough(*RangeAt(1, 1, "PARA:4"), *RangeAt(3, 1, "PARA:2"), Code(CMD_COPY)));
             EXPECT_TRUE(Apply(*RangeAt(4), Code(CMD_PASTE)));
         }},
        // The first paragraph takes no tag: the others' tags must still be undone.
        {"an item tag from a paragraph's end over the next",
         {"$x$", "abc"},
         [] {},
         [&] { EXPECT_TRUE(ApplyThrough(*RangeAt(1, 1, "PARA:1"), *RangeAt(2, 1, "PARA:2"), ItemTag("em"))); }},
        {"typing over a selection from inside a root index over all of the next paragraph",
         {"$\\sqrt{x}+\\root{3}\\of{y}$", "a\\times\\ "},
         [] {},
         [&] {
             EXPECT_TRUE(ApplyThrough(*RangeAt(1, 1, "PARA:1,MATH:3,RADICAL:2,ROOTID:1"), *RangeAt(2, 1, "PARA:3"),
                                      Typing(u"q")));
         }},
        {"typing over a selection from the start of a superscript",
         {"Write $\\left( a+b\\right) ^{2}=a^{2}+2ab+b^{2}$ for"},
         [] {},
         [&] {
             EXPECT_TRUE(ApplyThrough(*RangeAt(1, 1, "PARA:3,MATH:5,SCRIPT:1,SUPER:0"), *RangeAt(1, 1, "PARA:3,MATH:6"),
                                      Typing(u"a b")));
         }},
        // The pasted script joins the operator's subscript.
        {"a copied stretch pasted after an operator with scripts",
         {"e sequence $x_{n+1}=\\sqrt{x_{n}+2}$ is bounded by $2$.",
          "We claim that $\\frac{1}{n}\\sum_{k=1}^{n}a_{k}\\rightarrow 0$ as $n\\rightarrow \\infty $"},
         [] {},
         [&] {
             EXPECT_TRUE(
                 ApplyThrough(*RangeAt(1, 1, "PARA:5,MATH:1"), *RangeAt(1, 1, "PARA:5,MATH:3"), Code(CMD_COPY)));
             EXPECT_TRUE(Apply(*RangeAt(2, 1, "PARA:7,MATH:2"), Code(CMD_PASTE)));
         }},
        {"deleting a selection from inside a root index over all of the next paragraph",
         {"$\\sqrt{x}+\\root{3}\\of{y}$", "a\\times\\ "},
         [] {},
         [&] {
             EXPECT_TRUE(ApplyThrough(*RangeAt(1, 1, "PARA:1,MATH:3,RADICAL:2,ROOTID:1"), *RangeAt(2, 1, "PARA:3"),
                                      Code(CMD_DELETE_RIGHT)));
         }},
        // Across paragraphs what went in at the join takes in what stood there, which deleting it would take too:
        // the numerator typing carried the caret over, the two scripts the pasted text stands between, the script
        // at the join the pasted script joined.
        {"typing over a selection from the start of a numerator to an empty paragraph",
         {"$\\frac{1}{2}$", ""},
         [] {},
         [&] {
             EXPECT_TRUE(ApplyThrough(*RangeAt(1, 1, "PARA:1,MATH:1,FRACTION:1,NUM:0"), *RangeAt(2), Typing(u"a b")));
         }},
        {"pasting over a selection whose join puts scripts side by side",
         {"$x_{i}^{12}$", "b$x_{i}^{2}$pq"},
         [] {},
         [&] { EXPECT_TRUE(ApplyThrough(*RangeAt(1, 1, "PARA:1"), *RangeAt(2, 1, "PARA:2,MATH:1"), Pasting("pq"))); }},
        {"a copied script pasted over a selection from behind a script into the next paragraphs",
         {"$x^{-}$ is continuous", "$x_{i}^{2}$", "abc"},
         [] {},
         [&] {
             EXPECT_TRUE(ApplyThrough(*RangeAt(1, 1, "PARA:1,MATH:2,SCRIPT:1,SUPER:0"), *RangeAt(1, 1, "PARA:3"),
                                      Code(CMD_COPY)));
             EXPECT_TRUE(ApplyThrough(*RangeAt(2, 1, "PARA:1"), *RangeAt(3, 1, "PARA:1"), Code(CMD_PASTE)));
         }},
        // The join falls inside a word, where the insertion put a formula that the paste's lead-in came with: the
        // join is found in the paragraph put back.
        {"a copied lead-in and formula pasted over a selection into a word of a later paragraph",
         {"\\quad x", "$\\int_{0}^{1}f$",
          "The norm $\\Vert x\\Vert _{2}=\\sqrt{\\sum_{i}x_{i}^{2}}$ is \\QTR{em}{not} induced by $\\langle \\cdot ,"
          "\\cdot \\rangle _{1}$."},
         [&] { EXPECT_TRUE(Apply(*RangeAt(2), Named(CODE_PUSH_ENVIRONMENT, "f_4"))); },
         [&] {
             EXPECT_TRUE(ApplyThrough(*RangeAt(2, 1, "PARA:0"), *RangeAt(2, 1, "PARA:2"), Code(CMD_COPY)));
             EXPECT_TRUE(ApplyThrough(*RangeAt(1, 1, "PARA:2"), *RangeAt(3, 1, "PARA:11,WORD:1"), Code(CMD_PASTE)));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Fill(c.bodies);
            c.prepare();
            Cursor().DiscardUndoStep();
            const std::vector<std::string> before = MainRecords();
            c.edit();
            const std::vector<std::string> edited = MainRecords();
            EXPECT_NE(edited, before);
            EXPECT_TRUE(HasUndo());
            EXPECT_TRUE(Undo(*RangeAt(1)));
            EXPECT_EQ(MainRecords(), before);
            EXPECT_FALSE(HasUndo());
            EXPECT_FALSE(HasUndoCompanion());
        }
        TearDown();
        SetUp();
    }
}

// List items as the reader writes them, with their list and no tag: a deletion that joins them, undone, gives back
// every record as it was, without the default tag the paragraphs show.
TEST_F(EditRangeUndoWalkTest, UndoOfADeletionOverListItemsGivesBackTheirRecordsUntagged) {
    const struct Case {
        const char* name;
        std::vector<const char*> lists;
        int code;
    } cases[] = {
        {"two items of an enumeration", {"enumerate", "enumerate"}, CMD_DELETE_RIGHT},
        {"three items of a bullet list", {"itemize", "itemize", "itemize"}, CMD_DELETE_LEFT},
        {"an item and a plain paragraph", {"enumerate", nullptr}, CMD_DELETE_RIGHT},
        {"a plain paragraph and an item", {nullptr, "itemize"}, CMD_DELETE_LEFT},
    };
    // A caret three steps into the paragraph at the place: past a list item's lead-in, inside its first word.
    const auto inside = [this](int place) {
        auto range = RangeAt(place);
        for (int step = 0, direction = 0; step < 3; ++step)
            range->GetParagraph()->MoveMarkForward(range->GetMark(), nullptr, direction, false);
        return range;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            const std::vector<const char*> bodies(c.lists.size(), "ab cd ef");
            Fill(bodies, c.lists);
            Cursor().DiscardUndoStep();
            const std::vector<std::string> before = MainRecords();
            EXPECT_TRUE(ApplyThrough(*inside(1), *inside(static_cast<int>(bodies.size())), Code(c.code)));
            EXPECT_NE(MainRecords(), before);
            EXPECT_TRUE(Undo(*RangeAt(1)));
            EXPECT_EQ(MainRecords(), before);
            EXPECT_FALSE(HasUndo());
        }
        TearDown();
        SetUp();
    }
}

// A tagged run made straight inside a tagged run would go into it as its content: a run of its own tag merges back
// into it, one of another tag gives up its tag. Nothing changes, and no step is left; inside a formula there the run
// is made.
TEST_F(EditRangeUndoWalkTest, ATaggedRunWrappedStraightInsideATaggedRunLeavesNothingToUndo) {
    const struct Case {
        const char* body;
        const char* from;
        const char* to;
    } cases[] = {
        {"\\QTR{em}{\\QTR{em}{very $x$ good}}", "PARA:2,TAGDRUN:1,TAGDRUN:1,WORD:3", "PARA:2,TAGDRUN:1,TAGDRUN:1"},
        {"\\QTR{textbf}{Write abc for}", "PARA:2,TAGDRUN:1", "PARA:2,TAGDRUN:3"},
        {"\\QTR{textbf}{Write $x+y$ for}", "PARA:2,TAGDRUN:1", "PARA:2,TAGDRUN:3,MATH:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        TearDown();
        SetUp();
        Fill({c.body});
        ASSERT_TRUE(Apply(*RangeAt(1), Named(CODE_PUSH_ENVIRONMENT, "itemize")));
        Cursor().DiscardUndoStep();
        const std::vector<std::string> before = MainRecords();
        ApplyThrough(*RangeAt(1, 1, c.from), *RangeAt(1, 1, c.to), ItemTag("em"));
        EXPECT_EQ(MainRecords(), before);
        EXPECT_FALSE(HasUndo());
    }
    Fill({"\\QTR{textbf}{Write $x+y$ for}"});
    Cursor().DiscardUndoStep();
    const std::vector<std::string> before = MainRecords();
    EXPECT_TRUE(ApplyThrough(*RangeAt(1, 1, "PARA:1,TAGDRUN:3,MATH:1"), *RangeAt(1, 1, "PARA:1,TAGDRUN:3,MATH:2"),
                             ItemTag("em")));
    EXPECT_NE(MainRecords(), before);
    EXPECT_TRUE(Undo(*RangeAt(1)));
    EXPECT_EQ(MainRecords(), before);
}

// Enter splits a paragraph and a deletion joins the two again: what stood side by side stays side by side (two
// formulas stay two formulas, in an emphasis too), while what Enter cut in two becomes one again. The record is
// written back byte for byte, and undo of the join gives back the two paragraphs Enter made.
TEST_F(EditRangeUndoWalkTest, AJoinAfterEnterGivesBackEveryFormulaAsItStood) {
    const struct Case {
        const char* name;
        const char* body;
        const char* at;
    } cases[] = {
        {"two formulas side by side", "$\\sin x$$\\sqrt{q\\alpha _{i}r}$", "PARA:1"},
        {"two emphases side by side", "\\QTR{em}{a}\\QTR{em}{b}", "PARA:1"},
        {"two formulas side by side in an emphasis", "\\QTR{em}{$a$$b$}", "PARA:1,TAGDRUN:1"},
        {"a formula cut in two", "$x+y$", "PARA:1,MATH:1"},
        {"an emphasis cut in two", "\\QTR{em}{ab cd}", "PARA:1,TAGDRUN:1"},
        {"a word cut in two", "Hello world", "PARA:1,WORD:2"},
    };
    for (const Case& c : cases) {
        for (const int code : {CMD_DELETE_RIGHT, CMD_DELETE_LEFT}) {
            SCOPED_TRACE(std::string(c.name) + (code == CMD_DELETE_RIGHT ? ", delete" : ", delete left"));
            TearDown();
            SetUp();
            Fill({c.body});
            const std::vector<std::string> before = MainRecords();
            ASSERT_TRUE(Apply(*RangeAt(1, 1, c.at), Code(CMD_SPLIT)));
            ASSERT_EQ(RecordCount(), 2);
            const std::vector<std::string> split = MainRecords();
            const auto caret = RangeAt(code == CMD_DELETE_RIGHT ? 1 : 2);
            caret->SetToEdge(code == CMD_DELETE_LEFT);
            ASSERT_TRUE(Apply(*caret, Code(code)));
            EXPECT_EQ(MainRecords(), before);
            EXPECT_EQ(WrittenRecords(), before);
            EXPECT_TRUE(Undo(*caret));
            EXPECT_EQ(MainRecords(), split);
        }
    }
}
