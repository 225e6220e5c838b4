#include "document/objects/math_symbol_codes.h"

#include "foundation/keyword_ids.h"

namespace {

// The symbols by offset within a keyword group (the private-use codes are glyphs of the math fonts).
constexpr unsigned OPERATOR_SYMBOLS[OPERATOR_GROUP_SIZE - 1] = {
    8747,  // integral
    8748,  // double integral
    8749,  // triple integral
    57456, // quadruple integral
    57457, // integral, dots, integral
    8750,  // contour integral
    8721,  // summation
    8719,  // product
    8898,  // n-ary intersection
    8896,  // n-ary logical and
    57458, // n-ary circled plus
    57459, // n-ary circled times
    57460, // n-ary circled dot
    8720,  // coproduct
    8899,  // n-ary union
    8897,  // n-ary logical or
    57461, // n-ary union with plus
    57462, // n-ary square union
};

} // namespace

unsigned BigOperatorSymbol(unsigned keywordId) {
    if (keywordId < KEYWORD_INT || keywordId > KEYWORD_RESERVED63077)
        return keywordId;
    const unsigned offset = (keywordId - KEYWORD_INT) % OPERATOR_GROUP_SIZE;
    return offset < OPERATOR_GROUP_SIZE - 1 ? OPERATOR_SYMBOLS[offset] : keywordId;
}

unsigned OperatorKeywordId(unsigned symbol, int size) {
    unsigned offset = 0;
    for (unsigned k = 0; k < OPERATOR_GROUP_SIZE - 1; ++k) {
        if (OPERATOR_SYMBOLS[k] == (symbol & 0xFFFF)) {
            offset = k;
            break;
        }
    }
    if (size == OPERATOR_SIZE_TEXT)
        return KEYWORD_TEXTINT + offset;
    if (size == OPERATOR_SIZE_DISPLAY)
        return KEYWORD_DISPLAYINT + offset;
    return KEYWORD_INT + offset;
}
