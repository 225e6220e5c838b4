#pragma once

#include "compute/engines/cas_engine.h"
#include "compute/engines/evaluation_watch.h"
#include "compute/engines/maple/maple_kernel_binding.h"
#include "compute/engines/maple/maple_plot_entry.h"

#include <optional>
#include <string>
#include <vector>

// The Maple engine: its kernel is an outside library bound by path, whose evaluations answer through the callbacks
// of MapleKernelCallbacks on the calling thread. A kernel failure makes the engine inert and asks the application for
// its restart; the failing call is never on the stack when the restart runs.
class CMapleEngine : public CCasEngine {
public:
    explicit CMapleEngine(CEngineConnection& connection);
    ~CMapleEngine() override;

    bool Start(const CCharString& enginePath) override;
    bool OpenKernel(const CCharString& libraryFolder, const CCharString& programFolder) override;
    void Quit() override;
    bool LibraryNameById(uint16_t id, CCharString& name) override;
    bool EnsurePackage(int id, const char* name) override;
    bool LoadProgramLibrary(CComputation& computation, const CCharString& programFolder) override;
    void OptionA(int seriesOrder) override;
    void OptionB(int digits) override;
    void LoadLibraryByName(const char* name) override;
    void ReportError(bool boxed) override;
    bool DeleteOdeProc(const char* name, int kind, int value) override;
    void DefineFunctionNames(const char* packageIds, const char* name) override;
    bool IsScalar(CByteBuffer& expression) override;
    int IsMatrix(const CCharString& name) override;
    void PermitFileRead(const std::string& path) override;
    // The plot command of the record (maple_plot_writer.cpp), run in plot mode.
    void NewPlot(CDocObject* frame, const CPlotDrawRecord& request, CPlotRecord& record, const void* view,
                 const CByteBuffer& items, uint16_t docId) override;
    // The engine library's set of the free names of the item's text, settled by the base answer.
    bool PreparePlotData(CPlotRecord& record, int n, CByteBuffer& out, CByteBuffer& text, int count,
                         const CCharString& prefix) override;
    void CollectGarbage() override;
    // The kernel's plots in the plot table (maple_plot_table.cpp).
    int TakeNewPlotIndex() override;
    void DisposePlot(int index) override;
    // Drawing the kernel's plots through the plot table (maple_plot_drawing.cpp).
    void DrawPlot(const CPlotDrawRecord& request, CPlotRecord& record, CDocObject* frame, const void* view) override;
    int PlotPointQuery(CPlotRecord& record, int x, int y, int width, int height, CCharString* out, int polar) override;
    void SetPlotRect(int index, int left, int top, int right, int bottom) override;
    void SetPlotWindow(int index, const void* view) override;
    void RenderPlotToDC(int index, CPlotCanvas* target, CPlotCanvas* attribute) override;
    int PlotViewRanges(CPlotRecord& record, CCharString& ranges) override;

    // The program's library read once, then each package of the list in turn (an empty list asks for package 0).
    bool LoadProgramLibraryWith(const std::vector<int>& packageIds, const CCharString& programFolder);
    bool HasKernelFailed() const { return m_kernelFailed; }
    // The engine's table of the kernel's live plots.
    MaplePlotTable& PlotTable() { return m_plots; }

protected:
    bool CanEvaluate() const override { return !m_kernelFailed && m_kernel >= 1; }
    bool RunCommand(CByteBuffer& command) override;

private:
    static void OnText(void* user, int tag, const char* text);
    static void OnError(void* user, int code, const char* text);
    static void OnStatus(void* user, int a, int b, int c, int d);
    static void OnNewPlot(void* user, void* plot);
    static int OnInterruptQuery(void* user);

    // The kernel's new plot in the first free entry of the plot table; a plot without room, or made by anything but
    // a plot command, is disposed at once.
    void KeepNewPlot(void* plot);
    void DisposeAllPlots();
    // Empties the table without the kernel: the entries' plots went with the kernel that made them.
    void ForgetPlots();
    // The record takes the entry of the index as its own; only its own entry is let go by it.
    void TakePlot(int index, const CPlotRecord& record);
    void ReleaseOwnPlot(int index, const CPlotRecord& record);
    // True when the record's own plot was made by a command that differs from this one only in its orientation: the
    // plot is then drawn by this command, and nothing is computed again.
    bool RedrawsOwnPlot(const CPlotRecord& record, const std::string& command);
    bool InitializeKernel(const CCharString& libraryFolder);
    void HandleKernelFailure();
    void UnbindKernel();
    // The text of an operation-name entry, cut to `limit` bytes; false when the table lacks it.
    bool OperationText(int entry, size_t limit, std::string& text) const;
    // Evaluates the text with the answer shown; the answer's text, or nothing when it failed.
    std::optional<std::string> Ask(const std::string& text);

    CMapleKernelBinding m_binding;
    MaplePlotTable m_plots;
    MapleKernelCallbacks m_callbacks{};
    int m_kernel = 0;
    bool m_kernelFailed = false;
    bool m_evalError = false;
    std::string m_answer;
    CCharString m_statusText;
    std::optional<CEvaluationWatch> m_watch;
    CEvaluationWatch::Outcome m_stopOutcome = CEvaluationWatch::OUTCOME_WAIT;
};
