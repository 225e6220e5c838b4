/*
 * Exercises the lead-in, the first object of a list paragraph, which carries one level for each
 * nested environment. One fixture reads markup, writes it back and sends commands, while its
 * paragraph records the notices it is given. The other measures and draws lead-ins on a test
 * device and compares boxes and draw calls. The environments come from the paragraph, so tests
 * enter them before they read markup with that paragraph or build a lead-in for it.
 */
#include "layout_fixture.h"

#include "document/objects/edit_context.h"
#include "document/objects/leadin.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/object_list.h"
#include "document/objects/paragraph.h"
#include "document/objects/tag_handle.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/keyword_ids.h"
#include "foundation/resource_module.h"
#include "foundation/string_ids.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"
#include "foundation/value_pair.h"
#include "support/app_paragraph.h"
#include "support/built_keyword_catalog.h"
#include "support/fake_app.h"
#include "support/message_fixture.h"
#include "support/recording_owner.h"
#include "support/test_style_table.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// A paragraph that records the notices about description terms.
class CTermParagraph : public CParagraph {
public:
    explicit CTermParagraph(CParagraphOwner* owner = nullptr) : CParagraph(0, 0, owner) {}

    // Holds copies of the notice's texts, so a test can compare them after the call that sent them
    // has returned.
    struct Notice {
        int kind;
        std::string term;
        std::string oldTerm;
    };

    // Only the keys channel is recorded, in order of arrival, and the answer is 0 either way.
    // Tests index m_notices by that order: reading a term gives entry 0, a later change or removal
    // entry 1.
    int NotifyOwner(int channel, int kind, const COwnerNotice& notice) override {
        if (channel == NOTICE_CHANNEL_KEYS)
            m_notices.push_back({kind, notice.text.GetString(), notice.oldText.GetString()});
        return 0;
    }

    std::vector<Notice> m_notices;
};

class LeadinTest : public MessageFixture {
protected:
    // Values stored under PROP_KIND. The innermost level's markup follows from them: 9 gives
    // \QLD{}, 8 gives \QDT{}{} and 6 gives \QLC{}.
    enum : int { CLASS_ITEMIZE = 9, CLASS_DESCRIPTION = 8, CLASS_OTHER = 6 };

    void SetUp() override {
        MessageFixture::SetUp();
        // A refusal reaches the presenter only through a paragraph whose owner is m_owner; the
        // default m_paragraph has none.
        m_owner.m_messages = &Messages();
        m_module.SetString(MSG_LIST_IN_DESCRIPTION, "No list inside a description item.");
        m_module.SetString(MSG_DESCRIPTION_IN_LIST, "No description list inside a list.");
    }

    // A tag of the class, entered as the paragraph's (by default m_paragraph's) innermost environment.
    void Enter(const char* name, int tagClass) { Enter(name, tagClass, m_paragraph); }
    // The class is stored before the push, so that it is already there when the paragraph takes
    // the tag. A failed assertion ends only this helper, not the test that called it.
    void Enter(const char* name, int tagClass, CParagraph& paragraph) {
        CTagHandle tag(name, &m_styles);
        m_styles.m_values[{static_cast<uint16_t>(tag.GetId()), PROP_KIND}] = tagClass;
        ASSERT_TRUE(paragraph.PushEnvironmentTag(tag));
    }

    // A null owner reads the markup outside any paragraph, where a lead-in is kept although there
    // are no environments for it.
    std::unique_ptr<CObjectList> Read(const std::string& body, CParagraph* owner) {
        CTextScanner scanner(body.data(), static_cast<uint32_t>(body.size()), &m_styles, &m_catalog.Get());
        auto list = std::make_unique<CObjectList>(PARA, MODE_TEXT);
        list->ReadLatex(owner, MODE_TEXT, scanner);
        return list;
    }

    // Each call starts with a fresh writer state, so two writes of the same object can be
    // compared. The string is made from the buffer's length and needs no terminator.
    std::string Write(CDocObject& object) {
        CByteBuffer out;
        CTexWriterState state(&m_catalog.Get());
        object.WriteLatex(out, state, nullptr, nullptr);
        return std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength());
    }

    // Children count from 1. The result is null for an empty list or when the first child is
    // something else, and the list keeps ownership of the lead-in.
    static CLeadin* LeadinOf(CObjectList& list) {
        return list.GetChildCount() > 0 ? dynamic_cast<CLeadin*>(list.GetChild(1)) : nullptr;
    }

    CBuiltKeywordCatalog m_catalog;
    CTestStyleTable m_styles;
    CTermParagraph m_paragraph;
    // The owner whose message service takes the refusals.
    CRecordingOwner m_owner;
};

