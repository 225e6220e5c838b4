#pragma once

#include "compute/expr/expr_writer.h"

// The bracket syntax: f[x], Map[f,{...}], Derivative[n][f][x], rules written x -> b, and the left side of a
// function definition f[x_]:= ...
class CMathematicaWriter : public CExprWriter {
public:
    CMathematicaWriter();

    void WriteBigOp(CExprBigOp& node, CByteBuffer& out, CConversionContext& context) const override;
    void WriteFence(CExprFence& node, CByteBuffer& out, CConversionContext& context) const override;
    void WriteFraction(CExprFraction& node, CByteBuffer& out, CConversionContext& context) const override;
    void WriteList(CExprList& node, CByteBuffer& out, CConversionContext& context) const override;
    void WriteMatrix(CExprMatrix& node, CByteBuffer& out, CConversionContext& context) const override;
    void WriteRange(CExprRange& node, CByteBuffer& out, CConversionContext& context) const override;
    void WriteRoot(CExprRoot& node, CByteBuffer& out, CConversionContext& context) const override;
    void WriteRow(CExprRow& node, CByteBuffer& out, CConversionContext& context) const override;
    void WriteScript(CExprScript& node, CByteBuffer& out, CConversionContext& context) const override;
    void WriteSymbol(CExprSymbol& node, CByteBuffer& out, CConversionContext& context) const override;
    char DefinitionNameEnd() const override { return '['; }
    bool BracesSplitCells() const override { return true; }
    bool ConditionsAsRules() const override { return true; }
    void WriteScriptedBase(CExprScriptedSymbol& node, CByteBuffer& out, CConversionContext& context,
                           bool stop) const override;

protected:
    void WriteComposition(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const override;
    void WriteEvaluation(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const override;
    void WriteModulo(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const override;
    void WriteNorm(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const override;
    void WriteGeneralApply(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const override;

private:
    // The function's name: the user's functions as the user names them, as the variables are named.
    void WriteFunctionName(const CExprApply& apply, CByteBuffer& out, CConversionContext& context) const;
    // The row written with x = b as the rule x -> b.
    void WriteRules(const CExprRow* row, CByteBuffer& out, CConversionContext& context) const;
    // Derivative[n][f][x] of a function with a derivative order.
    void WriteDerivative(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const;
    // The call's arguments between the name and the closing bracket.
    void WriteCallArguments(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const;
    // The closing bracket, or the left side's "_]:" of a definition, and the power.
    void WriteCallEnd(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const;
};
