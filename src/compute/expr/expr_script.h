#pragma once

#include "compute/expr/expr_node.h"

#include <cstdint>
#include <memory>

class CExprRow;

// A subscript or superscript on a base node: a power, a transpose or conjugate mark, an indexed name. The output
// parsers make it when "^", "**" or "[" follows a node. Scripts of the editor's math are not read into trees yet.
class CExprScript : public CExprNode {
public:
    CExprScript();
    CExprScript(const CExprScript& source, CComputation* computation);
    ~CExprScript() override;

    CExprNode* Clone(CComputation* computation) const override;
    int GroupingClass() const override { return m_base ? 2 : 1; }
    bool StartsWithNumber() const override;
    bool IsMatrixValued() const override { return m_base && m_base->IsMatrixValued(); }
    unsigned ChildCount() const override { return 3; }
    CExprNode* Child(unsigned i) const override;
    void Write(CByteBuffer& out, CConversionContext& context, int syntax) override;
    void ForEachA(const CExprNode& variable) override;
    bool ForEachB(bool flag) override;
    unsigned CountLeaves() const override;

    // Maple and MuPAD text at the script character ("^", "**", "$" or "["), after the base (null when there is
    // none); the row parser's answer.
    int ParseEngineAfterBase(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                             CConversionContext& context, std::unique_ptr<CExprNode> base);
    // The superscript is 1/n: the script is the n-th root of its base.
    bool IsRootForm() const;

private:
    void WriteEngineForm(CByteBuffer& out, CConversionContext& context, int syntax);
    void WriteEditorForm(CByteBuffer& out, CConversionContext& context);

    std::unique_ptr<CExprRow> m_superscript;
    std::unique_ptr<CExprRow> m_subscript;
    std::unique_ptr<CExprNode> m_base;
};
