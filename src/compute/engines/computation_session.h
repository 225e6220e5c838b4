#pragma once

#include "compute/engines/command_stop_latch.h"
#include "compute/engines/definition_record.h"
#include "compute/engines/doc_def_counters.h"
#include "compute/engines/engine_connection.h"
#include "compute/engines/named_record_table.h"
#include "compute/engines/traffic_log.h"
#include "foundation/cas_session.h"

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class CAppServices;
class CMessageService;
class CObjectList;
class CSettingsStore;

// The computation session of the program: one connection per engine id for the whole run (created by the first
// start that succeeds, kept across stops so that its options survive), the active engine among them, the user's
// computation options and a document's overrides of them, and the traffic log that the connections share.
// The definitions of the open documents live here and in the engine under "q" + document id + name, so that two
// documents never see each other's names; they are saved into the document's properties 19 to 22 and replayed
// into a newly started engine. Computations are made by the computation factory (the program's makes
// CEngineComputation); plots join with the plot record.
class CComputationSession : public CCasSession {
public:
    // Makes the computation of a command message; null when none can be made.
    using ComputationFactory =
        std::function<std::unique_ptr<CComputation>(const CCommandMessage& message, CComputationSession& session)>;
    // Document properties of the definitions: 19 the ordinary ones, 20 to 22 the function names of engines 1, 2, 4.
    enum : int { PROPERTY_DEFINITIONS = 19 };

    // Options 0-7 are read from the user's settings (null reads none). The connections are given the settings, the
    // service that shows the messages of the session's work and the application services, whose program folder holds
    // the engines (null for none); the factory makes their engine objects.
    CComputationSession(CSettingsStore* settings, CMessageService* messages, CAppServices* app, CTrafficLog log,
                        CEngineConnection::EngineFactory factory, ComputationFactory computations = nullptr);
    // Every connection stops its engine.
    ~CComputationSession() override;

    int GetActiveEngine() const override { return m_activeEngine; }
    // Starts the engine of the id in its connection (made and given the engine options from the settings when the
    // id has none), inside the modal phase. A failed start leaves no engine active, and a connection made for it is
    // dropped. 0 stops the active engine.
    bool SelectEngine(int engine) override;
    // Procedures go from the table and the engine first.
    void StopEngine(int engine) override;
    void BeginCommand() override { m_commandStop.Begin(); }
    void EndCommand() override { m_commandStop.End(); }
    bool IsCommandStopped() const override { return m_commandStop.IsStopped(); }
    // The connection of the id; null when the engine never started.
    CEngineConnection* FindConnection(int engine) const;
    // The engine options of a new connection from the settings of its engine, and its traffic-log flag.
    void ApplyEngineOptions(CEngineConnection& connection, int engine) const;
    void ReadUserSettings();

    std::unique_ptr<CComputation> NewComputation(const CCommandMessage& message) override;
    bool EnsureEngineLibrary(CComputation& computation) override;
    bool Evaluate(CByteBuffer& buffer, int mode) override;
    bool IsScalar(CByteBuffer& expression) override;
    void LoadEngineLibraryByName(const char* name) override;
    bool IsTrafficLogOn() const override;
    void SetTrafficLogOn(bool on) override;
    bool ClearTrafficLog() override;

    // The last-definition scratch as the define command left it.
    bool GetPendingDefinition(CCasDefinition& definition) const override;
    void ClearPendingDefinition() override { ForgetLastDefinition(); }
    // Stores the pending definition for the document, with the definition style, which then starts again at 0.
    void StoreDefinition(const CCasDefinition& definition, CDocumentHost* document) override;
    // The clear-definitions command: the document's definitions and function names leave the session and engines.
    void ClearDefinitions(CDocumentHost* document) override;
    // The document closes: as ClearDefinitions, and its counters go.
    void CloseDocument(CDocumentHost* document) override;
    // A newly selected engine gets the document's definitions (the user may be asked when they were never loaded).
    void ReapplyDefinitions(CDocumentHost* document) override;
    void RefreshDefinitionKinds(CDocumentHost* document) override;
    // The restore-definitions command: the document's definitions again from its properties.
    bool LoadDefinitions(CDocumentHost* target, const CPreamble& properties) override;
    // The save-definitions command: true when any entry was written.
    bool SaveDefinitions(CPreamble& properties, CDocumentHost* document) override;
    void SetReshapeColumns(int columns) override { m_reshapeColumns = columns; }
    int GetReshapeColumns() const override { return m_reshapeColumns; }

