/*
 * Checks links and external calls from markup to screen. The LinkTest cases read markup or build
 * objects through the factory, then look at the strings kept, the markup written back, and the
 * answers to commands, searches, splits and scans, without a layout. The LinkLayout cases measure
 * a paragraph first and then test what depends on its cached sizes: drawing, points, pointer
 * tracking and range rectangles. In both, Find or LayOut returns a pointer borrowed from the list
 * that owns the object, so that list must outlive it. Following a link or running a call is seen
 * only as a message received by the test application.
 */
#include "field_strings.h"
#include "layout_fixture.h"
#include "markup_fixture.h"

#include "document/objects/button_text.h"
#include "document/objects/edit_context.h"
#include "document/objects/ext_call.h"
#include "document/objects/leaf_layout.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/object_factory.h"
#include "document/objects/position_path.h"
#include "document/objects/tag_handle.h"
#include "document/objects/tex_link.h"
#include "document/objects/word_scan_state.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/resource_module.h"
#include "foundation/string_ids.h"
#include "foundation/value_pair.h"
#include "support/app_paragraph.h"
#include "support/scripted_presenter.h"

#include <string>
#include <vector>

namespace {

class LinkTest : public MarkupFixture {
protected:
    // Returns the first child of type T, or null if there is none. Only the direct children are
    // searched, so a link nested in another object's argument is not found.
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

// Reading and writing must give back the same bytes, including what a picture argument holds
// beyond its values: the space in a file name, the spaces between its groups and the text after
// it.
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

// The fourth argument is the target, and the first becomes the children of the link, so child 1 is
// the word "here". The description is built from the target.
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

// With no groups at all, the link takes the text "LINK" to have something to show, and writing it
// adds the three groups that are still missing as empty ones.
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
    // The count is 1 although the child is null: the picture takes up one place but is no object
    // of its own. Code that walks the children of a link has to expect this null.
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
    // No point is set and nothing has been laid out, and the click still counts as one on the
    // link.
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

// The escape belongs to the markup only: "50\%" is kept as "50%", and the strings are handed out
// in that unescaped form.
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
    // Exchanges child 1 with the empty pointer, so the test now owns the call and can destroy it
    // independently of the list.
    list->ReplaceChild(call, 1);
    ASSERT_NE(dynamic_cast<CExtCall*>(call.get()), nullptr);
    CCommandMessage click(CMD_ACTIVATE_AT_POINT, nullptr);
    CEditContext context;
    context.paragraph = &document.paragraph;

