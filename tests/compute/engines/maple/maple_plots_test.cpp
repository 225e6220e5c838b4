#include "pipe_protocol.h"

#include "compute/engines/engine_connection.h"
#include "compute/engines/maple/maple_engine.h"
#include "compute/engines/maple/maple_kernel_api.h"
#include "compute/engines/maple/maple_plot_driver.h"
#include "compute/engines/maple/maple_plot_entry.h"
#include "compute/engines/traffic_log.h"
#include "foundation/char_string.h"
#include "foundation/plot_draw_record.h"
#include "plots/plot_geometry.h"
#include "plots/plot_record.h"
#include "plots/plot_types.h"
#include "support/fake_app.h"
#include "support/recording_plot_canvas.h"
#include "support/settings_fixture.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

unsigned Style(int count, int dash, uint32_t color = 0) {
    return (unsigned(count) << MAPLE_STYLE_COUNT_SHIFT) | (unsigned(dash) << MAPLE_STYLE_DASH_SHIFT) | color;
}

// The driver over a recording canvas of 8-unit letters, ascent 10 and 360 units per inch (one unit per 1/360 inch):
// the marker size is 2 and a dash step 1 unit. The plot is 100 × 100 at the canvas origin, so that a kernel point
// (x, y) lands on (x, 100 − y).
class MaplePlotDriverTest : public ::testing::Test {
protected:
    void SetUp() override { Begin(); }
    void Begin() {
        m_entry.output = m_entry.secondOutput = m_entry.attribute = &m_canvas;
        m_entry.width = m_entry.height = 100;
        m_driver.begin(&m_entry, 0, 0);
        m_canvas.calls.clear();
    }
    // The calls that drew something, without the pen and brush changes.
    std::vector<std::string> Drawn() const {
        std::vector<std::string> drawn;
        for (const std::string& call : m_canvas.calls)
            if (call.rfind("pen", 0) != 0 && call.rfind("brush", 0) != 0 && call != "null pen")
                drawn.push_back(call);
        return drawn;
    }
    void Line(int x1, int y1, int x2, int y2, unsigned style) { m_driver.line(&m_entry, 0, 0, x1, y1, x2, y2, style); }

    const MaplePlotDriver& m_driver = MaplePlotDriverTable();
    CRecordingPlotCanvas m_canvas;
    MaplePlotEntry m_entry;
};

TEST_F(MaplePlotDriverTest, BeginLearnsTheMetricsOfTheAttributeCanvas) {
    EXPECT_EQ(m_entry.ascent, 10);
    EXPECT_FLOAT_EQ(m_entry.unit, 1.0f);
    EXPECT_EQ(m_entry.markerSize, 2);
    EXPECT_EQ(m_entry.markerDiagonal, 1);
}

// Each marker kind around the centre (50, 50), in the style word's colour with a pen of count 1.
TEST_F(MaplePlotDriverTest, MarkersDrawTheirKindsShape) {
    const struct {
        int kind;
        std::vector<std::string> drawn;
    } cases[] = {
        {2, {"polyline 50,48 52,50 50,52 48,50 50,48"}},
        {3, {"polyline 48,48 52,48 52,52 48,52 48,48"}},
        {4, {"polyline 48,50 49,49 50,48 51,49 52,50 51,51 50,52 49,51 48,50"}},
        // Half-size nint(unit / 2) = 1.
        {5, {"polyline 49,49 51,49 51,51 49,51 49,49"}},
        {0, {"polyline 48,50 52,50 48,50", "polyline 50,48 50,52 50,48"}},
    };
    for (const auto& c : cases) {
        m_canvas.calls.clear();
        m_driver.marker(&m_entry, 0, 0, 50, 50, Style(c.kind, 0, 0x00ff00));
        EXPECT_EQ(Drawn(), c.drawn) << "kind " << c.kind;
    }
    EXPECT_EQ(m_entry.penWidth, 1);
    EXPECT_EQ(m_entry.penColor, 0x00ff00u);
}

