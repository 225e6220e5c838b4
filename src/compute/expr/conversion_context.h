#pragma once

#include "compute/expr/answer_reader.h"
#include "compute/expr/expr_node.h"

#include <cstdint>
#include <memory>

class CByteBuffer;
class CCasSession;
class CComputation;
class CDocumentHost;
class CExprRow;
class CMessageService;
class CObjectList;
class CResourceCatalog;
class CSettingsStore;

// What the computation gives a pass, fixed for its length: the session and its settings, the document, the user's
// settings (the matrix limits, the written fraction size; null reads the defaults), the service that shows the
// pass's refusals (null shows them at once), the variable chosen for the operation and the writers' lead-in and answer
// name.
struct ConversionOptions {
    CCasSession* Session = nullptr;
    CDocumentHost* Settings = nullptr;
    CSettingsStore* UserSettings = nullptr;
    CMessageService* Messages = nullptr;
    int16_t DocumentId = 0;
    CExprNode* ChosenVariable = nullptr;
    // A name the writers put after a comma in some operations.
    const char* AnswerName = nullptr;
    // 1 opens the editor form of the input row with "$" alone.
    uint16_t LeadInMode = 0;
    // The letters I, J, K and Y before a subscripted script name special functions.
    bool BesselNames = false;
};

// The differential-equation problem of the operation: its unknown functions and independent variables (the rows
// are the computation's), and what reading and writing found of its derivatives.
struct OdeProblem {
    CExprRow* Unknowns = nullptr;
    CExprRow* Independents = nullptr;
    uint16_t UnknownCount = 0;
    uint16_t IndependentCount = 0;
    // The independent variable is not fixed yet: the first derivative read fixes it.
    bool IndependentOpen = false;
    bool OdeApplyRead = false;
    // The order of the derivative being written in the bracket syntax.
    int OdeDerivativeOrder = 0;
};

// What the readers and parsers find, which the computation keeps and hands on.
struct ReaderState {
    // The argument row of the function application last read.
    CExprRow* ApplyArguments = nullptr;
    bool EIsEuler = true;
    bool BareFunctionName = false;
    bool TrailingDefinition = false;
    bool IMet = false;
    bool JMet = false;
    bool IIsImaginary = false;
    bool JIsImaginary = false;
    bool PlainFunctions = true;
    bool UnitConversion = true;
    uint16_t DefiningName = 0;
    bool NestedApplyRead = false;
    bool NoSolution = false;
    // How matrices are fenced in the editor form: 0 bare, 1 square brackets, 2 parentheses. An answer's matrix, of
    // a reading that met no fence, is set in parentheses.
    int MatrixBracket = 2;
    // A node read ahead after a big operator's operand, and a node the fraction reader hands to the row reader.
    std::unique_ptr<CExprNode> ReadAheadNode;
    std::unique_ptr<CExprNode> HeldNode;
    bool UnitTemperature = false;
    bool DefineAssign = false;
    bool SubscriptIsIndex = false;
    // How deep the rows of the answer being parsed nest (1 in the outermost row).
    int Nesting = 0;
    // The dialect of the answer text being parsed, which the nodes' own parses pass on to the rows inside them.
    const CAnswerReader* Answer = &CAnswerReader::Maple();
};

// The flags a node sets for the nodes read or written inside it.
struct NestedFlags {
    bool InArguments = false;
    // 1 while the left side of a function definition is written, 2 while a definition's name is read or written.
    uint16_t DefinitionMode = 0;
    bool PowerArgument = false;
    // The transform whose argument is being read or written, and its variable.
    int TransformCode = 0;
    CExprNode* TransformVariable = nullptr;
};

// What the writers of one pass tell each other.
struct WriterState {
    bool EquationLeadIn = false;
    bool PiecewiseMark = false;
    bool FenceAsFunction = false;
    int WritingRole = 0;
    // The modulus while the argument of mod is written.
    CExprNode* Modulus = nullptr;
    bool InBraces = false;
    bool AssignWritten = false;
    CExprNode* ArgumentNode = nullptr;
    CExprRow* ArgumentRow = nullptr;
    bool SkipOdeForm = false;
    bool UnitsByName = false;
    bool ArrowForEquals = false;
};

