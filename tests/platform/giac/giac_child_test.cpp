#include "giac_child.h"

#include "support/temp_folder.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class GiacChildTest : public TempFolderTest {
protected:
    GiacChild::Result Run(GiacChild& child, const std::string& command, std::string& text) {
        m_texts.clear();
        GiacChild::Hooks hooks;
        hooks.text = [this](int tag, std::string_view t) { m_texts.emplace_back(tag, std::string(t)); };
        hooks.stopRequested = [this] { return m_stopAt && Clock::now() >= *m_stopAt; };
        return child.Evaluate(command, hooks, text);
    }

    // A stand-in child that is a shell script: for the parent's handling of a broken or stubborn child.
    std::string Script(const std::string& name, const std::string& body) {
        const std::string path = Path(name);
        WriteFile(name, "#!/bin/sh\n" + body + "\n");
        ::chmod(path.c_str(), 0755);
        return path;
    }

    std::vector<std::pair<int, std::string>> m_texts;
    std::optional<Clock::time_point> m_stopAt;
};

// Answers, errors and printed text of the real Giac, one context kept from command to command.
TEST_F(GiacChildTest, AnswersErrorsAndPrintedTextOfRealGiac) {
    GiacChild child(TESVIK_GIAC_CHILD, GiacChild::kDefaultMemoryCap);
    struct Case {
        const char* command;
        GiacChild::Result result;
        const char* text;
        std::vector<std::pair<int, std::string>> texts;
    };
    const std::vector<Case> cases = {
        {"expand((q3x+1)^2)", GiacChild::ANSWERED, "q3x^2+2*q3x+1", {}},
        {"q3a:=5", GiacChild::ANSWERED, "5", {}},
        {"q3a*2", GiacChild::ANSWERED, "10", {}},
        {"print(7); 3", GiacChild::ANSWERED, "0,3", {{5, "7\n"}}},
        {"1+", GiacChild::ENGINE_ERROR, "syntax error  at end of input", {}},
        {"error(\"boom\")", GiacChild::ENGINE_ERROR, "boom", {}},
        {"inverse([[1,2],[2,4]])", GiacChild::ENGINE_ERROR, "Invalid dimension", {}},
        {"int(x^2,x=0..1)", GiacChild::ANSWERED, "1/3", {}},
        {"3000000!", GiacChild::ENGINE_ERROR, "the answer has more digits than the engine shows", {}},
        // Giac's own forms rewritten into Maple's: matrices by their constructor, solutions as a set or NoSol.
        {"matrix([[1,2],[3,4]])", GiacChild::ANSWERED, "matrix([[1,2],[3,4]])", {}},
        {"[matrix([[1]]),q3matrix[2]]", GiacChild::ANSWERED, "[matrix([[1]]),q3matrix[2]]", {}},
        {"solve(x^2=4,x)", GiacChild::ANSWERED, "{-2,2}", {}},
        {"solve(x-1=0,x)", GiacChild::ANSWERED, "{1}", {}},
        {"solve(x^2=-4,x)", GiacChild::ANSWERED, "NoSol", {}},
    };
    for (const Case& c : cases) {
        std::string text;
        EXPECT_EQ(Run(child, c.command, text), c.result) << c.command;
        EXPECT_EQ(text, c.text) << c.command;
        EXPECT_EQ(m_texts, c.texts) << c.command;
    }
}

