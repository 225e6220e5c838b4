#include "compute/engines/engine_connection.h"
#include "compute/engines/maple/maple_engine.h"
#include "compute/engines/maple/maple_kernel_api.h"
#include "compute/engines/maple/maple_plot_entry.h"
#include "compute/engines/traffic_log.h"
#include "foundation/byte_buffer.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "plots/plot_record.h"
#include "plots/plot_types.h"
#include "support/fake_app.h"
#include "support/settings_fixture.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMapleId = 1;
constexpr int kSelectEngineCode = 146;

// What the kernel library the engine bound holds of a plot of the engine's table: its ranges and the command it is
// drawn by.
class KernelPlots {
public:
    explicit KernelPlots(const MaplePlotTable& plots)
        : m_plots(plots), m_library(::dlopen(TESVIK_PROGRAM_DIR "/libtesvik-kernel.so", RTLD_NOW | RTLD_NOLOAD)) {
        if (m_library) {
            m_ranges = reinterpret_cast<PlotGetAxisRangesFn>(::dlsym(m_library, "PlotGetAxisRanges"));
            m_attribute = reinterpret_cast<PlotGetAttributeFn>(::dlsym(m_library, "PlotGetAttribute"));
        }
    }
    ~KernelPlots() {
        if (m_library)
            ::dlclose(m_library);
    }
    KernelPlots(const KernelPlots&) = delete;
    KernelPlots& operator=(const KernelPlots&) = delete;

    bool Ranges(int index, double (&ranges)[6]) const {
        const MaplePlotEntry* entry = m_plots.At(index);
        return entry && m_ranges && m_ranges(entry->kernelPlot, ranges) != 0;
    }
    std::string Command(int index) const {
        const MaplePlotEntry* entry = m_plots.At(index);
        const char* command = nullptr;
        if (!entry || !m_attribute || m_attribute(entry->kernelPlot, MAPLE_PLOT_COMMAND, &command) == 0)
            return std::string();
        return command;
    }

private:
    const MaplePlotTable& m_plots;
    void* m_library;
    PlotGetAxisRangesFn m_ranges = nullptr;
    PlotGetAttributeFn m_attribute = nullptr;
};

int TakenEntries(const MaplePlotTable& plots) {
    int taken = 0;
    for (const auto& entry : plots.entries)
        taken += entry ? 1 : 0;
    return taken;
}

// Kills the engine child processes of this test with SIGKILL, as a stranger would.
void KillChildEngines() {
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream children(task.path() / "children");
        pid_t pid = 0;
        while (children >> pid) {
            std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
            std::string name;
            if (std::getline(comm, name) && name == "tesvik-giac")
                ::kill(pid, SIGKILL);
        }
    }
}

std::string BufferString(const CByteBuffer& buffer) {
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
}

// The Maple engine over the program's real kernel library and Giac, with the program folder where the build puts
// the kernel, the child program, the index file and the engine library; engine errors shown in boxes.
class MapleEngineTest : public OwnSettingsTest {
protected:
    void SetUp() override {
        OwnSettingsTest::SetUp();
        m_app.m_folders[10002] = TESVIK_PROGRAM_DIR;
        m_app.m_resources = &m_module;
        m_connection =
            std::make_unique<CEngineConnection>(kMapleId, m_log, &Settings(), &m_messages, &m_app,
                                                [](int, CEngineConnection& connection) -> std::unique_ptr<CCasEngine> {
                                                    return std::make_unique<CMapleEngine>(connection);
                                                });
        m_connection->SetOption(CEngineConnection::OPTION_ERROR_REACTION, CEngineConnection::REACT_BOX);
    }
    void TearDown() override {
        m_connection.reset();
        OwnSettingsTest::TearDown();
    }

    CMapleEngine& Engine() { return *static_cast<CMapleEngine*>(m_connection->GetEngine()); }
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const CMessageBox& box : m_presenter.m_shown)
            texts.emplace_back(box.m_text.GetString());
        return texts;
    }
    bool RestartPosted() const {
        for (const CFakeApp::Received& received : m_app.m_received)
            if (received.message.GetCode() == kSelectEngineCode)
                return true;
        return false;
    }
    // Evaluates with the answer shown; the buffer's text afterwards.
    bool Evaluate(const std::string& command, std::string& text) {
        CByteBuffer buffer(command.c_str());
        const bool ok = m_connection->Evaluate(buffer, true);
        text = BufferString(buffer);
        return ok;
    }
    // Stops the evaluation that runs `after` from now, through the user's stop.
    std::thread StopAfter(std::chrono::milliseconds after) {
        return std::thread([this, after] {
            std::this_thread::sleep_for(after);
            m_app.m_stopRequested = true;
        });
    }

    // A plot of document 3 of the type, its first item the expression in the variables over -5..5 each.
    std::unique_ptr<CPlotRecord> PlotRecord(int type, std::vector<const char*> variables) {
        auto record = std::make_unique<CPlotRecord>(nullptr, nullptr, nullptr, &m_module);
        record->SetPlotType(type);
        record->AddItemFromLatex(nullptr, "$x$", 3, nullptr);
        record->FindItem(1)->attributes.clear();
        for (size_t v = 0; v < variables.size(); ++v) {
            record->SetItemVarName(1, static_cast<int>(v) + 1, variables[v]);
            record->SetRangeFromTexts(static_cast<int>(v), 1, "-5", "5", false);
        }
        return record;
    }
    void Plot(CPlotRecord& record, const char* expression) {
        CByteBuffer items(expression);
        items.AppendByte(0);
        m_connection->NewPlot(nullptr, CPlotDrawRecord(), record, nullptr, items, 3);
    }
    // The plot commands the engine echoed, by their first characters.
    int EchoedCommands(const std::string& head) const {
        int count = 0;
        for (const CFakeApp::StatusText& status : m_app.m_statusTexts)
            count += std::string(status.text.GetString()).rfind(head, 0) == 0 ? 1 : 0;
        return count;
    }

    CFakeApp m_app;
    CMessageService m_messages{&m_presenter, &m_module};
    CTrafficLog m_log = CTrafficLog::ForProgram(nullptr, nullptr, nullptr);
    std::unique_ptr<CEngineConnection> m_connection;
};

