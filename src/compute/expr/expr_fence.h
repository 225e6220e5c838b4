#pragma once

#include "compute/expr/expr_node.h"

#include <cstdint>
#include <memory>

class CEngineTextWriter;
class CExprList;
class CExprRow;
class CResourceCatalog;

// Material between two delimiters: grouping parentheses, or the delimiters that mean something to an engine (bars
// for an absolute value or a determinant, floor and ceiling brackets, braces of a set, square brackets). A brace
// whose right side is invisible makes a matrix inside it piecewise. Sides hold the editor's fence glyph codes.
class CExprFence : public CExprNode {
public:
    // Parentheses without contents.
    CExprFence();
    // The contents of a one-element list, between its parentheses or square brackets.
    CExprFence(CComputation* computation, CExprList& list);
    CExprFence(const CExprFence& source, CComputation* computation);
    ~CExprFence() override;

    CExprNode* Clone(CComputation* computation) const override;
    bool IsFence() const override { return true; }
    bool StartsWithNumber() const override;
    bool IsMatrixValued() const override;
    bool IsNumberLike() const override;
    bool IsVector() const override;
    unsigned ChildCount() const override { return 1; }
    CExprNode* Child(unsigned i) const override;
    // A FENCE or MATRIX item, or the delimiter character that opens the fence.
    int ReadEditorList(CComputation* computation, CObjectList& list, int& position, CConversionContext& context,
                       int stop) override;
    void Write(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer) override;
    void ForEachA(const CExprNode& variable) override;
    bool ForEachB(bool flag) override;
    unsigned CountLeaves() const override;

    // Maple or MuPAD text at the opening character; `functionId` is the engine function the parser met before it
    // (absolute value, floor, ceiling) or 0 for a plain bracket. The row parser's answer.
    int ParseEngineText(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                        CConversionContext& context, unsigned functionId);

    std::unique_ptr<CExprRow> TakeContent();
    // The contents (role ROW_FENCED) between the current sides.
    void SetContent(std::unique_ptr<CExprRow> content);
    const CExprRow* GetContent() const { return m_content.get(); }
    void SetExplicitParens(bool flag) { m_explicitParens = flag; }
    bool HasExplicitParens() const { return m_explicitParens; }
    bool Keeps() const { return m_keep; }
    bool IsAbsDerivative() const { return m_absDerivative; }
    unsigned GetLeft() const { return m_left; }
    unsigned GetRight() const { return m_right; }
    bool IsBars() const;
    bool IsParentheses() const;
    bool IsBraces() const;
    bool IsMatrixBracket() const;
    bool IsFloor() const;
    bool IsCeiling() const;

    // The fence when the row holds exactly one fence without a meaning of its own; null otherwise.
    static CExprFence* PlainSingleFence(const CExprRow& row);
    // A row that holds exactly one fence without a meaning of its own takes the fence's contents in its place.
    static void UnwrapPlainFence(CExprRow& row, CComputation* computation);

    // The target languages' forms, which their writers call.
    void WriteEngineForm(CByteBuffer& out, CConversionContext& context, const CEngineTextWriter& writer);
    void WriteMathematica(CByteBuffer& out, CConversionContext& context);
    void WriteEditorForm(CByteBuffer& out, CConversionContext& context);

private:
    int ReadFenceItem(CComputation* computation, CObjectList& list, int& position, CConversionContext& context);
    int ReadMatrixItem(CComputation* computation, CObjectList& list, int& position, CConversionContext& context);
    int ReadDelimited(CComputation* computation, CObjectList& list, int& position, CConversionContext& context);
    // Whether the contents are exactly one matrix or one list node.
    bool IsSingleTable() const;
    // The contents' one child when it is a matrix or list node; null otherwise.
    CExprNode* SingleTable() const;
    // The opening, the content and the closing, refused when the two sides do not pair.
    void WriteDelimited(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer, const char* opening,
                        const char* closing);
    bool ShowsDelimiters(CConversionContext& context) const;
    // The operation or the context writes the brackets of a fence that is no absolute value as they stand.
    bool IsBracketMode(const CConversionContext& context) const;
    void WriteSide(const CResourceCatalog* keywords, CByteBuffer& out, bool left) const;

    std::unique_ptr<CExprRow> m_content;
    uint32_t m_left;
    uint32_t m_right;
    bool m_absDerivative = false;
    bool m_explicitParens = false;
    bool m_keep = false;
};

// A display met inside the selected math. Its reading answers 2, so the row drops it: a display never reaches the
// tree, and the rest of the selection is computed.
class CExprDisplay : public CExprNode {
public:
    CExprDisplay();
    CExprDisplay(const CExprDisplay& source, CComputation* computation);
    ~CExprDisplay() override;

    CExprNode* Clone(CComputation* computation) const override;
    unsigned ChildCount() const override { return 1; }
    CExprNode* Child(unsigned i) const override;
    int ReadEditorList(CComputation* computation, CObjectList& list, int& position, CConversionContext& context,
                       int stop) override;
    void Write(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer) override;
    unsigned CountLeaves() const override;

private:
    std::unique_ptr<CExprRow> m_content;
};
