#pragma once

#include "compute/expr/expr_node.h"

#include <memory>

class CDocObject;
class CExprRow;

// A function applied to arguments: the named functions of the editor (with their inverse and derivative forms), a
// user's function names, physical units, and the notations computed as functions (|x|, a norm, the nabla forms).
// The function is known by its code in the engines' name catalogues, or by its engine name when the code does not
// give it.
class CExprApply : public CExprNode {
public:
    // How the argument is written: in parentheses, possibly without them (sin x), or none of its own.
    enum : int { ARGUMENTS_ENCLOSED = 0, ARGUMENTS_MAY_FOLLOW = 1, ARGUMENTS_NONE = 2 };
    // Function codes the node itself acts on.
    enum : int {
        CODE_ABSOLUTE = 8060,
        CODE_NORM = 8061,
        CODE_MODULO = 8066,
        CODE_COMPOSITION = 8519,
        CODE_MATRIX_OF = 8522,
        CODE_MATRIX_VALUED = 8525,
        CODE_USER_FROM_ENGINE = 8998,
        CODE_CURL = 11010,
        CODE_DIVERGENCE = 11011,
        CODE_GRADIENT = 11012,
        CODE_CROSS = 11013,
        CODE_EVALUATION = 11006,
        CODE_DOT = 11014,
        CODE_FACTORIAL = 10016,
        CODE_MAXIMUM = 8024,
        CODE_MINIMUM = 8025,
        CODE_LAPLACIAN = 11035,
        CODE_FUNCTION_NAME = 63230,
        CODE_OPERATOR_NAME = 63231,
        CODE_UNIT_FIRST = 20500,
        CODE_UNIT_LAST = 23207,
    };
    // Shapes of a definition's value.
    enum : int { SHAPE_MATRIX = 8994, SHAPE_VECTOR = 8995 };

    // The computation is only passed through.
    explicit CExprApply(CComputation* computation = nullptr);
    CExprApply(const CExprApply& source, CComputation* computation);
    ~CExprApply() override;

    bool IsAtom() const override { return true; }
    CExprNode* Clone(CComputation* computation) const override;
    // Equal rows, and the same engine name, or else the same code that names one function on its own.
    bool Equals(const CExprNode& other) const override;
    int GroupingClass() const override;
    int OperatorClass() const override;
    bool IsMatrixValued() const override;
    bool IsVector() const override;
    // Subscript, superscript and arguments; `extra` is child 4, reached only by index.
    unsigned ChildCount() const override { return 3; }
    CExprNode* Child(unsigned i) const override;
    // The function item (or |, the double bar, nabla) at the position with the script after it, and its argument.
    int ReadEditorList(CComputation* computation, CObjectList& list, int& position, CConversionContext& context,
                       int stop) override;
    // Until applications have an engine text, computing with one is refused rather than sent incomplete.
    void Write(CByteBuffer& out, CConversionContext& context, int syntax) override;
    void ForEachA(const CExprNode& variable) override;
    unsigned CountLeaves() const override;

    // Settles the code, the engine name and the argument style from the item naming the function; `inverse` says
    // that the superscript read is exactly -1. False when the item names a function that cannot be computed with
    // (a name outside the identifier alphabet, a unit name too long): the message is shown and the pass fails.
    bool ReadFunctionCode(CComputation* computation, CDocObject& item, bool inverse, CConversionContext& context);

    // One of the signs !, cross, dot, composition, and, or at the position, after the left operand, which the
    // application takes; the right operand follows the sign (none for !).
    int ReadInfixOperator(CComputation* computation, CObjectList& list, int& position, CConversionContext& context,
                          std::unique_ptr<CExprNode> left);
    // An evaluation bar: at the position the bar, with a script after it holding x=a below and b above; the row's
    // items are the expression evaluated (the caller removes them). A bare bound gets the expression's variable put
    // in front; with no variable to put there the pass fails (not computable).
    int ReadEvaluationBar(CComputation* computation, CObjectList& list, int& position, CConversionContext& context,
                          CExprRow& expression);

    std::unique_ptr<CExprRow> TakeSuperscript();
    bool IsUserFunctionName() const;
    // The order text becomes the decimal text of its value (0 when absent) plus n.
    void AddToOrder(int n, CConversionContext& context);
    bool NamesEqual(const CExprApply& other) const;

    int GetFunctionCode() const { return m_functionCode; }
    void SetFunctionCode(int code) { m_functionCode = code; }
    const char* GetEngineName() const { return m_engineName.get(); }
    void SetEngineName(const char* name);
    const char* GetOrder() const { return m_order.get(); }
    int GetArgumentStyle() const { return m_argumentStyle; }
    bool IsUnit() const { return m_isUnit; }
    void SetDefinitionShape(int shape) { m_definitionShape = shape; }
    CExprRow* GetArguments() const { return m_arguments.get(); }
    void SetArguments(std::unique_ptr<CExprRow> row);
    void SetExtra(std::unique_ptr<CExprRow> row);
    void SetSuperscript(std::unique_ptr<CExprRow> row);

private:
    // The row of the role read from the list with the stop condition; the reader's answer.
    int ReadRow(CComputation* computation, CObjectList& list, int& position, CConversionContext& context, int role,
                int stop, std::unique_ptr<CExprRow>& row);
    // The upper script: a derivative order of primes or "(n)", else the superscript; whether it is exactly -1.
    bool ReadUpperScript(CComputation* computation, CObjectList& upper, CConversionContext& context);
    int ReadArguments(CComputation* computation, CObjectList& list, int& position, CConversionContext& context,
                      int stop);
    // A bound of an evaluation bar read from the script's list into the row; x = a for a bare value.
    bool ReadBound(CComputation* computation, CObjectList& bound, CConversionContext& context, int role,
                   std::unique_ptr<CExprRow>& row, bool lower);
    // A name typed in one of the generic forms (a user's function, a unit): code, engine name, style.
    bool ReadGenericName(CDocObject& item, unsigned keyword, CConversionContext& context);

    std::unique_ptr<CExprRow> m_superscript;
    std::unique_ptr<CExprRow> m_subscript;
    std::unique_ptr<CExprRow> m_arguments;
    std::unique_ptr<CExprRow> m_extra;
    std::unique_ptr<char[]> m_editorName;
    std::unique_ptr<char[]> m_engineName;
    int m_functionCode = 0;
    bool m_vectorValued = false;
    std::unique_ptr<char[]> m_order;
    int m_argumentStyle = ARGUMENTS_ENCLOSED;
    int m_derivativeCount = 0;
    bool m_qualifyName = true;
    bool m_isUnit = false;
    bool m_odeUnknown = false;
    int m_definitionShape = 0;
};
