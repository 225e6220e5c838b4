#include "document/math/script_arguments.h"

#include "document/math/math_structure.h"
#include "document/objects/markup_placeholder.h"
#include "document/objects/object_constructors.h"
#include "document/objects/object_list.h"
#include "document/objects/object_reader.h"
#include "document/objects/read_codes.h"
#include "foundation/keyword_ids.h"
#include "foundation/text_scanner.h"

namespace {

// One script argument after its marker (taken): "_" and "^" read one item, the multi-line keywords their object.
bool ReadOneScript(CParagraph* owner, uint16_t style, int32_t kind, bool multiLine, std::unique_ptr<CObjectList>& slot,
                   CTextScanner& scanner) {
    slot = NewSubList(kind, style);
    if (!multiLine)
        return ScriptArgumentIsMissing(scanner) || ReadSubList(*slot, owner, scanner, false) == READ_OK;
    // A multi-line script writes its own form; until its class is installed its markup is kept as it stands.
    const int32_t lineKind = kind == SUB ? ML_SUB : ML_SUPER;
    std::unique_ptr<CDocObject> lines = ConstructObject(lineKind, style, nullptr);
    if (!lines)
        lines = CMarkupPlaceholder::FromKeyword(lineKind, style, scanner.Token().m_commandId, scanner);
    uint16_t code = READ_OK;
    {
        CMultiItemScope scope(scanner, true);
        code = lines->ReadLatex(owner, slot->GetChildStyle(style), scanner);
    }
    return code == READ_OK && slot->InsertChild(lines, 1, nullptr);
}

} // namespace

int ReadScriptArguments(CParagraph* owner, uint16_t style, std::unique_ptr<CObjectList>& sub,
                        std::unique_ptr<CObjectList>& super, CTextScanner& scanner) {
    const bool multiItem = scanner.IsMultiItem();
    int placement = LIMITS_AUTO;
    uint16_t kind = scanner.NextToken();
    CTextToken& token = scanner.Token();
    if (kind == TOKEN_KEYWORD && (token.m_commandId == KEYWORD_LIMITS || token.m_commandId == KEYWORD_NOLIMITS)) {
        placement = token.m_commandId == KEYWORD_LIMITS ? LIMITS_ABOVE_BELOW : LIMITS_AT_SIDE;
        token.m_consumed = 1;
        kind = scanner.NextToken();
    }
    for (int pass = 0; pass < 2; ++pass) {
        const bool keyword = kind == TOKEN_KEYWORD;
        const bool subMark = kind == TOKEN_SUBSCRIPT || (keyword && token.m_commandId == KEYWORD_MLSUB);
        const bool superMark = kind == TOKEN_SUPERSCRIPT || (keyword && token.m_commandId == KEYWORD_MLSUPER);
        std::unique_ptr<CObjectList>* slot = subMark && !sub ? &sub : superMark && !super ? &super : nullptr;
        if (!slot)
            break;
        token.m_consumed = 1;
        if (!ReadOneScript(owner, style, subMark ? SUB : SUPER, keyword, *slot, scanner)) {
            scanner.SetMultiItem(multiItem);
            return -1;
        }
        if (pass == 0) {
            // A look-ahead for the other mark: what follows is given back unscanned when it is none, since
            // scanning it here, in the script's state, can read it otherwise (a "$$" would end math).
            const CTextScanner before(scanner);
            kind = scanner.NextToken();
            const bool mark =
                kind == TOKEN_SUBSCRIPT || kind == TOKEN_SUPERSCRIPT ||
                (kind == TOKEN_KEYWORD && (token.m_commandId == KEYWORD_MLSUB || token.m_commandId == KEYWORD_MLSUPER));
            if (!mark) {
                scanner = before;
                break;
            }
        }
    }
    scanner.SetMultiItem(multiItem);
    return placement;
}
