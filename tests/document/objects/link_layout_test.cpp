/*
 * Checks how links and external calls behave once they are laid out: width, style, drawing, hit
 * tests, clicks, pointer tracking and range rectangles. A test hands markup to LayOut, which
 * builds the paragraph, measures it and returns a borrowed pointer to the first link or call in
 * it. Measuring has to come first, because the tests read the sizes cached under KEY and place
 * their points by them. Clicks and mouse moves travel as command messages with numbered slots: a
 * click that counts shows up as a message received by the test application, while the answer to a
 * mouse move is written back into the message itself.
 */
#include "field_strings.h"
#include "layout_fixture.h"

#include "document/objects/edit_context.h"
#include "document/objects/ext_call.h"
#include "document/objects/leaf_layout.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/position_path.h"
#include "document/objects/tag_handle.h"
#include "document/objects/tex_link.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/resource_module.h"
#include "foundation/string_ids.h"
#include "support/app_paragraph.h"
#include "support/scripted_presenter.h"

#include <string>

namespace {

class LinkLayout : public LayoutFixture {
protected:
    // The paragraph laid out on one line, and its first link or call.
    CLinkBase* LayOut(const std::string& body) {
        // The assignment destroys the previous paragraph, so a link returned by an earlier LayOut
        // must not be used after the next call.
        m_paragraph = Paragraph(body);
        CLineSpacingState line;
        m_paragraph->Measure(0, m_state, MODE_TEXT, nullptr, &line, nullptr);
        // Children are numbered from 1, so the count itself is the last index. A null child is
        // passed over, because dynamic_cast turns null into null.
        for (int i = 1; i <= m_paragraph->GetChildCount(); ++i) {
            if (auto* link = dynamic_cast<CLinkBase*>(m_paragraph->GetChild(i)))
                return link;
        }
        return nullptr;
    }

    CCommandMessage Click(DevicePoint point) {
        CCommandMessage click(CMD_ACTIVATE_AT_POINT, nullptr);
        click.SetInt(0, point.x);
        click.SetInt(1, point.y);
        return click;
    }

    // A mouse move at the point (relative to the link's end), asking for the pointer shape.
    CCommandMessage MouseMove(DevicePoint point) {
        // Slot 3 has to be set, even if only to 0, because TrackMouse returns 0 without it. The
        // pointer shape comes back in slot 6 and the tip in slot 9, which starts out unset.
        CCommandMessage message(0, nullptr);
        message.SetInt(1, point.x);
        message.SetInt(2, point.y);
        message.SetUnsigned(3, 0);
        message.SetPointer(5, static_cast<CFormatState*>(&m_state));
        message.SetUnsigned(6, 0);
        return message;
    }

    CFieldStrings m_strings{m_styles};
    // Owns the link that LayOut returns. Being declared after m_strings, it is destroyed before
    // it.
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
    // Draw moves the caller's position on by the link's width, so whatever comes next on the line
    // starts at the link's end.
    EXPECT_EQ(position.x, 1000 + WordWidth(3));
    ASSERT_EQ(m_device.m_draws.size(), 1u);
    EXPECT_EQ(m_device.m_draws[0].text, u"abc");
    EXPECT_EQ(m_device.m_draws[0].position.x, 1000);
}

// The name in the resource wins only if the document's style already has a tag of that name. With
// an unknown name, or with none, the link gets the tag "sc".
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
    // Each case builds its own style table, or the tag added for the first case would still be
    // known in the second.
    for (const Case& c : cases) {
        CTestStyleTable styles;
        CTestFormatState state(m_device, styles, KEY);
        // A case may set known only together with a style name, since the name is passed on here
        // without a null check.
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
        EXPECT_EQ(link.GetSubtype(), static_cast<int>(link.GetTag()->GetId()));
    }
}