// Codes 0 and 1 (pattern 0), 6 and 7 (patterns 5 and 6) are solid: one line end to end.
TEST_F(MaplePlotDriverTest, SolidDashCodesDrawOneLine) {
    for (const int code : {0, 1, 6, 7}) {
        m_canvas.calls.clear();
        Line(0, 50, 40, 50, Style(1, code));
        EXPECT_EQ(Drawn(), std::vector<std::string>{"line 0,50 40,50"}) << "code " << code;
    }
}

// Dash code 2 is a dash of 12 steps in a period of 16. A segment that starts where the last ended goes on with the
// pattern: 10 steps drawn, then the next 20 steps start 10 steps into the period (2 more on, 4 off, 12 on).
TEST_F(MaplePlotDriverTest, AJoinedSegmentKeepsTheDashPhase) {
    Line(0, 50, 10, 50, Style(1, 2));
    EXPECT_EQ(m_canvas.Segments(), std::vector<std::string>{"0,50 10,50"});
    m_canvas.calls.clear();
    Line(10, 50, 30, 50, Style(1, 2));
    EXPECT_EQ(m_canvas.Segments(), (std::vector<std::string>{"10,50 12,50", "16,50 28,50"}));
    EXPECT_EQ(m_entry.startPhase, 10);
    EXPECT_EQ(m_entry.endPhase, 14);
}

// The same second segment alone starts a new pattern.
TEST_F(MaplePlotDriverTest, ASegmentElsewhereStartsTheDashPatternAfresh) {
    Line(0, 10, 10, 10, Style(1, 2));
    m_canvas.calls.clear();
    Line(10, 50, 30, 50, Style(1, 2));
    EXPECT_EQ(m_canvas.Segments(), (std::vector<std::string>{"10,50 22,50", "26,50 30,50"}));
}

// Drawn backwards from the last segment's start, a segment starts with that segment's start phase.
TEST_F(MaplePlotDriverTest, ASegmentFromTheLastStartTakesItsStartPhase) {
    Line(0, 50, 10, 50, Style(1, 2));
    Line(10, 50, 30, 50, Style(1, 2));
    m_canvas.calls.clear();
    Line(10, 50, 10, 70, Style(1, 2));
    // Case 2: the start phase 10 of the last segment; 2 steps on, 4 off, then 12 on of the next period.
    EXPECT_EQ(m_canvas.Segments(), (std::vector<std::string>{"10,50 10,48", "10,44 10,32"}));
}

// Without a step (a marker size below 2 gives a tolerance of 0; a line of length 0 has no steps) a dashed line is
// drawn plainly, as one line, instead of dividing by zero.
TEST_F(MaplePlotDriverTest, ADashedLineWithoutAStepIsDrawnPlainly) {
    Line(20, 50, 20, 50, Style(1, 3));
    EXPECT_EQ(Drawn(), std::vector<std::string>{"line 20,50 20,50"});
    m_canvas.letterWidth = 4;
    Begin();
    ASSERT_EQ(m_entry.markerSize, 1);
    Line(0, 50, 40, 50, Style(1, 3));
    EXPECT_EQ(Drawn(), std::vector<std::string>{"line 0,50 40,50"});
}

// Kernel names are not shown; a text with "QVF" is drawn up to it, where the whole text would stand (centred on
// the point: its 40 units of width and half its ascent).
TEST_F(MaplePlotDriverTest, TextIsFilteredAndPlacedAsTheWholeText) {
    const struct {
        const char* text;
        std::vector<std::string> drawn;
    } cases[] = {
        {"v1", {}},
        {"QQx", {}},
        {"x QSUB 1 ESUB", {}},
        {"aQVFb", {"text 30,55 a"}},
        {"aQLFb", {"text 30,55 a"}},
        {"xy", {"text 42,55 xy"}},
    };
    for (const auto& c : cases) {
        m_canvas.calls.clear();
        m_driver.text(&m_entry, 0, 0, 50, 50, c.text, 0, 0, 0);
        EXPECT_EQ(Drawn(), c.drawn) << c.text;
    }
}

