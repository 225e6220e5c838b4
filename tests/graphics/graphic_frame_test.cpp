/*
 * Checks graphic frames from their LaTeX text to their layout: markup is read into objects and
 * written back, measured and drawn on a recording device, and imported or exported with picture
 * paths exchanged for store aliases. Beneath that it tests the parts frames rest on: the
 * parameter-record chain, placement letters, size and crop records, defaults from settings or
 * document, and the property-block reader. The frame and store tests take their reading, writing
 * and rewriting helpers from fixtures and compare whole strings, so one changed character fails
 * them. Order matters in the store tests: a picture is imported, its entry is attached to a
 * record, and then it is exported or pasted.
 */
#include "frame_fixture.h"
#include "store_fixture.h"

#include "document/objects/line_spacing_state.h"
#include "document/objects/markup_placeholder.h"
#include "document/objects/object_factory.h"
#include "document/objects/style_properties.h"
#include "foundation/byte_buffer.h"
#include "foundation/frame_defaults_record.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "graphics/frames/frame_defaults.h"
#include "graphics/frames/frame_param_chain.h"
#include "graphics/frames/frame_placement.h"
#include "graphics/frames/frame_placement_code.h"
#include "graphics/frames/graphic_frame.h"
#include "graphics/frames/property_block_reader.h"
#include "graphics/frames/property_keys.h"
#include "graphics/pictures/graphics_manager.h"
#include "storage/document_host.h"
#include "storage/preamble.h"
#include "support/fake_app.h"
#include "support/recording_owner.h"
#include "support/settings_fixture.h"
#include "support/test_format_state.h"
#include "support/test_output_device.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// A block as the picture frame writes it, with the file entries given.
std::string Block(const std::string& files, const std::string& display = "USEDEF") {
    // The file entries go last, straight before the closing brace, so each one passed in has to
    // bring its own semicolon. The entries before them stand in the order the writer uses; the
    // round-trip tests compare against this text, so changing the order here breaks them.
    return "\\special{language \"Lumetra\";type \"GRAPHIC\";display \"" + display +
           "\";valid_file \"F\";width 2in;height 1in;depth 0pt;original-width 0pt;original-height 0pt;"
           "cropleft \"0\";croptop \"1\";cropright \"1\";cropbottom \"0\";" +
           files + "}";
}

// The second pair of braces makes the block the eighth argument of \FRAME; Block itself closes
// only the \special group.
const std::string kPicture = "{" + Block("filename 'red.png';") + "}";

// Each body is already in the form the writer gives, so reading and writing must change nothing.
// The letters have to agree with the arguments for that: U stands where there is a caption below,
// O where there is one above, and both where there are two.
TEST_F(FrameTest, FramesAsTheProgramWritesThemReadBackByteForByte) {
    const std::string bodies[] = {
        "\\FRAME{ftbpF}{2in}{1in}{0pt}{}{}{}" + kPicture,
        // Captions above and below, each side's letter written.
        "\\FRAME{ftbpFUO}{2in}{1in}{0pt}{\\Qct{Above the picture}\\Qcb{Below it}}{}{}" + kPicture,
        "\\FRAME{ftbpFU}{2in}{1in}{0pt}{\\Qcb[Short]{A long caption}}{\\Qlb{fig:red}}{red.png}" + kPicture,
        "\\FRAME{ftbpFO}{2in}{1in}{0pt}{\\Qct{Above}}{\\Qlt{fig:top}}{}" + kPicture,
        "\\FRAME{dhT*w}{2in}{1in}{0pt}{}{}{}{}",
        "\\FRAME{itbpFX}{1.5cm}{12pt}{3pt}{}{}{name}{}",
        // An eighth argument that names no picture stays as written.
        "\\FRAME{ftbpF}{2in}{1in}{0pt}{}{}{}{\\special{language \"Other\";type \"GRAPHIC\";x 1;}}",
        "\\FRAME{ftbpF}{2in}{1in}{0pt}{}{}{}{Any text \\LaTeX{} at all}",
        "A word \\FRAME{ihF}{2in}{1in}{0pt}{}{}{}" + kPicture + " and more",
    };
    for (const std::string& body : bodies) {
        EXPECT_EQ(RoundTrip(body), body);
        // Markup that is not understood is kept and written back unchanged as well, so equal text
        // alone does not prove a frame was read. The second reading looks for a CGraphicFrame
        // among the children, which are numbered from 1 up to and including the count.
        std::unique_ptr<CObjectList> paragraph = Read(body);
        bool found = false;
        for (int i = 1; i <= paragraph->GetChildCount(); ++i)
            found = found || dynamic_cast<CGraphicFrame*>(paragraph->GetChildAt(i));
        EXPECT_TRUE(found) << body;
    }
}

// Input that is valid but not in the writer's form is normalized. For example "fhpbt" comes back
// as "ftbphF": the position letters are put in the order t, b, p, h, and F is added for a picture
// frame.
TEST_F(FrameTest, FramesWrittenOtherwiseComeBackInTheProgramsForm) {
    const struct {
        std::string body;
        std::string written;
        // The mode the reading starts in. The math case starts in text too; its dollar signs
        // switch to math, and that is what turns the floating f into the in-line i.
        uint16_t style;
    } cases[] = {
        // Empty letters: a floating picture frame.
        {"\\FRAME{}{2in}{1in}{0pt}{}{}{}{}", "\\FRAME{ftbpF}{2in}{1in}{0pt}{}{}{}{}", MODE_TEXT},
        {"\\FRAME{fhpbt}{2in}{1in}{0pt}{}{}{}{}", "\\FRAME{ftbphF}{2in}{1in}{0pt}{}{}{}{}", MODE_TEXT},
        // Sides follow the captions and the label, not the letters.
        {"\\FRAME{ftbpFUO}{2in}{1in}{0pt}{}{}{}{}", "\\FRAME{ftbpF}{2in}{1in}{0pt}{}{}{}{}", MODE_TEXT},
        {"\\FRAME{ftbpF}{2in}{1in}{0pt}{A caption}{key}{}{}",
         "\\FRAME{ftbpFU}{2in}{1in}{0pt}{\\Qcb{A caption}}{\\Qlb{key}}{}{}", MODE_TEXT},
        // A displayed frame shows one caption, below; its short form is dropped.
        {"\\FRAME{dF}{2in}{1in}{0pt}{\\Qct[S]{Above}}{}{}{}", "\\FRAME{dtbpFO}{2in}{1in}{0pt}{\\Qcb{Above}}{}{}{}",
         MODE_TEXT},
        // In math every frame stands in line.
        {"$\\FRAME{ftbpF}{2in}{1in}{0pt}{}{}{}{}$", "$\\FRAME{itbpF}{2in}{1in}{0pt}{}{}{}{}$", MODE_TEXT},
        // The older picture command becomes a block naming the same file, valid as a file.
        {"\\FRAME{ftbpF}{2in}{1in}{0pt}{}{}{}{\\GRAPHICSPS{\\FILENAME{pic.eps}}}",
         "\\FRAME{ftbpF}{2in}{1in}{0pt}{}{}{}{" + Block("filename 'pic.eps';", "ICON") + "}", MODE_TEXT},
        // A file name before the block says which file is valid is not taken.
        {"\\FRAME{ftbpF}{2in}{1in}{0pt}{}{}{}{\\special{language \"Lumetra\";type \"GRAPHIC\";filename 'a.png';"
         "valid_file \"F\";filename 'b.png';display \"usedef\";}}",
         "\\FRAME{ftbpF}{2in}{1in}{0pt}{}{}{}{" + Block("filename 'b.png';") + "}", MODE_TEXT},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundTrip(c.body, c.style), c.written) << c.body;
}

// The round trip above shows only the text the older command becomes; here the object itself is
// checked. It holds one file entry, the bare name without \FILENAME or braces, and the flag that
// says the file is valid.
TEST_F(FrameTest, OlderPictureCommandReadsAsAValidFile) {
    std::unique_ptr<CObjectList> paragraph =
        Read("\\FRAME{ftbpF}{2in}{1in}{0pt}{}{}{}{\\GRAPHICSPS{\\FILENAME{pic.eps}}}");
    CGraphicFrame* frame = First<CGraphicFrame>(*paragraph);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->HasFileReference());
    EXPECT_TRUE(frame->GetFlags() & FRAME_FILE_VALID);
    ASSERT_EQ(frame->GetFileEntries().size(), 1u);
    EXPECT_STREQ(frame->GetFileEntries()[0].GetText(), "pic.eps");
}

// The first body has three arguments and the second seven, where a frame needs eight. The three
// bodies with odd sizes do become frames, and their size text is kept beside the unset dimension
// so that saving loses nothing.
TEST_F(FrameTest, BadFrameCommandsAreReadWithoutHarmAndSavedAsRead) {
    const std::string longCaption(100000, 'a');
    const std::string bodies[] = {
        // Too few arguments: kept as markup.
        "\\FRAME{f}{1in}{2in} after",
        "\\FRAME{ftbpF}{2in}{1in}{0pt}{}{}{}",
        // Sizes TeX cannot take stand unset and are written back as read.
        "\\FRAME{ftbpF}{99999in}{1in}{0pt}{}{}{}{}",
        "\\FRAME{ftbpF}{-5in}{1in}{0pt}{}{}{}{}",
        "\\FRAME{ftbpF}{2in}{1in}{5}{}{}{}{}",
        "\\FRAME{ftbpFU}{2in}{1in}{0pt}{\\Qcb{" + longCaption + "}}{}{}{}",
    };
    // The message is cut to 60 characters, since one body carries a caption of 100000.
    for (const std::string& body : bodies)
        EXPECT_EQ(RoundTrip(body), body) << body.substr(0, 60);
    // Body 2 has the width 99999in. The dimension reads as unset although the round trip above
    // gave the same text back, so code that measures must test the state and not rely on the text.
    std::unique_ptr<CObjectList> paragraph = Read(bodies[2]);
    CGraphicFrame* frame = First<CGraphicFrame>(*paragraph);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetWidth().GetState(), DIMENSION_UNSET);
    // The list is a temporary that lives to the end of this statement, so the pointer may be
    // compared with null here but not kept.
    EXPECT_EQ(First<CGraphicFrame>(*Read(bodies[0])), nullptr);
}

