#pragma once

#include "document/objects/cached_box.h"

#include <array>
#include <functional>
#include <cstdint>
#include <memory>

// The box record of a math structure: its box and the offsets and sizes of its parts that drawing, hit testing and
// caret placement read back. Each structure names the values it keeps by index.
class CStructureBox : public CCachedBox {
public:
    static constexpr int VALUE_COUNT = 8;

    explicit CStructureBox(LayoutKey key) : CCachedBox(key) {}

    std::unique_ptr<CCachedBox> Clone() const override;
    int32_t Get(int index) const { return m_values[index]; }
    void Set(int index, int32_t value) { m_values[index] = value; }

private:
    std::array<int32_t, VALUE_COUNT> m_values{};
};

class CBoxCacheOwner;
class CDocObject;
class CPositionPath;
class CFormatState;
class CLineSpacingState;

// The structure record of the key, null when the owner has none of that class.
CStructureBox* FindStructureBox(const CBoxCacheOwner& owner, LayoutKey key);
// Whether the record's layout still holds (`same`: made for the same style and neighbours): then its width goes to
// the line's running width. Otherwise the record is marked invalid and the caller lays the structure out again.
bool ReuseLayout(CCachedBox& record, bool same, CLineSpacingState* line);
// Stores a new layout's box as valid and tells the line that it changed.
void StoreLayout(CCachedBox& record, const CBox& box, CLineSpacingState* line);
// Font parameter n of the font selected now.
int32_t CurrentFontParam(CFormatState& state, int n);
// The offset from one position of a structure to another (null: the structure's start, and its end), each taken
// through the child it lies in, whose origin `childOrigin` gives (x right, y up).
DevicePoint StructurePositionOffset(CDocObject& object, CFormatState& state, const CPositionPath* from,
                                    const CPositionPath* to, const std::function<DevicePoint(int)>& childOrigin);
