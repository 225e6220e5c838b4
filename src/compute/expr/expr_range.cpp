/*
 * Reads a variable with its two bounds from an editor list and writes them in the order and with
 * the signs a target language asks for. There are two ways in, one for a variable between two
 * relations and one for a variable already read and followed by an interval; both create the bound
 * rows before reading them. The shared position moves forward through the calls, and each
 * separator is stepped over between them, so the reads must stay in this order.
 */
#include "compute/expr/expr_range.h"

#include "compute/expr/char_classes.h"
#include "compute/expr/conversion_context.h"
#include "compute/expr/editor_items.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_scripted_symbol.h"
#include "compute/expr/expr_symbol.h"
#include "compute/expr/expr_writer.h"
#include "compute/expr/row_stops.h"
#include "document/objects/doc_object.h"
#include "document/objects/object_list.h"
#include "foundation/byte_buffer.h"
#include "foundation/string_ids.h"

namespace {

bool IsIntervalOpening(uint16_t c) {
    return c == '(' || c == '[' || c == '{' || c == CHAR_PAREN_OPEN || c == CHAR_BRACKET_OPEN || c == CHAR_BRACE_OPEN;
}

// A range that was not read has no parts; a null part then writes nothing, while the signs around
// it are still written.
void WriteRangePart(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer, CExprNode* part) {
    if (part)
        part->Write(out, context, writer);
}

} // namespace

CExprRange::CExprRange() : CExprNode(EXPR_RANGE) {}

CExprRange::CExprRange(const CExprRange& source, CComputation* computation) : CExprNode(source, computation) {
    if (source.m_lowerBound)
        m_lowerBound.reset(static_cast<CExprRow*>(source.m_lowerBound->Clone(computation)));
    if (source.m_upperBound)
        m_upperBound.reset(static_cast<CExprRow*>(source.m_upperBound->Clone(computation)));
    if (source.m_variable)
        m_variable.reset(source.m_variable->Clone(computation));
}

CExprRange::~CExprRange() = default;

CExprNode* CExprRange::Clone(CComputation* computation) const {
    return new CExprRange(*this, computation);
}

// The bounds come before the variable, so a Find limited to 2 looks only at the bounds. Slot 4,
// which ChildCount includes, is null, and the walks in the base class accept that.
CExprNode* CExprRange::Child(unsigned i) const {
    switch (i) {
    case 1:
        return m_lowerBound.get();
    case 2:
        return m_upperBound.get();
    case 3:
        return m_variable.get();
    default:
        return nullptr;
    }
}

unsigned CExprRange::CountLeaves() const {
    unsigned leaves = 0;
    for (unsigned i = 1; i <= 3; ++i) {
        if (const CExprNode* part = Child(i))
            leaves += part->CountLeaves();
    }
    return leaves;
}

int CExprRange::ReadBetween(CComputation* computation, CObjectList& list, int& position, CConversionContext& context) {
    m_lowerBound = std::make_unique<CExprRow>(ROW_RANGE_BOUND);
    m_upperBound = std::make_unique<CExprRow>(ROW_RANGE_BOUND);
    // For the five items of a <= t <= b this read is to end on the first relation, item 2, and the
    // step after it moves to the variable, item 3.
    m_lowerBound->ReadEditorList(computation, list, position, context, READ_STOP_LESS_EQUAL);
    ++position;
    // A script is an item of its own that follows its base character, so the item after the
    // variable tells whether the variable is a scripted one.
    if (ItemIsKind(SCRIPT, list, position + 1))
        m_variable = std::make_unique<CExprScriptedSymbol>();
    else
        m_variable = std::make_unique<CExprSymbol>();
    m_variable->ReadEditorList(computation, list, position, context, READ_STOP_OPERAND);
    // Steps over the second relation; the upper bound then takes the rest of the list.
    ++position;
    // Only the status of the upper bound is reported; those of the first two reads are dropped.
    return m_upperBound->ReadEditorList(computation, list, position, context, READ_STOP_LIST_END);
}

int CExprRange::ReadInterval(CComputation* computation, CObjectList& list, int& position, CConversionContext& context,
                             std::unique_ptr<CExprNode> variable) {
    m_variable = std::move(variable);
    // On entry the position is on the sign between variable and interval, and the variable is
    // already owned here.
    ++position;
    m_lowerBound = std::make_unique<CExprRow>(ROW_RANGE_BOUND);
    m_upperBound = std::make_unique<CExprRow>(ROW_RANGE_BOUND);
    // If the list ends after the sign there is no item: both bounds stay empty rows and the status
    // is 0.
    CDocObject* item = position >= 1 && position <= list.GetChildCount() ? list.GetChild(position) : nullptr;
    int status = 0;
    // Brackets typed as plain characters share the list with the bounds, so opening, comma and
    // closing are each stepped over. A FENCE is excluded here because its contents are in a list
    // of its own. Which bracket was used is not stored.
    if (item && item->GetKind() != FENCE && IsIntervalOpening(ItemChar(item))) {
        ++position;
        m_lowerBound->ReadEditorList(computation, list, position, context, READ_STOP_COMMA);
        ++position;
        status = m_upperBound->ReadEditorList(computation, list, position, context, READ_STOP_CLOSING);
        ++position;
    } else if (item && item->GetKind() == FENCE) {
        if (CObjectList* body = item->GetBodyList()) {
            // The body is counted from 1 by itself, while the outer position moves by one for the
            // whole fence, even if it has no body.
            int inner = 1;
            m_lowerBound->ReadEditorList(computation, *body, inner, context, READ_STOP_COMMA);
            ++inner;
            status = m_upperBound->ReadEditorList(computation, *body, inner, context, READ_STOP_LIST_END);
        }
        ++position;
    }
    return status;
}

void CExprRange::Write(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer) {
    writer.WriteRange(*this, out, context);
}

// The variable is written first although it is child 3. With "=", ".." and an empty closing, t
// from a to b comes out as t=a..b.
void CExprRange::WriteParts(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer,
                            const char* afterVariable, const char* betweenBounds, const char* closing) {
    WriteRangePart(out, context, writer, m_variable.get());
    out.Append(afterVariable);
    WriteRangePart(out, context, writer, m_lowerBound.get());
    out.Append(betweenBounds);
    WriteRangePart(out, context, writer, m_upperBound.get());
    out.Append(closing);
}
