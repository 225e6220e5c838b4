/*
 * Reads function applications from an editor list into one node and answers questions about the
 * finished node. The function code decides what the four optional rows mean: the extra row, for
 * one, holds an infix operator's right operand, the lower bound of an evaluation, a modulus or a
 * norm's index. Which reader runs depends on how the application starts: with an item of its own,
 * with a head that was read before, or with an operator met after its left operand. The readers
 * move a shared position, counted from 1, past what they take. Failures go into the context, so
 * the returned number alone does not show them.
 */
#include "compute/expr/expr_apply.h"

#include "compute/expr/apply_codes.h"
#include "compute/expr/char_classes.h"
#include "compute/expr/conversion_context.h"
#include "compute/expr/editor_items.h"
#include "compute/expr/engine_names.h"
#include "compute/expr/expr_fence.h"
#include "compute/expr/expr_matrix.h"
#include "compute/expr/expr_number.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_scripted_symbol.h"
#include "compute/expr/expr_symbol.h"
#include "compute/expr/expr_writer.h"
#include "compute/expr/operation_ids.h"
#include "compute/expr/row_stops.h"
#include "compute/expr/unit_names.h"
#include "document/math/fence.h"
#include "document/math/math_function.h"
#include "document/objects/doc_object.h"
#include "document/objects/object_list.h"
#include "foundation/app_services.h"
#include "foundation/byte_buffer.h"
#include "foundation/cas_session.h"
#include "foundation/keyword_ids.h"
#include "foundation/string_ids.h"
#include "foundation/tex_writer_state.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

enum : uint16_t {
    APPLY_CHAR_BAR = u'|',
    APPLY_CHAR_DOUBLE_BAR = 0x2016,
    APPLY_CHAR_NABLA = 0x2207,
    APPLY_CHAR_TIMES = 0xD7,
    APPLY_CHAR_DOT = 0x22C5,
    // The typographic minus. Readers of signs accept it beside the plain hyphen.
    APPLY_CHAR_MINUS = 0x2212,
    APPLY_CHAR_GAMMA = 0x0393,
    APPLY_CHAR_ZETA = 0x03B6,
    APPLY_CHAR_COMPOSE = 0x2218,
    APPLY_CHAR_AND = 0x2227,
    APPLY_CHAR_OR = 0x2228,
    APPLY_CHAR_LAPLACE = 0x2112,
    APPLY_CHAR_FOURIER = 0x2131,
};

// Links a function's code to the code of its inverse, so that a superscript -1 can become a code
// instead of a power.
struct InverseFunction {
    int code;
    int inverse;
};

// The table is read from left to right only: code 8004 with a superscript -1 turns into 8000. A
// code that is missing on the left keeps its superscript row as it was read.
constexpr InverseFunction kInverseFunctions[] = {
    {8004, 8000}, {8005, 8041}, {8006, 8042}, {8007, 8043}, {8008, 8044}, {8028, 8046},
    {8029, 8001}, {8030, 8048}, {8032, 8002}, {8033, 8049}, {8051, 8045}, {8053, 8047},
};

// Null stays null, so an optional name that was not set is still unset in the copy.
std::unique_ptr<char[]> CopyText(const char* text) {
    if (!text)
        return nullptr;
    const size_t length = std::strlen(text);
    auto copy = std::make_unique<char[]>(length + 1);
    std::memcpy(copy.get(), text, length + 1);
    return copy;
}

// The row is "-1" read from a superscript.
bool IsMinusOne(const CExprRow& row) {
    // Sign and digit are separate nodes, so -1 has exactly two children. A longer row such as -1+n
    // fails here, and -2 fails at the comparison of the digit's text.
    if (row.ChildCount() != 2)
        return false;
    const CExprNode* sign = row.Child(1);
    const CExprNode* one = row.Child(2);
    return (IsSymbolCode(sign, u'-') || IsSymbolCode(sign, APPLY_CHAR_MINUS)) && one && one->GetKind() == EXPR_NUMBER &&
           std::strcmp(static_cast<const CExprNumber*>(one)->GetText(), "1") == 0;
}

// The name a generic function object holds: the text of its markup after the first "{", up to the next "}" (for
// a unit name up to the last one).
std::string GenericNameText(const CResourceCatalog* keywords, CDocObject& item, bool unit) {
    CByteBuffer out;
    CTexWriterState state(keywords);
    item.WriteLatex(out, state, nullptr, nullptr);
    const std::string markup(reinterpret_cast<const char*>(out.GetData()), out.GetLength());
    const size_t open = markup.find('{');
    if (open == std::string::npos)
        return {};
    // A unit's markup may nest braces. From \x{a{b}c} a unit yields a{b}c, while another name
    // stops at the first closing brace and yields a{b.
    const size_t close = unit ? markup.rfind('}') : markup.find('}', open + 1);
    // The backward search can also find a brace that stands before the opening one; that counts as
    // no name too.
    if (close == std::string::npos || close <= open)
        return {};
    return markup.substr(open + 1, close - open - 1);
}

// In a definition an i or j met as a name is no imaginary unit any more.
void ForgetImaginaryUnitsMet(CConversionContext& context) {
    if (context.Reader().IMet)
        context.Reader().IIsImaginary = false;
    if (context.Reader().JMet)
        context.Reader().JIsImaginary = false;
}

} // namespace

