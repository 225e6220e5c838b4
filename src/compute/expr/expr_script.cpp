/*
 * Holds a base with an optional subscript and superscript, builds it from editor items or from an
 * engine's answer text, and writes it back as engine, Mathematica or editor text. Building ends in
 * the same three owned parts whatever the source, and each of them may be null, so the writers
 * test before use. Primes are the exception: they are kept as a positive order number with no
 * superscript row, and the two engine forms look at that number before anything else. The writers
 * then go through the special powers from the narrowest to the plainest, returning as soon as one
 * fits, so the order of those tests decides the result. Write only passes the node to the writer,
 * which picks the form.
 */
#include "compute/expr/expr_script.h"

#include "compute/expr/char_classes.h"
#include "compute/expr/conversion_context.h"
#include "compute/expr/editor_items.h"
#include "compute/expr/engine_names.h"
#include "compute/expr/engine_text_writer.h"
#include "compute/expr/expr_fence.h"
#include "compute/expr/expr_number.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_scripted_symbol.h"
#include "compute/expr/expr_symbol.h"
#include "compute/expr/expr_writer.h"
#include "compute/expr/row_stops.h"
#include "document/objects/doc_object.h"
#include "document/objects/object_list.h"
#include "foundation/byte_buffer.h"
#include "foundation/string_ids.h"

#include <cstdio>
#include <cstring>

namespace {

// Stop modes of the row parser: a bracketed part, an element of a comma list, one operand.

// The only child of a row when it is a number or a symbol; null otherwise.
const CExprNode* SingleChild(const CExprRow* row) {
    // Children are numbered from 1, so Child(1) is the first. An empty row and a row of several
    // nodes both give null, which callers read as "not a single item".
    return row && row->ChildCount() == 1 ? row->Child(1) : nullptr;
}

const CExprNumber* SingleNumber(const CExprRow* row) {
    const CExprNode* only = SingleChild(row);
    return only && only->GetKind() == EXPR_NUMBER ? static_cast<const CExprNumber*>(only) : nullptr;
}

// The comparison is of the written text, not of the value: "1.0" does not match "1". A number
// without text matches nothing.
bool HasNumberText(const CExprNumber* number, const char* text) {
    return number && number->GetText() && std::strcmp(number->GetText(), text) == 0;
}

// A row that was created but stayed empty counts as absent. This keeps the writers from putting
// out a bare "^" or an empty "[]".
bool IsPresentRow(const CExprRow* row) {
    return row && !row->IsEmpty();
}

} // namespace

CExprScript::CExprScript() : CExprNode(EXPR_SCRIPT) {}

CExprScript::CExprScript(const CExprScript& source, CComputation* computation)
    : CExprNode(source, computation), m_order(source.m_order) {
    // The copy is deep, so the clone and its source can be changed or destroyed separately. The
    // cast relies on a row cloning to a row, because Clone itself returns only a node pointer.
    if (source.m_superscript)
        m_superscript.reset(static_cast<CExprRow*>(source.m_superscript->Clone(computation)));
    if (source.m_subscript)
        m_subscript.reset(static_cast<CExprRow*>(source.m_subscript->Clone(computation)));
    if (source.m_base)
        m_base.reset(source.m_base->Clone(computation));
}

CExprScript::~CExprScript() = default;

CExprNode* CExprScript::Clone(CComputation* computation) const {
    return new CExprScript(*this, computation);
}

// The flag must be set while the concrete type is known, before the base becomes a plain node
// pointer. A null base is allowed and simply clears the part.
void CExprScript::SetBase(std::unique_ptr<CExprNode> base) {
    if (base && base->GetKind() == EXPR_FENCE)
        static_cast<CExprFence&>(*base).SetExplicitParens(true);
    m_base = std::move(base);
}

void CExprScript::SetParts(std::unique_ptr<CExprNode> base, std::unique_ptr<CExprRow> superscript) {
    SetBase(std::move(base));
    m_superscript = std::move(superscript);
}

