/*
 * Reads TeX bodies into a CTexParagraphImpl, writes them back and checks the places inside them.
 * The fixture wraps a body in a record for reading and strips the header after writing, so tests
 * compare bare bodies. Marks and line starts are numbers the paragraph hands out; tests place them
 * through texts such as "PARA:3" and read them back the same way, and reading a new body moves
 * them to its start. The last test needs no paragraph: it checks where FindParagraphBreak() cuts
 * plain strings.
 */
#include "../document/objects/round_trip_bodies.h"

#include "document/objects/doc_object_kind.h"
#include "document/objects/input_state.h"
#include "document/objects/space.h"
#include "editing/paragraph_break.h"
#include "editing/tex_paragraph.h"
#include "foundation/byte_buffer.h"
#include "foundation/resource_module.h"
#include "foundation/string_ids.h"
#include "support/built_keyword_catalog.h"
#include "support/fake_app.h"
#include "support/message_fixture.h"
#include "support/recording_owner.h"
#include "support/test_style_table.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The paragraph keeps using the owner, so m_owner is declared before it: members are built in that
// order and destroyed in reverse.
class TexParagraphTest : public MessageFixture {
protected:
    void SetUp() override {
        MessageFixture::SetUp();
        // With the wrapper text and message in place, a body that fell back to them would differ
        // in Write() or turn up in Shown(). The tests below expect neither.
        m_module.SetString(STRING_UNREADABLE_WRAPPER, "\\RAWTEX{%u}{}");
        m_module.SetString(MSG_UNREADABLE_BODY, "kept as raw TeX");
        m_app.m_keywordCatalog = &m_catalog.Get();
        m_owner.m_app = &m_app;
    }

    // The record's body (behind a header) read into the paragraph.
    void Read(const std::string& body) {
        // The three digits give the header's whole length, themselves included: 3 digits and 19
        // characters of tag make 22.
        const std::string header = "022<p type=\"texpara\" >";
        CByteBuffer record((header + body).c_str());
        // The body is given as a place and a length within the record, so reading starts at byte
        // 22, just behind the header.
        m_paragraph.ReadBody(1, &record, static_cast<uint32_t>(header.size()), static_cast<uint32_t>(body.size()),
                             &m_styles);
    }
    // The body written behind a header already in the buffer.
    std::string Write() {
        CByteBuffer buffer("007<p >");
        // Starts as false so that the check below shows WriteBody() setting it.
        bool done = false;
        uint16_t length = 0;
        m_paragraph.WriteBody(done, buffer, 7, length);
        // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void.
        EXPECT_TRUE(done);
        const std::string text(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
        EXPECT_EQ(text.substr(0, 7), "007<p >");
        // The reported length covers the body alone, without the 7 bytes of header that were
        // already in the buffer.
        EXPECT_EQ(length, text.size() - 7);
        return text.substr(7);
    }
    // Children are numbered from 1, so the last one is GetChild(GetChildCount()).
    CObjectList& Root() { return *m_paragraph.GetContentRoot(); }

    CBuiltKeywordCatalog m_catalog;
    CFakeApp m_app;
    CRecordingOwner m_owner;
    CTestStyleTable m_styles;
    CTexParagraphImpl m_paragraph{12, &m_owner};
};

} // namespace

TEST_F(TexParagraphTest, BodiesReadAndWriteBackByteForByte) {
    // One paragraph takes all the bodies in turn, so each pass also checks that nothing of the
    // previous content is left.
    for (const char* body : kRoundTripBodies) {
        Read(body);
        EXPECT_EQ(Write(), body);
        EXPECT_EQ(m_paragraph.GetBodyLength(), std::string(body).size());
        const int count = Root().GetChildCount();
        // Stops before GetChild() is asked for a child of an empty root.
        ASSERT_GT(count, 0);
        const auto* end = dynamic_cast<const CSpace*>(Root().GetChild(count));
        ASSERT_NE(end, nullptr) << body;
        EXPECT_EQ(end->GetSpaceType(), SPACE_PARAGRAPH_FILL);
    }
    EXPECT_TRUE(Shown().empty());
}

