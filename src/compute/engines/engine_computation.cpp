// Building a computation: the input of each message code read into an expression tree, or the engine's answer
// parsed.
#include "compute/engines/engine_computation.h"

#include "compute/engines/computation_session.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_scripted_symbol.h"
#include "compute/expr/expr_symbol.h"
#include "compute/expr/expr_writer.h"
#include "compute/expr/row_stops.h"
#include "document/math/display.h"
#include "document/objects/doc_object.h"
#include "document/objects/doc_object_kind.h"
#include "document/objects/object_list.h"
#include "document/objects/read_codes.h"
#include "document/objects/spec_char.h"
#include "document/objects/word.h"
#include "foundation/app_services.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/keyword_catalog.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "foundation/text_scanner.h"

#include <cstdio>

namespace {

// Argument 0 of a computation message: the input is the editor's math, or engine answer text.
constexpr unsigned kInputMath = 1;
constexpr unsigned kInputAnswer = 2;
// The longest text a dialog's extra input may add, and the longest function text of the iterates.
constexpr size_t kExtraTextLimit = 31;
constexpr size_t kIteratesTextLimit = 99;
// The message type of a refusal.
constexpr int kRefusal = 1;

// A number slot as its sender wrote it: the senders of one code differ in writing it signed or unsigned.
int SlotNumber(const CCommandMessage& message, int slot, int fallback) {
    // The stored type decides which getter is asked. A slot that yields no number by it gives the
    // fallback.
    if (message.GetSlotType(slot) == CCommandMessage::SLOT_UNSIGNED) {
        unsigned value = 0;
        return message.GetUnsigned(slot, value) ? static_cast<int>(value) : fallback;
    }
    int value = 0;
    return message.GetInt(slot, value) ? value : fallback;
}

// The text of a string slot, or of the byte buffer a pointer slot points to.
bool SlotText(const CCommandMessage& message, int slot, std::string& text) {
    // When this returns false the caller's text keeps its earlier content, which several callers
    // rely on by starting from an empty string.
    if (message.GetSlotType(slot) == CCommandMessage::SLOT_POINTER) {
        const CByteBuffer* buffer = nullptr;
        if (!message.GetPointer(slot, buffer) || !buffer)
            return false;
        const auto* data = reinterpret_cast<const char*>(buffer->GetData());
        size_t length = buffer->GetLength();
        // A text buffer may carry its terminator.
        while (length > 0 && data[length - 1] == '\0')
            --length;
        text.assign(data, length);
        return true;
    }
    CCharString value;
    if (!message.GetString(slot, value))
        return false;
    text.assign(value.GetString(), static_cast<size_t>(value.GetLength()));
    return true;
}

// The math between the first pair of dollar signs (a text without a leading dollar is taken from its start, one
// without a closing dollar to its end).
std::string BetweenDollars(const std::string& text) {
    // "$x=1$" gives x=1, and "a$b" gives a. The search for the closing dollar starts behind the
    // leading one, so that one is not found again.
    const size_t begin = !text.empty() && text[0] == '$' ? 1 : 0;
    const size_t end = text.find('$', begin);
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

CObjectList* AsList(CDocObject* object) {
    return dynamic_cast<CObjectList*>(object);
}

void Append(CObjectList& list, std::unique_ptr<CDocObject> object) {
    // Positions count from 1, so the child count plus one is the place behind the last child.
    list.InsertChild(object, list.GetChildCount() + 1, nullptr);
}

void AppendChar(CObjectList& list, char16_t c) {
    Append(list, std::make_unique<CSpecChar>(c, 6, 0));
}

// Moves the children of `extra` behind those of `list`.
void Splice(CObjectList& list, CObjectList& extra) {
    // Child 1 is taken again and again because the rest move up after a removal. This keeps the
    // order and leaves extra empty.
    while (extra.GetChildCount() > 0) {
        std::unique_ptr<CDocObject> child;
        extra.DeleteChild(1, false, &child);
        if (child)
            Append(list, std::move(child));
    }
}

} // namespace

// Does the entire reading: once it returns, the object holds a tree, dialog values or the failed
// flag, and WriteCommand works from those. Slot 4 carries the operation, 0 when it is missing.
CEngineComputation::CEngineComputation(const CCommandMessage& message, CComputationSession& session)
    : m_session(session), m_target(message.GetTarget()),
      m_documentId(static_cast<uint16_t>(session.GetDocumentId(message.GetTarget()))), m_code(message.GetCode()),
      m_operation(SlotNumber(message, 4, 0)) {
    const bool bracketSyntax = (session.GetActiveEngine() & SYNTAX_MATHEMATICA) != 0;
    // A message without slot 0 counts as math input.
    if (static_cast<unsigned>(SlotNumber(message, 0, kInputMath)) == kInputAnswer) {
        ParseAnswer(message);
        return;
    }
    AssembleInput(message, bracketSyntax);
}

CEngineComputation::~CEngineComputation() = default;

int CEngineComputation::GetPackage(unsigned index) const {
    return index < m_packages.size() ? m_packages[index] : 0;
}

// Copies a display into lists the reader can take. A single line becomes one plain list with its
// cells joined; several become a MATRIXLIST with one DISPLAYED list per line.
std::unique_ptr<CObjectList> CEngineComputation::DisplayToList(CDisplay& display) {
    const int lines = display.GetLineCount();
    // A display that reports no columns is read as having one, so its cells are still visited.
    const int columns = std::max(display.GetColumns(), 1);
    auto result = std::make_unique<CObjectList>(lines == 1 ? LIST : MATRIXLIST, CDisplay::CHILD_STYLE);
    for (int line = 0; line < lines; ++line) {
        // The lines stay display lines: the reader takes a run of them as the elements of one list.
        auto content = std::make_unique<CObjectList>(lines == 1 ? LIST : DISPLAYED, CDisplay::CHILD_STYLE);
        for (int column = 1; column <= columns; ++column) {
            // Cells are numbered from 1, line after line: with 3 columns, the second cell of the
            // second line is 1 * 3 + 2 = 5.
            CObjectList* cell = AsList(display.GetCellContent(line * columns + column, false));
            for (int i = 1; cell && i <= cell->GetChildCount(); ++i) {
                // The display keeps its own objects; the list owns clones.
                if (CDocObject* child = cell->GetChild(i))
                    Append(*content, child->Clone(nullptr));
            }
        }
        if (lines == 1)
            return content;
        Append(*result, std::move(content));
    }
    return result;
}

// Returns a copy of the object in the slot, which the caller owns and may extend freely, or null
// when the slot holds no object. Splice and AppendChar can therefore work on the result without
// touching the document.
std::unique_ptr<CObjectList> CEngineComputation::TakeSelection(const CCommandMessage& message, int slot) const {
    CDocObject* object = nullptr;
    if (message.GetSlotType(slot) != CCommandMessage::SLOT_POINTER || !message.GetPointer(slot, object) || !object)
        return nullptr;
    std::unique_ptr<CObjectList> list;
    if (CObjectList* source = AsList(object)) {
        list = std::make_unique<CObjectList>(*source, nullptr);
    } else {
        // A single object is wrapped, so the callers deal with lists alone.
        list = std::make_unique<CObjectList>(LIST, object->GetMode());
        Append(*list, object->Clone(nullptr));
    }
    // Just the first child is examined. When it is a display, the result is built from its cells
    // alone; they are cloned before the temporary list goes away.
    if (list->GetChildCount() >= 1 && list->GetChild(1) && list->GetChild(1)->GetKind() == DISPLAY)
        return DisplayToList(static_cast<CDisplay&>(*list->GetChild(1)));
    return list;
}

// Reads LaTeX text as math into a new list. The result is either the complete text or null, so
// callers need no check for a half-read input.
std::unique_ptr<CObjectList> CEngineComputation::ReadText(const std::string& text) const {
    const uint16_t style = MakeMode(STYLE_TEXT, MODE_MATH);
    auto list = std::make_unique<CObjectList>(PASTELIST, style);
    CAppServices* app = m_session.GetAppServices();
    CTextScanner scanner(text.data(), static_cast<uint32_t>(text.size()), nullptr, KeywordCatalogOf(app),
                         PictureMakerOf(app));
    const uint16_t answer = list->ReadLatex(nullptr, style, scanner);
    // A reader that stops early would leave part of the text out.
    if ((answer != READ_OK && answer != READ_END_OF_TEXT) || scanner.GetPosition() < text.size())
        return nullptr;
    return list;
}

// The options shared by each reading and writing pass of this computation; WritingOptions starts
// from them and adds what writing needs.
ConversionOptions CEngineComputation::PassOptions() const {
    ConversionOptions options;
    options.Session = &m_session;
    options.Settings = m_target;
    options.UserSettings = m_session.GetSettings();
    options.Messages = m_session.GetMessageService();
    options.DocumentId = static_cast<int16_t>(m_documentId);
    return options;
}

bool CEngineComputation::WriteDialogText(CByteBuffer& out, const std::string& text, int syntax) {
    std::unique_ptr<CObjectList> list = ReadText(text);
    return list && WriteDialogMath(out, *list, syntax);
}

// Reads the math and writes it in the given syntax, in a context separate from the main input's. A
// refusal here does not mark the computation as failed; the caller decides what false means.
bool CEngineComputation::WriteDialogMath(CByteBuffer& out, CObjectList& math, int syntax) {
    if (math.GetChildCount() == 0)
        return false;
    CConversionContext context(this, PassOptions());
    std::unique_ptr<CExprRow> row = ReadEditorMath(this, math, context);
    // Written to a buffer of its own first, so that out is untouched when this fails.
    CByteBuffer written;
    if (!context.IsFailed())
        row->Write(written, context, CExprWriter::ForEngine(syntax));
    // Math that writes as nothing is refused too, as it would leave an empty argument in the
    // command.
    if (context.IsFailed() || written.GetLength() == 0)
        return false;
    out.Append(written);
    return true;
}

// Fills the members from the message slots, whose meaning changes with the code. The fill and
// random cases store dialog values and return without a tree, which is what later sends
// WriteCommand to the special commands. The others produce an input list for BuildTree.
void CEngineComputation::AssembleInput(const CCommandMessage& message, bool bracketSyntax) {
    const bool extraList = message.GetSlotType(6) == CCommandMessage::SLOT_POINTER;
    std::unique_ptr<CObjectList> input;
    std::string text;
    switch (m_code) {
    case CMD_FILL_MATRIX:
        m_fill.kind = SlotNumber(message, 5, 0);
        // Both ends belong to the selection: from row 2 to row 4 gives 4 - 2 + 1 = 3 rows.
        m_fill.rows = SlotNumber(message, 1, 0) - SlotNumber(message, 6, 0) + 1;
        m_fill.columns = SlotNumber(message, 9, 0) - SlotNumber(message, 7, 0) + 1;
        if (m_fill.kind >= FillParams::FIRST_VALUE_KIND)
            m_fill.value = TakeSelection(message, 3);
        return;
    case CMD_RANDOM_NUMBER:
        m_randomNumbers.count = SlotNumber(message, 3, 1);
        m_randomNumbers.distribution = SlotNumber(message, 5, 0);
        SlotText(message, 6, m_randomNumbers.first);
        // Whether the second parameter was sent decides if WriteRandomNumbers writes one.
        m_randomNumbers.hasSecond = SlotText(message, 7, m_randomNumbers.second);
        return;
    case CODE_RANDOM_MATRIX:
        // A size that was not sent makes a matrix of 5 by 5.
        m_randomMatrix.rows = SlotNumber(message, 7, 5);
        m_randomMatrix.columns = SlotNumber(message, 1, 5);
        m_randomMatrix.entryKind = SlotNumber(message, 5, 0);
        SlotText(message, 3, m_randomMatrix.lowText);
        SlotText(message, 6, m_randomMatrix.highText);
        return;
    case CMD_INTEGRATE_PARTS:
    case CMD_SOLVE_EXACT:
    case CMD_EXTREMA:
    case CMD_COMPUTE_WITH_VARIABLES:
    case CMD_POLYNOMIAL_OP:
    case CMD_CHANGE_VARIABLE:
        // These operations need a second operand. Without it no tree is built, and WriteCommand
        // has nothing to write for these codes.
        if (!extraList)
            return;
        input = InputWithExtra(message);
        break;
    case CMD_IMPLICIT_DIFF:
        // The variable is read first; if it is refused, the user has been told and the selection
        // is not copied.
        if (!extraList || !ReadVariableNode(message))
            return;
        input = TakeSelection(message, 3);
        break;
    case CMD_SOLVE_ODE:
        if (!extraList || !ReadOdeVariable(message))
            return;
        input = TakeSelection(message, 3);
        break;
    case CMD_POWER_SERIES:
        input = PowerSeriesInput(message, bracketSyntax);
        break;
    case CMD_ITERATES:
        input = IteratesInput(message);
        break;
    case CMD_MOMENT:
    case CMD_QUANTILE:
        input = MomentInput(message);
        break;
    case CMD_APPROX_AREA:
        // The count already in m_area serves as the fallback, so a message without one leaves it
        // unchanged.
        m_area.boxCount = SlotNumber(message, 5, m_area.boxCount);
        m_area.hasBounds = SlotText(message, 6, m_area.lowText);
        SlotText(message, 7, m_area.highText);
        input = TakeSelection(message, 3);
        break;
    case CMD_APPROX_INT:
        m_area.boxCount = SlotNumber(message, 5, m_area.boxCount);
        input = TakeSelection(message, 3);
        break;
    // Here the text is cut to 31 characters once the dollars are off, while restored definitions
    // are read at full length.
    case CMD_VECTOR_BASIS:
        // The basis typed in the dialog reaches the engine only as the reader understood it.
        if (SlotText(message, 3, text))
            input = ReadText(BetweenDollars(text).substr(0, kExtraTextLimit));
        break;
    case CMD_RESTORE_DEFINITIONS:
        if (SlotText(message, 3, text))
            input = ReadText(BetweenDollars(text));
        break;
    case CMD_FIT_CURVE:
        // Both numbers are kept for WriteTree, which writes them behind the input.
        m_fitSecond = SlotNumber(message, 6, 0);
        m_fitFirst = SlotNumber(message, 5, 0);
        input = TakeSelection(message, 3);
        break;
    case CODE_ODE_TEXTS:
        SlotText(message, 6, m_odeTextFirst);
        SlotText(message, 7, m_odeTextSecond);
        input = TakeSelection(message, 3);
        break;
    case CODE_DEFINE_WITH_STYLE:
        // The style is set in the session, so it outlasts this computation. WriteCommand reads it
        // there and may answer with the substitution status.
        m_session.SetDefinitionStyle(SlotNumber(message, 5, 0));
        input = TakeSelection(message, 3);
        break;
    default:
        input = TakeSelection(message, 3);
        break;
    }
    if (input)
        BuildTree(*input);
}

// Joins the selection and the second operand into one comma-separated input, bracketed as the
// operation wants it. Null when either is missing.
std::unique_ptr<CObjectList> CEngineComputation::InputWithExtra(const CCommandMessage& message) {
    std::unique_ptr<CObjectList> extra = TakeSelection(message, 6);
    std::unique_ptr<CObjectList> input = extra ? TakeSelection(message, 3) : nullptr;
    if (!input)
        return nullptr;
    // A substitution u=x+1 and a selection f become u=x+1,f, the reverse of the order used below.
    if (m_code == CMD_CHANGE_VARIABLE) {
        // The substitution comes first.
        AppendChar(*extra, ',');
        Splice(*extra, *input);
        return extra;
    }
    // With slot 7 at 0 an empty set goes in front of the variables: f and x become f,{},{x}.
    if (m_code == CMD_EXTREMA && SlotNumber(message, 7, 0) == 0) {
        AppendChar(*input, ',');
        AppendChar(*input, '{');
        AppendChar(*input, '}');
    }
    AppendChar(*input, ',');
    const char16_t open = m_code == CMD_COMPUTE_WITH_VARIABLES ? '[' : '{';
    // Solving eq for x gives eq,{x}; computing f with the variables x,y gives f,[x,y]. The
    // remaining codes add the operand without brackets, as f,x.
    const bool wrapped = m_code == CMD_SOLVE_EXACT || m_code == CMD_EXTREMA || m_code == CMD_COMPUTE_WITH_VARIABLES;
    if (wrapped)
        AppendChar(*input, open);
    Splice(*input, *extra);
    if (wrapped)
        AppendChar(*input, open == '[' ? ']' : '}');
    return input;
}

// Turns an expansion point typed as a difference into the engine's form. For f at x-2 with order 5
// the input becomes f,x=2,5, or f,{x,2,5} in the bracket syntax. x+2 gives x=-2, and a plain x
// expands at 0.
std::unique_ptr<CObjectList> CEngineComputation::PowerSeriesInput(const CCommandMessage& message, bool bracketSyntax) {
    std::string text;
    if (!SlotText(message, 6, text))
        return nullptr;
    std::string point = BetweenDollars(text);
    // The minus sign is tried first; a plus sign counts when there is no minus.
    const size_t minus = point.find('-');
    const size_t plus = point.find('+');
    char order[24];
    std::snprintf(order, sizeof order, ",%d", SlotNumber(message, 5, 0));
    if (minus != std::string::npos)
        point.replace(minus, 1, bracketSyntax ? "," : "=");
    else if (plus != std::string::npos)
        point.replace(plus, 1, bracketSyntax ? ",-" : "=-");
    else
        point += bracketSyntax ? ",0" : "=0";
    point += order;
    std::unique_ptr<CObjectList> extra = ReadText(point);
    // The selection is copied only if the point could be read.
    std::unique_ptr<CObjectList> input = extra ? TakeSelection(message, 3) : nullptr;
    if (!input)
        return nullptr;
    AppendChar(*input, ',');
    if (bracketSyntax)
        AppendChar(*input, '{');
    Splice(*input, *extra);
    if (bracketSyntax)
        AppendChar(*input, '}');
    return input;
}

// Builds the input from texts alone, with no selection: the function x^2, the extra text 3 and a
// count of 4 are read as x^2,3,4. Without the extra text its comma is left out as well.
std::unique_ptr<CObjectList> CEngineComputation::IteratesInput(const CCommandMessage& message) {
    std::string text;
    if (!SlotText(message, 3, text))
        return nullptr;
    std::string extra;
    if (SlotText(message, 6, extra))
        text += "," + extra;
    char count[24];
    std::snprintf(count, sizeof count, ",%d", SlotNumber(message, 5, 0));
    return ReadText((text + count).substr(0, kIteratesTextLimit));
}

// Puts the numbers behind the selected data. A moment of order 2 adds ",2," and the extra text, a
// quantile a comma and the extra text.
std::unique_ptr<CObjectList> CEngineComputation::MomentInput(const CCommandMessage& message) {
    std::unique_ptr<CObjectList> input = TakeSelection(message, 3);
    std::string extra;
    SlotText(message, 6, extra);
    // Cut before the order is put in front, so the order itself is not shortened.
    extra = extra.substr(0, kExtraTextLimit);
    std::string text;
    if (m_code == CMD_MOMENT) {
        char order[24];
        std::snprintf(order, sizeof order, ",%d,", SlotNumber(message, 5, 0));
        text = order + extra;
    } else {
        text = "," + extra;
    }
    std::unique_ptr<CObjectList> read = input ? ReadText(text) : nullptr;
    // When the extra text cannot be read, the selection goes on alone.
    if (read)
        Splice(*input, *read);
    return input;
}

// Accepts exactly one symbol as the variable, plain or scripted, but without a superscript, which
// would make it a power. Anything else is reported to the user and marks the computation as
// failed, so WriteCommand returns false.
bool CEngineComputation::ReadVariableNode(const CCommandMessage& message) {
    std::unique_ptr<CObjectList> extra = TakeSelection(message, 6);
    CConversionContext context(this, PassOptions());
    std::unique_ptr<CExprRow> row = extra ? ReadEditorMath(this, *extra, context) : nullptr;
    // The row is looked at only if the reading succeeded. Its children count from 1.
    const CExprNode* node = row && !context.IsFailed() && row->ChildCount() == 1 ? row->Child(1) : nullptr;
    const bool scriptedWithoutSuper = node && node->GetKind() == EXPR_SCRIPTED_SYMBOL &&
                                      !static_cast<const CExprScriptedSymbol*>(node)->GetSuperscript();
    if (!node || !(node->GetKind() == EXPR_SYMBOL || scriptedWithoutSuper)) {
        ShowMessage(m_session.GetMessageService(), kRefusal, MSG_NOT_COMPUTABLE);
        m_failed = true;
        return false;
    }
    // The node belongs to the row, which ends with this method, so a clone is kept for
    // WritingOptions.
    m_variableNode.reset(node->Clone(this));
    return true;
}

// Takes the first character of the first word as the variable: a word xy gives x. An operand that
// does not start with a non-empty word is refused like a bad variable node.
bool CEngineComputation::ReadOdeVariable(const CCommandMessage& message) {
    std::unique_ptr<CObjectList> extra = TakeSelection(message, 6);
    if (extra)
        CExprRow::PrepareList(this, *extra);
    CDocObject* first = extra && extra->GetChildCount() > 0 ? extra->GetChild(1) : nullptr;
    const auto* word = first && first->GetKind() == WORD ? dynamic_cast<CWord*>(first) : nullptr;
    if (!word || word->GetCharCount() == 0) {
        ShowMessage(m_session.GetMessageService(), kRefusal, MSG_NOT_COMPUTABLE);
        m_failed = true;
        return false;
    }
    m_odeVariable = std::make_unique<CExprSymbol>(static_cast<uint16_t>(word->GetCharAt(0)));
    // The variable is now known, so WriteCommand no longer asks for it.
    m_askVariables = false;
    return true;
}

// Parses the engine's text into m_input by the syntax of the active engine. Nothing is sent from
// here; the tree waits for a later write.
void CEngineComputation::ParseAnswer(const CCommandMessage& message) {
    m_answer = true;
    if (!SlotText(message, 3, m_answerText)) {
        m_failed = true;
        return;
    }
    m_input = std::make_unique<CExprRow>(ROW_INPUT);
    // Kept as a member and not a local, because PrepareWritingContext copies what the parser found
    // when the answer is written.
    m_findings = std::make_unique<CConversionContext>(this, PassOptions());
    CConversionContext& context = *m_findings;
    context.SetOperationId(m_operation);
    const int engine = m_session.GetActiveEngine();
    // Starts as a failure, so the branch without a parser ends as failed below.
    int status = 1;
    // The parsers get a modifiable, terminated copy, and m_answerText stays as received. The end
    // position leaves the terminator out.
    std::vector<char> text(m_answerText.begin(), m_answerText.end());
    text.push_back('\0');
    uint32_t position = 0;
    const uint32_t end = static_cast<uint32_t>(m_answerText.size());
    // Maple is matched by its bit, the other two by the exact engine value.
    if ((engine & SYNTAX_MAPLE) != 0)
        status = m_input->ParseMapleText(this, text.data(), position, end, context, PARSE_STOP_WHOLE);
    else if (engine == SYNTAX_MUPAD)
        status = m_input->ParseMupadText(this, text.data(), position, end, context, PARSE_STOP_WHOLE);
    else if (engine == SYNTAX_MATHEMATICA)
        status = m_input->ParseMathematicaText(this, text.data(), position, end, context, PARSE_STOP_WHOLE);
    else
        // An engine of no known syntax: its answer is refused rather than read as another syntax's text.
        ShowMessage(m_session.GetMessageService(), kRefusal, MSG_ANSWER_UNREADABLE);
    // Parsing may change the operation in the context, so it is taken back for the writing.
    m_operation = context.GetOperationId();
    // A status of 0 is success, but the context can still have been marked as failed on the way.
    m_failed = status != 0 || context.IsFailed();
}

std::unique_ptr<CComputation> MakeEngineComputation(const CCommandMessage& message, CComputationSession& session) {
    // A refused message still yields an object; the refusal shows when its WriteCommand returns
    // false.
    return std::make_unique<CEngineComputation>(message, session);
}