// Leaves the script without a base. It can still be written or searched afterwards, since those
// methods check the base for null.
std::unique_ptr<CExprNode> CExprScript::TakeBase() {
    return std::move(m_base);
}

// Uses the numbering of Child(): 1 subscript, 2 superscript, 3 base. Fetch the pointer through
// Child() first, because after the release nothing here owns or remembers the node. Other numbers
// do nothing.
void CExprScript::DropPart(int which) {
    // The caller has taken the part: it is forgotten, not destroyed.
    if (which == 1)
        (void)m_subscript.release();
    else if (which == 2)
        (void)m_superscript.release();
    else if (which == 3)
        (void)m_base.release();
}

CExprNode* CExprScript::Find(CComputation* computation, const CExprCell* exclusions, unsigned limit) {
    // Euler's e is a variable only when nothing else is.
    CExprNode* euler = nullptr;
    // The search runs from the base to the superscript to the subscript, and parts numbered above
    // the limit are passed over. For e^x the base yields e, which is set aside, and the
    // superscript then yields x, which is returned. For e^2 nothing else turns up and e is the
    // answer. The parts themselves are searched without a narrow limit.
    for (unsigned i = 3; i >= 1; --i) {
        CExprNode* part = i <= limit ? Child(i) : nullptr;
        CExprNode* found = part ? part->Find(computation, exclusions, 65535) : nullptr;
        if (found && IsSymbolCode(found, 'e') && found->GetKind() == EXPR_SYMBOL) {
            euler = euler ? euler : found;
            continue;
        }
        if (found)
            return found;
    }
    return euler;
}

// Positions in the list start at 1. The base is stored before the item is looked up, so it is
// owned by this node even when the position lies outside the list and 1 is returned. In both
// outcomes the position moves on by one.
int CExprScript::ReadAfterBase(CComputation* computation, CObjectList& list, int& position, CConversionContext& context,
                               std::unique_ptr<CExprNode> base) {
    SetBase(std::move(base));
    CDocObject* item = position >= 1 && position <= list.GetChildCount() ? list.GetChild(position) : nullptr;
    if (!item) {
        ++position;
        return 1;
    }
    if (CObjectList* subscript = item->GetSubscriptList(); subscript && subscript->GetChildCount() > 0) {
        m_subscript = std::make_unique<CExprRow>(ROW_SUB);
        int inner = 1;
        m_subscript->ReadEditorList(computation, *subscript, inner, context, READ_STOP_LIST_END);
    }
    if (CObjectList* superscript = item->GetSuperscriptList(); superscript && superscript->GetChildCount() > 0) {
        // A negative order means that the superscript is no prime list and has to be read as an
        // ordinary row below. Otherwise no superscript row is made, so an order and an exponent
        // never come from the same item.
        m_order = DerivativeOrderOf(*superscript);
        // In a differential equation, primes on a parenthesised base such as (y)'' show that the
        // names inside are unknown functions. They are registered here, while reading, because the
        // writers later ask the context about unknowns to decide whether a name needs its
        // argument.
        if (m_order > 0 && context.IsOdeOperation() && m_base && m_base->GetKind() == EXPR_FENCE && m_base->Child(1))
            context.AddUnknownsIn(*m_base->Child(1));
        if (m_order < 0) {
            m_superscript = std::make_unique<CExprRow>(ROW_SUPER);
            int inner = 1;
            m_superscript->ReadEditorList(computation, *superscript, inner, context, READ_STOP_LIST_END);
        }
    }
    ++position;
    return 0;
}

// A root is written with its root sign first, so the digit in \sqrt{8} does not start the text,
// although the base itself starts with a number.
bool CExprScript::StartsWithNumber() const {
    return !IsRootForm() && m_base && m_base->StartsWithNumber();
}

CExprNode* CExprScript::Child(unsigned i) const {
    switch (i) {
    case 1:
        return m_subscript.get();
    case 2:
        return m_superscript.get();
    case 3:
        return m_base.get();
    default:
        return nullptr;
    }
}