TEST_F(FrameTest, ALabelTheDocumentHasIsDropped) {
    // m_used lists the labels taken already. A label found there is left out of the written frame
    // rather than renamed, and the frame itself stays.
    m_paragraph.m_used.push_back("fig:red");
    EXPECT_EQ(RoundTrip("\\FRAME{ftbpF}{2in}{1in}{0pt}{}{\\Qlb{fig:red}}{}{}"),
              "\\FRAME{ftbpF}{2in}{1in}{0pt}{}{}{}{}");
}

TEST_F(FrameTest, CropWindowScalesTheContentsAndTraitsFollowThePicture) {
    std::unique_ptr<CObjectList> paragraph =
        Read("\\FRAME{ftbpF}{2in}{1in}{0pt}{}{}{}{\\special{language \"Lumetra\";type \"GRAPHIC\";valid_file \"F\";"
             "cropleft \"0.25\";cropright \"0.75\";filename 'red.png';}}");
    CGraphicFrame* frame = First<CGraphicFrame>(*paragraph);
    ASSERT_NE(frame, nullptr);
    // The block gives no original size, so the first value is the one for a picture whose size is
    // not known. Once SetPictureSize has run, the bit 0x8000 is gone: 32781 less 32768 is 13.
    EXPECT_EQ(frame->GetPositionTraits(), 32781);
    frame->SetPictureSize(400, 300);
    EXPECT_EQ(frame->GetPositionTraits(), 13);
    CTestOutputDevice device;
    CTestFormatState state(device, m_styles, &device);
    int32_t width = 0, height = 0;
    // The window runs from 0.25 to 0.75 of the width, which is half of it, so 400 becomes 200. No
    // top or bottom is given, and the height stays 300.
    ASSERT_TRUE(frame->GetContentSize(state, width, height));
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 300);
}

// One frame is measured and drawn with a known size, then another is measured without one. The
// device gives 100 units to a point, so 2in is 2 times 72.27pt, or 14454 units, and 1in is 7227.
TEST_F(FrameTest, LayoutWithTheTestDevice) {
    CTestOutputDevice device;
    CTestFormatState state(device, m_styles, &device);
    const LayoutKey key = &device;
    // The tag's factors of the space around objects: 4 device units times 25 above and below, times 50 beside.
    const uint16_t tag = state.GetCurrentTag();
    // The factors are stored under the state's current tag, so they have to be set before Measure
    // reads them.
    m_styles.m_doubles[{tag, PROP_OBJECT_SCALE_HEIGHT}] = 25;
    m_styles.m_doubles[{tag, PROP_OBJECT_SCALE_WIDTH}] = 50;
    // The space beside is the sum of both sides: 100 stands left of the frame and 100 right of it.
    // The space of 100 above and below is counted once for each side.
    const int32_t space = 100, beside = 200;
    // A frame of known size (a TeX inch is 72.27pt) outside a paragraph's lines: a box of its size on its baseline (a
    // floating frame has no depth) with the space around it, the caption below it, centred, 1pt under the space.
    std::unique_ptr<CObjectList> paragraph = Read("\\FRAME{ftbpFU}{2in}{1in}{3pt}{\\Qcb{A red square}}{}{}" + kPicture);
    CGraphicFrame* frame = First<CGraphicFrame>(*paragraph);
    ASSERT_NE(frame, nullptr);
    // The box and the caption's position are kept per device under the layout key, so nothing can
    // be looked up by that key before Measure has run.
    frame->Measure(0, state, MODE_TEXT, nullptr, nullptr, nullptr);
    const auto* box = static_cast<CFrameBox*>(frame->FindBox(key));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->m_iconMode);
    EXPECT_EQ(box->m_margin, 100);
    EXPECT_EQ(box->m_frameWidth, 14454);
    EXPECT_EQ(box->m_frameHeight, 7227);
    // The markup asks for a depth of 3pt, but a floating frame drops it and stands on its
    // baseline.
    EXPECT_EQ(box->m_frameDepth, 0);
    EXPECT_EQ(box->m_originX, beside / 2);
    CFrameCaption* caption = frame->GetCaption(false);
    ASSERT_NE(caption, nullptr);
    const CBox captionBox = caption->GetBox(key);
    const CCaptionPosition at = caption->GetPosition(key);
    // The caption is centred under the frame, not under the whole box: half of what the caption
    // leaves of 14454, moved right by the 100 units of space on the left.
    EXPECT_EQ(at.x, beside / 2 + (14454 - captionBox.width) / 2);
    // Depths count downward and y grows upward, hence the minus sign. Besides its own height the
    // caption lies 300 units down: twice the space of 100 and the margin of 100.
    EXPECT_EQ(at.y, -(captionBox.height + space + space + 100));
    const CBox whole = frame->GetCachedBox(key);
    EXPECT_EQ(whole.height, 7227 + space);
    // The whole box reaches down to the caption's lowest part, which is its baseline's distance
    // below zero plus its own depth. A line under the frame then clears the caption.
    EXPECT_EQ(whole.depth, -at.y + captionBox.depth);
    EXPECT_EQ(whole.width, 14454 + beside);
    EXPECT_TRUE(frame->IsBoxValid(key, true));
    // Drawn on a baseline at y = 0 (y grows upward): the outline from the baseline up to the frame's height, the name
    // inside it, the caption's words under it.
    DevicePoint origin{0, 0};
    // Nothing is to be skipped and the whole width remains, so the frame is drawn in full and the
    // origin moves right by exactly the width that was measured.
    int32_t skip = 0, remaining = whole.width;
    frame->Draw(state, origin, nullptr, skip, remaining);
    EXPECT_EQ(origin.x, whole.width);
    int rules = 0, captionRuns = 0;
    // The device records its calls, and the kind tells the parts apart: the outline is a polyline,
    // the name inside it comes as glyphs, and the caption's words come as runs. Calls of other
    // kinds are passed over.
    for (const CDrawCall& call : device.m_draws) {
        if (call.kind == CDrawCall::POLYLINE) {
            ++rules;
            const int32_t left = beside / 2, right = left + 14454;
            // Five points for four corners: the outline starts at the lower left, goes round by
            // the top and ends where it began.
            const std::vector<DevicePoint> corners = {{left, 0}, {left, 7227}, {right, 7227}, {right, 0}, {left, 0}};
            EXPECT_EQ(call.points, corners);
        } else if (call.kind == CDrawCall::GLYPH) {
            EXPECT_GT(call.position.y, 0);
            EXPECT_LT(call.position.y, 7227);
        } else if (call.kind == CDrawCall::RUN) {
            ++captionRuns;
            // The frame was drawn at y = 0, so the caption's position relative to the frame is
            // also its position on the device.
            EXPECT_EQ(call.position.y, at.y);
        }
    }
    EXPECT_EQ(rules, 1);
    EXPECT_GT(captionRuns, 0);

    // Without a size the frame is laid out as its name and a blank.
    paragraph = Read("\\FRAME{ihF}{0pt}{0pt}{0pt}{}{}{red.png}{}");
    // Assigning the new paragraph destroyed the first list, so frame and box are fetched again;
    // the caption pointer from before must not be used past this point.
    frame = First<CGraphicFrame>(*paragraph);
    ASSERT_NE(frame, nullptr);
    frame->Measure(0, state, MODE_TEXT, nullptr, nullptr, nullptr);
    box = static_cast<CFrameBox*>(frame->FindBox(key));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->m_iconMode);
    // The expected width is taken in the tag's font, so that font is selected before
    // GetCurrentFont is asked for it.
    state.SelectTagFont();
    CBox name;
    // The eight characters are the seven of "red.png" and the blank. The name comes from the
    // frame's seventh argument, as the eighth is empty here.
    device.MeasureNarrowText(name, key, state.GetCurrentFont(), "red.png ", 8);
    EXPECT_EQ(frame->GetCachedBox(key).width, name.width + beside);
    EXPECT_EQ(frame->GetCachedBox(key).depth, name.depth);
}

