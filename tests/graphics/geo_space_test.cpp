#include "frame_fixture.h"

#include "document/objects/edit_context.h"
#include "foundation/cas_session.h"
#include "foundation/char_string.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/decimal_range.h"
#include "foundation/fix_geometry.h"
#include "foundation/fixed_point.h"
#include "foundation/resource_module.h"
#include "graphics/frames/geo_space.h"
#include "graphics/frames/plot_block.h"
#include "graphics/pictures/graphics_manager.h"
#include "graphics/store/graphics_store.h"
#include "graphics/store/view_picture_source.h"
#include "plots/plot_record.h"
#include "plots/plot_types.h"
#include "storage/doc_content.h"
#include "support/recording_document_host.h"
#include "support/scripted_cas_session.h"
#include "support/test_output_device.h"
#include "support/test_tex_paragraph.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <stdlib.h>
#include <string>
#include <vector>

namespace {

const std::string kFrameHead = "\\FRAME{itbpF}{3in}{2in}{0pt}{}{}{}";

std::string PlotFrame(const std::string& keys) {
    return kFrameHead + "{\\special{language \"Lumetra\";type \"MAPLEPLOT\";" + keys + "}}";
}

std::string Settings(const CPlotRecord& record) {
    CByteBuffer out;
    WritePlotSettings(record, out);
    return std::string(reinterpret_cast<const char*>(out.GetData()), out.GetLength());
}

// With the resource library, which names the engines.
class GeoSpaceTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        CCharString error;
        ASSERT_TRUE(m_module.LoadFolder(TESVIK_RESOURCE_DIR "/ENU", error)) << error.GetString();
    }
    void TearDown() override {
        SetObjectConstructor(GEOSPACE, nullptr);
        FrameTest::TearDown();
    }

    // A record of the type for Maple, its item the expression without attribute values of its own.
    std::unique_ptr<CPlotRecord> BareRecord(int type, const char* latex = "$x^{2}$") {
        auto record = std::make_unique<CPlotRecord>(nullptr, nullptr, nullptr, &m_module);
        record->SetPlotType(type);
        record->SetEngineId(PLOT_ENGINE_MAPLE);
        record->SetMustRecompute(0);
        record->AddItemFromLatex(nullptr, latex, static_cast<uint16_t>(std::string(latex).size()), nullptr);
        record->FindItem(1)->attributes.clear();
        return record;
    }
    // The plot frame of a body read; null when the body made none.
    CGeoSpace* ReadPlot(const std::string& body) {
        m_read = Read(body);
        return First<CGeoSpace>(*m_read);
    }

    std::unique_ptr<CObjectList> m_read;
    CResourceModule m_module;
};

TEST_F(GeoSpaceTest, TheMinimalPlaneRecordWritesItsFiveKeysAndNothingElse) {
    EXPECT_EQ(Settings(*BareRecord(PT_RECTANGULAR_2D)),
              "mustRecompute FALSE;lastEngine \"Maple\";plottype 4;function \\TEXUX{$x^{2}$};linestyle 1;");
}

TEST_F(GeoSpaceTest, OnlyASpacePlotWritesItsAnglesShadingAndLight) {
    const std::string plane = Settings(*BareRecord(PT_RECTANGULAR_2D));
    for (const char* key : {"phi", "theta", "plotshading", "lighting"})
        EXPECT_EQ(plane.find(key), std::string::npos) << key;
    const std::string space = Settings(*BareRecord(PT_RECTANGULAR_3D, "$xy$"));
    EXPECT_NE(space.find("phi 45;theta 45;plottype 5;"), std::string::npos) << space;
}

TEST_F(GeoSpaceTest, AGridOfOneCountIsWrittenAsItsNumberOfPoints) {
    const struct {
        std::vector<int32_t> grid;
        const char* written;
    } cases[] = {{{30}, "numpoints 30;"}, {{25, 0}, "numpoints 25;"}};
    for (const auto& c : cases) {
        auto record = BareRecord(PT_RECTANGULAR_2D);
        record->SetGridSizes(0, c.grid);
        const std::string text = Settings(*record);
        EXPECT_NE(text.find(c.written), std::string::npos) << text;
        EXPECT_EQ(text.find("gridlines"), std::string::npos) << text;
    }
}

