/*
 * Turns coordinate systems to and from text and converts plot points to cartesian coordinates.
 * Format and Parse both take system names from the choices of one attribute. The light and camera
 * overloads share a helper over ToCartesian, which rewrites a point in place and answers false
 * where it has no formula.
 */
#include "plots/plot_coord_system.h"

#include "plots/plot_attribute_ids.h"
#include "plots/plot_choices.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// Works on a copy, so the light or camera keeps its point. A point ToCartesian can't convert comes
// back as it was.
PlotPoint InCartesian(int coordSystem, PlotPoint point) {
    if (coordSystem != PCOORD_CARTESIAN_3D)
        ToCartesian(coordSystem, point);
    return point;
}

} // namespace

CCharString CPlotCoordSystem::Format() const {
    CCharString text = PlotAttributeChoiceText(PA_COORDINATE_SYSTEM, m_index);
    if (!m_procedure.IsEmpty())
        text += "[" + m_procedure + "]";
    return text;
}

void CPlotCoordSystem::Parse(const CCharString& text) {
    const int bracket = text.Find('[');
    if (bracket < 0) {
        const int index = PlotAttributeChoiceIndex(PA_COORDINATE_SYSTEM, text.GetString());
        if (index >= 0)
            m_index = index;
        return;
    }
    CCharString name = text.Left(bracket);
    name.TrimRight();
    name.TrimLeft();
    const int index = PlotAttributeChoiceIndex(PA_COORDINATE_SYSTEM, name.GetString());
    m_index = index >= 0 ? index : PCOORD_PROC_2D;
    // The last closing bracket ends the procedure, so inner ones survive: "spherical[a[1]]" gives
    // "a[1]". Without a closing bracket the old procedure is emptied.
    const int close = text.ReverseFind(']');
    m_procedure = close > bracket ? text.Mid(bracket + 1, close - bracket - 1) : CCharString();
}

double GetMathConstant(int n) {
    return n <= 0 ? std::numbers::pi : std::numbers::e;
}

bool ToCartesian(int coordSystem, PlotPoint& point) {
    switch (coordSystem) {
    case PCOORD_CARTESIAN_2D:
    case PCOORD_CARTESIAN_3D:
        return true;
    case PCOORD_POLAR:
    case PCOORD_POLAR_DEGREES:
    case PCOORD_CYLINDRICAL:
    case PCOORD_CYLINDRICAL_DEGREES: {
        const bool degrees = coordSystem == PCOORD_POLAR_DEGREES || coordSystem == PCOORD_CYLINDRICAL_DEGREES;
        // The angle comes first, the radius second: 90 degrees and 2 give about (0, 2). The third
        // coordinate stays as the height.
        const double angle = degrees ? point[0] * kDegree : point[0];
        const double radius = point[1];
        point[0] = radius * std::cos(angle);
        point[1] = radius * std::sin(angle);
        return true;
    }
    case PCOORD_SPHERICAL:
    case PCOORD_SPHERICAL_DEGREES: {
        const double scale = coordSystem == PCOORD_SPHERICAL_DEGREES ? kDegree : 1.0;
        // Radius, angle from the z axis, then angle around it, copied first because their slots
        // are overwritten below.
        const double radius = point[0];
        const double polar = point[1] * scale;
        const double azimuth = point[2] * scale;
        point[0] = radius * std::sin(polar) * std::cos(azimuth);
        point[1] = radius * std::sin(polar) * std::sin(azimuth);
        point[2] = radius * std::cos(polar);
        return true;
    }
    default:
        return false;
    }
}

PlotPoint GetPointInCartesian(const CPlotLight& light) {
    return InCartesian(light.coordSystem, light.position);
}

PlotPoint GetPointInCartesian(const CPlotCamera& camera) {
    return InCartesian(camera.coordSystem, camera.position);
}
