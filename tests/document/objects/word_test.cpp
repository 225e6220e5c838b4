/*
 * Tests the two text-bearing leaf objects of a document, CWord and CSpecChar, by sending them the
 * commands and queries that their container would send. A command goes in as a CCommandMessage
 * with numbered slots; the answer comes back as a combination of EDIT_ flags, where 0 leaves the
 * work to the container, and through a CEditContext that carries the replacement, new path, copy
 * and pending flags. Expected content is compared as UTF-16 text, as written markup or as paths
 * such as WORD:1. Output devices, sessions and owners are test doubles, so widths and draw calls
 * can be computed exactly.
 */
#include "markup_fixture.h"

#include "document/objects/atom_spacing.h"
#include "document/objects/edit_context.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/measure_result.h"
#include "document/objects/penalties.h"
#include "document/objects/run.h"
#include "document/objects/spec_char.h"
#include "document/objects/word.h"
#include "foundation/auto_subst_table.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/line_break_chars.h"
#include "foundation/resource_module.h"
#include "support/fake_app.h"
#include "support/fake_format_state.h"
#include "support/recording_owner.h"
#include "support/scripted_cas_session.h"
#include "support/test_format_state.h"
#include "support/test_tex_paragraph.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

namespace {

// The given mode reaches the CWord alone; the characters are always inserted as text. That lets a
// test build a math word holding letters that math cannot keep, such as the sharp s in the fitting
// test. Each character goes in at the current count, that is at the end, so the order of the
// string is kept.
std::unique_ptr<CWord> Word(const std::u16string& text, uint16_t mode = MODE_TEXT) {
    auto units = std::make_unique<CUniText>();
    for (char16_t c : text)
        units->InsertChars(c, units->GetCharCount(), CUniText::MODE_TEXT, true);
    return std::make_unique<CWord>(std::move(units), mode);
}

// A word without a text object reads as an empty string. The length is passed explicitly and
// counts UTF-16 units, so the result does not depend on a terminator.
std::u16string Text(const CWord& word) {
    return word.GetText() ? std::u16string(word.GetText()->GetUnits(), word.GetText()->GetUnitCount()) : u"";
}

// Slot 0 carries the character with 0 as the second value of the pair; the object selectors used
// further down have 1 there instead.
CCommandMessage Typed(char16_t c) {
    CCommandMessage message(CMD_INSERT_OBJECT, nullptr);
    message.SetPair(0, CValuePair(c, 0));
    return message;
}

// Slot 1 holds the units and slot 2 their number. A first unit of 0 keeps the existing character
// and adds the marks after it; any other first unit replaces the character. The number has to
// travel separately because a leading 0 would otherwise read as an empty string.
CCommandMessage Decoration(const std::u16string& units) {
    CCommandMessage message(CMD_DECORATE, nullptr);
    message.SetPair(0, CValuePair(0, 0));
    message.SetWideString(1, units.data(), static_cast<int>(units.size()));
    message.SetUnsigned(2, static_cast<unsigned>(units.size()));
    return message;
}

using WordTest = MarkupFixture;

// The second argument of HandleCommand tells where the caret is: 3 inside the word at the given
// path, 1 before the word, 2 after it. With 3 the caller's path is moved along, here from 1 to 2;
// with 1 and 2 no path is needed, so null is passed.
TEST_F(WordTest, TypingInsertsAtTheCaret) {
    std::unique_ptr<CWord> word = Word(u"ac");
    CCommandMessage typed = Typed(u'b');
    CEditContext context;
    CPositionPath caret(word.get(), 1);
    EXPECT_EQ(word->HandleCommand(typed, 3, &caret, MODE_TEXT, context), EDIT_HANDLED);
    EXPECT_EQ(Text(*word), u"abc");
    EXPECT_EQ(caret.GetIndex(), 2);
    EXPECT_EQ(context.changed, 1);

    // At the word's start the caret gets a path of its own.
    CEditContext atStart;
    EXPECT_EQ(word->HandleCommand(typed, 1, nullptr, MODE_TEXT, atStart), EDIT_HANDLED | EDIT_NEW_PATH);
    EXPECT_EQ(Text(*word), u"babc");
    ASSERT_NE(atStart.outPath, nullptr);
    // Position 1 lies just behind the inserted letter. The word had no path to update here, so it
    // hands out a new one in outPath, and EDIT_NEW_PATH announces it.
    EXPECT_STREQ(atStart.outPath->ToText().GetString(), "WORD:1");

    // At its end the container places the caret.
    CEditContext atEnd;
    EXPECT_EQ(word->HandleCommand(typed, 2, nullptr, MODE_TEXT, atEnd), EDIT_HANDLED);
    EXPECT_EQ(Text(*word), u"babcb");
}

TEST_F(WordTest, TypingIsRefusedForWhatTheWordCannotHold) {
    // A character's class comes from the keyword catalogue of the paragraph's application.
    CFakeApp app;
    // The lookup runs from the context's paragraph to its document, to the application and then to
    // the catalogue, so each link of this chain has to be set before the first command.
    app.m_keywordCatalog = &m_catalog.Get();
    CRecordingOwner document;
    document.m_app = &app;
    CTestTexParagraph paragraph(nullptr, &document);
    std::unique_ptr<CWord> word = Word(u"ab");
    CPositionPath caret(word.get(), 1);
    const struct {
        CCommandMessage message;
        uint16_t style;
        unsigned pending;
        // The place of the caret as HandleCommand takes it (1 before, 2 after, 3 inside), not a
        // text or math mode; that one is in style.
        int mode;
        int result;
    } cases[] = {
        // A character of another class, or a digit: the container makes another object.
        {Typed(u'+'), MODE_TEXT, 0, 3, 0},
        {Typed(u'7'), MODE_TEXT, 0, 3, 0},
        {Typed(u'0'), MATH_TEXT_STYLE, 0, 2, 0},
        // A character the mode does not allow.
        {Typed(0x2211), MODE_TEXT, 0, 3, 0},
        // Pending text in math, pending math in text, a pending tag; and anything pending inside the word.
        {Typed(u'x'), MATH_TEXT_STYLE, PENDING_TEXT, 1, 0},
        {Typed(u'x'), MODE_TEXT, PENDING_MATH, 1, 0},
        {Typed(u'x'), MODE_TEXT, PENDING_TAG, 1, 0},
        {Typed(u'x'), MODE_TEXT, PENDING_TEXT, 3, 0},
        // A pending mode that the word already has is taken.
        {Typed(u'x'), MODE_TEXT, PENDING_TEXT, 1, EDIT_HANDLED | EDIT_NEW_PATH},
    };
    // The rows share one word, and the single row that is accepted stands last. The refused rows
    // therefore all meet an unchanged "ab", and the final text shows that none of them inserted
    // anything.
    for (const auto& c : cases) {
        CCommandMessage message = c.message;
        CEditContext context;
        context.paragraph = &paragraph;
        context.pendingFlags = c.pending;
        EXPECT_EQ(word->HandleCommand(message, c.mode, &caret, c.style, context), c.result);
        // Pending flags are used up when the character is taken, and stay set after a refusal so
        // that the container can still act on them.
        EXPECT_EQ(context.pendingFlags, c.result ? 0u : c.pending);
    }
    // The x lands in front although the caret path says 1, because place 1 puts it before the word
    // and the path is not used for the insertion.
    EXPECT_EQ(Text(*word), u"xab");

    // An object selector is the container's, except a zero space at a path in math.
    CCommandMessage space(CMD_INSERT_OBJECT, nullptr);
    // The second value 1 marks the first as an object selector rather than a character code.
    space.SetPair(0, CValuePair(10, 1));
    space.SetUnsigned(1, 0);
    CEditContext context;
    EXPECT_EQ(word->HandleCommand(space, 3, &caret, MATH_TEXT_STYLE, context), EDIT_HANDLED | EDIT_CARET_AT);
    EXPECT_EQ(word->HandleCommand(space, 3, &caret, MODE_TEXT, context), 0);
}

// Which flag comes back depends on where the caret ends up after the deletion. Position 0 and the
// position after the last character are not inside the word, so there the container has to place
// the caret; a caret that is still inside is simply updated in the path.
TEST_F(WordTest, DeletingReportsWhereTheCaretGoes) {
    std::unique_ptr<CWord> word = Word(u"ab");
    CObjectList removed(UNDOLIST, MODE_TEXT);
    CEditContext context;
    // The context only points at the list, which must outlive the commands that use it. Deleted
    // characters are collected there as document objects, so they can be written as markup below.
    context.removed = &removed;
    CCommandMessage left(CMD_DELETE_LEFT, nullptr);
    CPositionPath caret(word.get(), 1);
    // Deleting the a at position 1 would leave the caret at 0, which is no position inside "b",
    // hence EDIT_CARET_BEFORE.
    EXPECT_EQ(word->HandleCommand(left, 3, &caret, MODE_TEXT, context), EDIT_HANDLED | EDIT_CARET_BEFORE);
    EXPECT_EQ(Text(*word), u"b");
    ASSERT_EQ(removed.GetChildCount(), 1);
    EXPECT_EQ(Write(removed), "a");

    // A one-character word is removed whole by its container.
    CCommandMessage right(CMD_DELETE_RIGHT, nullptr);
    CPositionPath start(word.get(), 0);
    EXPECT_EQ(word->HandleCommand(right, 3, &start, MODE_TEXT, context), 0);

    word = Word(u"abc");
    CPositionPath beforeLast(word.get(), 2);
    // Removing the c leaves the caret at 2, now the end of "ab", so it is reported with
    // EDIT_CARET_AT.
    EXPECT_EQ(word->HandleCommand(right, 3, &beforeLast, MODE_TEXT, context), EDIT_HANDLED | EDIT_CARET_AT);
    EXPECT_EQ(Text(*word), u"ab");
    word = Word(u"abc");
    CPositionPath middle(word.get(), 2);
    // Here the caret goes from 2 to 1, still between a and c, so no caret flag is needed and the
    // path itself is changed.
    EXPECT_EQ(word->HandleCommand(left, 3, &middle, MODE_TEXT, context), EDIT_HANDLED);
    EXPECT_EQ(Text(*word), u"ac");
    EXPECT_EQ(middle.GetIndex(), 1);
    // Nothing to delete beyond the edges.
    EXPECT_EQ(word->HandleCommand(left, 1, nullptr, MODE_TEXT, context), 0);
    EXPECT_EQ(word->HandleCommand(right, 2, nullptr, MODE_TEXT, context), 0);
}

// The automatic substitution table, which the editor's formatting state lends to typing: "alpha" becomes \alpha.
class SubstitutionTest : public WordTest {
protected:
    // The index is built after the entry has been added and before the table is lent to the
    // formatting state. The document is linked to the application here because the paragraph,
    // already constructed, reaches the catalogue through it.
    void SetUp() override {
        m_table.MarkAdded("alpha", 5, "\\alpha");
        m_table.BuildIndex();
        m_state.SetSubstitutions(&m_table);
        m_app.m_keywordCatalog = &m_catalog.Get();
        m_document.m_app = &m_app;
    }
    // The context of a typing command in an editor that consults the table, in a paragraph whose application reads
    // the entries.
    CEditContext Typing() {
        // The context refers to members of the fixture by pointer, so it may be returned by value
        // but must not be used after the test ends. A new one is needed where leftovers such as a
        // replacement would disturb later checks.
        CEditContext context;
        context.pending = &m_state;
        context.paragraph = &m_paragraph;
        return context;
    }

