#pragma once

#include "foundation/char_string.h"
#include "foundation/fixed_point.h"

#include <cstdint>

class CSpace;

// What the space dialogs edit: a space's type and sizes as texts. A properties request carries one made from the
// space, and the dialog's change message brings it back; new spaces are also built from one.
class CSpaceDescriptor {
public:
    // Ways of filling a horizontal length.
    enum : int16_t { FILL_PLAIN = 0, FILL_RULE = 1, FILL_DOTS = 2 };

    CSpaceDescriptor() = default;
    explicit CSpaceDescriptor(const CSpace& space);

    // The dialog's type of a space type: every horizontal length or fill is 17, the types without a dialog of their
    // own are 1.
    void SetType(int type);
    // The space type the descriptor stands for.
    int GetType() const;
    // Whether the dialog shows a length.
    bool HasWidth() const;
    bool IsSizedType() const;
    // A fill of exactly one unit, or a rule or dot fill.
    bool IsFillType() const;

    // The dialog's type: a space type, 17 standing for every horizontal length or fill.
    int32_t descType = 0;
    // The horizontal length (17, 21), or the rule's width.
    CCharString lengthText;
    // The rule's height.
    CCharString heightText;
    // The vertical length (28), the line break's length (39), or the rule's lift.
    CCharString vlengthText;
    // Number of fills, 16.16.
    int32_t fillAmount = FIX_ONE;
    uint8_t starFlag = 0;
    // The length is `fillAmount` fills rather than a text.
    uint8_t isFill = 0;
    int16_t fillKind = FILL_PLAIN;
};
