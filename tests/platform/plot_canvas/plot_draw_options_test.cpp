/*
 * Passes Maple plot commands as text to ReadPlotDrawOptions and checks the options it returns,
 * with no kernel or canvas involved. Options inside an assignment such as QPLT1:=... land in an
 * entry of items, while those of the closing display call describe the whole plot. Log axes cross
 * that split: the name of an item's plotting command sets plot-wide flags.
 */
#include "plot_draw_options.h"

#include "compute/engines/maple/maple_plot_driver_api.h"

#include <gtest/gtest.h>

namespace {

// The command the plot writer gives for sin(x) on -5..5 in document 3.
TEST(PlotDrawOptions, TheWritersCurveCommandGivesItsItemsOptions) {
    const PlotDrawOptions options =
        ReadPlotDrawOptions("QPLT1:=plot({sin(q3x)},q3x=-5..5,color=COLOR(RGB, 1, 0, 0.5),linestyle=3,thickness=6):"
                            "display([QPLT1],labels=[x,``]);");
    // ASSERT rather than EXPECT, so that a wrong count ends the test before items[0] is indexed.
    ASSERT_EQ(options.items.size(), 1u);
    // Colour parts from 0 to 1 become bytes packed as 0xRRGGBB; 0.5 * 255 = 127.5 is expected as
    // 0x80, so truncating to 0x7f would fail.
    EXPECT_EQ(options.items[0].color, 0xff0080u);
    EXPECT_EQ(options.items[0].lineStyle, 3);
    EXPECT_EQ(options.items[0].thickness, 6);
    EXPECT_EQ(options.labels[0], "x");
    EXPECT_EQ(options.labels[1], "");
    EXPECT_EQ(options.axes, PlotDrawOptions::AXES_DEFAULT);
    EXPECT_FALSE(options.logY);
    // An item the command did not name draws with the defaults.
    EXPECT_EQ(options.ItemOptions(2).color, 0u);
    EXPECT_EQ(options.ItemOptions(2).thickness, 1);
}

TEST(PlotDrawOptions, PlotWideOptionsOfASurfaceCommand) {
    const PlotDrawOptions options = ReadPlotDrawOptions(
        "QPLT1:=plot3d({q3x*q3y},q3x=-1..1,q3y=-1..1,grid=[25,25],style=PATCHNOGRID,shading=ZHUE):"
        "QPLT2:=pointplot3d([[1,2,3]],color=COLOR(RGB, 0, 0, 1),connect=true,linestyle=1,thickness=1):"
        "display([QPLT1,QPLT2],view=[-1..1,-2..2.5,0..3],scaling=CONSTRAINED,axes=BOXED,orientation=[30,60],"
        "ambientlight=[.5,.5,.5],light=[90,-45,0,.9,0],light=[45,90,.9,0,0],labels=[`x`,\"y\",``],"
        "axesfont=[TIMES,ROMAN,0], tickmarks=[3,4,5]);");
    ASSERT_EQ(options.items.size(), 2u);
    EXPECT_EQ(options.items[0].style, PlotItemDrawOptions::STYLE_PATCH_NO_GRID);
    EXPECT_EQ(options.items[0].shading, PlotItemDrawOptions::SHADING_Z);
    // The second item names no shading, so its color option supplies both the shading mode and the
    // colour.
    EXPECT_EQ(options.items[1].shading, PlotItemDrawOptions::SHADING_COLOR);
    EXPECT_EQ(options.items[1].shadingColor, 0x0000ffu);
    EXPECT_EQ(options.axes, PlotDrawOptions::AXES_BOXED);
    EXPECT_TRUE(options.constrained);
    EXPECT_EQ(options.theta, 30);
    EXPECT_EQ(options.phi, 60);
    ASSERT_EQ(options.lights.size(), 2u);
    // Lights keep the command's order, and their red, green and blue follow two angles:
    // [45,90,.9,0,0] has red 0.9.
    EXPECT_DOUBLE_EQ(options.lights[1].red, 0.9);
    EXPECT_DOUBLE_EQ(options.ambient[2], 0.5);
    EXPECT_EQ(options.labels[0], "x");
    EXPECT_EQ(options.labels[1], "y");
    EXPECT_EQ(options.ticks[2], 5);
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_TRUE(options.viewSet[axis]);
    // The view is flat, low then high for each axis, so index 3 is the upper end of -2..2.5.
    EXPECT_DOUBLE_EQ(options.view[3], 2.5);
}

// Points with a symbol, log axes from the command's head, boxes with a white fill.
TEST(PlotDrawOptions, SymbolsLogAxesAndFills) {
    const PlotDrawOptions points = ReadPlotDrawOptions(
        "QPLT1:=loglogplot({q3x^2},q3x=1..10,color=COLOR(RGB, 0, 0, 0),style=POINT,symbol=BOX):display([QPLT1]);");
    EXPECT_TRUE(points.logX);
    EXPECT_TRUE(points.logY);
    EXPECT_EQ(points.items[0].style, PlotItemDrawOptions::STYLE_POINT);
    EXPECT_EQ(points.items[0].symbol, MAPLE_MARKER_SQUARE);
    const PlotDrawOptions boxes =
        ReadPlotDrawOptions("QBR:=rightbox(q3x^2,q3x=0..1,4,color=COLOR(RGB, 0, 0, 1),shading=white,linestyle=1,"
                            "thickness=1):QBL:=leftbox(q3x^2,q3x=0..1,4,color=COLOR(RGB, 0, 0, 1),shading=white):"
                            "display([QBL,QBR],labels=[`x`,``]);");
    // Two box assignments, QBR and QBL, yield a single entry.
    ASSERT_EQ(boxes.items.size(), 1u);
    EXPECT_EQ(boxes.items[0].shading, PlotItemDrawOptions::SHADING_COLOR);
    // An explicit shading=white takes precedence over color for the fill, while color itself stays
    // blue.
    EXPECT_EQ(boxes.items[0].shadingColor, 0xffffffu);
    EXPECT_EQ(boxes.items[0].color, 0x0000ffu);
}

} // namespace
