#pragma once

#include <cstdint>

class CDocObject;
class CObjectList;

// Tests on the items of the editor's math lists (1-based item indexes) that the tree readers share.

// The first character of a WORD, the character of a SPECCHAR, else 0 (also for no item).
uint16_t ItemChar(CDocObject* item);
// ItemChar as math shows it: a SPECCHAR's math form, so that the quote an apostrophe of the markup is read as is
// the prime that typing one makes.
uint16_t ItemMathChar(CDocObject* item);
// Its ItemChar when that is a digit or '.', else 0.
uint16_t IsDigitOrPoint(CDocObject* item);
// The item ends a term: a closing delimiter, a sign, a comma, a relation, a composition or a logical operator.
bool IsTermEnd(CDocObject* item);
bool IsOpeningDelimiter(CDocObject* item);
bool IsClosingDelimiter(CDocObject* item);
// '+', '-' or plus-minus.
bool IsSign(CDocObject* item);
// An item before the last one is less-or-equal.
bool ListHasLessEqual(CObjectList& list);
// Item i of the list exists and is of the kind.
bool ItemIsKind(int kind, CObjectList& list, int i);
// A SPACE or UBSPACE.
bool IsBlankItem(CDocObject* item);
// The item exists and is not empty.
bool IsPresentItem(CDocObject* item);
// The derivative order a superscript list writes (primes, "(n)" or a fenced n), -1 for anything else. The list's
// blanks are removed.
int DerivativeOrderOf(CObjectList& superscript);
