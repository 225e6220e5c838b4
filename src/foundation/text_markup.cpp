/*
 * Feeds plain text one character at a time through the TeX character writers and collects the
 * results in the caller's buffer. Null or empty input leaves the buffer untouched.
 */
#include "foundation/text_markup.h"

#include "foundation/byte_buffer.h"
#include "foundation/compatibility_chars.h"
#include "foundation/tex_char_output.h"

namespace {

constexpr int MAX_REPLACEMENT = 8;

void AppendMarkup(CByteBuffer& buffer, const CCharString& markup) {
    buffer.Append(markup.GetString(), markup.GetLength());
}

} // namespace

void WideTextToMarkup(const CResourceModule* module, const char16_t* units, int count, CByteBuffer& buffer) {
    if (!units || count <= 0)
        return;
    buffer.Reserve(buffer.GetLength() + 4u * static_cast<uint32_t>(count));
    CCharString markup;
    for (int i = 0; i < count; ++i) {
        const char16_t c = units[i];
        // The pair is taken as one step, so its LF is not converted a second time as a line end of
        // its own.
        if (c == '\r' && i + 1 < count && units[i + 1] == '\n') {
            buffer.Append("\r\n", 2);
            ++i;
            continue;
        }
        char16_t replacement[MAX_REPLACEMENT];
        int n = 0;
        if (c >= 0xF900 && c <= 0xFFEE)
            n = DecomposeCompatibilityChar(module, c, replacement, MAX_REPLACEMENT);
        // A count outside 1 to 8 falls back to the unit itself, which also keeps the loop below
        // inside the array. Units outside the range arrive here with n still 0.
        if (n < 1 || n > MAX_REPLACEMENT) {
            replacement[0] = c;
            n = 1;
        }
        for (int k = 0; k < n; ++k) {
            TexCharToMarkup(replacement[k], markup);
            AppendMarkup(buffer, markup);
        }
    }
}

void AnsiTextToMarkup(const char* bytes, int count, CByteBuffer& buffer) {
    if (!bytes || count <= 0)
        return;
    CCharString markup;
    for (int i = 0; i < count; ++i) {
        if (bytes[i] == '\r' && i + 1 < count && bytes[i + 1] == '\n') {
            buffer.Append("\r\n", 2);
            ++i;
            continue;
        }
        // The cast keeps bytes from 0x80 up positive where char is signed.
        TexByteToMarkup(static_cast<unsigned char>(bytes[i]), markup);
        AppendMarkup(buffer, markup);
    }
}
