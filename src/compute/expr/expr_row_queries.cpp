/*
 * Answers yes-or-no questions about a row by walking its linked cells. Only direct children are
 * examined, so a comma inside a nested row does not count. Three of the queries share one scan for
 * symbol codes, and the other looks for function applications.
 */
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_symbol.h"

#include <initializer_list>

namespace {

// Whether a child of the row is a symbol with one of the codes.
bool HasSymbolChild(const CExprRow& row, std::initializer_list<uint16_t> codes) {
    // Cells without a node are skipped, so an empty row yields false.
    for (const CExprCell* cell = row.FirstCell(); cell; cell = cell->next.get()) {
        if (!cell->node || cell->node->GetKind() != EXPR_SYMBOL)
            continue;
        const uint16_t code = static_cast<const CExprSymbol&>(*cell->node).GetCode();
        for (const uint16_t c : codes) {
            if (c == code)
                return true;
        }
    }
    return false;
}

} // namespace

bool CExprRow::HasNoTopLevelOperator() const {
    return !HasSymbolChild(*this, {'+', ',', '-', ':', '<', '=', '>'});
}

bool CExprRow::HasNoFunctionApplication() const {
    for (const CExprCell* cell = FirstCell(); cell; cell = cell->next.get()) {
        if (cell->node && cell->node->GetKind() == EXPR_APPLY)
            return false;
    }
    return true;
}

bool CExprRow::ContainsCompose() const {
    return HasSymbolChild(*this, {0x2218});
}

bool CExprRow::ContainsComma() const {
    return HasSymbolChild(*this, {','});
}