TEST_F(TexParagraphTest, AnEmptyBodyIsTheParagraphEndAlone) {
    Read("");
    ASSERT_EQ(Root().GetChildCount(), 1);
    const auto* end = dynamic_cast<const CSpace*>(Root().GetChild(1));
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->GetSpaceType(), SPACE_PARAGRAPH_FILL);
    EXPECT_TRUE(m_paragraph.IsEmpty(false, nullptr));
    // The flag decides about the paragraph end: with false a paragraph holding nothing else counts
    // as empty, with true it does not.
    EXPECT_FALSE(m_paragraph.IsEmpty(true, nullptr));
    EXPECT_EQ(Write(), "");
    EXPECT_FALSE(m_paragraph.StartsWithLeadin());
    EXPECT_FALSE(m_paragraph.HasLeadingSpace());

    // A paragraph that was never read still reports a finished body. The length starts at 7 to
    // show that it is set to 0 and not left alone.
    CTexParagraphImpl unread;
    bool done = false;
    uint16_t length = 7;
    CByteBuffer buffer;
    unread.WriteBody(done, buffer, 0, length);
    EXPECT_TRUE(done);
    EXPECT_EQ(length, 0);
}

TEST_F(TexParagraphTest, AListItemStartsWithItsLeadin) {
    const CTagHandle list("List", &m_styles);
    // The environment has to be there before Read(), since it is reading that gives a list item
    // its lead-in.
    ASSERT_TRUE(m_paragraph.PushEnvironmentTag(list));
    struct Case {
        const char* body;
        int children;
        bool numbered;
    };
    // A lead-in that is not numbered writes nothing: reading the body gives the item a new one.
    for (const Case& c : {Case{"", 2, false}, Case{"Text.", 3, false}, Case{"\\QIT{\\QLD{}}Text.", 3, true}}) {
        SCOPED_TRACE(c.body);
        Read(c.body);
        // An empty body gives two children, the lead-in and the paragraph end. Text adds a third,
        // and a lead-in written in the body takes the place of the new one instead of adding to
        // it.
        EXPECT_EQ(Root().GetChildCount(), c.children);
        EXPECT_TRUE(m_paragraph.StartsWithLeadin());
        EXPECT_EQ(m_paragraph.HasLeadinLevelMark(0), c.numbered);
        // Two children are the lead-in and the paragraph end, so a lead-in alone does not make the
        // item count as filled.
        EXPECT_EQ(m_paragraph.IsEmpty(false, nullptr), c.children == 2);
        EXPECT_EQ(Write(), c.body);
        const int mark = m_paragraph.NewMark();
        m_paragraph.SetMarkToEdge(mark, true);
        EXPECT_EQ(Root().GetChild(1)->GetKind(), LEADIN);
        EXPECT_TRUE(m_paragraph.IsMarkAtEdge(mark, true));
    }
}

// Bodies with material the reader cannot take as objects (unclosed groups and math, stray closers, alignment tabs
// in text) keep that material as markup and come back whole, so the paragraph needs no wrapper and says nothing.
TEST_F(TexParagraphTest, BodiesWithUnreadableMaterialComeBackWhole) {
    for (const std::string body : {"\\QTR{em}{open", "$x}$", "x } y", "a & b", "\\right) z", "$x"}) {
        // Cleared on each pass so that a message is reported against the body that caused it.
        m_presenter.m_shown.clear();
        Read(body);
        EXPECT_EQ(Write(), body);
        EXPECT_TRUE(Shown().empty()) << body;
    }
}

TEST_F(TexParagraphTest, ALengthBeyondTheRecordIsCutToIt) {
    CByteBuffer record("022<p type=\"texpara\" >ab");
    // The record holds 24 bytes, so from byte 22 only 2 of the 5000 asked for are there to read.
    m_paragraph.ReadBody(1, &record, 22, 5000, &m_styles);
    EXPECT_EQ(Write(), "ab");
}

