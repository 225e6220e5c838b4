/*
 * Implements the side of the space parameter classes that needs no measuring: copying, resetting,
 * parsing the argument text and answering glue and penalty queries. The base refuses what a group
 * lacks with false or an empty component, and a derived class overrides just what its group
 * supports, so the result tells the caller whether the operation applied. Parsing fills the glue
 * or the penalty and the queries read it back. ResetRecord clears the layout record's box and,
 * where overridden, values of the class too.
 */
#include "document/objects/space_params.h"

#include "document/objects/penalties.h"
#include "foundation/number_format.h"

#include <string>

namespace {

constexpr int SPACE_NO_BREAK = 35;

// The penalty of a break priority 1 to 4.
int16_t PenaltyOfPriority(int priority) {
    switch (priority) {
    case 1:
        return 51;
    case 2:
        return 151;
    case 3:
        return 301;
    case 4:
        return 10000;
    // Priorities outside 1 to 4, negative ones included, give 0, which stays 0 when ParseArgument
    // negates it.
    default:
        return 0;
    }
}

// Answers true whatever the text held, so callers can return it as their own result; moving
// `position` is left to the glue parser.
bool ParseGlue(CGlue& glue, const char* text, int& position, int end) {
    glue.ParseText(text, position, end);
    return true;
}

} // namespace

// A derived class has to override this with its own type: the inherited version would copy only
// the base part and lose the glue, penalty or rule lengths.
std::unique_ptr<CSpaceParams> CSpaceParams::Clone() const {
    return std::make_unique<CSpaceParams>(*this);
}

CBox CSpaceParams::GetLayoutBox(CCachedBox& record) const {
    CBox box = *record.GetBox();
    // Only the local copy is narrowed. The record keeps its measured width, which counts again
    // once the flag is cleared.
    if (record.GetFlags() & SPACE_RECORD_HIDDEN)
        box.width = 0;
    return box;
}

bool CSpaceParams::AddGlueTo(CGlue&, CGlue&) const {
    return false;
}

void CSpaceParams::GetStretchComponent(CGlueComponent& out, bool) const {
    out = CGlueComponent();
}

void CSpaceParams::ResetRecord(CCachedBox& record) {
    record.SetBox(CBox(), 0);
}

bool CSpaceParams::SetStretch(uint32_t, int32_t) {
    return false;
}

bool CSpaceParams::ResolveLengths(CFormatState&) {
    return false;
}

bool CSpaceParams::SetLength(uint32_t, int32_t) {
    return false;
}

bool CSpaceParams::ParseArgument(int, const char*, int&, int) {
    return false;
}

bool CSpaceParams::GetGluePenalty(int16_t&) const {
    return false;
}

bool CSpaceParams::SetPenalty(int16_t) {
    return false;
}

bool CSpaceParams::GetPenalty(int16_t&) const {
    return false;
}

std::unique_ptr<CSpaceParams> CRuleSpaceParams::Clone() const {
    return std::make_unique<CRuleSpaceParams>(*this);
}

void CRuleSpaceParams::ResetRecord(CCachedBox& record) {
    ruleHeight = CDimension();
    ruleLift = CDimension();
    ruleWidth = CDimension();
    CSpaceParams::ResetRecord(record);
}

bool CRuleSpaceParams::ResolveLengths(CFormatState&) {
    // Nothing is converted here: the lengths stay as dimensions, and Measure turns them into
    // device units each time it runs.
    return true;
}

std::unique_ptr<CSpaceParams> CVSkipSpaceParams::Clone() const {
    return std::make_unique<CVSkipSpaceParams>(*this);
}

bool CVSkipSpaceParams::AddGlueTo(CGlue&, CGlue& second) const {
    return AddGlueInto(second);
}

void CVSkipSpaceParams::GetStretchComponent(CGlueComponent& out, bool flag) const {
    // The flag works the opposite way in CGlueSpaceParams: for one flag value, only one of the two
    // classes answers its stretch.
    out = flag ? CGlueComponent() : m_glue.stretch;
}

