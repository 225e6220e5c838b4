/*
 * Exercises splitting one paragraph at a mark into another, merging two paragraphs into one, and
 * the code that says how well two paragraphs fit together. The fixture builds each paragraph
 * against one shared style table, in the order tag, environments, body, because reading a body
 * inside a list also gives the paragraph a lead-in. Tests then place marks by text path, call
 * Split or Merge with a command message whose code affects the outcome, and compare the written
 * bodies, tags, environment counts and mark positions. Split fills the second paragraph from the
 * first, while Merge appends the second to the first or lets an empty first paragraph take over
 * its format.
 */
#include "document/objects/tag_handle.h"
#include "editing/tex_paragraph.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "support/built_keyword_catalog.h"
#include "support/fake_app.h"
#include "support/message_fixture.h"
#include "support/recording_owner.h"
#include "support/test_style_table.h"

#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>

namespace {

// A style table whose designated tags are listed by the test.
class CDesignatingStyleTable : public CTestStyleTable {
public:
    // Looks the tag up by its 16-bit id, so a test must insert the id that the same table gives
    // the tag's name. An empty set designates nothing.
    bool IsDesignatedTag(uint16_t tag) override { return m_designated.count(tag) > 0; }
    std::set<uint16_t> m_designated;
};

// One paragraph as the tests build it: a body, a tag (with its class) and the names of its environment tags.
struct CParagraphSetup {
    const char* body;
    const char* tag;
    // Stored in the shared style table under PROP_KIND, so it belongs to the tag and not to the
    // paragraph: two setups in one test that name the same tag must give the same class, or the
    // later one changes both.
    int tagClass;
    std::vector<const char*> environments;
};

class ParagraphSplitMergeTest : public MessageFixture {
protected:
    void SetUp() override {
        MessageFixture::SetUp();
        m_app.m_keywordCatalog = &m_catalog.Get();
        m_owner.m_app = &m_app;
        m_owner.m_readOnly = false;
    }
    // The environments go on before the body is read, because the reader adds a lead-in to a
    // paragraph that already stands in a list. A body without \QIT, such as "Intro text" in List,
    // therefore has its first word at child 2 and not at child 1. Pushing the environment after
    // reading leaves the paragraph without a lead-in.
    std::unique_ptr<CTexParagraphImpl> Make(const CParagraphSetup& setup) {
        auto paragraph = std::make_unique<CTexParagraphImpl>(++m_nextId, &m_owner);
        const CTagHandle tag(setup.tag, &m_styles);
        m_styles.m_values[{static_cast<uint16_t>(tag.GetId()), PROP_KIND}] = setup.tagClass;
        paragraph->SetTag(tag);
        for (const char* name : setup.environments) {
            const CTagHandle environment(name, &m_styles);
            // Each environment gets class 5 whatever its name, overwriting a class set earlier for
            // the same tag. A test that needs class 6 or 7 has to push its environments itself.
            m_styles.m_values[{static_cast<uint16_t>(environment.GetId()), PROP_KIND}] = 5;
            paragraph->PushEnvironmentTag(environment);
        }
        Read(*paragraph, setup.body);
        return paragraph;
    }
    // The body read into the paragraph, which has no owner: it reads with the fixture's application.
    void Read(CTexParagraphImpl& paragraph, const std::string& body) {
        m_app.m_keywordCatalog = &m_catalog.Get();
        paragraph.SetAppServices(&m_app);
        CByteBuffer record(body.c_str());
        paragraph.ReadBody(1, &record, 0, static_cast<uint32_t>(body.size()), &m_styles);
    }
    static std::string Write(CTexParagraphImpl& paragraph) {
        CByteBuffer buffer(1);
        bool done = false;
        uint16_t length = 0;
        paragraph.WriteBody(done, buffer, 0, length);
        // The string is cut by the length WriteBody reports, not by a terminator. That length is
        // 16 bits wide, so bodies in these tests have to stay below 64 KB.
        return std::string(reinterpret_cast<const char*>(buffer.GetData()), length);
    }
    static std::string TagName(const CParagraph& paragraph) {
        CCharString name;
        if (paragraph.GetTag())
            paragraph.GetTag()->GetName(name, false);
        return name.GetString();
    }
    // The text is a path from the content root: "PARA:n" stands behind child n, and a further step
    // such as "WORD:3" is an offset inside that child. Child 0 comes before all text, so "PARA:0"
    // is the very start and "PARA:1" in a list item is just behind the lead-in.
    static std::string MarkText(CTexParagraphImpl& paragraph, int mark) {
        CCharString text;
        return paragraph.GetMarkText(text, mark).GetString();
    }

