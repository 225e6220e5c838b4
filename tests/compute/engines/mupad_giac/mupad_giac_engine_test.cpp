#include "giac_engines_road_fixture.h"
#include "mupad_giac_fixture.h"

#include "compute/engines/definition_record.h"
#include "compute/engines/engine_connection.h"
#include "compute/engines/mupad/mupad_engine.h"
#include "compute/engines/traffic_log.h"
#include "foundation/byte_buffer.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "plots/plot_record.h"
#include "plots/plot_types.h"
#include "support/fake_app.h"
#include "support/settings_fixture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string GiacBufferString(const CByteBuffer& buffer) {
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
}

// The engine's answers with ten digits and series to order six.
class MupadGiacEngineTest : public MupadGiacTest {
protected:
    void SetOptions(CEngineConnection& connection) override {
        connection.SetOption(CEngineConnection::OPTION_DIGITS, 10);
        connection.SetOption(CEngineConnection::OPTION_SERIES_ORDER, 6);
    }
    bool Evaluate(const std::string& command, std::string& text) {
        CByteBuffer buffer(command.c_str());
        const bool ok = m_connection->Evaluate(buffer, true);
        text = GiacBufferString(buffer);
        return ok;
    }
};

// The real engine's answers in MuPAD's forms, the digits option among them.
TEST_F(MupadGiacEngineTest, AnswersInMupadForms) {
    struct Case {
        const char* command;
        const char* answer;
    };
    const std::vector<Case> cases = {
        {"solve(x^2=4,x)", "{-2,2}"},
        {"linalg::det(matrix([[1,2],[3,4]]))", "-2"},
        {"matrix([[1,2],[3,4]])", "array(1..2, 1..2, (1, 1) = 1, (1, 2) = 2, (2, 1) = 3, (2, 2) = 4)"},
        {"expand((x+1)^2)", "x^2+2*x+1"},
        {"float(PI)", "3.141592654"},
        {"hold(limit(q3f(x),x=0,Right))", "limit(q3f(x), x = 0, Right)"},
        {"log(2,x)", "ln(x)/ln(2)"},
    };
    Engine().OptionB(10);
    for (const Case& c : cases) {
        std::string text;
        EXPECT_TRUE(Evaluate(c.command, text)) << c.command;
        EXPECT_EQ(text, c.answer) << c.command;
    }
    EXPECT_TRUE(Boxes().empty());
}

// The library's operations on some of the unknowns: several unknowns without the variables named ask for them.
TEST_F(MupadGiacEngineTest, SeveralUnknownsAskForTheVariables) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"vmrsolve(q3x+q3y=3)", "needvars"},
        {"vmrsolve(q3x+q3y=3,{q3x})", "{q3x=(-q3y+3)}"},
        {"vmrcollect(q3x^2*q3y+q3x*q3y+q3x)", "needvars"},
        {"vmrcollect(q3x^2*q3y+q3x*q3y+q3x,q3x)", "(q3y+1)*q3x+q3y*q3x^2"},
        {"vmrdivide(q3x^3+q3y,q3x-1)", "needvars"},
        {"vmrdivide(q3x^3+1,q3x-1)", "q3x^2+q3x+1+2/(q3x-1)"},
        {"vmrextrema(q3x^2+q3y^2)", "needvars"},
        {"vmrextrema(q3x*q3y,q3x+q3y=2)", "needconstrainedvars"},
        {"vmrextrema(q3x*q3y,q3x+q3y=2,{q3x,q3y})", "{[q3x=1,q3y=1]}"},
        {"vmrjacobian([q3x*q3y,q3x+q3y])", "needvars"},
        {"vmrscalarpot([2*q3x*q3y,q3x^2])", "needvars"},
        {"vmrcharpoly(matrix([[1,2],[3,4]]))", "needvars"},
    };
    for (const auto& [command, answer] : cases) {
        std::string text;
        EXPECT_TRUE(Evaluate(command, text)) << command;
        EXPECT_EQ(text, answer) << command;
    }
    EXPECT_TRUE(Boxes().empty());
}