TEST_F(LeadinTest, NestedLeadinsAndDescriptionItemsRoundTrip) {
    // The markup need not have as many levels as the paragraph has environments: the second body
    // has three levels and the third has one, and both are written as read.
    Enter("itemize", CLASS_ITEMIZE);
    Enter("enumerate", CLASS_ITEMIZE);
    const char* bodies[] = {
        R"(\QIT{\QLE\QLD{}}Second level.)",
        R"(\QIT{\QLE\QLE\QLS{($\alpha $)}}Third.)",
        R"(\QIT{\QDT{}{Term}}Its description.)",
        R"(\QIT{\QDT{\textbf{x}}{A term}}Text.)",
        R"(\QIT{\QLC{a}}Other.)",
    };
    for (const char* body : bodies) {
        auto list = Read(body, &m_paragraph);
        ASSERT_NE(LeadinOf(*list), nullptr) << body;
        EXPECT_EQ(Write(*list), body);
        // A copy writes the same lead-in.
        auto copy = LeadinOf(*list)->Clone(nullptr);
        // The copy is the lead-in alone, without the text after it, so its output has to be a
        // prefix of the body: rfind from position 0 gives 0 only for a match at the very start.
        EXPECT_EQ(std::string(body).rfind(Write(*copy), 0), 0u) << body;
    }
}

TEST_F(LeadinTest, ReadingADescriptionItemTellsItsTerm) {
    Enter("description", CLASS_DESCRIPTION);
    auto list = Read(R"(\QIT{\QDT{}{Term}}Text.)", &m_paragraph);
    ASSERT_EQ(m_paragraph.m_notices.size(), 1u);
    EXPECT_EQ(m_paragraph.m_notices[0].kind, NOTICE_READ);
    EXPECT_EQ(m_paragraph.m_notices[0].term, "Term");
    ASSERT_NE(LeadinOf(*list), nullptr);
    EXPECT_STREQ(LeadinOf(*list)->GetLevel(0)->m_term.GetString(), "Term");
}

TEST_F(LeadinTest, AParagraphOutsideListsDropsItsLeadin) {
    // No environment has been entered, so the lead-in is dropped while reading and the text after
    // it stays.
    auto list = Read(R"(\QIT{\QLD{}}Plain now.)", &m_paragraph);
    EXPECT_EQ(Write(*list), "Plain now.");
}

TEST_F(LeadinTest, IsBuiltFromTheParagraphsEnvironments) {
    Enter("itemize", CLASS_ITEMIZE);
    Enter("other", CLASS_OTHER);
    // Without markup the levels are made from the tags: the outer environment becomes \QLE and the
    // innermost gets the keyword of its class. The last argument says whether the lead-in starts
    // hidden.
    CLeadin leadin(&m_paragraph, MODE_TEXT, nullptr, false);
    EXPECT_EQ(Write(leadin), R"(\QIT{\QLE\QLC{}})");
    EXPECT_FALSE(leadin.IsEmpty());
    CLeadin hidden(&m_paragraph, MODE_TEXT, nullptr, true);
    EXPECT_TRUE(hidden.IsEmpty());
    EXPECT_EQ(Write(hidden), "");
}

TEST_F(LeadinTest, EnteringAnEnvironmentShowsTheLeadinWithTheInnermostKeyword) {
    Enter("itemize", CLASS_ITEMIZE);
    CLeadin leadin(&m_paragraph, MODE_TEXT, nullptr, true);
    ASSERT_FALSE(leadin.IsShown());
    Enter("inner", CLASS_OTHER);
    // The tag has to be on the paragraph before this call, because the new level takes its keyword
    // from the innermost environment.
    EXPECT_TRUE(leadin.OnEnvironmentEntered(&m_paragraph));
    EXPECT_TRUE(leadin.IsShown());
    ASSERT_NE(leadin.GetLevel(1), nullptr);
    EXPECT_EQ(leadin.GetLevel(1)->m_keyword, CTagHandle("inner", &m_styles).GetKeywordId());

    // With no environment at all there is nothing to show, so the call reports false.
    CTermParagraph outside;
    CLeadin none(&outside, MODE_TEXT, nullptr, true);
    EXPECT_FALSE(none.OnEnvironmentEntered(&outside));
}

TEST_F(LeadinTest, DeletingAtItsEndHidesItOnce) {
    Enter("description", CLASS_DESCRIPTION);
    auto list = Read(R"(\QIT{\QDT{}{Term}}Text.)", &m_paragraph);
    CLeadin* leadin = LeadinOf(*list);
    ASSERT_NE(leadin, nullptr);
    CCommandMessage erase(CMD_DELETE_LEFT, nullptr);
    CEditContext context;
    // Position 1 is before the lead-in and 2 is its end. The first delete at the end hides the
    // lead-in and returns 1; the second finds it hidden already and returns 3.
    EXPECT_EQ(leadin->HandleCommand(erase, 2, nullptr, MODE_TEXT, context), 1);
    EXPECT_EQ(context.changed, 1);
    EXPECT_TRUE(leadin->IsEmpty());
    // Entry 0 is the notice from reading the term, so the removal is entry 1. The count of 2 also
    // guards the index.
    ASSERT_EQ(m_paragraph.m_notices.size(), 2u);
    EXPECT_EQ(m_paragraph.m_notices[1].kind, NOTICE_REMOVED);
    EXPECT_EQ(leadin->HandleCommand(erase, 2, nullptr, MODE_TEXT, context), 3);
    EXPECT_EQ(Write(*list), "Text.");

    CCommandMessage insert(CMD_INSERT_OBJECT, nullptr);
    CCommandMessage paste(CMD_PASTE, nullptr);
    // The lead-in is still hidden here, yet it answers insertions in front of it with 1. At its
    // end the same command gives 0.
    EXPECT_EQ(leadin->HandleCommand(insert, 1, nullptr, MODE_TEXT, context), 1);
    EXPECT_EQ(leadin->HandleCommand(paste, 1, nullptr, MODE_TEXT, context), 1);
    EXPECT_EQ(leadin->HandleCommand(insert, 2, nullptr, MODE_TEXT, context), 0);
}

