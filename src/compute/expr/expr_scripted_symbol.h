#pragma once

#include "compute/expr/expr_symbol.h"

#include <memory>

class CEngineTextWriter;
class CExprRow;

// A symbol with a subscript, a superscript or a derivative order: x_1, a_i, y', y^(n), x^2 on one character. Its
// subscript is an index (brackets), a part of the name ("QSUB" ... "ESUB") or the argument of a function
// (parentheses); the order is a decimal count of primes or an engine text standing for the order.
class CExprScriptedSymbol : public CExprSymbol {
public:
    CExprScriptedSymbol();
    CExprScriptedSymbol(const CExprScriptedSymbol& source, CComputation* computation);
    ~CExprScriptedSymbol() override;

    CExprNode* Clone(CComputation* computation) const override;
    bool Equals(const CExprNode& other) const override;
    unsigned ChildCount() const override { return 1; }
    // 1 the subscript, 2 the superscript.
    CExprNode* Child(unsigned i) const override;
    // The character and the SCRIPT item after it; the character's answer.
    int ReadEditorList(CComputation* computation, CObjectList& list, int& position, CConversionContext& context,
                       int stop) override;
    void WriteEngineForm(CByteBuffer& out, CConversionContext& context, const CEngineTextWriter& writer) override;
    void ForEachA(const CExprNode& variable) override;
    unsigned CountLeaves() const override { return 2; }
    // The unknown-function name of a differential equation: the symbol's start, then the subscript between its
    // markers or "ODE".
    void WriteDefinitionName(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer) override;
    int FindDefinition(CConversionContext& context, const char* name) override;
    void WriteMathematica(CByteBuffer& out, CConversionContext& context) override;
    void WriteEditorForm(CByteBuffer& out, CConversionContext& context) override;

    CExprRow* GetSubscript() const { return m_subscript.get(); }
    CExprRow* GetSuperscript() const { return m_superscript.get(); }
    const char* GetOrder() const { return m_order.get(); }
    bool IsIndexSubscript() const { return m_indexSubscript; }
    bool IsArgumentSubscript() const { return m_argumentSubscript; }
    void SetIgnoreOrder(bool ignore) { m_ignoreOrder = ignore; }
    void ClearOrder() { m_order.reset(); }

    std::unique_ptr<CExprRow> TakeSuperscript();
    std::unique_ptr<CExprRow> TakeSubscript();
    void SetSubscript(uint16_t code, std::unique_ptr<CExprRow> subscript);
    // The order text becomes the decimal text of its value plus n (a missing text counts 0).
    void AddToOrder(int n);
    // After a name in Maple or MuPAD text: the code and the order text (null allowed) are kept; a "[" (and a "SUB"
    // marker after it) opens the subscript, read by the Maple row parser. The parser's answer, 0 without "[".
    int ParseEngineSubscript(CComputation* computation, char* text, uint32_t& position, uint32_t end, uint16_t code,
                             std::unique_ptr<char[]> order, CConversionContext& context);
    // Equal as symbols, with equal subscripts.
    bool EqualsBaseAndSubscript(const CExprScriptedSymbol& other) const;
    // "q", the document id and the character's engine form, with "p" and the order for a derivative.
    void WriteBaseName(CByteBuffer& out, CConversionContext& context, bool userPrefix = true) const;
    // The base and the subscript in the writer's language (nothing in the editor's); with `stop` an argument
    // subscript is left out.
    void WriteBase(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer, bool stop);
    // The base and the subscript in Maple and MuPAD text and in the bracket syntax, which their writers call.
    void WriteEngineBase(CByteBuffer& out, CConversionContext& context, const CEngineTextWriter& writer, bool stop);
    void WriteMathematicaBase(CByteBuffer& out, CConversionContext& context);

private:
    // Session definition kinds: a function, a value, indexed names, a function of its subscript.
    enum : int {
        KIND_FUNCTION = 1,
        KIND_INDEXED = 2,
        KIND_VALUE = 3,
        KIND_NAMED_LIST = 9,
        KIND_SUBSCRIPT_CALL = 12,
        KIND_INDEXED_MATRIX = 18,
    };
    enum : uint16_t { CODE_PI = 960, CODE_DEGREE = 8728 };
    enum : int { STATUS_UNREADABLE = 1 };

    static bool IsIndexedKind(int kind) {
        return kind == KIND_INDEXED || kind == KIND_NAMED_LIST || kind == KIND_INDEXED_MATRIX;
    }
    // The subscript is exactly one plain symbol.
    const CExprSymbol* SingleSubscriptSymbol() const;
    void ReadSubscript(CComputation* computation, CObjectList& subscript, CConversionContext& context);
    void ReadSuperscript(CComputation* computation, CObjectList& superscript, CConversionContext& context);
    // The session's kind of the base name, 0 when none.
    int BaseNameKind(CConversionContext& context) const;
    void WriteSubscriptForm(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer, int kind,
                            bool compound, bool indexOutsideDefinitions);
    void WriteWithSuperscript(CByteBuffer& out, CConversionContext& context, const CEngineTextWriter& writer);
    void WriteWithoutSuperscript(CByteBuffer& out, CConversionContext& context, const CEngineTextWriter& writer);
    void WriteMathematicaBaseName(CByteBuffer& out, CConversionContext& context);
    // The subscript in the bracket syntax: an index in double brackets when `indexed`.
    void WriteMathematicaSubscript(CByteBuffer& out, CConversionContext& context, bool indexed);
    int OrderValue() const;

    std::unique_ptr<CExprRow> m_subscript;
    std::unique_ptr<CExprRow> m_superscript;
    std::unique_ptr<char[]> m_order;
    bool m_indexSubscript = false;
    bool m_argumentSubscript = false;
    bool m_ignoreOrder = false;
};
