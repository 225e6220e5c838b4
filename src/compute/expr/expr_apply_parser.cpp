/*
 * Rebuilds function applications from the text of an engine's answer. The main entry settles which
 * function is meant, from a code, a table or a marked name, and then hands the rest to the reader
 * for parenthesis or bracket calls, which fill the argument, subscript, superscript and extra
 * rows. Derivatives and repeated compositions branch off from there and end by giving the inner
 * function its order and its point. The methods share one position, which moves forward past what
 * was consumed and must not exceed the end. They return 0 for success, and text that does not
 * continue the call is left unread for the caller.
 */
#include "compute/expr/apply_codes.h"
#include "compute/expr/char_classes.h"
#include "compute/expr/conversion_context.h"
#include "compute/expr/engine_names.h"
#include "compute/expr/expr_apply.h"
#include "compute/expr/expr_fence.h"
#include "compute/expr/expr_number.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_symbol.h"
#include "compute/expr/expr_writer.h"
#include "compute/expr/operation_ids.h"
#include "foundation/byte_buffer.h"
#include "foundation/cas_session.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

// Function applications read from engine answers. The text is another program's: every look at it is bounded by
// `end`, and engine names are taken apart only by their known suffixes and coded forms.

namespace {

// Stop conditions of the answer parser: the whole rest, up to a closing bracket, one element, one operand.
enum : int { APPLY_PARSE_ENCLOSED = 1, APPLY_PARSE_ELEMENT = 5, APPLY_PARSE_OPERAND = 7 };

// A function named by a single letter has that letter's character as its code, which is why the
// differential operator is compared with 'D'.
enum : int { APPLY_CODE_D = 'D', APPLY_PARSE_FAILED = 1, OPERATION_DEFINE_VALUE = 20078, DEFINITION_KIND_INDEXED = 12 };

// Past the end it yields a zero character, which matches none of the delimiters tested for, so
// callers can look ahead without a separate bounds check.
char ApplyTextAt(const char* text, uint32_t i, uint32_t end) {
    return i < end ? text[i] : '\0';
}

// Stops at the end instead of running over: from 8 with end 10, a count of 5 gives 10. The
// position must not be beyond the end already, or the unsigned difference would wrap.
void ApplySkip(uint32_t& position, uint32_t end, uint32_t count) {
    position = count < end - position ? position + count : end;
}

// Suffixes have three characters, and the name needs at least one more, so QLF alone does not
// match and the stem left after cutting is never empty.
bool EndsWithSuffix(const std::string& name, const char* suffix) {
    return name.size() >= 4 && name.compare(name.size() - 3, 3, suffix) == 0;
}

// A row of the role parsed by the answer parser under the stop condition.
int ParseApplyRow(std::unique_ptr<CExprRow>& row, int role, CComputation* computation, char* text, uint32_t& position,
                  uint32_t end, CConversionContext& context, int stop) {
    // The row is replaced before parsing starts, so it is non-null afterwards even if the parse
    // fails. Callers rely on this when they use the row without a test.
    row = std::make_unique<CExprRow>(role);
    return row->ParseAnswerText(computation, text, position, end, context, stop);
}

// The run of name characters at the position, which moves past it.
std::string TakeAnswerName(const char* text, uint32_t& position, uint32_t end, const CConversionContext& context) {
    // If no name character stands here the result is empty and the position stays where it was.
    uint32_t length = 0;
    while (position + length < end && context.Reader().Answer->ContinuesName(text[position + length]))
        ++length;
    std::string name(text + position, length);
    ApplySkip(position, end, length);
    return name;
}

// Gives a borrowed pointer, or null when the row is missing or its first child is something other
// than an application.
CExprApply* FirstApplication(const CExprRow* row) {
    CExprNode* first = row ? row->Child(1) : nullptr;
    return first && first->GetKind() == EXPR_APPLY ? static_cast<CExprApply*>(first) : nullptr;
}

} // namespace

