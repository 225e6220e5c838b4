/*
 * Builds, copies, parses and writes the node that holds a quotient, a binomial or a derivative.
 * Its numerator and denominator are two owned rows, and m_style decides how they are understood:
 * derivative styles take their own path in the search, the engine output and ForEachB. The parsers
 * fill the rows made by the constructor, so both must exist when a parse starts. Taking the
 * numerator, or parsing a derivative for a chosen variable, leaves a null row behind, which is why
 * later code tests the pointers. Status 0 means success, and after the first failure an engine
 * parse reads no more text.
 */
#include "compute/expr/expr_fraction.h"

#include "compute/expr/char_classes.h"
#include "compute/expr/conversion_context.h"
#include "compute/expr/engine_names.h"
#include "compute/expr/engine_text_writer.h"
#include "compute/expr/expr_fence.h"
#include "compute/expr/expr_number.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_scripted_symbol.h"
#include "compute/expr/expr_symbol.h"
#include "compute/expr/expr_writer.h"
#include "compute/expr/operation_ids.h"
#include "compute/expr/row_stops.h"
#include "document/math/fraction.h"
#include "document/objects/doc_object.h"
#include "document/objects/object_list.h"
#include "foundation/byte_buffer.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Keywords of the fraction commands: the size variants are 7 (text) and 14 (display) on.
enum : unsigned { KEYWORD_TEXT_VARIANT = 7, KEYWORD_DISPLAY_VARIANT = 14 };

// Needs exactly one child: a null row, an empty row or one with several children is refused.
// Children are numbered from 1, as in the rest of the class.
bool IsIntegerFractionPart(const CExprRow* row) {
    const CExprNode* only = row && row->ChildCount() == 1 ? row->Child(1) : nullptr;
    return only && only->GetKind() == EXPR_NUMBER && static_cast<const CExprNumber*>(only)->IsInteger();
}

// The total order of a derivative's variables: each plain variable counts 1, a variable with a number as its
// exponent that number.
uint16_t TotalDerivativeOrder(const CExprRow& variables) {
    unsigned total = 0;
    for (const CExprCell* cell = variables.FirstCell(); cell; cell = cell->next.get()) {
        const CExprNode* node = cell->node.get();
        // A cell may hold no node, and the kind test below would dereference it.
        if (!node)
            continue;
        // The partial sign is a symbol too, but it marks a differential and must not count as a
        // variable. With the children x and y^2, x adds 1 here and y^2 adds 2 below, which gives
        // order 3.
        if (node->GetKind() == EXPR_SYMBOL && !IsSymbolCode(node, CExprFraction::CODE_PARTIAL)) {
            ++total;
        } else if (node->GetKind() == EXPR_SCRIPT) {
            // Child 2 of a script node is its exponent. One that is not a single number, such as n
            // or n+1, adds nothing to the total.
            const auto* exponent = static_cast<const CExprRow*>(node->Child(2));
            const CExprNode* only = exponent && exponent->ChildCount() == 1 ? exponent->Child(1) : nullptr;
            if (only && only->GetKind() == EXPR_NUMBER) {
                const char* text = static_cast<const CExprNumber*>(only)->GetText();
                total += text ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : 0;
            }
        }
    }
    // Clamped because a plain cast would wrap: 65537 would become order 1, while this gives 65535.
    return static_cast<uint16_t>(total > 0xFFFF ? 0xFFFF : total);
}

} // namespace

// Both rows start empty rather than null, because the parsers insert and parse through them
// without a test.
CExprFraction::CExprFraction()
    : CExprNode(EXPR_FRACTION), m_numerator(std::make_unique<CExprRow>(ROW_NUMERATOR)),
      m_denominator(std::make_unique<CExprRow>(ROW_DENOMINATOR)) {}

// A deep copy: each row is cloned for the given computation, so the two nodes share no rows. A row
// missing in the source stays null in the copy.
CExprFraction::CExprFraction(const CExprFraction& source, CComputation* computation)
    : CExprNode(source, computation), m_partialOrder(source.m_partialOrder), m_style(source.m_style),
      m_order(source.m_order) {
    if (source.m_numerator)
        m_numerator.reset(static_cast<CExprRow*>(source.m_numerator->Clone(computation)));
    if (source.m_denominator)
        m_denominator.reset(static_cast<CExprRow*>(source.m_denominator->Clone(computation)));
}

CExprFraction::~CExprFraction() = default;

CExprNode* CExprFraction::Clone(CComputation* computation) const {
    return new CExprFraction(*this, computation);
}