TEST_F(LeadinTest, ListsInsideDescriptionsAreRefusedWithAWarning) {
    struct Case {
        int outer;
        int inner;
        bool accepted;
        const char* warning;
    };
    const Case cases[] = {
        {CLASS_ITEMIZE, CLASS_ITEMIZE, true, nullptr},
        {CLASS_DESCRIPTION, CLASS_ITEMIZE, false, "No list inside a description item."},
        {CLASS_ITEMIZE, CLASS_DESCRIPTION, false, "No description list inside a list."},
    };
    for (const Case& c : cases) {
        // Each case has a paragraph of its own, with m_owner behind it so that a refusal can show
        // its message.
        CTermParagraph paragraph(&m_owner);
        // The presenter is shared by the cases, and a warning left from the one before would be
        // counted again.
        m_presenter.m_shown.clear();
        CTagHandle outer("outer", &m_styles);
        m_styles.m_values[{static_cast<uint16_t>(outer.GetId()), PROP_KIND}] = c.outer;
        paragraph.PushEnvironmentTag(outer);
        // Built between the two pushes, so the lead-in knows only the outer environment when the
        // inner one arrives.
        CLeadin leadin(&paragraph, MODE_TEXT, nullptr, false);
        CTagHandle inner("inner", &m_styles);
        m_styles.m_values[{static_cast<uint16_t>(inner.GetId()), PROP_KIND}] = c.inner;
        paragraph.PushEnvironmentTag(inner);
        // A refusal also takes the inner tag off the paragraph again, which is why the count below
        // goes back from 2 to 1.
        EXPECT_EQ(leadin.OnEnvironmentChanged(&paragraph, true), c.accepted);
        EXPECT_EQ(paragraph.GetEnvironmentTagCount(), c.accepted ? 2 : 1);
        const std::vector<std::string> shown = Shown();
        if (c.warning)
            EXPECT_EQ(shown, std::vector<std::string>{c.warning});
        else
            EXPECT_TRUE(shown.empty());
    }
}

// Levels are numbered from 0 at the outermost, so in these bodies 0 and 2 are the ends and 1 is
// the middle. In the third body the middle is a bare \QLE, and it is the only one left unmarked.
TEST_F(LeadinTest, TheOuterAndInnermostLevelsAreMarkedWhileShown) {
    for (const char* name : {"a", "b", "c"})
        Enter(name, CLASS_ITEMIZE);
    struct Case {
        const char* body;
        bool middleMarked;
    };
    // A level between them is marked when it has a label of its own.
    for (const Case& c : {Case{R"(\QIT{\QLE\QLS{x}\QLD{}}Text.)", true}, Case{R"(\QIT{\QLE\QLD{}\QLD{}}Text.)", true},
                          Case{R"(\QIT{\QLE\QLE\QLD{}}Text.)", false}}) {
        SCOPED_TRACE(c.body);
        auto list = Read(c.body, &m_paragraph);
        CLeadin* leadin = LeadinOf(*list);
        ASSERT_NE(leadin, nullptr);
        EXPECT_TRUE(leadin->IsLevelMarked(0));
        EXPECT_EQ(leadin->IsLevelMarked(1), c.middleMarked);
        EXPECT_TRUE(leadin->IsLevelMarked(2));
        // Hidden, it writes nothing and marks neither end; once is a change, twice not.
        EXPECT_TRUE(leadin->SetShown(false));
        EXPECT_FALSE(leadin->SetShown(false));
        EXPECT_FALSE(leadin->IsLevelMarked(0));
        EXPECT_FALSE(leadin->IsLevelMarked(2));
        EXPECT_EQ(Write(*list), "Text.");
        // Hiding keeps the levels and their labels: showing the lead-in again writes the whole
        // body as it was read.
        EXPECT_TRUE(leadin->SetShown(true));
        EXPECT_EQ(Write(*list), c.body);
    }
}

TEST_F(LeadinTest, AFifthLevelIsNotTaken) {
    for (const char* name : {"a", "b", "c", "d"})
        Enter(name, CLASS_ITEMIZE);
    CTagHandle fifth("e", &m_styles);
    // A paragraph takes four environments. The fifth push returns false and leaves the others
    // alone, so the lead-in below has three \QLE levels and one \QLD.
    EXPECT_FALSE(m_paragraph.PushEnvironmentTag(fifth));
    CLeadin leadin(&m_paragraph, MODE_TEXT, nullptr, false);
    EXPECT_EQ(Write(leadin), R"(\QIT{\QLE\QLE\QLE\QLD{}})");
}