// IsMatrix asks the engine's library: 18 for one row, 2 for a square matrix, 0 for a number.
TEST_F(MupadGiacEngineTest, IsMatrixOfRealValues) {
    std::string text;
    ASSERT_TRUE(Evaluate("q3r:=matrix([[1,2,3]])", text));
    ASSERT_TRUE(Evaluate("q3m:=matrix([[1,2],[3,4]])", text));
    ASSERT_TRUE(Evaluate("q3n:=5", text));
    EXPECT_EQ(Engine().IsMatrix("q3r"), 18);
    EXPECT_EQ(Engine().IsMatrix("q3m"), 2);
    EXPECT_EQ(Engine().IsMatrix("q3n"), 0);
}

// An error is reported and is false; the engine answers after it.
TEST_F(MupadGiacEngineTest, ErrorsAreReportedAndTheEngineGoesOn) {
    std::string text;
    EXPECT_FALSE(Evaluate("1+", text));
    EXPECT_EQ(text, "");
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("syntax error"), std::string::npos);
    EXPECT_TRUE(Evaluate("2+3", text));
    EXPECT_EQ(text, "5");
}

// A stop 300 ms into a long computation returns false within a second, the partial answer dropped; the next
// evaluation answers.
TEST_F(MupadGiacEngineTest, StopEndsALongComputation) {
    // Giac's own function, and the program's library function that calls it.
    for (const char* command : {"expand((q3x+q3y+q3z+1)^60)", "vmrexpand((q3x+q3y+q3z+q3w+1)^50)"}) {
        QTimer::singleShot(300, [this] { m_app.m_stopRequested = true; });
        const Clock::time_point start = Clock::now();
        std::string text;
        EXPECT_FALSE(Evaluate(command, text)) << text;
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2500));
        EXPECT_EQ(text, "");
        m_app.m_stopRequested = false;
        EXPECT_TRUE(Evaluate("6*7", text));
        EXPECT_EQ(text, "42");
    }
}

// The time limit of the session ends the wait with its message.
TEST_F(MupadGiacEngineTest, TimeLimitEndsTheWait) {
    ASSERT_TRUE(Settings().SetInt(SECTION_COMPUTATION, KEY_COMPUTATION_EVALUATION_TIME_LIMIT, 1, SETTINGS_LEVEL_USER));
    const Clock::time_point start = Clock::now();
    std::string text;
    EXPECT_FALSE(Evaluate("expand((q3x+q3y+q3z+1)^60)", text));
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(3500));
    EXPECT_EQ(Boxes(),
              std::vector<std::string>{"The computation was stopped: the engine did not answer within 1 seconds."});
    EXPECT_TRUE(Evaluate("6*7", text));
    EXPECT_EQ(text, "42");
}

