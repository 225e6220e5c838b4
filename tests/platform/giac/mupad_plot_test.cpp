/*
 * Runs MuPAD plot commands through a Giac child process and checks what comes back. Each command
 * goes to ComputePlotCommand, whose PlottedCommand carries the result code, the answer text, the
 * number of geometry records and the geometry itself. For a plot that succeeds, the text is a
 * drawing description and the geometry holds the computed points. For one that fails, the text is
 * the error message and no record arrives. Each test keeps one child for its whole run, so later
 * commands meet the state earlier ones left.
 */
#include "plotted_command.h"

#include "plots/plot_geometry.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// The MuPAD plot writer's commands computed by the real Giac with the Maple engine's plot functions: the geometry, and
// as the answer how the plot is drawn, in the words the drawing reads.
TEST(GiacMupadPlots, PlotCommandsSendTheirGeometryAndDrawing) {
    GiacChild child(TESVIK_GIAC_CHILD, GiacChild::kDefaultMemoryCap, {}, GiacDialect::Mupad);
    struct Case {
        const char* command;
        int dimension;
        // A lower bound: four left boxes and the curve of q7x^2 make the 5 of the riemann case.
        size_t items;
        GeometryKind kind;
        // Lowest and highest x, then lowest and highest y; the surface's z range is not compared.
        double ranges[4];
        // Room for sampling that misses a peak: 50 even points over -5..5 lie about 0.204 apart,
        // so sin's top can be missed by 1-cos(0.102), about 0.005.
        double tolerance;
        // Compared letter for letter: one QPLT assignment per plot object with its own options,
        // then display with those of the whole scene.
        const char* drawing;
    };
    // The sine curve has to stay first, because the check after the loop runs cases[0] again.
    const std::vector<Case> cases = {
        {"KZRplot(Dimension = 2,Labeling = TRUE, Discont = TRUE, Scaling = UnConstrained,"
         "[Mode = Curve, [q7x,sin(q7x)], q7x = [-5,5], PointStyle = FilledCircles, LineWidth = 6, "
         "LineStyle = SolidLines, Grid = [50], Color = [Flat,[1,0,0]], Style = [Lines]])",
         2,
         1,
         GeometryKind::Curve,
         {-5, 5, -1, 1},
         0.01,
         "QPLT1:=plot(color=COLOR(RGB,1,0,0),thickness=1,style=line,symbol=circle):display()"},
        {"KZRplot(Dimension = 2, Scaling = Constrained, Axes = Box, [Mode = Curve, [cos(q7t),sin(q7t)], "
         "q7t = [0,2*PI], Grid = [40]], [Mode = Curve, [q7t, q7t/2], q7t = [0,1]])",
         2,
         2,
         GeometryKind::Curve,
         {-1, 1, -1, 1},
         0.01,
         "QPLT1:=plot():QPLT2:=plot():display(axes=boxed,scaling=constrained)"},
        {"KZRplot(Dimension = 3, [Mode = Surface, [q7x,q7y,q7x*q7y], q7x = [0,1], q7y = [0,2], Grid = [5,6]])",
         3,
         1,
         GeometryKind::Mesh,
         {0, 1, 0, 2},
         1e-9,
         "QPLT1:=plot3d():display()"},
        {"KZRplot(Dimension = 2, [Mode = Curve, [q7t,1], q7t = [0,2*PI], Coordinates = polar, Grid = [60]])",
         2,
         1,
         GeometryKind::Curve,
         {-1, 1, -1, 1},
         0.01,
         "QPLT1:=polarplot():display()"},
        {"KZRplot(Dimension = 2, AxesScaling = [Lin,Log], [Mode = Curve, [q7x,exp(q7x)], q7x = [0,2]])",
         2,
         1,
         GeometryKind::Curve,
         {0, 2, 1, 7.389},
         0.01,
         "QPLT1:=logplot():display()"},
        {"riemannPlot := Plot::riemann(q7x^2,q7x=0..1,4,Left): (riemannPlot[1])::Title := \"\": "
         "Plot::show(riemannPlot);",
         2,
         5,
         GeometryKind::Polygon,
         {0, 1, 0, 1},
         1e-9,
         "QPLT1:=leftbox():display()"},
    };
    for (const Case& c : cases) {
        const PlottedCommand plotted = ComputePlotCommand(child, c.command);
        ASSERT_EQ(plotted.result, GiacChild::ANSWERED) << c.command << ": " << plotted.text;
        EXPECT_EQ(plotted.text, c.drawing) << c.command;
        ASSERT_EQ(plotted.records, 1) << c.command;
        // An ASSERT, since the geometry is dereferenced next; a failure ends the test and skips
        // the remaining cases.
        ASSERT_TRUE(plotted.geometry.has_value()) << c.command;
        const PlotGeometry& g = *plotted.geometry;
        EXPECT_EQ(g.dimension, c.dimension) << c.command;
        EXPECT_GE(g.items.size(), c.items) << c.command;
        // The size check above does not stop the test, so this one guards items[0].
        ASSERT_FALSE(g.items.empty()) << c.command;
        EXPECT_EQ(g.items[0].kind, c.kind) << c.command;
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(g.ranges[k], c.ranges[k], c.tolerance) << c.command << " bound " << k;
    }
    // The curve is sin's: its 50 points lie on it.
    const PlottedCommand sine = ComputePlotCommand(child, cases[0].command);
    ASSERT_TRUE(sine.geometry.has_value());
    ASSERT_EQ(sine.geometry->items[0].points.size(), 50u);
    // Far tighter than the 0.01 for the ranges: sampling can miss a peak, but each sampled y must
    // still be the sine of its own x.
    for (const PlotPoint3& p : sine.geometry->items[0].points)
        EXPECT_NEAR(p.y, std::sin(p.x), 1e-9);
}