// The kernel library found beside the program, the library without one entry point, the library that is not there.
TEST_F(MapleEngineTest, BindsOnlyAKernelLibraryWithAllTenEntryPoints) {
    ASSERT_TRUE(m_connection->Start());
    m_connection->StopEngine();
    struct Case {
        std::string path;
        std::string box;
    };
    const std::vector<Case> cases = {
        {TESVIK_NINE_ENTRY_KERNEL,
         "The library " TESVIK_NINE_ENTRY_KERNEL " is not an engine kernel: an entry point is missing."},
        {Path("none.so"), "The library " + Path("none.so") + " cannot be loaded."},
    };
    for (const Case& c : cases) {
        m_presenter.m_shown.clear();
        CMapleEngine engine(*m_connection);
        EXPECT_FALSE(engine.Start(c.path.c_str()));
        EXPECT_EQ(Boxes(), std::vector<std::string>{c.box});
        EXPECT_FALSE(engine.OpenKernel(TESVIK_PROGRAM_DIR, TESVIK_PROGRAM_DIR));
    }
}

// "maple.ind" first, "maple.lib" only when the index is missing; a bad signature or release fails without a box.
TEST_F(MapleEngineTest, IndexFileDecidesWhetherTheKernelOpens) {
    struct Case {
        std::string ind; // empty: no file
        std::string lib;
        bool opens;
        bool box;
    };
    const std::vector<Case> cases = {
        {"#MVR5", "", true, false}, {"#MVR4", "", false, false}, {"#MVR4", "#MVR5", false, false},
        {"", "#MVR5", true, false}, {"#XYZ5", "", false, false}, {"#MV", "", false, false},
        {"", "", false, true},
    };
    int index = 0;
    for (const Case& c : cases) {
        const std::string folder = "lib" + std::to_string(index++);
        WriteFile(folder + "/keep", "");
        if (!c.ind.empty())
            WriteFile(folder + "/maple.ind", c.ind);
        if (!c.lib.empty())
            WriteFile(folder + "/maple.lib", c.lib);
        m_presenter.m_shown.clear();
        CMapleEngine engine(*m_connection);
        ASSERT_TRUE(engine.Start(TESVIK_PROGRAM_DIR "/libtesvik-kernel.so"));
        EXPECT_EQ(engine.OpenKernel(Path(folder).c_str(), TESVIK_PROGRAM_DIR), c.opens) << c.ind << "|" << c.lib;
        const std::vector<std::string> box = {"The library " + Path(folder) + "/maple.lib cannot be loaded."};
        EXPECT_EQ(Boxes(), c.box ? box : std::vector<std::string>{}) << c.ind << "|" << c.lib;
        engine.Quit();
    }
}