    EXPECT_EQ(call->HandleCommand(click, 3, nullptr, MODE_TEXT, context), 1);
    // The call is destroyed before its request is read, so the strings checked below can only be
    // right if the message holds copies.
    call.reset();
    EXPECT_TRUE(presenter.m_shown.empty()) << "the run asks, once it knows the program";
    ASSERT_EQ(document.app.m_received.size(), 1u);
    const CCommandMessage& request = document.app.m_received[0].message;
    EXPECT_EQ(request.GetCode(), CMD_RUN_EXTERNAL_CALL);
    // The second argument, "go", is the text shown and not one of the strings. Slots 0 to 4
    // therefore hold arguments 1, 3, 4, 5 and 6, with the command in slot 2.
    const char* strings[] = {"Plot", "second", R"(plot "my data.dat" ; rm -rf x)", "four", "five"};
    for (int n = 0; n < CExtCall::STRING_COUNT; ++n) {
        CCharString text;
        ASSERT_TRUE(request.GetString(n, text)) << "slot " << n << " holds a copy of its own";
        EXPECT_STREQ(text.GetString(), strings[n]);
    }
    // The command travels whole in slot 2, with its quotes and semicolon, and no slot follows the
    // five strings.
    EXPECT_EQ(request.GetSlotType(5), CCommandMessage::SLOT_EMPTY) << "nothing is split here";
}

// Returns 0 when the object is not a child, which cannot be mistaken for an index because children
// count from 1.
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
    // Bit 1 stands for links and bit 4 for external calls. With 5 both qualify, and the link is
    // found because it comes first in the list.
    const Case cases[] = {{1, Find<CTexLink>(*list)}, {4, Find<CExtCall>(*list)}, {5, Find<CTexLink>(*list)}};
    for (const Case& c : cases) {
        CCommandMessage message(CMD_NEXT_FIELD, nullptr);
        message.SetUnsigned(1, c.mask);
        message.SetUnsigned(3, 0);
        std::unique_ptr<CPositionPath> start;
        std::unique_ptr<CPositionPath> end;
        // Only the low byte of the result is compared; higher bits may be set without failing the
        // test.
        EXPECT_EQ(list->FindNextField(message, start, end) & 0xFF, 1) << c.mask;
        ASSERT_TRUE(start && end) << c.mask;
        const int index = IndexOf(*list, c.expected);
        // The two paths enclose the item: a child with index n lies between position n - 1 and
        // position n.
        EXPECT_EQ(start->GetIndex(), index - 1) << c.mask;
        EXPECT_EQ(end->GetIndex(), index) << c.mask;
        unsigned state = 0;
        message.GetUnsigned(3, state);
        // Slot 3 goes in as 0 and comes back with the bit of the kind that was found, even if the
        // mask allowed both.
        EXPECT_EQ(state, c.expected->GetKind() == TEXLINK ? 1u : 4u);
    }
}

TEST_F(LinkTest, DeletingTheLastCharacterAsksForTheLinkToGo) {
    auto list = Read(R"(\LINK{x}{}{}{t})");
    CTexLink* link = Find<CTexLink>(*list);
    ASSERT_NE(link, nullptr);
    // Stands behind the last child, so deleting to the left removes the only character, "x".
    CPositionPath path(link, link->GetChildCount());
    CCommandMessage erase(CMD_DELETE_LEFT, nullptr);
    CEditContext context;
    // The result 0 leaves the command to the caller, which is how the emptied link asks to be
    // removed. The link cannot delete itself while it is handling the command.
    EXPECT_EQ(link->HandleCommand(erase, 3, &path, MODE_TEXT, context), 0);
    EXPECT_TRUE(link->IsEmpty());
}

TEST_F(LinkTest, TheFactoryMakesALinkFromItsInsertMessage) {
    auto text = Read("the text");
    CCommandMessage message(CMD_DECORATE, nullptr);
    message.SetPair(0, CValuePair{CTexLink::SELECTOR, 1});
    // The message only borrows the list. The unique_ptr still owns it and frees it at the end of
    // the test, so the factory must not delete it.
    message.SetPointer(1, text.get());
    message.SetString(4, CCharString("  sec:a "));
    std::unique_ptr<CPositionPath> caret;
    bool forced = false;
    std::unique_ptr<CDocObject> object =
        CreateObjectFromMessage(message, MODE_TEXT, caret, nullptr, nullptr, 0, forced);
    ASSERT_NE(dynamic_cast<CTexLink*>(object.get()), nullptr);
    // The spaces around the target are gone: "  sec:a " was cut to "sec:a" on the way in.
    EXPECT_EQ(Write(*object), R"(\LINK{the text}{}{}{sec:a})");
}

// A string that a link or a call keeps, and how it is written in its argument: "%" would start a comment, braces
// would end the argument early, and a backslash before them (or at the end) would escape them.
struct CArgumentCase {
    const char* text;
    const char* markup;
};
// A backslash is doubled only before a percent sign, a brace, another backslash or the end. In
// a\\b the first backslash precedes another and is doubled, while the second precedes "b" and
// stays, which makes three. In 50\% the backslash gives two and the percent sign adds its own
// escape, again three.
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