// In a paragraph's lines a displayed or floating frame takes the width of its line, centred in it, and follows the line
// when it changes; the tag's display space stands above and below it when it exceeds the objects' space. In math, or
// in line, a frame keeps its own width.
TEST_F(FrameTest, AFrameOnALineOfItsOwnIsAsWideAsTheLine) {
    CTestOutputDevice device;
    CTestFormatState state(device, m_styles, &device);
    const LayoutKey key = &device;
    const uint16_t tag = state.GetCurrentTag();
    m_styles.m_doubles[{tag, PROP_OBJECT_SCALE_HEIGHT}] = 25;
    m_styles.m_doubles[{tag, PROP_OBJECT_SCALE_WIDTH}] = 50;
    // The display space of 600 is larger than the 100 the factor of 25 gives, so it wins above and
    // below on a line of its own. In the other cases it must have no effect.
    m_styles.m_values[{tag, PROP_DISPLAY_SPACE}] = 600;
    CLineSpacingState line;
    // This kind marks the measuring as part of a paragraph's lines. With 0, as set after the loop,
    // the line's limit is not used.
    line.characterKind = 1;
    const struct {
        const char* letters;
        uint16_t mode;
        // Whether the frame is expected to fill its line. The letters alone do not decide it: "dF"
        // stands in two cases and fills the line in text but not in math.
        bool ownLine;
    } cases[] = {{"ftbpFU", MODE_TEXT, true},
                 {"dF", MODE_TEXT, true},
                 {"iF", MODE_TEXT, false},
                 {"dF", static_cast<uint16_t>(MODE_MATH | STYLE_TEXT << 8), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letters);
        std::unique_ptr<CObjectList> paragraph =
            Read(std::string("\\FRAME{") + c.letters + "}{2in}{1in}{0pt}{}{}{}" + kPicture);
        CGraphicFrame* frame = First<CGraphicFrame>(*paragraph);
        ASSERT_NE(frame, nullptr);
        // The same frame is measured twice with different limits. The second pass fails if a box
        // cached for 30000 is taken as valid for 40000.
        for (const int32_t limit : {30000, 40000}) {
            line.lineLimit = limit;
            frame->Measure(0, state, c.mode, nullptr, &line, nullptr);
            const auto* box = static_cast<CFrameBox*>(frame->FindBox(key));
            ASSERT_NE(box, nullptr);
            const CBox whole = frame->GetCachedBox(key);
            if (c.ownLine) {
                EXPECT_EQ(whole.width, limit);
                // With a limit of 30000 the frame starts at (30000 - 14454) / 2 = 7773, and with
                // 40000 at 12773. The width of the frame itself does not change; the extra goes
                // into the two sides.
                EXPECT_EQ(box->m_originX, (limit - 14454) / 2);
                EXPECT_EQ(whole.height, 7227 + 600);
                // The letters say U but there is no caption, so the depth is just the display
                // space.
                EXPECT_EQ(whole.depth, 600);
            } else {
                EXPECT_EQ(whole.width, 14454 + 200);
                EXPECT_EQ(box->m_originX, 100);
                // The space above is the objects' 100 here, not the 600 of the display space.
                EXPECT_EQ(whole.height, 7227 + 100);
            }
        }
    }
    // Outside a paragraph's lines (a table's cell) a floating frame keeps its width.
    line.characterKind = 0;
    std::unique_ptr<CObjectList> paragraph = Read("\\FRAME{ftbpFU}{2in}{1in}{0pt}{}{}{}" + kPicture);
    CGraphicFrame* frame = First<CGraphicFrame>(*paragraph);
    ASSERT_NE(frame, nullptr);
    // The line still carries the limit of 40000 from the loop, so a width of 14654 shows that it
    // was ignored.
    frame->Measure(0, state, MODE_TEXT, nullptr, &line, nullptr);
    EXPECT_EQ(frame->GetCachedBox(key).width, 14454 + 200);
}

// A frame read where no document holds it, as an engine's answer or a handed list is, and then copied into a
// document's paragraph shows the default display mode of that document's settings.
class FrameInDocumentTest : public OwnSettingsTest {
protected:
    // The settings fixture comes first; the frame constructors are then registered, without which
    // \FRAME would not be read into a CGraphicFrame.
    void SetUp() override {
        OwnSettingsTest::SetUp();
        RegisterFrameObjects();
    }
    void TearDown() override {
        // Undoes the registration before the settings go, in the reverse order of SetUp, so that a
        // later test does not find the FRAME constructor still set.
        SetObjectConstructor(FRAME, nullptr);
        OwnSettingsTest::TearDown();
    }

    CBuiltKeywordCatalog m_catalog;
    CTestStyleTable m_styles;
};

TEST_F(FrameInDocumentTest, ACopyIntoADocumentFollowsItsDefaultDisplayMode) {
    // "c": pictures shown as pictures (mode 2).
    ASSERT_TRUE(Settings().SetString(SECTION_GRAPHICS, KEY_GRAPHICS_OPTIONS, CCharString("c"), SETTINGS_LEVEL_USER));
    const std::string body = "\\FRAME{ftbpF}{2in}{1in}{0pt}{}{}{}" + kPicture;
    // The scanner gets a pointer and a length into body, so body is a named string that stays
    // alive while ReadLatex runs.
    CTextScanner scanner(body.data(), static_cast<uint32_t>(body.size()), &m_styles, &m_catalog.Get());
    CTestTexParagraph loose;
    CObjectList read(PARA, MODE_TEXT);
    read.ReadLatex(&loose, MODE_TEXT, scanner);
    auto* frame = dynamic_cast<CGraphicFrame*>(read.GetChildAt(1));
    ASSERT_NE(frame, nullptr);
    // The paragraph has no owner here, so there is no way from the frame to the settings, although
    // the option has been set already. The mask leaves just the mode bits of the display flags.
    EXPECT_EQ(frame->GetDisplayFlags(true) & FRAME_DISPLAY_MODE, 0u) << "no document: the built-in mode";

    CRecordingOwner owner;
    // The settings are reached through the owner of the paragraph the copy is placed in, so they
    // are set before Clone is called.
    owner.m_settings = &Settings();
    CTestTexParagraph placed(nullptr, &owner);
    // The mode has to be found for the copy from its new place. A copy that kept the mode of its
    // source would still show 0.
    const std::unique_ptr<CDocObject> copy = frame->Clone(&placed);
    auto* placedFrame = dynamic_cast<CGraphicFrame*>(copy.get());
    ASSERT_NE(placedFrame, nullptr);
    EXPECT_EQ(placedFrame->GetDisplayFlags(true) & FRAME_DISPLAY_MODE, 2u);
}

// Import Picture's request makes a floating frame of the picture's size that names the file by path; a path the
// block cannot quote, and a request without a file, make none.
TEST_F(FrameTest, ImportPictureRequestMakesAFrameNamingTheFile) {
    // The request carries the frame's parts separately: name becomes the seventh argument, path
    // becomes the filename entry of the block, and the five sizes fill both the frame's arguments
    // and the block.
    CObjectRequest request;
    request.selector = SELECT_FRAME;
    request.kind = FRAME;
    request.name = "photo.png";
    request.path = "/home/u/pictures/Photo.PNG";
    // Width, height and depth of the frame, then the original width and height of the picture. The
    // order is fixed by position, as the expected markup below shows.
    const std::string sizes[5] = {"1.25in", "0.9375in", "0in", "1.25in", "0.9375in"};
    std::copy(std::begin(sizes), std::end(sizes), request.frameSizes);
    // The frame's markup is read with the keyword catalogue of the paragraph's application.
    CFakeApp app;
    app.m_keywordCatalog = &m_catalog.Get();
    CRecordingOwner document;
    document.m_app = &app;
    CTestTexParagraph paragraph(nullptr, &document);
    // The owner leads from the paragraph to the document, from there to the application and so to
    // the keyword catalogue. The whole path has to stand before Construct is called.
    request.owner = &paragraph;
    std::unique_ptr<CDocObject> frame = CGraphicFrame::Construct(FRAME, MODE_TEXT, &request);
    ASSERT_NE(frame, nullptr);
    // The path keeps its capitals and is written whole, while the name shown is the one from the
    // request.
    EXPECT_EQ(Write(*frame), "\\FRAME{ftbpF}{1.25in}{0.9375in}{0in}{}{}{photo.png}" +
                                 std::string("{\\special{language \"Lumetra\";type \"GRAPHIC\";display \"USEDEF\";"
                                             "valid_file \"F\";width 1.25in;height 0.9375in;depth 0in;"
                                             "original-width 1.25in;original-height 0.9375in;cropleft \"0\";"
                                             "croptop \"1\";cropright \"1\";cropbottom \"0\";"
                                             "filename '/home/u/pictures/Photo.PNG';}}"));
    // Sizes that are no plain lengths are zero lengths.
    const std::string odd[5] = {"1in}{x", "", "2", "in", "-3pt"};
    // Each text fails differently: a brace that would end the argument early, nothing at all, a
    // number without a unit, a unit without a number, and a negative length. None of them may
    // reach the markup.
    std::copy(std::begin(odd), std::end(odd), request.frameSizes);
    frame = CGraphicFrame::Construct(FRAME, MODE_TEXT, &request);
    ASSERT_NE(frame, nullptr);
    // Forty characters reach just into the name, enough to cover the three sizes. Unusable frame
    // sizes are written as 0in, while the original sizes checked next become 0pt.
    EXPECT_EQ(Write(*frame).substr(0, 40), "\\FRAME{ftbpF}{0in}{0in}{0in}{}{}{photo.p");
    EXPECT_NE(Write(*frame).find("original-width 0pt;original-height 0pt;"), std::string::npos);
    EXPECT_EQ(static_cast<CGraphicFrame&>(*frame).GetPicturePath(), "/home/u/pictures/Photo.PNG");
    // The block puts file names between single quotes, so a path with one in it is refused. The
    // result is null and not a frame without a picture, so callers have to test it.
    request.path = "/home/u/it's.png";
    EXPECT_EQ(CGraphicFrame::Construct(FRAME, MODE_TEXT, &request), nullptr);
    request.path.clear();
    EXPECT_EQ(CGraphicFrame::Construct(FRAME, MODE_TEXT, &request), nullptr);
}

