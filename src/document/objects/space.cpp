/*
 * Holds a space, break or rule as a numeric type plus a parameter object whose class depends on
 * that type. The constructor and ApplySpaceMessage both set the type, then the object kind through
 * UpdateKind, then the parameters, either from a descriptor or from the type's defaults. This
 * order matters because the later steps switch on the type. HandleCommand routes edit commands to
 * these steps and sends out the properties request. The remaining queries answer from the type,
 * the kind, the mode word and the parameters, so these must agree after every change.
 */
#include "document/objects/space.h"

#include "document/objects/edit_context.h"
#include "document/objects/list_box.h"
#include "document/objects/object_factory.h"
#include "document/objects/paragraph.h"
#include "document/objects/penalties.h"
#include "document/objects/space_descriptor.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/edit_dispatch.h"
#include "foundation/fixed_point.h"

#include <algorithm>

namespace {

enum ParamsClass {
    PARAMS_NONE,
    PARAMS_RULE,
    PARAMS_VSKIP,
    PARAMS_MARK,
    PARAMS_PAGE_BREAK,
    PARAMS_LINE_BREAK,
    PARAMS_PENALTY,
    PARAMS_GLUE
};

// Chooses the class of parameters a type is created with. Types without a case here, such as the
// tie's neighbours 3 to 5, get the plain base object.
ParamsClass ParamsClassOf(int type) {
    switch (type) {
    case 0:
    case 1:
    case 2:
    case 6:
    case 10:
    case 14:
    case 17:
        return PARAMS_GLUE;
    case 12:
    case 13:
        return PARAMS_PENALTY;
    case 20:
        return PARAMS_MARK;
    case 28:
    case 31:
    case 32:
    case 33:
        return PARAMS_VSKIP;
    case 34:
        return PARAMS_RULE;
    case 39:
        return PARAMS_LINE_BREAK;
    case 40:
    case 41:
        return PARAMS_PAGE_BREAK;
    default:
        if (type >= 21 && type <= 26)
            return PARAMS_GLUE;
        if (type >= 35 && type <= 38)
            return PARAMS_PENALTY;
        return PARAMS_NONE;
    }
}

// The parameter object of the type, its glue zero.
std::unique_ptr<CSpaceParams> NewParams(int type) {
    switch (ParamsClassOf(type)) {
    case PARAMS_RULE:
        return std::make_unique<CRuleSpaceParams>();
    case PARAMS_VSKIP:
        return std::make_unique<CVSkipSpaceParams>();
    case PARAMS_MARK:
        return std::make_unique<CMarkSpaceParams>();
    case PARAMS_PAGE_BREAK:
        return std::make_unique<CPageBreakSpaceParams>();
    case PARAMS_LINE_BREAK:
        return std::make_unique<CLineBreakSpaceParams>();
    case PARAMS_PENALTY:
        return std::make_unique<CPenaltySpaceParams>();
    case PARAMS_GLUE:
        return std::make_unique<CGlueSpaceParams>();
    default:
        return std::make_unique<CSpaceParams>();
    }
}

// The infinite unit that a new fill of the type starts with; 0 for the others.
uint32_t FillUnitOf(int type) {
    switch (type) {
    case 10:
    case 22:
        return UNIT_FIL;
    case 23:
    case 25:
    case 26:
        return UNIT_FILL;
    case 24:
        return UNIT_FILLL;
    default:
        return 0;
    }
}

} // namespace

// A type outside the range is pulled to its nearest end: -1 becomes 0 and 50 becomes 42. The
// parameters are created from the clamped member, so m_spaceType must stay declared before
// m_params.
CSpace::CSpace(int type, uint16_t mode, const CSpaceDescriptor* descriptor)
    : CDocObject(SPACE, mode), m_spaceType(std::clamp(type, 0, static_cast<int>(SPACE_TYPE_LAST))),
      m_params(NewParams(m_spaceType)) {
    // This matters only for the defaults, since a descriptor replaces the whole parameter object.
    if (const uint32_t unit = FillUnitOf(m_spaceType))
        m_params->SetLength(unit, FIX_ONE);
    UpdateKind();
    if (descriptor)
        SetParamsFromDescriptor(descriptor);
    else
        SetDefaults();
}