// Takes the length from the string instead of stopping at a zero byte, so that a comparison covers
// the whole content.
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
        // The same markup goes into the five string arguments, and the second argument holds the
        // shown text. One pass thus tries each case in each string.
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
    // A call takes its slots in another layout than a link: the caption is in slot 1, the shown
    // text in slot 2, the next string in slot 3 and the command in slot 4. The last two strings
    // are not given and are written as empty groups.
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
    // An argument that the writer could not reproduce byte for byte makes no link or call at all,
    // so the source survives unchanged. For example, a\\b would be kept as a\b and written back
    // with a single backslash.
    for (const char* body : bodies) {
        auto list = Read(body);
        EXPECT_EQ(Find<CTexLink>(*list), nullptr) << body;
        EXPECT_EQ(Find<CExtCall>(*list), nullptr) << body;
        EXPECT_EQ(Write(*list), body);
    }
}

TEST_F(LinkTest, ACommandHoldingAnyBytesReadsBackAsWritten) {
    // The length is given because the body contains a zero byte, at which a plain C string would
    // end. The 28 bytes count that zero once and the escaped percent sign as two.
    const std::string body("\\EXTCALL{}{}{}{a\0b 50\\%}{}{}", 28);
    auto list = Read(body);
    CExtCall* call = Find<CExtCall>(*list);
    ASSERT_NE(call, nullptr);
    // Compared by length: a, the zero byte, b, a space, 5, 0 and the unescaped percent sign make 7
    // bytes.
    EXPECT_EQ(std::string(call->GetString(CExtCall::STRING_COMMAND).GetString(),
                          static_cast<size_t>(call->GetString(CExtCall::STRING_COMMAND).GetLength())),
              std::string("a\0b 50%", 7));
    EXPECT_EQ(Write(*list), body);
}

TEST_F(LinkTest, AskedForAKindALinkLooksIntoItsArguments) {
    auto list = Read(R"(\LINK{T}{a $x$}{}{t})");
    // The formula sits in the second argument, not in the shown text "T". The last parameter
    // decides whether the search goes into such arguments, so the same question fails with false.
    EXPECT_TRUE(list->ContainsKind(MATH, nullptr, nullptr, true));
    EXPECT_FALSE(list->ContainsKind(MATH, nullptr, nullptr, false));
    EXPECT_FALSE(list->ContainsKind(FRACTION, nullptr, nullptr, true));
}

TEST_F(LinkTest, SplittingALinkGivesTheSecondPartALinkOfItsOwn) {
    auto list = Read(R"(\LINK{ab cd}{x}{}{t})");
    CTexLink* link = Find<CTexLink>(*list);
    ASSERT_NE(link, nullptr);
    // The children are "ab", the space and "cd". Splitting at position 2 leaves the first two in
    // place and moves "cd" to the new link.
    ASSERT_EQ(link->GetChildCount(), 3);
    std::unique_ptr<CDocObject> second = link->SplitAt(CPositionPath(link, 2), nullptr, 0);
    ASSERT_NE(dynamic_cast<CTexLink*>(second.get()), nullptr);
    // The second part carries the other arguments too, so both halves lead to the same target.
    EXPECT_EQ(Write(*second), R"(\LINK{cd}{x}{}{t})");
    EXPECT_EQ(link->GetChildCount(), 2);
    EXPECT_EQ(Write(*link->GetChild(1)), "ab");
}

