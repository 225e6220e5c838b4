#include "document/objects/space.h"

#include "document/objects/edit_context.h"
#include "document/objects/list_box.h"
#include "document/objects/object_factory.h"
#include "document/objects/read_codes.h"
#include "document/objects/space_descriptor.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/decimal.h"
#include "foundation/edit_dispatch.h"
#include "foundation/fixed_point.h"
#include "foundation/group_scan.h"
#include "foundation/keyword_catalog.h"
#include "foundation/tex_char_output.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

enum : unsigned {
    KEYWORD_HSPACE = 63097,
    KEYWORD_VSPACE = 63104,
    KEYWORD_RULE = 63110,
    KEYWORD_NEWLINE = 63112,
    KEYWORD_FILL = 63180,
    KEYWORD_STRETCH = 63181,
};

struct CSpaceKeyword {
    unsigned id;
    int type;
    bool read;
};

// The space keywords: the type each stands for, and whether the space reads what follows it.
constexpr CSpaceKeyword kSpaceKeywords[] = {
    {63093, 5, false},  {63094, 8, false},  {63095, 3, false},  {63096, 4, false},  {63097, 21, true},
    {63099, 23, false}, {63101, 25, false}, {63102, 26, false}, {63103, 27, false}, {63104, 28, true},
    {63105, 29, false}, {63106, 30, false}, {63107, 31, false}, {63108, 32, false}, {63109, 33, false},
    {63110, 34, true},  {63111, 36, false}, {63112, 39, true},  {63113, 37, false}, {63114, 38, true},
    {63115, 35, true},  {63116, 40, false}, {63117, 41, false},
};

unsigned KeywordOfSpaceType(int type) {
    for (const CSpaceKeyword& keyword : kSpaceKeywords) {
        if (keyword.type == type)
            return keyword.id;
    }
    return 0;
}

// The limits of a number of fills read from "\stretch{n}": 0.001 to 100.
constexpr int32_t FILL_AMOUNT_MIN = 65;
constexpr int32_t FILL_AMOUNT_MAX = 6553600;
constexpr int16_t PENALTY_NO_BREAK = 10000;
constexpr int16_t PENALTY_FORCE = -10000;
// Order of the fill unit in glue.
constexpr int16_t ORDER_FILL = 2;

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

void AppendKeyword(CByteBuffer& buffer, unsigned id) {
    TexWriteChar(buffer, id);
}

void Append(CByteBuffer& buffer, const CCharString& text) {
    buffer.Append(text.GetString(), text.GetLength());
}

// The group in braces or brackets that opens right at the position; false (position unchanged) when there is none
// or it is never closed, so that no text between a keyword and a later group is taken as its argument.
bool TakeGroupAt(const char* data, uint32_t length, uint32_t& position, CCharString& group, const char* openers) {
    if (position >= length || !std::strchr(openers, data[position]))
        return false;
    const char opener = data[position];
    const char* text = data + position;
    const int remaining = static_cast<int>(std::min<uint32_t>(length - position, INT_MAX));
    const int groupLength = opener == '[' ? FindDelimitedGroup(text, remaining, &group, "[", "]")
                                          : FindBracedGroup(text, remaining, &group);
    const uint32_t end = static_cast<uint32_t>(text - data);
    const char closer = opener == '{' ? '}' : ']';
    if (end != position + static_cast<uint32_t>(groupLength) + 2 || data[end - 1] != closer)
        return false;
    position = end;
    return true;
}

int SkipBlanks(const CCharString& text, int position) {
    while (position < text.GetLength() && static_cast<unsigned char>(text[position]) <= ' ')
        ++position;
    return position;
}

// A number of fills as 16.16, held between 0.001 and 100; 0 for an empty number.
int32_t FillAmountOf(const CCharString& text) {
    int32_t value = 0;
    switch (CDecimal(text).ToFixed(value, 0)) {
    case CDecimal::FIXED_UNSET:
        return 0;
    case CDecimal::FIXED_UNDERFLOW:
        return FILL_AMOUNT_MIN;
    case CDecimal::FIXED_OVERFLOW:
        return FILL_AMOUNT_MAX;
    default:
        return std::clamp(value, FILL_AMOUNT_MIN, FILL_AMOUNT_MAX);
    }
}