TEST_F(GeoSpaceTest, TheViewSetLettersSetTheirBitsAndClearTheOthers) {
    CGeoSpace* frame = ReadPlot(PlotFrame("viewset\"Y\";viewset\"xz\";plottype 4;function \\TEXUX{$x$};"));
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetPlotRecord(), nullptr);
    EXPECT_EQ(frame->GetPlotRecord()->GetOptionBits() & CPlotRecord::VIEW_SET_BITS,
              CPlotRecord::VIEW_SET_X | CPlotRecord::VIEW_SET_Z);
}

// A bound read before any item is the scene's alone; read after two items it is the scene's and both items'.
TEST_F(GeoSpaceTest, ABoundKeyAppliesToTheSceneAndTheItemsReadBeforeIt) {
    CGeoSpace* frame = ReadPlot(PlotFrame("plottype 4;xmin \"-2\";function \\TEXUX{$x$};function \\TEXUX{$x^{2}$};"
                                          "xmax \"7\";"));
    ASSERT_NE(frame, nullptr);
    const CPlotRecord& record = *frame->GetPlotRecord();
    ASSERT_EQ(record.GetItemCount(), 2);
    EXPECT_EQ(record.GetRangeLowText(0, 0, 0, false), "-2");
    for (int n : {0, 1, 2})
        EXPECT_EQ(record.GetRangeHighText(0, n, 0, false), "7") << n;
    // The items' own ranges never had the low bound.
    for (int n : {1, 2}) {
        const CDecimalRange* own = record.FindRange(0, n);
        ASSERT_NE(own, nullptr) << n;
        EXPECT_FALSE(own->GetLow().IsSet()) << n;
    }
}

// The view bounds of a logarithmic axis are written as stored, logarithms, and come back as written.
TEST_F(GeoSpaceTest, LogarithmicViewBoundsReadBackAsTheyWereWritten) {
    CGeoSpace* frame = ReadPlot(PlotFrame("xviewmin \"0\";xviewmax \"2\";yviewmin \"-1\";yviewmax \"3\";"
                                          "plottype 21;function \\TEXUX{$x$};"));
    ASSERT_NE(frame, nullptr);
    const CPlotRecord& record = *frame->GetPlotRecord();
    EXPECT_EQ(record.GetRangeHighText(CPlotRecord::AXIS_VIEW_X, 0, 0, true), "2");
    EXPECT_EQ(record.GetRangeHighText(CPlotRecord::AXIS_VIEW_X, 0, 0, false), "100");
    EXPECT_EQ(record.GetRangeLowText(CPlotRecord::AXIS_VIEW_X + 1, 0, 0, true), "-1");
    const std::string text = Settings(record);
    EXPECT_NE(text.find("xviewmin \"0\";xviewmax \"2\";yviewmin \"-1\";yviewmax \"3\";"), std::string::npos) << text;
}

// The conformal plot's grid and points per image curve keep their keys through a save and a reload.
TEST_F(GeoSpaceTest, AConformalPlotKeepsItsGridAndItsPointsApart) {
    CGeoSpace* frame = ReadPlot(PlotFrame("plottype 9;num-x-gridlines 11;num-y-gridlines 12;numpts-xgridline 15;"
                                          "numpts-ygridline 20;function \\TEXUX{$z$};"));
    ASSERT_NE(frame, nullptr);
    const std::string text = Settings(*frame->GetPlotRecord());
    EXPECT_NE(text.find("num-x-gridlines 11;num-y-gridlines 12;numpts-xgridline 15;numpts-ygridline 20;"),
              std::string::npos)
        << text;
}

