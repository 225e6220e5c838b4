#include "compute/expr/char_classes.h"
#include "compute/expr/conversion_context.h"
#include "compute/expr/editor_items.h"
#include "compute/expr/engine_names.h"
#include "compute/expr/expr_apply.h"
#include "compute/expr/expr_bigop.h"
#include "compute/expr/expr_fence.h"
#include "compute/expr/expr_fraction.h"
#include "compute/expr/expr_list.h"
#include "compute/expr/expr_matrix.h"
#include "compute/expr/expr_number.h"
#include "compute/expr/expr_range.h"
#include "compute/expr/expr_root.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_script.h"
#include "compute/expr/expr_scripted_symbol.h"
#include "compute/expr/expr_symbol.h"
#include "compute/expr/operation_ids.h"
#include "compute/expr/row_stops.h"
#include "document/math/big_operator.h"
#include "document/math/fence.h"
#include "document/math/math_function.h"
#include "document/math/matrix.h"
#include "document/objects/doc_object.h"
#include "document/objects/object_list.h"
#include "foundation/byte_buffer.h"
#include "foundation/cas_session.h"
#include "foundation/delimiter_glyphs.h"
#include "foundation/keyword_catalog.h"
#include "foundation/keyword_ids.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"

#include <cstring>

namespace {

// A fence whose left delimiter is a bracket; a lone \left or \right kept as a placeholder is none.
bool OpensWithBracket(const CDocObject* item) {
    const auto* fence = dynamic_cast<const CFence*>(item);
    return fence && fence->GetDelimiter(1) == GLYPH_LEFT_BRACKET;
}

// Status of a node's own reading as the row takes it.
enum : int { STATUS_DISCARD = 2, STATUS_HELD = 3 };

// Definition kinds of the session that the row acts on.
enum : int {
    KIND_FUNCTION = 1,
    KIND_MATRIX_POWER = 2,
    KIND_FUNCTION_TABLE = 7,
    KIND_VECTOR_VALUE = 16,
    KIND_NAMED_LIST = 9,
    KIND_NUMBER = 10,
    KIND_NO_ARGUMENT = 15,
    KIND_MATRIX_VALUE_POWER = 18,
    KIND_VALUE = 3,
    KIND_SUBSCRIPT_INDEX = 19,
};

// A name typed in one of the function-name forms that is the session's default engine name of the modulo: the
// infix mod.
bool IsModuloItem(CDocObject& item, const CCasSession* session) {
    const unsigned keyword = static_cast<unsigned>(static_cast<CFunction&>(item).GetKeywordId()) & 0xFFFF;
    if (keyword != CExprApply::CODE_FUNCTION_NAME && keyword != CExprApply::CODE_OPERATOR_NAME)
        return false;
    char modulo[ENGINE_NAME_SIZE];
    const int length = LookUpEngineName(session, false, CExprApply::CODE_MODULO, modulo, sizeof modulo);
    CByteBuffer name;
    static_cast<CFunction&>(item).WriteNameText(KeywordCatalogOf(AppServicesOf(session)), name);
    return length > 0 && name.GetLength() == static_cast<uint32_t>(length) &&
           std::memcmp(name.GetData(), modulo, static_cast<size_t>(length)) == 0;
}

bool IsFunctionLikeKind(int kind) {
    switch (kind) {
    case 1:
    case 4:
    case 5:
    case 7:
    case 11:
    case 16:
    case 17:
    case 19:
        return true;
    default:
        return false;
    }
}

enum : uint16_t {
    CHAR_EDITOR_INTEGRAL = 0xE041,
    CHAR_NABLA = 0x2207,
    CHAR_MINUS = 0x2212,
    CHAR_TIMES = 0xD7,
    CHAR_DOT = 0x22C5,
    CHAR_DIVIDE = 0xF7,
    CHAR_AND = 0x2227,
    CHAR_OR = 0x2228,
    CHAR_COMPOSE = 0x2218,
    CHAR_ELEMENT = 0x2208,
    CHAR_DOUBLE_BAR = 0x2016,
    CHAR_LESS_EQUAL = 0x2264,
    CHAR_LAPLACE = 0x2112,
    CHAR_FOURIER = 0x2131,
    SYMBOL_DOUBLE_INTEGRAL = 0x222C,
    SYMBOL_TRIPLE_INTEGRAL = 0x222D,
};

// Whether the node is the variable chosen for the operation: a symbol equal to it, a scripted symbol without a
// subscript of its character, or a scripted symbol of the same base and subscript.
bool IsChosenVariable(const CExprNode& chosen, const CExprNode& node) {
    if (node.GetKind() != EXPR_SCRIPTED_SYMBOL)
        return chosen.Equals(node);
    const auto& scripted = static_cast<const CExprScriptedSymbol&>(node);
    if (chosen.GetKind() == EXPR_SCRIPTED_SYMBOL)
        return scripted.EqualsBaseAndSubscript(static_cast<const CExprScriptedSymbol&>(chosen));
    return chosen.GetKind() == EXPR_SYMBOL && !scripted.GetSubscript() &&
           static_cast<const CExprSymbol&>(chosen).GetCode() == scripted.GetCode();
}

bool IsListClosing(uint16_t c) {
    return c == ')' || c == ']' || c == '}' || c == CHAR_PAREN_CLOSE || c == CHAR_BRACKET_CLOSE;
}

// One reading of a row: the state the grammar keeps from item to item.
class CRowReader {
public:
    CRowReader(CExprRow& row, CComputation* computation, CObjectList& list, int& position, CConversionContext& context,
               int stop)
        : m_row(row), m_computation(computation), m_list(list), m_position(position), m_context(context), m_stop(stop),
          m_role(row.GetKind()) {}