TEST_F(LinkTest, APictureLinkOffersNoPositionsInside) {
    // The first and third links show the same picture but have different targets; the second has
    // another picture. The comparisons further down rely on this.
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
    // The targets "t" and "u" differ and the search still matches, so what counts is the picture.
    // Another picture gives 0.
    EXPECT_EQ(link.FindText(*links[2], 0, 0, nullptr, nullptr, nullptr, nullptr), 2) << "the same picture";
    EXPECT_EQ(link.FindText(*links[1], 0, 0, nullptr, nullptr, nullptr, nullptr), 0);
    // With no position inside, there is nothing to split, and null comes back in place of a second
    // link.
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
    // Direction 2 scans forward and 1 backward, and each sets the end flag of its own side.
    const Case cases[] = {{2, CWordScanState::END_FORWARD}, {1, CWordScanState::END_BACKWARD}};
    for (const Case& c : cases) {
        CWordScanState scan;
        scan.m_flags = CWordScanState::IN_WORD;
        auto start = std::make_unique<CPositionPath>(link, 0);
        auto end = std::make_unique<CPositionPath>(link, 1);
        link->FindWordBounds(start, end, scan, c.direction, MODE_TEXT);
        // The end flag is added to IN_WORD, not put in its place, so the scan still knows that it
        // was in a word.
        EXPECT_EQ(scan.m_flags, CWordScanState::IN_WORD | c.flags) << c.direction;
        // Both paths are taken by reference and come back null, so no bound inside the link is
        // reported.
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
    // Null for both ends of the range means the whole link.
    EXPECT_EQ(link->HandleRangeCommand(properties, nullptr, nullptr, MODE_TEXT, context), 1);
    ASSERT_EQ(document.app.m_received.size(), 1u);
    EXPECT_EQ(document.app.m_received[0].message.GetCode(), CMD_TEXLINK_PROPERTIES);
    // The receiver took the lists of the request.
    DeleteMessageLists(document.app.m_received[0].message);
}

// Fixture for the tests that need sizes. It keeps the paragraph alive between LayOut and the
// checks, because the link under test is only a pointer into it.
class LinkLayout : public LayoutFixture {
protected:
    // The paragraph laid out on one line, and its first link or call.
    CLinkBase* LayOut(const std::string& body) {
        // Frees the paragraph of the previous call and, with it, any link taken from it. Tests
        // that loop over bodies must fetch the link again each time.
        m_paragraph = Paragraph(body);
        CLineSpacingState line;
        // Fills the sizes cached under KEY, which the tests read and compute their points from.
        m_paragraph->Measure(0, m_state, MODE_TEXT, nullptr, &line, nullptr);
        for (int i = 1; i <= m_paragraph->GetChildCount(); ++i) {
            if (auto* link = dynamic_cast<CLinkBase*>(m_paragraph->GetChild(i)))
                return link;
        }
        return nullptr;
    }

    // The coordinates go into slots 0 and 1, unlike those of a mouse move, which start at slot 1.
    CCommandMessage Click(DevicePoint point) {
        CCommandMessage click(CMD_ACTIVATE_AT_POINT, nullptr);
        click.SetInt(0, point.x);
        click.SetInt(1, point.y);
        return click;
    }

    // A mouse move at the point (relative to the link's end), asking for the pointer shape.
    CCommandMessage MouseMove(DevicePoint point) {
        // TrackMouse answers in this message: the shape replaces the 0 in slot 6 and the tip is
        // put into slot 9. Slot 3 must be present for the move to be tracked, whatever the pointer
        // is over.
        CCommandMessage message(0, nullptr);
        message.SetInt(1, point.x);
        message.SetInt(2, point.y);
        message.SetUnsigned(3, 0);
        message.SetPointer(5, static_cast<CFormatState*>(&m_state));
        message.SetUnsigned(6, 0);
        return message;
    }

    CFieldStrings m_strings{m_styles};
    // Destroyed before m_strings, because members go in reverse order of declaration.
    std::unique_ptr<CObjectList> m_paragraph;
};

TEST_F(LinkLayout, ATextLinkIsLaidOutAndDrawnAsItsText) {
    CLinkBase* link = LayOut(R"(\LINK{abc}{}{}{t})");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetCachedWidth(KEY), WordWidth(3));
    DevicePoint position{1000, 2000};
    int32_t skip = 0;
    int32_t remaining = 100000;
    link->Draw(m_state, position, nullptr, skip, remaining);
    EXPECT_EQ(position.x, 1000 + WordWidth(3));
    ASSERT_EQ(m_device.m_draws.size(), 1u);
    EXPECT_EQ(m_device.m_draws[0].text, u"abc");
    EXPECT_EQ(m_device.m_draws[0].position.x, 1000);
}

