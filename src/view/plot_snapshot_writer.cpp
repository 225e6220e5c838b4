#include "view/plot_snapshot_writer.h"

#include "app/program_session.h"
#include "foundation/cas_session.h"
#include "foundation/plot_draw_record.h"
#include "graphics/pictures/graphics_manager.h"
#include "platform/plot_canvas/qt_plot_canvas.h"
#include "plots/plot_record.h"
#include "storage/document_host.h"

#include <QFile>
#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>

namespace {

// Points per logical unit of the view: 16 units to the point.
constexpr double kPointsPerUnit = 72.0 / static_cast<int>(CGraphicsManager::VIEW_UNITS_PER_INCH);
// The page's resolution: the view's at 100 per cent, so that the engine's lines and text keep the weight they have on
// the screen (its pens are given in device pixels).
constexpr int kSnapshotDpi = 96;

} // namespace

bool DrawMadePlot(const void* view, QPainter& painter, int width, int height, CPlotRecord& record, CDocObject* frame,
                  CDocumentHost* host) {
    if (g_CasSession == nullptr || frame == nullptr || !g_CasSession->IsEngineRunning() ||
        record.GetState() != CPlotRecord::STATE_ENGINE_PLOT || record.GetMustRecompute() || width < 1 || height < 1)
        return false;
    CPlotDrawRecord drawing;
    drawing.width = width;
    drawing.height = height;
    drawing.flags = CPlotDrawRecord::FLAG_PICTURE;
    drawing.zoom = 100;
    CQtPlotCanvas canvas(painter);
    drawing.target = drawing.attribute = &canvas;
    drawing.host = host;
    g_CasSession->DrawPlot(drawing, record, frame, view);
    return true;
}

bool WritePlotSnapshot(const void* view, const FixRect& area, CPlotRecord& plot, CDocObject* frame, CDocumentHost* host,
                       const std::string& path) {
    const double width = (area.right - area.left) * kPointsPerUnit;
    const double height = (area.top - area.bottom) * kPointsPerUnit;
    if (g_CasSession == nullptr || frame == nullptr || !g_CasSession->IsEngineRunning() ||
        plot.GetState() != CPlotRecord::STATE_ENGINE_PLOT || plot.GetMustRecompute() || width < 1 || height < 1 ||
        path.empty())
        return false;
    // Written beside the snapshot and put in its place only when complete: a failed write keeps the one before.
    const QString part = QString::fromStdString(path + ".part");
    {
        QPdfWriter writer(part);
        writer.setResolution(kSnapshotDpi);
        writer.setPageSize(QPageSize(QSizeF(width, height), QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setCreator(QStringLiteral("tesvik"));
        QPainter painter;
        const bool begun = painter.begin(&writer);
        const bool drawn = begun && DrawMadePlot(view, painter, writer.width(), writer.height(), plot, frame, host);
        const bool ended = begun && painter.end();
        if (!drawn || !ended) {
            QFile::remove(part);
            return false;
        }
    }
    return std::rename(part.toStdString().c_str(), path.c_str()) == 0;
}
