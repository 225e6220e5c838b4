#pragma once

#include "compute/expr/expr_node.h"
#include "foundation/keyword_ids.h"

#include <cstdint>
#include <memory>
#include <string>

class CAnswerReader;
class CDocObject;
class CEngineName;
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
        CODE_DETERMINANT = 8010,
        CODE_NORM = 8061,
        CODE_MODULO = 8066,
        CODE_COMPOSITION = 8519,
        CODE_MATRIX_OF = 8522,
        CODE_MATRIX_VALUED = 8525,
        CODE_EXP = 8012,
        CODE_LOG = 8023,
        CODE_HYPERGEOMETRIC = 8069,
        CODE_STRING_ARGUMENT = 8523,
        CODE_LAPLACE = 8514,
        CODE_LAPLACE_INVERSE = 8515,
        CODE_FOURIER = 8516,
        CODE_FOURIER_INVERSE = 8517,
        CODE_FOURIER_COSINE = 8527,
        CODE_FOURIER_SINE = 8528,
        CODE_ORDER_SYMBOL = 8518,
        CODE_CONJUGATE = 8529,
        CODE_SIGNED_INFINITY = 8079,
        CODE_ARGUMENTS_ONLY = 8073,
        CODE_TRANSLATED_NAME = 8996,
        CODE_USER_CALLED = 8997,
        CODE_USER_FROM_ENGINE = 8998,
        CODE_BRACKET_NAME = 10003,
        CODE_GENERIC = 10006,
        CODE_ARGUMENT_PAIR = 10017,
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
        CODE_FUNCTION_NAME = KEYWORD_FUNC,
        CODE_OPERATOR_NAME = KEYWORD_LIMFUNC,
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
    // Maple, MuPAD or Mathematica text, or the editor's markup.
    void Write(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer) override;
    void ForEachA(const CExprNode& variable) override;
    unsigned CountLeaves() const override;
    // Looked up as the editor form after the document prefix, then as the qualified engine name.
    int FindDefinition(CConversionContext& context, const char* name) override;

    // Reads the call from engine text after the function's name (at the name itself for the user-name codes);
    // `code` is what the answer parser found for the name. Rows are read by the answer's own parser; MuPAD text
    // differs in its derivative and index forms, bracket text calls in brackets. 0 when the text was read.
    int ParseEngineText(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                        CConversionContext& context, int code, const CAnswerReader& answer);
    // After a head the parser read: a factorial sign, or a call of a scripted name. The application takes the
    // head as its argument (factorial) or its name; the head is destroyed either way.
    int ParseCallTail(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                      std::unique_ptr<CExprNode> head, CConversionContext& context);

    // "q" and the document id, the engine name (unless it has that prefix already), the form's suffix.
    void FormatQualifiedName(CEngineName& name, CConversionContext& context) const;
    void WriteQualifiedName(CByteBuffer& out, CConversionContext& context) const;
    // The transform's variable pair after the document prefix.
    void WriteTransformVariables(CByteBuffer& out, CConversionContext& context) const;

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

    // The infix modulo: at the position the mod item; the row's children from `first` on are the left operand,
    // which the application takes; the modulus is the rest of the list.
    int ReadModulo(CComputation* computation, CObjectList& list, int& position, CConversionContext& context,
                   CExprRow& row, unsigned first);

    // The head (a symbol, a scripted symbol, an application, script L or script F) applied to what follows at the
    // position; the application takes the head's names and scripts and destroys it. `odeUnknown`: the head is an
    // unknown function of a differential equation; `implicitArgument`: its argument is the chosen variable.
    int ReadFromHead(CComputation* computation, CObjectList& list, int& position, CConversionContext& context,
                     std::unique_ptr<CExprNode> head, bool odeUnknown, bool implicitArgument);

    // The head names a function of the engine's function-name table: its markup becomes the editor name, the
    // table's entry the engine name; the arguments follow the head. The head is destroyed.
    int ReadUserFunction(CComputation* computation, CObjectList& list, int& position, CConversionContext& context,
                         std::unique_ptr<CExprNode> head);

    std::unique_ptr<CExprRow> TakeSuperscript();
    bool IsUserFunctionName() const;
    // The order text becomes the decimal text of its value (0 when absent) plus n.
    void AddToOrder(int n, CConversionContext& context);
    bool NamesEqual(const CExprApply& other) const;

    int GetFunctionCode() const { return m_functionCode; }
    void SetFunctionCode(int code) { m_functionCode = code; }
    const char* GetEngineName() const { return m_engineName.get(); }
    void SetEngineName(const char* name);
    const char* GetEditorName() const { return m_editorName.get(); }
    void SetEditorName(const char* name);
    const char* GetOrder() const { return m_order.get(); }
    void SetOrder(const char* order);
    int GetArgumentStyle() const { return m_argumentStyle; }
    void SetArgumentStyle(int style) { m_argumentStyle = style; }
    int GetDerivativeCount() const { return m_derivativeCount; }
    void SetDerivativeCount(int count) { m_derivativeCount = count; }
    bool IsVectorValued() const { return m_vectorValued; }
    void SetVectorValued(bool vector) { m_vectorValued = vector; }
    // Whether a user's name is written qualified by the document.
    bool QualifiesName() const { return m_qualifyName; }
    bool IsUnit() const { return m_isUnit; }
    bool IsOdeUnknown() const { return m_odeUnknown; }
    int GetDefinitionShape() const { return m_definitionShape; }
    void SetDefinitionShape(int shape) { m_definitionShape = shape; }
    CExprRow* GetArguments() const { return m_arguments.get(); }
    CExprRow* GetSubscript() const { return m_subscript.get(); }
    CExprRow* GetSuperscript() const { return m_superscript.get(); }
    CExprRow* GetExtra() const { return m_extra.get(); }
    void SetArguments(std::unique_ptr<CExprRow> row);
    void SetSubscript(std::unique_ptr<CExprRow> row);
    void SetExtra(std::unique_ptr<CExprRow> row);
    void SetSuperscript(std::unique_ptr<CExprRow> row);

