/*
 * Measures, draws and locates positions for math structures on top of one layout record per key.
 * MeasureStructure reuses a valid record or runs the structure's layout callback and stores the
 * resulting box. DrawPart and StructurePositionOffset read the widths cached by that pass, so
 * measuring for the same view has to come first.
 */
#include "document/math/structure_box.h"

#include "document/objects/box_cache_owner.h"
#include "document/objects/doc_object.h"
#include "document/objects/format_state.h"
#include "document/objects/leaf_layout.h"
#include "document/objects/measure_result.h"
#include "document/objects/output_device.h"
#include "document/objects/position_path.h"

CStructureBox* FindStructureBox(const CBoxCacheOwner& owner, LayoutKey key) {
    return dynamic_cast<CStructureBox*>(owner.FindBox(key));
}

void MeasureStructure(CDocObject& object, CFormatState& state, uint16_t style, CMeasureResult* result,
                      CLineSpacingState* line, int32_t atomClass, const int32_t* laidOutFor,
                      const std::function<CBox(int32_t prevClass, int32_t nextClass)>& layout) {
    CCachedBox* record = object.GetOrCreateBox(state.GetView());
    if (!record)
        return;
    const int32_t prevClass = result ? result->prevClass : ATOM_OPEN;
    const int32_t nextClass = result ? result->nextClass : ATOM_CLOSE;
    // The style is compared with the object's mode, so the layout callback has to store the new
    // style there, or the next call would lay out again.
    const bool same =
        style == object.GetMode() && (!laidOutFor || (laidOutFor[0] == prevClass && laidOutFor[1] == nextClass));
    if (record->GetValid() && same) {
        AddCachedWidth(line, record->GetBox()->width);
    } else {
        // The callback runs to its end before SetBox is called, so it can fill the structure's own
        // values in this record before the box is marked as valid.
        record->SetBox(layout(prevClass, nextClass), 1);
        NoteNewLayout(line);
    }
    if (result)
        result->Set(*record->GetBox(), 0, atomClass, false);
}

void DrawPart(CDocObject& part, CFormatState& state, const DevicePoint& origin, int32_t x, int32_t raise) {
    DevicePoint at{origin.x + x, origin.y + raise};
    int32_t skip = 0;
    // The full cached width with nothing to skip makes the part draw whole.
    int32_t remaining = part.GetCachedWidth(state.GetView());
    part.Draw(state, at, nullptr, skip, remaining);
}

int32_t CurrentFontParam(CFormatState& state, int n) {
    COutputDevice* device = state.GetOutputDevice();
    return device ? device->GetFontParam(state.GetView(), state.GetCurrentFont(), n) : 0;
}

DevicePoint StructurePositionOffset(CDocObject& object, CFormatState& state, const CPositionPath* from,
                                    const CPositionPath* to, const std::function<DevicePoint(int)>& childOrigin) {
    // With both ends in one child its origin would cancel out, so the child answers alone.
    if (RangeInOneChild(from, to)) {
        CDocObject* child = object.GetChildAt(from->GetIndex());
        return child ? child->GetPositionOffset(state, from->GetDeeper(), to->GetDeeper()) : DevicePoint();
    }
    const int32_t width = object.GetCachedWidth(state.GetView());
    auto pointOf = [&](const CPositionPath* path, bool isEnd) {
        if (!path)
            return DevicePoint{isEnd ? width : 0, 0};
        CDocObject* child = path->GetDeeper() ? object.GetChildAt(path->GetIndex()) : nullptr;
        // A position between children, or in one that is absent, counts as the structure's start
        // at index 0 and as its end at any other index.
        if (!child)
            return DevicePoint{path->GetIndex() == 0 ? 0 : width, 0};
        const DevicePoint origin = childOrigin(path->GetIndex());
        // A child at (30, 12) with the caret 5 along its baseline gives (35, 12); measured from a
        // null start, that is the whole offset.
        const DevicePoint inner = child->GetPositionOffset(state, nullptr, path->GetDeeper());
        return DevicePoint{origin.x + inner.x, origin.y + inner.y};
    };
    const DevicePoint a = pointOf(from, false);
    const DevicePoint b = pointOf(to, true);
    return DevicePoint{b.x - a.x, b.y - a.y};
}
