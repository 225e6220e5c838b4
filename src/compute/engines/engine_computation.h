#pragma once

#include "compute/expr/conversion_context.h"
#include "foundation/cas_session.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CComputationSession;
class CDisplay;
class CExprNode;
class CExprRow;
class CObjectList;

// One computation of the compute road, the real object behind CComputation. Built from a command message it reads
// its input (the selected math, a dialog's extra math or text) into an expression tree and writes the engine
// command or a status word; built from an answer message (argument 0 = 2) it parses the engine's answer text and
// writes it in the editor's form. It reads copies only: the document's math is never changed by computing.
class CEngineComputation : public CComputation {
public:
    // Message codes of computations that the command codes do not name.
    enum : int { CODE_RANDOM_MATRIX = 108, CODE_ODE_TEXTS = 136, CODE_DEFINE_WITH_STYLE = 158 };
    // Approximate area and integral: box kind 1-3 (operations 20091-20093), box count, bound texts.
    struct AreaParams {
        int boxKind = 1;
        int boxCount = 4;
        std::string lowText;
        std::string highText;
        bool hasBounds = false;
    };
    // Fill matrix: the kind (0 zero, 1 identity, 2 random, 3-5 need a value), rows, columns, and for kinds 3-5 the
    // math of the value typed in the dialog.
    struct FillParams {
        enum : int { FIRST_VALUE_KIND = 3, LAST_KIND = 5 };
        int kind = 0;
        int rows = 0;
        int columns = 0;
        std::unique_ptr<CObjectList> value;
    };
    // Random numbers: count, distribution (0-11), parameter texts.
    struct RandomNumberParams {
        int count = 1;
        int distribution = 0;
        std::string first;
        std::string second;
        bool hasSecond = false;
    };
    // Random matrix: rows, columns, entry kind, bound texts.
    struct RandomMatrixParams {
        int rows = 5;
        int columns = 5;
        int entryKind = 0;
        std::string lowText;
        std::string highText;
    };

    CEngineComputation(const CCommandMessage& message, CComputationSession& session);
    ~CEngineComputation() override;

    bool IsBuilt() const override { return !m_failed; }
    // Mode OUTPUT_ENGINE writes the active engine's syntax (Maple without an engine), OUTPUT_EDITOR the editor's
    // form, closed with a plain "$" under OUTPUT_ANSWER (taken out of the caller's word); any other mode writes
    // Maple syntax. True when anything was written.
    using CComputation::WriteCommand;
    bool WriteCommand(unsigned& mode, CByteBuffer& buffer) override;
    void ClearFirstOutputOption() override { m_useEquals = false; }
    int GetPackageCount() const override { return static_cast<int>(m_packages.size()); }
    int GetPackage(unsigned index) const override;
    bool ReaderFlagD() const override { return m_noFreeVariable; }

    // The input tree; null for the operations without input and for inputs that could not be read.
    const CExprRow* GetInputRow() const { return m_input.get(); }
    int GetOperationId() const { return m_operation; }

    // A display of one line is that line's content; one of several lines is a MATRIXLIST of their contents. The
    // contents are copies: the display is not changed.
    static std::unique_ptr<CObjectList> DisplayToList(CDisplay& display);

private:
    // Operations this object tells apart.
    enum : int {
        OP_EVALUATE = 20001,
        OP_EXPAND = 20004,
        OP_EVALUATE_COMPLEX = 20047,
        OP_COMBINE = 20048,
        OP_COMBINE_FIRST = 20049,
        OP_COMBINE_LAST = 20053,
        OP_ODE_FIRST = 20069,
        OP_ODE_NUMERIC = 20071,
        OP_ODE_LAST = 20072,
        OP_ODE_SYSTEM = 20073,
        OP_RECURSION = 20074,
        OP_DEFINE = 20078,
        OP_DEFINE_FUNCTION = 20081,
        OP_AREA_FIRST = 20091,
        OP_AREA_LAST = 20093,
        OP_FIT_BOTH = 20108,
        OP_FIT_FIRST_ONLY = 20109,
        OP_FIT_PARAMETERS = 20117,
        OP_VECTOR_BASIS = 20132,
        OP_PLOT_FIRST = 20139,
        OP_PLOT_LAST = 20163,
        OP_FILL_VALUE = 20168,
    };