TEST_F(LeadinTest, TheDescriptionDialogChangesTheTermAndTellsTheOwner) {
    Enter("description", CLASS_DESCRIPTION);
    auto list = Read(R"(\QIT{\QDT{}{Old}}Text.)", &m_paragraph);
    CLeadin* leadin = LeadinOf(*list);
    ASSERT_NE(leadin, nullptr);
    auto label = Read("lbl", nullptr);
    CCommandMessage values(CMD_DECORATE, nullptr);
    // Slot 0 identifies the values as meant for a lead-in, slot 1 carries the term and slot 2 the
    // label.
    values.SetPair(0, CValuePair{CLeadin::SELECTOR, 1});
    values.SetString(1, CCharString("New"));
    // The message only lends the label, which the unique_ptr above still frees at the end of the
    // test. The lead-in must therefore not take the object over.
    values.SetPointer(2, label.get());
    CEditContext context;
    EXPECT_EQ(leadin->HandleCommand(values, 2, nullptr, MODE_TEXT, context), 1);
    // A changed term sets 0x20, whereas deleting the lead-in sets 1.
    EXPECT_EQ(context.changed, 0x20);
    ASSERT_EQ(m_paragraph.m_notices.size(), 2u);
    EXPECT_EQ(m_paragraph.m_notices[1].kind, NOTICE_CHANGED);
    EXPECT_EQ(m_paragraph.m_notices[1].term, "New");
    // The notice carries both terms, so that the receiver can find the entry for "Old" and replace
    // it with "New".
    EXPECT_EQ(m_paragraph.m_notices[1].oldTerm, "Old");
    EXPECT_EQ(Write(*list), R"(\QIT{\QDT{lbl}{New}}Text.)");

    // The first argument chooses the notice: 2 announces the term as added and 1 as removed. They
    // arrive as entries 2 and 3, after the read and the change.
    leadin->CollectDependents(2, &m_paragraph);
    leadin->CollectDependents(1, &m_paragraph);
    ASSERT_EQ(m_paragraph.m_notices.size(), 4u);
    EXPECT_EQ(m_paragraph.m_notices[2].kind, NOTICE_ADDED);
    EXPECT_EQ(m_paragraph.m_notices[3].kind, NOTICE_REMOVED);
}

TEST_F(LeadinTest, ANewDescriptionItemAsksForItsTerm) {
    // The request goes to the application of the paragraph's document.
    CFakeApp app;
    // Has to be set before the lead-in is built, because the constructor itself sends the request.
    m_owner.m_app = &app;
    CTermParagraph inDocument(&m_owner);
    Enter("description", CLASS_DESCRIPTION, inDocument);
    CCommandMessage split(CMD_SPLIT, nullptr);
    // The split command passed in is what makes the new item ask for its term. The lead-in built
    // next without a message sends nothing, so the count stays at 1 and its term is empty.
    CLeadin leadin(&inDocument, MODE_TEXT, &split, false);
    ASSERT_EQ(app.m_received.size(), 1u);
    EXPECT_EQ(app.m_received[0].message.GetCode(), CMD_DESCRIPTION_PROPERTIES);
    CLeadin typed(&inDocument, MODE_TEXT, nullptr, false);
    EXPECT_EQ(app.m_received.size(), 1u);
    EXPECT_EQ(Write(typed), R"(\QIT{\QDT{}{}})");
}

TEST_F(LeadinTest, MalformedLeadinMarkupIsKeptAsWritten) {
    Enter("itemize", CLASS_ITEMIZE);
    // The bodies have a stray group before the level, a second \QIT after it, and five levels
    // where a paragraph allows four. None may lose anything on the way through.
    for (const char* body : {R"(\QIT{{x}\QLD{}}y)", R"(\QIT{\QLD{}\QIT{}}y)", R"(\QIT{\QLE\QLE\QLE\QLE\QLD{}}y)"})
        EXPECT_EQ(Write(*Read(body, &m_paragraph)), body);
}

TEST_F(LeadinTest, LeadinMarkupNestedInOtherObjectsIsKeptAndCopied) {
    const char* bodies[] = {R"(\index{|see{\QIT}})", R"(a {\QIT{\QLD{x}}} b)", R"(\LINK{T}{\QIT{\QDT}}{}{t})"};
    for (const char* body : bodies) {
        auto list = Read(body, nullptr);
        // The writer may spell the surrounding objects differently from the body, so only the
        // presence of \QIT is checked here. The copy, however, has to write exactly what its
        // source wrote.
        const std::string written = Write(*list);
        EXPECT_NE(written.find("\\QIT"), std::string::npos) << body;
        EXPECT_EQ(Write(*list->Clone(nullptr)), written) << body;
    }
}

// A paragraph inside list environments whose document numbers its items with m_listLabel (none when empty).
class CListParagraph : public CParagraph {
public:
    // The text is set in both cases and the result says whether there is a number. On 0 the level
    // falls back on the label text of its environment.
    int GetListLabel(CCharString& text, int, CDocObject*) override {
        text = m_listLabel.c_str();
        return m_listLabel.empty() ? 0 : 1;
    }

