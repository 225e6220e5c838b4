#include "giac_engines_road_fixture.h"
#include "mupad_giac_fixture.h"

#include "compute/engines/engine_connection.h"
#include "compute/engines/mupad/mupad_engine.h"
#include "compute/engines/mupad/mupad_plot_file.h"
#include "compute/engines/traffic_log.h"
#include "foundation/byte_buffer.h"
#include "foundation/plot_picture.h"
#include "platform/plot_canvas/qt_plot_canvas.h"
#include "plots/plot_area_insets.h"
#include "plots/plot_record.h"
#include "plots/plot_types.h"
#include "support/fake_app.h"
#include "support/settings_fixture.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The plot files of the plot folder.
std::vector<std::string> PlotFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(MupadPlotFolder()))
        files.push_back(entry.path().string());
    return files;
}

// The Giac children of this process.
std::vector<pid_t> GiacChildren() {
    std::vector<pid_t> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        int pid = 0, parent = 0;
        std::string name;
        char state = 0;
        if (stat >> pid >> name >> state >> parent && parent == ::getpid() && name == "(tesvik-giac)")
            children.push_back(pid);
    }
    return children;
}

// The MuPAD engine over the program's server and a real Giac child, plots drawn by the program's viewer on an image.
class MupadGiacPlotTest : public MupadGiacTest {
protected:
    void SetUp() override {
        MupadGiacTest::SetUp();
        m_image.fill(Qt::white);
    }
    void TearDown() override {
        m_canvas.reset();
        m_painter.end();
        MupadGiacTest::TearDown();
    }
    std::unique_ptr<CPlotRecord> Record(const char* variable) {
        auto record = std::make_unique<CPlotRecord>(nullptr, nullptr, &Settings(), &m_module);
        record->SetPlotType(PT_RECTANGULAR_2D);
        record->AddItemFromLatex(nullptr, "$x$", 3, nullptr);
        record->SetItemVarName(1, 1, variable);
        record->SetRangeFromTexts(0, 1, "-5", "5", false);
        return record;
    }
    // The record plotted from the expression and drawn at once on the image.
    void Plot(CPlotRecord& record, const char* expression) {
        CByteBuffer items(expression);
        items.AppendByte(0);
        CPlotDrawRecord request;
        request.width = kWidth;
        request.height = kHeight;
        request.flags = CPlotDrawRecord::FLAG_DRAW_AT_ONCE;
        request.target = request.attribute = m_canvas.get();
        m_connection->NewPlot(nullptr, request, record, &m_document, items, 7);
    }
    // The rows of the column whose pixels are reddish: the curve's.
    std::vector<int> RedRows(int column) const {
        std::vector<int> rows;
        for (int row = 0; row < kHeight; ++row) {
            const QColor c = m_image.pixelColor(column, row);
            if (c.red() > 150 && c.green() < 120 && c.blue() < 120)
                rows.push_back(row);
        }
        return rows;
    }

    QImage m_image{kWidth, kHeight, QImage::Format_RGB32};
    QPainter m_painter{&m_image};
    std::unique_ptr<CQtPlotCanvas> m_canvas = std::make_unique<CQtPlotCanvas>(m_painter);
    const int m_document = 0;
};

