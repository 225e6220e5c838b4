#include "document/objects/button_construction.h"

#include "document/objects/index_entry.h"
#include "document/objects/object_factory.h"
#include "document/objects/tex_command_field.h"

std::unique_ptr<CDocObject> CreateButtonForKeyword(unsigned keywordId, uint16_t mode) {
    switch (keywordId) {
    case CTexButton::KW_INDEX:
        return std::make_unique<CIndexEntry>(keywordId, mode);
    case CTexButton::KW_NUMBERED_FIELD:
    case CTexButton::KW_TEXT_FIELD:
    case CTexButton::KW_COMMAND_FIELD:
        return std::make_unique<CTexCommandField>(keywordId, mode);
    case CTexButton::KW_TEX_BUTTON:
    case CTexButton::KW_RAW_TEX:
    case CTexButton::KW_VERBATIM:
    case CTexButton::KW_VERBATIM_STAR:
    case CTexButton::KW_NAMED_BUTTON:
    case CTexButton::KW_KEY_FIELD:
    case CTexButton::KW_CITE_FIELD:
    case CTexButton::KW_PAGE_FIELD_A:
    case CTexButton::KW_PAGE_FIELD_A + 1:
    case CTexButton::KW_PAGE_FIELD_C:
    case CTexButton::KW_SUBDOCUMENT:
    case CTexButton::KW_BIB_FIELD:
    case CTexButton::KW_NOCITE_FIELD:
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
