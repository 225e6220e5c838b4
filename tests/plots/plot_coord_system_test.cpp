/*
 * Checks the text form of a plot's coordinate system and the conversion of points to cartesian
 * coordinates. Parse works on an object that already holds index 4 and the procedure "kept", so
 * the results show what a text replaces and what it leaves alone. ToCartesian changes its point in
 * place and returns whether it could convert it.
 */
#include "plots/plot_coord_system.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// A known name sets the index whatever its case, and an unknown one without brackets leaves 4.
// Brackets replace the procedure even when empty or unclosed, and an unknown or empty name before
// them gives 3. The last closing bracket ends the procedure, so "[h(x)[1]]" yields "h(x)[1]".
TEST(PlotCoordSystem, TextsParseAndFormat) {
    const struct {
        const char* text;
        int index;
        const char* procedure;
    } cases[] = {
        {"polar", 1, "kept"}, {"POLAR", 1, "kept"},  {"nothing", 4, "kept"},
        {"polar[f]", 1, "f"}, {"myproc[g]", 3, "g"}, {" spherical [h(x)[1]]", 7, "h(x)[1]"},
        {"polar[f", 1, ""},   {"[]", 3, ""},         {"cylindrical[]", 5, ""},
    };
    for (const auto& c : cases) {
        CPlotCoordSystem system(4, "kept");
        system.Parse(c.text);
        EXPECT_EQ(system.GetIndex(), c.index) << c.text;
        EXPECT_EQ(system.GetProcedure(), c.procedure) << c.text;
    }

    // Index 10 has no name, so only the bracketed procedure is written; an empty procedure writes
    // no brackets.
    const struct {
        int index;
        const char* procedure;
        const char* text;
    } formats[] = {{7, "g", "spherical[g]"}, {0, "", "cartesian2d"}, {9, "", "proc3d"}, {10, "p", "[p]"}};
    for (const auto& c : formats)
        EXPECT_EQ(CPlotCoordSystem(c.index, c.procedure).Format(), c.text) << c.index;
}

// Systems 2, 6 and 8 take degrees, 1 and 7 radians: {90, 2, 5} in system 2 gives x = 2 cos 90 = 0
// and y = 2. A system that cannot be converted returns false and leaves the point as it was.
TEST(PlotCoordSystem, PointsToCartesian) {
    const struct {
        int system;
        PlotPoint point;
        bool converted;
        PlotPoint cartesian;
    } cases[] = {
        {2, {90, 2, 5}, true, {0, 2, 5}},
        {8, {1, 90, 0}, true, {1, 0, 0}},
        {1, {GetMathConstant(0), 3, 1}, true, {-3, 0, 1}},
        {6, {180, 2, 7}, true, {-2, 0, 7}},
        {7, {2, GetMathConstant(0) / 2, GetMathConstant(0) / 2}, true, {0, 2, 0}},
        {4, {1, 2, 3}, true, {1, 2, 3}},
        {0, {1, 2, 3}, true, {1, 2, 3}},
        {3, {1, 2, 3}, false, {1, 2, 3}},
        {9, {1, 2, 3}, false, {1, 2, 3}},
        {-1, {1, 2, 3}, false, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        PlotPoint point = c.point;
        EXPECT_EQ(ToCartesian(c.system, point), c.converted) << c.system;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(point[k], c.cartesian[k], 1e-12) << "system " << c.system << " coordinate " << k;
    }
    EXPECT_DOUBLE_EQ(GetMathConstant(1), std::exp(1.0));

    CPlotCamera camera;
    camera.coordSystem = 8;
    camera.position = {1, 90, 0};
    const PlotPoint cartesian = GetPointInCartesian(camera);
    EXPECT_NEAR(cartesian[0], 1, 1e-12);
    EXPECT_NEAR(cartesian[2], 0, 1e-12);
    CPlotLight light;
    light.position = {1, 2, 3};
    EXPECT_EQ(GetPointInCartesian(light), (PlotPoint{1, 2, 3})) << "cartesian3d by default";
}

} // namespace