// sin(x) on -5..5: a file in the plot folder under a handle, the x range -5..5, the curve drawn within a pixel of sin
// at x = 0 and 1; recomputing removes the previous file.
TEST_F(MupadGiacPlotTest, TheSineIsComputedByGiacAndDrawnByTheViewer) {
    const auto record = Record("x");
    Plot(*record, "sin(q7x)");
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    ASSERT_EQ(record->GetState(), CPlotRecord::STATE_ENGINE_PLOT);
    const int handle = record->GetEngineHandle();
    ASSERT_GE(handle, 1);
    const CMupadPlotEntry* entry = Engine().GetPlotView()->GetEntry(handle);
    ASSERT_NE(entry, nullptr);
    const std::string file = entry->spec->FileName();
    EXPECT_EQ(std::filesystem::path(file).parent_path(), std::filesystem::path(MupadPlotFolder()));
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(std::filesystem::status(MupadPlotFolder()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    CCharString ranges;
    ASSERT_EQ(m_connection->PlotViewRanges(*record, ranges), 1);
    double bounds[6] = {};
    ASSERT_EQ(std::sscanf(ranges.GetString(), "%lf, %lf, %lf, %lf, %lf, %lf", &bounds[0], &bounds[1], &bounds[2],
                          &bounds[3], &bounds[4], &bounds[5]),
              6);
    EXPECT_NEAR(bounds[0], -5, 1e-9);
    EXPECT_NEAR(bounds[1], 5, 1e-9);
    // The plot area inside the MuPAD insets, y upwards from its bottom.
    const double left = kWidth * kMupadPlotAreaInsets[0] / 65536.0;
    const double right = kWidth * (1 - kMupadPlotAreaInsets[2] / 65536.0);
    const double bottom = kHeight * kMupadPlotAreaInsets[3] / 65536.0;
    const double top = kHeight * (1 - kMupadPlotAreaInsets[1] / 65536.0);
    // The curve passes within a pixel of the point: some pixel of its colour has its centre that near.
    for (const double x : {0.0, 1.0}) {
        const double column = left + (x - bounds[0]) / (bounds[1] - bounds[0]) * (right - left);
        const double row = kHeight - (bottom + (std::sin(x) - bounds[2]) / (bounds[3] - bounds[2]) * (top - bottom));
        double nearest = kHeight;
        for (int c = static_cast<int>(column) - 2; c <= static_cast<int>(column) + 2; ++c)
            for (const int r : RedRows(c))
                nearest = std::min(nearest, std::hypot(c + 0.5 - column, r + 0.5 - row));
        EXPECT_LE(nearest, 1.0) << "x = " << x << " at " << column << "," << row;
    }
    // A point of the plot maps back to its coordinates.
    CCharString point;
    EXPECT_EQ(m_connection->PlotPointQuery(*record, static_cast<int>(std::lround((left + right) / 2)),
                                           static_cast<int>(std::lround(bottom)), kWidth, kHeight, &point, 0),
              0);
    double px = 0, py = 0;
    ASSERT_EQ(std::sscanf(point.GetString(), "%lf,%lf", &px, &py), 2) << point.GetString();
    EXPECT_NEAR(px, 0, 0.02);
    EXPECT_NEAR(py, bounds[2], 0.02);

    // A picture of the plot: the viewer's drawing recorded, its size in 0.01 mm.
    std::unique_ptr<CPlotPictureRecord> picture;
    CPlotDrawRecord request;
    request.flags = CPlotDrawRecord::FLAG_PICTURE;
    request.target = request.attribute = m_canvas.get();
    request.picture = &picture;
    m_connection->DrawPlot(request, *record, nullptr, &m_document);
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->picture->IsEmpty());
    EXPECT_EQ(picture->width, std::lround(kWidth * 2540.0 / m_canvas->ResolutionY()));
    EXPECT_EQ(picture->unitsPerInch, 2540);

    record->SetMustRecompute(1);
    Plot(*record, "sin(q7x)");
    EXPECT_GE(record->GetEngineHandle(), 1);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(PlotFiles().size(), 1u);
    m_connection.reset();
    EXPECT_EQ(PlotFiles().size(), 0u);
}

// The view draws a plot by asking for a picture played onto its canvas: the plot fills the frame's rectangle,
// whatever size the viewer drew it at before, and nothing of it falls outside.
TEST_F(MupadGiacPlotTest, APlayedPlotIsDrawnInsideItsFrameScaledToIt) {
    const auto record = Record("x");
    Plot(*record, "sin(q7x)");
    ASSERT_EQ(record->GetState(), CPlotRecord::STATE_ENGINE_PLOT);
    const QRect frame(40, 30, 288, 192);
    m_image.fill(Qt::white);
    CPlotDrawRecord request;
    request.left = request.secondX = frame.left();
    request.top = request.secondY = frame.top();
    request.width = frame.width();
    request.height = frame.height();
    request.flags = CPlotDrawRecord::FLAG_PICTURE;
    request.target = request.attribute = m_canvas.get();
    m_connection->DrawPlot(request, *record, nullptr, &m_document);
    QRect inked;
    int outside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (m_image.pixel(x, y) == qRgb(255, 255, 255))
                continue;
            inked |= QRect(x, y, 1, 1);
            outside += !frame.contains(x, y);
        }
    }
    EXPECT_EQ(outside, 0) << "ink outside the frame";
    // The axes and the curve span the plot area inside the insets: most of the frame.
    EXPECT_GT(inked.width(), frame.width() * 2 / 3);
    EXPECT_GT(inked.height(), frame.height() * 2 / 3);
}

// A plot of f(x) with f undefined: message 5111, no plot, no file left. A plot whose child is killed on the way: its
// message, the engine starts again and the next plot is drawn.
TEST_F(MupadGiacPlotTest, FailedPlotsLeaveNoFileAndTheEngineGoesOn) {
    const size_t before = PlotFiles().size();
    const auto undefined = Record("x");
    Plot(*undefined, "q7f(q7x)");
    EXPECT_EQ(undefined->GetState(), CPlotRecord::STATE_UNPLOTTABLE);
    EXPECT_EQ(undefined->GetEngineHandle(), -1);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back(), "The engine made no plot of these expressions and settings.");
    EXPECT_EQ(PlotFiles().size(), before);

    m_presenter.m_shown.clear();
    QTimer::singleShot(300, [] {
        for (const pid_t child : GiacChildren())
            ::kill(child, SIGKILL);
    });
    const auto killed = Record("x");
    Plot(*killed, "expand((q7x+q7y+q7z+1)^60)");
    EXPECT_EQ(killed->GetState(), CPlotRecord::STATE_UNPLOTTABLE);
    ASSERT_GE(Boxes().size(), 2u);
    EXPECT_NE(Boxes().front().find("The engine process failed and starts again"), std::string::npos) << Boxes().front();
    const auto next = Record("x");
    Plot(*next, "sin(q7x)");
    EXPECT_EQ(next->GetState(), CPlotRecord::STATE_ENGINE_PLOT);
    EXPECT_FALSE(RedRows(kWidth / 2).empty());
}