TEST_F(GeoSpaceTest, AFrameWithAnEnginePlotBlockIsAPlotFrame) {
    CGeoSpace* frame = ReadPlot(PlotFrame("plottype 4;function \\TEXUX{$x^{2}$};linestyle 1;"));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsVisible());
    EXPECT_EQ(frame->GetPlotRecord()->GetPlotType(), PT_RECTANGULAR_2D);
    EXPECT_EQ(frame->GetPlotRecord()->GetItemCount(), 1);
    // A picture block stays a picture frame.
    EXPECT_EQ(ReadPlot(kFrameHead + "{\\special{language \"Lumetra\";type \"GRAPHIC\";}}"), nullptr);
}

// A block the frame cannot read, and one whose plot was never made, are written back as they were read.
TEST_F(GeoSpaceTest, BlocksThatWereNotPlottedAreSavedByteForByte) {
    const struct {
        std::string body;
        bool visible;
    } cases[] = {
        {PlotFrame("plottype \"abc\";function \\TEXUX{$x$};"), false},
        {PlotFrame("mustRecompute TRUE;plottype 4;function \\TEXUX{$x$};linesty"), false},
        {PlotFrame("xmin \"5\";xmax \"-5\";plottype  4;function \\TEXUX{$x$};"), true},
        {PlotFrame("plottype 4; function \\TEXUX{$\\sin x$} ;  linestyle 1;"), true},
    };
    for (const auto& c : cases) {
        CGeoSpace* frame = ReadPlot(c.body);
        ASSERT_NE(frame, nullptr) << c.body;
        EXPECT_EQ(frame->IsVisible(), c.visible) << c.body;
        EXPECT_EQ(Write(*m_read), c.body);
    }
}

// Dragging the plot area up by a quarter of its height moves the y view by a quarter of its width and leaves x alone.
TEST_F(GeoSpaceTest, AVerticalDragShiftsOnlyTheYView) {
    CGeoSpace* frame = ReadPlot(PlotFrame("xviewmin \"-5\";xviewmax \"5\";yviewmin \"0\";yviewmax \"25\";plottype 4;"
                                          "function \\TEXUX{$x^{2}$};"));
    ASSERT_NE(frame, nullptr);
    const FixRect area{0, 100 * FIX_ONE, 200 * FIX_ONE, 0};
    const FixRect moved{0, 125 * FIX_ONE, 200 * FIX_ONE, 25 * FIX_ONE};
    EXPECT_EQ(frame->ApplyContentRect(area, moved), uint32_t{CGeoSpace::VIEW_CHANGED});
    const CPlotRecord& record = *frame->GetPlotRecord();
    EXPECT_EQ(record.GetRangeText(CPlotRecord::AXIS_VIEW_X + 1, 0, 1, false), "6.25..31.25");
    EXPECT_EQ(record.GetRangeText(CPlotRecord::AXIS_VIEW_X, 0, 1, false), "-5..5");
    EXPECT_EQ(record.GetOptionBits() & CPlotRecord::VIEW_SET_BITS, CPlotRecord::VIEW_SET_Y);
    EXPECT_TRUE(record.GetMustRecompute());
    // The area left where it was changes nothing.
    EXPECT_EQ(frame->ApplyContentRect(area, area), 0u);
}

// The rotate tool's whole degrees are stored as they are; a surface gets no pan limits, a curve is held at the area's
// edges along the axes whose views it may not pan.
TEST_F(GeoSpaceTest, AnglesAreStoredAsTurnedAndOnlyCurvesArePanned) {
    CGeoSpace* surface = ReadPlot(PlotFrame("phi 45;theta 45;plottype 5;function \\TEXUX{$xy$};"));
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->ApplyViewAngles(30 * FIX_ONE, 60 * FIX_ONE), uint32_t{CGeoSpace::VIEW_CHANGED});
    EXPECT_EQ(surface->GetPlotRecord()->GetPhi(), 30);
    EXPECT_EQ(surface->GetPlotRecord()->GetTheta(), 60);
    EXPECT_EQ(surface->ApplyViewAngles(30 * FIX_ONE, 60 * FIX_ONE), 0u);
    EXPECT_EQ(surface->ApplyViewAngles(30 * FIX_ONE - 3, 60 * FIX_ONE + 3), 0u);
    FixRect limits;
    const FixRect area{FIX_ONE, 90 * FIX_ONE, 190 * FIX_ONE, 10 * FIX_ONE};
    EXPECT_FALSE(surface->GetPanLimits(area, limits));

    CGeoSpace* curve = ReadPlot(PlotFrame("plottype 4;function \\TEXUX{$x$};"));
    ASSERT_NE(curve, nullptr);
    ASSERT_TRUE(curve->GetPanLimits(area, limits));
    EXPECT_EQ(limits.top, area.bottom);
    EXPECT_EQ(limits.bottom, area.bottom);
}