CExprApply::CExprApply(CComputation*) : CExprNode(EXPR_APPLY) {}

// A deep copy: names, order and rows are duplicated, so either node can be changed or destroyed
// alone. The members are listed by hand, and a new one has to be added here or clones lose its
// value.
CExprApply::CExprApply(const CExprApply& source, CComputation* computation)
    : CExprNode(source, computation), m_editorName(CopyText(source.m_editorName.get())),
      m_engineName(CopyText(source.m_engineName.get())), m_functionCode(source.m_functionCode),
      m_vectorValued(source.m_vectorValued), m_order(CopyText(source.m_order.get())),
      m_argumentStyle(source.m_argumentStyle), m_derivativeCount(source.m_derivativeCount),
      m_qualifyName(source.m_qualifyName), m_isUnit(source.m_isUnit), m_odeUnknown(source.m_odeUnknown),
      m_definitionShape(source.m_definitionShape) {
    for (auto [to, from] : {std::pair{&m_superscript, &source.m_superscript},
                            {&m_subscript, &source.m_subscript},
                            {&m_arguments, &source.m_arguments},
                            {&m_extra, &source.m_extra}}) {
        if (*from)
            to->reset(static_cast<CExprRow*>((*from)->Clone(computation)));
    }
}

CExprApply::~CExprApply() = default;

CExprNode* CExprApply::Clone(CComputation* computation) const {
    return new CExprApply(*this, computation);
}

bool CExprApply::Equals(const CExprNode& other) const {
    if (!CExprNode::Equals(other))
        return false;
    const auto& apply = static_cast<const CExprApply&>(other);
    // Equal engine names settle the matter, whatever the codes are.
    if (NamesEqual(apply))
        return true;
    // Code 0 and the two generic name codes do not tell which function is meant, so nodes with
    // such a code can be equal by name only.
    return m_functionCode == apply.m_functionCode && m_functionCode != 0 && m_functionCode != CODE_FUNCTION_NAME &&
           m_functionCode != CODE_OPERATOR_NAME;
}

int CExprApply::GroupingClass() const {
    if (m_functionCode == CODE_MODULO)
        return 3;
    return m_functionCode == CODE_COMPOSITION ? 0 : 2;
}

int CExprApply::OperatorClass() const {
    return m_functionCode == CODE_MODULO ? 3 : 0;
}

bool CExprApply::IsMatrixValued() const {
    // For this code the argument decides, and the list test splits the cases: a matrix value must
    // contain no list, while IsVector demands one. The two answers can therefore not both be true.
    if (m_functionCode == CODE_MATRIX_OF)
        return m_arguments && m_arguments->IsMatrixValued() && !m_arguments->ContainsList();
    if (m_functionCode == CODE_MATRIX_VALUED)
        return true;
    return m_definitionShape == SHAPE_MATRIX;
}

bool CExprApply::IsVector() const {
    if (m_functionCode == CODE_MATRIX_OF)
        return m_arguments && m_arguments->IsVector() && m_arguments->ContainsList();
    if (m_functionCode == CODE_CURL || m_functionCode == CODE_GRADIENT || m_functionCode == CODE_CROSS)
        return true;
    // ReadFromHead sets the shape from the name's definition, which is how a user's function comes
    // to count as a vector.
    return m_definitionShape == SHAPE_VECTOR;
}

// Null stands for an absent row as well as for an index outside 1 to 4. A walk over the children
// must go through all four slots and not stop at the first null.
CExprNode* CExprApply::Child(unsigned i) const {
    switch (i) {
    case 1:
        return m_subscript.get();
    case 2:
        return m_superscript.get();
    case 3:
        return m_arguments.get();
    case 4:
        return m_extra.get();
    default:
        return nullptr;
    }
}

void CExprApply::ForEachA(const CExprNode& variable) {
    for (CExprRow* row : {m_arguments.get(), m_extra.get(), m_subscript.get(), m_superscript.get()}) {
        if (row)
            row->ForEachA(variable);
    }
}

unsigned CExprApply::CountLeaves() const {
    unsigned leaves = 0;
    for (const CExprRow* row : {m_arguments.get(), m_extra.get(), m_subscript.get(), m_superscript.get()}) {
        if (row)
            leaves += row->CountLeaves();
    }
    // The name's length adds to the weight, and 6 stands in for a name that is not set. One leaf
    // as argument gives 4 with a three-letter engine name and 7 without one.
    return leaves + (m_engineName ? static_cast<unsigned>(std::strlen(m_engineName.get())) : 6u);
}

// Ownership passes to the caller, and the node is left without a superscript.
std::unique_ptr<CExprRow> CExprApply::TakeSuperscript() {
    return std::move(m_superscript);
}

bool CExprApply::IsUserFunctionName() const {
    return m_functionCode == CODE_USER_FROM_ENGINE || m_functionCode == CODE_FUNCTION_NAME ||
           m_functionCode == CODE_OPERATOR_NAME;
}

// The order is kept as decimal text, so it is parsed, raised and printed again: "2" and 1 give
// "3", and an order that is not set counts as 0. Sixteen bytes hold any 32-bit number with its
// sign and end.
void CExprApply::AddToOrder(int n, CConversionContext&) {
    const int value = (m_order ? std::atoi(m_order.get()) : 0) + n;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", value);
    m_order = CopyText(digits);
}

