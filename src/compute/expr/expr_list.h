#pragma once

#include "compute/expr/expr_node.h"

#include <cstdint>
#include <memory>

class CAnswerReader;
class CExprRow;
class CEngineTextWriter;

// A list of elements in brackets or parentheses, or the lines of a display, each element a row; or, without a
// container, a named list standing for its head.
class CExprList : public CExprNode {
public:
    CExprList();
    CExprList(const CExprList& source, CComputation* computation);
    ~CExprList() override;

    bool IsAtom() const override { return !m_elements; }
    CExprNode* Clone(CComputation* computation) const override;
    bool IsMatrixValued() const override { return true; }
    bool IsVector() const override { return true; }
    bool ContainsList() const override { return true; }
    unsigned ChildCount() const override { return m_count; }
    CExprNode* Child(unsigned i) const override;
    // Reads a bracketed list, a fence's body or a run of display lines; 2 when there was no element (the row drops
    // the list).
    int ReadEditorList(CComputation* computation, CObjectList& list, int& position, CConversionContext& context,
                       int stop) override;
    void Write(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer) override;
    void ForEachA(const CExprNode& variable) override;
    bool ForEachB(bool flag) override;
    unsigned CountLeaves() const override;

    // Comma-separated elements of the editor list from the position up to its end or a closing delimiter; the
    // number read.
    unsigned ReadElements(CComputation* computation, CObjectList& list, int& position, CConversionContext& context);
    // Answer text from the position: comma-separated elements, read by the row parser of the answer's syntax up to
    // the first thing that is no comma; "([" … "])" after a vector keyword, or the elements after an opening "["
    // whose "]" the correspondence operation takes. The last element's status: 0 when read.
    int ParseEngineText(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                        CConversionContext& context, const CAnswerReader& answer);
    // The first element when it is a cell row (for the fence a one-element list becomes); otherwise the container.
    std::unique_ptr<CExprNode> TakeSingleElement();
    // Makes the list stand for a named list.
    void SetHead(std::unique_ptr<CExprNode> head, unsigned count);
    void WriteMathematica(CByteBuffer& out, CConversionContext& context);
    // Maple and MuPAD text, as the language's choices have it.
    void WriteEngineForm(CByteBuffer& out, CConversionContext& context, const CEngineTextWriter& writer);
    // The elements in braces, as the row writers write sets; "{" goes before element `braceAt`.
    void WriteAsSet(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer, unsigned braceAt);

    bool IsParenthesized() const { return m_parenthesized; }
    bool HasOnlyNumbers() const { return m_allNumbers; }

    void WriteEditorForm(CByteBuffer& out, CConversionContext& context);

private:
    void AppendElement(std::unique_ptr<CExprRow> element);
    void WriteForEngine(CByteBuffer& out, CConversionContext& context, const CEngineTextWriter& writer);

    std::unique_ptr<CExprNode> m_head;
    std::unique_ptr<CExprRow> m_elements;
    unsigned m_count = 0;
    bool m_parenthesized = true;
    bool m_allNumbers = true;
};