TEST_F(TexParagraphTest, MarkTextsRoundTrip) {
    Read("Hello \\QTR{em}{very} world");
    const int mark = m_paragraph.NewMark();
    CCharString text;
    // A new mark starts at place 0, in front of the first child.
    EXPECT_STREQ(m_paragraph.GetMarkText(text, mark).GetString(), "PARA:0");
    ASSERT_TRUE(m_paragraph.SetMarkFromText(mark, "PARA:0"));

    // A path through a run into a word, named and numeric.
    ASSERT_TRUE(m_paragraph.SetMarkFromText(mark, "PARA:3,TAGDRUN:1,WORD:2"));
    m_paragraph.GetMarkText(text, mark);
    EXPECT_STREQ(text.GetString(), "PARA:3,TAGDRUN:1,WORD:2");
    CByteBuffer numeric;
    ASSERT_TRUE(m_paragraph.AppendMarkPositionText(mark, numeric));
    // Each step is a kind, a comma, an index and a semicolon. Here 31 stands where the named form
    // has PARA, and 1 where it has WORD.
    const std::string expected = "31,3;" + std::to_string(TAGDRUN) + ",1;1,2;";
    // The buffer also counts the terminating zero, hence the one byte more. The string built on
    // the next line stops at that zero.
    ASSERT_EQ(numeric.GetLength(), expected.size() + 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(numeric.GetData())), expected);

    const int copy = m_paragraph.NewMark();
    const char* cursor = reinterpret_cast<const char*>(numeric.GetData());
    // Counts the characters without the terminating zero; the call lowers it by what it uses, so 0
    // afterwards means the whole text was taken.
    int remaining = static_cast<int>(expected.size());
    m_paragraph.SetMarkFromPositionText(copy, cursor, remaining);
    EXPECT_EQ(remaining, 0);
    // The answer is 1 when the first mark comes earlier, 2 when both are at the same place and 3
    // when the first comes later.
    EXPECT_EQ(m_paragraph.CompareMarks(mark, copy), 2);
    m_paragraph.GetMarkText(text, copy);
    EXPECT_STREQ(text.GetString(), "PARA:3,TAGDRUN:1,WORD:2");

    // The content has far fewer than 40 places, so the text is refused and not cut down to the
    // end.
    EXPECT_FALSE(m_paragraph.SetMarkFromText(mark, "PARA:40"));
    // Marks are numbered from 1; 0 names none, so this fails and the text below comes out empty.
    EXPECT_FALSE(m_paragraph.AppendMarkPositionText(0, numeric));
    EXPECT_STREQ(m_paragraph.GetMarkText(text, 0).GetString(), "");
}

TEST_F(TexParagraphTest, NumericMarkTextsStopWhereTheContentEnds) {
    Read("a b c");
    const int mark = m_paragraph.NewMark();
    const char* text = "31,2;";
    int remaining = 5;
    m_paragraph.SetMarkFromPositionText(mark, text, remaining);
    EXPECT_EQ(remaining, 0);
    CCharString named;
    EXPECT_STREQ(m_paragraph.GetMarkText(named, mark).GetString(), "PARA:2");
    // A pair of another kind is skipped; a ";" where a pair should begin ends the text.
    const char* other = "7,1;31,1;;31,3;";
    // The whole text is 4 + 5 + 1 + 5 = 15 characters.
    remaining = 15;
    m_paragraph.SetMarkFromPositionText(mark, other, remaining);
    // The two pairs "7,1;" and "31,1;" use 9 of the 15. The lone ";" is not consumed, so 6 are
    // left and the pair after it is never applied.
    EXPECT_EQ(remaining, 6);
    EXPECT_STREQ(m_paragraph.GetMarkText(named, mark).GetString(), "PARA:1");
}

TEST_F(TexParagraphTest, MarksGoToTheEdgesAndCompare) {
    Read("a b");
    // The last child is the paragraph end, and the end edge lies in front of it: "a b" has the
    // children a, space, b and end, which makes it place 3.
    const int last = Root().GetChildCount() - 1;
    const int start = m_paragraph.NewMark();
    const int end = m_paragraph.GetMark(start);
    // GetMark() has to give a second mark at the same place; if it returned the same one, moving
    // the end would move the start too.
    ASSERT_NE(end, start);
    m_paragraph.SetMarkToEdge(end, false);
    CCharString text;
    EXPECT_EQ(std::string(m_paragraph.GetMarkText(text, end).GetString()), "PARA:" + std::to_string(last));
    EXPECT_TRUE(m_paragraph.IsMarkAtEdge(end, false));
    EXPECT_TRUE(m_paragraph.IsMarkAtEdge(start, true));
    EXPECT_TRUE(m_paragraph.IsMarkAtParagraphStart(start));
    EXPECT_EQ(m_paragraph.CompareMarks(start, end), 1);
    EXPECT_EQ(m_paragraph.CompareMarks(end, start), 3);
    EXPECT_TRUE(m_paragraph.IsMarkInTextFlow(end));
    const int middle = m_paragraph.NewMark();
    ASSERT_TRUE(m_paragraph.SetMarkFromText(middle, "PARA:1"));
    // 0 means the mark lies within the range, 1 before it and 32 after it. A bound of 0 leaves
    // that side open, so with two zeros every place is inside.
    EXPECT_EQ(m_paragraph.LocateMarkInRange(middle, start, end), 0);
    EXPECT_EQ(m_paragraph.LocateMarkInRange(start, middle, 0), 1);
    EXPECT_EQ(m_paragraph.LocateMarkInRange(end, 0, middle), 32);
    EXPECT_EQ(m_paragraph.LocateMarkInRange(end, 0, 0), 0);
    m_paragraph.ReleaseMark(middle);
    EXPECT_TRUE(m_paragraph.HasPositions());
    m_paragraph.ReleaseMark(start);
    m_paragraph.ReleaseMark(end);
    // Positions count as present until the last mark is released, so each mark made above has to
    // be given back before this holds.
    EXPECT_FALSE(m_paragraph.HasPositions());

    Read("");
    const int only = m_paragraph.NewMark();
    m_paragraph.SetMarkToEdge(only, false);
    EXPECT_STREQ(m_paragraph.GetMarkText(text, only).GetString(), "PARA:0");
    // Without text the end edge falls on place 0, which counts as the start edge and not as the
    // end.
    EXPECT_FALSE(m_paragraph.IsMarkAtEdge(only, false));
    EXPECT_TRUE(m_paragraph.IsMarkAtEdge(only, true));
}

