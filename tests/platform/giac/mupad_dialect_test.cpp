#include "giac_child.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The child in the MuPAD dialect, with the program's MuPAD library read from the folder it is allowed to load.
class MupadDialectTest : public TempFolderTest {
protected:
    GiacChild::Result Ask(GiacChild& child, const std::string& command, std::string& text) {
        return child.Evaluate(command, GiacChild::Hooks(), text);
    }
};

// Each form Giac's MuPAD mode cannot read, as the program writes it, and each answer form the program reads back.
TEST_F(MupadDialectTest, CommandsAreRewrittenAndAnswersPrintedInMupadForms) {
    GiacChild child(TESVIK_GIAC_CHILD, GiacChild::kDefaultMemoryCap, {}, GiacDialect::Mupad);
    std::string text;
    ASSERT_EQ(Ask(child, "fread(\"" TESVIK_MUPAD_LIBRARY "\")", text), GiacChild::ANSWERED) << text;
    struct Case {
        const char* command;
        const char* answer;
    };
    const std::vector<Case> cases = {
        {"solve(x^2=4,x)", "{-2,2}"},
        {"solve(x^2=-4,x)", "{}"},
        {"linalg::det(matrix([[1,2],[3,4]]))", "-2"},
        {"matrix([[1,2],[3,4]])", "array(1..2, 1..2, (1, 1) = 1, (1, 2) = 2, (2, 1) = 3, (2, 2) = 4)"},
        // A matrix inside a list, and a matrix entry that is itself an expression.
        {"[1, matrix([[x+1]])]", "[1,array(1..1, 1..1, (1, 1) = x+1)]"},
        {"PI", "PI"},
        {"float(PI)", "3.14159265359"},
        {"log(2,8)", "ln(8)/ln(2)"},
        {"limit(1/x,x=0,Left)", "-infinity"},
        {"limit(1/x,x=0,Right)", "+infinity"},
        // Giac evaluates nearly every limit; one it keeps, held, shows its direction in MuPAD's form.
        {"hold(limit(q3f(x),x=q3a,Left))", "limit(q3f(x), x = q3a, Left)"},
        {"[hold(limit(q3f(x),x=q3a,Right)), 2]", "[limit(q3f(x), x = q3a, Right),2]"},
        {"testtype(eval(matrix([[1,2],[3,4]])),Dom::Matrix)", "TRUE"},
        {"testtype(eval(7),Dom::Matrix)", "FALSE"},
        {"bool(2=1)", "FALSE"},
        {"bool(linalg::nrows(eval(matrix([[1,2,3]])))=1) or bool(linalg::ncols(eval(matrix([[1,2,3]])))=1)", "TRUE"},
        // Text in quotes keeps its names.
        {"\"log bool Left\"", "\"log bool Left\""},
        {"q3y:=4", "4"},
        // The unassignment answers the value the name had.
        {"delete q3y", "4"},
        {"q3y", "q3y"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ask(child, c.command, text), GiacChild::ANSWERED) << c.command;
        EXPECT_EQ(text, c.answer) << c.command;
    }
    EXPECT_EQ(Ask(child, "DIGITS:=10", text), GiacChild::ANSWERED);
    EXPECT_EQ(Ask(child, "float(PI)", text), GiacChild::ANSWERED);
    EXPECT_EQ(text, "3.141592654");
}

// MuPAD's series order n keeps the terms below the n-th power, as the order ORDER sets for the series that name none
// (a taylor without an order is such a series); the order may be an expression.
TEST_F(MupadDialectTest, SeriesOrdersKeepTheTermsBelowThePower) {
    GiacChild child(TESVIK_GIAC_CHILD, GiacChild::kDefaultMemoryCap, {}, GiacDialect::Mupad);
    const std::string third = "1+x+1/2*x^2+O(x^3)";
    const std::string sixth = "1+x+1/2*x^2+1/6*x^3+1/24*x^4+1/120*x^5+O(x^6)";
    struct Case {
        const char* command;
        const std::string& answer;
    };
    const Case cases[] = {
        {"series(exp(x),x=0,3)", third}, {"taylor(exp(x),x=0,3)", third}, {"series(exp(x),x=0,2*3)", sixth},
        {"series(exp(x),x=0)", third},   {"taylor(exp(x),x=0)", third},
    };
    std::string text;
    ASSERT_EQ(Ask(child, "ORDER:=3", text), GiacChild::ANSWERED) << text;
    for (const Case& c : cases) {
        EXPECT_EQ(Ask(child, c.command, text), GiacChild::ANSWERED) << c.command;
        EXPECT_EQ(text, c.answer) << c.command;
    }
    // Within a list the remainder keeps its place.
    EXPECT_EQ(Ask(child, "[series(exp(x),x=0,6), 1]", text), GiacChild::ANSWERED);
    EXPECT_EQ(text, "[" + sixth + ",1]");
}

// The Maple dialect is untouched by the MuPAD rewrites: log, bool and names with "::" keep Giac's Maple reading.
TEST_F(MupadDialectTest, MapleDialectKeepsItsOwnReading) {
    GiacChild child(TESVIK_GIAC_CHILD, GiacChild::kDefaultMemoryCap);
    std::string text;
    EXPECT_EQ(Ask(child, "solve(x^2=4,x)", text), GiacChild::ANSWERED);
    EXPECT_EQ(text, "{-2,2}");
    EXPECT_EQ(Ask(child, "matrix([[1,2],[3,4]])", text), GiacChild::ANSWERED);
    EXPECT_EQ(text, "matrix([[1,2],[3,4]])");
}

} // namespace
