#pragma once

#include "compute/engines/cas_engine.h"
#include "compute/engines/command_stop_latch.h"
#include "compute/engines/evaluation_watch.h"
#include "compute/engines/function_name_table.h"
#include "foundation/resource_catalog.h"

#include <functional>
#include <memory>
#include <string>

class CAppServices;
class CMessageService;
class CSettingsStore;
class CTrafficLog;

// The session's road to one engine: it makes and deletes the engine object (a stop and a later start make a new
// one), and keeps what outlives it: the engine's operation names, its five options and the traffic-log flag. It is
// the engine's road back to the user: command echo, error and warning reports, the traffic log, the watch of an
// evaluation and the request for the engine's restart.
class CEngineConnection {
public:
    // Makes the engine object of an engine id; null when the program has no such engine.
    using EngineFactory = std::function<std::unique_ptr<CCasEngine>(int engineId, CEngineConnection& connection)>;
    // Engine options, as the session numbers them.
    enum : int {
        OPTION_DIGITS = 8,
        OPTION_SERIES_ORDER = 9,
        OPTION_ERROR_REACTION = 10,
        OPTION_COMMAND_ECHO = 11,
        OPTION_LOG_FLAGS = 12
    };
    // Bits of the log flags.
    enum : int { LOG_REPORTS = 0x1, LOG_COMMANDS = 0x2, LOG_ANSWERS = 0x4, LOG_STAMPS = 0x8, LOG_AT_START = 0x10 };
    // Error reactions and command echoes.
    enum : int { REACT_BEEP = 1, REACT_BOX = 3 };
    enum : int { ECHO_STATUS_BAR = 1, ECHO_BOX = 2 };
    // The most of a command that the status bar echoes.
    enum : int { ECHO_LIMIT = 200 };

    // The settings are the user's (the engine's folders and limits; null reads none); the service shows the messages
    // of the connection and its engine. The application shows the echo and the busy phases, polls the user's stop,
    // takes the restart, and its program folder holds the kernel and libraries the settings do not place (null: none
    // of them). The latch, when given, is the session's: a stop that ends an evaluation of a user command latches it.
    CEngineConnection(int engineId, CTrafficLog& log, CSettingsStore* settings, CMessageService* messages,
                      CAppServices* app, EngineFactory factory, CCommandStopLatch* commandStop = nullptr);
    CEngineConnection(const CEngineConnection&) = delete;
    CEngineConnection& operator=(const CEngineConnection&) = delete;
    // Quits and deletes the engine.
    ~CEngineConnection();

    int GetEngineId() const { return m_engineId; }
    // The user's settings the engine reads; null without them.
    CSettingsStore* GetSettings() const { return m_settings; }
    // The service the connection's and the engine's messages go through; null shows them at once.
    CMessageService* GetMessageService() const { return m_messages; }
    // The application the engine reports its status and busy phases to; null without one.
    CAppServices* GetAppServices() const { return m_app; }
    CCasEngine* GetEngine() const { return m_engine.get(); }

    // Makes the engine object and starts it from the file of {815,822} and string 4434, then opens it with the
    // library folder of {815,823}. A failed start keeps the object until StopEngine.
    bool Start();
    // Quits and deletes the engine; the connection stays as it is.
    void StopEngine();
    // Opens the engine and, when it opened, sends it options 9 and 8.
    bool OpenEngine(const CCharString& libraryFolder, const CCharString& programFolder);

    // Options 8 to 12: stored; 8 and 9 are also sent to an engine there is. Any other index: nothing, read as 0.
    void SetOption(int index, int value);
    int GetOption(int index) const;
    bool IsLogOn() const { return m_logOn; }
    void SetLogOn(bool on) { m_logOn = on; }

    // The engine's name of an operation (catalogue 13001 or 13004); false when it has none.
    bool LookUpOperationName(int operation, CCharString& name, int& value) const;
    // Null when the engine's catalogue is missing.
    const CResourceCatalog* GetOperationCatalog() const;

