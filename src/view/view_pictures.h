#pragma once

#include "document/objects/device_types.h"
#include "view/picture_sizing.h"
#include "view/view_picture.h"

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <memory>

class CCharString;
class CGeoSpace;
class CPictureDriver;
class CTesvikView;
class CViewRenderState;
class QPaintDevice;
struct FixRect;

// Pictures of the view's selection: its markup laid out by a picture driver with an editor set of its own and drawn
// through the view's drawing services into an SVG drawing or a bitmap, sized in 0.01 mm against the view's screen;
// and the pictures a copy of a lone picture or plot frame offers other programs.
class CViewPictures {
public:
    explicit CViewPictures(CTesvikView& view) : m_view(view) {}
    CViewPictures(const CViewPictures&) = delete;
    CViewPictures& operator=(const CViewPictures&) = delete;

    // The picture kind the clipboard takes: the vector drawing.
    static int GetPictureFormat();
    // The screen the view is on, as pictures are measured against it.
    PictureReference GetPictureReference() const;
    // A picture of `logical` units at `scale` units per point (16.16) and the zoom, in 0.01 mm on the view's screen.
    DeviceSize PictureSizeHimetric(DeviceSize logical, int32_t scale, int zoom) const;
    // Edit Copy as Picture (6494): the selection's drawing on the clipboard as "image/svg+xml" and "image/png";
    // nothing changes without a selection or a picture.
    void OnCopyPicture();
    // The selection (its markup, as the editor copies it) as a picture of the kind, written to the path when one is
    // given; null without a selection or when no picture could be made.
    std::unique_ptr<CViewPicture> CopySelectionAsPicture(int kind, const CCharString& path);
    // The markup laid out by a picture driver of its own and drawn as a picture of the kind: null, after message
    // 5052 (no bitmap, no scale left) or 5053 (the drawing cannot be made or written), when there is none; message
    // 5051 follows a picture made at a reduced resolution. A bitmap is the graphics manager's: without one, null.
    std::unique_ptr<CViewPicture> MakePicture(const CCharString& text, LayoutKey source, int kind,
                                              const CCharString& path);
    // After a copy to the clipboard of a selection that is one picture or plot frame: the picture joins what was
    // copied as "image/png", and as "image/svg+xml" too when it is a drawing (a plot's always is), for other
    // programs.
    void OfferCopiedPicture();
    // A plot frame's picture for other programs: the engine's drawing of its plot recorded as an SVG drawing whose
    // extent is the plot's size on the view whatever the zoom; empty when no engine holds the plot.
    QByteArray RecordPlotFramePicture(CGeoSpace& frame, LayoutKey key);

private:
    // MakePicture's work inside the busy bracket; the message to show afterwards goes to `message`.
    std::unique_ptr<CViewPicture> RenderPicture(const CCharString& text, LayoutKey source, int kind,
                                                const CCharString& path, unsigned& message);
    // Lays the picture driver's page out again with the display flags of printing, when the screen's differ.
    bool LayOutAsPrinted(CPictureDriver& driver);
    // Draws the laid-out page of the picture driver as an SVG drawing of the view box (in the device pixels of the
    // page's mapping, its top-left corner at the page's) stating the size in 0.01 mm; false when it cannot be made.
    bool DrawPictureSvg(CPictureDriver& driver, CViewRenderState& state, const FixRect& page, const QRect& viewBox,
                        DeviceSize himetric, QByteArray& svg);
    // Draws the laid-out page of the picture driver on the device, `pixels` large, its top-left corner at the page's.
    // A `reduction` below 1 draws it that much smaller.
    bool DrawPicturePage(CPictureDriver& driver, CViewRenderState& state, const FixRect& page, QPaintDevice& device,
                         QSize pixels, qreal reduction = 1.0);

    CTesvikView& m_view;
};