bool CExprApply::NamesEqual(const CExprApply& other) const {
    return m_engineName && other.m_engineName && std::strcmp(m_engineName.get(), other.m_engineName.get()) == 0;
}

// The copy is made before the old text is released, so even this node's own name may be passed in.
// Null removes the name.
void CExprApply::SetEngineName(const char* name) {
    m_engineName = CopyText(name);
}

void CExprApply::SetEditorName(const char* name) {
    m_editorName = CopyText(name);
}

void CExprApply::SetOrder(const char* order) {
    m_order = CopyText(order);
}

void CExprApply::SetSubscript(std::unique_ptr<CExprRow> row) {
    m_subscript = std::move(row);
}

void CExprApply::SetArguments(std::unique_ptr<CExprRow> row) {
    m_arguments = std::move(row);
}

void CExprApply::SetExtra(std::unique_ptr<CExprRow> row) {
    m_extra = std::move(row);
}

void CExprApply::SetSuperscript(std::unique_ptr<CExprRow> row) {
    m_superscript = std::move(row);
}

int CExprApply::ReadRow(CComputation* computation, CObjectList& list, int& position, CConversionContext& context,
                        int role, int stop, std::unique_ptr<CExprRow>& row) {
    // The row is replaced before reading starts, so afterwards it exists even if nothing was read.
    // Callers that want an absent row for empty input have to test IsEmpty and reset it
    // themselves.
    row = std::make_unique<CExprRow>(role);
    return row->ReadEditorList(computation, list, position, context, stop);
}

bool CExprApply::ReadUpperScript(CComputation* computation, CObjectList& upper, CConversionContext& context) {
    // A derivative order is stored as digits and makes no superscript row. The answer false then
    // keeps the caller from looking for an inverse function.
    if (const int order = DerivativeOrderOf(upper); order > 0) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%d", order);
        m_order = CopyText(digits);
        return false;
    }
    int inner = 1;
    ReadRow(computation, upper, inner, context, ROW_SUPER, READ_STOP_LIST_END, m_superscript);
    // The row stays in place even for -1. ReadFunctionCode drops it once it has found a code for
    // the inverse.
    return IsMinusOne(*m_superscript);
}

// Takes the head, its scripts and its arguments in that order. The scripts come before the
// function code because a superscript -1 can change the code, and the code comes before the
// arguments because it sets the style in which they are read.
int CExprApply::ReadEditorList(CComputation* computation, CObjectList& list, int& position, CConversionContext& context,
                               int stop) {
    CDocObject* head = position >= 1 && position <= list.GetChildCount() ? list.GetChild(position) : nullptr;
    if (!head)
        return 0;
    // A fence or a matrix as the head can only mean a norm here; the other heads are function
    // items or single characters.
    if (head->GetKind() == FENCE || head->GetKind() == MATRIX)
        return ReadNormItem(computation, list, position, context);
    const bool function = head->GetKind() == FUNCTION;
    // Zero for a function item, so none of the character tests below can match it.
    const uint16_t c = function ? 0 : ItemChar(head);
    const bool absolute = c == APPLY_CHAR_BAR;
    const bool norm = c == APPLY_CHAR_DOUBLE_BAR;
    const bool nabla = c == APPLY_CHAR_NABLA;
    ++position;
    int answer = 0;
    if (absolute || norm) {
        m_functionCode = absolute ? CODE_ABSOLUTE : CODE_NORM;
        // Bars hold their argument between two equal signs, so the row has to stop at the next
        // bar, which is then stepped over. Scripts after the closing bar are left in the list for
        // the caller.
        answer = ReadRow(computation, list, position, context, absolute ? ROW_APPLY_AUX48 : ROW_APPLY_AUX47,
                         READ_STOP_BAR, m_arguments);
        ++position; // the closing bar
        if (m_arguments->IsEmpty())
            m_arguments.reset();
        return answer;
    }
    CDocObject* next = position <= list.GetChildCount() ? list.GetChild(position) : nullptr;
    if (nabla) {
        ReadNablaForm(next, position);
        // ReadNablaForm may have taken an item, so the one at the position has to be fetched
        // again.
        next = position <= list.GetChildCount() ? list.GetChild(position) : nullptr;
    }

    // The function's scripts: its own lists, or those of a script item after it.
    CObjectList* lower = nullptr;
    CObjectList* upper = nullptr;
    // Scripts of the function's own win. A script item after it then stays in the list, whereas in
    // the other branch that item is taken by moving the position.
    if (function && static_cast<CFunction*>(head)->HasScripts()) {
        lower = head->GetSubscriptList();
        upper = head->GetSuperscriptList();
    } else if (!nabla && next && next->GetKind() == SCRIPT) {
        lower = next->GetSubscriptList();
        upper = next->GetSuperscriptList();
        ++position;
    }
    bool inverse = false;
    if (IsPresentItem(upper))
        inverse = ReadUpperScript(computation, *upper, context);
    // The nabla forms already have their code from ReadNablaForm and must not be looked up by
    // character.
    if (!nabla && !ReadFunctionCode(computation, *head, inverse, context))
        return 0;
    // A name no catalogue knows takes no arguments of its own, but with primes it is a function: f'(x) is its
    // derivative at x.
    if (m_order && m_argumentStyle == ARGUMENTS_NONE && IsUserFunctionName()) {
        CDocObject* opening = position <= list.GetChildCount() ? list.GetChild(position) : nullptr;
        if (opening && (opening->GetKind() == FENCE || ItemChar(opening) == u'('))
            m_argumentStyle = ARGUMENTS_ENCLOSED;
    }
    if (IsPresentItem(lower)) {
        // The row's role depends on the function code, which is why the subscript is read after
        // the code although it was found earlier.
        const int role = m_functionCode == 8024 || m_functionCode == 8025 ? ROW_APPLY_AUX52 : ROW_SUB;
        int inner = 1;
        ReadRow(computation, *lower, inner, context, role, READ_STOP_LIST_END, m_subscript);
    }
    if (context.IsFailed())
        return 0;
    if (m_functionCode == 8069)
        context.Nested().PowerArgument = true;
    if (m_functionCode == 8074 || m_functionCode == 8075 || m_functionCode == 8024 || m_functionCode == 8025)
        context.Reader().PlainFunctions = false;

    if (m_argumentStyle < ARGUMENTS_NONE) {
        // Under this operation enclosed arguments are not insisted on: the style is relaxed before
        // the role and the stop are chosen from it.
        if (context.GetOperationId() == OPERATION_SPECIAL_ARGUMENT && m_argumentStyle == ARGUMENTS_ENCLOSED)
            m_argumentStyle = ARGUMENTS_MAY_FOLLOW;
        int role = ROW_ARGS;
        int rowStop = READ_STOP_OPERAND;
        if (m_argumentStyle == ARGUMENTS_MAY_FOLLOW) {
            role = ROW_APPLY_AUX44;
            // An argument without parentheses has to end where the surrounding row ends, so three
            // of the outer stops are handed on. Any other outer stop becomes 0.
            rowStop = stop == READ_STOP_SINGLE_DIFFERENTIAL || stop == READ_STOP_TERM_SIGN ? stop
                      : stop == READ_STOP_CLOSING                                          ? READ_STOP_CLOSING
                                                                                           : 0;
        } else if (nabla) {
            role = ROW_APPLY_AUX47;
            rowStop = stop == READ_STOP_CLOSING ? READ_STOP_CLOSING : READ_STOP_LIST_END;
        }
        if (m_functionCode == 8069)
            context.Nested().PowerArgument = true;
        if (position <= list.GetChildCount())
            answer = ReadRow(computation, list, position, context, role, rowStop, m_arguments);
    }
    if (m_arguments && m_arguments->IsEmpty())
        m_arguments.reset();
    // A plot operation learns here that a function was named without arguments. Units are left
    // out, since they take no arguments anyway.
    if (!m_arguments && IsPlotOperation(context.GetOperationId()) && !m_isUnit)
        context.Reader().BareFunctionName = true;
    if (m_arguments && answer == 1)
        CExprFence::UnwrapPlainFence(*m_arguments, computation);
    return answer;
}

