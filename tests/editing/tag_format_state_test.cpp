/*
 * Drives CTagFormatState over a style table and checks what reaches a recording test device:
 * fonts, colours, indents and lines. A test sets a paragraph and its tags on the state, asks for a
 * font, then reads the newest entry in the device's list of selections. The length of that list
 * matters as much as its content, since it shows whether a repeated request was passed on or
 * answered from what is already in force. Tests that name tags load the default style first.
 */
#include "document/objects/doc_object.h"
#include "document/objects/font_request.h"
#include "document/objects/layout_tags.h"
#include "document/objects/paragraph.h"
#include "document/objects/run.h"
#include "document/objects/style_properties.h"
#include "document/objects/tag_handle.h"
#include "editing/edit_controller.h"
#include "editing/layout_manager.h"
#include "editing/page_context.h"
#include "editing/print_driver.h"
#include "editing/tag_format_state.h"
#include "storage/doc_content.h"
#include "storage/style_fixture.h"
#include "support/test_output_device.h"

#include <gtest/gtest.h>
#include <string>

class CParagraph;

namespace {

// Paragraph identities: the format state only compares them.
const CParagraph* ParagraphKey(const int& anchor) {
    // The integer's address stands in for a paragraph, so the result must never be dereferenced.
    // Pass a named object: a temporary would also bind to the const reference, and its address
    // could be reused for the next key.
    return reinterpret_cast<const CParagraph*>(&anchor);
}

// Only the addresses of these four constants are used, never their values. They must stay separate
// objects so that no two paragraphs or editors compare equal.
const int kFirstParagraph = 1;
const int kSecondParagraph = 2;
const int kEditorA = 3;
const int kEditorB = 4;

// Fills the three kinds and leaves the remaining fields as FontRequest sets them. A test that
// needs lookupOption or flag sets it on the result.
FontRequest Request(int32_t face, int32_t size, int32_t colour) {
    FontRequest request;
    request.faceKind = face;
    request.sizeKind = size;
    request.colourKind = colour;
    return request;
}

} // namespace

// Format states over the style table of a new document and a test device with 100 device units to the big point.
class TagFormatStateTest : public StyleTest {
protected:
    void SetUp() override {
        StyleTest::SetUp();
        m_app.m_folders[10008] = TESVIK_RESOURCE_DIR "/ENU";
        // The scale is fixed point with 16 fraction bits, so the factor 65536 stands for one whole
        // device unit per big point.
        m_device.m_scale = 100 * 65536;
    }
    // ASSERT_TRUE returns from the enclosing function, so it needs a void helper, and a failure
    // here does not end the calling test by itself.
    void LoadDefaultStyle() {
        StyleFileSlots slots;
        ASSERT_TRUE(m_table->LocateStyleFile(slots, false));
    }
    // Needs at least one recorded selection, because back() on an empty vector is undefined. The
    // reference points into that vector, so read it before asking for another font.
    const CTestOutputDevice::FontSelection& LastFont() const { return m_device.m_fontSelections.back(); }

    // googletest builds a new fixture for each test, so the exact selection counts below are not
    // affected by other tests.
    CTestOutputDevice m_device;
};

TEST_F(TagFormatStateTest, ScriptSizeOfTheBuiltInDefaultsIsTruncated) {
    // No style file is loaded here, so the size 12 that the script sizes are worked out from is
    // the table's built-in default.
    m_table->FillDefaults();
    CTagFormatState state(*m_table, m_device, &kEditorA);
    // A null paragraph with no tags leaves only the table's defaults to look up.
    state.SetParagraph(nullptr, {});
    state.SelectFontForKind(Request(FontRequest::FACE_MATH, FontRequest::SIZE_SCRIPT, FontRequest::COLOUR_MATH));
    // 12 × 70 / 100.
    EXPECT_EQ(LastFont().size, 8);
    state.SelectFontForKind(Request(FontRequest::FACE_MATH, FontRequest::SIZE_SCRIPTSCRIPT, FontRequest::COLOUR_MATH));
    // Half of the base size 12, and not a further step down from the 8 selected just before.
    EXPECT_EQ(LastFont().size, 6);
    // Only the size changed: the face in force stays.
    EXPECT_EQ(LastFont().face, "");
    // Like the empty face, the weight -1 marks a part that this selection leaves as it was.
    EXPECT_EQ(LastFont().weight, -1);
    // Family 5 without a face of its own takes the table's sans-serif default.
    state.SelectFontForKind(
        Request(FontRequest::FACE_INPUT_FIELD, FontRequest::SIZE_BASE, FontRequest::COLOUR_INPUT_FIELD));
    EXPECT_EQ(LastFont().face, "Arial");
    // SIZE_BASE returns to the unscaled 12, although the size in force was 6.
    EXPECT_EQ(LastFont().size, 12);
}

