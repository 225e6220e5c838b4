/*
 * Sends editing commands to fractions, radicals, fences, scripts and multi-line script stacks, and
 * checks the answer flags, the caret path and the markup written back. Most tests parse markup
 * into m_paragraph, build a two-level path into one list of the structure, send a message, and
 * then inspect the structure, the path and the shared m_context. A structure can answer in three
 * ways: by editing itself and the given path in place, by handing out a replacement or a new path
 * through the context, or with 0 when the command is not its to handle. Further tests cover layout
 * offsets, drawing, and the order in which the caret walks through the lists.
 */
#include "document/math/fence.h"
#include "document/math/fraction.h"
#include "document/math/multi_script.h"
#include "document/math/radical.h"
#include "document/math/script.h"
#include "document/math/structure_fixture.h"
#include "document/math/tabular_fixture.h"
#include "document/objects/edit_context.h"
#include "document/objects/edit_session.h"
#include "document/objects/measure_result.h"
#include "document/objects/object_factory.h"
#include "document/objects/position_path.h"
#include "document/objects/spec_char.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/delimiter_glyphs.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// The aliases further down (StructureCaretTest, StructureMoveTest, StructureWalkTest) name this
// same class, so a change here reaches those suites as well.
class StructureEditingTest : public StructureFixture {
protected:
    // In these calls mode 3 goes with a path leading into the object; 1 and 2 go without one and
    // put the caret before or after the whole object. The message is local and carries no
    // operands, so tests that set operands or read values back call HandleCommand themselves.
    int Send(CDocObject& object, int code, int mode, CPositionPath* path = nullptr) {
        CCommandMessage message(code, nullptr);
        return object.HandleCommand(message, mode, path, MATH, m_context);
    }
    // The path {object, index} with {list, caret} under it.
    static std::unique_ptr<CPositionPath> PathIn(CDocObject& object, int index, int caret) {
        // Children count from 1, carets from 0: in a list of three children, caret 0 stands before
        // the first and 3 after the last. The path takes plain pointers, and several tests point
        // it at structures on the stack, so the object has to outlive the path.
        auto path = std::make_unique<CPositionPath>(&object, index);
        path->SetDeeper(std::make_unique<CPositionPath>(object.GetChild(index), caret));
        return path;
    }
    // The replacement handed out with answer 32 and where its caret stands.
    void ExpectReplacedBy(CDocObject* list, int caret) {
        // A failed ASSERT leaves only this helper, and the calling test runs on. Such assertions
        // also require the function to return void.
        ASSERT_NE(m_context.replacement, nullptr);
        // Identity is compared, not content: the structure must give up the very list it held,
        // which from then on belongs to the context.
        EXPECT_EQ(m_context.replacement.get(), list);
        ASSERT_NE(m_context.outPath, nullptr);
        EXPECT_EQ(m_context.outPath->GetObject(), list);
        EXPECT_EQ(m_context.outPath->GetIndex(), caret);
        EXPECT_NE(m_context.changed, 0);
    }

    // Each test starts with a fresh context because gtest builds a new fixture for it, but within
    // a test the results of earlier commands stay. Assign a new CEditContext before checking a
    // second replacement or change.
    CEditContext m_context;
};

TEST_F(StructureEditingTest, BackspaceAfterAFractionWithEmptyDenominatorLeavesItsNumerator) {
    CFraction* fraction = ReadFirst<CFraction>("\\frac{a+b}{}");
    ASSERT_NE(fraction, nullptr);
    // Fetched before the command, since the fraction hands this list over and can't be asked for
    // it afterwards. The pointer stays good for as long as m_context.replacement holds the list.
    CDocObject* num = fraction->GetChild(1);
    ASSERT_EQ(num->GetChildCount(), 3);
    EXPECT_EQ(Send(*fraction, CMD_DELETE_LEFT, 2), EDIT_REPLACE_ME);
    // Caret 3 is the end of the three children a, + and b, which is where a caret that stood after
    // the fraction belongs.
    ExpectReplacedBy(num, 3);

    // Delete at the start puts the caret before the content; a filled denominator keeps the fraction.
    CFraction* forward = ReadFirst<CFraction>("\\frac{a}{}");
    ASSERT_NE(forward, nullptr);
    // Resetting also destroys the first numerator, which the context owned, so num must not be
    // used below this line.
    m_context = CEditContext();
    CDocObject* forwardNum = forward->GetChild(1);
    EXPECT_EQ(Send(*forward, CMD_DELETE_RIGHT, 1), EDIT_REPLACE_ME);
    ExpectReplacedBy(forwardNum, 0);
    CFraction* full = ReadFirst<CFraction>("\\frac{a}{b}");
    ASSERT_NE(full, nullptr);
    // With both lists filled neither delete key may dissolve the fraction; 0 leaves the command to
    // the caller.
    EXPECT_EQ(Send(*full, CMD_DELETE_LEFT, 2), 0);
    EXPECT_EQ(Send(*full, CMD_DELETE_RIGHT, 2), 0);
}

