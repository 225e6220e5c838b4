#include "compute/engines/computation_road_fixture.h"
#include "compute/engines/maple/maple_engine.h"

#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <regex>
#include <thread>

namespace {

// Whether the bytes are well-formed UTF-8: no stray continuation byte, no sequence cut short, no overlong form.
bool IsValidUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80                   ? 1
                              : lead >= 0xC2 && lead < 0xE0 ? 2
                              : lead >= 0xE0 && lead < 0xF0 ? 3
                              : lead >= 0xF0 && lead < 0xF5 ? 4
                                                            : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

// The compute road answered for real: the program's session with the Maple engine over the kernel library and
// Giac found beside the program, and the real computations.
class GiacRoadTest : public ComputationRoadTest {
protected:
    void SetUp() override {
        ComputationRoadTest::SetUp();
        m_app.m_folders[10002] = TESVIK_PROGRAM_DIR;
        m_session = std::make_unique<CComputationSession>(
            &Settings(), &m_messages, &m_app, CTrafficLog::ForProgram(&Settings(), &m_messages, &m_app),
            [](int, CEngineConnection& connection) -> std::unique_ptr<CCasEngine> {
                return std::make_unique<CMapleEngine>(connection);
            },
            &MakeEngineComputation);
    }

    // Each command refused by the engine: one message with the engine's reason, nothing answered.
    void ExpectRefusals(std::initializer_list<std::pair<const char*, const char*>> cases) {
        for (const auto& [text, reason] : cases) {
            const size_t shown = Boxes().size();
            CByteBuffer command(text);
            EXPECT_FALSE(m_session->Evaluate(command, 1)) << text;
            ASSERT_EQ(Boxes().size(), shown + 1) << text;
            EXPECT_EQ(Boxes().back(), std::string("The engine reports an error:\n") + reason);
        }
    }

    // Each command evaluated by the engine answers its text.
    void ExpectAnswers(std::initializer_list<std::pair<const char*, const char*>> cases) {
        for (const auto& [text, answer] : cases) {
            CByteBuffer command(text);
            ASSERT_TRUE(m_session->Evaluate(command, 1)) << text;
            EXPECT_EQ(Text(command), answer) << text;
        }
    }
    // The message's selection, with the variables (a list of math) when given, written as an engine command that
    // must read as expected, then evaluated: the engine's answer.
    std::string CommandAndAnswer(CCommandMessage message, const char* variables, const char* expected) {
        std::unique_ptr<CObjectList> given = variables ? Math(variables) : nullptr;
        if (given)
            message.SetPointer(6, given.get());
        std::unique_ptr<CComputation> computation = m_session->NewComputation(message);
        EXPECT_TRUE(computation && computation->IsBuilt());
        if (!computation)
            return {};
        m_session->EnsureEngineLibrary(*computation);
        CByteBuffer command;
        computation->WriteCommand(CComputation::OUTPUT_ENGINE, command);
        EXPECT_EQ(Text(command), expected);
        EXPECT_TRUE(m_session->Evaluate(command, 1));
        return Text(command);
    }
};

TEST_F(GiacRoadTest, SelectionsComputedByGiacComeBackAsMarkup) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    struct Row {
        int operation;
        const char* selection;
        const char* command;
        const char* answer;
        const char* markup;
    };
    const Row rows[] = {
        {20005, "x^2-1", "factor(q3x^(2)-1)", "(q3x-1)*(q3x+1)",
         "$ =\\allowbreak \\left( x-1\\right) \\left( x+1\\right)  $"},
        {20003, "(x+y+x)", "simplify(q3x+q3y+q3x)", "2*q3x+q3y", "$ =\\allowbreak 2x+y $"},
        {20001, "\\frac{1}{2}+\\frac{1}{3}", "(1/2)+(1/3)", "5/6", "$ =\\allowbreak \\frac{5}{6} $"},
    };
    for (const Row& row : rows) {
        std::unique_ptr<CObjectList> selection = Math(row.selection);
        const std::string before = LatexOf(*selection);
        std::unique_ptr<CComputation> computation =
            m_session->NewComputation(Message(CMD_COMPUTE, row.operation, selection.get()));
        ASSERT_TRUE(computation && computation->IsBuilt()) << row.selection;
        CByteBuffer command;
        computation->WriteCommand(CComputation::OUTPUT_ENGINE, command);
        EXPECT_EQ(Text(command), row.command);
        ASSERT_TRUE(m_session->Evaluate(command, 1)) << row.command;
        EXPECT_EQ(Text(command), row.answer);
        EXPECT_EQ(AnswerMarkup(Text(command), row.operation), row.markup);
        EXPECT_EQ(LatexOf(*selection), before);
    }
    EXPECT_TRUE(Boxes().empty());
}