// What the buffer holds after an evaluation, and the result.
TEST_F(MapleEngineTest, EvaluationsOfTheRealEngine) {
    ASSERT_TRUE(m_connection->Start());
    struct Case {
        const char* command;
        bool show;
        bool ok;
        std::string buffer;
    };
    const std::vector<Case> cases = {
        {"expand((q3x+1)^2)", true, true, "q3x^2+2*q3x+1"},
        {"q3a:=5", false, true, ""},
        {"q3a*3", true, true, "15"},
        {"factor(q3x^2-1)", true, true, "(q3x-1)*(q3x+1)"},
        {"int(q3x^2,q3x=0..1)", true, true, "1/3"},
        // An error keeps the command as sent.
        {"1+", true, false, std::string("1+;\0", 4)},
    };
    for (const Case& c : cases) {
        CByteBuffer buffer(c.command);
        EXPECT_EQ(m_connection->Evaluate(buffer, c.show), c.ok) << c.command;
        EXPECT_EQ(BufferString(buffer), c.buffer) << c.command;
    }
    EXPECT_EQ(Boxes(), std::vector<std::string>{"The engine reports an error:\nsyntax error  at end of input"});
    // The program's library, read quietly from the program folder, and a function of it; printed text is a warning.
    m_presenter.m_shown.clear();
    Engine().LoadProgramLibraryWith({}, TESVIK_PROGRAM_DIR);
    std::string text;
    EXPECT_TRUE(Evaluate("vmrindets(sin(q3x)+q3y)", text));
    EXPECT_EQ(text, "{q3x, q3y}");
    // The status words a computation writes for missing variables come back as they went, so that the compute road
    // asks for the variables.
    for (const char* status : {"needvars", "needconstrainedvars"}) {
        EXPECT_TRUE(Evaluate(status, text));
        EXPECT_EQ(text, status);
    }
    EXPECT_TRUE(Evaluate("print(7); 1", text));
    EXPECT_EQ(Boxes(), std::vector<std::string>{"The engine reports:\n7\n"});
    EXPECT_FALSE(Evaluate("writef(\"/tmp/x\",1)", text));
    // Engine option 8 sets the digits of numeric answers.
    m_connection->SetOption(CEngineConnection::OPTION_DIGITS, 20);
    EXPECT_TRUE(Evaluate("evalf(Pi)", text));
    EXPECT_EQ(text, "3.1415926535897932385");
    EXPECT_TRUE(Evaluate("solve(q3x^2=4,q3x)", text));
    EXPECT_EQ(text, "{-2, 2}");
    EXPECT_FALSE(Engine().EnsurePackage(32, nullptr));
    EXPECT_FALSE(Engine().EnsurePackage(0, nullptr));
}

// The program's Maple forms that Giac reads otherwise answer with Maple's meaning, printed as Maple prints.
TEST_F(MapleEngineTest, MapleFormsAnswerWithMaplesMeaning) {
    m_connection->SetOption(CEngineConnection::OPTION_DIGITS, 10);
    ASSERT_TRUE(m_connection->Start());
    Engine().LoadProgramLibraryWith({}, TESVIK_PROGRAM_DIR);
    CByteBuffer procedure("q3f := proc(v) if v<>0 then v mod 3 else -1 fi end");
    ASSERT_TRUE(m_connection->Evaluate(procedure, false));
    struct Case {
        const char* command;
        const char* answer;
    };
    const std::vector<Case> cases = {
        // A vector is a list, which the matrix functions of the program's library take.
        {"vector([1,2])", "[1, 2]"},
        {"vmrmatsum(vector([1,2]),vector([3,4]))", "[4, 6]"},
        {"vmrmatprod(2,vector([1,q3x]))", "[2, q3x*2]"},
        {"vmrmatprod(matrix([[1,2],[3,4]]),matrix([[1],[1]]))", "matrix([[3], [7]])"},
        {"vmrmatsum(matrix([[1,2]]),matrix([[3,4]]),matrix([[5,6]]))", "matrix([[9, 12]])"},
        {"matrix([[1,2],[3,4]])", "matrix([[1, 2], [3, 4]])"},
        // mod binds more loosely than arithmetic and answers 0..m-1, coefficient by coefficient.
        {"12*q3x+8 mod 5", "2*q3x+3"},
        {"-7 mod 5", "3"},
        {"q3x mod 5", "q3x"},
        {"[q3x+7 mod 5, 9 mod 4+3]", "[q3x+2, 2]"},
        {"q3x mod 5 <> 1", "q3x <> 1"},
        // A float from its mantissa and exponent.
        {"Float(314,-2)", "3.14"},
        {"2*Float(-5,-1)", "-1.0"},
        {"Float(1,2+1)", "1000.0"},
        // Floats with an exponent as Maple's reader takes them; digits within names are no numbers.
        {"evalf(10^25)", "1.e25"},
        {"[1.5*10.^20, -2.5*10.^(-30)]", "[1.5e20, -2.5e-30]"},
        {"q3e+2*q3e1", "q3e+2*q3e1"},
        // A series ends in its order term.
        {"series(sin(q3x),q3x=0)", "q3x-1/6*q3x^3+1/120*q3x^5+O(q3x^6)"},
        {"series(exp(q3x),q3x=1,3)", "exp(1)+exp(1)*(q3x-1)+exp(1)/2*(q3x-1)^2+O((q3x-1)^3)"},
        // Integrals and sums Giac leaves keep Maple's form, their range as an equation.
        {"int(q3h(q3x),q3x=0..1)", "int(q3h(q3x), q3x = 0 .. 1)"},
        {"int(q3h(q3x),q3x)+sum(q3h(q3k),q3k=1..q3n)", "int(q3h(q3x), q3x)+sum(q3h(q3k), q3k = 1 .. q3n)"},
        // An inequation stays one, its sides evaluated.
        {"q3x<>q3y", "q3x <> q3y"},
        {"{expand((q3x+1)^2)<>0}", "{q3x^2+2*q3x+1 <> 0}"},
        {"\"a<>b,c\"", "\"a<>b,c\""},
        // The conjugate transpose; norms of their index.
        {"htranspose(matrix([[1,I]]))", "matrix([[1], [-I]])"},
        {"[norm(vector([3,-4]),2), norm(vector([3,-4]),1), norm(vector([3,-4]),inf)]", "[5, 7, 4]"},
        {"[norm(matrix([[1,2],[3,4]]),inf), norm(matrix([[1,2],[3,4]]),frobenius)]", "[7, root(30)]"},
        // A square root is the root function the answers' reader takes; a name that holds sqrt stays.
        {"sqrt(q3x)+q3sqrt(2)", "root(q3x)+q3sqrt(2)"},
        // A condition is decided, as Maple decides it.
        {"evalb(2<>3)", "true"},
        {"[q3f(7), q3f(0)]", "[1, -1]"},
        // testeq: whether the difference simplifies to zero.
        {"testeq(sin(q3x)^2+cos(q3x)^2=1)", "true"},
        {"testeq(q3x=1)", "false"},
        {"testeq((q3x+1)^2-q3x^2-2*q3x-1)", "true"},
        {"testeq(rowdim(matrix([[1,2]]))=1) or testeq(coldim(matrix([[1,2]]))=1)", "true"},
        // Type tests answer true or false.
        {"type(matrix([[1,2]]),matrix)", "true"},
        {"type(vector([1,2]),matrix)", "false"},
        {"type(q3x, matrix)", "false"},
        {"type(5,scalar)", "true"},
        {"type(matrix([[1]]),scalar)", "false"},
        // unassign clears a value.
        {"q3u:=3", "3"},
        {"unassign('q3u')", "3"},
        {"q3u+1", "q3u+1"},
    };
    for (const Case& c : cases) {
        m_presenter.m_shown.clear();
        std::string text;
        EXPECT_TRUE(Evaluate(c.command, text)) << c.command;
        EXPECT_EQ(text, c.answer) << c.command;
        EXPECT_EQ(Boxes(), std::vector<std::string>{}) << c.command;
    }
}

