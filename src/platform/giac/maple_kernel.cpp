// The kernel library of the Maple engine, over Giac: each kernel is a tesvik-giac child process beside this library,
// started when the kernel is initialised and again by the evaluation after a failure. The environment variable
// TESVIK_GIAC_MEMORY_LIMIT (bytes), which the engine sets from its setting, caps the child's address space. Commands
// reach Giac in the forms it reads with Maple's meaning, and answers come back in Maple's print. A plot command's
// geometry, computed by the child, becomes a plot of this kernel, handed to the program through the new-plot callback
// and kept with the command whose options say how it is drawn until the program disposes of it.
#include "giac_child.h"
#include "maple_giac_forms.h"
#include "pipe_protocol.h"
#include "plot_geometry_render.h"

#include "compute/engines/maple/maple_kernel_api.h"
#include "plots/plot_geometry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#define KERNEL_ENTRY extern "C" __attribute__((visibility("default")))

namespace {

constexpr int kAnswerTag = 2;
constexpr int kStopCode = 1;
const char* const kMemoryLimitVariable = "TESVIK_GIAC_MEMORY_LIMIT";
const char* const kChildProgram = "tesvik-giac";

std::map<int, std::unique_ptr<GiacChild>>& Kernels() {
    static std::map<int, std::unique_ptr<GiacChild>> kernels;
    return kernels;
}

// Per kernel, the files the program checked and let its read command load, by their resolved paths. The child
// loads files only from its own folders; these it is sent as text.
std::map<int, std::set<std::string>>& PermittedReads() {
    static std::map<int, std::set<std::string>> permitted;
    return permitted;
}

std::string ResolvedPath(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

// The file of a command that only reads one, read `path`; empty for any other command.
std::string ReadCommandFile(const std::string& command) {
    const std::string head = "read `";
    if (command.compare(0, head.size(), head) != 0 || command.size() <= head.size() + 1 || command.back() != '`')
        return std::string();
    const std::string path = command.substr(head.size(), command.size() - head.size() - 1);
    return path.find('`') == std::string::npos ? path : std::string();
}

// A read command of a permitted file becomes the file's text; any other command is left to the child's guard.
std::string CommandWithPermittedFile(int kernel, const std::string& command) {
    const std::string file = ReadCommandFile(command);
    if (file.empty())
        return command;
    const std::string resolved = ResolvedPath(file);
    const std::set<std::string>& permitted = PermittedReads()[kernel];
    if (resolved.empty() || permitted.count(resolved) == 0)
        return command;
    std::ifstream in(resolved, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file larger than a message may be is left to the child, which refuses it.
    return in && text.tellp() < static_cast<std::streamoff>(giac_pipe::kMaxPayload) ? text.str() : command;
}

// The child program lies in the folder of this library.
std::string ChildProgramPath() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&ChildProgramPath), &info) == 0 || info.dli_fname == nullptr)
        return kChildProgram;
    std::string path = info.dli_fname;
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? kChildProgram : path.substr(0, slash + 1) + kChildProgram;
}

uint64_t MemoryCap() {
    const char* text = std::getenv(kMemoryLimitVariable);
    const unsigned long long bytes = text ? std::strtoull(text, nullptr, 10) : 0;
    return bytes > 0 ? bytes : GiacChild::kDefaultMemoryCap;
}

// A plot the kernel made: the geometry the child computed and the command that made it, whose options say how it is
// drawn.
struct KernelPlot {
    PlotGeometry geometry;
    std::string command;
};

// The plots not yet disposed, by the handle the program holds.
std::map<const void*, std::unique_ptr<KernelPlot>>& LivePlots() {
    static std::map<const void*, std::unique_ptr<KernelPlot>> plots;
    return plots;
}

KernelPlot* FindPlot(const void* handle) {
    const auto found = LivePlots().find(handle);
    return found == LivePlots().end() ? nullptr : found->second.get();
}

void CopyError(char* buffer, const std::string& text) {
    if (buffer == nullptr)
        return;
    std::strncpy(buffer, text.c_str(), MAPLE_KERNEL_ERROR_SIZE - 1);
    buffer[MAPLE_KERNEL_ERROR_SIZE - 1] = 0;
}

} // namespace

KERNEL_ENTRY int MapleInitialize(int argc, char** argv, char* error) {
    static int lastKernel = 0;
    // The engine library folder (after "maple" and "-b") is one the kernel loads files from.
    std::vector<std::string> readFolders;
    if (argc >= 3 && argv != nullptr && argv[2] != nullptr && *argv[2] != 0)
        readFolders.emplace_back(argv[2]);
    auto child = std::make_unique<GiacChild>(ChildProgramPath(), MemoryCap(), std::move(readFolders));
    std::string reason;
    if (!child->EnsureStarted(reason)) {
        CopyError(error, reason);
        return 0;
    }
    Kernels()[++lastKernel] = std::move(child);
    return lastKernel;
}