// The user's stop of an evaluation that a command makes before its main one (under load any earlier step may take
// long) ends the command: its main evaluation is not sent to Giac and fails at once, nothing is answered, and the
// stop's one message is all the user sees. The next command computes.
TEST_F(GiacRoadTest, AStopOfAnEarlierStepEndsTheWholeCommand) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    m_presenter.m_shown.clear();
    // The engine command and computation of an Expand of the selection.
    const auto expand = [this](const char* selection, CByteBuffer& command) {
        std::unique_ptr<CObjectList> list = Math(selection);
        std::unique_ptr<CComputation> computation = m_session->NewComputation(Message(CMD_COMPUTE, 20004, list.get()));
        if (computation && computation->IsBuilt())
            computation->WriteCommand(CComputation::OUTPUT_ENGINE, command);
        return computation;
    };
    {
        const CCasCommandScope command(m_session.get());
        CByteBuffer step;
        const std::unique_ptr<CComputation> first = expand("(x+y+z+w+1)^{50}", step);
        ASSERT_TRUE(first);
        std::thread stopper([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            m_app.m_stopRequested = true;
        });
        EXPECT_FALSE(m_session->EnsureEngineLibrary(*first) && m_session->Evaluate(step, 1));
        stopper.join();
        m_app.m_stopRequested = false;
        CByteBuffer main;
        const std::unique_ptr<CComputation> computation = expand("(x+y+z+w+1)^{50}", main);
        ASSERT_TRUE(computation);
        const std::string written = Text(main);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(m_session->EnsureEngineLibrary(*computation) && m_session->Evaluate(main, 1));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
        EXPECT_EQ(Text(main), written);
    }
    EXPECT_EQ(Boxes(), std::vector<std::string>{"The computation was stopped; nothing was inserted."});
    const CCasCommandScope next(m_session.get());
    CByteBuffer main;
    const std::unique_ptr<CComputation> computation = expand("(x+1)^{2}", main);
    ASSERT_TRUE(computation);
    ASSERT_TRUE(m_session->EnsureEngineLibrary(*computation) && m_session->Evaluate(main, 1));
    EXPECT_EQ(Text(main), "q3x^2+2*q3x+1");
}

// A computation whose program library cannot be read into the engine is not sent: Giac would answer the library's
// function as an unevaluated call, inserted as if it were the answer. The message names the library.
TEST_F(GiacRoadTest, ComputationWithoutItsLibraryIsNoAnswer) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    m_app.m_folders[10002] = Path("");
    std::unique_ptr<CObjectList> selection = Math("(x+1)^{2}");
    std::unique_ptr<CComputation> computation = m_session->NewComputation(Message(CMD_COMPUTE, 20004, selection.get()));
    ASSERT_TRUE(computation && computation->IsBuilt());
    CByteBuffer command;
    computation->WriteCommand(CComputation::OUTPUT_ENGINE, command);
    EXPECT_FALSE(m_session->EnsureEngineLibrary(*computation) && m_session->Evaluate(command, 1)) << Text(command);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("tesvik.mpl cannot be loaded"), std::string::npos) << Boxes()[0];
}

