/*
 * Holds a row of math between two delimiters, reads it from editor items or engine answer text,
 * and writes it back for the editor, Mathematica or an engine. Reading fills m_content, the two
 * side glyphs and m_keep, which marks delimiters that must not be unwrapped as mere grouping. The
 * writing methods choose an opening and a closing from those sides and the current operation, and
 * both computing forms pass them through WriteDelimited, which refuses a pair that does not match.
 * The two sides are stored separately because input may open with one kind and close with another.
 * The display node at the end only signals that it was met.
 */
#include "compute/expr/expr_fence.h"

#include "compute/expr/char_classes.h"
#include "compute/expr/conversion_context.h"
#include "compute/expr/editor_items.h"
#include "compute/expr/engine_text_writer.h"
#include "compute/expr/expr_list.h"
#include "compute/expr/expr_matrix.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_writer.h"
#include "compute/expr/operation_ids.h"
#include "compute/expr/row_stops.h"
#include "document/math/fence.h"
#include "document/math/matrix.h"
#include "document/objects/doc_object.h"
#include "document/objects/object_list.h"
#include "foundation/byte_buffer.h"
#include "foundation/delimiter_glyphs.h"
#include "foundation/keyword_ids.h"
#include "foundation/string_ids.h"
#include "foundation/tex_char_output.h"

namespace {

// Engine functions under which the parsers meet a fence.
enum : unsigned { FUNCTION_ABS = 8060, FUNCTION_FLOOR = 8076, FUNCTION_CEILING = 8077 };

// Unicode characters as they occur in the editor's list. They are compared with ItemChar's result
// and then translated to GLYPH_ codes, which is what the sides store.
enum : uint16_t {
    CHAR_LEFT_FLOOR = 0x230A,
    CHAR_RIGHT_FLOOR = 0x230B,
    CHAR_LEFT_CEILING = 0x2308,
    CHAR_RIGHT_CEILING = 0x2309
};

// Operations that write a fence's brackets as a function's parentheses, and the operation that shows no grouping
// parentheses in its answers.
enum : int {
    OPERATION_FENCE_BRACKETS_A = 20128,
    OPERATION_FENCE_BRACKETS_B = 20130,
    OPERATION_FENCES_SHOWN = 20107,
    // Under this operation WriteMathematica leaves out grouping parentheses around any contents,
    // not just around a single table.
    OPERATION_SINGLE_TABLE_BARE = 20157,
};

bool IsBarGlyph(unsigned code) {
    return code == GLYPH_VERTICAL_BAR || code == GLYPH_DOUBLE_BAR;
}

bool IsFenceSetOperation(int operation) {
    return IsOperationIn(operation, OPERATION_STATISTICS_FIRST, OPERATION_STATISTICS_LAST);
}

bool IsFenceSolveOperation(int operation) {
    return IsOperationIn(operation, OPERATION_INTERVAL_FIRST, OPERATION_INTERVAL_LAST);
}

// Positions count from 1, and one outside the list gives null: in a list of three items, 0 and 4
// both do. The readers rely on this when contents run to the end of the list.
CDocObject* FenceItemAt(CObjectList& list, int i) {
    return i >= 1 && i <= list.GetChildCount() ? list.GetChild(i) : nullptr;
}

// The partner of an opening bracket character written for an engine.
char EngineClosingOf(char opening) {
    return opening == '[' ? ']' : opening == '{' ? '}' : ')';
}

} // namespace

CExprFence::CExprFence() : CExprNode(EXPR_FENCE), m_left(GLYPH_LEFT_PAREN), m_right(GLYPH_RIGHT_PAREN) {}

