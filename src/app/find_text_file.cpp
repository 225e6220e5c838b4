#include "app/find_text_file.h"

#include "foundation/byte_buffer.h"
#include "foundation/char_string.h"
#include "foundation/keyword_ids.h"
#include "foundation/tex_char_output.h"

#include <cstdio>

namespace {

constexpr int kMinimumLength = 32;
// The opener's brace stands at this byte; the body follows it.
constexpr int kBracePosition = 5;

} // namespace

bool ReadFindTextFile(const CResourceCatalog* keywords, const CByteBuffer& file, CByteBuffer& text) {
    const int length = file.GetLength();
    if (length < kMinimumLength)
        return false;
    const auto* bytes = reinterpret_cast<const char*>(file.GetData());
    if (bytes[0] == '\\') {
        text.Assign(file);
        return true;
    }
    long offset = 0;
    int digits = 0;
    while (digits < length && bytes[digits] >= '0' && bytes[digits] <= '9' && offset < length) {
        offset = offset * 10 + (bytes[digits] - '0');
        ++digits;
    }
    // The closing brace must lie inside the file, after the opening one.
    if (digits == 0 || offset <= kBracePosition || offset >= length)
        return false;
    CByteBuffer out;
    TexWriteChar(keywords, out, KEYWORD_PARA);
    out.AppendByte('{');
    out.Append(bytes + kBracePosition + 1, static_cast<int>(offset) - kBracePosition - 1);
    out.AppendByte('}');
    text.Assign(out);
    return true;
}

CByteBuffer FindTextItem(const CResourceCatalog* keywords, const CCharString& record) {
    CByteBuffer item;
    TexWriteChar(keywords, item, KEYWORD_PARA);
    item.AppendByte('{');
    item.Append(record.GetString(), record.GetLength());
    item.AppendByte('}');
    return item;
}

CByteBuffer MakeFindTextFile(const CResourceCatalog* keywords, const CCharString& record) {
    CByteBuffer item = FindTextItem(keywords, record);
    const int length = static_cast<int>(item.GetLength());
    if (length >= kMinimumLength)
        return item;
    // A shorter item would read back as no text: the offset of its closing brace leads the body instead, and blanks
    // fill the file up.
    char offset[16];
    std::snprintf(offset, sizeof offset, "%0*d", kBracePosition, kBracePosition + 1 + record.GetLength());
    const int opener = length - record.GetLength() - 2;
    CByteBuffer file;
    file.Append(offset, kBracePosition);
    file.Append(item.GetData() + opener, length - opener);
    while (static_cast<int>(file.GetLength()) < kMinimumLength)
        file.AppendByte(' ');
    return file;
}
