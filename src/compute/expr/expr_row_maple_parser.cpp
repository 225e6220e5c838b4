#include "compute/expr/bracket_names.h"
#include "compute/expr/char_classes.h"
#include "compute/expr/conversion_context.h"
#include "compute/expr/engine_names.h"
#include "compute/expr/expr_apply.h"
#include "compute/expr/expr_bigop.h"
#include "compute/expr/expr_fence.h"
#include "compute/expr/expr_fraction.h"
#include "compute/expr/expr_list.h"
#include "compute/expr/expr_matrix.h"
#include "compute/expr/expr_number.h"
#include "compute/expr/expr_root.h"
#include "compute/expr/expr_row.h"
#include "compute/expr/expr_script.h"
#include "compute/expr/expr_scripted_symbol.h"
#include "compute/expr/expr_symbol.h"
#include "compute/expr/operation_ids.h"
#include "compute/expr/row_stops.h"
#include "foundation/cas_session.h"
#include "foundation/string_ids.h"

#include <cctype>
#include <cstring>
#include <optional>

// The answer parser of Maple and, as dialects of it, of MuPAD and of the bracket syntax: one left-to-right scan that
// makes a node for each thing it recognises. Operators stay symbols in text order; only a postfix "!", a power, a
// subscript, a slash and one keyword take the node before them. Every look at the text is checked against `end`: the
// text comes from another program.

namespace {

// The status of a parse that met what it cannot turn into a node.
enum : int { PARSE_UNREADABLE = 1 };

// Rows nest as deep as the answer's brackets; deeper answers than this are refused rather than read at the cost of
// the stack.
constexpr int NESTING_LIMIT = 200;

// One row more on the parse's depth for the row's parse.
class CNestingLevel {
public:
    explicit CNestingLevel(int& nesting) : m_nesting(nesting) { ++m_nesting; }
    ~CNestingLevel() { --m_nesting; }
    CNestingLevel(const CNestingLevel&) = delete;
    CNestingLevel& operator=(const CNestingLevel&) = delete;

private:
    int& m_nesting;
};

enum : int {
    FUNCTION_SHORTER_FIRST = 8200,
    FUNCTION_SHORTER_LAST = 8238,
    FUNCTION_SKIP_ONE = 9005,
    FUNCTION_SUBSCRIPT = 9008,
    FUNCTION_STOP = 9009,
    FUNCTION_NUMBER = 10000,
    FUNCTION_ROOT = 10018,
    FUNCTION_ABS = 8060,
    FUNCTION_FLOOR = 8076,
    FUNCTION_CEILING = 8077,
    FUNCTION_NUMBER_POWER = 8078,
    FUNCTION_EARLY_END = 11031,
    FUNCTION_INTERSECTION = 11036,
    FUNCTION_UNION = 11037,
    FUNCTION_LIST = 10014,
    FUNCTION_ARRAY = 10020,
    ENGINE_IDS_IGNORED_FIRST = 20500,
    ENGINE_IDS_IGNORED_LAST = 27207,
};

enum : uint16_t {
    CODE_PARTIAL = 0x2202,
    CODE_EMPTY_SET = 0x2205,
    CODE_NOT_EQUAL = 0x2260,
    CODE_LESS_EQUAL = 0x2264,
    CODE_GREATER_EQUAL = 0x2265,
    CODE_INTERSECTION = 0x2229,
    CODE_UNION = 0x222A,
    CODE_PI = 0x03C0,
    CODE_INFINITY = 0x221E,
    CODE_DIVIDES = 0x2223,
};

// MuPAD's words for signs and number sets: function ids 11045 to 11052 in order.
constexpr uint16_t kMupadWordSymbols[] = {0x2208, 0x2227, 0x2228, 0x00AC, 0x2124, 0x211A, 0x211D, 0x2102};
enum : unsigned { FUNCTION_MUPAD_WORDS_FIRST = 11045, FUNCTION_MUPAD_WORDS_LAST = 11052 };

// The session's definition kinds the parser tells apart.
enum : int { DEFINITION_KIND_FUNCTION = 11, DEFINITION_KIND_TABLE = 7 };

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// The first offset below `end` where the word stands on its own (no letter, digit or '_' joined to it on either
// side); -1 when there is none. A user's name that merely contains the word is not the word.
int FindWord(const char* text, uint32_t end, const char* word) {
    const uint32_t length = static_cast<uint32_t>(std::strlen(word));
    for (uint32_t i = 0; i + length <= end; ++i) {
        if (std::memcmp(text + i, word, length) != 0)
            continue;
        const bool joinedBefore = i > 0 && IsNameChar(text[i - 1]);
        const bool joinedAfter = i + length < end && IsNameChar(text[i + length]);
        if (!joinedBefore && !joinedAfter)
            return static_cast<int>(i);
    }
    return -1;
}

bool IsOperationAmong(int operation, std::initializer_list<int> operations) {
    for (const int o : operations) {
        if (o == operation)
            return true;
    }
    return false;
}

} // namespace

// One call of the parser: the step state and the row's last link.
class CMapleTextParser {
public:
    CMapleTextParser(CExprRow& row, CComputation* computation, char* text, uint32_t& position, uint32_t end,
                     CConversionContext& context, int stop)
        : m_row(row), m_computation(computation), m_text(text), m_position(position), m_end(end), m_context(context),
          m_stop(stop), m_answer(*context.Reader().Answer) {
        for (CExprCell* cell = row.m_cells.get(); cell; cell = cell->next.get())
            m_tail = cell;
    }

