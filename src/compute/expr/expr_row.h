#pragma once

#include "compute/expr/expr_node.h"

#include <memory>

class CCasSession;
class CEngineTextWriter;

// One link of a row's chain: it owns its node and the links behind it.
struct CExprCell {
    CExprCell() = default;
    explicit CExprCell(std::unique_ptr<CExprNode> child) : node(std::move(child)) {}
    CExprCell(const CExprCell&) = delete;
    CExprCell& operator=(const CExprCell&) = delete;
    // Unlinks the chain behind it one link at a time, so that a long row does not nest destructors.
    ~CExprCell();

    std::unique_ptr<CExprNode> node;
    std::unique_ptr<CExprCell> next;
};

// The sequence node: the children of a run of math in order; its kind is its role (ExprRowRole).
class CExprRow : public CExprNode {
public:
    explicit CExprRow(int32_t role) : CExprNode(role) {}
    CExprRow(const CExprRow& source, CComputation* computation);

    // Inserts the node as child `position`: the only child of an empty row whatever the position, appended beyond
    // the end; at position 0 of a row that has children the node is destroyed. A null node is ignored.
    void InsertChild(std::unique_ptr<CExprNode> node, unsigned position, CComputation* computation);
    // Removes child i, handing it to `detached` when given, else destroying it; false when there is no child i.
    bool RemoveChild(unsigned i, std::unique_ptr<CExprNode>* detached = nullptr);
    // Puts the node into child i's place and hands the previous one back in `node`; false (nothing changed) when
    // there is no child i.
    bool ReplaceChild(std::unique_ptr<CExprNode>& node, unsigned i);
    // The first link of the chain, null for an empty row.
    const CExprCell* FirstCell() const { return m_cells.get(); }

    bool GetDefinitionFlag() const { return m_definitionFlag; }
    void SetDefinitionFlag(bool flag) { m_definitionFlag = flag; }

    // No child is a symbol '+', ',', '-', ':', '<', '=' or '>'.
    bool HasNoTopLevelOperator() const;
    // No child is a function application.
    bool HasNoFunctionApplication() const;
    // A child is the ring operator U+2218.
    bool ContainsCompose() const;
    bool ContainsComma() const;

    // Takes apart the engine identifier of `length` bytes at `position` of `text`: "v", a run of order digits (the
    // character code, into `code`) and, after a 'p', a name (its "q" and document id dropped), handed back in `name`
    // (empty when there is none). False for an identifier of that form that ends in "DIM" or "ODE", for one of
    // another form, and for a digit run or name longer than its work area (which is never written past).
    static bool DecodeEngineVariable(const char* text, int position, int length, uint16_t& code,
                                     std::unique_ptr<char[]>& name);

    // Normalises an editor list for reading, in place: the text before a selection's math passed over, blanks
    // removed, words split into one-character items, formulas replaced by their content; a matrix list normalises
    // each of its lists.
    static void PrepareList(CComputation* computation, CObjectList& list);
    // Fences with a slash on one side and nothing on the other become their content and a '/' item.
    static void PrepareSlashFences(CComputation* computation, CObjectList& list);
    // Whether the 'd' at item `index` is a differential under the stop condition.
    static bool IsDifferential(CObjectList& list, int index, int stop, bool singleTerm);
    // The kind of the session's definition of the node, the definition in progress forgotten when the node is its
    // name (13).
    static int LookUpDefinition(CExprNode& node, CConversionContext& context);
    // Makes the node's engine name the name of the definition in progress, of the kind; false for a node that
    // names nothing.
    static bool RememberDefinitionName(CExprNode& node, CConversionContext& context, int kind);
    // A value that composes functions makes the name it defines a function: the session is told so; false for any
    // other value.
    static bool NoteComposedFunction(const CExprNode& value, CCasSession& session);
    // A name in the answer of a numeric solve becomes a stored solution of the session, under its Maple name, with
    // its editor form and the solution's number as the text that lists it.
    static void StoreOdeSolution(CExprNode& node, CConversionContext& context);

