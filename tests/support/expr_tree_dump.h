#pragma once

#include <string>

class CExprNode;

// An expression tree on one line, for comparing what readers and parsers build: a row is "(row <role> children)", a
// symbol "(sym <code>)", a number "(num <text>)" in its text form ("1.5", "30d15p", "15,19" for an engine float), any
// other node "(node <kind> children)", a missing child "nil"; children are separated by blanks. A scripted symbol
// names its code and its order text ("(node 18 121 '2 nil nil)" is y''), a fraction its style when it is no plain
// quotient, a prime count and a partial order ("(node 4 s63014 p2 ...)"), a fence its sides when they are no
// parentheses ("(node 6 57478,57478 keep ...)" is an absolute value) and its marks, a script its prime count, an
// application its function code, its engine name in quotes, its order and "unit" before its subscript, superscript,
// arguments and extra row. The code is decimal:
// "(row 40 (sym 120) (sym 43) (sym 121))" is x + y read as an input.
std::string DumpExprTree(const CExprNode* node);
