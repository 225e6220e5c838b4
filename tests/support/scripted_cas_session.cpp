#include "support/scripted_cas_session.h"

#include "document/objects/doc_object.h"
#include "foundation/command_message.h"
#include "foundation/keyword_catalog.h"
#include "foundation/tex_writer_state.h"

#include <cstdio>

namespace {

std::string Text(const CByteBuffer& buffer) {
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
}

class CScriptedComputation : public CComputation {
public:
    CScriptedComputation(CScriptedCasSession& session, const CCommandMessage& message) : m_session(session) {
        message.GetUnsigned(4, m_operation);
        unsigned kind = 0;
        message.GetUnsigned(0, kind);
        std::string line = "build " + std::to_string(message.GetCode()) + " " + std::to_string(m_operation);
        if (kind == 2) {
            CByteBuffer* answer = nullptr;
            message.GetPointer(3, answer);
            m_answer = answer ? Text(*answer) : "";
            m_isAnswer = true;
            line += " answer " + *m_answer;
        } else {
            CDocObject* object = nullptr;
            if (message.GetSlotType(3) == CCommandMessage::SLOT_POINTER && message.GetPointer(3, object) && object) {
                CByteBuffer latex;
                CTexWriterState state(KeywordCatalogOf(session.GetAppServices()));
                object->WriteLatex(latex, state, nullptr, nullptr);
                m_object = Text(latex);
            }
        }
        m_built = !session.m_refuseBuild;
        session.Log(m_built ? line : line + " refused");
    }

    bool IsBuilt() const override { return m_built; }
    bool WriteCommand(unsigned& mode, CByteBuffer& buffer) override {
        std::string text;
        if (m_isAnswer) {
            text = *m_answer;
        } else {
            const auto scripted = m_session.m_commands.find(m_operation);
            text = scripted != m_session.m_commands.end() ? scripted->second
                                                          : std::to_string(m_operation) + ":" + m_object;
        }
        buffer.Assign(text.c_str());
        char hex[16];
        std::snprintf(hex, sizeof hex, "%x", mode);
        m_session.Log(std::string("write ") + hex + (m_firstOption ? " " : " cleared ") + text);
        return !text.empty();
    }
    void ClearFirstOutputOption() override { m_firstOption = false; }

private:
    CScriptedCasSession& m_session;
    unsigned m_operation = 0;
    std::optional<std::string> m_answer;
    std::string m_object;
    bool m_isAnswer = false;
    bool m_built = false;
    bool m_firstOption = true;
};

} // namespace

std::unique_ptr<CComputation> CScriptedCasSession::NewComputation(const CCommandMessage& message) {
    return std::make_unique<CScriptedComputation>(*this, message);
}

bool CScriptedCasSession::EnsureEngineLibrary(CComputation&) {
    Log("library");
    return true;
}

bool CScriptedCasSession::Evaluate(CByteBuffer& buffer, int) {
    const std::string command = Text(buffer);
    Log("evaluate " + command);
    const auto answer = m_answers.find(command);
    if (answer == m_answers.end())
        return false;
    buffer.Assign(answer->second.c_str());
    return true;
}

bool CScriptedCasSession::GetPendingDefinition(CCasDefinition& definition) const {
    if (!m_pending)
        return false;
    definition = *m_pending;
    return true;
}

void CScriptedCasSession::ClearPendingDefinition() {
    Log("clear pending");
    m_pending.reset();
}

void CScriptedCasSession::StoreDefinition(const CCasDefinition& definition, CDocumentHost* document) {
    Log("store " + std::string(definition.name.GetString()) + " " + std::to_string(definition.kind) + " " +
        DocumentName(document));
}

void CScriptedCasSession::StoreSolutionDefinition(std::string_view engineName, std::string_view editorText,
                                                  int documentId) {
    Log("solution " + std::string(engineName) + " " + std::string(editorText) + " " + std::to_string(documentId));
    m_solutions[std::string(engineName)] = {m_solutionCounter, m_independentCode};
}

int CScriptedCasSession::GetDefinitionCounter(std::string_view engineName) const {
    const auto found = m_solutions.find(std::string(engineName));
    return found == m_solutions.end() ? 0 : found->second.first;
}

int CScriptedCasSession::GetDefinitionVariable(std::string_view engineName) const {
    const auto found = m_solutions.find(std::string(engineName));
    return found == m_solutions.end() ? 0 : found->second.second;
}

void CScriptedCasSession::ClearDefinitions(CDocumentHost* document) {
    Log("clear " + DocumentName(document));
}