// A number of fills written with at most four decimals, the nearest to the 16.16 value, so that it reads back as the
// same value and stays the same text over any number of saves.
CCharString FillAmountText(int32_t value) {
    CCharString text;
    CDecimal(FixMulDiv(value, 10000, FIX_ONE), -4).ToText(text, 16, false);
    return text;
}

CDimension DimensionOf(const CCharString& text) {
    return CDimension(text, SkipBlanks(text, 0));
}

} // namespace

int SpaceTypeOfKeyword(unsigned id, bool& read) {
    for (const CSpaceKeyword& keyword : kSpaceKeywords) {
        if (keyword.id == id) {
            read = keyword.read;
            return keyword.type;
        }
    }
    return -1;
}

CSpace::CSpace(int type, uint16_t mode, const CSpaceDescriptor* descriptor)
    : CDocObject(SPACE, mode), m_spaceType(std::clamp(type, 0, static_cast<int>(SPACE_TYPE_LAST))),
      m_params(NewParams(m_spaceType)) {
    if (const uint32_t unit = FillUnitOf(m_spaceType))
        m_params->SetLength(unit, FIX_ONE);
    UpdateKind();
    if (descriptor)
        SetParamsFromDescriptor(descriptor);
    else
        SetDefaults();
}

CSpace::CSpace(const CSpace& source, CTexParagraph* paragraph)
    : CDocObject(source, paragraph), m_spaceType(source.m_spaceType), m_params(source.m_params->Clone()),
      m_controlSymbolForm(source.m_controlSymbolForm) {}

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
    return m_spaceType != SPACE_HSPACE || !m_params->GetStarFlag();
}

void CSpace::SetParamsFromDescriptor(const CSpaceDescriptor* descriptor) {
    if (!descriptor)
        return;
    const CSpaceDescriptor& d = *descriptor;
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
        if (!d.vlengthText.IsEmpty())
            rule->ruleLift = DimensionOf(d.vlengthText);
        rule->ruleWidth = DimensionOf(d.lengthText);
        rule->ruleHeight = DimensionOf(d.heightText);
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
        penalty->SetPenalty(zero ? 0 : m_spaceType == SPACE_NO_LINE_BREAK ? PENALTY_NO_BREAK : PENALTY_FORCE);
        params = std::move(penalty);
        break;
    }
    case 39: {
        auto lineBreak = std::make_unique<CLineBreakSpaceParams>();
        lineBreak->SetPenalty(PENALTY_FORCE);
        lineBreak->SetStarFlag(d.starFlag);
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
}

int CSpace::ApplySpaceMessage(CCommandMessage& message, CEditContext& context) {
    const bool wasSpace = IsSpaceOrDisplay(GetMode());
    unsigned type = 0;
    message.GetUnsigned(1, type);
    CSpaceDescriptor* sent = nullptr;
    message.GetPointer(2, sent);
    // The descriptor ends here whatever the message asks; the slot no longer names it.
    const std::unique_ptr<CSpaceDescriptor> descriptor(sent);
    if (sent)
        message.SetPointer(2, nullptr);
    if (type > SPACE_TYPE_LAST)
        return 0;
    const int newType = static_cast<int>(type);
    const bool sized = IsSizedSpaceType(newType);
    if (!sized && newType == m_spaceType)
        return EDIT_HANDLED;
    int result = EDIT_HANDLED;
    context.changed = 1;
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
        for (CCachedBox* record = GetBoxChain(); record; record = record->GetNext())
            m_params->ResetRecord(*record);
        SetParamsFromDescriptor(descriptor.get());
    } else {
        // A sized type without a descriptor takes its defaults, as every other type does.
        m_params = MakeDefaultParams();
        SetDefaults();
    }
    if (IsSpaceOrDisplay(GetMode()) != wasSpace)
        result |= EDIT_SHIFT_LINES;
    return result;
}