TEST_F(StructureEditingTest, BackspaceAfterARadicalLeavesItsRadicand) {
    CRadical* radical = ReadFirst<CRadical>("\\root{3}\\of{x+1}");
    ASSERT_NE(radical, nullptr);
    // Slot 1 is the radicand and slot 2 the index, although the markup names the index first. Only
    // the radicand survives as the replacement; the index 3 is not part of it.
    CDocObject* radicand = radical->GetChild(1);
    EXPECT_EQ(Send(*radical, CMD_DELETE_LEFT, 2), EDIT_REPLACE_ME);
    ExpectReplacedBy(radicand, 3);

    // Deleting inside the empty index removes it and puts the caret at the start of the radicand.
    CRadical indexed(MATH, true);
    // The constructor's true gives this radical an index list, which starts out empty, and the
    // path puts the caret inside it.
    auto path = PathIn(indexed, 2, 0);
    // Here the radical stays and the path passed in is rewritten from {2, 0} to {1, 0}; no
    // replacement is involved.
    EXPECT_EQ(Send(indexed, CMD_DELETE_LEFT, 3, path.get()), EDIT_HANDLED | EDIT_CARET_BEFORE);
    EXPECT_EQ(indexed.GetRootIndexList(), nullptr);
    EXPECT_EQ(path->GetIndex(), 1);
    ASSERT_NE(path->GetDeeper(), nullptr);
    EXPECT_EQ(path->GetDeeper()->GetObject(), indexed.GetChild(1));
    EXPECT_EQ(path->GetDeeper()->GetIndex(), 0);
    // The markup falls back from \root to \sqrt once the index list is gone.
    EXPECT_EQ(Write(indexed), "\\sqrt{}");
}

TEST_F(StructureEditingTest, BackspaceIntoAFenceLeavesItsBodyWithTheCaretAtTheEnd) {
    CFence* fence = ReadFirst<CFence>("\\left( x+y\\right) ");
    ASSERT_NE(fence, nullptr);
    CDocObject* body = fence->GetChild(1);
    EXPECT_EQ(Send(*fence, CMD_DELETE_LEFT, 2), EDIT_REPLACE_ME);
    ExpectReplacedBy(body, 3);

    // From inside, at the start of the body: the caret stays at the start.
    CFence* inner = ReadFirst<CFence>("\\left[ a\\right] ");
    ASSERT_NE(inner, nullptr);
    // Without the reset, the checks on the second fence could be met by what the first one left in
    // the context.
    m_context = CEditContext();
    CDocObject* innerBody = inner->GetChild(1);
    auto path = PathIn(*inner, 1, 0);
    // The answer is the same as for a caret after the fence, but the caret now follows the path: 0
    // at the start of the body rather than its end.
    EXPECT_EQ(Send(*inner, CMD_DELETE_LEFT, 3, path.get()), EDIT_REPLACE_ME);
    ExpectReplacedBy(innerBody, 0);
    // Delete-right before a fence is not the fence's to take apart, nor is an empty fence.
    CFence empty(MATH, GLYPH_LEFT_PAREN, GLYPH_RIGHT_PAREN);
    EXPECT_EQ(Send(empty, CMD_DELETE_LEFT, 2), 0);
}

TEST_F(StructureEditingTest, DeletingInAnEmptyScriptListMovesToTheOtherList) {
    CScript* script = ReadFirst<CScript>("_{i}^{}");
    ASSERT_NE(script, nullptr);
    // A script's slots are fixed: 1 is the superscript and 2 the subscript, even when one of them
    // is absent. The path therefore starts in the empty superscript.
    auto path = PathIn(*script, 1, 0);
    EXPECT_EQ(Send(*script, CMD_DELETE_LEFT, 3, path.get()), EDIT_HANDLED | EDIT_CARET_BEFORE);
    EXPECT_EQ(script->GetSuperscriptList(), nullptr);
    // Removing the superscript does not renumber the subscript, so the caret's new index is 2 and
    // not 1.
    EXPECT_EQ(path->GetIndex(), 2);
    EXPECT_EQ(path->GetDeeper()->GetObject(), script->GetSubscriptList());
    EXPECT_EQ(Write(*m_paragraph), "_{i}");
    // The last list, empty: the script asks its list to delete it.
    CScript lone(MATH, true);
    // A script built with true has only its subscript, hence slot 2.
    auto lonePath = PathIn(lone, 2, 0);
    EXPECT_EQ(Send(lone, CMD_DELETE_RIGHT, 3, lonePath.get()), 0);
}

