#pragma once

#include "foundation/fix_geometry.h"

#include <string>

class CDocObject;
class CDocumentHost;
class CPlotRecord;
class QPainter;

// Writes the plot that the computation session made of a plot frame's record into a PDF page of the area's size
// (view units, y up): the frame's snapshot, shown where no engine draws and set by TeX. The file is replaced only
// when the new one is complete. Whether the file was written.
bool WritePlotSnapshot(const void* view, const FixRect& area, CPlotRecord& record, CDocObject* frame,
                       CDocumentHost* host, const std::string& path);

// The plot that the computation session made of the frame's record, drawn on the painter over a surface of the size
// in its device pixels; false when there is none to draw (no engine running, the plot not made or to be made again).
bool DrawMadePlot(const void* view, QPainter& painter, int width, int height, CPlotRecord& record, CDocObject* frame,
                  CDocumentHost* host);
