#include "computation_road_fixture.h"

#include "compute/engines/definition_record.h"
#include "document/math/display.h"
#include "document/objects/edit_context.h"
#include "document/objects/edit_session.h"
#include "foundation/resource_strings.h"
#include "foundation/string_ids.h"

#include <cctype>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// The packages a computation needs, as "2,4".
std::string PackagesOf(const CComputation& computation) {
    std::string packages;
    for (int i = 0; i < computation.GetPackageCount(); ++i)
        packages += (i > 0 ? "," : "") + std::to_string(computation.GetPackage(static_cast<unsigned>(i)));
    return packages;
}

// The commands of the operations without input: the message's arguments, the active engine (0 none, 2 the
// bracket syntax), the exact command and the packages it needs.
struct SpecialRow {
    const char* name;
    int engine;
    int code;
    int operation;
    std::function<void(CCommandMessage&)> arguments;
    const char* command;
    const char* packages;
};

// A fill of rows 2 to 4 and columns 1 to 4 of the kind.
std::function<void(CCommandMessage&)> FillArguments(unsigned kind) {
    return [kind](CCommandMessage& message) {
        message.SetUnsigned(5, kind);
        message.SetUnsigned(6, 2);
        message.SetUnsigned(1, 4);
        message.SetUnsigned(7, 1);
        message.SetUnsigned(9, 4);
    };
}

// Ten random numbers of the distribution with the parameter texts typed in the dialog (the second may be absent).
std::function<void(CCommandMessage&)> RandomArguments(unsigned distribution, const char* first,
                                                      const char* second = nullptr) {
    return [distribution, first, second](CCommandMessage& message) {
        message.SetUnsigned(3, 10);
        message.SetUnsigned(5, distribution);
        message.SetString(6, first);
        if (second)
            message.SetString(7, second);
    };
}

constexpr int kBracketEngine = 2;

const SpecialRow kSpecialRows[] = {
    {"identity fill", CCasSession::ENGINE_MAPLE, CMD_FILL_MATRIX, 20021, FillArguments(1), "vmrimat(3,4)", "2"},
    {"zero fill", CCasSession::ENGINE_MUPAD, CMD_FILL_MATRIX, 20021, FillArguments(0), "vmrzmat(3,4)", "2"},
    {"random fill Maple", CCasSession::ENGINE_MAPLE, CMD_FILL_MATRIX, 20021, FillArguments(2), "randmatrix(3,4)", "2"},
    {"random fill MuPAD", CCasSession::ENGINE_MUPAD, CMD_FILL_MATRIX, 20021, FillArguments(2),
     "linalg::randomMatrix(3,4,Dom::Integer)", "2"},
    {"zero fill in brackets", kBracketEngine, CMD_FILL_MATRIX, 20021, FillArguments(0), "Table[0,{3},{4}]", "2"},
    {"identity fill in brackets", kBracketEngine, CMD_FILL_MATRIX, 20021, FillArguments(1),
     "Table[Switch[i-j,0,1,_,0],{i,3},{j,4}]", "2"},
    {"identity fill without an engine", CCasSession::ENGINE_NONE, CMD_FILL_MATRIX, 20021, FillArguments(1),
     "vmrimat(3,4)", "2"},
    // A Jordan block without the value it is filled with writes nothing.
    {"Jordan block without a value", CCasSession::ENGINE_MAPLE, CMD_FILL_MATRIX, 20021, FillArguments(3), "", ""},
    {"normal random numbers", CCasSession::ENGINE_MAPLE, CMD_RANDOM_NUMBER, 20110, RandomArguments(7, "0", "1"),
     "random[normald[0,1]](10)", "4"},
    {"binomial random numbers", CCasSession::ENGINE_MAPLE, CMD_RANDOM_NUMBER, 20110, RandomArguments(1, "20", "0.5"),
     "vmrrandbin(20,0.5,10)", "4"},
    {"Poisson random numbers", CCasSession::ENGINE_MUPAD, CMD_RANDOM_NUMBER, 20110, RandomArguments(8, "3"),
     "vmrrandpoisson(3,10)", "4"},
    {"exponential random numbers", CCasSession::ENGINE_MAPLE, CMD_RANDOM_NUMBER, 20110, RandomArguments(4, "2"),
     "random[exponential[1./2]](10)", "4"},
    // Parameter texts reach the engine as the reader understood them, never as typed.
    {"parameters are read as math", CCasSession::ENGINE_MAPLE, CMD_RANDOM_NUMBER, 20110, RandomArguments(7, "a", "2b"),
     "random[normald[q3a,2*q3b]](10)", "4"},
    {"parameters that are no math", CCasSession::ENGINE_MAPLE, CMD_RANDOM_NUMBER, 20110,
     RandomArguments(7, "0", "\\frac{"), "", "4"},
    {"random numbers have no bracket form", kBracketEngine, CMD_RANDOM_NUMBER, 20110, RandomArguments(7, "0", "1"), "",
     ""},
    {"random matrix", CCasSession::ENGINE_MAPLE, CEngineComputation::CODE_RANDOM_MATRIX, 20044,
     [](CCommandMessage& message) {
         message.SetUnsigned(7, 2);
         message.SetUnsigned(1, 3);
         message.SetUnsigned(5, 1);
         message.SetString(3, "-5");
         message.SetString(6, "5");
     },
     "vmrrandmat(2,3,1,-5..5)", "2"},
};

class SpecialCommandRows : public ComputationRoadTest, public ::testing::WithParamInterface<SpecialRow> {};