// Measuring gives a link its tag. The name comes from the string resource, but it is used only if
// the style table already contains it; "sc" is the fallback for an unknown name and for a missing
// one.
TEST_F(LinkLayout, TheFirstLayoutGivesTheLinkItsStyle) {
    struct Case {
        const char* styleName; // string 4037; null when the resource lacks it
        bool known;            // whether the document's style has that tag
        const char* tag;
    };
    const Case cases[] = {
        {"Hyperlink", true, "Hyperlink"},
        {"Hyperlink", false, "sc"},
        {nullptr, false, "sc"},
    };
    // Table, state and link are new in each pass, so neither a known tag nor a tag already given
    // carries over.
    for (const Case& c : cases) {
        CTestStyleTable styles;
        CTestFormatState state(m_device, styles, KEY);
        if (c.known)
            styles.FindOrAddTag(c.styleName);
        CResourceModule module;
        if (c.styleName)
            module.SetString(STRING_TEX_LINK_STYLE, c.styleName);
        styles.m_resources = &module;
        CTexLink link(MODE_TEXT);
        CLineSpacingState line;
        link.Measure(0, state, MODE_TEXT, nullptr, &line, nullptr);
        ASSERT_NE(link.GetTag(), nullptr);
        CCharString name;
        link.GetTag()->GetName(name, false);
        EXPECT_STREQ(name.GetString(), c.tag) << (c.styleName ? c.styleName : "none");
        // The subtype follows the tag: it holds the tag's id.
        EXPECT_EQ(link.GetSubtype(), static_cast<int>(link.GetTag()->GetId()));
    }
}

TEST_F(LinkLayout, AClickOnTheLinkFollowsItAndAClickBesideItDoesNot) {
    CAppParagraph document;
    CLinkBase* link = LayOut(R"(\LINK{abc}{}{}{sec:a})");
    ASSERT_NE(link, nullptr);
    const int32_t width = link->GetCachedWidth(KEY);
    const CBox box = link->GetCachedBox(KEY);
    CEditContext context;
    context.paragraph = &document.paragraph;
    context.pending = &m_state;
    // Without a path the point is relative to the link's end.
    struct Case {
        DevicePoint point;
        bool follows;
    };
    // The link spans -width to 0 in x and -depth to height in y, measured from its end on the
    // baseline. Points on the tested limits are outside, so height - 1 hits where height misses.
    const Case cases[] = {
        {{-width / 2, 0}, true},
        {{-width + 1, box.height - 1}, true},
        {{-width, 0}, false}, // on the left edge
        {{1, 0}, false},      // right of the link
        {{-width / 2, box.height}, false},
        {{-width / 2, -box.depth}, false},
    };
    for (const Case& c : cases) {
        document.app.m_received.clear();
        CCommandMessage click = Click(c.point);
        // The command returns 1 even for a miss, so the result alone does not say whether the link
        // was followed.
        EXPECT_EQ(link->HandleCommand(click, 2, nullptr, MODE_TEXT, context), 1);
        ASSERT_EQ(document.app.m_received.size(), c.follows ? 1u : 0u) << c.point.x << "," << c.point.y;
        if (c.follows) {
            EXPECT_EQ(document.app.m_received[0].message.GetCode(), CMD_FOLLOW_LINK);
            CCharString target;
            ASSERT_TRUE(document.app.m_received[0].message.GetString(0, target));
            EXPECT_STREQ(target.GetString(), "sec:a");
        }
    }

    // With a path the point is relative to that position inside the link.
    CPositionPath afterA(link, 1);
    // Leads into the word and stops after "a", so the points below count from there and not from
    // the link's end.
    afterA.SetDeeper(std::make_unique<CPositionPath>(link->GetChild(1), 1));
    EXPECT_TRUE(link->ContainsPoint(DevicePoint{1, 0}, m_state, &afterA));
    // Starting one character in, this distance ends exactly on the right edge, which does not
    // belong to the link.
    EXPECT_FALSE(link->ContainsPoint(DevicePoint{width - WordWidth(1), 0}, m_state, &afterA));
}