// The alignment flags place the text rectangle; the extent answers it.
TEST_F(MaplePlotDriverTest, TextExtentFollowsTheAlignmentFlags) {
    const struct {
        int flags;
        int left, bottom, right, top;
    } cases[] = {
        {0, 42, 55, 58, 45},
        {MAPLE_TEXT_RIGHT | MAPLE_TEXT_TOP, 34, 60, 50, 50},
        {MAPLE_TEXT_LEFT | MAPLE_TEXT_BASELINE, 50, 50, 66, 40},
    };
    for (const auto& c : cases) {
        int left = 0, bottom = 0, right = 0, top = 0;
        m_driver.textExtent(&m_entry, 0, 0, 50, 50, "xy", c.flags, 0, 0, &left, &bottom, &right, &top);
        EXPECT_EQ(std::vector<int>({left, bottom, right, top}), std::vector<int>({c.left, c.bottom, c.right, c.top}))
            << "flags " << c.flags;
    }
}

TEST_F(MaplePlotDriverTest, DeviceQueriesAnswerWhiteAndTheSize) {
    m_entry.width = 120;
    m_entry.height = 80;
    EXPECT_EQ(m_driver.deviceQuery(&m_entry, 0, 0, MAPLE_QUERY_BACKGROUND), 16777215);
    EXPECT_EQ(m_driver.deviceQuery(&m_entry, 0, 0, MAPLE_QUERY_WIDTH), 120);
    EXPECT_EQ(m_driver.deviceQuery(&m_entry, 0, 0, MAPLE_QUERY_HEIGHT), 80);
    EXPECT_EQ(m_driver.deviceQuery(&m_entry, 0, 0, 7), 0);
    EXPECT_EQ(m_driver.ready(&m_entry, 0, 0), 1);
}

// A polygon is filled without an outline; the pen of the lines comes back after it.
TEST_F(MaplePlotDriverTest, APolygonIsFilledWithoutOutline) {
    m_driver.line(&m_entry, 0, 0, 0, 0, 10, 0, Style(2, 0, 0x0000ff));
    const int xs[] = {0, 10, 10};
    const int ys[] = {0, 0, 10};
    m_driver.polygon(&m_entry, 0, 0, 3, xs, ys, 0xff0000);
    EXPECT_EQ(m_canvas.calls, (std::vector<std::string>{"pen 2 0000ff", "line 0,100 10,100", "brush ff0000", "null pen",
                                                        "polygon 0,100 10,100 10,90", "pen 2 0000ff"}));
}

constexpr int kDrawingEngineId = 1;
constexpr int kIndex = 7;

// The Maple engine over the drawing stub kernel, with entry 7 of the plot table holding a plot whose axis ranges are
// m_ranges; the record names that entry.
class MaplePlotDrawingTest : public OwnSettingsTest {
protected:
    void SetUp() override {
        OwnSettingsTest::SetUp();
        m_app.m_resources = &m_module;
        m_connection =
            std::make_unique<CEngineConnection>(kDrawingEngineId, m_log, &Settings(), nullptr, &m_app,
                                                [](int, CEngineConnection& connection) -> std::unique_ptr<CCasEngine> {
                                                    return std::make_unique<CMapleEngine>(connection);
                                                });
        m_engine = std::make_unique<CMapleEngine>(*m_connection);
        ASSERT_TRUE(m_engine->Start(TESVIK_DRAWING_KERNEL));
        m_engine->PlotTable().entries[kIndex] = std::make_unique<MaplePlotEntry>();
        m_engine->PlotTable().entries[kIndex]->kernelPlot = m_ranges;
        m_record.SetEngineHandle(kIndex);
    }
    void TearDown() override {
        m_engine.reset();
        m_connection.reset();
        OwnSettingsTest::TearDown();
    }

