#pragma once

#include "document/objects/doc_object.h"

#include <memory>
#include <string>

class CTextScanner;

// Whether no argument follows a script mark just taken: what closes the enclosing group or math, the end, or a
// blank. A script without one is written with an empty argument, so that nothing written after it becomes one.
bool ScriptArgumentIsMissing(const CTextScanner& scanner);

// Stands in for an object whose own class the program does not have yet (a fraction, a script, a button, a frame,
// ...): it carries that object's kind and keeps the markup it was read from, which it writes back unchanged,
// so that a body round-trips whatever it holds. The reader makes it from the token; where the object would read
// arguments, ReadLatex takes their markup as well.
class CMarkupPlaceholder : public CDocObject {
public:
    // `subtype` is the keyword id (0 for none).
    CMarkupPlaceholder(int32_t kind, uint16_t mode, int subtype, std::string markup)
        : CDocObject(kind, mode), m_subtype(subtype), m_markup(std::move(markup)) {}
    CMarkupPlaceholder(const CMarkupPlaceholder& source, CTexParagraph* paragraph)
        : CDocObject(source, paragraph), m_subtype(source.m_subtype), m_markup(source.m_markup),
          m_emptyArgument(source.m_emptyArgument), m_countedContent(source.m_countedContent) {}

    // The keyword the scanner has just answered, with the markup it was written as.
    static std::unique_ptr<CMarkupPlaceholder> FromKeyword(int32_t kind, uint16_t mode, int subtype,
                                                           const CTextScanner& scanner);
    // A group or inline math too deeply nested to be read: the opening token just taken ("{" or "$") and the markup
    // up to its closing counterpart, kept as one piece of TeX.
    static std::unique_ptr<CMarkupPlaceholder> FromOpening(uint16_t mode, CTextScanner& scanner);
    // Material that cannot be read as objects: the markup from `start` up to the first byte not yet read, kept as it
    // stands; the scanner goes on after it. Null when there is nothing in between.
    static std::unique_ptr<CMarkupPlaceholder> FromUnread(uint16_t mode, uint32_t start, CTextScanner& scanner);
    // Display math "$$...$$" in text, the opening "$$" just taken: up to the closing "$$", or to the end or the
    // brace that closes a group around it.
    static std::unique_ptr<CMarkupPlaceholder> FromDisplayMath(uint16_t mode, CTextScanner& scanner);

    std::unique_ptr<CDocObject> Clone(CTexParagraph* paragraph) const override;
    int GetSubtype() const override { return m_subtype; }
    // Takes the markup of the arguments that follow, as the object of this kind would read them.
    uint16_t ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) override;
    int WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                   const CPositionPath* end) override;

    const std::string& GetMarkup() const { return m_markup; }
    void AppendMarkup(const char* text, size_t length) { m_markup.append(text, length); }
    // Takes the markup up to `end` as well (the parts that the object of this kind read before it failed), in
    // place of the empty argument written for a missing one.
    void TakeMarkupTo(CTextScanner& scanner, uint32_t end);

private:
    void TakeScriptArguments(CTextScanner& scanner);
    void TakeFenceBody(CTextScanner& scanner);

    int m_subtype;
    std::string m_markup;
    // Set when the markup ends with an empty argument written for a missing one.
    bool m_emptyArgument = false;
    // Set when the markup ends with counted content: its count delimits it, and its bytes are no commands.
    bool m_countedContent = false;
};