    int Run();

private:
    // The character at i, NUL at and beyond the end.
    char At(uint32_t i) const { return i < m_end ? m_text[i] : '\0'; }
    bool StartsWith(uint32_t i, const char* word) const {
        const uint32_t length = static_cast<uint32_t>(std::strlen(word));
        return i <= m_end && length <= m_end - i && std::memcmp(m_text + i, word, length) == 0;
    }
    bool IsInput() const { return m_row.GetKind() == ROW_INPUT; }
    bool IsDenominator() const { return m_row.GetKind() == ROW_DENOMINATOR; }
    CExprNode* Last() const { return m_tail ? m_tail->node.get() : nullptr; }
    void Advance(uint32_t count) { m_position = count < m_end - m_position ? m_position + count : m_end; }

    bool IsBracket() const { return m_answer.Choices().bracketSyntax; }
    // A name that a numeric solve's answer gives: a scripted symbol, a variable or a function application.
    bool IsSolvedName(const CExprNode& node) const;
    // The bracket syntax's rewriting of the whole text before the scan, by operation.
    void PrepareBracketText();
    bool Step();
    bool StepName();
    // A name the bracket syntax does not reserve: a user's variable or function.
    bool StepBracketUndefinedName(uint32_t length);
    bool StepBracketOther(char c);
    bool StepFunction(unsigned id, uint32_t length);
    // The steps of the functions the bracket syntax applies as its own, of the constants and the nodes that stand
    // for named functions, and of the engine's words and compound nodes; none when the id is an application.
    std::optional<bool> StepBracketFunction(unsigned id, uint32_t length);
    std::optional<bool> StepNamedFunction(unsigned id, uint32_t length);
    std::optional<bool> StepEngineFunction(unsigned id, uint32_t length);
    bool StepUndefinedName(uint32_t length);
    bool StepNumberedName(uint32_t length);
    // `length` characters of text, of which the name is the first `nameLength` (without a "QQ" mark).
    bool StepScriptedName(uint32_t length, uint32_t nameLength, uint16_t code, std::unique_ptr<char[]> order);
    // -1 for a name without a suffix (nothing taken); else whether the loop goes on.
    int StepSuffixedName(uint32_t length);
    bool StepOther(char c);
    // The brackets, braces, commas and backquotes; the signs and everything else.
    bool StepDelimiter(char c, char next);
    bool StepSign(char c, char next);
    // A bracketed part at the position, after the engine function `id` (0 for a bare bracket).
    bool StepFence(unsigned id);
    // A list after `length` characters (its keyword or its opening bracket).
    bool StepList(uint32_t length);
    // Whether the last vector sent to the engine was a list.
    bool IsListShape() const;
    // A function application of the code, read by its own parse from the position.
    bool StepApply(int code);
    // A matrix or vector after the engine function `id`, or a set or matrix answer (10014).
    bool StepMatrix(unsigned id);
    // A node that reads its own text after the engine function `id` in the answer's dialect.
    template <class Node>
    bool StepEngineNode(unsigned id);
    // A number's power read from its name on; without an exponent the number alone.
    bool StepNumberPower();
    // An application that takes the last child (factorial) or the node read (a called name) as its head.
    bool StepCallTail(std::unique_ptr<CExprNode> head);
    // A node of a kind the parser cannot build yet: the parse fails.
    bool Unreadable() {
        m_status = PARSE_UNREADABLE;
        return false;
    }
    // A symbol with its code, already parsed, after `length` characters.
    void MakeSymbol(uint16_t code, uint32_t length) {
        m_node = std::make_unique<CExprSymbol>(code);
        m_parsed = true;
        Advance(length);
    }
    bool FinishStep();
    // Rules after a node was appended or took the last child's place; false when the loop ends.
    bool EndOfStep();
    // A "/" after a node: a fraction with that node as its numerator takes its place.
    bool TakeLastAsNumerator();
    // A script after a node: the node becomes its base and the script takes its place; a subscript goes on by the
    // rules of the end of a step, a power straight on.
    bool TakeLastAsBase(bool subscript);
    void Append(std::unique_ptr<CExprNode> node);

    CExprRow& m_row;
    CComputation* m_computation;
    char* m_text;
    uint32_t& m_position;
    uint32_t m_end;
    CConversionContext& m_context;
    int m_stop;
    const CAnswerReader& m_answer;
    int m_status = 0;
    bool m_faulty = false;
    CExprCell* m_tail = nullptr;
    CEngineName m_prefix;
    bool m_matrixAnswer = false;
    bool m_setAnswer = false;
    bool m_earlyEnd = false;
    bool m_topLevelCommas = false;
    bool m_columnVectors = false;
    // The first character of the step under way.
    char m_stepStart = 0;

    std::unique_ptr<CExprNode> m_node;
    unsigned m_id = 0;
    bool m_parsed = false;
};

namespace {

// The dialect of the answer for one parse and the rows inside it; the caller's afterwards.
class CAnswerScope {
public:
    CAnswerScope(CConversionContext& context, const CAnswerReader& answer)
        : m_context(context), m_previous(context.Reader().Answer) {
        context.Reader().Answer = &answer;
    }
    ~CAnswerScope() { m_context.Reader().Answer = m_previous; }
    CAnswerScope(const CAnswerScope&) = delete;
    CAnswerScope& operator=(const CAnswerScope&) = delete;

private:
    CConversionContext& m_context;
    const CAnswerReader* m_previous;
};

} // namespace

int CExprRow::ParseMapleText(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                             CConversionContext& context, int stop) {
    const CAnswerScope dialect(context, CAnswerReader::Maple());
    return ParseAnswerText(computation, text, position, end, context, stop);
}

int CExprRow::ParseMupadText(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                             CConversionContext& context, int stop) {
    const CAnswerScope dialect(context, CAnswerReader::Mupad());
    return ParseAnswerText(computation, text, position, end, context, stop);
}

int CExprRow::ParseMathematicaText(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                                   CConversionContext& context, int stop) {
    const CAnswerScope dialect(context, CAnswerReader::Mathematica());
    return ParseAnswerText(computation, text, position, end, context, stop);
}

