/*
 * Turns an object kind number into its name by indexing a fixed table of static strings, which the
 * caller must not free.
 */
#include "document/objects/doc_object_kind.h"

namespace {

// Entry n names kind n; the last entry is the empty name.
constexpr const char* KIND_NAMES[62] = {
    "NONE",        "WORD",       "SPECCHAR",   "LETTER",      "TEXBUTTON",  "FRAME",           "LEADIN",
    "GEOSPACE",    "TEMPITEM",   "CLIENT",     "VMR_INPUT",   "SPACE",      "UBSPACE",         "FRACTION",
    "RADICAL",     "FENCE",      "MATRIX",     "SCRIPT",      "OPERATOR",   "FUNCTION",        "DECOR",
    "LABEL",       "ML_SUB",     "ML_SUPER",   "DISPLAY",     "TABLE",      "FORMULA",         "LIST",
    "UNDOLIST",    "PASTELIST",  "MATRIXLIST", "PARA",        "MATCHLIST",  "TEXLINK",         "EXTCALL",
    "LEADIN_TEXT", "NUM",        "DENOM",      "SUB",         "SUPER",      "ENTRY",           "RADICAND",
    "ROOTID",      "LABELED",    "LBL_OVER",   "LBL_UNDER",   "FENCED",     "DECORED",         "UNDERLINED",
    "DISPLAYED",   "FRAMED",     "TABLECELL",  "FORMULALIST", "BUTTONLIST", "TEXT_INPUT_LIST", "GROUP",
    "TAGDRUN",     "NOTAGSLIST", "MATH",       "TEXT",        "STYLESWITCH", "",
};

} // namespace

const char* GetDocObjectKindName(int32_t kind) {
    // The range check comes before the index because kind is signed. A negative kind, or one past
    // STYLESWITCH, gets the empty string and not null. A new last kind needs its name before the
    // empty entry, and this bound moved with it.
    if (kind < 0 || kind > STYLESWITCH)
        return KIND_NAMES[STYLESWITCH + 1];
    return KIND_NAMES[kind];
}
