/*
 * Turns a Giac value into drawable geometry by walking it from the outside in. AppendGiacObjects
 * opens pnt wrappers and lists and hands what is left to AppendObject, which picks the geometry by
 * type, list subtype or head symbol and goes back to AppendGiacObjects for nested lists. Points
 * are read by PointOf, which puts NaN where it finds no number and raises a flag on a list of
 * three; that flag travels back up as the result. Items are appended in the order they are met,
 * and an object of no known shape adds nothing.
 */
#include "giac_plot_objects.h"

#include <cmath>
#include <giac/config.h>
#include <giac/giac.h>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Points of a full circle; an arc takes its share of them, at least 2.
constexpr int kCirclePoints = 96;
// A vector's head: strokes of this fraction of its length, this angle off the shaft.
constexpr double kHeadFraction = 0.25;
// In radians, about 23 degrees.
constexpr double kHeadAngle = 0.4;

// Reads machine numbers only, so callers pass exact values such as fractions through evalf_double
// first.
double RealOf(const giac::gen& value) {
    if (value.type == giac::_DOUBLE_)
        return value._DOUBLE_val;
    if (value.type == giac::_INT_)
        return value.val;
    return kNaN;
}

// A point of the plane (a complex number) or of space (a list of three numbers); NaN where it holds no number.
PlotPoint3 PointOf(const giac::gen& value, giac::context* context, bool& space) {
    giac::gen point = value;
    if (point.type == giac::_SYMB && point.is_symb_of_sommet(giac::at_pnt))
        point = point._SYMBptr->feuille._VECTptr->front();
    if (point.type == giac::_VECT && point._VECTptr->size() == 3) {
        space = true;
        const giac::vecteur& v = *point._VECTptr;
        return {RealOf(giac::evalf_double(v[0], 1, context)), RealOf(giac::evalf_double(v[1], 1, context)),
                RealOf(giac::evalf_double(v[2], 1, context))};
    }
    // Exact values become doubles here: 1/2 gives 0.5 and lands at (0.5, 0, 0).
    const giac::gen number = giac::evalf_double(point, 1, context);
    if (number.type == giac::_CPLX)
        return {RealOf(*number._CPLXptr), RealOf(*(number._CPLXptr + 1)), 0};
    // A real number lies on the x axis; anything else gets NaN for both x and y.
    return {RealOf(number), number.type == giac::_DOUBLE_ || number.type == giac::_INT_ ? 0 : kNaN, 0};
}

// Keeps one point per value, NaN included, so that positions and the pairing of segment ends hold;
// one spatial point is enough to set `space`.
std::vector<PlotPoint3> PointsOf(const giac::vecteur& values, giac::context* context, bool& space) {
    std::vector<PlotPoint3> points;
    points.reserve(values.size());
    for (const giac::gen& value : values)
        points.push_back(PointOf(value, context, space));
    return points;
}

// A list counts as a point only by its subtype: a plain list of three numbers is walked as three
// separate objects.
bool IsNumberPoint(const giac::gen& value) {
    return value.type == giac::_CPLX || value.type == giac::_DOUBLE_ || value.type == giac::_INT_ ||
           value.type == giac::_FRAC || value.type == giac::_ZINT ||
           (value.type == giac::_VECT && value.subtype == giac::_POINT__VECT);
}

void AddGeometry(std::vector<GeometryItem>& out, GeometryKind kind, int item, std::vector<PlotPoint3> points) {
    GeometryItem made;
    made.kind = kind;
    made.item = item;
    made.points = std::move(points);
    out.push_back(std::move(made));
}

// A vector from its start to its end: the shaft, then the head's two strokes, as segments.
void AddArrow(std::vector<GeometryItem>& out, int item, const PlotPoint3& from, const PlotPoint3& to) {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    std::vector<PlotPoint3> strokes = {from, to};
    // Turns the shaft by the angle either way, shortens it and steps back from the tip. From (0,
    // 0) to (4, 0) the strokes end near (3.08, -0.39) and (3.08, 0.39). Each stroke repeats the
    // tip because segments are read in pairs of points.
    for (double side : {kHeadAngle, -kHeadAngle}) {
        const double c = std::cos(side) * kHeadFraction;
        const double s = std::sin(side) * kHeadFraction;
        strokes.push_back(to);
        strokes.push_back({to.x - (c * dx - s * dy), to.y - (s * dx + c * dy), to.z});
    }
    AddGeometry(out, GeometryKind::Segments, item, std::move(strokes));
}

void AddCircle(std::vector<GeometryItem>& out, int item, const giac::gen& circle, giac::context* context) {
    giac::gen centre, radius;
    if (!giac::centre_rayon(circle, centre, radius, false, context))
        return;
    bool space = false;
    const PlotPoint3 c = PointOf(centre, context, space);
    const double r = RealOf(giac::evalf_double(radius, 1, context));
    double from = 0, to = 2 * M_PI;
    const giac::gen& arguments = circle._SYMBptr->feuille;
    // With three or more arguments, the second and third are the arc's start and end angles;
    // otherwise the full turn set above stands.
    if (arguments.type == giac::_VECT && arguments._VECTptr->size() >= 3) {
        from = RealOf(giac::evalf_double((*arguments._VECTptr)[1], 1, context));
        to = RealOf(giac::evalf_double((*arguments._VECTptr)[2], 1, context));
    }
    // Must come before the count: converting a NaN or infinite value to int is undefined.
    if (!std::isfinite(r) || !std::isfinite(from) || !std::isfinite(to))
        return;
    // A quarter turn takes 24 steps, hence 25 points; the absolute value lets an arc run
    // backwards.
    const int count = std::max(2, static_cast<int>(std::ceil(std::abs(to - from) / (2 * M_PI) * kCirclePoints)));
    std::vector<PlotPoint3> points;
    // Includes both ends, so a full circle closes on its starting point.
    for (int k = 0; k <= count; ++k) {
        const double angle = from + (to - from) * k / count;
        points.push_back({c.x + r * std::cos(angle), c.y + r * std::sin(angle), 0});
    }
    AddGeometry(out, GeometryKind::Curve, item, std::move(points));
}

