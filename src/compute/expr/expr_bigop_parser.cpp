/*
 * Fills a big-operator node from the text that follows a function name in an engine's answer.
 * ParseEngineText reads the operand, then either reads the bounds itself or, for the
 * square-bracket dialect, leaves them to ParseBracketBounds. Bounds with a sign are parsed as one
 * row, from which TakeVariableAndSign removes the variable and the sign, so that the rest is the
 * lower limit. The steps share one position, and each has to pass the separators it stopped at
 * before the next one starts.
 */
#include "compute/expr/char_classes.h"
#include "compute/expr/conversion_context.h"
#include "compute/expr/expr_bigop.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_symbol.h"
#include "compute/expr/row_stops.h"

// Sums, products, integrals and limits in answer text: sum(f, k = a..b), int(f, x), limit(f, x = a, left). Every
// look at the text is checked against `end`.

namespace {

enum : int { BIGOP_PARSE_UNREADABLE = 1 };
enum : uint16_t { BIGOP_CODE_INFINITY = 0x221E };

char BigOpTextAt(const char* text, uint32_t i, uint32_t end) {
    // Past the end this yields a NUL, which matches none of the characters tested for, so a look
    // at position + 1 needs no check of its own.
    return i < end ? text[i] : '\0';
}

void BigOpSkip(uint32_t& position, uint32_t end, uint32_t count) {
    // Position must not exceed end, or the unsigned difference wraps. Comparing with the distance
    // left keeps position + count from overflowing: at 8 with end 10, a count of 5 stops at 10.
    position = count < end - position ? position + count : end;
}

void BigOpSkipBlanks(const char* text, uint32_t& position, uint32_t end) {
    while (BigOpTextAt(text, position, end) == ' ')
        ++position;
}

uint16_t BigOpOperatorOfFunction(int functionId) {
    switch (functionId) {
    case 10001:
        return CExprBigOp::OPERATOR_PRODUCT;
    case 10002:
    case 10013:
        return CExprBigOp::OPERATOR_SUM;
    case 10004:
    case 10005:
        return CExprBigOp::OPERATOR_INTEGRAL;
    case 10015:
        return CExprBigOp::OPERATOR_LIMIT;
    default:
        return 0;
    }
}

} // namespace

int CExprBigOp::ParseEngineText(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                                CConversionContext& context, int functionId, const CAnswerReader& answer) {
    m_operatorCode = BigOpOperatorOfFunction(functionId);
    const bool bracket = answer.Choices().bracketSyntax;
    if (!text || BigOpTextAt(text, position, end) != (bracket ? '[' : '('))
        return BIGOP_PARSE_UNREADABLE;
    ++position;
    m_operand = std::make_unique<CExprRow>(ROW_OPERAND);
    int status = m_operand->ParseAnswerText(computation, text, position, end, context, PARSE_STOP_ELEMENT);
    if (status != 0)
        return status;
    // Passes the separator at which the operand's parse stopped, for both dialects.
    BigOpSkip(position, end, 1);
    if (bracket)
        return ParseBracketBounds(computation, text, position, end, context);
    const bool limit = IsLimit();
    m_lower = std::make_unique<CExprRow>(ROW_SUB);
    // A limit's point may be followed by a comma and a side, other bounds by .. and the upper end,
    // so the row stops at different places.
    status = m_lower->ParseAnswerText(computation, text, position, end, context,
                                      limit ? PARSE_STOP_ENTRY : PARSE_STOP_RANGE_START);
    if (status != 0)
        return status;
    // An indefinite form: int(f, x).
    if (!TakeVariableAndSign(position, end))
        return 0;
    if (limit) {
        if (BigOpTextAt(text, position, end) == ',') {
            // At infinity a side adds nothing: the word is still skipped, but the operator stays a
            // plain limit.
            const bool infinite = IsSymbolCode(m_lower->Child(m_lower->ChildCount()), BIGOP_CODE_INFINITY);
            // Maple writes ",left"; MuPAD ", Left".
            const bool spaced = answer.Choices().spacedLimitSides;
            // The first letter tells the side. It is one character on in ",left" and two in ",
            // Left".
            const char side = BigOpTextAt(text, position + (spaced ? 2 : 1), end);
            if (side == (spaced ? 'L' : 'l')) {
                if (!infinite)
                    m_operatorCode = OPERATOR_LIMIT_LEFT;
                // Comma and word are passed together: 5 characters for ",left", 6 for ", Left",
                // and one more for the right side.
                BigOpSkip(position, end, spaced ? 6 : 5);
            } else if (side == (spaced ? 'R' : 'r')) {
                if (!infinite)
                    m_operatorCode = OPERATOR_LIMIT_RIGHT;
                BigOpSkip(position, end, spaced ? 7 : 6);
            }
        }
        if (BigOpTextAt(text, position, end) == ')')
            ++position;
    }
    if (BigOpTextAt(text, position, end) != '.' || BigOpTextAt(text, position + 1, end) != '.')
        return 0;
    BigOpSkip(position, end, 2);
    m_upper = std::make_unique<CExprRow>(ROW_SUPER);
    status = m_upper->ParseAnswerText(computation, text, position, end, context, PARSE_STOP_ENCLOSED);
    // The closing bracket is passed before the status is handed back, even if the upper limit
    // could not be read.
    BigOpSkip(position, end, 1);
    return status;
}

