#include "giac_engines_road_fixture.h"

#include "plots/plot_record.h"
#include "plots/plot_types.h"

#include <QColor>
#include <QImage>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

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
