#include "field_strings.h"
#include "markup_fixture.h"

#include "document/objects/button_text.h"
#include "document/objects/edit_context.h"
#include "document/objects/ext_call.h"
#include "document/objects/object_factory.h"
#include "document/objects/position_path.h"
#include "document/objects/tex_link.h"
#include "document/objects/word_scan_state.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/resource_module.h"
#include "foundation/value_pair.h"
#include "support/app_paragraph.h"
#include "support/scripted_presenter.h"

#include <string>
#include <vector>

namespace {

class LinkTest : public MarkupFixture {
protected:
    template <typename T>
    static T* Find(CObjectList& list) {
        for (int i = 1; i <= list.GetChildCount(); ++i) {
            if (auto* object = dynamic_cast<T*>(list.GetChild(i)))
                return object;
        }
        return nullptr;
    }

    CFieldStrings m_strings{m_styles};
};

TEST_F(LinkTest, LinksAndCallsRoundTripByteForByte) {
    const char* bodies[] = {
        R"(See \LINK{here}{}{}{sec:intro} now.)",
        R"(\LINK{two words}{a b}{$x^2$}{http://example.org/a?b=c})",
        R"(\LINK{\PICTURE{1in}{1in}{figs/arrow.png}}{}{}{next})",
        R"(\EXTCALL{Plot}{show the plot}{x}{plot --rate 50\% "my file.dat"}{4th}{5th})",
        R"(\EXTCALL{Pic}{\PICTURE{1in}{1in}{a.png}}{}{run}{}{})",
        R"(\LINK{\PICTURE{my figs/p.png}{2pt}{3pt}{1pt}}{}{}{t})",
        R"(\LINK{ \PICTURE{p.png}{2pt} {3pt}{1pt} and more}{}{}{t})",
    };
    for (const char* body : bodies)
        EXPECT_EQ(RoundTrip(body), body);
}

TEST_F(LinkTest, ALinkReadsItsPartsAndTarget) {
    auto list = Read(R"(\LINK{here}{}{}{sec:intro})");
    CTexLink* link = Find<CTexLink>(*list);
    ASSERT_NE(link, nullptr);
    EXPECT_STREQ(link->GetTarget().GetString(), "sec:intro");
    EXPECT_TRUE(link->IsList());
    EXPECT_TRUE(link->IsStandaloneItem());
    CCharString description;
    EXPECT_TRUE(link->GetDescriptionText(description));
    EXPECT_STREQ(description.GetString(), "Link to: sec:intro");
    EXPECT_EQ(Write(*link->GetChild(1)), "here");
}

TEST_F(LinkTest, ALinkWithoutItsTextGroupShowsTheKeywordText) {
    auto list = Read(R"(\LINK)");
    CTexLink* link = Find<CTexLink>(*list);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(Write(*list), R"(\LINK{LINK}{}{}{})");
}

TEST_F(LinkTest, APictureLinkIsOneItem) {
    auto list = Read(R"(\LINK{\PICTURE{1in}{1in}{a.png}}{}{}{t})");
    CTexLink* link = Find<CTexLink>(*list);
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->IsPictureLink());
    EXPECT_EQ(link->GetChildCount(), 1);
    EXPECT_EQ(link->GetChild(1), nullptr);
    EXPECT_FALSE(link->IsList());
    EXPECT_TRUE(link->IsEmpty());
    EXPECT_FALSE(link->FitToMath(nullptr, nullptr, false));
    EXPECT_FALSE(link->FitToText(nullptr, nullptr, false));
}

TEST_F(LinkTest, AClickFollowsTheLink) {
    CAppParagraph document;
    auto list = Read(R"(\LINK{here}{}{}{sec:intro})");
    CTexLink* link = Find<CTexLink>(*list);
    ASSERT_NE(link, nullptr);
    CCommandMessage click(CMD_ACTIVATE_AT_POINT, nullptr);
    CEditContext context;
    context.paragraph = &document.paragraph;
    EXPECT_EQ(link->HandleCommand(click, 3, nullptr, MODE_TEXT, context), 1);
    ASSERT_EQ(document.app.m_received.size(), 1u);
    EXPECT_EQ(document.app.m_received[0].message.GetCode(), CMD_FOLLOW_LINK);
    CCharString target;
    ASSERT_TRUE(document.app.m_received[0].message.GetString(0, target));
    EXPECT_STREQ(target.GetString(), "sec:intro");
}

TEST_F(LinkTest, APercentInTheCommandIsEscapedInTheMarkup) {
    auto list = Read(R"(\EXTCALL{Plot}{go}{}{plot 50\%}{}{})");
    CExtCall* call = Find<CExtCall>(*list);
    ASSERT_NE(call, nullptr);
    EXPECT_STREQ(call->GetString(CExtCall::STRING_COMMAND).GetString(), "plot 50%");
    EXPECT_STREQ(call->GetString(CExtCall::STRING_CAPTION).GetString(), "Plot");
}