void CVSkipSpaceParams::ResetRecord(CCachedBox& record) {
    ResetGlue(record, true);
}

bool CVSkipSpaceParams::ParseArgument(int, const char* text, int& position, int end) {
    return ParseGlue(m_glue, text, position, end);
}

std::unique_ptr<CSpaceParams> CMarkSpaceParams::Clone() const {
    return std::make_unique<CMarkSpaceParams>(*this);
}

void CMarkSpaceParams::ResetRecord(CCachedBox& record) {
    mark = DEFAULT_MARK;
    CSpaceParams::ResetRecord(record);
}

std::unique_ptr<CSpaceParams> CPageBreakSpaceParams::Clone() const {
    return std::make_unique<CPageBreakSpaceParams>(*this);
}

void CPageBreakSpaceParams::ResetRecord(CCachedBox& record) {
    m_penalty = 0;
    CSpaceParams::ResetRecord(record);
}

bool CPageBreakSpaceParams::SetPenalty(int16_t penalty) {
    m_penalty = penalty;
    return true;
}

std::unique_ptr<CSpaceParams> CPenaltySpaceParams::Clone() const {
    return std::make_unique<CPenaltySpaceParams>(*this);
}

bool CPenaltySpaceParams::ParseArgument(int spaceType, const char* text, int& position, int end) {
    const std::string argument(text + position, text + end);
    // The whole argument counts as consumed, even when its text is no valid priority.
    position = end;
    const int16_t penalty = PenaltyOfPriority(argument.empty() ? 4 : StringToDecimal(argument.c_str()));
    // Priority 2 gives 151 for the no-break space and -151 for the other types; an empty text
    // gives 10000 or -10000.
    m_penalty = spaceType == SPACE_NO_BREAK ? penalty : static_cast<int16_t>(-penalty);
    return true;
}

bool CPenaltySpaceParams::SetPenalty(int16_t penalty) {
    m_penalty = penalty;
    return true;
}

bool CPenaltySpaceParams::GetPenalty(int16_t& penalty) const {
    penalty = m_penalty;
    return true;
}

std::unique_ptr<CSpaceParams> CLineBreakSpaceParams::Clone() const {
    return std::make_unique<CLineBreakSpaceParams>(*this);
}

bool CLineBreakSpaceParams::AddGlueTo(CGlue&, CGlue& second) const {
    return AddGlueInto(second);
}

void CLineBreakSpaceParams::ResetRecord(CCachedBox& record) {
    ResetGlue(record, true);
}

bool CLineBreakSpaceParams::ResolveLengths(CFormatState&) {
    return true;
}

bool CLineBreakSpaceParams::ParseArgument(int, const char* text, int& position, int end) {
    ParseGlue(m_glue, text, position, end);
    // The argument of a line break is glue, not a priority, so the penalty is fixed here and the
    // space type plays no part.
    m_penalty = PENALTY_FORCE;
    return true;
}

std::unique_ptr<CSpaceParams> CGlueSpaceParams::Clone() const {
    return std::make_unique<CGlueSpaceParams>(*this);
}

bool CGlueSpaceParams::AddGlueTo(CGlue& first, CGlue&) const {
    return AddGlueInto(first);
}

void CGlueSpaceParams::GetStretchComponent(CGlueComponent& out, bool flag) const {
    out = flag ? m_glue.stretch : CGlueComponent();
}

void CGlueSpaceParams::ResetRecord(CCachedBox& record) {
    ResetGlue(record, false);
}

bool CGlueSpaceParams::ParseArgument(int, const char* text, int& position, int end) {
    return ParseGlue(m_glue, text, position, end);
}

bool CGlueSpaceParams::GetGluePenalty(int16_t& penalty) const {
    // Shrink is not looked at: natural 0 with shrink but no stretch answers 0.
    penalty = m_glue.natural.GetValue() == 0 && m_glue.stretch.GetValue() != 0 ? PENALTY_NO_BREAK : 0;
    return true;
}