// A selection that begins with text before its formula, as the document's reader takes it from text mode: the text
// is passed over and the formula alone is computed.
TEST_F(GiacRoadTest, TextBeforeTheFormulaIsPassedOver) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    struct Row {
        int operation;
        const char* selection;
        const char* command;
        const char* markup;
    };
    const Row rows[] = {
        {20001, "A: $\\frac{1}{3}$", "(1/3)", "$ =\\allowbreak \\frac{1}{3} $"},
        {20003, "Sum of two: $x+x$", "simplify(q3x+q3x)", "$ =\\allowbreak 2x $"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.selection);
        const uint16_t style = MakeMode(STYLE_TEXT, MODE_TEXT);
        CTextScanner scanner(row.selection, static_cast<uint32_t>(std::strlen(row.selection)), &m_styles,
                             &m_catalog.Get());
        CObjectList selection(LIST, style);
        selection.ReadLatex(nullptr, style, scanner);
        std::unique_ptr<CComputation> computation =
            m_session->NewComputation(Message(CMD_COMPUTE, row.operation, &selection));
        ASSERT_TRUE(computation && computation->IsBuilt());
        CByteBuffer command;
        computation->WriteCommand(CComputation::OUTPUT_ENGINE, command);
        EXPECT_EQ(Text(command), row.command);
        ASSERT_TRUE(m_session->EnsureEngineLibrary(*computation) && m_session->Evaluate(command, 1));
        EXPECT_EQ(AnswerMarkup(Text(command), row.operation), row.markup);
    }
    EXPECT_TRUE(Boxes().empty());
}

// An error text of Giac's that ends inside a character is shown as valid UTF-8, cut at the end of the last whole
// character.
TEST_F(GiacRoadTest, ErrorTextsAreValidText) {
#ifdef TESVIK_ADDRESS_SANITIZER
    GTEST_SKIP() << "Giac's parser builds this message from memory it has freed, which the address sanitizer stops in "
                    "the child (the engine is then started again)";
#endif
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    // What follows Giac's text differs from run to run: several runs show it.
    for (int run = 0; run < 8; ++run) {
        CByteBuffer command("while true do od");
        EXPECT_FALSE(m_session->Evaluate(command, 1));
        ASSERT_EQ(Boxes().size(), static_cast<size_t>(run + 1));
        const std::string shown = Boxes().back();
        EXPECT_TRUE(IsValidUtf8(shown)) << shown;
        EXPECT_EQ(shown.rfind("The engine reports an error:\nsyntax error  line 1 col 15 at od", 0), 0u) << shown;
    }
}

// The editor's markup of a matrix of the rows and columns with the cells row by row; in an answer every column
// boundary is marked.
std::string MatrixLatex(int rows, int columns, std::initializer_list<const char*> cells, bool answer = false) {
    std::string markup = "\\MATRIX{" + std::to_string(columns) + "," + std::to_string(rows) + "}{c}\\VR";
    for (int i = 0; i <= columns; ++i)
        markup += i < columns || answer ? "{,,c,,,}" : "{,,,,,}";
    markup += "\\HR{" + std::string(static_cast<size_t>(rows), ',') + "}";
    for (const char* cell : cells)
        markup += std::string("\\CELL{") + cell + "}";
    return markup;
}