// The parameters are cloned, so the copy can be changed without touching its source.
CSpace::CSpace(const CSpace& source, CTexParagraph* paragraph)
    : CDocObject(source, paragraph), m_spaceType(source.m_spaceType), m_params(source.m_params->Clone()),
      m_controlSymbolForm(source.m_controlSymbolForm), m_lengthMarkup(source.m_lengthMarkup) {}

// Writes into the parameter object already present and does not create one, so after a type change
// the object of the new type must be put in place first. Types 21 and 23 are left as they were
// created.
void CSpace::SetDefaults() {
    switch (m_spaceType) {
    case 0:
    case 1:
        m_params->SetStretch(UNIT_PT, 2 * FIX_ONE);
        break;
    case 6:
        m_params->SetStretch(UNIT_PT, 218453);
        break;
    case 14:
        m_params->SetStretch(UNIT_PT, 87381);
        break;
    case 10:
    case 22:
        m_params->SetStretch(UNIT_FIL, FIX_ONE);
        break;
    case 24:
        m_params->SetStretch(UNIT_FILLL, FIX_ONE);
        break;
    case 25:
    case 26:
        m_params->SetStretch(UNIT_FILL, FIX_ONE);
        break;
    case 12:
    case 13:
    case 36:
        m_params->SetPenalty(0);
        break;
    case 35:
        m_params->SetPenalty(PENALTY_NO_BREAK);
        break;
    case 37:
    case 38:
    case 39:
        m_params->SetPenalty(PENALTY_FORCE);
        break;
    case 21:
    case 23:
        break;
    default:
        m_params->SetStretch(UNIT_PT, 0);
        break;
    }
}

std::unique_ptr<CSpaceParams> CSpace::MakeDefaultParams() const {
    return NewParams(m_spaceType);
}

// Has to run after every change of the type: IsWord, IsSpaceOrDisplay and AppendPlainText test the
// kind, and FindText recognises a space by it. Any type not listed becomes a breakable SPACE.
void CSpace::UpdateKind() {
    switch (m_spaceType) {
    case 2:
    case 5:
    case 7:
    case 8:
    case 9:
    case 11:
    case 18:
    case 19:
    case 20:
    case 27:
    case 35:
    case 42:
        SetKind(UBSPACE);
        break;
    default:
        SetKind(SPACE);
        break;
    }
}

bool CSpace::IsPlainHorizontalSpace() const {
    return m_spaceType >= 0 && m_spaceType <= 16 && m_spaceType != SPACE_TIE;
}

bool CSpace::HangsIntoMargin() const {
    if (m_spaceType == SPACE_RULE)
        return false;
    // A horizontal length hangs only without its star: type 21 starred gives false, type 21
    // unstarred and type 0 give true.
    return m_spaceType != SPACE_HSPACE || !m_params->GetStarFlag();
}

