#include "document/objects/edit_context.h"
#include "document/objects/leadin.h"
#include "document/objects/object_list.h"
#include "document/objects/paragraph.h"
#include "document/objects/tag_handle.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/string_ids.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"
#include "foundation/value_pair.h"
#include "support/built_keyword_catalog.h"
#include "support/fake_app.h"
#include "support/message_fixture.h"
#include "support/recording_owner.h"
#include "support/test_style_table.h"

#include <string>
#include <vector>

namespace {

// A paragraph that records the notices about description terms.
class CTermParagraph : public CParagraph {
public:
    explicit CTermParagraph(CParagraphOwner* owner = nullptr) : CParagraph(0, 0, owner) {}

    struct Notice {
        int kind;
        std::string term;
        std::string oldTerm;
    };

    int NotifyOwner(int channel, int kind, const COwnerNotice& notice) override {
        if (channel == NOTICE_CHANNEL_KEYS)
            m_notices.push_back({kind, notice.text.GetString(), notice.oldText.GetString()});
        return 0;
    }

    std::vector<Notice> m_notices;
};

class LeadinTest : public MessageFixture {
protected:
    enum : int { CLASS_ITEMIZE = 9, CLASS_DESCRIPTION = 8, CLASS_OTHER = 6 };

    void SetUp() override {
        MessageFixture::SetUp();
        m_owner.m_messages = &Messages();
        m_module.SetString(MSG_LIST_IN_DESCRIPTION, "No list inside a description item.");
        m_module.SetString(MSG_DESCRIPTION_IN_LIST, "No description list inside a list.");
    }

    // A tag of the class, entered as the paragraph's (by default m_paragraph's) innermost environment.
    void Enter(const char* name, int tagClass) { Enter(name, tagClass, m_paragraph); }
    void Enter(const char* name, int tagClass, CParagraph& paragraph) {
        CTagHandle tag(name, &m_styles);
        m_styles.m_values[{static_cast<uint16_t>(tag.GetId()), PROP_KIND}] = tagClass;
        ASSERT_TRUE(paragraph.PushEnvironmentTag(tag));
    }

    std::unique_ptr<CObjectList> Read(const std::string& body, CParagraph* owner) {
        CTextScanner scanner(body.data(), static_cast<uint32_t>(body.size()), &m_styles, &m_catalog.Get());
        auto list = std::make_unique<CObjectList>(PARA, MODE_TEXT);
        list->ReadLatex(owner, MODE_TEXT, scanner);
        return list;
    }

    std::string Write(CDocObject& object) {
        CByteBuffer out;
        CTexWriterState state(&m_catalog.Get());
        object.WriteLatex(out, state, nullptr, nullptr);
        return std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength());
    }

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
    auto list = Read(R"(\QIT{\QLD{}}Plain now.)", &m_paragraph);
    EXPECT_EQ(Write(*list), "Plain now.");
}

TEST_F(LeadinTest, IsBuiltFromTheParagraphsEnvironments) {
    Enter("itemize", CLASS_ITEMIZE);
    Enter("other", CLASS_OTHER);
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
    EXPECT_TRUE(leadin.OnEnvironmentEntered(&m_paragraph));
    EXPECT_TRUE(leadin.IsShown());
    ASSERT_NE(leadin.GetLevel(1), nullptr);
    EXPECT_EQ(leadin.GetLevel(1)->m_keyword, CTagHandle("inner", &m_styles).GetKeywordId());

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
    EXPECT_EQ(leadin->HandleCommand(erase, 2, nullptr, MODE_TEXT, context), 1);
    EXPECT_EQ(context.changed, 1);
    EXPECT_TRUE(leadin->IsEmpty());
    ASSERT_EQ(m_paragraph.m_notices.size(), 2u);
    EXPECT_EQ(m_paragraph.m_notices[1].kind, NOTICE_REMOVED);
    EXPECT_EQ(leadin->HandleCommand(erase, 2, nullptr, MODE_TEXT, context), 3);
    EXPECT_EQ(Write(*list), "Text.");

    CCommandMessage insert(CMD_INSERT_OBJECT, nullptr);
    CCommandMessage paste(CMD_PASTE, nullptr);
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
        CTermParagraph paragraph(&m_owner);
        m_presenter.m_shown.clear();
        CTagHandle outer("outer", &m_styles);
        m_styles.m_values[{static_cast<uint16_t>(outer.GetId()), PROP_KIND}] = c.outer;
        paragraph.PushEnvironmentTag(outer);
        CLeadin leadin(&paragraph, MODE_TEXT, nullptr, false);
        CTagHandle inner("inner", &m_styles);
        m_styles.m_values[{static_cast<uint16_t>(inner.GetId()), PROP_KIND}] = c.inner;
        paragraph.PushEnvironmentTag(inner);
        EXPECT_EQ(leadin.OnEnvironmentChanged(&paragraph, true), c.accepted);
        EXPECT_EQ(paragraph.GetEnvironmentTagCount(), c.accepted ? 2 : 1);
        const std::vector<std::string> shown = Shown();
        if (c.warning)
            EXPECT_EQ(shown, std::vector<std::string>{c.warning});
        else
            EXPECT_TRUE(shown.empty());
    }
}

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
        EXPECT_TRUE(leadin->SetShown(true));
        EXPECT_EQ(Write(*list), c.body);
    }
}