    std::string m_listLabel;
};

// Lays lead-ins out for KEY. Styles and m_listLabel have to be set before LayOut, because Measure
// builds the shown labels and the boxes from them.
class LeadinLayout : public LayoutFixture {
protected:
    enum : int { CLASS_ENUMERATE = 5, CLASS_ITEMS = 7, CLASS_DESCRIPTION = 8, CLASS_ITEMIZE = 9 };

    void SetUp() override {
        // Appended to an environment's name to name the level's own tag: "itemize" gives
        // "itemize-label".
        m_module.SetString(STRING_LEVEL_TAG_SUFFIX, "-label");
        m_styles.m_resources = &m_module;
    }

    // A tag of the class, entered as the paragraph's innermost environment; its id.
    uint16_t Enter(const char* name, int tagClass) {
        CTagHandle tag(name, &m_styles);
        const auto id = static_cast<uint16_t>(tag.GetId());
        m_styles.m_values[{id, PROP_KIND}] = tagClass;
        // An EXPECT, since the ASSERT macros cannot be used in a function that returns a value.
        EXPECT_TRUE(m_paragraph.PushEnvironmentTag(tag));
        return id;
    }

    // The lead-in of the body read in the paragraph, laid out on a line of the limit.
    CLeadin* LayOut(const std::string& body, int32_t lineLimit = 100000) {
        // m_list owns the lead-in that is returned, so the pointer is good only until the next
        // LayOut or other assignment to m_list.
        m_list = Read(body);
        auto* leadin = m_list->GetChildCount() > 0 ? dynamic_cast<CLeadin*>(m_list->GetChild(1)) : nullptr;
        if (leadin) {
            CLineSpacingState line;
            line.lineLimit = lineLimit;
            leadin->Measure(0, m_state, MODE_TEXT, nullptr, &line, nullptr);
        }
        return leadin;
    }

    // Hides the base fixture's Read, so that the markup is read with m_paragraph as its owner and
    // the lead-in finds the environments entered there.
    std::unique_ptr<CObjectList> Read(const std::string& body) {
        CTextScanner scanner(body.data(), static_cast<uint32_t>(body.size()), &m_styles, &m_catalog.Get());
        auto list = std::make_unique<CObjectList>(PARA, MODE_TEXT);
        list->ReadLatex(&m_paragraph, MODE_TEXT, scanner);
        return list;
    }

    // The space around a label: one metrics width on each side, so half of the result lies before
    // the text.
    int32_t Margin() {
        CBox metrics;
        m_device.GetLineMetrics(metrics, KEY, CTestOutputDevice::MakeFont(1, 10), true);
        return 2 * metrics.width;
    }

    CResourceModule m_module;
    CListParagraph m_paragraph;
    // Declared after m_paragraph and therefore destroyed before it, so the objects never outlive
    // the paragraph they were read with.
    std::unique_ptr<CObjectList> m_list;
};

TEST_F(LeadinLayout, ALabelIsBuiltFromTheNumberTheTermAndTheUsersLabel) {
    struct Case {
        int tagClass;
        const char* body;
        const char* listLabel;
        const char* shown;
    };
    // An enumerated level puts its number first and the user's label in brackets, "3. (a)". A
    // description item does the reverse, with the label first and the term in brackets, "a
    // (Term)". A level read from \QLS shows its own label without the number.
    const Case cases[] = {
        {CLASS_ENUMERATE, R"(\QIT{\QLC{}}x)", "3.", "3."},
        {CLASS_ENUMERATE, R"(\QIT{\QLC{a}}x)", "3.", "3. (a)"},
        {CLASS_ITEMIZE, R"(\QIT{\QLS{a}}x)", "3.", "a"},
        {CLASS_DESCRIPTION, R"(\QIT{\QDT{}{Term}}x)", "3.", "Term"},
        {CLASS_DESCRIPTION, R"(\QIT{\QDT{a}{Term}}x)", "3.", "a (Term)"},
    };
    for (const Case& c : cases) {
        // The cases share one paragraph, so the environment of the case before has to go;
        // otherwise the new one would become a second level.
        while (m_paragraph.GetEnvironmentTagCount() > 0)
            m_paragraph.PopEnvironmentTag();
        Enter("list", c.tagClass);
        m_paragraph.m_listLabel = c.listLabel;
        CLeadin* leadin = LayOut(c.body);
        ASSERT_NE(leadin, nullptr) << c.body;
        const CLeadinLevel* level = leadin->GetLevel(0);
        ASSERT_TRUE(level && level->m_shownLabel) << c.body;
        EXPECT_EQ(Write(*level->m_shownLabel), c.shown) << c.body;
        EXPECT_EQ(Write(*m_list).rfind(c.body, 0), 0u) << "what is shown is never written: " << c.body;
    }
}

