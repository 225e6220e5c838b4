#include "giac_engines_road_fixture.h"

#include <gtest/gtest.h>

namespace {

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

} // namespace