int CExprRow::ParseAnswerText(CComputation* computation, char* text, uint32_t& position, uint32_t end,
                              CConversionContext& context, int stop) {
    if (!text)
        return PARSE_UNREADABLE;
    // The text ends at its terminator, whatever end the caller gives.
    const void* terminator = std::memchr(text, '\0', end);
    if (terminator)
        end = static_cast<uint32_t>(static_cast<const char*>(terminator) - text);
    if (position > end)
        position = end;
    const CNestingLevel level(context.Reader().Nesting);
    if (context.Reader().Nesting > NESTING_LIMIT)
        return PARSE_UNREADABLE;
    return CMapleTextParser(*this, computation, text, position, end, context, stop).Run();
}

int CMapleTextParser::Run() {
    const int operation = m_context.GetOperationId();
    if (IsBracket()) {
        // The bracket syntax has none of the other engines' answer words.
    } else if (m_position == 0) {
        if (const int at = FindWord(m_text, m_end, "is assumed to be"); at >= 0) {
            m_position = static_cast<uint32_t>(at);
            Advance(17);
            m_context.SetOperationId(OPERATION_ASSUMPTION);
        }
    }
    if (!IsBracket() && FindWord(m_text, m_end, "nothing known") >= 0) {
        m_context.SetOperationId(OPERATION_NOTHING_KNOWN);
        return 0;
    }
    if (!IsBracket() && FindWord(m_text, m_end, "NoSol") >= 0) {
        m_context.Reader().NoSolution = true;
        return 0;
    }
    if (m_position == 0) {
        for (uint32_t i = 0; i + 4 <= m_end; ++i) {
            if (StartsWith(i, "QSUB"))
                m_text[i] = '[';
            else if (StartsWith(i, "ESUB"))
                m_text[i] = ']';
        }
    }
    m_earlyEnd = IsOperationAmong(operation, {20074, 20075});
    if (IsBracket()) {
        PrepareBracketText();
        m_topLevelCommas = IsOperationAmong(operation, {20027, 20043, 20046});
        m_columnVectors = IsOperationAmong(operation, {20012, 20094});
    } else {
        m_setAnswer = IsOperationAmong(operation, {20069, 20070, 20072});
        m_matrixAnswer = IsOperationAmong(operation, {20098, 20102});
        m_topLevelCommas = IsOperationAmong(operation, {20022, 20026, 20027, 20043, 20046});
        m_prefix.AppendUserPrefix(m_context.Options().DocumentId);
    }
    // The variables of a derivative begin with a partial sign of their own.
    if (m_stop == PARSE_STOP_DERIVATIVE && !m_row.FirstCell() && m_position < m_end)
        Append(std::make_unique<CExprSymbol>(CODE_PARTIAL));

    while (m_position < m_end && m_status == 0) {
        const uint32_t before = m_position;
        if (!Step())
            break;
        // A step that took nothing and made nothing would not end: such text cannot be read.
        if (m_position == before) {
            m_status = PARSE_UNREADABLE;
            break;
        }
    }
    // A cut answer fails like an unreadable one. The message is shown once, by the input row or by the outermost row
    // of the parse.
    if (m_faulty)
        m_status = PARSE_UNREADABLE;
    // The bracket syntax reports only a cut answer; its other failures go back to the caller unannounced.
    const bool announced = IsBracket() ? m_faulty : m_status != 0;
    if (announced && (IsInput() || m_context.Reader().Nesting == 1))
        m_context.ShowRefusal(m_answer.Choices().unreadableMessage);
    return m_status;
}

void CMapleTextParser::PrepareBracketText() {
    if (StartsWith(m_position, "mix")) {
        // A mixed number's parts: the whole part and the fraction are one sum.
        if (void* comma = std::memchr(m_text, ',', m_end))
            *static_cast<char*>(comma) = ' ';
        Advance(7);
    }
    if (m_position != 0)
        return;
    const int operation = m_context.GetOperationId();
    const auto replaceCommas = [&](auto replacement) {
        for (uint32_t i = 0; i < m_end; ++i) {
            if (m_text[i] == ',')
                m_text[i] = replacement(i);
        }
    };
    switch (operation) {
    case OPERATION_POLY_ROOTS:
        // Alternatives of a solution become the answers of a list.
        for (uint32_t i = 0; i + 1 < m_end; ++i) {
            if (m_text[i] == '|' && m_text[i + 1] == '|') {
                m_text[i] = ',';
                m_text[i + 1] = ' ';
            }
        }
        break;
    case 20061:
        replaceCommas([&](uint32_t i) { return At(i + 2) == '-' ? ' ' : '+'; });
        Advance(1);
        break;
    case OPERATION_BREAK_LINES:
        replaceCommas([](uint32_t) { return '+'; });
        Advance(1);
        break;
    case 20108:
    case 20109:
    case 20117:
        replaceCommas([](uint32_t) { return ' '; });
        Advance(1);
        break;
    case 20116:
        Advance(1);
        break;
    default:
        break;
    }
}

// One step; false when the loop ends.
bool CMapleTextParser::Step() {
    m_node.reset();
    m_id = 0;
    m_parsed = false;
    const char c = m_text[m_position];
    m_stepStart = c;
    CCasSession* session = m_context.Options().Session;
    if (IsBracket())
        return std::isalpha(static_cast<unsigned char>(c)) ? StepName() : StepBracketOther(c);
    if (m_position == 0 && IsInput() &&
        ((m_setAnswer && c == '{') || m_matrixAnswer || m_context.GetOperationId() == OPERATION_POLY_ROOTS)) {
        if (session)
            session->SetVectorShape(0);
        if (m_setAnswer && c == '{')
            Advance(1);
        return StepMatrix(FUNCTION_LIST);
    }
    if (std::isalpha(static_cast<unsigned char>(c)))
        return StepName();
    return StepOther(c);
}