TEST_F(StructureEditingTest, PrimeTypedInMathBecomesASuperscript) {
    // The character road and the special-character selector alike.
    CCommandMessage typed(CMD_INSERT_OBJECT, nullptr);
    // 39 is the apostrophe's character code, carried directly in the pair's first value.
    typed.SetPair(0, {39, 0});
    CCommandMessage selected(CMD_INSERT_OBJECT, nullptr);
    selected.SetPair(0, {SELECT_SPECCHAR, 1});
    const char16_t apostrophe = 39;
    // The string is passed with its length of 1, since a single char16_t has no terminator to stop
    // at.
    selected.SetWideString(1, &apostrophe, 1);
    selected.SetUnsigned(2, 1);
    for (CCommandMessage* message : {&typed, &selected}) {
        std::unique_ptr<CPositionPath> caret;
        bool forced = false;
        std::unique_ptr<CDocObject> object =
            CreateObjectFromMessage(*message, MATH, caret, nullptr, nullptr, 0, forced);
        auto* script = dynamic_cast<CScript*>(object.get());
        ASSERT_NE(script, nullptr);
        EXPECT_EQ(caret, nullptr);
        EXPECT_EQ(script->GetSubscriptList(), nullptr);
        CObjectList* super = script->GetSuperscriptList();
        ASSERT_NE(super, nullptr);
        ASSERT_EQ(super->GetChildCount(), 1);
        auto* prime = dynamic_cast<CSpecChar*>(super->GetChild(1));
        ASSERT_NE(prime, nullptr);
        // 8242 is 0x2032, the prime character, so the typed 39 was exchanged and not merely
        // raised.
        EXPECT_EQ(prime->GetChar(), 8242);
    }
    // In text the apostrophe stays a character.
    std::unique_ptr<CPositionPath> caret;
    bool forced = false;
    // The message is the one used above; only the mode differs, and that alone decides between a
    // script and a word.
    std::unique_ptr<CDocObject> word = CreateObjectFromMessage(typed, MODE_TEXT, caret, nullptr, nullptr, 0, forced);
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->GetKind(), WORD);
}

TEST_F(StructureEditingTest, ApostropheAtTheEndOfAScriptAddsAPrimeToItsSuperscript) {
    CScript* script = ReadFirst<CScript>("_{i}");
    ASSERT_NE(script, nullptr);
    CCommandMessage typed(CMD_INSERT_OBJECT, nullptr);
    typed.SetPair(0, {39, 0});
    // The first apostrophe has to create the superscript list, as _{i} has none; the second joins
    // it, giving two children in one list and not a second script.
    EXPECT_EQ(script->HandleCommand(typed, 2, nullptr, MATH, m_context), EDIT_HANDLED);
    EXPECT_EQ(script->HandleCommand(typed, 2, nullptr, MATH, m_context), EDIT_HANDLED);
    ASSERT_NE(script->GetSuperscriptList(), nullptr);
    EXPECT_EQ(script->GetSuperscriptList()->GetChildCount(), 2);
    // With the caret before the script the apostrophe is not the script's to take, so it answers 0
    // and the superscript keeps its two primes.
    EXPECT_EQ(script->HandleCommand(typed, 1, nullptr, MATH, m_context), 0);
}

// Typed key by key at the caret as the editor types: in math an apostrophe after a letter, a digit, a bracket or a
// script is that base's prime, never a letter of its word; in text it stays in the word.
TEST_F(StructureEditingTest, ApostropheTypedInMathPrimesWhatStandsBeforeIt) {
    // The caret string lists a kind and an index for each level, from the paragraph down.
    // PARA:1,MATH:1,WORD:1 in $xy$ stands after x inside the word, so the prime must split that
    // word into x, script and y. The rows with PENDING_MATH start in plain text, and their first
    // key opens the math run.
    const struct {
        const char* body;
        const char* caret;
        unsigned pending;
        const char16_t* keys;
        const char* written;
    } cases[] = {
        {"a", "PARA:1", PENDING_MATH, u"y'=y", "a$y^{'}=y$"},
        {"a", "PARA:1", PENDING_MATH, u"y''=y", "a$y^{''}=y$"},
        {"$f(x)=y$", "PARA:1,MATH:1", 0, u"'", "$f^{'}(x)=y$"},
        {"$xy$", "PARA:1,MATH:1,WORD:1", 0, u"'", "$x^{'}y$"},
        {"$(x+1)=2$", "PARA:1,MATH:5", 0, u"'", "$(x+1)^{'}=2$"},
        {"$y_{1}=2$", "PARA:1,MATH:2", 0, u"'", "$y_{1}^{'}=2$"},
        {"dont", "PARA:1,WORD:3", 0, u"'", "don't"},
    };
    for (const auto& c : cases) {
        // A new session for each row keeps pending flags and caret from leaking into the next one.
        CEditSession session(Read(c.body), c.caret);
        session.Context().pendingFlags = c.pending;
        // Keys go in one at a time, each starting from the state the last one left. For y''=y the
        // second apostrophe meets the script made by the first and joins it, giving y^{''}.
        for (const char16_t* key = c.keys; *key; ++key) {
            CCommandMessage typed = CEditSession::Typed(*key);
            // Only the handled bit is tested, so an answer that carries further flags also passes.
            EXPECT_NE(session.Send(typed) & EDIT_HANDLED, 0) << c.body;
        }
        EXPECT_EQ(Write(session.Root()), c.written) << c.body;
    }
    // The prime is the character typing makes: the math prime itself.
    CEditSession session(Read("$y=y$"), "PARA:1,MATH:1");
    CCommandMessage typed = CEditSession::Typed(u'\'');
    session.Send(typed);
    CDocObject* math = session.Root().GetChild(1);
    // The four children are y, the new script, = and y, which puts the script at index 2.
    ASSERT_EQ(math->GetChildCount(), 4);
    EXPECT_EQ(math->GetChild(1)->GetKind(), WORD);
    CObjectList* super = math->GetChild(2)->GetSuperscriptList();
    ASSERT_TRUE(super && super->GetChildCount() == 1);
    auto* prime = dynamic_cast<CSpecChar*>(super->GetChild(1));
    ASSERT_NE(prime, nullptr);
    EXPECT_EQ(prime->GetChar(), 0x2032);
}