// The usual head of the chains below. The key names the owner, 7 unless another is given; records
// appended with the key 0 join that owner's chain.
std::unique_ptr<CParamRecord> MouseEvent(uint32_t key = 7) {
    CMouseEventValues values;
    values.point = {10, 20};
    values.code = 258;
    // The highest bit of the 16-bit word is set on purpose, so that a widening with sign would
    // show.
    values.state = 0x8001;
    return std::make_unique<CMouseEventParam>(values, key, 0);
}

// Builds a record and hands it to the chain. Append takes a reference to a pointer of the base
// type, so the record is first stored in one; if it is refused it is destroyed on return. A failed
// assertion leaves this helper but not the test that called it.
template <class T, class... Args>
void Append(CParamRecord& head, Args&&... args) {
    std::unique_ptr<CParamRecord> record = std::make_unique<T>(std::forward<Args>(args)...);
    ASSERT_TRUE(head.Append(record));
}

// A record that notes its destruction.
class CNotingRecord final : public CParamRecord {
public:
    // The zero key means no owner, so the record can join a chain of any owner. The counter is
    // held by reference and must outlive the whole chain.
    CNotingRecord(int& destroyed) : CParamRecord(0, 0), m_destroyed(destroyed) {}
    ~CNotingRecord() override { ++m_destroyed; }

private:
    int& m_destroyed;
};

// A request names a key and a subtype. Key 0 is answered by the chain of owner 7 just as key 7 is,
// and key 8 is not.
TEST(ParamChain, RequestsAreAnsweredByTheFirstMatchingRecordOfTheirClass) {
    std::unique_ptr<CParamRecord> head = MouseEvent();
    // The last two arguments are the key and the subtype. The two rectangle records differ in
    // subtype, 0 and 2, so that a request can be seen to pass over the first.
    Append<CFrameRectParam>(*head, CParamRect{1, 9, 5, -2}, uint16_t{0x8000}, 0u, uint16_t{0});
    Append<CFrameRectParam>(*head, CParamRect{100, 900, 500, -200}, uint16_t{0x8000}, 0u, uint16_t{2});
    CToolButtonImages buttons[] = {{11509, 11510}};
    Append<CToolPaletteParam>(*head, uint16_t{1}, buttons, CParamRect{}, int16_t{11510}, 0u, uint16_t{4});

    CParamRect rect;
    ASSERT_TRUE(head->GetFrameRect(rect, 0, 0));
    EXPECT_EQ(rect, (CParamRect{1, 9, 5, -2}));
    ASSERT_TRUE(head->GetFrameRect(rect, 7, 2));
    EXPECT_EQ(rect.left, 100);
    // Another owner's request and a subtype no record has go unanswered, the out values untouched.
    rect = {};
    // The rectangle was cleared just before, so any write by an unanswered request would show in
    // the comparison after it.
    EXPECT_FALSE(head->GetFrameRect(rect, 8, 0));
    EXPECT_FALSE(head->GetFrameRect(rect, 0, 3));
    EXPECT_EQ(rect, CParamRect{});
    uint16_t count = 0;
    const CToolButtonImages* kept = nullptr;
    int16_t selected = 0;
    EXPECT_FALSE(head->GetToolPalette(count, kept, rect, selected, 0, 3));
    ASSERT_TRUE(head->GetToolPalette(count, kept, rect, selected, 0, 4));
    EXPECT_EQ(count, 1);
    // The record keeps its own copy of the buttons. The pointer given back leads into the record,
    // so it may be used no longer than the record lives.
    EXPECT_NE(kept, buttons);
    EXPECT_EQ(kept[0].pressed, 11510);
    // A record of another owner is refused and stays with the caller; one without an owner takes the chain's.
    std::unique_ptr<CParamRecord> foreign = std::make_unique<CViewAnglesParam>(9, 0);
    // The head belongs to 7 and this record to 9. Append takes the pointer over only when it
    // accepts the record, so after a refusal the caller still owns it.
    EXPECT_FALSE(head->Append(foreign));
    EXPECT_NE(foreign, nullptr);
    // A set request changes only the first matching record.
    ASSERT_TRUE(head->SetFrameRect({3, 4, 5, 6}, 0, 0));
    head->GetFrameRect(rect, 0, 2);
    EXPECT_EQ(rect.left, 100);
    // The state word comes back widened, unsigned.
    CMouseEventValues values;
    ASSERT_TRUE(head->GetEvent(values, 0, 0));
    // A widening with sign would give 0xFFFF8001.
    EXPECT_EQ(values.state, 0x8001u);
}

// There are three outcomes. True means the record was unlinked; false with a null pointer means
// there was none; false with a pointer means the match is the head, which no earlier record can
// unlink.
TEST(ParamChain, RemovalUnlinksTheFirstMatchingRecordOrNamesTheHead) {
    std::unique_ptr<CParamRecord> head = MouseEvent();
    Append<CClipRectParam>(*head, CParamRect{0, 10, 10, 0}, uint16_t{0x8000}, 0u);
    CParamRecord* found = nullptr;
    EXPECT_FALSE(head->RemoveReserved(found, 0, 0));
    EXPECT_EQ(found, nullptr);
    EXPECT_TRUE(head->RemoveClipRect(found, 0, 0));
    EXPECT_EQ(head->GetNext(), nullptr);
    found = nullptr;
    EXPECT_FALSE(head->RemoveClipRect(found, 0, 0));
    EXPECT_EQ(found, nullptr);
    // The head itself is named, for its owner to destroy.
    std::unique_ptr<CParamRecord> clip = std::make_unique<CClipRectParam>(CParamRect{}, 0x8000, 7);
    // The pointer named is the one clip still owns. The call destroys nothing here, so the caller
    // ends the chain by letting go of its own pointer.
    EXPECT_FALSE(clip->RemoveClipRect(found, 0, 0));
    EXPECT_EQ(found, clip.get());
}

TEST(ParamChain, IntersectionNarrowsTheClipRectangle) {
    std::unique_ptr<CParamRecord> head = MouseEvent();
    Append<CClipRectParam>(*head, CParamRect{0, 100, 100, -50}, uint16_t{0x8000}, 0u);
    // The sides are left, top, right and bottom, with y growing upward. The larger left and bottom
    // win, 0 of 0 and -10 and -20 of -50 and -20, and the smaller top and right, 80 of 100 and 80
    // and 100 of 100 and 120.
    ASSERT_TRUE(head->ClipClipRect({-10, 80, 120, -20}, 0, 0));
    CParamRect rect;
    head->GetClipRect(rect, 0, 0);
    EXPECT_EQ(rect, (CParamRect{0, 80, 100, -20}));
}

TEST(ParamChain, ViewAnglesInDegreesAndMinutes) {
    std::unique_ptr<CParamRecord> head = MouseEvent();
    Append<CViewAnglesParam>(*head, 0u, uint16_t{0});
    // The first four numbers are two pairs of degrees and minutes, followed by key and subtype.
    // Angles are kept in 65536ths of a degree: 30 minutes are half a degree, 32768, so the first
    // angle is 2981888.
    ASSERT_TRUE(head->SetViewAnglesDegMin(45, 30, -10, 0, 0, 0));
    int32_t first = 0;
    int32_t second = 0;
    ASSERT_TRUE(head->GetViewAngles(first, second, 0, 0));
    EXPECT_EQ(first, 45 * 65536 + 32768);
    EXPECT_EQ(second, -10 * 65536);
}

