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
};
