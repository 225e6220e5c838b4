#pragma once

#include "document/objects/doc_object.h"
#include "document/objects/doc_object_kind.h"

#include <memory>
#include <string>

// A math style switch ("\displaystyle", "\textstyle", "\scriptstyle", "\scriptscriptstyle", or a word the document
// makes one of them with "\let"). It takes no room and draws nothing; it keeps the switch as it was written (its name
// and the blanks after it), which it writes back unchanged. Markup: MATHSTYLE{style}{switch as written}, the style
// being the mode word's math style (1 display, 3 text, 5 script, 7 scriptscript).
class CStyleSwitch : public CDocObject {
public:
    explicit CStyleSwitch(uint16_t mode) : CDocObject(STYLESWITCH, mode) {}
    CStyleSwitch(const CStyleSwitch& source, CTexParagraph* paragraph)
        : CDocObject(source, paragraph), m_style(source.m_style), m_written(source.m_written) {}

    int GetStyle() const { return m_style; }
    const std::string& GetWritten() const { return m_written; }

    std::unique_ptr<CDocObject> Clone(CTexParagraph* paragraph) const override;
    // It stands in math only.
    int GetContentMode() override { return MODE_MATH; }
    int GetSubtype() const override { return m_style; }
    // Reads the two groups after the keyword; READ_LIST_END when they are no style and no control word with blanks.
    uint16_t ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) override;
    int WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                   const CPositionPath* end) override;

private:
    int m_style = 0;
    std::string m_written;
};