    // The order of the members matters: the paragraph takes the address of the document when it is
    // constructed, and members are destroyed in reverse, so the paragraph and the formatting state
    // go before the document and the table they refer to.
    CAutoSubstTable m_table{nullptr};
    CFakeFormatState m_state{nullptr};
    CFakeApp m_app;
    CRecordingOwner m_document;
    CTestTexParagraph m_paragraph{nullptr, &m_document};
};

// Typing the a makes "xalpha", whose end matches the key "alpha". The word does not change into
// the entry itself: it returns EDIT_REPLACE_ME and offers a list with the rest "x" and the Greek
// letter, which the container puts in its place.
TEST_F(SubstitutionTest, TypedKeyInMathBecomesTheEntry) {
    std::unique_ptr<CWord> word = Word(u"xalph", MATH_TEXT_STYLE);
    CCommandMessage typed = Typed(u'a');
    CEditContext context = Typing();
    CPositionPath caret(word.get(), 5);
    EXPECT_EQ(word->HandleCommand(typed, 3, &caret, MATH_TEXT_STYLE, context), EDIT_REPLACE_ME);
    ASSERT_NE(context.replacement, nullptr);
    // The entry is read as text; the container fits it to the math it goes into.
    ASSERT_EQ(context.replacement->GetChildCount(), 2);
    EXPECT_EQ(Write(*context.replacement->GetChildAt(1)), "x");
    EXPECT_EQ(static_cast<CWord*>(context.replacement->GetChildAt(2))->GetCharAt(0), 0x03B1);
    ASSERT_NE(context.outPath, nullptr);
    // The path refers to the replacement list, not to the word that is about to be replaced.
    // Children are numbered from 1, and index 2 stands behind the second child, the alpha.
    EXPECT_EQ(context.outPath->GetObject(), context.replacement.get());
    EXPECT_EQ(context.outPath->GetIndex(), 2);

    // The caret before the key stays in the piece that holds it.
    word = Word(u"alphzy", MATH_TEXT_STYLE);
    // The key is completed at position 4, giving "alphazy". The match is looked for before the
    // caret, so "zy" becomes a word of its own after the alpha, and LIST:1 places the caret
    // between the two.
    CPositionPath inside(word.get(), 4);
    CEditContext second = Typing();
    EXPECT_EQ(word->HandleCommand(typed, 3, &inside, MATH_TEXT_STYLE, second), EDIT_REPLACE_ME);
    ASSERT_EQ(second.replacement->GetChildCount(), 2);
    EXPECT_EQ(Write(*second.replacement->GetChildAt(2)), "zy");
    EXPECT_STREQ(second.outPath->ToText().GetString(), "LIST:1");
}

TEST_F(SubstitutionTest, OnlyInMathAndInShortWords) {
    CCommandMessage typed = Typed(u'a');
    std::unique_ptr<CWord> text = Word(u"alph");
    CEditContext context = Typing();
    // The same key in a text word is inserted as a plain letter, and no replacement is offered.
    EXPECT_EQ(text->HandleCommand(typed, 2, nullptr, MODE_TEXT, context), EDIT_HANDLED);
    EXPECT_EQ(context.replacement, nullptr);

    // 31 characters after typing: substituted; 32: not.
    std::unique_ptr<CWord> shortWord = Word(std::u16string(26, u'q') + u"alph", MATH_TEXT_STYLE);
    EXPECT_EQ(shortWord->HandleCommand(typed, 2, nullptr, MATH_TEXT_STYLE, context), EDIT_REPLACE_ME);
    // 27 fillers, the four letters of "alph" and the typed a make 32, the first length at which
    // the table is no longer applied.
    std::unique_ptr<CWord> longWord = Word(std::u16string(27, u'q') + u"alph", MATH_TEXT_STYLE);
    CEditContext unchanged = Typing();
    EXPECT_EQ(longWord->HandleCommand(typed, 2, nullptr, MATH_TEXT_STYLE, unchanged), EDIT_HANDLED);
    // Being too long stops the substitution, not the typing: the 32nd character is in the word.
    EXPECT_EQ(longWord->GetCharCount(), 32);

    // Switching the table off also stops a word that consists of nothing but the key.
    m_table.SetOff(true);
    std::unique_ptr<CWord> off = Word(u"alph", MATH_TEXT_STYLE);
    EXPECT_EQ(off->HandleCommand(typed, 2, nullptr, MATH_TEXT_STYLE, unchanged), EDIT_HANDLED);
}

// The decorated character is the one before the caret, so index 2 in "xey" means the e. All three
// commands use the same path, which stays valid because the first two leave the word three
// characters long.
TEST_F(WordTest, DecorationAddsMarksOrMovesTheCharacterToTheOtherMode) {
    std::unique_ptr<CWord> word = Word(u"xey");
    CCommandMessage acute = Decoration({0, 0x0301});
    CEditContext context;
    CPositionPath afterE(word.get(), 2);
    EXPECT_EQ(word->HandleCommand(acute, 3, &afterE, MODE_TEXT, context), EDIT_HANDLED);
    // The e and the mark are stored as the single precomposed character U+00E9, so the word keeps
    // its three units.
    EXPECT_EQ(Text(*word), u"x\u00E9y");

    // A replacement character with marks.
    CCommandMessage replaced = Decoration(u"a\u0300");
    EXPECT_EQ(word->HandleCommand(replaced, 3, &afterE, MODE_TEXT, context), EDIT_HANDLED);
    EXPECT_EQ(Text(*word), u"x\u00E0y");

    // A vector arrow cannot stand in text: the character goes into a math run.
    CCommandMessage arrow = Decoration({0, 0x20D7});
    CEditContext split;
    EXPECT_EQ(word->HandleCommand(arrow, 3, &afterE, MODE_TEXT, split), EDIT_REPLACE_ME);
    ASSERT_NE(split.replacement, nullptr);
    // The three children are the x, the math run with the decorated character, and the y; LIST:2
    // puts the caret directly behind the run.
    ASSERT_EQ(split.replacement->GetChildCount(), 3);
    EXPECT_EQ(split.replacement->GetChildAt(2)->GetKind(), MATH);
    EXPECT_STREQ(split.outPath->ToText().GetString(), "LIST:2");
    // The characters have been moved into the replacement, not copied, so the old word is left
    // empty and must not be used for its text any more.
    EXPECT_EQ(word->GetCharCount(), 0);
}

// A sharp s belongs to text and an alpha to math, so that pair is refused with 0. The two Greek
// letters share a mode, and merging appends the argument's text to the word on which it is called.
TEST_F(WordTest, MergingJoinsTextsOfCompatibleWords) {
    std::unique_ptr<CWord> alpha = Word(u"\u03B1", MATH_TEXT_STYLE);
    std::unique_ptr<CWord> beta = Word(u"\u03B2", MATH_TEXT_STYLE);
    std::unique_ptr<CWord> sharpS = Word(u"\u00DF");
    EXPECT_EQ(sharpS->MergeWith(*alpha, nullptr, 0, nullptr), 0);
    std::unique_ptr<CPositionPath> join;
    EXPECT_EQ(alpha->MergeWith(*beta, nullptr, 0, &join), 1);
    EXPECT_EQ(Text(*alpha), u"\u03B1\u03B2");
    ASSERT_NE(join, nullptr);
    // The join path marks the seam: alpha held one character before, so position 1 is where beta's
    // text begins. A caller that does not need it passes null, as in the refused call above.
    EXPECT_STREQ(join->ToText().GetString(), "WORD:1");
}

// A word of n characters owns the positions 1 to n-1; its two outer edges belong to the container.
// "abc" therefore has 1 and 2, and a word of one character has none, so no edge path can be made
// for it.
TEST_F(WordTest, PositionsLieInsideTheWord) {
    std::unique_ptr<CWord> word = Word(u"abc");
    EXPECT_FALSE(word->IsValidPosition(0));
    EXPECT_TRUE(word->IsValidPosition(1));
    EXPECT_TRUE(word->IsValidPosition(2));
    EXPECT_FALSE(word->IsValidPosition(3));
    EXPECT_EQ(word->GetEdgeKind(1), LETTER);
    EXPECT_STREQ(word->MakeEdgePath(1)->ToText().GetString(), "WORD:1");
    // Side 2 gives the last inner position, the one before the final character, as side 1 gives
    // the first. For three characters that is 2.
    EXPECT_STREQ(word->MakeEdgePath(2)->ToText().GetString(), "WORD:2");
    EXPECT_EQ(Word(u"a")->MakeEdgePath(1), nullptr);

    CPositionPath caret(word.get(), 1);
    EXPECT_TRUE(word->MoveCaret(caret, 2, 0, nullptr));
    EXPECT_EQ(caret.GetIndex(), 2);
    // The next step would reach 3, the outer edge, so the move is refused and the container has to
    // carry the caret on.
    EXPECT_FALSE(word->MoveCaret(caret, 2, 0, nullptr));
    EXPECT_FALSE(word->MoveCaret(caret, 1, 1, nullptr));

    std::unique_ptr<CPositionPath> walk;
    // An empty pointer starts the walk: the first call creates a path at the first inner position
    // and later calls advance it. At the end the call returns false and leaves the path at the
    // last position, here 2, instead of clearing it.
    EXPECT_TRUE(word->NextPosition(walk, nullptr, true, nullptr));
    EXPECT_EQ(walk->GetIndex(), 1);
    EXPECT_TRUE(word->NextPosition(walk, nullptr, true, nullptr));
    EXPECT_FALSE(word->NextPosition(walk, nullptr, true, nullptr));
    EXPECT_EQ(walk->GetIndex(), 2);
}

TEST_F(WordTest, SplittingAndFittingToTheOtherMode) {
    std::unique_ptr<CWord> word = Word(u"abcd");
    // The word keeps what lies before the position and the rest is returned as a new object.
    std::unique_ptr<CDocObject> second = word->SplitAt(CPositionPath(word.get(), 1), nullptr, 3);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Text(*word), u"a");
    EXPECT_EQ(Write(*second), "bcd");
    // After the first split the word is just "a", so position 1 is its end; nothing would be left
    // for a second part, and null comes back.
    EXPECT_EQ(word->SplitAt(CPositionPath(word.get(), 1), nullptr, 3), nullptr);

