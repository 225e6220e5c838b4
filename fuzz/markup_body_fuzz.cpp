// Paragraph bodies come from files, the clipboard and other programs unchecked. This program reads arbitrary bytes
// as a body into document objects and writes the tree back: nothing may crash, hang or recurse without bound, a copy
// of the tree writes the same markup (lead-ins are not copied), and reading back what the writer produced settles
// within a few rounds. What the scanner drops or reads otherwise than it was written (an accent with nothing after
// it, a control character that a control symbol made) may change the markup in the first rounds, but it must not go
// on changing.

#include "markup_round_trip.h"

#include "support/built_keyword_catalog.h"

#include <cstdint>
#include <memory>
#include <string>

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
        Check(Settles(written, style, size, [](CObjectList&) {}));
    }
    return 0;
}