void CExprApply::ReadNablaForm(CDocObject* next, int& position) {
    // The gradient is the default and takes no further item. A nabla with the superscript 2, a
    // cross or a dot changes the code, and those three cases also step over the item that decided
    // it.
    m_functionCode = CODE_GRADIENT;
    const uint16_t sign = ItemChar(next);
    if (next && next->GetKind() == SCRIPT) {
        CObjectList* upper = next->GetSuperscriptList();
        // The test looks at the first character of the superscript. With another one the script
        // item is not taken, and the code stays the gradient's.
        if (upper && upper->GetChildCount() >= 1 && ItemChar(upper->GetChild(1)) == u'2') {
            m_functionCode = CODE_LAPLACIAN;
            ++position;
        }
    } else if (sign == APPLY_CHAR_TIMES || sign == APPLY_CHAR_DOT) {
        m_functionCode = sign == APPLY_CHAR_TIMES ? CODE_CURL : CODE_DIVERGENCE;
        ++position;
    }
}

int CExprApply::ReadNormItem(CComputation* computation, CObjectList& list, int& position, CConversionContext& context) {
    CDocObject& head = *list.GetChild(position);
    m_functionCode = CODE_NORM;
    int answer = 0;
    // The two heads move the position differently. The matrix reader gets the list's own position
    // and advances it itself; a fence is stepped over here and its body is read with a counter of
    // its own.
    if (head.GetKind() == MATRIX) {
        m_arguments = std::make_unique<CExprRow>(ROW_APPLY_AUX47);
        auto matrix = std::make_unique<CExprMatrix>();
        matrix->ReadEditorList(computation, list, position, context, READ_STOP_LIST_END);
        m_arguments->InsertChild(std::move(matrix), 1, computation);
    } else {
        ++position;
        if (CObjectList* body = static_cast<CFence&>(head).GetBodyList()) {
            int inner = 1;
            answer = ReadRow(computation, *body, inner, context, ROW_APPLY_AUX47, READ_STOP_BAR, m_arguments);
        }
    }
    CDocObject* next = position <= list.GetChildCount() ? list.GetChild(position) : nullptr;
    if (next && next->GetKind() == SCRIPT) {
        ++position;
        int inner = 1;
        // The subscript is the norm's index and goes into the extra row, not into the subscript
        // row. With index 2 and power 3 the node ends up with 2 in the extra row and 3 in the
        // superscript.
        if (CObjectList* lower = next->GetSubscriptList(); IsPresentItem(lower))
            ReadRow(computation, *lower, inner, context, ROW_APPLY_AUX51, READ_STOP_LIST_END, m_extra);
        // The index was read with the same counter, so it has to start over for the upper list.
        inner = 1;
        if (CObjectList* upper = next->GetSuperscriptList(); IsPresentItem(upper))
            ReadRow(computation, *upper, inner, context, ROW_SUPER, READ_STOP_LIST_END, m_superscript);
    }
    if (m_arguments && m_arguments->IsEmpty())
        m_arguments.reset();
    return answer;
}