CCachedBox* CSpace::GetOrCreateBox(LayoutKey key) {
    return GetOrCreateBoxOf<CListBox>(key);
}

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
        if (!message.GetUnsigned(1, type) || (type == SPACE_INTERWORD && mode != 1))
            return EDIT_HANDLED;
        return 0;
    }
    case CMD_DECORATE:
        return mode == 2 && spaceSelector ? ApplySpaceMessage(message, context) : 0;
    case CMD_PROPERTIES: {
        if (mode != 2)
            return 0;
        std::unique_ptr<CCommandMessage> request = BuildPropertiesMessage(nullptr, nullptr);
        if (!request)
            return 0;
        CSpaceDescriptor* descriptor = nullptr;
        request->GetPointer(2, descriptor);
        // A receiver takes the descriptor; when there is none it goes with the request.
        if (DispatchEditMessage(*request, false) == 0)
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
    walk.m_fullStop = 0;
    if (GetKind() == SPACE && m_spaceType == SPACE_DISCRETIONARY_HYPHEN)
        walk.m_failed |= 1;
    return true;
}

CBox CSpace::GetCachedBox(LayoutKey key) {
    CCachedBox* record = FindBox(key);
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

bool CSpace::IsSpaceOrDisplay(uint16_t) {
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
    const bool interword = m_spaceType <= SPACE_CONTROL && other >= 0 && other <= SPACE_CONTROL;
    return other == m_spaceType || interword ? 2 : 0;
}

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
    message->SetPointer(2, new CSpaceDescriptor(*this));
    return message;
}

bool CSpace::FillMessageValues(CCommandMessage& message) {
    if (message.GetSlotType(1) != CCommandMessage::SLOT_EMPTY)
        return false;
    message.SetUnsigned(0, SELECT_SPACE);
    message.SetUnsigned(1, static_cast<unsigned>(m_spaceType));
    return true;
}

uint16_t CSpace::ReadLatex(CParagraph*, uint16_t, CTextScanner& scanner) {
    const char* data = scanner.GetData();
    const uint32_t length = scanner.GetLength();
    uint32_t position = scanner.GetPosition();
    if (position < length && data[position] == '*') {
        SetStarFlag(1);
        ++position;
    }
    CCharString group;
    switch (m_spaceType) {
    case SPACE_NO_LINE_BREAK:
    case SPACE_PAGE_BREAK_REQUEST:
        if (TakeGroupAt(data, length, position, group, "[")) {
            int start = 0;
            m_params->ParseArgument(m_spaceType, group.GetString(), start, group.GetLength());
        } else {
            SetDefaults();
        }
        break;
    case SPACE_HSPACE:
    case SPACE_VSPACE:
        if (TakeGroupAt(data, length, position, group, "{["))
            ReadLengthGroup(group);
        break;
    case SPACE_RULE:
        ReadRule(data, length, position);
        break;
    case SPACE_LINE_BREAK:
        if (TakeGroupAt(data, length, position, group, "{[")) {
            int start = 0;
            m_params->ParseArgument(m_spaceType, group.GetString(), start, group.GetLength());
        }
        break;
    default:
        TakeGroupAt(data, length, position, group, "{[");
        break;
    }
    scanner.SetPosition(position);
    return READ_OK;
}

void CSpace::ReadLengthGroup(const CCharString& group) {
    int start = SkipBlanks(group, 0);
    CGlue* glue = m_params->GetGlue();
    if (glue && start < group.GetLength() && group[start] == '\\') {
        int end = start + 1;
        while (end < group.GetLength() && IsLengthLetter(group[end]))
            ++end;
        const unsigned id = KeywordLookup(group.GetString() + start + 1, end - start - 1);
        if (id == KEYWORD_FILL) {
            glue->SetLength(UNIT_FILL, FIX_ONE);
            return;
        }
        if (id == KEYWORD_STRETCH) {
            const char* rest = group.GetString() + end;
            const uint32_t restLength = static_cast<uint32_t>(group.GetLength() - end);
            uint32_t at = 0;
            while (at < restLength && static_cast<unsigned char>(rest[at]) <= ' ')
                ++at;
            CCharString amount;
            TakeGroupAt(rest, restLength, at, amount, "{");
            glue->SetLength(UNIT_FILL, FillAmountOf(amount));
            return;
        }
    }
    m_params->ParseArgument(m_spaceType, group.GetString(), start, group.GetLength());
}

