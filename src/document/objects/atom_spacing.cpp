/*
 * Works out the horizontal space around a math atom from its class and those of its neighbours.
 * ComputeAtomSpacing first rewrites classes that depend on context, then asks GetMathSpace for
 * each side, which looks the pair up in a table and turns the entry into a font parameter.
 */
#include "document/objects/atom_spacing.h"

#include "document/objects/doc_object.h"
#include "document/objects/math_font.h"

namespace {

// Entries of the spacing table: a font parameter, negative when the space applies only in display and text styles.
constexpr int O = 0;
constexpr int T = FONT_PARAM_THIN_SPACE;
constexpr int M = FONT_PARAM_MEDIUM_SPACE;
constexpr int K = FONT_PARAM_THICK_SPACE;

// Rows are the left class and columns the right one, in the order of AtomClass.
constexpr int kSpacing[8][8] = {
    // ord  op   bin  rel  open close punct inner
    {O, T, -M, -K, O, O, O, -T},      // ord
    {T, T, O, -K, O, O, O, -T},       // op
    {-M, -M, O, O, -M, O, O, -M},     // bin
    {-K, -K, -K, O, -K, O, O, -K},    // rel
    {O, O, O, O, O, O, O, O},         // open
    {O, T, -M, -K, O, O, O, -T},      // close
    {-T, -T, -T, -T, -T, -T, -T, -T}, // punct
    {-T, T, -M, -K, -T, O, -T, -T},   // inner
};

bool IsOpBinOrRel(int32_t atomClass) {
    return atomClass == ATOM_OP || atomClass == ATOM_BIN || atomClass == ATOM_REL;
}

} // namespace

int32_t GetMathSpace(int32_t leftClass, int32_t rightClass, CFormatState& state, uint16_t mode) {
    if (leftClass < 0 || leftClass >= 8 || rightClass < 0 || rightClass >= 8)
        return 0;
    const int entry = kSpacing[leftClass][rightClass];
    // The sign only marks the style limit: ord before bin holds -M, which gives the medium space
    // in text style and 0 from script style on.
    if (entry == O || (entry < 0 && GetMathStyle(mode) >= STYLE_SCRIPT))
        return 0;
    return GetMathFontParam(state, entry < 0 ? -entry : entry);
}

void ComputeAtomSpacing(int32_t leftClass, int32_t ownClass, int32_t rightClass, int32_t& before, int32_t& after,
                        uint16_t mode, CFormatState& state) {
    before = 0;
    after = 0;
    bool afterAllowed = true;
    bool delimited = false;
    // A delimited structure faces left as an opening atom; its class is switched to closing
    // further down, before the space after it is computed.
    if (ownClass == ATOM_DELIMITED) {
        ownClass = ATOM_OPEN;
        delimited = true;
    } else if (leftClass == ATOM_DELIMITED) {
        leftClass = ATOM_CLOSE;
    } else if (rightClass == ATOM_DELIMITED) {
        rightClass = ATOM_OPEN;
    }

    if (leftClass == ATOM_ORD) {
        // With a binary on the right, this atom leaves it no left operand, so it is spaced as
        // ordinary.
        const bool bindsBinary =
            IsOpBinOrRel(ownClass) || ownClass == ATOM_PUNCT || (ownClass == ATOM_OPEN && !delimited);
        if (rightClass == ATOM_BIN && bindsBinary)
            rightClass = ATOM_ORD;
        if ((ownClass == ATOM_CLOSE || delimited) && IsOpBinOrRel(rightClass))
            afterAllowed = false;
        before = GetMathSpace(ATOM_ORD, ownClass, state, mode);
    } else {
        // A sign after an opening atom, as in "(-x", becomes ordinary and gets no space before x.
        if (ownClass == ATOM_BIN && (IsOpBinOrRel(leftClass) || leftClass == ATOM_OPEN || leftClass == ATOM_PUNCT))
            ownClass = ATOM_ORD;
        else if (ownClass == ATOM_OP && rightClass == ATOM_BIN)
            rightClass = ATOM_ORD;
        // For other left neighbours the space before stays 0.
        if (IsOpBinOrRel(ownClass) && leftClass == ATOM_CLOSE)
            before = GetMathSpace(ATOM_CLOSE, ownClass, state, mode);
    }

    if (delimited)
        ownClass = ATOM_CLOSE;
    if (afterAllowed)
        after = GetMathSpace(ownClass, rightClass, state, mode);
}
