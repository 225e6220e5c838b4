#pragma once

#include "foundation/byte_buffer.h"
#include "foundation/char_string.h"
#include "foundation/plot_draw_record.h"

#include <cstdint>
#include <memory>
#include <string_view>

class CAppServices;
class CCommandMessage;
class CDocObject;
class CDocumentHost;
class CPathName;
class CPlotRecord;
class CPreamble;
class CResourceCatalog;

// A computation built from a command message: the math handed over in argument 3 (as an expression tree of the
// active engine), or, with argument 0 = 2, the engine's answer text that argument 3 points to (a CByteBuffer). It
// writes the engine command, or the answer in the editor's own form.
class CComputation {
public:
    // Output modes of WriteCommand: the editor's form, the active engine's syntax; the flag converts the engine's
    // answer (argument 3) into the editor's LaTeX.
    enum : unsigned { OUTPUT_EDITOR = 1, OUTPUT_ENGINE = 2, OUTPUT_ANSWER = 0x8000 };

    CComputation() = default;
    CComputation(const CComputation&) = delete;
    CComputation& operator=(const CComputation&) = delete;
    virtual ~CComputation() = default;

    // False when the message did not give a computation; the constructor has then shown message 5106.
    virtual bool IsBuilt() const = 0;
    // Replaces the buffer's content by the text of the output mode. When input is missing the text begins with a
    // status word (below). False when nothing was written. The writer takes OUTPUT_ANSWER out of the caller's word.
    virtual bool WriteCommand(unsigned& mode, CByteBuffer& buffer) = 0;
    // A mode given as a value: there is no caller's word to take the flag out of.
    bool WriteCommand(unsigned&& mode, CByteBuffer& buffer) { return WriteCommand(mode, buffer); }
    // Drops the first output option, so that an answer is written without what would join it to the selection.
    virtual void ClearFirstOutputOption() = 0;
    // The engine packages the last command written in an engine's syntax needs, in increasing order: their count
    // and the one at a 0-based index (0 past the end).
    virtual int GetPackageCount() const { return 0; }
    virtual int GetPackage(unsigned /*index*/) const { return 0; }
    // What the reading found that a plot's translation hands on: the input holds no free variable (flag D), and
    // its plot is to be drawn with care for discontinuities (flag F).
    virtual bool ReaderFlagD() const { return false; }
    virtual bool ReaderFlagF() const { return true; }
};

// Status words a written command or an engine answer begins with when the computation needs more input.
inline constexpr char STATUS_NEED_VARIABLES[] = "needvars";
inline constexpr char STATUS_NEED_SUBSTITUTION[] = "needsubstatus";
inline constexpr char STATUS_NEED_AREA[] = "needarea";
inline constexpr char STATUS_NEED_INTERVAL[] = "needint";
inline constexpr char STATUS_NEED_CONSTRAINED_VARIABLES[] = "needconstrainedvars";

// A definition that the command writer of a define operation leaves for the session to store.
struct CCasDefinition {
    CCharString name;
    int kind = 0;
    CCharString value;
    CCharString extra;
};

// The computation session: the active engine, its evaluation, the definitions of the open documents (keyed by each
// document's host) and the computation options. The computation engines implement it; the application owns the
// program's session, and a document's host hands it to the document's content.
class CCasSession {
public:
    enum : int { ENGINE_NONE = 0, ENGINE_MAPLE = 1, ENGINE_MUPAD = 4 };
    // Kinds of definitions after whose storing the engine is asked which of the document's names hold matrices.
    enum : int { DEFINITION_FUNCTION = 2, DEFINITION_SOLUTION = 18 };
    // User options (0-7) of Get/SetUserSetting and engine options (8-12) of SetEngineOption.
    enum : int {
        OPTION_RESTORE_DEFINITIONS = 0,
        OPTION_SAVE_DEFINITIONS = 1,
        OPTION_DISPLAY_DIGITS = 2,
        OPTION_SCIENTIFIC_THRESHOLD = 3,
        OPTION_ARGUMENT_LISTS = 4,
        OPTION_IMAGINARY_J = 5,
        OPTION_LOG_BASE_10 = 6,
        OPTION_BESSEL_LETTERS = 7,
        OPTION_ENGINE_DIGITS = 8,
        OPTION_SERIES_ORDER = 9,
        OPTION_ERROR_REACTION = 10,
        OPTION_COMMAND_ECHO = 11,
        OPTION_LOG_FLAGS = 12,
    };

    CCasSession() = default;
    CCasSession(const CCasSession&) = delete;
    CCasSession& operator=(const CCasSession&) = delete;
    virtual ~CCasSession() = default;