    // Text-only letters in math go into a text run.
    std::unique_ptr<CWord> mixed = Word(u"a\u00DF\u00DFb", MATH_TEXT_STYLE);
    std::unique_ptr<CDocObject> fitted;
    // The return value says that the content can be brought into math. The output is filled only
    // when another object has to take the word's place.
    EXPECT_TRUE(mixed->FitToMath(nullptr, &fitted, false));
    ASSERT_NE(fitted, nullptr);
    // Three children and not four: the two neighbouring sharp s characters share one text run
    // between the a and the b.
    ASSERT_EQ(fitted->GetChildCount(), 3);
    EXPECT_EQ(fitted->GetChildAt(2)->GetKind(), TEXT);
    EXPECT_EQ(Write(*fitted->GetChildAt(2)), "\\text{\\U{df}\\U{df}}");
    std::unique_ptr<CDocObject> none;
    EXPECT_TRUE(Word(u"ab")->FitToMath(nullptr, &none, false));
    // With nothing to change the output stays null although the call succeeded, so a caller has to
    // test the pointer and not just the result.
    EXPECT_EQ(none, nullptr);
}

// The range runs from position 1 up to position 3, which covers b and c. The result is 0 because
// no edit took place; the outcome has to be fetched from the context, where the piece arrives
// wrapped in a list.
TEST_F(WordTest, CopyingARangeHandsTheCopyOverOwned) {
    std::unique_ptr<CWord> word = Word(u"abcd");
    CCommandMessage copy(63, nullptr);
    CPositionPath start(word.get(), 1);
    CPositionPath end(word.get(), 3);
    CEditContext context;
    EXPECT_EQ(word->HandleRangeCommand(copy, &start, &end, MODE_TEXT, context), 0);
    ASSERT_NE(context.copy, nullptr);
    EXPECT_EQ(context.copy->GetKind(), LIST);
    ASSERT_EQ(context.copy->GetChildCount(), 1);
    EXPECT_EQ(Text(*static_cast<CWord*>(context.copy->GetChildAt(1))), u"bc");
    EXPECT_EQ(Text(*word), u"abcd");
}

