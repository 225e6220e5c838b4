#include "document/objects/button_construction.h"

#include "document/objects/index_entry.h"
#include "document/objects/object_factory.h"
#include "document/objects/tex_command_field.h"
#include "foundation/keyword_ids.h"

std::unique_ptr<CDocObject> CreateButtonForKeyword(unsigned keywordId, uint16_t mode) {
    switch (keywordId) {
    case KEYWORD_INDEX:
        return std::make_unique<CIndexEntry>(keywordId, mode);
    case KEYWORD_NUMBEREDFIELD:
    case KEYWORD_TEXTFIELD:
    case KEYWORD_COMMANDFIELD:
        return std::make_unique<CTexCommandField>(keywordId, mode);
    case KEYWORD_TEXBUTTON:
    case KEYWORD_RAWTEX:
    case KEYWORD_VERBATIM:
    case KEYWORD_VERBATIMSTAR:
    case KEYWORD_NAMEDTEXBUTTON:
    case KEYWORD_KEYFIELD:
    case KEYWORD_CITEFIELD:
    case KEYWORD_PAGEFIELDA:
    case KEYWORD_PAGEFIELDA + 1:
    case KEYWORD_PAGEFIELDC:
    case KEYWORD_SUBDOCUMENT:
    case KEYWORD_BIBFIELD:
    case KEYWORD_NOCITEFIELD:
        return std::make_unique<CTexButton>(keywordId, mode);
    default:
        return nullptr;
    }
}

std::unique_ptr<CDocObject> CreateButtonFromMessage(const CCommandMessage& message, int buttonClass, uint16_t mode,
                                                    CParagraph* owner, CStyleTable* styles) {
    switch (buttonClass) {
    case CObjectRequest::BUTTON_INDEX_ENTRY:
        return std::make_unique<CIndexEntry>(message, mode, owner);
    case CObjectRequest::BUTTON_COMMAND_FIELD:
        return std::make_unique<CTexCommandField>(message, mode, owner, styles);
    default:
        return std::make_unique<CTexButton>(message, mode, owner);
    }
}