TEST_F(StructureEditingTest, DecorateChangesTheFractionOnlyWhenItsValuesChange) {
    CFraction* fraction = ReadFirst<CFraction>("\\ABOVE{2pt}{a}{b}");
    ASSERT_NE(fraction, nullptr);
    CCommandMessage same(CMD_DECORATE, nullptr);
    same.SetPair(0, {SELECT_FRACTION, 1});
    // These are the values the fraction already has from \ABOVE{2pt}, so the command counts as
    // handled while the context's changed mark stays 0.
    same.SetUnsigned(1, CFraction::BAR_THICK);
    same.SetUnsigned(2, CFraction::SIZE_STYLE);
    EXPECT_EQ(fraction->HandleCommand(same, 2, nullptr, MATH, m_context), EDIT_HANDLED);
    EXPECT_EQ(m_context.changed, 0);
    EXPECT_EQ(Write(*m_paragraph), "\\ABOVE{2pt}{a}{b}");

    CCommandMessage binomial(CMD_DECORATE, nullptr);
    binomial.SetPair(0, {SELECT_FRACTION, 1});
    binomial.SetUnsigned(1, CFraction::BAR_NONE);
    binomial.SetUnsigned(2, CFraction::SIZE_TEXT);
    // Operands 3 and 4 carry the left and right delimiters. No bar, text size and parentheses
    // together are what the writer turns into \tbinom.
    binomial.SetUnsigned(3, GLYPH_LEFT_PAREN);
    binomial.SetUnsigned(4, GLYPH_RIGHT_PAREN);
    EXPECT_EQ(fraction->HandleCommand(binomial, 2, nullptr, MATH, m_context), EDIT_HANDLED);
    EXPECT_NE(m_context.changed, 0);
    EXPECT_EQ(Write(*m_paragraph), "\\tbinom{a}{b}");

    // The modify request reads the values back.
    CCommandMessage modify(CMD_MODIFY_OBJECT, nullptr);
    // The answer is 0 although the fraction has filled in the message; the result lies in the
    // operands, which is why the message is kept in a variable.
    EXPECT_EQ(fraction->HandleCommand(modify, 2, nullptr, MATH, m_context), 0);
    unsigned values[5] = {};
    for (int n = 0; n < 5; ++n)
        EXPECT_TRUE(modify.GetUnsigned(n, values[n]));
    EXPECT_EQ(values[0], static_cast<unsigned>(SELECT_FRACTION));
    EXPECT_EQ(values[3], GLYPH_LEFT_PAREN);
}

TEST_F(StructureEditingTest, FenceAndRadicalTakeTheirNewVariantFromDecorate) {
    CFence* fence = ReadFirst<CFence>("\\left( x\\right) ");
    ASSERT_NE(fence, nullptr);
    CCommandMessage right(CMD_DECORATE, nullptr);
    right.SetPair(0, {SELECT_FENCE, 1});
    right.SetUnsigned(1, GLYPH_LEFT_PAREN);
    right.SetUnsigned(2, GLYPH_RIGHT_BRACKET);
    EXPECT_EQ(fence->HandleCommand(right, 2, nullptr, MATH, m_context), EDIT_HANDLED);
    EXPECT_EQ(Write(*m_paragraph), "\\left( x\\right] ");
    // Sending the variant the fence now has is answered with 0, unlike the fraction, which answers
    // EDIT_HANDLED to unchanged values.
    EXPECT_EQ(fence->HandleCommand(right, 2, nullptr, MATH, m_context), 0);

    CRadical* radical = ReadFirst<CRadical>("\\sqrt{x}");
    ASSERT_NE(radical, nullptr);
    CCommandMessage index(CMD_DECORATE, nullptr);
    index.SetPair(0, {SELECT_RADICAL, 1});
    index.SetUnsigned(1, 1);
    // Turning on the index creates its list, and EDIT_NEW_PATH tells the caller to take the caret
    // from m_context.outPath, which leads into slot 2.
    EXPECT_EQ(radical->HandleCommand(index, 2, nullptr, MATH, m_context), EDIT_HANDLED | EDIT_NEW_PATH);
    ASSERT_NE(m_context.outPath, nullptr);
    EXPECT_EQ(m_context.outPath->GetIndex(), 2);
    EXPECT_NE(radical->GetRootIndexList(), nullptr);
}

