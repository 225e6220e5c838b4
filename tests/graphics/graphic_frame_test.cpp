#include "frame_fixture.h"

#include "document/objects/line_spacing_state.h"
#include "document/objects/markup_placeholder.h"
#include "document/objects/object_factory.h"
#include "document/objects/style_properties.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "graphics/frames/graphic_frame.h"
#include "support/fake_app.h"
#include "support/recording_owner.h"
#include "support/settings_fixture.h"
#include "support/test_format_state.h"
#include "support/test_output_device.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

// A block as the picture frame writes it, with the file entries given.
std::string Block(const std::string& files, const std::string& display = "USEDEF") {
    return "\\special{language \"Lumetra\";type \"GRAPHIC\";display \"" + display +
           "\";valid_file \"F\";width 2in;height 1in;depth 0pt;original-width 0pt;original-height 0pt;"
           "cropleft \"0\";croptop \"1\";cropright \"1\";cropbottom \"0\";" +
           files + "}";
}

const std::string kPicture = "{" + Block("filename 'red.png';") + "}";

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
        std::unique_ptr<CObjectList> paragraph = Read(body);
        bool found = false;
        for (int i = 1; i <= paragraph->GetChildCount(); ++i)
            found = found || dynamic_cast<CGraphicFrame*>(paragraph->GetChildAt(i));
        EXPECT_TRUE(found) << body;
    }
}

TEST_F(FrameTest, FramesWrittenOtherwiseComeBackInTheProgramsForm) {
    const struct {
        std::string body;
        std::string written;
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
    for (const std::string& body : bodies)
        EXPECT_EQ(RoundTrip(body), body) << body.substr(0, 60);
    std::unique_ptr<CObjectList> paragraph = Read(bodies[2]);
    CGraphicFrame* frame = First<CGraphicFrame>(*paragraph);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetWidth().GetState(), DIMENSION_UNSET);
    EXPECT_EQ(First<CGraphicFrame>(*Read(bodies[0])), nullptr);
}

TEST_F(FrameTest, ALabelTheDocumentHasIsDropped) {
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
    EXPECT_EQ(frame->GetPositionTraits(), 32781);
    frame->SetPictureSize(400, 300);
    EXPECT_EQ(frame->GetPositionTraits(), 13);
    CTestOutputDevice device;
    CTestFormatState state(device, m_styles, &device);
    int32_t width = 0, height = 0;
    ASSERT_TRUE(frame->GetContentSize(state, width, height));
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 300);
}