    // 0-7: the cached user value (the caller writes the setting); 8-12: the active connection's option.
    void SetUserSetting(int option, int value) override;
    // 0-7: the document's own value where its property 41 or 42 says so, else the user value; 8-12: the active
    // connection's option, 0 without one.
    int GetUserSetting(int option, CDocumentHost* target) override;
    void SetEngineOption(int option, int value) override;

    // The document opened: its definitions are offered to the active engine as option 0 says (0 never, 1 ask
    // message 5109, 2 always). Nothing without an active engine. True when anything was read.
    bool RestoreDocumentDefinitions(CDocumentHost* document, const CPathName& path, CPreamble& properties) override;
    // The document is saved: its definitions go into its properties as option 1 says (0 never, 1 when they changed
    // and the user answers Yes to message 5110, 2 always). True when they were written.
    bool StoreDocumentDefinitions(CDocumentHost* document, CPreamble& properties) override;
    bool DefinitionsChanged(CDocumentHost* document) override;

    // Plots (plot_translation.cpp). The items' engine texts go to the active engine's new plot or update; a record
    // that cannot be plotted (state 4321) sends nothing, and one that need not be computed again sends no items.
    bool MakeNewPlot(CPlotRecord& record, CDocumentHost* document) override;
    void NewPlot(CDocObject* frame, const CPlotDrawRecord& request, CPlotRecord& record, const void* view) override;
    void UpdatePlot(CDocObject* frame, const CPlotDrawRecord& request, CPlotRecord& record, const void* view) override;
    void DrawPlot(const CPlotDrawRecord& request, CPlotRecord& record, CDocObject* frame, const void* view) override;
    void ReleasePlot(CPlotRecord& record) override;
    int PlotPointQuery(CPlotRecord& record, int x, int y, int width, int height, CCharString* out, int flag) override;
    int PlotViewItem(int16_t handle) override;
    int PlotViewRanges(CPlotRecord& record, CCharString& ranges) override;
    // Every item's expression (and a tube's radius) in the engine's syntax into `out`, each text NUL-terminated,
    // with the item's variables and style settled by the engine and their display names from its answer; 0, or -1
    // when an item's variables could not be settled.
    int TranslatePlotItems(CPlotRecord& record, CByteBuffer& out, CDocumentHost* document);

    // The definitions table.
    void StoreDefinition(std::string_view name, int kind, std::string_view text, int style, int procValue, int auxValue,
                         uint16_t docId, bool fromDocument);
    int GetDefinitionProcValue(std::string_view name) const;
    int GetDefinitionAuxValue(std::string_view name) const;
    // A removed definition other than a procedure counts down its document; false when absent.
    bool RemoveDefinition(std::string_view name);
    const CDefinitionRecord* GetDefinition(std::string_view name) const { return m_definitions.Find(name); }
    // The document's count of definitions (procedures excepted); -1 while its definitions were never offered.
    int GetDefinitionCount(uint16_t docId) const { return m_counters.GetCount(docId); }
    void RemoveDocumentDefinitions(uint16_t docId);
    void ForgetProcedureDefinitions();
    int SaveDefinitions(CPreamble& properties, uint16_t docId);
    int SaveAllDefinitions(CPreamble& properties, uint16_t docId);
    // The show-definitions text of the document: one paragraph per definition (a function's with a note) and per
    // function name of the active engine, in the order they were made; the number of paragraphs.
    int ListDefinitions(CByteBuffer& out, uint16_t docId);
    // The undefine operation of the expression writers for a symbol (3), function application (11) or scripted
    // symbol (18) name node; true when the engine was told.
    bool Undefine(int nodeKind, std::string_view qualifiedName, std::string_view plainName, std::string_view nameText,
                  uint16_t docId, int kind);