TEST_F(StructureEditingTest, NextFieldMovesBetweenTheListsAndMakesAMissingOne) {
    CFraction* fraction = ReadFirst<CFraction>("\\frac{a}{b}");
    ASSERT_NE(fraction, nullptr);
    // Starts after the a, at the end of the numerator; the next field is entered at its start, so
    // {1, 1} becomes {2, 0}.
    auto path = PathIn(*fraction, 1, 1);
    EXPECT_EQ(Send(*fraction, CMD_NEXT_FIELD, 3, path.get()), EDIT_HANDLED);
    EXPECT_EQ(path->GetIndex(), 2);
    EXPECT_EQ(path->GetDeeper()->GetIndex(), 0);

    // Built with false, the script has only a superscript. Next field makes the subscript in slot
    // 2 and moves the caret there, where a fraction has both lists from the start.
    CScript script(MATH, false);
    auto scriptPath = PathIn(script, 1, 0);
    EXPECT_EQ(Send(script, CMD_NEXT_FIELD, 3, scriptPath.get()), EDIT_HANDLED);
    EXPECT_NE(script.GetSubscriptList(), nullptr);
    EXPECT_EQ(scriptPath->GetIndex(), 2);
}

// What is typed into a structure's list is laid out and drawn: the structure measures itself and the list again.
TEST_F(StructureEditingTest, ACharacterTypedIntoAListIsMeasuredAndDrawn) {
    // Each body leaves exactly one list of its last structure empty, to be filled by a single key.
    for (const char* body : {"\\frac{1}{}", "x^{}", "\\sqrt{}", "\\left(\\right)"}) {
        SCOPED_TRACE(body);
        m_paragraph = Read(body, TEXT_MATH);
        // The last child is taken because x^{} reads as two objects, the x and then its script.
        CDocObject* structure = m_paragraph->GetChild(m_paragraph->GetChildCount());
        ASSERT_NE(structure, nullptr);
        // Measuring before typing leaves boxes computed for the empty list. The second measurement
        // below shows something only because these are there to be replaced.
        Measure(*structure, TEXT_MATH);
        // The structure's empty list.
        int index = 1;
        // Absent and filled lists are passed over. In \frac{1}{} slot 1 holds the 1, so the search
        // ends at 2; in the other bodies it ends at 1.
        while (index < structure->GetChildCount() &&
               (!structure->GetChild(index) || structure->GetChild(index)->GetChildCount() > 0))
            ++index;
        // The loop also ends on the last index without looking at that child, so it may still be
        // null here.
        ASSERT_NE(structure->GetChild(index), nullptr);
        auto path = PathIn(*structure, index, 0);
        CCommandMessage typed(CMD_INSERT_OBJECT, nullptr);
        typed.SetPair(0, CValuePair('n', 0));
        m_context = CEditContext();
        EXPECT_NE(structure->HandleCommand(typed, 3, path.get(), TEXT_MATH, m_context), 0);
        ASSERT_EQ(structure->GetChild(index)->GetChildCount(), 1);
        Measure(*structure, TEXT_MATH);
        bool drawn = false;
        for (const CDrawCall& call : Draw(*structure))
            drawn = drawn || (call.kind == CDrawCall::RUN && call.text == u"n");
        EXPECT_TRUE(drawn);
    }
}

// A line drawn from a change inside a math run (a skip width into the run, the changed width remaining) draws the
// run's objects from the change on, not the run's first ones again.
TEST_F(StructureEditingTest, ALineDrawnFromInsideARunDrawsTheRunFromThere) {
    // The run's four children are x, its script, + and the fraction.
    m_paragraph = Read("$x^2+\\frac{1}{n}$ after", MODE_TEXT);
    CDocObject* run = m_paragraph->GetChild(1);
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(run->GetChildCount(), 4);
    // Only the children are measured. The paragraph's own box is set by hand below, with a width
    // of 10000 chosen for the test.
    for (int i = 1; i <= m_paragraph->GetChildCount(); ++i)
        Measure(*m_paragraph->GetChild(i), MODE_TEXT);
    m_paragraph->GetOrCreateBox(KEY)->SetBox(CBox{1000, 300, 10000}, 1);
    int32_t before = 0;
    // The first three widths add up to the fraction's left edge. The run opens the paragraph, so
    // nothing else has to be added to the skip.
    for (int i = 1; i < 4; ++i)
        before += run->GetChild(i)->GetCachedWidth(KEY);
    const int32_t fraction = run->GetChild(4)->GetCachedWidth(KEY);
    ASSERT_GT(fraction, 0);
    // Clears the record so that the text collected below comes from this one Draw call.
    m_device.m_draws.clear();
    DevicePoint position;
    int32_t skip = before;
    int32_t remaining = fraction;
    m_paragraph->Draw(m_state, position, nullptr, skip, remaining);
    std::u16string drawn;
    for (const CDrawCall& call : m_device.m_draws)
        if (call.kind == CDrawCall::RUN)
            drawn += call.text;
    // Neither 1 nor n occurs in x^2+ or in the word after the run, so finding both shows that the
    // fraction itself was drawn.
    EXPECT_NE(drawn.find(u'1'), std::u16string::npos);
    EXPECT_NE(drawn.find(u'n'), std::u16string::npos);
}

