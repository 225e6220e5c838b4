#pragma once

class CByteBuffer;
class CConversionContext;
class CExprApply;
class CExprRow;

// A target language that trees are written in: Maple, MuPAD, the bracket syntax or the editor's markup. The writer
// holds what the language chooses and writes the nodes whose form it decides; the nodes it does not write yet are
// written by their own Write in its syntax number.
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

protected:
    explicit CExprWriter(int syntax) : m_syntax(syntax) {}

    // The row in this language; nothing for a missing row.
    void WriteRow(const CExprRow* row, CByteBuffer& out, CConversionContext& context) const;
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
