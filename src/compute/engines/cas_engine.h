#pragma once

#include "foundation/byte_buffer.h"
#include "foundation/char_string.h"
#include "foundation/plot_draw_record.h"

#include <array>
#include <cstdint>
#include <string>

class CComputation;
class CDocObject;
class CEngineConnection;
class CPlotRecord;

// A computer-algebra engine as its connection drives it: started and opened, asked to evaluate, told its options,
// quit. Every operation is synchronous for its caller; an engine that computes elsewhere polls the connection's
// evaluation watch while it waits, so that the user's stop and the time limit end a computation. The plot
// operations join with the plot record.
class CCasEngine {
public:
    // Package ids of EnsurePackage: 0 (none needed) to PACKAGE_COUNT - 1.
    enum : int { PACKAGE_COUNT = 35 };
    // Answers of IsMatrix.
    enum : int { MATRIX_NONE = 0, MATRIX_FULL = 2, MATRIX_VECTOR = 18 };
    // Entries of the engine's operation-name catalogue that name its own commands: unassigning a name, the
    // computation digits and the series order.
    enum : int { ENTRY_UNASSIGN = 11017, ENTRY_DIGITS = 11027, ENTRY_SERIES_ORDER = 11028 };

    explicit CCasEngine(CEngineConnection& connection) : m_connection(connection) {}
    CCasEngine(const CCasEngine&) = delete;
    CCasEngine& operator=(const CCasEngine&) = delete;
    virtual ~CCasEngine() = default;

    // Loads the engine from its file (empty for an engine without one); false leaves only the object to delete.
    virtual bool Start(const CCharString& enginePath) = 0;
    // Makes the engine accept commands, with its own library folder (may be empty) and the program folder.
    virtual bool OpenKernel(const CCharString& libraryFolder, const CCharString& programFolder) = 0;
    // Releases what the engine holds outside; the connection deletes it next.
    virtual void Quit() = 0;

    // Evaluates the command of the buffer: the busy phase again after a plot command, then EvaluateRaw.
    bool Evaluate(CByteBuffer& command, bool showResult);
    // The contract of every evaluation: nothing when the engine cannot evaluate or an evaluation of the command in
    // progress was stopped; the busy phase unless in batch or plot mode; the command ended by ';' (answer shown) or
    // ':' (quiet) and a NUL, logged; the answer in its place, logged. True when the command ran without error.
    bool EvaluateRaw(CByteBuffer& command, bool showResult);

    // The name of the package of the id; false when the engine has none.
    virtual bool LibraryNameById(uint16_t id, CCharString& name) = 0;
    // Loads the package an operation needs, at most once per id; id 0 needs none.
    virtual bool EnsurePackage(int id, const char* name) = 0;
    // Reads the program's own engine-side library into the engine once, then the computation's packages. False when
    // the library is not in the engine (missing, refused or stopped: the engine has told why): its functions would
    // come back as unevaluated calls.
    virtual bool LoadProgramLibrary(CComputation& computation, const CCharString& programFolder) = 0;
    // Engine option 9 (series order) and option 8 (computation digits).
    virtual void OptionA(int seriesOrder) = 0;
    virtual void OptionB(int digits) = 0;
    virtual void LoadLibraryByName(const char* name) = 0;
    // Shows the engine's last status line: in a box when `boxed`, else in the status bar.
    virtual void ReportError(bool boxed) = 0;
    // Unassigns a definition's name in the engine.
    virtual bool DeleteOdeProc(const char* name, int kind, int value) = 0;
    // A function-name definition's packages (comma-separated ids) for the engine function name.
    virtual void DefineFunctionNames(const char* packageIds, const char* name) = 0;
    virtual bool IsScalar(CByteBuffer& expression) = 0;
    // MATRIX_FULL when the name holds a matrix, MATRIX_VECTOR a matrix of one row or one column, MATRIX_NONE
    // otherwise or on failure.
    virtual int IsMatrix(const CCharString& name) = 0;
    // A file the connection checked (one a function-name definition names) that the next read command may load; an
    // engine that guards its reads lets this one through.
    virtual void PermitFileRead(const std::string& /*path*/) {}