bool CExprApply::ReadFunctionCode(CComputation*, CDocObject& item, bool inverse, CConversionContext& context) {
    if (item.GetKind() != FUNCTION) {
        const uint16_t c = ItemChar(&item);
        // A character stands as its own function code unless one of the cases below replaces it.
        m_functionCode = c;
        if (c == APPLY_CHAR_GAMMA)
            m_functionCode = 8052;
        else if (c == APPLY_CHAR_ZETA)
            m_functionCode = 8054;
        else if (ApplyUserSetting(context, OPTION_BESSEL_LETTERS)) {
            // These four letters name Bessel functions only when the user's setting says so, J
            // becoming 8504 for instance. Otherwise they remain ordinary function letters.
            const int bessel = c == u'J' ? 8504 : c == u'K' ? 8503 : c == u'I' ? 8502 : c == u'Y' ? 8505 : 0;
            if (bessel)
                m_functionCode = bessel;
        }
        m_argumentStyle = ARGUMENTS_ENCLOSED;
        return true;
    }
    // The identifier is cut to 16 unsigned bits, so that it compares equal to the codes below even
    // if it was stored as a negative number.
    const unsigned keyword = static_cast<unsigned>(static_cast<CFunction&>(item).GetKeywordId()) & 0xFFFF;
    // These keywords say only that there is a name; the name itself stands in the item's markup.
    if (keyword == CODE_FUNCTION_NAME || keyword == CODE_OPERATOR_NAME || keyword == KEYWORD_UNIT)
        return ReadGenericName(item, keyword, context);
    m_functionCode = static_cast<int>(keyword) - FUNCTION_KEYWORD_OFFSET;
    if (inverse) {
        for (const InverseFunction& pair : kInverseFunctions) {
            if (pair.code == m_functionCode) {
                m_functionCode = pair.inverse;
                // The code now says inverse. If the row stayed, the -1 would remain on the node as
                // a power as well.
                m_superscript.reset();
                break;
            }
        }
    }
    // Asked after the exchange above, so that the style belongs to the code the node finally has.
    m_argumentStyle = ArgumentStyleOfCode(m_functionCode, context);
    return true;
}

// The operand before the sign is already read and moves in as the arguments; the one after it goes
// into the extra row. For a and b around a cross, a ends up in the arguments and b in the extra
// row.
int CExprApply::ReadInfixOperator(CComputation* computation, CObjectList& list, int& position,
                                  CConversionContext& context, std::unique_ptr<CExprNode> left) {
    const uint16_t sign = ItemChar(position <= list.GetChildCount() ? list.GetChild(position) : nullptr);
    const bool product = sign == APPLY_CHAR_TIMES || sign == APPLY_CHAR_DOT;
    switch (sign) {
    case u'!':
        m_functionCode = CODE_FACTORIAL;
        break;
    case APPLY_CHAR_TIMES:
        m_functionCode = CODE_CROSS;
        break;
    case APPLY_CHAR_DOT:
        m_functionCode = CODE_DOT;
        break;
    case APPLY_CHAR_COMPOSE:
        m_functionCode = CODE_COMPOSITION;
        break;
    case APPLY_CHAR_AND:
        m_functionCode = CODE_MINIMUM;
        break;
    // This also catches a sign that is none of the above, or no item at all, so the caller must
    // have made sure that an operator stands at the position.
    default:
        m_functionCode = CODE_MAXIMUM;
        break;
    }
    m_arguments = std::make_unique<CExprRow>(product ? ROW_APPLY_AUX47 : ROW_ARGS);
    m_arguments->InsertChild(std::move(left), 1, computation);
    ++position;
    // The factorial follows its operand and has no right one. Leaving here keeps the next item of
    // the list from being taken as an operand.
    if (m_functionCode == CODE_FACTORIAL)
        return 0;
    const int answer = ReadRow(computation, list, position, context, product ? ROW_APPLY_AUX47 : ROW_APPLY_AUX51,
                               READ_STOP_OPERAND, m_extra);
    CExprFence::UnwrapPlainFence(*m_arguments, computation);
    CExprFence::UnwrapPlainFence(*m_extra, computation);
    return answer;
}