    int Read();

private:
    CDocObject* Item(int i) const { return i >= 1 && i <= m_list.GetChildCount() ? m_list.GetChild(i) : nullptr; }
    int Count() const { return m_list.GetChildCount(); }
    bool AtLast() const { return m_position >= Count(); }
    uint16_t NextChar() const { return ItemChar(Item(m_position + 1)); }
    bool HasChild() const { return !m_row.IsEmpty(); }
    CExprNode* LastChild() const { return m_row.Child(m_row.ChildCount()); }
    bool IsInputRow() const { return m_role == ROW_INPUT; }
    bool IsOpeningAt(int i) const {
        CDocObject* item = Item(i);
        const uint16_t c = ItemChar(item);
        return (item && item->GetKind() == FENCE) || c == '(' || c == CHAR_PAREN_OPEN;
    }

    // A refusal: the message, the pass failed, the row ended at the end of the list.
    void Refuse(unsigned message);
    // A node of a kind whose reader this row cannot call yet: the selection is refused as not computable.
    void RefuseKind();
    // After a failed read the row ends at the end of the list; whether it did.
    bool EndOnFailure();
    int ReadWhole();
    void Step();
    void StepWord(CDocObject& item);
    // A comma, a closing delimiter or a semicolon that ends the row under its stop condition, or a comma skipped;
    // false when the character is read as any other.
    bool StepSeparator(uint16_t c);
    void StepSpecChar(CDocObject& item);
    // A run of signs: a plus after an operator, an operator where none may stand, two minus signs, a nabla; false
    // when the character is read on.
    bool StepSignRun(uint16_t c);
    // The element sign of an interval, the slash of a fraction and a bar after the node before them.
    void StepInterval(CExprNode* previous);
    void StepSlash();
    void StepBar(CExprNode* previous, bool afterOperator);
    // The characters that stand as operands: double bars, digits, the integral sign, closings and symbols.
    void StepOperandChar(CDocObject& item, uint16_t c);
    void StepOther(CDocObject& item);
    // The items of those kinds that choose among the nodes they may be read as.
    void StepFenceItem(CDocObject& item);
    void StepMatrixItem(CDocObject& item);
    void StepOperatorItem(CDocObject& item);
    void StepScriptItem();
    std::unique_ptr<CExprNode> NewSymbolNode(int i) const;
    // A number, or the range dots made of two points.
    void ReadDigitOrPoint(uint16_t c);
    // A row of the role reading the item's own list.
    void ReadItemRow(CDocObject& item, int role);
    // The sign at the position applied to the node before it (and the operand after it): the application takes
    // the node's place.
    void ReadInfixOperator();
    // The infix modulo at the position: the row's children so far (after "name =" in a definition) are its left
    // operand, the rest of the list its modulus.
    void ReadModulo();
    // Reads the node from the position and takes it into the row.
    void ReadNode(std::unique_ptr<CExprNode> node);
    // Definitions and applications headed by the node just read; false when the row ended on it.
    bool TakeHead(std::unique_ptr<CExprNode>& node);
    // The name at the head of a definition remembered as the name being defined; false when the row ended on it.
    bool TakeDefinedName(CExprNode& node, bool scripted, bool opening, bool definesValue);
    // A name the session defines as a matrix power or a named list becomes that node.
    void WrapValueName(std::unique_ptr<CExprNode>& node, int kind);
    // Whether the stop condition ends the row after a node.
    void CheckStopsAfterNode();