TEST_F(TagFormatStateTest, BodyTextHeadingAndNestedListItem) {
    LoadDefaultStyle();
    const int body = Tag("Body Text");
    const int section = Tag("section");
    const int itemize = Tag("itemize");
    CTagFormatState state(*m_table, m_device, &kEditorA);

    state.SetParagraph(ParagraphKey(kFirstParagraph), {body});
    state.SelectTagFont();
    EXPECT_EQ(LastFont().face, "Latin Modern Roman");
    EXPECT_EQ(LastFont().size, 10);
    EXPECT_EQ(LastFont().weight, 400);
    EXPECT_EQ(LastFont().style, 0);
    // The argument picks the side: false is the left, the side that PROP_LEFT_INDENT governs, and
    // true is the other.
    EXPECT_EQ(state.GetSideIndent(false), 0);
    EXPECT_EQ(state.GetSideIndent(true), 0);
    // Math in body text: the math face at the tag's size, scripts at 70%.
    state.SelectFontForKind(Request(FontRequest::FACE_MATH, FontRequest::SIZE_BASE, FontRequest::COLOUR_MATH));
    EXPECT_EQ(LastFont().face, "Latin Modern Math");
    EXPECT_EQ(LastFont().size, 10);
    state.SelectFontForKind(Request(FontRequest::FACE_MATH, FontRequest::SIZE_SCRIPT, FontRequest::COLOUR_MATH));
    // 10 × 70 / 100 is exactly 7, so truncation plays no part here.
    EXPECT_EQ(LastFont().size, 7);

    state.SetParagraph(ParagraphKey(kSecondParagraph), {section});
    state.SelectTagFont();
    EXPECT_EQ(LastFont().face, "Latin Modern Roman");
    EXPECT_EQ(LastFont().size, 14);
    EXPECT_EQ(LastFont().weight, 700);
    EXPECT_EQ(state.GetSideIndent(false), 0);

    // An item of a list inside a list (a paragraph with environment tags enters those): each level indents by 25
    // big points.
    const int anchor = 0;
    // A local object gives a third identity, different from both paragraphs used above.
    state.SetParagraph(ParagraphKey(anchor), {itemize, itemize});
    state.SelectTagFont();
    EXPECT_EQ(LastFont().size, 10);
    EXPECT_EQ(LastFont().weight, 400);
    // Two levels × 25 points × 100 units per point gives 5000. Naming the same tag twice must
    // therefore add up and not collapse into one level.
    EXPECT_EQ(state.GetSideIndent(false), 5000);
    EXPECT_EQ(state.GetSideIndent(true), 0);
}

