#include "maple_giac_forms.h"
#include "plotted_command.h"

#include "plots/plot_geometry.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

size_t FinitePoints(const GeometryItem& item) {
    size_t count = 0;
    for (const PlotPoint3& p : item.points)
        count += std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) ? 1 : 0;
    return count;
}

// The plot writer's commands, in the forms the kernel sends them in, computed by the real Giac: the geometry comes
// once, before an empty answer, each part marked with the item that made it; the ranges are the data's, or the view's
// where the display sets one. Option words Giac reserves (LINE, CROSS) do not stop it.
TEST(GiacPlots, PlotCommandsSendTheirGeometryBeforeTheAnswer) {
    GiacChild child(TESVIK_GIAC_CHILD, GiacChild::kDefaultMemoryCap);
    struct Case {
        const char* command;
        int dimension;
        // Per geometry item: its kind and the plot item it belongs to.
        std::vector<std::pair<GeometryKind, int>> items;
        // Mesh rows and columns of the first item; 0 when it is no mesh.
        int rows, cols;
        // Expected ranges, and how closely.
        double ranges[6];
        double tolerance;
    };
    const auto C = GeometryKind::Curve;
    const std::vector<Case> cases = {
        {"QPLT1:=plot({sin(q3x)},q3x=-5..5,color=COLOR(RGB, 0, 0, 0),linestyle=1,thickness=1):"
         "display([QPLT1],labels=[x,``])",
         2,
         {{C, 1}},
         0,
         0,
         {-5, 5, -1, 1, 0, 0},
         0.01},
        // Giac splits the curve where it jumps.
        {"QPLT1:=plot({tan(q3x)},q3x=-3..3,numpoints=7):display([QPLT1])",
         2,
         {{C, 1}, {C, 1}, {C, 1}},
         0,
         0,
         {-3, 3, -2.2, 2.2, 0, 0},
         0.02},
        {"QPLT1:=plot({[cos(q3t),sin(q3t),q3t=0..Pi]},numpoints=50):QPLT2:=plot({q3x^2},q3x=0..1):"
         "display([QPLT1,QPLT2],view=[-2..2,-3..3])",
         2,
         {{C, 1}, {C, 2}},
         0,
         0,
         {-2, 2, -3, 3, 0, 0},
         0},
        {"QPLT1:=polarplot(2,q3t=0..2*Pi):display([QPLT1])", 2, {{C, 1}}, 0, 0, {-2, 2, -2, 2, 0, 0}, 0.01},
        {"QPLT1:=implicitplot({q3x^2+q3y^2=1},q3x=-2..2,q3y=-2..2,grid=[40,40]):display([QPLT1])",
         2,
         {{C, 1}},
         0,
         0,
         {-1, 1, -1, 1, 0, 0},
         0.05},
        // Logarithmic axes keep the values; the drawing takes their logarithms.
        {"QPLT1:=logplot({10^q3x},q3x=0..2):display([QPLT1])", 2, {{C, 1}}, 0, 0, {0, 2, 1, 100, 0, 0}, 1e-9},
        {"QPLT1:=loglogplot({q3x^2},q3x=1..100,numpoints=3):display([QPLT1])",
         2,
         {{C, 1}},
         0,
         0,
         {1, 100, 1, 10000, 0, 0},
         1e-6},
        {"QPLT1:=pointplot(subs(radQU=1,[[1,2],[3,4]]),color=COLOR(RGB, 0, 0, 0),connect=true,linestyle=1,"
         "thickness=1):display([QPLT1])",
         2,
         {{C, 1}},
         0,
         0,
         {1, 3, 2, 4, 0, 0},
         0},
        {"QPLT1:=fieldplot({[q3y,-q3x]},q3x=-1..1,q3y=-1..1,grid=[3,3]):display([QPLT1])",
         2,
         std::vector<std::pair<GeometryKind, int>>(9, {GeometryKind::Segments, 1}),
         0,
         0,
         {-1.6, 1.6, -1.6, 1.6, 0, 0},
         0.5},
        {"leftbox(q3x^2,q3x=0..1,2,shading=white,color=black)",
         2,
         {{GeometryKind::Polygon, 1}, {GeometryKind::Polygon, 1}, {C, 1}},
         0,
         0,
         {0, 1, 0, 1, 0, 0},
         0},
        {"QPLT1:=plot3d({q3x*q3y},q3x=-1..1,q3y=0..2,grid=[5,7]):display([QPLT1],orientation=[45,45])",
         3,
         {{GeometryKind::Mesh, 1}},
         5,
         7,
         {-1, 1, 0, 2, -2, 2},
         1e-9},
        {"QPLT1:=plot3d({[q3u,q3v,q3u*q3v]},q3u=-1..1,q3v=0..2,numpoints=16):display([QPLT1])",
         3,
         {{GeometryKind::Mesh, 1}},
         4,
         4,
         {-1, 1, 0, 2, -2, 2},
         1e-9},
        {"QPLT1:=sphereplot({1},q3t=0..2*Pi,q3p=0..Pi,grid=[9,9]):display([QPLT1])",
         3,
         {{GeometryKind::Mesh, 1}},
         9,
         9,
         {-1, 1, -1, 1, -1, 1},
         1e-9},
        {"QPLT1:=cylinderplot({1},q3t=0..2*Pi,q3z=0..3,grid=[9,2]):display([QPLT1])",
         3,
         {{GeometryKind::Mesh, 1}},
         9,
         2,
         {-1, 1, -1, 1, 0, 3},
         1e-9},
        {"QPLT1:=spacecurve({[cos(q3t),sin(q3t),q3t]},q3t=0..1,numpoints=11,style=LINE):display([QPLT1])",
         3,
         {{C, 1}},
         0,
         0,
         {std::cos(1.0), 1, 0, std::sin(1.0), 0, 1},
         1e-9},
        // A tube of radius 1/2 around a helix: rings of 8 points (and the first again) at 20 points of the curve.
        {"QPLT1:=tubeplot([cos(q3t),sin(q3t),q3t,q3t=0..6,numpoints=20,radius=1/2,grid=[20,8]],style=PATCH):"
         "display([QPLT1])",
         3,
         {{GeometryKind::Mesh, 1}},
         20,
         9,
         {-1.5, 1.5, -1.5, 1.5, -0.5, 6.5},
         0.51},
        // The identity's images of 3 lines of constant real part and 2 of constant imaginary part.
        {"conformal(q3z,q3z=0+0*I..1+2*I,scaling=CONSTRAINED,labels=[``,``],grid=[3,2],numxy=[4,5])",
         2,
         std::vector<std::pair<GeometryKind, int>>(5, {C, 1}),
         0,
         0,
         {0, 1, 0, 2, 0, 0},
         1e-12},
        // A constant field in space over a grid of 2 by 2 by 2: unit arrows along x, their heads across in z.
        {"QPLT1:=fieldplot3d({[1,0,0]},q3x=0..1,q3y=0..1,q3z=0..1,grid=[2,2,2],style=PATCH):display([QPLT1])",
         3,
         {{GeometryKind::Segments, 1}},
         0,
         0,
         {0, 2, 0, 1, -0.1, 1.1},
         1e-12},
        {"QPLT1:=pointplot3d([[1,2,3],[3,4,5]],style=POINT,symbol=CROSS):display([QPLT1])",
         3,
         {{GeometryKind::Points, 1}},
         0,
         0,
         {1, 3, 2, 4, 3, 5},
         0},
    };
    for (const Case& c : cases) {
        const PlottedCommand plotted = ComputePlotCommand(child, GiacCommandOf(c.command));
        ASSERT_EQ(plotted.result, GiacChild::ANSWERED) << c.command << ": " << plotted.text;
        EXPECT_EQ(plotted.text, "") << c.command;
        ASSERT_EQ(plotted.records, 1) << c.command;
        ASSERT_TRUE(plotted.geometry.has_value()) << c.command;
        const PlotGeometry& g = *plotted.geometry;
        EXPECT_EQ(g.dimension, c.dimension) << c.command;
        ASSERT_EQ(g.items.size(), c.items.size()) << c.command;
        for (size_t k = 0; k < c.items.size(); ++k) {
            EXPECT_EQ(g.items[k].kind, c.items[k].first) << c.command << " item " << k;
            EXPECT_EQ(g.items[k].item, c.items[k].second) << c.command << " item " << k;
            EXPECT_GT(FinitePoints(g.items[k]), 0u) << c.command << " item " << k;
        }
        EXPECT_EQ(g.items[0].rows, c.rows) << c.command;
        EXPECT_EQ(g.items[0].cols, c.cols) << c.command;
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(g.ranges[k], c.ranges[k], c.tolerance) << c.command << " bound " << k;
    }
    // An implicit surface is cut from the tetrahedra of its grid: a plane's pieces lie on it and span the cube.
    const PlottedCommand plane = ComputePlotCommand(
        child, GiacCommandOf(
                   "QPLT1:=implicitplot3d({q3x+q3y+q3z=1},q3x=0..1,q3y=0..1,q3z=0..1,grid=[4,4,4]):display([QPLT1])"));
    ASSERT_TRUE(plane.geometry.has_value()) << plane.text;
    EXPECT_EQ(plane.geometry->dimension, 3);
    EXPECT_EQ(std::vector<double>(plane.geometry->ranges, plane.geometry->ranges + 6),
              std::vector<double>({0, 1, 0, 1, 0, 1}));
    ASSERT_FALSE(plane.geometry->items.empty());
    for (const GeometryItem& piece : plane.geometry->items) {
        EXPECT_EQ(piece.kind, GeometryKind::Polygon);
        EXPECT_TRUE(piece.points.size() == 3 || piece.points.size() == 4) << piece.points.size();
        for (const PlotPoint3& p : piece.points)
            EXPECT_NEAR(p.x + p.y + p.z, 1, 1e-12);
    }
    // The number of points a curve asks for is the number of its points.
    const PlottedCommand sampled =
        ComputePlotCommand(child, GiacCommandOf("QPLT1:=plot({q3x^2},q3x=0..1,numpoints=13):display([QPLT1])"));
    ASSERT_TRUE(sampled.geometry.has_value());
    ASSERT_EQ(sampled.geometry->items.size(), 1u);
    EXPECT_EQ(sampled.geometry->items[0].points.size(), 13u);
}

