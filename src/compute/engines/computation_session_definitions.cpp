/*
 * Keeps a table of definitions by name, each record tagged with the id of its document, and moves
 * it between session, document properties and engine. Saving writes each document's records as
 * zero-terminated entries into one property, and each engine's function names into a property of
 * their own. Loading splits those bytes again, turns each accepted entry into an engine command
 * and stores it through StoreDefinition. The members for the last definition and its style carry
 * state between building a command and storing its record, so they are cleared between entries.
 * Change counters, registration with the connections and the held-back set decide together what a
 * later save may write.
 */
#include "compute/engines/computation_session.h"
#include "compute/engines/stored_name_checks.h"
#include "foundation/cas_operations.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "storage/document_host.h"
#include "storage/preamble.h"

// The definitions of the documents: the table, saving into and restoring from the document's properties, and the
// replay into a newly started engine.

namespace {

// The operation that gives a stored definition to the engine again without storing it.
constexpr unsigned kDefineAgainOperation = 20081;
constexpr std::string_view kArrow = "\\leftrightarrow";

// The property of an engine's function names: 20, 21, 22 for engines 1, 2, 4; 0 for any other.
int DefinitionSlotForEngine(int engine) {
    switch (engine) {
    case 1:
        return 20;
    case 2:
        return 21;
    case 4:
        return 22;
    default:
        return 0;
    }
}

// The bytes of a property; empty when it holds none.
std::string_view PropertyBytes(const CPreamble& properties, int slot) {
    // The result is a view and not a copy, so it is usable just as long as the pointer from
    // GetSlot stays valid. Slot 0, which DefinitionSlotForEngine gives for an unknown engine,
    // reads as empty without a lookup.
    const void* value = nullptr;
    int length = 0;
    int type = 0;
    if (slot == 0 || !properties.GetSlot(slot, value, length, type) || !value || length <= 0)
        return std::string_view();
    return std::string_view(static_cast<const char*>(value), static_cast<size_t>(length));
}

// An empty buffer goes in as a null pointer with length 0, which is how the save methods clear a
// list that no longer has entries.
void SetProperty(CPreamble& properties, int slot, const CByteBuffer& bytes) {
    properties.SetSlot(slot, bytes.GetLength() ? bytes.GetData() : nullptr, static_cast<int>(bytes.GetLength()),
                       CPreamble::TYPE_RAW);
}

} // namespace

std::string CComputationSession::DocumentFolderOf(const CPathName& path) {
    return path.IsEmpty() ? std::string() : std::string(path.GetFolder().GetOsText().GetString());
}

// A null document has id 0. FindDefinition and Undefine add no "q" prefix for that id.
uint16_t CComputationSession::DocumentIdOf(CDocumentHost* document) {
    return document ? document->GetFlag() : 0;
}

int CComputationSession::GetDocumentId(CDocumentHost* document) {
    return DocumentIdOf(document);
}

// Stores or replaces the record of a name and keeps the engine, the function names and the counter
// in step with it. An empty name is ignored. Without an active connection just the table and the
// counter change.
void CComputationSession::StoreDefinition(std::string_view name, int kind, std::string_view text, int style,
                                          int procValue, int auxValue, uint16_t docId, bool fromDocument) {
    if (name.empty())
        return;
    const CDefinitionRecord* old = m_definitions.Find(name);
    const std::string key(name);
    // The engine drops the old definition under its old kind and procValue, so this has to run
    // before Put replaces the record that holds them.
    if (kind != DEFINITION_KIND_PROCEDURE && old && old->kind != DEFINITION_KIND_NONE && m_activeConnection)
        m_activeConnection->DeleteOdeProc(key.c_str(), old->kind, old->procValue);
    // A name is either a function name or a definition.
    if (m_activeConnection)
        m_activeConnection->GetFunctionNames().Remove(key.c_str(), nullptr, docId);
    // Worked out before Put, after which the old pointer must not be used. The counter goes up for
    // a new name and not for a redefinition: storing "a" twice counts one.
    const bool added = old == nullptr;
    m_definitions.Put(name, std::make_unique<CDefinitionRecord>(
                                CDefinitionRecord{kind, docId, style, auxValue, procValue, std::string(text)}));
    if (added && kind != DEFINITION_KIND_PROCEDURE)
        m_counters.Increment(docId, fromDocument);
}

