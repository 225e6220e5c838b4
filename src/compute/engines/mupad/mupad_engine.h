#pragma once

#include "compute/engines/bridge/engine_bridge_client.h"
#include "compute/engines/cas_engine.h"
#include "compute/engines/evaluation_watch.h"
#include "compute/engines/mupad/mupad_event_sink.h"
#include "compute/engines/mupad/mupad_plot_view.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

// The MuPAD engine: a server found by class id in the engine bridge's registry, one session on it, every command a
// "_lan" text record, the answer gathered by the event sink while the engine waits on the calling thread, handling the
// server's events but no user input, until the call is done, the user stops it or its time runs out.
class CMupadEngine : public CCasEngine {
public:
    // The engine server's and the plot viewer's class ids, each tried in order.
    static constexpr std::array<const char*, 2> kEngineClassIds = {"{3C8F2D61-7A4E-4B19-8E52-0F6A1D9C7B34}",
                                                                   "{3C8F2D62-7A4E-4B19-8E52-0F6A1D9C7B34}"};
    static constexpr std::array<const char*, 2> kViewerClassIds = {"{9B4E7A13-2C5D-4F80-A6E1-7D3B0C8F5A21}",
                                                                   "{9B4E7A14-2C5D-4F80-A6E1-7D3B0C8F5A21}"};
    // How long a stopped call may take to end after its interrupt, before it is abandoned.
    static constexpr int kStopGraceMs = 3000;
    // The longest single sleep of the wait, so that the stop and the time limit are polled.
    static constexpr int kPollMs = 50;

    explicit CMupadEngine(CEngineConnection& connection);
    ~CMupadEngine() override;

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

    // Plots: the server's plot file shown by the plot view.
    void NewPlot(CDocObject* frame, const CPlotDrawRecord& request, CPlotRecord& record, const void* view,
                 const CByteBuffer& items, uint16_t docId) override;
    void UpdatePlot(CDocObject* frame, const CPlotDrawRecord& request, CPlotRecord& record, const void* view,
                    const CByteBuffer& items, uint16_t docId) override;
    // With a picture wanted: the viewer's picture, into the request's picture place when it has one, else played
    // onto its canvas at its origin.
    void DrawPlot(const CPlotDrawRecord& request, CPlotRecord& record, CDocObject* frame, const void* view) override;
    int PlotPointQuery(CPlotRecord& record, int x, int y, int width, int height, CCharString* out,
                       int flag) override;
    // The handle when its plot has a viewer item in the view's cache; 0 otherwise.
    int PlotViewItem(int handle) override;
    void DisposePlot(int handle) override;
    int PlotViewRanges(CPlotRecord& record, CCharString& ranges) override;
    bool PreparePlotData(CPlotRecord& record, int n, CByteBuffer& out, CByteBuffer& text, int count,
                         const CCharString& prefix) override;
    // Settles item n's style and variables and the record's default names from the library's description of the
    // item (["kind", [item names], [default names] (, text)]); false, nothing changed, when it does not read.
    bool ProcessPlotData(CPlotRecord& record, int n, const CByteBuffer& answer, int count, const CCharString& prefix,
                         CByteBuffer* expression) override;
    // The MuPAD plot command of the record; false when it cannot be written.
    bool BuildPlotCommand(const CPlotRecord& record, const CByteBuffer& items, uint16_t docId, CByteBuffer& command);
    CMupadPlotView* GetPlotView() const { return m_plotView.get(); }
    // Whether item n is a list of points: by the plot type, or, for the types that can be either, by the item's engine
    // text beginning with '['.
    static bool IsListPlotItem(const CPlotRecord& record, int n, const CByteBuffer* expression);

    // The program's library, then the plot library's set-up.
    bool LoadProgramLibraryFrom(const CCharString& programFolder);
    CMupadEventSink* GetSink() const { return m_sink.get(); }
    CEngineBridgeClient* GetClient() const { return m_client.get(); }

protected:
    bool CanEvaluate() const override { return m_client != nullptr; }
    bool RunCommand(CByteBuffer& command) override;

private:
    enum class WaitEnd { DONE, ERROR_SEEN, STOPPED, ABANDONED };

    // Waits until the sink is done (or, when `untilError`, has an error too); a stop or the time limit interrupts the
    // server, and a call that does not end after its interrupt, or whose interrupt fails, is abandoned. The watch and
    // why it stopped are kept for the report.
    WaitEnd Wait(bool untilError);
    // A stopped or abandoned call's report: past the time limit the limit's message, else the stop's.
    void ReportStop(WaitEnd end);
    bool OperationText(int entry, std::string& text) const;
    // The operation's printf format with one argument, evaluated; false when the table lacks the operation.
    bool SendOperation(int entry, const std::string& argument, bool raw);
    std::optional<std::string> Ask(const std::string& text);

    std::optional<CEvaluationWatch> m_watch;
    CEvaluationWatch::Outcome m_stopOutcome = CEvaluationWatch::OUTCOME_WAIT;
    // Destroyed in reverse: the client before the sink it reports to, then the view.
    std::unique_ptr<CMupadPlotView> m_plotView;
    std::unique_ptr<CMupadEventSink> m_sink;
    std::unique_ptr<CEngineBridgeClient> m_client;
};