// A command that only loads a file loads it from the child's folders; no other command reads or writes a file.
TEST_F(GiacChildTest, FilesLoadOnlyFromTheAllowedFolders) {
    WriteFile("allowed/lib.mpl", "q3double := proc(v) 2*v end:\n");
    WriteFile("other/lib.mpl", "q3double := proc(v) 3*v end:\n");
    GiacChild child(TESVIK_GIAC_CHILD, GiacChild::kDefaultMemoryCap, {Path("allowed")});
    const std::string refused = "the engine does not read or write files";
    struct Case {
        std::string command;
        GiacChild::Result result;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"read(\"" + Path("other/lib.mpl") + "\")", GiacChild::ENGINE_ERROR, refused},
        {"read `" + Path("allowed/../other/lib.mpl") + "`", GiacChild::ENGINE_ERROR, refused},
        {"read `" + Path("allowed/lib.mpl") + "`", GiacChild::ANSWERED, "\"Done\""},
        {"q3double(21)", GiacChild::ANSWERED, "42"},
        {"1+read(\"" + Path("allowed/lib.mpl") + "\")", GiacChild::ENGINE_ERROR, refused},
        {"q3p := proc() read(\"/etc/passwd\") end", GiacChild::ENGINE_ERROR, refused},
        {"writef(\"" + Path("allowed/out.txt") + "\", 1)", GiacChild::ENGINE_ERROR, refused},
        {"expr(\"rea\"+\"d(\\\"/etc/passwd\\\")\")", GiacChild::ANSWERED, "undef"},
    };
    for (const Case& c : cases) {
        std::string text;
        EXPECT_EQ(Run(child, c.command, text), c.result) << c.command;
        EXPECT_EQ(text, c.text) << c.command;
        EXPECT_TRUE(m_texts.empty()) << c.command;
    }
    EXPECT_FALSE(Exists("allowed/out.txt"));
}