TEST_F(FrameTest, LayoutWithTheTestDevice) {
    CTestOutputDevice device;
    CTestFormatState state(device, m_styles, &device);
    const LayoutKey key = &device;
    // The tag's factors of the space around objects: 4 device units times 25 above and below, times 50 beside.
    const uint16_t tag = state.GetCurrentTag();
    m_styles.m_doubles[{tag, PROP_OBJECT_SCALE_HEIGHT}] = 25;
    m_styles.m_doubles[{tag, PROP_OBJECT_SCALE_WIDTH}] = 50;
    const int32_t space = 100, beside = 200;
    // A frame of known size (a TeX inch is 72.27pt) outside a paragraph's lines: a box of its size on its baseline (a
    // floating frame has no depth) with the space around it, the caption below it, centred, 1pt under the space.
    std::unique_ptr<CObjectList> paragraph = Read("\\FRAME{ftbpFU}{2in}{1in}{3pt}{\\Qcb{A red square}}{}{}" + kPicture);
    CGraphicFrame* frame = First<CGraphicFrame>(*paragraph);
    ASSERT_NE(frame, nullptr);
    frame->Measure(0, state, MODE_TEXT, nullptr, nullptr, nullptr);
    const auto* box = static_cast<CFrameBox*>(frame->FindBox(key));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->m_iconMode);
    EXPECT_EQ(box->m_margin, 100);
    EXPECT_EQ(box->m_frameWidth, 14454);
    EXPECT_EQ(box->m_frameHeight, 7227);
    EXPECT_EQ(box->m_frameDepth, 0);
    EXPECT_EQ(box->m_originX, beside / 2);
    CFrameCaption* caption = frame->GetCaption(false);
    ASSERT_NE(caption, nullptr);
    const CBox captionBox = caption->GetBox(key);
    const CCaptionPosition at = caption->GetPosition(key);
    EXPECT_EQ(at.x, beside / 2 + (14454 - captionBox.width) / 2);
    EXPECT_EQ(at.y, -(captionBox.height + space + space + 100));
    const CBox whole = frame->GetCachedBox(key);
    EXPECT_EQ(whole.height, 7227 + space);
    EXPECT_EQ(whole.depth, -at.y + captionBox.depth);
    EXPECT_EQ(whole.width, 14454 + beside);
    EXPECT_TRUE(frame->IsBoxValid(key, true));
    // Drawn on a baseline at y = 0 (y grows upward): the outline from the baseline up to the frame's height, the name
    // inside it, the caption's words under it.
    DevicePoint origin{0, 0};
    int32_t skip = 0, remaining = whole.width;
    frame->Draw(state, origin, nullptr, skip, remaining);
    EXPECT_EQ(origin.x, whole.width);
    int rules = 0, captionRuns = 0;
    for (const CDrawCall& call : device.m_draws) {
        if (call.kind == CDrawCall::POLYLINE) {
            ++rules;
            const int32_t left = beside / 2, right = left + 14454;
            const std::vector<DevicePoint> corners = {{left, 0}, {left, 7227}, {right, 7227}, {right, 0}, {left, 0}};
            EXPECT_EQ(call.points, corners);
        } else if (call.kind == CDrawCall::GLYPH) {
            EXPECT_GT(call.position.y, 0);
            EXPECT_LT(call.position.y, 7227);
        } else if (call.kind == CDrawCall::RUN) {
            ++captionRuns;
            EXPECT_EQ(call.position.y, at.y);
        }
    }
    EXPECT_EQ(rules, 1);
    EXPECT_GT(captionRuns, 0);

    // Without a size the frame is laid out as its name and a blank.
    paragraph = Read("\\FRAME{ihF}{0pt}{0pt}{0pt}{}{}{red.png}{}");
    frame = First<CGraphicFrame>(*paragraph);
    ASSERT_NE(frame, nullptr);
    frame->Measure(0, state, MODE_TEXT, nullptr, nullptr, nullptr);
    box = static_cast<CFrameBox*>(frame->FindBox(key));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->m_iconMode);
    state.SelectTagFont();
    CBox name;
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
    m_styles.m_values[{tag, PROP_DISPLAY_SPACE}] = 600;
    CLineSpacingState line;
    line.characterKind = 1;
    const struct {
        const char* letters;
        uint16_t mode;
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
        for (const int32_t limit : {30000, 40000}) {
            line.lineLimit = limit;
            frame->Measure(0, state, c.mode, nullptr, &line, nullptr);
            const auto* box = static_cast<CFrameBox*>(frame->FindBox(key));
            ASSERT_NE(box, nullptr);
            const CBox whole = frame->GetCachedBox(key);
            if (c.ownLine) {
                EXPECT_EQ(whole.width, limit);
                EXPECT_EQ(box->m_originX, (limit - 14454) / 2);
                EXPECT_EQ(whole.height, 7227 + 600);
                EXPECT_EQ(whole.depth, 600);
            } else {
                EXPECT_EQ(whole.width, 14454 + 200);
                EXPECT_EQ(box->m_originX, 100);
                EXPECT_EQ(whole.height, 7227 + 100);
            }
        }
    }
    // Outside a paragraph's lines (a table's cell) a floating frame keeps its width.
    line.characterKind = 0;
    std::unique_ptr<CObjectList> paragraph = Read("\\FRAME{ftbpFU}{2in}{1in}{0pt}{}{}{}" + kPicture);
    CGraphicFrame* frame = First<CGraphicFrame>(*paragraph);
    ASSERT_NE(frame, nullptr);
    frame->Measure(0, state, MODE_TEXT, nullptr, &line, nullptr);
    EXPECT_EQ(frame->GetCachedBox(key).width, 14454 + 200);
}