// Every operation of the matrix menu on a selected matrix: the engine's answer inserted as markup, or the operation
// refused before anything is sent when the engine has no function for it.
TEST_F(GiacRoadTest, MatrixOperationsAnswerOrAreRefused) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    const std::string square = "\\left( " + MatrixLatex(2, 2, {"1", "2", "3", "4"}) + "\\right) ";
    const std::string singular = MatrixLatex(2, 2, {"1", "2", "2", "4"});
    const std::string wide = MatrixLatex(2, 3, {"1", "2", "3", "2", "4", "6"});
    // An answer's matrix is set in parentheses.
    const auto answer = [](int rows, int columns, std::initializer_list<const char*> cells) {
        return "\\left( " + MatrixLatex(rows, columns, cells, true) + "\\right) ";
    };
    const std::string root33 = "\\frac{\\sqrt{33}+5}{2}";
    const std::string root33minus = "\\frac{-\\sqrt{33}+5}{2}";
    const std::string tenth = "\\frac{\\sqrt{10}}{10}";
    const std::string threeTenths = "3\\frac{\\sqrt{10}}{10}";
    const std::string minusTenth = "-\\frac{\\sqrt{10}}{10}";
    struct Row {
        int operation;
        std::string selection;
        std::string markup; // empty: refused as not available
    };
    const Row rows[] = {
        {20009, square, ", adjugate: $" + answer(2, 2, {"4", "-2", "-3", "1"}) + " $"},
        {20011, square, ", eigenvalues: $" + root33 + "," + root33minus + " $"},
        {20013, square, ", inverse: $" + answer(2, 2, {"-2", "1", "\\frac{3}{2}", "-\\frac{1}{2}"}) + " $"},
        {20014, wide, ", rank: $1 $"},
        {20015, square, ", determinant: $-2 $"},
        {20016, wide, ", transpose: $" + answer(3, 2, {"1", "2", "2", "4", "3", "6"}) + " $"},
        {20017, wide, ", column basis: $\\left\\{ " + answer(2, 1, {"1", "2"}) + "\\right\\}  $"},
        {20018, square, ", condition number: $21 $"},
        {20018, singular, ", condition number: $\\infty  $"},
        {20019, square, ""},
        {20020, square, ", fraction-free Gaussian elimination: $" + answer(2, 2, {"1", "2", "0", "-2"}) + " $"},
        {20022, square, ", Frobenius form: $" + answer(2, 2, {"0", "2", "1", "5"}) + " $"},
        {20023, square, ", Gaussian elimination: $" + answer(2, 2, {"1", "2", "0", "1"}) + " $"},
        // Gram-Schmidt makes the columns orthonormal.
        {20024, square,
         ", result: $" + answer(2, 2, {tenth.c_str(), threeTenths.c_str(), threeTenths.c_str(), minusTenth.c_str()}) +
             " $"},
        {20025, MatrixLatex(1, 2, {"1", "i"}), ", Hermitian transpose: $" + answer(2, 1, {"1", "-i"}) + " $"},
        {20026, square, ", Jordan form: $" + answer(2, 2, {root33.c_str(), "0", "0", root33minus.c_str()}) + " $"},
        // Decompositions are products equal to the matrix: P L U, Q R.
        {20027, square,
         "$ =\\allowbreak " + answer(2, 2, {"1", "0", "0", "1"}) + answer(2, 2, {"1", "0", "3", "1"}) +
             answer(2, 2, {"1", "2", "0", "-2"}) + " $"},
        {20046, square,
         "$ =\\allowbreak " +
             answer(2, 2, {tenth.c_str(), threeTenths.c_str(), threeTenths.c_str(), minusTenth.c_str()}) +
             answer(2, 2, {"\\sqrt{10}", "7\\frac{\\sqrt{10}}{5}", "0", "\\frac{\\sqrt{10}}{5}"}) + " $"},
        {20029, square, ", 2-norm: $\\frac{\\sqrt{34}}{2}+\\frac{\\sqrt{26}}{2} $"},
        {20030, singular, ", nullspace basis: $\\left\\{ " + answer(2, 1, {"2", "-1"}) + "\\right\\}  $"},
        {20030, square, ", nullspace basis: $\\left\\{ \\right\\}  $"},
        {20031, square, ", is it orthogonal? $\\func{false} $"},
        {20032, square, ", permanent: $10 $"},
        {20033, square + singular, ", concatenated: $" + answer(2, 4, {"1", "2", "1", "2", "3", "4", "2", "4"}) + " $"},
        {20035, wide, ", reduced row echelon form: $" + answer(2, 3, {"1", "2", "3", "0", "0", "0"}) + " $"},
        {20036, wide, ", row basis: $\\left\\{ " + answer(1, 3, {"1", "2", "3"}) + "\\right\\}  $"},
        {20037, square,
         ", singular values: $\\frac{\\sqrt{34}}{2}+\\frac{\\sqrt{26}}{2},\\frac{\\sqrt{34}}{2}-\\frac{\\sqrt{26}}{2} "
         "$"},
        {20038, square, ", Smith normal form: $" + answer(2, 2, {"1", "0", "0", "2"}) + " $"},
        {20040, square, ", trace: $5 $"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.operation) + " " + row.selection);
        std::unique_ptr<CObjectList> selection = Math(row.selection);
        std::unique_ptr<CComputation> computation =
            m_session->NewComputation(Message(CMD_COMPUTE, row.operation, selection.get()));
        ASSERT_TRUE(computation && computation->IsBuilt());
        m_session->EnsureEngineLibrary(*computation);
        CByteBuffer command;
        const bool written = computation->WriteCommand(CComputation::OUTPUT_ENGINE, command);
        if (row.markup.empty()) {
            EXPECT_FALSE(written);
            EXPECT_EQ(Text(command), "");
            ASSERT_FALSE(Boxes().empty());
            EXPECT_EQ(Boxes().back(),
                      "This operation is not available with the engine in use; nothing was sent to it.");
            continue;
        }
        ASSERT_TRUE(written);
        const std::string sent = Text(command);
        ASSERT_TRUE(m_session->Evaluate(command, 1)) << sent << ": " << (Boxes().empty() ? "" : Boxes().back());
        EXPECT_EQ(AnswerMarkup(Text(command), row.operation), row.markup) << sent << " -> " << Text(command);
    }
    ExpectAnswers({
        // Each eigenvalue with its multiplicity and the basis of its eigenvectors, in Maple's form.
        {"vmreigenvects(matrix(2,2,[1,2,3,4]))",
         "[(root(33)+5)/2, 1, {vector([(-root(33)+3)/6, -1])}], [(-root(33)+5)/2, 1, {vector([(root(33)+3)/6, -1])}]"},
        {"vmreigenvects(matrix(2,2,[1,1,0,1]))", "[1, 2, {vector([-1, 0])}]"},
        // The singular value decomposition is numeric: its product U S W gives the matrix back.
        {"round(vmrmatprod(vmrsvd(matrix(2,2,[1,2,3,4]))))", "matrix([[1, 2], [3, 4]])"},
    });
    // A matrix the operation does not take: one message with the engine's reason, nothing answered.
    ExpectRefusals({
        {"vmrinverse(matrix(2,2,[1,2,2,4]))", "the matrix is singular"},
        {"vmrdet(matrix(2,3,[1,2,3,4,5,6]))", "the matrix is not square"},
        {"norm(vector([3,-4]),3)", "only the 1-, 2-, infinity and Frobenius norms are computed"},
    });
}