private:
    // A name of the engine's function-name table read from an answer: the user's key for it is looked up in the
    // session; a name the table lacks stays an engine name.
    void ReadTableName(const std::string& name, CConversionContext& context, bool bracket);
    // An engine name the engine-side library marked with a suffix: DIM (an implicit argument, whose arguments are
    // discarded), ODE (an unknown of a differential equation), REC (a recurrence's function); the name loses it.
    void ReadMarkedName(CConversionContext& context, bool bracket, bool& discardArguments, bool& recurrence);
    // The rows of a call read from engine text: subscript, arguments, exponent; the answer of the last row read.
    int ParseEngineCall(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                        CConversionContext& context, const CAnswerReader& answer, bool discardArguments);
    // A D-operator composition: "D@@n" or nested D calls applied to the function.
    int ParseComposition(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                         CConversionContext& context);
    // Two rows in one call, after its opening: the arguments and a second part, or a Bessel function's order and
    // argument.
    int ParseRowPair(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                     CConversionContext& context);
    // The exponent "^" after a call, when there is one.
    int ParseExponent(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                      CConversionContext& context);
    // The call in brackets after a name of the bracket syntax; `definitionKind` is the name's definition.
    int ParseBracketCall(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                         CConversionContext& context, int definitionKind, bool discardArguments);
    // The repeated composition: its count after the function's name, then what it is applied to.
    int ParseRepeatedComposition(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                                 CConversionContext& context);
    // The differential operator applied `count` times to the function in the arguments: the function takes the
    // order, and the point after the operator's parentheses becomes its argument.
    int ParseDerivativePoint(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                             CConversionContext& context, int count);
    // The row of the role read from the list with the stop condition; the reader's answer.
    int ReadRow(CComputation* computation, CObjectList& list, int& position, CConversionContext& context, int role,
                int stop, std::unique_ptr<CExprRow>& row);
    // A norm typed as a fence closed by the double bar or as a matrix between double bars, with its scripts: the
    // lower one is the norm's index.
    int ReadNormItem(CComputation* computation, CObjectList& list, int& position, CConversionContext& context);
    // The sign after a nabla: a squared nabla, a cross or a dot; the gradient without one.
    void ReadNablaForm(CDocObject* next, int& position);
    // The arguments after a head read from the list, or the chosen variable as the implicit argument.
    int ReadHeadArguments(CComputation* computation, CObjectList& list, int& position, CConversionContext& context,
                          bool implicitArgument);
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