bool CScriptedCasSession::SelectEngine(int engine) {
    Log("select " + std::to_string(engine));
    if (!m_startable.count(engine))
        return false;
    m_engine = engine;
    return true;
}

void CScriptedCasSession::StopEngine(int engine) {
    Log("stop " + std::to_string(engine));
    if (engine == m_engine)
        m_engine = ENGINE_NONE;
}

void CScriptedCasSession::ReleasePlot(CPlotRecord& /*record*/) {
    Log("release plot");
}

int CScriptedCasSession::PlotViewRanges(CPlotRecord& /*record*/, CCharString& ranges) {
    if (!m_plotViewRanges)
        return -1;
    ranges = CCharString(m_plotViewRanges->c_str());
    return 0;
}

void CScriptedCasSession::ReapplyDefinitions(CDocumentHost* document) {
    Log("reapply " + DocumentName(document));
}

void CScriptedCasSession::RefreshDefinitionKinds(CDocumentHost* document) {
    Log("refresh " + DocumentName(document));
}

bool CScriptedCasSession::LoadDefinitions(CDocumentHost* target, const CPreamble&) {
    Log("load " + DocumentName(target));
    return m_loads;
}

bool CScriptedCasSession::SaveDefinitions(CPreamble&, CDocumentHost* document) {
    Log("save " + DocumentName(document));
    return m_saves;
}

void CScriptedCasSession::SetReshapeColumns(int columns) {
    Log("columns " + std::to_string(columns));
    m_reshapeColumns = columns;
}

void CScriptedCasSession::SetUserSetting(int option, int value) {
    Log("user " + std::to_string(option) + " " + std::to_string(value));
    m_userSettings[option] = value;
}

int CScriptedCasSession::GetUserSetting(int option, CDocumentHost*) {
    const auto value = m_userSettings.find(option);
    return value == m_userSettings.end() ? 0 : value->second;
}

void CScriptedCasSession::SetEngineOption(int option, int value) {
    Log("engine " + std::to_string(option) + " " + std::to_string(value));
}

bool CScriptedCasSession::RestoreDocumentDefinitions(CDocumentHost* document, const CPathName&, CPreamble&) {
    Log("restore " + DocumentName(document));
    return true;
}

bool CScriptedCasSession::StoreDocumentDefinitions(CDocumentHost* document, CPreamble&) {
    Log("keep " + DocumentName(document));
    return true;
}

bool CScriptedCasSession::DefinitionsChanged(CDocumentHost*) {
    return false;
}

std::vector<std::string> CScriptedCasSession::Logged(const std::string& prefix) const {
    std::vector<std::string> lines;
    for (const std::string& line : m_log) {
        if (line.compare(0, prefix.size(), prefix) == 0)
            lines.push_back(line);
    }
    return lines;
}

const CResourceCatalog* CScriptedCasSession::GetOperationNameTable(bool active) const {
    unsigned id = 13002;
    if (active && m_engine == ENGINE_MAPLE)
        id = 13001;
    else if (active && m_engine == ENGINE_MUPAD)
        id = 13004;
    std::unique_ptr<CBuiltCatalog>& table = m_nameTables[id];
    if (!table) {
        table = std::make_unique<CBuiltCatalog>();
        const std::string path = std::string(TESVIK_RESOURCE_DIR "/ENU/data/256_") + std::to_string(id) + ".bin";
        table->source.FromFile(path.c_str());
        table->catalog = std::make_unique<CResourceCatalog>(table->source);
    }
    return table->catalog->IsLoaded() ? table->catalog.get() : nullptr;
}

int CScriptedCasSession::FindDefinition(const char* name, int length, int) {
    const auto found = m_definitionKinds.find(std::string(name, length));
    return found == m_definitionKinds.end() ? 0 : found->second;
}

bool CScriptedCasSession::TranslateFunctionName(const char* qualifiedKey, CByteBuffer& out) const {
    const auto found = m_functionNames.find(qualifiedKey);
    if (found == m_functionNames.end())
        return false;
    out.Append(found->second.c_str());
    return true;
}

bool CScriptedCasSession::LookUpFunctionName(std::string_view engineName, CByteBuffer& out, uint16_t docId) const {
    const auto found = m_functionKeys.find("q" + std::to_string(docId) + std::string(engineName));
    if (found == m_functionKeys.end())
        return false;
    out.Append(found->second.c_str());
    return true;
}

void CScriptedCasSession::SetLastDefinitionName(const char* name) {
    if (name)
        m_lastName = name;
    else
        m_lastName.reset();
}