using StructureCaretTest = StructureEditingTest;

TEST_F(StructureCaretTest, FollowingScriptIsTakenOverListByList) {
    // The guard written between the two reads back as nothing: they stand side by side.
    CScript* first = ReadFirst<CScript>("_{a}{}^{b}_{c}");
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(m_paragraph->GetChildCount(), 2);
    CDocObject* second = m_paragraph->GetChild(2);
    std::unique_ptr<CPositionPath> join;
    // The join path reports where the contents met: index 2, the subscript, whose list then holds
    // a and c.
    EXPECT_EQ(first->MergeWith(*second, nullptr, 0, &join), 1);
    // The superscript came over whole; the subscript's content joined the one there.
    ASSERT_NE(first->GetSuperscriptList(), nullptr);
    EXPECT_EQ(first->GetSubscriptList()->GetChildCount(), 2);
    ASSERT_NE(join, nullptr);
    EXPECT_EQ(join->GetIndex(), 2);
    // MergeWith takes over the contents but leaves the second script in the paragraph, so removing
    // it is the caller's step. The pointer second must not be used after this.
    m_paragraph->DeleteChild(2, false, nullptr);
    EXPECT_EQ(Write(*m_paragraph), "_{ac}^{b}");
    // Nothing is taken from an empty script or with the flag.
    CScript empty(MATH, true);
    // The lone script's subscript exists but holds nothing, so there is no content to take and
    // both calls refuse.
    EXPECT_EQ(first->MergeWith(empty, nullptr, 0, nullptr), 0);
    EXPECT_FALSE(first->AbsorbScripts(empty, nullptr));
}

TEST_F(StructureCaretTest, CaretStepsBetweenRadicandAndIndex) {
    CRadical* radical = ReadFirst<CRadical>("\\root{3}\\of{x}");
    ASSERT_NE(radical, nullptr);
    // Starts after the 3, at the end of the index. Stepping on enters the radicand at its start,
    // and stepping back from there returns to {2, 1}: these steps treat the index as standing
    // before the radicand, though its slot number is higher.
    auto path = PathIn(*radical, 2, 1);
    EXPECT_TRUE(radical->StepIntoSibling(*path, 2, 0));
    EXPECT_EQ(path->GetIndex(), 1);
    EXPECT_EQ(path->GetDeeper()->GetIndex(), 0);
    EXPECT_TRUE(radical->StepIntoSibling(*path, 1, 0));
    EXPECT_EQ(path->GetIndex(), 2);
    EXPECT_EQ(path->GetDeeper()->GetIndex(), 1);
    CRadical plain(MATH, false);
    auto plainPath = PathIn(plain, 1, 0);
    // Without an index list there is no sibling to step into.
    EXPECT_FALSE(plain.StepIntoSibling(*plainPath, 1, 0));
}

TEST_F(StructureCaretTest, PositionOffsetsFollowTheLayout) {
    CFraction* fraction = ReadFirst<CFraction>("\\frac{x}{y}");
    ASSERT_NE(fraction, nullptr);
    // Boxes are given as height, depth and width. Setting them by hand makes the expected offsets
    // independent of how x and y would be measured.
    for (int i : {1, 2})
        fraction->GetChild(i)->GetOrCreateBox(KEY)->SetBox({302, 0, 370}, 1);
    CMeasureResult result;
    fraction->Measure(0, m_state, MATH, &result, nullptr, nullptr);
    auto inNum = PathIn(*fraction, 1, 0);
    auto inDenom = PathIn(*fraction, 2, 0);
    // Both lists start two margins in; the numerator's baseline stands at the text shift of 394, the
    // denominator's 345 below the baseline.
    EXPECT_EQ(fraction->GetPositionOffset(m_state, nullptr, inNum.get()), (DevicePoint{240, 394}));
    // With two paths the result is the distance from the first to the second. Both lists are
    // equally wide, so x is 0, and y falls from 394 above the baseline to 345 below it.
    EXPECT_EQ(fraction->GetPositionOffset(m_state, inNum.get(), inDenom.get()), (DevicePoint{0, -(394 + 345)}));
    // With no path at all the offset spans the whole fraction: 240 + 370 + 240 = 850.
    EXPECT_EQ(fraction->GetPositionOffset(m_state, nullptr, nullptr).x, 850);
}

using StructureMoveTest = StructureEditingTest;