// A plot of a whole selected formula takes the formula as it is: wrapped in a second pair of dollars it was display
// math, whose item the engine could not read (no plot, message 5111).
TEST_F(GeoSpaceTest, APlotOfAWholeSelectedFormulaTakesTheFormula) {
    std::unique_ptr<CObjectList> selection = Read("$\\sin x$");
    ASSERT_EQ(selection->GetChildCount(), 1);
    CCommandMessage insert(CMD_INSERT_OBJECT, nullptr);
    insert.SetPointer(3, static_cast<CDocObject*>(selection.get()));
    insert.SetUnsigned(4, PT_RECTANGULAR_2D);
    CGeoSpace frame(MODE_TEXT, insert);
    const std::string written = Write(frame);
    EXPECT_NE(written.find("function \\TEXUX{$\\sin x$};"), std::string::npos) << written;
}

// The snapshot's file entries are read with the block and written after the plot's own keys, also once the plot
// changed and the block is written from the record.
TEST_F(GeoSpaceTest, TheSnapshotIsNamedAndKeptThroughAChange) {
    const std::string keys = "plot_snapshots TRUE;phi 45;theta 45;plottype 5;function \\TEXUX{$xy$};";
    const std::string snapshot = "valid_file \"T\";tempfilename '/no/such/folder/plot.pdf';";
    CGeoSpace* frame = ReadPlot(PlotFrame(keys + snapshot));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsVisible());
    EXPECT_EQ(frame->GetSnapshotPath(), "/no/such/folder/plot.pdf");
    ASSERT_EQ(frame->ApplyViewAngles(30 * FIX_ONE, 60 * FIX_ONE), uint32_t{CGeoSpace::VIEW_CHANGED});
    const std::string written = Write(*m_read);
    EXPECT_NE(written.find("plot_snapshots TRUE;"), std::string::npos) << written;
    EXPECT_EQ(written.substr(written.size() - snapshot.size() - 2), snapshot + "}}") << written;
    // A plot without a snapshot writes no file entries.
    ASSERT_NE(ReadPlot(PlotFrame(keys)), nullptr);
    ASSERT_NE(First<CGeoSpace>(*m_read)->ApplyViewAngles(30 * FIX_ONE, 60 * FIX_ONE), 0u);
    EXPECT_EQ(Write(*m_read).find("valid_file"), std::string::npos);
}

// Writes a snapshot as the view does once the engine made the plot: a page of bytes in the file the store names.
class PageSource : public CViewPictureSource {
public:
    std::string GetExtension() const override { return ".pdf"; }
    bool WritePicture(LayoutKey, const FixRect&, const std::string& path) override {
        written.push_back(path);
        std::ofstream(path, std::ios::binary) << "page " << written.size();
        return true;
    }
    void DrawPicture(LayoutKey, const FixRect&) override { ++drawn; }

    std::vector<std::string> written;
    int drawn = 0;
};

