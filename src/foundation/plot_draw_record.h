#pragma once

#include <cstdint>
#include <memory>

class CDocumentHost;
class CPlotCanvas;
struct CPlotPictureRecord;

// What a view hands the computation session to draw the plot of a plot frame: the plot's area in the canvas' device
// units (y downward), the point it is drawn at for a picture or for printing, the flags (bit 0x1: a picture is
// wanted), the zoom in per cent, the canvas the plot is drawn on and the one its text is measured on, the
// document, and where an engine that makes pictures of its plots hands out the picture (null: it plays the picture
// onto the canvas).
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
    CPlotCanvas* target = nullptr;
    CPlotCanvas* attribute = nullptr;
    CDocumentHost* host = nullptr;
    std::unique_ptr<CPlotPictureRecord>* picture = nullptr;
};