// The steps depend on each other: a transform's operand is read first, then the name is resolved,
// then its marks are taken off, and only then is the call read, because the final code and
// argument style decide how its text is split.
int CExprApply::ParseEngineText(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                                CConversionContext& context, int code, const CAnswerReader& answer) {
    // A position equal to the end is accepted, since a function may be known by its code with no
    // text after it.
    if (!text || position > end)
        return APPLY_PARSE_FAILED;
    m_functionCode = code;
    m_argumentStyle = ArgumentStyleOfCode(code, context);
    int status = 0;
    const bool bracket = answer.Choices().bracketSyntax;
    if (!bracket && IsTransformCode(code)) {
        // The transformed expression; the variables after it are the transform's own pair.
        context.Nested().TransformCode = code;
        if (ApplyTextAt(text, position, end) == '(')
            ApplySkip(position, end, 1);
        // For (f(t),t,s) the row takes f(t), and the loop below passes over ,t,s to the closing
        // parenthesis.
        status = ParseApplyRow(m_arguments, ROW_ARGS, computation, text, position, end, context, APPLY_PARSE_ELEMENT);
        while (position < end && text[position] != ')')
            ++position;
        ApplySkip(position, end, 1);
        // Reset before the status is examined, so a failed parse does not leave later functions
        // looking as if they were inside a transform.
        context.Nested().TransformCode = 0;
        if (status != 0)
            return status;
    }
    // Inside a transform a one-letter function takes its argument from the transform's notation.
    bool discardArguments = context.Nested().TransformCode != 0 && code < 8000 && !bracket;

    if (bracket && (code == CODE_USER_FROM_ENGINE || code == CODE_BRACKET_NAME)) {
        // A name of one character is a letter; the bracket syntax's own names skip the character after them.
        const std::string name = TakeAnswerName(text, position, end, context);
        if (code == CODE_BRACKET_NAME)
            ApplySkip(position, end, 1);
        if (name.size() == 1)
            m_functionCode = static_cast<unsigned char>(name[0]);
        else
            SetEngineName(name.c_str());
    } else if (code == CODE_TRANSLATED_NAME) {
        ReadTableName(TakeAnswerName(text, position, end, context), context, bracket);
    } else if (code == CODE_USER_CALLED || code == CODE_USER_FROM_ENGINE) {
        // The name is kept as the engine name even when a look-up then finds a code for it. The
        // second look-up runs only if the first finds nothing.
        const std::string name = TakeAnswerName(text, position, end, context);
        const int length = static_cast<int>(name.size());
        SetEngineName(name.c_str());
        unsigned found = LookUpEngineId(context.Session(), true, name.data(), length);
        if (found == 0)
            found = LookUpEngineId(context.Session(), false, name.data(), length);
        if (found != 0) {
            m_functionCode = static_cast<int>(found);
        } else if (EndsWithSuffix(name, "QLF") || EndsWithSuffix(name, "QVF")) {
            // Undoes the suffix put on when the name was written: fooQLF becomes the operator name
            // foo, fooQVF the function name foo.
            m_functionCode = EndsWithSuffix(name, "QLF") ? CODE_OPERATOR_NAME : CODE_FUNCTION_NAME;
            SetEngineName(name.substr(0, name.size() - 3).c_str());
            if (context.GetOperationId() == OPERATION_CHOSEN_VARIABLE)
                discardArguments = true;
        }
        // A name read from a call takes its arguments in parentheses, whatever it turned out to name.
        m_argumentStyle =
            m_functionCode == CODE_USER_FROM_ENGINE ? ARGUMENTS_ENCLOSED : ArgumentStyleOfCode(m_functionCode, context);
    } else if (!m_engineName) {
        // Reached only when no name has been set yet, so an engine name given earlier is not
        // overwritten.
        char name[ENGINE_NAME_SIZE];
        if (LookUpEngineName(context.Session(), true, static_cast<unsigned>(code), name, sizeof name) > 0)
            SetEngineName(name);
    }

    // Names the engine-side library marked: an implicit argument, an unknown of a differential equation, a
    // recurrence's function.
    bool recurrence = false;
    // Looked up before the marks are removed, because ReadMarkedName may shorten or drop the
    // engine name that serves as the key.
    int definitionKind = 0;
    if (bracket && m_engineName && context.Options().Session)
        definitionKind = context.Options().Session->FindDefinition(
            m_engineName.get(), static_cast<int>(std::strlen(m_engineName.get())), context.Options().DocumentId);
    if (m_engineName)
        ReadMarkedName(context, bracket, discardArguments, recurrence);
    // Here only the name is wanted; any argument list stays unread at the position.
    if (context.GetOperationId() == OPERATION_ODE_SOLVE)
        return 0;
    if (bracket)
        return ParseBracketCall(computation, text, position, end, context, definitionKind, discardArguments);
    status = ParseEngineCall(computation, text, position, end, context, answer, discardArguments);
    if (status == 0 && recurrence && !m_subscript && m_arguments) {
        // The recurrence's a(n) is the editor's a_n.
        m_arguments->SetKind(ROW_SUB);
        // The move leaves the argument row null, and a subscript without arguments is the state in
        // which WriteQualifiedName adds the REC mark again.
        m_subscript = std::move(m_arguments);
    }
    return status;
}