// Giac has no order of series of its own: the engine's series-order option orders the series that name none, and
// an order, given or named, keeps the terms below that power, as in Maple.
TEST_F(MapleEngineTest, TheSeriesOrderOptionOrdersTheSeriesThatNameNone) {
    const std::string third = "1+q3x+1/2*q3x^2+O(q3x^3)";
    const std::string sixth = "1+q3x+1/2*q3x^2+1/6*q3x^3+1/24*q3x^4+1/120*q3x^5+O(q3x^6)";
    m_connection->SetOption(CEngineConnection::OPTION_SERIES_ORDER, 3);
    ASSERT_TRUE(m_connection->Start());
    struct Case {
        int option;
        const char* command;
        const std::string& answer;
    };
    const Case cases[] = {
        {3, "series(exp(q3x),q3x=0)", third},   {3, "taylor(exp(q3x),q3x)", third},
        {3, "series(exp(q3x),q3x=0,6)", sixth}, {3, "series(exp(q3x),q3x=0,2*3)", sixth},
        {6, "series(exp(q3x),q3x=0)", sixth},   {6, "series(exp(q3x),q3x=0,3)", third},
    };
    for (const Case& c : cases) {
        if (m_connection->GetOption(CEngineConnection::OPTION_SERIES_ORDER) != c.option)
            m_connection->SetOption(CEngineConnection::OPTION_SERIES_ORDER, c.option);
        std::string text;
        EXPECT_TRUE(Evaluate(c.command, text)) << c.command;
        EXPECT_EQ(text, c.answer) << c.command << " with the option at " << c.option;
    }
    std::string text;
    EXPECT_TRUE(Evaluate("Order", text));
    EXPECT_EQ(text, "6");
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
}