TEST_F(LinkTest, AnExternalCallSendsCopiesOfItsStringsAndLeavesTheQuestionToTheRun) {
    CAppParagraph document;
    CScriptedPresenter presenter;
    auto list = Read(R"(\EXTCALL{Plot}{go}{second}{plot "my data.dat" ; rm -rf x}{four}{five})");
    std::unique_ptr<CDocObject> call;
    list->ReplaceChild(call, 1);
    ASSERT_NE(dynamic_cast<CExtCall*>(call.get()), nullptr);
    CCommandMessage click(CMD_ACTIVATE_AT_POINT, nullptr);
    CEditContext context;
    context.paragraph = &document.paragraph;

    EXPECT_EQ(call->HandleCommand(click, 3, nullptr, MODE_TEXT, context), 1);
    call.reset();
    EXPECT_TRUE(presenter.m_shown.empty()) << "the run asks, once it knows the program";
    ASSERT_EQ(document.app.m_received.size(), 1u);
    const CCommandMessage& request = document.app.m_received[0].message;
    EXPECT_EQ(request.GetCode(), CMD_RUN_EXTERNAL_CALL);
    const char* strings[] = {"Plot", "second", R"(plot "my data.dat" ; rm -rf x)", "four", "five"};
    for (int n = 0; n < CExtCall::STRING_COUNT; ++n) {
        CCharString text;
        ASSERT_TRUE(request.GetString(n, text)) << "slot " << n << " holds a copy of its own";
        EXPECT_STREQ(text.GetString(), strings[n]);
    }
    EXPECT_EQ(request.GetSlotType(5), CCommandMessage::SLOT_EMPTY) << "nothing is split here";
}

} // namespace