TEST_F(StructureMoveTest, UpAndDownCrossBetweenTheListsOfAFractionAndAScript) {
    CFraction* fraction = ReadFirst<CFraction>("\\frac{x}{y}");
    ASSERT_NE(fraction, nullptr);
    fraction->GetChild(1)->GetOrCreateBox(KEY)->SetBox({302, 0, 370}, 1);
    fraction->GetChild(2)->GetOrCreateBox(KEY)->SetBox({302, 144, 370}, 1);
    CMeasureResult result;
    fraction->Measure(0, m_state, MATH, &result, nullptr, nullptr);
    // The context only borrows the state, which belongs to the base fixture and so outlives
    // m_context.
    m_context.pending = &m_state;
    auto path = PathIn(*fraction, 1, 0);
    // Up from the numerator is not the fraction's to handle.
    EXPECT_EQ(Send(*fraction, CMD_MOVE_UP, 3, path.get()), 0);
    // A handled move rewrites the path in place, so the next command starts from the list just
    // entered.
    EXPECT_EQ(Send(*fraction, CMD_MOVE_DOWN, 3, path.get()), EDIT_HANDLED);
    EXPECT_EQ(path->GetIndex(), 2);
    EXPECT_EQ(path->GetDeeper()->GetObject(), fraction->GetChild(2));
    EXPECT_EQ(Send(*fraction, CMD_MOVE_UP, 3, path.get()), EDIT_HANDLED);
    EXPECT_EQ(path->GetIndex(), 1);

    CScript* script = ReadFirst<CScript>("_{i}^{2}");
    ASSERT_NE(script, nullptr);
    auto scriptPath = PathIn(*script, 2, 1);
    // The subscript is slot 2 and the superscript slot 1, so moving up lowers the index.
    EXPECT_EQ(Send(*script, CMD_MOVE_UP, 3, scriptPath.get()), EDIT_HANDLED);
    EXPECT_EQ(scriptPath->GetIndex(), 1);
    CScript lone(MATH, true);
    auto lonePath = PathIn(lone, 2, 0);
    // With no superscript to go to, the script leaves the move to whoever holds it.
    EXPECT_EQ(Send(lone, CMD_MOVE_UP, 3, lonePath.get()), 0);
}

using StructureWalkTest = StructureEditingTest;

// The (index, inner index) of each position a walk through the structure visits, entering from outside.
std::vector<std::pair<int, int>> Walk(CDocObject& object, bool forward) {
    std::vector<std::pair<int, int>> visited;
    // A null path asks for the first position from outside; each call then advances the same path
    // until NextPosition returns false.
    std::unique_ptr<CPositionPath> path;
    // The cap of 20 makes a walk that does not end fail the comparison instead of hanging the
    // test.
    while (object.NextPosition(path, nullptr, forward, nullptr) && visited.size() < 20)
        visited.emplace_back(path->GetIndex(), path->GetDeeper() ? path->GetDeeper()->GetIndex() : -1);
    return visited;
}

TEST_F(StructureWalkTest, PositionsRunThroughTheListsInReadingOrder) {
    using Steps = std::vector<std::pair<int, int>>;
    CFraction* fraction = ReadFirst<CFraction>("\\frac{a}{b}");
    ASSERT_NE(fraction, nullptr);
    EXPECT_EQ(Walk(*fraction, true), (Steps{{1, 0}, {1, 1}, {2, 0}, {2, 1}}));
    // Going backward has to visit exactly the forward positions in reverse, including both ends of
    // each list.
    EXPECT_EQ(Walk(*fraction, false), (Steps{{2, 1}, {2, 0}, {1, 1}, {1, 0}}));
    CScript* script = ReadFirst<CScript>("_{i}");
    ASSERT_NE(script, nullptr);
    // The absent superscript in slot 1 is skipped, so the walk begins at 2.
    EXPECT_EQ(Walk(*script, true), (Steps{{2, 0}, {2, 1}}));
    CRadical* radical = ReadFirst<CRadical>("\\root{3}\\of{x}");
    ASSERT_NE(radical, nullptr);
    // This walk goes by slot number, radicand first, unlike StepIntoSibling, which puts the index
    // before the radicand.
    EXPECT_EQ(Walk(*radical, true), (Steps{{1, 0}, {1, 1}, {2, 0}, {2, 1}}));
    CFence* fence = ReadFirst<CFence>("\\left( x\\right) ");
    ASSERT_NE(fence, nullptr);
    EXPECT_EQ(Walk(*fence, false), (Steps{{1, 1}, {1, 0}}));
}

// Enter in a subscript or superscript list turns it into a stack of lines, which writes its own markup.
class MultiScriptTest : public TabularFixture {
protected:
    static constexpr uint16_t SCRIPT = MakeMode(STYLE_SCRIPT, MODE_MATH);

    // A SUB or SUPER list holding the markup.
    std::unique_ptr<CObjectList> Script(int32_t kind, const std::string& body) {
        auto list = std::make_unique<CObjectList>(kind, SCRIPT);
        // The scanner is given the string's buffer and length, so the body must live until the
        // list has been read.
        CTextScanner scanner(body.data(), static_cast<uint32_t>(body.size()), &m_styles, &m_catalog.Get());
        list->ReadLatex(nullptr, SCRIPT, scanner);
        return list;
    }
    int Split(CObjectList& list, CPositionPath& path) {
        CCommandMessage split(CMD_SPLIT, nullptr);
        return list.HandleCommand(split, 3, &path, SCRIPT, m_context);
    }
    // The stack's markup read into a new stack of the kind and written again.
    std::string ReadBack(int32_t kind, const std::string& markup) {
        CTextScanner scanner(markup.data(), static_cast<uint32_t>(markup.size()), &m_styles, &m_catalog.Get());
        // One token is taken before the stack reads, whereas Script passes its list an untouched
        // scanner.
        scanner.NextToken();
        CMultiScript stack(kind, SCRIPT);
        EXPECT_EQ(stack.ReadLatex(nullptr, SCRIPT, scanner), 0);
        // The markup holds only the cells and no alignment. A stack that was read is therefore
        // centred, while one made by Enter is aligned to the top.
        EXPECT_EQ(stack.GetVerticalAlignment(), CTabularObject::VALIGN_CENTER);
        return Write(stack);
    }

