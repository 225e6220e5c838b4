#include "foundation/line_break_chars.h"

#include "foundation/resource_module.h"

std::vector<uint16_t> g_NoLineStartChars;
std::vector<uint16_t> g_NoLineEndChars;

namespace {

constexpr uint16_t LIST_END = 0xFFFF;

std::vector<uint16_t> ReadList(const CResourceModule& module, unsigned id) {
    std::vector<uint16_t> codes;
    const CByteBuffer* data = module.FindData(CResourceModule::TYPE_RCDATA, id);
    if (!data)
        return codes;
    const unsigned char* bytes = data->GetData();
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
    for (uint16_t code : list) {
        if (code >= c)
            return code == c;
    }
    return false;
}

} // namespace

void LoadLineBreakCharLists(const CResourceModule& module) {
    g_NoLineStartChars = ReadList(module, RCDATA_NO_LINE_START_CHARS);
    g_NoLineEndChars = ReadList(module, RCDATA_NO_LINE_END_CHARS);
}

bool IsNoLineStartChar(char16_t c) {
    return IsInList(g_NoLineStartChars, c);
}

bool IsNoLineEndChar(char16_t c) {
    return IsInList(g_NoLineEndChars, c);
}
