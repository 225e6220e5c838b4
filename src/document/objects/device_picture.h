#pragma once

#include <cstddef>
#include <cstdint>

// A picture read by one of the platform's picture filters: its natural extent and resolution, and the decoded
// pixels it holds between draws. Only the output device of the platform that made it draws it.
class CDevicePicture {
public:
    CDevicePicture() = default;
    CDevicePicture(const CDevicePicture&) = delete;
    CDevicePicture& operator=(const CDevicePicture&) = delete;
    virtual ~CDevicePicture() = default;

    // The extent in the picture's own units; 0 by 0 for a drawing that gives none.
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    virtual int32_t GetUnitsPerInch() const = 0;
    // A drawing is drawn as vectors at any size; a raster picture is decoded at the size it is drawn.
    virtual bool IsVector() const = 0;
    // The bytes of the decoded pixels held for the next draw; 0 when none are held.
    virtual size_t GetHeldBytes() const = 0;
    // Lets go of the decoded pixels: the next draw decodes again.
    virtual void ReleaseHeld() = 0;
    // The failure code of pixels found damaged when decoded after the picture was read; 0 while none were.
    virtual int GetFailureCode() const { return 0; }
};