// Only a numeric degree counts: 1/3 makes a cube root, while 2/3 or 1/n with a letter n stays an
// ordinary power. The superscript must hold the fraction and nothing else. WriteEditorForm relies
// on this check when it reaches into the fraction without testing for null.
bool CExprScript::IsRootForm() const {
    const CExprNode* only = SingleChild(m_superscript.get());
    if (!only || only->GetKind() != EXPR_FRACTION)
        return false;
    const auto* numerator = static_cast<const CExprRow*>(only->Child(1));
    const auto* denominator = static_cast<const CExprRow*>(only->Child(2));
    return HasNumberText(SingleNumber(numerator), "1") && SingleNumber(denominator);
}

// On entry the position is at the script character and must not exceed the end. The branches
// consume the script and its closing character and leave the position at the text that follows.
// The given base is used by the infix and bracket forms; the two call forms read their own base
// from the text.
int CExprScript::ParseEngineAfterBase(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                                      CConversionContext& context, std::unique_ptr<CExprNode> base) {
    const auto at = [&](uint32_t i) { return i < end ? text[i] : '\0'; };
    // The step is clamped to the end: with position 5 and end 6, advancing by 4 gives 6. The
    // subtraction is unsigned, so a position already past the end would wrap around. Together with
    // the zero that the lookahead returns past the end, this lets the branches below step and peek
    // without further checks.
    const auto advance = [&](uint32_t count) { position = count < end - position ? position + count : end; };
    const char c = at(position);
    if (at(position + 1) == '$' && at(position + 3) == '(') {
        // `$`(f, x): the function and what follows it.
        advance(4);
        // The first element, up to the comma, becomes the base and the rest, up to the closing
        // parenthesis, the superscript. Each single step afterwards passes the character at which
        // the row stopped. If the first element fails, the second is not read.
        auto top = std::make_unique<CExprRow>(ROW_TOP);
        int status = top->ParseAnswerText(computation, text, position, end, context, PARSE_STOP_ELEMENT);
        m_base = std::move(top);
        advance(1);
        if (status == 0) {
            m_superscript = std::make_unique<CExprRow>(ROW_SUPER);
            status = m_superscript->ParseAnswerText(computation, text, position, end, context, PARSE_STOP_ENCLOSED);
            advance(1);
        }
        return status;
    }
    if (c == '*' || c == '$' || c == '^') {
        // "**" takes two characters, the other operators one. After "^" or "**" only one operand
        // belongs to the exponent, so in x^2+1 the "+1" is left to the calling row. After "$" the
        // exponent runs on to the end of the list element.
        advance(c == '*' ? 2 : 1);
        SetBase(std::move(base));
        m_superscript = std::make_unique<CExprRow>(ROW_SUPER);
        const int status = m_superscript->ParseAnswerText(computation, text, position, end, context,
                                                          c == '$' ? PARSE_STOP_ELEMENT : PARSE_STOP_OPERAND);
        if (status == 0)
            CExprFence::UnwrapPlainFence(*m_superscript, computation);
        return status;
    }
    if (c == '[') {
        advance(1);
        // A subscript marker of a name stands for its bracket.
        if (position + 3 <= end && std::memcmp(text + position, "SUB", 3) == 0)
            advance(3);
        SetBase(std::move(base));
        m_subscript = std::make_unique<CExprRow>(ROW_SUB);
        int status = m_subscript->ParseAnswerText(computation, text, position, end, context, PARSE_STOP_ENCLOSED);
        if (status == 0)
            CExprFence::UnwrapPlainFence(*m_subscript, computation);
        advance(1);
        // A power directly after the bracket joins the same node: a[1]^2 gives base a, subscript 1
        // and superscript 2. It is looked for only after a subscript that was read without error.
        if (status == 0 && at(position) == '^') {
            advance(1);
            m_superscript = std::make_unique<CExprRow>(ROW_SUPER);
            status = m_superscript->ParseAnswerText(computation, text, position, end, context, PARSE_STOP_OPERAND);
            if (status == 0)
                CExprFence::UnwrapPlainFence(*m_superscript, computation);
        }
        return status;
    }
    if (c == 'p' && context.Reader().Answer->Choices().bracketSyntax)
        return ParseBracketPower(computation, text, position, end, context);
    // With no script recognised, the node keeps the base alone. The character is still skipped and
    // success returned, so the caller always moves forward.
    SetBase(std::move(base));
    advance(1);
    return 0;
}

