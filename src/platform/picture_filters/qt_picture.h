#pragma once

#include "document/objects/device_picture.h"

class QPainter;
class QRect;

// A picture read by one of the Qt filters, drawn by the view's output device on its painter.
class CQtPicture : public CDevicePicture {
public:
    // Draws the picture stretched over the target (pixels of the painter's device), clipped to it; false when
    // nothing could be drawn.
    virtual bool Paint(QPainter& painter, const QRect& target) = 0;
    // Draws as Paint does, for a view that must not wait: pixels not yet decoded are decoded on a worker and a
    // placeholder stands in for them until then (IsDecoding).
    virtual bool PaintReady(QPainter& painter, const QRect& target) { return Paint(painter, target); }
    // Whether a decoding for the last PaintReady is still under way.
    virtual bool IsDecoding() const { return false; }
};
