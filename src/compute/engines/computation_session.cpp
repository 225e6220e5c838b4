/*
 * Keeps one connection per engine id and sends each evaluation, library load and option change to
 * the one that is active. SelectEngine finds or makes a connection, starts it and makes it active;
 * until that has succeeded, the calls that need an engine return false, 0 or null, or do nothing.
 * The active id and the active connection pointer are set and cleared together, so testing the
 * pointer is enough. User options are cached here and can be overridden by the document, while
 * engine options live in the connection.
 */
#include "compute/engines/computation_session.h"

#include "compute/engines/document_options.h"
#include "compute/engines/engine_computation.h"
#include "compute/engines/engine_factory.h"
#include "foundation/app_services.h"
#include "foundation/modal_phase.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "storage/document_host.h"
#include "storage/preamble.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The default operation-name catalogue, used when no engine's own applies.
constexpr unsigned kDefaultOperations = 13002;
// The settings of the user options 0-7.
constexpr int kUserOptionKeys[] = {802, 803, 799, 800, 801, 805, 806, 807};
// The settings of engine options 8-12: Maple, MuPAD.
constexpr int kMapleOptionKeys[] = {816, 817, 818, 819, 820};
// Position matters: entry i is the setting of option 8 + i, so 811 at index 2 fills option 10.
constexpr int kMupadOptionKeys[] = {809, 810, 811, 812, 813};

} // namespace

CComputationSession::CComputationSession(CSettingsStore* settings, CMessageService* messages, CAppServices* app,
                                         CTrafficLog log, CEngineConnection::EngineFactory factory,
                                         ComputationFactory computations)
    : m_settings(settings), m_messages(messages), m_app(app), m_log(std::move(log)), m_factory(std::move(factory)),
      m_computations(std::move(computations)) {
    ReadUserSettings();
    // The source must be filled before the catalogue is built from it. The catalogue object then
    // exists for the session's whole life, so later code tests only whether it loaded.
    m_operationSource.FromResource(kDefaultOperations, ResourcesOf(app));
    m_operationNames = std::make_unique<CResourceCatalog>(m_operationSource);
}

// Members are destroyed in reverse order of declaration, so the connections go before the stop
// latch they point to. Keep m_commandStop declared above m_connections.
CComputationSession::~CComputationSession() = default;

int CComputationSession::ReadSetting(int section, int key) const {
    int value = 0;
    if (m_settings)
        m_settings->GetInt(section, key, value, SETTINGS_LEVEL_USER_MACHINE);
    return value;
}

void CComputationSession::ReadUserSettings() {
    for (int option = 0; option < USER_OPTION_COUNT; ++option)
        m_userOptions[option] = ReadSetting(SECTION_COMPUTATION, kUserOptionKeys[option]);
}

bool CComputationSession::SelectEngine(int engine) {
    if (engine == ENGINE_NONE) {
        // Selecting no engine succeeds even when none is active.
        if (m_activeEngine != ENGINE_NONE)
            StopEngine(m_activeEngine);
        return true;
    }
    const CModalPhase modal(m_app);
    // A connection found here keeps the options it already has; settings are applied only to a new
    // one.
    CEngineConnection* connection = FindConnection(engine);
    std::unique_ptr<CEngineConnection> created;
    if (!connection) {
        created = std::make_unique<CEngineConnection>(engine, m_log, m_settings, m_messages, m_app, m_factory,
                                                      &m_commandStop);
        ApplyEngineOptions(*created, engine);
        connection = created.get();
    }
    const bool started = connection->Start();
    if (started) {
        // Moving the owner into the list does not move the connection itself, so the raw pointer
        // taken above stays valid, also when the vector grows later.
        if (created)
            m_connections.push_back(std::move(created));
        m_activeConnection = connection;
        m_activeEngine = engine;
    } else {
        // This also clears an engine that was active before the call, not just the one that failed
        // to start.
        m_activeConnection = nullptr;
        m_activeEngine = ENGINE_NONE;
    }
    // A connection made for a failed start goes here, with the engine object it made.
    created.reset();
    return started;
}

void CComputationSession::StopEngine(int engine) {
    if (engine == ENGINE_NONE)
        return;
    ForgetProcedureDefinitions();
    if (CEngineConnection* connection = FindConnection(engine))
        connection->StopEngine();
    // Stopping another engine leaves the active one selected. In both cases the connection stays
    // in the list, so a later SelectEngine reuses it.
    if (engine == m_activeEngine) {
        m_activeEngine = ENGINE_NONE;
        m_activeConnection = nullptr;
    }
}

CEngineConnection* CComputationSession::FindConnection(int engine) const {
    // At most one entry can match, because SelectEngine adds a connection only after this search
    // returned null.
    for (const std::unique_ptr<CEngineConnection>& connection : m_connections)
        if (connection->GetEngineId() == engine)
            return connection.get();
    return nullptr;
}

