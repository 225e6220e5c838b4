/*
 * Loads two lists of character codes from resource data and answers whether a character is in one
 * of them. The constructor copies the codes out, so the module is not needed for later queries.
 */
#include "foundation/line_break_chars.h"

#include "foundation/resource_module.h"

namespace {

constexpr uint16_t LIST_END = 0xFFFF;

std::vector<uint16_t> ReadList(const CResourceModule& module, unsigned id) {
    std::vector<uint16_t> codes;
    const CByteBuffer* data = module.FindData(CResourceModule::TYPE_RCDATA, id);
    if (!data)
        return codes;
    const unsigned char* bytes = data->GetData();
    // An odd last byte is left out, and a list without an end mark ends with its data. The low
    // byte comes first: 0x02 0x30 gives 0x3002.
    for (uint32_t offset = 0; offset + 2 <= data->GetLength(); offset += 2) {
        const uint16_t code = static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
        if (code == LIST_END)
            break;
        codes.push_back(code);
    }
    return codes;
}

// Walks the sorted list up to the first entry not below c.
bool IsInList(const std::vector<uint16_t>& list, char16_t c) {
    // The search stops at the first code that is not smaller, so a code stored out of order could
    // be missed.
    for (uint16_t code : list) {
        if (code >= c)
            return code == c;
    }
    return false;
}

} // namespace

CLineBreakChars::CLineBreakChars(const CResourceModule& module)
    : m_noLineStart(ReadList(module, RCDATA_NO_LINE_START_CHARS)),
      m_noLineEnd(ReadList(module, RCDATA_NO_LINE_END_CHARS)) {}

bool CLineBreakChars::IsNoLineStartChar(char16_t c) const {
    return IsInList(m_noLineStart, c);
}

bool CLineBreakChars::IsNoLineEndChar(char16_t c) const {
    return IsInList(m_noLineEnd, c);
}