// Starts from the default parentheses. If the list yields no element, or one that is not a cell or
// list row, the fence stays without contents and the element is destroyed here.
CExprFence::CExprFence(CComputation*, CExprList& list) : CExprFence() {
    if (!list.IsParenthesized()) {
        m_left = GLYPH_LEFT_BRACKET;
        m_right = GLYPH_RIGHT_BRACKET;
    }
    // The list hands over its element's cell row, or its row of elements.
    std::unique_ptr<CExprNode> element = list.TakeSingleElement();
    // The kind test is what makes the cast to CExprRow valid. The fence takes ownership through
    // release, and the row is then given the role that a fence's contents have.
    if (element && (element->GetKind() == ROW_CELL || element->GetKind() == ROW_LIST)) {
        m_content.reset(static_cast<CExprRow*>(element.release()));
        m_content->SetKind(ROW_FENCED);
    }
}

// The contents are cloned, so the copy and its source never share a row.
CExprFence::CExprFence(const CExprFence& source, CComputation* computation)
    : CExprNode(source, computation), m_left(source.m_left), m_right(source.m_right),
      m_absDerivative(source.m_absDerivative), m_explicitParens(source.m_explicitParens), m_keep(source.m_keep) {
    if (source.m_content)
        m_content.reset(static_cast<CExprRow*>(source.m_content->Clone(computation)));
}

CExprFence::~CExprFence() = default;

CExprNode* CExprFence::Clone(CComputation* computation) const {
    return new CExprFence(*this, computation);
}

// A single bar on one side and a double bar on the other also count as bars.
bool CExprFence::IsBars() const {
    return IsBarGlyph(m_left) && IsBarGlyph(m_right);
}

bool CExprFence::IsParentheses() const {
    return m_left == GLYPH_LEFT_PAREN && m_right == GLYPH_RIGHT_PAREN;
}

bool CExprFence::IsBraces() const {
    return m_left == GLYPH_LEFT_BRACE && m_right == GLYPH_RIGHT_BRACE;
}

// Accepts three shapes: an invisible left side with a bar or a square bracket on the right, and a
// full pair of square brackets.
bool CExprFence::IsMatrixBracket() const {
    return (m_left == GLYPH_NONE && (m_right == GLYPH_VERTICAL_BAR || m_right == GLYPH_RIGHT_BRACKET)) ||
           (m_left == GLYPH_LEFT_BRACKET && m_right == GLYPH_RIGHT_BRACKET);
}

// Both sides must match. A floor opening closed by another delimiter is not a floor, although
// m_keep may still be set for it.
bool CExprFence::IsFloor() const {
    return m_left == GLYPH_LEFT_FLOOR && m_right == GLYPH_RIGHT_FLOOR;
}

bool CExprFence::IsCeiling() const {
    return m_left == GLYPH_LEFT_CEILING && m_right == GLYPH_RIGHT_CEILING;
}

void CExprFence::SetContent(std::unique_ptr<CExprRow> content) {
    m_content = std::move(content);
}

std::unique_ptr<CExprRow> CExprFence::TakeContent() {
    return std::move(m_content);
}

// A fence with m_keep set is never returned, so UnwrapPlainFence cannot turn an absolute value
// into its bare contents.
CExprFence* CExprFence::PlainSingleFence(const CExprRow& row) {
    CExprNode* only = row.ChildCount() == 1 ? row.Child(1) : nullptr;
    if (!only || only->GetKind() != EXPR_FENCE)
        return nullptr;
    auto* fence = static_cast<CExprFence*>(only);
    return fence->m_keep ? nullptr : fence;
}

void CExprFence::UnwrapPlainFence(CExprRow& row, CComputation* computation) {
    CExprFence* fence = PlainSingleFence(row);
    if (!fence || !fence->m_content)
        return;
    // The contents must leave the fence before the fence leaves the row, since removing it hands
    // it to nobody and the fence pointer must not be used afterwards.
    std::unique_ptr<CExprRow> content = fence->TakeContent();
    row.RemoveChild(1);
    unsigned at = 1;
    // Children move one at a time from the front of the contents to rising positions in the row,
    // which keeps their order: a, +, b land at 1, 2, 3.
    while (!content->IsEmpty()) {
        std::unique_ptr<CExprNode> child;
        content->RemoveChild(1, &child);
        row.InsertChild(std::move(child), at++, computation);
    }
}

