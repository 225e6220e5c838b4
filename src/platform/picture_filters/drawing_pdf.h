#pragma once

#include <QByteArray>
#include <string>

// Writes an SVG drawing (the program's vector picture) as a one-page PDF of the extent, in hundredths of a
// millimetre, drawn as vectors through QPdfWriter; the file is replaced only by a complete one. Whether it was
// written.
bool WriteDrawingPdf(const QByteArray& svg, int widthHimetric, int heightHimetric, const std::string& path);
