/*
 * Builds three dimensions from texts or numbers and measures them together as one box. The text
 * constructors end in TakeWidthUnit, so the width must be read before the other two can take over
 * its unit word.
 */
#include "document/objects/dimension_box.h"

CDimensionBox::CDimensionBox(const CCharString& widthText, const CCharString& heightText, const CCharString& depthText)
    : width(widthText, 0), height(heightText, 0), depth(depthText, 0) {
    TakeWidthUnit();
}

CDimensionBox::CDimensionBox(const CCharString& text) {
    const int firstComma = text.Find(',');
    // For "1in,2in,0.5in" the commas are at 3 and 7, so the height is the 3 characters from 4 and
    // the depth starts at 8. Without a second comma the height runs to the end of the text. A
    // missing part becomes an empty string, which the dimension constructor reads as 0pt.
    const int secondComma = firstComma < 0 ? -1 : text.Find(',', firstComma + 1);
    const CCharString widthText = firstComma < 0 ? text : text.Left(firstComma);
    const CCharString heightText =
        firstComma < 0 ? CCharString()
                       : text.Mid(firstComma + 1, (secondComma < 0 ? text.GetLength() : secondComma) - firstComma - 1);
    const CCharString depthText = secondComma < 0 ? CCharString() : text.Mid(secondComma + 1);
    width = CDimension(widthText, 0);
    height = CDimension(heightText, 0);
    depth = CDimension(depthText, 0);
    TakeWidthUnit();
}

CDimensionBox::CDimensionBox(int32_t widthValue, int32_t heightValue, int32_t depthValue, uint32_t unitWord) {
    width.SetInUnit(unitWord, widthValue);
    height.SetInUnit(unitWord, heightValue);
    depth.SetInUnit(unitWord, depthValue);
}

CBox CDimensionBox::GetBox(CFormatState* state) const {
    CBox box;
    box.height = height.GetDeviceLength(state);
    box.depth = depth.GetDeviceLength(state);
    box.width = width.GetDeviceLength(state);
    return box;
}

void CDimensionBox::TakeWidthUnit() {
    height.SetUnit(width.GetUnitWord());
    depth.SetUnit(width.GetUnitWord());
}