TEST_P(SpecialCommandRows, CommandAndPackages) {
    const SpecialRow& row = GetParam();
    if (row.engine != CCasSession::ENGINE_NONE) {
        ASSERT_TRUE(m_session->SelectEngine(row.engine));
    }
    CCommandMessage message = Message(row.code, row.operation, nullptr);
    row.arguments(message);
    std::unique_ptr<CComputation> computation = m_session->NewComputation(message);
    ASSERT_TRUE(computation && computation->IsBuilt());
    CByteBuffer command;
    EXPECT_EQ(computation->WriteCommand(CComputation::OUTPUT_ENGINE, command), *row.command != '\0');
    EXPECT_EQ(Text(command), row.command);
    EXPECT_EQ(PackagesOf(*computation), row.packages);
}

INSTANTIATE_TEST_SUITE_P(Table, SpecialCommandRows, ::testing::ValuesIn(kSpecialRows),
                         [](const ::testing::TestParamInfo<SpecialRow>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

class ComputationCommandTest : public ComputationRoadTest {
protected:
    // The computation that writes the engine's answer text (an evaluation's) back for the editor.
    std::unique_ptr<CComputation> NewAnswerOf(CByteBuffer& text) {
        CCommandMessage message(CMD_ENGINE_TEXT, &m_host);
        message.SetUnsigned(0, 2);
        message.SetPointer(3, &text);
        message.SetUnsigned(4, 20001);
        return m_session->NewComputation(message);
    }
};

TEST_F(ComputationCommandTest, TheEngineLoadsThePackagesTheCommandNeeds) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    CCommandMessage message = Message(CMD_RANDOM_NUMBER, 20110, nullptr);
    RandomArguments(7, "0", "1")(message);
    std::unique_ptr<CComputation> computation = m_session->NewComputation(message);
    CByteBuffer command;
    computation->WriteCommand(CComputation::OUTPUT_ENGINE, command);
    ASSERT_TRUE(m_session->EnsureEngineLibrary(*computation));
    EXPECT_EQ(m_script.log.back(), "packages 4");
}

TEST_F(ComputationCommandTest, ApproximateAreaWritesTheBoundsTheBoxesAndTheirKind) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    std::unique_ptr<CObjectList> math = Math("x^2");
    CCommandMessage message = Message(CMD_APPROX_AREA, 20093, math.get());
    message.SetUnsigned(5, 4);
    message.SetString(6, "0");
    message.SetString(7, "2a");
    std::unique_ptr<CComputation> computation = m_session->NewComputation(message);
    CByteBuffer command;
    computation->WriteCommand(CComputation::OUTPUT_ENGINE, command);
    // The tree of a plain expression closes with the lower limit of its own.
    EXPECT_EQ(Text(command), "vmraprxarea(q3x^(2),0,0..2*q3a,4,3)");
    EXPECT_EQ(PackagesOf(*computation), "1");
    // A bound typed as engine text is read as math: its letters are the document's names, no engine function.
    message.SetString(7, "1);system(ls");
    computation = m_session->NewComputation(message);
    computation->WriteCommand(CComputation::OUTPUT_ENGINE, command);
    EXPECT_EQ(Text(command).find("system("), std::string::npos) << Text(command);
    // A bound that is no math writes no command.
    message.SetString(7, "\\frac{");
    computation = m_session->NewComputation(message);
    computation->WriteCommand(CComputation::OUTPUT_ENGINE, command);
    EXPECT_EQ(Text(command), "");
}

TEST_F(ComputationCommandTest, FillsWithAValueWriteTheValueAsTheReaderUnderstoodIt) {
    const struct {
        unsigned kind;
        int engine;
        const char* value;
        const char* command;
    } cases[] = {
        {3, CCasSession::ENGINE_MAPLE, "2a", "vmrJBmat(2*q3a,3,4)"},
        {4, CCasSession::ENGINE_MAPLE, "f", "matrix(3,4,q3f)"},
        {4, CCasSession::ENGINE_MUPAD, "f", "KZRmatrix(3,4,q3f)"},
        {5, CCasSession::ENGINE_MAPLE, "1,2,3", "vmrBand([1,2,3],3,4)"},
        // A value the reader refuses gives no command at all.
        {3, CCasSession::ENGINE_MAPLE, "/", ""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(m_session->SelectEngine(c.engine));
        CCommandMessage message = Message(CMD_FILL_MATRIX, 20021, nullptr);
        FillArguments(c.kind)(message);
        std::unique_ptr<CObjectList> value = Math(c.value);
        message.SetPointer(3, value.get());
        std::unique_ptr<CComputation> computation = m_session->NewComputation(message);
        ASSERT_TRUE(computation && computation->IsBuilt()) << c.value;
        CByteBuffer command;
        computation->WriteCommand(CComputation::OUTPUT_ENGINE, command);
        EXPECT_EQ(Text(command), c.command) << c.kind << " " << c.value;
    }
}

TEST_F(ComputationCommandTest, WithoutAnEngineTheCommandIsMapleAndAnyOtherModeToo) {
    std::unique_ptr<CObjectList> math = Math("x+1");
    EXPECT_EQ(Written(Message(CMD_COMPUTE, 20003, math.get())), "simplify(q3x+1)");
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MUPAD));
    CCommandMessage fill = Message(CMD_FILL_MATRIX, 20021, nullptr);
    FillArguments(2)(fill);
    EXPECT_EQ(Written(fill, 7), "randmatrix(3,4)");
    EXPECT_EQ(Written(fill), "linalg::randomMatrix(3,4,Dom::Integer)");
}

TEST_F(ComputationCommandTest, ResultFormClosesWithADollarAndClearedOptionJoinsWithAColon) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    EXPECT_EQ(AnswerMarkup("q3x+1", 20001, CComputation::OUTPUT_EDITOR | CComputation::OUTPUT_ANSWER), "$x+1 $");
    CByteBuffer text("q3x+1");
    std::unique_ptr<CComputation> answer = NewAnswerOf(text);
    answer->ClearFirstOutputOption();
    CByteBuffer markup;
    answer->WriteCommand(CComputation::OUTPUT_EDITOR, markup);
    EXPECT_EQ(Text(markup), " : $x+1 $");
}