// IsMatrix: 18 for one row or one column, 2 for any other matrix, 0 for what is none; IsScalar true for a number;
// DeleteOdeProc clears the name through the operation-name table's entry.
// A plot item's variable is settled from the free names the real engine's library finds; too many of them for the
// plot type leave the item as it was. The plot command goes to the engine as the writer made it, and the engine's
// plot takes the first entry of the plot table.
TEST_F(MapleEngineTest, PlotItemsAreSettledAndSentByTheRealEngine) {
    ASSERT_TRUE(m_connection->Start());
    Engine().LoadProgramLibraryWith({}, TESVIK_PROGRAM_DIR);
    CPlotRecord record(nullptr, nullptr, nullptr, &m_module);
    record.SetPlotType(PT_RECTANGULAR_2D);
    record.AddItemFromLatex(nullptr, "$x$", 3, nullptr);
    CByteBuffer answer;
    CByteBuffer curve("sin(q3x)");
    EXPECT_TRUE(m_connection->PreparePlotData(record, 1, answer, curve, 1, CCharString("q3")));
    EXPECT_EQ(std::string(record.GetItemVarName(1, 1).GetString()), "x");
    CByteBuffer surface("sin(q3x)+q3y");
    record.SetItemVarName(1, 1, "u");
    EXPECT_FALSE(m_connection->PreparePlotData(record, 1, answer, surface, 1, CCharString("q3")));
    EXPECT_EQ(std::string(record.GetItemVarName(1, 1).GetString()), "u");
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "The expression has more variables than this kind of plot takes.");

    record.SetItemVarName(1, 1, "x");
    record.FindItem(1)->attributes.clear();
    record.SetRangeFromTexts(0, 1, "-5", "5", false);
    m_connection->SetOption(CEngineConnection::OPTION_COMMAND_ECHO, CEngineConnection::ECHO_STATUS_BAR);
    CByteBuffer items("sin(q3x)");
    items.AppendByte(0);
    m_connection->NewPlot(nullptr, CPlotDrawRecord(), record, nullptr, items, 3);
    bool sent = false;
    for (const CFakeApp::StatusText& status : m_app.m_statusTexts)
        sent = sent || std::string(status.text.GetString()) ==
                           "QPLT1:=plot({sin(q3x)},q3x=-5..5,color=COLOR(RGB, 0, 0, 0),linestyle=1,thickness=1):"
                           "display([QPLT1],labels=[x,``]);";
    EXPECT_TRUE(sent) << "the settled name labels the x axis";
    EXPECT_EQ(record.GetState(), CPlotRecord::STATE_ENGINE_PLOT);
    EXPECT_EQ(record.GetEngineHandle(), 0);
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_FALSE(record.GetMustRecompute());
}

TEST_F(MapleEngineTest, TypeQueriesAndNameRemovalOfTheRealEngine) {
    ASSERT_TRUE(m_connection->Start());
    std::string text;
    for (const char* definition : {"q3r:=matrix([[1,2,3]])", "q3c:=matrix([[1],[2]])", "q3m:=matrix([[1,2],[3,4]])",
                                   "q3v:=vector([1,2])", "q3n:=5"})
        ASSERT_TRUE(Evaluate(definition, text)) << definition;
    const std::vector<std::pair<const char*, int>> cases = {{"q3r", 18}, {"q3c", 18}, {"q3m", 2},
                                                            {"q3v", 0},  {"q3n", 0},  {"q3unknown", 0}};
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(Engine().IsMatrix(CCharString(name)), expected) << name;
    CByteBuffer number("q3n+1");
    EXPECT_TRUE(Engine().IsScalar(number));
    CByteBuffer matrix("q3m");
    EXPECT_FALSE(Engine().IsScalar(matrix));
    EXPECT_TRUE(Engine().DeleteOdeProc("q3n", 0, 0));
    EXPECT_TRUE(Evaluate("q3n", text));
    EXPECT_EQ(text, "q3n");
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
}

// A function-name definition's file in the document's folder is loaded through the checks of the connection; a read
// command of any other file is an engine error, even of one beside a permitted file.
TEST_F(MapleEngineTest, OnlyTheFilesTheDefinitionsAcceptAreRead) {
    ASSERT_TRUE(m_connection->Start());
    WriteFile("doc/functions.mpl",
              "# doubles (as \"vector(\" <> mod do not\nq3dbl := proc(v) if v<>0 then 2*v mod 1000 "
              "else 0 fi end:\n");
    WriteFile("doc/beside.mpl", "q3tpl := proc(v) 3*v end:\n");
    WriteFile("other/functions.mpl", "q3dbl := proc(v) 4*v end:\n");
    EXPECT_TRUE(m_connection->LoadFunctionFiles("functions.mpl", "", "q3dbl", Path("doc")));
    std::string text;
    EXPECT_TRUE(Evaluate("q3dbl(21)", text));
    EXPECT_EQ(text, "42");
    EXPECT_EQ(Boxes(), std::vector<std::string>{});

    const std::string refused = "The engine reports an error:\nthe engine does not read or write files";
    struct Case {
        std::string command;
        std::vector<std::string> boxes;
    };
    const std::vector<Case> cases = {
        {"read `" + Path("other/functions.mpl") + "`", {refused}},
        {"read `" + Path("doc/beside.mpl") + "`", {refused}},
        {"read `" + Path("doc/../other/functions.mpl") + "`", {refused}},
        {"read(\"" + Path("doc/functions.mpl") + "\")", {refused}},
    };
    for (const Case& c : cases) {
        m_presenter.m_shown.clear();
        EXPECT_FALSE(Evaluate(c.command, text)) << c.command;
        EXPECT_EQ(Boxes(), c.boxes) << c.command;
    }
    // The connection refuses a file outside the document's folder before the engine sees it.
    m_presenter.m_shown.clear();
    EXPECT_FALSE(m_connection->LoadFunctionFiles("../other/functions.mpl", "", "q3dbl", Path("doc")));
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(Evaluate("q3dbl(21)", text));
    EXPECT_EQ(text, "42");
}

