// The check for mutable globals (scripts/check_globals.py), run as the build runs it on objects compiled here from
// sources of a scratch tree.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Gives each test a scratch source tree of its own. A test compiles sources with Compile and hands
// the object paths to Check, which passes list.txt to the script anew on each run, so the list can
// be rewritten between two runs on the same objects.
class CheckGlobals : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests apart that run at the same time in
        // different processes.
        m_folder = fs::temp_directory_path() / ("check_globals_test_" + std::to_string(::getpid()) + "_" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended before TearDown may have left a folder of the same name; its stale
        // files must not reach the check.
        fs::remove_all(m_folder);
        // Write uses std::ofstream, which creates no folders, so src/plots has to exist
        // beforehand.
        fs::create_directories(m_folder / "src" / "plots");
        // The list starts with nothing but a comment, so no global is excused until a test writes
        // another list.
        Write("list.txt", "# still to go\n");
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // Replaces a file that is already there. The temporary stream closes at the end of the
    // statement, so a command started later reads the whole text.
    void Write(const std::string& name, const std::string& text) { std::ofstream(m_folder / name) << text; }

    // Compiles src/plots/<name>.cpp of the scratch tree, as the build would, into <name>.o.
    std::string Compile(const std::string& name, const std::string& source) {
        Write("src/plots/" + name + ".cpp", source);
        const std::string object = (m_folder / (name + ".o")).string();
        const std::string command = std::string(TESVIK_CXX_COMPILER) + " -std=c++20 -O2 -c " +
                                    (m_folder / "src" / "plots" / (name + ".cpp")).string() + " -o " + object;
        // A failed compilation is recorded but does not stop the test; the path is returned either
        // way.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return object;
    }

    // Runs the check on the objects; its exit status, with its messages in `errors`.
    int Check(const std::vector<std::string>& objects, std::string& errors) {
        std::string command = std::string(TESVIK_PYTHON) + " " + TESVIK_CHECK_GLOBALS_SCRIPT + " --source-root " +
                              (m_folder / "src").string() + " --list " + (m_folder / "list.txt").string();
        for (const std::string& object : objects)
            command += " " + object;
        const fs::path errorFile = m_folder / "errors.txt";
        // std::system waits for the command to end, so errors.txt is complete when it is read
        // back.
        const int status = std::system((command + " 2> " + errorFile.string()).c_str());
        std::ifstream in(errorFile);
        errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // std::system gives a wait status, not an exit code. A run that did not exit normally
        // becomes -1, which matches neither the 0 nor the 1 that the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path m_folder;
};

// What each global below is: every one is used, so that the optimiser keeps it.
const char* const kConstants = R"(#include <string>
#include <vector>
const std::vector<int> g_PlotTable = {1, 2, 3};
extern const std::string g_PlotName;
const std::string g_PlotName = "plot";
constexpr int kPlotLimit = 4;
const char* const kPlotNames[] = {"curve", "surface"};
namespace {
const std::vector<std::string> kPlotKinds = {"a", "b"};
}
struct CPlotKinds {
    static const std::vector<int> s_kinds;
    static inline const std::string s_first = "first";
};
const std::vector<int> CPlotKinds::s_kinds = {7};
// A function-local static is no namespace-scope variable.
int NextPlotNumber() {
    static int number = 0;
    return ++number;
}
size_t UseConstants(int i) {
    return g_PlotTable.size() + g_PlotName.size() + kPlotLimit + kPlotNames[i][0] + kPlotKinds[i].size() +
           CPlotKinds::s_kinds.size() + CPlotKinds::s_first.size();
}
)";

// In kPlotNames the characters are const but the pointers are not, so it counts as mutable.
// UseMutables writes the variables of the unnamed namespace and the inline s_events, because the
// compiler may drop such variables when nothing uses them.
const char* const kMutables = R"(#include <string>
int g_Probe = 0;
namespace {
std::string g_plotName;
const char* kPlotNames[] = {"curve", "surface"};
thread_local int t_plotDepth = 0;
}
void (*g_PlotHook)(int) = nullptr;
struct CPlotCounter {
    static int s_count;
    static inline long s_events = 0;
};
int CPlotCounter::s_count = 0;
size_t UseMutables(int i) {
    g_plotName += "x";
    kPlotNames[i] = "changed";
    ++t_plotDepth;
    ++CPlotCounter::s_events;
    return g_plotName.size() + t_plotDepth + CPlotCounter::s_count;
}
)";

TEST_F(CheckGlobals, ConstantsPassAndEveryMutableGlobalFailsNamedWithItsSource) {
    // Const vectors and strings built at start-up usually lie in writable memory, yet they must
    // pass.
    const std::string constants = Compile("plot_tables", kConstants);
    std::string errors;
    EXPECT_EQ(Check({constants}, errors), 0) << errors;
    EXPECT_EQ(errors, "");

    const std::string mutables = Compile("plot_probe", kMutables);
    EXPECT_EQ(Check({constants, mutables}, errors), 1);
    for (const char* name : {"g_Probe", "g_plotName", "kPlotNames", "t_plotDepth", "g_PlotHook",
                             "CPlotCounter::s_count", "CPlotCounter::s_events"})
        EXPECT_NE(errors.find(std::string("src/plots/plot_probe.cpp: ") + name + " is a mutable global\n"),
                  std::string::npos)
            << name << "\n"
            << errors;
    // Both sources define a kPlotNames; the constant one in plot_tables must not be reported.
    EXPECT_EQ(errors.find("plot_tables"), std::string::npos) << errors;
}

TEST_F(CheckGlobals, ListedGlobalsPassAndAListedOneThatIsGoneFails) {
    const std::string probe = Compile("plot_probe", "int g_Probe = 0;\nint UseProbe() { return ++g_Probe; }\n");
    std::string errors;
    // The row excuses g_Probe by its name and source; the text after the # is a comment.
    Write("list.txt", "g_Probe  src/plots/plot_probe.cpp  # still to go\n");
    EXPECT_EQ(Check({probe}, errors), 0) << errors;

    // A listed global that is gone fails: the list only shrinks, and stays true.
    Write("list.txt", "g_Probe src/plots/plot_probe.cpp\ng_Gone src/plots/plot_probe.cpp\n");
    EXPECT_EQ(Check({probe}, errors), 1);
    EXPECT_NE(errors.find("g_Gone (src/plots/plot_probe.cpp) is no longer a mutable global there: remove its line"),
              std::string::npos)
        << errors;
    // The row that still holds must go on excusing g_Probe although the run as a whole fails.
    EXPECT_EQ(errors.find("g_Probe"), std::string::npos) << errors;
}

}  // namespace
