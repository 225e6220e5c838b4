/*
 * Supplies computations that turn definition texts into command text. The factory makes one for
 * each message; its constructor copies what it needs from the message, and WriteCommand builds the
 * command later. For a define operation WriteCommand also leaves the qualified name, kind and text
 * in the session.
 */
#include "support/definitions_computation.h"

#include "foundation/cas_operations.h"
#include "foundation/command_message.h"
#include "storage/document_host.h"

namespace {

class CDefinitionsComputation : public CComputation {
public:
    CDefinitionsComputation(const CCommandMessage& message, CComputationSession& session,
                            const std::map<std::string, int>& kinds)
        : m_session(session), m_kinds(kinds) {
        CCharString text;
        message.GetString(3, text);
        m_text = text.GetString();
        m_define = message.GetUnsignedOr(4) == OPERATION_DEFINE;
        m_docId = message.GetTarget() ? message.GetTarget()->GetFlag() : 0;
    }
    // WriteCommand relies on one of these forms: without an '=' its substr would start past the
    // end and throw.
    bool IsBuilt() const override { return m_text[0] == '@' || m_text.find('=') != std::string::npos; }
    bool WriteCommand(unsigned&, CByteBuffer& buffer) override {
        if (m_text[0] == '@') {
            buffer.Assign(("vmrsetassigns(\"" + m_text.substr(1) + "\")").c_str());
            return true;
        }
        const std::string name = m_text.substr(0, m_text.find('='));
        // For document 7, "a=2" becomes "q7a:=2"; only the first '=' splits the text.
        const std::string qualified = "q" + std::to_string(m_docId) + name;
        buffer.Assign((qualified + ":=" + m_text.substr(name.size() + 1)).c_str());
        if (m_define) {
            m_session.SetLastDefinitionName(qualified.c_str());
            const auto kind = m_kinds.find(name);
            // A name missing from the map counts as a function.
            m_session.SetPendingDefinitionKind(kind != m_kinds.end() ? kind->second : DEFINITION_KIND_FUNCTION);
            m_session.SetLastDefinitionText(m_text);
        }
        return true;
    }
    void ClearFirstOutputOption() override {}

private:
    CComputationSession& m_session;
    const std::map<std::string, int>& m_kinds;
    std::string m_text;
    bool m_define = false;
    uint16_t m_docId = 0;
};

} // namespace

CComputationSession::ComputationFactory DefinitionsComputations(const std::map<std::string, int>& kinds) {
    // The map is held by reference, so it must outlive the factory and its computations.
    return [&kinds](const CCommandMessage& message, CComputationSession& session) -> std::unique_ptr<CComputation> {
        return std::make_unique<CDefinitionsComputation>(message, session, kinds);
    };
}
