#pragma once

#include "compute/expr/expr_node.h"

#include <memory>

class CExprRow;

// A variable running over an interval: "a <= t <= b", or "t" followed by an element sign and a bracketed interval.
class CExprRange : public CExprNode {
public:
    CExprRange();
    CExprRange(const CExprRange& source, CComputation* computation);
    ~CExprRange() override;

    CExprNode* Clone(CComputation* computation) const override;
    unsigned ChildCount() const override { return 4; }
    CExprNode* Child(unsigned i) const override;
    void Write(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer) override;
    unsigned CountLeaves() const override;
    // The variable, the bounds and the signs the target language writes after each.
    void WriteParts(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer, const char* afterVariable,
                    const char* betweenBounds, const char* closing);

    // A list of the form lower bound, relation, variable, relation, upper bound, from the position.
    int ReadBetween(CComputation* computation, CObjectList& list, int& position, CConversionContext& context);
    // The variable, then at the position the sign before an interval in brackets (characters or a FENCE item).
    int ReadInterval(CComputation* computation, CObjectList& list, int& position, CConversionContext& context,
                     std::unique_ptr<CExprNode> variable);

private:
    std::unique_ptr<CExprRow> m_lowerBound;
    std::unique_ptr<CExprRow> m_upperBound;
    std::unique_ptr<CExprNode> m_variable;
};
