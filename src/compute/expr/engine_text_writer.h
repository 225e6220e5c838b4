#pragma once

#include "compute/expr/expr_writer.h"

class CEngineName;

// What Maple and MuPAD text, written by one writer, choose differently.
struct EngineTextChoices {
    // subs(x=a, e) rather than subs(e, x=a).
    bool substitutionFirst;
    // map(f, v) rather than map(v, f).
    bool mappedFunctionFirst;
    // log[b](x) rather than log(b, x).
    bool logBaseAsIndex;
    // A distribution's parameters inside its name's brackets rather than after its argument.
    bool parametersInName;
    // max(seq(e, k=a..b)) rather than max(e $ k=a..b).
    bool rangeAsSequence;
    // The unknown functions of the solution plots carry the differential equations' suffix.
    bool solutionPlotUnknowns;
    // The opening of a matrix's determinant, which bars around a matrix stand for.
    const char* determinantCall;
    // A vector is a one-row matrix of its length rather than vector(...).
    bool vectorAsRowMatrix;
    // The point lists of some plots go bare rather than in brackets.
    bool barePlotLists;
    // A sum's operand and variable are quoted, so that they are not evaluated before the sum is.
    bool quotedSumParts;
    // The differential equations' solver takes an unknown and its derivatives as names (y, y'), not as functions of
    // the independent variable.
    bool primedOdeUnknowns;
    // The openings of a matrix's transpose and conjugate transpose.
    const char* transposeCall;
    const char* conjugateTransposeCall;
    // A power under a modulus is the modular power's call rather than a power the modulus reduces.
    bool powerModCall;
    // The solution plots need the solutions the session stores, which it does not keep yet.
    bool solutionPlotsFromRecords;
    // The points of a plot are lists, not matrices.
    bool plotPointsAsLists;
    // A matrix's cells go row by row in lists of their own rather than in one list.
    bool cellsInRows;
    // A matrix inside a transform ends with the entry the answer's reader drops.
    bool transformVectorMarker;
    // A piecewise function lists condition, value pairs flat with the otherwise value last and bare, rather than
    // [condition, value] lists.
    bool piecewiseOtherwiseLast;
    // The subscripted unknowns of a solution plot carry the short subscript marks.
    bool shortSolutionPlotMarks;
};

// Maple and MuPAD text: one writer that differs in the choices above.
class CEngineTextWriter : public CExprWriter {
public:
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

    void WriteScriptedBase(CExprScriptedSymbol& node, CByteBuffer& out, CConversionContext& context,
                           bool stop) const override;
    bool ShortSolutionPlotMarks() const override { return m_choices.shortSolutionPlotMarks; }

    const EngineTextChoices& Choices() const { return m_choices; }

protected:
    explicit CEngineTextWriter(const EngineTextChoices& choices) : m_choices(choices) {}

    void WriteComposition(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const override;
    void WriteExponential(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const override;
    void WriteTrigonometric(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const override;
    void WriteEvaluation(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const override;
    void WriteModulo(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const override;
    void WriteGeneralApply(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const override;

private:
    // How a logarithm names its base.
    struct LogBase {
        bool given = false;
        bool decimal = false;
        // The base is simplified after the call: the wrapper's name is written before it.
        bool simplified = false;
    };

    // The function's name: the engine name as it stands, the Matrices commands' determinant and norm, else the
    // catalogue's name of the code.
    void WriteFunctionName(const CExprApply& apply, CByteBuffer& out, CConversionContext& context) const;
    // subs(x=a, e) in the language's order, named by the context's session: `equation` writes x=a, `expression` e.
    template <typename Equation, typename Expression>
    void WriteSubstitution(CByteBuffer& out, const CConversionContext& context, Equation equation,
                           Expression expression) const;
    // A vector-valued user function under a plot operation: its value converted to a vector. False when the node is
    // written otherwise.
    bool WriteVectorPlotCall(CExprApply& apply, CByteBuffer& out, CConversionContext& context,
                             const CEngineName& qualified) const;
    // The engine packages the function needs, and a transform's variable.
    void NeedPackages(const CExprApply& apply, CConversionContext& context) const;
    LogBase LogBaseOf(const CExprApply& apply, CConversionContext& context) const;
    // map(...) of a function over a vector argument. False when the function is not mapped.
    bool WriteMapped(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const;
    // vmrprime(f,[x],n) of a function with a derivative order.
    void WriteDerivative(CExprApply& apply, CByteBuffer& out, CConversionContext& context,
                         const CEngineName& qualified) const;
    // The name of the general form: a user's name qualified, a unit's value, a catalogue name.
    void WriteApplyName(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const;
    void WriteUnit(int code, CByteBuffer& out, CConversionContext& context) const;
    // What follows the name up to the call's opening: a distribution's parameters, a logarithm's base, ":=" of a
    // definition, the opening.
    void WriteCallOpening(CExprApply& apply, CByteBuffer& out, CConversionContext& context, const LogBase& base) const;
    // A user's name with a subscript called with the subscript as its argument. False when it is not such a call.
    bool WriteSubscriptCall(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const;
    // The call's arguments and what follows them inside the call. False when the node is complete already.
    bool WriteCallArguments(CExprApply& apply, CByteBuffer& out, CConversionContext& context,
                            const LogBase& base) const;
    // The norm's index after its argument.
    void WriteNormIndex(const CExprApply& apply, CByteBuffer& out, CConversionContext& context) const;
    // The call's closing and the power.
    void WriteCallEnd(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const;

    EngineTextChoices m_choices;
};

class CMapleWriter : public CEngineTextWriter {
public:
    CMapleWriter();
};

class CMupadWriter : public CEngineTextWriter {
public:
    CMupadWriter();
};
