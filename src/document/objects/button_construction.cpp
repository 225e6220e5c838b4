/*
 * Picks the class of a new field object, either from a keyword number met in reading or from the
 * button class of a request message. Index entries and command fields have their own classes, and
 * CTexButton takes the rest; the keyword path asks IsButtonKeyword before that, the message path
 * does not. The caller owns the result.
 */
#include "document/objects/button_construction.h"

#include "document/objects/index_entry.h"
#include "document/objects/object_factory.h"
#include "document/objects/tex_command_field.h"
#include "foundation/keyword_ids.h"

bool IsButtonKeyword(unsigned keywordId) {
    switch (keywordId) {
    case KEYWORD_TEXBUTTON:
    case KEYWORD_RAWTEX:
    case KEYWORD_VERBATIM:
    case KEYWORD_VERBATIMSTAR:
    case KEYWORD_NAMEDTEXBUTTON:
    case KEYWORD_KEYFIELD:
    case KEYWORD_CITEFIELD:
    case KEYWORD_INDEX:
    case KEYWORD_NUMBEREDFIELD:
    case KEYWORD_TEXTFIELD:
    case KEYWORD_COMMANDFIELD:
    case KEYWORD_PAGEFIELDA:
    case KEYWORD_PAGEFIELDB:
    case KEYWORD_PAGEFIELDC:
    case KEYWORD_SUBDOCUMENT:
    case KEYWORD_BIBFIELD:
    case KEYWORD_NOCITEFIELD:
        return true;
    default:
        return false;
    }
}

std::unique_ptr<CDocObject> CreateButtonForKeyword(unsigned keywordId, uint16_t mode,
                                                   const CResourceModule* resources) {
    if (keywordId == KEYWORD_INDEX)
        return std::make_unique<CIndexEntry>(keywordId, mode);
    // The test is a range, so it relies on the numbers from KEYWORD_NUMBEREDFIELD to
    // KEYWORD_COMMANDFIELD standing together: an id placed between them becomes a command field
    // without IsButtonKeyword being asked.
    if (keywordId >= KEYWORD_NUMBEREDFIELD && keywordId <= KEYWORD_COMMANDFIELD)
        return std::make_unique<CTexCommandField>(keywordId, mode);
    return IsButtonKeyword(keywordId) ? std::make_unique<CTexButton>(keywordId, mode, resources) : nullptr;
}

std::unique_ptr<CDocObject> CreateButtonFromMessage(const CCommandMessage& message, int buttonClass, uint16_t mode,
                                                    CParagraph* owner, CStyleTable* styles) {
    switch (buttonClass) {
    case CObjectRequest::BUTTON_INDEX_ENTRY:
        return std::make_unique<CIndexEntry>(message, mode, owner);
    case CObjectRequest::BUTTON_COMMAND_FIELD:
        return std::make_unique<CTexCommandField>(message, mode, owner, styles);
    // A class number not named above gives a plain button, so the result here is never null.
    default:
        return std::make_unique<CTexButton>(message, mode, owner);
    }
}
