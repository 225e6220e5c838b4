/*
 * Lets an editor work on a master document's content through the ordinary document interface,
 * without owning any of it. Attaching registers the editor's key with the master's content; from
 * then on the overrides fetch the content and style table from the master on demand and pass that
 * key along. Detaching takes the key out again and drops the link to the master, after which those
 * lookups give null and the content calls fail. The master must be set before attaching and must
 * outlive the attachment.
 */
#include "app/tesvik_sub_doc.h"

#include "app/master_document.h"
#include "app/tesvik_doc_host.h"
#include "foundation/byte_buffer.h"
#include "foundation/setting_ids.h"
#include "storage/doc_content.h"
#include "storage/style_table.h"

namespace {

// The commands a sub-document refuses: Save, the typesetting commands, New, Open, Close, Save As to the recent
// documents, Save All, the document settings and the tag and master-document commands.
constexpr unsigned kRefusedRanges[][2] = {{57603, 57603}, {6557, 6564}, {57600, 57602}, {57604, 57631}, {6480, 6480},
                                          {6479, 6479},   {6486, 6488}, {6528, 6528},   {6526, 6526}};

} // namespace

CTesvikSubDoc::CTesvikSubDoc() {
    // Both ends of a range belong to it: {6557, 6564} disables eight commands, a pair of equal ids
    // just one.
    for (const auto& range : kRefusedRanges)
        for (unsigned id = range[0]; id <= range[1]; ++id)
            GetCommands().SetUpdateHandler(id, [](CCommandState& state) { state.m_enabled = false; });
}

CTesvikSubDoc::~CTesvikSubDoc() {
    // The master's content and style table are not this document's to delete.
    DeleteContents();
}

bool CTesvikSubDoc::AttachToMaster(const CCharString* paragraphs) {
    if (!m_pMaster || !m_pMaster->GetContent() || !m_pMaster->GetHost())
        return false;
    CDocContent* content = m_pMaster->GetContent();
    // Set before the editor is attached, since GetContent and GetDocStyleTable answer null while
    // it is false; a failed attachment takes back both the flag and the host.
    m_bAttached = true;
    m_pHost = std::make_unique<CSubDocumentHost>(this, *m_pMaster->GetHost());
    if (!content->AttachEditor(EditorKey(), m_pMaster->GetDocStyleTable(), m_nAuxFlags)) {
        m_bAttached = false;
        m_pHost.reset();
        return false;
    }
    if (paragraphs)
        content->InsertParaItems(EditorKey(), *paragraphs);
    return true;
}

bool CTesvikSubDoc::LoadPaneContent(const CCharString* paragraphs) {
    CDocContent* content = GetContent();
    return content && content->InsertParaItems(EditorKey(), paragraphs ? *paragraphs : CCharString());
}

CDocContent* CTesvikSubDoc::GetContent() const {
    return m_bAttached && m_pMaster ? m_pMaster->GetContent() : nullptr;
}

CDocStyleTable* CTesvikSubDoc::GetDocStyleTable() const {
    return m_bAttached && m_pMaster ? m_pMaster->GetDocStyleTable() : nullptr;
}

void CTesvikSubDoc::DeleteContents() {
    // The editor is detached while the flag and the master are still set, because GetContent needs
    // both to find the content. A second call finds the flag cleared and detaches nothing.
    if (m_bAttached) {
        if (CDocContent* content = GetContent())
            content->DetachEditor(EditorKey(), m_nAuxFlags);
        m_bAttached = false;
    }
    m_pMaster = nullptr;
    m_pHost.reset();
}

bool CTesvikSubDoc::IsReadOnly() const {
    return (m_nAuxFlags & AUX_READ_ONLY) != 0;
}

bool CTesvikSubDoc::WriteEditorRecords(int mode) {
    CDocContent* content = GetContent();
    return content && content->WriteDocRecords(mode, EditorKey());
}

bool CTesvikSubDoc::GetTableText(CByteBuffer& buffer) {
    CDocContent* content = GetContent();
    return content && content->GetTableText(EditorKey(), buffer);
}

int CTesvikSubDoc::ListNumberedNames(CByteBuffer& buffer, int kind) {
    return m_pMaster ? m_pMaster->ListNumberedNames(buffer, kind) : 0;
}

int CTesvikSubDoc::ClassifyLinkTarget(const CCharString& text) {
    const int kind = CTesvikDoc::ClassifyLinkTarget(text);
    CDocContent* content = GetContent();
    // Without content no marker can be found, so an inside target is then passed to the holder
    // too.
    if (kind == LINK_TARGET_INSIDE && !(content && content->HasKey(EditorKey(), text.GetString())))
        return LINK_TARGET_IN_HOLDER;
    return kind;
}

int CTesvikSubDoc::GetZoom() {
    return ReadDisplaySetting(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_PANE_ZOOM);
}

int CTesvikSubDoc::GetDisplayFlags() {
    int word = 0;
    // Only the low 16 bits of a stored word are display flags: 0x12345 gives 0x2345.
    return GetStoredDisplayWord(word) ? word & 0xFFFF
                                      : ReadDisplaySetting(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_PANE_DISPLAY_FLAGS);
}