// The writer takes the result bit out of the caller's mode word: the same word handed again asks for the form that
// joins the answer to its selection.
TEST_F(ComputationCommandTest, TheResultBitLeavesTheCallersModeWord) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    CByteBuffer text("q3x+1");
    std::unique_ptr<CComputation> answer = NewAnswerOf(text);
    ASSERT_TRUE(answer && answer->IsBuilt());
    answer->ClearFirstOutputOption();
    unsigned mode = CComputation::OUTPUT_EDITOR | CComputation::OUTPUT_ANSWER;
    CByteBuffer markup;
    EXPECT_TRUE(answer->WriteCommand(mode, markup));
    EXPECT_EQ(Text(markup), "$x+1 $");
    EXPECT_EQ(mode, unsigned{CComputation::OUTPUT_EDITOR});
    EXPECT_TRUE(answer->WriteCommand(mode, markup));
    EXPECT_EQ(Text(markup), " : $x+1 $");
    EXPECT_EQ(mode, unsigned{CComputation::OUTPUT_EDITOR});
}

// An evaluation with units writes the tree twice for the engine library's unit picker: with the units' values,
// then with the units by name. A unit whose value the engine's table does not name cannot be computed with: the
// command would hold a name the engine does not know, so nothing is written and the user is told.
TEST_F(ComputationCommandTest, UnitsWithoutAnEngineValueAreRefused) {
    // A unit of the unit range that the catalogues leave free.
    m_app.m_catalog.push_back({CAppServices::CATALOG_UNITS, "furlong", 20599, 0});
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    std::unique_ptr<CObjectList> math = Math("2\\UNIT{furlong}");
    for (const int operation : {20001, 20003}) {
        m_presenter.m_shown.clear();
        const std::string command = Written(Message(CMD_COMPUTE, operation, math.get()));
        EXPECT_TRUE(command == "refused" || command.empty()) << operation << ": " << command;
        EXPECT_EQ(Boxes(), std::vector<std::string>{"No computation engine can compute this function."}) << operation;
    }
}

TEST_F(ComputationCommandTest, AnswersAreReadInTheEnginesOwnDialect) {
    // MuPAD's answers have their own dialect: its range of three dots is no Maple text.
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MUPAD));
    EXPECT_EQ(AnswerMarkup("q3x ... q3y", 20001), "$ =\\allowbreak x..y $");
    // In the bracket syntax a rule is an equation.
    ASSERT_TRUE(m_session->SelectEngine(kBracketEngine));
    EXPECT_EQ(AnswerMarkup("x -> 1", 20001), "$ =\\allowbreak x=1 $");
}

TEST_F(ComputationCommandTest, TreesAreWrittenInTheBracketSyntax) {
    ASSERT_TRUE(m_session->SelectEngine(kBracketEngine));
    std::unique_ptr<CObjectList> math = Math("2x+1");
    EXPECT_EQ(Written(Message(CMD_COMPUTE, 20003, math.get())), "2*x+1");
}

// The bracket syntax wraps a power series in its head, and names a function it defines as the user does, as it names
// the variables.
TEST_F(ComputationCommandTest, BracketSyntaxKeepsTheSeriesHeadAndTheUsersNames) {
    ASSERT_TRUE(m_session->SelectEngine(kBracketEngine));
    std::unique_ptr<CObjectList> series = Math("e^{x}");
    CCommandMessage message = Message(CMD_POWER_SERIES, 20085, series.get());
    message.SetString(6, "$x$");
    message.SetUnsigned(5, 5);
    EXPECT_EQ(Written(message), "Series[Exp[x],{x,0,5}]");
    std::unique_ptr<CObjectList> definition = Math("f(x)=x^2");
    EXPECT_EQ(Written(Message(CMD_COMPUTE, 20078, definition.get())), "f[x_]:=x^(2)");
    m_session->ClearPendingDefinition();
}

// A differential equation the engine cannot solve is answered so, in either engine: its question is no solution.
TEST_F(ComputationCommandTest, UnsolvedDifferentialEquationSaysSo) {
    for (const int engine : {CCasSession::ENGINE_MAPLE, CCasSession::ENGINE_MUPAD}) {
        ASSERT_TRUE(m_session->SelectEngine(engine));
        EXPECT_EQ(AnswerMarkup("NoSol", 20069), ", no solution found.") << engine;
    }
}

// A value that composes functions defines a function (kind 1), as f(x)=... does; any other value a value (kind 3).
TEST_F(ComputationCommandTest, ComposedValueDefinesAFunction) {
    for (const int engine : {int{CCasSession::ENGINE_MAPLE}, int{CCasSession::ENGINE_MUPAD}, kBracketEngine}) {
        ASSERT_TRUE(m_session->SelectEngine(engine));
        for (const auto& [input, kind] : {std::pair{"h=f\\circ g", 1}, std::pair{"h=f+g", 3}}) {
            std::unique_ptr<CObjectList> math = Math(input);
            EXPECT_NE(Written(Message(CMD_COMPUTE, 20078, math.get())), "refused") << engine << " " << input;
            EXPECT_EQ(m_session->GetPendingDefinitionKind(), kind) << engine << " " << input;
            m_session->ClearPendingDefinition();
        }
    }
}