// Plot frames of a document whose graphics store keeps their snapshots beside the document, in a folder of the test.
class PlotSnapshotTest : public GeoSpaceTest {
protected:
    void SetUp() override {
        GeoSpaceTest::SetUp();
        char name[] = "/tmp/tesvik-plots-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        m_root = name;
        std::filesystem::create_directories(m_root / "temp");
        m_manager = std::make_unique<CGraphicsManager>(CPathName(), (m_root / "temp").string(), CGraphicsPlatform(),
                                                       nullptr, nullptr);
        auto store = std::make_unique<CGraphicsStore>(m_manager.get(), nullptr, nullptr, nullptr);
        store->SetDocumentFolders((m_root / "plots.tex").c_str(), nullptr);
        m_content = std::make_unique<CDocContent>(nullptr, nullptr);
        m_content->SetGraphicsStore(std::move(store));
        m_content->SetDocumentHost(&m_host);
        m_owner = std::make_unique<CTestTexParagraph>(nullptr, m_content.get());
    }
    void TearDown() override {
        m_read.reset();
        m_owner.reset();
        m_content.reset();
        m_manager.reset();
        std::error_code error;
        std::filesystem::remove_all(m_root, error);
        GeoSpaceTest::TearDown();
    }
    CGeoSpace* ReadDocumentPlot(const std::string& body) {
        m_read = Read(body, MODE_TEXT, m_owner.get());
        return First<CGeoSpace>(*m_read);
    }
    // The view's drawing of the frame after the engine made its plot: whether a snapshot was kept.
    bool Draw(CGeoSpace& frame) {
        return frame.RenderSnapshot(m_source, m_content->GetGraphicsStore(), nullptr, FixRect{0, 2304, 3456, 0});
    }
    std::string Folder(const std::string& path) const { return std::filesystem::path(path).parent_path().string(); }

    std::filesystem::path m_root;
    std::unique_ptr<CGraphicsManager> m_manager;
    // The document's host, whose session the frames read in it take.
    CRecordingDocumentHost m_host;
    std::unique_ptr<CDocContent> m_content;
    std::unique_ptr<CTestTexParagraph> m_owner;
    PageSource m_source;
};

// A plot frame writes again only a snapshot file its document's store made for it and no copy shows: one read with the
// block is left to the saved document, one shared with a copy of the frame to the copy, and a new file beside the
// document takes its place. The block names the frame's file as its temporary file.
TEST_F(PlotSnapshotTest, ACopiedPlotWritesASnapshotFileOfItsOwn) {
    const std::string keys = "plot_snapshots TRUE;phi 45;theta 45;plottype 5;function \\TEXUX{$xy$};";
    CGeoSpace* frame = ReadDocumentPlot(PlotFrame(keys + "valid_file \"T\";tempfilename '/no/such/folder/read.pdf';"));
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->ApplyViewAngles(30 * FIX_ONE, 60 * FIX_ONE), uint32_t{CGeoSpace::VIEW_CHANGED});
    ASSERT_TRUE(frame->WantsSnapshot());
    ASSERT_TRUE(Draw(*frame));
    const std::string first = frame->GetSnapshotPath();
    EXPECT_EQ(Folder(first), m_root.string()) << "beside the document, not the file the block named";
    EXPECT_EQ(m_source.written, std::vector<std::string>{first});
    EXPECT_EQ(m_source.drawn, 1);
    EXPECT_FALSE(frame->WantsSnapshot());
    EXPECT_FALSE(Draw(*frame)) << "a snapshot that shows the plot is kept as it is";
    const std::string block = Write(*m_read);
    const std::string tail = "valid_file \"T\";tempfilename '" + first + "';}}";
    ASSERT_GE(block.size(), tail.size());
    EXPECT_EQ(block.substr(block.size() - tail.size()), tail) << block;

    const std::unique_ptr<CDocObject> clone = frame->Clone(m_owner.get());
    auto* copy = dynamic_cast<CGeoSpace*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetSnapshotPath(), first) << "the copy shows the picture it was copied with";
    ASSERT_EQ(copy->ApplyViewAngles(45 * FIX_ONE, 45 * FIX_ONE), uint32_t{CGeoSpace::VIEW_CHANGED});
    ASSERT_TRUE(Draw(*copy));
    const std::string second = copy->GetSnapshotPath();
    EXPECT_NE(second, first) << "the copy's own file is a new one";
    EXPECT_EQ(Folder(second), m_root.string());

    ASSERT_EQ(frame->ApplyViewAngles(60 * FIX_ONE, 30 * FIX_ONE), uint32_t{CGeoSpace::VIEW_CHANGED});
    ASSERT_TRUE(Draw(*frame));
    EXPECT_EQ(frame->GetSnapshotPath(), first) << "the frame's own file is written again in its place";
    EXPECT_EQ(m_source.written.back(), first);
    ASSERT_EQ(copy->ApplyViewAngles(30 * FIX_ONE, 30 * FIX_ONE), uint32_t{CGeoSpace::VIEW_CHANGED});
    ASSERT_TRUE(Draw(*copy));
    EXPECT_EQ(copy->GetSnapshotPath(), second);
    EXPECT_EQ(m_source.written.size(), 4u);
}