// Files a solution as a procedure record, a kind that is neither counted nor written to the
// document. The style field here carries m_lastDefinitionKind, not the 1 or 2 that other records
// save as a leading digit.
void CComputationSession::StoreSolutionDefinition(std::string_view engineName, std::string_view editorText,
                                                  int documentId) {
    StoreDefinition(engineName, DEFINITION_KIND_PROCEDURE, editorText, m_lastDefinitionKind, m_solutionCounter,
                    m_independentVariableCode, static_cast<uint16_t>(documentId), false);
}

// Returns the kind of a name, or 0 when nothing is found. The places are tried in order: the last
// definition, the active engine's function names, the table under the bare name, then the table
// under the document's prefix. The name needs no terminating zero, since the length is given.
int CComputationSession::FindDefinition(const char* name, int length, int documentId) {
    if (!name || length < 0)
        return 0;
    const std::string_view wanted(name, static_cast<size_t>(length));
    if (m_lastDefinitionValid && m_lastDefinitionName && wanted == m_lastDefinitionName->GetString())
        return m_lastDefinitionKind;
    const auto docId = static_cast<uint16_t>(documentId);
    if (m_activeConnection)
        if (const int kind = m_activeConnection->GetFunctionNames().FindKind(wanted, docId))
            return kind;
    if (const CDefinitionRecord* record = m_definitions.Find(wanted))
        return record->kind;
    // For document 7 and the name "f" this looks for "q7f", the form DefineFunctionName also
    // builds.
    if (docId != 0)
        if (const CDefinitionRecord* record = m_definitions.Find("q" + std::to_string(docId) + std::string(wanted)))
            return record->kind;
    return 0;
}

// A result of 0 stands both for an unknown name and for a record whose value is 0.
int CComputationSession::GetDefinitionProcValue(std::string_view name) const {
    const CDefinitionRecord* record = m_definitions.Find(name);
    return record ? record->procValue : 0;
}

int CComputationSession::GetDefinitionAuxValue(std::string_view name) const {
    const CDefinitionRecord* record = m_definitions.Find(name);
    return record ? record->auxValue : 0;
}

// Changes the table and the counter but sends nothing to the engine. Callers that also want the
// engine's definition gone call DeleteOdeProc themselves and need procValue from the record before
// it is removed.
bool CComputationSession::RemoveDefinition(std::string_view name) {
    const CDefinitionRecord* record = m_definitions.Find(name);
    if (!record)
        return false;
    // Matches StoreDefinition, which does not count procedures either. The record is read here
    // because it is gone after Remove.
    if (record->kind != DEFINITION_KIND_PROCEDURE)
        m_counters.Decrement(record->docId);
    return m_definitions.Remove(name);
}

void CComputationSession::RemoveDocumentDefinitions(uint16_t docId) {
    // Records are removed while this list is walked, so the loop relies on Names() giving a list
    // that a removal leaves intact.
    for (const std::string& name : m_definitions.Names()) {
        const CDefinitionRecord* record = m_definitions.Find(name);
        if (!record || record->docId != docId)
            continue;
        // Records of the kinds NONE and KEPT leave the table without an engine call. For the
        // others the engine goes first, while the record can still supply kind and procValue.
        if (record->kind != DEFINITION_KIND_NONE && record->kind != DEFINITION_KIND_KEPT && m_activeConnection)
            m_activeConnection->DeleteOdeProc(name.c_str(), record->kind, record->procValue);
        RemoveDefinition(name);
    }
    m_counters.ResetCount(docId);
}

// Works across the documents, with no test of docId. It removes from the table directly, because
// procedures were never added to the counters.
void CComputationSession::ForgetProcedureDefinitions() {
    for (const std::string& name : m_definitions.Names()) {
        const CDefinitionRecord* record = m_definitions.Find(name);
        if (!record || record->kind != DEFINITION_KIND_PROCEDURE)
            continue;
        if (m_activeConnection)
            m_activeConnection->DeleteOdeProc(name.c_str(), DEFINITION_KIND_PROCEDURE, record->procValue);
        m_definitions.Remove(name);
    }
}