// A plot of what has no value, or of an object the engine does not compute, is an engine error without geometry; the
// library's preparation of a plot item answers its description.
TEST(GiacMupadPlots, PlotsWithoutValuesAreErrorsAndItemsAreDescribed) {
    GiacChild child(TESVIK_GIAC_CHILD, GiacChild::kDefaultMemoryCap, {}, GiacDialect::Mupad);
    // q7f has no definition, so its curve yields no numbers; the second message repeats the Mode
    // word it refuses.
    const struct {
        const char* command;
        const char* text;
    } cases[] = {
        {"KZRplot(Dimension = 2,[Mode = Curve, [q7x,q7f(q7x)], q7x = [-5,5]])",
         "the expressions have no value to plot"},
        {"KZRplot(Dimension = 2,[Mode = curviLinear, [q7x], q7x = [0,1]])",
         "the engine does not compute curviLinear plot objects"},
    };
    for (const auto& c : cases) {
        const PlottedCommand plotted = ComputePlotCommand(child, c.command);
        EXPECT_EQ(plotted.result, GiacChild::ENGINE_ERROR) << c.command;
        EXPECT_EQ(plotted.text, c.text) << c.command;
        EXPECT_EQ(plotted.records, 0) << c.command;
    }
    std::string text;
    // Read before the call below, which relies on the library; the macro must be a string literal
    // to join the command text.
    ASSERT_EQ(child.Evaluate("fread(\"" TESVIK_MUPAD_LIBRARY "\")", {}, text), GiacChild::ANSWERED) << text;
    // hold passes the names themselves, unevaluated; the answer leaves out the expression and the
    // dimension 2.
    EXPECT_EQ(child.Evaluate("zjPreparePlot([q7x],[hold(q7x),hold(q7y)],sin(q7x),2,functionGraph)", {}, text),
              GiacChild::ANSWERED);
    EXPECT_EQ(text, "[\"functionGraph\",[q7x],[q7x,q7y]]");
}

} // namespace
