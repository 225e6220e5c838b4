#pragma once

#include "foundation/char_string.h"
#include "plots/plot_color.h"

#include <array>

// Coordinate systems of plot points, numbered as the coordinateSystem attribute's choices.
enum PLOT_COORD_SYSTEM : int {
    PCOORD_CARTESIAN_2D = 0,
    PCOORD_POLAR = 1,
    PCOORD_POLAR_DEGREES = 2,
    PCOORD_PROC_2D = 3,
    PCOORD_CARTESIAN_3D = 4,
    PCOORD_CYLINDRICAL = 5,
    PCOORD_CYLINDRICAL_DEGREES = 6,
    PCOORD_SPHERICAL = 7,
    PCOORD_SPHERICAL_DEGREES = 8,
    PCOORD_PROC_3D = 9,
};

using PlotPoint = std::array<double, 3>;

// A coordinate system with the procedure that maps its points, when there is one. Its text is the system's name,
// followed by the procedure in brackets: "spherical[g]".
class CPlotCoordSystem {
public:
    CPlotCoordSystem() = default;
    CPlotCoordSystem(int index, const CCharString& procedure) : m_index(index), m_procedure(procedure) {}

    int GetIndex() const { return m_index; }
    const CCharString& GetProcedure() const { return m_procedure; }

    CCharString Format() const;
    // A name alone sets the index when it is a system's name and keeps the procedure; a name with a bracketed
    // procedure sets both, a name that is none counting as proc2d.
    void Parse(const CCharString& text);

    friend bool operator==(const CPlotCoordSystem&, const CPlotCoordSystem&) = default;

private:
    int m_index = PCOORD_CARTESIAN_2D;
    CCharString m_procedure; // empty: none
};

struct CPlotLight {
    int coordSystem = PCOORD_CARTESIAN_3D;
    PlotPoint position{};
    PlotPoint direction{};
    CPlotColor color;

    friend bool operator==(const CPlotLight&, const CPlotLight&) = default;
};

struct CPlotCamera {
    int coordSystem = PCOORD_CARTESIAN_3D;
    PlotPoint position{};
    PlotPoint focalPoint{};
    PlotPoint upVector{};

    friend bool operator==(const CPlotCamera&, const CPlotCamera&) = default;
};

// pi for n up to 0, e above.
double GetMathConstant(int n);
// Converts a point of the coordinate system to cartesian coordinates in place; false, the point unchanged, for a
// procedure's system or a number that is no system.
bool ToCartesian(int coordSystem, PlotPoint& point);
// The first point of a light or camera in cartesian coordinates.
PlotPoint GetPointInCartesian(const CPlotLight& light);
PlotPoint GetPointInCartesian(const CPlotCamera& camera);