// For a derivative the numerator is left out and the denominator is searched from its last child
// down to child 2. Child 1, where a Leibniz quotient has its mark, is not visited, so in d x only
// x is looked at. With fewer than two children the loop does not run and the result is null.
CExprNode* CExprFraction::Find(CComputation* computation, const CExprCell* exclusions, unsigned limit) {
    if (!IsDerivative())
        return CExprNode::Find(computation, exclusions, limit);
    // A derivative's free variables are those of its differentials.
    for (unsigned i = m_denominator ? m_denominator->ChildCount() : 0; i >= 2; --i) {
        if (CExprNode* child = m_denominator->Child(i)) {
            if (CExprNode* found = child->Find(computation, exclusions, limit))
                return found;
        }
    }
    return nullptr;
}

// The numerator alone decides, here and in IsVector: a matrix divided by a number is still a
// matrix. A missing numerator gives false.
bool CExprFraction::IsMatrixValued() const {
    return m_numerator && m_numerator->IsMatrixValued();
}

bool CExprFraction::IsVector() const {
    return m_numerator && m_numerator->IsVector();
}

// ChildCount() answers 2 even when a row is gone, so a caller that walks the children must expect
// null for 1 and 2 as well as for an index out of range.
CExprNode* CExprFraction::Child(unsigned i) const {
    if (i == 1)
        return m_numerator.get();
    if (i == 2)
        return m_denominator.get();
    return nullptr;
}

// Ownership goes to the caller and m_numerator is null afterwards. Code that needs a numerator
// must first give the node a new one, for example through SetQuotient.
std::unique_ptr<CExprRow> CExprFraction::TakeNumerator() {
    return std::move(m_numerator);
}

// Both rows must be non-null, since their kinds are set at once. The kinds are set again because a
// row may come from another role. m_order and m_partialOrder keep their old values.
void CExprFraction::SetQuotient(std::unique_ptr<CExprRow> numerator, std::unique_ptr<CExprRow> denominator) {
    m_style = STYLE_FRACTION;
    m_numerator = std::move(numerator);
    m_numerator->SetKind(ROW_NUMERATOR);
    m_denominator = std::move(denominator);
    m_denominator->SetKind(ROW_DENOMINATOR);
}

// For a script node the base, child 3, is tested, so d^2 gives 'd' just as d does. The kind is
// checked again after that step because the base may be null or something other than a symbol.
// Callers use the result as a truth value, and null input gives 0.
uint16_t CExprFraction::DifferentialMark(const CExprNode* node) {
    if (node && node->GetKind() == EXPR_SCRIPT)
        node = node->Child(3);
    else if (node && node->GetKind() != EXPR_SYMBOL && node->GetKind() != EXPR_SCRIPTED_SYMBOL)
        return 0;
    if (!node || (node->GetKind() != EXPR_SYMBOL && node->GetKind() != EXPR_SCRIPTED_SYMBOL))
        return 0;
    const uint16_t code = static_cast<const CExprSymbol*>(node)->GetCode();
    return code == CODE_DIFFERENTIAL || code == CODE_PARTIAL ? code : 0;
}

// On entry `position` is at the slash, which is stepped over before the denominator is read. When
// the surrounding read itself stops at a sign or a differential, the denominator must end before a
// differential too: in 1/x dx the dx is left for the caller.
int CExprFraction::ReadDenominatorAfter(CComputation* computation, CObjectList& list, int& position,
                                        CConversionContext& context, std::unique_ptr<CExprNode> numerator, int stop) {
    m_style = STYLE_FRACTION;
    m_numerator->InsertChild(std::move(numerator), 1, computation);
    ++position;
    const int inner = stop == READ_STOP_TERM_SIGN || stop == READ_STOP_SINGLE_DIFFERENTIAL
                          ? READ_STOP_BEFORE_DIFFERENTIAL
                          : READ_STOP_FACTOR;
    return m_denominator->ReadEditorList(computation, list, position, context, inner);
}

// The numerator goes into its row first, because the fence is removed from the row. For
// (a+b)/(c+d) both rows end up without their outer parentheses; WritePart puts them back when a
// part has more than one child. The denominator is unwrapped only after a successful parse, since
// a failed one may have left it incomplete.
int CExprFraction::ParseDenominatorAfter(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                                         std::unique_ptr<CExprNode> numerator, CConversionContext& context) {
    m_style = STYLE_FRACTION;
    m_numerator->InsertChild(std::move(numerator), 1, computation);
    // Grouping parentheses of the engine's text are the fraction's own.
    CExprFence::UnwrapPlainFence(*m_numerator, computation);
    if (position < end)
        ++position;
    const int status =
        m_denominator->ParseAnswerText(computation, text, position, end, context, PARSE_STOP_DENOMINATOR);
    if (status == 0)
        CExprFence::UnwrapPlainFence(*m_denominator, computation);
    return status;
}