bool CMapleTextParser::StepName() {
    uint32_t n = 0;
    while (m_position + n < m_end && m_answer.ContinuesName(m_text[m_position + n]))
        ++n;
    const uint32_t prefixLength = static_cast<uint32_t>(m_prefix.GetLength());
    if (prefixLength > 0 && n > prefixLength && StartsWith(m_position, m_prefix.GetText())) {
        m_position += prefixLength;
        n -= prefixLength;
    }
    if (!IsBracket() && StartsWith(m_position, "statevalf")) {
        uint32_t k = n + 1;
        while (m_position + k < m_end && m_text[m_position + k] != '[')
            ++k;
        n = m_position + k < m_end ? k + 1 : m_end - m_position;
    }
    const bool sub = StartsWith(m_position + n, "[SUB");
    const bool doubleQ =
        n > 2 && At(m_position + n - 2) == 'Q' && At(m_position + n - 1) == 'Q' && At(m_position + n) == '[';
    const uint32_t m = doubleQ ? n - 2 : n;
    uint16_t code = 0;
    std::unique_ptr<char[]> nameText;
    const bool coded =
        CExprRow::DecodeEngineVariable(m_text, static_cast<int>(m_position), static_cast<int>(m), code, nameText);
    if (!coded && !sub && !doubleQ) {
        // "x12" is x with the subscript 12; in the bracket syntax only one digit is a subscript.
        const bool numbered = n > 1 && std::isdigit(static_cast<unsigned char>(At(m_position + 1))) &&
                              std::isdigit(static_cast<unsigned char>(At(m_position + n - 1))) &&
                              (!IsBracket() || n == 2);
        if (numbered)
            return StepNumberedName(n);
        if (IsBracket())
            return StepFunction(LookUpBracketNameId(m_text + m_position, static_cast<int>(n)), n);
        unsigned id = LookUpEngineId(m_context.Session(), true, m_text + m_position, static_cast<int>(n));
        if (id >= ENGINE_IDS_IGNORED_FIRST && id <= ENGINE_IDS_IGNORED_LAST)
            id = 0;
        if (id >= FUNCTION_SHORTER_FIRST && id <= FUNCTION_SHORTER_LAST)
            --n;
        return StepFunction(id, n);
    }
    if (coded && !nameText && !sub && !doubleQ) {
        CCasSession* session = m_context.Options().Session;
        const int kind =
            session ? session->FindDefinition(m_text + m_position, static_cast<int>(n), m_context.Options().DocumentId)
                    : 0;
        if (kind == DEFINITION_KIND_FUNCTION && (IsBracket() || m_context.GetOperationId() != OPERATION_ODE_SOLVE)) {
            Advance(n);
            return StepApply(code);
        }
        MakeSymbol(code, n);
        return FinishStep();
    }
    return StepScriptedName(n, m, code, std::move(nameText));
}

// "x12": x with the subscript 12.
bool CMapleTextParser::StepNumberedName(uint32_t length) {
    auto name = std::make_unique<CExprScriptedSymbol>();
    const uint16_t code = static_cast<unsigned char>(m_text[m_position]);
    Advance(1);
    uint32_t digitsEnd = m_position;
    while (digitsEnd < m_end && digitsEnd - m_position < length &&
           std::isdigit(static_cast<unsigned char>(m_text[digitsEnd])))
        ++digitsEnd;
    auto subscript = std::make_unique<CExprRow>(ROW_SUB);
    m_status = subscript->ParseAnswerText(m_computation, m_text, m_position, digitsEnd, m_context, PARSE_STOP_WHOLE);
    name->SetSubscript(code, std::move(subscript));
    m_node = std::move(name);
    m_parsed = true;
    return FinishStep();
}

// A name with a subscript ("[SUB" or "QQ[" after it) or a coded name with a text after its "p" (the order).
bool CMapleTextParser::StepScriptedName(uint32_t length, uint32_t nameLength, uint16_t code,
                                        std::unique_ptr<char[]> order) {
    if (code == 0) {
        const char first = m_text[m_position];
        code = static_cast<unsigned char>(first);
        if (IsBracket()) {
            // The bracket syntax's constants are never scripted names.
        } else if (nameLength == 2 && StartsWith(m_position, m_answer.Choices().piName))
            code = CODE_PI;
        else if (nameLength == 1 && first == 'E')
            code = 'e';
        else if (nameLength == 1 && first == 'I')
            code = CExprSymbol::ImaginaryUnitLetter(m_context);
    }
    Advance(length);
    auto name = std::make_unique<CExprScriptedSymbol>();
    m_status = name->ParseEngineSubscript(m_computation, m_text, m_position, m_end, code, std::move(order), m_context);
    const int kind = CExprRow::LookUpDefinition(*name, m_context);
    const bool called = IsBracket()
                            ? kind == DEFINITION_KIND_FUNCTION
                            : (kind == DEFINITION_KIND_FUNCTION && m_context.GetOperationId() != OPERATION_ODE_SOLVE) ||
                                  At(m_position) == '(';
    if (called)
        return StepCallTail(std::move(name));
    m_node = std::move(name);
    m_parsed = true;
    return FinishStep();
}