int CExprScript::ParseBracketPower(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                                   CConversionContext& context) {
    const auto at = [&](uint32_t i) { return i < end ? text[i] : '\0'; };
    const auto advance = [&](uint32_t count) { position = count < end - position ? position + count : end; };
    advance(4); // the name and its bracket
    auto number = std::make_unique<CExprNumber>();
    // The number parser counts in signed positions, so the position is copied out and back around
    // the call. It is copied back before the status is tested, which leaves the caller at the
    // point reached even on failure.
    int numberEnd = static_cast<int>(position);
    int status = number->ParseMathematica(computation, text, numberEnd, static_cast<int>(end), context, 0);
    position = static_cast<uint32_t>(numberEnd);
    m_base = std::move(number);
    if (status != 0)
        return status;
    advance(1); // the separator
    while (at(position) == ' ')
        advance(1);
    // Looking at the bracket as well as the digit tells 1 from a longer exponent: "1]" leaves the
    // superscript null, while "10]" is parsed as a row. Both paths stop at the closing bracket,
    // which the step after them passes.
    if (at(position) == '1' && at(position + 1) == ']') {
        // A power of one is the number alone.
        advance(1);
    } else {
        m_superscript = std::make_unique<CExprRow>(ROW_SUPER);
        status = m_superscript->ParseAnswerText(computation, text, position, end, context, PARSE_STOP_ENCLOSED);
    }
    advance(1);
    return status;
}

void CExprScript::Write(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer) {
    writer.WriteScript(*this, out, context);
}

