#pragma once

#include <QByteArray>
#include <string>

class CDevicePicture;

// A picture file as other programs take it from the clipboard: PNG bytes (the file's own for a PNG file, else the
// read picture drawn at its size on white), and for a drawing SVG bytes too (the file's own for an SVG file, else
// the drawing recorded).
struct CClipboardPicture {
    QByteArray png;
    QByteArray svg;
};

// The picture of the file, read as `loaded`; empty PNG bytes when none could be made.
CClipboardPicture MakeClipboardPicture(const std::string& path, CDevicePicture* loaded);
// Adds the picture's forms to what the application's clipboard holds, which stays there; false without PNG bytes or
// without a clipboard.
bool OfferClipboardPicture(const CClipboardPicture& picture);

// The two above as the graphics manager asks for them (CGraphicsPlatform).
bool MakePictureForms(const std::string& path, CDevicePicture& loaded, std::string& png, std::string& svg);
bool OfferPictureForms(const std::string& png, const std::string& svg);
