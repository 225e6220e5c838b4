#pragma once

#include "compute/expr/expr_node.h"

#include <memory>

// One character of the math: a variable letter, a Greek letter, a constant (pi, e, i, infinity), an operator or
// relation sign, a delimiter.
class CEngineTextWriter;
class CExprSymbol : public CExprNode {
public:
    // Engine keywords that the output parsers make; the range dots are written "..".
    enum : uint16_t { CODE_ENGINE_KEYWORD_FIRST = 9002, CODE_RANGE_DOTS = 9004, CODE_ENGINE_KEYWORD_LAST = 9014 };

    CExprSymbol() : CExprNode(EXPR_SYMBOL) {}
    explicit CExprSymbol(uint16_t code) : CExprNode(EXPR_SYMBOL), m_code(code) {}
    CExprSymbol(const CExprSymbol& source, CComputation* computation);

    bool ContainsChar(uint16_t code) const override { return m_code == code; }
    bool IsAtom() const override { return true; }
    CExprNode* Clone(CComputation* computation) const override;
    bool Equals(const CExprNode& other) const override;
    CExprNode* Find(CComputation* computation, const CExprCell* exclusions, unsigned limit) override;
    int GroupingClass() const override;
    bool IsNumberLike() const override { return m_numberLike; }
    int OperatorClass() const override;
    int ReadEditorList(CComputation* computation, CObjectList& list, int& position, CConversionContext& context,
                       int stop) override;
    int ParseMaple(CComputation* computation, const char* text, int& position, int end, CConversionContext& context,
                   int functionId) override;
    int ParseMathematica(CComputation* computation, const char* text, int& position, int end,
                         CConversionContext& context, int functionId) override;
    int ParseMupad(CComputation* computation, const char* text, int& position, int end, CConversionContext& context,
                   int functionId) override;
    // Maple and MuPAD here; Mathematica and the editor's form through their own writers.
    void Write(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer) override;
    bool ForEachB(bool flag) override;
    unsigned CountLeaves() const override { return 1; }
    // The unknown-function name of a differential equation: "q", the document id, the character, "ODE".
    void WriteDefinitionName(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer) override;
    int FindDefinition(CConversionContext& context, const char* name) override;

    virtual uint16_t GetCode() const { return m_code; }
    // A letter that names a user's variable (i and j only while they do not stand for the imaginary unit).
    virtual bool IsVariable(const CConversionContext& context) const;
    virtual void SetCode(uint16_t code) { m_code = code; }
    virtual void SetNumberLike(bool numberLike) { m_numberLike = numberLike; }
    virtual void SetNoArgument(bool noArgument) { m_noArgument = noArgument; }
    // The target languages' forms, which their writers call; a scripted symbol has its own.
    virtual void WriteEngineForm(CByteBuffer& out, CConversionContext& context, const CEngineTextWriter& writer);
    virtual void WriteMathematica(CByteBuffer& out, CConversionContext& context);
    virtual void WriteEditorForm(CByteBuffer& out, CConversionContext& context);

    bool HasUnderscore() const { return m_underscore; }
    bool TakesArgument() const { return m_takesArgument; }
    uint32_t GetItemAttribute() const { return m_itemAttribute; }
    // The letter that an engine's imaginary unit "I" stands for in the user's options.
    static uint16_t ImaginaryUnitLetter(const CConversionContext& context);
    // A plain symbol (kind 3) with this one's code and marks.
    std::unique_ptr<CExprSymbol> PlainCopy() const;

private:
    // Takes one character of engine text (Maple and MuPAD mark a character after "_").
    int ParseCharacter(const char* text, int& position, int end, CConversionContext& context, bool underscoreMark);
    // The transform's implicit argument after a symbol written for Maple or MuPAD.
    void WriteImplicitArgument(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer, bool prefixed);
    // The Maple and MuPAD text of a symbol without a fixed text.
    void WriteEngineText(CByteBuffer& out, CConversionContext& context, uint16_t code);

    bool m_numberLike = false;
    bool m_noArgument = false;
    bool m_takesArgument = false;
    bool m_underscore = false;
    uint16_t m_code = 0;
    uint32_t m_itemAttribute = 0;
};