// A frame that holds no reference in the document's store (one made by a command, before its block is read into its
// paragraph) takes its snapshot there all the same; without a store it keeps none.
TEST_F(PlotSnapshotTest, AFrameOfNoDocumentTakesItsSnapshotInTheDocumentsStore) {
    m_read = Read(PlotFrame("plot_snapshots TRUE;plottype 4;function \\TEXUX{$x^{2}$};"));
    CGeoSpace* frame = First<CGeoSpace>(*m_read);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->WantsSnapshot());
    EXPECT_FALSE(frame->RenderSnapshot(m_source, nullptr, nullptr, FixRect{0, 2304, 3456, 0}));
    EXPECT_EQ(frame->GetSnapshotPath(), "");
    ASSERT_TRUE(Draw(*frame));
    EXPECT_EQ(Folder(frame->GetSnapshotPath()), m_root.string());
    EXPECT_EQ(m_source.written, std::vector<std::string>{frame->GetSnapshotPath()});
}

// Command 144 asks an active engine for the plot and one snapshot of it, also of a frame that keeps none; without an
// engine it is taken and changes nothing.
TEST_F(PlotSnapshotTest, CommandRemakePlotAsksForOneSnapshotWhileAnEngineIsActive) {
    CScriptedCasSession session;
    m_host.m_session = &session;
    for (const int engine : {int{CCasSession::ENGINE_NONE}, int{CCasSession::ENGINE_MAPLE}}) {
        SCOPED_TRACE(engine);
        session.m_engine = engine;
        CGeoSpace* frame = ReadDocumentPlot(PlotFrame("plot_snapshots FALSE;plottype 4;function \\TEXUX{$x^{2}$};"));
        ASSERT_NE(frame, nullptr);
        // As the engine left it once it made the plot.
        frame->GetPlotRecord()->SetMustRecompute(0);
        ASSERT_FALSE(frame->WantsSnapshot());
        ASSERT_FALSE(Draw(*frame));
        CCommandMessage remake(CMD_REMAKE_PLOT, nullptr);
        CEditContext context;
        EXPECT_EQ(frame->HandleCommand(remake, 2, nullptr, MODE_TEXT, context), EDIT_HANDLED);
        const bool active = engine != CCasSession::ENGINE_NONE;
        EXPECT_EQ(context.changed, active ? 1 : 0);
        EXPECT_EQ(frame->GetPlotRecord()->GetMustRecompute() != 0, active);
        EXPECT_EQ(frame->WantsSnapshot(), active);
        if (active) {
            ASSERT_TRUE(Draw(*frame));
            // Asked for once: the frame still keeps no snapshots of its own accord.
            EXPECT_FALSE(frame->WantsSnapshot());
            const std::string written = Write(*m_read);
            EXPECT_NE(written.find("plot_snapshots FALSE;"), std::string::npos) << written;
            EXPECT_NE(written.find("tempfilename '" + frame->GetSnapshotPath() + "';"), std::string::npos) << written;
        }
    }
}

