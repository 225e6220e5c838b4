#pragma once

#include "compute/expr/expr_writer.h"

// The bracket syntax: f[x], Map[f,{...}], Derivative[n][f][x], rules written x -> b, and the left side of a
// function definition f[x_]:= ...
class CMathematicaWriter : public CExprWriter {
public:
    CMathematicaWriter();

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
