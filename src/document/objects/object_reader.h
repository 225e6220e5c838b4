#pragma once

#include <cstdint>
#include <memory>

class CDocObject;
class CParagraph;
class CTextScanner;

// Builds at most one object from the next token of the scanner and lets it read its own arguments. `style` is the
// mode word of the position being read; `owner` the paragraph being read (may be null), handed to every reader. The
// answer is a read code (ReadCode, or the id of a keyword that ends the list, or a delimiter glyph); the object, when
// one was made, goes to `object`.
uint16_t ReadObject(CParagraph* owner, std::unique_ptr<CDocObject>& object, uint16_t style, CTextScanner& scanner);