// Operations on some of the unknowns: an input with several asks for its variables (the compute road then opens the
// variables panel), and the variables the panel sends make the engine compute.
TEST_F(GiacRoadTest, SeveralUnknownsAskForTheVariablesAndTheVariablesGivenCompute) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    struct Row {
        int code;
        int operation;
        const char* selection;
        const char* variables; // null: the plain command
        const char* command;
        const char* answer;
    };
    const Row rows[] = {
        {CMD_COMPUTE, 20066, "x+y=3", nullptr, "vmrsolve({q3x+q3y=3})", "needvars"},
        {CMD_SOLVE_EXACT, 20066, "x+y=3", "x", "vmrsolve({q3x+q3y=3},{q3x})", "{q3x=(-q3y+3)}"},
        {CMD_COMPUTE, 20066, "t^2=4", nullptr, "vmrsolve({q3t^(2)=4})", "{-2, 2}"},
        {CMD_COMPUTE, 20066, "t^2=-4", nullptr, "vmrsolve({q3t^(2)=-4})", "NoSol"},
        {CMD_POLYNOMIAL_OP, 20062, "x^2y+xy+x", "x", "vmrcollect(q3x^(2)*q3y+q3x*q3y+q3x,q3x)",
         "(q3y+1)*q3x+q3y*q3x^2"},
        {CMD_COMPUTE, 20061, "x+x^3+2x^2", nullptr, "vmrsort(q3x+q3x^(3)+2*q3x^(2))", "q3x^3+2*q3x^2+q3x"},
        {CMD_COMPUTE, 20061, "x+y^2", nullptr, "vmrsort(q3x+q3y^(2))", "needvars"},
        {CMD_COMPUTE, 20059, "x^2y-y", nullptr, "vmrroots(q3x^(2)*q3y-q3y)", "needvars"},
        {CMD_COMPUTE, 20088, "\\frac{1}{x^2-y}", nullptr, "vmrparfrac((1/(q3x^(2)-q3y)))", "needvars"},
        {CMD_COMPUTE, 20060, "\\frac{x^3+y}{x-1}", nullptr, "vmrdivide(q3x^(3)+q3y,q3x-1)", "needvars"},
        {CMD_POLYNOMIAL_OP, 20060, "\\frac{x^3+y}{x-1}", "x", "vmrdivide(q3x^(3)+q3y,q3x-1,q3x)",
         "q3x^2+q3x+1+(q3y+1)/(q3x-1)"},
        {CMD_COMPUTE, 20089, "x^2+y^2", nullptr, "vmrextrema(q3x^(2)+q3y^(2))", "needvars"},
        {CMD_EXTREMA, 20089, "x^2+y^2", "x,y", "vmrextrema(q3x^(2)+q3y^(2),{},{q3x,q3y})", "{q3x=0, q3y=0}"},
        {CMD_COMPUTE, 20089, "x^2-2x", nullptr, "vmrextrema(q3x^(2)-2*q3x)", "{q3x=1}"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.selection);
        std::unique_ptr<CObjectList> selection = Math(row.selection);
        EXPECT_EQ(CommandAndAnswer(Message(row.code, row.operation, selection.get()), row.variables, row.command),
                  row.answer);
    }
    // Inputs the editor cannot hand over yet (vectors, matrices, constraints), as the writers will write them.
    ExpectAnswers({
        {"vmrjacobian([q3x*q3y,q3x+q3y])", "needvars"},
        {"vmrjacobian([q3x*q3y,q3x+q3y],[q3x,q3y])", "[[q3y, q3x], [1, 1]]"},
        {"vmrscalarpot([2*q3x*q3y,q3x^2])", "needvars"},
        {"vmrscalarpot([2*q3x*q3y,q3x^2],[q3x,q3y])", "q3x^2*q3y"},
        {"vmrcharpoly([[1,2],[3,4]])", "needvars"},
        {"vmrextrema(q3x*q3y,q3x+q3y=2)", "needconstrainedvars"},
        {"vmrextrema(q3x*q3y,q3x+q3y=2,{q3x,q3y})", "{q3x=1, q3y=1}"},
    });
    EXPECT_TRUE(Boxes().empty());
}