CExprNode* CExprFence::SingleTable() const {
    CExprNode* only = m_content && m_content->ChildCount() == 1 ? m_content->Child(1) : nullptr;
    return only && (only->GetKind() == EXPR_MATRIX || only->GetKind() == EXPR_LIST) ? only : nullptr;
}

bool CExprFence::IsSingleTable() const {
    return SingleTable() != nullptr;
}

// A top-level operator or a function application rules this out even when the first child is a
// number, so 2+x in parentheses answers false.
bool CExprFence::StartsWithNumber() const {
    if (!m_content || !m_content->HasNoTopLevelOperator() || !m_content->HasNoFunctionApplication())
        return false;
    const CExprNode* first = m_content->Child(1);
    return first && first->StartsWithNumber();
}

bool CExprFence::IsMatrixValued() const {
    return m_content && m_content->IsMatrixValued();
}

bool CExprFence::IsNumberLike() const {
    return m_content && m_content->IsNumberLike();
}

bool CExprFence::IsVector() const {
    return m_content && m_content->IsVector();
}

CExprNode* CExprFence::Child(unsigned i) const {
    return i == 1 ? m_content.get() : nullptr;
}

void CExprFence::ForEachA(const CExprNode& variable) {
    if (m_content)
        m_content->ForEachA(variable);
}

bool CExprFence::ForEachB(bool flag) {
    return m_content && m_content->ForEachB(flag);
}

// The two delimiters count as one leaf each, so a fence without contents counts 2.
unsigned CExprFence::CountLeaves() const {
    return 2 + (m_content ? m_content->CountLeaves() : 0);
}

// Dispatches on the item at the position: a fence object, a matrix object, or otherwise a plain
// character that opens the fence. Past the end of the list it steps on and answers 1, leaving the
// node unchanged, while the three readers answer 0.
int CExprFence::ReadEditorList(CComputation* computation, CObjectList& list, int& position, CConversionContext& context,
                               int) {
    CDocObject* item = FenceItemAt(list, position);
    if (!item) {
        ++position;
        return 1;
    }
    if (item->GetKind() == FENCE)
        return ReadFenceItem(computation, list, position, context);
    if (item->GetKind() == MATRIX)
        return ReadMatrixItem(computation, list, position, context);
    return ReadDelimited(computation, list, position, context);
}

int CExprFence::ReadFenceItem(CComputation* computation, CObjectList& list, int& position,
                              CConversionContext& context) {
    auto& item = static_cast<CFence&>(*list.GetChild(position));
    m_content = std::make_unique<CExprRow>(ROW_FENCED);
    // The body is a list of its own, so it gets its own position starting at 1, and the outer
    // position moves by just one item, however long the body is.
    if (CObjectList* body = item.GetBodyList()) {
        int inner = 1;
        m_content->ReadEditorList(computation, *body, inner, context, READ_STOP_LIST_END);
    }
    m_left = item.GetDelimiter(1);
    m_right = item.GetDelimiter(2);
    // Decided from the left side alone for floor and ceiling, but bars need both sides.
    m_keep = m_left == GLYPH_LEFT_FLOOR || m_left == GLYPH_LEFT_CEILING || IsBars();
    if (SingleTable() || (m_content->ChildCount() > 0 && m_content->Child(1)->GetKind() == EXPR_LIST)) {
        if (m_right == GLYPH_NONE) {
            // A brace opening cases around one table: the table is the piecewise function; the fence keeps it.
            if (m_left == GLYPH_LEFT_BRACE && m_content->ChildCount() == 1) {
                // Only a matrix node can be marked piecewise. A list node between the same
                // delimiters passes through here with just the reader flag cleared.
                if (m_content->Child(1)->GetKind() == EXPR_MATRIX)
                    static_cast<CExprMatrix*>(m_content->Child(1))->SetPiecewise(true);
                context.Reader().BareFunctionName = false;
            }
        } else {
            // Tells the reader state how the table was closed: 1 for a square bracket, 2 for a
            // parenthesis, 0 for any other visible side.
            context.Reader().MatrixBracket = m_right == GLYPH_RIGHT_BRACKET ? 1 : m_right == GLYPH_RIGHT_PAREN ? 2 : 0;
        }
    }
    ++position;
    return 0;
}

