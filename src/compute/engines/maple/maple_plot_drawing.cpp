// The Maple engine's drawing of the kernel's plots: the plot table's entries hold where a plot is drawn, the kernel
// draws it through the plot driver, and a point of the plot frame is turned back into plot coordinates.
#include "compute/engines/engine_connection.h"
#include "compute/engines/maple/maple_engine.h"
#include "compute/engines/maple/maple_plot_driver.h"
#include "compute/engines/maple/maple_plot_entry.h"
#include "compute/engines/plot_texts.h"
#include "foundation/fixed_point.h"
#include "foundation/modal_phase.h"
#include "foundation/plot_canvas.h"
#include "plots/plot_record.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kFullZoom = 100;
constexpr double kInsetUnit = 65536.0;
// Flat ranges are widened by this much each way so that the axis has a length.
constexpr double kFlatRangeWidening = 5e-16;

// A bound of the record's view range on the scale the plot is drawn in (its logarithm on a logarithmic axis, as the
// kernel reports the drawn ranges); `drawn` (the bound of the axis as the kernel drew it) when the view range is not
// set.
double ViewBound(const CPlotRecord& record, int axis, bool high, double drawn) {
    const bool inLog = record.IsLogViewAxis(axis);
    const CCharString text =
        high ? record.GetRangeHighText(axis, 0, 16, inLog) : record.GetRangeLowText(axis, 0, 16, inLog);
    return text.IsEmpty() ? drawn : std::strtod(text.GetString(), nullptr);
}

} // namespace

void CMapleEngine::SetPlotRect(int index, int left, int top, int right, int bottom) {
    MaplePlotEntry* entry = m_plots.At(index);
    if (entry == nullptr)
        return;
    entry->left = left;
    entry->top = top;
    entry->width = static_cast<int16_t>(right - left);
    entry->height = static_cast<int16_t>(bottom - top);
}

void CMapleEngine::SetPlotWindow(int index, const void* view) {
    if (MaplePlotEntry* entry = m_plots.At(index))
        entry->window = view;
}

void CMapleEngine::DrawPlot(const CPlotDrawRecord& request, CPlotRecord& record, CDocObject* /*frame*/,
                            const void* /*view*/) {
    if (m_kernelFailed)
        return;
    const CModalPhase modal(GetConnection().GetAppServices());
    const int index = record.GetEngineHandle();
    if ((request.flags & CPlotDrawRecord::FLAG_PICTURE) && request.target && request.attribute && m_plots.At(index)) {
        int32_t width = request.width;
        int32_t height = request.height;
        if (request.zoom != kFullZoom && request.zoom > 0) {
            width = FixMulDiv(width, kFullZoom, request.zoom);
            height = FixMulDiv(height, kFullZoom, request.zoom);
        }
        SetPlotRect(index, request.secondX, request.secondY, request.secondX + width, request.secondY + height);
        RenderPlotToDC(index, request.target, request.attribute);
        SetPlotRect(index, request.left, request.top, request.left + request.width, request.top + request.height);
    }
}

void CMapleEngine::RenderPlotToDC(int index, CPlotCanvas* target, CPlotCanvas* attribute) {
    MaplePlotEntry* entry = m_plots.At(index);
    if (entry == nullptr || target == nullptr || attribute == nullptr || m_kernelFailed || !m_binding.plotRender)
        return;
    CPlotCanvas* const keptAttribute = entry->attribute;
    CPlotCanvas* const keptOutput = entry->output;
    CPlotCanvas* const keptSecond = entry->secondOutput;
    entry->output = entry->secondOutput = target;
    entry->attribute = attribute;
    // The drawing starts with the thinnest black pen and a black brush.
    entry->penWidth = 0;
    entry->penColor = 0;
    entry->brushColor = 0;
    target->SetPen(0, 0);
    target->SetBrush(0);
    entry->getFont = m_binding.plotGetFont;
    const MaplePlotDriver& driver = MaplePlotDriverTable();
    const char* error = m_binding.plotRender(entry->kernelPlot, const_cast<MaplePlotDriver*>(&driver), entry);
    if (error != nullptr)
        GetConnection().ReportEngineError(CCharString(error));
    entry->penWidth = -1;
    entry->brushColor = -1;
    entry->attribute = keptAttribute;
    entry->output = keptOutput;
    entry->secondOutput = keptSecond;
}

int CMapleEngine::PlotViewRanges(CPlotRecord& record, CCharString& ranges) {
    MaplePlotEntry* entry = m_plots.At(record.GetEngineHandle());
    if (entry == nullptr || m_kernelFailed || !m_binding.plotGetAxisRanges)
        return -1;
    double bounds[6] = {};
    m_binding.plotGetAxisRanges(entry->kernelPlot, bounds);
    for (int axis = 0; axis < 3; ++axis) {
        if (bounds[2 * axis] == bounds[2 * axis + 1])
            bounds[2 * axis] -= kFlatRangeWidening;
        bounds[2 * axis + 1] += kFlatRangeWidening;
    }
    ranges = PlotRangesText(bounds).c_str();
    return 1;
}

int CMapleEngine::PlotPointQuery(CPlotRecord& record, int x, int y, int width, int height, CCharString* out,
                                 int polar) {
    MaplePlotEntry* entry = m_plots.At(record.GetEngineHandle());
    if (entry == nullptr)
        return -1;
    // A frame without area has no point of the plot: its scale would divide by zero.
    if (width <= 0 || height <= 0) {
        if (out)
            out->Empty();
        return -1;
    }
    const std::array<int32_t, 4> fixedInsets = record.GetPlotAreaInsets(GetConnection().GetEngineId());
    double insets[4];
    for (int k = 0; k < 4; ++k)
        insets[k] = fixedInsets[k] / kInsetUnit;
    if (x < 0 || x > width || y < 0 || y > height) {
        if (out)
            out->Empty();
        return 0;
    }
    const int type = record.GetPlotType();
    // An axis without a view range shows what the plot spans.
    double drawn[6] = {};
    if (!m_kernelFailed && m_binding.plotGetAxisRanges)
        m_binding.plotGetAxisRanges(entry->kernelPlot, drawn);
    double xl = ViewBound(record, CPlotRecord::AXIS_VIEW_X, false, drawn[0]);
    double xh = ViewBound(record, CPlotRecord::AXIS_VIEW_X, true, drawn[1]);
    double yl = ViewBound(record, CPlotRecord::AXIS_VIEW_X + 1, false, drawn[2]);
    double yh = ViewBound(record, CPlotRecord::AXIS_VIEW_X + 1, true, drawn[3]);
    if (record.GetConstrained()) {
        const double dx = xh - xl;
        const double dy = yh - yl;
        if (height * dx >= width * dy) {
            const double e = height * dx / width - dy;
            yl -= e / 2;
            yh += e / 2;
        } else {
            const double e = width * dy / height - dx;
            xl -= e / 2;
            xh += e / 2;
        }
    }
    double px = xl + (xh - xl) * (x - width * insets[0]) / (width * (1 - insets[2] - insets[0]));
    double py = yl + (yh - yl) * (y - height * insets[3]) / (height * (1 - insets[1] - insets[3]));
    SetPlotPointText(px, py, type, polar, out);
    return 0;
}