    // A picture of the plot: its frame at (5, 6), 100 × 50, drawn at (10, 20) on the recording canvas.
    CPlotDrawRecord PictureRequest(int zoom) {
        CPlotDrawRecord request;
        request.left = 5;
        request.top = 6;
        request.width = 100;
        request.height = 50;
        request.secondX = 10;
        request.secondY = 20;
        request.flags = CPlotDrawRecord::FLAG_PICTURE;
        request.zoom = zoom;
        request.target = request.attribute = &m_canvas;
        return request;
    }
    std::string Query(int x, int y, int width, int height, int polar, int& result) {
        CCharString out("unchanged");
        result = m_engine->PlotPointQuery(m_record, x, y, width, height, &out, polar);
        return out.GetString();
    }

    CFakeApp m_app;
    CTrafficLog m_log = CTrafficLog::ForProgram(nullptr, nullptr, nullptr);
    std::unique_ptr<CEngineConnection> m_connection;
    std::unique_ptr<CMapleEngine> m_engine;
    double m_ranges[6] = {};
    CPlotRecord m_record{nullptr, nullptr, nullptr, &m_module};
    CRecordingPlotCanvas m_canvas;
};

// The stub draws a line across the size it is given: at zoom 50 twice the frame, from the render position; the
// frame's own rectangle is kept again afterwards.
TEST_F(MaplePlotDrawingTest, APictureIsRenderedAtItsPositionWithTheZoomUndone) {
    const struct {
        int zoom;
        std::string line;
    } cases[] = {{100, "10,70 110,20"}, {50, "10,120 210,20"}, {200, "10,45 60,20"}};
    for (const auto& c : cases) {
        m_canvas.calls.clear();
        m_engine->DrawPlot(PictureRequest(c.zoom), m_record, nullptr, nullptr);
        EXPECT_EQ(m_canvas.Segments(), std::vector<std::string>{c.line}) << "zoom " << c.zoom;
        const MaplePlotEntry& entry = *m_engine->PlotTable().entries[kIndex];
        EXPECT_EQ(std::vector<int>({entry.left, entry.top, entry.width, entry.height}),
                  std::vector<int>({5, 6, 100, 50}));
        EXPECT_EQ(entry.output, nullptr);
    }
}

// Without the picture flag, or without a plot, nothing is drawn.
TEST_F(MaplePlotDrawingTest, NothingIsDrawnWithoutPictureOrPlot) {
    CPlotDrawRecord request = PictureRequest(100);
    request.flags = 0;
    m_engine->DrawPlot(request, m_record, nullptr, nullptr);
    m_record.SetEngineHandle(kIndex + 1);
    m_engine->DrawPlot(PictureRequest(100), m_record, nullptr, nullptr);
    EXPECT_TRUE(m_canvas.calls.empty());
}

// Every range is widened by 5e-16 at its top, and a flat one at its bottom too: 2..2 prints as "2, 2", a top of 0 as
// 5e-16.
TEST_F(MaplePlotDrawingTest, ViewRangesArePrintedWidened) {
    const double ranges[6] = {2, 2, -3, 0, 0, 0};
    std::copy(ranges, ranges + 6, m_ranges);
    CCharString text;
    EXPECT_EQ(m_engine->PlotViewRanges(m_record, text), 1);
    EXPECT_EQ(std::string(text.GetString()), "2, 2, -3, 5e-16, -5e-16, 5e-16");
    m_record.SetEngineHandle(-1);
    EXPECT_EQ(m_engine->PlotViewRanges(m_record, text), -1);
}

