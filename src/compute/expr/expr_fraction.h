#pragma once

#include "compute/expr/expr_node.h"

#include <cstdint>
#include <memory>

class CExprRow;

// A quotient: a numerator row over a denominator row. Binomial coefficients and the notations of derivatives are
// not read into fractions yet: the reader refuses a Leibniz quotient rather than compute it as a quotient.
class CExprFraction : public CExprNode {
public:
    // The fraction commands among the keywords.
    enum : uint16_t { STYLE_FRACTION = 63000, STYLE_BINOMIAL = 63001, STYLE_DELIMITED = 63004 };

    CExprFraction();
    CExprFraction(const CExprFraction& source, CComputation* computation);
    ~CExprFraction() override;

    CExprNode* Clone(CComputation* computation) const override;
    bool IsMatrixValued() const override;
    bool IsVector() const override;
    unsigned ChildCount() const override { return 2; }
    CExprNode* Child(unsigned i) const override;
    // A FRACTION item of the editor's math; 1 when there is no item.
    int ReadEditorList(CComputation* computation, CObjectList& list, int& position, CConversionContext& context,
                       int stop) override;
    void Write(CByteBuffer& out, CConversionContext& context, int syntax) override;
    void ForEachA(const CExprNode& variable) override;
    bool ForEachB(bool flag) override;
    unsigned CountLeaves() const override;

    // The parsers met "/" at `position` after the node: it becomes the numerator, the denominator is parsed after
    // the slash (stop mode 13). The row parser's answer.
    int ParseDenominatorAfter(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                              std::unique_ptr<CExprNode> numerator, CConversionContext& context, int syntax);
    // Integer numbers over each other, not a binomial.
    bool IsNumericFraction() const;

private:
    void WriteEngineQuotient(CByteBuffer& out, CConversionContext& context, int syntax);
    void WriteEditorForm(CByteBuffer& out, CConversionContext& context);

    std::unique_ptr<CExprRow> m_numerator;
    std::unique_ptr<CExprRow> m_denominator;
    uint16_t m_style = 0;
};