// A name the engine's library gave a suffix: "ODE" on an unknown function of a differential equation, "REC" on a
// recurrence's function. Without a call it is the name with its order ("v945p2ODE" is alpha twice differentiated);
// a recurrence's call a(n) is the name with its argument as the subscript.
int CMapleTextParser::StepSuffixedName(uint32_t length) {
    if (length < 4)
        return -1;
    const bool unknown = StartsWith(m_position + length - 3, "ODE");
    const bool recurrence = StartsWith(m_position + length - 3, "REC");
    if (!unknown && !recurrence)
        return -1;
    const uint32_t stem = length - 3;
    uint16_t code = static_cast<unsigned char>(m_text[m_position]);
    std::unique_ptr<char[]> order;
    if (stem > 1 && m_text[m_position] == 'v' &&
        !CExprRow::DecodeEngineVariable(m_text, static_cast<int>(m_position), static_cast<int>(stem), code, order))
        return -1;
    if (stem > 1 && m_text[m_position] != 'v')
        return -1;
    const bool call = At(m_position + length) == '(';
    if (call && !recurrence)
        return -1; // an unknown function at its arguments: an application
    Advance(length);
    auto name = std::make_unique<CExprScriptedSymbol>();
    name->ParseEngineSubscript(m_computation, m_text, m_position, m_end, code, std::move(order), m_context);
    if (call) {
        Advance(1);
        auto subscript = std::make_unique<CExprRow>(ROW_SUB);
        m_status = subscript->ParseMapleText(m_computation, m_text, m_position, m_end, m_context, PARSE_STOP_ENCLOSED);
        if (m_status == 0 && At(m_position) != ')')
            m_status = PARSE_UNREADABLE;
        Advance(1);
        name->SetSubscript(code, std::move(subscript));
    }
    m_node = std::move(name);
    m_parsed = true;
    return FinishStep() ? 1 : 0;
}

bool CMapleTextParser::StepFunction(unsigned id, uint32_t length) {
    m_id = id;
    if (IsBracket()) {
        if (const std::optional<bool> stepped = StepBracketFunction(id, length))
            return *stepped;
    }
    if (const std::optional<bool> stepped = StepNamedFunction(id, length))
        return *stepped;
    if (const std::optional<bool> stepped = StepEngineFunction(id, length))
        return *stepped;
    if (m_answer.Choices().signWords && id >= FUNCTION_MUPAD_WORDS_FIRST && id <= FUNCTION_MUPAD_WORDS_LAST) {
        MakeSymbol(kMupadWordSymbols[id - FUNCTION_MUPAD_WORDS_FIRST], length);
        return FinishStep();
    }
    Advance(length);
    return StepApply(static_cast<int>(id));
}

std::optional<bool> CMapleTextParser::StepBracketFunction(unsigned id, uint32_t length) {
    // The bracket syntax applies these as functions of its own, reads vectors by the session's shape and a
    // number's power from its name on.
    switch (id) {
    case FUNCTION_DERIVATIVE:
    case FUNCTION_ROOT:
    case 9011:
    case 9012:
    case 9013:
    case 9014:
    case 10019:
    case 11038:
        Advance(length);
        return StepApply(static_cast<int>(id));
    case 11008:
    case 11009:
        Advance(length);
        return StepMatrix(IsListShape() && !m_columnVectors ? static_cast<unsigned>(FUNCTION_LIST) : id);
    case FUNCTION_NUMBER_POWER:
        // Not of a number, the name is a user's function.
        if (At(m_position + length) != '[' || !std::isdigit(static_cast<unsigned char>(At(m_position + length + 1))))
            return StepBracketUndefinedName(length);
        return StepNumberPower();
    default:
        break;
    }
    return std::nullopt;
}

std::optional<bool> CMapleTextParser::StepNamedFunction(unsigned id, uint32_t length) {
    switch (id) {
    case 0:
        return IsBracket() ? StepBracketUndefinedName(length) : StepUndefinedName(length);
    case FUNCTION_PI:
        MakeSymbol(CODE_PI, length);
        return FinishStep();
    case FUNCTION_INFINITY:
        MakeSymbol(CODE_INFINITY, length);
        return FinishStep();
    case FUNCTION_INTERSECTION:
        MakeSymbol(CODE_INTERSECTION, length);
        return FinishStep();
    case FUNCTION_UNION:
        MakeSymbol(CODE_UNION, length);
        return FinishStep();
    case FUNCTION_STOP:
        return false;
    case FUNCTION_SUBSCRIPT:
        if (!IsOperandSymbol(Last()))
            return false;
        return Unreadable(); // scripts are not read yet
    case FUNCTION_NUMBER:
        Advance(length);
        m_node = std::make_unique<CExprNumber>();
        return FinishStep();
    case FUNCTION_BINOMIAL:
    case FUNCTION_DERIVATIVE: {
        Advance(length);
        auto fraction = std::make_unique<CExprFraction>();
        m_status = fraction->ParseEngineFunction(m_computation, m_text, m_position, m_end, m_context, id);
        m_node = std::move(fraction);
        m_parsed = true;
        return FinishStep();
    }
    case FUNCTION_ABS:
    case FUNCTION_FLOOR:
    case FUNCTION_CEILING:
        if (At(m_position + length) != (IsBracket() ? '[' : '('))
            return Unreadable();
        Advance(length);
        return StepFence(id);
    case FUNCTION_ROOT: {
        if (At(m_position + length) != '(')
            return Unreadable();
        Advance(length);
        auto root = std::make_unique<CExprRoot>();
        m_status = root->ParseEngineText(m_computation, m_text, m_position, m_end, m_context);
        m_node = std::move(root);
        m_parsed = true;
        return FinishStep();
    }
    case FUNCTION_EARLY_END:
        if (m_earlyEnd) {
            m_position = m_end;
            return false;
        }
        return StepFunction(0, length);
    default:
        break;
    }
    return std::nullopt;
}