TEST_F(WordTest, WritesTheWholeWordOrARange) {
    std::unique_ptr<CWord> word = Word(u"a\u03B1b", MATH_TEXT_STYLE);
    // The space ends the command name; without it the following b would be read as part of it. It
    // is written even when the range stops right after the alpha, as the next check shows.
    EXPECT_EQ(Write(*word), "a\\alpha b");
    const CPositionPath start(word.get(), 1);
    const CPositionPath end(word.get(), 2);
    EXPECT_EQ(Write(*word, &start, &end), "\\alpha ");
    // A missing end position means up to the end of the word.
    EXPECT_EQ(Write(*word, &start, nullptr), "\\alpha b");
}

// The pattern is the object on which FindText is called and the argument is what gets searched.
// The two paths enclose the match: "Ab" in "xAby" lies between positions 1 and 3.
TEST_F(WordTest, FindsAPatternInAWord) {
    std::unique_ptr<CWord> pattern = Word(u"ab");
    std::unique_ptr<CWord> target = Word(u"xAby");
    std::unique_ptr<CPositionPath> start;
    std::unique_ptr<CPositionPath> end;
    EXPECT_EQ(pattern->FindText(*target, 3, 0, nullptr, nullptr, &start, &end), 1);
    ASSERT_NE(start, nullptr);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(start->GetIndex(), 1);
    EXPECT_EQ(end->GetIndex(), 3);
    // With 1 as the third argument upper and lower case must agree, so "ab" no longer matches
    // "Ab".
    EXPECT_EQ(pattern->FindText(*target, 3, 1, nullptr, nullptr, &start, &end), 0);
    CSpecChar plus(u'+', 2, MODE_TEXT);
    EXPECT_EQ(pattern->FindText(plus, 3, 0, nullptr, nullptr, &start, &end), 0);
}