// A system written as an align of two lines, each aligned at its relation, is one list of equations: Giac asks for
// the variables, solves for those given, and a system without a solution says so.
TEST_F(GiacRoadTest, ASystemOfAlignedLinesIsSolvedForItsVariables) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    struct Row {
        const char* lines;
        const char* variables; // null: Solve > Exact without them
        const char* command;
        const char* outcome;
    };
    const Row rows[] = {
        {"\\DISPLAYLINE{\\CELL{x+y& =3}}{1}{}{}{}\\DISPLAYLINE{\\CELL{x-y& =1}}{1}{}{}{}", nullptr,
         "vmrsolve({q3x+q3y=3,q3x-q3y=1})", "needvars"},
        {"\\DISPLAYLINE{\\CELL{x+y& =3}}{1}{}{}{}\\DISPLAYLINE{\\CELL{x-y& =1}}{1}{}{}{}", "x,y",
         "vmrsolve({q3x+q3y=3,q3x-q3y=1},{q3x,q3y})", ", solution: $\\left\\{ x=2,y=1\\right\\}  $"},
        {"\\DISPLAYLINE{\\CELL{x+y& =1}}{1}{}{}{}\\DISPLAYLINE{\\CELL{x+y& =2}}{1}{}{}{}", "x,y",
         "vmrsolve({q3x+q3y=1,q3x+q3y=2},{q3x,q3y})", ", no solution found."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        std::unique_ptr<CObjectList> display = Display(row.lines, 8);
        const std::string answer = CommandAndAnswer(
            Message(row.variables ? CMD_SOLVE_EXACT : CMD_COMPUTE, 20066, display.get()), row.variables, row.command);
        EXPECT_EQ(answer == "needvars" ? answer : AnswerMarkup(answer, 20066), row.outcome);
    }
    EXPECT_TRUE(Boxes().empty());
}