// Mathematics pasted onto the frame selected alone becomes a new item; other material and other roads are refused.
TEST_F(GeoSpaceTest, APasteOfMathematicsBecomesANewItem) {
    const struct {
        const char* material;
        int mode;
        const char* item;
    } cases[] = {{"$\\sin x$", 2, "$\\sin x$"}, {"  $x+1$\n", 2, "$x+1$"}, {"sin x", 2, nullptr},
                 {"$x$ and $y$", 2, nullptr},   {"", 2, nullptr},          {"$x$", 3, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.material);
        CGeoSpace* frame = ReadPlot(PlotFrame("plot_snapshots FALSE;plottype 4;function \\TEXUX{$x^{2}$};"));
        ASSERT_NE(frame, nullptr);
        CCommandMessage paste(CMD_PASTE, nullptr);
        paste.SetInt(3, 1);
        paste.SetString(4, CCharString(c.material));
        CEditContext context;
        const int answer = frame->HandleCommand(paste, c.mode, nullptr, MODE_TEXT, context);
        const bool taken = c.item != nullptr;
        EXPECT_EQ(answer == EDIT_HANDLED, taken);
        EXPECT_EQ(frame->GetPlotRecord()->GetItemCount(), taken ? 2 : 1);
        EXPECT_EQ(context.changed, taken ? 1 : 0);
        if (taken) {
            const std::string written = Write(*m_read);
            const size_t first = written.find("function \\TEXUX{$x^{2}$};");
            EXPECT_NE(first, std::string::npos) << written;
            EXPECT_GT(written.find("function \\TEXUX{" + std::string(c.item) + "};"), first) << written;
            EXPECT_NE(written.find("function \\TEXUX{" + std::string(c.item) + "};"), std::string::npos) << written;
        }
    }
}

// The view's mapping at 250 per cent of 96 dots per inch: 5 logical units to the pixel, y up from the client area's
// bottom (row 667) in logical units, down in pixels, each rounded to the nearest pixel as the view's mapping does.
class ZoomedViewDevice final : public CTestOutputDevice {
public:
    DevicePoint LogicalToDevice(LayoutKey, DevicePoint point) override {
        return {Nearest(point.x), kClientBottom - Nearest(point.y)};
    }

private:
    static constexpr int32_t kClientBottom = 667;
    static int32_t Nearest(int32_t units) { return units >= 0 ? (units + 2) / 5 : -((-units + 2) / 5); }
};

// The frame's plot area as the window showed y = x^2 at 250 per cent: its logical edges fall between pixels, and the
// view drew the plot over pixels 270..955 by 61..516.
constexpr FixRect kDrawnArea{1350, 3028, 4774, 756};

struct MappingCase {
    const char* what;
    DevicePoint pointer;
    CGeoSpace::CPlotPixelPoint expected;
};

class PlotPointMappingTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(PlotPointMappingTest, ThePointerIsReadInThePixelsThePlotWasDrawnIn) {
    ZoomedViewDevice device;
    const CGeoSpace::CPlotPixelPoint mapped = CGeoSpace::MapPlotPoint(device, nullptr, kDrawnArea, GetParam().pointer);
    const CGeoSpace::CPlotPixelPoint& expected = GetParam().expected;
    EXPECT_EQ(mapped.x, expected.x) << GetParam().what;
    EXPECT_EQ(mapped.y, expected.y) << GetParam().what;
    // The drawn plot, 685 by 455 pixels, in half pixels.
    EXPECT_EQ(mapped.width, 1370) << GetParam().what;
    EXPECT_EQ(mapped.height, 910) << GetParam().what;
}

// The view hands the pointer's pixel over as its logical point (column × 5, (667 − row) × 5): the pixel's corner.
INSTANTIATE_TEST_SUITE_P(Pixels, PlotPointMappingTest,
                         ::testing::Values(
                             // The click of the window session on y = x^2 at x = 2: column 728, row 409, half a pixel
                             // right of and below the corner the view hands over.
                             MappingCase{"the curve's point for x = 2", {3640, 1290}, {917, 213, 0, 0}},
                             MappingCase{"the drawn plot's bottom left pixel", {1350, 760}, {1, 1, 0, 0}},
                             MappingCase{"its top right pixel", {4770, 3030}, {1369, 909, 0, 0}},
                             MappingCase{"a pixel left of and below it", {1345, 755}, {-1, -1, 0, 0}}));

} // namespace