// A stop 300 ms into a long expansion, or the time limit, returns false within a second of it with a message and
// no answer in the buffer, and the next evaluation is answered by the same kernel.
TEST_F(MapleEngineTest, StopEndsTheEvaluationAndTheEngineGoesOn) {
    ASSERT_TRUE(m_connection->Start());
    Engine().LoadProgramLibraryWith({}, TESVIK_PROGRAM_DIR);
    // Several seconds of work on any machine: both the stop and the time limit of 1 second come first; the program's
    // library function computes inside a procedure of its own.
    struct Case {
        std::string command;
        bool userStop;
        std::chrono::milliseconds within;
        std::string box;
    };
    const std::vector<Case> cases = {
        {"expand((q3x+q3y+q3z+q3w+1)^50)", true, std::chrono::milliseconds(1000),
         "The computation was stopped; nothing was inserted."},
        {"vmrexpand((q3x+q3y+q3z+q3w+1)^50)", true, std::chrono::milliseconds(1000),
         "The computation was stopped; nothing was inserted."},
        {"expand((q3x+q3y+q3z+q3w+1)^50)", false, std::chrono::milliseconds(2000),
         "The computation was stopped: the engine did not answer within 1 seconds."},
    };
    for (const Case& c : cases) {
        const std::string& command = c.command;
        m_presenter.m_shown.clear();
        Settings().SetInt(SECTION_COMPUTATION, KEY_COMPUTATION_EVALUATION_TIME_LIMIT, c.userStop ? 60 : 1,
                          SETTINGS_LEVEL_USER);
        std::string text;
        const auto start = Clock::now();
        std::thread stopper;
        if (c.userStop)
            stopper = StopAfter(std::chrono::milliseconds(300));
        EXPECT_FALSE(Evaluate(command, text));
        if (stopper.joinable())
            stopper.join();
        EXPECT_LT(Clock::now() - start, c.within);
        EXPECT_EQ(text, command + std::string(";\0", 2));
        EXPECT_EQ(Boxes(), std::vector<std::string>{c.box});
        m_app.m_stopRequested = false;
        EXPECT_TRUE(Evaluate("2^10", text));
        EXPECT_EQ(text, "1024");
        EXPECT_FALSE(RestartPosted());
    }
}

// The child killed from outside, a computation that ignores the stop, one past the memory cap: the evaluation fails
// with message 5082 and a posted restart, the engine stays inert, and a new engine answers.
TEST_F(MapleEngineTest, KernelFailuresPostARestartAndANewEngineAnswers) {
    struct Case {
        const char* command;
        int memoryLimit; // megabytes
        bool killFromOutside;
        bool stop;
    };
    const std::vector<Case> cases = {
        {"expand((q3x+q3y+q3z+1)^60)", 2048, true, false},
        {"ifactor(nextprime(10^60)*nextprime(10^61))", 2048, false, true},
#ifndef TESVIK_ADDRESS_SANITIZER
        // The memory cap is not applied under the address sanitizer.
        {"seq(k,k=1..100000000)", 400, false, false},
#endif
    };
    for (const Case& c : cases) {
        Settings().SetInt(SECTION_MAPLE, KEY_MAPLE_KERNEL_MEMORY_LIMIT, c.memoryLimit, SETTINGS_LEVEL_USER);
        ASSERT_TRUE(m_connection->Start()) << c.command;
        m_presenter.m_shown.clear();
        m_app.m_received.clear();
        std::string text;
        ASSERT_TRUE(Evaluate("1", text));
        std::thread helper;
        if (c.killFromOutside)
            helper = std::thread([] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                KillChildEngines();
            });
        if (c.stop)
            helper = StopAfter(std::chrono::milliseconds(300));
        const auto start = Clock::now();
        const bool ok = Evaluate(c.command, text);
        if (helper.joinable())
            helper.join();
        m_app.m_stopRequested = false;
        Settings().SetInt(SECTION_MAPLE, KEY_MAPLE_KERNEL_MEMORY_LIMIT, 2048, SETTINGS_LEVEL_USER);
        EXPECT_FALSE(ok) << c.command;
        // A stop or a killed child answers promptly; how fast the cap is reached depends on the machine's load.
        if (c.stop || c.killFromOutside) {
            EXPECT_LT(Clock::now() - start, std::chrono::seconds(4)) << c.command;
        }
        EXPECT_EQ(text, std::string(c.command) + std::string(";\0", 2));
        if (Engine().HasKernelFailed()) {
            EXPECT_EQ(Boxes(), std::vector<std::string>{"The engine failed and is started again; the computation was "
                                                        "not done."})
                << c.command;
            EXPECT_TRUE(RestartPosted()) << c.command;
            EXPECT_FALSE(Evaluate("2+2", text));
        } else {
            // Out of memory inside Giac: its error is reported and the kernel goes on.
            ASSERT_EQ(Boxes().size(), 1u) << c.command;
            EXPECT_NE(Boxes()[0].find("memory"), std::string::npos) << Boxes()[0];
        }
        m_connection->StopEngine();
        ASSERT_TRUE(m_connection->Start());
        EXPECT_TRUE(Evaluate("2+2", text)) << c.command;
        EXPECT_EQ(text, "4");
        m_connection->StopEngine();
    }
}

