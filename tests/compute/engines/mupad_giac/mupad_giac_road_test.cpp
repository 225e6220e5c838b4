#include "giac_engines_road_fixture.h"

#include <gtest/gtest.h>

namespace {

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

} // namespace