// A point of a 600 × 400 frame over the view -5..5 × -1..1: the insets' corner is the ranges' low corner, the far
// corner their high; a point outside the frame answers 0 and no text.
TEST_F(MaplePlotDrawingTest, PointQueryInvertsTheInsetMapping) {
    m_record.SetRangeFromTexts(CPlotRecord::AXIS_VIEW_X, 0, "-5", "5", false);
    m_record.SetRangeFromTexts(CPlotRecord::AXIS_VIEW_X + 1, 0, "-1", "1", false);
    const auto insets = m_record.GetPlotAreaInsets(kDrawingEngineId);
    const double left = 600.0 * insets[0] / 65536, right = 600 - 600.0 * insets[2] / 65536;
    const double bottom = 400.0 * insets[3] / 65536, top = 400 - 400.0 * insets[1] / 65536;
    int result = 0;
    // The frame's middle between the insets is the origin.
    const int middleX = static_cast<int>((left + right) / 2);
    const int middleY = static_cast<int>((bottom + top) / 2);
    const std::string middle = Query(middleX, middleY, 600, 400, 0, result);
    EXPECT_EQ(result, 0);
    double x = 0, y = 0;
    ASSERT_EQ(std::sscanf(middle.c_str(), "%lf,%lf", &x, &y), 2) << middle;
    EXPECT_NEAR(x, -5 + 10 * (middleX - left) / (right - left), 1e-6);
    EXPECT_NEAR(y, -1 + 2 * (middleY - bottom) / (top - bottom), 1e-6);
    EXPECT_EQ(Query(601, 10, 600, 400, 0, result), "");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Query(10, -1, 600, 400, 0, result), "");
    EXPECT_EQ(result, 0);
    m_record.SetEngineHandle(-1);
    Query(10, 10, 600, 400, 0, result);
    EXPECT_EQ(result, -1);
}

// A frame of no width or height has no point of the plot: -1 and an empty text, not a division by zero.
TEST_F(MaplePlotDrawingTest, PointQueryOnAFrameWithoutAreaAnswersNothing) {
    m_record.SetRangeFromTexts(CPlotRecord::AXIS_VIEW_X, 0, "-5", "5", false);
    m_record.SetRangeFromTexts(CPlotRecord::AXIS_VIEW_X + 1, 0, "-1", "1", false);
    int result = 0;
    for (const auto& [width, height] : {std::pair{0, 400}, std::pair{600, 0}, std::pair{0, 0}}) {
        EXPECT_EQ(Query(0, 0, width, height, 0, result), "") << width << "x" << height;
        EXPECT_EQ(result, -1);
    }
}

// On a logarithmic axis the kernel reports the drawn range as logarithms while a view range holds the plot's own
// values: either way the point reported is the one under the pixel. The kernel drew x over 10^0..10^2 (log-log) or
// 0..2, and y over 10^-1..10^3.
TEST_F(MaplePlotDrawingTest, PointQueryOnALogAxisAnswersThePointUnderThePixel) {
    const double ranges[6] = {0, 2, -1, 3, 0, 0};
    std::copy(ranges, ranges + 6, m_ranges);
    const auto insets = m_record.GetPlotAreaInsets(kDrawingEngineId);
    const double left = 600.0 * insets[0] / 65536, right = 600 - 600.0 * insets[2] / 65536;
    const double bottom = 400.0 * insets[3] / 65536, top = 400 - 400.0 * insets[1] / 65536;
    const int px = static_cast<int>(left + (right - left) * 3 / 4);
    const int py = static_cast<int>(bottom + (top - bottom) / 4);
    // The pixel's place along each axis, between the insets.
    const double fx = (px - left) / (right - left), fy = (py - bottom) / (top - bottom);
    const struct {
        int type;
        bool viewRange;
        double x, y;
    } cases[] = {
        {PT_LOG, false, 2 * fx, std::pow(10.0, -1 + 4 * fy)},
        {PT_LOG_LOG, false, std::pow(10.0, 2 * fx), std::pow(10.0, -1 + 4 * fy)},
        {PT_LOG, true, 2 * fx, std::pow(10.0, -1 + 4 * fy)},
        {PT_LOG_LOG, true, std::pow(10.0, 2 * fx), std::pow(10.0, -1 + 4 * fy)},
    };
    for (const auto& c : cases) {
        CPlotRecord record(nullptr, nullptr, nullptr, &m_module);
        record.SetEngineHandle(kIndex);
        record.SetPlotType(c.type);
        if (c.viewRange) {
            const bool logX = c.type == PT_LOG_LOG;
            record.SetRangeFromTexts(CPlotRecord::AXIS_VIEW_X, 0, logX ? "1" : "0", logX ? "100" : "2", false);
            record.SetRangeFromTexts(CPlotRecord::AXIS_VIEW_X + 1, 0, "0.1", "1000", false);
        }
        CCharString text;
        EXPECT_EQ(m_engine->PlotPointQuery(record, px, py, 600, 400, &text, 0), 0);
        double x = 0, y = 0;
        ASSERT_EQ(std::sscanf(text.GetString(), "%lf,%lf", &x, &y), 2) << text.GetString();
        EXPECT_NEAR(x, c.x, 1e-5 * c.x) << "type " << c.type << (c.viewRange ? " with" : " without") << " view";
        EXPECT_NEAR(y, c.y, 1e-5 * c.y) << "type " << c.type << (c.viewRange ? " with" : " without") << " view";
    }
}