// A request to quit that comes during the wait is held back, and made once the call has answered: the event loop
// run afterwards ends by it at once.
TEST_F(MupadGiacEngineTest, QuitDuringTheWaitIsKeptUntilItEnds) {
    QTimer::singleShot(100,
                       [] { QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit)); });
    std::string text;
    EXPECT_TRUE(Evaluate("expand((q3x+q3y+q3z+1)^40)", text));
    EXPECT_FALSE(text.empty());
    QTimer::singleShot(3000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

// Everyday computations and those that once answered wrong, through both engines: the selection computed on the
// compute road by the program's session with the real engine (the Maple engine over its kernel library, the MuPAD
// engine over the program's server, each with its Giac child), and the markup inserted compared with Giac's own
// answer to the same question, asked directly in the child and read back by the same answer reader.
struct EverydayRow {
    const char* name;
    int code;
    int operation;
    const char* selection;
    const char* extraMath;  // slot 6 as math: the variables of a differential equation
    const char* extraText;  // slot 6 as text: the point of a power series (order 5)
    const char* definition; // a definition made first, or null
    // Giac's own command (Maple syntax, the document's names), answered for the operation. Giac's integration
    // constants c_0, c_1 are inserted as c with an index, c0 and c1 to the answer reader.
    const char* giac;
    // Where the program's answer deliberately differs in form from Giac's own: the markup it inserts; else null.
    const char* difference;
};

const std::string kSquare = "\\left( \\MATRIX{2,2}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,,}\\CELL{1}\\CELL{2}\\CELL{3}"
                            "\\CELL{4}\\right) ";
const std::string kFrobeniusNorm = "\\left\\Vert \\MATRIX{2,2}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,,}\\CELL{1}\\CELL{2}"
                                   "\\CELL{3}\\CELL{4}\\right\\Vert _{F}";

const EverydayRow kRows[] = {
    // Those that once answered wrong.
    {"second order equation", CMD_SOLVE_ODE, 20069, "y^{\\prime \\prime }+y=0", "x", nullptr, nullptr,
     "subs(c_0=c0,c_1=c1,desolve(diff(q3y(q3x),q3x,2)+q3y(q3x)=0,q3y(q3x)))", nullptr},
    {"initial value problem", CMD_SOLVE_ODE, 20069, "y^{\\prime }=y,y\\left( 0\\right) =1", "x", nullptr, nullptr,
     "desolve([diff(q3y(q3x),q3x)=q3y(q3x),q3y(0)=1],q3y(q3x))", nullptr},
    {"determinant function", CMD_COMPUTE, 20001,
     "\\det \\left( \\MATRIX{2,2}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,,}"
     "\\CELL{1}\\CELL{2}\\CELL{3}\\CELL{4}\\right) ",
     nullptr, nullptr, nullptr, "det([[1,2],[3,4]])", nullptr},
    {"norm of a vector", CMD_COMPUTE, 20001, "\\left\\Vert \\left[ 3,4\\right] \\right\\Vert ", nullptr, nullptr,
     nullptr, "l2norm([3,4])", nullptr},
    {"Frobenius norm of a matrix", CMD_COMPUTE, 20001, kFrobeniusNorm.c_str(), nullptr, nullptr, nullptr,
     "frobenius_norm([[1,2],[3,4]])", nullptr},
    {"prime of a function", CMD_COMPUTE, 20001, "\\func{f}^{\\prime }\\left( x\\right) ", nullptr, nullptr, nullptr,
     "diff(q3fQVF(q3x),q3x)", nullptr},
    // Everyday ones.
    {"simplify", CMD_COMPUTE, 20003, "\\frac{x^{2}-1}{x-1}", nullptr, nullptr, nullptr, "simplify((q3x^2-1)/(q3x-1))",
     nullptr},
    {"expand", CMD_COMPUTE, 20004, "(x+1)^{3}", nullptr, nullptr, nullptr, "expand((q3x+1)^3)", nullptr},
    {"factor", CMD_COMPUTE, 20005, "x^{2}-1", nullptr, nullptr, nullptr, "factor(q3x^2-1)", nullptr},
    {"solve", CMD_COMPUTE, 20066, "x^{2}=4", nullptr, nullptr, nullptr, "solve(q3x^2=4,q3x)", nullptr},
    {"system", CMD_SOLVE_EXACT, 20066, "\\DISPLAYLINE{\\CELL{x+y=1}}{1}{}{}{}\\DISPLAYLINE{\\CELL{x-y=0}}{1}{}{}{}",
     "x,y", nullptr, nullptr, "set[op(solve([q3x+q3y=1,q3x-q3y=0],[q3x,q3y])[1])]", nullptr},
    {"definite integral", CMD_COMPUTE, 20001, "\\int_{0}^{1}x^{2}dx", nullptr, nullptr, nullptr, "int(q3x^2,q3x,0,1)",
     nullptr},
    {"antiderivative", CMD_COMPUTE, 20001, "\\int xe^{x}dx", nullptr, nullptr, nullptr, "int(q3x*exp(q3x),q3x)",
     nullptr},
    {"derivative", CMD_COMPUTE, 20001, "\\frac{d}{dx}x\\sin x", nullptr, nullptr, nullptr, "diff(q3x*sin(q3x),q3x)",
     nullptr},
    {"limit", CMD_COMPUTE, 20001, "\\lim_{x\\rightarrow 0}\\frac{\\sin x}{x}", nullptr, nullptr, nullptr,
     "limit(sin(q3x)/q3x,q3x=0)", nullptr},
    {"sum", CMD_COMPUTE, 20001, "\\sum_{k=1}^{n}k^{2}", nullptr, nullptr, nullptr, "sum(q3k^2,q3k,1,q3n)", nullptr},
    {"product", CMD_COMPUTE, 20001, "\\prod_{k=1}^{n}k", nullptr, nullptr, nullptr, "product(q3k,q3k,1,q3n)", nullptr},
    {"matrix inverse", CMD_COMPUTE, 20013, kSquare.c_str(), nullptr, nullptr, nullptr, "matrix(inverse([[1,2],[3,4]]))",
     nullptr},
    {"determinant", CMD_COMPUTE, 20015, kSquare.c_str(), nullptr, nullptr, nullptr, "det([[1,2],[3,4]])", nullptr},
    {"eigenvalues", CMD_COMPUTE, 20011, kSquare.c_str(), nullptr, nullptr, nullptr, "eigenvals([[1,2],[3,4]])",
     nullptr},
    {"rank", CMD_COMPUTE, 20014, kSquare.c_str(), nullptr, nullptr, nullptr, "rank([[1,2],[3,4]])", nullptr},
    {"transpose", CMD_COMPUTE, 20016, kSquare.c_str(), nullptr, nullptr, nullptr, "transpose([[1,2],[3,4]])", nullptr},
    {"trace", CMD_COMPUTE, 20040, kSquare.c_str(), nullptr, nullptr, nullptr, "trace([[1,2],[3,4]])", nullptr},
    {"exact evaluation", CMD_COMPUTE, 20001, "\\frac{1}{2}+\\frac{1}{3}", nullptr, nullptr, nullptr, "1/2+1/3",
     nullptr},
    {"numeric evaluation", CMD_COMPUTE, 20002, "\\pi ", nullptr, nullptr, nullptr, "evalf(Pi)", nullptr},
    {"complex number", CMD_COMPUTE, 20001, "\\left( 1+i\\right) ^{2}", nullptr, nullptr, nullptr, "(1+I)^2", nullptr},
    {"definition and its use", CMD_COMPUTE, 20001, "g\\left( 3\\right) ", nullptr, nullptr,
     "g\\left( x\\right) =x^{2}+1", "(q3x->q3x^2+1)(3)", nullptr},
    {"combine logarithms", CMD_COMPUTE, 20050, "\\ln x+\\ln y", nullptr, nullptr, nullptr, "lncollect(ln(q3x)+ln(q3y))",
     nullptr},
    {"partial fractions", CMD_COMPUTE, 20088, "\\frac{1}{x^{2}-1}", nullptr, nullptr, nullptr,
     "partfrac(1/(q3x^2-1),q3x)", nullptr},
    {"power series", CMD_POWER_SERIES, 20085, "e^{x}", nullptr, "$x$", nullptr, "series(exp(q3x),q3x=0,5)", nullptr},
    {"second order equation everyday", CMD_SOLVE_ODE, 20069, "y^{\\prime \\prime }=y", "x", nullptr, nullptr,
     "subs(c_0=c0,c_1=c1,desolve(diff(q3y(q3x),q3x,2)=q3y(q3x),q3y(q3x)))", nullptr},
    // Units: Giac computes the value in the first term's unit; the program inserts it with the unit's name.
    {"units", CMD_COMPUTE, 20001, "3\\UNIT{km}+200\\UNIT{m}", nullptr, nullptr, nullptr, "(3*1000+200)/1000",
     "$ =\\allowbreak \\frac{16}{5}\\UNIT{km} $"},
};

class EverydayAnswersTest : public GiacEnginesRoadTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        GiacEnginesRoadTest::SetUp();
        ServeUnits();
    }

    // Giac's own answer to the row's question, read back as the markup of the row's operation.
    std::string GiacAnswer(const EverydayRow& row) {
        CByteBuffer command(row.giac);
        return Evaluated(command, row.operation);
    }

    // The markup the program inserts for the row, or the reason shown when it refuses.
    std::string Inserted(const EverydayRow& row) {
        if (row.definition) {
            Computed(CMD_COMPUTE, 20078, row.definition, nullptr, nullptr);
            CCasDefinition made;
            if (!m_session->GetPendingDefinition(made))
                return "definition refused";
            m_session->StoreDefinition(made, &m_host);
            m_session->ClearPendingDefinition();
        }
        return Computed(row.code, row.operation, row.selection, row.extraMath, row.extraText);
    }

    std::string Computed(int code, int operation, const char* selection, const char* extraMath, const char* extraText) {
        const bool display = std::string(selection).rfind("\\DISPLAYLINE", 0) == 0;
        std::unique_ptr<CObjectList> math = display ? Display(selection) : Math(selection);
        std::unique_ptr<CObjectList> extra = extraMath ? Math(extraMath) : nullptr;
        CCommandMessage message = Message(code, operation, math.get());
        if (extra)
            message.SetPointer(6, extra.get());
        if (extraText) {
            message.SetString(6, extraText);
            message.SetUnsigned(5, 5);
        }
        return Answered(message, operation);
    }
};