// The program's library functions that the writers call, one family a row: what Giac computes is inserted, and what
// it cannot compute soundly is refused with the library's reason.
TEST_F(GiacRoadTest, LibraryFunctionsComputeOrGiveTheirReason) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    const std::string square = "\\left( " + MatrixLatex(2, 2, {"1", "2", "3", "4"}) + "\\right) ";
    const std::string inverted = square + "^{-1}";
    const std::string singular = "\\left( " + MatrixLatex(2, 2, {"1", "2", "2", "4"}) + "\\right) ^{-1}";
    // An answer's matrix is set in parentheses.
    const auto answer = [](int rows, int columns, std::initializer_list<const char*> cells) {
        return "\\left( " + MatrixLatex(rows, columns, cells, true) + "\\right) ";
    };
    const std::string unitMatrix =
        "\\left( " + MatrixLatex(2, 2, {"1\\UNIT{km}+1\\UNIT{m}", "2\\UNIT{s}", "3\\UNIT{g}", "4"}) + "\\right) ";
    ServeUnits();
    ExpectOutcomes(SharedLibraryRows());
    ExpectOutcomes({
        {CMD_COMPUTE, 20001, "\\frac{\\partial ^{2}}{\\partial x\\partial y}x^{3}y^{2}", nullptr, nullptr, 0,
         "$ =\\allowbreak 6x^{2}y $"},
        {CMD_COMPUTE, 20001, inverted.c_str(), nullptr, nullptr, 0,
         "$ =\\allowbreak " + answer(2, 2, {"-2", "1", "\\frac{3}{2}", "-\\frac{1}{2}"}) + " $"},
        {CMD_COMPUTE, 20001, singular.c_str(), nullptr, nullptr, 0,
         "The engine reports an error:\nthe matrix is singular"},
        {CMD_COMPUTE, 20053, "\\sin x\\cos x", nullptr, nullptr, 0, "$ =\\allowbreak \\frac{1}{2}\\sin 2x $"},
        {CMD_INTEGRATE_PARTS, 20086, "\\int_{1}^{2}x\\ln x\\,dx", "\\ln x", nullptr, 0,
         "$ =\\allowbreak 2\\ln 2+\\frac{1}{4}-1 $"},
        {CMD_COMPUTE, 20131, "\\left[ -y,x,0\\right] ", nullptr, nullptr, 0,
         ", vector potential $\\left[ 0,0,-\\frac{1}{2}y^{2}-\\frac{1}{2}x^{2}\\right]  $"},
        {CMD_APPROX_AREA, 20091, "x^{2}", nullptr, "0", 4, " is approximately$\\frac{7}{4} $"},
        {CMD_APPROX_AREA, 20092, "x^{2}", nullptr, "0", 4, " is approximately$\\frac{21}{8} $"},
        // A vector and a matrix with units: each entry in its own units.
        {CMD_COMPUTE, 20001, "\\left[ 1\\UNIT{m},2\\UNIT{km}\\right] ", nullptr, nullptr, 0,
         "$ =\\allowbreak \\left[ \\UNIT{m},2\\UNIT{km}\\right]  $"},
        {CMD_COMPUTE, 20001, unitMatrix.c_str(), nullptr, nullptr, 0,
         "$ =\\allowbreak " + answer(2, 2, {"\\frac{1001}{1000}\\UNIT{km}", "2\\UNIT{s}", "3\\UNIT{g}", "4"}) + " $"},
    });
    ExpectAnswers({
        {"q3f:=vmrassign((q3x)->q3x^(2))", " (q3x)->q3x^2"},
        {"q3f(3)", "9"},
        {"vmrprime(q3f,[q3x],2)", "2"},
        {"vmrzmat(2,3)", "matrix([[0, 0, 0], [0, 0, 0]])"},
        {"vmrimat(2,3)", "matrix([[1, 0, 0], [0, 1, 0]])"},
        {"vmrJBmat(q3a,2,3)", "matrix([[q3a, 1, 0], [0, q3a, 1]])"},
        {"vmrBand([1,2,3],3,3)", "matrix([[2, 3, 0], [1, 2, 3], [0, 1, 2]])"},
        {"vmrsetseed(5)", "5"},
        {"nops(vmrrandbin(20,0.5,10))", "10"},
        {"nops(vmrrandpoisson(3,10))", "10"},
        // An antisymmetric random matrix.
        {"(m -> m+transpose(m))(vmrrandmat(3,3,3,-5..5))", "matrix([[0, 0, 0], [0, 0, 0], [0, 0, 0]])"},
        {"vmrsetassigns(\"q3w:2\")", "2"},
        {"q3w+1", "3"},
        // An assumption kept in a document holds for what follows.
        {"vmrsatisfy(q3s>0,q3t<0)", "[q3s>0, 0>q3t]"},
        {"abs(q3s)+abs(q3t)", "q3s-q3t"},
    });
    // Definition texts from a document name an identifier and hold no statement; random entries need their bounds;
    // a vector is only squared; the boxes of an area are counted.
    ExpectRefusals({
        {"vmrsetassigns(\"q3w:1;2\")", "a definition text is name:value"},
        {"vmrsetassigns(\"q3w(1):2\")", "a definition text is name:value"},
        {"vmrrandmat(2,3,1,-5..q3a)", "the bounds of the entries must be integers, the lower first"},
        {"vmrrandmat(2,3,2,-5..5)", "the matrix must be square"},
        {"vmrrandbin(2.5,0.5,3)", "the binomial distribution takes a whole number of trials and a probability"},
        {"vmrmatpow(matrix(2,2,[1,2,3,4]),1/2)", "a matrix is raised to integer powers only"},
        {"vmrmatpow(vector([1,2]),3)", "a vector is raised to the power 2 only, its dot product with itself"},
        {"vmraprxarea(q3x^(2),0,0..2,0,1)", "the boxes are counted by a positive whole number"},
        {"vmrBand([1,2],2,2)", "a band takes an odd number of values"},
    });
    ExpectLibraryDefines({"vmrdiff",    "vmrint",     "vmrsum",     "vmrprod",        "vmrmixnum",   "vmrexpand",
                          "vmrmod",     "vmrprime",   "vmrpwr",     "vmrzmat",        "vmrJBmat",    "vmrBand",
                          "vmrimat",    "vmrrandmat", "vmrrandbin", "vmrrandpoisson", "vmraprxarea", "vmrsetassigns",
                          "vmrsetseed", "vmrsatisfy", "vmrindets",  "vmrdelodeproc",  "vmrpickunit"});
}