    // Plots. The frame's plot record is written as the engine's plot command from the items' engine texts (each
    // NUL-terminated; a tube's radius text after its expression) and the document number that prefixes their names.
    // The request and the view are handed through to the drawing. An engine without plots makes none.
    virtual void NewPlot(CDocObject* /*frame*/, const CPlotDrawRecord& /*request*/, CPlotRecord& /*record*/,
                         const void* /*view*/, const CByteBuffer& /*items*/, uint16_t /*docId*/) {}
    // The same when the record asks for it, then the drawing for printing.
    virtual void UpdatePlot(CDocObject* /*frame*/, const CPlotDrawRecord& /*request*/, CPlotRecord& /*record*/,
                            const void* /*view*/, const CByteBuffer& /*items*/, uint16_t /*docId*/) {}
    // Draws a plot made before into the request's painters.
    virtual void DrawPlot(const CPlotDrawRecord& /*request*/, CPlotRecord& /*record*/, CDocObject* /*frame*/,
                          const void* /*view*/) {}
    // The plot's coordinates of a point of the plot area of the size: -1 without a plot, 0 with an empty text when
    // the point lies outside.
    virtual int PlotPointQuery(CPlotRecord& /*record*/, int /*x*/, int /*y*/, int /*width*/, int /*height*/,
                               CCharString* /*out*/, int /*flag*/) {
        return -1;
    }
    // The viewer item of the plot of the handle; 0 for none.
    virtual int PlotViewItem(int /*handle*/) { return 0; }
    // The engine's own drawing of a plot of its table: its area, its window and its drawing at once.
    virtual void PreparePlotDC(int /*index*/, CDocObject* /*frame*/, const void* /*view*/) {}
    virtual void SetPlotRect(int /*index*/, int /*left*/, int /*top*/, int /*right*/, int /*bottom*/) {}
    virtual void SetPlotWindow(int /*index*/, const void* /*view*/) {}
    // The plot the last evaluation made, taken out of its hands; -1 when it made none.
    virtual int TakeNewPlotIndex() { return -1; }
    virtual void DisposePlot(int /*handle*/) {}
    // Frees what disposed plots left.
    virtual void CollectGarbage() {}
    // Draws the plot of the index on the output canvas, its text measured on the attribute canvas.
    virtual void RenderPlotToDC(int /*index*/, CPlotCanvas* /*target*/, CPlotCanvas* /*attribute*/) {}
    // The visible ranges of the record's plot ("low,high" per axis); -1 when there are none.
    virtual int PlotViewRanges(CPlotRecord& /*record*/, CCharString& /*ranges*/) { return -1; }
    // Asks the engine for the free variables of item n's engine text and settles the item's variables (`count` of
    // them, 1-3) and style through ProcessPlotData; `prefix` is "q" and the document number. False when they are
    // not settled; `out` holds the engine's answer.
    virtual bool PreparePlotData(CPlotRecord& /*record*/, int /*n*/, CByteBuffer& /*out*/, CByteBuffer& /*text*/,
                                 int /*count*/, const CCharString& /*prefix*/) {
        return false;
    }
    // Settles item n's variables, the record's default names and the item's style from the engine's set of free
    // names ("{x, y}"); false, nothing changed, when the answer holds no set or more names than `count`.
    virtual bool ProcessPlotData(CPlotRecord& record, int n, const CByteBuffer& answer, int count,
                                 const CCharString& prefix, CByteBuffer* expression);

    // The engine turned down the record's plot (its command failed, or its answer settles nothing): the warning of
    // the message id, when one is given, tells the user why. When the engine answered (it still runs and the user did
    // not stop the command) the plot counts as refused; an engine that could not answer leaves it undecided.
    void RefusePlot(CPlotRecord& record, int message);

    void SetBatchMode(bool on) { m_batchMode = on; }
    bool IsBatchMode() const { return m_batchMode; }
    // An engine's plot command sets it before its plot evaluation, which then leaves the busy phase alone.
    void SetPlotMode(bool on) { m_plotMode = on; }
    bool IsPlotMode() const { return m_plotMode; }
    CEngineConnection& GetConnection() const { return m_connection; }

protected:
    // False once the engine can no longer evaluate (its process failed and awaits its restart).
    virtual bool CanEvaluate() const = 0;
    // Runs the terminated command (its NUL counted) and puts the answer text in its place, errors and warnings
    // reported through the connection; true when it ran without error.
    virtual bool RunCommand(CByteBuffer& command) = 0;

    bool m_libraryLoaded = false;
    std::array<bool, PACKAGE_COUNT> m_packageLoaded{};

private:
    CEngineConnection& m_connection;
    bool m_batchMode = false;
    bool m_plotMode = false;
};