// Both results of HandleCommand are the same 1, on the link or beside it, so only the message
// received by the application tells whether the link was followed.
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
    // Points count from the link's end on the baseline, so x inside the link is negative. The
    // limits themselves are outside: x = -width, y = height and y = -depth all miss, while one
    // unit further in, as in the second case, hits.
    const Case cases[] = {
        {{-width / 2, 0}, true},
        {{-width + 1, box.height - 1}, true},
        {{-width, 0}, false}, // on the left edge
        {{1, 0}, false},      // right of the link
        {{-width / 2, box.height}, false},
        {{-width / 2, -box.depth}, false},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that the size checked below counts this click alone.
        document.app.m_received.clear();
        CCommandMessage click = Click(c.point);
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
    // The inner path stands after the first character of "abc", one character's width from the
    // link's left edge.
    afterA.SetDeeper(std::make_unique<CPositionPath>(link->GetChild(1), 1));
    EXPECT_TRUE(link->ContainsPoint(DevicePoint{1, 0}, m_state, &afterA));
    // One character's width plus this x gives the full width, which is the right edge and no
    // longer inside.
    EXPECT_FALSE(link->ContainsPoint(DevicePoint{width - WordWidth(1), 0}, m_state, &afterA));
}

TEST_F(LinkLayout, AnExternalCallRunsOnlyForAClickOnIt) {
    CAppParagraph document;
    CLinkBase* call = LayOut(R"(\EXTCALL{Plot}{go}{}{plot}{}{})");
    ASSERT_NE(call, nullptr);
    CEditContext context;
    context.paragraph = &document.paragraph;
    context.pending = &m_state;
    // Five units right of the call's end. The command still returns 1, but no request goes out.
    CCommandMessage beside = Click(DevicePoint{5, 0});
    EXPECT_EQ(call->HandleCommand(beside, 2, nullptr, MODE_TEXT, context), 1);
    EXPECT_TRUE(document.app.m_received.empty()) << "nothing is sent for a click beside the call";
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
    // Over the link both flags come back: the shape was noted and a description was given.
    EXPECT_EQ(link->TrackMouse(nullptr, nullptr, nullptr, nullptr, over, MODE_TEXT), MOUSE_NOTED | MOUSE_DESCRIBED);
    unsigned shape = 0;
    ASSERT_TRUE(over.GetUnsigned(6, shape));
    EXPECT_EQ(shape, static_cast<unsigned>(POINTER_OVER_FIELD));
    CCharString tip;
    ASSERT_TRUE(over.GetString(9, tip));
    EXPECT_STREQ(tip.GetString(), "Link to: sec:a");

    // A point one full width to the right of the link's end. The message is still answered, with
    // the plain text shape and an empty tip that replaces the one shown before.
    CCommandMessage off = MouseMove(DevicePoint{width, 0});
    EXPECT_TRUE(link->TrackMouse(nullptr, nullptr, nullptr, nullptr, off, MODE_TEXT) & MOUSE_DESCRIBED);
    ASSERT_TRUE(off.GetUnsigned(6, shape));
    EXPECT_EQ(shape, static_cast<unsigned>(MOUSE_OVER_TEXT));
    ASSERT_TRUE(off.GetString(9, tip));
    EXPECT_STREQ(tip.GetString(), "") << "off the link its tip goes";

    CCommandMessage untracked = MouseMove(DevicePoint{-width / 2, 0});
    untracked.ClearSlot(3);
    EXPECT_EQ(link->TrackMouse(nullptr, nullptr, nullptr, nullptr, untracked, MODE_TEXT), 0);
}