// Document 3's sin(x) on -5..5 is computed by Giac: the kernel's ranges are x from -5 to 5 and y the sine's.
TEST_F(MapleEngineTest, TheRealEngineComputesTheSineOfDocumentThree) {
    ASSERT_TRUE(m_connection->Start());
    const auto record = PlotRecord(PT_RECTANGULAR_2D, {"x"});
    Plot(*record, "sin(q3x)");
    ASSERT_EQ(record->GetState(), CPlotRecord::STATE_ENGINE_PLOT);
    const KernelPlots kernel(Engine().PlotTable());
    double ranges[6] = {};
    ASSERT_TRUE(kernel.Ranges(record->GetEngineHandle(), ranges));
    EXPECT_EQ(ranges[0], -5);
    EXPECT_EQ(ranges[1], 5);
    EXPECT_NEAR(ranges[2], -1, 0.01);
    EXPECT_NEAR(ranges[3], 1, 0.01);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
}

// The kernel's new plot takes the first free entry, which TakeNewPlotIndex answers once; a recomputed plot lets its
// old entry go; with every entry taken no plot is made.
TEST_F(MapleEngineTest, NewPlotsTakeTheFirstFreeEntry) {
    ASSERT_TRUE(m_connection->Start());
    const auto first = PlotRecord(PT_RECTANGULAR_2D, {"x"});
    const auto second = PlotRecord(PT_RECTANGULAR_2D, {"x"});
    Plot(*first, "sin(q3x)");
    Plot(*second, "cos(q3x)");
    EXPECT_EQ(first->GetEngineHandle(), 0);
    EXPECT_EQ(second->GetEngineHandle(), 1);
    EXPECT_EQ(Engine().TakeNewPlotIndex(), -1);
    Engine().DisposePlot(0);
    const auto third = PlotRecord(PT_RECTANGULAR_2D, {"x"});
    Plot(*third, "q3x^2");
    EXPECT_EQ(third->GetEngineHandle(), 0);

    // Recomputed, the second plot takes the next free entry and lets its old one go.
    second->SetRangeFromTexts(0, 1, "0", "1", false);
    second->SetMustRecompute(1);
    Plot(*second, "cos(q3x)");
    EXPECT_EQ(second->GetEngineHandle(), 2);
    EXPECT_EQ(Engine().PlotTable().At(1), nullptr);
    EXPECT_EQ(TakenEntries(Engine().PlotTable()), 2);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});

    // Every entry taken: the kernel's plot is dropped and the user told that no plot was made.
    for (auto& entry : Engine().PlotTable().entries)
        if (!entry)
            entry = std::make_unique<MaplePlotEntry>();
    const auto fourth = PlotRecord(PT_RECTANGULAR_2D, {"x"});
    Plot(*fourth, "q3x^3");
    EXPECT_EQ(fourth->GetState(), CPlotRecord::STATE_UNPLOTTABLE);
    EXPECT_EQ(fourth->GetEngineHandle(), -1);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"The engine made no plot of these expressions and settings."});
}

// An undefined function or a division by zero has no value to plot: message 5111, state 4321, no entry kept.
TEST_F(MapleEngineTest, PlotsWithoutValuesAreNotMade) {
    ASSERT_TRUE(m_connection->Start());
    for (const char* expression : {"q3f(q3x)", "1/0"}) {
        m_presenter.m_shown.clear();
        const auto record = PlotRecord(PT_RECTANGULAR_2D, {"x"});
        Plot(*record, expression);
        EXPECT_EQ(record->GetState(), CPlotRecord::STATE_UNPLOTTABLE) << expression;
        EXPECT_EQ(record->GetEngineHandle(), -1) << expression;
        EXPECT_EQ(TakenEntries(Engine().PlotTable()), 0) << expression;
        const std::vector<std::string> boxes = Boxes();
        ASSERT_FALSE(boxes.empty()) << expression;
        EXPECT_EQ(boxes.back(), "The engine made no plot of these expressions and settings.") << expression;
    }
}