TEST_F(WordTest, MeasuresAndDrawsThroughTheOutputDevice) {
    CTestOutputDevice device;
    CTestFormatState state(device, m_styles, &device);
    std::unique_ptr<CWord> word = Word(u"ab");
    CMeasureResult result;
    CLineSpacingState line;
    word->Measure(0, state, MODE_TEXT, &result, &line, nullptr);
    // The test device gives each glyph a fixed box, so the expected size of the word is the sum of
    // its two glyph boxes, with nothing added between them.
    const CBox expected = CTestOutputDevice::GlyphBox(state.GetCurrentFont(), u'a') +
                          CTestOutputDevice::GlyphBox(state.GetCurrentFont(), u'b');
    EXPECT_EQ(word->GetCachedBox(&device), expected);
    EXPECT_EQ(result.box, expected);
    EXPECT_TRUE(line.changed);

    // Measured again in the same style: only the width is counted.
    line.changed = false;
    word->Measure(0, state, MODE_TEXT, &result, &line, nullptr);
    // After two measurings this is one word width, not two.
    EXPECT_EQ(line.widthBefore, expected.width);

    DevicePoint position{100, 50};
    int32_t skip = 0;
    int32_t remaining = 0;
    word->Draw(state, position, nullptr, skip, remaining);
    // The word goes to the device as a single run, not letter by letter. The recorded point is the
    // one passed in, while the caller's position has moved on by the word's width, ready for the
    // next object.
    ASSERT_EQ(device.m_draws.size(), 1u);
    EXPECT_EQ(device.m_draws[0].kind, CDrawCall::RUN);
    EXPECT_EQ(device.m_draws[0].text, u"ab");
    EXPECT_EQ(device.m_draws[0].position, (DevicePoint{100, 50}));
    EXPECT_EQ(position.x, 100 + expected.width);

    // Hit testing inside the word answers a position in it.
    int32_t x = CTestOutputDevice::GlyphBox(state.GetCurrentFont(), u'a').width;
    int32_t right = 0;
    std::unique_ptr<CPositionPath> hit = word->HitTest(x, nullptr, state, 0, 0, right, nullptr);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->GetIndex(), 1);
    EXPECT_EQ(right, x);
    // The way back from position to offset gives the same x, so a click and the caret drawn for it
    // agree.
    EXPECT_EQ(word->GetPositionOffset(state, nullptr, hit.get()).x, x);
}

// The request concerns the character after the position, whereas a decoration applies to the one
// before the caret. The stored U+00E9 is taken apart again into its base and its mark, in the same
// slots that a decoration uses: units in 1, their number in 2.
TEST_F(WordTest, PropertiesRequestNamesTheCharacterAndItsAccent) {
    std::unique_ptr<CWord> word = Word(u"x\u00E9");
    const CPositionPath beforeE(word.get(), 1);
    std::unique_ptr<CCommandMessage> request = word->BuildPropertiesMessage(&beforeE, nullptr);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->GetCode(), CMD_CHARACTER_PROPERTIES);
    unsigned count = 0;
    ASSERT_TRUE(request->GetUnsigned(2, count));
    EXPECT_EQ(count, 2u);
    char16_t units[3] = {};
    ASSERT_TRUE(request->GetWideString(1, units, 3));
    EXPECT_EQ(units[0], u'e');
    EXPECT_EQ(units[1], 0x0301);
}

// A computation session whose computations write the engine text of the object they carry in slot 3.
class CRecordingSession : public CScriptedCasSession {
public:
    class CComputationOf : public CComputation {
    public:
        explicit CComputationOf(const CDocObject* object) : m_object(object) {}
        bool IsBuilt() const override { return true; }
        void ClearFirstOutputOption() override {}
        // Writes the kind name of the object in place of a real command, which is enough to show
        // which object arrived. Without an object the command is empty and the result is false.
        bool WriteCommand(unsigned&, CByteBuffer& command) override {
            command.Assign(m_object ? m_object->GetKindName().GetString() : "");
            return m_object != nullptr;
        }

    private:
        // Not owned: the object in the message has to live at least until the command has been
        // written.
        const CDocObject* m_object;
    };

    // Notes the code and the operation from slot 4 in the session, where the test can still read
    // them after the computation is gone, and passes on the object from slot 3.
    std::unique_ptr<CComputation> NewComputation(const CCommandMessage& message) override {
        unsigned operation = 0;
        message.GetUnsigned(4, operation);
        m_operation = operation;
        m_code = message.GetCode();
        CDocObject* object = nullptr;
        message.GetPointer(3, object);
        return std::make_unique<CComputationOf>(object);
    }

    unsigned m_operation = 0;
    int m_code = 0;
};