int CExprFence::ReadMatrixItem(CComputation* computation, CObjectList& list, int& position,
                               CConversionContext& context) {
    const auto* item = dynamic_cast<const CMatrix*>(list.GetChild(position));
    m_content = std::make_unique<CExprRow>(ROW_FENCED);
    auto matrix = std::make_unique<CExprMatrix>();
    // The matrix reader receives the position by reference, and nothing here moves it afterwards,
    // unlike in the other two readers.
    matrix->ReadEditorList(computation, list, position, context, READ_STOP_LIST_END);
    if (context.IsFailed())
        return 0;
    // Keeps a plain pointer because ownership moves into the row on the next step, while the
    // piecewise mark is set only after that.
    CExprMatrix* read = matrix.get();
    m_content->InsertChild(std::move(matrix), 1, computation);
    // Other delimiter kinds leave the constructor's parentheses in place. Bars are kept because
    // around a matrix they mean its determinant.
    if (item && item->GetDelimiterKind() == CExprMatrix::DELIMITERS_BARS) {
        m_left = m_right = GLYPH_VERTICAL_BAR;
        m_keep = true;
    } else if (item && item->GetDelimiterKind() == CExprMatrix::DELIMITERS_CASES) {
        m_left = GLYPH_LEFT_BRACE;
        m_right = GLYPH_NONE;
        read->SetPiecewise(true);
        context.Reader().BareFunctionName = false;
    }
    return 0;
}

int CExprFence::ReadDelimited(CComputation* computation, CObjectList& list, int& position,
                              CConversionContext& context) {
    m_content = std::make_unique<CExprRow>(ROW_FENCED);
    // The reading stops at a closing delimiter by default. A bar looks the same at both ends and a
    // leading minus has no closing partner, so those two cases set their own stop.
    int stop = READ_STOP_CLOSING;
    switch (ItemChar(FenceItemAt(list, position))) {
    case CHAR_LEFT_FLOOR:
        m_left = GLYPH_LEFT_FLOOR;
        m_right = GLYPH_RIGHT_FLOOR;
        m_keep = true;
        break;
    case CHAR_LEFT_CEILING:
        m_left = GLYPH_LEFT_CEILING;
        m_right = GLYPH_RIGHT_CEILING;
        m_keep = true;
        break;
    case '[':
    case CHAR_BRACKET_OPEN:
        m_left = GLYPH_LEFT_BRACKET;
        m_right = GLYPH_RIGHT_BRACKET;
        break;
    case '{':
    case CHAR_BRACE_OPEN:
        m_left = GLYPH_LEFT_BRACE;
        m_right = GLYPH_RIGHT_BRACE;
        break;
    case '|':
        m_left = GLYPH_VERTICAL_BAR;
        m_right = GLYPH_VERTICAL_BAR;
        m_keep = true;
        stop = READ_STOP_BAR;
        break;
    case '-':
        // The minus sign is read as the first part of the contents.
        --position;
        stop = READ_STOP_OPERAND;
        break;
    default:
        break;
    }
    ++position;
    m_content->ReadEditorList(computation, list, position, context, stop);
    // The character that ended the reading may replace the right side assumed from the opening
    // one. An opening parenthesis closed by ] thus keeps unlike sides, as a half-open interval
    // needs, and a character not listed here leaves the assumed side.
    switch (ItemChar(FenceItemAt(list, position))) {
    case CHAR_RIGHT_FLOOR:
        m_right = GLYPH_RIGHT_FLOOR;
        break;
    case ']':
    case CHAR_BRACKET_CLOSE:
        m_right = GLYPH_RIGHT_BRACKET;
        break;
    case '}':
    case CHAR_BRACE_CLOSE:
        m_right = GLYPH_RIGHT_BRACE;
        break;
    case CHAR_RIGHT_CEILING:
        m_right = GLYPH_RIGHT_CEILING;
        break;
    default:
        break;
    }
    ++position;
    return 0;
}