    // Construction, by the message's code.
    void AssembleInput(const CCommandMessage& message, bool bracketSyntax);
    // The inputs that dialogs assemble from the selection and what was typed; null when there is none.
    // The selection joined with the extra math of argument 6 as the command's arguments.
    std::unique_ptr<CObjectList> InputWithExtra(const CCommandMessage& message);
    // The expression, then the point and the order of the series.
    std::unique_ptr<CObjectList> PowerSeriesInput(const CCommandMessage& message, bool bracketSyntax);
    // The function typed, its start and the count of iterates.
    std::unique_ptr<CObjectList> IteratesInput(const CCommandMessage& message);
    // The data, then the moment's order or the quantile's fraction.
    std::unique_ptr<CObjectList> MomentInput(const CCommandMessage& message);
    // The selection in argument 3 as a list of its own (a copy; a display made a list).
    std::unique_ptr<CObjectList> TakeSelection(const CCommandMessage& message, int slot) const;
    // Editor math text read into a list; null when it cannot be read.
    std::unique_ptr<CObjectList> ReadText(const std::string& text) const;
    void ParseAnswer(const CCommandMessage& message);
    // Reads the list into the input tree with a fresh reading context; false when the reading refused it.
    bool BuildTree(CObjectList& list);
    void KeepFindings(const CConversionContext& reading);
    void HandleDefinition(const std::string& latex);
    bool ReadVariableNode(const CCommandMessage& message);
    bool ReadOdeVariable(const CCommandMessage& message);

    // Writing.
    int SyntaxOfMode(unsigned mode) const;
    void WriteSpecialCommand(CByteBuffer& out, int syntax);
    void WriteFillMatrix(CByteBuffer& out, int syntax);
    void WriteRandomNumbers(CByteBuffer& out, int syntax);
    // A text typed in a dialog, read as editor math and written in the syntax: what reaches the engine is what the
    // reader understood, never the text as typed. False (nothing written) when it does not read.
    bool WriteDialogText(CByteBuffer& out, const std::string& text, int syntax);
    // Math of a dialog written in the syntax in the same way.
    bool WriteDialogMath(CByteBuffer& out, CObjectList& math, int syntax);
    // Two such texts as a range "low..high".
    bool WriteDialogRange(CByteBuffer& out, const std::string& low, const std::string& high, int syntax);
    void WriteTree(CByteBuffer& out, int syntax, bool result);
    // The input tree inside the operation's command: an approximate area's call, the unit-picking call, the tree.
    void WriteInput(CByteBuffer& out, CConversionContext& context, int syntax);
    // The session, settings and document of every pass.
    ConversionOptions PassOptions() const;
    // Those of the pass writing the command (`result`: its answer is inserted as a result).
    ConversionOptions WritingOptions(bool result) const;
    // What the reading pass found, handed to the writing pass.
    void PrepareWritingContext(CConversionContext& context) const;
    // The session's vector basis with each name prefixed for the document: "[x,y,z]" becomes "[q3x,q3y,q3z]".
    std::string PrefixedBasis() const;
    void RaisePackage(int package);

    CComputationSession& m_session;
    CDocumentHost* m_target = nullptr;
    uint16_t m_documentId = 0;
    int m_code = 0;
    int m_operation = 0;
    bool m_failed = false;
    bool m_answer = false;
    bool m_askVariables = true;
    bool m_useEquals = true;
    bool m_unitsInput = false;
    bool m_hasImaginaryUnit = false;
    bool m_noFreeVariable = false;
    int m_fitFirst = 0;
    int m_fitSecond = 0;
    std::unique_ptr<CExprRow> m_input;
    std::unique_ptr<CExprNode> m_variableNode;
    std::unique_ptr<CExprNode> m_odeVariable;
    // The unknowns and independent variables the readers collect, handed to every pass.
    std::unique_ptr<CExprRow> m_unknowns;
    std::unique_ptr<CExprRow> m_independents;
    // What the reading pass found, handed to every writing pass; it points into the two rows above, so it is
    // declared after them and goes first.
    std::unique_ptr<CConversionContext> m_findings;
    std::string m_answerText;
    std::string m_odeTextFirst;
    std::string m_odeTextSecond;
    std::string m_basisText;
    AreaParams m_area;
    FillParams m_fill;
    RandomNumberParams m_randomNumbers;
    RandomMatrixParams m_randomMatrix;
    std::vector<int> m_packages;
};

// The computation factory of the program's session.
std::unique_ptr<CComputation> MakeEngineComputation(const CCommandMessage& message, CComputationSession& session);