// Asks the engine which of the document's names are matrices and corrects their records.
// ReplayStoredText calls it after its last entry, when the engine has been given the values.
void CComputationSession::RefreshDefinitionKinds(CDocumentHost* document) {
    if (!m_activeConnection)
        return;
    const uint16_t docId = DocumentIdOf(document);
    for (const std::string& name : m_definitions.Names()) {
        CDefinitionRecord* record = m_definitions.Find(name);
        if (!record || record->docId != docId || record->kind == DEFINITION_KIND_MATRIX ||
            record->kind == DEFINITION_KIND_LINE_MATRIX)
            continue;
        const int kind = m_activeConnection->IsMatrix(CCharString(name.c_str()));
        // Any other answer leaves the stored kind alone, so this step can turn a record into a
        // matrix but never back.
        if (kind == DEFINITION_KIND_MATRIX || kind == DEFINITION_KIND_LINE_MATRIX)
            record->kind = kind;
    }
}

// The pointer belongs to m_lastDefinitionText and ends with the next SetLastDefinitionText or
// ForgetLastDefinition. It is null when no text is set, so callers test it first.
const char* CComputationSession::GetLastDefinitionText() const {
    return m_lastDefinitionText ? m_lastDefinitionText->c_str() : nullptr;
}

void CComputationSession::SetLastDefinitionText(std::string_view text) {
    m_lastDefinitionText = std::make_unique<std::string>(text);
}

// Clears name, text, validity and pending kind together, so that a later entry cannot be stored
// under an earlier name. m_definitionStyle is not part of this and is reset separately by the
// callers here.
void CComputationSession::ForgetLastDefinition() {
    m_lastDefinitionName.reset();
    m_lastDefinitionText.reset();
    m_lastDefinitionValid = false;
    m_pendingDefinitionKind = 0;
}

// The name alone decides whether a definition is pending; a missing text is passed on as an empty
// one. The pending state is left in place.
bool CComputationSession::GetPendingDefinition(CCasDefinition& definition) const {
    if (!m_lastDefinitionName)
        return false;
    definition.name = *m_lastDefinitionName;
    definition.kind = LastKind();
    definition.value = m_lastDefinitionText ? m_lastDefinitionText->c_str() : "";
    return true;
}

void CComputationSession::StoreDefinition(const CCasDefinition& definition, CDocumentHost* document) {
    StoreDefinition(definition.name.GetString(), definition.kind, definition.value.GetString(), m_definitionStyle, 0, 0,
                    DocumentIdOf(document), false);
    // The style applies to one definition. Left set, it would mark the next stored one too.
    m_definitionStyle = 0;
}

// Writes each record as an optional style digit, the text and a zero byte, and returns the number
// of entries. A record with style 2 and text "x=5" becomes "2x=5" and a zero, which
// ReplayDefinition takes apart again.
int CComputationSession::WriteDefinitionsProperty(CPreamble& properties, uint16_t docId) const {
    CByteBuffer bytes;
    int written = 0;
    for (const std::string& name : m_definitions.Names()) {
        const CDefinitionRecord* record = m_definitions.Find(name);
        if (!record || record->docId != docId || record->kind == DEFINITION_KIND_PROCEDURE)
            continue;
        if (record->style == 1 || record->style == 2)
            bytes.AppendByte(static_cast<unsigned char>('0' + record->style));
        bytes.Append(record->text.data(), static_cast<int>(record->text.size()));
        bytes.AppendByte(0);
        ++written;
    }
    // Runs with no entries as well, so that definitions removed since the last save also leave the
    // property.
    SetProperty(properties, PROPERTY_DEFINITIONS, bytes);
    return written;
}

// Rewrites the function names just for engines where they changed, and the definitions in every
// case. The result counts the entries written now, so unchanged function names are not in it.
int CComputationSession::SaveDefinitions(CPreamble& properties, uint16_t docId) {
    int written = 0;
    for (const std::unique_ptr<CEngineConnection>& connection : m_connections) {
        CFunctionNameTable& names = connection->GetFunctionNames();
        if (!names.IsDocumentChanged(docId))
            continue;
        CByteBuffer list;
        written += names.ListForSave(list, docId);
        SetProperty(properties, DefinitionSlotForEngine(connection->GetEngineId()), list);
        names.MarkDocumentSaved(docId);
    }
    written += WriteDefinitionsProperty(properties, docId);
    m_counters.MarkSaved(docId);
    return written;
}