void CSpace::SetParamsFromDescriptor(const CSpaceDescriptor* descriptor) {
    if (!descriptor)
        return;
    const CSpaceDescriptor& d = *descriptor;
    // The new object is built completely before it replaces the old one, so nothing of the earlier
    // parameters carries over; values a case does not set keep the defaults of the new object.
    std::unique_ptr<CSpaceParams> params;
    switch (m_spaceType) {
    case 0:
    case 1:
    case 2:
    case 6:
    case 14:
    case 21:
    case 23:
    case 25:
    case 26: {
        auto glue = std::make_unique<CGlueSpaceParams>();
        glue->SetStarFlag(d.starFlag);
        // A horizontal length can have both a natural length and a fill stretch. The fill types
        // 23, 25 and 26 take the fill amount whether or not isFill is set, and the other types
        // here take just the star flag.
        if (m_spaceType == SPACE_HSPACE) {
            glue->GetGlue()->ParseLength(d.lengthText, 0);
            if (d.isFill)
                glue->SetStretch(UNIT_FILL, d.fillAmount);
        } else if (m_spaceType >= SPACE_HFILL) {
            glue->SetStretch(UNIT_FILL, d.fillAmount);
        }
        params = std::move(glue);
        break;
    }
    case 28:
    case 31:
    case 32:
    case 33: {
        auto skip = std::make_unique<CVSkipSpaceParams>();
        // Unlike the horizontal length, a vertical one is either a fill or a parsed length, not
        // both. The other types of this group ignore the descriptor's star and are always starred.
        if (m_spaceType == SPACE_VSPACE) {
            skip->SetStarFlag(d.starFlag);
            if (d.isFill)
                skip->SetStretch(UNIT_FILL, d.fillAmount);
            else
                skip->GetGlue()->ParseLength(d.vlengthText, 0);
        } else {
            skip->SetStarFlag(1);
        }
        params = std::move(skip);
        break;
    }
    case 34: {
        auto rule = std::make_unique<CRuleSpaceParams>();
        // Without a lift text the rule keeps the lift its parameter object starts with.
        if (!d.vlengthText.IsEmpty())
            rule->ruleLift = CDimension(d.vlengthText, 0);
        rule->ruleWidth = CDimension(d.lengthText, 0);
        rule->ruleHeight = CDimension(d.heightText, 0);
        params = std::move(rule);
        break;
    }
    case 12:
    case 35:
    case 36:
    case 37:
    case 38: {
        if (m_spaceType == SPACE_NO_LINE_BREAK)
            SetKind(UBSPACE);
        auto penalty = std::make_unique<CPenaltySpaceParams>();
        const bool zero = m_spaceType == SPACE_DISCRETIONARY_HYPHEN || m_spaceType == SPACE_ALLOW_BREAK;
        // Types 12 and 36 permit a break at no cost, 35 forbids it, and 37 and 38 force it.
        penalty->SetPenalty(zero ? 0 : m_spaceType == SPACE_NO_LINE_BREAK ? PENALTY_NO_BREAK : PENALTY_FORCE);
        params = std::move(penalty);
        break;
    }
    case 39: {
        auto lineBreak = std::make_unique<CLineBreakSpaceParams>();
        lineBreak->SetPenalty(PENALTY_FORCE);
        lineBreak->SetStarFlag(d.starFlag);
        // The length text is optional here; when present it becomes the natural part of the
        // break's glue.
        if (!d.vlengthText.IsEmpty())
            lineBreak->GetGlue()->natural.ParseString(d.vlengthText, 0);
        params = std::move(lineBreak);
        break;
    }
    case 40:
    case 41:
        params = std::make_unique<CPageBreakSpaceParams>();
        break;
    default:
        params = std::make_unique<CSpaceParams>();
        break;
    }
    m_params = std::move(params);
    // The markup kept from reading belongs to the old length; left in place, it would be written
    // back instead of the new one.
    m_lengthMarkup.Empty();
}

int CSpace::ApplySpaceMessage(CCommandMessage& message, CEditContext& context) {
    const CLineBreakChars* chars = LineBreakCharsOf(context.paragraph);
    // Taken before the type changes, because the end of the method compares it with the new state.
    const bool wasSpace = IsSpaceOrDisplay(GetMode(), chars);
    unsigned type = 0;
    message.GetUnsigned(1, type);
    CSpaceDescriptor* sent = nullptr;
    message.GetPointer(2, sent);
    // The descriptor ends here whatever the message asks; the slot no longer names it.
    const std::unique_ptr<CSpaceDescriptor> descriptor(sent);
    if (sent)
        message.SetPointer(2, nullptr);
    // The type is unsigned, so one comparison covers the range. A message without a type leaves it
    // at 0, the interword space. Even on this early return the descriptor is destroyed.
    if (type > SPACE_TYPE_LAST)
        return 0;
    const int newType = static_cast<int>(type);
    const bool sized = IsSizedSpaceType(newType);
    // Choosing the same type again changes nothing, except for a sized type, whose length may
    // differ while its type does not.
    if (!sized && newType == m_spaceType)
        return EDIT_HANDLED;
    int result = EDIT_HANDLED;
    context.changed = 1;
    // This looks at the old type, which is why it precedes the assignment below: replacing a break
    // or penalty has to report shifted lines whatever takes its place.
    switch (m_spaceType) {
    case 12:
    case 13:
    case 35:
    case 37:
    case 38:
    case 39:
    case 40:
    case 41:
        context.changed = 4;
        result = EDIT_HANDLED | EDIT_SHIFT_LINES;
        break;
    default:
        break;
    }
    m_spaceType = newType;
    InvalidateLayout(nullptr, 0, false);
    UpdateKind();
    if (sized && descriptor) {
        // The cached box records are reset through the old parameter object, so this must come
        // before the descriptor replaces it.
        for (CCachedBox* record = GetBoxChain(); record; record = record->GetNext())
            m_params->ResetRecord(*record);
        SetParamsFromDescriptor(descriptor.get());
    } else {
        // A sized type without a descriptor takes its defaults, as every other type does.
        m_params = MakeDefaultParams();
        m_lengthMarkup.Empty();
        SetDefaults();
    }
    // Gaining or losing the role of a space also shifts lines. Turning type 0 into the tie, type
    // 2, changes the kind from SPACE to UBSPACE, so the answer goes from true to false and the bit
    // is added.
    if (IsSpaceOrDisplay(GetMode(), chars) != wasSpace)
        result |= EDIT_SHIFT_LINES;
    return result;
}