    // ENGINE_MAPLE, ENGINE_MUPAD, or ENGINE_NONE when no engine is active.
    virtual int GetActiveEngine() const = 0;
    bool IsEngineRunning() const { return GetActiveEngine() != ENGINE_NONE; }
    // Starts the engine of the id and makes it the active one; false when it does not start. No engine can be
    // started until the engines are there.
    virtual bool SelectEngine(int /*engine*/) { return false; }
    // Stops the engine of the id; nothing for ENGINE_NONE.
    virtual void StopEngine(int /*engine*/) {}
    // A user command's evaluations run between BeginCommand and the matching EndCommand (commands nest; see
    // CCasCommandScope). Once the user's stop or the time limit has ended one of them, the command's further
    // evaluations fail without reaching the engine, until the outermost command ends.
    virtual void BeginCommand() {}
    virtual void EndCommand() {}
    // Whether the user's stop or the time limit ended an evaluation of the command in progress.
    virtual bool IsCommandStopped() const { return false; }

    // A computation of the message on the active engine (IsBuilt tells whether it could be built); null when no
    // computation can be made.
    virtual std::unique_ptr<CComputation> NewComputation(const CCommandMessage& message) = 0;
    // Makes the active engine's library for the computation ready.
    virtual bool EnsureEngineLibrary(CComputation& computation) = 0;
    // Evaluates the command text of the buffer in the active engine, its answer shown (mode 1) or quiet (mode 0);
    // the answer replaces the buffer's content. False when the evaluation failed.
    virtual bool Evaluate(CByteBuffer& buffer, int mode) = 0;
    // Whether the active engine takes the expression for a scalar; false without one.
    virtual bool IsScalar(CByteBuffer& /*expression*/) { return false; }
    // Reads a named library of the active engine into it; nothing without one.
    virtual void LoadEngineLibraryByName(const char* /*name*/) {}
    // The traffic log of the active engine's connection; off, and not to be turned on, without one.
    virtual bool IsTrafficLogOn() const { return false; }
    virtual void SetTrafficLogOn(bool /*on*/) {}
    // Empties the traffic log; false when it could not be emptied.
    virtual bool ClearTrafficLog() { return false; }

    // Definitions. The pending one is what a define command's writer left; false when there is none.
    virtual bool GetPendingDefinition(CCasDefinition& definition) const = 0;
    virtual void ClearPendingDefinition() = 0;
    virtual void StoreDefinition(const CCasDefinition& definition, CDocumentHost* document) = 0;
    virtual void ClearDefinitions(CDocumentHost* document) = 0;
    // The document closes: its definitions and everything the session kept for it go.
    virtual void CloseDocument(CDocumentHost* document) { ClearDefinitions(document); }
    // Gives the document's definitions to the engine again.
    virtual void ReapplyDefinitions(CDocumentHost* document) = 0;
    // After a definition that may have made matrices: the engine is asked which of the document's names hold one.
    virtual void RefreshDefinitionKinds(CDocumentHost* /*document*/) {}
    // From the document's properties into the session; false when nothing was loaded.
    virtual bool LoadDefinitions(CDocumentHost* target, const CPreamble& properties) = 0;
    // Into the document's properties; whether they were saved.
    virtual bool SaveDefinitions(CPreamble& properties, CDocumentHost* document) = 0;
    // The column count that the reshape command chose.
    virtual void SetReshapeColumns(int columns) = 0;
    virtual int GetReshapeColumns() const = 0;

    // Options: a user option (0-7) program-wide; its value for the target's document (else the program-wide one);
    // an engine option (8-12) handed to the active engine's connection, nothing without one.
    virtual void SetUserSetting(int option, int value) = 0;
    virtual int GetUserSetting(int option, CDocumentHost* target) = 0;
    virtual void SetEngineOption(int option, int value) = 0;

    // Document services: restore the definitions after a load (may ask message 5109), store them before a save
    // (may ask message 5110), and whether they changed.
    virtual bool RestoreDocumentDefinitions(CDocumentHost* document, const CPathName& path, CPreamble& properties) = 0;
    virtual bool StoreDocumentDefinitions(CDocumentHost* document, CPreamble& properties) = 0;
    virtual bool DefinitionsChanged(CDocumentHost* document) = 0;

