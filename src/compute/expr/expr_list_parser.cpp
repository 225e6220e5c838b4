#include "compute/expr/conversion_context.h"
#include "compute/expr/expr_list.h"
#include "compute/expr/expr_matrix.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/operation_ids.h"
#include "compute/expr/row_stops.h"

#include <cstring>

// Lists in answer text. Every look at the text is checked against `end`: the text comes from another program.

namespace {

char ListTextAt(const char* text, uint32_t i, uint32_t end) {
    return i < end ? text[i] : '\0';
}

void ListSkip(uint32_t& position, uint32_t end, uint32_t count) {
    position = count < end - position ? position + count : end;
}

// Where the engine library's drop marker first occurs; `end` when it does not.
uint32_t FirstDropMarker(const char* text, uint32_t end) {
    const uint32_t length = static_cast<uint32_t>(std::strlen(CExprMatrix::DROP_MARKER));
    for (uint32_t i = 0; i + length <= end; ++i) {
        if (std::memcmp(text + i, CExprMatrix::DROP_MARKER, length) == 0)
            return i;
    }
    return end;
}

} // namespace

int CExprList::ParseEngineText(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                               CConversionContext& context, const CAnswerReader& answer) {
    m_elements = std::make_unique<CExprRow>(ROW_LIST);
    m_count = 0;
    if (!text || position > end)
        return 1;
    const bool wrapped = ListTextAt(text, position, end) == '(' && ListTextAt(text, position + 1, end) == '[';
    if (wrapped)
        ListSkip(position, end, 2);
    // What the engine library marks for dropping ends the list, with everything up to its bracket.
    const uint32_t drop = answer.Choices().bracketSyntax ? end : FirstDropMarker(text, end);
    int status = 0;
    while (position < end) {
        while (position < end && text[position] == ' ')
            ++position;
        if (position == drop) {
            while (position < end && text[position] != ']')
                ++position;
            break;
        }
        auto element = std::make_unique<CExprRow>(ROW_CELL);
        status = element->ParseAnswerText(computation, text, position, end, context, PARSE_STOP_ENTRY);
        AppendElement(std::move(element));
        if (status != 0 || ListTextAt(text, position, end) != ',')
            break;
        ++position;
    }
    if (wrapped)
        ListSkip(position, end, 2);
    else if (context.GetOperationId() == OPERATION_CORRESPONDENCE && ListTextAt(text, position, end) == ']')
        ++position;
    return status;
}