int CExprApply::ReadEvaluationBar(CComputation* computation, CObjectList& list, int& position,
                                  CConversionContext& context, CExprRow& expression) {
    m_functionCode = CODE_EVALUATION;
    m_arguments = std::make_unique<CExprRow>(ROW_APPLY_AUX50);
    // Taking the first child and adding it at the end keeps the order. The nodes are moved, not
    // copied, so the caller's row is empty afterwards.
    while (!expression.IsEmpty()) {
        std::unique_ptr<CExprNode> child;
        expression.RemoveChild(1, &child);
        m_arguments->InsertChild(std::move(child), m_arguments->ChildCount() + 1, computation);
    }
    ++position; // the bar
    CExprFence::UnwrapPlainFence(*m_arguments, computation);
    CDocObject* script = position <= list.GetChildCount() ? list.GetChild(position) : nullptr;
    // The bounds live in the script after the bar, and without one there is nothing to substitute.
    if (!script || script->GetKind() != SCRIPT) {
        context.Fail(MSG_NOT_COMPUTABLE);
        return 0;
    }
    int answer = 0;
    if (CObjectList* lower = script->GetSubscriptList(); IsPresentItem(lower)) {
        // The expression must be in the arguments by now, because ReadBound searches them for the
        // variable. The lower bound goes into the extra row and the upper one into the
        // superscript, where WriteEvaluation expects them.
        if (!ReadBound(computation, *lower, context, ROW_APPLY_AUX50, m_extra, true))
            return 0;
    }
    if (CObjectList* upper = script->GetSuperscriptList(); IsPresentItem(upper)) {
        if (!ReadBound(computation, *upper, context, ROW_SUPER, m_superscript, false))
            return 0;
        answer = 1;
    }
    ++position; // the script
    return answer;
}

int CExprApply::ReadModulo(CComputation* computation, CObjectList& list, int& position, CConversionContext& context,
                           CExprRow& row, unsigned first) {
    m_functionCode = CODE_MODULO;
    ++position; // the mod item
    m_arguments = std::make_unique<CExprRow>(ROW_APPLY_AUX49);
    // Moves the children from first onwards and leaves those before it. Removal shifts the rest
    // down, so the index stays the same: with five children and first 4, the fourth and the fifth
    // go and three remain. The index must be at least 1, or the loop would not end.
    while (row.ChildCount() >= first) {
        std::unique_ptr<CExprNode> child;
        row.RemoveChild(first, &child);
        m_arguments->InsertChild(std::move(child), m_arguments->ChildCount() + 1, computation);
    }
    CExprFence::UnwrapPlainFence(*m_arguments, computation);
    // The modulus is whatever is left of the list.
    return ReadRow(computation, list, position, context, ROW_APPLY_AUX49, READ_STOP_LIST_END, m_extra);
}

// Makes a node that was read before into the function's name, then reads the arguments. Scripts
// that belong to the application are taken off the head before it is written, or they would become
// part of the name. The head has to live until its definition has been looked up.
int CExprApply::ReadFromHead(CComputation* computation, CObjectList& list, int& position, CConversionContext& context,
                             std::unique_ptr<CExprNode> head, bool odeUnknown, bool implicitArgument) {
    const int operation = context.GetOperationId();
    const bool transformOperation = IsOperationIn(operation, OPERATION_TRANSFORM_FIRST, OPERATION_TRANSFORM_LAST);
    const int kind = head->GetKind();
    const uint16_t letter =
        kind == EXPR_SYMBOL || kind == EXPR_SCRIPTED_SYMBOL ? static_cast<const CExprSymbol&>(*head).GetCode() : 0;
    bool inverse = false;
    int fourierKind = 0;
    if (kind == EXPR_SCRIPTED_SYMBOL) {
        auto& scripted = static_cast<CExprScriptedSymbol&>(*head);
        // For an unknown of a differential equation or an implicit argument the order stays on the
        // head, and so is still there when the name is written.
        if (!odeUnknown && !implicitArgument && scripted.GetOrder()) {
            SetOrder(scripted.GetOrder());
            scripted.ClearOrder();
        }
        m_superscript = scripted.TakeSuperscript();
        if (m_superscript && IsMinusOne(*m_superscript)) {
            inverse = true;
            m_superscript.reset();
        }
        // In a transform operation a subscript is the argument itself. With the arguments filled
        // here, ReadHeadArguments is not called further down and the list stays where it is.
        if (transformOperation && scripted.GetSubscript()) {
            m_arguments = scripted.TakeSubscript();
            m_arguments->SetKind(ROW_ARGS);
        }
        if (letter == APPLY_CHAR_FOURIER && scripted.GetSubscript()) {
            const CExprRow* sub = scripted.GetSubscript();
            // A lone c or s under the Fourier letter selects code 8527 or 8528 and is used up by
            // that. Other subscripts stay on the head.
            if (sub->ChildCount() == 1 && (IsSymbolCode(sub->Child(1), u'c') || IsSymbolCode(sub->Child(1), u's'))) {
                fourierKind = IsSymbolCode(sub->Child(1), u'c') ? 8527 : 8528;
                scripted.TakeSubscript();
            }
        }
    }
    CByteBuffer engineForm;
    CByteBuffer editorForm;
    if (kind == EXPR_APPLY) {
        auto& apply = static_cast<CExprApply&>(*head);
        // A head that is itself an application gives up its superscript and lends its name, order
        // and code. Its own arguments are not taken over.
        m_superscript = std::move(apply.m_superscript);
        m_engineName = CopyText(apply.m_engineName.get());
        m_order = CopyText(apply.m_order.get());
        m_functionCode = apply.m_functionCode;
    } else {
        // The name is kept in two forms, one for the engine and one for the editor. The suffixes
        // go on the engine form alone: v120 as an unknown becomes v120ODE while its editor form
        // stays unchanged.
        head->Write(engineForm, context, CExprWriter::Maple());
        if (kind == EXPR_SCRIPTED_SYMBOL && transformOperation)
            engineForm.Append("REC");
        if (kind == EXPR_SYMBOL && odeUnknown)
            engineForm.Append("ODE");
        head->Write(editorForm, context, CExprWriter::Editor());
    }
    if (implicitArgument)
        engineForm.Append("DIM");
    if (letter == APPLY_CHAR_LAPLACE || letter == APPLY_CHAR_FOURIER) {
        if (letter == APPLY_CHAR_LAPLACE)
            m_functionCode = inverse ? 8515 : 8514;
        else
            m_functionCode = inverse ? 8517 : fourierKind ? fourierKind : 8516;
        context.Nested().TransformCode = m_functionCode;
    } else if (kind != EXPR_APPLY) {
        // CopyText measures its text with strlen, and the buffers carry no end of their own.
        engineForm.AppendByte(0);
        editorForm.AppendByte(0);
        m_engineName = CopyText(reinterpret_cast<const char*>(engineForm.GetData()));
        m_editorName = CopyText(reinterpret_cast<const char*>(editorForm.GetData()));
    }
    const int definition = CExprRow::LookUpDefinition(*head, context);
    // While a function is being defined, the shape of a definition it already has must not rub off
    // on the new one.
    if (operation != OPERATION_DEFINE) {
        if (definition == 16)
            m_definitionShape = SHAPE_VECTOR;
        else if (definition == 17)
            m_definitionShape = SHAPE_MATRIX;
    }
    if (definition == 11 && context.Reader().NestedApplyRead)
        m_qualifyName = false;
    m_odeUnknown = odeUnknown;
    if (transformOperation)
        context.AddUnknownApplication(*this);
    // Arguments that came from a subscript are complete; reading again would replace them.
    const int answer = m_arguments ? 0 : ReadHeadArguments(computation, list, position, context, implicitArgument);
    if (operation == OPERATION_DEFINE)
        ForgetImaginaryUnitsMet(context);
    head.reset();
    if (odeUnknown)
        context.Ode().OdeApplyRead = true;
    // The arguments are dropped only now because reading them has moved the position past them.
    if (definition == 11 && operation == OPERATION_ODE_SYSTEM)
        m_arguments.reset();
    return answer;
}