// Writes the function names of each connection that knows the document, changed or not. Properties
// of engines without a connection, or whose connection does not know the document, keep their
// contents.
int CComputationSession::SaveAllDefinitions(CPreamble& properties, uint16_t docId) {
    int written = 0;
    for (const std::unique_ptr<CEngineConnection>& connection : m_connections) {
        CFunctionNameTable& names = connection->GetFunctionNames();
        if (!names.HasDocument(docId))
            continue;
        const int slot = DefinitionSlotForEngine(connection->GetEngineId());
        // Emptied first, because a list without entries is not written below and the old one would
        // otherwise stay in the document.
        if (!PropertyBytes(properties, slot).empty())
            SetProperty(properties, slot, CByteBuffer());
        CByteBuffer list;
        if (const int entries = names.ListForSave(list, docId)) {
            SetProperty(properties, slot, list);
            written += entries;
        }
        names.MarkDocumentSaved(docId);
    }
    written += WriteDefinitionsProperty(properties, docId);
    m_counters.MarkSaved(docId);
    return written;
}

bool CComputationSession::SaveDefinitions(CPreamble& properties, CDocumentHost* document) {
    const uint16_t docId = DocumentIdOf(document);
    // An explicit save makes the session's definitions the document's, also those it held back at its opening.
    m_heldBack.erase(docId);
    // False means that no entry was written. The definitions property has been replaced even then.
    return SaveDefinitions(properties, docId) != 0;
}

bool CComputationSession::StoreDocumentDefinitions(CDocumentHost* document, CPreamble& properties) {
    const uint16_t docId = DocumentIdOf(document);
    // Definitions the session never took from the document (no engine at its opening, or the user declined them)
    // are not the session's to overwrite: they stay in the document as they were.
    if (!m_counters.Contains(docId) || m_heldBack.count(docId) != 0)
        return false;
    // Setting 2 saves without asking, 1 asks and only when something changed, and any other value
    // leaves the properties untouched.
    switch (GetUserSetting(OPTION_SAVE_DEFINITIONS, document)) {
    case 2:
        break;
    case 1:
        if (!DefinitionsChanged(document) || ShowMessage(m_messages, MSG_YESNO, MSG_SAVE_DEFINITIONS,
                                                         document->GetPathName().GetOsText().GetString()) != ANSWER_YES)
            return false;
        break;
    default:
        return false;
    }
    SaveAllDefinitions(properties, docId);
    return true;
}

// Looks at the connections of all engines and not just the active one, since names changed under
// an engine used earlier still need saving.
bool CComputationSession::DefinitionsChanged(CDocumentHost* document) {
    const uint16_t docId = DocumentIdOf(document);
    if (m_counters.IsChanged(docId))
        return true;
    for (const std::unique_ptr<CEngineConnection>& connection : m_connections)
        if (connection->GetFunctionNames().IsDocumentChanged(docId))
            return true;
    return false;
}

bool CComputationSession::RestoreDocumentDefinitions(CDocumentHost* document, const CPathName& path,
                                                     CPreamble& properties) {
    return LoadDefinitionsOnOpen(document, path, properties);
}

bool CComputationSession::LoadDefinitionsOnOpen(CDocumentHost* document, const CPathName& path,
                                                const CPreamble& properties) {
    // Leaves before the document is added to the counters. That absence is how
    // StoreDocumentDefinitions knows to keep the stored properties, and how ReapplyDefinitions
    // knows to offer them once an engine runs.
    if (!m_activeConnection)
        return false;
    const uint16_t docId = DocumentIdOf(document);
    // Registered even when nothing is stored in the document, so that definitions made later can
    // be saved to it.
    m_counters.Add(docId);
    m_activeConnection->GetFunctionNames().RegisterDocument(docId);
    const std::string_view definitions = PropertyBytes(properties, PROPERTY_DEFINITIONS);
    const std::string_view functionNames = PropertyBytes(properties, DefinitionSlotForEngine(m_activeEngine));
    if (definitions.empty() && functionNames.empty())
        return false;
    // A document's definitions become engine commands: only with the user's Yes or the "always" setting.
    const int option = GetUserSetting(OPTION_RESTORE_DEFINITIONS, document);
    const bool restore = option == 2 || (option == 1 && ShowMessage(m_messages, MSG_YESNO, MSG_RESTORE_DEFINITIONS,
                                                                    path.GetOsText().GetString()) == ANSWER_YES);
    if (!restore) {
        // The document stays registered, but this mark stops StoreDocumentDefinitions from
        // replacing the declined definitions with the session's. An explicit save, a
        // LoadDefinitions call or closing the document lifts it.
        m_heldBack.insert(docId);
        return false;
    }
    const std::string folder = DocumentFolderOf(path);
    // Function names are replayed second. DefineFunctionName removes a definition with the same
    // qualified name, so when both were stored the function name is the one that remains.
    if (!definitions.empty())
        ReplayStoredText(definitions, document, ENGINE_NONE, folder);
    if (!functionNames.empty())
        ReplayStoredText(functionNames, document, m_activeEngine, folder);
    return true;
}

