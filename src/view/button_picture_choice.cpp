#include "view/button_picture_choice.h"

#include "foundation/command_message.h"
#include "foundation/fixed_point.h"

namespace {

// The copy's extents are in points, whatever the source's.
void CopyChoiceHolder(const CGraphicHolder& from, CGraphicHolder& to) {
    bool changed = false;
    to.UndoUnitScale();
    to.SetPictureAndMeasure(from.GetPicture(), changed);
    const auto points = [&from](int32_t value) { return from.IsScaled() ? FixMulDiv(value, 65536, 20) : value; };
    to.SetExtents(points(from.GetWidth()), points(from.GetHeight()), points(from.GetDepth()));
}

} // namespace

void ButtonPictureChoice::Load(const CCommandMessage& request, int slot) {
    const CGraphicHolder* from = nullptr;
    if (request.GetSlotType(slot) != CCommandMessage::SLOT_POINTER || !request.GetPointer(slot, from) || !from)
        return;
    known = true;
    CopyChoiceHolder(*from, holder);
}

void ButtonPictureChoice::CopyFrom(const ButtonPictureChoice& other) {
    known = other.known;
    CopyChoiceHolder(other.holder, holder);
}

void ButtonPictureChoice::PutInto(CCommandMessage& answer, int slot) {
    // A picture the dialog never learnt of is left to the object as it is.
    if (!known)
        return;
    holder.UndoUnitScale();
    answer.SetPointer(slot, &holder);
}