CCachedBox* CSpace::GetOrCreateBox(LayoutKey key) {
    return GetOrCreateBoxOf<CListBox>(key);
}

// Returns 0 for a command this object leaves alone, and otherwise the edit result bits. Changing
// the space and showing its properties both require mode 2; changing it also needs the space
// selector in slot 0.
int CSpace::HandleCommand(CCommandMessage& message, int mode, CPositionPath*, uint16_t, CEditContext& context) {
    CValuePair selector;
    const bool spaceSelector =
        message.GetPair(0, selector) && selector.m_first == SELECT_SPACE && selector.m_second == 1;
    switch (message.GetCode()) {
    case CMD_INSERT_OBJECT: {
        if (m_spaceType != SPACE_INTERWORD || !spaceSelector)
            return 0;
        // A second interword space is not inserted next to one.
        unsigned type = 0;
        // Reporting the command as handled is what swallows the second space. With mode 1, or for
        // another space type, 0 is returned. A message without a type is swallowed too.
        if (!message.GetUnsigned(1, type) || (type == SPACE_INTERWORD && mode != 1))
            return EDIT_HANDLED;
        return 0;
    }
    case CMD_DECORATE:
        return mode == 2 && spaceSelector ? ApplySpaceMessage(message, context) : 0;
    case CMD_PROPERTIES: {
        if (mode != 2)
            return 0;
        // There is no request for the paragraph fill and the alignment tab, so the command stays
        // unhandled for them.
        std::unique_ptr<CCommandMessage> request = BuildPropertiesMessage(nullptr, nullptr);
        if (!request)
            return 0;
        CSpaceDescriptor* descriptor = nullptr;
        // The pointer is fetched before dispatching, since a receiver that takes the descriptor
        // may clear the slot, as ApplySpaceMessage does.
        request->GetPointer(2, descriptor);
        // A receiver takes the descriptor; when there is none it goes with the request.
        if (DispatchEditMessage(AppServicesOf(context.paragraph), *request, false) == 0)
            delete descriptor;
        return EDIT_HANDLED;
    }
    case CMD_MODIFY_OBJECT:
        return FillMessageValues(message) ? EDIT_HANDLED : 0;
    default:
        return 0;
    }
}

bool CSpace::AppendPlainText(CByteBuffer&, CPlainTextWalk& walk, const CPositionPath*, const CPositionPath*) {
    // No characters are appended for a space. A discretionary hyphen marks the walk as failed, yet
    // the method still returns true.
    walk.m_fullStop = 0;
    if (GetKind() == SPACE && m_spaceType == SPACE_DISCRETIONARY_HYPHEN)
        walk.m_failed |= 1;
    return true;
}

CBox CSpace::GetCachedBox(LayoutKey key) {
    CCachedBox* record = FindBox(key);
    // Without a cached record for the key the box is empty, so GetCachedWidth then reports the
    // width of a default box.
    return record ? m_params->GetLayoutBox(*record) : CBox();
}