// Reading a new body puts every position back at the start instead of leaving it in the objects that went.
TEST_F(TexParagraphTest, ReadingAgainKeepsPositionsInTheNewContent) {
    Read("one two three");
    const int mark = m_paragraph.NewMark();
    m_paragraph.SetMarkToEdge(mark, false);
    const int line = m_paragraph.NewLineStart(mark, true);
    // The second body has a stray closer, so positions are also checked for content that is kept
    // as markup.
    for (const char* body : {"x", "x } y"}) {
        Read(body);
        CCharString text;
        EXPECT_STREQ(m_paragraph.GetMarkText(text, mark).GetString(), "PARA:0");
        EXPECT_TRUE(m_paragraph.IsMarkInTextFlow(mark));
        EXPECT_TRUE(m_paragraph.IsLineStartAtParagraphStart(line));
    }
}

TEST_F(TexParagraphTest, LineStartsKnowTheParagraphsEdges) {
    Read("a b");
    const int count = Root().GetChildCount();
    // With 0 in place of a mark the line start goes to the start of the paragraph.
    const int first = m_paragraph.NewLineStart(0, false);
    EXPECT_TRUE(m_paragraph.IsLineStartAtParagraphStart(first));
    EXPECT_TRUE(m_paragraph.IsLineStartValid(first));
    const int mark = m_paragraph.NewMark();
    // Place count lies behind the paragraph end itself, one further than SetMarkToEdge() goes, and
    // this is what a line start takes as the paragraph's end.
    ASSERT_TRUE(m_paragraph.SetMarkFromText(mark, ("PARA:" + std::to_string(count)).c_str()));
    const int end = m_paragraph.NewLineStart(mark, true);
    EXPECT_TRUE(m_paragraph.IsLineStartAtParagraphEnd(end));
    EXPECT_FALSE(m_paragraph.IsLineStartAtParagraphEnd(first));
    EXPECT_EQ(m_paragraph.CompareLineStarts(first, end), 1);
    const int copy = m_paragraph.CopyLineStart(end);
    EXPECT_EQ(m_paragraph.CompareLineStarts(copy, end), 2);
    // Turns the line start back into a mark, which must land where the mark it was made from still
    // stands.
    const int atLine = m_paragraph.NewMarkAtLineStart(end);
    EXPECT_EQ(m_paragraph.CompareMarks(atLine, mark), 2);

    // A line start whose position was dropped is invalid and unrelated to the others.
    m_paragraph.ShiftLineStartsInText(&Root(), 1, count, 0, false);
    EXPECT_FALSE(m_paragraph.IsLineStartValid(end));
    EXPECT_EQ(m_paragraph.CompareLineStarts(first, end), 0);
    // This one stands at place 0, in front of the dropped stretch that begins at 1.
    EXPECT_TRUE(m_paragraph.IsLineStartValid(first));
    // Detaching invalidates the line starts that are left, and an invalid one no longer counts as
    // being at the paragraph's start.
    m_paragraph.Detach();
    EXPECT_FALSE(m_paragraph.IsLineStartValid(first));
    EXPECT_FALSE(m_paragraph.IsLineStartAtParagraphStart(first));
}