TEST_F(TagFormatStateTest, NothingIsSelectedAgainUntilSomethingChanged) {
    LoadDefaultStyle();
    CTagFormatState state(*m_table, m_device, &kEditorA);
    state.SetParagraph(ParagraphKey(kFirstParagraph), {Tag("section")});
    state.SelectTagFont();
    // The count is kept because comparing LastFont() could not tell a repeated selection of the
    // same font from none at all.
    const size_t selected = m_device.m_fontSelections.size();
    state.SelectTagFont();
    EXPECT_EQ(m_device.m_fontSelections.size(), selected);
    // The same paragraph again keeps the font.
    state.SetParagraph(ParagraphKey(kFirstParagraph), {Tag("section")});
    state.SelectTagFont();
    EXPECT_EQ(m_device.m_fontSelections.size(), selected);

    // A text tag entered on the context changes nothing until the state is invalidated; a reset drops it again.
    ASSERT_TRUE(m_table->PushTag(state.GetCurrentTag(), Tag("texttt")));
    // With false the pushed tag stays on the context and only the remembered font is given up, so
    // the next selection sees texttt.
    state.Invalidate(false);
    state.SelectTagFont();
    EXPECT_EQ(LastFont().face, "Latin Modern Mono");
    // With true the context also goes back to the paragraph's own tags, which brings back the
    // section's face and its size 14.
    state.Invalidate(true);
    state.SelectTagFont();
    EXPECT_EQ(LastFont().face, "Latin Modern Roman");
    EXPECT_EQ(LastFont().size, 14);

    // The same paragraph given another tag (a heading made body text) takes the new tag's font.
    state.SetParagraph(ParagraphKey(kFirstParagraph), {Tag("Body Text")});
    // The key equals the one set before, so the state has to compare the tag list as well as the
    // paragraph to notice this change.
    state.SelectTagFont();
    EXPECT_EQ(LastFont().size, 10);
    EXPECT_EQ(LastFont().weight, 400);
}

TEST_F(TagFormatStateTest, TextTagsEnteredDuringLayoutChangeTheFont) {
    LoadDefaultStyle();
    CTagFormatState state(*m_table, m_device, &kEditorA);
    state.SetParagraph(ParagraphKey(kFirstParagraph), {Tag("Body Text")});
    state.SelectTagFont();
    ASSERT_EQ(LastFont().weight, 400);
    const CTagHandle bold("textbf", m_table.get());
    CRun run(RUN_TAGGED, MODE_TEXT, nullptr, &bold);
    {
        // The scope enters the run's tag here and leaves it at the closing brace. The test never
        // calls Invalidate(), so the scope has to make the state look its font up again both
        // times.
        CTagScope scope(run, state);
        state.SelectTagFont();
        EXPECT_EQ(LastFont().weight, 700);
        // textbf changes the weight alone; the size still comes from the paragraph's tag.
        EXPECT_EQ(LastFont().size, 10);
    }
    state.SelectTagFont();
    EXPECT_EQ(LastFont().weight, 400);
    // One selection for each of the weights 400, 700 and 400. Entering and leaving the scope
    // select nothing on their own.
    EXPECT_EQ(m_device.m_fontSelections.size(), 3u);
}

TEST_F(TagFormatStateTest, LookupsFromTheBaseOrOfTheDefaultsOnly) {
    LoadDefaultStyle();
    CTagFormatState state(*m_table, m_device, &kEditorA);
    state.SetParagraph(ParagraphKey(kFirstParagraph), {Tag("section")});
    // No font has been selected for this paragraph yet, so the pushed tag takes effect without an
    // Invalidate() first.
    ASSERT_TRUE(m_table->PushTag(state.GetCurrentTag(), Tag("texttt")));
    FontRequest text = Request(FontRequest::FACE_TEXT, FontRequest::SIZE_BASE, FontRequest::COLOUR_TEXT);
    state.SelectFontForKind(text);
    EXPECT_EQ(LastFont().face, "Latin Modern Mono");
    // The lookup merges both tags: the face comes from texttt, the size 14 from section.
    EXPECT_EQ(LastFont().size, 14);
    // From the base: the paragraph's tags only.
    state.Invalidate(false);
    // Invalidate(false) left texttt on the context, so it is this option alone that makes the
    // lookup pass over it.
    text.lookupOption = 1;
    state.SelectFontForKind(text);
    EXPECT_EQ(LastFont().face, "Latin Modern Roman");
    EXPECT_EQ(LastFont().weight, 700);
    // Defaults only: neither the paragraph's nor the text tag's properties, and the script size is not scaled.
    FontRequest defaults = Request(FontRequest::FACE_MATH, FontRequest::SIZE_SCRIPT, FontRequest::COLOUR_MATH);
    defaults.flag = 1;
    state.SelectFontForKind(defaults);
    EXPECT_EQ(LastFont().face, "Latin Modern Math");
    // The plain default size: scaled to 70% it would be 7, and the section's own size would be 14.
    EXPECT_EQ(LastFont().size, 10);
    EXPECT_EQ(LastFont().weight, 400);
}

