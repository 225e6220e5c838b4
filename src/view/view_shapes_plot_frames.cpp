// Plot frames: the computation session makes their plots when the record asks for it and draws them on a canvas
// over the drawing's painter.
#include "app/program_session.h"
#include "app/view_shell.h"
#include "document/objects/doc_object.h"
#include "foundation/cas_session.h"
#include "foundation/plot_draw_record.h"
#include "graphics/frames/geo_space.h"
#include "graphics/store/view_picture_source.h"
#include "platform/plot_canvas/qt_plot_canvas.h"
#include "plots/plot_record.h"
#include "storage/doc_content.h"
#include "view/plot_snapshot_writer.h"
#include "view/tesvik_view.h"
#include "view/view_shape_drawing.h"
#include "view/view_shapes.h"
#include "view/view_text.h"

#include <QTimer>
#include <functional>
#include <string>
#include <utility>

namespace {

// The chosen engine is started once for the plots of a document opened without one running: after the drawing, so
// that its start and its messages never run inside a paint; the views are then drawn again with the plots.
void StartEngineForPlots(CTesvikView& view) {
    static bool posted = false;
    if (posted || view.GetShell() == nullptr)
        return;
    posted = true;
    QTimer::singleShot(0, &view, [&view] {
        if (CViewShell* shell = view.GetShell(); shell && shell->StartChosenEngine())
            view.GetPainter().InvalidateAll();
    });
}

// A plot frame's plot as the engine made it: drawn once on the view, and written into the frame's snapshot file.
class CPlotFramePictureSource : public CViewPictureSource {
public:
    CPlotFramePictureSource(std::function<void()> draw, CPlotRecord& plot, CDocObject* frame, CDocumentHost* host)
        : m_draw(std::move(draw)), m_plot(plot), m_frame(frame), m_host(host) {}
    std::string GetExtension() const override { return ".pdf"; }
    bool WritePicture(LayoutKey view, const FixRect& extent, const std::string& path) override {
        return WritePlotSnapshot(view, extent, m_plot, m_frame, m_host, path);
    }
    // On the area the view measured its pixels for, whichever extent is given.
    void DrawPicture(LayoutKey /*view*/, const FixRect& /*extent*/) override {
        if (!m_drawn)
            m_draw();
        m_drawn = true;
    }

private:
    std::function<void()> m_draw;
    CPlotRecord& m_plot;
    CDocObject* m_frame;
    CDocumentHost* m_host;
    bool m_drawn = false;
};

} // namespace

bool CViewShapes::DrawPlotFrame(LayoutKey key, const FixRect& area, CPlotRecord& plot, CDocObject* frame) {
    if (m_view.GetRenderState(key) == nullptr || frame == nullptr)
        return false;
    const DevicePoint top{area.left, area.top};
    const DevicePoint right{area.right, area.bottom};
    if (!m_view.GetText().IsSegmentVisible(key, top, right))
        return false;
    if (g_CasSession == nullptr || m_makingPlot)
        return true;
    if (!g_CasSession->IsEngineRunning()) {
        StartEngineForPlots(m_view);
        return true;
    }
    // The plot is made before the drawing takes the painter: the engine's wait lets other drawing run meanwhile.
    if (plot.GetMustRecompute() && plot.GetState() != CPlotRecord::STATE_UNPLOTTABLE) {
        CPlotDrawRecord making;
        making.host = m_view.GetDocumentEngine();
        m_makingPlot = true;
        g_CasSession->NewPlot(frame, making, plot, key);
        m_makingPlot = false;
    }
    CShapeScope scope(m_view, key);
    CViewDeviceContext* dc = scope.GetDC();
    QPainter* painter = dc ? dc->GetPainter() : nullptr;
    if (painter == nullptr)
        return false;
    const ViewRect pixels = dc->LPtoDP(ViewRect{top.x, top.y, right.x, right.y}).Normalized();

    // The area in the pixels of the painter's surface, which already show the zoom: the plot is drawn 1:1 on them.
    CPlotDrawRecord record;
    record.left = pixels.left;
    record.top = pixels.top;
    record.width = pixels.right - pixels.left;
    record.height = pixels.bottom - pixels.top;
    record.secondX = record.left;
    record.secondY = record.top;
    record.flags = CPlotDrawRecord::FLAG_PICTURE;
    record.zoom = 100;
    // One canvas over the drawing's painter stands in for both device contexts.
    CQtPlotCanvas canvas(*painter);
    record.target = record.attribute = &canvas;
    record.host = m_view.GetDocumentEngine();
    CPlotFramePictureSource source([&] { g_CasSession->DrawPlot(record, plot, frame, key); }, plot, frame,
                                   m_view.GetDocumentEngine());
    // The plot the engine made is kept as the frame's snapshot when the frame keeps one; the snapshot's rendering
    // draws it on the view too.
    auto* plotFrame = dynamic_cast<CGeoSpace*>(frame);
    if (plotFrame && plot.GetState() == CPlotRecord::STATE_ENGINE_PLOT && !plot.GetMustRecompute())
        plotFrame->RenderSnapshot(
            source, m_view.GetSource().content ? m_view.GetSource().content->GetGraphicsStore() : nullptr, key, area);
    source.DrawPicture(key, area);
    return true;
}
