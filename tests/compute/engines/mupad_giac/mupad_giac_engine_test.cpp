#include "mupad_giac_fixture.h"

#include "compute/engines/engine_connection.h"
#include "compute/engines/mupad/mupad_engine.h"
#include "compute/engines/traffic_log.h"
#include "foundation/byte_buffer.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "support/fake_app.h"
#include "support/settings_fixture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <chrono>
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

} // namespace
