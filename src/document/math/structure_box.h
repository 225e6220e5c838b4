#pragma once

#include "document/objects/cached_box_record.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

// A structure's layout record: the box and the structure's own layout values (TValues), copied whole by Clone.
template <class TValues>
using CStructureRecord = CLayoutRecord<TValues>;

// Layout values kept by index: the offsets and sizes of a structure's parts that drawing, hit testing and caret
// placement read back. Each structure names the values it keeps.
struct CIndexedStructureValues {
    static constexpr int VALUE_COUNT = 8;

    int32_t Get(int index) const { return m_values[index]; }
    void Set(int index, int32_t value) { m_values[index] = value; }

    std::array<int32_t, VALUE_COUNT> m_values{};
};
using CStructureBox = CStructureRecord<CIndexedStructureValues>;

class CBoxCacheOwner;
class CDocObject;
class CPositionPath;
class CFormatState;
class CLineSpacingState;
struct CMeasureResult;

// The structure record of the key, null when the owner has none of that class.
CStructureBox* FindStructureBox(const CBoxCacheOwner& owner, LayoutKey key);
// The measuring that math structures share. The layout of the key is kept while it is valid, made for the style and,
// when `laidOutFor` is given, for the neighbours' classes it holds (previous, next; those of the result record, open
// and close without one); then its width goes to the line's running width. Otherwise `layout` lays the structure
// out anew for the neighbours' classes and answers its box, and the line learns that it changed. The result record
// receives the box and the structure's class.
void MeasureStructure(CDocObject& object, CFormatState& state, uint16_t style, CMeasureResult* result,
                      CLineSpacingState* line, int32_t atomClass, const int32_t* laidOutFor,
                      const std::function<CBox(int32_t prevClass, int32_t nextClass)>& layout);
// Draws a part of a structure (a list) with its origin at (x, raise) from the structure's origin.
void DrawPart(CDocObject& part, CFormatState& state, const DevicePoint& origin, int32_t x, int32_t raise);
// Font parameter n of the font selected now.
int32_t CurrentFontParam(CFormatState& state, int n);
// The offset from one position of a structure to another (null: the structure's start, and its end), each taken
// through the child it lies in, whose origin `childOrigin` gives (x right, y up).
DevicePoint StructurePositionOffset(CDocObject& object, CFormatState& state, const CPositionPath* from,
                                    const CPositionPath* to, const std::function<DevicePoint(int)>& childOrigin);