TEST_F(LeadinLayout, WithoutANumberTheEnvironmentsLabelTextIsShown) {
    const uint16_t itemize = Enter("itemize", CLASS_ITEMIZE);
    // No m_listLabel is set, so GetListLabel returns 0 and the string stored here for the
    // environment is shown instead.
    m_styles.m_strings[{itemize, 5633}] = "*";
    CLeadin* leadin = LayOut(R"(\QIT{\QLD{}}x)");
    ASSERT_NE(leadin, nullptr);
    ASSERT_TRUE(leadin->GetLevel(0)->m_shownLabel);
    EXPECT_EQ(Write(*leadin->GetLevel(0)->m_shownLabel), "*");
    ASSERT_NE(leadin->GetLevel(0)->m_tag, nullptr);
    CCharString name;
    leadin->GetLevel(0)->m_tag->GetName(name, false);
    EXPECT_STREQ(name.GetString(), "itemize-label") << "the level draws with a tag of its own";
}

TEST_F(LeadinLayout, ALabelIsPlacedBeforeTheTextAndDrawnInItsBox) {
    const uint16_t enumerate = Enter("enumerate", CLASS_ENUMERATE);
    m_styles.m_values[{enumerate, 5588}] = 2000; // minimum width
    m_styles.m_values[{enumerate, 5592}] = 100;  // right space
    m_styles.m_values[{enumerate, 5593}] = 200;  // gap
    m_paragraph.m_listLabel = "a";
    CLeadin* leadin = LayOut(R"(\QIT{\QLC{}}x)");
    ASSERT_NE(leadin, nullptr);
    // One letter plus the margin on both sides; the label counts its margin as part of its width.
    const int32_t labelWidth = WordWidth(1) + Margin();
    ASSERT_LT(labelWidth, 2000) << "the minimum width decides";
    // The label's box hangs left of the text's start (the gap), is pushed back to the margin and widened to hold
    // the minimum width.
    EXPECT_EQ(leadin->GetCachedWidth(KEY), 2000);
    const CLeadinLevelBox* record = leadin->GetLevel(0)->GetRecord(KEY);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_labelWidth, labelWidth);
    EXPECT_EQ(record->m_boxWidth, 2000);
    EXPECT_EQ(record->m_startX, 1);

    m_device.m_draws.clear();
    DevicePoint position{5000, 3000};
    int32_t skip = 0;
    int32_t remaining = 100000;
    leadin->Draw(m_state, position, nullptr, skip, remaining);
    // Drawing moves the position on by the cached width: 5000 + 2000 = 7000.
    EXPECT_EQ(position.x, 7000);
    ASSERT_EQ(m_device.m_draws.size(), 2u);
    const CDrawCall& face = m_device.m_draws[0];
    EXPECT_EQ(face.kind, CDrawCall::FILL_BOX);
    EXPECT_EQ(face.mode, 1);
    EXPECT_EQ(face.colour, 1u);
    // The box begins at the drawing position plus the record's m_startX: 5000 + 1.
    EXPECT_EQ(face.position, (DevicePoint{5001, 3000}));
    EXPECT_EQ(face.box.width, 2000);
    // Right-aligned in its box.
    EXPECT_EQ(m_device.m_draws[1].text, u"a");
    // The box ends at 5001 + 2000 = 7001. The label starts its whole width before that, and the
    // letter another half margin further in.
    EXPECT_EQ(m_device.m_draws[1].position, (DevicePoint{5001 + Margin() / 2 + 2000 - labelWidth, 3000}));

    // A lead-in holds no position: every hit lies after it.
    int32_t x = 10;
    int32_t rightX = 0;
    EXPECT_EQ(leadin->HitTest(x, nullptr, m_state, 0, 0, rightX, nullptr), nullptr);
    EXPECT_EQ(rightX, 2000);
}

// A range over the lead-in covers its labels, from where the first level starts to the lead-in's end, and leaves the
// height to the line it stands in.
TEST_F(LeadinLayout, ItsRangeRectangleRunsFromTheFirstLevelToItsEnd) {
    const uint16_t enumerate = Enter("enumerate", CLASS_ENUMERATE);
    m_styles.m_values[{enumerate, 5588}] = 2000; // minimum width
    m_paragraph.m_listLabel = "a";
    CLeadin* leadin = LayOut(R"(\QIT{\QLC{}}x)");
    ASSERT_NE(leadin, nullptr);
    m_device.m_draws.clear();
    DevicePoint position{5000, 3000};
    int32_t skip = 0;
    int32_t remaining = 100000;
    leadin->Draw(m_state, position, nullptr, skip, remaining);
    ASSERT_FALSE(m_device.m_draws.empty());
    ASSERT_EQ(m_device.m_draws[0].kind, CDrawCall::FILL_BOX);
    // Worked back from the draw call: the face lies m_startX to the right of where the level
    // begins.
    const int32_t firstLevel = m_device.m_draws[0].position.x - leadin->GetLevel(0)->GetRecord(KEY)->m_startX;

    // Draw has moved position to the end of the lead-in, so its starting point is given again
    // here.
    const FixRect rect = leadin->GetRangeCaretX(nullptr, nullptr, {5000, 3000}, 5000, m_state);
    EXPECT_EQ(rect.left, firstLevel);
    EXPECT_EQ(rect.right, position.x);
    // Top and bottom are the neutral values for taking a minimum and a maximum, so joining this
    // rectangle with the line's leaves the line's height as it is.
    EXPECT_EQ(rect.top, INT32_MAX) << "no height of its own";
    EXPECT_EQ(rect.bottom, INT32_MIN);

    // Not laid out for the view: the object's own box, between the x values given.
    int other = 0;
    // Boxes are stored by layout key, and nothing was measured under the address of other.
    CTestFormatState elsewhere{m_device, m_styles, &other};
    EXPECT_EQ(leadin->GetRangeCaretX(nullptr, nullptr, {5000, 3000}, 6000, elsewhere),
              (FixRect{5000, 3000, 6000, 3000}));
}