TEST_F(TagFormatStateTest, EditorsSharingARenderStateEachGetTheirOwnFont) {
    LoadDefaultStyle();
    CTagFormatState first(*m_table, m_device, &kEditorA);
    CTagFormatState second(*m_table, m_device, &kEditorB);
    first.SetParagraph(ParagraphKey(kFirstParagraph), {Tag("Body Text")});
    second.SetParagraph(ParagraphKey(kSecondParagraph), {Tag("section")});
    // The sizes alternate so that each pass switches editors; the size also picks the state, 10
    // for the first and 14 for the second.
    const int expected[] = {10, 14, 10, 14};
    for (int size : expected) {
        CTagFormatState& state = size == 10 ? first : second;
        state.SelectTagFont();
        EXPECT_EQ(LastFont().view, state.GetView());
        EXPECT_EQ(LastFont().size, size);
    }
    // All four passes select, although neither state changed after its paragraph was set: the
    // other editor's font was in force each time.
    EXPECT_EQ(m_device.m_fontSelections.size(), 4u);
    // The same editor twice in a row selects nothing.
    second.SelectTagFont();
    EXPECT_EQ(m_device.m_fontSelections.size(), 4u);
}

TEST_F(TagFormatStateTest, ColoursOfTheKindsAndTheDisplayFlags) {
    LoadDefaultStyle();
    const int body = Tag("Body Text");
    // Of the two kinds requested below, only COLOUR_MATH picks up this colour; COLOUR_TEXT still
    // gives 0.
    m_table->SetTagPropertyText(body, false, 5567, "R:0 G:0 B:255");
    CTagFormatState state(*m_table, m_device, &kEditorA);
    state.SetParagraph(ParagraphKey(kFirstParagraph), {body});
    state.SelectFontForKind(Request(FontRequest::FACE_MATH, FontRequest::SIZE_BASE, FontRequest::COLOUR_MATH));
    // Device colours hold blue in the third byte and red in the lowest, so B:255 alone reads
    // 0xFF0000.
    EXPECT_EQ(m_device.m_textColour, 0xFF0000);
    state.SelectFontForKind(Request(FontRequest::FACE_TEXT, FontRequest::SIZE_BASE, FontRequest::COLOUR_TEXT));
    EXPECT_EQ(m_device.m_textColour, 0);
    m_device.m_displayFlags = 0x10;
    // ApplyTagFont() returns the device's display flags, so the value set on the device comes back
    // unchanged.
    EXPECT_EQ(state.ApplyTagFont(), 0x10u);
}

TEST_F(TagFormatStateTest, DottedLineStandsOneCaretUnitAbove) {
    LoadDefaultStyle();
    m_device.m_renderState.m_caretUnit = 3;
    m_device.m_defaultTextColour = 0x808080;
    CTagFormatState state(*m_table, m_device, &kEditorA);
    state.SetParagraph(ParagraphKey(kFirstParagraph), {Tag("Body Text")});
    state.DrawDottedLine({100, -50}, 400);
    ASSERT_EQ(m_device.m_draws.size(), 1u);
    const CDrawCall& line = m_device.m_draws[0];
    EXPECT_EQ(line.kind, CDrawCall::POLYLINE);
    // The caret unit is added to y, -50 + 3 = -47, so larger values lie higher. The length runs
    // along x, from 100 to 100 + 400 = 500.
    EXPECT_EQ(line.points, (std::vector<DevicePoint>{{100, -47}, {500, -47}}));
    EXPECT_EQ(line.pen.style, COutputDevice::PEN_DOTTED);
    EXPECT_EQ(line.pen.width, 1);
    // The pen takes the device's default text colour that was set above.
    EXPECT_EQ(line.pen.colour, 0x808080);
    EXPECT_EQ(line.mode, COutputDevice::RASTER_COPY_PEN);
    // The tag font was selected first.
    EXPECT_EQ(m_device.m_fontSelections.size(), 1u);
}