namespace {

int IndexOf(CObjectList& list, CDocObject* object) {
    for (int i = 1; i <= list.GetChildCount(); ++i) {
        if (list.GetChild(i) == object)
            return i;
    }
    return 0;
}

TEST_F(LinkTest, TabNavigationStopsAtTheKindsOfTheMask) {
    auto list = Read(R"(a \LINK{x}{}{}{t} b \EXTCALL{c}{y}{}{cmd}{}{})");
    struct Case {
        unsigned mask;
        CDocObject* expected;
    };
    const Case cases[] = {{1, Find<CTexLink>(*list)}, {4, Find<CExtCall>(*list)}, {5, Find<CTexLink>(*list)}};
    for (const Case& c : cases) {
        CCommandMessage message(CMD_NEXT_FIELD, nullptr);
        message.SetUnsigned(1, c.mask);
        message.SetUnsigned(3, 0);
        std::unique_ptr<CPositionPath> start;
        std::unique_ptr<CPositionPath> end;
        EXPECT_EQ(list->FindNextField(message, start, end) & 0xFF, 1) << c.mask;
        ASSERT_TRUE(start && end) << c.mask;
        const int index = IndexOf(*list, c.expected);
        EXPECT_EQ(start->GetIndex(), index - 1) << c.mask;
        EXPECT_EQ(end->GetIndex(), index) << c.mask;
        unsigned state = 0;
        message.GetUnsigned(3, state);
        EXPECT_EQ(state, c.expected->GetKind() == TEXLINK ? 1u : 4u);
    }
}

TEST_F(LinkTest, DeletingTheLastCharacterAsksForTheLinkToGo) {
    auto list = Read(R"(\LINK{x}{}{}{t})");
    CTexLink* link = Find<CTexLink>(*list);
    ASSERT_NE(link, nullptr);
    CPositionPath path(link, link->GetChildCount());
    CCommandMessage erase(CMD_DELETE_LEFT, nullptr);
    CEditContext context;
    EXPECT_EQ(link->HandleCommand(erase, 3, &path, MODE_TEXT, context), 0);
    EXPECT_TRUE(link->IsEmpty());
}

TEST_F(LinkTest, TheFactoryMakesALinkFromItsInsertMessage) {
    auto text = Read("the text");
    CCommandMessage message(CMD_DECORATE, nullptr);
    message.SetPair(0, CValuePair{CTexLink::SELECTOR, 1});
    message.SetPointer(1, text.get());
    message.SetString(4, CCharString("  sec:a "));
    std::unique_ptr<CPositionPath> caret;
    bool forced = false;
    std::unique_ptr<CDocObject> object =
        CreateObjectFromMessage(message, MODE_TEXT, caret, nullptr, nullptr, 0, forced);
    ASSERT_NE(dynamic_cast<CTexLink*>(object.get()), nullptr);
    EXPECT_EQ(Write(*object), R"(\LINK{the text}{}{}{sec:a})");
}

// A string that a link or a call keeps, and how it is written in its argument: "%" would start a comment, braces
// would end the argument early, and a backslash before them (or at the end) would escape them.
struct CArgumentCase {
    const char* text;
    const char* markup;
};
const CArgumentCase kArgumentCases[] = {
    {"http://x.org/a%20b", R"(http://x.org/a\%20b)"},
    {"sec:a", "sec:a"},
    {"a{b", R"(a\{b)"},
    {"}", R"(\})"},
    {R"(C:\dir\f.tex)", R"(C:\dir\f.tex)"},
    {R"(dir\)", R"(dir\\)"},
    {R"(50\%)", R"(50\\\%)"},
    {R"(a\\b)", R"(a\\\b)"},
};

std::string Bytes(const CCharString& text) {
    return std::string(text.GetString(), static_cast<size_t>(text.GetLength()));
}

TEST_F(LinkTest, ALinksTargetReadsBackAsItWasMadeWhateverItHolds) {
    for (const CArgumentCase& test : kArgumentCases) {
        auto text = Read("the text");
        CCommandMessage message(CMD_DECORATE, nullptr);
        message.SetPair(0, CValuePair{CTexLink::SELECTOR, 1});
        message.SetPointer(1, text.get());
        message.SetString(4, CCharString(test.text));
        std::unique_ptr<CPositionPath> caret;
        bool forced = false;
        std::unique_ptr<CDocObject> object =
            CreateObjectFromMessage(message, MODE_TEXT, caret, nullptr, nullptr, 0, forced);
        ASSERT_NE(object, nullptr);
        const std::string written = Write(*object);
        EXPECT_EQ(written, std::string(R"(\LINK{the text}{}{}{)") + test.markup + "}") << test.text;
        // Read back with text after it, on the same line: nothing of either is lost.
        auto list = Read(written + " and more");
        CTexLink* link = Find<CTexLink>(*list);
        ASSERT_NE(link, nullptr) << test.text;
        EXPECT_EQ(Bytes(link->GetTarget()), test.text);
        EXPECT_EQ(Write(*list), written + " and more");
    }
}

TEST_F(LinkTest, EveryStringOfACallReadsBackAsItWasWritten) {
    for (const CArgumentCase& test : kArgumentCases) {
        const std::string m = test.markup;
        const std::string body = "\\EXTCALL{" + m + "}{go}{" + m + "}{" + m + "}{" + m + "}{" + m + "} and more";
        auto list = Read(body);
        CExtCall* call = Find<CExtCall>(*list);
        ASSERT_NE(call, nullptr) << body;
        for (int n = 0; n < CExtCall::STRING_COUNT; ++n)
            EXPECT_EQ(Bytes(call->GetString(n)), test.text) << body << " string " << n;
        EXPECT_EQ(Write(*list), body);
    }
    // Made by the factory, the strings are written escaped as well.
    auto text = Read("go");
    CCommandMessage message(CMD_DECORATE, nullptr);
    message.SetPair(0, CValuePair{CExtCall::SELECTOR, 1});
    message.SetString(1, CCharString("100%"));
    message.SetPointer(2, text.get());
    message.SetString(3, CCharString("a}b"));
    message.SetString(4, CCharString("x%y"));
    std::unique_ptr<CPositionPath> caret;
    bool forced = false;
    std::unique_ptr<CDocObject> call = CreateObjectFromMessage(message, MODE_TEXT, caret, nullptr, nullptr, 0, forced);
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(Write(*call), R"(\EXTCALL{100\%}{go}{a\}b}{x\%y}{}{})");
}

TEST_F(LinkTest, ATargetNotWrittenAsALinkWritesItIsKeptAsItStands) {
    // Bare braces, an escape the writer would not make, and a bare "%" that takes the rest of the line.
    const char* bodies[] = {
        R"(\LINK{x}{}{}{a{b}c} more)",
        R"(\LINK{x}{}{}{a\\b} more)",
        "\\LINK{x}{}{}{a%20b}\nb} more",
        R"(\EXTCALL{a{b}}{x}{}{}{}{} more)",
    };
    for (const char* body : bodies) {
        auto list = Read(body);
        EXPECT_EQ(Find<CTexLink>(*list), nullptr) << body;
        EXPECT_EQ(Find<CExtCall>(*list), nullptr) << body;
        EXPECT_EQ(Write(*list), body);
    }
}

} // namespace

namespace {

TEST_F(LinkTest, ACommandHoldingAnyBytesReadsBackAsWritten) {
    const std::string body("\\EXTCALL{}{}{}{a\0b 50\\%}{}{}", 28);
    auto list = Read(body);
    CExtCall* call = Find<CExtCall>(*list);
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(std::string(call->GetString(CExtCall::STRING_COMMAND).GetString(),
                          static_cast<size_t>(call->GetString(CExtCall::STRING_COMMAND).GetLength())),
              std::string("a\0b 50%", 7));
    EXPECT_EQ(Write(*list), body);
}

} // namespace