// A frame read where no document holds it, as an engine's answer or a handed list is, and then copied into a
// document's paragraph shows the default display mode of that document's settings.
class FrameInDocumentTest : public OwnSettingsTest {
protected:
    void SetUp() override {
        OwnSettingsTest::SetUp();
        RegisterFrameObjects();
    }
    void TearDown() override {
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
    CTextScanner scanner(body.data(), static_cast<uint32_t>(body.size()), &m_styles, &m_catalog.Get());
    CTestTexParagraph loose;
    CObjectList read(PARA, MODE_TEXT);
    read.ReadLatex(&loose, MODE_TEXT, scanner);
    auto* frame = dynamic_cast<CGraphicFrame*>(read.GetChildAt(1));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetDisplayFlags(true) & FRAME_DISPLAY_MODE, 0u) << "no document: the built-in mode";

    CRecordingOwner owner;
    owner.m_settings = &Settings();
    CTestTexParagraph placed(nullptr, &owner);
    const std::unique_ptr<CDocObject> copy = frame->Clone(&placed);
    auto* placedFrame = dynamic_cast<CGraphicFrame*>(copy.get());
    ASSERT_NE(placedFrame, nullptr);
    EXPECT_EQ(placedFrame->GetDisplayFlags(true) & FRAME_DISPLAY_MODE, 2u);
}

} // namespace

namespace {

// Import Picture's request makes a floating frame of the picture's size that names the file by path; a path the
// block cannot quote, and a request without a file, make none.
TEST_F(FrameTest, ImportPictureRequestMakesAFrameNamingTheFile) {
    CObjectRequest request;
    request.selector = SELECT_FRAME;
    request.kind = FRAME;
    request.name = "photo.png";
    request.path = "/home/u/pictures/Photo.PNG";
    const std::string sizes[5] = {"1.25in", "0.9375in", "0in", "1.25in", "0.9375in"};
    std::copy(std::begin(sizes), std::end(sizes), request.frameSizes);
    // The frame's markup is read with the keyword catalogue of the paragraph's application.
    CFakeApp app;
    app.m_keywordCatalog = &m_catalog.Get();
    CRecordingOwner document;
    document.m_app = &app;
    CTestTexParagraph paragraph(nullptr, &document);
    request.owner = &paragraph;
    std::unique_ptr<CDocObject> frame = CGraphicFrame::Construct(FRAME, MODE_TEXT, &request);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Write(*frame), "\\FRAME{ftbpF}{1.25in}{0.9375in}{0in}{}{}{photo.png}" +
                                 std::string("{\\special{language \"Lumetra\";type \"GRAPHIC\";display \"USEDEF\";"
                                             "valid_file \"F\";width 1.25in;height 0.9375in;depth 0in;"
                                             "original-width 1.25in;original-height 0.9375in;cropleft \"0\";"
                                             "croptop \"1\";cropright \"1\";cropbottom \"0\";"
                                             "filename '/home/u/pictures/Photo.PNG';}}"));
    // Sizes that are no plain lengths are zero lengths.
    const std::string odd[5] = {"1in}{x", "", "2", "in", "-3pt"};
    std::copy(std::begin(odd), std::end(odd), request.frameSizes);
    frame = CGraphicFrame::Construct(FRAME, MODE_TEXT, &request);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Write(*frame).substr(0, 40), "\\FRAME{ftbpF}{0in}{0in}{0in}{}{}{photo.p");
    EXPECT_NE(Write(*frame).find("original-width 0pt;original-height 0pt;"), std::string::npos);
    EXPECT_EQ(static_cast<CGraphicFrame&>(*frame).GetPicturePath(), "/home/u/pictures/Photo.PNG");
    request.path = "/home/u/it's.png";
    EXPECT_EQ(CGraphicFrame::Construct(FRAME, MODE_TEXT, &request), nullptr);
    request.path.clear();
    EXPECT_EQ(CGraphicFrame::Construct(FRAME, MODE_TEXT, &request), nullptr);
}

} // namespace
