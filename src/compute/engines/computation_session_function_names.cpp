/*
 * Binds a TeX function name of a document to a function of the active engine. The TeX side is
 * split into a bare name and a lookup key, the engine side is cut down to its function name, and
 * both are checked together with packages and file before the connection receives the entry. User
 * input and stored text meet in DefineFunctionName, so the same checks apply to both. The lookups
 * at the end read the active connection and fail when there is none.
 */
#include "compute/engines/computation_session.h"
#include "compute/engines/stored_name_checks.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "storage/document_host.h"

// Function names: a TeX function name of a document bound to an engine function, kept in the active engine's
// connection.

namespace {

constexpr std::string_view kFuncOpen = "func{";
constexpr std::string_view kLimfuncOpen = "limfunc{";

// A TeX side taken apart: the name of the function, the key it is kept under, and whether it has arguments.
struct TexSide {
    // The bare name without braces or arguments. This is the part checked as an identifier and
    // used to build the definition's name.
    std::string name;
    std::string key;
    // "QVF" for a \func key, "QLF" for a \limfunc key, else empty: the suffix of an ordinary definition of the
    // same name.
    std::string_view definitionSuffix;
    bool hasArguments = false;
};

// For "$\func{foo}\left(x\right)$" the name is "foo", the key "\func{foo}", the suffix "QVF", and
// hasArguments is true. A plain "f" has "f" as both name and key, and no suffix.
TexSide ReadTexSide(std::string_view tex) {
    if (!tex.empty() && tex.back() == '$')
        tex.remove_suffix(1);
    if (!tex.empty() && tex.front() == '$')
        tex.remove_prefix(1);
    // Tested before the prefix is cut off, because "limfunc{" contains "func{" and the search
    // below finds both forms.
    const bool limfunc = tex.find(kLimfuncOpen) != std::string_view::npos;
    const size_t func = tex.find(kFuncOpen);
    if (func != std::string_view::npos)
        tex.remove_prefix(func + kFuncOpen.size());
    TexSide side;
    // Searched before the bare parenthesis, which is also part of "\left(": a search for that
    // alone would turn "f\left(x" into the name "f\left".
    size_t end = tex.find("\\left(");
    if (end == std::string_view::npos)
        end = tex.find('(');
    side.hasArguments = end != std::string_view::npos;
    std::string_view name = tex.substr(0, side.hasArguments ? end : tex.size());
    if (!name.empty() && name.back() == '}')
        name.remove_suffix(1);
    side.name = std::string(name);
    if (func == std::string_view::npos) {
        side.key = side.name;
    } else {
        side.key = std::string(limfunc ? "\\limfunc{" : "\\func{") + side.name + "}";
        side.definitionSuffix = limfunc ? "QLF" : "QVF";
    }
    return side;
}

// Skips leading blanks and stops at the first parenthesis, so "  foo(x,y)" gives "foo". Text made
// up of blanks gives an empty name.
std::string EngineNameOf(std::string_view engineText) {
    const size_t start = engineText.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return std::string();
    const std::string_view text = engineText.substr(start);
    return std::string(text.substr(0, std::min(text.find('('), text.size())));
}

} // namespace

std::string CComputationSession::LibraryFolder() const {
    CCharString folder;
    if (m_settings)
        m_settings->GetString(SECTION_MAPLE, KEY_MAPLE_LIBRARY_FOLDER, folder, SETTINGS_LEVEL_USER_MACHINE);
    return folder.GetString();
}

// Checks the entry, clears a definition of the same name, hands the entry to the connection and
// then has its packages handled. Returns false for a rejected entry, a missing engine or a refusal
// by the connection.
bool CComputationSession::DefineFunctionName(std::string_view texText, std::string_view engineText,
                                             std::string_view packages, std::string_view file, uint16_t docId,
                                             bool fromDocument, const std::string& documentFolder) {
    const TexSide tex = ReadTexSide(texText);
    CFunctionNameEntry entry;
    entry.kind = tex.hasArguments ? CFunctionNameTable::KIND_WITH_ARGUMENTS : CFunctionNameTable::KIND_PLAIN;
    entry.docId = docId;
    entry.packages = packages;
    entry.file = file;
    entry.engineName = EngineNameOf(engineText);
    entry.texText = texText;
    entry.engineText = engineText;
    // Both names go into engine commands and the file into a read command: each is checked before anything is sent.
    if (!IsEngineIdentifier(tex.name) || !IsEngineIdentifier(entry.engineName) || !IsPackageList(entry.packages) ||
        (!entry.file.empty() && ResolveEngineFile(entry.file, documentFolder, LibraryFolder()).empty())) {
        ReportSkippedEntry(CFunctionNameTable::StoredForm(entry));
        return false;
    }
    // Placed after the checks, so a rejected entry is reported even while no engine is running.
    if (!m_activeConnection)
        return false;
    // In document 7 a plain "f" gives "q7f" and "\func{foo}" gives "q7fooQVF".
    const std::string definition = "q" + std::to_string(docId) + tex.name + std::string(tex.definitionSuffix);
    if (const CDefinitionRecord* record = m_definitions.Find(definition);
        record && record->kind != DEFINITION_KIND_NONE) {
        // The engine call needs kind and procValue from the record, so it precedes the removal.
        m_activeConnection->DeleteOdeProc(definition.c_str(), record->kind, record->procValue);
        RemoveDefinition(definition);
    }
    if (!m_activeConnection->DefineFunctionName(entry, tex.key, fromDocument, documentFolder))
        return false;
    if (!entry.packages.empty())
        m_activeConnection->DefineFunctionNames(entry.packages.c_str(), entry.engineName.c_str());
    return true;
}

bool CComputationSession::DefineFunctionNameFor(CDocumentHost* document, std::string_view texText,
                                                std::string_view engineText, std::string_view packages,
                                                std::string_view file) {
    return DefineFunctionName(texText, engineText, packages, file, DocumentIdOf(document), false,
                              DocumentFolderOf(document ? document->GetPathName() : CPathName()));
}

// Resolves the file against the same two folders as DefineFunctionName, so a caller can ask
// beforehand. An empty file name is not resolved there.
bool CComputationSession::MayReadFunctionFile(CDocumentHost* document, std::string_view file) const {
    return !ResolveEngineFile(file, DocumentFolderOf(document ? document->GetPathName() : CPathName()), LibraryFolder())
                .empty();
}

void CComputationSession::DefineFunctionNameFromText(std::string_view text, CDocumentHost* document, int engineId,
                                                     const std::string& documentFolder) {
    // Entries for another engine are passed over without a message, since names can be defined
    // only in the active connection.
    if (engineId != m_activeEngine)
        return;
    CFunctionNameEntry parts;
    if (!CFunctionNameTable::ParseStoredForm(text, parts))
        return;
    DefineFunctionName(parts.texText, parts.engineText, parts.packages, parts.file, DocumentIdOf(document), true,
                       documentFolder);
}

bool CComputationSession::LookUpFunctionName(std::string_view engineName, CByteBuffer& out, uint16_t docId) const {
    return m_activeConnection && m_activeConnection->GetFunctionNames().LookUpTexName(engineName, out, docId);
}

// Takes no document id, unlike LookUpFunctionName, because the key already carries its
// qualification.
bool CComputationSession::LookUpFunctionEngineName(std::string_view qualifiedTexKey, CByteBuffer& out) const {
    return m_activeConnection && m_activeConnection->GetFunctionNames().LookUpEngineName(qualifiedTexKey, out);
}