namespace {

TEST_F(LinkTest, AskedForAKindALinkLooksIntoItsArguments) {
    auto list = Read(R"(\LINK{T}{a $x$}{}{t})");
    EXPECT_TRUE(list->ContainsKind(MATH, nullptr, nullptr, true));
    EXPECT_FALSE(list->ContainsKind(MATH, nullptr, nullptr, false));
    EXPECT_FALSE(list->ContainsKind(FRACTION, nullptr, nullptr, true));
}

} // namespace

namespace {

TEST_F(LinkTest, SplittingALinkGivesTheSecondPartALinkOfItsOwn) {
    auto list = Read(R"(\LINK{ab cd}{x}{}{t})");
    CTexLink* link = Find<CTexLink>(*list);
    ASSERT_NE(link, nullptr);
    ASSERT_EQ(link->GetChildCount(), 3);
    std::unique_ptr<CDocObject> second = link->SplitAt(CPositionPath(link, 2), nullptr, 0);
    ASSERT_NE(dynamic_cast<CTexLink*>(second.get()), nullptr);
    EXPECT_EQ(Write(*second), R"(\LINK{cd}{x}{}{t})");
    EXPECT_EQ(link->GetChildCount(), 2);
    EXPECT_EQ(Write(*link->GetChild(1)), "ab");
}

TEST_F(LinkTest, APictureLinkOffersNoPositionsInside) {
    auto list = Read(R"(\LINK{\PICTURE{a.png}}{}{}{t} \LINK{\PICTURE{b.png}}{}{}{t} \LINK{\PICTURE{a.png}}{}{}{u})");
    std::vector<CTexLink*> links;
    for (int i = 1; i <= list->GetChildCount(); ++i) {
        if (auto* link = dynamic_cast<CTexLink*>(list->GetChild(i)))
            links.push_back(link);
    }
    ASSERT_EQ(links.size(), 3u);
    CTexLink& link = *links[0];
    EXPECT_EQ(link.MakeEdgePath(1), nullptr);
    EXPECT_FALSE(link.IsValidPosition(0));
    EXPECT_EQ(link.GetChildCountCached(), 1);
    EXPECT_TRUE(link.ContainsKind(TEXLINK, nullptr, nullptr, true));
    EXPECT_FALSE(link.ContainsKind(WORD, nullptr, nullptr, true));
    EXPECT_EQ(link.FindText(*links[2], 0, 0, nullptr, nullptr, nullptr, nullptr), 2) << "the same picture";
    EXPECT_EQ(link.FindText(*links[1], 0, 0, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(link.SplitAt(CPositionPath(&link, 0), nullptr, 0), nullptr);
}

TEST_F(LinkTest, AWordScanEndsAtALink) {
    auto list = Read(R"(\LINK{ab}{}{}{t})");
    CTexLink* link = Find<CTexLink>(*list);
    ASSERT_NE(link, nullptr);
    struct Case {
        int direction;
        uint16_t flags;
    };
    const Case cases[] = {{2, CWordScanState::END_FORWARD}, {1, CWordScanState::END_BACKWARD}};
    for (const Case& c : cases) {
        CWordScanState scan;
        scan.m_flags = CWordScanState::IN_WORD;
        auto start = std::make_unique<CPositionPath>(link, 0);
        auto end = std::make_unique<CPositionPath>(link, 1);
        link->FindWordBounds(start, end, scan, c.direction, MODE_TEXT);
        EXPECT_EQ(scan.m_flags, CWordScanState::IN_WORD | c.flags) << c.direction;
        EXPECT_FALSE(start || end) << c.direction;
    }
}

TEST_F(LinkTest, PropertiesOfTheWholeLinkOpenItsDialog) {
    CAppParagraph document;
    auto list = Read(R"(\LINK{ab}{}{}{t})");
    CTexLink* link = Find<CTexLink>(*list);
    ASSERT_NE(link, nullptr);
    CCommandMessage properties(CMD_PROPERTIES, nullptr);
    CEditContext context;
    context.paragraph = &document.paragraph;
    EXPECT_EQ(link->HandleRangeCommand(properties, nullptr, nullptr, MODE_TEXT, context), 1);
    ASSERT_EQ(document.app.m_received.size(), 1u);
    EXPECT_EQ(document.app.m_received[0].message.GetCode(), CMD_TEXLINK_PROPERTIES);
    // The receiver took the lists of the request.
    DeleteMessageLists(document.app.m_received[0].message);
}

} // namespace
