#pragma once

#include "foundation/cas_session.h"
#include "foundation/resource_catalog.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// A computation session that answers scripted texts and records every call, in order, as a short line of its log:
//   "build <code> <operation>" (or "build <code> <operation> answer <text>" for an answer, "refused" when it could
//   not be built), "write <mode in hex> <text>", "library", "evaluate <text>", "store <name> <kind> <document>",
//   "clear pending", "clear <document>", "reapply <document>", "refresh <document>", "load <document>", "save
//   <document>", "columns <n>", "user <option> <value>", "engine <option> <value>", "restore <document>", "keep
//   <document>", "select <engine>", "stop <engine>", "release plot".
// A write line holds " cleared " in place of the blank after the mode once the first output option was cleared.
// A document is logged as "doc" for the host of m_document and "other" for any other one (null included).
// Computations write, in the engine's syntax, the operation's scripted command or "<operation>:<LaTeX of the object
// in argument 3>", and an answer as it stands in either output mode.
class CScriptedCasSession : public CCasSession {
public:
    int GetActiveEngine() const override { return m_engine; }
    // An engine of m_startable starts and becomes the active one.
    bool SelectEngine(int engine) override;
    void StopEngine(int engine) override;
    std::unique_ptr<CComputation> NewComputation(const CCommandMessage& message) override;
    bool EnsureEngineLibrary(CComputation& computation) override;
    bool Evaluate(CByteBuffer& buffer, int mode) override;

    bool GetPendingDefinition(CCasDefinition& definition) const override;
    void ClearPendingDefinition() override;
    void StoreDefinition(const CCasDefinition& definition, CDocumentHost* document) override;
    void ClearDefinitions(CDocumentHost* document) override;
    void ReapplyDefinitions(CDocumentHost* document) override;
    void RefreshDefinitionKinds(CDocumentHost* document) override;
    bool LoadDefinitions(CDocumentHost* target, const CPreamble& properties) override;
    bool SaveDefinitions(CPreamble& properties, CDocumentHost* document) override;
    void SetReshapeColumns(int columns) override;
    int GetReshapeColumns() const override { return m_reshapeColumns; }

    void SetUserSetting(int option, int value) override;
    int GetUserSetting(int option, CDocumentHost* target) override;
    void SetEngineOption(int option, int value) override;

    bool RestoreDocumentDefinitions(CDocumentHost* document, const CPathName& path, CPreamble& properties) override;
    bool StoreDocumentDefinitions(CDocumentHost* document, CPreamble& properties) override;
    bool DefinitionsChanged(CDocumentHost* document) override;

    int GetDocumentId(CDocumentHost* document) override { return document == m_document ? m_documentId : 0; }
    CAppServices* GetAppServices() const override { return m_app; }
    // The engine-name catalogues that the build compiled from resources/ENU/catalogs (13001 Maple, 13004 MuPAD,
    // 13002 the default), read when first asked for.
    const CResourceCatalog* GetOperationNameTable(bool active) const override;
    int FindDefinition(const char* name, int length, int documentId) override;
    bool TranslateFunctionName(const char* qualifiedKey, CByteBuffer& out) const override;
    bool LookUpFunctionName(std::string_view engineName, CByteBuffer& out, uint16_t docId) const override;
    const char* GetLastDefinitionName() const override { return m_lastName ? m_lastName->c_str() : nullptr; }
    void SetLastDefinitionName(const char* name) override;
    void SetLastDefinitionValid(bool valid) override { m_lastValid = valid; }
    int GetLastDefinitionKind() const override { return m_lastKind; }
    void SetLastDefinitionKind(int kind) override { m_lastKind = kind; }
    int GetPendingDefinitionKind() const override { return m_pendingKind; }
    void SetPendingDefinitionKind(int kind) override { m_pendingKind = kind; }
    int GetVectorShape() const override { return m_vectorShape; }
    void SetVectorShape(int shape) override { m_vectorShape = shape; }
    int GetSolutionCounter() const override { return m_solutionCounter; }
    void SetSolutionCounter(int counter) override { m_solutionCounter = counter; }
    int GetIndependentVariableCode() const override { return m_independentCode; }
    void SetIndependentVariableCode(int code) override { m_independentCode = code; }
    // Logs "solution <name> <text> <document id>" and keeps the counter and variable under the name.
    void StoreSolutionDefinition(std::string_view engineName, std::string_view editorText, int documentId) override;
    int GetDefinitionCounter(std::string_view engineName) const override;
    int GetDefinitionVariable(std::string_view engineName) const override;

    // Logs "release plot".
    void ReleasePlot(CPlotRecord& record) override;
    // m_plotViewRanges, -1 without.
    int PlotViewRanges(CPlotRecord& record, CCharString& ranges) override;

    // The log lines that begin with the prefix.
    std::vector<std::string> Logged(const std::string& prefix) const;
    void Log(const std::string& line) { m_log.push_back(line); }
    std::string DocumentName(const CDocumentHost* document) const { return document == m_document ? "doc" : "other"; }

    int m_engine = ENGINE_MAPLE;
    // The engine's visible ranges of every plot.
    std::optional<std::string> m_plotViewRanges;
    std::set<int> m_startable;
    // The command written for an operation, instead of the one made from its object.
    std::map<unsigned, std::string> m_commands;
    // The answer to a command; a command without one fails to evaluate.
    std::map<std::string, std::string> m_answers;
    // Computations are not built (as for a selection that holds no math).
    bool m_refuseBuild = false;
    std::optional<CCasDefinition> m_pending;
    bool m_loads = true;
    bool m_saves = true;
    std::map<int, int> m_userSettings;
    const CDocumentHost* m_document = nullptr;
    std::vector<std::string> m_log;
    int m_documentId = 0;
    CAppServices* m_app = nullptr;
    // Definition kinds by the name the session keeps them under (as "q3f" for f of document 3).
    std::map<std::string, int> m_definitionKinds;
    // Engine names of the function-name table by qualified editor key (as "q3g" for g of document 3).
    std::map<std::string, std::string> m_functionNames;
    // The way back: editor keys of the table by qualified engine name (as "q3gamma3" for gamma3 of document 3).
    std::map<std::string, std::string> m_functionKeys;
    std::optional<std::string> m_lastName;
    bool m_lastValid = false;
    int m_lastKind = 0;
    int m_pendingKind = 0;
    int m_vectorShape = 0;
    int m_solutionCounter = 0;
    int m_independentCode = 0;
    // The stored solutions: counter and variable code by engine name.
    std::map<std::string, std::pair<int, int>> m_solutions;
    int m_reshapeColumns = 0;

private:
    struct CBuiltCatalog {
        CCatalogSource source;
        std::unique_ptr<CResourceCatalog> catalog;
    };
    mutable std::map<unsigned, std::unique_ptr<CBuiltCatalog>> m_nameTables;
};
