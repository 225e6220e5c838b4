// Paragraph bodies come from files, the clipboard and other programs unchecked. This program reads arbitrary bytes
// as a body into document objects and writes the tree back: nothing may crash, hang or recurse without bound, a copy
// of the tree writes the same markup (lead-ins are not copied), what the writer produced reads back into the same
// markup (a document saved once does not change on the next reload and save), and no letter or digit of the text is
// lost. Letters and digits of the text are those that the scanner reads as words and characters; the names of
// commands and the text of comments are markup, which the reader may pass over.

#include "markup_round_trip.h"

#include "support/built_keyword_catalog.h"
#include "support/test_style_table.h"
#include "support/text_letters.h"

#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const CBuiltKeywordCatalog catalogue;
    const char* body = reinterpret_cast<const char*>(data);
    const uint32_t length = size < UINT32_MAX ? static_cast<uint32_t>(size) : UINT32_MAX;
    // As a paragraph of text, and as the content of inline math.
    for (const uint16_t style : {static_cast<uint16_t>(MODE_TEXT), MakeMode(STYLE_TEXT, MODE_MATH)}) {
        CTestStyleTable styles;
        std::unique_ptr<CObjectList> paragraph = Read(body, length, style, &catalogue.Get(), &styles);
        const std::string written = Write(&catalogue.Get(), *paragraph);
        std::unique_ptr<CDocObject> copy = paragraph->Clone(nullptr);
        Check(copy != nullptr);
        // Lead-ins are never copied.
        if (!paragraph->ContainsKind(LEADIN, nullptr, nullptr, true))
            CheckSame(written, Write(&catalogue.Get(), *copy), "a copy writes the same markup");
        const std::string missing =
            MissingTextLettersAndDigits(&catalogue.Get(), std::string(body, length), written, (style & MODE_MATH) != 0);
        if (!missing.empty())
            CheckSame(std::string(body, length), written,
                      ("no letter or digit of the text is lost: " + missing).c_str());
        const std::string again = Write(&catalogue.Get(), *Read(written.data(), static_cast<uint32_t>(written.size()),
                                                                style, &catalogue.Get(), &styles));
        CheckSame(written, again, "what was written reads back as written");
    }
    return 0;
}
