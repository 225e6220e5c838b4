#include "compute/engines/computation_session.h"
#include "foundation/app_services.h"
#include "foundation/keyword_catalog.h"
#include "foundation/keyword_ids.h"
#include "foundation/resource_strings.h"
#include "foundation/string_ids.h"
#include "foundation/tex_char_output.h"
#include "storage/para_record.h"

#include <cstdlib>

// The texts of the definitions and vector basis panels: paragraphs of the program's own markup.

namespace {

// The package id that reads a library by the function's own name.
constexpr int kReadLibraryPackage = 32;

// The text escaped as TeX text; CR LF is one line end.
void AppendEscaped(const CResourceCatalog* keywords, CByteBuffer& out, std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        TexWriteEscapedChar(keywords, out, static_cast<unsigned char>(text[i]), 0, nullptr, 0);
    }
}

// The display form of a function name: both sides joined by the arrow, the engine side, file and package escaped.
void AppendDisplayForm(const CResourceCatalog* keywords, CByteBuffer& out, const CFunctionNameEntry& entry,
                       CEngineConnection& connection) {
    const std::string head = CFunctionNameTable::ArrowHead(entry.texText);
    out.Append(head.data(), static_cast<int>(head.size()));
    AppendEscaped(keywords, out, entry.engineText);
    std::string tail;
    if (!entry.file.empty())
        tail = " ... " + entry.file;
    if (!entry.packages.empty()) {
        const int first = std::atoi(entry.packages.c_str());
        CCharString name;
        if (first == kReadLibraryPackage)
            tail += " :: readlib";
        else if (connection.LibraryNameById(static_cast<uint16_t>(first), name))
            tail += std::string(" :: package ") + name.GetString();
    }
    AppendEscaped(keywords, out, tail);
}

// One listed paragraph: the paragraph command, '{', a header of a text paragraph without tag, the body and '}'.
template <class Body>
void AppendParagraph(const CResourceCatalog* keywords, CByteBuffer& out, Body body) {
    CByteBuffer header;
    CParaRecord(header).WriteHeader(CParaRecord::KIND_TEX, nullptr);
    TexWriteChar(keywords, out, KEYWORD_PARA);
    out.AppendByte('{');
    out.Append(header);
    body();
    out.AppendByte('}');
}

} // namespace

int CComputationSession::ListDefinitions(CByteBuffer& out, uint16_t docId) {
    const CResourceCatalog* keywords = KeywordCatalogOf(m_app);
    int listed = 0;
    for (const std::string& name : m_definitions.Names()) {
        const CDefinitionRecord* record = m_definitions.Find(name);
        if (!record || record->docId != docId || record->text.size() < 2)
            continue;
        AppendParagraph(keywords, out, [&] {
            out.Append(record->text.data(), static_cast<int>(record->text.size()));
            if (record->kind == DEFINITION_KIND_FUNCTION) {
                out.Append("   (");
                out.Append(ResString(ResourcesOf(m_app), IDS_DEFINITION_FUNCTION_NOTE).GetString());
                out.AppendByte(')');
            }
        });
        ++listed;
    }
    if (!m_activeConnection)
        return listed;
    for (const CFunctionNameEntry* entry : m_activeConnection->GetFunctionNames().EntriesOf(docId)) {
        AppendParagraph(keywords, out, [&] { AppendDisplayForm(keywords, out, *entry, *m_activeConnection); });
        ++listed;
    }
    return listed;
}

void CComputationSession::WriteBasisPanelText(CByteBuffer& out) const {
    if (!m_basisPanelText.empty()) {
        out.Append(m_basisPanelText.data(), static_cast<int>(m_basisPanelText.size()));
        return;
    }
    std::string math = m_vectorBasis;
    if (math.size() >= 2) {
        math.front() = '$';
        math.back() = '$';
    }
    AppendParagraph(KeywordCatalogOf(m_app), out, [&] { out.Append(math.data(), static_cast<int>(math.size())); });
}