TEST_F(WordTest, EngineTextComesFromAComputationOfACopy) {
    CCharString text("old");
    std::unique_ptr<CWord> word = Word(u"x");
    // Without a session there is nothing to compute with, and the text is emptied so that the old
    // value cannot pass for a result.
    ObjectToEngineText(nullptr, text, *word, nullptr);
    EXPECT_TRUE(text.IsEmpty());

    CRecordingSession session;
    ObjectToEngineText(&session, text, *word, nullptr);
    // The recording computation answers with the kind name, so this proves that a word was handed
    // over in slot 3.
    EXPECT_STREQ(text.GetString(), "WORD");
    EXPECT_EQ(session.m_code, CMD_ENGINE_TEXT);
    EXPECT_EQ(session.m_operation, 20168u);
}

// Inserts by selector: 8 in slot 0 stands for a special character, the same value that CSpecChar
// enters when it fills a message, and the character itself follows in slot 1 with its count in
// slot 2.
CCommandMessage TypedSpecial(char16_t c) {
    CCommandMessage message(CMD_INSERT_OBJECT, nullptr);
    message.SetPair(0, CValuePair(8, 1));
    message.SetWideString(1, &c, 1);
    message.SetUnsigned(2, 1);
    return message;
}

// Here the character sits directly in the pair, as in Typed, but with 13 as the second value.
CCommandMessage TypedCharacter(char16_t c) {
    CCommandMessage message(CMD_INSERT_OBJECT, nullptr);
    message.SetPair(0, CValuePair(c, 13));
    return message;
}

using SpecCharTest = MarkupFixture;

TEST_F(SpecCharTest, StraightQuotesBecomeTypographicPunctuation) {
    const struct {
        char16_t given;
        char16_t stored;
    } cases[] = {{0x0022, 0x201D}, {0x0027, 0x2019}, {0x0060, 0x2018}};
    for (const auto& c : cases) {
        const CSpecChar quote(c.given, 2, MODE_TEXT);
        EXPECT_EQ(quote.GetChar(), c.stored);
        // The constructor was given class 2; converting the quote also replaced the class with 6,
        // so a caller cannot rely on getting back the class it passed.
        EXPECT_EQ(quote.GetMathClass(), 6);
        // A copy keeps what it holds.
        const CSpecChar copy(quote, nullptr);
        EXPECT_EQ(copy.GetChar(), c.stored);
    }
    // An ideograph's class 8 is stored as ordinary.
    EXPECT_EQ(CSpecChar(0x4E00, 8, MODE_TEXT).GetMathClass(), 0);
}

// One dash object passes through all its stages: a hyphen, then an en dash U+2013, then an em dash
// U+2014. A further hyphen finds nothing to join with and is left to the container, which must
// make a new object.
TEST_F(SpecCharTest, TypingNextToItJoinsDashesAndQuotes) {
    CSpecChar dash(u'-', 2, MODE_TEXT);
    CCommandMessage hyphen = TypedSpecial(u'-');
    CEditContext context;
    EXPECT_EQ(dash.HandleCommand(hyphen, 2, nullptr, MODE_TEXT, context), EDIT_HANDLED);
    EXPECT_EQ(dash.GetChar(), 0x2013);
    EXPECT_EQ(dash.HandleCommand(hyphen, 2, nullptr, MODE_TEXT, context), EDIT_HANDLED);
    EXPECT_EQ(dash.GetChar(), 0x2014);
    EXPECT_EQ(dash.HandleCommand(hyphen, 2, nullptr, MODE_TEXT, context), 0);
    // Still 1 after two joined hyphens, so it serves as a mark that something changed and not as a
    // count of changes.
    EXPECT_EQ(context.changed, 1);

    const struct {
        char16_t existing;
        char16_t typed;
        char16_t result;
    } pairs[] = {{u'!', 0x60, 0xA1}, {u'?', 0x60, 0xBF}, {0x60, 0x60, 0x201C}, {0x27, 0x27, 0x201D}};
    // The constructor has already turned the grave accents and straight quotes into typographic
    // ones, so joining compares the stored form with the raw typed character: U+2018 plus a typed
    // 0x60 gives U+201C.
    for (const auto& p : pairs) {
        CSpecChar existing(p.existing, 6, MODE_TEXT);
        CCommandMessage typed = TypedCharacter(p.typed);
        EXPECT_EQ(existing.HandleCommand(typed, 2, nullptr, MODE_TEXT, context), EDIT_HANDLED)
            << static_cast<int>(p.existing);
        EXPECT_EQ(existing.GetChar(), p.result);
    }

    // In math only an opening quote combines; pending input of another kind refuses.
    CSpecChar minus(u'-', 2, MATH_TEXT_STYLE);
    EXPECT_EQ(minus.HandleCommand(hyphen, 2, nullptr, MATH_TEXT_STYLE, context), 0);
    CSpecChar quote(0x60, 6, MODE_TEXT);
    CCommandMessage grave = TypedCharacter(0x60);
    CEditContext pending;
    pending.pendingFlags = PENDING_MATH;
    // The refusal leaves the quote single, which is why the same object can still combine once the
    // pending input is text.
    EXPECT_EQ(quote.HandleCommand(grave, 2, nullptr, MODE_TEXT, pending), 0);
    pending.pendingFlags = PENDING_TEXT;
    EXPECT_EQ(quote.HandleCommand(grave, 2, nullptr, MODE_TEXT, pending), EDIT_HANDLED);
}

