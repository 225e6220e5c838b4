/*
 * Answers small yes-or-no questions about characters, expression nodes and function codes, without
 * changing anything. The node tests accept null and answer false for it. Many of them go through
 * SymbolCode, which folds null and non-symbol nodes into code 0, so a test for which 0 would count
 * as a match has to check the node's kind itself.
 */
#include "compute/expr/char_classes.h"

#include "compute/expr/expr_fraction.h"
#include "compute/expr/expr_number.h"
#include "compute/expr/expr_symbol.h"

#include <cctype>
#include <cstring>
#include <initializer_list>

namespace {

// The code of a symbol node, 0 for any other node or none.
uint16_t SymbolCode(const CExprNode* node) {
    return node && node->GetKind() == EXPR_SYMBOL ? static_cast<const CExprSymbol*>(node)->GetCode() : 0;
}

bool IsOneOf(uint16_t code, std::initializer_list<uint16_t> codes) {
    for (const uint16_t c : codes) {
        if (c == code)
            return true;
    }
    return false;
}

} // namespace

bool IsArithmeticOperator(uint16_t code) {
    return IsOneOf(code, {'*', '+', '-', '/', 0xD7, 0xF7, 0x22C5});
}

bool IsVariableChar(uint16_t code) {
    // isalpha takes values up to 255, so larger codes are decided below, where everything but two
    // codes passes, signs such as 0x2264 included.
    if (code < 256)
        return code != 'e' && std::isalpha(code) != 0;
    return code != 0x03C0 && code != 0x221E;
}

bool IsOrderDigit(char c) {
    // In ASCII the characters ':', ';', '<' and '=' follow '9', which makes fourteen digits in
    // all.
    return c >= '0' && c <= '=';
}

bool IsRelationNode(const CExprNode* node) {
    return IsOneOf(SymbolCode(node), {'<', '=', '>', 0x2264, 0x2265});
}

bool IsSymbolCode(const CExprNode* node, uint16_t code) {
    // Without the kind test, asking for code 0 would match nodes that are no symbols.
    return node && node->GetKind() == EXPR_SYMBOL && SymbolCode(node) == code;
}

bool IsCommaNode(const CExprNode* node) {
    return SymbolCode(node) == ',';
}

bool IsOperatorNode(const CExprNode* node) {
    return IsOneOf(SymbolCode(node), {'+', ',', '-', '<', '=', '>', 0xB1, 0x2264, 0x2265});
}

bool IsOperandSymbol(const CExprNode* node) {
    // The kind is tested first because SymbolCode gives 0 for other nodes, and 0 is not in the
    // list, so they would pass as operands.
    return node && node->GetKind() == EXPR_SYMBOL &&
           !IsOneOf(SymbolCode(node), {'!', '$', '+', ',', '-', '/', '<', '=', '>', 0xB1, 0x2264, 0x2265});
}

bool IsPresentNode(const CExprNode* node) {
    return node && !node->IsEmpty();
}

bool IsEngineVariableText(const char* text) {
    const size_t length = std::strlen(text);
    // Length alone decides above 8 characters. Shorter text needs 'v', two digits and at least one
    // more character: "v12a" passes, "v12" does not.
    if (length > 8)
        return true;
    return length >= 4 && text[0] == 'v' && std::isdigit(static_cast<unsigned char>(text[1])) &&
           std::isdigit(static_cast<unsigned char>(text[2]));
}

int FunctionCodeGroup(int code) {
    if (code == 8998)
        return 2;
    // Codes in the gaps fall to 0, such as 8003 and 8031. ArgumentStyleOfCode turns group 1 into 0
    // when the user wants every argument enclosed.
    if ((code >= 8000 && code <= 8002) || (code >= 8004 && code <= 8008) || code == 8022 || code == 8023 ||
        (code >= 8028 && code <= 8030) || code == 8032 || code == 8033 || (code >= 8041 && code <= 8049) ||
        code == 8051 || code == 8053)
        return 1;
    return 0;
}

bool IsSpecialFunctionCode(int code) {
    return code == 8009 || code == 8011 || (code >= 8014 && code <= 8018) || code == 8020 || code == 8021 ||
           code == 8026 || code == 8027 || code == 8031 || (code >= 8034 && code <= 8037);
}

bool HoldsRange(const CExprNode* element) {
    // Children count from 1, and a null element ends the loop at once. Ranges nested deeper than
    // the direct children are not found.
    for (unsigned i = 1; element && i <= element->ChildCount(); ++i) {
        const CExprNode* child = element->Child(i);
        if (child && (child->GetKind() == EXPR_RANGE || IsSymbolCode(child, CExprSymbol::CODE_RANGE_DOTS)))
            return true;
    }
    return false;
}

bool IsIntegerNumber(const CExprNode* node) {
    return node && node->GetKind() == EXPR_NUMBER && static_cast<const CExprNumber*>(node)->IsInteger();
}

bool IsNumericFraction(const CExprNode* node) {
    return node && node->GetKind() == EXPR_FRACTION && static_cast<const CExprFraction*>(node)->IsNumericFraction();
}