    // Paragraphs receive the addresses of the members below. They are locals of the test bodies
    // and so are destroyed before the fixture's members are.
    CBuiltKeywordCatalog m_catalog;
    CFakeApp m_app;
    CRecordingOwner m_owner;
    CDesignatingStyleTable m_styles;
    // Incremented before use, so ids start at 1 and no two paragraphs of a test share one.
    int m_nextId = 0;
};

} // namespace

TEST_F(ParagraphSplitMergeTest, MergeCompatibilityFollowsTheTableRowByRow) {
    // Classes: Body and Item are 1, Note is 4, Heading and Other are 3 (Heading designated), List and Enum are body
    // classes used as environments.
    struct Case {
        const char* name;
        CParagraphSetup mine;
        // Makes the test pass a null pointer as the other paragraph; the theirs setup of such a
        // row is never built.
        bool theirsMissing;
        CParagraphSetup theirs;
        int expected;
    };
    // The rows show which facts decide. Two paragraphs with content give 1 only for the same tag
    // and the same environment stack, otherwise 0. Two empty ones give 4 when their classes are
    // alike and both or neither are stacked, otherwise 6: Body in List against a bare Item gives 6
    // although both are class 1. An empty paragraph against content gives 2 or 0 by the same kind
    // of test.
    const Case cases[] = {
        {"empty, missing", {"", "Body", 1, {}}, true, {}, 5},
        {"empty, strictly empty", {"", "Body", 1, {}}, false, {"", "Heading", 3, {}}, 5},
        {"empty, content, alike", {"", "Body", 1, {}}, false, {"x", "Item", 1, {}}, 2},
        {"empty, content, both stacked", {"", "Body", 1, {"List"}}, false, {"x", "Item", 1, {"Enum"}}, 2},
        {"empty, content, one stacked", {"", "Body", 1, {}}, false, {"x", "Item", 1, {"List"}}, 0},
        {"empty, content, one class 4", {"", "Note", 4, {}}, false, {"x", "Item", 1, {}}, 0},
        {"empty, content, both class 4", {"", "Note", 4, {}}, false, {"x", "Note", 4, {}}, 2},
        {"both empty, other classes", {"", "Body", 1, {}}, false, {"", "Note", 4, {}}, 6},
        {"both empty, both stacked", {"", "Body", 1, {"List"}}, false, {"", "Item", 1, {"Enum"}}, 4},
        {"both empty, one stacked", {"", "Body", 1, {"List"}}, false, {"", "Item", 1, {}}, 6},
        {"both empty, none stacked", {"", "Body", 1, {}}, false, {"", "Item", 1, {}}, 4},
        {"both empty, body classes", {"", "List", 5, {}}, false, {"", "Enum", 6, {}}, 4},
        {"content, missing", {"x", "Body", 1, {}}, true, {}, 3},
        {"content, strictly empty", {"x", "Body", 1, {}}, false, {"", "Heading", 3, {}}, 3},
        {"content, empty alike", {"x", "Body", 1, {}}, false, {"", "Item", 1, {}}, 3},
        {"content, empty of another class", {"x", "Body", 1, {}}, false, {"", "Note", 4, {}}, 6},
        {"content, empty of another class, stacked", {"x", "Other", 3, {}}, false, {"", "Note", 4, {"List"}}, 6},
        {"content, content, same tag", {"x", "Body", 1, {}}, false, {"y", "Body", 1, {}}, 1},
        {"content, content, same stacks", {"x", "Body", 1, {"List"}}, false, {"y", "Body", 1, {"List"}}, 1},
        {"content, content, other tag", {"x", "Body", 1, {}}, false, {"y", "Item", 1, {}}, 0},
        {"content, content, deeper stack", {"x", "Body", 1, {"List"}}, false, {"y", "Body", 1, {"List", "Enum"}}, 0},
        {"content, content, other stack", {"x", "Body", 1, {"List"}}, false, {"y", "Body", 1, {"Enum"}}, 0},
    };
    // The two "strictly empty" rows depend on this. A designated empty Heading counts like a
    // missing paragraph, giving 5 or 3, while an empty paragraph of another class that is not
    // designated gives 6, as the Note rows show.
    m_styles.m_designated.insert(static_cast<uint16_t>(CTagHandle("Heading", &m_styles).GetId()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto mine = Make(c.mine);
        const auto theirs = c.theirsMissing ? nullptr : Make(c.theirs);
        EXPECT_EQ(mine->MergeCompatibility(theirs.get(), nullptr), c.expected);
    }
}

TEST_F(ParagraphSplitMergeTest, SplittingMovesWhatFollowsTheMarkIntoTheNewParagraph) {
    struct Case {
        const char* body;
        const char* at; // the mark's text; null: the end of the content
        const char* kept;
        const char* moved;
    };
    // In "a\frac{1}{2}b" the children after child 0 are the a, the fraction and the b, so "PARA:2"
    // keeps the first two and moves the b. "PARA:3,MATH:1" cuts inside the formula: child 3 is the
    // math, and each half must come out as a complete formula with its own dollar signs.
    const Case cases[] = {
        {"Hello world", "PARA:0", "", "Hello world"},        {"Hello world", nullptr, "Hello world", ""},
        {"Hello world", "PARA:1,WORD:3", "Hel", "lo world"}, {"a $x+y$ b", "PARA:3,MATH:1", "a $x$", "$+y$ b"},
        {"a\\frac{1}{2}b", "PARA:2", "a\\frac{1}{2}", "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.body) + " at " + (c.at ? c.at : "end"));
        const auto paragraph = Make({c.body, "Body", 1, {}});
        auto next = Make({"", "Body", 1, {}});
        const int mark = paragraph->NewMark();
        const int line = paragraph->NewLineStart(0, false);
        // This mark and the line start made from it stand at the end of the content, so they lie
        // in the part that moves unless the split is at the end too.
        const int behind = paragraph->NewMark();
        paragraph->SetMarkToEdge(behind, false);
        const int lastLine = paragraph->NewLineStart(behind, true);
        if (c.at)
            ASSERT_TRUE(paragraph->SetMarkFromText(mark, c.at));
        else
            paragraph->SetMarkToEdge(mark, false);
        CCommandMessage message(CMD_SPLIT, nullptr);
        ASSERT_TRUE(paragraph->Split(mark, next.get(), message));
        EXPECT_EQ(Write(*paragraph), c.kept);
        EXPECT_EQ(Write(*next), c.moved);
        // The mark stands at the end of what stayed; the line start of the paragraph's start stays valid.
        const int count = paragraph->GetContentRoot()->GetChildCount();
        // A mark that stood inside a word or formula climbs to paragraph level. Cutting "Hello
        // world" behind "Hel" leaves two children, child 0 and the word, so "PARA:1,WORD:3"
        // becomes "PARA:1". When everything moves, one child is left and the mark reads "PARA:0".
        EXPECT_EQ(MarkText(*paragraph, mark), "PARA:" + std::to_string(count - 1));
        EXPECT_TRUE(paragraph->IsLineStartValid(line));
        EXPECT_TRUE(paragraph->IsModified());
        EXPECT_TRUE(next->IsModified());
        // Positions behind the split no longer point into the content that moved.
        next.reset();
        // The new paragraph is already destroyed here, so a mark still bound to the moved content
        // would point at freed nodes. The mark has to fall back to the split point instead.
        EXPECT_EQ(MarkText(*paragraph, behind), MarkText(*paragraph, mark));
        // Expected in every row, including the one that splits at the end and moves nothing.
        EXPECT_FALSE(paragraph->IsLineStartValid(lastLine));
    }
}

TEST_F(ParagraphSplitMergeTest, OnlyEnterGivesTheNewParagraphTheFollowingTag) {
    const CTagHandle heading("Heading", &m_styles);
    // The tag that follows Heading is stored by name under PROP_FOURTH_NAME and read only when the
    // message code is CMD_SPLIT. The other codes copy the paragraph's own tag.
    m_styles.m_strings[{static_cast<uint16_t>(heading.GetId()), PROP_FOURTH_NAME}] = "Body";
    for (const auto& [code, expected] :
         {std::pair{int(CMD_SPLIT), "Body"}, std::pair{int(CMD_PASTE), "Heading"}, std::pair{11, "Heading"}}) {
        SCOPED_TRACE(code);
        const auto paragraph = Make({"Intro text", "Heading", 3, {"List"}});
        // Starts with a tag that is neither possible result, so both outcomes prove that Split
        // replaced it.
        const auto next = Make({"", "Other", 1, {}});
        const int mark = paragraph->NewMark();
        // After the lead-in and the first word.
        ASSERT_TRUE(paragraph->SetMarkFromText(mark, "PARA:2"));
        CCommandMessage message(code, nullptr);
        ASSERT_TRUE(paragraph->Split(mark, next.get(), message));
        EXPECT_EQ(TagName(*next), expected);
        EXPECT_EQ(TagName(*paragraph), "Heading");
        // The environments are copied for each of the codes, not only for Enter: the new paragraph
        // started with none and now stands in the same list.
        ASSERT_EQ(next->GetEnvironmentTagCount(), 1);
        EXPECT_EQ(paragraph->GetEnvironmentTagCount(), 1);
    }
}

TEST_F(ParagraphSplitMergeTest, UndoingAJoinLeavesAnEmptiedParagraphWithoutEnvironments) {
    struct Case {
        int code;
        int environments;
        const char* body;
        const char* mark;
    };
    // A split at the start keeps the lead-in here; the new paragraph gets a numbered one.
    for (const Case& c : {Case{11, 0, "", "PARA:0"}, Case{CMD_SPLIT, 1, "\\QIT{\\QLC{}}", "PARA:1"}}) {
        SCOPED_TRACE(c.code);
        const auto paragraph = Make({"\\QIT{\\QLC{}}Intro text", "Body", 1, {"List"}});
        const auto next = Make({"", "Body", 1, {}});
        // A new mark that is not moved stands at the start of the paragraph, so the whole text
        // moves.
        const int mark = paragraph->NewMark();
        CCommandMessage message(c.code, nullptr);
        ASSERT_TRUE(paragraph->Split(mark, next.get(), message));
        EXPECT_EQ(Write(*next), "\\QIT{\\QLC{}}Intro text");
        EXPECT_EQ(next->GetEnvironmentTagCount(), 1);
        EXPECT_EQ(paragraph->GetEnvironmentTagCount(), c.environments);
        EXPECT_EQ(Write(*paragraph), c.body);
        EXPECT_EQ(MarkText(*paragraph, mark), c.mark);
    }
}

TEST_F(ParagraphSplitMergeTest, SplitsThatCannotBeMadeChangeNothing) {
    const auto paragraph = Make({"", "Body", 1, {}});
    const int mark = paragraph->NewMark();
    CCommandMessage message(CMD_SPLIT, nullptr);
    // An empty paragraph whose tag does not keep blanks, a split into itself, a missing mark.
    const auto next = Make({"", "Body", 1, {}});
    EXPECT_FALSE(paragraph->Split(mark, next.get(), message));
    // Content is needed now, or the next two calls would be refused for the empty paragraph and
    // not for the reason under test.
    Read(*paragraph, "x");
    EXPECT_FALSE(paragraph->Split(mark, paragraph.get(), message));
    EXPECT_FALSE(paragraph->Split(mark + 99, next.get(), message));
    EXPECT_EQ(Write(*paragraph), "x");
    EXPECT_FALSE(paragraph->IsModified());

    const CTagHandle verbatim("Verbatim", &m_styles);
    m_styles.m_values[{static_cast<uint16_t>(verbatim.GetId()), PROP_CLASS_FLAGS}] =
        CTexParagraphImpl::TAG_KEEPS_BLANKS;
    const auto blank = Make({"", "Verbatim", 1, {}});
    // The body is as empty as in the first refused call; only the class flag of the tag differs,
    // and it alone makes the split possible.
    EXPECT_TRUE(blank->Split(blank->NewMark(), next.get(), message));
}

TEST_F(ParagraphSplitMergeTest, SplitThenMergeRestoresTheBody) {
    const char* bodies[] = {"Hello world", "a $x+y$ b", "Let $\\alpha \\leq \\beta $ hold.", "\\QTR{em}{very $x$ good}",
                            "a\\frac{1}{2}b"};
    for (const char* body : bodies) {
        const int count = Make({body, "Body", 1, {}})->GetContentRoot()->GetChildCount();
        // Runs from the very start to the end of the content, which is at count - 1. Only places
        // between top-level children are tried, so no split here falls inside a word, a formula or
        // the tagged text.
        for (int at = 0; at < count; ++at) {
            SCOPED_TRACE(std::string(body) + " at " + std::to_string(at));
            const auto paragraph = Make({body, "Body", 1, {}});
            const auto next = Make({"", "Body", 1, {}});
            const int mark = paragraph->NewMark();
            const int end = paragraph->NewMark();
            ASSERT_TRUE(paragraph->SetMarkFromText(mark, ("PARA:" + std::to_string(at)).c_str()));
            CCommandMessage split(CMD_SPLIT, nullptr);
            ASSERT_TRUE(paragraph->Split(mark, next.get(), split));
            CCommandMessage merge(CMD_DELETE_RIGHT, nullptr);
            // The last argument is a mark that Merge moves to the end of what it appended; 0
            // passes no mark.
            ASSERT_TRUE(paragraph->Merge(mark, next.get(), merge, 0, 0, end));
            EXPECT_EQ(Write(*paragraph), body);
            // The end of the appended content is delivered only when there was content to append.
            if (at + 1 < count) {
                // A result of 1 and not the 2 expected for a mark and its copy: the appended
                // content lies between the two marks.
                EXPECT_EQ(paragraph->CompareMarks(mark, end), 1);
            }
        }
    }
}

TEST_F(ParagraphSplitMergeTest, AnEmptyParagraphTakesTheFormatItsModeAsksFor) {
    struct Case {
        // Matters when the receiving paragraph is empty: 0 takes the other's tag and environments,
        // 1 takes the tag alone, and 2 keeps the paragraph's own format. The text is appended in
        // each mode.
        uint16_t mode;
        const char* tag;
        int environments;
        const char* body;
    };
    // Taking the other's environments takes its lead-in too, numbered.
    for (const Case& c : {Case{0, "Item", 1, "\\QIT{\\QLC{}}text $x$"}, Case{1, "Item", 0, "text $x$"},
                          Case{2, "Body", 0, "text $x$"}}) {
        SCOPED_TRACE(c.mode);
        const auto paragraph = Make({"", "Body", 1, {}});
        const auto other = Make({"text $x$", "Item", 1, {"List"}});
        const int mark = paragraph->NewMark();
        const int copy = paragraph->NewMark();
        paragraph->SetMarkToEdge(mark, false);
        CCommandMessage message(CMD_DELETE_RIGHT, nullptr);
        ASSERT_TRUE(paragraph->Merge(mark, other.get(), message, c.mode, copy, 0));
        EXPECT_EQ(Write(*paragraph), c.body);
        EXPECT_EQ(paragraph->StartsWithLeadin(), c.environments > 0);
        EXPECT_EQ(TagName(*paragraph), c.tag);
        EXPECT_EQ(paragraph->GetEnvironmentTagCount(), c.environments);
        // Merge sets the copy to the same place as the mark, even though a lead-in may have been
        // put in front of it.
        EXPECT_EQ(paragraph->CompareMarks(mark, copy), 2);
    }
}

TEST_F(ParagraphSplitMergeTest, MergingKeepsTheTagOfANonEmptyParagraph) {
    const auto paragraph = Make({"Hello ", "Body", 1, {}});
    const auto other = Make({"world", "Note", 4, {"List"}});
    // A result of 0 does not stop Merge, which joins the two below regardless. Deciding whether to
    // merge is left to the caller.
    ASSERT_EQ(paragraph->MergeCompatibility(other.get(), nullptr), 0);
    const int mark = paragraph->NewMark();
    paragraph->SetMarkToEdge(mark, false);
    CCommandMessage message(CMD_DELETE_LEFT, nullptr);
    ASSERT_TRUE(paragraph->Merge(mark, other.get(), message, 0, 0, 0));
    // The other paragraph was read inside List and so has a lead-in. It must be dropped along with
    // the list, since the receiving paragraph has no environment to carry it.
    EXPECT_EQ(Write(*paragraph), "Hello world");
    EXPECT_EQ(TagName(*paragraph), "Body");
    EXPECT_EQ(paragraph->GetEnvironmentTagCount(), 0);
    EXPECT_TRUE(paragraph->IsModified());
    // Merging an empty paragraph appends nothing.
    const auto empty = Make({"", "Body", 1, {}});
    // Still reports success, so a caller cannot take true to mean that content was added.
    ASSERT_TRUE(paragraph->Merge(mark, empty.get(), message, 0, 0, 0));
    EXPECT_EQ(Write(*paragraph), "Hello world");
}

TEST_F(ParagraphSplitMergeTest, EnterInsideAnItemOfAPlainListContinuesTheItem) {
    struct Case {
        const char* name;
        int code;
        // The classes of the environment tags, outermost first.
        std::vector<int> classes;
        const char* at;
        bool numbered;
    };
    // The new paragraph's lead-in is numbered unless Enter splits the one item of a list of class 5 or 6 inside it.
    const Case cases[] = {
        {"Enter inside", CMD_SPLIT, {5}, "PARA:2", false},
        {"Enter inside, class 6", CMD_SPLIT, {6}, "PARA:2", false},
        {"Enter at index 0", CMD_SPLIT, {5}, "PARA:0", true},
        {"paste inside", CMD_PASTE, {5}, "PARA:2", true},
        {"Enter inside, class 7", CMD_SPLIT, {7}, "PARA:2", true},
        {"Enter inside a nested item", CMD_SPLIT, {5, 6}, "PARA:2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built by hand because Make would give each environment class 5.
        auto paragraph = std::make_unique<CTexParagraphImpl>(++m_nextId, &m_owner);
        paragraph->SetTag(CTagHandle("Body", &m_styles));
        int level = 0;
        for (const int tagClass : c.classes) {
            // Two names are enough for the depths used here; a third level would get "Inner" again
            // and share its class.
            const CTagHandle environment(level++ ? "Inner" : "Outer", &m_styles);
            m_styles.m_values[{static_cast<uint16_t>(environment.GetId()), PROP_KIND}] = tagClass;
            ASSERT_TRUE(paragraph->PushEnvironmentTag(environment));
        }
        Read(*paragraph, "\\QIT{\\QLC{}}Intro text");
        const auto next = Make({"", "Body", 1, {}});
        const int mark = paragraph->NewMark();
        ASSERT_TRUE(paragraph->SetMarkFromText(mark, c.at));
        CCommandMessage message(c.code, nullptr);
        ASSERT_TRUE(paragraph->Split(mark, next.get(), message));
        // The lead-in exists in the content in both outcomes. Whether it is numbered shows only in
        // its level mark and in the written body.
        ASSERT_TRUE(next->StartsWithLeadin());
        EXPECT_EQ(next->HasLeadinLevelMark(0), c.numbered);
        // A lead-in that is not numbered writes nothing.
        EXPECT_EQ(Write(*next).rfind("\\QIT", 0) == 0, c.numbered) << Write(*next);
        EXPECT_NE(Write(*next).find("text"), std::string::npos);
        // This paragraph keeps its own lead-in in front of what stayed.
        EXPECT_TRUE(paragraph->StartsWithLeadin());
        EXPECT_TRUE(paragraph->HasLeadinLevelMark(0));
        // Child 0 comes before all content, so a lead-in is always looked for at index 1.
        EXPECT_EQ(next->GetContentRoot()->GetChild(1)->GetKind(), LEADIN);
    }
}

TEST_F(ParagraphSplitMergeTest, SplittingAndMergingAListItemKeepsOneLeadin) {
    const char* body = "\\QIT{\\QLC{}}Hello $x$ world";
    const int count = Make({body, "Body", 1, {"List"}})->GetContentRoot()->GetChildCount();
    // Every caret position behind the lead-in.
    for (int at = 1; at < count; ++at) {
        SCOPED_TRACE(at);
        const auto paragraph = Make({body, "Body", 1, {"List"}});
        const auto next = Make({"", "Body", 1, {}});
        const int mark = paragraph->NewMark();
        ASSERT_TRUE(paragraph->SetMarkFromText(mark, ("PARA:" + std::to_string(at)).c_str()));
        CCommandMessage split(CMD_SPLIT, nullptr);
        ASSERT_TRUE(paragraph->Split(mark, next.get(), split));
        CCommandMessage merge(CMD_DELETE_RIGHT, nullptr);
        ASSERT_TRUE(paragraph->Merge(mark, next.get(), merge, 0, 0, 0));
        EXPECT_EQ(Write(*paragraph), body);
        // The split gives the second paragraph a lead-in of its own, which Merge has to remove. An
        // unnumbered one writes nothing, so the body alone could match while a stray lead-in
        // stayed in the content; the child count catches that.
        EXPECT_EQ(paragraph->GetContentRoot()->GetChildCount(), count);
    }
}

TEST_F(ParagraphSplitMergeTest, AnEmptyParagraphTakingAnItemWithoutLeadinGetsANewOne) {
    // The other paragraph entered its list after it was read, so it has no lead-in yet.
    for (const auto& [code, numbered] : {std::pair{int(CMD_DELETE_RIGHT), true}, std::pair{int(CMD_DELETE_LEFT), true},
                                         std::pair{int(CMD_PASTE), false}}) {
        SCOPED_TRACE(code);
        const auto paragraph = Make({"", "Body", 1, {}});
        const auto other = Make({"text", "Item", 1, {}});
        const CTagHandle list("List", &m_styles);
        m_styles.m_values[{static_cast<uint16_t>(list.GetId()), PROP_KIND}] = 5;
        // Pushed after Make has read the body, which is what leaves this list item without a
        // lead-in.
        ASSERT_TRUE(other->PushEnvironmentTag(list));
        ASSERT_FALSE(other->StartsWithLeadin());
        const int mark = paragraph->NewMark();
        CCommandMessage message(code, nullptr);
        // Mode 0 makes the empty paragraph take over List, and a list item needs a lead-in, so
        // Merge creates one. It is numbered for both delete commands and unnumbered for a paste,
        // where the written body is just "text".
        ASSERT_TRUE(paragraph->Merge(mark, other.get(), message, 0, 0, 0));
        ASSERT_TRUE(paragraph->StartsWithLeadin());
        EXPECT_EQ(paragraph->HasLeadinLevelMark(0), numbered);
        EXPECT_EQ(Write(*paragraph), numbered ? "\\QIT{\\QLC{}}text" : "text");
        // The mark was at the start of the empty paragraph and now stands between the new lead-in
        // and the text, whether or not the lead-in is numbered.
        EXPECT_EQ(MarkText(*paragraph, mark), "PARA:1");
    }
}