// Requires an engine name. For yODE the function becomes the letter y and the name is dropped;
// yDIM does the same and also has its arguments discarded. Without one of the three marks only the
// recurrence flag is set, to false.
void CExprApply::ReadMarkedName(CConversionContext& context, bool bracket, bool& discardArguments, bool& recurrence) {
    // Copied, since the member is replaced or released below.
    const std::string name = m_engineName.get();
    const bool dimension = EndsWithSuffix(name, "DIM");
    recurrence = EndsWithSuffix(name, "REC");
    if (dimension || recurrence || EndsWithSuffix(name, "ODE")) {
        const std::string stem = name.substr(0, name.size() - 3);
        discardArguments = discardArguments || dimension;
        uint16_t letter = 0;
        std::unique_ptr<char[]> order;
        // The length test keeps a plain v apart from a coded letter: the stem of vODE is v itself
        // and is handled by the next branch.
        if (stem.size() > 1 && stem[0] == 'v' &&
            CExprRow::DecodeEngineVariable(stem.c_str(), 0, static_cast<int>(stem.size()), letter, order)) {
            // A coded letter, with its derivative order after a 'p' (in brackets added to the one it has).
            if (order && bracket && m_order)
                AddToOrder(std::atoi(order.get()), context);
            else if (order)
                SetOrder(order.get());
            m_functionCode = letter;
            m_engineName.reset();
        } else if (bracket || (m_functionCode != CODE_FUNCTION_NAME && m_functionCode != CODE_OPERATOR_NAME)) {
            // The first character of the stem becomes the code. When a value is being defined the
            // whole stem is kept as engine name too.
            m_functionCode = static_cast<unsigned char>(stem[0]);
            if (context.GetOperationId() == OPERATION_DEFINE_VALUE)
                SetEngineName(stem.c_str());
            else
                m_engineName.reset();
        } else {
            // In the parenthesis syntax an operator or function name keeps its code and loses only
            // the mark: fooRECQLF arrives here as fooREC and ends as foo.
            SetEngineName(stem.c_str());
        }
        m_argumentStyle = ARGUMENTS_ENCLOSED;
    }
}

