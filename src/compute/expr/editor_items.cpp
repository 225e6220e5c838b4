/*
 * Classifies single items of the editor's math lists and reads the order of a derivative from a
 * superscript. The character tests rest on ItemChar, which reduces an item to one code, with 0 for
 * no character; a WORD is judged by its first character alone. Item indexes start at 1.
 * DerivativeOrderOf is the one function here that changes the list it is given.
 */
#include "compute/expr/editor_items.h"

#include "compute/expr/char_classes.h"
#include "document/objects/doc_object.h"
#include "document/objects/object_list.h"
#include "document/objects/spec_char.h"
#include "document/objects/word.h"

#include <initializer_list>

namespace {

bool CharIsOneOf(CDocObject* item, std::initializer_list<uint16_t> codes) {
    const uint16_t code = ItemChar(item);
    // Code 0 stands for no character, so it is turned down before the search, whatever the set
    // holds.
    if (code == 0)
        return false;
    for (const uint16_t c : codes) {
        if (c == code)
            return true;
    }
    return false;
}

constexpr uint16_t PRIME = 0x2032;

// The value of a WORD made only of decimal digits, -1 for any other item or a value out of range.
int DigitWordValue(CDocObject* item) {
    if (!item || item->GetKind() != WORD)
        return -1;
    const CWord& word = static_cast<const CWord&>(*item);
    const int count = word.GetCharCount();
    // Nine digits reach at most 999999999, which a 32-bit int holds; a tenth could overflow the
    // sum below.
    if (count == 0 || count > 9)
        return -1;
    int value = 0;
    for (int c = 0; c < count; ++c) {
        const char16_t digit = word.GetCharAt(c);
        if (digit < '0' || digit > '9')
            return -1;
        value = value * 10 + (digit - '0');
    }
    return value;
}

} // namespace

uint16_t ItemChar(CDocObject* item) {
    if (!item)
        return 0;
    if (item->GetKind() == WORD)
        return static_cast<const CWord*>(item)->GetCharAt(0);
    if (item->GetKind() == SPECCHAR)
        return static_cast<const CSpecChar*>(item)->GetChar();
    return 0;
}

uint16_t ItemMathChar(CDocObject* item) {
    const uint16_t code = ItemChar(item);
    return item && item->GetKind() == SPECCHAR ? CSpecChar::MathForm(code) : code;
}

uint16_t IsDigitOrPoint(CDocObject* item) {
    const uint16_t code = ItemChar(item);
    return (code >= '0' && code <= '9') || code == '.' ? code : 0;
}

bool IsTermEnd(CDocObject* item) {
    return CharIsOneOf(item, {')', '+', ',', '-', '<', '=', '>', ']', '}', 0xB1, 0x2212, 0x2218, 0x2227, 0x2228, 0x2264,
                              0x2265, CHAR_PAREN_CLOSE, CHAR_BRACKET_CLOSE, CHAR_BRACE_CLOSE});
}

bool IsOpeningDelimiter(CDocObject* item) {
    return CharIsOneOf(item, {'(', '[', '{', 0x2308, 0x230A, CHAR_PAREN_OPEN, CHAR_BRACKET_OPEN, CHAR_BRACE_OPEN});
}

bool IsClosingDelimiter(CDocObject* item) {
    return CharIsOneOf(item, {')', ']', '}', 0x2309, 0x230B, CHAR_PAREN_CLOSE, CHAR_BRACKET_CLOSE, CHAR_BRACE_CLOSE});
}

bool IsSign(CDocObject* item) {
    return CharIsOneOf(item, {'+', '-', 0xB1});
}

bool ListHasLessEqual(CObjectList& list) {
    const int count = list.GetChildCount();
    for (int i = 1; i < count; ++i) {
        if (ItemChar(list.GetChild(i)) == 0x2264)
            return true;
    }
    return false;
}

bool ItemIsKind(int kind, CObjectList& list, int i) {
    // The range is tested before GetChild, so a caller may pass the index before the first item or
    // after the last one and gets false.
    CDocObject* item = i >= 1 && i <= list.GetChildCount() ? list.GetChild(i) : nullptr;
    return item && item->GetKind() == kind;
}

bool IsBlankItem(CDocObject* item) {
    return item && (item->GetKind() == SPACE || item->GetKind() == UBSPACE);
}

bool IsPresentItem(CDocObject* item) {
    return item && !item->IsEmpty();
}

int DerivativeOrderOf(CObjectList& superscript) {
    // Runs from the end because a deletion moves the later items down, which leaves the indexes
    // still to be visited valid.
    for (int i = superscript.GetChildCount(); i >= 1; --i) {
        if (IsBlankItem(superscript.GetChild(i)))
            superscript.DeleteChild(i, true, nullptr);
    }
    const int count = superscript.GetChildCount();
    if (count == 0)
        return -1;
    CDocObject* first = superscript.GetChild(1);
    if (count == 1 && first->GetKind() == FENCE) {
        CObjectList* body = first->GetBodyList();
        return body && body->GetChildCount() == 1 ? DigitWordValue(body->GetChild(1)) : -1;
    }
    const uint16_t code = ItemChar(first);
    // Without a fence object, "(3)" has to be exactly three items: the parenthesis, the digit WORD
    // and a closing SPECCHAR.
    if (code == '(' || code == CHAR_PAREN_OPEN) {
        if (count != 3 || !ItemIsKind(SPECCHAR, superscript, 3))
            return -1;
        return DigitWordValue(superscript.GetChild(2));
    }
    // Three primes in a row give 3; one other item among them makes the whole superscript no
    // order.
    if (ItemMathChar(first) == PRIME) {
        for (int i = 2; i <= count; ++i) {
            if (ItemMathChar(superscript.GetChild(i)) != PRIME)
                return -1;
        }
        return count;
    }
    return -1;
}
