#pragma once

#include "compute/expr/expr_writer.h"

#include <string>

// The editor's markup: an engine answer turned back into what the document reads as math.
class CEditorWriter : public CExprWriter {
public:
    CEditorWriter();

    void WriteApply(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const override;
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
    void WriteDisplay(CExprDisplay& node, CByteBuffer& out, CConversionContext& context) const override;
    void WriteNumber(CExprNumber& node, CByteBuffer& out, CConversionContext& context) const override;

protected:
    void WriteNotComputed(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const override;
    void WriteFactorial(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const override;
    void WriteExponential(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const override;
    void WriteModulo(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const override;
    void WriteNorm(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const override;
    void WriteArgumentsOnly(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const override;
    void WriteSignedInfinity(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const override;
    void WriteConjugate(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const override;
    void WriteProduct(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const override;
    void WriteGeneralApply(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const override;

private:
    // The differential operator applied as many times as the application counts.
    void WriteDerivativeOperator(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const;
    // The head of the general form: the function's name, a letter, a transform sign.
    void WriteHead(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const;
    // The catalogue's name of a code that neither the answer nor the reading named; empty when none is needed.
    std::string LookedUpName(const CExprApply& apply, const CConversionContext& context) const;
    // A head written as a sign or letter of its own (a generic function's rho, gamma, zeta, nabla, O, the
    // transforms' script letters); false when the head is a name.
    bool WriteSignHead(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const;
    // A head written as a name: a keyword, or the name form of a function object.
    void WriteNameHead(const CExprApply& apply, CByteBuffer& out, const std::string& lookedUp,
                       const CConversionContext& context) const;
};