// A plot of nothing that has a value, or of a function Giac cannot compute, is an engine error without geometry;
// the child goes on.
TEST(GiacPlots, PlotsWithoutValuesAreErrors) {
    GiacChild child(TESVIK_GIAC_CHILD, GiacChild::kDefaultMemoryCap);
    struct Case {
        const char* command;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"QPLT1:=plot({q3f(q3x)},q3x=-5..5):display([QPLT1])", "the expressions have no value to plot"},
        {"QPLT1:=plot({1/0},q3x=-5..5):display([QPLT1])", "the expressions have no value to plot"},
        {"QPLT1:=odeplot(q3p,0..1):display([QPLT1])", "the plot needs a numeric solution of differential equations"},
    };
    for (const Case& c : cases) {
        const PlottedCommand plotted = ComputePlotCommand(child, GiacCommandOf(c.command));
        EXPECT_EQ(plotted.result, GiacChild::ENGINE_ERROR) << c.command;
        EXPECT_EQ(plotted.text, c.text) << c.command;
        EXPECT_EQ(plotted.records, 0) << c.command;
    }
    std::string text;
    EXPECT_EQ(child.Evaluate("2+2", {}, text), GiacChild::ANSWERED);
    EXPECT_EQ(text, "4");
}

// A numeric solution assigned to a name stays in the child; its plot is the solver's curve over the range, both ways
// from the initial point, in the coordinates asked for. Equations the solver cannot take, or a solution that does
// not reach the range's end, are engine errors without geometry.
TEST(GiacPlots, ANumericSolutionIsPlottedFromTheEnginesIntegration) {
    GiacChild child(TESVIK_GIAC_CHILD, GiacChild::kDefaultMemoryCap);
    std::string text;
    ASSERT_EQ(child.Evaluate(GiacCommandOf("q3p:=dsolve({diff(q3y(q3t),q3t)=q3y(q3t),q3y(0)=1},{q3y(q3t)},numeric)"),
                             {}, text),
              GiacChild::ANSWERED)
        << text;
    ASSERT_EQ(child.Evaluate(GiacCommandOf("q3r:=dsolve({diff(q3u(q3t),q3t)=q3v(q3t),diff(q3v(q3t),q3t)=-q3u(q3t),"
                                           "q3u(0)=0,q3v(0)=1},{q3u(q3t),q3v(q3t)},type=numeric)"),
                             {}, text),
              GiacChild::ANSWERED)
        << text;
    struct Case {
        const char* command;
        double low, high;
        // The curve's y at each point's x.
        double (*y)(double);
    };
    const std::vector<Case> cases = {
        {"QPLT1:=odeplot(q3p,0..1):display([QPLT1])", 0, 1, [](double t) { return std::exp(t); }},
        {"QPLT1:=odeplot(q3p,[q3t,q3y(q3t)],-1..1,numpoints=50):display([QPLT1])", -1, 1,
         [](double t) { return std::exp(t); }},
        // The initial point outside the range.
        {"QPLT1:=odeplot(q3p,[q3t,q3y(q3t)],1..2):display([QPLT1])", 1, 2, [](double t) { return std::exp(t); }},
        {"QPLT1:=odeplot(q3p,-2..-1):display([QPLT1])", -2, -1, [](double t) { return std::exp(t); }},
        // u = sin t, v = cos t: the circle's upper half as v over u.
        {"QPLT1:=odeplot(q3r,[q3u(q3t),q3v(q3t)],-Pi/2..Pi/2):display([QPLT1])", -1, 1,
         [](double u) { return std::sqrt(std::max(0.0, 1 - u * u)); }},
    };
    for (const Case& c : cases) {
        const PlottedCommand plotted = ComputePlotCommand(child, GiacCommandOf(c.command));
        ASSERT_EQ(plotted.result, GiacChild::ANSWERED) << c.command << ": " << plotted.text;
        ASSERT_TRUE(plotted.geometry.has_value()) << c.command;
        ASSERT_EQ(plotted.geometry->items.size(), 1u) << c.command;
        const GeometryItem& curve = plotted.geometry->items[0];
        EXPECT_EQ(curve.kind, GeometryKind::Curve);
        ASSERT_GE(curve.points.size(), 10u) << c.command;
        EXPECT_NEAR(plotted.geometry->ranges[0], c.low, 1e-6) << c.command;
        EXPECT_NEAR(plotted.geometry->ranges[1], c.high, 1e-6) << c.command;
        for (const PlotPoint3& p : curve.points)
            EXPECT_NEAR(p.y, c.y(p.x), 1e-3) << c.command << " at " << p.x;
    }
    // Each solution kept, then plotted.
    const std::vector<std::pair<std::string, std::string>> refused = {
        // Not explicit in the derivative, and no value at a point.
        {"dsolve({diff(q3y(q3t),q3t)^2=q3y(q3t),q3y(0)=1},{q3y(q3t)},numeric)", "0..1"},
        {"dsolve({diff(q3y(q3t),q3t)=q3y(q3t)},{q3y(q3t)},numeric)", "0..1"},
        // y' = y^2, y(0) = 1 has no value from t = 1 on.
        {"dsolve({diff(q3y(q3t),q3t)=q3y(q3t)^2,q3y(0)=1},{q3y(q3t)},numeric)", "0..2"},
    };
    for (const auto& [solve, range] : refused) {
        ASSERT_EQ(child.Evaluate(GiacCommandOf("q3s:=" + solve), {}, text), GiacChild::ANSWERED) << solve;
        const PlottedCommand plotted =
            ComputePlotCommand(child, GiacCommandOf("QPLT1:=odeplot(q3s," + range + "):display([QPLT1])"));
        EXPECT_EQ(plotted.result, GiacChild::ENGINE_ERROR) << solve << ": " << plotted.text;
        EXPECT_EQ(plotted.records, 0) << solve;
    }
}