std::optional<bool> CMapleTextParser::StepEngineFunction(unsigned id, uint32_t length) {
    switch (id) {
    case 9002:
    case 9003:
    case 9007:
        MakeSymbol(static_cast<uint16_t>(id), length);
        return FinishStep();
    case FUNCTION_SKIP_ONE:
        MakeSymbol(static_cast<uint16_t>(id), length + 1);
        return FinishStep();
    case 9006:
    case 9010:
    case 9011:
    case 9012:
    case 9013:
    case 9014:
        // The rest of the answer is dropped.
        MakeSymbol(static_cast<uint16_t>(id), m_end - m_position);
        return FinishStep();
    case 10001:
    case 10002:
    case 10004:
    case 10005:
    case 10013:
    case 10015:
        Advance(length);
        return StepEngineNode<CExprBigOp>(id);
    case 11008:
    case 11009:
        // A vector answer is a list again when a list was sent, unless the operation answers vectors of its own.
        if (IsListShape() && !IsOperationAmong(m_context.GetOperationId(), {20012, 20017, 20030, 20094, 20036}))
            return StepList(length);
        Advance(length);
        return StepMatrix(id);
    case FUNCTION_ARRAY:
        if (!m_answer.Choices().arrayMatrices)
            break;
        [[fallthrough]];
    case 10007:
    case 10008:
    case 11038:
        Advance(length);
        return StepMatrix(id);
    case 10019:
        Advance(length);
        return StepApply(8003);
    default:
        break;
    }
    return std::nullopt;
}

bool CMapleTextParser::StepMatrix(unsigned id) {
    const int operation = m_context.GetOperationId();
    CCasSession* session = m_context.Options().Session;
    if (session && id != FUNCTION_LIST && IsBracket()) {
        if (m_columnVectors)
            session->SetVectorShape(0);
    } else if (session && id != FUNCTION_LIST) {
        if (IsOperationAmong(operation, {20012, 20017, 20030, 20094}))
            session->SetVectorShape(0);
        else if (operation == 20036)
            session->SetVectorShape(1);
    }
    return StepEngineNode<CExprMatrix>(id);
}

template <class Node>
bool CMapleTextParser::StepEngineNode(unsigned id) {
    auto node = std::make_unique<Node>();
    m_status =
        node->ParseEngineText(m_computation, m_text, m_position, m_end, m_context, static_cast<int>(id), m_answer);
    m_node = std::move(node);
    m_parsed = true;
    return FinishStep();
}

bool CMapleTextParser::StepApply(int code) {
    auto apply = std::make_unique<CExprApply>(m_computation);
    m_status = apply->ParseEngineText(m_computation, m_text, m_position, m_end, m_context, code, m_answer);
    m_node = std::move(apply);
    m_parsed = true;
    return FinishStep();
}

bool CMapleTextParser::StepNumberPower() {
    auto script = std::make_unique<CExprScript>();
    m_status = script->ParseEngineAfterBase(m_computation, m_text, m_position, m_end, m_context, nullptr);
    if (script->Child(2))
        m_node = std::move(script);
    else
        m_node = script->TakeBase();
    m_parsed = true;
    return FinishStep();
}

bool CMapleTextParser::StepCallTail(std::unique_ptr<CExprNode> head) {
    auto apply = std::make_unique<CExprApply>(m_computation);
    m_status = apply->ParseCallTail(m_computation, m_text, m_position, m_end, std::move(head), m_context);
    m_node = std::move(apply);
    m_parsed = true;
    return FinishStep();
}

bool CMapleTextParser::IsListShape() const {
    const int shape = m_context.Options().Session ? m_context.Options().Session->GetVectorShape() : 0;
    return shape == 2 || shape == 3;
}

bool CMapleTextParser::StepList(uint32_t length) {
    Advance(length);
    auto list = std::make_unique<CExprList>();
    m_status = list->ParseEngineText(m_computation, m_text, m_position, m_end, m_context, m_answer);
    m_node = std::move(list);
    m_parsed = true;
    return FinishStep();
}

bool CMapleTextParser::StepFence(unsigned id) {
    auto fence = std::make_unique<CExprFence>();
    m_status = fence->ParseEngineText(m_computation, m_text, m_position, m_end, m_context, id);
    m_node = std::move(fence);
    m_parsed = true;
    return FinishStep();
}

bool CMapleTextParser::StepUndefinedName(uint32_t length) {
    CCasSession* session = m_context.Options().Session;
    int kind =
        session ? session->FindDefinition(m_text + m_position, static_cast<int>(length), m_context.Options().DocumentId)
                : 0;
    if (kind == DEFINITION_KIND_FUNCTION && m_context.GetOperationId() == OPERATION_ODE_SOLVE)
        kind = 0;
    if (length == 1) {
        const char letter = m_text[m_position];
        // A letter is applied when it is called, names a function or is composed with itself ("@@"(D,n)); a
        // bare D is the user's variable.
        const bool composed = At(m_position + 1) == ',' && m_position >= 4 && StartsWith(m_position - 4, "@@`(");
        if (kind == DEFINITION_KIND_FUNCTION || At(m_position + 1) == '(' || composed) {
            Advance(1);
            return StepApply(static_cast<unsigned char>(letter));
        }
        if (kind == DEFINITION_KIND_TABLE)
            return StepApply(CExprApply::CODE_TRANSLATED_NAME);
        m_node = std::make_unique<CExprSymbol>();
        return FinishStep();
    }
    if (const int suffixed = StepSuffixedName(length); suffixed >= 0)
        return suffixed == 1;
    if (StartsWith(m_position, "DIM(")) {
        // A dimension annotation is skipped with its closing parenthesis.
        while (m_position < m_end && m_text[m_position] != ')')
            ++m_position;
        Advance(1);
        return true;
    }
    if (kind == DEFINITION_KIND_TABLE)
        return StepApply(CExprApply::CODE_TRANSLATED_NAME);
    return StepApply(kind == DEFINITION_KIND_FUNCTION ? CExprApply::CODE_USER_CALLED
                                                      : CExprApply::CODE_USER_FROM_ENGINE);
}