TEST_F(LinkLayout, AnExternalCallRunsOnlyForAClickOnIt) {
    CAppParagraph document;
    CLinkBase* call = LayOut(R"(\EXTCALL{Plot}{go}{}{plot}{}{})");
    ASSERT_NE(call, nullptr);
    CEditContext context;
    context.paragraph = &document.paragraph;
    context.pending = &m_state;
    CCommandMessage beside = Click(DevicePoint{5, 0});
    EXPECT_EQ(call->HandleCommand(beside, 2, nullptr, MODE_TEXT, context), 1);
    EXPECT_TRUE(document.app.m_received.empty()) << "nothing is sent for a click beside the call";
    // Half the width back from the end is the middle of the call, well away from its edges.
    CCommandMessage on = Click(DevicePoint{-call->GetCachedWidth(KEY) / 2, 0});
    EXPECT_EQ(call->HandleCommand(on, 2, nullptr, MODE_TEXT, context), 1);
    ASSERT_EQ(document.app.m_received.size(), 1u);
    EXPECT_EQ(document.app.m_received[0].message.GetCode(), CMD_RUN_EXTERNAL_CALL);
}

TEST_F(LinkLayout, OverALinkThePointerShowsItsShapeAndDescription) {
    CLinkBase* link = LayOut(R"(\LINK{abc}{}{}{sec:a})");
    ASSERT_NE(link, nullptr);
    const int32_t width = link->GetCachedWidth(KEY);

    CCommandMessage over = MouseMove(DevicePoint{-width / 2, 0});
    EXPECT_EQ(link->TrackMouse(nullptr, nullptr, nullptr, nullptr, over, MODE_TEXT), MOUSE_NOTED | MOUSE_DESCRIBED);
    unsigned shape = 0;
    ASSERT_TRUE(over.GetUnsigned(6, shape));
    EXPECT_EQ(shape, static_cast<unsigned>(POINTER_OVER_FIELD));
    CCharString tip;
    ASSERT_TRUE(over.GetString(9, tip));
    EXPECT_STREQ(tip.GetString(), "Link to: sec:a");

    // Lies to the right of the link by its own width. An empty tip is set explicitly and reported
    // as described, so that the old tip is taken down.
    CCommandMessage off = MouseMove(DevicePoint{width, 0});
    EXPECT_TRUE(link->TrackMouse(nullptr, nullptr, nullptr, nullptr, off, MODE_TEXT) & MOUSE_DESCRIBED);
    ASSERT_TRUE(off.GetUnsigned(6, shape));
    EXPECT_EQ(shape, static_cast<unsigned>(MOUSE_OVER_TEXT));
    ASSERT_TRUE(off.GetString(9, tip));
    EXPECT_STREQ(tip.GetString(), "") << "off the link its tip goes";

    CCommandMessage untracked = MouseMove(DevicePoint{-width / 2, 0});
    // Without slot 3 the move is ignored, even though the point is the one that hit the link
    // above.
    untracked.ClearSlot(3);
    EXPECT_EQ(link->TrackMouse(nullptr, nullptr, nullptr, nullptr, untracked, MODE_TEXT), 0);
}