TEST(ParamChain, ZoomPointsAreTheRecordsOwn) {
    std::unique_ptr<CParamRecord> head = MouseEvent();
    CParamPoint start{1, 2};
    Append<CZoomBoxParam>(*head, &start, nullptr, uint16_t{1}, uint16_t{0}, 0u, uint16_t{0});
    // Changing the caller's point after the record was made must not show through. The null second
    // point stays null instead of becoming a point at zero, so users of the record have to test
    // both pointers.
    start.x = 50;
    const CParamPoint* first = nullptr;
    const CParamPoint* second = nullptr;
    uint16_t mode = 0;
    uint16_t flags = 0;
    ASSERT_TRUE(head->GetZoomBox(first, second, mode, flags, 0, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->x, 1);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(mode, 1);
}

TEST(ParamChain, DestroyingTheHeadDestroysTheWholeChain) {
    int destroyed = 0;
    {
        auto head = std::make_unique<CNotingRecord>(destroyed);
        for (int i = 0; i < 4; ++i) {
            std::unique_ptr<CParamRecord> next = std::make_unique<CNotingRecord>(destroyed);
            // Each record is appended through the head, not through the one before it, so Append
            // has to find the end of the chain itself.
            ASSERT_TRUE(head->Append(next));
        }
    }
    // The head and four more. Fewer would mean a record was leaked, more that one was destroyed
    // twice.
    EXPECT_EQ(destroyed, 5);
}

// The constructor settles the letters and ToLetters writes them again. Null counts as empty, and
// empty letters depend on the kind: a picture floats, a plot stands in line. Letters without a
// type become a picture frame and gain F, while "dhT*w" has its type and gains nothing.
TEST(FramePlacementCode, LettersReadAndWrittenInTheirOrder) {
    const struct {
        const char* letters;
        bool plot;
        bool inMath;
        const char* written;
    } cases[] = {
        // Empty letters: a floating picture frame at the top, the bottom or on a page of floats.
        {"", false, false, "ftbpF"},
        {nullptr, false, false, "ftbpF"},
        {"", true, false, "itbpF"},
        {"dhT*w", false, false, "dhT*w"},
        // Positions in any order come back as t, b, p, h.
        {"fhpbt", false, false, "ftbphF"},
        {"fX", false, false, "ftbpFX"},
        // In math every frame stands in line.
        {"fh", false, true, "ihF"},
        // The sides come from the captions and the label, not from the letters.
        {"ftUO", false, false, "ftF"},
    };
    for (const auto& c : cases) {
        const CFramePlacementCode code(c.letters, c.plot, c.inMath);
        EXPECT_EQ(code.ToLetters(), c.written) << (c.letters ? c.letters : "null");
    }
}

TEST(FramePlacementCode, FieldsOfTheLetters) {
    const CFramePlacementCode code("dhT*w", false, false);
    EXPECT_EQ(code.GetPlacement(), CFramePlacementCode::PLACEMENT_DISPLAYED);
    EXPECT_EQ(code.GetPositions(), CFramePlacementCode::POSITION_HERE);
    // The type is a set of bits: T and the star are two of them, so the value is compared with
    // both together and not with TYPE_TEXT alone.
    EXPECT_EQ(code.GetFrameType(), CFramePlacementCode::TYPE_TEXT | CFramePlacementCode::TYPE_STARRED);
    EXPECT_EQ(code.GetOptions() & CFramePlacementCode::OPTION_PRINT_CONTENTS, 0);
    const CFramePlacementCode plot("", true, false);
    // With empty letters the plot argument decides both the type and the placement.
    EXPECT_EQ(plot.GetFrameType(), CFramePlacementCode::TYPE_PLOT);
    EXPECT_EQ(plot.GetPlacement(), CFramePlacementCode::PLACEMENT_INLINE);
}

TEST(FramePlacement, SizeLimitsOfferedForEditing) {
    CFramePlacement record(nullptr, CFramePlacement::KIND_PICTURE, nullptr);
    // Limits this small are raised to 20 in both directions. The height of 40000 set next is cut
    // to 31680, so values read back may differ from those that were set.
    record.SetMinSize(0, 5, 5, 0);
    record.SetMaxSize(40000, 40000);
    EXPECT_EQ(record.GetMinWidth(), 20);
    EXPECT_EQ(record.GetMinHeight(), 20);
    EXPECT_EQ(record.GetMaxHeight(), 31680);
    // The width limit comes from the front of the four numbers and the height limit from the back:
    // 100 by 300. Both lie within the bounds, so they come back unchanged.
    record.SetMinSize(100, 0, 0, 300);
    record.SetMaxSize(1000, 2000);
    EXPECT_EQ(record.GetMinWidth(), 100);
    EXPECT_EQ(record.GetMinHeight(), 300);
    EXPECT_EQ(record.GetMaxWidth(), 1000);
    EXPECT_EQ(record.GetMaxHeight(), 2000);
}

TEST(FramePlacement, ShownWidthMovesTheCropWindowAtThePicturesScale) {
    CFramePlacement record(nullptr, CFramePlacement::KIND_PICTURE, nullptr);
    // Crop values are fractions in 65536ths, so 0x10000 is the whole picture. A shown width of 200
    // for the whole fixes the scale; asking for 100 moves the right edge to 0x10000 * 100 / 200 =
    // 0x8000.
    record.SetCropRect(0, 0x10000, 0x10000, 0);
    record.m_shownWidth = 200 << 16;
    // Half the width shows half the picture.
    EXPECT_TRUE(record.SetShownWidth(100 << 16));
    EXPECT_EQ(record.m_cropRight, 0x8000);
    EXPECT_EQ(record.m_shownWidth, 100 << 16);
    // The result tells whether anything changed, so the same width a second time gives false.
    EXPECT_FALSE(record.SetShownWidth(100 << 16));
}

TEST(FramePlacement, FilePathSplitsAtTheLastDotOfTheName) {
    CFramePlacement record(nullptr, CFramePlacement::KIND_PICTURE, nullptr);
    record.SetFilePath("/a.b/pic.eps");
    EXPECT_EQ(record.GetFilePath(), "/a.b/pic.eps");
    // The dot belongs to the folder here and the name has no extension. If the split took the last
    // dot of the whole path, this path could not be told from one with an extension.
    record.SetFilePath("/a.b/pic");
    EXPECT_EQ(record.GetFilePath(), "/a.b/pic");
    record.SetFilePath("");
    EXPECT_EQ(record.GetFilePath(), "");
}

// The least document that can carry defaults: it has a title and a preamble whose slots the test
// fills, and it ignores location changes.
class FrameDefaultsDocument : public CDocumentHost {
public:
    CPathName GetPathName() const override { return CPathName(); }
    CCharString GetTitle() const override { return CCharString("frames"); }
    void NotifyLocationChange(const CLinkTarget*, const CLinkTarget&, int) override {}
    CPreamble* GetPreamble() const override { return &m_properties; }
    void SetProperty(int slot, const char* text) {
        // The length leaves out the closing zero byte, and the text goes in raw.
        m_properties.SetSlot(slot, text, static_cast<int>(std::strlen(text)), CPreamble::TYPE_RAW);
    }
    // Mutable because GetPreamble is const and yet hands out a pointer through which the preamble
    // can be changed.
    mutable CPreamble m_properties;
};

using FrameDefaultsTest = OwnSettingsTest;

// The values are first read with no document, which gives those of the settings, and then with a
// document, whose list wins when it begins with 0. The document's list is the settings' list with
// one more number in front.
TEST_F(FrameDefaultsTest, SizesLettersAndFlagsFromTheSettingsOrTheDocument) {
    ASSERT_TRUE(Settings().SetString(SECTION_PLOT_DEFAULTS, KEY_PLOT_DEFAULTS_PLOT_FRAME,
                                     CCharString("0,2880,1440,pt,Full,Picture,Floating,100,1,1,1,1"),
                                     SETTINGS_LEVEL_USER));
    ASSERT_TRUE(Settings().SetString(SECTION_PLOT_DEFAULTS, KEY_PLOT_DEFAULTS_PLOT_GENERAL, CCharString("1,0,1"),
                                     SETTINGS_LEVEL_USER));
    CFrameDefaults defaults(&Settings(), &m_module);
    int32_t width = 0, height = 0, depth = 0;
    int unit = 0;
    // The list gives 2880 by 1440 in twentieths of a point, then the unit and, after the three
    // words, the depth of 100. The last four numbers are the positions h, p, t and b, which is
    // also the order of the letters in "fhptb".
    defaults.GetSizes(nullptr, width, height, depth, unit);
    // Twentieths of a point: 144 pt by 72 pt.
    EXPECT_EQ(width * 65536LL / 20, 144 << 16);
    EXPECT_EQ(height * 65536LL / 20, 72 << 16);
    EXPECT_EQ(depth, 100);
    EXPECT_EQ(unit, 4);
    EXPECT_EQ(defaults.GetPlacementLetters(nullptr), "fhptb");
    EXPECT_TRUE(defaults.GetFlag(nullptr, 1));
    EXPECT_FALSE(defaults.GetFlag(nullptr, 2));
    EXPECT_TRUE(defaults.GetFlag(nullptr, 3));
    // Flags are counted from 1 and the list has three of them, so the fourth reads as false.
    EXPECT_FALSE(defaults.GetFlag(nullptr, 4));
    EXPECT_EQ(defaults.LoadFor(nullptr), 0x3000u | 0x8 | 3);

    FrameDefaultsDocument document;
    // A document's list that does not begin with 0 leaves the settings in force.
    document.SetProperty(CFrameDefaults::SLOT_PLACEMENT, "1,0,100,200,in,Icon,Frame,Inline,0,0,0,0,0");
    defaults.GetSizes(&document, width, height, depth, unit);
    EXPECT_EQ(width, 2880);
    EXPECT_EQ(defaults.GetPlacementLetters(&document), "fhptb");
    document.SetProperty(CFrameDefaults::SLOT_PLACEMENT, "0,0,100,200,in,Icon,Full,Displayed,0,0,1,0,0");
    defaults.GetSizes(&document, width, height, depth, unit);
    EXPECT_EQ(width, 100);
    EXPECT_EQ(height, 200);
    EXPECT_EQ(unit, 1);
    // Displayed gives the d. Of the last four numbers just the second is 1, so p is the one
    // position.
    EXPECT_EQ(defaults.GetPlacementLetters(&document), "dpX");
    document.SetProperty(CFrameDefaults::SLOT_FLAGS, "0,0,1,0");
    // The list's first number, 0, puts it in force and is not a flag. The flags follow as 0, 1, 0,
    // so the first is now off and the second on, the reverse of the settings.
    EXPECT_FALSE(defaults.GetFlag(&document, 1));
    EXPECT_TRUE(defaults.GetFlag(&document, 2));
    EXPECT_EQ(defaults.LoadFor(&document), 0x8u | 0x20);
}

TEST_F(FrameDefaultsTest, DefaultLettersOfPictureFramesComeFromTheGraphicsDefaults) {
    ASSERT_TRUE(Settings().SetString(SECTION_GRAPHICS, KEY_GRAPHICS_FRAME_DEFAULTS, CCharString("dh,2in,1in,0in"),
                                     SETTINGS_LEVEL_USER));
    // The letters are what stands before the first comma; the sizes behind them are not part of
    // the result.
    EXPECT_EQ(CFramePlacement::GetDefaultLetters(&Settings()), "dh");
    CFramePlacement record(nullptr, CFramePlacement::KIND_PICTURE, nullptr);
    EXPECT_TRUE(record.SetPlacementLetters(CFramePlacement::GetDefaultLetters(&Settings())));
    EXPECT_EQ(record.GetPlacementLetters(), "dh");
    // Setting the same letters again changes nothing and returns false. The record also gives "dh"
    // back as it was set, without the F that CFramePlacementCode would add.
    EXPECT_FALSE(record.SetPlacementLetters("dh"));
    EXPECT_TRUE(record.IsFloating() == false);
}

using FrameTextTest = StoreFixture;

TEST_F(FrameTextTest, ImportGivesAliasesAndExportGivesThePathsBack) {
    WriteFile("doc/pic.png");
    const std::string given = Frame("filename 'pic.png';file-properties \"XNPEU\";");
    // False asks for the import direction and true for the export. The name becomes an alias of
    // the store, and the other entries keep their place and text.
    const std::string imported = Rewrite(given, false, GRAPHICS_MODE_LOADING);
    EXPECT_EQ(imported, Frame("file_alias \"1\";file-properties \"XNPEU\";"));
    // Imported entries wait until they are attached to a record; from then on FindByAlias shows
    // them as that record's. Loading a document this way does not count as a change to it.
    m_store->AttachPendingEntries(RECORD_A);
    EXPECT_FALSE(m_store->IsModified());
    EXPECT_EQ(m_store->FindByAlias("1")->record, RECORD_A);
    // The path goes back as the document gave it, relative to the document's folder, and says so.
    const std::string exported = Frame("filename 'pic.png';file-properties \"XNPEUR\";");
    // The properties gain an R beside the relative name: "XNPEU" goes out as "XNPEUR". Typesetting
    // also leaves a use in the entry's typeset slot, which is checked next.
    EXPECT_EQ(Rewrite(imported, true, GRAPHICS_MODE_TYPESETTING), exported);
    EXPECT_NE(m_store->FindByAlias("1")->GetSlot(GRAPHIC_SLOT_TYPESET), nullptr);
    EXPECT_EQ(Rewrite(imported, true, GRAPHICS_MODE_SAVING), exported);
}

TEST_F(FrameTextTest, AnAbsolutePathGoesBackWhole) {
    WriteFile("pics/pic.png");
    // The picture lies in a folder beside the document's, not below it, so the name cannot be
    // shortened and comes back exactly as given.
    const std::string given = Frame("filename '" + Path("pics/pic.png") + "';");
    const std::string imported = Rewrite(given, false, GRAPHICS_MODE_LOADING);
    EXPECT_EQ(imported, Frame("file_alias \"1\";"));
    EXPECT_EQ(Rewrite(imported, true, GRAPHICS_MODE_TYPESETTING), given);
}

// A picture in or below the document's folder is saved named relative to it, whatever named it.
TEST_F(FrameTextTest, APathInTheDocumentsFolderGoesBackRelative) {
    WriteFile("doc/figs/pic.png");
    const std::string imported =
        Rewrite(Frame("filename '" + Path("doc/figs/pic.png") + "';"), false, GRAPHICS_MODE_LOADING);
    EXPECT_EQ(Rewrite(imported, true, GRAPHICS_MODE_SAVING), Frame("filename 'figs/pic.png';"));
}

// The clipboard's text of a frame, as one copy gives it, and the path of the file the copy names.
struct CopiedFrame {
    std::string text;
    std::string file;
};

// Puts a graphics manager under the store, so that pictures have numbers and counted uses and
// copies can be made in a temporary folder. The store the base fixture made is replaced by one
// that works through this manager.
class FrameClipboardTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        std::filesystem::create_directories(Path("temp"));
        m_manager = std::make_unique<CGraphicsManager>(CPathName(Path("").c_str()), Path("temp"), CGraphicsPlatform{},
                                                       nullptr, &Messages());
        // The store of the document over the manager.
        m_store = std::make_unique<CGraphicsStore>(m_manager.get(), nullptr, &Messages(), nullptr);
        m_store->SetDocumentFolders(Path("doc/paper.tex").c_str(), nullptr);
    }
    void TearDown() override {
        // The store was given a plain pointer to the manager, so it has to go first.
        m_store.reset();
        m_manager.reset();
        StoreFixture::TearDown();
    }
    // One copy as the program makes it: the clipboard mode is begun, the frame is exported in it,
    // and the mode is ended. The file's path is then cut from the text; it stays empty when the
    // text names no file.
    CopiedFrame Copy(const std::string& imported) {
        m_store->SetSlotMode(GRAPHICS_MODE_CLIPBOARD_BEGIN, nullptr);
        CopiedFrame copied{Rewrite(imported, true, GRAPHICS_MODE_CLIPBOARD), std::string()};
        m_store->EndClipboardMode();
        const size_t start = copied.text.find("filename '");
        if (start != std::string::npos) {
            // The ten characters of "filename '" are skipped, so the path starts behind the quote.
            const size_t from = start + 10;
            copied.file = copied.text.substr(from, copied.text.find('\'', from) - from);
        }
        return copied;
    }
    // Read as binary, so line ends are not changed. A file that cannot be opened gives an empty
    // string, which the comparisons with a known content would catch.
    static std::string Bytes(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    std::unique_ptr<CGraphicsManager> m_manager;
};

