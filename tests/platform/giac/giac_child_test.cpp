#include "giac_child.h"
#include "pipe_protocol.h"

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

using giac_pipe::Decoder;
using giac_pipe::Kind;

// Every kind survives the trip whole, also when the bytes arrive one at a time.
TEST(GiacPipeProtocol, EveryKindDecodesAsEncoded) {
    const std::string big(100000, 'x');
    const std::vector<std::pair<Kind, std::string>> cases = {{Kind::Command, "expand((q3x+1)^2)"},
                                                             {Kind::Answer, "q3x^2+2*q3x+1"},
                                                             {Kind::Error, "division by zero"},
                                                             {Kind::Text, std::string("\x05", 1) + "printed"},
                                                             {Kind::Geometry, std::string("\x01\0\0\0", 4)},
                                                             {Kind::Answer, ""},
                                                             {Kind::Answer, big},
                                                             {Kind::Command, std::string("a\0b", 3)}};
    for (const bool byteByByte : {false, true}) {
        std::string stream;
        for (const auto& [kind, payload] : cases)
            stream += giac_pipe::Encode(kind, payload);
        Decoder decoder;
        if (byteByByte) {
            for (const char byte : stream)
                decoder.Feed(&byte, 1);
        } else {
            decoder.Feed(stream.data(), stream.size());
        }
        for (const auto& [kind, payload] : cases) {
            giac_pipe::Message message;
            ASSERT_EQ(decoder.Next(message), Decoder::MESSAGE);
            EXPECT_EQ(message.kind, kind);
            EXPECT_EQ(message.payload, payload);
        }
        giac_pipe::Message message;
        EXPECT_EQ(decoder.Next(message), Decoder::NEED_MORE);
        EXPECT_FALSE(decoder.HasPartial());
    }
    EXPECT_EQ(giac_pipe::EncodeText(5, "w"), giac_pipe::Encode(Kind::Text, "\x05w"));
}

// A stream cut short leaves a partial message that its rest completes; an unknown kind, a length past the limit or a
// text without its tag garbles the stream for good.
TEST(GiacPipeProtocol, TruncatedAndGarbledStreams) {
    struct Case {
        std::string bytes;
        Decoder::Status status;
    };
    const std::string whole = giac_pipe::Encode(Kind::Answer, "1/3");
    const std::vector<Case> cases = {
        {whole.substr(0, 3), Decoder::NEED_MORE},           {whole.substr(0, whole.size() - 1), Decoder::NEED_MORE},
        {std::string("Z\x01\0\0\0x", 6), Decoder::GARBLED}, {std::string("A\xff\xff\xff\xff", 5), Decoder::GARBLED},
        {std::string("T\0\0\0\0", 5), Decoder::GARBLED},
    };
    for (const Case& c : cases) {
        Decoder decoder;
        decoder.Feed(c.bytes.data(), c.bytes.size());
        giac_pipe::Message message;
        EXPECT_EQ(decoder.Next(message), c.status) << testing::PrintToString(c.bytes);
        EXPECT_TRUE(decoder.HasPartial());
        if (c.status == Decoder::GARBLED) {
            decoder.Feed(whole.data(), whole.size());
            EXPECT_EQ(decoder.Next(message), Decoder::GARBLED);
        } else {
            decoder.Feed(whole.data() + c.bytes.size(), whole.size() - c.bytes.size());
            ASSERT_EQ(decoder.Next(message), Decoder::MESSAGE);
            EXPECT_EQ(message.payload, "1/3");
        }
    }
}

} // namespace