void CExprScript::WriteMathematica(CByteBuffer& out, CConversionContext& context) {
    const auto writeBase = [&] {
        if (m_base)
            m_base->Write(out, context, CExprWriter::Mathematica());
    };
    // Writes the first independent variable of the equation, or nothing when the context has none.
    const auto writeFirstIndependent = [&] {
        if (CExprNode* variable = context.Ode().Independents ? context.Ode().Independents->Child(1) : nullptr)
            variable->Write(out, context, CExprWriter::Mathematica());
    };
    if (m_order > 0) {
        // Primes on a compound base are a derivative only in a differential equation; dropped they would change it.
        if (!context.IsOdeOperation()) {
            context.Fail(MSG_NOT_COMPUTABLE);
            return;
        }
        out.Append("D[");
        writeBase();
        out.Append(",{");
        writeFirstIndependent();
        char order[16];
        // An order of 2 for y over x gives D[y,{x,2}]. The return value of snprintf serves as the
        // length to append, so the text must fit: a positive int has at most ten digits, which
        // with the other three characters and the terminator stays under 16.
        out.Append(order, std::snprintf(order, sizeof order, ",%d}]", m_order));
        return;
    }
    if (IsPresentRow(m_superscript.get())) {
        CExprRow& exponent = *m_superscript;
        const CExprNode* only = SingleChild(&exponent);
        // Several nodes, or one that is itself a script, need parentheses so that the whole
        // exponent stays together, as in x^(y^2).
        const bool compound = !only || only->GetKind() == EXPR_SCRIPT;
        const bool singleNumber = only && only->GetKind() == EXPR_NUMBER;
        const uint16_t mark =
            only && only->GetKind() == EXPR_SYMBOL ? static_cast<const CExprSymbol*>(only)->GetCode() : 0;
        const bool matrixBase = m_base && m_base->IsMatrixValued();
        const bool modulusOperand = context.Writer().WritingRole == ROW_APPLY_AUX49 && context.Writer().Modulus;
        // Under Euler's reading of e, e^x becomes Exp[x], and a matrix exponent takes MatrixExp
        // instead, because Exp works on the elements one by one. A single number as exponent is
        // left to the plain power further down, as is a vector.
        if (IsSymbolCode(m_base.get(), 'e') && !exponent.IsVector() && context.Reader().EIsEuler && !singleNumber) {
            out.Append(exponent.IsMatrixValued() ? "MatrixExp[" : "Exp[");
            exponent.Write(out, context, CExprWriter::Mathematica());
            out.Append("]");
            return;
        }
        // With modulus 7, 3^5 is written PowerMod[3,5,7], which reduces along the way instead of
        // forming the full power first. This applies to plain numbers and number-like symbols; a
        // matrix base goes to its own call below.
        if (modulusOperand && m_base && !matrixBase &&
            (m_base->GetKind() == EXPR_NUMBER || (m_base->GetKind() == EXPR_SYMBOL && m_base->IsNumberLike()))) {
            out.Append("PowerMod[");
            writeBase();
            out.Append(",");
            exponent.Write(out, context, CExprWriter::Mathematica());
            out.Append(",");
            context.Writer().Modulus->Write(out, context, CExprWriter::Mathematica());
            out.Append("]");
            return;
        }
        // T and H transpose only a matrix: on anything else they are letters in an exponent.
        if (mark == '*' || (matrixBase && (mark == 'T' || mark == 'H'))) {
            // The flag is up only while the base is being written. The closing brackets must match
            // the opening text chosen by the same mark: two for a conjugate, one for a transpose,
            // three for the conjugate transpose.
            context.Nested().PowerArgument = true;
            out.Append(mark == '*'   ? "ComplexExpand[Conjugate["
                       : mark == 'T' ? "Transpose["
                                     : "ComplexExpand[Conjugate[Transpose[");
            writeBase();
            out.Append(mark == '*' ? "]]" : mark == 'T' ? "]" : "]]]");
            context.Nested().PowerArgument = false;
            return;
        }
        // Mathematica's "^" raises a matrix element by element, so a matrix power goes through a
        // call of its own. The modulus is added as a third argument when there is one.
        if (matrixBase) {
            out.Append("vmrpwr[");
            writeBase();
            out.Append(",");
            exponent.Write(out, context, CExprWriter::Mathematica());
            if (modulusOperand) {
                out.Append(",");
                context.Writer().Modulus->Write(out, context, CExprWriter::Mathematica());
            }
            out.Append("]");
            return;
        }
        writeBase();
        // An unknown function has to carry its argument before the exponent is attached. With
        // unknown y over x, y^2 becomes yODE[x]^2; the suffix is added to plain symbols only.
        if (m_base && context.Ode().UnknownCount != 0 && context.IsUnknown(*m_base)) {
            if (m_base->GetKind() == EXPR_SYMBOL)
                out.Append("ODE");
            out.Append("[");
            writeFirstIndependent();
            out.Append("]");
        }
        out.Append(compound ? "^(" : "^");
        exponent.Write(out, context, CExprWriter::Mathematica());
        if (compound)
            out.Append(")");
    } else {
        writeBase();
    }
    if (IsPresentRow(m_subscript.get())) {
        out.Append("[");
        m_subscript->Write(out, context, CExprWriter::Mathematica());
        out.Append("]");
    }
}