TEST_F(FrameClipboardTest, TheClipboardGetsACopyOfThePictureAndAUseOfItWithoutASlotReference) {
    WriteFile("doc/pic.png", "the picture");
    const std::string imported = Rewrite(Frame("filename 'pic.png';"), false, GRAPHICS_MODE_LOADING);
    m_store->AttachPendingEntries(RECORD_A);
    const CGraphicEntry* entry = m_store->FindByAlias("1");
    const int picture = entry->GetSlot(GRAPHIC_SLOT_STORED)->picture;
    // The number 0 means that no picture is there, and the comparisons of numbers below would
    // prove nothing with it.
    ASSERT_NE(picture, 0);
    // The copy may go into another document and outlive this one: it names a copy of the file, under its name, in
    // the program's temporary folder.
    const CopiedFrame copied = Copy(imported);
    EXPECT_EQ(copied.text, Frame("filename '" + copied.file + "';"));
    // Searching backward from position 0 can match at the very start alone, so this tests that the
    // path begins with the temporary folder.
    EXPECT_EQ(copied.file.rfind(Path("temp/"), 0), 0u) << copied.file;
    EXPECT_EQ(std::filesystem::path(copied.file).filename(), "pic.png");
    EXPECT_EQ(Bytes(copied.file), "the picture");
    // The entry must not hold the clipboard's use, or the copy would be tied to this document. The
    // use is counted by the manager, on the picture itself.
    EXPECT_EQ(entry->GetSlot(GRAPHIC_SLOT_CLIPBOARD), nullptr);
    EXPECT_EQ(m_manager->FindPicture(picture)->GetUses(GRAPHIC_SLOT_CLIPBOARD), 1);
    // A second copy of the unchanged file names the same copy.
    EXPECT_EQ(Copy(imported).file, copied.file);
    // Pasted into another record, the frame gets an entry of its own for the same picture, kept relative to the
    // document's folder as the first one is.
    EXPECT_EQ(Rewrite(copied.text, false, GRAPHICS_MODE_PASTING, RECORD_B), Frame("file_alias \"3\";"));
    // The second entry has the alias 3 and not 2, so code must not take aliases to be consecutive.
    const CGraphicEntry* pasted = m_store->FindByAlias("3");
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->record, RECORD_B);
    EXPECT_EQ(pasted->GetSlot(GRAPHIC_SLOT_STORED)->picture, picture);
    EXPECT_EQ(Rewrite(Frame("file_alias \"3\";"), true, GRAPHICS_MODE_SAVING, RECORD_B), Frame("filename 'pic.png';"));
}

// The document copied from is deleted, folder and all, before the paste: the pasted frame shows the clipboard's copy,
// which saving brings into the other document's folder; the clipboard's copy stays for the next paste.
TEST_F(FrameClipboardTest, AFramePastesWholeAfterItsDocumentsFolderIsDeleted) {
    WriteFile("doc/pics/pic.png", "the picture");
    const std::string imported = Rewrite(Frame("filename 'pics/pic.png';"), false, GRAPHICS_MODE_LOADING);
    m_store->AttachPendingEntries(RECORD_A);
    const CopiedFrame copied = Copy(imported);
    // The first document's store goes before its folder does. The manager stays, as the program
    // does when a document is closed, and with it the clipboard's copy.
    m_store.reset();
    std::filesystem::remove_all(Path("doc"));

    m_store = std::make_unique<CGraphicsStore>(m_manager.get(), nullptr, &Messages(), nullptr);
    std::filesystem::create_directories(Path("other"));
    m_store->SetDocumentFolders(Path("other/new.tex").c_str(), nullptr);
    const std::string pasted = Rewrite(copied.text, false, GRAPHICS_MODE_PASTING, RECORD_B);
    EXPECT_EQ(pasted, Frame("file_alias \"1\";"));
    EXPECT_TRUE(m_store->GetMissingFiles().empty());
    // This brings the picture into the new document's folder, so it has to run before the export
    // that names the file there. The name comes out as plain pic.png, without the folder pics it
    // once had.
    m_store->SyncForSave();
    EXPECT_EQ(Rewrite(pasted, true, GRAPHICS_MODE_SAVING, RECORD_B), Frame("filename 'pic.png';"));
    EXPECT_EQ(Bytes(Path("other/pic.png")), "the picture");
    EXPECT_EQ(Bytes(copied.file), "the picture");
}