TEST_F(LeadinLayout, NestedLevelsStandSideBySide) {
    const uint16_t outer = Enter("itemize", CLASS_ITEMIZE);
    const uint16_t inner = Enter("items", CLASS_ITEMS);
    m_styles.m_values[{outer, 5588}] = 700;
    m_styles.m_values[{inner, 5588}] = 2500;
    m_paragraph.m_listLabel = "a";
    CLeadin* leadin = LayOut(R"(\QIT{\QLE\QLC{}}x)");
    ASSERT_NE(leadin, nullptr);
    EXPECT_EQ(leadin->GetLevel(0)->m_shownLabel, nullptr) << "the outer level shows nothing";
    // The widths are not added up to 700 + 2500 = 3200: a minimum width counts only for a level
    // that has a label to show.
    EXPECT_EQ(leadin->GetCachedWidth(KEY), 2500) << "the outer level, showing nothing, takes no room";
    m_device.m_draws.clear();
    DevicePoint position{0, 0};
    int32_t skip = 0;
    int32_t remaining = 100000;
    leadin->Draw(m_state, position, nullptr, skip, remaining);
    // A face and a text, both from the inner level.
    ASSERT_EQ(m_device.m_draws.size(), 2u);
    EXPECT_EQ(m_device.m_draws[0].box.width, 2500);
}

TEST_F(LeadinLayout, ItsLayoutStaysValidUntilItOrItsLabelsChange) {
    Enter("enumerate", CLASS_ENUMERATE);
    m_paragraph.m_listLabel = "a";
    CLeadin* leadin = LayOut(R"(\QIT{\QLC{b}}x)");
    ASSERT_NE(leadin, nullptr);
    EXPECT_TRUE(leadin->IsBoxValid(KEY, true));
    const int32_t width = leadin->GetCachedWidth(KEY);
    // Only the label is invalidated here. The lead-in reports its own box as invalid too, since
    // its width was computed from the label's.
    leadin->GetLevel(0)->m_shownLabel->InvalidateLayout(KEY, 0, false);
    EXPECT_FALSE(leadin->IsBoxValid(KEY, true)) << "a label laid out anew";
    // With 1 and true the box counts as valid again without a new Measure; the call with 0 and
    // false below undoes that before measuring.
    leadin->InvalidateLayout(KEY, 1, true);
    EXPECT_TRUE(leadin->IsBoxValid(KEY, true));
    leadin->InvalidateLayout(KEY, 0, false);
    CLineSpacingState line;
    line.lineLimit = 100000;
    leadin->Measure(0, m_state, MODE_TEXT, nullptr, &line, nullptr);
    EXPECT_EQ(leadin->GetCachedWidth(KEY), width);
    // The line is told of a change even though the width came out the same as before.
    EXPECT_TRUE(line.changed);

    // Once the paragraph has left its lists, the next layout drops the levels.
    m_paragraph.PopEnvironmentTag();
    leadin->InvalidateLayout(KEY, 0, false);
    leadin->Measure(0, m_state, MODE_TEXT, nullptr, &line, nullptr);
    EXPECT_EQ(leadin->GetCachedWidth(KEY), 0);
    EXPECT_FALSE(leadin->HasLevels());
    EXPECT_EQ(Write(*leadin), "");
}

TEST_F(LeadinLayout, WithoutItsParagraphALeadinShowsNothingAndKeepsItsLevels) {
    const std::string body = R"(\QIT{\QLE\QLS{a}}x)";
    CTextScanner scanner(body.data(), static_cast<uint32_t>(body.size()), &m_styles, &m_catalog.Get());
    CObjectList list(PARA, MODE_TEXT);
    list.ReadLatex(nullptr, MODE_TEXT, scanner);
    auto* leadin = dynamic_cast<CLeadin*>(list.GetChild(1));
    ASSERT_NE(leadin, nullptr);
    // A missing paragraph differs from one that has left its lists: the width is 0 in both cases,
    // but here the levels stay and are still written.
    leadin->Measure(0, m_state, MODE_TEXT, nullptr, nullptr, nullptr);
    EXPECT_EQ(leadin->GetCachedWidth(KEY), 0);
    EXPECT_EQ(Write(list), body);
}