TEST_P(EverydayAnswersTest, InsertedAnswerIsGiacsOwn) {
    // Giac's own answers, asked in the child of the Maple engine, which reads Maple syntax.
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    std::vector<std::string> own;
    for (const EverydayRow& row : kRows)
        own.push_back(row.difference ? row.difference : GiacAnswer(row));
    ASSERT_TRUE(m_session->SelectEngine(GetParam()));
    for (size_t i = 0; i < std::size(kRows); ++i) {
        const EverydayRow& row = kRows[i];
        EXPECT_EQ(Inserted(row), own[i]) << row.name;
    }
}

INSTANTIATE_TEST_SUITE_P(BothEngines, EverydayAnswersTest,
                         ::testing::Values(CCasSession::ENGINE_MAPLE, CCasSession::ENGINE_MUPAD),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == CCasSession::ENGINE_MAPLE ? std::string("Maple")
                                                                            : std::string("MuPAD");
                         });

// The compute road answered for real by the MuPAD engine (each test selects it).
class MupadGiacRoadTest : public GiacEnginesRoadTest {};

// The selection, the MuPAD command written, Giac's answer in MuPAD's print and the markup inserted, which the
// document's reader takes back as the same math.
TEST_F(MupadGiacRoadTest, SelectionsComputedComeBackAsTheDocumentsMath) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MUPAD));
    struct Row {
        int code;
        int operation;
        const char* selection;
        const char* command;
        const char* answer;
        const char* markup;
        const char* readBack;
        // The point of a power series, with its order 5; null for the others.
        const char* point = nullptr;
    };
    const Row rows[] = {
        {CMD_COMPUTE, 20066, "x^2=4", "vmrsolve({q3x^(2)=4})", "{-2,2}", ", solution: $\\left\\{ -2,2\\right\\}  $",
         ", solution: $\\left\\{ -2,2\\right\\} $"},
        {CMD_COMPUTE, 20066, "x^2=-4", "vmrsolve({q3x^(2)=-4})", "NoSol", ", no solution found.",
         ", no solution found."},
        {CMD_COMPUTE, 20001,
         "\\left|\\MATRIX{2,2}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,,}\\CELL{1}\\CELL{2}\\CELL{3}\\CELL{4}\\right|",
         "linalg::det(matrix(2,2,[[1,2],[3,4]]))", "-2", "$ =\\allowbreak -2 $", "$=\\allowbreak -2$"},
        {CMD_COMPUTE, 20002, "\\pi", "float(PI)", "3.141592654", "$ =\\allowbreak 3.\\,\\allowbreak 141\\,592\\,654 $",
         "$=\\allowbreak 3.\\,\\allowbreak 141\\,592\\,654$"},
        // The order of the series dialog keeps the terms below its power.
        {CMD_POWER_SERIES, 20085, "e^x", "series(exp(q3x),q3x=0,5)", "1+q3x+1/2*q3x^2+1/6*q3x^3+1/24*q3x^4+O(q3x^5)",
         "$ =\\allowbreak 1+x+\\frac{1}{2}x^{2}+\\frac{1}{6}x^{3}+\\frac{1}{24}x^{4}+O\\left( x^{5}\\right)  $",
         "$=\\allowbreak 1+x+\\frac{1}{2}x^{2}+\\frac{1}{6}x^{3}+\\frac{1}{24}x^{4}+O\\left( x^{5}\\right) $", "$x$"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.selection);
        std::unique_ptr<CObjectList> selection = Math(row.selection);
        CCommandMessage message = Message(row.code, row.operation, selection.get());
        if (row.point) {
            message.SetString(6, row.point);
            message.SetUnsigned(5, 5);
        }
        std::unique_ptr<CComputation> computation = m_session->NewComputation(message);
        ASSERT_TRUE(computation && computation->IsBuilt());
        ASSERT_TRUE(m_session->EnsureEngineLibrary(*computation));
        CByteBuffer command;
        computation->WriteCommand(CComputation::OUTPUT_ENGINE, command);
        EXPECT_EQ(Text(command), row.command);
        ASSERT_TRUE(m_session->Evaluate(command, 1));
        EXPECT_EQ(Text(command), row.answer);
        const std::string markup = AnswerMarkup(Text(command), row.operation);
        EXPECT_EQ(markup, row.markup);
        EXPECT_EQ(ReadBack(markup), row.readBack);
    }
    EXPECT_TRUE(Boxes().empty());
}