CBox CSpace::GetInnerBox(LayoutKey key) {
    CCachedBox* record = FindBox(key);
    return record ? m_params->GetInnerBox(*record) : CBox();
}

int32_t CSpace::GetCachedWidth(LayoutKey key) {
    return GetCachedBox(key).width;
}

std::unique_ptr<CDocObject> CSpace::Clone(CTexParagraph* paragraph) const {
    return std::make_unique<CSpace>(*this, paragraph);
}

// The values are the bits DecideRunWrap tests: 1 asks for text and 4 for a place directly in a
// paragraph. A new page gives 5, so it is refused in any list that is not a PARA, and in a math
// place it needs a text run.
int CSpace::GetContentMode() {
    switch (m_spaceType) {
    case 7:
    case 42:
        return 1;
    case 37:
    case 38:
    case 39:
        return 4;
    case 27:
    case 40:
    case 41:
        return 5;
    default:
        return 0;
    }
}

bool CSpace::IsWord(uint16_t, int) {
    return GetKind() == SPACE && m_spaceType == SPACE_DISCRETIONARY_HYPHEN;
}

// The listed types count as spaces only outside math, while the others follow their kind in either
// mode: with MODE_MATH set, type 6 gives false but type 0 still gives true.
bool CSpace::IsSpaceOrDisplay(uint16_t, const CLineBreakChars*) {
    switch (m_spaceType) {
    case 1:
    case 3:
    case 4:
    case 6:
    case 21:
    case 23:
    case 25:
    case 26:
        return !(GetMode() & MODE_MATH);
    default:
        return GetKind() == SPACE;
    }
}

int CSpace::FindText(CDocObject& target, int, int, const CPositionPath*, const CPositionPath*,
                     std::unique_ptr<CPositionPath>*, std::unique_ptr<CPositionPath>*) {
    if (target.GetKind() != SPACE && target.GetKind() != UBSPACE)
        return 0;
    const int other = target.GetSubtype();
    // Interword and control spaces find each other, so type 0 matches type 1; every other type
    // matches only itself. Lengths and stars are not compared.
    const bool interword = m_spaceType <= SPACE_CONTROL && other >= 0 && other <= SPACE_CONTROL;
    return other == m_spaceType || interword ? 2 : 0;
}

// The type selects which properties command is sent: 12 and 35 to 41 are breaks, 28 to 33 vertical
// spaces, 34 the rule, and the rest ordinary spaces.
std::unique_ptr<CCommandMessage> CSpace::BuildPropertiesMessage(const CPositionPath*, const CPositionPath*) {
    if (m_spaceType == SPACE_PARAGRAPH_FILL || m_spaceType == SPACE_ALIGNMENT_TAB)
        return nullptr;
    int code = CMD_SPACE_PROPERTIES;
    if (m_spaceType == SPACE_DISCRETIONARY_HYPHEN || (m_spaceType >= 35 && m_spaceType <= 41))
        code = CMD_BREAK_PROPERTIES;
    else if (m_spaceType >= 28 && m_spaceType <= 33)
        code = CMD_VSPACE_PROPERTIES;
    else if (m_spaceType == SPACE_RULE)
        code = CMD_RULE_PROPERTIES;
    auto message = std::make_unique<CCommandMessage>(code, nullptr);
    message->SetUnsigned(0, 1);
    message->SetUnsigned(1, static_cast<unsigned>(m_spaceType));
    // The message carries a raw pointer to a new descriptor, so whoever receives or sends the
    // message has to see that it is deleted.
    message->SetPointer(2, new CSpaceDescriptor(*this));
    return message;
}

bool CSpace::FillMessageValues(CCommandMessage& message) {
    // Values already in the message are kept; false tells HandleCommand to report the command as
    // unhandled.
    if (message.GetSlotType(1) != CCommandMessage::SLOT_EMPTY)
        return false;
    message.SetUnsigned(0, SELECT_SPACE);
    message.SetUnsigned(1, static_cast<unsigned>(m_spaceType));
    return true;
}
