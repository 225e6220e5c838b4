#pragma once

#include <QByteArray>
#include <string>

class CDevicePicture;

// A picture file as other programs take it from the clipboard: PNG bytes (the file's own for a PNG file, else the
// read picture drawn at its size on white), and for an SVG drawing its own bytes too.
struct CClipboardPicture {
    // The longest side of a picture drawn for other programs.
    static constexpr int MAX_SIDE = 8192;

    QByteArray png;
    QByteArray svg;
};

// The picture of the file, read as `loaded`; empty PNG bytes when none could be made.
CClipboardPicture MakeClipboardPicture(const std::string& path, CDevicePicture* loaded);
