#pragma once

#include "compute/expr/expr_node.h"
#include "foundation/keyword_ids.h"

#include <cstdint>
#include <memory>

class CAnswerReader;
class CExprRow;
class CEngineTextWriter;

// A sum, product, integral or limit: the operator, its bound variable, its lower and upper limits (for a limit the
// point approached and a power applied to it) and its operand.
class CExprBigOp : public CExprNode {
public:
    enum : uint16_t {
        OPERATOR_PRODUCT = 8719,
        OPERATOR_SUM = 8721,
        OPERATOR_INTEGRAL = 8747,
        OPERATOR_EDITOR_INTEGRAL = 0xE041,
        OPERATOR_LIMIT_RIGHT = KEYWORD_RIGHT,
        OPERATOR_LIMIT_LEFT = KEYWORD_LEFT,
        OPERATOR_LIMIT = KEYWORD_LIM,
    };

    CExprBigOp();
    CExprBigOp(const CExprBigOp& source, CComputation* computation);
    ~CExprBigOp() override;

    CExprNode* Clone(CComputation* computation) const override;
    // A free variable of the operand or the limits, the bound variable excluded.
    CExprNode* Find(CComputation* computation, const CExprCell* exclusions, unsigned limit) override;
    unsigned ChildCount() const override { return 3; }
    CExprNode* Child(unsigned i) const override;
    void ForEachA(const CExprNode& variable) override;
    unsigned CountLeaves() const override;
    // The operator object, the lim function or the integral character at the position, with its operand; 2 when
    // there is neither an operand nor a variable (the row drops the node). Operators without an engine form are
    // refused.
    int ReadEditorList(CComputation* computation, CObjectList& list, int& position, CConversionContext& context,
                       int stop) override;
    void Write(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer) override;

    // Answer text of the dialect at the "(" after the function `functionId`: 10001 product, 10002
    // and 10013 sum, 10004 and 10005 integral, 10015 limit. 1 when the bracket is missing.
    int ParseEngineText(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                        CConversionContext& context, int functionId, const CAnswerReader& answer);

    // OPERATOR_LIMIT_RIGHT (from the right) or OPERATOR_LIMIT_LEFT (from the left) when the point ends in a + or -
    // sign, plain or as a script, which then leaves the row; else OPERATOR_LIMIT.
    static uint16_t TakeLimitDirection(CExprRow& point);

    uint16_t GetOperatorCode() const { return m_operatorCode; }
    const CExprNode* GetVariable() const { return m_variable; }

    // The target languages' forms, which their writers call.
    void WriteEditorForm(CByteBuffer& out, CConversionContext& context);
    // Maple and MuPAD text, as the language's choices have it.
    void WriteEngine(CByteBuffer& out, CConversionContext& context, const CEngineTextWriter& writer);
    void WriteMathematica(CByteBuffer& out, CConversionContext& context);

private:
    bool IsIntegral() const {
        return m_operatorCode == OPERATOR_INTEGRAL || m_operatorCode == OPERATOR_EDITOR_INTEGRAL;
    }
    bool IsLimit() const;
    void SetOwnedVariable(std::unique_ptr<CExprNode> variable);
    void ReadIntegral(CComputation* computation, CObjectList& list, int& position, CConversionContext& context);
    int ReadSumOrLimit(CComputation* computation, CObjectList& list, int& position, CConversionContext& context,
                       int stop);
    // The lower limit's first item is the variable and the next its "=" or arrow, both taken out; false (and one
    // character stepped over) when nothing else is left, which is then no limit.
    bool TakeVariableAndSign(uint32_t& position, uint32_t end);
    int ParseBracketBounds(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                           CConversionContext& context);
    void WriteVariable(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer, const char* absent);
    bool WriteStatusOrParts(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer);

    std::unique_ptr<CExprRow> m_upper;
    std::unique_ptr<CExprRow> m_lower;
    std::unique_ptr<CExprRow> m_operand;
    // The bound variable: owned, or borrowed from the operand where it was found.
    CExprNode* m_variable = nullptr;
    std::unique_ptr<CExprNode> m_ownedVariable;
    uint16_t m_operatorCode = 0;
};