int CExprFence::ParseEngineText(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                                CConversionContext& context, unsigned functionId) {
    // Reads beyond the end give a null character, so the look-ahead for two characters after abs(
    // needs no length check of its own.
    const auto at = [&](uint32_t i) { return i < end ? text[i] : '\0'; };
    // Stops at the end instead of passing it: with position 8 and end 9, advancing by 2 gives 9.
    const auto advance = [&](uint32_t count) { position = count < end - position ? position + count : end; };
    const char opening = at(position);
    if (opening == '[')
        m_left = GLYPH_LEFT_BRACKET;
    else if (opening == '{')
        m_left = GLYPH_LEFT_BRACE;
    advance(1);
    if (functionId == FUNCTION_ABS) {
        m_keep = true;
        m_left = m_right = GLYPH_VERTICAL_BAR;
        // Position is now just after the opening parenthesis. For abs(1,u) the 1 and the comma are
        // skipped, so the contents are u alone and the flag carries the rest of the meaning.
        if (at(position) == '1' && at(position + 1) == ',') {
            // abs(1, u): the derivative of the absolute value.
            m_absDerivative = true;
            advance(2);
        }
    } else if (functionId == FUNCTION_CEILING) {
        m_keep = true;
        m_left = GLYPH_LEFT_CEILING;
        m_right = GLYPH_RIGHT_CEILING;
    } else if (functionId == FUNCTION_FLOOR) {
        m_keep = true;
        m_left = GLYPH_LEFT_FLOOR;
        m_right = GLYPH_RIGHT_FLOOR;
    }
    m_content = std::make_unique<CExprRow>(ROW_FENCED);
    const int status = m_content->ParseAnswerText(computation, text, position, end, context, PARSE_STOP_ENCLOSED);
    // In the bracket syntax "]" also closes the named functions, whose sides are their own; its plain brackets and
    // braces are not kept for their own sake.
    const bool bracket = context.Reader().Answer->Choices().bracketSyntax;
    // Named functions already have both sides set above. In the bracket syntax their call ends
    // with ], which must not replace a bar, floor or ceiling side.
    const bool named = functionId == FUNCTION_ABS || functionId == FUNCTION_FLOOR || functionId == FUNCTION_CEILING;
    if (bracket && named) {
        // The sides are the function's.
    } else if (at(position) == ']') {
        m_right = GLYPH_RIGHT_BRACKET;
        // Outside the bracket syntax, square brackets and braces carry meaning of their own, so
        // the fence is protected from unwrapping.
        m_keep = !bracket;
    } else if (at(position) == '}') {
        m_right = GLYPH_RIGHT_BRACE;
        m_keep = !bracket;
    }
    // Steps over the closing character, or stays put if the text has ended.
    advance(1);
    return status;
}

void CExprFence::Write(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer) {
    writer.WriteFence(*this, out, context);
}

// Statistics operations switch this on only for a fence that opens with a square bracket. The
// right side is not looked at, so once this holds both sides can come out square.
bool CExprFence::IsBracketMode(const CConversionContext& context) const {
    const int operation = context.GetOperationId();
    return (!IsBars() && (context.Writer().FenceAsFunction || operation == OPERATION_FENCE_BRACKETS_A ||
                          operation == OPERATION_FENCE_BRACKETS_B)) ||
           (IsFenceSetOperation(operation) && m_left == GLYPH_LEFT_BRACKET);
}

