#pragma once

#include "document/objects/cached_box.h"
#include "document/objects/dimension.h"

#include <cstdint>

// Three dimensions that give a box for a layout: width, height and depth.
class CDimensionBox {
public:
    // Each text read from its start; height and depth then take the width's unit word (their values unchanged).
    CDimensionBox(const CCharString& widthText, const CCharString& heightText, const CCharString& depthText);
    // One text of three lengths separated by commas ("1in,2in,0.5in"), each read from its start; a missing part
    // is 0pt. Height and depth then take the width's unit word.
    explicit CDimensionBox(const CCharString& text);
    // Three values in the unit (SetInUnit); a value too large for a dimension leaves that one 0pt.
    CDimensionBox(int32_t widthValue, int32_t heightValue, int32_t depthValue, uint32_t unitWord);
    CDimensionBox(const CDimensionBox&) = default;
    CDimensionBox& operator=(const CDimensionBox&) = default;
    virtual ~CDimensionBox() = default;

    // The box in device units (GetDeviceLength of each dimension).
    virtual CBox GetBox(CFormatState* state) const;

    CDimension width;
    CDimension height;
    CDimension depth;

private:
    void TakeWidthUnit();
};
