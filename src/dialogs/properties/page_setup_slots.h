#pragma once

#include <string>

class CByteBuffer;
class CPageStyle;
class CPreamble;

// The preamble slots that carry a document's page setup, in the texts the document reads back (GetPageSetup).
enum : int { PAGE_SLOT_MARGINS = 34, PAGE_SLOT_NUMBERS = 40 };

// The slot of a page kind's headers and footers: 35 even, 36 odd, 37 first, 38 every (other) page.
int AreaSlotOfKind(int kind);
// "left,right,top,bottom,mirror" in points.
std::string MarginsSlotText(const CPageStyle& style);
// "H=" height, then "," and the header text with a NUL, or a NUL alone; the same for the footer with "F=".
std::string AreaSlotText(int headerHeight, const CByteBuffer& header, int footerHeight, const CByteBuffer& footer);
// The page number style's name, "," and the first page number.
std::string NumbersSlotText(const CPageStyle& style);
// Stores the text as the slot's raw bytes.
void WritePageSlot(CPreamble& preamble, int slot, const std::string& text);
