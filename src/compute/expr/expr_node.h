#pragma once

#include <cstdint>

class CByteBuffer;
class CComputation;
class CConversionContext;
class CExprWriter;
class CObjectList;
struct CExprCell;

// Kinds of the nodes other than rows.
enum ExprNodeKind : int32_t {
    EXPR_SYMBOL = 3,
    EXPR_FRACTION = 4,
    EXPR_ROOT = 5,
    EXPR_FENCE = 6,
    EXPR_MATRIX = 7,
    EXPR_SCRIPT = 9,
    EXPR_BIGOP = 10,
    EXPR_APPLY = 11,
    EXPR_NUMBER = 17,
    EXPR_SCRIPTED_SYMBOL = 18,
    EXPR_RANGE = 19,
    EXPR_LIST = 20,
    EXPR_DISPLAY = 23,
};

// Roles of rows: a row's kind is its role.
enum ExprRowRole : int32_t {
    ROW_RANGE_BOUND = 19,
    ROW_TOP = 25,
    ROW_NUMERATOR = 26,
    ROW_DENOMINATOR = 27,
    ROW_SUB = 28,
    ROW_SUPER = 29,
    ROW_CELL = 31,
    ROW_RADICAND = 32,
    ROW_ROOT_INDEX = 33,
    ROW_FENCED = 37,
    ROW_INPUT = 40,
    ROW_MATRIX = 41,
    ROW_OPERAND = 42,
    ROW_ARGS = 43,
    ROW_APPLY_AUX44 = 44,
    ROW_INTEGRAND = 45,
    ROW_LIST = 46,
    ROW_APPLY_AUX47 = 47,
    ROW_APPLY_AUX48 = 48,
    ROW_APPLY_AUX49 = 49,
    ROW_APPLY_AUX50 = 50,
    ROW_APPLY_AUX51 = 51,
    ROW_APPLY_AUX52 = 52,
    ROW_EDITOR_AUX55 = 55,
    ROW_EDITOR_AUX56 = 56,
};

// A node of the expression tree that carries math between the editor and the engines. A node has one parent, which
// owns it; a copy is made with Clone. Children are numbered from 1 (0 is "none"). The virtual operations stand in
// the order that every node kind overrides.
class CExprNode {
public:
    explicit CExprNode(int32_t kind) : m_kind(kind) {}
    // Every node kind's copy passes the computation on: its parts are made against it.
    CExprNode(const CExprNode& source, CComputation* computation);
    CExprNode& operator=(const CExprNode&) = delete;
    virtual ~CExprNode() = default;

    int32_t GetKind() const { return m_kind; }
    // A few readers give a row they made another role.
    void SetKind(int32_t kind) { m_kind = kind; }

    // Whether this node or a child (the first that does, in child order) holds the character code.
    virtual bool ContainsChar(uint16_t code) const;
    virtual bool IsAtom() const { return false; }
    virtual CExprNode* Clone(CComputation* computation) const = 0;
    virtual bool IsEmpty() const { return false; }
    // Same kind and, for each of this node's children, both null or equal.
    virtual bool Equals(const CExprNode& other) const;
    // A free variable: the first answer of children 1 to min(limit, count), none of `exclusions`; null when none.
    virtual CExprNode* Find(CComputation* computation, const CExprCell* exclusions, unsigned limit);
    // 0 opening delimiter, 1 closing delimiter, 2 operand, 3 infix operator.
    virtual int GroupingClass() const { return 2; }
    virtual bool IsFence() const { return false; }
    virtual bool StartsWithNumber() const { return false; }
    virtual bool IsMatrixValued() const { return false; }
    virtual bool IsNumberLike() const { return false; }
    virtual bool IsVector() const { return false; }
    virtual bool ContainsList() const { return false; }
    virtual unsigned ChildCount() const { return 0; }
    // 1 '+', 2 '-', 3 a relation or other operator sign, 0 the rest.
    virtual int OperatorClass() const { return 0; }
    virtual void DropPart(int which) { (void)which; }
    virtual CExprNode* Child(unsigned i) const {
        (void)i;
        return nullptr;
    }
    // Fills the node from the editor's math list at the 1-based `position`, which it advances past what it used;
    // the success flag of the node kind.
    virtual int ReadEditorList(CComputation* computation, CObjectList& list, int& position, CConversionContext& context,
                               int stop);
    // Fills the node from engine text at the byte `position` (the text ends at `end`); `functionId` is the engine
    // function under which the node was met, 0 for a character.
    virtual int ParseMaple(CComputation* computation, const char* text, int& position, int end,
                           CConversionContext& context, int functionId);
    virtual int ParseMathematica(CComputation* computation, const char* text, int& position, int end,
                                 CConversionContext& context, int functionId);
    virtual int ParseMupad(CComputation* computation, const char* text, int& position, int end,
                           CConversionContext& context, int functionId);
    // Appends the node's text in the writer's language.
    virtual void Write(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer);
    // Marks the index uses of a variable.
    virtual void ForEachA(const CExprNode& variable) { (void)variable; }
    // Sets the implicit-argument mark; whether this node is a variable character.
    virtual bool ForEachB(bool flag) {
        (void)flag;
        return false;
    }
    virtual unsigned CountLeaves() const { return 0; }
    // Appends the engine-side name under which this node is defined.
    virtual void WriteDefinitionName(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer);
    // The kind of the session's definition of this node, 0 when none, 13 when it is the name being defined.
    virtual int FindDefinition(CConversionContext& context, const char* name);

private:
    int32_t m_kind;
};