    // The last-definition scratch.
    const char* GetLastDefinitionText() const;
    void SetLastDefinitionText(std::string_view text);
    bool IsLastDefinitionValid() const { return m_lastDefinitionValid; }
    void SetDefinitionStyle(int style) { m_definitionStyle = style; }
    int GetDefinitionStyle() const { return m_definitionStyle; }
    void ForgetLastDefinition();

    // Function names. A definition from the function-name panels or a document: its names, packages and file are
    // checked first (a refused one is named in one message); false when it was not defined.
    bool DefineFunctionName(std::string_view texText, std::string_view engineText, std::string_view packages,
                            std::string_view file, uint16_t docId, bool fromDocument,
                            const std::string& documentFolder);
    // A stored entry of the document in the folder, for the engine of the id; nothing unless that engine is the
    // active one.
    void DefineFunctionNameFromText(std::string_view text, CDocumentHost* document, int engineId,
                                    const std::string& documentFolder);
    // A definition made in the function-name panel for the document, checked as the document's stored ones are.
    bool DefineFunctionNameFor(CDocumentHost* document, std::string_view texText, std::string_view engineText,
                               std::string_view packages, std::string_view file);
    // Whether a definition of the document may tell the engine to read the file: the check a stored definition
    // passes when the document opens again.
    bool MayReadFunctionFile(CDocumentHost* document, std::string_view file) const;
    bool LookUpFunctionName(std::string_view engineName, CByteBuffer& out, uint16_t docId) const override;
    bool LookUpFunctionEngineName(std::string_view qualifiedTexKey, CByteBuffer& out) const;

    // The user's settings the session reads; null without them.
    CSettingsStore* GetSettings() const { return m_settings; }
    // The service the messages of the session's work go through; null shows them at once.
    CMessageService* GetMessageService() const { return m_messages; }
    int GetDocumentId(CDocumentHost* document) override;
    CAppServices* GetAppServices() const override { return m_app; }
    const CResourceCatalog* GetOperationNameTable(bool active) const override;
    int FindDefinition(const char* name, int length, int documentId) override;
    bool TranslateFunctionName(const char* qualifiedKey, CByteBuffer& out) const override {
        return LookUpFunctionEngineName(qualifiedKey, out);
    }
    const char* GetLastDefinitionName() const override;
    void SetLastDefinitionName(const char* name) override;
    void SetLastDefinitionValid(bool valid) override { m_lastDefinitionValid = valid; }
    int GetLastDefinitionKind() const override { return m_lastDefinitionKind; }
    void SetLastDefinitionKind(int kind) override { m_lastDefinitionKind = kind; }
    int GetPendingDefinitionKind() const override { return m_pendingDefinitionKind; }
    void SetPendingDefinitionKind(int kind) override { m_pendingDefinitionKind = kind; }
    int GetVectorShape() const override { return m_vectorShape; }
    void SetVectorShape(int shape) override { m_vectorShape = shape; }
    int GetSolutionCounter() const override { return m_solutionCounter; }
    void SetSolutionCounter(int counter) override { m_solutionCounter = counter; }
    int GetIndependentVariableCode() const override { return m_independentVariableCode; }
    void SetIndependentVariableCode(int code) override { m_independentVariableCode = code; }
    void StoreSolutionDefinition(std::string_view engineName, std::string_view editorText, int documentId) override;
    int GetDefinitionCounter(std::string_view engineName) const override { return GetDefinitionProcValue(engineName); }
    int GetDefinitionVariable(std::string_view engineName) const override { return GetDefinitionAuxValue(engineName); }
    // The vector basis of the vector operations, a bracketed list of names as the engine writes it.
    const std::string& GetVectorBasis() const { return m_vectorBasis; }
    void SetVectorBasis(std::string basis) { m_vectorBasis = std::move(basis); }
    // The vector basis panel's pane as last sent (its records), which it opens with again; without one, the basis
    // names as one paragraph of math ("[x,y,z]" as $x,y,z$).
    void SetBasisPanelText(std::string text) { m_basisPanelText = std::move(text); }
    void WriteBasisPanelText(CByteBuffer& out) const;

private:
    // The user options 0-7.
    enum : int { USER_OPTION_COUNT = 8 };

