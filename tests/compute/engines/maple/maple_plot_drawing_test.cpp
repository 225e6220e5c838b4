#include "compute/engines/engine_connection.h"
#include "compute/engines/maple/maple_engine.h"
#include "compute/engines/maple/maple_plot_entry.h"
#include "compute/engines/traffic_log.h"
#include "foundation/char_string.h"
#include "foundation/plot_draw_record.h"
#include "plots/plot_record.h"
#include "plots/plot_types.h"
#include "support/fake_app.h"
#include "support/recording_plot_canvas.h"
#include "support/settings_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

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

} // namespace
