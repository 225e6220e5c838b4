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
class CExprSymbol;

// A target language that trees are written in: Maple, MuPAD, the bracket syntax or the editor's markup. Every node's
// Write hands the node to the writer of its target, which holds what the language chooses and writes the node in the
// language's form: a function application by the table of its code, the other nodes by their form for that language
// (the node's parts in the language are written by the writer's syntax number).
class CExprWriter {
public:
    CExprWriter(const CExprWriter&) = delete;
    CExprWriter& operator=(const CExprWriter&) = delete;
    virtual ~CExprWriter() = default;

    // The writer of a syntax number (SYNTAX_MAPLE, SYNTAX_MUPAD, SYNTAX_MATHEMATICA, anything else the editor's form).
    static const CExprWriter& ForSyntax(int syntax);

    int GetSyntax() const { return m_syntax; }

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
    explicit CExprWriter(int syntax) : m_syntax(syntax) {}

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

private:
    int m_syntax;
};