// Turns a name from the session's table back into the user's own. No session, a failed look-up and
// an empty key all end in the same fallback, so the key has at least one character after it.
void CExprApply::ReadTableName(const std::string& name, CConversionContext& context, bool bracket) {
    CByteBuffer key;
    if (!context.Options().Session ||
        !context.Options().Session->LookUpFunctionName(name, key,
                                                       static_cast<uint16_t>(context.Options().DocumentId)) ||
        key.GetLength() == 0) {
        // A name the table no longer holds is the engine's own.
        m_functionCode = CODE_USER_FROM_ENGINE;
        SetEngineName(name.c_str());
        m_argumentStyle = ARGUMENTS_ENCLOSED;
        return;
    }
    // The function comes back under the user's name: a letter, or the key the editor wrote it with.
    const std::string editor(reinterpret_cast<const char*>(key.GetData()), key.GetLength());
    // In the bracket syntax even a one-character key is stored as an editor name instead of
    // becoming the code.
    if (editor.size() == 1 && !bracket) {
        m_functionCode = static_cast<unsigned char>(editor[0]);
    } else {
        SetEditorName(editor.c_str());
        // Code 0 leaves the editor name alone to identify the function.
        if (editor[0] == '\\')
            m_functionCode = 0;
    }
    m_argumentStyle = ARGUMENTS_ENCLOSED;
}

// Reads what follows the name in the parenthesis syntax: an optional index, then the arguments,
// then an exponent. A name with no parenthesis after it is a valid result with status 0.
int CExprApply::ParseEngineCall(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                                CConversionContext& context, const CAnswerReader& answer, bool discardArguments) {
    const bool indexedCalls = answer.Choices().bracketedIndexCalls;
    // Taken from the member, since resolving the name may have changed the code the parse began
    // with.
    const int code = m_functionCode;
    int status = 0;
    if (code == APPLY_CODE_D && ApplyTextAt(text, position, end) == '(')
        return ParseComposition(computation, text, position, end, context);
    // The search starts at the beginning of the text because the @ sign stands before the comma,
    // in the part already read.
    if (ApplyTextAt(text, position, end) == ',' && std::memchr(text, '@', end) != nullptr)
        return ParseRepeatedComposition(computation, text, position, end, context);
    if (indexedCalls) {
        // An index is written "([" index "])"; a run of ")" followed by "(" closes a head that is called.
        if (end - position >= 3 && text[position] == '(' && text[position + 1] == '[') {
            // For ([i])(x) this passes the two opening characters, the row reads i, and the second
            // skip passes the two closing ones, leaving (x).
            ApplySkip(position, end, 2);
            status =
                ParseApplyRow(m_subscript, ROW_SUB, computation, text, position, end, context, APPLY_PARSE_ENCLOSED);
            ApplySkip(position, end, 2);
        }
        uint32_t run = position;
        while (run < end && text[run] == ')')
            ++run;
        if (run > position) {
            // Without a call after them the parentheses belong to an enclosing expression, so the
            // position is left in front of the run.
            if (ApplyTextAt(text, run, end) != '(')
                return status;
            // Steps back to the last parenthesis of the run, which the common test below then
            // passes. With parentheses at 5 and 6 and the opening one at 7, the position goes to 6
            // here and to 7 there.
            position = run - 1;
        }
    } else if (status == 0 && end - position >= 2 && text[position] == '[') {
        ApplySkip(position, end, 1);
        status = ParseApplyRow(m_subscript, ROW_SUB, computation, text, position, end, context, APPLY_PARSE_ENCLOSED);
        ApplySkip(position, end, 1);
        // For statistics codes the bracketed row is a parameter, not an index, so it moves to the
        // extra row, and a second closing bracket is accepted.
        if (IsStatisticsCode(code)) {
            if (ApplyTextAt(text, position, end) == ']')
                ApplySkip(position, end, 1);
            m_extra = std::move(m_subscript);
        }
    }
    if (status != 0 || position >= end)
        return status;
    if (text[position] == ')' && ApplyTextAt(text, position + 1, end) == '(')
        ApplySkip(position, end, 1);
    if (text[position] != '(')
        return status;
    // These take two operands, so the opening parenthesis is consumed here and the pair is split
    // at the comma.
    if (code == CODE_ARGUMENT_PAIR || IsBesselCode(code)) {
        ApplySkip(position, end, 1);
        return ParseRowPair(computation, text, position, end, context);
    }
    // The parenthesis is not skipped: the group is read as one operand, and the fence it leaves
    // around the arguments is unwrapped below.
    status = ParseApplyRow(m_arguments, m_argumentStyle == ARGUMENTS_MAY_FOLLOW ? ROW_APPLY_AUX44 : ROW_ARGS,
                           computation, text, position, end, context, APPLY_PARSE_OPERAND);
    // Dropped only after parsing, because the position still has to move past the text.
    if (discardArguments)
        m_arguments.reset();
    if (m_arguments)
        CExprFence::UnwrapPlainFence(*m_arguments, computation);
    if (status != 0)
        return status;
    return ParseExponent(computation, text, position, end, context);
}