TEST_F(LinkLayout, APictureLinkIsItsSizeWithAThinSpaceOnEachSide) {
    CLinkBase* link = LayOut(R"(a\LINK{\PICTURE{figs/p.png}{2pt}{3pt}{1pt}}{}{}{t}b)");
    ASSERT_NE(link, nullptr);
    ASSERT_TRUE(link->IsPictureLink());
    // A sixth of an em: the em of 10pt is 1000 units here, as 2pt of picture width measure 200,
    // and 1000 / 6 rounds to 167.
    const int32_t margin = 167; // a thin space of the 10pt font
    EXPECT_EQ(link->GetFirstArgumentWidth(KEY), margin);
    EXPECT_EQ(link->GetCachedBox(KEY), (CBox{300, 100, 200 + 2 * margin}));

    // Drawing takes the link's place on the line; a picture that shows no image shows its name.
    DevicePoint position{0, 0};
    int32_t skip = 0;
    int32_t remaining = 100000;
    m_paragraph->Draw(m_state, position, nullptr, skip, remaining);
    // One draw for each item on the line: "a", the picture's name and "b". The name starts after
    // the left margin, and "b" starts after the whole link of 534 units.
    ASSERT_EQ(m_device.m_draws.size(), 3u);
    EXPECT_EQ(m_device.m_draws[1].text, u"figs/p.png");
    EXPECT_EQ(m_device.m_draws[1].position.x, WordWidth(1) + margin);
    EXPECT_EQ(m_device.m_draws[2].text, u"b");
    EXPECT_EQ(m_device.m_draws[2].position.x, WordWidth(1) + 200 + 2 * margin);

    // A hit in the left margin falls before the link, any other after it; the margins take no clicks.
    struct Case {
        int32_t x;
        int32_t xAfter;
        int32_t rightX;
    };
    const int32_t width = 200 + 2 * margin;
    // The total width is 534. A hit at 166 is in the left margin, so x turns into -368, relative
    // to the link's end. At 167 the picture begins, x is kept and rightX reports the full 534.
    const Case cases[] = {{margin - 1, margin - 1 - width, 0}, {margin, margin, width}, {width, width, width}};
    for (const Case& c : cases) {
        // HitTest changes x, so it works on a copy and the case keeps its value for the failure
        // text.
        int32_t x = c.x;
        int32_t rightX = 0;
        EXPECT_EQ(link->HitTest(x, nullptr, m_state, 0, 0, rightX, nullptr), nullptr);
        EXPECT_EQ(x, c.xAfter) << c.x;
        EXPECT_EQ(rightX, c.rightX) << c.x;
    }
    // Counted from the end, the picture covers the points between -367 and -167, both excluded, so
    // -366 is the first that hits.
    EXPECT_TRUE(link->ContainsPoint(DevicePoint{-width + margin + 1, 0}, m_state, nullptr));
    EXPECT_FALSE(link->ContainsPoint(DevicePoint{-width + margin, 0}, m_state, nullptr));
    EXPECT_FALSE(link->ContainsPoint(DevicePoint{-margin, 0}, m_state, nullptr));
}

