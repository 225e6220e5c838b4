/*
 * Runs whole computations against a scripted engine, one table row per run. A row's selection and
 * dialog input become a command message, the session builds a computation from it, and the
 * computation writes the engine command. The row's answer is filed under the exact command text
 * the row expects, so the two halves of the road meet in that string. Evaluating swaps the command
 * for the answer in the same buffer, and the answer is then turned into markup and read back.
 * Engine selection, building, library loading and evaluation must succeed in that order, or the
 * row ends there.
 */
#include "computation_road_fixture.h"

#include <cctype>
#include <gtest/gtest.h>

namespace {

// One computation on the road: the selection (in-line LaTeX) and what a dialog adds (math in argument 6, or the
// text of a power series' point), the engine's scripted answer, and what must come out: the exact command, the
// exact markup inserted and that markup as the document's reader takes it back. "refused" means the computation
// was not built or its answer not read. A selection of \DISPLAYLINE markup is a selected display of those lines.
struct RoadRow {
    // Becomes the test's name once every character that is not a letter or digit has turned into
    // an underscore, so two names must still differ after that.
    const char* name;
    int engine;
    int code;
    int operation;
    const char* selection;
    // Null leaves argument 6 to extraText, or unset. Both fields go into argument 6, so a row
    // fills one of them at most.
    const char* extraMath;
    const char* extraText;
    const char* answer;
    // Both the expected command and the key under which the answer is filed. Spaces count: the
    // MuPAD limit expects a blank before Right and none after the other commas.
    const char* command;
    const char* markup;
    // Differs from markup in spacing, as the reader drops blanks next to the dollar signs. An
    // empty string would skip this check.
    const char* readBack;
};

constexpr int kMaple = CCasSession::ENGINE_MAPLE;
constexpr int kMupad = CCasSession::ENGINE_MUPAD;

// The power series rows show how the point is taken from text: $x-2$ expands about 2, $x+2$ about
// -2, and a bare $x$ about 0. The 5 that closes their commands is the number the test puts into
// argument 5. The extrema row has no constraints and still sends an empty set between expression
// and variables, which keeps the variables in third place.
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
     "\\leftrightarrow 2,\\left\\{ \\left( \\MATRIX{1,2}{c}\\VR{,,c,,,}{,,c,,,}\\HR{,,}\\CELL{0}\\CELL{1}\\right) \\right\\}  \\leftrightarrow 3 $",
     ", eigenvectors: $\\left\\{ \\left( \\MATRIX{1,2}{c}\\VR{,,c,,,}{,,,,,}\\HR{,,}\\CELL{1}\\CELL{0}\\r"
     "ight) \\right\\} "
     "\\leftrightarrow 2,\\left\\{ \\left( \\MATRIX{1,2}{c}\\VR{,,c,,,}{,,,,,}\\HR{,,}\\CELL{0}\\CELL{1}\\right) \\right\\} \\leftrightarrow 3$"},
    // A trigonometric function goes out with radians counted 1 and comes back as the editor's function.
    {"application", kMaple, CMD_COMPUTE, 20001, "\\sin x", nullptr, nullptr, "sin(q3x)", "subs(radQU=1,sin(q3x))",
     "$ =\\allowbreak \\sin x $", "$=\\allowbreak \\sin x$"},
};

class ComputationRoadRows : public ComputationRoadTest, public ::testing::WithParamInterface<RoadRow> {};

TEST_P(ComputationRoadRows, CommandAndInsertedMarkup) {
    const RoadRow& row = GetParam();
    ASSERT_TRUE(m_session->SelectEngine(row.engine));
    m_script.answers[row.command] = row.answer;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    const bool display = std::string(row.selection).rfind("\\DISPLAYLINE", 0) == 0;
    // The message gets a bare pointer, while this variable keeps ownership and is read again after
    // the command is written.
    std::unique_ptr<CObjectList> selection = display ? Display(row.selection) : Math(row.selection);
    // Taken before the computation exists, so that a change made while building or writing shows
    // up below.
    const std::string before = LatexOf(*selection);
    // Declared at this level and not inside the if, because the message is handed the bare pointer
    // and is used further down.
    std::unique_ptr<CObjectList> extra = row.extraMath ? Math(row.extraMath) : nullptr;
    CCommandMessage message = Message(row.code, row.operation, selection.get());
    if (extra)
        message.SetPointer(6, extra.get());
    // The point of a series travels as a string in the argument that otherwise carries math,
    // together with the order in argument 5.
    if (row.extraText) {
        message.SetString(6, row.extraText);
        message.SetUnsigned(5, 5);
    }
    std::unique_ptr<CComputation> computation = m_session->NewComputation(message);
    // The null test comes first, so IsBuilt is not called on a missing computation.
    ASSERT_TRUE(computation && computation->IsBuilt());
    CByteBuffer command;
    computation->WriteCommand(CComputation::OUTPUT_ENGINE, command);
    EXPECT_EQ(Text(command), row.command);
    // Computing leaves the selected math as it was.
    EXPECT_EQ(LatexOf(*selection), before);
    // With no command there is nothing to evaluate, so the row ends after the checks above.
    if (command.GetLength() == 0)
        return;
    // Comes before the evaluation, so that what the computation needs from the engine's library is
    // there when its command runs.
    ASSERT_TRUE(m_session->EnsureEngineLibrary(*computation));
    ASSERT_TRUE(m_session->Evaluate(command, 1));
    // The buffer named command holds the engine's answer by now, since Evaluate replaced its
    // content.
    const std::string markup = AnswerMarkup(Text(command), row.operation);
    EXPECT_EQ(markup, row.markup);
    if (*row.readBack != '\0') {
        EXPECT_EQ(ReadBack(markup), row.readBack);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ComputationRoadRows, ::testing::ValuesIn(kRoadRows),
                         [](const ::testing::TestParamInfo<RoadRow>& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "document's basis" turns into document_s_basis. The cast matters
                             // because isalnum is undefined for negative char values.
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

} // namespace