bool CMapleTextParser::StepBracketUndefinedName(uint32_t length) {
    CCasSession* session = m_context.Options().Session;
    const int kind =
        session ? session->FindDefinition(m_text + m_position, static_cast<int>(length), m_context.Options().DocumentId)
                : 0;
    if (length == 1) {
        const char letter = m_text[m_position];
        // D is the derivative operator of this syntax.
        if (kind == DEFINITION_KIND_FUNCTION || letter == 'D') {
            Advance(1);
            return StepApply(static_cast<unsigned char>(letter));
        }
        m_node = std::make_unique<CExprSymbol>();
        return FinishStep();
    }
    return StepApply(kind == DEFINITION_KIND_TABLE ? CExprApply::CODE_TRANSLATED_NAME
                                                   : CExprApply::CODE_USER_FROM_ENGINE);
}

bool CMapleTextParser::StepOther(char c) {
    const char next = At(m_position + 1);
    if (m_answer.Choices().threeDotRanges && c == '.' && next == '.' && At(m_position + 2) == '.') {
        MakeSymbol(CExprSymbol::CODE_RANGE_DOTS, 3);
        return FinishStep();
    }
    if (m_answer.Choices().barDivides && c == '|') {
        MakeSymbol(CODE_DIVIDES, 1);
        return FinishStep();
    }
    if (c == '.' && next == '.') {
        if (m_stop == PARSE_STOP_RANGE_START)
            return false;
        MakeSymbol(CExprSymbol::CODE_RANGE_DOTS, 2);
        return FinishStep();
    }
    if (std::isdigit(static_cast<unsigned char>(c))) {
        // A factor 1 is dropped; 1**n is a power of it.
        if (c == '1' && next == '*' && At(m_position + 2) != '*') {
            Advance(2);
            return true;
        }
        m_node = std::make_unique<CExprNumber>();
        return FinishStep();
    }
    if (c == '.') {
        m_node = IsOrderDigit(next) ? std::unique_ptr<CExprNode>(std::make_unique<CExprNumber>())
                                    : std::unique_ptr<CExprNode>(std::make_unique<CExprSymbol>());
        return FinishStep();
    }
    if (c == ':' && FindWord(m_text, m_end, "All numeric") >= 0) {
        m_position = m_end;
        return false;
    }
    if (c == '$' && m_stop != PARSE_STOP_DERIVATIVE) {
        Advance(1);
        return true;
    }
    if (c == '(' || c == ')' || c == '[' || c == ']' || c == '{' || c == '}' || c == ',' || c == '`')
        return StepDelimiter(c, next);
    return StepSign(c, next);
}

bool CMapleTextParser::StepDelimiter(char c, char next) {
    const int operation = m_context.GetOperationId();
    switch (c) {
    case '(':
        if (next == '@') {
            Advance(4);
            return true;
        }
        return StepFence(0);
    case ']':
        if (StartsWith(m_position + 1, "SUB"))
            Advance(3);
        return false;
    case ',':
        if (IsInput() && m_topLevelCommas) {
            Advance(1);
            return true;
        }
        if (operation == OPERATION_EXPAND && At(m_position + (IsBracket() ? 2 : 3)) == '#') {
            Advance(IsBracket() ? 4 : 6);
            return true;
        }
        // A bracket-syntax denominator goes on over a comma.
        if (m_stop == PARSE_STOP_ELEMENT || (m_stop == PARSE_STOP_DENOMINATOR && !IsBracket()) ||
            m_stop == PARSE_STOP_ENTRY)
            return false;
        if (m_stop == PARSE_STOP_DERIVATIVE) {
            MakeSymbol(CODE_PARTIAL, 1);
            return FinishStep();
        }
        m_node = std::make_unique<CExprSymbol>();
        return FinishStep();
    case '[':
        if (Last() && m_position >= 2 && m_text[m_position - 1] != '*' && IsOperandSymbol(Last()))
            return TakeLastAsBase(true);
        if (operation == OPERATION_CORRESPONDENCE)
            return StepList(1);
        return StepFence(0);
    case '`':
        if (next == '$') {
            auto script = std::make_unique<CExprScript>();
            script->ParseEngineAfterBase(m_computation, m_text, m_position, m_end, m_context, nullptr);
            m_node = std::move(script);
            m_parsed = true;
            return FinishStep();
        }
        Advance(1);
        return true;
    case '{':
        if (m_matrixAnswer && !IsInput()) {
            Advance(1);
            return true;
        }
        if (next == '}') {
            MakeSymbol(CODE_EMPTY_SET, 2);
            return FinishStep();
        }
        if (At(m_position + 1) == '@') {
            Advance(4);
            return true;
        }
        return StepFence(0);
    default:
        // A closing parenthesis or brace ends the row.
        return false;
    }
}

bool CMapleTextParser::StepSign(char c, char next) {
    switch (c) {
    case '!': {
        if (!Last()) {
            m_faulty = true;
            return false;
        }
        auto apply = std::make_unique<CExprApply>(m_computation);
        m_status = apply->ParseCallTail(m_computation, m_text, m_position, m_end, std::move(m_tail->node), m_context);
        m_tail->node = std::move(apply);
        return m_status == 0;
    }
    case '^':
    case '$':
        // A script with nothing before it has no base to take: the answer is cut.
        if (!Last()) {
            m_faulty = true;
            return false;
        }
        return TakeLastAsBase(false);
    case '*':
        if (next == '*' && m_position + 2 < m_end) {
            if (!Last()) {
                m_faulty = true;
                return false;
            }
            return TakeLastAsBase(false);
        }
        if (IsDenominator())
            return false;
        Advance(1);
        return true;
    case '+':
    case '-':
    case '=':
        if (IsDenominator())
            return false;
        m_node = std::make_unique<CExprSymbol>();
        return FinishStep();
    case '/':
        if (!Last()) {
            m_faulty = true;
            return false;
        }
        if (IsDenominator() && !IsBracket()) {
            Advance(1);
            return true;
        }
        return TakeLastAsNumerator();
    case '<':
        if (next == '=' || next == '>') {
            MakeSymbol(next == '=' ? CODE_LESS_EQUAL : CODE_NOT_EQUAL, 2);
            return FinishStep();
        }
        m_node = std::make_unique<CExprSymbol>();
        return FinishStep();
    case '>':
        if (next == '=') {
            MakeSymbol(CODE_GREATER_EQUAL, 2);
            return FinishStep();
        }
        m_node = std::make_unique<CExprSymbol>();
        return FinishStep();
    case '@':
        if (next == '@' && At(m_position + 3) == '(') {
            Advance(4);
            return true;
        }
        Advance(1);
        return true;
    default:
        Advance(1);
        return true;
    }
}