TEST_F(ComputationCommandTest, UnknownsWithoutTheirVariableAskForIt) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    std::unique_ptr<CObjectList> primes = Math("y^{\\prime \\prime }+y=0");
    EXPECT_EQ(Written(Message(CMD_COMPUTE, 20069, primes.get())), STATUS_NEED_VARIABLES);
    // A Leibniz quotient names the variable itself.
    std::unique_ptr<CObjectList> quotient = Math("\\frac{dy}{dx}=y");
    EXPECT_EQ(Written(Message(CMD_COMPUTE, 20069, quotient.get())),
              "vmrdsolve(vmrdiff(q3yODE(q3x),q3x)=q3yODE(q3x),{q3yODE(q3x)})");
    // The variable given in the dialog's answer.
    std::unique_ptr<CObjectList> variable = Math("x");
    CCommandMessage message = Message(CMD_SOLVE_ODE, 20069, primes.get());
    message.SetPointer(6, variable.get());
    const std::string command = Written(message);
    EXPECT_NE(command, STATUS_NEED_VARIABLES);
    EXPECT_NE(command.find("q3x"), std::string::npos) << command;
}

// y' = y typed key by key in a paragraph as the editor types (the apostrophe after y becomes the script of a prime),
// in the markup the objects write for it ("y^{'}", which a file's "y'" and "y^\\prime" are read into too), and with
// the prime as an answer's markup writes it: the same equation for the engine, the prime a derivative in the
// variable given.
TEST_F(ComputationCommandTest, APrimedUnknownIsItsDerivative) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    CEditSession session(ReadMarkup("a", MODE_TEXT, &m_styles, &m_catalog.Get()), "PARA:1");
    session.Context().pendingFlags = PENDING_MATH;
    for (const char16_t key : std::u16string(u"y'=y")) {
        CCommandMessage typed = CEditSession::Typed(key);
        ASSERT_NE(session.Send(typed) & EDIT_HANDLED, 0);
    }
    auto* math = dynamic_cast<CObjectList*>(session.Root().GetChild(2));
    ASSERT_TRUE(math && math->GetKind() == MATH);
    auto typed = std::make_unique<CObjectList>(LIST, math->GetMode());
    typed->AppendContentOf(*math, nullptr, false);
    ASSERT_EQ(LatexOf(*typed), "y^{'}=y");
    std::unique_ptr<CObjectList> written = Math(LatexOf(*typed));
    std::unique_ptr<CObjectList> answered = Math("y^{\\prime }=y");
    std::unique_ptr<CObjectList> variable = Math("x");
    for (CObjectList* selection : {typed.get(), written.get(), answered.get()}) {
        EXPECT_EQ(Written(Message(CMD_COMPUTE, 20069, selection)), STATUS_NEED_VARIABLES);
        CCommandMessage message = Message(CMD_SOLVE_ODE, 20069, selection);
        message.SetPointer(6, variable.get());
        EXPECT_EQ(Written(message), "vmrdsolve(vmrdiff(q3yODE(q3x),q3x$1)=q3yODE(q3x),{q3yODE(q3x)})");
    }
}

TEST_F(ComputationCommandTest, ImplicitDifferentiationTakesASingleVariable) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    std::unique_ptr<CObjectList> math = Math("y^2");
    for (const auto& [variable, expected] : std::vector<std::pair<std::string, std::string>>{
             {"y", "diff(q3y^(2),q3y)"}, {"x+y", "refused"}, {"2", "refused"}, {"y^2", "refused"}}) {
        std::unique_ptr<CObjectList> extra = Math(variable);
        CCommandMessage message = Message(CMD_IMPLICIT_DIFF, 20095, math.get());
        message.SetPointer(6, extra.get());
        EXPECT_EQ(Written(message), expected) << variable;
    }
    // Without the variable nothing is built and nothing written.
    EXPECT_EQ(Written(Message(CMD_IMPLICIT_DIFF, 20095, math.get())), "");
}

TEST_F(ComputationCommandTest, DisplaysAreReadLineByLine) {
    const std::string first = "\\DISPLAYLINE{\\CELL{x+1}}{1}{}{}{}";
    const std::string second = "\\DISPLAYLINE{\\CELL{y}}{1}{}{}{}";
    std::unique_ptr<CObjectList> two = Display(first + second);
    ASSERT_EQ(two->GetChild(1)->GetKind(), DISPLAY);
    const std::string before = LatexOf(*two);
    std::unique_ptr<CObjectList> lines = CEngineComputation::DisplayToList(static_cast<CDisplay&>(*two->GetChild(1)));
    EXPECT_EQ(lines->GetKind(), MATRIXLIST);
    ASSERT_EQ(lines->GetChildCount(), 2);
    EXPECT_EQ(LatexOf(*lines->GetChild(1)), "x+1");
    EXPECT_EQ(LatexOf(*lines->GetChild(2)), "y");
    EXPECT_EQ(LatexOf(*two), before);

    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    std::unique_ptr<CObjectList> one = Display(first);
    EXPECT_EQ(Written(Message(CMD_COMPUTE, 20003, one.get())), "simplify(q3x+1)");
}

TEST_F(ComputationCommandTest, VectorBasisFromTheDialogIsReadNotPasted) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    CCommandMessage basis = Message(CMD_VECTOR_BASIS, 20132, nullptr);
    basis.SetString(3, "$u,v,w$");
    EXPECT_EQ(Written(basis), "");
    EXPECT_EQ(m_session->GetVectorBasis(), "[u,v,w]");
    std::unique_ptr<CObjectList> math = Math("u");
    EXPECT_EQ(Written(Message(CMD_COMPUTE, 20131, math.get())), "vmrvecpot(q3u,[q3u,q3v,q3w])");
    // A text the reader does not take as math leaves the basis as it was.
    basis.SetString(3, "$u,\\frac{$");
    EXPECT_EQ(Written(basis), "refused");
    EXPECT_EQ(m_session->GetVectorBasis(), "[u,v,w]");
}