    CExprRow& m_row;
    CComputation* m_computation;
    CObjectList& m_list;
    int& m_position;
    CConversionContext& m_context;
    int m_stop;
    const int m_role;
    bool m_ended = false;
    bool m_singleTerm = true;
    bool m_previousOperator = false;
    bool m_operatorPending = false;
};

void CRowReader::Refuse(unsigned message) {
    m_context.Fail(message);
    m_position = Count() + 1;
    m_ended = true;
}

void CRowReader::RefuseKind() {
    Refuse(MSG_NOT_COMPUTABLE);
}

bool CRowReader::EndOnFailure() {
    if (!m_context.IsFailed())
        return false;
    m_position = Count() + 1;
    m_ended = true;
    return true;
}

std::unique_ptr<CExprNode> CRowReader::NewSymbolNode(int i) const {
    if (ItemIsKind(SCRIPT, m_list, i + 1))
        return std::make_unique<CExprScriptedSymbol>();
    return std::make_unique<CExprSymbol>();
}

int CRowReader::Read() {
    m_context.Writer().WritingRole = m_role;
    if (m_position == 1) {
        if (m_role == ROW_CELL)
            m_list.RemoveTextRuns(0);
        CExprRow::PrepareSlashFences(m_computation, m_list);
        CExprRow::PrepareList(m_computation, m_list);
    }
    const int operation = m_context.GetOperationId();
    if (operation == OPERATION_DEFINE && m_role == ROW_INPUT && m_position == 1)
        m_context.Nested().DefinitionMode = 2;
    if (m_role == ROW_APPLY_AUX44 && operation == OPERATION_SPECIAL_ARGUMENT)
        return 1;
    if (const int whole = ReadWhole(); whole >= 0)
        return whole;

    while (!m_ended && m_position <= Count())
        Step();

    if (IsInputRow() && operation == OPERATION_DEFINE && m_context.Reader().SubscriptIsIndex) {
        if (CCasSession* session = m_context.Options().Session)
            session->SetPendingDefinitionKind(KIND_SUBSCRIPT_INDEX);
    }
    return m_singleTerm ? 1 : 0;
}

// The forms that take the whole list: a matrix written as a linear list and an interval between two bounds; -1 for
// any other list.
int CRowReader::ReadWhole() {
    const int operation = m_context.GetOperationId();
    if (operation == OPERATION_MATRIX && (m_role == ROW_INPUT || m_role == ROW_FENCED) && m_position == 1 &&
        Count() > 1 && !m_context.Nested().InArguments) {
        const bool opening = IsOpeningDelimiter(Item(1)) && !ItemIsKind(MATRIX, m_list, 1);
        if (!(opening && ItemIsKind(MATRIX, m_list, 2))) {
            if (opening)
                ++m_position;
            auto matrix = std::make_unique<CExprMatrix>();
            const int status = matrix->ReadLinearList(m_computation, m_list, m_position, m_context);
            if (!EndOnFailure())
                m_row.InsertChild(std::move(matrix), 1, m_computation);
            return status;
        }
    }
    if (m_role == ROW_APPLY_AUX52 && m_position == 1 && ListHasLessEqual(m_list)) {
        // lower <= t <= upper: the range is the row's only child.
        auto range = std::make_unique<CExprRange>();
        const int status = range->ReadBetween(m_computation, m_list, m_position, m_context);
        if (!EndOnFailure())
            m_row.InsertChild(std::move(range), 1, m_computation);
        return status;
    }
    return -1;
}

void CRowReader::Step() {
    CDocObject* item = Item(m_position);
    if (m_role == ROW_APPLY_AUX44 && HasChild() && m_context.EndsSpecialArgument(m_list, m_position)) {
        m_ended = true;
        return;
    }
    switch (item->GetKind()) {
    case WORD:
        StepWord(*item);
        break;
    case SPECCHAR:
        StepSpecChar(*item);
        break;
    default:
        StepOther(*item);
        break;
    }
}

void CRowReader::StepWord(CDocObject& item) {
    const uint16_t c = ItemChar(&item);
    const int operation = m_context.GetOperationId();
    if (m_context.IsSpecialFunctionLetter(c, m_list, m_position)) {
        if (operation == OPERATION_DEFINE && IsInputRow() && m_position < 4)
            Refuse(MSG_SPECIAL_FUNCTION_NAME);
        else
            ReadNode(std::make_unique<CExprApply>(m_computation));
        return;
    }
    if (c == 'd' && CExprRow::IsDifferential(m_list, m_position, m_stop, m_singleTerm)) {
        if (m_stop == READ_STOP_BEFORE_DIFFERENTIAL) {
            m_ended = true;
            return;
        }
        ++m_position;
        if (!ItemIsKind(WORD, m_list, m_position)) {
            RefuseKind();
            return;
        }
        std::unique_ptr<CExprNode> variable = NewSymbolNode(m_position);
        if (!variable) {
            RefuseKind();
            return;
        }
        variable->ReadEditorList(m_computation, m_list, m_position, m_context, READ_STOP_LIST_END);
        m_context.Reader().ReadAheadNode = std::move(variable);
        m_ended = true;
        return;
    }
    if (IsDigitOrPoint(&item)) {
        ReadDigitOrPoint(c);
        return;
    }
    CDocObject* next = Item(m_position + 1);
    const bool derivativeOperator = c == 'D' && next && next->GetKind() == SCRIPT && next->GetSubscriptList() &&
                                    !next->GetSuperscriptList() && m_position + 1 < Count();
    if (c == CHAR_NABLA) {
        ReadNode(std::make_unique<CExprApply>(m_computation));
        return;
    }
    if (c == CHAR_EDITOR_INTEGRAL) {
        ReadNode(std::make_unique<CExprBigOp>());
        return;
    }
    if (derivativeOperator) {
        ReadNode(std::make_unique<CExprFraction>());
        return;
    }
    // A name with primes in a differential equation or a transform is the derivative of an unknown function.
    if (m_stop != READ_STOP_ONE_NODE && next && next->GetKind() == SCRIPT && next->GetSuperscriptList() &&
        DerivativeOrderOf(*next->GetSuperscriptList()) > 0 &&
        (m_context.IsOdeOperation() || m_context.Nested().TransformCode != 0) &&
        !ItemIsKind(FENCE, m_list, m_position + 2) && !IsOpeningDelimiter(Item(m_position + 2))) {
        ReadNode(std::make_unique<CExprFraction>());
        return;
    }
    if (!IsArithmeticOperator(c))
        m_previousOperator = false;
    std::unique_ptr<CExprNode> symbol;
    if (m_stop == READ_STOP_ONE_NODE && !(next && IsPresentItem(next->GetSubscriptList())))
        symbol = std::make_unique<CExprSymbol>();
    else
        symbol = NewSymbolNode(m_position);
    if (!symbol) {
        RefuseKind();
        return;
    }
    ReadNode(std::move(symbol));
}

bool CRowReader::StepSeparator(uint16_t c) {
    const int operation = m_context.GetOperationId();
    if (c == ',') {
        if (m_stop == READ_STOP_COMMA || m_stop == READ_STOP_ENTRY || m_stop == READ_STOP_SEPARATOR) {
            m_ended = true;
            return true;
        }
        if (operation == OPERATION_MATRIX && m_role != ROW_CELL && !m_context.Nested().InArguments) {
            ++m_position;
            return true;
        }
    }
    if (IsListClosing(c) &&
        (m_stop == READ_STOP_ENTRY || (m_stop == READ_STOP_SEPARATOR && m_role == ROW_APPLY_AUX51) ||
         (m_stop == READ_STOP_LIST_END && m_role == ROW_APPLY_AUX49))) {
        m_ended = true;
        return true;
    }
    if (c == ';' && m_stop == READ_STOP_SEPARATOR) {
        m_ended = true;
        return true;
    }
    return false;
}

void CRowReader::StepSpecChar(CDocObject& item) {
    const uint16_t c = ItemChar(&item);
    const int operation = m_context.GetOperationId();
    if (IsOpeningDelimiter(&item)) {
        const bool listOpening = c == '(' || c == '[' || c == CHAR_PAREN_OPEN || c == CHAR_BRACKET_OPEN;
        if (listOpening && m_role != ROW_ARGS && m_role != ROW_APPLY_AUX44 && !m_context.Nested().PowerArgument &&
            !IsOperationIn(operation, OPERATION_INTERVAL_FIRST, OPERATION_INTERVAL_LAST))
            ReadNode(std::make_unique<CExprList>());
        else
            ReadNode(std::make_unique<CExprFence>());
        return;
    }
    if (c == '=' && operation == OPERATION_DEFINE)
        m_context.Nested().DefinitionMode = 0;
    if (StepSeparator(c) || StepSignRun(c))
        return;
    const bool afterOperator = m_previousOperator;
    m_previousOperator = IsArithmeticOperator(c);
    if (c == '-' && afterOperator)
        m_stop = READ_STOP_OPERAND;
    if (c == '-' && m_stop == READ_STOP_OPERAND) {
        if (m_role != ROW_FENCED) {
            // The unary minus and its operand are grouped as one fenced operand.
            ReadNode(std::make_unique<CExprFence>());
            return;
        }
        m_operatorPending = true;
    }
    CExprNode* previous = LastChild();
    if ((c == CHAR_TIMES || c == CHAR_DOT || c == '!') && previous && (c == '!' || previous->IsVector())) {
        ReadInfixOperator();
        return;
    }
    if (HasChild() && IsTermEnd(&item)) {
        if (m_role == ROW_OPERAND || m_role == ROW_APPLY_AUX44 || m_role == ROW_INTEGRAND) {
            m_ended = true;
            return;
        }
        m_singleTerm = false;
        if (m_stop == READ_STOP_SINGLE_DIFFERENTIAL)
            m_stop = READ_STOP_LIST_END;
    }
    if ((c == CHAR_AND || c == CHAR_OR || c == CHAR_COMPOSE) && previous) {
        ReadInfixOperator();
        return;
    }
    if (c == CHAR_ELEMENT &&
        ((m_role == ROW_APPLY_AUX52 && (NextChar() == '[' || OpensWithBracket(Item(m_position + 1)))) ||
         operation == OPERATION_INTERVAL_LAST)) {
        StepInterval(previous);
        return;
    }
    if ((c == '/' || c == CHAR_DIVIDE) && previous) {
        StepSlash();
        return;
    }
    if (c == '^' || c == '/' || c == CHAR_DIVIDE) {
        if (previous)
            RefuseKind();
        else
            Refuse(MSG_NOT_COMPUTABLE);
        return;
    }
    if (c == '|') {
        StepBar(previous, afterOperator);
        return;
    }
    StepOperandChar(item, c);
}

bool CRowReader::StepSignRun(uint16_t c) {
    if (c == '+' && m_previousOperator) {
        ++m_position;
        return true;
    }
    if (IsArithmeticOperator(c) && c != '+' && c != '-' && Count() > 1) {
        if (m_position == 1) {
            Refuse(MSG_OPERATOR_FIRST);
            return true;
        }
        if (m_previousOperator) {
            Refuse(MSG_OPERATORS_IN_A_ROW);
            return true;
        }
    }
    if (c == '-' && NextChar() == '-' && ItemIsKind(SPECCHAR, m_list, m_position + 1)) {
        if (!m_previousOperator) {
            // Two minus signs are a plus: one symbol for both items.
            m_row.InsertChild(std::make_unique<CExprSymbol>(u'+'), m_row.ChildCount() + 1, m_computation);
            m_previousOperator = true;
        }
        m_position += 2;
        return true;
    }
    if (c == CHAR_NABLA) {
        ReadNode(std::make_unique<CExprApply>(m_computation));
        return true;
    }
    return false;
}

void CRowReader::StepInterval(CExprNode* previous) {
    if (!previous) {
        ++m_position;
        return;
    }
    // The variable before the sign runs over the interval after it.
    std::unique_ptr<CExprNode> variable;
    m_row.RemoveChild(m_row.ChildCount(), &variable);
    auto range = std::make_unique<CExprRange>();
    range->ReadInterval(m_computation, m_list, m_position, m_context, std::move(variable));
    if (!EndOnFailure())
        m_row.InsertChild(std::move(range), m_row.ChildCount() + 1, m_computation);
}

void CRowReader::StepSlash() {
    // The node before the slash becomes the numerator; the fraction takes its place.
    std::unique_ptr<CExprNode> numerator;
    m_row.RemoveChild(m_row.ChildCount(), &numerator);
    auto fraction = std::make_unique<CExprFraction>();
    fraction->ReadDenominatorAfter(m_computation, m_list, m_position, m_context, std::move(numerator), m_stop);
    m_row.InsertChild(std::move(fraction), m_row.ChildCount() + 1, m_computation);
    // The fraction is an operand: a sign after it is no second operator.
    m_previousOperator = false;
    if (m_context.IsFailed()) {
        m_position = Count() + 1;
        m_ended = true;
    }
}

void CRowReader::StepBar(CExprNode* previous, bool afterOperator) {
    if (m_stop == READ_STOP_BAR) {
        // The bar that closes an absolute value.
        m_ended = true;
        return;
    }
    if (!previous || afterOperator || IsOperatorNode(previous)) {
        ReadNode(std::make_unique<CExprFence>());
        return;
    }
    if (IsInputRow() && ItemIsKind(SCRIPT, m_list, m_position + 1)) {
        // The row so far is the expression the bar evaluates.
        auto bar = std::make_unique<CExprApply>(m_computation);
        bar->ReadEvaluationBar(m_computation, m_list, m_position, m_context, m_row);
        if (!EndOnFailure())
            m_row.InsertChild(std::move(bar), m_row.ChildCount() + 1, m_computation);
    } else
        Refuse(MSG_BAR_NOT_EVALUATION);
}

void CRowReader::StepOperandChar(CDocObject& item, uint16_t c) {
    if (c == CHAR_DOUBLE_BAR) {
        if (m_stop == READ_STOP_BAR)
            m_ended = true;
        else
            ReadNode(std::make_unique<CExprApply>(m_computation));
        return;
    }
    if (IsDigitOrPoint(&item)) {
        if (AtLast()) {
            ++m_position;
            m_ended = true;
        } else {
            ReadDigitOrPoint(c);
        }
        return;
    }
    if (c == CHAR_EDITOR_INTEGRAL) {
        ReadNode(std::make_unique<CExprBigOp>());
        return;
    }
    if (IsClosingDelimiter(&item)) {
        if (m_stop == READ_STOP_CLOSING || m_role == ROW_APPLY_AUX44)
            m_ended = true;
        else
            ++m_position;
        return;
    }
    std::unique_ptr<CExprNode> symbol = NewSymbolNode(m_position);
    if (!symbol) {
        RefuseKind();
        return;
    }
    ReadNode(std::move(symbol));
}

void CRowReader::ReadDigitOrPoint(uint16_t c) {
    if (c == '.' && IsDigitOrPoint(Item(m_position + 1)) == '.') {
        // Two points are the range dots.
        m_row.InsertChild(std::make_unique<CExprSymbol>(CExprSymbol::CODE_RANGE_DOTS), m_row.ChildCount() + 1,
                          m_computation);
        m_position += 2;
        return;
    }
    ReadNode(std::make_unique<CExprNumber>());
}

void CRowReader::ReadItemRow(CDocObject& item, int role) {
    auto row = std::make_unique<CExprRow>(role);
    if (item.IsList()) {
        int inner = 1;
        row->ReadEditorList(m_computation, static_cast<CObjectList&>(item), inner, m_context, READ_STOP_LIST_END);
    }
    ++m_position;
    if (!m_context.IsFailed())
        m_row.InsertChild(std::move(row), m_row.ChildCount() + 1, m_computation);
    else
        m_ended = true;
}

void CRowReader::StepOther(CDocObject& item) {
    switch (item.GetKind()) {
    case SPACE:
    case UBSPACE:
    case DECOR:
    case LABEL:
        ++m_position;
        return;
    case ML_SUB:
    case ML_SUPER:
        m_context.ShowRefusal(MSG_NOT_COMPUTABLE);
        ++m_position;
        return;
    case ENTRY:
        ReadItemRow(item, ROW_CELL);
        return;
    case MATRIXLIST:
        ReadItemRow(item, ROW_MATRIX);
        return;
    case GROUP:
    case TAGDRUN:
    case TEXT:
        ReadItemRow(item, ROW_EDITOR_AUX56);
        return;
    case MATH:
        ReadItemRow(item, ROW_EDITOR_AUX55);
        return;
    case DISPLAYED:
        ReadNode(std::make_unique<CExprList>());
        return;
    case FENCE:
        StepFenceItem(item);
        return;
    case MATRIX:
        StepMatrixItem(item);
        return;
    case OPERATOR:
        StepOperatorItem(item);
        return;
    case FRACTION:
        ReadNode(std::make_unique<CExprFraction>());
        return;
    case RADICAL:
        ReadNode(std::make_unique<CExprRoot>());
        return;
    case SCRIPT:
        StepScriptItem();
        return;
    case FUNCTION:
        if ((static_cast<unsigned>(static_cast<CFunction&>(item).GetKeywordId()) & 0xFFFF) == KEYWORD_LIM)
            ReadNode(std::make_unique<CExprBigOp>());
        else if (IsModuloItem(item, m_context.Session()))
            ReadModulo();
        else
            ReadNode(std::make_unique<CExprApply>(m_computation));
        return;
    case DISPLAY: {
        // A display answers that it is no node: the rest of the selection is computed.
        CExprDisplay display;
        if (display.ReadEditorList(m_computation, m_list, m_position, m_context, m_stop) == STATUS_DISCARD)
            ++m_position;
        return;
    }
    default:
        ++m_position;
        return;
    }
}

void CRowReader::StepFenceItem(CDocObject& item) {
    const int operation = m_context.GetOperationId();
    // A lone \left or \right kept as its markup has the fence's kind without being one: passed over as other
    // objects the reader does not know.
    auto* read = dynamic_cast<CFence*>(&item);
    if (!read) {
        ++m_position;
        return;
    }
    CFence& fence = *read;
    CObjectList* body = fence.GetBodyList();
    const bool singleMatrix = body && body->GetChildCount() == 1 && ItemIsKind(MATRIX, *body, 1);
    const unsigned left = fence.GetDelimiter(1);
    const unsigned right = fence.GetDelimiter(2);
    const bool listSides = (left == GLYPH_LEFT_BRACKET && right == GLYPH_RIGHT_BRACKET) ||
                           (left == GLYPH_LEFT_PAREN && right == GLYPH_RIGHT_PAREN);
    if (right == GLYPH_DOUBLE_BAR)
        ReadNode(std::make_unique<CExprApply>(m_computation));
    else if (listSides && !singleMatrix &&
             !IsOperationIn(operation, OPERATION_INTERVAL_FIRST, OPERATION_INTERVAL_LAST) && m_role != ROW_ARGS &&
             !m_context.Nested().PowerArgument && !(operation == OPERATION_MATRIX && IsInputRow()))
        ReadNode(std::make_unique<CExprList>());
    else
        ReadNode(std::make_unique<CExprFence>());
}

void CRowReader::StepMatrixItem(CDocObject& item) {
    const int operation = m_context.GetOperationId();
    if (m_list.GetKind() == PASTELIST)
        m_context.Reader().MatrixBracket = 0;
    // The size limits are checked on the matrix object, before any of its cells is read. Markup the matrix
    // could not read stays a placeholder of its kind, which cannot be computed.
    const auto* matrix = dynamic_cast<const CMatrix*>(&item);
    if (!matrix) {
        RefuseKind();
        return;
    }
    if (operation == OPERATION_MATRIX && !CExprMatrix::CheckSize(matrix->GetRows(), matrix->GetColumns(), m_context)) {
        EndOnFailure();
        return;
    }
    switch (matrix->GetDelimiterKind()) {
    case CExprMatrix::DELIMITERS_BARS:
    case CExprMatrix::DELIMITERS_CASES:
        ReadNode(std::make_unique<CExprFence>());
        return;
    case CExprMatrix::DELIMITERS_DOUBLE_BARS:
        ReadNode(std::make_unique<CExprApply>(m_computation));
        return;
    default:
        ReadNode(std::make_unique<CExprMatrix>());
        return;
    }
}

void CRowReader::StepOperatorItem(CDocObject& item) {
    // A double or triple integral is read as nested single integrals: the sign one order lower follows it.
    const unsigned symbol = static_cast<COperator&>(item).GetSymbol();
    if (symbol == SYMBOL_DOUBLE_INTEGRAL || symbol == SYMBOL_TRIPLE_INTEGRAL) {
        std::unique_ptr<CDocObject> inner = std::make_unique<COperator>(
            symbol == SYMBOL_DOUBLE_INTEGRAL ? static_cast<unsigned>(COperator::SYMBOL_INTEGRAL)
                                             : static_cast<unsigned>(SYMBOL_DOUBLE_INTEGRAL),
            0, 0, item.GetMode());
        m_list.InsertChild(inner, m_position + 1, nullptr);
    }
    ReadNode(std::make_unique<CExprBigOp>());
}

void CRowReader::StepScriptItem() {
    // Scripts on the node just read: the script takes the node as its base and its place.
    if (!HasChild()) {
        RefuseKind();
        return;
    }
    std::unique_ptr<CExprNode> base;
    m_row.RemoveChild(m_row.ChildCount(), &base);
    auto script = std::make_unique<CExprScript>();
    script->ReadAfterBase(m_computation, m_list, m_position, m_context, std::move(base));
    if (!EndOnFailure()) {
        m_row.InsertChild(std::move(script), m_row.ChildCount() + 1, m_computation);
        CheckStopsAfterNode();
    }
}

void CRowReader::ReadInfixOperator() {
    std::unique_ptr<CExprNode> left;
    m_row.RemoveChild(m_row.ChildCount(), &left);
    auto apply = std::make_unique<CExprApply>(m_computation);
    apply->ReadInfixOperator(m_computation, m_list, m_position, m_context, std::move(left));
    m_previousOperator = false;
    if (!EndOnFailure())
        m_row.InsertChild(std::move(apply), m_row.ChildCount() + 1, m_computation);
}

void CRowReader::ReadModulo() {
    unsigned first = 1;
    const unsigned count = m_row.ChildCount();
    if (m_context.GetOperationId() == OPERATION_DEFINE && IsInputRow()) {
        if (count <= 2) {
            RefuseKind();
            return;
        }
        if (IsSymbolCode(m_row.Child(2), '='))
            first = 3;
    }
    if (count < first) {
        RefuseKind();
        return;
    }
    auto apply = std::make_unique<CExprApply>(m_computation);
    apply->ReadModulo(m_computation, m_list, m_position, m_context, m_row, first);
    m_previousOperator = false;
    if (!EndOnFailure())
        m_row.InsertChild(std::move(apply), m_row.ChildCount() + 1, m_computation);
}

void CRowReader::ReadNode(std::unique_ptr<CExprNode> node) {
    const int start = m_position;
    const int status = node->ReadEditorList(m_computation, m_list, m_position, m_context, m_stop);
    // A node that took nothing would leave the row on the same item for ever.
    if (m_position == start && !m_context.IsFailed())
        RefuseKind();
    if (m_context.IsFailed()) {
        m_position = Count() + 1;
        m_ended = true;
        return;
    }
    if (node->GetKind() == EXPR_LIST && node->ChildCount() == 1) {
        // A one-element list is a fence around its element.
        node = std::make_unique<CExprFence>(m_computation, static_cast<CExprList&>(*node));
    }
    if (node->GetKind() == EXPR_FENCE && node->IsMatrixValued()) {
        // The brace of a piecewise function stands for the function itself.
        const CExprNode* content = node->Child(1);
        const CExprNode* only = content && content->ChildCount() == 1 ? content->Child(1) : nullptr;
        if (only && only->GetKind() == EXPR_MATRIX && static_cast<const CExprMatrix*>(only)->IsPiecewise())
            node.reset(only->Clone(m_computation));
    }
    const int kind = node->GetKind();
    if (kind != EXPR_SYMBOL && kind != EXPR_SCRIPTED_SYMBOL)
        m_previousOperator = false;
    if (m_stop == READ_STOP_ONE_NODE && kind == EXPR_SYMBOL)
        ++m_position;
    if (m_stop == READ_STOP_ONE_NODE && kind == EXPR_SCRIPTED_SYMBOL)
        static_cast<CExprScriptedSymbol&>(*node).ClearOrder();
    if (!TakeHead(node))
        return;
    if (status == STATUS_DISCARD)
        return;
    if (status == STATUS_HELD) {
        m_row.InsertChild(std::move(m_context.Reader().HeldNode), m_row.ChildCount() + 1, m_computation);
        return;
    }
    m_row.InsertChild(std::move(node), m_row.ChildCount() + 1, m_computation);
    CheckStopsAfterNode();
}

bool CRowReader::TakeHead(std::unique_ptr<CExprNode>& node) {
    const int operation = m_context.GetOperationId();
    const bool symbol = node->GetKind() == EXPR_SYMBOL;
    const bool scripted = node->GetKind() == EXPR_SCRIPTED_SYMBOL;
    // A name typed in a function-name form heads a call as a letter does.
    const bool userName = node->GetKind() == EXPR_APPLY && static_cast<CExprApply&>(*node).IsUserFunctionName();
    if (operation == OPERATION_UNDEFINE ||
        !(scripted || userName || (symbol && IsVariableChar(static_cast<CExprSymbol&>(*node).GetCode()))))
        return true;
    const bool defineHead = operation == OPERATION_DEFINE && IsInputRow() && m_position < 4;
    if (defineHead && ItemChar(Item(m_position)) == ':' && ItemIsKind(SPECCHAR, m_list, m_position) &&
        m_position < Count()) {
        m_context.Reader().DefineAssign = true;
        ++m_position;
    }
    CDocObject* next = Item(m_position);
    const bool script = next && next->GetKind() == SCRIPT;
    const bool definesValue = next && ItemChar(next) == '=';
    const bool opening = IsOpeningAt(m_position);
    if (defineHead && !TakeDefinedName(*node, scripted, opening, definesValue))
        return false;
    int kind = 0;
    if (!defineHead) {
        // A derivative of a name is looked up as the name.
        if (scripted)
            static_cast<CExprScriptedSymbol&>(*node).SetIgnoreOrder(true);
        kind = CExprRow::LookUpDefinition(*node, m_context);
        if (scripted)
            static_cast<CExprScriptedSymbol&>(*node).SetIgnoreOrder(false);
        if (kind == DEFINITION_BEING_MADE) {
            Refuse(MSG_NAME_IN_OWN_DEFINITION);
            return false;
        }
        if (kind == KIND_NO_ARGUMENT && symbol)
            static_cast<CExprSymbol&>(*node).SetNoArgument(true);
    }
    const bool plot = IsPlotOperation(operation);
    if (kind != 0 && !plot)
        m_context.Reader().BareFunctionName = true;
    const bool functionLike = IsFunctionLikeKind(kind);
    if (functionLike && m_role == ROW_APPLY_AUX44) {
        --m_position;
        m_ended = true;
        return false;
    }
    if (kind == KIND_FUNCTION_TABLE)
        m_context.Nested().PowerArgument = true;
    const bool transform = IsOperationIn(operation, OPERATION_TRANSFORM_FIRST, OPERATION_TRANSFORM_LAST);
    const CExprNode* chosen = m_context.Options().ChosenVariable;
    const uint16_t code = userName ? 0 : static_cast<CExprSymbol&>(*node).GetCode();
    // An unknown function known already is applied wherever an opening follows it: y(0)=1 is a condition on y.
    const bool unknownFunction = m_context.Ode().UnknownCount != 0 && opening && !transform &&
                                 ((m_position <= 3 && scripted) || m_context.IsUnknown(*node));
    const bool implicitArgument =
        operation == OPERATION_CHOSEN_VARIABLE && kind == 0 && chosen && !IsChosenVariable(*chosen, *node);
    const bool heads = (defineHead && opening) || (functionLike && (opening || script)) || unknownFunction ||
                       (transform && kind == 0 && (opening || scripted)) || implicitArgument ||
                       (kind == KIND_FUNCTION_TABLE && operation == OPERATION_SPECIAL_ARGUMENT) ||
                       code == CHAR_LAPLACE || code == CHAR_FOURIER;
    if (heads) {
        auto apply = std::make_unique<CExprApply>(m_computation);
        if (kind == KIND_FUNCTION_TABLE) {
            apply->ReadUserFunction(m_computation, m_list, m_position, m_context, std::move(node));
        } else {
            m_context.Nested().InArguments = true;
            apply->ReadFromHead(m_computation, m_list, m_position, m_context, std::move(node), unknownFunction,
                                implicitArgument);
            m_context.Nested().InArguments = false;
        }
        const bool definesFunction = defineHead && opening;
        if (definesFunction) {
            CExprRow::RememberDefinitionName(*apply, m_context, KIND_FUNCTION);
            m_context.Reader().TrailingDefinition = m_position > Count();
        }
        // The operand of a nabla form or a product is the applied function alone (with its scripts); a norm's
        // contents still run to its closing bar.
        if (m_role == ROW_APPLY_AUX47 && m_stop != READ_STOP_BAR)
            m_stop = READ_STOP_OPERAND;
        if (kind == KIND_VECTOR_VALUE)
            apply->SetVectorValued(true);
        if (plot && !opening)
            m_context.Reader().BareFunctionName = true;
        node = std::move(apply);
        return !EndOnFailure();
    }
    if (kind == KIND_NUMBER)
        static_cast<CExprSymbol&>(*node).SetNumberLike(true);
    if (!definesValue)
        WrapValueName(node, kind);
    return true;
}

bool CRowReader::TakeDefinedName(CExprNode& node, bool scripted, bool opening, bool definesValue) {
    if (scripted && opening && static_cast<CExprScriptedSymbol&>(node).GetOrder()) {
        // A derivative cannot be defined as a function.
        Refuse(MSG_DEFINITION_FORM);
        return false;
    }
    if (!opening && !definesValue) {
        if (Count() > 2)
            Refuse(MSG_NOT_COMPUTABLE);
        else if (m_position <= Count())
            Refuse(MSG_DEFINITION_FORM);
        if (m_ended)
            return false;
    }
    if (definesValue || opening) {
        const bool remembered =
            CExprRow::RememberDefinitionName(node, m_context, definesValue ? KIND_VALUE : KIND_FUNCTION);
        if (definesValue)
            m_context.Reader().DefiningName = 1;
        CCasSession* session = m_context.Options().Session;
        if (remembered && session)
            session->SetLastDefinitionValid(true);
    }
    return true;
}

void CRowReader::WrapValueName(std::unique_ptr<CExprNode>& node, int kind) {
    if (kind == KIND_MATRIX_POWER || kind == KIND_MATRIX_VALUE_POWER) {
        std::unique_ptr<CExprRow> power;
        if (node->GetKind() == EXPR_SCRIPTED_SYMBOL)
            power = static_cast<CExprScriptedSymbol&>(*node).TakeSuperscript();
        else if (node->GetKind() == EXPR_APPLY)
            power = static_cast<CExprApply&>(*node).TakeSuperscript();
        auto matrix = std::make_unique<CExprMatrix>();
        matrix->InitPowerForm(std::move(node), 0, kind == KIND_MATRIX_VALUE_POWER ? 1 : 0, std::move(power));
        node = std::move(matrix);
    } else if (kind == KIND_NAMED_LIST) {
        auto list = std::make_unique<CExprList>();
        list->SetHead(std::move(node), 0);
        node = std::move(list);
    }
}

void CRowReader::CheckStopsAfterNode() {
    const uint16_t next = ItemChar(Item(m_position));
    const bool nextIsScript = ItemIsKind(SCRIPT, m_list, m_position);
    if (m_stop == READ_STOP_ONE_NODE) {
        m_ended = true;
    } else if (m_stop == READ_STOP_LESS_EQUAL && (next == CHAR_LESS_EQUAL || next == '<')) {
        m_ended = true;
    } else if (m_stop == READ_STOP_OPERAND && m_role != ROW_ARGS) {
        m_ended = m_position > Count() || (!nextIsScript && !m_operatorPending && !m_previousOperator);
    } else if (m_stop == READ_STOP_TERM_SIGN && (next == '+' || next == '-') &&
               ItemIsKind(SPECCHAR, m_list, m_position) && m_position < Count()) {
        m_ended = true;
    } else if (m_stop == READ_STOP_FACTOR) {
        CDocObject* item = Item(m_position);
        const bool unit = item && item->GetKind() == FUNCTION &&
                          static_cast<unsigned>(static_cast<CFunction*>(item)->GetKeywordId() & 0xFFFF) == KEYWORD_UNIT;
        m_ended = !item || !(nextIsScript || unit || next == '!');
    } else if (m_context.GetOperationId() == OPERATION_UNDEFINE || m_role == ROW_ARGS) {
        m_ended = true;
    } else if (m_stop == READ_STOP_TERM_SIGN && m_context.Reader().ReadAheadNode) {
        m_ended = true;
    }
}

} // namespace

int CExprRow::ReadEditorList(CComputation* computation, CObjectList& list, int& position, CConversionContext& context,
                             int stop) {
    CRowReader reader(*this, computation, list, position, context, stop);
    return reader.Read();
}

std::unique_ptr<CExprRow> ReadEditorMath(CComputation* computation, const CObjectList& math,
                                         CConversionContext& context) {
    CObjectList copy(math, nullptr);
    auto row = std::make_unique<CExprRow>(ROW_INPUT);
    int position = 1;
    row->ReadEditorList(computation, copy, position, context, READ_STOP_LIST_END);
    return row;
}