// The bracket syntax's signs where they differ from Maple's; the others are Maple's.
bool CMapleTextParser::StepBracketOther(char c) {
    const char next = At(m_position + 1);
    const int operation = m_context.GetOperationId();
    switch (c) {
    case '.':
        if (next == '.')
            return StepOther(c);
        // A lone "." is the product sign of matrices.
        if (!std::isdigit(static_cast<unsigned char>(next)) && m_position + 1 < m_end) {
            Advance(1);
            return true;
        }
        m_node = std::make_unique<CExprNumber>();
        return FinishStep();
    case '+':
    case '-':
    case '=':
        if (next != '>')
            return StepOther(c);
        // A rule is an equation.
        MakeSymbol('=', 2);
        return FinishStep();
    case '(':
        return StepFence(0);
    case '[':
        if (operation == OPERATION_CORRESPONDENCE)
            return StepList(1);
        if (!Last() || !IsOperandSymbol(Last()))
            return StepFence(0);
        return TakeLastAsBase(true);
    case '{':
        if (next == '}')
            return StepOther(c);
        if (next != '{' || operation == 20107)
            return StepFence(0);
        // "{{" opens a matrix; a third brace at the start of the answer wraps it.
        if (m_position == 0 && At(2) == '{')
            Advance(1);
        return StepMatrix(10008);
    case ':':
    case '@':
    case '`':
    case '|':
        Advance(1);
        return true;
    default:
        return StepOther(c);
    }
}

bool CMapleTextParser::IsSolvedName(const CExprNode& node) const {
    const int32_t kind = node.GetKind();
    return kind == EXPR_SCRIPTED_SYMBOL || kind == EXPR_APPLY ||
           (kind == EXPR_SYMBOL && static_cast<const CExprSymbol&>(node).IsVariable(m_context));
}

// The end of a step that made a node; false when the loop ends.
bool CMapleTextParser::FinishStep() {
    if (!m_parsed) {
        int position = static_cast<int>(m_position);
        const int end = static_cast<int>(m_end);
        const int id = static_cast<int>(m_id);
        m_status = m_answer.ParseNode(*m_node, m_computation, m_text, position, end, m_context, id);
        m_position = static_cast<uint32_t>(position);
    }
    // A matrix of one cell is that cell.
    if (m_node->GetKind() == EXPR_MATRIX && m_node->ChildCount() == 1) {
        if (std::unique_ptr<CExprRow> cells = static_cast<CExprMatrix&>(*m_node).TakeCells())
            m_node = std::move(cells);
    }
    // The names a numeric solve answers are the unknowns whose solution the engine now keeps.
    if (m_context.GetOperationId() == OPERATION_ODE_SOLVE && !IsBracket() && m_end > 0 && m_text[0] != 't' &&
        IsSolvedName(*m_node))
        CExprRow::StoreOdeSolution(*m_node, m_context);
    Append(std::move(m_node));
    return EndOfStep();
}

bool CMapleTextParser::EndOfStep() {
    if (m_status != 0)
        return false;
    if (m_stop == PARSE_STOP_OPERAND) {
        // A signed exponent goes on to its operand: x^-2 is x to the power minus two.
        return IsBracket() && m_row.GetKind() == ROW_SUPER && (m_stepStart == '-' || At(m_position) == '^');
    }
    if (m_stop == PARSE_STOP_DENOMINATOR) {
        if (At(m_position) == '/') {
            Advance(1);
            return true;
        }
        const char c = At(m_position);
        return c == '!' || c == '~' || (c == '*' && At(m_position + 1) == '*' && m_position + 2 < m_end) ||
               ((c == '[' || c == '^') && m_position + 1 < m_end);
    }
    return true;
}

bool CMapleTextParser::TakeLastAsNumerator() {
    auto fraction = std::make_unique<CExprFraction>();
    m_status =
        fraction->ParseDenominatorAfter(m_computation, m_text, m_position, m_end, std::move(m_tail->node), m_context);
    m_tail->node = std::move(fraction);
    return m_status == 0;
}

bool CMapleTextParser::TakeLastAsBase(bool subscript) {
    auto script = std::make_unique<CExprScript>();
    m_status =
        script->ParseEngineAfterBase(m_computation, m_text, m_position, m_end, m_context, std::move(m_tail->node));
    m_tail->node = std::move(script);
    if (m_status != 0)
        return false;
    if (subscript)
        return EndOfStep();
    // In a denominator a power goes on only over a following "/".
    if (m_stop == PARSE_STOP_DENOMINATOR) {
        if (At(m_position) != '/')
            return false;
        Advance(1);
    }
    return true;
}

void CMapleTextParser::Append(std::unique_ptr<CExprNode> node) {
    auto cell = std::make_unique<CExprCell>(std::move(node));
    CExprCell* added = cell.get();
    if (m_tail)
        m_tail->next = std::move(cell);
    else
        m_row.m_cells = std::move(cell);
    m_tail = added;
}