void CSpace::ReadRule(const char* data, uint32_t length, uint32_t& position) {
    auto* rule = dynamic_cast<CRuleSpaceParams*>(m_params.get());
    CDimension* parts[] = {rule ? &rule->ruleLift : nullptr, rule ? &rule->ruleWidth : nullptr,
                           rule ? &rule->ruleHeight : nullptr};
    for (CDimension* part : parts) {
        CCharString group;
        if (!TakeGroupAt(data, length, position, group, "{["))
            return;
        if (part)
            *part = DimensionOf(group);
    }
}

int CSpace::WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath*, const CPositionPath*) {
    const uint32_t before = buffer.GetLength();
    const bool text = (GetMode() & MODE_TEXT) != 0;
    const bool math = (GetMode() & MODE_MATH) != 0;
    // Set when the output ends with a control word and the blank that ends it.
    bool trailing = false;
    const auto keywordAndBlank = [&](unsigned id) {
        AppendKeyword(buffer, id);
        buffer.AppendByte(' ');
        trailing = true;
    };
    switch (m_spaceType) {
    case SPACE_INTERWORD:
    case SPACE_CONTROL:
        WriteInterwordSpace(buffer, state);
        break;
    case SPACE_TIE:
        buffer.AppendByte('~');
        break;
    case SPACE_THIN:
        if (text)
            keywordAndBlank(KeywordOfSpaceType(m_spaceType));
        else
            buffer.Append("\\,");
        break;
    case SPACE_MEDIUM:
        buffer.Append(math ? "\\;" : "\\ ");
        break;
    case 7:
        buffer.Append("\\/");
        break;
    case 8:
        if (math)
            buffer.Append("\\!");
        else
            keywordAndBlank(KeywordOfSpaceType(m_spaceType));
        break;
    case SPACE_EMPTY_GROUP:
        buffer.Append("{}");
        break;
    case SPACE_ALIGNMENT_TAB:
        if (math && state.m_alignment)
            buffer.AppendByte('&');
        break;
    case SPACE_DISCRETIONARY_HYPHEN:
        if (text)
            buffer.Append("\\-");
        break;
    case 14:
        if (math)
            buffer.Append("\\>");
        break;
    case SPACE_HSPACE:
    case SPACE_VSPACE:
        WriteLengthArgument(buffer, KeywordOfSpaceType(m_spaceType));
        break;
    case SPACE_HFILL:
        if (m_params->GetStarFlag())
            WriteLengthArgument(buffer, KEYWORD_HSPACE);
        else
            keywordAndBlank(KeywordOfSpaceType(m_spaceType));
        break;
    case SPACE_RULE:
        WriteRule(buffer);
        break;
    case SPACE_NO_LINE_BREAK:
    case SPACE_LINE_BREAK_REQUEST:
    case SPACE_PAGE_BREAK_REQUEST:
    case SPACE_NEW_PAGE:
    case SPACE_CLEAR_PAGE:
        trailing = WritePriority(buffer, KeywordOfSpaceType(m_spaceType));
        break;
    case SPACE_LINE_BREAK:
        trailing = WriteLineBreak(buffer);
        break;
    case SPACE_SENTENCE_END:
        // The form the scanner reads back as this space.
        if (math)
            buffer.Append("\\@");
        break;
    default:
        if (const unsigned id = KeywordOfSpaceType(m_spaceType))
            keywordAndBlank(id);
        break;
    }
    state.m_afterScripts = 0;
    state.m_controlWordMark = trailing ? 1 : 0;
    return static_cast<int>(buffer.GetLength() - before);
}