void CExprScript::WriteEngineForm(CByteBuffer& out, CConversionContext& context, const CEngineTextWriter& writer) {
    const auto writeBase = [&] {
        if (m_base)
            m_base->Write(out, context, writer);
    };
    if (m_order > 0 && !context.IsOdeOperation()) {
        // Primes on a compound base are a derivative only in a differential equation; dropped they would change it.
        context.Fail(MSG_NOT_COMPUTABLE);
        return;
    }
    if (m_order > 0) {
        out.Append("vmrdiff(");
        writeBase();
        out.Append(",");
        context.WriteIndependentVariable(out, writer);
        char order[16];
        // An order of 2 for y over x gives vmrdiff(y,x$2), where "x$2" is Maple's way of repeating
        // the variable.
        out.Append(order, std::snprintf(order, sizeof order, "$%d)", m_order));
        return;
    }
    if (IsPresentRow(m_superscript.get())) {
        CExprRow& exponent = *m_superscript;
        const CExprNode* only = SingleChild(&exponent);
        const bool vector = exponent.IsVector();
        const bool singleNumber = only && only->GetKind() == EXPR_NUMBER;
        const bool singleSymbol = only && only->GetKind() == EXPR_SYMBOL;
        const uint16_t mark = singleSymbol ? static_cast<const CExprSymbol*>(only)->GetCode() : 0;
        const bool matrixBase = m_base && m_base->IsMatrixValued();
        if (IsSymbolCode(m_base.get(), 'e') && !vector && context.Reader().EIsEuler && !singleNumber) {
            AppendEngineName(context.Session(), out, exponent.IsMatrixValued() ? FUNCTION_MATRIX_EXP : FUNCTION_EXP);
            out.Append("(");
            exponent.Write(out, context, writer);
            out.Append(")");
            return;
        }
        if (mark == '*' || (matrixBase && (mark == 'T' || mark == 'H'))) {
            // One parenthesis is added after the base for all three marks, so the texts that the
            // writer supplies for the transposes must leave exactly one open, as "conjugate("
            // does.
            out.Append(mark == '*'   ? "conjugate("
                       : mark == 'T' ? writer.Choices().transposeCall
                                     : writer.Choices().conjugateTransposeCall);
            writeBase();
            out.Append(")");
            return;
        }
        // Wider than the Mathematica form: any exponent other than a single number or symbol gets
        // parentheses, so a lone fraction gives x^(1/2).
        const bool parenthesised = !singleSymbol && !singleNumber;
        const bool functionPower = matrixBase || vector;
        if (functionPower && writer.Choices().powerModCall && context.Writer().Modulus) {
            // The modular power closes only its own parenthesis: the matrix power around it would stay open.
            context.Fail(MSG_NOT_COMPUTABLE);
            return;
        }
        // A matrix base or a vector exponent turns the power into a call with base and exponent as
        // arguments. The separator and closing parenthesis come further down, after the base and
        // any argument of an unknown function.
        if (functionPower) {
            context.Nested().PowerArgument = true;
            AppendEngineName(context.Session(), out, FUNCTION_MATRIX_POWER);
            out.Append("(");
        }
        if (writer.Choices().powerModCall && context.Writer().Modulus) {
            CExprNode* modulus = context.Writer().Modulus;
            AppendEngineName(context.Session(), out, FUNCTION_POWER_MOD);
            out.Append("(");
            writeBase();
            out.Append(",");
            exponent.Write(out, context, writer);
            out.Append(",");
            // The modulus is hidden while it is written itself. If it contained a power such as
            // 2^5, that power would otherwise enter this branch again and write the modulus inside
            // itself without end. It is put back afterwards for the powers still to come.
            context.Writer().Modulus = nullptr;
            modulus->Write(out, context, writer);
            context.Writer().Modulus = modulus;
            out.Append(")");
            return;
        }
        writeBase();
        if (m_base && context.Ode().UnknownCount != 0 && context.IsUnknown(*m_base)) {
            if (m_base->GetKind() == EXPR_SYMBOL)
                AppendEngineName(context.Session(), out, FUNCTION_UNKNOWN_SUFFIX);
            out.Append("(");
            context.WriteIndependentVariable(out, writer);
            out.Append(")");
        }
        if (functionPower) {
            out.Append(",");
        } else {
            // Reached with a modulus only when the writer has no modular power call. Maple's "&^"
            // is an inert power that mod evaluates with reduction, so 3^5 is written 3&^5. Powers
            // inside an exponent keep the ordinary operator.
            if (context.Writer().Modulus && m_base && m_base->IsNumberLike() &&
                (m_base->GetKind() == EXPR_NUMBER || m_base->GetKind() == EXPR_SYMBOL) &&
                context.Writer().WritingRole != ROW_SUPER)
                out.Append("&");
            out.Append("^");
            if (parenthesised)
                out.Append("(");
        }
        exponent.Write(out, context, writer);
        // One parenthesis is enough in either case: a call closes its argument list here, and its
        // exponent was given no parentheses of its own.
        if (functionPower || parenthesised)
            out.Append(")");
    } else {
        writeBase();
    }
    if (IsPresentRow(m_subscript.get())) {
        out.Append("[");
        m_subscript->Write(out, context, writer);
        out.Append("]");
    }
}

