#include "pipe_protocol.h"

#include "compute/engines/maple/maple_kernel_api.h"
#include "plots/plot_geometry.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// What the kernel called back while it evaluated.
struct Calls {
    std::vector<std::string> errors;
    std::vector<void*> plots;
};

void RecordError(void* user, int /*code*/, const char* text) {
    static_cast<Calls*>(user)->errors.emplace_back(text);
}

void RecordNewPlot(void* user, void* plot) {
    static_cast<Calls*>(user)->plots.push_back(plot);
}

// A copy of the program's kernel library with a stand-in child beside it: a script that answers any command with
// the messages given, as the real child sends them.
class KernelPlotTest : public TempFolderTest {
protected:
    void* Kernel(const std::string& messages) {
        if (m_library)
            ::dlclose(m_library);
        std::filesystem::remove(Path("libtesvik-kernel.so"));
        std::filesystem::copy_file(TESVIK_PROGRAM_DIR "/libtesvik-kernel.so", Path("libtesvik-kernel.so"));
        std::string octal;
        for (const unsigned char byte : messages) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\%03o", byte);
            octal += escaped;
        }
        WriteFile("tesvik-giac", "#!/bin/sh\nsleep 0.2\nprintf '" + octal + "' >&3\nsleep 10\n");
        ::chmod(Path("tesvik-giac").c_str(), 0755);
        m_library = ::dlopen(Path("libtesvik-kernel.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        return m_library;
    }
    void TearDown() override {
        if (m_library)
            ::dlclose(m_library);
        TempFolderTest::TearDown();
    }
    template <typename Fn>
    Fn Entry(const char* name) {
        return reinterpret_cast<Fn>(::dlsym(m_library, name));
    }
    Calls Evaluate(const char* command) {
        Calls calls;
        MapleKernelCallbacks callbacks{};
        callbacks.error = &RecordError;
        callbacks.newPlot = &RecordNewPlot;
        char error[MAPLE_KERNEL_ERROR_SIZE] = {};
        char* arguments[] = {const_cast<char*>("maple"), nullptr};
        const int kernel = Entry<MapleInitializeFn>("MapleInitialize")(1, arguments, error);
        EXPECT_GE(kernel, 1) << error;
        EXPECT_EQ(Entry<MapleEvaluateFn>("MapleEvaluate")(kernel, command, &callbacks, &calls), 0);
        Entry<MapleQuitFn>("MapleQuit")(kernel);
        return calls;
    }

    void* m_library = nullptr;
};

// The child's messages for a plot command: its geometry record, then the empty answer.
std::string Messages(const std::string& record) {
    return giac_pipe::Encode(giac_pipe::Kind::Geometry, record) + giac_pipe::Encode(giac_pipe::Kind::Answer, "");
}

PlotGeometry SineGeometry() {
    PlotGeometry geometry;
    const double ranges[6] = {-5, 5, -1, 1, 0, 0};
    std::copy(std::begin(ranges), std::end(ranges), geometry.ranges);
    geometry.items.push_back({GeometryKind::Curve, 1, 0, 0, {{-5, 0.96, 0}, {0, 0, 0}, {5, -0.96, 0}}, ""});
    return geometry;
}

// The kernel's plot of a record that reads: its handle to the new-plot callback, its dimension, ranges and command
// from the entry points, until it is disposed.
TEST_F(KernelPlotTest, APlotRecordThatReadsBecomesAKernelPlot) {
    const std::string record = EncodeGeometry(SineGeometry());
    ASSERT_NE(Kernel(Messages(record)), nullptr);
    const Calls calls = Evaluate("QPLT1:=plot({sin(q3x)},q3x=-5..5):display([QPLT1]);");
    EXPECT_EQ(calls.errors, std::vector<std::string>{});
    ASSERT_EQ(calls.plots.size(), 1u);
    void* plot = calls.plots[0];
    int dimensions[1] = {};
    EXPECT_EQ(Entry<PlotGetDimensionsFn>("PlotGetDimensions")(plot, dimensions), 1);
    EXPECT_EQ(dimensions[0], 2);
    double ranges[6] = {};
    EXPECT_EQ(Entry<PlotGetAxisRangesFn>("PlotGetAxisRanges")(plot, ranges), 1);
    EXPECT_EQ(std::vector<double>(ranges, ranges + 6), std::vector<double>({-5, 5, -1, 1, 0, 0}));
    const char* command = nullptr;
    EXPECT_EQ(Entry<PlotGetAttributeFn>("PlotGetAttribute")(plot, MAPLE_PLOT_COMMAND, &command), 1);
    EXPECT_STREQ(command, "QPLT1:=plot({sin(q3x)},q3x=-5..5):display([QPLT1])");
    EXPECT_EQ(Entry<PlotDisposeFn>("PlotDispose")(plot), 1);
    EXPECT_EQ(Entry<PlotDisposeFn>("PlotDispose")(plot), 0);
    EXPECT_EQ(Entry<PlotGetAxisRangesFn>("PlotGetAxisRanges")(plot, ranges), 0);
}

// A record cut short, one whose counts run past its length, or of another version is an engine error: no plot.
TEST_F(KernelPlotTest, APlotRecordThatDoesNotReadIsAnEngineError) {
    const std::string record = EncodeGeometry(SineGeometry());
    std::string overlong = record;
    overlong[60 + 13] = '\x7f'; // the first item's point count
    std::string version = record;
    version[0] = '\x02';
    for (const std::string& damaged : {record.substr(0, record.size() - 1), overlong, version}) {
        ASSERT_NE(Kernel(Messages(damaged)), nullptr);
        const Calls calls = Evaluate("QPLT1:=plot({sin(q3x)},q3x=-5..5):display([QPLT1]);");
        EXPECT_EQ(calls.errors, std::vector<std::string>{"the engine sent a plot that cannot be read"});
        EXPECT_EQ(calls.plots.size(), 0u);
    }
}

} // namespace