// Expects the opening bracket to be consumed already. A Bessel function's first row is its order
// and goes to the subscript, so (0,x) gives subscript 0 and argument x; for an argument pair the
// rows go to the arguments and the extra row.
int CExprApply::ParseRowPair(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                             CConversionContext& context) {
    const bool bessel = IsBesselCode(m_functionCode);
    int status = ParseApplyRow(bessel ? m_subscript : m_arguments, bessel ? ROW_SUB : ROW_ARGS, computation, text,
                               position, end, context, APPLY_PARSE_ELEMENT);
    // Passes the comma, as the later skip passes the closing bracket. Both happen even on failure,
    // but the second row is then not parsed.
    ApplySkip(position, end, 1);
    if (status == 0)
        status = ParseApplyRow(bessel ? m_arguments : m_extra, ROW_ARGS, computation, text, position, end, context,
                               APPLY_PARSE_ENCLOSED);
    ApplySkip(position, end, 1);
    return status;
}

// At least one character must follow the caret; otherwise it is left unread and the status is 0.
int CExprApply::ParseExponent(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                              CConversionContext& context) {
    if (end - position < 2 || text[position] != '^')
        return 0;
    ApplySkip(position, end, 1);
    return ParseApplyRow(m_superscript, ROW_SUPER, computation, text, position, end, context, APPLY_PARSE_OPERAND);
}

// The bracket counterpart of ParseEngineCall. With no bracket at the position the application is a
// bare name and nothing is consumed.
int CExprApply::ParseBracketCall(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                                 CConversionContext& context, int definitionKind, bool discardArguments) {
    if (ApplyTextAt(text, position, end) == ',' && std::memchr(text, '@', end) != nullptr)
        return ParseRepeatedComposition(computation, text, position, end, context);
    if (ApplyTextAt(text, position, end) != '[')
        return 0;
    // The call's brackets are taken here; the rows between them end at a comma or at the closing bracket.
    ApplySkip(position, end, 1);
    const int code = m_functionCode;
    int status = 0;
    if (code == CODE_ARGUMENT_PAIR || IsBesselCode(code))
        return ParseRowPair(computation, text, position, end, context);
    // A name defined with an index has that index in its brackets: a[3] is read as a with
    // subscript 3, and no arguments or exponent are looked for.
    if (definitionKind == DEFINITION_KIND_INDEXED) {
        status = ParseApplyRow(m_subscript, ROW_SUB, computation, text, position, end, context, APPLY_PARSE_ENCLOSED);
        ApplySkip(position, end, 1);
        return status;
    }
    status = ParseApplyRow(m_arguments, m_argumentStyle == ARGUMENTS_MAY_FOLLOW ? ROW_APPLY_AUX44 : ROW_ARGS,
                           computation, text, position, end, context, APPLY_PARSE_ENCLOSED);
    ApplySkip(position, end, 1);
    if (discardArguments)
        m_arguments.reset();
    if (m_arguments) {
        CExprFence::UnwrapPlainFence(*m_arguments, computation);
        // D around an application raises that application's own order by one; if the first child
        // is anything else, nothing changes.
        if (code == APPLY_CODE_D)
            if (CExprApply* function = FirstApplication(m_arguments.get()))
                function->AddToOrder(1, context);
    }
    if (status != 0)
        return status;
    return ParseExponent(computation, text, position, end, context);
}

