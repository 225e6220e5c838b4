#include "support/expr_tree_dump.h"

#include "compute/expr/expr_number.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_symbol.h"

namespace {

void DumpInto(const CExprNode* node, std::string& out) {
    if (!node) {
        out += "nil";
        return;
    }
    if (node->GetKind() == EXPR_SYMBOL) {
        out += "(sym " + std::to_string(static_cast<const CExprSymbol*>(node)->GetCode()) + ")";
        return;
    }
    if (node->GetKind() == EXPR_NUMBER) {
        const char* text = static_cast<const CExprNumber*>(node)->GetText();
        out += std::string("(num ") + (text ? text : "") + ")";
        return;
    }
    out += dynamic_cast<const CExprRow*>(node) ? "(row " : "(node ";
    out += std::to_string(node->GetKind());
    for (unsigned i = 1; i <= node->ChildCount(); ++i) {
        out += ' ';
        DumpInto(node->Child(i), out);
    }
    out += ')';
}

} // namespace

std::string DumpExprTree(const CExprNode* node) {
    std::string out;
    DumpInto(node, out);
    return out;
}