// A name alone, and a function's left side with nothing after it, are stored at once: no command, no engine.
TEST_F(ComputationCommandTest, DefinitionsTakenWholeAreStoredWithoutTheEngine) {
    const struct {
        const char* input;
        const char* name;
        int kind;
        const char* text;
    } cases[] = {
        {"f", "q3f", DEFINITION_KIND_KEPT, "$f$"},
        {"a_{1}", "q3aQSUB1ESUB", DEFINITION_KIND_KEPT, "$a_{1}$"},
        {"g(x)", "q3g", DEFINITION_KIND_TAKEN_OVER, "$g(x)$"},
        {"h(s,t)", "q3h", DEFINITION_KIND_TAKEN_OVER, "$h(s,t)$"},
    };
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    for (const auto& c : cases) {
        const size_t runs = Runs().size();
        std::unique_ptr<CObjectList> math = Math(c.input);
        EXPECT_EQ(Written(Message(CMD_COMPUTE, 20078, math.get())), "refused") << c.input;
        const CDefinitionRecord* record = m_session->GetDefinition(c.name);
        ASSERT_NE(record, nullptr) << c.input;
        EXPECT_EQ(record->kind, c.kind) << c.input;
        EXPECT_EQ(record->text, c.text) << c.input;
        EXPECT_EQ(record->docId, 3) << c.input;
        EXPECT_EQ(Runs().size(), runs) << c.input;
        EXPECT_EQ(m_session->GetLastDefinitionName(), nullptr) << c.input;
    }
    // The function taken over is called by its engine name in later commands.
    std::unique_ptr<CObjectList> call = Math("g(2)");
    EXPECT_EQ(Written(Message(CMD_COMPUTE, 20001, call.get())), "q3g(2)");
}

TEST_F(ComputationCommandTest, DefinitionOfAValueGoesToTheEngineWithItsText) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    // A definition in one fence is its content.
    for (const char* input : {"f=x^2", "\\left( f=x^2\\right) ", "\\left[ f=x^2\\right] "}) {
        std::unique_ptr<CObjectList> math = Math(input);
        EXPECT_EQ(Written(Message(CMD_COMPUTE, 20078, math.get())), "q3f:=vmrassign(q3x^(2))") << input;
        CCasDefinition pending;
        ASSERT_TRUE(m_session->GetPendingDefinition(pending)) << input;
        EXPECT_STREQ(pending.name.GetString(), "q3f") << input;
        EXPECT_STREQ(pending.value.GetString(), "$f=x^{2}$") << input;
        m_session->ClearPendingDefinition();
    }
}

// A function defined in the document is called by its engine name in later commands, in either engine.
TEST_F(ComputationCommandTest, DefinedFunctionIsCalledInLaterCommands) {
    for (const int engine : {CCasSession::ENGINE_MAPLE, CCasSession::ENGINE_MUPAD}) {
        ASSERT_TRUE(m_session->SelectEngine(engine));
        std::unique_ptr<CObjectList> math = Math("f(x)=x^2");
        EXPECT_EQ(Written(Message(CMD_COMPUTE, 20078, math.get())), "q3f:=vmrassign((q3x)->q3x^(2))");
        CCasDefinition pending;
        ASSERT_TRUE(m_session->GetPendingDefinition(pending));
        EXPECT_STREQ(pending.name.GetString(), "q3f");
        EXPECT_STREQ(pending.value.GetString(), "$f(x)=x^{2}$");
        m_session->StoreDefinition(pending, &m_host);
        m_session->ClearPendingDefinition();
        std::unique_ptr<CObjectList> call = Math("f(2)+f(y)");
        EXPECT_EQ(Written(Message(CMD_COMPUTE, 20001, call.get())), "q3f(2)+q3f(q3y)");
    }
}

// A function of the engine's function-name table is called by its engine name and comes back under the user's.
TEST_F(ComputationCommandTest, FunctionTableNamesTravelBothWays) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    ASSERT_TRUE(m_session->DefineFunctionNameFor(&m_host, "$g(x)$", "gamma3(x)", "", ""));
    ASSERT_TRUE(m_session->DefineFunctionNameFor(&m_host, "$\\func{h}(x)$", "digamma(x)", "", ""));
    std::unique_ptr<CObjectList> math = Math("g(x)+\\func{h}(y)");
    EXPECT_EQ(Written(Message(CMD_COMPUTE, 20001, math.get())), "gamma3(q3x)+digamma(q3y)");
    const std::string markup = AnswerMarkup("gamma3(q3x)^2+digamma(q3y)", 20001);
    EXPECT_EQ(markup, "$ =\\allowbreak g^{2}\\left( x\\right) +\\func{h}\\left( y\\right)  $");
    EXPECT_EQ(ReadBack(markup), "$=\\allowbreak g^{2}\\left( x\\right) +\\func{h}\\left( y\\right) $");
}

// Names a document types reach the engine's command only as letters and digits: a unit name holding a quote or
// too long for its buffer refuses the computation, so that no command is written.
TEST_F(ComputationCommandTest, UnitNamesThatCouldChangeTheCommandWriteNothing) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    for (const std::string& name : {std::string("a'b"), std::string("a\"b"), std::string(200, 'm')}) {
        std::unique_ptr<CObjectList> math = Math("2\\UNIT{" + name + "}");
        EXPECT_EQ(Written(Message(CMD_COMPUTE, 20001, math.get())), "refused") << name;
        EXPECT_EQ(Boxes().back(), "The selected mathematics cannot be computed.") << name;
    }
    // A function name keeps only the letters of what was typed: the rest never reaches the command.
    std::unique_ptr<CObjectList> function = Math("\\func{f);system(1}(x)");
    EXPECT_EQ(Written(Message(CMD_COMPUTE, 20001, function.get())), "q3fQVF*(q3x)");
}