// With the polar flag the point comes back as radius and angle.
TEST_F(MaplePlotDrawingTest, PointQueryAnswersPolarCoordinates) {
    m_record.SetRangeFromTexts(CPlotRecord::AXIS_VIEW_X, 0, "0", "1", false);
    m_record.SetRangeFromTexts(CPlotRecord::AXIS_VIEW_X + 1, 0, "0", "1", false);
    const auto insets = m_record.GetPlotAreaInsets(kDrawingEngineId);
    // The insets' corner at the far side: (1, 1), radius √2 at 45 degrees.
    const int x = static_cast<int>(std::lround(65536.0 * (65536 - insets[2]) / 65536));
    const int y = static_cast<int>(std::lround(65536.0 * (65536 - insets[1]) / 65536));
    int result = 0;
    const std::string text = Query(x, y, 65536, 65536, 1, result);
    double radius = 0, angle = 0;
    ASSERT_EQ(std::sscanf(text.c_str(), "%lf,%lf", &radius, &angle), 2) << text;
    EXPECT_NEAR(radius, std::sqrt(2.0), 1e-4);
    EXPECT_NEAR(angle, std::atan(1.0), 1e-4);
}

// What the kernel called back while it evaluated.
struct Calls {
    std::vector<std::string> errors;
    std::vector<void*> plots;
};

void RecordError(void* user, int /*code*/, const char* text) {
    static_cast<Calls*>(user)->errors.emplace_back(text);
}

void RecordNewPlot(void* user, void* plot) {
    static_cast<Calls*>(user)->plots.push_back(plot);
}