    // What the expression trees ask while they are read and written.
    // The number by which the document's names reach the engine ("q" + number + name).
    virtual int GetDocumentId(CDocumentHost* document) = 0;
    // The active engine connection's operation-name catalogue when `active` and a connection is active, else the
    // session's default catalogue; null when that one is not loaded.
    virtual const CResourceCatalog* GetOperationNameTable(bool active) const = 0;
    // The application services whose catalogue of units names the units; null while there is no application.
    virtual CAppServices* GetAppServices() const { return nullptr; }
    // The kind of the definition stored under the name (`length` bytes) for the document, 0 when there is none.
    virtual int FindDefinition(const char* name, int length, int documentId) = 0;
    // The engine-side name of a function of the active connection's function-name table, under its qualified
    // editor-side key ("q" + the document id + the name's markup), appended to `out`; false when there is none.
    virtual bool TranslateFunctionName(const char* qualifiedKey, CByteBuffer& out) const = 0;
    // The way back: the editor-side key of the engine function of that name for the document, appended to `out`
    // without its leading backslash and closing brace ("func{f" for \func{f}, "g" for g); false when there is none.
    virtual bool LookUpFunctionName(std::string_view engineName, CByteBuffer& out, uint16_t docId) const = 0;
    // The definition being made: its name (null when none), validity and kind.
    virtual const char* GetLastDefinitionName() const = 0;
    virtual void SetLastDefinitionName(const char* name) = 0;
    virtual void SetLastDefinitionValid(bool valid) = 0;
    virtual int GetLastDefinitionKind() const = 0;
    virtual void SetLastDefinitionKind(int kind) = 0;
    // The kind of the definition being written, which the define command's writer leaves with its definition.
    virtual int GetPendingDefinitionKind() const = 0;
    virtual void SetPendingDefinitionKind(int kind) = 0;
    // How the last vector sent to the engine was shaped: 0 one column, 1 one row, 2 round list, 3 square list.
    virtual int GetVectorShape() const = 0;
    virtual void SetVectorShape(int shape) = 0;
    // Numeric solutions of differential equations: each solve raises the counter, the engine keeps the solution
    // under its number, and each unknown is stored as a procedure definition holding that number and the character
    // code of the independent variable, which a plot of the unknown reads back (0 for a name without one).
    virtual int GetSolutionCounter() const = 0;
    virtual void SetSolutionCounter(int counter) = 0;
    virtual int GetIndependentVariableCode() const = 0;
    virtual void SetIndependentVariableCode(int code) = 0;
    virtual void StoreSolutionDefinition(std::string_view engineName, std::string_view editorText, int documentId) = 0;
    virtual int GetDefinitionCounter(std::string_view engineName) const = 0;
    virtual int GetDefinitionVariable(std::string_view engineName) const = 0;

    // Makes the plot of a new record on the active engine, drawn nowhere yet; false when the engine refused it (and
    // said why). True without an engine, or from one that could not answer: the plot is made when the frame is drawn.
    virtual bool MakeNewPlot(CPlotRecord& /*record*/, CDocumentHost* /*document*/) { return true; }
    // The active engine's plots of plot records. A new plot of the frame's record (its items translated first when
    // it must be computed again), the same for printing, and a plot made before drawn into the request's painters;
    // nothing without an engine. `view` is the layout key of the view that draws the frame.
    virtual void NewPlot(CDocObject* /*frame*/, const CPlotDrawRecord& /*request*/, CPlotRecord& /*record*/,
                         const void* /*view*/) {}
    virtual void UpdatePlot(CDocObject* /*frame*/, const CPlotDrawRecord& /*request*/, CPlotRecord& /*record*/,
                            const void* /*view*/) {}
    virtual void DrawPlot(const CPlotDrawRecord& /*request*/, CPlotRecord& /*record*/, CDocObject* /*frame*/,
                          const void* /*view*/) {}
    // The engine disposes of the plot that the record holds; nothing without an engine.
    virtual void ReleasePlot(CPlotRecord& /*record*/) {}
    // The engine's answer for a point of the record's plot inside a plot area of the size, its text into `out`; -1
    // without an engine.
    virtual int PlotPointQuery(CPlotRecord& /*record*/, int /*x*/, int /*y*/, int /*width*/, int /*height*/,
                               CCharString* /*out*/, int /*flag*/) {
        return -1;
    }
    // The engine's view item of the plot of the handle; 0 without an engine.
    virtual int PlotViewItem(int16_t /*handle*/) { return 0; }
    // The visible ranges of the record's plot, "low,high" for x, y and z in turn (at most 255 characters); -1 without
    // an engine or when the record holds no plot.
    virtual int PlotViewRanges(CPlotRecord& /*record*/, CCharString& /*ranges*/) { return -1; }
};

// The span of one user command's evaluations in the session; nothing without a session.
class CCasCommandScope {
public:
    explicit CCasCommandScope(CCasSession* session) : m_session(session) {
        if (m_session)
            m_session->BeginCommand();
    }
    ~CCasCommandScope() {
        if (m_session)
            m_session->EndCommand();
    }
    CCasCommandScope(const CCasCommandScope&) = delete;
    CCasCommandScope& operator=(const CCasCommandScope&) = delete;

private:
    CCasSession* m_session;
};

// The application services of the session; null without a session.
inline CAppServices* AppServicesOf(const CCasSession* session) {
    return session ? session->GetAppServices() : nullptr;
}