void CExprScript::WriteEditorForm(CByteBuffer& out, CConversionContext& context) {
    const bool root = IsRootForm();
    if (root) {
        // The degree is the fraction's denominator. A degree of 2 gives \sqrt{, and 3 gives
        // \root{3}\of{. Both leave one brace open, which is closed after the base and its
        // subscript, so a subscript stands under the root.
        CExprNode* degree = m_superscript->Child(1)->Child(2);
        if (HasNumberText(SingleNumber(static_cast<const CExprRow*>(degree)), "2")) {
            out.Append("\\sqrt{");
        } else {
            out.Append("\\root{");
            degree->Write(out, context, CExprWriter::Editor());
            out.Append("}\\of{");
        }
    }
    if (!root && m_base && m_base->GetKind() == EXPR_SCRIPTED_SYMBOL && IsPresentRow(m_superscript.get()) &&
        static_cast<const CExprScriptedSymbol&>(*m_base).GetOrder()) {
        // A power of a derivative: the derivative in parentheses.
        out.Append("(");
        m_base->Write(out, context, CExprWriter::Editor());
        out.Append(")^{");
        m_superscript->Write(out, context, CExprWriter::Editor());
        out.Append("}");
        return;
    }
    // TeX rejects two superscripts in a row, so a script on a script is grouped: {x^{2}}^{3}. A
    // root needs no group, as its own braces already enclose the base.
    const bool braced = !root && m_base && m_base->GetKind() == EXPR_SCRIPT;
    if (braced)
        out.Append("{");
    if (m_base)
        m_base->Write(out, context, CExprWriter::Editor());
    if (braced)
        out.Append("}");
    if (IsPresentRow(m_subscript.get())) {
        out.Append("_{");
        m_subscript->Write(out, context, CExprWriter::Editor());
        out.Append("}");
    }
    if (root) {
        out.Append("}");
    } else if (IsPresentRow(m_superscript.get())) {
        out.Append("^{");
        m_superscript->Write(out, context, CExprWriter::Editor());
        out.Append("}");
    }
}

// All three parts get the variable, the subscript included, so that indexed names nested anywhere
// below can compare their own subscript with it.
void CExprScript::ForEachA(const CExprNode& variable) {
    if (m_base)
        m_base->ForEachA(variable);
    if (m_subscript)
        m_subscript->ForEachA(variable);
    if (m_superscript)
        m_superscript->ForEachA(variable);
}

// Only the base is told; the scripts do not see the flag. The base's answer is dropped and the
// result is false in all cases.
bool CExprScript::ForEachB(bool flag) {
    if (m_base)
        m_base->ForEachB(flag);
    return false;
}

// Absent parts add nothing, so a script without parts counts 0.
unsigned CExprScript::CountLeaves() const {
    unsigned leaves = 0;
    for (unsigned i = 1; i <= 3; ++i) {
        if (const CExprNode* part = Child(i))
            leaves += part->CountLeaves();
    }
    return leaves;
}