// Replaces what the session holds for the document with what its properties hold, without asking
// the user. The result tells whether stored text was found, not whether each entry was accepted. A
// null target works with id 0 and an empty folder.
bool CComputationSession::LoadDefinitions(CDocumentHost* target, const CPreamble& properties) {
    const uint16_t docId = DocumentIdOf(target);
    ClearDefinitions(target);
    // From here the session holds the document's definitions, also when they were never offered at its opening.
    m_heldBack.erase(docId);
    m_counters.Add(docId);
    if (m_activeConnection)
        m_activeConnection->GetFunctionNames().RegisterDocument(docId);
    const std::string folder = DocumentFolderOf(target ? target->GetPathName() : CPathName());
    bool read = false;
    if (const std::string_view definitions = PropertyBytes(properties, PROPERTY_DEFINITIONS); !definitions.empty()) {
        ReplayStoredText(definitions, target, ENGINE_NONE, folder);
        read = true;
    }
    // Follows the replay, because storing the replayed definitions moves the counter although the
    // session then matches the document.
    m_counters.MarkSaved(docId);
    for (const std::unique_ptr<CEngineConnection>& connection : m_connections) {
        CFunctionNameTable& names = connection->GetFunctionNames();
        // The active engine's names are read also when the document had none yet: a restore restores them all.
        if (!names.IsDocumentChanged(docId) && connection.get() != m_activeConnection)
            continue;
        names.RemoveDocumentNames(docId);
        const int engine = connection->GetEngineId();
        if (const std::string_view stored = PropertyBytes(properties, DefinitionSlotForEngine(engine));
            !stored.empty()) {
            ReplayStoredText(stored, target, engine, folder);
            read = true;
        }
        names.MarkDocumentSaved(docId);
    }
    return read;
}

// Empties the document's definitions and names but does not remove it from the counters, unlike
// CloseDocument.
void CComputationSession::ClearDefinitions(CDocumentHost* document) {
    const uint16_t docId = DocumentIdOf(document);
    RemoveDocumentDefinitions(docId);
    for (const std::unique_ptr<CEngineConnection>& connection : m_connections)
        connection->GetFunctionNames().RemoveDocumentNames(docId);
}

void CComputationSession::CloseDocument(CDocumentHost* document) {
    const uint16_t docId = DocumentIdOf(document);
    for (const std::unique_ptr<CEngineConnection>& connection : m_connections)
        connection->GetFunctionNames().DropDocument(docId);
    // Must come before the counter is removed, since taking out the records still decrements and
    // resets it.
    RemoveDocumentDefinitions(docId);
    m_counters.Remove(docId);
    m_heldBack.erase(docId);
}