TEST_F(TexParagraphTest, LineStartsShiftWithInsertionsAndRemovals) {
    // Twelve words with spaces between them give enough children for place 11, which a line start
    // reaches below. The shifts move only the line starts and leave the content as it is.
    Read("a b c d e f g h i j k l");
    auto lineAt = [this](int index) {
        const int mark = m_paragraph.NewMark();
        EXPECT_TRUE(m_paragraph.SetMarkFromText(mark, ("PARA:" + std::to_string(index)).c_str()));
        const int line = m_paragraph.NewLineStart(mark, true);
        // The mark is only needed to name the place; the line start keeps its own position after
        // the release.
        m_paragraph.ReleaseMark(mark);
        return line;
    };
    auto indexOf = [this](int line) {
        // The place is read through a temporary mark, because it is marks that can be given as
        // text.
        const int mark = m_paragraph.NewMarkAtLineStart(line);
        CCharString text;
        const std::string named = m_paragraph.GetMarkText(text, mark).GetString();
        m_paragraph.ReleaseMark(mark);
        return named;
    };
    const int at5 = lineAt(5);
    const int at8 = lineAt(8);
    m_paragraph.ShiftLineStarts(&Root(), 5, 3, false, false);
    // Three places go in at 5. A line start at exactly 5 stays in front of them, while the one at
    // 8 moves to 8 + 3 = 11.
    EXPECT_EQ(indexOf(at5), "PARA:5");
    EXPECT_EQ(indexOf(at8), "PARA:11");

    const int at3 = lineAt(3);
    const int at6 = lineAt(6);
    const int at9 = lineAt(9);
    m_paragraph.ShiftLineStarts(&Root(), 2, -4, false, false);
    // Taking 4 places out after 2 covers 3 to 6, and line starts on both ends of that stretch are
    // dropped. The one at 9 moves to 9 - 4 = 5.
    EXPECT_FALSE(m_paragraph.IsLineStartValid(at3));
    EXPECT_FALSE(m_paragraph.IsLineStartValid(at6));
    EXPECT_EQ(indexOf(at9), "PARA:5");
}

TEST_F(TexParagraphTest, TheFormatAtAMarkCarriesTheTagsAndTheOptions) {
    const CTagHandle body("Body", &m_styles);
    const CTagHandle list("List", &m_styles);
    // Both tags are set before Read() so that the content is built as a list item.
    ASSERT_TRUE(m_paragraph.SetTag(body));
    ASSERT_TRUE(m_paragraph.PushEnvironmentTag(list));
    Read("Hello \\QTR{em}{very} world");
    const int mark = m_paragraph.NewMark();
    // The list item's lead-in comes first.
    ASSERT_TRUE(m_paragraph.SetMarkFromText(mark, "PARA:4,TAGDRUN:1,WORD:2"));

    CInputState input;
    ASSERT_TRUE(m_paragraph.GetFormatAtMark(mark, input, nullptr));
    EXPECT_EQ(input.GetAltValue(1), static_cast<int32_t>(body.GetId()));
    EXPECT_EQ(input.GetAltValue(2), static_cast<int32_t>(list.GetId()));
    EXPECT_EQ(input.GetValue(2), 1);

    const int32_t pending = 9;
    // The options hold a pointer to the pending value, so it has to live until the call is done.
    const CFormatOptions options{2 | 4, &pending};
    ASSERT_TRUE(m_paragraph.GetFormatAtMark(mark, input, &options));
    EXPECT_EQ(input.GetValue(0), 1);
    // The 9 passed through the options arrives in slot 0, beside the value 1 that GetValue(0)
    // gives.
    EXPECT_EQ(input.GetAltValue(0), 9);

    const int start = m_paragraph.NewMark();
    CInputState range;
    ASSERT_TRUE(m_paragraph.GetFormatForMarks(start, mark, range));
    EXPECT_EQ(range.GetAltValue(1), static_cast<int32_t>(body.GetId()));
    // No mark 99 was handed out, so both calls refuse it.
    EXPECT_FALSE(m_paragraph.GetFormatAtMark(99, input, nullptr));
    EXPECT_FALSE(m_paragraph.GetFormatForMarks(start, 99, range));
}

