#include "plot_geometry_render.h"

#include "compute/engines/engine_connection.h"
#include "compute/engines/maple/maple_engine.h"
#include "compute/engines/maple/maple_plot_driver.h"
#include "compute/engines/maple/maple_plot_entry.h"
#include "compute/engines/traffic_log.h"
#include "plots/plot_record.h"
#include "support/fake_app.h"
#include "support/recording_plot_canvas.h"
#include "support/settings_fixture.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

constexpr int kMapleId = 1;
constexpr int kIndex = 3;
constexpr int kFrameWidth = 600;
constexpr int kFrameHeight = 400;

// The kernel's drawing of a curve and the Maple engine's point query over the same plot: the query of a drawn vertex
// gives back the vertex's coordinates, to within the pixel the drawing rounded to.
class PlotPointQueryTest : public OwnSettingsTest {
protected:
    void SetUp() override {
        OwnSettingsTest::SetUp();
        m_app.m_resources = &m_module;
        m_connection =
            std::make_unique<CEngineConnection>(kMapleId, m_log, &Settings(), nullptr, &m_app,
                                                [](int, CEngineConnection& connection) -> std::unique_ptr<CCasEngine> {
                                                    return std::make_unique<CMapleEngine>(connection);
                                                });
        m_engine = std::make_unique<CMapleEngine>(*m_connection);
        m_engine->PlotTable().entries[kIndex] = std::make_unique<MaplePlotEntry>();
        m_record.SetEngineHandle(kIndex);
    }
    void TearDown() override {
        m_engine.reset();
        m_connection.reset();
        OwnSettingsTest::TearDown();
    }

    // The device point where the curve through (x, f(x)) has its vertex at x.
    bool DrawnVertex(const PlotGeometry& geometry, const std::string& command, double x, double& px, double& py) {
        CRecordingPlotCanvas canvas;
        MaplePlotEntry entry;
        entry.output = entry.secondOutput = entry.attribute = &canvas;
        entry.width = kFrameWidth;
        entry.height = kFrameHeight;
        RenderPlotGeometry(geometry, ReadPlotDrawOptions(command), MaplePlotDriverTable(), &entry);
        // The curve's vertices are its segments' starts, in order after the axes'.
        const std::vector<std::string> segments = canvas.Segments();
        const size_t count = geometry.items[0].points.size() - 1;
        for (size_t k = segments.size() - count; k < segments.size(); ++k) {
            const double vx = geometry.items[0].points[k - (segments.size() - count)].x;
            if (std::fabs(vx - x) > 1e-9)
                continue;
            return std::sscanf(segments[k].c_str(), "%lf,%lf", &px, &py) == 2;
        }
        return false;
    }

    CFakeApp m_app;
    CTrafficLog m_log = CTrafficLog::ForProgram(nullptr, nullptr, nullptr);
    std::unique_ptr<CEngineConnection> m_connection;
    std::unique_ptr<CMapleEngine> m_engine;
    CPlotRecord m_record{nullptr, nullptr, nullptr, &m_module};
};

TEST_F(PlotPointQueryTest, TheQueryOfADrawnVertexGivesItsCoordinates) {
    PlotGeometry geometry;
    const double ranges[6] = {-2, 3, -4, 9, 0, 0};
    std::copy(ranges, ranges + 6, geometry.ranges);
    GeometryItem curve;
    curve.item = 1;
    for (int k = 0; k <= 50; ++k) {
        const double x = -2 + k * 0.1;
        curve.points.push_back({x, x * x, 0});
    }
    geometry.items.push_back(curve);
    // The record's views are the engine's ranges, as the plot frame reads them back; constrained or not alike.
    m_record.SetRangeFromTexts(CPlotRecord::AXIS_VIEW_X, 0, "-2", "3", false);
    m_record.SetRangeFromTexts(CPlotRecord::AXIS_VIEW_X + 1, 0, "-4", "9", false);
    for (const bool constrained : {false, true}) {
        m_record.constrained = constrained ? 1 : 0;
        const std::string command = std::string("QPLT1:=plot({q3x^2},color=COLOR(RGB, 1, 0, 0)):display([QPLT1]") +
                                    (constrained ? ",scaling=CONSTRAINED" : "") + ");";
        for (const double x : {-1.5, 0.0, 2.5}) {
            double px = 0, py = 0;
            ASSERT_TRUE(DrawnVertex(geometry, command, x, px, py)) << x;
            CCharString out;
            // The query takes kernel coordinates: y upwards from the frame's bottom.
            ASSERT_EQ(m_engine->PlotPointQuery(m_record, static_cast<int>(px), static_cast<int>(kFrameHeight - py),
                                               kFrameWidth, kFrameHeight, &out, 0),
                      0);
            double qx = 0, qy = 0;
            ASSERT_EQ(std::sscanf(out.GetString(), "%lf,%lf", &qx, &qy), 2) << out.GetString();
            // Half a pixel of the drawing's rounding in the plot's units, at most.
            const double pixel = constrained ? 13.0 / 330 : 5.0 / 500;
            EXPECT_NEAR(qx, x, pixel) << "constrained " << constrained;
            EXPECT_NEAR(qy, x * x, constrained ? pixel : 13.0 / 330) << "constrained " << constrained;
        }
    }
}

} // namespace