TEST_F(ComputationCommandTest, RefusedLeftSideIsStoredInNoForm) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    for (const char* input : {"2", "2x=3"}) {
        std::unique_ptr<CObjectList> math = Math(input);
        EXPECT_EQ(Written(Message(CMD_COMPUTE, 20078, math.get())), "refused") << input;
        EXPECT_EQ(Boxes().back(), "The selected mathematics cannot be computed.") << input;
        CCasDefinition pending;
        EXPECT_FALSE(m_session->GetPendingDefinition(pending)) << input;
        EXPECT_EQ(m_session->GetDefinitionCount(3), -1) << input;
    }
    EXPECT_EQ(m_session->GetDefinition("2"), nullptr);
}

TEST_F(ComputationCommandTest, DefinitionStyleFourAsksHowToDefine) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    std::unique_ptr<CObjectList> math = Math("f=x^2");
    CCommandMessage message = Message(CEngineComputation::CODE_DEFINE_WITH_STYLE, 20078, math.get());
    message.SetUnsigned(5, 4);
    EXPECT_EQ(Written(message), STATUS_NEED_SUBSTITUTION);
    message.SetUnsigned(5, 1);
    EXPECT_EQ(Written(message), "q3f:=vmrassign(q3x^(2))");
    EXPECT_EQ(m_session->GetDefinitionStyle(), 1);
}

TEST_F(ComputationCommandTest, SavedDefinitionsAreReplayedAsTheSameCommand) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    std::unique_ptr<CObjectList> math = Math("f=x^2");
    EXPECT_EQ(Written(Message(CMD_COMPUTE, 20078, math.get())), "q3f:=vmrassign(q3x^(2))");
    // As the compute road stores it before the engine evaluates it.
    CCasDefinition pending;
    ASSERT_TRUE(m_session->GetPendingDefinition(pending));
    m_session->StoreDefinition(pending, &m_host);
    m_session->ClearPendingDefinition();
    ASSERT_TRUE(m_session->SaveDefinitions(m_host.m_properties, &m_host));
    EXPECT_EQ(m_host.Property(CComputationSession::PROPERTY_DEFINITIONS), std::string("$f=x^{2}$\0", 10));

    ASSERT_TRUE(m_session->LoadDefinitions(&m_host, m_host.m_properties));
    EXPECT_EQ(Runs().back(), std::string("q3f:=vmrassign(q3x^(2));\0", 25));
    const CDefinitionRecord* record = m_session->GetDefinition("q3f");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->text, "$f=x^{2}$");
}

// A plot item's math as the plot translation writes it for the operation.
CCommandMessage PlotItemMessage(CDocumentHost* host, int operation, CObjectList* math) {
    CCommandMessage message(CMD_ENGINE_TEXT, host);
    message.SetUnsigned(0, 1);
    message.SetUnsigned(2, 2);
    message.SetPointer(3, math);
    message.SetUnsigned(4, static_cast<unsigned>(operation));
    return message;
}

} // namespace

// A numeric solve names its unknowns for the engine to keep the solution under the next number, and remembers the
// independent variable; each solve takes a number of its own.
TEST_F(ComputationCommandTest, ANumericSolveNumbersItsSolution) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    std::unique_ptr<CObjectList> equations = Math("y^{\\prime }=y,y\\left( 0\\right) =1");
    std::unique_ptr<CObjectList> variable = Math("t");
    CCommandMessage message = Message(CMD_SOLVE_ODE, 20071, equations.get());
    message.SetPointer(6, variable.get());
    EXPECT_EQ(Written(message),
              "vmrdsolvenum(vmrdiff(q3yODE(q3t),q3t$1)=q3yODE(q3t),q3yODE(0)=1,[q3yODE(q3t)],[vmrassign(q3y)],1)");
    EXPECT_EQ(m_session->GetIndependentVariableCode(), 't');
    EXPECT_NE(Written(message).find("[vmrassign(q3y)],2"), std::string::npos);
    EXPECT_EQ(m_session->GetSolutionCounter(), 2);
    // The answer's names become the solution's procedures: number and variable kept for the plots of them.
    EXPECT_EQ(AnswerMarkup("q3y", 20071), ", numeric solution: $y $");
    const CDefinitionRecord* stored = m_session->GetDefinition("q3y");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->kind, DEFINITION_KIND_PROCEDURE);
    EXPECT_EQ(stored->procValue, 2);
    EXPECT_EQ(stored->auxValue, 't');
    EXPECT_EQ(stored->text, "$y$, numeric solution 2");
}

// A plot of stored solutions names the solution's number and each unknown in its variable: against the variable for
// a plot of the solution, as the coordinates themselves for the phase plot. A name without a solution is refused.
TEST_F(ComputationCommandTest, APlotOfAStoredSolutionNamesItsNumber) {
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    m_session->StoreDefinition("q3y", DEFINITION_KIND_PROCEDURE, "$y$", 0, 5, 'x', 3, false);
    std::unique_ptr<CObjectList> one = Math("y");
    EXPECT_EQ(Written(PlotItemMessage(&m_host, 20144, one.get())), "ftp5,[[q3x,q3yODE(q3x)]]");
    m_session->StoreDefinition("q3z", DEFINITION_KIND_PROCEDURE, "$z$", 0, 5, 'x', 3, false);
    std::unique_ptr<CObjectList> two = Math("y,z");
    EXPECT_EQ(Written(PlotItemMessage(&m_host, 20145, two.get())), "ftp5,[q3yODE(q3x),q3zODE(q3x)]");
    std::unique_ptr<CObjectList> none = Math("w");
    const std::string refused = Written(PlotItemMessage(&m_host, 20144, none.get()));
    EXPECT_EQ(refused.find("ftp"), std::string::npos) << refused;
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back(), ResString(&m_module, MSG_NO_STORED_SOLUTION).GetString());
}

