// Paragraph bodies come from files, the clipboard and other programs unchecked. This program reads arbitrary bytes
// as a body into document objects and writes the tree back: nothing may crash, hang or recurse without bound, a copy
// of the tree writes the same markup (lead-ins are not copied), and reading back what the writer produced settles
// within a few rounds. What the scanner drops or reads otherwise than it was written (an accent with nothing after
// it, a control character that a control symbol made) may change the markup in the first rounds, but it must not go
// on changing.

#include "document/objects/object_list.h"
#include "foundation/byte_buffer.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"
#include "support/built_keyword_catalog.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

std::string Write(CDocObject& root) {
    CByteBuffer output;
    CTexWriterState state;
    root.WriteLatex(output, state, nullptr, nullptr);
    return std::string(reinterpret_cast<const char*>(output.GetData()), output.GetLength());
}

std::unique_ptr<CObjectList> Read(const char* body, uint32_t length, uint16_t style) {
    CTextScanner scanner(body, length, nullptr);
    auto paragraph = std::make_unique<CObjectList>(PARA, style);
    paragraph->ReadLatex(nullptr, style, scanner);
    return paragraph;
}

// Rounds of reading back after which the markup must have settled. Groups nested deeper than the reader follows are
// kept as markup; each round dissolves the outer ones, so a round reads up to this many levels deeper.
constexpr int SETTLING_ROUNDS = 8;
constexpr size_t LEVELS_PER_ROUND = 128;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const CBuiltKeywordCatalog catalogue;
    const char* body = reinterpret_cast<const char*>(data);
    const uint32_t length = size < UINT32_MAX ? static_cast<uint32_t>(size) : UINT32_MAX;
    // As a paragraph of text, and as the content of inline math.
    for (const uint16_t style : {static_cast<uint16_t>(MODE_TEXT), MakeMode(STYLE_TEXT, MODE_MATH)}) {
        std::unique_ptr<CObjectList> paragraph = Read(body, length, style);
        const std::string written = Write(*paragraph);
        std::unique_ptr<CDocObject> copy = paragraph->Clone(nullptr);
        // Lead-ins are never copied.
        Check(copy && (Write(*copy) == written || paragraph->ContainsKind(LEADIN, nullptr, nullptr, true)));
        std::string previous = written;
        bool settled = false;
        const size_t rounds = SETTLING_ROUNDS + size / LEVELS_PER_ROUND;
        for (size_t round = 0; round < rounds && !settled; ++round) {
            const std::string next = Write(*Read(previous.data(), static_cast<uint32_t>(previous.size()), style));
            settled = next == previous;
            previous = next;
        }
        Check(settled);
    }
    return 0;
}