// In D(D(f))(x) the position starts after the first D. The loop counts the second one, giving 2,
// and stops at f; ParseDerivativePoint then passes the two closing parentheses and reads (x).
int CExprApply::ParseComposition(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                                 CConversionContext& context) {
    // D(f)(x) in both syntaxes; MuPAD nests D(D(f))(x) for the second derivative.
    int count = 1;
    if (ApplyTextAt(text, position, end) == '(')
        ApplySkip(position, end, 1);
    while (ApplyTextAt(text, position, end) == 'D' && ApplyTextAt(text, position + 1, end) == '(') {
        ++count;
        ApplySkip(position, end, 2);
    }
    int status = 0;
    // An index list such as ([1])(f) says which argument to differentiate by. It is kept as the
    // subscript, and the two skipped characters are its closing bracket and parenthesis.
    if (ApplyTextAt(text, position, end) == '[') {
        ApplySkip(position, end, 1);
        status = ParseApplyRow(m_subscript, ROW_SUB, computation, text, position, end, context, APPLY_PARSE_ENCLOSED);
        ApplySkip(position, end, 2);
    }
    if (status == 0)
        status = ParseApplyRow(m_arguments, ROW_ARGS, computation, text, position, end, context, APPLY_PARSE_OPERAND);
    if (status != 0)
        return status;
    CExprFence::UnwrapPlainFence(*m_arguments, computation);
    // With an index the function stays a plain argument: no order is added to it and the point is
    // not read here.
    if (m_subscript)
        return status;
    return ParseDerivativePoint(computation, text, position, end, context, count);
}

int CExprApply::ParseRepeatedComposition(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                                         CConversionContext& context) {
    // The repeated composition "@@"(F,n)(g)(x): the parser has read F, the count follows; for the
    // differential operator the count is the derivative's order.
    ApplySkip(position, end, 1);
    // This reads the count. For (D,2)(f)(x) the parse starts after the comma, the row holds 2, and
    // the text left is )(f)(x).
    int status = ParseApplyRow(m_extra, ROW_ARGS, computation, text, position, end, context, APPLY_PARSE_ENCLOSED);
    if (status != 0)
        return status;
    const CExprNode* first = m_extra->ChildCount() >= 1 ? m_extra->Child(1) : nullptr;
    int count = 0;
    // A literal integer is moved into the counter and its row released. A symbolic count such as n
    // stays in the extra row, with the local count at 0.
    if (first && first->GetKind() == EXPR_NUMBER && static_cast<const CExprNumber*>(first)->IsInteger()) {
        count = std::atoi(static_cast<const CExprNumber*>(first)->GetText());
        m_derivativeCount = count;
        m_extra.reset();
    }
    while (ApplyTextAt(text, position, end) == ')')
        ApplySkip(position, end, 1);
    const bool differential = m_functionCode == APPLY_CODE_D;
    // For D the parenthesis is passed so that the bare f is read and its closing one is left to
    // ParseDerivativePoint. For another function the whole (g) is read as a fenced operand and
    // unwrapped.
    if (differential && ApplyTextAt(text, position, end) == '(')
        ApplySkip(position, end, 1);
    status = ParseApplyRow(m_arguments, ROW_ARGS, computation, text, position, end, context, APPLY_PARSE_OPERAND);
    if (status != 0)
        return status;
    CExprFence::UnwrapPlainFence(*m_arguments, computation);
    // Without a positive integer order there is nothing to add to the inner function, so the text
    // after it is left unread.
    if (!differential || count <= 0)
        return status;
    return ParseDerivativePoint(computation, text, position, end, context, count);
}