// A numeric solution of y' = y, y(0) = 1 kept by the engine is plotted over 0..1 from Giac's integration: the curve
// rises from 1 to e. A solution that does not reach the range's end makes no plot: message 5111.
TEST_F(MapleEngineTest, ANumericSolutionIsPlottedFromTheEngine) {
    ASSERT_TRUE(m_connection->Start());
    std::string text;
    ASSERT_TRUE(Evaluate("q3p:=dsolve({diff(q3y(q3t),q3t)=q3y(q3t),q3y(0)=1},{q3y(q3t)},numeric)", text)) << text;
    ASSERT_TRUE(Evaluate("q3s:=dsolve({diff(q3y(q3t),q3t)=q3y(q3t)^2,q3y(0)=1},{q3y(q3t)},numeric)", text)) << text;
    const auto record = PlotRecord(PT_ODE_NUMERIC, {"t"});
    record->SetRangeFromTexts(0, 1, "0", "1", false);
    Plot(*record, "q3p");
    ASSERT_EQ(record->GetState(), CPlotRecord::STATE_ENGINE_PLOT) << testing::PrintToString(Boxes());
    const KernelPlots kernel(Engine().PlotTable());
    double ranges[6] = {};
    ASSERT_TRUE(kernel.Ranges(record->GetEngineHandle(), ranges));
    EXPECT_NEAR(ranges[0], 0, 1e-9);
    EXPECT_NEAR(ranges[1], 1, 1e-9);
    EXPECT_NEAR(ranges[2], 1, 1e-3);
    EXPECT_NEAR(ranges[3], std::exp(1.0), 1e-3);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});

    const auto blowingUp = PlotRecord(PT_ODE_NUMERIC, {"t"});
    blowingUp->SetRangeFromTexts(0, 1, "0", "2", false);
    Plot(*blowingUp, "q3s");
    EXPECT_EQ(blowingUp->GetState(), CPlotRecord::STATE_UNPLOTTABLE);
    EXPECT_EQ(blowingUp->GetEngineHandle(), -1);
    const std::vector<std::string> boxes = Boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "The engine made no plot of these expressions and settings.");
}

// A plot command the user evaluates as an expression makes no plot that the table keeps.
TEST_F(MapleEngineTest, OnlyPlotCommandsKeepTheirPlots) {
    ASSERT_TRUE(m_connection->Start());
    std::string text;
    EXPECT_TRUE(Evaluate("QPLT1:=plot({sin(q3x)},q3x=-1..1):display([QPLT1])", text));
    EXPECT_EQ(TakenEntries(Engine().PlotTable()), 0);
    EXPECT_EQ(Engine().TakeNewPlotIndex(), -1);
}

// A surface turned to another orientation keeps the plot already computed, now drawn by the new command; any other
// change computes it again.
TEST_F(MapleEngineTest, AnOrientationChangeKeepsTheComputedPlot) {
    ASSERT_TRUE(m_connection->Start());
    m_connection->SetOption(CEngineConnection::OPTION_COMMAND_ECHO, CEngineConnection::ECHO_STATUS_BAR);
    const auto record = PlotRecord(PT_RECTANGULAR_3D, {"x", "y"});
    Plot(*record, "q3x*q3y");
    const int index = record->GetEngineHandle();
    ASSERT_NE(index, -1);
    EXPECT_EQ(EchoedCommands("QPLT1:=plot3d("), 1);
    const KernelPlots kernel(Engine().PlotTable());
    EXPECT_NE(kernel.Command(index).find(",orientation=[45,45]"), std::string::npos) << kernel.Command(index);

    record->SetTheta(30);
    record->SetMustRecompute(1);
    Plot(*record, "q3x*q3y");
    EXPECT_EQ(record->GetEngineHandle(), index);
    EXPECT_EQ(record->GetState(), CPlotRecord::STATE_ENGINE_PLOT);
    EXPECT_FALSE(record->GetMustRecompute());
    EXPECT_EQ(EchoedCommands("QPLT1:=plot3d("), 1) << "nothing is computed again";
    EXPECT_NE(kernel.Command(index).find(",orientation=[30,45]"), std::string::npos) << kernel.Command(index);

    record->SetRangeFromTexts(0, 1, "0", "1", false);
    record->SetMustRecompute(1);
    Plot(*record, "q3x*q3y");
    EXPECT_EQ(EchoedCommands("QPLT1:=plot3d("), 2);
    EXPECT_NE(record->GetEngineHandle(), -1);
    EXPECT_EQ(TakenEntries(Engine().PlotTable()), 1);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
}

// The child killed during a plot: message 5082 and a posted restart; the new engine draws the next plot.
TEST_F(MapleEngineTest, AKernelKilledDuringAPlotIsRestartedAndPlotsAgain) {
    ASSERT_TRUE(m_connection->Start());
    std::string text;
    ASSERT_TRUE(Evaluate("1", text));
    const auto record = PlotRecord(PT_RECTANGULAR_2D, {"x"});
    // Seconds of work on any machine.
    std::thread killer([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        KillChildEngines();
    });
    Plot(*record, "add(sin(k*q3x)/k,k=1..3000)");
    killer.join();
    EXPECT_TRUE(Engine().HasKernelFailed());
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes()[0], "The engine failed and is started again; the computation was not done.");
    EXPECT_TRUE(RestartPosted());
    EXPECT_EQ(record->GetEngineHandle(), -1);

    m_connection->StopEngine();
    ASSERT_TRUE(m_connection->Start());
    m_presenter.m_shown.clear();
    const auto next = PlotRecord(PT_RECTANGULAR_2D, {"x"});
    Plot(*next, "sin(q3x)");
    EXPECT_EQ(next->GetState(), CPlotRecord::STATE_ENGINE_PLOT);
    EXPECT_EQ(next->GetEngineHandle(), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
}

} // namespace