// A copy of the program's kernel library with a stand-in child beside it: a script that answers any command with
// the messages given, as the real child sends them.
class KernelPlotTest : public TempFolderTest {
protected:
    void* Kernel(const std::string& messages) {
        if (m_library)
            ::dlclose(m_library);
        std::filesystem::remove(Path("libtesvik-kernel.so"));
        std::filesystem::copy_file(TESVIK_PROGRAM_DIR "/libtesvik-kernel.so", Path("libtesvik-kernel.so"));
        std::string octal;
        for (const unsigned char byte : messages) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\%03o", byte);
            octal += escaped;
        }
        WriteFile("tesvik-giac", "#!/bin/sh\nsleep 0.2\nprintf '" + octal + "' >&3\nsleep 10\n");
        ::chmod(Path("tesvik-giac").c_str(), 0755);
        m_library = ::dlopen(Path("libtesvik-kernel.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        return m_library;
    }
    void TearDown() override {
        if (m_library)
            ::dlclose(m_library);
        TempFolderTest::TearDown();
    }
    template <typename Fn>
    Fn Entry(const char* name) {
        return reinterpret_cast<Fn>(::dlsym(m_library, name));
    }
    Calls Evaluate(const char* command) {
        Calls calls;
        MapleKernelCallbacks callbacks{};
        callbacks.error = &RecordError;
        callbacks.newPlot = &RecordNewPlot;
        char error[MAPLE_KERNEL_ERROR_SIZE] = {};
        char* arguments[] = {const_cast<char*>("maple"), nullptr};
        const int kernel = Entry<MapleInitializeFn>("MapleInitialize")(1, arguments, error);
        EXPECT_GE(kernel, 1) << error;
        EXPECT_EQ(Entry<MapleEvaluateFn>("MapleEvaluate")(kernel, command, &callbacks, &calls), 0);
        Entry<MapleQuitFn>("MapleQuit")(kernel);
        return calls;
    }

    void* m_library = nullptr;
};

// The child's messages for a plot command: its geometry record, then the empty answer.
std::string Messages(const std::string& record) {
    return giac_pipe::Encode(giac_pipe::Kind::Geometry, record) + giac_pipe::Encode(giac_pipe::Kind::Answer, "");
}

PlotGeometry SineGeometry() {
    PlotGeometry geometry;
    const double ranges[6] = {-5, 5, -1, 1, 0, 0};
    std::copy(std::begin(ranges), std::end(ranges), geometry.ranges);
    geometry.items.push_back({GeometryKind::Curve, 1, 0, 0, {{-5, 0.96, 0}, {0, 0, 0}, {5, -0.96, 0}}, ""});
    return geometry;
}

// The kernel's plot of a record that reads: its handle to the new-plot callback, its dimension, ranges and command
// from the entry points, until it is disposed.
TEST_F(KernelPlotTest, APlotRecordThatReadsBecomesAKernelPlot) {
    const std::string record = EncodeGeometry(SineGeometry());
    ASSERT_NE(Kernel(Messages(record)), nullptr);
    const Calls calls = Evaluate("QPLT1:=plot({sin(q3x)},q3x=-5..5):display([QPLT1]);");
    EXPECT_EQ(calls.errors, std::vector<std::string>{});
    ASSERT_EQ(calls.plots.size(), 1u);
    void* plot = calls.plots[0];
    int dimensions[1] = {};
    EXPECT_EQ(Entry<PlotGetDimensionsFn>("PlotGetDimensions")(plot, dimensions), 1);
    EXPECT_EQ(dimensions[0], 2);
    double ranges[6] = {};
    EXPECT_EQ(Entry<PlotGetAxisRangesFn>("PlotGetAxisRanges")(plot, ranges), 1);
    EXPECT_EQ(std::vector<double>(ranges, ranges + 6), std::vector<double>({-5, 5, -1, 1, 0, 0}));
    const char* command = nullptr;
    EXPECT_EQ(Entry<PlotGetAttributeFn>("PlotGetAttribute")(plot, MAPLE_PLOT_COMMAND, &command), 1);
    EXPECT_STREQ(command, "QPLT1:=plot({sin(q3x)},q3x=-5..5):display([QPLT1])");
    EXPECT_EQ(Entry<PlotDisposeFn>("PlotDispose")(plot), 1);
    EXPECT_EQ(Entry<PlotDisposeFn>("PlotDispose")(plot), 0);
    EXPECT_EQ(Entry<PlotGetAxisRangesFn>("PlotGetAxisRanges")(plot, ranges), 0);
}

// A record cut short, one whose counts run past its length, or of another version is an engine error: no plot.
TEST_F(KernelPlotTest, APlotRecordThatDoesNotReadIsAnEngineError) {
    const std::string record = EncodeGeometry(SineGeometry());
    std::string overlong = record;
    overlong[60 + 13] = '\x7f'; // the first item's point count
    std::string version = record;
    version[0] = '\x02';
    for (const std::string& damaged : {record.substr(0, record.size() - 1), overlong, version}) {
        ASSERT_NE(Kernel(Messages(damaged)), nullptr);
        const Calls calls = Evaluate("QPLT1:=plot({sin(q3x)},q3x=-5..5):display([QPLT1]);");
        EXPECT_EQ(calls.errors, std::vector<std::string>{"the engine sent a plot that cannot be read"});
        EXPECT_EQ(calls.plots.size(), 0u);
    }
}

} // namespace