TEST_F(SpecCharTest, MinusInMathIsMeasuredAndDrawnAsTheMinusSignAndWrittenAsAHyphen) {
    CTestOutputDevice device;
    CTestFormatState state(device, m_styles, &device);
    CSpecChar minus(u'-', 2, MATH_TEXT_STYLE);
    CMeasureResult result;
    // The neighbours' classes have to be set before measuring, since the space around an operator
    // depends on them.
    result.prevClass = ATOM_ORD;
    result.nextClass = ATOM_ORD;
    minus.Measure(0, state, MATH_TEXT_STYLE, &result, nullptr, nullptr);
    // Only what is shown is the minus sign: the stored character stays.
    EXPECT_EQ(minus.GetChar(), u'-');
    EXPECT_EQ(Write(minus), "-");

    // A binary operator between two ordinary atoms in text style has a medium space on each side.
    int32_t before = 0;
    int32_t after = 0;
    ComputeAtomSpacing(ATOM_ORD, ATOM_BIN, ATOM_ORD, before, after, MATH_TEXT_STYLE, state);
    EXPECT_GT(before, 0);
    const CBox glyph = CTestOutputDevice::GlyphBox(state.GetCurrentFont(), 0x2212);
    // The cached width includes the space on both sides and not the glyph alone.
    EXPECT_EQ(minus.GetCachedWidth(&device), glyph.width + before + after);
    // Measuring leaves its own class behind as the previous one, so that the next atom in the row
    // can work out its spacing.
    EXPECT_EQ(result.prevClass, ATOM_BIN);

    DevicePoint position{1000, 0};
    int32_t skip = 0;
    int32_t remaining = 0;
    minus.Draw(state, position, nullptr, skip, remaining);
    ASSERT_EQ(device.m_draws.size(), 1u);
    EXPECT_EQ(device.m_draws[0].kind, CDrawCall::UNITS);
    EXPECT_EQ(device.m_draws[0].text, u"\u2212");
    // Drawing starts after the leading space, while the position advances by the whole cached
    // width, including both spaces.
    EXPECT_EQ(device.m_draws[0].position.x, 1000 + before);
    EXPECT_EQ(position.x, 1000 + glyph.width + before + after);

    // Measured in text it is a hyphen again.
    minus.Measure(0, state, MODE_TEXT, &result, nullptr, nullptr);
    EXPECT_EQ(minus.ShownUnits(MODE_TEXT), u"-");
    // In script style no space is added.
    minus.Measure(0, state, MakeMode(STYLE_SCRIPT, MODE_MATH), &result, nullptr, nullptr);
    EXPECT_EQ(minus.GetCachedWidth(&device), CTestOutputDevice::GlyphBox(state.GetCurrentFont(), 0x2212).width);
}

TEST_F(SpecCharTest, WhatIsWrittenDoesNotDependOnLayout) {
    CTestOutputDevice device;
    CTestFormatState state(device, m_styles, &device);
    const struct {
        char16_t c;
        uint16_t mode;
        const char* written;
    } cases[] = {
        // A minus sign in text keeps its code; an en dash in math is shown as a minus sign and written as one.
        {0x2212, MODE_TEXT, "\\U{2212}"}, {0x2013, MATH_TEXT_STYLE, "-"}, {0x2014, MATH_TEXT_STYLE, "-"},
        {0x2013, MODE_TEXT, "--"},        {0x2019, MATH_TEXT_STYLE, "'"}, {u'(', MATH_TEXT_STYLE, "("},
    };
    for (const auto& c : cases) {
        CSpecChar special(c.c, 2, c.mode);
        EXPECT_EQ(Write(special), c.written) << static_cast<unsigned>(c.c);
        CMeasureResult result;
        special.Measure(0, state, c.mode, &result, nullptr, nullptr);
        // Measuring chooses the shown glyph, so writing is repeated after it: neither the markup
        // nor the stored character may pick up what is displayed.
        EXPECT_EQ(Write(special), c.written) << static_cast<unsigned>(c.c);
        EXPECT_EQ(special.GetChar(), c.c);
    }
}

TEST_F(SpecCharTest, DecorationBringsMarksOrAReplacement) {
    CSpecChar star(u'*', 2, MODE_TEXT);
    CCommandMessage message(CMD_DECORATE, nullptr);
    message.SetPair(0, CValuePair(0, 0));
    const char16_t acute[] = {0, 0x0301};
    message.SetWideString(1, acute, 2);
    message.SetUnsigned(2, 2);
    CEditContext context;
    EXPECT_EQ(star.HandleCommand(message, 2, nullptr, MODE_TEXT, context), EDIT_HANDLED);
    // Unlike the e in a word, an asterisk has no precomposed form with an acute, so base and mark
    // stay two units.
    EXPECT_EQ(star.GetUnits(), std::u16string(u"*\u0301"));
    const char16_t replacement[] = {u'+'};
    message.SetWideString(1, replacement, 1);
    message.SetUnsigned(2, 1);
    EXPECT_EQ(star.HandleCommand(message, 2, nullptr, MODE_TEXT, context), EDIT_HANDLED);
    // A replacement takes the place of the base and its marks together; the acute does not carry
    // over to the plus.
    EXPECT_EQ(star.GetUnits(), u"+");
    EXPECT_EQ(star.HandleCommand(message, 0, nullptr, MODE_TEXT, context), 0);
}

TEST_F(SpecCharTest, WritesMarksAsAccentCommandsAroundTheBase) {
    const char16_t units[] = {u'o', 0x0308};
    CSpecChar umlaut(units, 2, 0, MODE_TEXT);
    // The mark is written as a command around its base, although in the stored units it comes
    // after it.
    EXPECT_EQ(Write(umlaut), "\\\"{o}");
    CSpecChar dash(0x2013, 0, MODE_TEXT);
    EXPECT_EQ(Write(dash), "--");
    // 57506 lies in Unicode's private use area; it has to be written as an ordinary parenthesis,
    // since the code means nothing outside the program.
    CSpecChar paren(57506, 4, MATH_TEXT_STYLE);
    EXPECT_EQ(Write(paren), "(");
}