namespace {

// One computation on the road: the selection (in-line LaTeX) and what a dialog adds (math in argument 6, or the
// text of a power series' point), the engine's scripted answer, and what must come out: the exact command, the
// exact markup inserted and that markup as the document's reader takes it back. "refused" means the computation
// was not built or its answer not read. A selection of \DISPLAYLINE markup is a selected display of those lines.
struct RoadRow {
    const char* name;
    int engine;
    int code;
    int operation;
    const char* selection;
    const char* extraMath;
    const char* extraText;
    const char* answer;
    const char* command;
    const char* markup;
    const char* readBack;
};

constexpr int kMaple = CCasSession::ENGINE_MAPLE;
constexpr int kMupad = CCasSession::ENGINE_MUPAD;

const RoadRow kRoadRows[] = {
    {"evaluate", kMaple, CMD_COMPUTE, 20001, "x+1", nullptr, nullptr, "q3x+1", "q3x+1", "$ =\\allowbreak x+1 $",
     "$=\\allowbreak x+1$"},
    {"simplify", kMaple, CMD_COMPUTE, 20003, "x+y+x", nullptr, nullptr, "2*q3x+q3y", "simplify(q3x+q3y+q3x)",
     "$ =\\allowbreak 2x+y $", "$=\\allowbreak 2x+y$"},
    {"parenthesised sum as the bare sum", kMaple, CMD_COMPUTE, 20003, "(x+y+x)", nullptr, nullptr, "2*q3x+q3y",
     "simplify(q3x+q3y+q3x)", "$ =\\allowbreak 2x+y $", "$=\\allowbreak 2x+y$"},
    {"absolute value kept", kMaple, CMD_COMPUTE, 20001, "|x|", nullptr, nullptr, "abs(q3x)", "abs(q3x)",
     "$ =\\allowbreak \\left| x\\right|  $", "$=\\allowbreak \\left| x\\right| $"},
    {"factor", kMaple, CMD_COMPUTE, 20005, "x^2+2x+1", nullptr, nullptr, "(q3x+1)^2", "factor(q3x^(2)+2*q3x+1)",
     "$ =\\allowbreak \\left( x+1\\right) ^{2} $", "$=\\allowbreak \\left( x+1\\right) ^{2}$"},
    {"combine logarithms under the combine name", kMaple, CMD_COMPUTE, 20050, "x", nullptr, nullptr, "q3x",
     "vmrcombine(q3x,3)", "$ =\\allowbreak x $", "$=\\allowbreak x$"},
    {"imaginary unit", kMaple, CMD_COMPUTE, 20001, "i+1", nullptr, nullptr, "I+1", "I+1", "$ =\\allowbreak i+1 $",
     "$=\\allowbreak i+1$"},
    {"power series about a difference", kMaple, CMD_POWER_SERIES, 20085, "e^x", nullptr, "$x-2$", "q3x",
     "series(exp(q3x),q3x=2,5)", "$ =\\allowbreak x $", "$=\\allowbreak x$"},
    {"power series about a sum", kMaple, CMD_POWER_SERIES, 20085, "e^x", nullptr, "$x+2$", "q3x",
     "series(exp(q3x),q3x=-2,5)", "$ =\\allowbreak x $", "$=\\allowbreak x$"},
    {"power series about a variable", kMaple, CMD_POWER_SERIES, 20085, "e^x", nullptr, "$x$", "q3x",
     "series(exp(q3x),q3x=0,5)", "$ =\\allowbreak x $", "$=\\allowbreak x$"},
    {"extrema without constraints", kMaple, CMD_EXTREMA, 20089, "x^2+y^2", "x,y", nullptr, "q3x",
     "vmrextrema(q3x^(2)+q3y^(2),{},{q3x,q3y})", " candidates for extrema: $x $", " candidates for extrema: $x$"},
    {"change of variable puts the substitution first", kMaple, CMD_CHANGE_VARIABLE, 20087, "x^2", "x=2u", nullptr,
     "4*q3u^2", "vmrchangevar(q3x=2*q3u,q3x^(2))", "$ =\\allowbreak 4u^{2} $", "$=\\allowbreak 4u^{2}$"},
    {"vector potential with the document's basis", kMaple, CMD_COMPUTE, 20131, "x", nullptr, nullptr, "q3x",
     "vmrvecpot(q3x,[q3x,q3y,q3z])", ", vector potential $x $", ", vector potential $x$"},
    {"MuPAD", kMupad, CMD_COMPUTE, 20003, "x+y+x", nullptr, nullptr, "2*q3x+q3y", "simplify(q3x+q3y+q3x)",
     "$ =\\allowbreak 2x+y $", "$=\\allowbreak 2x+y$"},
    // MuPAD's own answer text of a one-sided limit.
    {"MuPAD limit", kMupad, CMD_COMPUTE, 20001, "\\lim_{x\\rightarrow 0^{+}}f", nullptr, nullptr,
     "limit(q3f, q3x = 0, Right)", "limit(q3f,q3x=0, Right)", "$ =\\allowbreak \\lim _{x\\rightarrow 0+}f $",
     "$=\\allowbreak \\lim_{x\\rightarrow 0+}f$"},
    // A display of several lines is the list of its lines, one of a single line that line's content.
    {"display of two lines", kMaple, CMD_COMPUTE, 20001,
     "\\DISPLAYLINE{\\CELL{x+1}}{1}{}{}{}\\DISPLAYLINE{\\CELL{y}}{1}{}{}{}", nullptr, nullptr, "vector([q3x+1, q3y])",
     "vector([q3x+1,q3y])", "$ =\\allowbreak \\left( x+1,y\\right)  $", "$=\\allowbreak \\left( x+1,y\\right) $"},
    {"system of two lines solved", kMaple, CMD_COMPUTE, 20066,
     "\\DISPLAYLINE{\\CELL{x+y=1}}{1}{}{}{}\\DISPLAYLINE{\\CELL{x-y=0}}{1}{}{}{}", nullptr, nullptr,
     "{q3x = 1/2, q3y = 1/2}", "vmrsolve({q3x+q3y=1,q3x-q3y=0})",
     ", solution: $\\left\\{ x=\\frac{1}{2},y=\\frac{1}{2}\\right\\}  $",
     ", solution: $\\left\\{ x=\\frac{1}{2},y=\\frac{1}{2}\\right\\} $"},
    {"system of two lines solved for its variables", kMaple, CMD_SOLVE_EXACT, 20066,
     "\\DISPLAYLINE{\\CELL{x+y=1}}{1}{}{}{}\\DISPLAYLINE{\\CELL{x-y=0}}{1}{}{}{}", "x,y", nullptr,
     "{q3x = 1/2, q3y = 1/2}", "vmrsolve({q3x+q3y=1,q3x-q3y=0},{q3x,q3y})",
     ", solution: $\\left\\{ x=\\frac{1}{2},y=\\frac{1}{2}\\right\\}  $",
     ", solution: $\\left\\{ x=\\frac{1}{2},y=\\frac{1}{2}\\right\\} $"},
    {"display of one line", kMupad, CMD_COMPUTE, 20003, "\\DISPLAYLINE{\\CELL{x+y+x}}{1}{}{}{}", nullptr, nullptr,
     "2*q3x+q3y", "simplify(q3x+q3y+q3x)", "$ =\\allowbreak 2x+y $", "$=\\allowbreak 2x+y$"},
    // Lists in answers: a vector after a list was sent, the eigenvectors' correspondences.
    {"vector answer to a list", kMaple, CMD_COMPUTE, 20001, "[1,x]", nullptr, nullptr, "vector([2, q3x])",
     "vector([1,q3x])", "$ =\\allowbreak \\left[ 2,x\\right]  $", "$=\\allowbreak \\left[ 2,x\\right] $"},
    {"eigenvectors", kMaple, CMD_COMPUTE, 20012,
     "\\MATRIX{2,2}{c}\\VR{,,c,,,}{,,c,,,}{,,,,,}\\HR{,,}\\CELL{2}\\CELL{0}\\CELL{0}\\CELL{3}", nullptr, nullptr,
     "[2, 1, {vector([1, 0])}], [3, 1, {vector([0, 1])}]", "vmreigenvects(matrix(2,2,[2,0,0,3]))",
     ", eigenvectors: $\\left\\{ \\left( \\MATRIX{1,2}{c}\\VR{,,c,,,}{,,c,,,}\\HR{,,}\\CELL{1}\\CELL{0}\\ri"
     "ght) \\right\\}  "
     "\\leftrightarrow 2,\\left\\{ \\left( \\MATRIX{1,2}{c}\\VR{,,c,,,}{,,c,,,}\\HR{,,}\\CELL{0}\\CELL{1}\\right) "
     "\\right\\}  \\leftrightarrow 3 $",
     ", eigenvectors: $\\left\\{ \\left( \\MATRIX{1,2}{c}\\VR{,,c,,,}{,,,,,}\\HR{,,}\\CELL{1}\\CELL{0}\\r"
     "ight) \\right\\} "
     "\\leftrightarrow 2,\\left\\{ \\left( \\MATRIX{1,2}{c}\\VR{,,c,,,}{,,,,,}\\HR{,,}\\CELL{0}\\CELL{1}\\right) "
     "\\right\\} \\leftrightarrow 3$"},
    // A trigonometric function goes out with radians counted 1 and comes back as the editor's function.
    {"application", kMaple, CMD_COMPUTE, 20001, "\\sin x", nullptr, nullptr, "sin(q3x)", "subs(radQU=1,sin(q3x))",
     "$ =\\allowbreak \\sin x $", "$=\\allowbreak \\sin x$"},
};

class ComputationRoadRows : public ComputationRoadTest, public ::testing::WithParamInterface<RoadRow> {};

TEST_P(ComputationRoadRows, CommandAndInsertedMarkup) {
    const RoadRow& row = GetParam();
    ASSERT_TRUE(m_session->SelectEngine(row.engine));
    m_script.answers[row.command] = row.answer;
    const bool display = std::string(row.selection).rfind("\\DISPLAYLINE", 0) == 0;
    std::unique_ptr<CObjectList> selection = display ? Display(row.selection) : Math(row.selection);
    const std::string before = LatexOf(*selection);
    std::unique_ptr<CObjectList> extra = row.extraMath ? Math(row.extraMath) : nullptr;
    CCommandMessage message = Message(row.code, row.operation, selection.get());
    if (extra)
        message.SetPointer(6, extra.get());
    if (row.extraText) {
        message.SetString(6, row.extraText);
        message.SetUnsigned(5, 5);
    }
    std::unique_ptr<CComputation> computation = m_session->NewComputation(message);
    ASSERT_TRUE(computation && computation->IsBuilt());
    CByteBuffer command;
    computation->WriteCommand(CComputation::OUTPUT_ENGINE, command);
    EXPECT_EQ(Text(command), row.command);
    // Computing leaves the selected math as it was.
    EXPECT_EQ(LatexOf(*selection), before);
    if (command.GetLength() == 0)
        return;
    ASSERT_TRUE(m_session->EnsureEngineLibrary(*computation));
    ASSERT_TRUE(m_session->Evaluate(command, 1));
    const std::string markup = AnswerMarkup(Text(command), row.operation);
    EXPECT_EQ(markup, row.markup);
    if (*row.readBack != '\0') {
        EXPECT_EQ(ReadBack(markup), row.readBack);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ComputationRoadRows, ::testing::ValuesIn(kRoadRows),
                         [](const ::testing::TestParamInfo<RoadRow>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

} // namespace
