#pragma once

#include "compute/expr/expr_node.h"

#include <cstdint>
#include <memory>

class CExprRow;
class CEngineTextWriter;

// A subscript or superscript on a base node: a power, a transpose or conjugate mark, an indexed name. The output
// parsers make it when "^", "**" or "[" follows a node, the row reader when a SCRIPT item follows a node it built.
class CExprScript : public CExprNode {
public:
    CExprScript();
    CExprScript(const CExprScript& source, CComputation* computation);
    ~CExprScript() override;

    CExprNode* Clone(CComputation* computation) const override;
    int GroupingClass() const override { return m_base ? 2 : 1; }
    bool StartsWithNumber() const override;
    bool IsMatrixValued() const override { return m_base && m_base->IsMatrixValued(); }
    CExprNode* Find(CComputation* computation, const CExprCell* exclusions, unsigned limit) override;
    unsigned ChildCount() const override { return 3; }
    void DropPart(int which) override;
    CExprNode* Child(unsigned i) const override;
    void Write(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer) override;
    void ForEachA(const CExprNode& variable) override;
    bool ForEachB(bool flag) override;
    unsigned CountLeaves() const override;

    // The SCRIPT item at the position, after the base the row reader built; 0.
    int ReadAfterBase(CComputation* computation, CObjectList& list, int& position, CConversionContext& context,
                      std::unique_ptr<CExprNode> base);
    // Engine text at the script character ("^", "**", "$" or "["), after the base (null when there is none); in the
    // bracket syntax also at the name of a number's power, which makes its own base. The row parser's answer.
    int ParseEngineAfterBase(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                             CConversionContext& context, std::unique_ptr<CExprNode> base);
    // The superscript is 1/n: the script is the n-th root of its base.
    bool IsRootForm() const;
    // A power: the base to the exponent row (role ROW_SUPER).
    void SetParts(std::unique_ptr<CExprNode> base, std::unique_ptr<CExprRow> superscript);
    std::unique_ptr<CExprNode> TakeBase();
    int GetOrder() const { return m_order; }

    // The target languages' forms, which their writers call.
    void WriteEngineForm(CByteBuffer& out, CConversionContext& context, const CEngineTextWriter& writer);
    void WriteMathematica(CByteBuffer& out, CConversionContext& context);
    void WriteEditorForm(CByteBuffer& out, CConversionContext& context);

private:
    // The bracket syntax's power of a number at its name: base and exponent in its brackets, the exponent 1 left
    // out.
    int ParseBracketPower(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                          CConversionContext& context);
    // The base; a fence base keeps its parentheses in every syntax.
    void SetBase(std::unique_ptr<CExprNode> base);

    // The derivative order of primes read from the superscript; 0 when none, negative for no prime list.
    int32_t m_order = 0;

    std::unique_ptr<CExprRow> m_superscript;
    std::unique_ptr<CExprRow> m_subscript;
    std::unique_ptr<CExprNode> m_base;
};