// Reads (n,k) for a binomial, or (f,variables) for any other function id. `position` must be at
// the opening bracket on entry and is past the closing one on success.
int CExprFraction::ParseEngineFunction(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                                       CConversionContext& context, unsigned functionId) {
    // Each part is followed by its separator; a text without it is cut or not the engine's: it is not read.
    const auto stepOver = [&](int& status, char separator) {
        // An earlier failure is kept: later separators are neither checked nor skipped, so the
        // first status reaches the caller.
        if (status != 0)
            return;
        if (position < end && text[position] == separator)
            ++position;
        else
            status = STATUS_UNREADABLE;
    };
    // The bracket syntax encloses arguments in square brackets.
    const bool bracket = context.Reader().Answer->Choices().bracketSyntax;
    const char opening = bracket ? '[' : '(';
    const char closing = bracket ? ']' : ')';
    int status = 0;
    stepOver(status, opening);
    if (functionId == FUNCTION_BINOMIAL) {
        m_style = STYLE_BINOMIAL;
        // Each parse has to leave `position` on the separator that ends its part, here the comma,
        // because stepOver accepts nothing else there.
        if (status == 0)
            status = m_numerator->ParseAnswerText(computation, text, position, end, context, PARSE_STOP_ELEMENT);
        stepOver(status, ',');
        m_denominator->SetKind(ROW_ARGS);
        if (status == 0)
            status = m_denominator->ParseAnswerText(computation, text, position, end, context, PARSE_STOP_ENCLOSED);
        stepOver(status, closing);
        return status;
    }
    m_style = STYLE_LEIBNIZ;
    if (status == 0)
        status = m_numerator->ParseAnswerText(computation, text, position, end, context, PARSE_STOP_ELEMENT);
    CExprNode* first = m_numerator->Child(1);
    // A missing denominator marks an inner derivative that was parsed for a chosen variable and
    // dropped its variables at the end of this method. An inner one that still has its variables
    // stays nested.
    if (first && first->GetKind() == EXPR_FRACTION && !first->Child(2)) {
        // A derivative of a derivative: one derivative of the inner expression.
        std::unique_ptr<CExprRow> inner = static_cast<CExprFraction*>(first)->TakeNumerator();
        if (inner) {
            inner->SetKind(ROW_NUMERATOR);
            // The inner row is already held by a local pointer, so this assignment may destroy the
            // old numerator together with the node `first` points to. `first` must not be used
            // after it.
            m_numerator = std::move(inner);
        }
    }
    // Here the order is kept on the unknown itself. For a derivative of a derivative of y, the
    // inner parse adds 1 to y, the row with y is moved up, and the outer parse adds 1 more.
    if (context.GetOperationId() == OPERATION_CHOSEN_VARIABLE) {
        if (CExprNode* differentiated = m_numerator->Child(1);
            differentiated && differentiated->GetKind() == EXPR_SCRIPTED_SYMBOL)
            static_cast<CExprScriptedSymbol*>(differentiated)->AddToOrder(1);
    }
    stepOver(status, ',');
    if (status == 0)
        status = m_denominator->ParseAnswerText(computation, text, position, end, context, PARSE_STOP_DERIVATIVE);
    // Must come before the denominator is dropped below, since the order is added up from its
    // variables.
    m_partialOrder = TotalDerivativeOrder(*m_denominator);
    stepOver(status, closing);
    // The order is already on the symbol, so the variables are no longer needed. The null
    // denominator lets an enclosing derivative take over the numerator and makes WriteEditorForm
    // write the numerator alone.
    if (context.GetOperationId() == OPERATION_CHOSEN_VARIABLE)
        m_denominator.reset();
    return status;
}

// 3/4 qualifies; 3/x, a fraction with an empty part, and 3 over 4 as a binomial or with delimiters
// do not.
bool CExprFraction::IsNumericFraction() const {
    return IsIntegerFractionPart(m_numerator.get()) && IsIntegerFractionPart(m_denominator.get()) &&
           m_style != STYLE_BINOMIAL && m_style != STYLE_DELIMITED;
}

// The writer knows the target language and calls back the matching form, such as WriteEngineForm
// or WriteEditorForm, so a new language needs no change here.
void CExprFraction::Write(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer) {
    writer.WriteFraction(*this, out, context);
}

void CExprFraction::WriteEngineForm(CByteBuffer& out, CConversionContext& context, const CEngineTextWriter& writer) {
    if (IsDerivative()) {
        WriteDerivative(out, context, writer);
    } else if (m_style == STYLE_BINOMIAL) {
        out.Append("binomial(");
        m_numerator->Write(out, context, writer);
        out.Append(",");
        if (m_denominator)
            m_denominator->Write(out, context, writer);
        out.Append(")");
    } else {
        // The remaining styles, those without a bar or with delimiters included, are written as an
        // ordinary quotient.
        WriteEngineQuotient(out, context, writer);
    }
}