    CEditContext m_context;
};

TEST_F(MultiScriptTest, EnterInAScriptMakesAStackOfTwoLines) {
    const struct {
        int32_t kind;
        int32_t stack;
        const char* markup;
    } cases[] = {
        {SUB, ML_SUB, "\\MLSUB{\\CELL{a}\\CELL{b}}"},
        {SUPER, ML_SUPER, "\\MLSUPER{\\CELL{a}\\CELL{b}}"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CObjectList> script = Script(c.kind, "ab");
        CPositionPath path(script.get(), 1);
        // The inner caret stands between a and b of a single word, so each line receives one
        // letter.
        path.SetDeeper(std::make_unique<CPositionPath>(script->GetChildAt(1), 1));
        EXPECT_EQ(Split(*script, path) & EDIT_HANDLED, EDIT_HANDLED);
        // The stack takes the place of the whole word and is the list's only child.
        ASSERT_EQ(script->GetChildCount(), 1);
        auto* stack = dynamic_cast<CMultiScript*>(script->GetChildAt(1));
        ASSERT_NE(stack, nullptr);
        EXPECT_EQ(stack->GetKind(), c.stack);
        EXPECT_EQ(stack->GetRows(), 2);
        EXPECT_EQ(stack->GetVerticalAlignment(), CTabularObject::VALIGN_TOP);
        // The caret goes to the second line.
        ASSERT_NE(path.GetDeeper(), nullptr);
        EXPECT_EQ(path.GetDeeper()->GetIndex(), 2);
        const std::string written = Write(*script);
        EXPECT_EQ(written, c.markup);
        EXPECT_EQ(ReadBack(c.stack, written), written);
    }
}

TEST_F(MultiScriptTest, EnterInALineAddsALine) {
    std::unique_ptr<CObjectList> script = Script(SUB, "ab");
    CPositionPath path(script.get(), 1);
    path.SetDeeper(std::make_unique<CPositionPath>(script->GetChildAt(1), 1));
    Split(*script, path);
    auto* stack = dynamic_cast<CMultiScript*>(script->GetChildAt(1));
    ASSERT_NE(stack, nullptr);
    CCommandMessage split(CMD_SPLIT, nullptr);
    auto inLine = std::make_unique<CPositionPath>(stack, 1);
    // Puts the caret after a, at the end of the first line. Splitting there leaves a where it is
    // and opens an empty line between a and b.
    inLine->SetDeeper(std::make_unique<CPositionPath>(stack->GetCellContent(1, false), 1));
    EXPECT_EQ(stack->HandleCommand(split, 3, inLine.get(), SCRIPT, m_context), EDIT_HANDLED);
    EXPECT_EQ(stack->GetRows(), 3);
    EXPECT_EQ(inLine->GetIndex(), 2);
    const std::string written = Write(*script);
    EXPECT_EQ(written, "\\MLSUB{\\CELL{a}\\CELL{}\\CELL{b}}");
    EXPECT_EQ(ReadBack(ML_SUB, written), written);
}

TEST_F(MultiScriptTest, EnterInAnotherMathSubListMakesATwoRowMatrix) {
    // A numerator is neither SUB nor SUPER, so the same command yields an ordinary matrix: one
    // column, two rows and the same cells a and b.
    std::unique_ptr<CObjectList> numerator = Script(NUM, "ab");
    CPositionPath path(numerator.get(), 1);
    path.SetDeeper(std::make_unique<CPositionPath>(numerator->GetChildAt(1), 1));
    EXPECT_EQ(Split(*numerator, path) & EDIT_HANDLED, EDIT_HANDLED);
    EXPECT_EQ(Write(*numerator), "\\MATRIX{1,2}{c}\\VR{,,c,,,}{,,,,,}\\HR{,,}\\CELL{a}\\CELL{b}");
}

TEST_F(MultiScriptTest, MaterialAimedAtTheStackItselfIsDropped) {
    // Null contents give a stack of two empty cells, the state the paste must leave untouched.
    CMultiScript stack(ML_SUPER, nullptr, nullptr, SCRIPT);
    CCommandMessage paste(CMD_PASTE, nullptr);
    // Without a path the paste targets the stack and none of its lines. It is still reported as
    // handled, though nothing is inserted.
    EXPECT_EQ(stack.HandleCommand(paste, 2, nullptr, SCRIPT, m_context), EDIT_HANDLED);
    EXPECT_EQ(Write(stack), "\\MLSUPER{\\CELL{}\\CELL{}}");
}

} // namespace