void CComputationSession::ApplyEngineOptions(CEngineConnection& connection, int engine) const {
    // For any other engine the keys are null and all five options become 0; the section chosen
    // below is then never read.
    const int* keys = engine == ENGINE_MAPLE ? kMapleOptionKeys : engine == ENGINE_MUPAD ? kMupadOptionKeys : nullptr;
    const int section = engine == ENGINE_MAPLE ? SECTION_MAPLE : SECTION_MU_PAD;
    for (int index = 0; index < 5; ++index)
        connection.SetOption(OPTION_ENGINE_DIGITS + index, keys ? ReadSetting(section, keys[index]) : 0);
    // The flags are read back from the options just set, so this must follow the loop.
    connection.SetLogOn((connection.GetOption(OPTION_LOG_FLAGS) & CEngineConnection::LOG_AT_START) != 0);
}

std::unique_ptr<CComputation> CComputationSession::NewComputation(const CCommandMessage& message) {
    return m_computations ? m_computations(message, *this) : nullptr;
}

bool CComputationSession::EnsureEngineLibrary(CComputation& computation) {
    return m_activeConnection &&
           m_activeConnection->LoadProgramLibrary(computation, AppFolder(m_app, CAppServices::FOLDER_PROGRAM));
}

bool CComputationSession::Evaluate(CByteBuffer& buffer, int mode) {
    // Any nonzero mode counts as true.
    return m_activeConnection && m_activeConnection->Evaluate(buffer, mode != 0);
}

bool CComputationSession::IsScalar(CByteBuffer& expression) {
    return m_activeConnection && m_activeConnection->IsScalar(expression);
}

void CComputationSession::LoadEngineLibraryByName(const char* name) {
    if (m_activeConnection)
        m_activeConnection->LoadLibraryByName(name);
}

bool CComputationSession::IsTrafficLogOn() const {
    return m_activeConnection && m_activeConnection->IsLogOn();
}

void CComputationSession::SetTrafficLogOn(bool on) {
    if (m_activeConnection)
        m_activeConnection->SetLogOn(on);
}

bool CComputationSession::ClearTrafficLog() {
    return m_log.Clear();
}

void CComputationSession::SetUserSetting(int option, int value) {
    if (option >= 0 && option < USER_OPTION_COUNT)
        m_userOptions[option] = value;
    else if (option >= OPTION_ENGINE_DIGITS && option <= OPTION_LOG_FLAGS && m_activeConnection)
        m_activeConnection->SetOption(option, value);
}

int CComputationSession::GetUserSetting(int option, CDocumentHost* target) {
    if (option >= OPTION_ENGINE_DIGITS && option <= OPTION_LOG_FLAGS)
        return m_activeConnection ? m_activeConnection->GetOption(option) : 0;
    if (option < 0 || option >= USER_OPTION_COUNT)
        return 0;
    const int user = m_userOptions[option];
    const int property =
        option <= OPTION_SAVE_DEFINITIONS ? CDocumentOptions::PROPERTY_DEFINITIONS : CDocumentOptions::PROPERTY_DISPLAY;
    const int index = option - CDocumentOptions::FirstOption(property);
    CDocumentOptions own;
    // The user's value wins when the document has no readable property, when it defers to the
    // user, or when it leaves this option out. A null target takes the same path through a null
    // preamble.
    if (!CDocumentOptions::Read(target ? target->GetPreamble() : nullptr, property, own) || own.useUser ||
        !own.IsGiven(index))
        return user;
    return own.values[index];
}

void CComputationSession::SetEngineOption(int option, int value) {
    if (m_activeConnection)
        m_activeConnection->SetOption(option, value);
}

const CResourceCatalog* CComputationSession::GetOperationNameTable(bool active) const {
    // The active connection's answer is returned as it is, without falling back to the default
    // catalogue. That one serves when the caller asks for it or no engine is active.
    if (active && m_activeConnection)
        return m_activeConnection->GetOperationCatalog();
    return m_operationNames->IsLoaded() ? m_operationNames.get() : nullptr;
}

const char* CComputationSession::GetLastDefinitionName() const {
    // The text belongs to the stored name, so the pointer must not be kept past the next
    // SetLastDefinitionName.
    return m_lastDefinitionName ? m_lastDefinitionName->GetString() : nullptr;
}

void CComputationSession::SetLastDefinitionName(const char* name) {
    m_lastDefinitionName = name ? std::make_unique<CCharString>(name) : nullptr;
}

std::unique_ptr<CComputationSession> MakeProgramSession(CSettingsStore* settings, CMessageService* messages,
                                                        CAppServices* app) {
    // The last argument is what lets NewComputation produce anything; a session built without it
    // returns null there.
    return std::make_unique<CComputationSession>(settings, messages, app,
                                                 CTrafficLog::ForProgram(settings, messages, app), &MakeProgramEngine,
                                                 &MakeEngineComputation);
}