    static uint16_t DocumentIdOf(CDocumentHost* document);
    // An int setting of the user's; 0 without one.
    int ReadSetting(int section, int key) const;
    // The engine library folder of the settings; empty without one.
    std::string LibraryFolder() const;
    // The folder of the document's file; empty for a document never saved.
    static std::string DocumentFolderOf(const CPathName& path);
    // Plot translation: one item's math in the engine's syntax with what its reading found (an empty math writes
    // only a NUL); the engine's free names settled into the item; a name's display form.
    struct PlotExpressionFindings {
        bool hasVariables = true;
        bool discontinuities = false;
    };
    void TranslatePlotExpression(const CObjectList* math, CByteBuffer& out, PlotExpressionFindings& findings,
                                 int operation, CDocumentHost* document);
    int PrepareItemVariables(CPlotRecord& record, int n, CByteBuffer& text, int count, uint16_t docId,
                             CDocumentHost* document);
    // The display form of an engine name; empty when it cannot be read.
    std::string DisplayNameOf(const char* name, CDocumentHost* document);
    // NewPlot or UpdatePlot of the active connection, with the items translated when the record asks for it.
    using PlotCall = void (CEngineConnection::*)(CDocObject*, const CPlotDrawRecord&, CPlotRecord&, const void*,
                                                 const CByteBuffer&, uint16_t);
    void SendPlot(CDocObject* frame, const CPlotDrawRecord& request, CPlotRecord& record, const void* view,
                  PlotCall call);
    // The kind the writers classified the definition being made as.
    int LastKind() const { return m_pendingDefinitionKind != 0 ? m_pendingDefinitionKind : m_lastDefinitionKind; }
    // Writes property 19; the number of entries.
    int WriteDefinitionsProperty(CPreamble& properties, uint16_t docId) const;
    // The NUL-separated entries of a property into the active engine: engineId 0 for property 19. The folder is
    // the document's (which its host may not know yet while it opens).
    void ReplayStoredText(std::string_view bytes, CDocumentHost* document, int engineId,
                          const std::string& documentFolder);
    void ReplayDefinition(std::string_view text, CDocumentHost* document);
    bool LoadDefinitionsOnOpen(CDocumentHost* document, const CPathName& path, const CPreamble& properties);
    // The message naming a stored entry that was not restored.
    void ReportSkippedEntry(std::string_view text) const;

    CSettingsStore* m_settings;
    CMessageService* m_messages;
    CAppServices* m_app;
    CTrafficLog m_log;
    CEngineConnection::EngineFactory m_factory;
    // Shared by the connections: a stopped evaluation of a user command ends the command's evaluations.
    CCommandStopLatch m_commandStop;
    ComputationFactory m_computations;
    CNamedRecordTable<CDefinitionRecord> m_definitions;
    CDocDefCounters m_counters;
    // Documents whose stored definitions were not taken in at their opening (declined, or never restored): a save
    // leaves their stored definitions as they are.
    std::set<uint16_t> m_heldBack;
    std::vector<std::unique_ptr<CEngineConnection>> m_connections;
    int m_activeEngine = ENGINE_NONE;
    CEngineConnection* m_activeConnection = nullptr;
    CCatalogSource m_operationSource;
    std::unique_ptr<CResourceCatalog> m_operationNames;
    std::array<int, USER_OPTION_COUNT> m_userOptions{};
    std::unique_ptr<CCharString> m_lastDefinitionName;
    std::unique_ptr<std::string> m_lastDefinitionText;
    int m_definitionStyle = 0;
    bool m_lastDefinitionValid = false;
    int m_lastDefinitionKind = 0;
    int m_pendingDefinitionKind = 0;
    int m_vectorShape = 0;
    int m_solutionCounter = 0;
    int m_independentVariableCode = 0;
    int m_reshapeColumns = 0;
    std::string m_vectorBasis = "[x,y,z]";
    std::string m_basisPanelText;
};

// The program's session over the user's settings, the program's message service and the application, which makes
// it at start-up and owns it.
std::unique_ptr<CComputationSession> MakeProgramSession(CSettingsStore* settings, CMessageService* messages,
                                                        CAppServices* app);
