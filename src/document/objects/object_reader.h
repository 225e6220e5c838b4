#pragma once

#include "foundation/text_scanner.h"

#include <cstdint>
#include <memory>

class CDocObject;
class CParagraph;

// Builds at most one object from the next token of the scanner and lets it read its own arguments. `style` is the
// mode word of the position being read; `owner` the paragraph being read (may be null), handed to every reader. The
// answer is a read code (ReadCode, or the id of a keyword that ends the list, or a delimiter glyph); the object, when
// one was made, goes to `object`; `start`, when given, where the markup of the object (or of what gave the answer)
// starts.
uint16_t ReadObject(CParagraph* owner, std::unique_ptr<CDocObject>& object, uint16_t style, CTextScanner& scanner,
                    uint32_t* start = nullptr);

// Whether the reader passes over the keyword, leaving no object for it.
bool IsIgnoredKeyword(unsigned id);
// The position after the keywords the reader passes over, and comments, from `position` on: what the writer drops.
uint32_t PassedOverKeywords(const CTextScanner& scanner, uint32_t position);

// Whether the list being read is the outermost one of its scanner: no group, run or object encloses it.
bool IsOutermostReading(const CTextScanner& scanner);

// Sets the scanner's multi-item flag while a list is read and restores it afterwards.
class CMultiItemScope {
public:
    CMultiItemScope(CTextScanner& scanner, bool multiItem) : m_scanner(scanner), m_saved(scanner.IsMultiItem()) {
        scanner.SetMultiItem(multiItem);
    }
    ~CMultiItemScope() { m_scanner.SetMultiItem(m_saved); }
    CMultiItemScope(const CMultiItemScope&) = delete;
    CMultiItemScope& operator=(const CMultiItemScope&) = delete;

private:
    CTextScanner& m_scanner;
    bool m_saved;
};