// A library file of which a line cannot be read is refused with the file and that line, in either dialect; one that
// reads loads its functions.
TEST_F(GiacChildTest, LibraryWithAnUnreadableLineIsRefusedWithItsLine) {
    struct Case {
        GiacDialect dialect;
        const char* name;
        const char* text;
        GiacChild::Result result;
        std::string answer;
    };
    const std::vector<Case> cases = {
        {GiacDialect::Mupad, "bad.mu", "q3one:=(v)->v+1:\nq3two:=proc(v) begin v*2 end_proc:\nq3three:=(v)->)v:\n",
         GiacChild::ENGINE_ERROR, Path("lib/bad.mu") + ": line 3 cannot be read"},
        {GiacDialect::Maple, "bad.mpl", "q3one := proc(v) v+1 end:\nq3two := proc(v) v*2 +* 1 end:\n",
         GiacChild::ENGINE_ERROR, Path("lib/bad.mpl") + ": line 2 cannot be read"},
        {GiacDialect::Mupad, "good.mu", "q3one:=(v)->v+1:\nq3two:=proc(v) begin v*2 end_proc:\n", GiacChild::ANSWERED,
         "\"Done\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(std::string("lib/") + c.name, c.text);
        GiacChild child(TESVIK_GIAC_CHILD, GiacChild::kDefaultMemoryCap, {Path("lib")}, c.dialect);
        std::string text;
        EXPECT_EQ(Run(child, "read(\"" + Path(std::string("lib/") + c.name) + "\")", text), c.result);
        EXPECT_EQ(text.substr(0, c.answer.size()), c.answer);
    }
}

// Whether the process ended (a zombie its parent has not reaped yet) within two seconds.
bool WaitUntilEnded(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        const size_t end = line.rfind(')');
        if (end == std::string::npos || (end + 2 < line.size() && line[end + 2] == 'Z'))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A child that dies, garbles or cuts its message short, or ignores the stop, ends the call with a failure in good
// time, never a hang; the next call starts a new child.
TEST_F(GiacChildTest, BrokenChildrenFailWithoutHanging) {
    struct Case {
        const char* body;
        bool stop;
        const char* text;
        // The child has ended before the command is sent to it.
        bool endedFirst = false;
    };
    const char* const cutShort = "printf 'A\\005\\000\\000\\000ab' >&3; exit 0";
    const std::vector<Case> cases = {
        {"exit 0", false, "the engine process ended"},
        {cutShort, false, "the engine process ended in the middle of a message"},
        {cutShort, false, "the engine process ended in the middle of a message", true},
        {"printf 'Q\\001\\000\\000\\000x' >&3; sleep 30", false, "the engine process sent a garbled message"},
        {"printf 'A\\377\\377\\377\\377' >&3; sleep 30", false, "the engine process sent a garbled message"},
        {"printf 'C\\000\\000\\000\\000' >&3; sleep 30", false, "the engine process sent a garbled message"},
        {"trap '' INT; sleep 30 & wait; sleep 30", true, "the engine did not stop when asked"},
    };
    int index = 0;
    for (const Case& c : cases) {
        GiacChild child(Script("child" + std::to_string(index++), c.body), 0);
        m_stopAt.reset();
        if (c.stop)
            m_stopAt = Clock::now() + std::chrono::milliseconds(100);
        if (c.endedFirst) {
            std::string reason;
            ASSERT_TRUE(child.EnsureStarted(reason)) << reason;
            ASSERT_TRUE(WaitUntilEnded(child.GetPid()));
        }
        const auto start = Clock::now();
        std::string text;
        EXPECT_EQ(Run(child, "1", text), GiacChild::FAILED) << c.body;
        EXPECT_EQ(text, c.text) << c.body;
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(c.stop ? 3 : 1)) << c.body;
        EXPECT_FALSE(child.IsRunning());
    }
    GiacChild missing(Path("none"), 0);
    std::string text;
    EXPECT_EQ(Run(missing, "1", text), GiacChild::FAILED);
    EXPECT_NE(text.find("No such file"), std::string::npos) << text;
}

// A stop 300 ms into a long expansion ends it within a second; the same child answers the next command.
TEST_F(GiacChildTest, StopEndsTheComputationAndTheChildGoesOn) {
    GiacChild child(TESVIK_GIAC_CHILD, GiacChild::kDefaultMemoryCap);
    std::string text;
    ASSERT_EQ(Run(child, "1", text), GiacChild::ANSWERED);
    const pid_t pid = child.GetPid();
    const auto start = Clock::now();
    m_stopAt = start + std::chrono::milliseconds(300);
    EXPECT_EQ(Run(child, "expand((q3x+q3y+q3z+1)^60)", text), GiacChild::STOPPED);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
    ASSERT_EQ(Run(child, "vmrexpand := proc(e) expand(e) end:", text), GiacChild::ANSWERED);
    m_stopAt = Clock::now() + std::chrono::milliseconds(300);
    EXPECT_EQ(Run(child, "vmrexpand((q3x+q3y+q3z+q3w+1)^50)", text), GiacChild::STOPPED) << text;
    m_stopAt.reset();
    EXPECT_EQ(Run(child, "factor(x^2-1)", text), GiacChild::ANSWERED);
    EXPECT_EQ(text, "(x-1)*(x+1)");
    EXPECT_EQ(child.GetPid(), pid);
}

// Killed from outside in the middle of a computation, or out of memory under its cap: the call fails or reports the
// error, and the next call is answered.
TEST_F(GiacChildTest, KilledOrOutOfMemoryChildRecovers) {
    GiacChild child(TESVIK_GIAC_CHILD, uint64_t{600} << 20);
    std::string text;
    ASSERT_EQ(Run(child, "1", text), GiacChild::ANSWERED);
    const pid_t pid = child.GetPid();
    std::thread killer([pid] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::kill(pid, SIGKILL);
    });
    EXPECT_EQ(Run(child, "expand((q3x+q3y+q3z+1)^60)", text), GiacChild::FAILED);
    killer.join();
    EXPECT_EQ(text, "the engine process ended");
    EXPECT_EQ(Run(child, "expand((x+1)^2)", text), GiacChild::ANSWERED);
    EXPECT_EQ(text, "x^2+2*x+1");
    EXPECT_NE(child.GetPid(), pid);

#ifdef TESVIK_ADDRESS_SANITIZER
    GTEST_SKIP() << "the memory cap is not applied under the address sanitizer";
#endif
    const GiacChild::Result result = Run(child, "seq(k,k=1..200000000)", text);
    EXPECT_TRUE(result == GiacChild::ENGINE_ERROR || result == GiacChild::FAILED) << text;
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(Run(child, "2+3", text), GiacChild::ANSWERED);
    EXPECT_EQ(text, "5");
}

} // namespace
