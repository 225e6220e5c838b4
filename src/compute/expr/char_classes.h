#pragma once

#include <cstdint>

class CExprNode;

// Tests on character codes, nodes and function codes that the readers, parsers and writers share.

// The editor's own delimiter characters (opening, closing).
enum : uint16_t {
    CHAR_PAREN_OPEN = 0xE0A2,
    CHAR_PAREN_CLOSE = 0xE0A3,
    CHAR_BRACKET_OPEN = 0xE0A4,
    CHAR_BRACKET_CLOSE = 0xE0A5,
    CHAR_BRACE_OPEN = 0xE0A6,
    CHAR_BRACE_CLOSE = 0xE0A7,
};

// '*', '+', '-', '/', times, divide and dot operator.
bool IsArithmeticOperator(uint16_t code);
// A letter that can name a variable: below 256 a letter other than 'e'; from 256 on anything but pi and infinity.
bool IsVariableChar(uint16_t code);
// The digits of derivative orders and character codes in engine names: '0' to '=' (48 to 61).
bool IsOrderDigit(char c);

// Symbols '<', '=', '>', less-or-equal, greater-or-equal.
bool IsRelationNode(const CExprNode* node);
bool IsCommaNode(const CExprNode* node);
// A symbol node with the code.
bool IsSymbolCode(const CExprNode* node, uint16_t code);
// Symbols '+', ',', '-', '<', '=', '>', plus-minus, less-or-equal, greater-or-equal.
bool IsOperatorNode(const CExprNode* node);
// A symbol that is no operator or punctuation sign of a term.
bool IsOperandSymbol(const CExprNode* node);
// An integer number node.
bool IsIntegerNumber(const CExprNode* node);
// A fraction node of two numbers.
bool IsNumericFraction(const CExprNode* node);
// The node exists and is not empty.
bool IsPresentNode(const CExprNode* node);
// An element of a set that begins the ranges of the set's split form: one of its children is a range or the range
// dots.
bool HoldsRange(const CExprNode* element);

// Engine text that can be one of the program's variable names.
bool IsEngineVariableText(const char* text);

// 1 for the elementary functions whose argument the user option may parenthesise, 2 for 8998, else 0.
int FunctionCodeGroup(int code);
bool IsSpecialFunctionCode(int code);