// The state of one conversion between the editor's math, an expression tree and engine text: the operation, the
// options the computation gives, the differential-equation problem, what the readers find and what the writers
// tell each other, the engine packages the text needs and the failure flag. The computation makes one per pass,
// copies what it needs back and destroys it.
class CConversionContext {
public:
    enum : int { PACKAGE_COUNT = 37 };

    explicit CConversionContext(CComputation* computation, const ConversionOptions& options = {});
    CConversionContext(const CConversionContext&) = delete;
    CConversionContext& operator=(const CConversionContext&) = delete;
    ~CConversionContext();

    CComputation* GetComputation() const { return m_computation; }
    const ConversionOptions& Options() const { return m_options; }
    // The session the pass runs in; null without one.
    CCasSession* Session() const { return m_options.Session; }
    // The keyword catalogue of the session's application, which names the control words of the editor form; null
    // without one.
    const CResourceCatalog* Keywords() const;
    bool IsFailed() const { return m_failed; }
    void SetFailed(bool failed) { m_failed = failed; }
    // A refusal: shows the message (type 1) and marks the pass failed.
    void Fail(unsigned message);
    // Shows the message (type 1) through the pass's service, leaving the pass as it is.
    void ShowRefusal(unsigned message) const;
    void SetOperationId(int id) { m_operationId = id; }
    int GetOperationId() const { return m_operationId; }

    OdeProblem& Ode() { return m_ode; }
    const OdeProblem& Ode() const { return m_ode; }
    ReaderState& Reader() { return m_reader; }
    const ReaderState& Reader() const { return m_reader; }
    NestedFlags& Nested() { return m_nested; }
    const NestedFlags& Nested() const { return m_nested; }
    WriterState& Writer() { return m_writer; }
    const WriterState& Writer() const { return m_writer; }

    // Distinct operands of generic-function applications, in the order met.
    // Keeps the node (the context owns it from then on) unless an entry equals it already.
    void AddGenericOperand(std::unique_ptr<CExprNode> node);
    // The highest 1-based index of an entry equal to the node; 0 when none.
    unsigned FindGenericOperand(const CExprNode& node) const;
    const CExprRow* GetGenericOperands() const { return m_genericOperands.get(); }

    // Differential equations.
    bool IsOdeOperation() const;
    // Registers an unknown function: symbols, scripted symbols and applications; anything else fails (5106).
    void AddUnknown(const CExprNode& node);
    // The symbols, applications and scripted symbols among the node's children (fences searched inside).
    void AddUnknownsIn(const CExprNode& node);
    // A copy of a function application, unless an equal one is listed.
    void AddUnknownApplication(const CExprNode& node);
    bool IsUnknown(const CExprNode& node) const;
    CExprNode* GetUnknown(unsigned i) const;
    CExprNode* GetIndependentVariable() const;
    // The variable of a derivative's denominator.
    void SetIndependentVariable(const CExprNode& node);
    // Another independent variable (operation 20073).
    void AddIndependentVariable(const CExprNode& node);
    // The check after reading an input of operation 20071; the final IndependentOpen.
    bool CheckOdeVariables();
    void WriteIndependentVariable(CByteBuffer& out, const CExprWriter& writer);

    // Whether the letter at item `index` of the editor's math list names a special function.
    bool IsSpecialFunctionLetter(uint16_t code, CObjectList& list, int index) const;
    // Whether item `index` of the editor's math list ends the implicit argument of a special function.
    bool EndsSpecialArgument(CObjectList& list, int index) const;
    // Editor-form line breaks: after more than 30 leaves since the last break of an input row (or under 20085).
    void AllowBreak(int role, CByteBuffer& out, unsigned leaves, unsigned& lastBreak) const;

    void NeedPackage(int n);
    bool IsPackageNeeded(int n) const;
    int CountNeededPackages() const;

    // The negation of IsOperatorNode.
    bool IsNotOperatorSymbol(const CExprNode* node) const;

private:
    CComputation* m_computation = nullptr;
    const ConversionOptions m_options;
    bool m_failed = false;
    int m_operationId = 0;
    OdeProblem m_ode;
    ReaderState m_reader;
    NestedFlags m_nested;
    WriterState m_writer;
    std::unique_ptr<CExprRow> m_genericOperands;
    uint16_t m_genericOperandCount = 0;
    bool m_neededPackages[PACKAGE_COUNT] = {};
};
