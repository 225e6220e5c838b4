#pragma once

#include "foundation/char_string.h"

#include <cstdint>
#include <memory>

class CByteBuffer;
class CObjectList;
class CParagraph;
class CStyleTable;
class CTexParagraph;
class CTextScanner;
struct CTexWriterState;

// One paragraph in the last argument of a TeX command field: the header of its paragraph record (a 3-digit length
// and the record's opening) and its content as a list of objects, so that searching and writing work on the
// objects. The paragraphs of one field form a chain.
class CFieldParagraph {
public:
    // Reads one paragraph from the text of its braced group. The header is there only when the group starts with a
    // length that fits it; otherwise the whole text is the body.
    // The reading goes on with that of `outer` when one is given.
    CFieldParagraph(const char* text, int length, CParagraph* owner, CStyleTable* styles, CTextScanner* outer);
    // A copy of the header and the body; the chain is not copied.
    CFieldParagraph(const CFieldParagraph& source, CTexParagraph* paragraph);
    CFieldParagraph& operator=(const CFieldParagraph&) = delete;
    ~CFieldParagraph();

    // The body's dependents walk (CDocObject::CollectDependents).
    int CollectDependents(int mode, CParagraph* paragraph) const;
    // The paragraph command with its group; the bytes written.
    int WriteLatex(CByteBuffer& buffer, CTexWriterState& state) const;

    const CCharString& GetHeader() const { return m_header; }
    CObjectList& GetBody() const { return *m_body; }
    CFieldParagraph* GetNext() const { return m_next.get(); }
    // Whether the body was read to the end of the paragraph's text.
    bool IsReadWhole() const { return m_readWhole; }
    void SetNext(std::unique_ptr<CFieldParagraph> next) { m_next = std::move(next); }
    std::unique_ptr<CFieldParagraph> TakeNext() { return std::move(m_next); }

private:
    CCharString m_header;
    std::unique_ptr<CObjectList> m_body;
    std::unique_ptr<CFieldParagraph> m_next;
    bool m_readWhole = true;
};

// The chain read from a text that consists of paragraph commands and nothing else; false (and no chain) for any
// other text, which then stays the field's text as it is.
bool ReadFieldParagraphs(std::unique_ptr<CFieldParagraph>& head, const char* text, int length, CParagraph* owner,
                         CStyleTable* styles, CTextScanner* outer);
// Every paragraph of the chain in order; the bytes written.
int WriteFieldParagraphs(CByteBuffer& buffer, const CFieldParagraph* chain, CTexWriterState& state);
std::unique_ptr<CFieldParagraph> CopyFieldParagraphs(const CFieldParagraph* chain, CTexParagraph* paragraph);