TEST_F(LeadinTest, AFifthLevelIsNotTaken) {
    for (const char* name : {"a", "b", "c", "d"})
        Enter(name, CLASS_ITEMIZE);
    CTagHandle fifth("e", &m_styles);
    EXPECT_FALSE(m_paragraph.PushEnvironmentTag(fifth));
    CLeadin leadin(&m_paragraph, MODE_TEXT, nullptr, false);
    EXPECT_EQ(Write(leadin), R"(\QIT{\QLE\QLE\QLE\QLD{}})");
}

} // namespace

namespace {

TEST_F(LeadinTest, TheDescriptionDialogChangesTheTermAndTellsTheOwner) {
    Enter("description", CLASS_DESCRIPTION);
    auto list = Read(R"(\QIT{\QDT{}{Old}}Text.)", &m_paragraph);
    CLeadin* leadin = LeadinOf(*list);
    ASSERT_NE(leadin, nullptr);
    auto label = Read("lbl", nullptr);
    CCommandMessage values(CMD_DECORATE, nullptr);
    values.SetPair(0, CValuePair{CLeadin::SELECTOR, 1});
    values.SetString(1, CCharString("New"));
    values.SetPointer(2, label.get());
    CEditContext context;
    EXPECT_EQ(leadin->HandleCommand(values, 2, nullptr, MODE_TEXT, context), 1);
    EXPECT_EQ(context.changed, 0x20);
    ASSERT_EQ(m_paragraph.m_notices.size(), 2u);
    EXPECT_EQ(m_paragraph.m_notices[1].kind, NOTICE_CHANGED);
    EXPECT_EQ(m_paragraph.m_notices[1].term, "New");
    EXPECT_EQ(m_paragraph.m_notices[1].oldTerm, "Old");
    EXPECT_EQ(Write(*list), R"(\QIT{\QDT{lbl}{New}}Text.)");

    leadin->CollectDependents(2, &m_paragraph);
    leadin->CollectDependents(1, &m_paragraph);
    ASSERT_EQ(m_paragraph.m_notices.size(), 4u);
    EXPECT_EQ(m_paragraph.m_notices[2].kind, NOTICE_ADDED);
    EXPECT_EQ(m_paragraph.m_notices[3].kind, NOTICE_REMOVED);
}

TEST_F(LeadinTest, ANewDescriptionItemAsksForItsTerm) {
    // The request goes to the application of the paragraph's document.
    CFakeApp app;
    m_owner.m_app = &app;
    CTermParagraph inDocument(&m_owner);
    Enter("description", CLASS_DESCRIPTION, inDocument);
    CCommandMessage split(CMD_SPLIT, nullptr);
    CLeadin leadin(&inDocument, MODE_TEXT, &split, false);
    ASSERT_EQ(app.m_received.size(), 1u);
    EXPECT_EQ(app.m_received[0].message.GetCode(), CMD_DESCRIPTION_PROPERTIES);
    CLeadin typed(&inDocument, MODE_TEXT, nullptr, false);
    EXPECT_EQ(app.m_received.size(), 1u);
    EXPECT_EQ(Write(typed), R"(\QIT{\QDT{}{}})");
}

} // namespace

namespace {

TEST_F(LeadinTest, MalformedLeadinMarkupIsKeptAsWritten) {
    Enter("itemize", CLASS_ITEMIZE);
    for (const char* body : {R"(\QIT{{x}\QLD{}}y)", R"(\QIT{\QLD{}\QIT{}}y)", R"(\QIT{\QLE\QLE\QLE\QLE\QLD{}}y)"})
        EXPECT_EQ(Write(*Read(body, &m_paragraph)), body);
}

TEST_F(LeadinTest, LeadinMarkupNestedInOtherObjectsIsKeptAndCopied) {
    const char* bodies[] = {R"(\index{|see{\QIT}})", R"(a {\QIT{\QLD{x}}} b)", R"(\LINK{T}{\QIT{\QDT}}{}{t})"};
    for (const char* body : bodies) {
        auto list = Read(body, nullptr);
        const std::string written = Write(*list);
        EXPECT_NE(written.find("\\QIT"), std::string::npos) << body;
        EXPECT_EQ(Write(*list->Clone(nullptr)), written) << body;
    }
}

} // namespace
