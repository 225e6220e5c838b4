#pragma once

#include <cstdint>

class CDocumentHost;
// The painter of a view's image, carried through to the engine that draws plots; only the view and the engines'
// drawing know it as more than a pointer.
class QPainter;

// What a view hands the computation session to draw the plot of a plot frame: the plot's area in 0.01 mm on the
// painter's surface (y downward), a second point, the flags (bit 0x1: a picture is wanted), the zoom in per cent, the
// painter the plot is drawn into and the one its fonts are measured on, and the document.
struct CPlotDrawRecord {
    // A picture is wanted; the plot is drawn at once after it is made.
    enum : uint16_t { FLAG_PICTURE = 0x1, FLAG_DRAW_AT_ONCE = 0x2 };

    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t secondX = 0;
    int32_t secondY = 0;
    uint16_t flags = 0;
    int32_t zoom = 100;
    QPainter* target = nullptr;
    QPainter* attribute = nullptr;
    CDocumentHost* host = nullptr;
};