// Every unit of the unit catalogue has its value in the engine's table, a positive number times SI base units.
TEST_F(GiacRoadTest, EveryUnitHasAValueInBaseUnits) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    const CResourceCatalog* table = m_session->GetOperationNameTable(true);
    ASSERT_NE(table, nullptr);
    CCatalogSource source;
    source.FromFile(TESVIK_RESOURCE_DIR "/ENU/data/256_13006.bin");
    const CResourceCatalog units(source);
    const std::string base = "[mQU=1,kgQU=1,sQU=1,AQU=1,KQU=1,molQU=1,cdQU=1,radQU=1,srQU=1]";
    const std::regex numberTimesBaseUnits(R"(\[[0-9][0-9.e+-]*, ?\[1(, ?1)*\]\])");
    int count = 0;
    for (unsigned id = kFirstUnit; id <= kLastUnit; ++id) {
        CCharString unit, value;
        if (units.NameFromKey(id, unit) == 0)
            continue;
        ++count;
        ASSERT_GT(table->NameFromKey(id + 4000, value), 0) << unit.GetString() << " has no value";
        const std::string v = std::string("(") + value.GetString() + ")";
        CByteBuffer command(("[evalf(subs(" + base + "," + v + ")),subs(" + base + ",indets(" + v + "))]").c_str());
        ASSERT_TRUE(m_session->Evaluate(command, 1)) << unit.GetString();
        EXPECT_TRUE(std::regex_match(Text(command), numberTimesBaseUnits)) << unit.GetString() << ": " << Text(command);
    }
    EXPECT_GT(count, 150);
}

} // namespace