TEST_F(TagFormatStateTest, AParagraphEntersItsEnvironmentsAndThenItsOwnTag) {
    LoadDefaultStyle();
    CTagFormatState state(*m_table, m_device, &kEditorA);
    CParagraph heading;
    ASSERT_TRUE(heading.SetTag(CTagHandle("section", m_table.get())));
    // This overload reads the tags from the paragraph itself, so it needs a real CParagraph and
    // not one of the keys.
    state.SetParagraph(&heading);
    state.SelectTagFont();
    EXPECT_EQ(LastFont().size, 14);
    EXPECT_EQ(LastFont().weight, 700);

    // An item of a list inside a list: both levels indent, the body tag keeps the text's font.
    CParagraph item;
    ASSERT_TRUE(item.SetTag(CTagHandle("Body Text", m_table.get())));
    ASSERT_TRUE(item.PushEnvironmentTag(CTagHandle("itemize", m_table.get())));
    // The same environment may be pushed twice, and each push counts as a level.
    ASSERT_TRUE(item.PushEnvironmentTag(CTagHandle("itemize", m_table.get())));
    state.SetParagraph(&item);
    state.SelectTagFont();
    EXPECT_EQ(LastFont().size, 10);
    EXPECT_EQ(LastFont().weight, 400);
    EXPECT_EQ(state.GetSideIndent(false), 5000);
}

TEST_F(TagFormatStateTest, OnAPageTheDriversMarginsStandForTheDefaultIndent) {
    LoadDefaultStyle();
    ASSERT_TRUE(m_table->SetDefaultFromText(PROP_LEFT_INDENT, "12"));
    int32_t tableDefault = 0;
    ASSERT_TRUE(m_table->GetDefaultProperty(PROP_LEFT_INDENT, tableDefault));
    // With a default of zero the indents on a page and in the window would be equal, and the
    // comparison below would prove nothing.
    ASSERT_NE(tableDefault, 0);
    CTagFormatState state(*m_table, m_device, &kEditorA);
    state.SetParagraph(ParagraphKey(kFirstParagraph), {Tag("itemize")});
    const int32_t inWindow = state.GetSideIndent(false);

    CPageStyle style;
    style.SetNumbering("Roman");
    CFormatterDriver picture(nullptr, nullptr, m_device, nullptr, 0, style, CPathName(), nullptr, 0);
    CPrintDriver print(nullptr, nullptr, m_device, style, CPathName(), nullptr, nullptr, 0);
    // Page 4 in the style's Roman numbering gives the "IV" expected below.
    print.SetCurrentPage(4);
    struct Case {
        CPageContext* page;
        bool printing;
        const char* pageNumber;
    } const kCases[] = {{picture.GetPageContext(), false, ""}, {print.GetPageContext(), true, "IV"}};
    for (const Case& c : kCases) {
        state.SetPage(c.page);
        // The window indent holds the table's default plus the list's own. On a page the default
        // part is taken off, and the list's part stays.
        EXPECT_EQ(state.GetSideIndent(false), inWindow - m_device.ScaleToDevice(nullptr, tableDefault));
        EXPECT_EQ(state.PageContextTest(), c.printing);
        CCharString text;
        // Both pages answer the request, even the picture, whose number is empty. An empty text is
        // thus different from a refusal.
        EXPECT_TRUE(state.GetPageText(CFormatterDriver::FIELD_PAGE_NUMBER, text));
        EXPECT_STREQ(text.GetString(), c.pageNumber);
    }
    state.SetPage(nullptr);
    EXPECT_EQ(state.GetSideIndent(false), inWindow);
    EXPECT_FALSE(state.PageContextTest());
    // The text starts non-empty to show that a refused request leaves the caller's string as it
    // was.
    CCharString text("kept");
    EXPECT_FALSE(state.GetPageText(CFormatterDriver::FIELD_PAGE_NUMBER, text));
    EXPECT_STREQ(text.GetString(), "kept");
}
