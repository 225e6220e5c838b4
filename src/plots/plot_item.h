#pragma once

#include "foundation/char_string.h"
#include "plots/plot_attribute_map.h"
#include "plots/plot_object_kinds.h"

#include <array>
#include <memory>

class CObjectList;
class CTexParagraph;

// One plotted expression of a plot record: its variables, what it draws and its own attribute values, which win over
// the record's scene values. The record makes, owns and addresses its items (1-based; 0 is the scene).
class CPlotItem {
public:
    explicit CPlotItem(const PlotObjectStyle& style);
    // A copy whose lists are cloned with the context.
    CPlotItem(const CPlotItem& other, CTexParagraph* context);
    CPlotItem& operator=(const CPlotItem&) = delete;
    ~CPlotItem();

    // Owned lists; each may be null.
    std::unique_ptr<CObjectList> expression;
    std::unique_ptr<CObjectList> radius;
    std::array<std::unique_ptr<CObjectList>, 3> varDisplayNames;
    CPlotAttributeMap attributes;
    // Engine-syntax names of variables 1-3; empty: the record's default.
    std::array<CCharString, 3> varNames;
    PlotObjectStyle style;
    // Bits 0-2: the x, y, z ranges were set explicitly.
    int rangeSetBits = 0;
};
