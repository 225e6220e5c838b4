/*
 * Builds the messages behind insertions and accents and hands each one to the dispatcher at once.
 * InsertKeywordText looks a name up in the keyword catalogue and tests its id against classes and
 * ranges in a fixed order, and the first test that matches decides which message goes out. The
 * application services and the catalogue are found through the target on each call, so no state is
 * kept between calls.
 */
#include "editing/action_messages.h"

#include "document/objects/math_symbol_codes.h"
#include "document/objects/object_factory.h"
#include "document/objects/space_descriptor.h"
#include "foundation/char_insert_message.h"
#include "foundation/command_codes.h"
#include "foundation/edit_dispatch.h"
#include "foundation/keyword_catalog.h"
#include "foundation/keyword_ids.h"
#include "storage/document_host.h"

#include <new>

namespace {

// Keyword ranges the insertion distinguishes.
enum : unsigned {
    BIG_OPERATOR_FIRST = KEYWORD_INT,
    BIG_OPERATOR_LAST = KEYWORD_RESERVED63039,
    DECORATION_FIRST = KEYWORD_OVERLINE,
    DECORATION_LAST = KEYWORD_RESERVED63092,
    // Decorations below the base (underline to underbrace) are sent without the above flag.
    DECORATION_BELOW_FIRST = KEYWORD_UNDERLINE,
    DECORATION_BELOW_LAST = KEYWORD_UNDERBRACE,
    FUNCTION_FIRST = KEYWORD_ARCCOS,
    FUNCTION_LAST = KEYWORD_VARPROJLIM,
};

// The keyword class of big operators and function names.
const int kKeywordClassOperators = 1;

// The decorate message's slot 2: the decoration applies to the item before the caret.
const unsigned kDecorateItemBefore = 2;

struct SpaceKeyword {
    unsigned id;
    int type;
};

// The space keywords that insert a space without reading arguments, and their space types.
constexpr SpaceKeyword kSpaceKeywords[] = {
    {KEYWORD_THINSPACE, 5},    {KEYWORD_NEGTHINSPACE, 8}, {KEYWORD_QUAD, 3},       {KEYWORD_QQUAD, 4},
    {KEYWORD_STRUT, 29},       {KEYWORD_MATHSTRUT, 30},   {KEYWORD_SMALLSKIP, 31}, {KEYWORD_MEDSKIP, 32},
    {KEYWORD_BIGSKIP, 33},     {KEYWORD_ALLOWBREAK, 36},  {KEYWORD_NEWLINE, 39},   {KEYWORD_PAGEBREAK, 38},
    {KEYWORD_NOLINEBREAK, 35}, {KEYWORD_NEWPAGE, 40},     {KEYWORD_CLEARPAGE, 41},
};

// Writes `type` only when it returns true, so callers must test the result before they use it.
bool InsertableSpaceType(unsigned id, int& type) {
    for (const SpaceKeyword& entry : kSpaceKeywords) {
        if (entry.id == id) {
            type = entry.type;
            return true;
        }
    }
    return false;
}

bool InsertSpaceKeyword(int type, CDocumentHost* target) {
    CCommandMessage message = ObjectInsertMessage(SELECT_SPACE, target);
    message.SetUnsigned(1, static_cast<unsigned>(type));
    // The space is built from the descriptor; a queued request may still read it after the dispatch returns, so it
    // is handed over and not freed here.
    if (CSpaceDescriptor* descriptor = new (std::nothrow) CSpaceDescriptor) {
        descriptor->SetType(type);
        message.SetPointer(2, descriptor);
    }
    // When the descriptor cannot be allocated, slot 2 stays unset and the message goes out with
    // only the type in slot 1.
    DispatchNow(message);
    return true;
}

} // namespace

bool DispatchNow(CCommandMessage& message) {
    return DispatchEditMessage(AppServicesOf(message.GetTarget()), message, false) != 0;
}

CCommandMessage ObjectInsertMessage(int selector, CDocumentHost* target) {
    CCommandMessage message(CMD_INSERT_OBJECT, target);
    message.SetPair(0, CValuePair(selector, 1));
    return message;
}

bool InsertCharacterCode(unsigned code, CDocumentHost* target, unsigned flag) {
    CCommandMessage message(0, target);
    // The message starts with code 0 because the builder fills it in for the character. Only the
    // low 16 bits of the code reach it, so 0x12203 would be inserted as 0x2203.
    BuildCharInsertMessage(message, KeywordCatalogOf(AppServicesOf(target)), code & 0xFFFF, flag);
    DispatchNow(message);
    return true;
}

void SendAccent(unsigned combining, CDocumentHost* target) {
    CCommandMessage message(CMD_DECORATE, target);
    message.SetPair(0, CValuePair(0, 0));
    // The length is passed explicitly because the first unit is zero and would end a terminated
    // string at once. The acute accent, for example, is sent as {0, 0x0301}.
    const char16_t units[2] = {0, static_cast<char16_t>(combining)};
    message.SetWideString(1, units, 2);
    message.SetUnsigned(2, kDecorateItemBefore);
    DispatchNow(message);
}

bool InsertKeywordText(const CCharString& text, CDocumentHost* target) {
    int keywordClass = 0;
    const unsigned id =
        KeywordTextToId(KeywordCatalogOf(AppServicesOf(target)), text.GetString(), text.GetLength(), keywordClass);
    // Id 0 stands for a name that was not found, so it must be turned away before the comparisons
    // below.
    if (id == 0)
        return false;
    // This test must come before the class check further down, because function names share that
    // class and would be refused there.
    if (id >= FUNCTION_FIRST && id <= FUNCTION_LAST) {
        CCommandMessage message = ObjectInsertMessage(SELECT_FUNCTION, target);
        message.SetString(1, text);
        message.SetUnsigned(2, id);
        DispatchNow(message);
        return true;
    }
    if (keywordClass == KEYWORD_CLASS_ACCENT) {
        SendAccent(id & 0xFFFF, target);
        return true;
    }
    if (id >= BIG_OPERATOR_FIRST && id <= BIG_OPERATOR_LAST) {
        CCommandMessage message = ObjectInsertMessage(SELECT_OPERATOR, target);
        message.SetUnsigned(1, BigOperatorSymbol(id) & 0xFFFF);
        DispatchNow(message);
        return true;
    }
    if (id >= DECORATION_FIRST && id <= DECORATION_LAST) {
        CCommandMessage message = ObjectInsertMessage(SELECT_DECOR, target);
        message.SetUnsigned(1, id);
        // The flag is 1 for decorations above the base and 0 for ids from DECORATION_BELOW_FIRST
        // to DECORATION_BELOW_LAST, both ends included.
        message.SetUnsigned(2, id < DECORATION_BELOW_FIRST || id > DECORATION_BELOW_LAST ? 1 : 0);
        DispatchNow(message);
        return true;
    }
    if (id == KEYWORD_FRAC) {
        CCommandMessage message = ObjectInsertMessage(SELECT_FRACTION, target);
        DispatchNow(message);
        return true;
    }
    // Operators and functions inside the insertable ranges have already returned, so what still
    // carries this class is refused.
    if (keywordClass == kKeywordClassOperators)
        return false;
    // Below KEYWORD_FRAC the id itself serves as the character code. Higher ids that get this far
    // can only be spaces from the table.
    if (id < KEYWORD_FRAC)
        return InsertCharacterCode(id, target, 0);
    int spaceType = 0;
    return InsertableSpaceType(id, spaceType) && InsertSpaceKeyword(spaceType, target);
}