KERNEL_ENTRY int MapleEvaluate(int kernel, const char* command, const MapleKernelCallbacks* callbacks, void* user) {
    const auto found = Kernels().find(kernel);
    if (found == Kernels().end() || command == nullptr || callbacks == nullptr)
        return 1;
    // ';' shows the answer, ':' computes quietly; Giac reads neither at the end.
    std::string text = command;
    const bool show = !text.empty() && text.back() == ';';
    if (!text.empty() && (text.back() == ';' || text.back() == ':'))
        text.pop_back();
    GiacChild::Hooks hooks;
    hooks.text = [callbacks, user](int tag, std::string_view printed) {
        if (callbacks->text)
            callbacks->text(user, tag, std::string(printed).c_str());
    };
    hooks.stopRequested = [callbacks, user] {
        return callbacks->interruptQuery && callbacks->interruptQuery(user) != 0;
    };
    std::string record;
    bool plotted = false;
    hooks.geometry = [&record, &plotted](std::string_view sent) {
        record.assign(sent);
        plotted = true;
    };
    std::string answer;
    switch (found->second->Evaluate(GiacCommandOf(CommandWithPermittedFile(kernel, text)), hooks, answer)) {
    case GiacChild::ANSWERED:
        if (plotted) {
            std::optional<PlotGeometry> geometry = DecodeGeometry(record);
            if (!geometry) {
                if (callbacks->error)
                    callbacks->error(user, 0, "the engine sent a plot that cannot be read");
                return 0;
            }
            auto plot = std::make_unique<KernelPlot>(KernelPlot{std::move(*geometry), text});
            KernelPlot* handle = plot.get();
            LivePlots()[handle] = std::move(plot);
            if (callbacks->newPlot)
                callbacks->newPlot(user, handle);
        }
        if (show && callbacks->text)
            callbacks->text(user, kAnswerTag, MapleAnswerOf(answer).c_str());
        return 0;
    case GiacChild::ENGINE_ERROR:
        if (callbacks->error)
            callbacks->error(user, 0, answer.c_str());
        return 0;
    case GiacChild::STOPPED:
        if (callbacks->error)
            callbacks->error(user, kStopCode, "The computation was stopped.");
        return 0;
    case GiacChild::FAILED:
        break;
    }
    return 1;
}

KERNEL_ENTRY void MapleQuit(int kernel) {
    Kernels().erase(kernel);
    PermittedReads().erase(kernel);
}

KERNEL_ENTRY void MaplePermitRead(int kernel, const char* path) {
    if (Kernels().count(kernel) == 0 || path == nullptr)
        return;
    const std::string resolved = ResolvedPath(path);
    if (!resolved.empty())
        PermittedReads()[kernel].insert(resolved);
}

KERNEL_ENTRY int PlotSetAttribute(void* plot, int attribute, const void* value) {
    KernelPlot* found = FindPlot(plot);
    if (found == nullptr || attribute != MAPLE_PLOT_COMMAND || value == nullptr)
        return 0;
    found->command = static_cast<const char*>(value);
    return 1;
}

KERNEL_ENTRY int PlotGetAttribute(void* plot, int attribute, void* value) {
    const KernelPlot* found = FindPlot(plot);
    if (found == nullptr || attribute != MAPLE_PLOT_COMMAND || value == nullptr)
        return 0;
    *static_cast<const char**>(value) = found->command.c_str();
    return 1;
}

// The plot's dimension (2 or 3) in the first word; 0 for a handle that is not a plot of this kernel.
KERNEL_ENTRY int PlotGetDimensions(void* plot, int* dimensions) {
    const KernelPlot* found = FindPlot(plot);
    if (found == nullptr || dimensions == nullptr)
        return 0;
    dimensions[0] = found->geometry.dimension;
    return 1;
}

KERNEL_ENTRY int PlotDispose(void* plot) {
    return LivePlots().erase(plot) > 0 ? 1 : 0;
}

// x min, x max, y min, y max, z min, z max as the child computed them; 0 for a handle that is not a plot.
KERNEL_ENTRY int PlotGetAxisRanges(void* plot, double* ranges) {
    const KernelPlot* found = FindPlot(plot);
    if (found == nullptr || ranges == nullptr)
        return 0;
    std::copy(std::begin(found->geometry.ranges), std::end(found->geometry.ranges), ranges);
    // A logarithmic axis is drawn over the logarithms of its range: the plot record reads that range as drawn.
    const PlotDrawOptions options = ReadPlotDrawOptions(found->command);
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? options.logX : options.logY))
            continue;
        for (int end = 0; end < 2; ++end) {
            double& value = ranges[2 * axis + end];
            if (value > 0)
                value = std::log10(value);
        }
    }
    return 1;
}

KERNEL_ENTRY const char* PlotRender(void* plot, void* driver, void* entry) {
    const KernelPlot* found = FindPlot(plot);
    if (found == nullptr || driver == nullptr)
        return "The plot is not one of this kernel's.";
    return RenderPlotGeometry(found->geometry, ReadPlotDrawOptions(found->command),
                              *static_cast<const MaplePlotDriver*>(driver), entry);
}

KERNEL_ENTRY int PlotGetFont(void* /*context*/, int /*font*/, char* /*family*/, int /*familySize*/, char* /*style*/,
                             int /*styleSize*/, int* /*flags*/) {
    return 0;
}