int CExprApply::ReadHeadArguments(CComputation* computation, CObjectList& list, int& position,
                                  CConversionContext& context, bool implicitArgument) {
    int answer = 0;
    m_arguments = std::make_unique<CExprRow>(ROW_ARGS);
    context.Reader().IMet = false;
    context.Reader().JMet = false;
    // The argument is not in the list, so a clone of the chosen variable stands in and the
    // position does not move. Cloning leaves the options their own node.
    if (implicitArgument && context.Options().ChosenVariable) {
        m_arguments->InsertChild(std::unique_ptr<CExprNode>(context.Options().ChosenVariable->Clone(computation)), 1,
                                 computation);
    } else {
        answer = m_arguments->ReadEditorList(computation, list, position, context, READ_STOP_LIST_END);
        if (answer == 1)
            CExprFence::UnwrapPlainFence(*m_arguments, computation);
    }
    if (IsTransformCode(m_functionCode)) {
        // The transformed expression's variables take the transform's implicit argument.
        for (unsigned i = 1; i <= m_arguments->ChildCount() && !IsCommaNode(m_arguments->Child(i)); ++i)
            m_arguments->Child(i)->ForEachB(true);
    }
    // The transform code was meant for the nodes read inside the arguments. Left set, it would
    // also reach what follows the application.
    context.Nested().TransformCode = 0;
    context.Reader().ApplyArguments = m_arguments.get();
    return answer;
}

// Stores the editor's form of the name, asks the session for an engine name under a key that
// starts with the document's prefix, then reads the arguments. Without a session, or when the
// lookup fails, the engine name is not set and the editor name is what remains.
int CExprApply::ReadUserFunction(CComputation* computation, CObjectList& list, int& position,
                                 CConversionContext& context, std::unique_ptr<CExprNode> head) {
    if (head->GetKind() == EXPR_SCRIPTED_SYMBOL) {
        auto& scripted = static_cast<CExprScriptedSymbol&>(*head);
        if (scripted.GetOrder()) {
            SetOrder(scripted.GetOrder());
            scripted.ClearOrder();
        }
    } else if (head->GetKind() == EXPR_APPLY) {
        m_functionCode = CODE_USER_FROM_ENGINE;
    }
    CByteBuffer editorForm;
    head->Write(editorForm, context, CExprWriter::Editor());
    editorForm.AppendByte(0);
    SetEditorName(reinterpret_cast<const char*>(editorForm.GetData()));
    CEngineName key;
    key.AppendUserPrefix(context.Options().DocumentId);
    key.Append(m_editorName.get());
    CByteBuffer engineName;
    if (context.Options().Session && context.Options().Session->TranslateFunctionName(key.GetText(), engineName)) {
        engineName.AppendByte(0);
        SetEngineName(reinterpret_cast<const char*>(engineName.GetData()));
    }
    int answer = 0;
    if (context.GetOperationId() != OPERATION_SPECIAL_ARGUMENT) {
        context.Reader().IMet = false;
        context.Reader().JMet = false;
        // The old value is put back after the arguments, so that an inner call does not clear the
        // flag for the outer call still being read. ReadFromHead uses it when it decides whether
        // to qualify a name.
        const bool nested = context.Reader().NestedApplyRead;
        context.Reader().NestedApplyRead = true;
        answer = ReadRow(computation, list, position, context, ROW_ARGS, READ_STOP_LIST_END, m_arguments);
        context.Reader().NestedApplyRead = nested;
        if (answer == 1 && m_arguments)
            CExprFence::UnwrapPlainFence(*m_arguments, computation);
        context.Reader().BareFunctionName = false;
        if (context.GetOperationId() == OPERATION_DEFINE)
            ForgetImaginaryUnitsMet(context);
    }
    head.reset();
    return answer;
}