// The MuPAD plot writer's commands computed by the real Giac with the Maple engine's plot functions: the geometry, and
// as the answer how the plot is drawn, in the words the drawing reads.
TEST(GiacMupadPlots, PlotCommandsSendTheirGeometryAndDrawing) {
    GiacChild child(TESVIK_GIAC_CHILD, GiacChild::kDefaultMemoryCap, {}, GiacDialect::Mupad);
    struct Case {
        const char* command;
        int dimension;
        size_t items;
        GeometryKind kind;
        double ranges[4];
        double tolerance;
        const char* drawing;
    };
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
        ASSERT_TRUE(plotted.geometry.has_value()) << c.command;
        const PlotGeometry& g = *plotted.geometry;
        EXPECT_EQ(g.dimension, c.dimension) << c.command;
        EXPECT_GE(g.items.size(), c.items) << c.command;
        ASSERT_FALSE(g.items.empty()) << c.command;
        EXPECT_EQ(g.items[0].kind, c.kind) << c.command;
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(g.ranges[k], c.ranges[k], c.tolerance) << c.command << " bound " << k;
    }
    // The curve is sin's: its 50 points lie on it.
    const PlottedCommand sine = ComputePlotCommand(child, cases[0].command);
    ASSERT_TRUE(sine.geometry.has_value());
    ASSERT_EQ(sine.geometry->items[0].points.size(), 50u);
    for (const PlotPoint3& p : sine.geometry->items[0].points)
        EXPECT_NEAR(p.y, std::sin(p.x), 1e-9);
}

// A plot of what has no value, or of an object the engine does not compute, is an engine error without geometry; the
// library's preparation of a plot item answers its description.
TEST(GiacMupadPlots, PlotsWithoutValuesAreErrorsAndItemsAreDescribed) {
    GiacChild child(TESVIK_GIAC_CHILD, GiacChild::kDefaultMemoryCap, {}, GiacDialect::Mupad);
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
    ASSERT_EQ(child.Evaluate("fread(\"" TESVIK_MUPAD_LIBRARY "\")", {}, text), GiacChild::ANSWERED) << text;
    EXPECT_EQ(child.Evaluate("zjPreparePlot([q7x],[hold(q7x),hold(q7y)],sin(q7x),2,functionGraph)", {}, text),
              GiacChild::ANSWERED);
    EXPECT_EQ(text, "[\"functionGraph\",[q7x],[q7x,q7y]]");
}

} // namespace
