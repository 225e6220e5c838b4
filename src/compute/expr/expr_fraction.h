#pragma once

#include "compute/expr/expr_node.h"
#include "foundation/keyword_ids.h"

#include <cstdint>
#include <memory>

class CExprRow;
class CEngineTextWriter;

// A quotient, a binomial coefficient, or a derivative in one of the editor's notations: Leibniz quotients (dy/dx,
// d/dx before its operand), primes on a name (y'') and the operator D with the variable as its subscript. A
// derivative's numerator is the differentiated expression (role 42 when it is an operand that follows), its
// denominator the differentials.
class CExprFraction : public CExprNode {
public:
    // The fraction commands among the keywords, and the two derivative styles.
    enum : uint16_t {
        STYLE_FRACTION = KEYWORD_FRAC,
        STYLE_BINOMIAL = KEYWORD_BINOM,
        STYLE_ATOP = KEYWORD_ATOP,
        STYLE_DELIMITED = KEYWORD_OVERWITHDELIMS,
        STYLE_ATOP_DELIMITED = KEYWORD_ATOPWITHDELIMS,
        STYLE_LEIBNIZ = KEYWORD_DFRAC,
        STYLE_PRIMES = KEYWORD_RESERVED63251,
    };
    // The differential marks.
    enum : uint16_t { CODE_DIFFERENTIAL = 'd', CODE_PARTIAL = 0x2202 };

    CExprFraction();
    CExprFraction(const CExprFraction& source, CComputation* computation);
    ~CExprFraction() override;

    CExprNode* Clone(CComputation* computation) const override;
    CExprNode* Find(CComputation* computation, const CExprCell* exclusions, unsigned limit) override;
    bool IsMatrixValued() const override;
    bool IsVector() const override;
    unsigned ChildCount() const override { return 2; }
    CExprNode* Child(unsigned i) const override;
    // A FRACTION item, a name with primes, or D with a subscript and its operand; 1 when there is no item, 3 when
    // the context's held node (D with a subscript that is no variable) stands for it.
    int ReadEditorList(CComputation* computation, CObjectList& list, int& position, CConversionContext& context,
                       int stop) override;
    // Maple or MuPAD text after the name of the binomial (function 8055) or of a derivative function, at its "(";
    // the row parser's answer.
    int ParseEngineFunction(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                            CConversionContext& context, unsigned functionId);
    void Write(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer) override;
    void ForEachA(const CExprNode& variable) override;
    bool ForEachB(bool flag) override;
    unsigned CountLeaves() const override;

    // The parsers met "/" at `position` after the node: it becomes the numerator, the denominator is parsed after
    // the slash (stop mode 13). The row parser's answer.
    int ParseDenominatorAfter(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                              std::unique_ptr<CExprNode> numerator, CConversionContext& context);
    // The reader met "/" after `numerator` in the editor's math: the denominator is one factor with its scripts.
    int ReadDenominatorAfter(CComputation* computation, CObjectList& list, int& position, CConversionContext& context,
                             std::unique_ptr<CExprNode> numerator, int stop);
    // Integer numbers over each other, not a binomial.
    bool IsNumericFraction() const;
    bool IsDerivative() const { return m_style == STYLE_LEIBNIZ || m_style == STYLE_PRIMES; }
    uint16_t GetStyle() const { return m_style; }
    int GetOrder() const { return m_order; }
    unsigned GetPartialOrder() const { return m_partialOrder; }
    std::unique_ptr<CExprRow> TakeNumerator();
    // A plain quotient of the two rows.
    void SetQuotient(std::unique_ptr<CExprRow> numerator, std::unique_ptr<CExprRow> denominator);

    // 'd' or the partial sign of a symbol, or of the plain symbol at the base of a script node; 0 for the rest.
    static uint16_t DifferentialMark(const CExprNode* node);

    // The target languages' forms, which their writers call.
    void WriteEngineForm(CByteBuffer& out, CConversionContext& context, const CEngineTextWriter& writer);
    void WriteMathematica(CByteBuffer& out, CConversionContext& context);
    void WriteEditorForm(CByteBuffer& out, CConversionContext& context);

private:
    // Statuses: a part of engine text that cannot be read, a held node that stands for the fraction.
    enum : int { STATUS_UNREADABLE = 1, STATUS_HELD = 3 };

    int ReadPrimes(CComputation* computation, CObjectList& list, int& position, CConversionContext& context);
    int ReadSubscriptOperator(CComputation* computation, CObjectList& list, int& position, CConversionContext& context,
                              int stop);
    int ReadFractionItem(CComputation* computation, CObjectList& list, int& position, CConversionContext& context,
                         int stop);
    bool IsLeibnizDerivative(const CConversionContext& context) const;
    bool IsSubscriptDerivative(const CConversionContext& context) const;
    void ClearImaginaryUnits(CConversionContext& context) const;
    void WriteDerivative(CByteBuffer& out, CConversionContext& context, const CEngineTextWriter& writer);
    void WriteDerivativeVariables(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer);
    void WriteEngineQuotient(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer);
    // A numerator or denominator: "1" when empty, in parentheses when it has more than one child.
    static void WritePart(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer, CExprRow* part);
    void WriteMathematicaDerivative(CByteBuffer& out, CConversionContext& context);
    // Primes on the differentiated name, or D with the variables as its subscript before it.
    void WritePrimesEditorForm(CByteBuffer& out, CConversionContext& context);

    uint16_t m_partialOrder = 0;
    std::unique_ptr<CExprRow> m_numerator;
    std::unique_ptr<CExprRow> m_denominator;
    uint16_t m_style = 0;
    int32_t m_order = 0;
};
