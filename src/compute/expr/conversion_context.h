#pragma once

#include "compute/expr/expr_node.h"

#include <cstdint>
#include <memory>

class CByteBuffer;
class CCasSession;
class CComputation;
class CDocumentHost;
class CExprRow;
class CObjectList;

// The state of one conversion between the editor's math, an expression tree and engine text: the operation, the
// choices for i, j and e, the lists of the differential-equation operations, the engine packages the text needs, the
// failure flag, and the flags one node sets for the nodes read or written inside it. The computation makes one per
// pass, copies what it needs back and destroys it.
class CConversionContext {
public:
    enum : int { PACKAGE_COUNT = 37 };

    explicit CConversionContext(CComputation* computation);
    CConversionContext(const CConversionContext&) = delete;
    CConversionContext& operator=(const CConversionContext&) = delete;
    ~CConversionContext();

    CComputation* GetComputation() const { return Computation; }
    void SetFailed(bool failed) { Failed = failed; }
    // A refusal: shows the message (type 1) and marks the pass failed.
    void Fail(unsigned message);
    void SetOperationId(int id) { OperationId = id; }
    int GetOperationId() const { return OperationId; }

    // Distinct operands of generic-function applications, in the order met.
    // Keeps the node (the context owns it from then on) unless an entry equals it already.
    void AddGenericOperand(std::unique_ptr<CExprNode> node);
    // The highest 1-based index of an entry equal to the node; 0 when none.
    unsigned FindGenericOperand(const CExprNode& node) const;
    const CExprRow* GetGenericOperands() const { return GenericOperands.get(); }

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
    void WriteIndependentVariable(CByteBuffer& out, int syntax);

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

    // The fields, in the order of their meaning; each names what it carries between the nodes of one pass.
    std::unique_ptr<CExprRow> GenericOperands;
    uint16_t GenericOperandCount = 0;
    bool Failed = false;
    CExprRow* ApplyArguments = nullptr;
    bool InArguments = false;
    bool EIsEuler = true;
    bool EquationLeadIn = false;
    bool BareFunctionName = false;
    bool OdeApplyRead = false;
    bool PiecewiseMark = false;
    bool TrailingDefinition = false;
    bool FenceAsFunction = false;
    bool IMet = false;
    bool JMet = false;
    bool IIsImaginary = false;
    bool JIsImaginary = false;
    bool PlainFunctions = true;
    bool UnitConversion = true;
    int WritingRole = 0;
    uint16_t DefinitionMode = 0;
    uint16_t DefiningName = 0;
    bool IndependentOpen = false;
    bool PowerArgument = false;
    bool NestedApplyRead = false;
    bool NoSolution = false;
    // How matrices are fenced in the editor form: 0 bare, 1 square brackets, 2 parentheses. An answer's matrix, of
    // a reading that met no fence, is set in parentheses.
    int MatrixBracket = 2;
    CExprNode* Modulus = nullptr;
    uint16_t UnknownCount = 0;
    int OdeDerivativeOrder = 0;
    uint16_t IndependentCount = 0;
    bool InBraces = false;
    bool AssignWritten = false;
    bool NeededPackages[PACKAGE_COUNT] = {};
    std::unique_ptr<CExprNode> ReadAheadNode;
    CExprNode* ChosenVariable = nullptr;
    CExprNode* ArgumentNode = nullptr;
    CExprRow* ArgumentRow = nullptr;
    CComputation* Computation = nullptr;
    std::unique_ptr<CExprNode> HeldNode;
    bool SkipOdeForm = false;
    int OperationId = 0;
    uint16_t LeadInMode = 0;
    int TransformCode = 0;
    const char* AnswerName = nullptr;
    CExprNode* TransformVariable = nullptr;
    CExprRow* Unknowns = nullptr;
    CExprRow* Independents = nullptr;
    bool UnitsByName = false;
    bool UnitTemperature = false;
    bool DefineAssign = false;
    int16_t DocumentId = 0;
    CDocumentHost* Settings = nullptr;
    CCasSession* Session = nullptr;
    bool ArrowForEquals = false;
    bool BesselNames = false;
    bool SubscriptIsIndex = false;
    // The dialect of the answer text being parsed (SYNTAX_MAPLE or SYNTAX_MUPAD), which the nodes' own parses
    // pass on to the rows inside them.
    int AnswerSyntax = SYNTAX_MAPLE;
};