TEST_F(TexParagraphTest, LineStartsAtAnEditedPointAreDropped) {
    Read("a \\QTR{em}{b c} d e f g h");
    auto lineAt = [this](const std::string& text) {
        const int mark = m_paragraph.NewMark();
        EXPECT_TRUE(m_paragraph.SetMarkFromText(mark, text.c_str())) << text;
        const int line = m_paragraph.NewLineStart(mark, true);
        m_paragraph.ReleaseMark(mark);
        return line;
    };
    // The order matters: each kept list below answers for these places one by one. The third lies
    // inside the tagged run, the others directly in the root.
    const std::vector<std::string> places = {"PARA:0", "PARA:2", "PARA:3,TAGDRUN:2", "PARA:4", "PARA:5", "PARA:7"};
    auto valid = [&](const std::vector<int>& lines) {
        std::vector<bool> answers;
        for (int line : lines)
            answers.push_back(m_paragraph.IsLineStartValid(line));
        return answers;
    };
    struct Case {
        const char* name;
        bool run; // the object is the tagged run, else the root
        int index;
        bool all;
        // One answer for each place, true where the line start must still be valid.
        std::vector<bool> kept;
    };
    // In the second case index 5 drops the line start at 5 and the one before it at 4, so the
    // fourth and fifth answers are false, while 7 lies beyond the edit and stays.
    const Case cases[] = {
        {"index 0 drops nothing", false, 0, false, {true, true, true, true, true, true}},
        {"the index and the one before it", false, 5, false, {true, true, true, false, false, true}},
        {"only the index at 1", false, 1, false, {true, true, true, true, true, true}},
        {"at 3 the line holding it starts inside the run", false, 3, false, {true, true, true, true, true, true}},
        {"every line start through the run", true, 0, true, {true, true, false, true, true, true}},
        {"every line start through the root", false, 0, true, {false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Line starts are made anew for each case and released at its end, so the drops of one
        // case do not reach the next.
        std::vector<int> lines;
        for (const std::string& place : places)
            lines.push_back(lineAt(place));
        // Child 3 of the root is the tagged run, behind the "a" and the space.
        CDocObject* object = c.run ? Root().GetChildAt(3) : &Root();
        ASSERT_TRUE(object);
        m_paragraph.DropLineStartsAt(object, c.index, c.all);
        EXPECT_EQ(valid(lines), c.kept);
        for (int line : lines)
            m_paragraph.ReleaseLineStart(line);
    }
}

namespace {

// Whatever lies between first and rest belongs to the break and is dropped: blank lines, a \par
// and the white space after them.
struct BreakCase {
    const char* text;
    const char* first; // the first paragraph's text
    const char* rest;  // where the next one begins
};

// A blank line or \par ends the paragraph only outside braces, math and environments. \par must be
// the whole command name, so \partial does not count; an escaped brace opens no group, and a \par
// behind % is hidden up to the end of that line.
TEST(ParagraphBreak, PastedLatexEndsItsFirstParagraphWhereTexWould) {
    const BreakCase cases[] = {
        {"one two", "one two", ""},
        {"one\n\ntwo", "one", "two"},
        {"one\n \t\n\n  two", "one", "two"},
        {"one\\par two", "one", "two"},
        {"one\\par\n\n\\par two", "one", "two"},
        {"one\\partial x\n\ntwo", "one\\partial x", "two"},
        {"a {b\n\nc} d\n\ne", "a {b\n\nc} d", "e"},
        {"$a\n\nb$ c\n\nd", "$a\n\nb$ c", "d"},
        {"\\[a\n\nb\\] c\\par d", "\\[a\n\nb\\] c", "d"},
        {"\\begin{itemize}\\item a\n\n\\item b\\end{itemize}\n\nc",
         "\\begin{itemize}\\item a\n\n\\item b\\end{itemize}", "c"},
        {"a % b\n\nc", "a % b", "c"},
        {"a % b\\par\nc", "a % b\\par\nc", ""},
        {"a \\{ b\n\nc", "a \\{ b", "c"},
        {"a \\% b\n\nc", "a \\% b", "c"},
        {"\n\nx", "", "x"},
        {"x\n\n", "x", ""},
        {"unclosed {\n\nx", "unclosed {\n\nx", ""},
        {"stray }\n\nx", "stray }", "x"},
        {"ends in a backslash\\", "ends in a backslash\\", ""},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        // Receives the place where the next paragraph begins. For "one\n\ntwo" the first ends at 3
        // and the next begins at 5.
        uint32_t resume = 0;
        const uint32_t first = FindParagraphBreak(text.data(), static_cast<uint32_t>(text.size()), resume);
        EXPECT_EQ(text.substr(0, first), c.first);
        // substr() accepts a start equal to the size and gives an empty string, but throws beyond
        // it, so this must hold before the next line. Resume reaches the size both when no break
        // is found and when nothing follows one.
        ASSERT_LE(resume, text.size());
        EXPECT_EQ(text.substr(resume), c.rest);
    }
}

} // namespace