// Plots whose items hold no variable, made by the Maple engine over a real Giac child: the plot command the engine
// was sent (from the traffic log) and the picture it drew.
class ConstantPlotItemTest : public GiacEnginesRoadTest {
protected:
    void SetUp() override {
        GiacEnginesRoadTest::SetUp();
        ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
        m_session->SetUserSetting(CCasSession::OPTION_LOG_FLAGS, CEngineConnection::LOG_COMMANDS);
        m_session->SetTrafficLogOn(true);
    }

    // The logged plot commands: the lines that make a plot.
    std::vector<std::string> PlotCommands() const {
        std::ifstream log(Path("engine.log"));
        std::vector<std::string> commands;
        for (std::string line; std::getline(log, line);)
            if (line.rfind("QPLT", 0) == 0)
                commands.push_back(line);
        return commands;
    }
};

// The rows of the picture that are mostly coloured: the horizontal lines drawn.
int HorizontalLines(const QImage& image) {
    int lines = 0;
    for (int y = 0; y < image.height(); ++y) {
        int coloured = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            coloured += colour.saturation() > 120 && colour.value() > 120;
        }
        lines += coloured > image.width() / 2;
    }
    return lines;
}

struct ConstantPlotCase {
    std::vector<const char*> items;
    const char* command;
    bool horizontalLine;
};

// A constant beside a function of x, in its own item or in the same one, or constants alone, are drawn over the
// plot's variable x as horizontal lines, and the plot keeps its variable; a list of points without a variable stays
// a list of points.
TEST_F(ConstantPlotItemTest, AConstantIsDrawnOverThePlotsVariable) {
    const ConstantPlotCase cases[] = {
        {{"x^{2}", "9"},
         "QPLT1:=plot({q3x^(2)},q3x=-5..5,discont=true,color=COLOR(RGB, 1, 0, 0),linestyle=1,thickness=1,"
         "numpoints=50):QPLT2:=plot({9},q3x=-5..5,discont=true,color=COLOR(RGB, 1, 0, 0),linestyle=1,thickness=1,"
         "numpoints=50):display([QPLT1,QPLT2],labels=[x,``]);",
         true},
        {{"9"},
         "QPLT1:=plot({9},q3x=-5..5,discont=true,color=COLOR(RGB, 1, 0, 0),linestyle=1,thickness=1,numpoints=50):"
         "display([QPLT1],labels=[x,``]);",
         true},
        {{"x^{2},9"},
         "QPLT1:=plot({q3x^(2),9},q3x=-5..5,discont=true,color=COLOR(RGB, 1, 0, 0),linestyle=1,thickness=1,"
         "numpoints=50):display([QPLT1],labels=[x,``]);",
         true},
        {{"9,1"},
         "QPLT1:=plot({9,1},q3x=-5..5,discont=true,color=COLOR(RGB, 1, 0, 0),linestyle=1,thickness=1,numpoints=50):"
         "display([QPLT1],labels=[x,``]);",
         true},
        {{"\\left[ \\left[ 1,2\\right] ,\\left[ 3,4\\right] \\right]"},
         "QPLT1:=pointplot(subs(radQU=1,[[1,2],[3,4]]),color=COLOR(RGB, 1, 0, 0),connect=true,linestyle=1,"
         "thickness=1,numpoints=50):display([QPLT1],labels=[``,``]);",
         false},
    };
    for (const ConstantPlotCase& c : cases) {
        SCOPED_TRACE(c.items.back());
        ASSERT_TRUE(m_session->ClearTrafficLog());
        CPlotRecord record(nullptr, m_session.get(), &Settings(), &m_module);
        record.SetPlotType(PT_RECTANGULAR_2D);
        for (const char* item : c.items) {
            const std::string latex = std::string("$") + item + "$";
            record.AddItemFromLatex(&m_host, latex.c_str(), static_cast<uint16_t>(latex.size()), nullptr);
        }
        // As a plot frame sets its record up.
        record.InitDefaults(&m_host, PT_RECTANGULAR_2D);
        const QImage image = MakePlot(record, true);
        EXPECT_EQ(Boxes(), std::vector<std::string>{});
        EXPECT_EQ(PlotCommands(), std::vector<std::string>{c.command});
        EXPECT_EQ(record.GetState(), CPlotRecord::STATE_ENGINE_PLOT);
        ASSERT_NE(record.GetVarName(1), nullptr);
        EXPECT_STREQ(record.GetVarName(1), "x");
        EXPECT_EQ(HorizontalLines(image) > 0, c.horizontalLine);
    }
}

} // namespace