// Both callers have just filled the argument row, which must not be null here. The result is
// nested: this application keeps the count, while the function inside it receives the order and
// the point.
int CExprApply::ParseDerivativePoint(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                                     CConversionContext& context, int count) {
    int status = 0;
    // The function differentiated: a letter becomes the application it names.
    if (m_arguments->ChildCount() >= 1 && m_arguments->Child(1)->GetKind() == EXPR_SYMBOL) {
        // A symbol has no place for an order or arguments, so f is replaced by an application with
        // the same letter as its code.
        const uint16_t letter = static_cast<CExprSymbol*>(m_arguments->Child(1))->GetCode();
        std::unique_ptr<CExprNode> function = std::make_unique<CExprApply>(computation);
        static_cast<CExprApply&>(*function).m_functionCode = letter;
        m_arguments->ReplaceChild(function, 1);
    }
    CExprApply* function = FirstApplication(m_arguments.get());
    // An operand that is not a function can carry no order; this ends with status 0 and the
    // following text unread.
    if (!function)
        return status;
    m_derivativeCount = count;
    function->AddToOrder(count, context);
    // The closing parentheses of the D calls, then the point the derivative is taken at.
    for (int i = 0; i < count && ApplyTextAt(text, position, end) == ')'; ++i)
        ApplySkip(position, end, 1);
    if (ApplyTextAt(text, position, end) == '(') {
        // The point goes into the inner function's arguments, so D(f)(x) becomes D of f, where f
        // has order 1 and argument x.
        status = ParseApplyRow(function->m_arguments, ROW_ARGS, computation, text, position, end, context,
                               APPLY_PARSE_OPERAND);
        CExprFence::UnwrapPlainFence(*function->m_arguments, computation);
    }
    return status;
}

// Continues from a head that is already parsed, and owns it. A factorial keeps the head as its
// argument; a scripted symbol is only written out as names, and the node is released on return, as
// is any other head.
int CExprApply::ParseCallTail(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                              std::unique_ptr<CExprNode> head, CConversionContext& context) {
    if (ApplyTextAt(text, position, end) == '!') {
        m_functionCode = CODE_FACTORIAL;
        m_arguments = std::make_unique<CExprRow>(ROW_ARGS);
        m_arguments->InsertChild(std::move(head), 1, computation);
        ApplySkip(position, end, 1);
        return 0;
    }
    if (!head || head->GetKind() != EXPR_SCRIPTED_SYMBOL)
        return 0;
    // The head's markup names it in the answer, its Maple form in later commands.
    CByteBuffer editorForm;
    head->Write(editorForm, context, CExprWriter::Editor());
    // The setters take C strings, so the terminating zero has to be added by hand.
    editorForm.AppendByte(0);
    SetEditorName(reinterpret_cast<const char*>(editorForm.GetData()));
    CByteBuffer engineForm;
    head->Write(engineForm, context, CExprWriter::Maple());
    engineForm.AppendByte(0);
    SetEngineName(reinterpret_cast<const char*>(engineForm.GetData()));
    if (ApplyTextAt(text, position, end) == ')' && ApplyTextAt(text, position + 1, end) == '(')
        ApplySkip(position, end, 1);
    // Without an argument list the two names are already set, and the application is complete.
    if (ApplyTextAt(text, position, end) != '(')
        return 0;
    const int status =
        ParseApplyRow(m_arguments, ROW_ARGS, computation, text, position, end, context, APPLY_PARSE_OPERAND);
    // Has to come before the next test, which may release the row.
    if (m_functionCode == CODE_MATRIX_OF)
        m_arguments->SetDefinitionFlag(true);
    // The arguments were still parsed, so the position is past them even though the row is
    // dropped.
    if (context.GetOperationId() == OPERATION_CHOSEN_VARIABLE)
        m_arguments.reset();
    else
        CExprFence::UnwrapPlainFence(*m_arguments, computation);
    return status;
}