// The program's library functions that the writers call in the MuPAD dialect, one family a row: what Giac computes
// is inserted, and what it cannot compute soundly is refused with the library's reason.
TEST_F(MupadGiacRoadTest, LibraryFunctionsComputeOrGiveTheirReason) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MUPAD));
    ServeUnits();
    ExpectOutcomes(SharedLibraryRows());
    ExpectOutcomes({
        {CMD_INTEGRATE_PARTS, 20086, "\\int x\\ln x\\,dx", "\\ln x", nullptr, 0,
         "$ =\\allowbreak -\\frac{1}{4}x^{2}+\\frac{1}{2}x^{2}\\ln x $"},
        {CMD_COMPUTE, 20131, "\\left[ -y,x,0\\right] ", nullptr, nullptr, 0,
         ", vector potential "
         "$\\left( \\MATRIX{1,3}{c}\\VR{,,c,,,}{,,c,,,}\\HR{,,,}\\CELL{0}\\CELL{0}"
         "\\CELL{-\\frac{1}{2}y^{2}-\\frac{1}{2}x^{2}}\\right)  $"},
        {CMD_APPROX_AREA, 20093, "x^{2}", nullptr, "0", 4, " is approximately$\\frac{15}{4} $"},
        // A vector with units: each entry in its own units.
        {CMD_COMPUTE, 20001, "\\left[ 1\\UNIT{m},2\\UNIT{km}\\right] ", nullptr, nullptr, 0,
         "$ =\\allowbreak \\left( \\MATRIX{2,1}{c}\\VR{,,c,,,}{,,c,,,}{,,c,,,}\\HR{,}\\CELL{\\UNIT{m}}"
         "\\CELL{2\\UNIT{km}}\\right)  $"},
    });
    ExpectLibraryDefines({"vmrdiff",       "vmrint",     "vmrsum",     "vmrprod",       "vmrmixnum",      "vmrexpand",
                          "vmrmod",        "vmrprime",   "vmrpwr",     "vmrhtranspose", "vmrzmat",        "vmrJBmat",
                          "vmrBand",       "vmrimat",    "vmrrandmat", "vmrrandbin",    "vmrrandpoisson", "vmraprxarea",
                          "vmrsetassigns", "vmrsetseed", "vmrsatisfy", "vmrpickunit"});
}