// Chooses each side separately, in order of priority: a named function, then square brackets, then
// braces, then parentheses. A single table gets neither square brackets nor parentheses of its
// own, as it is written without grouping.
void CExprFence::WriteEngineForm(CByteBuffer& out, CConversionContext& context, const CEngineTextWriter& writer) {
    const int operation = context.GetOperationId();
    const bool singleTable = IsSingleTable();
    const bool bracketMode = IsBracketMode(context);
    const bool solve = IsFenceSolveOperation(operation);
    // With the piecewise mark set, the brace around a cases table is left out. Its invisible right
    // side gives an empty closing, so a written brace would have no partner and be refused.
    const bool setBraces = !context.Writer().PiecewiseMark && !IsFenceSetOperation(operation);
    const char* opening = "";
    bool function = true;
    if (IsBars())
        opening = IsMatrixValued() ? writer.Choices().determinantCall : "abs(";
    else if (IsFloor())
        opening = "floor(";
    else if (IsCeiling())
        opening = "ceil(";
    else if (m_explicitParens)
        opening = "(";
    else {
        function = false;
        // Solving operations ignore square brackets, so an interval such as [a,b) is written (a,b)
        // and passes the pairing test. Elsewhere its sides would give [ and ), which do not pair.
        if (!singleTable && (bracketMode || m_left == GLYPH_LEFT_BRACKET) && !solve)
            opening = "[";
        else if (m_left == GLYPH_LEFT_BRACE && setBraces)
            opening = "{";
        else if (!singleTable)
            opening = "(";
    }
    const char* closing = "";
    // Every function opening ends in a parenthesis, so one closing serves them all, explicit
    // parentheses included.
    if (function)
        closing = ")";
    else if (!singleTable && (bracketMode || m_right == GLYPH_RIGHT_BRACKET) && !solve)
        closing = "]";
    else if (m_right == GLYPH_RIGHT_BRACE && setBraces)
        closing = "}";
    else if (!singleTable)
        closing = ")";
    WriteDelimited(out, context, writer, opening, closing);
}

// Square brackets index and call in Mathematica, so a fence with such sides is written with
// parentheses. Only braces, bars, floor and ceiling change that.
void CExprFence::WriteMathematica(CByteBuffer& out, CConversionContext& context) {
    const int operation = context.GetOperationId();
    const bool bare = IsSingleTable() || operation == OPERATION_SINGLE_TABLE_BARE;
    const bool braces = !context.Writer().PiecewiseMark && !IsFenceSetOperation(operation);
    const char* opening = bare ? "" : "(";
    const char* closing = bare ? "" : ")";
    if (IsBars()) {
        // In solving operations a scalar absolute value of x is written as Sqrt[(x)^2], which
        // equals it for real x.
        const bool squared = !IsMatrixValued() && IsFenceSolveOperation(operation);
        opening = IsMatrixValued() ? "Det[" : squared ? "Sqrt[(" : "Abs[";
        closing = squared ? ")^2]" : "]";
    } else if (IsFloor() || IsCeiling()) {
        opening = IsFloor() ? "Floor[" : "Ceiling[";
        closing = "]";
    } else {
        // Each side is judged alone, so a brace on one side only meets a parenthesis or nothing on
        // the other, and WriteDelimited then refuses the fence.
        if (m_left == GLYPH_LEFT_BRACE && braces)
            opening = "{";
        if (m_right == GLYPH_RIGHT_BRACE && braces)
            closing = "}";
    }
    WriteDelimited(out, context, CExprWriter::Mathematica(), opening, closing);
}

void CExprFence::WriteDelimited(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer,
                                const char* opening, const char* closing) {
    // Engine text whose brackets do not pair is never sent: a fence with sides of two kinds is refused.
    const char open = opening[0] ? opening[std::char_traits<char>::length(opening) - 1] : '\0';
    // Compares the last character of the opening with the first of the closing: Sqrt[( with )^2]
    // compares ( with ) and passes, while [ with ) fails. Two empty strings pass as well. The test
    // comes before any output, so a refusal adds nothing to the buffer.
    if ((open == '\0') != (closing[0] == '\0') || (open != '\0' && EngineClosingOf(open) != closing[0])) {
        context.Fail(MSG_NOT_COMPUTABLE);
        return;
    }
    out.Append(opening);
    if (m_content)
        m_content->Write(out, context, writer);
    out.Append(closing);
}

void CExprFence::WriteSide(const CResourceCatalog* keywords, CByteBuffer& out, bool left) const {
    TexWriteChar(keywords, out, left ? KEYWORD_LEFT : KEYWORD_RIGHT);
    TexWriteDelimiter(keywords, out, left ? m_left : m_right);
}

