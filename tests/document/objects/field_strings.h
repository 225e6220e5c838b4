#pragma once

#include "document/objects/ext_call.h"
#include "document/objects/input_field.h"
#include "document/objects/tex_link.h"
#include "foundation/resource_module.h"
#include "foundation/string_ids.h"
#include "support/test_style_table.h"

// The resource strings of links, external calls and input fields (the type names and the picture path prefix),
// answered by the style table the documents are read with.
class CFieldStrings {
public:
    explicit CFieldStrings(CTestStyleTable& styles) {
        m_module.SetString(STRING_DESCRIPTION_PREFIX, "Link to: ");
        m_module.SetString(MSG_CONFIRM_EXTERNAL_CALL, "Run %s?");
        m_module.SetString(STRING_PICTURE_PATH_PREFIX, "file:");
        const char* names[] = {"checkbox", "submit", "image", "password", "radio", "reset", "text"};
        for (unsigned id = CInputField::TYPE_CHECKBOX; id <= CInputField::TYPE_TEXT; ++id)
            m_module.SetString(id, names[id - CInputField::TYPE_CHECKBOX]);
        styles.m_resources = &m_module;
    }
    CFieldStrings(const CFieldStrings&) = delete;
    CFieldStrings& operator=(const CFieldStrings&) = delete;

    CResourceModule m_module;
};