// Replays zero-separated entries with the connection in batch mode. The bytes are usually a view
// of a property, so nothing run from here may rewrite that property.
void CComputationSession::ReplayStoredText(std::string_view bytes, CDocumentHost* document, int engineId,
                                           const std::string& documentFolder) {
    if (!m_activeConnection)
        return;
    m_activeConnection->SetBatchMode(true);
    size_t start = 0;
    while (start < bytes.size()) {
        // The last entry may lack its zero: find then gives npos and the size is used instead. For
        // "ab", zero, "c" the entries are 0 to 2 and 3 to 4, and start ends at 5, past the size of
        // 4.
        const size_t end = std::min(bytes.find('\0', start), bytes.size());
        const std::string_view entry = bytes.substr(start, end - start);
        start = end + 1;
        if (entry.empty())
            continue;
        // A given engine means that the property holds function names throughout. With ENGINE_NONE
        // the entries can be mixed, and the arrow tells a function name from a definition.
        if (engineId != ENGINE_NONE)
            DefineFunctionNameFromText(entry, document, engineId, documentFolder);
        else if (entry.find(kArrow) != std::string_view::npos)
            // Function names in the definitions property were written for engine 1.
            DefineFunctionNameFromText(entry, document, ENGINE_MAPLE, documentFolder);
        else
            ReplayDefinition(entry, document);
    }
    // Done once after the loop, because the engine can tell a matrix only after it has evaluated
    // the entries.
    RefreshDefinitionKinds(document);
    if (m_activeConnection)
        m_activeConnection->SetBatchMode(false);
}

// Builds a computation from the stored text, has it write the engine command, stores the record
// under the name found in m_lastDefinitionName and then evaluates the command. Each way out resets
// the style and the last definition for the next entry.
void CComputationSession::ReplayDefinition(std::string_view text, CDocumentHost* document) {
    std::string_view body = text;
    // "2x=5" gives style 2 and the body "x=5". The style is kept in the member until the record is
    // stored.
    if (!body.empty() && (body[0] == '1' || body[0] == '2')) {
        m_definitionStyle = body[0] - '0';
        body.remove_prefix(1);
    }
    CCommandMessage message(CMD_RESTORE_DEFINITIONS, document);
    message.SetUnsigned(4, OPERATION_DEFINE);
    message.SetString(3, CCharString(body.data(), static_cast<int>(body.size())));
    const std::unique_ptr<CComputation> computation = NewComputation(message);
    if (!computation || !computation->IsBuilt()) {
        m_definitionStyle = 0;
        ForgetLastDefinition();
        return;
    }
    CByteBuffer command;
    computation->WriteCommand(CComputation::OUTPUT_ENGINE, command);
    EnsureEngineLibrary(*computation);
    const std::string_view written(reinterpret_cast<const char*>(command.GetData()), command.GetLength());
    // The single blank replaces the text of these commands. ListDefinitions passes over texts
    // shorter than two characters, so such records do not appear in its list.
    if (written.find("vmrsatisfy") != std::string_view::npos || written.find("vmrsetseed") != std::string_view::npos)
        SetLastDefinitionText(" ");
    if (const size_t assigns = written.find("vmrsetassigns(\""); assigns != std::string_view::npos) {
        // The name is what stands between the first quote and the next colon. In
        // vmrsetassigns("x:=1") the quote is at 14 and the colon at 16, which leaves one
        // character, "x". Without a colon the name stays as it was.
        const size_t quote = written.find('"');
        const size_t colon = written.find(':', quote + 1);
        if (colon != std::string_view::npos)
            SetLastDefinitionName(std::string(written.substr(quote + 1, colon - quote - 1)).c_str());
        SetLastDefinitionText(" ");
    }
    // A name taken from the document's text reaches the engine only when it is a plain identifier.
    if (m_lastDefinitionName && !IsEngineIdentifier(m_lastDefinitionName->GetString())) {
        ReportSkippedEntry(text);
        m_definitionStyle = 0;
        ForgetLastDefinition();
        return;
    }
    // Comes before Evaluate because StoreDefinition has the engine delete an earlier definition of
    // the name; in the other order the new one would be deleted. A command without a name is
    // evaluated but leaves no record.
    if (m_lastDefinitionName)
        StoreDefinition(m_lastDefinitionName->GetString(), LastKind(),
                        GetLastDefinitionText() ? GetLastDefinitionText() : "", m_definitionStyle, 0, 0,
                        DocumentIdOf(document), true);
    m_definitionStyle = 0;
    ForgetLastDefinition();
    Evaluate(command, 1);
}

