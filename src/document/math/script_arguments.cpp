#include "document/math/script_arguments.h"

#include "document/objects/markup_placeholder.h"
#include "document/objects/object_constructors.h"
#include "document/objects/object_list.h"
#include "document/objects/object_reader.h"
#include "document/objects/read_codes.h"
#include "foundation/text_scanner.h"

namespace {

enum : unsigned {
    KEYWORD_ML_SUB = 63141,
    KEYWORD_ML_SUPER = 63143,
    KEYWORD_LIMITS = 63165,
    KEYWORD_NO_LIMITS = 63166,
};

// 1 for a subscript mark, 2 for a superscript mark, 0 for any other token; `multiLine` tells a keyword form.
int MarkOf(const CTextToken& token, uint16_t kind, bool& multiLine) {
    multiLine = kind == TOKEN_KEYWORD;
    if (kind == TOKEN_SUBSCRIPT || (multiLine && token.m_commandId == KEYWORD_ML_SUB))
        return 1;
    if (kind == TOKEN_SUPERSCRIPT || (multiLine && token.m_commandId == KEYWORD_ML_SUPER))
        return 2;
    return 0;
}

// Reads one script argument after its mark (taken) into a new list of the kind; false when it fails.
bool ReadOne(CParagraph* owner, uint16_t mode, int32_t kind, bool multiLine, std::unique_ptr<CObjectList>& slot,
             CTextScanner& scanner) {
    auto list = std::make_unique<CObjectList>(kind, mode);
    if (!multiLine) {
        CMultiItemScope scope(scanner, false);
        if (list->ReadLatex(owner, mode, scanner) == READ_LIST_END)
            return false;
    } else {
        // A multi-line script writes its own form; until its class is installed its markup is kept as it stands.
        const int32_t lineKind = kind == SUB ? ML_SUB : ML_SUPER;
        std::unique_ptr<CDocObject> lines = ConstructObject(lineKind, mode, nullptr);
        if (!lines)
            lines = CMarkupPlaceholder::FromKeyword(lineKind, mode, scanner.Token().m_commandId, scanner);
        CMultiItemScope scope(scanner, true);
        if (lines->ReadLatex(owner, mode, scanner) == READ_LIST_END || !list->InsertChild(lines, 1, nullptr))
            return false;
    }
    slot = std::move(list);
    return true;
}

} // namespace

int ReadScriptArguments(CParagraph* owner, uint16_t mode, std::unique_ptr<CObjectList>& sub,
                        std::unique_ptr<CObjectList>& super, CTextScanner& scanner) {
    int placement = LIMITS_AUTO;
    uint16_t kind = scanner.NextToken();
    if (kind == TOKEN_KEYWORD &&
        (scanner.Token().m_commandId == KEYWORD_LIMITS || scanner.Token().m_commandId == KEYWORD_NO_LIMITS)) {
        placement = scanner.Token().m_commandId == KEYWORD_LIMITS ? LIMITS_ABOVE_BELOW : LIMITS_AT_SIDE;
        scanner.Token().m_consumed = 1;
        kind = scanner.NextToken();
    }
    for (int pass = 0; pass < 2; ++pass) {
        if (pass > 0)
            kind = scanner.NextToken();
        bool multiLine = false;
        const int mark = MarkOf(scanner.Token(), kind, multiLine);
        std::unique_ptr<CObjectList>& slot = mark == 1 ? sub : super;
        if (mark == 0 || slot)
            break;
        scanner.Token().m_consumed = 1;
        if (!ReadOne(owner, mode, mark == 1 ? SUB : SUPER, multiLine, slot, scanner))
            return -1;
    }
    return placement;
}