// A content mode of 0 means that the character may stand in both text and math. Every object is
// built in text mode, so the answers depend on the character and not on where it stands: an arrow
// reports math, and an inverted question mark reports text.
TEST_F(SpecCharTest, ModesAndEdgesOfCharacters) {
    const struct {
        char16_t c;
        int mode;
    } modes[] = {{u'+', 0},           {0x2013, 0},       {0xBF, MODE_TEXT},
                 {0x201E, MODE_TEXT}, {0xB1, MODE_MATH}, {0x2192, MODE_MATH},
                 {0x22C5, MODE_MATH}, {0x4E00, 0},       {u'!', 0}};
    for (const auto& m : modes) {
        CSpecChar c(m.c, 0, MODE_TEXT);
        EXPECT_EQ(c.GetContentMode(), m.mode) << static_cast<int>(m.c);
        // Fitting fails just for characters bound to the opposite mode; those with 0 pass both
        // checks.
        EXPECT_EQ(c.FitToMath(nullptr, nullptr, false), m.mode != MODE_TEXT) << static_cast<int>(m.c);
        EXPECT_EQ(c.FitToText(nullptr, nullptr, false), m.mode != MODE_MATH) << static_cast<int>(m.c);
    }
    // An opening bracket answers 1 and a closing one -1.
    EXPECT_EQ(CSpecChar(u'(', 4, MODE_TEXT).GetBracketAtEdge(nullptr, 1), 1);
    EXPECT_EQ(CSpecChar(57511, 5, MODE_TEXT).GetBracketAtEdge(nullptr, 1), -1);
    EXPECT_TRUE(CSpecChar(u';', 6, MODE_TEXT).IsSeparatorAtEdge(nullptr, 1));
    EXPECT_TRUE(CSpecChar(u'.', 6, MODE_TEXT).IsWord(1, 0));
    EXPECT_FALSE(CSpecChar(u'.', 6, MODE_TEXT).IsWord(2, 0));
    EXPECT_TRUE(CSpecChar(u'-', 2, MODE_TEXT).IsWord(1, 1));
    EXPECT_FALSE(CSpecChar(u'-', 2, MODE_TEXT).IsWord(1, 0));
    EXPECT_FALSE(CSpecChar(u'=', 3, MODE_TEXT).IsMathAtEdge(nullptr, 2, 0));
    EXPECT_TRUE(CSpecChar(u'=', 3, MODE_TEXT).IsMathAtEdge(nullptr, 1, 0));
    EXPECT_EQ(CSpecChar(u'=', 3, MODE_TEXT).GetAtomClass(0), 3);
}

TEST_F(SpecCharTest, PlainTextSearchAndRequests) {
    CByteBuffer buffer;
    CPlainTextWalk walk;
    EXPECT_TRUE(CSpecChar(0x2019, 6, MODE_TEXT).AppendPlainText(buffer, walk, nullptr, nullptr));
    EXPECT_TRUE(CSpecChar(u'.', 6, MODE_TEXT).AppendPlainText(buffer, walk, nullptr, nullptr));
    // Plain text has two bytes per character, high byte first, and the typographic apostrophe is
    // turned back into a straight one. The length 4 is given because the expected bytes contain
    // zeros.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength()),
              std::string("\0'\0.", 4));
    EXPECT_EQ(walk.m_fullStop, 1);
    const char16_t marked[] = {u'a', 0x0301};
    // A character that carries a mark is refused as plain text.
    EXPECT_FALSE(CSpecChar(marked, 2, 0, MODE_TEXT).AppendPlainText(buffer, walk, nullptr, nullptr));

    CSpecChar minus(0x2212, 2, MATH_TEXT_STYLE);
    CSpecChar hyphen(u'-', 2, MODE_TEXT);
    // The typed hyphen also finds the minus sign U+2212, although their codes differ. The caller
    // here does not ask for the positions and passes null for them.
    EXPECT_EQ(hyphen.FindText(minus, 0, 0, nullptr, nullptr, nullptr, nullptr), 2);
    EXPECT_EQ(
        hyphen.FindText(*std::make_unique<CSpecChar>(u'+', 2, MODE_TEXT), 0, 0, nullptr, nullptr, nullptr, nullptr), 0);

    CCommandMessage empty(CMD_MODIFY_OBJECT, nullptr);
    EXPECT_TRUE(hyphen.FillMessageValues(empty));
    unsigned value = 0;
    EXPECT_TRUE(empty.GetUnsigned(0, value));
    EXPECT_EQ(value, 8u);
    // The first call filled the empty slots, so the second has nothing left to enter and reports
    // false.
    EXPECT_FALSE(hyphen.FillMessageValues(empty));

    std::unique_ptr<CCommandMessage> request = hyphen.BuildPropertiesMessage(nullptr, nullptr);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->GetCode(), CMD_CHARACTER_PROPERTIES);
    EXPECT_TRUE(request->GetUnsigned(2, value));
    // Without a mark the request holds the base character alone, hence a count of 1.
    EXPECT_EQ(value, 1u);
}

// The line-breaking lists that layout hands over keep an ideographic comma from starting a line and an opening
// bracket from ending one; without lists every ideograph may stand at either end.
TEST(SpecCharLineBreaks, TheListsHoldPunctuationAwayFromTheLineEnds) {
    CResourceModule module;
    CByteBuffer noStart;
    // The character is stored low byte first, 01 before 30. The length is given explicitly instead
    // of being taken from a terminator.
    noStart.Append("\x01\x30\xFF\xFF", 4); // 3001
    module.SetData(CResourceModule::TYPE_RCDATA, RCDATA_NO_LINE_START_CHARS, noStart);
    CByteBuffer noEnd;
    noEnd.Append("\x08\x30\xFF\xFF", 4); // 3008
    module.SetData(CResourceModule::TYPE_RCDATA, RCDATA_NO_LINE_END_CHARS, noEnd);
    // Built after both lists have been placed in the module, from which it takes them.
    const CLineBreakChars chars(module);
    CSpecChar comma(0x3001, 8, MODE_TEXT);
    CSpecChar opening(0x3008, 8, MODE_TEXT);
    CSpecChar ideograph(0x4E00, 8, MODE_TEXT);
    EXPECT_FALSE(comma.IsSpaceOrDisplay(MODE_TEXT, &chars));
    // The same comma without lists counts as an ordinary ideograph, so the refusal above comes
    // from the list and not from the character.
    EXPECT_TRUE(comma.IsSpaceOrDisplay(MODE_TEXT, nullptr));
    EXPECT_TRUE(ideograph.IsSpaceOrDisplay(MODE_TEXT, &chars));
    EXPECT_EQ(opening.GetPenaltyBefore(&chars), PENALTY_NO_BREAK);
    EXPECT_EQ(opening.GetPenaltyBefore(nullptr), 0);
    EXPECT_EQ(ideograph.GetPenaltyBefore(&chars), 0);
}

} // namespace
