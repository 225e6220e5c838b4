#pragma once

#include "foundation/char_string.h"

// What a plotted item draws; the names are those exchanged with the plot viewer.
enum PLOT_OBJECT_KIND : int {
    PO_NULL_OBJECT = 0,
    PO_EXPLICIT_LIST = 1,
    PO_FUNCTION_GRAPH = 2,
    PO_FUNCTION_IMAGE = 3,
    PO_COMPLEX_IMAGE = 4,
    PO_EQUALITY = 5,
    PO_INEQUALITY = 6,
    PO_CROSS_SECTION = 7,
    PO_CURVI_LINEAR = 8,
    PO_VECTOR_FIELD = 9,
    PO_STEPPED = 10,
    // The answer for names of no kind; it has no name itself.
    PO_UNKNOWN_OBJECT = 11,
};

// What an item draws; the plot record fixes it per plot type.
struct PlotObjectStyle {
    int kind = PO_NULL_OBJECT;
    int dimension = 2;      // of the image: 2 or 3
    int parameterCount = 1; // 1-3
    int tubeCount = 1;      // 2 for tube plots
    int gradient = 0;
    int complex = 0;

    friend bool operator==(const PlotObjectStyle&, const PlotObjectStyle&) = default;
};

// The kind of an exact (case-sensitive) name; PO_UNKNOWN_OBJECT for any other.
int PlotObjectKindFromName(const char* name);
// The name of a kind; empty for PO_UNKNOWN_OBJECT and any number that is no kind.
CCharString PlotObjectKindName(int kind);

// How an attribute concerns items of a style: 0 never (it is removed from such items), 1 or 2 it applies.
int PlotAttributeRelevance(const PlotObjectStyle& style, int id);
// The attribute that holds an item's colour: curveColor for plane images, else surfaceColor.
int ItemColorAttribute(const PlotObjectStyle& style);
// The attribute that holds how an item is drawn: curveStyle for curves, surfaceStyle for surfaces.
int ItemStyleAttribute(const PlotObjectStyle& style);