    // A top row (role 25) as its children separated by ","; any other node as it writes itself.
    static void WriteSequence(CExprNode& node, CByteBuffer& out, CConversionContext& context,
                              const CExprWriter& writer);
    // The row in the editor's markup; for the input row (role 40) with the lead-in, the closing and the phrases that
    // join an answer to the document.
    void WriteEditorForm(CByteBuffer& out, CConversionContext& context);
    // Reads Maple answer text from `position` up to `end` (exclusive; never beyond the text's terminator) into this
    // row's children, for the stop mode. The text is the computation's own copy: its subscript markers are rewritten
    // in place. 0 when the parse went through; a failed parse of the input row has shown its message.
    int ParseMapleText(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                       CConversionContext& context, int stop);
    // The same for MuPAD answer text: one parser, the dialect switched.
    int ParseMupadText(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                       CConversionContext& context, int stop);
    // The same for answer text in the bracket syntax.
    int ParseMathematicaText(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                             CConversionContext& context, int stop);
    // A row inside a node being parsed, in the dialect of the answer (the context's answer reader).
    int ParseAnswerText(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                        CConversionContext& context, int stop);

    CExprNode* Clone(CComputation* computation) const override;
    bool IsEmpty() const override { return !m_cells; }
    CExprNode* Find(CComputation* computation, const CExprCell* exclusions, unsigned limit) override;
    bool StartsWithNumber() const override;
    bool IsMatrixValued() const override;
    bool IsNumberLike() const override;
    bool IsVector() const override;
    bool ContainsList() const override;
    unsigned ChildCount() const override;
    CExprNode* Child(unsigned i) const override;
    void ForEachA(const CExprNode& variable) override;
    bool ForEachB(bool flag) override;
    unsigned CountLeaves() const override;
    // Reads a run of the editor's math: the grammar of what can be computed. The list is normalised in place before
    // reading from item 1, so it must be a copy of the document's math (ReadEditorMath makes one).
    int ReadEditorList(CComputation* computation, CObjectList& list, int& position, CConversionContext& context,
                       int stop) override;
    void Write(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer) override;
    // Maple and MuPAD text, as the language's choices have it.
    void WriteEngineForm(CByteBuffer& out, CConversionContext& context, const CEngineTextWriter& writer);

    // The bracket syntax.
    void WriteMathematica(CByteBuffer& out, CConversionContext& context);

private:
    // The lead-in of an input row's answer, by the operation; false when the lead-in is all the answer shows.
    // `first` becomes the first child written after it, `closing` whether math is closed at the end.
    bool WriteEditorLeadIn(CByteBuffer& out, CConversionContext& context, unsigned& first, bool& closing);
    // "where rho_1 stands for ..." after an answer that named generic operands.
    void WriteGenericOperandNames(CByteBuffer& out, CConversionContext& context);
    friend class CMapleTextParser;

    // The input row's operation part before the terms; false when nothing is to follow.
    bool WriteInputPrelude(CByteBuffer& out, CConversionContext& context, const CEngineTextWriter& writer,
                           bool bracesOnEntry);
    // The input of the operations that take sets (intervals, the simplex, equations, differential equations): the
    // first term as a set, the unknowns, the other terms; false when nothing is to follow.
    bool WriteSetFormInput(CByteBuffer& out, CConversionContext& context, const CEngineTextWriter& writer,
                           bool bracesOnEntry);
    void NoteDefinitionKind(CConversionContext& context) const;
    bool WriteUnknownList(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer);
    void WriteSolutionPlot(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer);
    void WriteClosingPart(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer);
    unsigned WriteMathematicaPrelude(CByteBuffer& out, CConversionContext& context);
    // The input of the operations that take sets, in the bracket syntax; the child the terms go on with, 0 when the
    // row is written whole.
    unsigned WriteMathematicaSetForm(CByteBuffer& out, CConversionContext& context);
    bool WriteMathematicaUnknowns(CByteBuffer& out, CConversionContext& context);
    void WriteMathematicaTerms(CByteBuffer& out, CConversionContext& context, unsigned first);
    void WriteMathematicaClosing(CByteBuffer& out, CConversionContext& context);

    // Whether any child answers the question.
    template <typename Question>
    bool AnyChild(Question question) const;

    std::unique_ptr<CExprCell> m_cells;
    bool m_definitionFlag = false;
};

// The selected math read into an input row (role 40) for a computation. The reader works on a copy of the math:
// the document's objects are never changed by a computation.
std::unique_ptr<CExprRow> ReadEditorMath(CComputation* computation, const CObjectList& math,
                                         CConversionContext& context);