TEST_F(FrameTextTest, OfAFileNameAndAnAliasImportKeepsTheNameAndExportTheAlias) {
    WriteFile("doc/pic.png");
    WriteFile("doc/old.png");
    // Puts old.png into the store by hand as the first entry, so that the alias "1" in the text
    // below means this file and not pic.png.
    m_store->SetSlotMode(GRAPHIC_SLOT_STORED, RECORD_A);
    m_store->AddFilePair("old.png", 0, "", 0, GRAPHIC_SLOT_STORED, nullptr, nullptr, false);
    for (const char* entries : {"filename 'pic.png';file_alias \"1\";", "file_alias \"1\";filename 'pic.png';"}) {
        // On import the file name wins: the frame is given an alias for pic.png, and the old "1"
        // must not be left in the text. On export the alias wins and gives old.png. Both hold
        // whichever of the two stands first.
        EXPECT_EQ(Rewrite(Frame(entries), false, GRAPHICS_MODE_LOADING).find("\"1\""), std::string::npos) << entries;
        EXPECT_EQ(Rewrite(Frame(entries), true, GRAPHICS_MODE_SAVING), Frame("filename 'old.png';")) << entries;
    }
}

TEST_F(FrameTextTest, BlocksOfAnotherKindOrLanguageAndUnknownAliasesStayAsTheyAre) {
    // Four texts that must pass through both directions untouched: another language, another type,
    // an alias the store does not have, and \FRAMEX, which merely begins with the letters of
    // \FRAME.
    for (const std::string& text :
         {std::string("\\FRAME{a}{b}{c}{d}{e}{f}{g}{\\special{language \"Other\";type \"GRAPHIC\";file_alias "
                      "\"1\";}}"),
          std::string("\\FRAME{a}{b}{c}{d}{e}{f}{g}{\\special{language \"Lumetra\";type \"TEXT\";filename "
                      "'a.png';}}"),
          Frame("file_alias \"Q\";"),
          std::string("\\FRAMEX{a}{b}{c}{d}{e}{f}{g}{\\special{" +
                      std::string("language \"Lumetra\";type \"GRAPHIC\";filename 'a';}}"))}) {
        EXPECT_EQ(Rewrite(text, false, GRAPHICS_MODE_LOADING), text);
        EXPECT_EQ(Rewrite(text, true, GRAPHICS_MODE_SAVING), text);
    }
    // Leaving the text alone is not enough; none of these may have put an entry into the store
    // either.
    EXPECT_EQ(m_store->GetCount(), 0);
}

TEST_F(FrameTextTest, AnAliasPastedIntoAnotherRecordGetsANewEntryWithNewAliases) {
    WriteFile("doc/pic.png");
    const std::string imported = Rewrite(Frame("filename 'pic.png';"), false, GRAPHICS_MODE_LOADING);
    m_store->AttachPendingEntries(RECORD_A);
    // The text names alias 1, which belongs to record A. Pasted under record B it may not be
    // shared, so a new entry is made for the same file, and the store keeps that file by its full
    // path.
    const std::string pasted = Rewrite(imported, false, GRAPHICS_MODE_PASTING, RECORD_B);
    EXPECT_EQ(pasted, Frame("file_alias \"3\";"));
    EXPECT_EQ(m_store->FindByAlias("3")->record, RECORD_B);
    EXPECT_EQ(m_store->FindByAlias("3")->GetSlot(GRAPHIC_SLOT_STORED)->file, Path("doc/pic.png"));
}

// The name written between "filename '" and the next quote.
std::string NameIn(const std::string& text) {
    // The text has to contain a filename entry, as the exports passed in here do; the result of
    // the search is not tested.
    const size_t start = text.find("filename '") + 10;
    return text.substr(start, text.find('\'', start) - start);
}

} // namespace

// The marks TeX takes for commands in a picture's name (a backslash is a separator of older documents' paths):
// typesetting names a copy beside the file TeX reads, one
// copy for the picture however often it is exported; saving keeps the name as the document gave it.
TEST_F(FrameTextTest, ANameTeXCannotReadIsTypesetFromOneCopy) {
    std::filesystem::create_directories(Path("typeset"));
    m_store->SetTypesetFolder(Path("typeset").c_str());
    for (const std::string name : {"50% done.png", "a#b.png", "a{b}.png", "a^b~c$d&e.png"}) {
        SCOPED_TRACE(name);
        // The content of each file is its own name, so the copy made for typesetting can be traced
        // to its source later.
        WriteFile("doc/" + name, name);
        const std::string imported = Rewrite(Frame("filename '" + name + "';"), false, GRAPHICS_MODE_LOADING);
        m_store->AttachPendingEntries(RECORD_A);
        EXPECT_TRUE(m_store->NamesFilesTexCannotRead());
        const std::string copy = NameIn(Rewrite(imported, true, GRAPHICS_MODE_TYPESETTING));
        EXPECT_NE(copy, name);
        EXPECT_EQ(copy.find_first_of("%#{}\\^~$& /"), std::string::npos) << copy;
        std::ifstream copied(Path("typeset/" + copy), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copied), {}), name);
        // A second export must find the first copy again instead of making another. The count of
        // files at the end checks the same from the outside.
        EXPECT_EQ(NameIn(Rewrite(imported, true, GRAPHICS_MODE_TYPESETTING)), copy);
        EXPECT_EQ(NameIn(Rewrite(imported, true, GRAPHICS_MODE_SAVING)), name);
        // Each name starts with an empty store, so the document and typeset folders have to be set
        // again. The typeset folder itself is kept, and the copies of all four names gather there.
        m_store = std::make_unique<CGraphicsStore>(nullptr, nullptr, &Messages(), nullptr);
        m_store->SetDocumentFolders(Path("doc/paper.tex").c_str(), nullptr);
        m_store->SetTypesetFolder(Path("typeset").c_str());
    }
    // Four names give four files: none was copied twice, and none took the place of another
    // although each came from a new store.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("typeset")), {}), 4);
}

