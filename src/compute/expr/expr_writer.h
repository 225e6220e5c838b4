#pragma once

class CByteBuffer;
class CConversionContext;
class CExprApply;
class CExprBigOp;
class CExprDisplay;
class CExprFence;
class CExprFraction;
class CExprList;
class CExprMatrix;
class CExprNumber;
class CExprRange;
class CExprRoot;
class CExprRow;
class CExprScript;
class CExprScriptedSymbol;
class CExprSymbol;

// The engines' ids of the target languages; any other id is written in the editor's markup.
enum ExprSyntax : int { SYNTAX_EDITOR = 0, SYNTAX_MAPLE = 1, SYNTAX_MATHEMATICA = 2, SYNTAX_MUPAD = 4 };

// A target language that trees are written in: Maple, MuPAD, the bracket syntax or the editor's markup. Every node's
// Write hands the node to the writer of its target, which holds what the language chooses and writes the node in the
// language's form: a function application by the table of its code, the other nodes by their form for that language
// (the node's parts are written by the same writer). There is one writer of each language for the program's length.
class CExprWriter {
public:
    CExprWriter(const CExprWriter&) = delete;
    CExprWriter& operator=(const CExprWriter&) = delete;
    virtual ~CExprWriter() = default;

    static const CExprWriter& Maple();
    static const CExprWriter& Mupad();
    static const CExprWriter& Mathematica();
    static const CExprWriter& Editor();
    // The writer of an engine's language: SYNTAX_MAPLE, SYNTAX_MUPAD, SYNTAX_MATHEMATICA, any other the editor's.
    static const CExprWriter& ForEngine(int engine);

    // Where a definition's name, as this language writes it, ends: the call's opening or the ":=" after it.
    virtual char DefinitionNameEnd() const { return ':'; }
    // The subscripted unknowns of a solution plot carry the short subscript marks.
    virtual bool ShortSolutionPlotMarks() const { return true; }
    // After a set is split each cell goes in braces of its own.
    virtual bool BracesSplitCells() const { return false; }
    // A series solution's conditions on the unknown function go as rules in a set of their own.
    virtual bool ConditionsAsRules() const { return false; }
    // A scripted symbol's base and subscript as a part of a larger name; nothing in the editor's markup.
    virtual void WriteScriptedBase(CExprScriptedSymbol& node, CByteBuffer& out, CConversionContext& context,
                                   bool stop) const;

    // A function application in the form its function code calls for.
    virtual void WriteApply(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const;
    // The other node kinds in the language's form. A scripted symbol is written as the symbol it is.
    virtual void WriteBigOp(CExprBigOp& node, CByteBuffer& out, CConversionContext& context) const = 0;
    virtual void WriteDisplay(CExprDisplay& node, CByteBuffer& out, CConversionContext& context) const;
    virtual void WriteFence(CExprFence& node, CByteBuffer& out, CConversionContext& context) const = 0;
    virtual void WriteFraction(CExprFraction& node, CByteBuffer& out, CConversionContext& context) const = 0;
    virtual void WriteList(CExprList& node, CByteBuffer& out, CConversionContext& context) const = 0;
    virtual void WriteMatrix(CExprMatrix& node, CByteBuffer& out, CConversionContext& context) const = 0;
    virtual void WriteNumber(CExprNumber& node, CByteBuffer& out, CConversionContext& context) const;
    virtual void WriteRange(CExprRange& node, CByteBuffer& out, CConversionContext& context) const = 0;
    virtual void WriteRoot(CExprRoot& node, CByteBuffer& out, CConversionContext& context) const = 0;
    virtual void WriteRow(CExprRow& node, CByteBuffer& out, CConversionContext& context) const = 0;
    virtual void WriteScript(CExprScript& node, CByteBuffer& out, CConversionContext& context) const = 0;
    virtual void WriteSymbol(CExprSymbol& node, CByteBuffer& out, CConversionContext& context) const = 0;

protected:
    CExprWriter() = default;

    // A part of a node in this language; nothing for a missing part.
    void WritePart(const CExprRow* row, CByteBuffer& out, CConversionContext& context) const;
    // A function known by its code: the active catalogue's name, a letter's user name, else "NoName".
    void WriteCatalogName(const CExprApply& apply, CByteBuffer& out, CConversionContext& context) const;

    // The forms of applications (see ApplyForm); each but the general one falls back to it where its code alone
    // does not decide.
    virtual void WriteNotComputed(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const;
    virtual void WriteFactorial(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const;
    virtual void WriteComposition(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const;
    virtual void WriteExponential(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const;
    virtual void WriteTrigonometric(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const;
    virtual void WriteEvaluation(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const;
    virtual void WriteModulo(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const;
    virtual void WriteNorm(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const;
    virtual void WriteArgumentsOnly(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const;
    virtual void WriteSignedInfinity(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const;
    virtual void WriteConjugate(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const;
    virtual void WriteProduct(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const;
    virtual void WriteGeneralApply(CExprApply& apply, CByteBuffer& out, CConversionContext& context) const = 0;
};