// Compute > Solve ODE > Numeric on the compute road with the Maple engine over a real Giac child, then a plot of the
// solved unknown drawn from what the session keeps of the solution.
class NumericSolutionTest : public GiacEnginesRoadTest {
protected:
    void SetUp() override {
        GiacEnginesRoadTest::SetUp();
        ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    }

    // The numeric solve of the equations in the variable x: the command the editor writes.
    std::string Command(const char* equations) {
        m_selection = Math(equations);
        m_variable = Math("x");
        CCommandMessage message = Message(CMD_SOLVE_ODE, 20071, m_selection.get());
        message.SetPointer(6, m_variable.get());
        std::unique_ptr<CComputation> computation = m_session->NewComputation(message);
        if (!computation || !computation->IsBuilt())
            return "refused";
        m_session->EnsureEngineLibrary(*computation);
        CByteBuffer command;
        computation->WriteCommand(CComputation::OUTPUT_ENGINE, command);
        return Text(command);
    }

    std::unique_ptr<CObjectList> m_selection;
    std::unique_ptr<CObjectList> m_variable;
};

TEST_F(NumericSolutionTest, TheSolutionIsTheEnginesOwnAndItsPlotFollowsIt) {
    const std::string command = Command("y^{\\prime }=y,y\\left( 0\\right) =1");
    EXPECT_EQ(command,
              "vmrdsolvenum(vmrdiff(q3yODE(q3x),q3x$1)=q3yODE(q3x),q3yODE(0)=1,[q3yODE(q3x)],[vmrassign(q3y)],1)");
    EXPECT_EQ(m_session->GetSolutionCounter(), 1);
    EXPECT_EQ(m_session->GetIndependentVariableCode(), 'x');

    // The engine's own answer to the command, and the markup inserted from it.
    CByteBuffer asked(command.c_str());
    ASSERT_TRUE(m_session->Evaluate(asked, 1)) << Boxes().back();
    const std::string own = Text(asked);
    EXPECT_EQ(own, "q3y");
    EXPECT_EQ(AnswerMarkup(own, 20071), ", numeric solution: $y $");
    EXPECT_EQ(Boxes(), std::vector<std::string>{});

    // The unknown is a procedure of the session holding the solution's number and its variable.
    const CDefinitionRecord* stored = m_session->GetDefinition("q3y");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->kind, DEFINITION_KIND_PROCEDURE);
    EXPECT_EQ(stored->procValue, 1);
    EXPECT_EQ(stored->auxValue, 'x');
    EXPECT_EQ(stored->text, "$y$, numeric solution 1");

    // Plot 2D > ODE of y over 0..1: the curve of e^x, drawn from the kept solution.
    CPlotRecord record(nullptr, m_session.get(), &Settings(), &m_module);
    record.SetPlotType(PT_ODE);
    record.AddItemFromLatex(&m_host, "$y$", 3, nullptr);
    record.SetRangeFromTexts(0, 1, "0", "1", false);
    MakePlot(record);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    ASSERT_EQ(record.GetState(), CPlotRecord::STATE_ENGINE_PLOT);
    CCharString ranges;
    ASSERT_EQ(m_session->PlotViewRanges(record, ranges), 1);
    double bounds[6] = {};
    ASSERT_GE(std::sscanf(ranges.GetString(), "%lf, %lf, %lf, %lf", &bounds[0], &bounds[1], &bounds[2], &bounds[3]), 4)
        << ranges.GetString();
    EXPECT_NEAR(bounds[0], 0, 1e-9);
    EXPECT_NEAR(bounds[1], 1, 1e-9);
    EXPECT_NEAR(bounds[2], 1, 0.01);
    EXPECT_NEAR(bounds[3], std::exp(1.0), 0.01);
}

// A plot of a name that holds no numeric solution is refused with its reason, and nothing is drawn.
TEST_F(NumericSolutionTest, APlotOfANameWithoutASolutionIsRefused) {
    CPlotRecord record(nullptr, m_session.get(), &Settings(), &m_module);
    record.SetPlotType(PT_ODE);
    record.AddItemFromLatex(&m_host, "$w$", 3, nullptr);
    record.SetRangeFromTexts(0, 1, "0", "1", false);
    MakePlot(record);
    EXPECT_NE(record.GetState(), CPlotRecord::STATE_ENGINE_PLOT);
    EXPECT_FALSE(Boxes().empty());
}

} // namespace