void CSpace::WriteInterwordSpace(CByteBuffer& buffer, const CTexWriterState& state) const {
    // Right after a control word in text the blank that ended it would swallow this space: the space takes its
    // place as a control space.
    const uint32_t length = buffer.GetLength();
    if (state.m_controlWordMark && (GetMode() & MODE_TEXT) && length > 0 && buffer.GetData()[length - 1] == ' ') {
        buffer.SetLength(length - 1);
        buffer.Append("\\ ");
    } else if (m_spaceType == SPACE_CONTROL || (GetMode() & MODE_MATH)) {
        buffer.Append("\\ ");
    } else {
        buffer.AppendByte(' ');
    }
}

void CSpace::WriteLengthArgument(CByteBuffer& buffer, unsigned keyword) const {
    AppendKeyword(buffer, keyword);
    if (m_params->GetStarFlag())
        buffer.AppendByte('*');
    buffer.AppendByte('{');
    const CGlue* glue = m_params->GetGlue();
    const CGlue zero;
    const CGlue& g = glue ? *glue : zero;
    const int32_t fills = g.stretch.GetValue();
    if (g.natural.GetValue() == 0 && g.stretch.GetOrder() == ORDER_FILL && fills != 0) {
        if (fills == FIX_ONE) {
            AppendKeyword(buffer, KEYWORD_FILL);
        } else {
            AppendKeyword(buffer, KEYWORD_STRETCH);
            buffer.AppendByte('{');
            Append(buffer, FillAmountText(fills));
            buffer.AppendByte('}');
        }
    } else {
        CCharString text;
        g.Format(text, false);
        Append(buffer, text);
    }
    buffer.AppendByte('}');
}

void CSpace::WriteRule(CByteBuffer& buffer) const {
    AppendKeyword(buffer, KEYWORD_RULE);
    const auto* rule = dynamic_cast<const CRuleSpaceParams*>(m_params.get());
    const CDimension zero;
    const CDimension* parts[] = {rule ? &rule->ruleLift : &zero, rule ? &rule->ruleWidth : &zero,
                                 rule ? &rule->ruleHeight : &zero};
    for (const CDimension* part : parts) {
        buffer.AppendByte('{');
        // The lift is left out when there is none; the width and height are always written.
        if (part != parts[0] || part->GetValue() != 0) {
            char text[32];
            const int count = part->FormatToBuffer(text, sizeof text, false);
            buffer.Append(text, count);
        }
        buffer.AppendByte('}');
    }
}

bool CSpace::WritePriority(CByteBuffer& buffer, unsigned keyword) const {
    int16_t penalty = 0;
    const bool held = m_params->GetPenalty(penalty);
    const int p = penalty < 0 ? -penalty : penalty;
    const char* argument = p == 51 ? "[1]" : p == 151 ? "[2]" : p == 301 ? "[3]" : nullptr;
    // A zero penalty read from a priority would come back as the default force without its argument.
    const bool readsPriority = m_spaceType == SPACE_NO_LINE_BREAK || m_spaceType == SPACE_PAGE_BREAK_REQUEST;
    if (held && p == 0 && readsPriority)
        argument = "[0]";
    AppendKeyword(buffer, keyword);
    if (argument) {
        buffer.Append(argument);
        return false;
    }
    buffer.AppendByte(' ');
    return true;
}

bool CSpace::WriteLineBreak(CByteBuffer& buffer) const {
    const CGlue* glue = m_params->GetGlue();
    const bool hasGlue =
        glue && (glue->natural.GetValue() != 0 || glue->stretch.GetValue() != 0 || glue->shrink.GetValue() != 0);
    if (m_controlSymbolForm)
        buffer.Append("\\\\");
    else
        AppendKeyword(buffer, KEYWORD_NEWLINE);
    if (m_params->GetStarFlag())
        buffer.AppendByte('*');
    if (hasGlue) {
        CCharString text;
        glue->Format(text, false);
        buffer.AppendByte(m_controlSymbolForm ? '[' : '{');
        Append(buffer, text);
        buffer.AppendByte(m_controlSymbolForm ? ']' : '}');
        return false;
    }
    if (m_controlSymbolForm || m_params->GetStarFlag())
        return false;
    buffer.AppendByte(' ');
    return true;
}