namespace {

// Each delivered entry as "key=value", the value in the form its type gives.
struct Delivered {
    std::vector<std::string> entries;
    // Where in the block each entry began, noted just when the reader is known.
    std::vector<size_t> offsets;
    // The reader is made with a pointer to this struct, so it can be filled in only after the
    // reader exists.
    CPropertyBlockReader* reader = nullptr;
};

// The reader calls this for each entry it delivers, with the context it was given. The key is
// looked up by its id, so the name is the table's spelling whatever the block wrote: WIDTH gives
// "width".
bool Collect(void* context, const CPropertyValue* value) {
    auto* delivered = static_cast<Delivered*>(context);
    std::string text = g_PropertyKeys[FindPropertyKeyRowById(value->GetId())].name;
    text += "=";
    switch (value->GetType()) {
    case T_STRING:
        // The value is added as it is, without escapes, so a quote inside it appears bare in the
        // expected texts.
        text += std::string("\"") + value->GetText() + "\"";
        break;
    case T_SQSTRING:
        text += std::string("'") + value->GetText() + "'";
        break;
    case T_DIMENSION:
        text += value->GetDimension().GetString();
        break;
    case T_NUMBER:
        text += std::to_string(value->GetNumber());
        break;
    case T_BOOLEAN:
        text += value->GetBoolean() ? "TRUE" : "FALSE";
        break;
    default:
        break;
    }
    delivered->entries.push_back(text);
    if (delivered->reader)
        delivered->offsets.push_back(delivered->reader->GetEntryOffset());
    return true;
}

// Reads one bare block, not a document as the fixture's function of this name does. Parse has to
// return 0 even for the malformed blocks below; what they lose shows in the entries alone.
std::vector<std::string> Read(const std::string& block) {
    Delivered delivered;
    CPropertyBlockReader reader(block.data(), block.size(), 0, 0, &delivered, Collect);
    EXPECT_EQ(reader.Parse(), 0);
    return delivered.entries;
}

using Entries = std::vector<std::string>;

TEST(PropertyKeys, TableHasEveryRowAndTheNullRow) {
    // One row past the last has no name, which lets a walk over the table stop there.
    EXPECT_EQ(g_PropertyKeys[PROPERTY_KEY_ROWS].name, nullptr);
    for (int row = 0; row < PROPERTY_KEY_ROWS; ++row) {
        ASSERT_NE(g_PropertyKeys[row].name, nullptr) << row;
        // Ids are unique, 0 to 102.
        EXPECT_EQ(FindPropertyKeyRowById(g_PropertyKeys[row].id), row) << g_PropertyKeys[row].name;
    }
    EXPECT_EQ(g_PropertyKeys[LookupPropertyKeyRow("file-properties")].id, 92);
    EXPECT_EQ(g_PropertyKeys[LookupPropertyKeyRow("tempfilename")].id, 91);
    EXPECT_EQ(LookupPropertyKeyRow("WIDTH"), LookupPropertyKeyRow("width"));
    EXPECT_EQ(g_PropertyKeys[LookupPropertyKeyRow("num-x-ticks")].id, 41);
    // An unknown name gives row 0. That is a real row with a name of its own, so the result by
    // itself does not show whether the name was found.
    EXPECT_EQ(LookupPropertyKeyRow("no-such-key"), 0);
}

TEST(PropertyBlockReader, ReadsBlocksAsWritten) {
    struct Case {
        const char* block;
        // Values in the form Collect gives them. Numbers are cut to 16 bits with a sign: 70000
        // less 65536 is 4464, -3 stays, and 12.7 loses its fraction. A value of the wrong kind,
        // such as a width in quotes, delivers nothing.
        Entries entries;
    };
    // In double quotes a backslash starts an escape: \x41 and \101 are both 65, the letter A, and
    // an unknown one such as \p disappears together with its letter. In single quotes a backslash
    // is kept, so a file name can hold one. Neighbouring strings are joined, even across a
    // comment.
    const Case cases[] = {
        {"", {}},
        {"{}", {}},
        {"{language \"Lumetra\";type \"GRAPHIC\";width 1.5in;}",
         {"language=\"Lumetra\"", "type=\"GRAPHIC\"", "width=1.5in"}},
        // A semicolon before the closing brace ends the walk there.
        {"{width 1in;} height 2in;", {"width=1in"}},
        // A brace straight after a value is that entry's separator.
        {"{width 1in} height 2in;", {"width=1in", "height=2in"}},
        // The group's closing brace ends the whole walk.
        {"{width 1in; {height 2in;} recompute TRUE;}", {"width=1in", "height=2in"}},
        {"{width 1.5in;}", {"width=1.5in"}},
        {"{width = 1.5in;}", {"width=1.5in"}},
        {"{width: 1.5in;}", {"width=1.5in"}},
        {"{width \"1.5in\";}", {}},
        {"{WIDTH 1.5in;}", {"width=1.5in"}},
        {"{dummy 3; unknown-key 4; depth 1pt;}", {"depth=1pt"}},
        {"{type \"GRA\"   \"PHIC\";}", {"type=\"GRAPHIC\""}},
        {"{filename 'a' % a comment\n 'b';}", {"filename='ab'"}},
        {"{filename 'C:\\pics\\new.bmp';}", {"filename='C:\\pics\\new.bmp'"}},
        {"{filename \"C:\\pics\\new.bmp\";}", {}},
        {"{x-label \"C:\\pics\\gew.bmp\";}", {"x-label=\"C:icsew.bmp\""}},
        {"{x-label \"\\x41\\101\";}", {"x-label=\"AA\""}},
        {"{x-label \"a\\qb\\xzc\";}", {"x-label=\"abzc\""}},
        {"{x-label \"\\\"\\\\\\t\";}", {"x-label=\"\"\\\t\""}},
        {"{function \\TEXUX{\\frac{1}{x}\\verb|}|};}", {"function=\"\\frac{1}{x}\\verb|}|\""}},
        {"{function \\texux{a\\}b};}", {"function=\"a\\}b\""}},
        {"{linethickness 70000;}", {"linethickness=4464"}},
        {"{linethickness -3;}", {"linethickness=-3"}},
        {"{numpoints 12.7;}", {"numpoints=12"}},
        {"{recompute true; pointplot False;}", {"recompute=TRUE", "pointplot=FALSE"}},
        // The unit is the two characters after the number: "uept" is a word of its own.
        {"{width 2truept;}", {"width=2tr"}},
        {"{width 2truept; height 1in;}", {"width=2tr"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.block), c.entries) << c.block;
}

TEST(PropertyBlockReader, MalformedTextReadsWithoutHarm) {
    // A megabyte of opening braces, of an unterminated string and of a \TEXUX group left open.
    const std::string braces(1 << 20, '{');
    // A million braces would need a million nested calls in a reader that called itself for each
    // group, so this also guards the stack.
    EXPECT_EQ(Read(braces), Entries());
    // A string or group that is never closed still delivers its one entry at the end of the text,
    // while a width without a unit, tested below, delivers none.
    EXPECT_EQ(Read("{x-label \"" + std::string(1 << 20, 'a')).size(), 1u);
    EXPECT_EQ(Read("{function \\TEXUX{" + std::string(1 << 20, '{')).size(), 1u);
    EXPECT_EQ(Read("{width 2"), Entries());
    EXPECT_EQ(Read("{\\ \\TEXUX width 1in;}"), Entries({"width=1in"}));
    // Text after a zero byte is not part of the block.
    const std::string zero("{width 1in;\0height 2in;}", 24);
    // The length of 24 is given outright, 11 characters, the zero byte and 12 more; without it the
    // string would end at the zero byte and nothing would be tested.
    EXPECT_EQ(Read(zero), Entries({"width=1in"}));
}

TEST(PropertyBlockReader, FindKeyThenParseFromTheStart) {
    const std::string block = "{language \"Lumetra\";type \"MAPLEPLOT\";plottype 3;numpoints 50;}";
    Delivered delivered;
    CPropertyBlockReader reader(block.data(), block.size(), 7, 9, &delivered, Collect);
    delivered.reader = &reader;
    CPropertyValue value;
    // FindKey looks through the block for one key and fills the value directly. The callback is
    // not called, or the list of entries below would hold more than four. The numbers 7 and 9
    // given to the reader come back with the value.
    ASSERT_TRUE(reader.FindKey(PROPERTY_PLOT_TYPE, value));
    EXPECT_EQ(value.GetNumber(), 3);
    EXPECT_EQ(value.GetContextA(), 7);
    EXPECT_EQ(value.GetContextB(), 9);
    EXPECT_FALSE(reader.FindKey(PROPERTY_FILE_NAME, value));
    // Both searches have moved the reader on. Without going back, Parse would not begin at the
    // first entry.
    reader.Rewind();
    reader.Parse();
    EXPECT_EQ(delivered.entries, Entries({"language=\"Lumetra\"", "type=\"MAPLEPLOT\"", "plottype=3", "numpoints=50"}));
    // Offsets count from the opening brace at 0: language begins at 1 and takes 19 characters with
    // its semicolon, so type begins at 20, plottype at 37 and numpoints at 48.
    EXPECT_EQ(delivered.offsets, std::vector<size_t>({1, 20, 37, 48}));
}

// Writes the entries one after another, without the braces of a block. The buffer has no closing
// zero byte to rely on, so the string is made with the length.
std::string Written(const std::vector<CPropertyValue>& values) {
    CByteBuffer out;
    for (const CPropertyValue& value : values)
        CPropertyBlockReader::WriteEntry(out, value);
    return std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength());
}

CPropertyValue Text(int32_t id, uint16_t type, const char* text) {
    CPropertyValue value;
    // The size counts the closing zero byte. Init comes first, as it sets the id, the type and the
    // room that SetText fills; the last argument makes the value own its text.
    value.Init(id, type, static_cast<uint16_t>(strlen(text) + 1), 0, 0, true);
    value.SetText(text);
    return value;
}

TEST(PropertyBlockReader, WrittenEntriesReadBackEqual) {
    CPropertyValue width;
    width.Init(PROPERTY_WIDTH, T_DIMENSION, 6, 0, 0, true);
    width.SetDimension("1.5in");
    CPropertyValue thickness;
    thickness.Init(71, T_NUMBER, 0, 0, 0, true);
    thickness.SetNumber(-3);
    CPropertyValue recompute;
    recompute.Init(30, T_BOOLEAN, 0, 0, 0, true);
    recompute.SetBoolean(true);
    // This one is never given a value; after Init a boolean is written as FALSE.
    CPropertyValue pointplot;
    pointplot.Init(73, T_BOOLEAN, 0, 0, 0, true);
    const std::vector<CPropertyValue> values = {
        Text(PROPERTY_LANGUAGE, T_STRING, "Lumetra"),
        width,
        thickness,
        recompute,
        pointplot,
        Text(PROPERTY_FILE_NAME, T_SQSTRING, "/home/u/pics/it's a\\b.png"),
        Text(45, T_STRING, "say \"x\\y\""),
    };
    const std::string written = Written(values);
    // The two kinds of quotes escape differently. In single quotes just the quote gets a backslash
    // and a\b stays as it is; in double quotes the backslash is doubled as well. The reader undoes
    // each in its own way, as the next check shows.
    EXPECT_EQ(written, "language \"Lumetra\";width 1.5in;linethickness -3;recompute TRUE;pointplot FALSE;"
                       "filename '/home/u/pics/it\\'s a\\b.png';x-label \"say \\\"x\\\\y\\\"\";");
    EXPECT_EQ(Read("{" + written + "}"),
              Entries({"language=\"Lumetra\"", "width=1.5in", "linethickness=-3", "recompute=TRUE", "pointplot=FALSE",
                       "filename='/home/u/pics/it's a\\b.png'", "x-label=\"say \"x\\y\"\""}));
    // An id no key has writes nothing.
    EXPECT_EQ(Written({Text(500, T_STRING, "x")}), "");
}

TEST(PropertyValue, OwningCopiesOutliveTheirSource) {
    CPropertyValue kept;
    {
        std::string text = "GRAPHIC";
        CPropertyValue borrowed;
        // The last argument is false, so the value only points at the text. Its size of 8 is the
        // seven letters and the zero byte.
        borrowed.Init(PROPERTY_TYPE, T_STRING, 8, 1, 2, false);
        borrowed.SetText(text.c_str());
        kept.CopyFrom(borrowed, true);
        // Changes the text the borrowed value points to, before both go out of scope. A copy that
        // had kept the pointer would read "changed" or freed memory.
        text = "changed";
    }
    EXPECT_STREQ(kept.GetText(), "GRAPHIC");
    EXPECT_TRUE(kept.OwnsValue());
    const CPropertyValue copy = kept;
    // The copy made by the constructor has text of its own, so freeing the first value leaves it
    // whole. The freed value gives null afterwards instead of an old pointer.
    kept.FreeValue();
    EXPECT_STREQ(copy.GetText(), "GRAPHIC");
    EXPECT_EQ(kept.GetText(), nullptr);
}

} // namespace