// The outer parentheses keep the quotient one operand wherever it lands: as an exponent, 1/2 must
// give x^(1/2) and not x^1/2.
void CExprFraction::WriteEngineQuotient(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer) {
    out.Append("(");
    WritePart(out, context, writer, m_numerator.get());
    out.Append("/");
    WritePart(out, context, writer, m_denominator.get());
    out.Append(")");
}

// A null part counts as empty. Without the parentheses a+b over 2 would be written a+b/2, which
// divides only b.
void CExprFraction::WritePart(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer,
                              CExprRow* part) {
    const unsigned count = part ? part->ChildCount() : 0;
    if (count == 0) {
        out.Append("1");
        return;
    }
    if (count > 1)
        out.Append("(");
    part->Write(out, context, writer);
    if (count > 1)
        out.Append(")");
}

void CExprFraction::WriteEditorForm(CByteBuffer& out, CConversionContext& context) {
    if (m_style == STYLE_PRIMES) {
        WritePrimesEditorForm(out, context);
        return;
    }
    // Only the expression is left when the variables were dropped while parsing, so no fraction
    // command is written.
    if (!m_denominator) {
        if (m_numerator)
            m_numerator->Write(out, context, CExprWriter::Editor());
        return;
    }
    // A Leibniz derivative uses the plain fraction keyword as well; its own style value is not
    // written.
    unsigned keyword =
        m_style == STYLE_BINOMIAL ? static_cast<unsigned>(STYLE_BINOMIAL) : static_cast<unsigned>(STYLE_FRACTION);
    // The size stays 0, the plain command, when there are no user settings. 1 selects the display
    // variant and 2 the text variant, each a fixed distance from the base keyword.
    int size = 0;
    if (CSettingsStore* settings = context.Options().UserSettings)
        settings->GetInt(SECTION_FRACTION_DEFAULTS, KEY_FRACTION_DEFAULTS_FRACTION_SIZE, size, 0);
    if (size == 1)
        keyword += KEYWORD_DISPLAY_VARIANT;
    else if (size == 2)
        keyword += KEYWORD_TEXT_VARIANT;
    out.Append("\\");
    AppendCharacterName(context.Keywords(), out, keyword);
    out.Append("{");
    // A derivative parsed from an engine begins with the partial sign; one read from the editor has its own mark.
    if (m_style == STYLE_LEIBNIZ && !(m_numerator && DifferentialMark(m_numerator->Child(1)))) {
        out.Append("\\partial ");
        // A first derivative has no exponent; order 2 gives the partial sign followed by ^{2}.
        if (m_partialOrder > 1) {
            char order[16];
            out.Append("^{");
            out.Append(order, std::snprintf(order, sizeof order, "%u", static_cast<unsigned>(m_partialOrder)));
            out.Append("}");
        }
    }
    if (m_numerator)
        m_numerator->Write(out, context, CExprWriter::Editor());
    out.Append("}{");
    m_denominator->Write(out, context, CExprWriter::Editor());
    out.Append("}");
}

void CExprFraction::WritePrimesEditorForm(CByteBuffer& out, CConversionContext& context) {
    // D with the variable as its subscript keeps its variables; primes leave the denominator empty.
    const bool subscripted = m_denominator && !m_denominator->IsEmpty();
    // In this form the variables come before the operand and the method returns before the primes,
    // so m_order is not written.
    if (subscripted) {
        out.Append("D_{");
        m_denominator->Write(out, context, CExprWriter::Editor());
        out.Append("}");
    }
    if (m_numerator)
        m_numerator->Write(out, context, CExprWriter::Editor());
    if (subscripted)
        return;
    out.Append("^{");
    // Order 2 gives two primes, while order 4 gives (4) in the superscript. Values below 1 also
    // take the number form.
    if (m_order >= 1 && m_order <= 3) {
        for (int i = 0; i < m_order; ++i)
            out.Append("\\prime ");
    } else {
        char order[16];
        out.Append(order, std::snprintf(order, sizeof order, "(%d)", m_order));
    }
    out.Append("}");
}

void CExprFraction::ForEachA(const CExprNode& variable) {
    if (m_numerator)
        m_numerator->ForEachA(variable);
    if (m_denominator)
        m_denominator->ForEachA(variable);
}

// Only the numerator of a non-derivative is visited, unlike ForEachA, which goes through both
// parts. The result is false in each case and the row's own answer is dropped.
bool CExprFraction::ForEachB(bool flag) {
    if (m_numerator && !IsDerivative())
        m_numerator->ForEachB(flag);
    return false;
}

// The parts stand one above the other, so the larger count is taken and not the sum: 3 leaves over
// 5 count as 5.
unsigned CExprFraction::CountLeaves() const {
    const unsigned numerator = m_numerator ? m_numerator->CountLeaves() : 0;
    const unsigned denominator = m_denominator ? m_denominator->CountLeaves() : 0;
    return numerator > denominator ? numerator : denominator;
}