// The rectangle of a range in a link: a picture link is its picture's box, a text link the box of its text, and
// characters of one of its words leave the height to the line.
TEST_F(LinkLayout, ARangeInALinkCoversWhatTheLinkShows) {
    struct Case {
        const char* body;
        int inner; // the word's character range inside child 1 of the link, 0 for a range over the link's items
        bool open;
    };
    const Case cases[] = {
        {R"(\LINK{\PICTURE{figs/p.png}{2pt}{3pt}{1pt}}{}{}{t})", 0, false},
        {R"(\LINK{bc d}{}{}{t})", 0, false},
        {R"(\LINK{bcd e}{}{}{t})", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        CLinkBase* link = LayOut(c.body);
        ASSERT_NE(link, nullptr);
        // With inner set, both outer indices are 1, the position of the word, and the range is
        // told by the inner paths alone: characters 1 to 3, which is "cd". Otherwise the range
        // covers the link from 0 to its last item.
        auto start = std::make_unique<CPositionPath>(link, c.inner ? 1 : 0);
        auto end = std::make_unique<CPositionPath>(link, c.inner ? 1 : link->GetChildCountCached());
        if (c.inner) {
            start->SetDeeper(std::make_unique<CPositionPath>(link->GetChildAt(1), 1));
            end->SetDeeper(std::make_unique<CPositionPath>(link->GetChildAt(1), 1 + c.inner));
        }
        const FixRect rect = link->GetRangeCaretX(start.get(), end.get(), {1000, 2000}, 1400, m_state);
        const CBox box = link->GetCachedBox(KEY);
        ASSERT_GT(box.height, 0);
        // For characters in a word the top and bottom are set to opposite extremes, so joining
        // this rectangle with others leaves the height to them. The horizontal limits are those
        // passed in, 1000 and 1400.
        const FixRect expected = c.open ? FixRect{1000, INT32_MAX, 1400, INT32_MIN}
                                        : FixRect{1000, 2000 + box.height, 1400, 2000 - box.depth};
        EXPECT_EQ(rect, expected);
    }
}

TEST_F(LinkLayout, APictureWithoutASizeOrAnImageShowsItsNameAndKeepsItsMarkup) {
    const char* body = R"(\LINK{\PICTURE{figs/p.png}}{}{}{t})";
    CLinkBase* link = LayOut(body);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetPictureSize(), nullptr);
    CBox name;
    // Measures the 10 characters of the file name in the font, to get the width the link should
    // have with its two margins of 167.
    m_device.MeasureObject(name, KEY, CTestOutputDevice::MakeFont(1, 10), "figs/p.png", 10, nullptr, 0, 0);
    EXPECT_EQ(link->GetCachedWidth(KEY), name.width + 2 * 167);
    // The paragraph holds one more child than the body describes; it is removed so that only the
    // link is written.
    m_paragraph->DeleteChild(m_paragraph->GetChildCount(), false, nullptr);
    EXPECT_EQ(Write(*m_paragraph), body);
}

// Every position on a line of links, calls and fields is answered: a hit lands on a position of the paragraph or
// inside one of them, and the point tests and mouse messages take any point.
TEST_F(LinkLayout, EveryPointOnALineOfFieldsIsAnswered) {
    // Mixes text, a text link, a call, a picture link, two form fields and a link without content,
    // so that neighbours of different kinds meet without a space between them.
    const char* body = R"(a \LINK{bc d}{}{}{t}\EXTCALL{C}{e}{}{x}{}{}\LINK{\PICTURE{p}{2pt}{3pt}{1pt}}{}{}{u})"
                       R"(\FORMFIELD{<INPUT TYPE="text" NAME="n" VALUE="6667" SIZE=2>})"
                       R"(\FORMFIELD{<INPUT TYPE="reset" NAME="r" VALUE="Go">}\LINK{}{}{}{v} z)";
    LayOut(body);
    const int32_t width = m_paragraph->GetCachedWidth(KEY);
    // Steps of 37 units sample the line and 50 units on either side of it.
    for (int32_t x0 = -50; x0 <= width + 50; x0 += 37) {
        int32_t x = x0;
        int32_t rightX = 0;
        std::unique_ptr<CPositionPath> hit = m_paragraph->HitTest(x, nullptr, m_state, 0, 0, rightX, nullptr);
        if (hit) {
            EXPECT_EQ(hit->GetObject(), m_paragraph.get());
            // Follows the hit down through its nested paths; none of the levels may have a
            // negative index. No hit at all is allowed.
            for (CPositionPath* level = hit.get(); level; level = level->GetDeeper())
                EXPECT_GE(level->GetIndex(), 0) << x0;
        }
        for (int i = 1; i <= m_paragraph->GetChildCount(); ++i) {
            CDocObject* child = m_paragraph->GetChild(i);
            // The same point is offered to each child, wherever that child stands, and the answer
            // is not checked. The calls have only to return for it.
            child->ContainsPoint(DevicePoint{x0 - width, 0}, m_state, nullptr);
            CCommandMessage move = MouseMove(DevicePoint{x0 - width, 10});
            child->TrackMouse(nullptr, nullptr, nullptr, nullptr, move, MODE_TEXT);
        }
    }
}

} // namespace
