/*
 * Turns a space of the document into fields that a dialog can edit, and those fields back into a
 * space type. The constructor folds horizontal lengths and fills into one type,
 * SPACE_HORIZONTAL_LENGTH, with isFill, fillAmount and fillKind keeping them apart; GetType reads
 * the same three fields to tell them apart again. SetType changes neither fillAmount nor fillKind,
 * so a caller that picks a rule or dot fill sets fillKind itself for GetType to return it.
 */
#include "document/objects/space_descriptor.h"

#include "document/objects/object_factory.h"
#include "document/objects/space.h"

namespace {

// The text of a length, with its unit.
CCharString LengthText(const CDimension& length) {
    CCharString text;
    length.Format(text, false);
    return text;
}

bool IsFillStretch(const CGlueComponent& stretch) {
    return stretch.GetOrder() == 2;
}

} // namespace

CSpaceDescriptor::CSpaceDescriptor(const CSpace& space) {
    const CSpaceParams& params = space.GetParams();
    const CGlue* glue = params.GetGlue();
    const int type = space.GetSpaceType();
    switch (type) {
    case SPACE_HSPACE:
        if (glue) {
            if (glue->natural.GetValue() != 0)
                lengthText = LengthText(glue->natural);
            // A stretch of fill order wins over a natural length, so the text stored above is
            // emptied again. A stretch of two fills gives isFill 1 and fillAmount 131072, which
            // GetType reports as SPACE_HSPACE; one fill, 65536, gives SPACE_HFILL.
            if (IsFillStretch(glue->stretch)) {
                isFill = 1;
                fillAmount = glue->stretch.GetValue();
                lengthText.Empty();
            } else if (glue->natural.GetValue() != 0) {
                isFill = 0;
                fillAmount = FIX_ONE;
            }
        }
        descType = SPACE_HORIZONTAL_LENGTH;
        starFlag = params.GetStarFlag() ? 1 : 0;
        break;
    case SPACE_HFILL:
    case SPACE_RULE_FILL:
    case SPACE_DOT_FILL:
        descType = SPACE_HORIZONTAL_LENGTH;
        fillAmount = glue ? glue->stretch.GetValue() : FIX_ONE;
        isFill = 1;
        fillKind = type == SPACE_HFILL ? FILL_PLAIN : type == SPACE_RULE_FILL ? FILL_RULE : FILL_DOTS;
        // Rule and dot fills count as starred whatever the params hold; a plain fill keeps its own
        // flag.
        starFlag = type == SPACE_HFILL ? (params.GetStarFlag() ? 1 : 0) : 1;
        break;
    case SPACE_VSPACE:
        // The natural length wins over a fill here, the reverse of the horizontal case, and a
        // stretch of zero is no fill.
        if (glue && glue->natural.GetValue() != 0) {
            vlengthText = LengthText(glue->natural);
        } else if (glue && glue->stretch.GetValue() != 0 && IsFillStretch(glue->stretch)) {
            fillAmount = glue->stretch.GetValue();
            isFill = 1;
        }
        descType = SPACE_VSPACE;
        starFlag = params.GetStarFlag() ? 1 : 0;
        break;
    case SPACE_RULE:
        if (const auto* rule = dynamic_cast<const CRuleSpaceParams*>(&params)) {
            // A lift of zero leaves its text empty, while the width and height get a text even at
            // zero.
            if (rule->ruleLift.GetValue() != 0)
                vlengthText = LengthText(rule->ruleLift);
            lengthText = LengthText(rule->ruleWidth);
            heightText = LengthText(rule->ruleHeight);
        }
        starFlag = 1;
        isFill = 0;
        descType = SPACE_RULE;
        break;
    case SPACE_LINE_BREAK:
        starFlag = params.GetStarFlag() ? 1 : 0;
        if (glue && glue->natural.GetValue() != 0)
            vlengthText = LengthText(glue->natural);
        isFill = 0;
        descType = SPACE_LINE_BREAK;
        break;
    default:
        descType = type;
        break;
    }
}

void CSpaceDescriptor::SetType(int type) {
    switch (type) {
    case SPACE_HFILL:
    case SPACE_RULE_FILL:
    case SPACE_DOT_FILL:
        descType = SPACE_HORIZONTAL_LENGTH;
        isFill = 1;
        if (type != SPACE_HFILL)
            starFlag = 1;
        return;
    case SPACE_SENTENCE_END:
        descType = SPACE_HORIZONTAL_LENGTH;
        isFill = 0;
        starFlag = 1;
        return;
    case SPACE_HORIZONTAL_LENGTH:
    case SPACE_HSPACE:
        // isFill stays as it was, so a descriptor that held a fill is still one after this.
        descType = SPACE_HORIZONTAL_LENGTH;
        return;
    default:
        break;
    }
    // Types outside these ranges become SPACE_CONTROL: 14 does, while 35 stays 35.
    const bool kept = type == 0 || (type >= 2 && type <= 9) || type == SPACE_DISCRETIONARY_HYPHEN ||
                      (type >= 27 && type <= SPACE_CLEAR_PAGE);
    descType = kept ? type : SPACE_CONTROL;
}

int CSpaceDescriptor::GetType() const {
    if (descType != SPACE_HORIZONTAL_LENGTH)
        return descType;
    // Only one whole fill has a type of its own; any other amount goes back as a length, also with
    // a rule or dot fillKind.
    if (isFill == 0 || fillAmount != FIX_ONE)
        return SPACE_HSPACE;
    return fillKind == FILL_RULE ? SPACE_RULE_FILL : fillKind == FILL_DOTS ? SPACE_DOT_FILL : SPACE_HFILL;
}

bool CSpaceDescriptor::HasWidth() const {
    switch (descType) {
    case SPACE_VSPACE:
    case SPACE_LINE_BREAK:
        return true;
    case SPACE_HORIZONTAL_LENGTH:
    case SPACE_HSPACE:
    case SPACE_HFILL:
        return !(fillKind != 0 && isFill != 0);
    default:
        return false;
    }
}

bool CSpaceDescriptor::IsSizedType() const {
    return IsSizedSpaceType(descType);
}

bool CSpaceDescriptor::IsFillType() const {
    switch (descType) {
    case SPACE_HFILL:
    case SPACE_RULE_FILL:
    case SPACE_DOT_FILL:
        return true;
    case SPACE_HORIZONTAL_LENGTH:
    case SPACE_HSPACE:
        return isFill != 0 && fillAmount == FIX_ONE;
    default:
        return false;
    }
}