TEST_F(LinkLayout, APictureLinkIsItsSizeWithAThinSpaceOnEachSide) {
    CLinkBase* link = LayOut(R"(a\LINK{\PICTURE{figs/p.png}{2pt}{3pt}{1pt}}{}{}{t}b)");
    ASSERT_NE(link, nullptr);
    ASSERT_TRUE(link->IsPictureLink());
    // The sizes below show 100 units to the point, so the 10pt em is 1000 units and a sixth of it
    // rounds to 167.
    const int32_t margin = 167; // a thin space of the 10pt font
    EXPECT_EQ(link->GetFirstArgumentWidth(KEY), margin);
    // The box lists height, depth and width: 3pt, 1pt and 2pt become 300, 100 and 200, and the two
    // margins widen the last to 534.
    EXPECT_EQ(link->GetCachedBox(KEY), (CBox{300, 100, 200 + 2 * margin}));

    // Drawing takes the link's place on the line; a picture that shows no image shows its name.
    DevicePoint position{0, 0};
    int32_t skip = 0;
    int32_t remaining = 100000;
    m_paragraph->Draw(m_state, position, nullptr, skip, remaining);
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
    // With a width of 534, x = 166 lies in the left margin and becomes 166 - 534 = -368, counted
    // from the link's end, with rightX 0. From 167 on x stays as it was and rightX is 534.
    const Case cases[] = {{margin - 1, margin - 1 - width, 0}, {margin, margin, width}, {width, width, width}};
    for (const Case& c : cases) {
        int32_t x = c.x;
        int32_t rightX = 0;
        EXPECT_EQ(link->HitTest(x, nullptr, m_state, 0, 0, rightX, nullptr), nullptr);
        EXPECT_EQ(x, c.xAfter) << c.x;
        EXPECT_EQ(rightX, c.rightX) << c.x;
    }
    // The picture begins at -534 + 167 = -367. That edge misses and -366 hits; on the right the
    // picture stops at -167, which misses too.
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
        // A range over items runs from 0 to the cached child count. A range inside a word keeps
        // both outer paths at child 1 and lets the inner paths differ: 1 to 3 covers "cd" of
        // "bcd".
        auto start = std::make_unique<CPositionPath>(link, c.inner ? 1 : 0);
        auto end = std::make_unique<CPositionPath>(link, c.inner ? 1 : link->GetChildCountCached());
        if (c.inner) {
            start->SetDeeper(std::make_unique<CPositionPath>(link->GetChildAt(1), 1));
            end->SetDeeper(std::make_unique<CPositionPath>(link->GetChildAt(1), 1 + c.inner));
        }
        const FixRect rect = link->GetRangeCaretX(start.get(), end.get(), {1000, 2000}, 1400, m_state);
        const CBox box = link->GetCachedBox(KEY);
        ASSERT_GT(box.height, 0);
        // The open rectangle has its top at INT32_MAX and its bottom at INT32_MIN, so it fixes
        // only the left and right sides. Otherwise y grows upwards: the top is 2000 plus the
        // height.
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
    m_device.MeasureObject(name, KEY, CTestOutputDevice::MakeFont(1, 10), "figs/p.png", 10, nullptr, 0, 0);
    EXPECT_EQ(link->GetCachedWidth(KEY), name.width + 2 * 167);
    // The last child of the paragraph is not part of the body, so it goes before the markup is
    // compared.
    m_paragraph->DeleteChild(m_paragraph->GetChildCount(), false, nullptr);
    EXPECT_EQ(Write(*m_paragraph), body);
}

} // namespace

namespace {

// Every position on a line of links, calls and fields is answered: a hit lands on a position of the paragraph or
// inside one of them, and the point tests and mouse messages take any point.
TEST_F(LinkLayout, EveryPointOnALineOfFieldsIsAnswered) {
    const char* body = R"(a \LINK{bc d}{}{}{t}\EXTCALL{C}{e}{}{x}{}{}\LINK{\PICTURE{p}{2pt}{3pt}{1pt}}{}{}{u})"
                       R"(\FORMFIELD{<INPUT TYPE="text" NAME="n" VALUE="6667" SIZE=2>})"
                       R"(\FORMFIELD{<INPUT TYPE="reset" NAME="r" VALUE="Go">}\LINK{}{}{}{v} z)";
    LayOut(body);
    const int32_t width = m_paragraph->GetCachedWidth(KEY);
    // Starts and ends 50 units outside the line, so points beside it are tried as well. A null hit
    // is accepted.
    for (int32_t x0 = -50; x0 <= width + 50; x0 += 37) {
        int32_t x = x0;
        int32_t rightX = 0;
        std::unique_ptr<CPositionPath> hit = m_paragraph->HitTest(x, nullptr, m_state, 0, 0, rightX, nullptr);
        if (hit) {
            EXPECT_EQ(hit->GetObject(), m_paragraph.get());
            for (CPositionPath* level = hit.get(); level; level = level->GetDeeper())
                EXPECT_GE(level->GetIndex(), 0) << x0;
        }
        for (int i = 1; i <= m_paragraph->GetChildCount(); ++i) {
            CDocObject* child = m_paragraph->GetChild(i);
            // The results are ignored here and for TrackMouse: the calls only have to cope with
            // any point, including those far from the child.
            child->ContainsPoint(DevicePoint{x0 - width, 0}, m_state, nullptr);
            CCommandMessage move = MouseMove(DevicePoint{x0 - width, 10});
            child->TrackMouse(nullptr, nullptr, nullptr, nullptr, move, MODE_TEXT);
        }
    }
}

} // namespace