bool CExprBigOp::TakeVariableAndSign(uint32_t& position, uint32_t end) {
    std::unique_ptr<CExprNode> variable;
    // Removing child 1 twice turns k = 1 into 1. A lone x leaves the row empty and m_lower null,
    // so callers must not use the row after a false result.
    m_lower->RemoveChild(1, &variable);
    if (variable)
        SetOwnedVariable(std::move(variable));
    if (m_lower->IsEmpty()) {
        m_lower.reset();
        BigOpSkip(position, end, 1);
        return false;
    }
    m_lower->RemoveChild(1);
    return true;
}

// After the operand of Sum[f, {k, a, b}], Integrate[f, x], Limit[f, x -> a, Direction -> 1].
int CExprBigOp::ParseBracketBounds(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                                   CConversionContext& context) {
    int status = 0;
    BigOpSkipBlanks(text, position, end);
    if (IsLimit()) {
        m_lower = std::make_unique<CExprRow>(ROW_SUB);
        status = m_lower->ParseAnswerText(computation, text, position, end, context, PARSE_STOP_ENTRY);
        if (!TakeVariableAndSign(position, end))
            return status;
        if (BigOpTextAt(text, position, end) == ',') {
            ++position;
            BigOpSkipBlanks(text, position, end);
            // The word Direction has 9 characters and the arrow after it 2; blanks may stand
            // around both.
            if (BigOpTextAt(text, position, end) == 'D')
                BigOpSkip(position, end, 9);
            BigOpSkipBlanks(text, position, end);
            if (BigOpTextAt(text, position, end) == '-')
                BigOpSkip(position, end, 2);
            BigOpSkipBlanks(text, position, end);
            // Direction 1 comes from below, -1 from above.
            m_operatorCode = BigOpTextAt(text, position, end) == '1' ? OPERATOR_LIMIT_LEFT : OPERATOR_LIMIT_RIGHT;
            // A value of -1 is met at its minus sign, so the rest of the option up to the bracket
            // is passed over here.
            while (position < end && text[position] != ']')
                ++position;
        }
        if (BigOpTextAt(text, position, end) == ']')
            ++position;
        return status;
    }
    // A brace marks bounds such as {k, 1, n}; without it a lone variable follows.
    const bool bounds = BigOpTextAt(text, position, end) == '{';
    if (bounds)
        ++position;
    auto variable = std::make_unique<CExprSymbol>();
    // ParseMaple counts in int, so the position goes through a local and is copied back whatever
    // the status.
    int at = static_cast<int>(position);
    status = variable->ParseMaple(computation, text, at, static_cast<int>(end), context, PARSE_STOP_ENTRY);
    position = static_cast<uint32_t>(at);
    SetOwnedVariable(std::move(variable));
    // Passes the comma after k in {k, 1, n}, or the closing bracket after a lone x.
    BigOpSkip(position, end, 1);
    if (!bounds || status != 0)
        return status;
    m_lower = std::make_unique<CExprRow>(ROW_SUB);
    status = m_lower->ParseAnswerText(computation, text, position, end, context, PARSE_STOP_ELEMENT);
    if (status != 0)
        return status;
    BigOpSkip(position, end, 1);
    m_upper = std::make_unique<CExprRow>(ROW_SUPER);
    status = m_upper->ParseAnswerText(computation, text, position, end, context, PARSE_STOP_ENCLOSED);
    // Two characters close this form, the brace and the bracket.
    BigOpSkip(position, end, 2);
    return status;
}
