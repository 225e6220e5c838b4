#include "answer_fixture.h"

#include "compute/engines/maple/maple_kernel_api.h"
#include "compute/expr/expr_writer.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <string>

namespace {

// The Maple engine's real kernel library over Giac, loaded as the engine loads it, one kernel for the suite.
class GiacAnswerRoadTest : public AnswerFixture {
protected:
    static void SetUpTestSuite() {
        s_module = ::dlopen(TESVIK_KERNEL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(s_module, nullptr) << ::dlerror();
        auto initialize = reinterpret_cast<MapleInitializeFn>(::dlsym(s_module, "MapleInitialize"));
        s_evaluate = reinterpret_cast<MapleEvaluateFn>(::dlsym(s_module, "MapleEvaluate"));
        ASSERT_TRUE(initialize && s_evaluate);
        char name[] = "maple";
        char flag[] = "-b";
        char folder[] = TESVIK_PROGRAM_DIR;
        char* arguments[] = {name, flag, folder, nullptr};
        char error[MAPLE_KERNEL_ERROR_SIZE] = {};
        s_kernel = initialize(3, arguments, error);
        ASSERT_GE(s_kernel, 1) << error;
    }
    static void TearDownTestSuite() {
        if (auto quit = reinterpret_cast<MapleQuitFn>(::dlsym(s_module, "MapleQuit")))
            quit(s_kernel);
        ::dlclose(s_module);
    }

    // The engine's answer to the command, shown; an error's text after "error: ".
    static std::string EngineAnswer(const std::string& command) {
        std::string answer;
        MapleKernelCallbacks callbacks{};
        callbacks.text = [](void* user, int tag, const char* text) {
            if (tag == 2 || tag == 3)
                *static_cast<std::string*>(user) += text;
        };
        callbacks.error = [](void* user, int, const char* text) {
            *static_cast<std::string*>(user) += std::string("error: ") + text;
        };
        EXPECT_EQ(s_evaluate(s_kernel, (command + ";").c_str(), &callbacks, &answer), 0) << command;
        return answer;
    }

    static inline void* s_module = nullptr;
    static inline MapleEvaluateFn s_evaluate = nullptr;
    static inline int s_kernel = 0;
};

// The editor's math of an operation, the engine function the operation applies to its command, the engine's answer
// and the markup inserted for it.
struct GiacRoadCase {
    int operation;
    const char* latex;
    const char* before;
    const char* after;
    const char* answer;
    const char* markup;
};

constexpr GiacRoadCase kGiacRoadCases[] = {
    {0, "\\left(x+1\\right)^{2}", "expand(", ")", "q3x^2+2*q3x+1", " : $x^{2}+2x+1 $"},
    {0, "x^{2}-1", "factor(", ")", "(q3x-1)*(q3x+1)", " : $\\left( x-1\\right) \\left( x+1\\right)  $"},
    {20066, "x^{2}=4", "solve(", ",q3x)", "{-2, 2}", ", solution: $\\left\\{ -2,2\\right\\}  $"},
    {20066, "x^{2}=-4", "solve(", ",q3x)", "NoSol", ", no solution found."},
    {0, "x^{2}", "int(", ",q3x=0..1)", "1/3", " : $\\frac{1}{3} $"},
    {0, "\\left\\{x,y\\right\\}", "", "", "{q3x, q3y}", " : $\\left\\{ x,y\\right\\}  $"},
    // An inequation stays one, its sides computed.
    {0, "\\left(x+1\\right)^{2}\\neq y", "expand(", ")", "q3x^2+2*q3x+1 <> q3y", " : $x^{2}+2x+1\\neq y $"},
    {0, "\\left|-3\\right|+\\sqrt{4}", "", "", "5", " : $5 $"},
};

} // namespace

// LaTeX in, the command written in Maple's syntax, Giac's answer in Maple's print, the exact markup out, which the
// document's reader takes back without a message.
TEST_F(GiacAnswerRoadTest, RealEngineAnswersBecomeTheDocumentsMath) {
    for (const GiacRoadCase& c : kGiacRoadCases) {
        m_session.m_engine = CCasSession::ENGINE_MAPLE;
        const std::string command = c.before + Command(c.operation, c.latex, SYNTAX_MAPLE) + c.after;
        ASSERT_FALSE(m_context->IsFailed()) << c.latex;
        const std::string answer = EngineAnswer(command);
        EXPECT_EQ(answer, c.answer) << command;
        const std::string markup = Answer(c.operation, answer);
        EXPECT_EQ(m_status, 0) << answer;
        EXPECT_EQ(markup, c.markup) << answer;
        ReadBack(markup);
    }
    EXPECT_TRUE(Shown().empty());
}
