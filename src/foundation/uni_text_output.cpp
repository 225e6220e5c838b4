// CUniText written as TeX markup and as big-endian UTF-16.

#include "foundation/accented_letters.h"
#include "foundation/byte_buffer.h"
#include "foundation/keyword_catalog.h"
#include "foundation/tex_char_output.h"
#include "foundation/tex_writer_state.h"
#include "foundation/uni_text.h"

int CUniText::WriteTeX(const CResourceCatalog* keywords, CByteBuffer& output, CTexWriterState* state, int math,
                       int first, int count) const {
    if (first < 0)
        first = 0;
    if (count <= 0 || first >= m_charCount)
        return 0;
    const int start = CharToUnit(first);
    const int end = count >= m_charCount - first ? m_unitCount : CharToUnit(first + count);
    int written = 0;
    if (m_flagsA == 0 && m_flagsB == 0) {
        // Nothing but plain units.
        for (int i = start; i < end; ++i)
            written += TexWriteEscapedChar(keywords, output, m_units[i], math, state, 0);
        return written;
    }
    for (int i = start; i < end;) {
        const int next = NextCharUnit(i);
        char16_t base = m_units[i];
        const char16_t* marks = m_units + i + 1;
        int markCount = next - i - 1;
        // Marks without a written form are left out: the innermost mark written would then stand over the bare
        // letter, which the reader composes with it, so the letter is written composed.
        int dropped = 0;
        while (dropped < markCount && !WritesMark(marks[dropped], math))
            ++dropped;
        if (dropped > 0 && dropped < markCount) {
            const char16_t mark = marks[dropped];
            if (const char16_t composed = ComposeAccentedLetter(base, math ? mark : TextAccentMark(mark))) {
                base = composed;
                marks += dropped + 1;
                markCount -= dropped + 1;
            }
        }
        // A mark that stands first would join the character written before it: braces keep it apart. After a
        // command kept as written they would be that command's group, and it joins nothing there anyway.
        bool keptApart = false;
        if (i == 0 && IsMark(base) && !(state && state->EndsWithKeptCommand(output.GetLength()))) {
            const unsigned char last = TexLiveLastByte(output);
            keptApart = last != 0 && last != '{';
        }
        if (keptApart) {
            output.AppendByte('{');
            ++written;
        }
        int groups = 0;
        if (markCount > 0) {
            int mathClass = 0;
            int charClass = 0;
            GetCharClass(keywords, base, mathClass, charClass);
            written +=
                TexWriteNegation(keywords, output, marks, markCount, math, groups, charClass == CHAR_CLASS_RELATION);
        }
        written += TexWriteEscapedChar(keywords, output, base, math, state, groups);
        // Under accent or negation commands with its group, the character reads back as that markup where no class
        // reads it, which takes the groups written next as its own.
        if (state && groups > 0)
            state->m_keptCommandEnd = output.GetLength();
        if (keptApart) {
            output.AppendByte('}');
            ++written;
            if (state)
                state->m_controlWordMark = 0;
        }
        i = next;
    }
    return written;
}

int CUniText::WriteTeXRange(const CResourceCatalog* keywords, CByteBuffer& output, int first, int last,
                            CTexWriterState* state, int math) const {
    const int lastChar = m_charCount - 1;
    if (first > lastChar)
        return 0;
    if (last > lastChar)
        last = lastChar;
    return WriteTeX(keywords, output, state, math, first, last - first + 1);
}

int CUniText::WriteTeXAll(const CResourceCatalog* keywords, CByteBuffer& output, CTexWriterState* state,
                          int math) const {
    return WriteTeX(keywords, output, state, math, 0, m_charCount);
}

bool CUniText::WriteUtf16BE(CByteBuffer& buffer) const {
    if (!HasNonCJK())
        return false;
    const auto put = [&buffer](char16_t unit) {
        const unsigned char bytes[2] = {static_cast<unsigned char>(unit >> 8), static_cast<unsigned char>(unit & 0xFF)};
        buffer.Append(bytes, 2);
    };
    for (int i = 0; i < m_unitCount;) {
        const int next = NextCharUnit(i);
        int j = i;
        if (next - i >= 2) {
            if (const char16_t composed = ComposeAccentedLetter(m_units[i], m_units[i + 1])) {
                put(composed);
                j += 2;
            }
        }
        for (; j < next; ++j)
            put(m_units[j]);
        i = next;
    }
    return true;
}
