// Markup from files, the clipboard and other programs reaches the scanner unchecked. This program scans arbitrary
// bytes in each of the scanner's reading modes, builds word texts from the tokens as the object reader does, and
// checks that every token stays within its fields and every position within the markup.

#include "foundation/byte_buffer.h"
#include "foundation/keyword_catalog.h"
#include "foundation/resource_catalog.h"
#include "foundation/resource_module.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"
#include "foundation/uni_text.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The program's keyword catalogue, read once from the resource library the build made.
class CFuzzCatalogue {
public:
    CFuzzCatalogue() {
        CCharString error;
        if (!m_module.LoadFolder(TESVIK_RESOURCE_DIR "/ENU", error) ||
            !m_source.FromResource(KEYWORD_CATALOG_ID, &m_module)) {
            std::fprintf(stderr, "the keyword catalogue cannot be loaded: %s\n", error.GetString());
            std::abort();
        }
        m_catalog = std::make_unique<CResourceCatalog>(m_source);
    }

    const CResourceCatalog* Get() const { return m_catalog.get(); }

private:
    CResourceModule m_module;
    CCatalogSource m_source;
    std::unique_ptr<CResourceCatalog> m_catalog;
};

void Check(bool condition) {
    if (!condition)
        std::abort();
}

struct ReadingMode {
    int32_t mathState;
    bool multiItem;
    bool literal;
    bool lineFlag;
    bool words; // character and word tokens are collected into texts
    bool mixed;
};

const ReadingMode MODES[] = {
    {CTextScanner::MATH_NONE, true, false, false, false, false},
    {CTextScanner::MATH_NONE, false, false, false, false, false},
    {CTextScanner::MATH_INLINE, true, false, false, false, false},
    {CTextScanner::MATH_DISPLAY, false, false, false, false, false},
    {CTextScanner::MATH_NONE, true, true, false, false, false},
    {CTextScanner::MATH_NONE, true, false, true, false, false},
    {CTextScanner::MATH_NONE, true, false, false, true, true},
    {CTextScanner::MATH_INLINE, true, false, false, true, false},
};

void Exercise(const CUniText& word, int math) {
    Check(word.GetCharCount() <= word.GetUnitCount() && word.GetUnitCount() <= CUniText::MAX_UNITS);
    CByteBuffer output;
    CTexWriterState state(word.GetKeywordCatalog());
    word.WriteTeXAll(state.m_keywords, output, &state, math);
    word.WriteUtf16BE(output);
    CUniTextSearch search;
    search.m_text = &word;
    search.m_end = word.GetCharCount();
    Check(word.GetCharCount() == 0 || word.SearchIn(search));
    CUniText copy(word);
    copy.Normalize(CUniText::NORMALIZE_DECOMPOSE | CUniText::NORMALIZE_COMPOSE);
    Check(copy.GetCharCount() <= copy.GetUnitCount());
}

void Scan(const char* markup, uint32_t length, const ReadingMode& mode, const CResourceCatalog* keywords) {
    CTextScanner scanner(markup, length, nullptr, keywords);
    scanner.SetMathState(mode.mathState);
    scanner.SetMultiItem(mode.multiItem);
    scanner.Token().m_literal = mode.literal;
    scanner.Token().m_lineFlag = mode.lineFlag;
    for (;;) {
        const uint16_t kind = scanner.NextToken();
        const CTextToken& token = scanner.Token();
        Check(scanner.GetPosition() <= length);
        Check(token.m_markCount <= CTextToken::MAX_MARKS && token.m_textLength <= CTextToken::MAX_TEXT);
        if (kind == TOKEN_END) {
            // Line ends answer an end and go on; the end of the markup is answered again where it stands.
            const uint32_t at = scanner.GetPosition();
            if (scanner.NextToken() == TOKEN_END && scanner.GetPosition() == at)
                return;
            continue;
        }
        if (mode.words && (kind == TOKEN_CHAR || kind == TOKEN_WORD)) {
            CUniText word;
            word.FromScanner(scanner, mode.mixed);
            Exercise(word, scanner.GetMathState());
            // A character that the text does not take is left for the next reader; here nobody reads it.
            if (word.GetUnitCount() == 0)
                scanner.Token().m_consumed = 1;
            continue;
        }
        scanner.Token().m_consumed = 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const CFuzzCatalogue catalogue;
    const char* markup = reinterpret_cast<const char*>(data);
    const uint32_t length = size < UINT32_MAX ? static_cast<uint32_t>(size) : UINT32_MAX;
    for (const ReadingMode& mode : MODES)
        Scan(markup, length, mode, catalogue.Get());
    return 0;
}
