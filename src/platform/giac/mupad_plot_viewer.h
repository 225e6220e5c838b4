#pragma once

#include "plot_draw_options.h"

#include "compute/engines/mupad/embedded_object.h"
#include "plots/plot_geometry.h"

#include <string>

// The program's viewer of the MuPAD server's plot files: it loads a file's geometry and drawing options and draws
// them as the Maple engine's kernel draws its plots, inside the MuPAD plot area insets. Its properties: member 1 the
// six ranges of the plot as drawn (before constrained scaling, logarithmic axes in their logarithms), 2 and 3 the
// width and height of the plot area last drawn, 4 that area's rectangle (x0, y0, x1, y1, y upwards).
class CGiacPlotViewer : public IEmbeddedObject {
public:
    // The size a plot has before it is drawn.
    static constexpr int32_t kNaturalWidth = 640;
    static constexpr int32_t kNaturalHeight = 480;

    bool LoadFile(const std::string& path) override;
    bool IsRunning() const override { return m_loaded; }
    bool Run() override { return m_loaded; }
    bool Draw(CPlotCanvas& target, CPlotCanvas& attribute, const CItemRect& rect) override;
    std::unique_ptr<CPlotPictureRecord> Picture(CPlotCanvas& measure) override;
    int32_t Invoke(COlePropertyRecord& record) override;

private:
    bool m_loaded = false;
    PlotGeometry m_geometry;
    PlotDrawOptions m_options;
    int32_t m_width = kNaturalWidth;
    int32_t m_height = kNaturalHeight;
};
