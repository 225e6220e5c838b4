#pragma once

#include "compute/engines/engine_connection.h"
#include "compute/engines/traffic_log.h"
#include "foundation/cas_session.h"

#include <array>
#include <memory>
#include <vector>

// The computation session of the program: one connection per engine id for the whole run (created by the first
// start that succeeds, kept across stops so that its options survive), the active engine among them, the user's
// computation options and a document's overrides of them, and the traffic log that the connections share.
// Computations, definitions and plots join with the computation object, the definitions and the plot record;
// until then the session answers that it has none.
class CComputationSession : public CCasSession {
public:
    // Options 0-7 are read from the settings; the factory makes the engine objects of the connections.
    explicit CComputationSession(CTrafficLog log, CEngineConnection::EngineFactory factory);
    // Every connection stops its engine.
    ~CComputationSession() override;

    int GetActiveEngine() const override { return m_activeEngine; }
    // Starts the engine of the id in its connection (made and given the engine options from the settings when the
    // id has none), inside the modal phase. A failed start leaves no engine active, and a connection made for it is
    // dropped. 0 stops the active engine.
    bool SelectEngine(int engine) override;
    void StopEngine(int engine) override;
    // The connection of the id; null when the engine never started.
    CEngineConnection* FindConnection(int engine) const;
    // The engine options of a new connection from the settings of its engine, and its traffic-log flag.
    static void ApplyEngineOptions(CEngineConnection& connection, int engine);
    void ReadUserSettings();

    std::unique_ptr<CComputation> NewComputation(const CCommandMessage& message) override;
    bool EnsureEngineLibrary(CComputation& computation) override;
    bool Evaluate(CByteBuffer& buffer, int mode) override;
    bool IsScalar(CByteBuffer& expression) override;
    void LoadEngineLibraryByName(const char* name) override;
    bool IsTrafficLogOn() const override;
    void SetTrafficLogOn(bool on) override;

    bool GetPendingDefinition(CCasDefinition& definition) const override;
    void ClearPendingDefinition() override {}
    void StoreDefinition(const CCasDefinition& definition, CDocumentHost* document) override;
    // The document closes: its definitions leave the session and the engines.
    void ClearDefinitions(CDocumentHost* document) override;
    void ReapplyDefinitions(CDocumentHost* document) override;
    bool LoadDefinitions(CDocumentHost* target, const CPreamble& properties) override;
    bool SaveDefinitions(CPreamble& properties, CDocumentHost* document) override;
    void SetReshapeColumns(int columns) override { m_reshapeColumns = columns; }

    // 0-7: the cached user value (the caller writes the setting); 8-12: the active connection's option.
    void SetUserSetting(int option, int value) override;
    // 0-7: the document's own value where its property 41 or 42 says so, else the user value; 8-12: the active
    // connection's option, 0 without one.
    int GetUserSetting(int option, CDocumentHost* target) override;
    void SetEngineOption(int option, int value) override;

    bool RestoreDocumentDefinitions(CDocumentHost* document, const CPathName& path, CPreamble& properties) override;
    bool StoreDocumentDefinitions(CDocumentHost* document, CPreamble& properties) override;
    bool DefinitionsChanged(CDocumentHost* document) override;

    int GetDocumentId(CDocumentHost* document) override;
    const CResourceCatalog* GetOperationNameTable(bool active) const override;
    int FindDefinition(const char* name, int length, int documentId) override;
    const char* GetLastDefinitionName() const override;
    void SetLastDefinitionName(const char* name) override;
    void SetLastDefinitionValid(bool valid) override { m_lastDefinitionValid = valid; }
    int GetLastDefinitionKind() const override { return m_lastDefinitionKind; }
    void SetLastDefinitionKind(int kind) override { m_lastDefinitionKind = kind; }
    int GetPendingDefinitionKind() const override { return m_pendingDefinitionKind; }
    void SetPendingDefinitionKind(int kind) override { m_pendingDefinitionKind = kind; }
    int GetVectorShape() const override { return m_vectorShape; }
    void SetVectorShape(int shape) override { m_vectorShape = shape; }

private:
    // The user options 0-7.
    enum : int { USER_OPTION_COUNT = 8 };

    CTrafficLog m_log;
    CEngineConnection::EngineFactory m_factory;
    std::vector<std::unique_ptr<CEngineConnection>> m_connections;
    int m_activeEngine = ENGINE_NONE;
    CEngineConnection* m_activeConnection = nullptr;
    CCatalogSource m_operationSource;
    std::unique_ptr<CResourceCatalog> m_operationNames;
    std::array<int, USER_OPTION_COUNT> m_userOptions{};
    std::unique_ptr<CCharString> m_lastDefinitionName;
    bool m_lastDefinitionValid = false;
    int m_lastDefinitionKind = 0;
    int m_pendingDefinitionKind = 0;
    int m_vectorShape = 0;
    int m_reshapeColumns = 0;
};

// The session that start-up installs as g_CasSession.
std::unique_ptr<CComputationSession> MakeProgramSession();