// Although const, this changes the context, so it should be called just once for each fence
// written.
bool CExprFence::ShowsDelimiters(CConversionContext& context) const {
    // Delimiters that mean something are never dropped: a floor, ceiling or absolute value shown as its bare
    // contents would be another expression.
    if (IsBraces() || IsBars() || IsFloor() || IsCeiling() || !m_content || m_content->IsEmpty())
        return true;
    const int operation = context.GetOperationId();
    const bool bracketMode = IsBracketMode(context);
    const CExprNode* last = m_content->Child(m_content->ChildCount());
    // Grouping is shown where dropping it could change the reading: x+y keeps its parentheses and
    // a lone x loses them. Solving a differential equation turns this off, unless the test further
    // down forces it on.
    bool shown = operation != OPERATION_ODE_SOLVE &&
                 (bracketMode || m_explicitParens || (last && last->GetKind() == EXPR_SCRIPT) ||
                  !m_content->HasNoTopLevelOperator() || !m_content->HasNoFunctionApplication());
    // Explicit parentheses around one number or symbol add nothing, so (5) is shown as 5.
    if (shown && m_explicitParens && m_content->ChildCount() == 1) {
        const int kind = m_content->Child(1)->GetKind();
        if (kind == EXPR_NUMBER || kind == EXPR_SYMBOL || kind == EXPR_SCRIPTED_SYMBOL)
            shown = false;
    }
    if (operation == OPERATION_FENCES_SHOWN || context.Nested().InArguments) {
        // The request holds for one fence only. Clearing it here, before the contents are written,
        // lets fences nested inside be judged on their own.
        context.Nested().InArguments = false;
        shown = true;
    }
    return shown;
}

void CExprFence::WriteEditorForm(CByteBuffer& out, CConversionContext& context) {
    // The derivative of the absolute value of u is shown as |u|/u, so the contents are written
    // twice, with the bars in the numerator only.
    if (m_absDerivative) {
        out.Append("\\frac{");
        WriteSide(context.Keywords(), out, true);
        if (m_content)
            m_content->Write(out, context, CExprWriter::Editor());
        WriteSide(context.Keywords(), out, false);
        out.Append("}{");
        if (m_content)
            m_content->Write(out, context, CExprWriter::Editor());
        out.Append("}");
        return;
    }
    const bool shown = ShowsDelimiters(context);
    if (shown)
        WriteSide(context.Keywords(), out, true);
    if (m_content)
        m_content->Write(out, context, CExprWriter::Editor());
    if (shown)
        WriteSide(context.Keywords(), out, false);
}

CExprDisplay::CExprDisplay() : CExprNode(EXPR_DISPLAY) {}

CExprDisplay::CExprDisplay(const CExprDisplay& source, CComputation* computation) : CExprNode(source, computation) {
    if (source.m_content)
        m_content.reset(static_cast<CExprRow*>(source.m_content->Clone(computation)));
}

CExprDisplay::~CExprDisplay() = default;

CExprNode* CExprDisplay::Clone(CComputation* computation) const {
    return new CExprDisplay(*this, computation);
}

CExprNode* CExprDisplay::Child(unsigned i) const {
    return i == 1 ? m_content.get() : nullptr;
}

// Nothing is stored in the node. For a display the position stays on the item and the answer is 2.
// Any other item is passed over with 0, and a position outside the list moves on with 1.
int CExprDisplay::ReadEditorList(CComputation*, CObjectList& list, int& position, CConversionContext&, int) {
    CDocObject* item = FenceItemAt(list, position);
    if (!item) {
        ++position;
        return 1;
    }
    if (item->GetKind() == DISPLAY)
        return 2;
    ++position;
    return 0;
}

void CExprDisplay::Write(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer) {
    writer.WriteDisplay(*this, out, context);
}

unsigned CExprDisplay::CountLeaves() const {
    return 10 + (m_content ? m_content->CountLeaves() : 0);
}
