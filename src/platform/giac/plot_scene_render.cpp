/*
 * Draws a 3D plot by painting from far to near. CSceneProjection takes data coordinates into a
 * normalised box, then to kernel coordinates and a depth. CSceneBuilder turns the geometry items
 * into flat primitives, with faces, lines, markers and texts in one list, and Draw sorts that list
 * so that nearer things cover farther ones. The axes are drawn afterwards, outside the sorting.
 * The builder keeps references to the projection and the options and pointers to the items' texts,
 * so these must outlive Draw.
 */
#include "plot_scene_render.h"

#include "plot_ticks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kMeshColor = 0x000000;
// White, so that a face of the hidden style covers what lies behind it and shows only its outline.
constexpr uint32_t kHiddenFaceColor = 0xffffff;

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

Vec3 CrossProduct(const Vec3& a, const Vec3& b) {
    return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double DotProduct(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// A hue from blue (0) through green to red (1).
uint32_t Hue(double t) {
    // Four sectors of equal width, counted from red: t = 0.5 gives h = 2, sector 2 and f = 0,
    // which is pure green. At t = 0, h is 4 and the sector is held at 3, so f reaches 1 and the
    // result is pure blue.
    const double h = (1 - std::clamp(t, 0.0, 1.0)) * 4.0;
    const int sector = std::min(3, static_cast<int>(h));
    const double f = h - sector;
    switch (sector) {
    case 0:
        return PlotRgb(1, f, 0);
    case 1:
        return PlotRgb(1 - f, 1, 0);
    case 2:
        return PlotRgb(0, 1, f);
    default:
        return PlotRgb(0, 1 - f, 1);
    }
}

// The plot's box in data coordinates, projected: each axis scaled to [-1, 1] (all alike when constrained), turned
// so that the viewer looks from theta and phi, and fitted into the area inside the insets.
class CSceneProjection {
public:
    CSceneProjection(const PlotRenderFrame& frame, const PlotDrawOptions& options) {
        double largest = 0;
        for (int k = 0; k < 3; ++k) {
            // A range of 2 to 10 has centre 6 and half-width 4, so Normalized takes 10 to 1 and 2
            // to -1.
            m_center[k] = (frame.ranges[2 * k] + frame.ranges[2 * k + 1]) / 2;
            m_half[k] = (frame.ranges[2 * k + 1] - frame.ranges[2 * k]) / 2;
            largest = std::max(largest, m_half[k]);
        }
        // Constrained plots divide each axis by the largest half-width: with halves 5, 5 and 1, z
        // fills only -0.2 to 0.2 of the box. A flat axis borrows the largest as well, or 1 when no
        // axis has a width, since Normalized divides by it.
        for (int k = 0; k < 3; ++k)
            if (options.constrained || !(m_half[k] > 0))
                m_half[k] = largest > 0 ? largest : 1;
        const double theta = Radians(options.theta);
        const double phi = Radians(options.phi);
        // The three vectors have unit length and are perpendicular to each other, which FromView
        // relies on. With theta 0 and phi 90 the viewer looks along the x axis, with y to the
        // right and z up; with phi 0 the view is straight down from above.
        m_right = Vec3{-std::sin(theta), std::cos(theta), 0};
        m_up = Vec3{-std::cos(theta) * std::cos(phi), -std::sin(theta) * std::cos(phi), std::sin(phi)};
        m_toViewer = Vec3{std::cos(theta) * std::sin(phi), std::sin(theta) * std::sin(phi), std::cos(phi)};
        // The box's corners decide the scale, so that turning the plot never pushes it out of its frame.
        double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
        for (int corner = 0; corner < 8; ++corner) {
            // The three low bits of the number choose the sides: corner 5 has bits 0 and 2 set and
            // is (1, -1, 1).
            const Vec3 n{corner & 1 ? 1.0 : -1.0, corner & 2 ? 1.0 : -1.0, corner & 4 ? 1.0 : -1.0};
            const double sx = DotProduct(n, m_right), sy = DotProduct(n, m_up);
            minX = std::min(minX, sx), maxX = std::max(maxX, sx);
            minY = std::min(minY, sy), maxY = std::max(maxY, sy);
        }
        const double areaWidth = frame.right - frame.left, areaHeight = frame.top - frame.bottom;
        // One scale serves both directions, the smaller of the two that fit, so that the picture
        // is not stretched. The tiny minimum only keeps the divisors above zero.
        m_scale = std::min(areaWidth / std::max(1e-9, maxX - minX), areaHeight / std::max(1e-9, maxY - minY));
        // The offsets put the middle of the projected box in the middle of the area inside the
        // insets.
        m_offsetX = (frame.left + frame.right) / 2 - m_scale * (minX + maxX) / 2;
        m_offsetY = (frame.bottom + frame.top) / 2 - m_scale * (minY + maxY) / 2;
    }

    // The point in the box's normalised coordinates.
    Vec3 Normalized(const PlotPoint3& p) const {
        // A point beyond the axis ranges gets a value beyond -1 or 1; it is not cut to the box.
        return Vec3{(p.x - m_center[0]) / m_half[0], (p.y - m_center[1]) / m_half[1], (p.z - m_center[2]) / m_half[2]};
    }
    // Kernel coordinates of a normalised point, and its depth (larger nearer the viewer).
    double ScreenX(const Vec3& n) const { return m_offsetX + m_scale * DotProduct(n, m_right); }
    double ScreenY(const Vec3& n) const { return m_offsetY + m_scale * DotProduct(n, m_up); }
    // The projection is parallel: depth decides what covers what, but does not change the place or
    // size of anything on the screen.
    double Depth(const Vec3& n) const { return DotProduct(n, m_toViewer); }
    // A direction of the viewer's frame (x right, y up, z towards the viewer) in the box's coordinates.
    Vec3 FromView(const Vec3& v) const {
        // The three view vectors weighted by the components of v, so (0, 0, 1) gives the direction
        // to the viewer itself.
        return Vec3{m_right.x * v.x + m_up.x * v.y + m_toViewer.x * v.z,
                    m_right.y * v.x + m_up.y * v.y + m_toViewer.y * v.z,
                    m_right.z * v.x + m_up.z * v.y + m_toViewer.z * v.z};
    }
    // Where a normalised coordinate lies within its axis, 0 to 1.
    static double Fraction(double normalized) { return std::clamp((normalized + 1) / 2, 0.0, 1.0); }

private:
    double m_center[3] = {};
    double m_half[3] = {};
    Vec3 m_right, m_up, m_toViewer;
    double m_scale = 1, m_offsetX = 0, m_offsetY = 0;
};

// One thing to draw at its depth: a face (filled, perhaps outlined), a line, a marker or a text.
struct ScenePrimitive {
    enum Kind { FACE, LINE, MARKER, TEXT };
    Kind kind = LINE;
    double depth = 0;
    // How many entries of xs and ys are in use: 3 or 4 for a face, 2 for a line, 1 for a marker or
    // a text.
    int count = 0;
    // Kernel coordinates, not rounded until the driver call. There is room for four corners, so
    // AddFace must split larger faces.
    std::array<double, 4> xs{}, ys{};
    uint32_t fill = 0;
    bool filled = false;
    bool outlined = false;
    // The style word of the line, the outline or the marker; texts and faces without an outline do
    // not use it.
    unsigned style = 0;
    // Points into the geometry item, which keeps ownership; only a TEXT primitive sets it.
    const std::string* text = nullptr;
};

class CSceneBuilder {
public:
    CSceneBuilder(const CSceneProjection& projection, const PlotDrawOptions& options)
        : m_projection(projection), m_options(options) {
        for (const PlotLight& light : options.lights) {
            // Phi is measured from the direction to the viewer and theta around it from the right:
            // phi 0 shines from the viewer, phi 90 with theta 0 from the right. Turning the
            // direction into box coordinates once here lets FaceColor compare it with the face
            // normals directly.
            const double phi = Radians(light.phi), theta = Radians(light.theta);
            // The lights are fixed to the viewer.
            m_lights.push_back({projection.FromView(Vec3{std::sin(phi) * std::cos(theta),
                                                         std::sin(phi) * std::sin(theta), std::cos(phi)}),
                                light});
        }
    }

    void AddItem(const GeometryItem& item) {
        const PlotItemDrawOptions& options = m_options.ItemOptions(item.item);
        const unsigned lineStyle = CPlotDriverCalls::StyleWord(options.thickness, options.lineStyle, options.color);
        switch (item.kind) {
        case GeometryKind::Mesh:
            AddMesh(item, options);
            return;
        case GeometryKind::Polygon:
            AddFace(item.points, options, lineStyle);
            return;
        case GeometryKind::Curve:
            if (options.style == PlotItemDrawOptions::STYLE_POINT) {
                AddMarkers(item.points, options);
                return;
            }
            // Each point is joined to the one before it, unlike the separate pairs of Segments
            // below.
            for (size_t k = 1; k < item.points.size(); ++k)
                AddLine(item.points[k - 1], item.points[k], lineStyle);
            return;
        case GeometryKind::Segments:
            for (size_t k = 1; k < item.points.size(); k += 2)
                AddLine(item.points[k - 1], item.points[k], lineStyle);
            return;
        case GeometryKind::Points:
            AddMarkers(item.points, options);
            return;
        case GeometryKind::Text:
            // An empty item or an anchor that is not finite adds nothing; the depth of the text is
            // that of its anchor.
            if (!item.points.empty() && Finite(item.points.front())) {
                const Vec3 n = m_projection.Normalized(item.points.front());
                ScenePrimitive text;
                text.kind = ScenePrimitive::TEXT;
                text.depth = m_projection.Depth(n);
                text.count = 1;
                text.xs[0] = m_projection.ScreenX(n);
                text.ys[0] = m_projection.ScreenY(n);
                // The address of the item's own string is kept, so AddItem must be given the
                // stored item and not a temporary copy.
                text.text = &item.text;
                m_primitives.push_back(text);
            }
            return;
        }
    }

    void Draw(const CPlotDriverCalls& calls) {
        // Ascending depth is far to near. The stable sort keeps primitives of equal depth in the
        // order they were added, so the later one ends on top. The comparison needs depths that
        // are numbers, so points that are not finite have to be dropped before this.
        std::stable_sort(m_primitives.begin(), m_primitives.end(),
                         [](const ScenePrimitive& a, const ScenePrimitive& b) { return a.depth < b.depth; });
        std::vector<int> xs, ys;
        for (const ScenePrimitive& p : m_primitives) {
            switch (p.kind) {
            case ScenePrimitive::FACE:
                if (p.filled) {
                    // The buffers are reused from face to face, and their size must match exactly
                    // because Polygon passes it on as the number of corners.
                    xs.resize(static_cast<size_t>(p.count));
                    ys.resize(static_cast<size_t>(p.count));
                    for (int k = 0; k < p.count; ++k) {
                        xs[k] = CPlotDriverCalls::Nint(p.xs[k]);
                        ys[k] = CPlotDriverCalls::Nint(p.ys[k]);
                    }
                    calls.Polygon(xs, ys, p.fill);
                }
                // The outline follows its own fill, which would otherwise cover it, and comes
                // before the next primitive, so that nearer faces can hide it. The remainder
                // closes the ring: with 4 corners, the last edge runs from 3 back to 0.
                if (p.outlined)
                    for (int k = 0; k < p.count; ++k)
                        calls.Line(p.xs[k], p.ys[k], p.xs[(k + 1) % p.count], p.ys[(k + 1) % p.count], p.style);
                break;
            case ScenePrimitive::LINE:
                calls.Line(p.xs[0], p.ys[0], p.xs[1], p.ys[1], p.style);
                break;
            case ScenePrimitive::MARKER:
                calls.Marker(p.xs[0], p.ys[0], p.style);
                break;
            case ScenePrimitive::TEXT:
                calls.Text(p.xs[0], p.ys[0], *p.text, 0);
                break;
            }
        }
    }

private:
    struct Light {
        // A unit vector in the box's coordinates, so FaceColor need divide only by the length of
        // the normal.
        Vec3 direction;
        PlotLight color;
    };

    static bool Finite(const PlotPoint3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

    // The colour of a face at the normalised point by the item's shading, lit when the command has lights.
    uint32_t FaceColor(const PlotItemDrawOptions& options, const Vec3& at, const Vec3& normal) const {
        const double tx = CSceneProjection::Fraction(at.x), ty = CSceneProjection::Fraction(at.y),
                     tz = CSceneProjection::Fraction(at.z);
        uint32_t base = 0;
        switch (options.shading) {
        case PlotItemDrawOptions::SHADING_XYZ:
            // Each channel runs from 0.15 to 1, so the low corner of the box is dark but not
            // black; the middle of an axis gives 0.15 + 0.85 * 0.5 = 0.575.
            base = PlotRgb(0.15 + 0.85 * tx, 0.15 + 0.85 * ty, 0.15 + 0.85 * tz);
            break;
        case PlotItemDrawOptions::SHADING_XY:
            base = PlotRgb(0.15 + 0.85 * tx, 0.15 + 0.85 * ty, 0.5);
            break;
        case PlotItemDrawOptions::SHADING_Z:
            base = Hue(tz);
            break;
        case PlotItemDrawOptions::SHADING_Z_GREY:
            base = PlotRgb(0.2 + 0.75 * tz, 0.2 + 0.75 * tz, 0.2 + 0.75 * tz);
            break;
        case PlotItemDrawOptions::SHADING_COLOR:
            base = options.shadingColor;
            break;
        }
        // Without lights the shading colour is used as it is, and the ambient light has no effect.
        if (m_lights.empty())
            return base;
        const double length = std::sqrt(DotProduct(normal, normal));
        // The ambient light is the starting amount and each light adds its share by the angle to
        // the face. A face with no area has a normal of length 0 and keeps the ambient light
        // alone, which avoids dividing by zero.
        double light[3] = {m_options.ambient[0], m_options.ambient[1], m_options.ambient[2]};
        if (length > 0)
            for (const Light& l : m_lights) {
                // Both sides of a surface are lit.
                const double cosine = std::fabs(DotProduct(normal, l.direction)) / length;
                light[0] += l.color.red * cosine;
                light[1] += l.color.green * cosine;
                light[2] += l.color.blue * cosine;
            }
        // Each channel is multiplied by the light of its colour: a byte of 204 is 0.8, and light
        // of 0.5 makes it 0.4. Several lights can add up to more than 1; PlotRgb clamps the
        // result.
        return PlotRgb(((base >> 16) & 0xff) / 255.0 * light[0], ((base >> 8) & 0xff) / 255.0 * light[1],
                       (base & 0xff) / 255.0 * light[2]);
    }

    void AddFace(const std::vector<PlotPoint3>& corners, const PlotItemDrawOptions& options, unsigned lineStyle) {
        if (corners.size() < 3)
            return;
        std::vector<Vec3> n;
        for (const PlotPoint3& corner : corners) {
            // One corner that is not finite drops the whole face, which leaves a hole in a mesh
            // while its other faces remain.
            if (!Finite(corner))
                return;
            n.push_back(m_projection.Normalized(corner));
        }
        // Up to four corners stay one primitive. Five become the triangles 0-1-2, 0-2-3 and 0-3-4,
        // each sorted, coloured and outlined by itself.
        if (n.size() <= 4) {
            // For a triangle the fourth place stays zero; the count of 3 keeps it from being read.
            std::array<Vec3, 4> face{};
            std::copy(n.begin(), n.end(), face.begin());
            AddFacePrimitive(face, static_cast<int>(n.size()), options, lineStyle);
            return;
        }
        // A face of more corners is a fan of triangles around its first.
        for (size_t k = 1; k + 1 < n.size(); ++k)
            AddFacePrimitive({n[0], n[k], n[k + 1], n[k + 1]}, 3, options, lineStyle);
    }

    void AddFacePrimitive(const std::array<Vec3, 4>& face, int count, const PlotItemDrawOptions& options,
                          unsigned lineStyle) {
        ScenePrimitive p;
        p.kind = ScenePrimitive::FACE;
        p.count = count;
        Vec3 center;
        for (int k = 0; k < count; ++k) {
            p.xs[k] = m_projection.ScreenX(face[k]);
            p.ys[k] = m_projection.ScreenY(face[k]);
            // The face is sorted by the mean depth of its corners: 0.2, 0.4, 0.6 and 0.8 give 0.5.
            // Its colour is taken at the mean position in the same way.
            p.depth += m_projection.Depth(face[k]) / count;
            center = Vec3{center.x + face[k].x / count, center.y + face[k].y / count, center.z + face[k].z / count};
        }
        // For four corners this is the cross product of the two diagonals, which gives a usable
        // normal even when the corners are not in one plane. For three it is the product of two
        // sides. The sign depends on the order of the corners and does not matter, since FaceColor
        // takes the absolute cosine.
        const Vec3 normal = CrossProduct(
            Vec3{face[2].x - face[0].x, face[2].y - face[0].y, face[2].z - face[0].z},
            Vec3{face[count - 1].x - face[1].x, face[count - 1].y - face[1].y, face[count - 1].z - face[1].z});
        switch (options.style) {
        case PlotItemDrawOptions::STYLE_WIREFRAME:
        case PlotItemDrawOptions::STYLE_LINE:
            // Nothing is filled, so the lines of farther faces show through. The outline has the
            // item's own colour, thickness and dash instead of the black grid of the filled
            // styles.
            p.outlined = true;
            p.style = lineStyle;
            break;
        case PlotItemDrawOptions::STYLE_HIDDEN:
            p.filled = p.outlined = true;
            p.fill = kHiddenFaceColor;
            p.style = CPlotDriverCalls::StyleWord(1, 0, kMeshColor);
            break;
        case PlotItemDrawOptions::STYLE_PATCH_NO_GRID:
            p.filled = true;
            p.fill = FaceColor(options, center, normal);
            break;
        // The default style and the patch style are drawn filled with a grid. The point style gets
        // here only for a polygon item, because AddMesh turns it into markers before making faces.
        default:
            p.filled = p.outlined = true;
            p.fill = FaceColor(options, center, normal);
            p.style = CPlotDriverCalls::StyleWord(1, 0, kMeshColor);
            break;
        }
        m_primitives.push_back(p);
    }

    void AddMesh(const GeometryItem& item, const PlotItemDrawOptions& options) {
        // The indexing below needs exactly rows times columns points; a mesh of another size adds
        // nothing.
        if (item.rows < 1 || item.cols < 1 || item.points.size() != size_t(item.rows) * size_t(item.cols))
            return;
        if (options.style == PlotItemDrawOptions::STYLE_POINT) {
            AddMarkers(item.points, options);
            return;
        }
        const unsigned lineStyle = CPlotDriverCalls::StyleWord(options.thickness, options.lineStyle, options.color);
        const auto at = [&item](int r, int c) -> const PlotPoint3& { return item.points[size_t(r) * item.cols + c]; };
        // A mesh of one row or column is a curve.
        if (item.rows == 1 || item.cols == 1) {
            for (size_t k = 1; k < item.points.size(); ++k)
                AddLine(item.points[k - 1], item.points[k], lineStyle);
            return;
        }
        // One face for each cell between neighbouring rows and columns: 3 rows of 4 points give 2
        // * 3 = 6 faces. The corners are passed going round the cell, so that the outline does not
        // cross itself.
        for (int r = 0; r + 1 < item.rows; ++r)
            for (int c = 0; c + 1 < item.cols; ++c)
                AddFace({at(r, c), at(r, c + 1), at(r + 1, c + 1), at(r + 1, c)}, options, lineStyle);
    }

    void AddLine(const PlotPoint3& a, const PlotPoint3& b, unsigned style) {
        // Only this segment is dropped, so a curve breaks at a point that is not finite and goes
        // on after it.
        if (!Finite(a) || !Finite(b))
            return;
        const Vec3 na = m_projection.Normalized(a), nb = m_projection.Normalized(b);
        ScenePrimitive p;
        p.kind = ScenePrimitive::LINE;
        p.count = 2;
        p.xs = {m_projection.ScreenX(na), m_projection.ScreenX(nb)};
        p.ys = {m_projection.ScreenY(na), m_projection.ScreenY(nb)};
        // The depth of the middle stands for the whole line, so a long line is either under or
        // over a face as a whole.
        p.depth = (m_projection.Depth(na) + m_projection.Depth(nb)) / 2;
        p.style = style;
        m_primitives.push_back(p);
    }

    void AddMarkers(const std::vector<PlotPoint3>& points, const PlotItemDrawOptions& options) {
        for (const PlotPoint3& point : points) {
            // Only the bad point is skipped, unlike AddFace, where one bad corner drops the face.
            if (!Finite(point))
                continue;
            const Vec3 n = m_projection.Normalized(point);
            ScenePrimitive p;
            p.kind = ScenePrimitive::MARKER;
            p.count = 1;
            p.xs[0] = m_projection.ScreenX(n);
            p.ys[0] = m_projection.ScreenY(n);
            // Each marker has its own depth, so nearer faces can hide some markers of an item and
            // leave others.
            p.depth = m_projection.Depth(n);
            p.style = CPlotDriverCalls::StyleWord(options.symbol, 0, options.color);
            m_primitives.push_back(p);
        }
    }

    const CSceneProjection& m_projection;
    const PlotDrawOptions& m_options;
    std::vector<Light> m_lights;
    // Filled by AddItem in the order of the items; Draw sorts it in place and does not empty it.
    std::vector<ScenePrimitive> m_primitives;
};

// The axes the command asks for: the box's twelve edges (boxed), its three edges at the low corner (frame) or three
// axes through the origin (normal), each with the labels of its ends and its name.
void DrawSceneAxes(const CPlotDriverCalls& calls, const CSceneProjection& projection, const PlotRenderFrame& frame,
                   const PlotDrawOptions& options) {
    // The default means no axes in a 3D plot, while DrawAxes treats it as normal axes in 2D.
    if (options.axes == PlotDrawOptions::AXES_DEFAULT || options.axes == PlotDrawOptions::AXES_NONE)
        return;
    const unsigned style = CPlotDriverCalls::StyleWord(1, 0, kMeshColor);
    const auto line = [&](const Vec3& a, const Vec3& b) {
        calls.Line(projection.ScreenX(a), projection.ScreenY(a), projection.ScreenX(b), projection.ScreenY(b), style);
    };
    // Through the origin for normal axes; else x and y along the bottom edges that meet nearest the viewer, z up the
    // bottom corner furthest left, so that the faces hide none of them.
    Vec3 origin{-1, -1, -1};
    Vec3 zOrigin = origin;
    if (options.axes == PlotDrawOptions::AXES_NORMAL) {
        for (int k = 0; k < 3; ++k) {
            const double low = frame.ranges[2 * k], high = frame.ranges[2 * k + 1];
            // Where zero lies between -1 and 1: a range of -2 to 6 has centre 2 and half-width 4,
            // so zero is at -0.5. An axis whose range leaves zero out uses its low end, -1.
            const double zero = low <= 0 && high >= 0 ? (0 - (low + high) / 2) / ((high - low) / 2) : -1;
            (k == 0 ? origin.x : k == 1 ? origin.y : origin.z) = zero;
        }
        zOrigin = origin;
    } else {
        // With theta and phi at 45 the nearest bottom corner is (1, 1, -1) and the one furthest
        // left is (1, -1, -1). The comparisons are strict, so on a tie the corner found first
        // stays.
        for (const double x : {-1.0, 1.0})
            for (const double y : {-1.0, 1.0}) {
                const Vec3 corner{x, y, -1};
                if (projection.Depth(corner) > projection.Depth(origin))
                    origin = corner;
                if (projection.ScreenX(corner) < projection.ScreenX(zOrigin))
                    zOrigin = corner;
            }
    }
    for (int k = 0; k < 3; ++k) {
        // The axis keeps the other two coordinates of its corner and runs from -1 to 1 in its own.
        Vec3 start = k == 2 ? zOrigin : origin;
        Vec3 end = start;
        (k == 0 ? start.x : k == 1 ? start.y : start.z) = -1;
        (k == 0 ? end.x : k == 1 ? end.y : end.z) = 1;
        line(start, end);
        // Only the two ends are labelled, with the values of the frame's range; the tick counts of
        // the options are not used here.
        const std::vector<double> ends = {frame.ranges[2 * k], frame.ranges[2 * k + 1]};
        const int flags = k == 2 ? MAPLE_TEXT_RIGHT : MAPLE_TEXT_TOP;
        calls.Text(projection.ScreenX(start), projection.ScreenY(start), PlotTickLabel(ends[0], ends), flags);
        calls.Text(projection.ScreenX(end), projection.ScreenY(end), PlotTickLabel(ends[1], ends), flags);
        // The name of the axis goes at its middle, away from the labels of the two ends.
        if (!options.labels[k].empty()) {
            const Vec3 middle{(start.x + end.x) / 2, (start.y + end.y) / 2, (start.z + end.z) / 2};
            calls.Text(projection.ScreenX(middle), projection.ScreenY(middle), options.labels[k], flags);
        }
    }
    if (options.axes != PlotDrawOptions::AXES_BOXED)
        return;
    // Edges 0 to 3 run along x, 4 to 7 along y and 8 to 11 along z; the two low bits choose the
    // side on the other two axes. Edge 6 is along y with u = -1 and v = 1, from (-1, -1, 1) to
    // (-1, 1, 1). Three of the twelve repeat edges already drawn above, in the same style.
    for (int edge = 0; edge < 12; ++edge) {
        const int axis = edge / 4;
        const double u = edge & 1 ? 1 : -1, v = edge & 2 ? 1 : -1;
        Vec3 a = axis == 0 ? Vec3{-1, u, v} : axis == 1 ? Vec3{u, -1, v} : Vec3{u, v, -1};
        Vec3 b = a;
        (axis == 0 ? b.x : axis == 1 ? b.y : b.z) = 1;
        line(a, b);
    }
}

} // namespace

void RenderPlotScene(const CPlotDriverCalls& calls, const PlotRenderFrame& frame, const PlotGeometry& geometry,
                     const PlotDrawOptions& options) {
    // The projection must exist before the builder, which refers to it and uses it at once for the
    // lights.
    const CSceneProjection projection(frame, options);
    CSceneBuilder scene(projection, options);
    for (const GeometryItem& item : geometry.items)
        scene.AddItem(item);
    // Drawing waits until the last item is added, because faces of different items must be sorted
    // together.
    scene.Draw(calls);
    DrawSceneAxes(calls, projection, frame, options);
}