// Gives a document's definitions to the active engine again. Definitions come from the table and
// not from the property, so those not yet saved are included and the user is not asked about them
// again.
void CComputationSession::ReapplyDefinitions(CDocumentHost* document) {
    const CPreamble* properties = document ? document->GetPreamble() : nullptr;
    if (!m_activeConnection || !properties)
        return;
    const uint16_t docId = DocumentIdOf(document);
    const std::string folder = DocumentFolderOf(document->GetPathName());
    if (!m_counters.Contains(docId)) {
        // Never loaded: offered now, as at the document's opening.
        LoadDefinitionsOnOpen(document, document->GetPathName(), *properties);
        return;
    }
    for (const std::string& name : m_definitions.Names()) {
        const CDefinitionRecord* record = m_definitions.Find(name);
        if (!record || record->docId != docId || !IsReplayableKind(record->kind))
            continue;
        CCommandMessage message(CMD_RESTORE_DEFINITIONS, document);
        // The records are already in the table, so this operation is used instead of
        // OPERATION_DEFINE and StoreDefinition is not called.
        message.SetUnsigned(4, kDefineAgainOperation);
        message.SetString(3, CCharString(record->text.c_str()));
        const std::unique_ptr<CComputation> computation = NewComputation(message);
        if (!computation || !computation->IsBuilt())
            continue;
        CByteBuffer command;
        computation->WriteCommand(CComputation::OUTPUT_ENGINE, command);
        EnsureEngineLibrary(*computation);
        Evaluate(command, 1);
    }
    CFunctionNameTable& names = m_activeConnection->GetFunctionNames();
    // A connection that already knows the document has its names and just needs their files
    // loaded. Otherwise the names are read from the property below.
    if (names.HasDocument(docId)) {
        m_activeConnection->LoadDocumentFunctionFiles(docId, folder);
        return;
    }
    names.RegisterDocument(docId);
    // Function names the user declined at the opening stay out of the engine.
    if (m_heldBack.count(docId) != 0)
        return;
    if (const std::string_view stored = PropertyBytes(*properties, DefinitionSlotForEngine(m_activeEngine));
        !stored.empty())
        ReplayStoredText(stored, document, m_activeEngine, folder);
}

// Removes a name in the way its kind asks for: in the engine alone for NONE, in the function name
// table for the two function name kinds, and in the definition table and then the engine for the
// rest. Without an active connection nothing is removed.
bool CComputationSession::Undefine(int nodeKind, std::string_view qualifiedName, std::string_view plainName,
                                   std::string_view nameText, uint16_t docId, int kind) {
    enum : int { NODE_SYMBOL = 3, NODE_APPLY = 11, NODE_SCRIPTED_SYMBOL = 18 };
    constexpr size_t kQualifiedLimit = 127;
    std::string qualified = docId != 0 ? "q" + std::to_string(docId) : std::string();
    qualified += qualifiedName;
    // The limit covers the prefix too: with "q7" in front, 125 characters of the name remain.
    qualified.resize(std::min(qualified.size(), kQualifiedLimit));
    const std::string plain(plainName);
    if (!m_activeConnection)
        return false;
    if (kind == DEFINITION_KIND_NONE)
        return m_activeConnection->DeleteOdeProc(plain.c_str(), 0, 0);
    if (kind == CFunctionNameTable::KIND_PLAIN || kind == CFunctionNameTable::KIND_WITH_ARGUMENTS) {
        if (nodeKind != NODE_SYMBOL && nodeKind != NODE_APPLY && nodeKind != NODE_SCRIPTED_SYMBOL)
            return false;
        return m_activeConnection->GetFunctionNames().Remove(qualified.c_str(), nullptr, docId);
    }
    // Read now, because RemoveDefinition takes the record away and the engine call at the end
    // still needs the value.
    const int procValue = kind == DEFINITION_KIND_PROCEDURE ? GetDefinitionProcValue(plain) : 0;
    bool removed = false;
    if (nodeKind == NODE_SYMBOL || nodeKind == NODE_SCRIPTED_SYMBOL)
        removed = RemoveDefinition(plain);
    else if (nodeKind == NODE_APPLY)
        removed = RemoveDefinition(nameText);
    // The engine is asked only if a record was removed and the kind can be undefined there. False
    // can therefore also follow a removal from the table.
    return removed && IsUndefinableKind(kind) && m_activeConnection->DeleteOdeProc(plain.c_str(), kind, procValue);
}

void CComputationSession::ReportSkippedEntry(std::string_view text) const {
    ShowMessage(m_messages, MSG_WARNING, MSG_STORED_DEFINITION_SKIPPED, std::string(text).c_str());
}