// A surface's grid: rows of points of space, made rectangular by the shortest row.
void AddSurface(std::vector<GeometryItem>& out, int item, const giac::gen& surface, giac::context* context) {
    const giac::gen& arguments = surface._SYMBptr->feuille;
    if (arguments.type != giac::_VECT || arguments._VECTptr->empty())
        return;
    const giac::gen& parameters = arguments._VECTptr->front();
    if (parameters.type != giac::_VECT || parameters._VECTptr->size() < 5 || parameters[4].type != giac::_VECT)
        return;
    const giac::vecteur& rows = *parameters[4]._VECTptr;
    // Rows of 5, 4 and 5 points give 4 columns. A row that is no list sets this to 0, which later
    // rows cannot raise, so the surface is dropped before the loop below would read that row as a
    // list.
    size_t cols = std::numeric_limits<size_t>::max();
    for (const giac::gen& row : rows)
        cols = row.type == giac::_VECT ? std::min(cols, row._VECTptr->size()) : 0;
    if (rows.empty() || cols == 0)
        return;
    GeometryItem mesh;
    mesh.kind = GeometryKind::Mesh;
    mesh.item = item;
    mesh.rows = static_cast<int>(rows.size());
    mesh.cols = static_cast<int>(cols);
    bool space = true;
    for (const giac::gen& row : rows)
        for (size_t k = 0; k < cols; ++k)
            mesh.points.push_back(PointOf((*row._VECTptr)[k], context, space));
    out.push_back(std::move(mesh));
}

bool AppendObject(const giac::gen& object, int item, giac::context* context, std::vector<GeometryItem>& out) {
    // Set while points are converted, so a branch must build its geometry before it returns this.
    bool space = false;
    if (IsNumberPoint(object)) {
        AddGeometry(out, GeometryKind::Points, item, {PointOf(object, context, space)});
        return space;
    }
    if (object.type == giac::_VECT) {
        const giac::vecteur& v = *object._VECTptr;
        // A list that starts with a wrapped object is walked item by item whatever its subtype,
        // since the subtypes below expect bare points.
        if (!v.empty() && v.front().is_symb_of_sommet(giac::at_pnt))
            return AppendGiacObjects(object, item, context, out);
        switch (object.subtype) {
        case giac::_GROUP__VECT:
            // Two points make a single segment; any other number is joined into one curve.
            AddGeometry(out, v.size() == 2 ? GeometryKind::Segments : GeometryKind::Curve, item,
                        PointsOf(v, context, space));
            return space;
        case giac::_LINE__VECT:
        case giac::_HALFLINE__VECT:
            AddGeometry(out, GeometryKind::Segments, item, PointsOf(v, context, space));
            return space;
        case giac::_VECTOR__VECT:
            // The arrow reads exactly two ends, so a vector list of another size adds nothing.
            if (v.size() == 2) {
                const std::vector<PlotPoint3> ends = PointsOf(v, context, space);
                AddArrow(out, item, ends[0], ends[1]);
            }
            return space;
        default:
            return AppendGiacObjects(object, item, context, out);
        }
    }
    if (object.type != giac::_SYMB)
        return false;
    const giac::gen& arguments = object._SYMBptr->feuille;
    if (object.is_symb_of_sommet(giac::at_curve)) {
        // The curve's points are taken from the list in its second argument; without one, nothing
        // is drawn.
        if (arguments.type == giac::_VECT && arguments._VECTptr->size() >= 2 && arguments[1].type == giac::_VECT) {
            AddGeometry(out, GeometryKind::Curve, item, PointsOf(*arguments[1]._VECTptr, context, space));
            return space;
        }
        return false;
    }
    if (object.is_symb_of_sommet(giac::at_cercle)) {
        AddCircle(out, item, object, context);
        return false;
    }
    if (object.is_symb_of_sommet(giac::at_hypersurface)) {
        AddSurface(out, item, object, context);
        return true;
    }
    if (object.is_symb_of_sommet(giac::at_legende) && arguments.type == giac::_VECT &&
        arguments._VECTptr->size() >= 2 && arguments[1].type == giac::_STRNG) {
        GeometryItem text;
        text.kind = GeometryKind::Text;
        text.item = item;
        text.points.push_back(PointOf(arguments[0], context, space));
        text.text = *arguments[1]._STRNGptr;
        out.push_back(std::move(text));
        return space;
    }
    return false;
}

} // namespace

bool AppendGiacObjects(const giac::gen& objects, int item, giac::context* context, std::vector<GeometryItem>& out) {
    if (objects.is_symb_of_sommet(giac::at_pnt)) {
        const giac::gen& arguments = objects._SYMBptr->feuille;
        // The drawable object is the first argument of pnt; the others are not looked at.
        return arguments.type == giac::_VECT && !arguments._VECTptr->empty() &&
               AppendObject(arguments._VECTptr->front(), item, context, out);
    }
    if (objects.type != giac::_VECT)
        return AppendObject(objects, item, context, out);
    bool space = false;
    // The call stands before `|| space` on purpose: the other way round, the first spatial object
    // would short-circuit the test and the objects after it would not be appended.
    for (const giac::gen& object : *objects._VECTptr)
        space = AppendGiacObjects(object, item, context, out) || space;
    return space;
}
