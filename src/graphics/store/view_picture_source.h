#pragma once

#include "document/objects/device_types.h"

#include <string>

struct FixRect;

// What renders a picture of a part of a view (a plot as the engine made it) for a document's graphics store: the
// store names and keeps the file, the object writes it.
class CViewPictureSource {
public:
    virtual ~CViewPictureSource() = default;
    // The extension of the files it writes, with its dot.
    virtual std::string GetExtension() const = 0;
    // Writes the picture of the extent (the view's units, y up) into the file, replacing it only once the new one is
    // complete; whether it was written.
    virtual bool WritePicture(LayoutKey view, const FixRect& extent, const std::string& path) = 0;
    // Draws the picture once into the extent on the view.
    virtual void DrawPicture(LayoutKey view, const FixRect& extent) = 0;
};