TEST_F(LeadinLayout, ALabelWiderThanTheLineCountsOnlyWhatFits) {
    Enter("itemize", CLASS_ITEMIZE);
    m_paragraph.m_listLabel = "";
    // The limit has room for "aa", a space and three more letters. The second word has ten, so it
    // does not fit, and the label counts as "aa" and the space plus the margin.
    CLeadin* leadin = LayOut(R"(\QIT{\QLS{aa bbbbbbbbbb}}x)", WordWidth(2) + SpaceWidth() + WordWidth(3));
    ASSERT_NE(leadin, nullptr);
    EXPECT_EQ(leadin->GetLevel(0)->GetRecord(KEY)->m_labelWidth, WordWidth(2) + SpaceWidth() + Margin());
}

TEST_F(LeadinLayout, ThePropertiesRequestCarriesEveryLevel) {
    Enter("itemize", CLASS_ITEMIZE);
    Enter("items", CLASS_ITEMS);
    m_list = Read(R"(\QIT{\QLE\QLC{b}}x)");
    auto* leadin = dynamic_cast<CLeadin*>(m_list->GetChild(1));
    ASSERT_NE(leadin, nullptr);
    std::unique_ptr<CCommandMessage> request = leadin->BuildPropertiesMessage(nullptr, nullptr);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->GetCode(), CMD_LEADIN_PROPERTIES);
    int first = 0;
    EXPECT_TRUE(request->GetInt(0, first));
    EXPECT_EQ(first, 1);
    unsigned count = 0;
    ASSERT_TRUE(request->GetUnsigned(1, count));
    EXPECT_EQ(count, 2u);
    uint16_t ids[2] = {};
    // Two keyword ids of two bytes each, the outermost level first.
    ASSERT_EQ(request->GetSlotSize(2), 4);
    ASSERT_TRUE(request->GetBytes(2, ids, sizeof(ids)));
    EXPECT_EQ(ids[0], KEYWORD_QLE);
    EXPECT_EQ(ids[1], KEYWORD_QLC);
    // Each name ends with a zero byte, which makes 8 + 6 = 14 bytes. The length has to be given,
    // since a string made from the literal alone would stop at the first zero.
    const std::string names("itemize\0items\0", 14);
    std::string bytes(static_cast<size_t>(request->GetSlotSize(3)), '\0');
    ASSERT_TRUE(request->GetBytes(3, bytes.data(), static_cast<int>(bytes.size())));
    EXPECT_EQ(bytes, names);
    CObjectList** labels = nullptr;
    ASSERT_TRUE(request->GetPointer(4, labels) && labels);
    // One entry for each level, null where the level has no label, and a null after the last one
    // to end the array.
    EXPECT_EQ(labels[0], nullptr);
    ASSERT_NE(labels[1], nullptr);
    EXPECT_EQ(Write(*labels[1]), "b");
    EXPECT_NE(labels[1], leadin->GetLevel(1)->m_label.get()) << "a copy";
    EXPECT_EQ(labels[2], nullptr);
}

TEST_F(LeadinLayout, ADescriptionItemAsksForItsTermAndLabel) {
    CAppParagraph document;
    Enter("description", CLASS_DESCRIPTION);
    m_list = Read(R"(\QIT{\QDT{a}{The term}}x)");
    auto* leadin = dynamic_cast<CLeadin*>(m_list->GetChild(1));
    ASSERT_NE(leadin, nullptr);
    CCommandMessage properties(CMD_PROPERTIES, nullptr);
    CEditContext context;
    // The request goes to the application behind the paragraph in the context, not to m_paragraph,
    // which has no owner.
    context.paragraph = &document.paragraph;
    EXPECT_EQ(leadin->HandleCommand(properties, 1, nullptr, MODE_TEXT, context), 0) << "only at its end";
    std::unique_ptr<CCommandMessage> request = leadin->BuildPropertiesMessage(nullptr, nullptr);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->GetCode(), CMD_DESCRIPTION_PROPERTIES);
    CCharString term;
    // Slots 1 and 2 hold the term and the label, the same places from which the lead-in takes the
    // dialog's answer.
    ASSERT_TRUE(request->GetString(1, term));
    EXPECT_STREQ(term.GetString(), "The term");
    CObjectList* label = nullptr;
    ASSERT_TRUE(request->GetPointer(2, label) && label);
    EXPECT_EQ(Write(*label), "a");

    EXPECT_EQ(leadin->HandleCommand(properties, 2, nullptr, MODE_TEXT, context), 1);
    // Exactly one: the command at position 1 sent nothing, and BuildPropertiesMessage only makes a
    // message without sending it.
    ASSERT_EQ(document.app.m_received.size(), 1u);
    EXPECT_EQ(document.app.m_received[0].message.GetCode(), CMD_DESCRIPTION_PROPERTIES);

    // A hidden lead-in has no properties.
    CCommandMessage erase(CMD_DELETE_LEFT, nullptr);
    EXPECT_EQ(leadin->HandleCommand(erase, 2, nullptr, MODE_TEXT, context), 1);
    EXPECT_EQ(leadin->BuildPropertiesMessage(nullptr, nullptr), nullptr);
}

} // namespace