    // Forwarders: the engine's operation, or the answer given when there is no engine.
    bool Evaluate(CByteBuffer& command, bool showResult);
    bool EnsurePackage(int id, const char* name);
    bool LoadProgramLibrary(CComputation& computation, const CCharString& programFolder);
    void LoadLibraryByName(const char* name);
    // A definition of kind 15 is not the engine's: true without asking it.
    bool DeleteOdeProc(const char* name, int kind, int value);
    void DefineFunctionNames(const char* packageIds, const char* name);
    bool IsScalar(CByteBuffer& expression);
    int IsMatrix(const CCharString& name);
    bool LibraryNameById(uint16_t id, CCharString& name);
    void SetBatchMode(bool on);
    // The engine's plot operations (see CCasEngine); without an engine nothing, -1 from the queries of a plot and 0
    // from PlotViewItem.
    void NewPlot(CDocObject* frame, const CPlotDrawRecord& request, CPlotRecord& record, const void* view,
                 const CByteBuffer& items, uint16_t docId);
    void UpdatePlot(CDocObject* frame, const CPlotDrawRecord& request, CPlotRecord& record, const void* view,
                    const CByteBuffer& items, uint16_t docId);
    void DrawPlot(const CPlotDrawRecord& request, CPlotRecord& record, CDocObject* frame, const void* view);
    int PlotPointQuery(CPlotRecord& record, int x, int y, int width, int height, CCharString* out, int flag);
    int PlotViewItem(int handle);
    void DisposePlot(int handle);
    void CollectGarbage();
    int PlotViewRanges(CPlotRecord& record, CCharString& ranges);
    bool PreparePlotData(CPlotRecord& record, int n, CByteBuffer& out, CByteBuffer& text, int count,
                         const CCharString& prefix);

    CFunctionNameTable& GetFunctionNames() { return m_functionNames; }
    const CFunctionNameTable& GetFunctionNames() const { return m_functionNames; }
    // Defines the function name, then has the engine read its file and load its packages.
    bool DefineFunctionName(const CFunctionNameEntry& entry, std::string_view texKey, bool fromDocument,
                            const std::string& documentFolder);
    // The engine reads the file (written quoted, and only from the document's folder or the engine library folder
    // {815,823}; another is refused with a message), then loads the packages in turn; the first failure ends it.
    bool LoadFunctionFiles(const std::string& file, const std::string& packages, const std::string& engineName,
                           const std::string& documentFolder);
    // LoadFunctionFiles for every function name of the document: a newly started engine needs them again.
    void LoadDocumentFunctionFiles(uint16_t docId, const std::string& documentFolder);

    // The engine's reports: as the error reaction says (beep, or a box of message 5080 or 5081), and logged.
    void ReportEngineError(const CCharString& text);
    void ReportEngineWarning(const CCharString& text);
    // Before each evaluation: the command echo and the command's record; after a successful one the answer's.
    void LogCommand(const CByteBuffer& command);
    void LogResult(const CByteBuffer& answer);

    // The watch an engine polls while it waits for an answer: the user's stop and the limit of {797,4436}.
    CEvaluationWatch WatchEvaluation() const;
    // An evaluation ended by the watch, past its time limit or by the user's stop: the user is told which, and the
    // command it belongs to makes no further evaluation.
    void ReportStopped(const CEvaluationWatch& watch, CEvaluationWatch::Outcome outcome);
    // Whether an evaluation of the command in progress was stopped: its engine refuses the command's further ones.
    bool IsCommandStopped() const { return m_commandStop && m_commandStop->IsStopped(); }
    // A failed engine asks for its own restart: posted to the application, which runs it once the failing call has
    // returned. False when it could not be posted.
    bool RequestRestart();

private:
    void Report(const CCharString& text, unsigned messageId);
    // A text setting of the user's; empty without one.
    CCharString SettingText(int section, int key) const;

    int m_engineId;
    CTrafficLog& m_log;
    CSettingsStore* m_settings;
    CMessageService* m_messages;
    CAppServices* m_app;
    EngineFactory m_factory;
    CCommandStopLatch* m_commandStop;
    CCatalogSource m_operationSource;
    std::unique_ptr<CResourceCatalog> m_operationNames;
    int m_digits = 0;
    int m_seriesOrder = 0;
    int m_errorReaction = 0;
    int m_commandEcho = 0;
    int m_logFlags = 0;
    bool m_logOn = false;
    CFunctionNameTable m_functionNames;
    std::unique_ptr<CCasEngine> m_engine;
};
