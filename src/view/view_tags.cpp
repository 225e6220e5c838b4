// Tags applied from the view: a function key's tag, and the tag a chooser names, become the editor's tag requests.

#include "view/view_tags.h"

#include "app/program_resources.h"
#include "editing/paragraph_edit_codes.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "storage/style_table.h"
#include "view/tesvik_view.h"

namespace {

// The names that take tags away: the text tag's, and the innermost environment.
constexpr unsigned STR_PLAIN_TEXT = 4047;
constexpr unsigned STR_NO_ENVIRONMENT = 4048;
// Slot 0 of CMD_SET_MATH_MODE: the text tag named in slot 1; plain text.
constexpr unsigned kModeTextTag = 4;
constexpr unsigned kModePlainText = 8;

// The document flags that forbid tags of a class: text tags (1-2), paragraph tags (3-4; headings, class 4, also by
// a bit of their own) and environments (5-9).
unsigned ForbiddingFlags(int tagClass) {
    switch (tagClass) {
    case 1:
    case 2:
        return 0x8;
    case 3:
        return 0x20;
    case 4:
        return 0x20 | 0x4;
    default:
        return 0x10;
    }
}

} // namespace

void CViewTags::ApplyTag(const CCharString& name, int tagClass) {
    CCommandMessage request(m_view.GetDocumentEngine());
    int counted = tagClass;
    if (tagClass >= 3 && tagClass <= 9) {
        request.SetCode(tagClass >= 5 ? CODE_PUSH_ENVIRONMENT : CODE_APPLY_TAG);
        request.SetString(0, name);
        request.SetUnsigned(1, static_cast<unsigned>(tagClass));
    } else if (tagClass == 1 || tagClass == 2) {
        request.SetCode(CMD_SET_MATH_MODE);
        request.SetUnsigned(0, kModeTextTag);
        request.SetString(1, name);
        counted = 1;
    } else if (name == ResString(STR_NO_ENVIRONMENT)) {
        request.SetCode(CODE_POP_ENVIRONMENT);
        counted = 6;
    } else if (name == ResString(STR_PLAIN_TEXT)) {
        request.SetCode(CMD_SET_MATH_MODE);
        request.SetUnsigned(0, kModePlainText);
        counted = 1;
    } else {
        return;
    }
    if ((m_view.GetDocumentFlags() & ForbiddingFlags(counted)) != 0)
        return;
    m_view.ExecuteRequest(request);
}

void CViewTags::ApplyFunctionKeyTag(const CCommandMessage& request) {
    const unsigned code = request.GetUnsignedOr(0);
    CCharString name;
    int tagClass = 0;
    if (m_view.GetSource().styles != nullptr &&
        m_view.GetSource().styles->GetKeyTag(static_cast<int>(code), name, tagClass,
                                             CDocStyleTable::KEYS_DOCUMENT_THEN_PROGRAM))
        ApplyTag(name, tagClass);
}