// Completes a bare value to an equation: under an expression in x the bound 2 becomes x=2, and -2
// becomes x=-2. A bound with more items is taken as written.
bool CExprApply::ReadBound(CComputation* computation, CObjectList& bound, CConversionContext& context, int role,
                           std::unique_ptr<CExprRow>& row, bool lower) {
    const int count = bound.GetChildCount();
    const uint16_t first = ItemChar(count >= 1 ? bound.GetChild(1) : nullptr);
    const bool signedValue = count == 2 && (first == u'-' || first == APPLY_CHAR_MINUS);
    // Bare means one item, or a sign and one item. A single fence as the lower bound is the
    // exception and stays as it is.
    const bool bare = (count == 1 && !(lower && ItemIsKind(FENCE, bound, 1))) || signedValue;
    int inner = 1;
    ReadRow(computation, bound, inner, context, role, READ_STOP_LIST_END, row);
    // Two cases leave here: a failed read answers false, and a bound that is not bare answers
    // true.
    if (context.IsFailed() || !bare)
        return !context.IsFailed();
    // The variable comes from the expression, so the arguments must have been filled before. A
    // constant expression offers none, and a bare bound then has nothing to be assigned to.
    CExprNode* variable = m_arguments->Find(computation, nullptr, 65535);
    if (!variable) {
        context.Fail(MSG_NOT_COMPUTABLE);
        return false;
    }
    std::unique_ptr<CExprNode> copy(variable->Clone(computation));
    // If the variable was found as x^2, the equation must still read x=2, so the copy loses its
    // power.
    if (copy->GetKind() == EXPR_SCRIPTED_SYMBOL)
        static_cast<CExprScriptedSymbol&>(*copy).TakeSuperscript();
    // Both nodes go in front of the value: the variable first, then the equals sign between the
    // two.
    row->InsertChild(std::move(copy), 1, computation);
    row->InsertChild(std::make_unique<CExprSymbol>(u'='), 2, computation);
    return true;
}

bool CExprApply::ReadGenericName(CDocObject& item, unsigned keyword, CConversionContext& context) {
    const bool unit = keyword == KEYWORD_UNIT;
    std::string name = GenericNameText(context.Keywords(), item, unit);
    // A name reaches the engine's command text: only letters and digits may, and a unit name must fit its buffer
    // before and after conversion.
    int code = 0;
    if (unit) {
        char buffer[UNIT_NAME_BUFFER_SIZE];
        int length = static_cast<int>(name.size());
        // Checked before the copy into the fixed buffer. The conversion then works in place, and
        // the length is read back from the variable it was given.
        if (length >= UNIT_NAME_BUFFER_SIZE) {
            context.Fail(MSG_NOT_COMPUTABLE);
            return false;
        }
        std::memcpy(buffer, name.data(), name.size());
        if (!UnitNameToEngine(buffer, length, UNIT_NAME_BUFFER_SIZE)) {
            context.Fail(MSG_NOT_COMPUTABLE);
            return false;
        }
        name.assign(buffer, static_cast<size_t>(length));
    }
    // Runs on the converted unit name, since that is the text used from here on.
    if (!IsIdentifierName(name.data(), static_cast<int>(name.size()))) {
        context.Fail(MSG_NOT_COMPUTABLE);
        return false;
    }
    const int length = static_cast<int>(name.size());
    if (unit) {
        m_isUnit = true;
        int value = 0;
        CAppServices* app = AppServicesOf(context.Session());
        code = app ? app->LookupNameId(CAppServices::CATALOG_UNITS, name.c_str(), length, value) : 0;
    }
    // Units try their own catalogue first and come here when it knows nothing; other names start
    // here.
    if (code == 0)
        code = static_cast<int>(LookUpEngineId(context.Session(), false, name.c_str(), length));
    // A function that happens to bear a unit's name is not turned into the unit: the code is
    // discarded and the name is kept as text.
    if (IsUnitCode(code) && !unit)
        code = 0;
    if (code == 0) {
        // A name no catalogue knows is sent as it stands, without arguments of its own.
        m_functionCode = static_cast<int>(keyword);
        m_argumentStyle = ARGUMENTS_NONE;
        m_engineName = CopyText(name.c_str());
        return true;
    }
    m_functionCode = code;
    // Set before the arguments are read, so that the nodes inside them can see which transform
    // they belong to. ReadFromHead does the same for the two transform letters.
    if (IsTransformCode(code))
        context.Nested().TransformCode = code;
    if (IsUnitCode(code)) {
        m_argumentStyle = ARGUMENTS_NONE;
        context.Reader().UnitTemperature = true;
        // One unit that is no temperature is enough to switch the conversion off, and nothing here
        // switches it on again.
        if (!IsTemperatureUnit(code))
            context.Reader().UnitConversion = false;
        return true;
    }
    m_argumentStyle = ArgumentStyleOfCode(code, context);
    return true;
}
