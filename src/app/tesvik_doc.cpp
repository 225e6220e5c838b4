/*
 * Carries an open document from construction to its end, with its views, frames, path, title,
 * command messages and idle work. Queries reach the content and style table through virtual
 * getters, so a derived class can work on another document's, and they answer null, zero, false or
 * empty without content. The content knows each document by its EditorKey. Teardown keeps an
 * order: dialogs close, views let go of the content, then DeleteContents detaches the editor,
 * frees the content and host and deletes the work files.
 */
#include "app/tesvik_doc.h"

#include "app/document_view.h"
#include "app/master_document.h"
#include "app/program_session.h"
#include "app/program_settings.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc_host.h"
#include "app/vmr_multi_doc_template.h"
#include "document/objects/style_properties.h"
#include "foundation/cas_session.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/file_operations.h"
#include "foundation/file_system.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "platform/code_pages/ansi_text.h"
#include "storage/doc_content.h"
#include "storage/style_table.h"

#include <algorithm>
#include <vector>

namespace {

// The last serial given out. The constructor and RenewSerial both add one before taking it, so the
// first document gets 1.
uint16_t g_nextSerial = 0;

} // namespace

CTesvikDoc::CTesvikDoc() : m_nSerial(++g_nextSerial) {
    AddDocumentCommands();
}

void CTesvikDoc::RenewSerial() {
    m_nSerial = ++g_nextSerial;
}

CTesvikDoc::~CTesvikDoc() {
    // The route holds the address of m_commands, so the stop is cleared before that member goes. A
    // stop that has passed to another document is left alone.
    if (g_App && g_App->GetCommandRoute().GetTarget(CCommandRoute::STOP_DOCUMENT) == &m_commands)
        g_App->GetCommandRoute().SetTarget(CCommandRoute::STOP_DOCUMENT, nullptr);
    // The work files go with the document however it ends; its dialogs before its content.
    CloseDialogs();
    ReleaseViews();
    // During destruction this reaches the version of this class, not an override in a derived one.
    DeleteContents();
}

CEditController* CTesvikDoc::EditorKey() {
    // The content keeps each editor's table under an identity it never looks through; the views of a document
    // share the table kept under the document.
    return reinterpret_cast<CEditController*>(this);
}

void CTesvikDoc::AddView(CDocumentView* view) {
    // A view listed twice would get every request twice; returning here also avoids a second
    // connection to its widget.
    if (std::find(m_views.begin(), m_views.end(), view) != m_views.end())
        return;
    m_views.push_back(view);
    // A view whose frame closes while others stay leaves the list with its window.
    if (QWidget* widget = view->GetWidget())
        QObject::connect(widget, &QObject::destroyed, this, [this, view] { RemoveView(view); });
}

void CTesvikDoc::ReleaseViews() {
    for (CDocumentView* view : m_views)
        view->ReleaseContent();
}

void CTesvikDoc::CloseDialogs() {
    // A closing pane may change the list.
    const std::vector<CDocumentView*> views = m_views;
    // Closing one view's dialogs may remove views that the copy still holds, so each is looked up
    // in the live list before it is used.
    for (CDocumentView* view : views)
        if (std::find(m_views.begin(), m_views.end(), view) != m_views.end())
            view->CloseDialogs();
}

void CTesvikDoc::RemoveView(CDocumentView* view) {
    // Only the address is compared, never the view itself, because the call can come from its
    // widget's destroyed signal. A view no longer listed changes nothing.
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void CTesvikDoc::SetTitle(const CCharString& title) {
    m_title = title;
    // The windows show the new title at once.
    for (const QPointer<QWidget>& frame : m_frames)
        if (frame)
            frame->setWindowTitle(FromAnsi(title));
}

void CTesvikDoc::SetPathName(const CPathName& path, bool addToRecent) {
    if (addToRecent && g_App)
        g_App->AddToRecentFileList(path, m_openInfo.m_strTypeName);
    m_pathName = path;
    m_title = path.GetFileName(false).GetText();
    // A path in the open record wins over the argument, so the record has to hold the new path, or
    // none, before this call.
    RefreshPathName();
    if (m_bUntitled) {
        m_bFolderWritable = false;
        return;
    }
    m_bFolderWritable = CanCreateFilesIn(m_pathName, true);
    int fullPath = 0;
    if (g_Settings)
        g_Settings->GetInt(SECTION_APPLICATION, KEY_APPLICATION_FULL_PATH_IN_TITLE, fullPath,
                           SETTINGS_LEVEL_USER_MACHINE);
    CCharString name;
    // The name comes back empty when m_nAuxFlags is not zero; the title then stays the file name
    // set above and the frames are not retitled.
    GetTitleText(name, true);
    if (name.IsEmpty())
        return;
    CCharString title;
    const CPreamble* preamble = GetPreamble();
    const void* value = nullptr;
    int length = 0;
    int type = 0;
    // The title is the first that applies: a non-empty text or raw value in the slot, the title
    // built for a sub-document, then the full path or the file name as the setting asks. The
    // slot's value is taken by its length, not up to a NUL.
    if (preamble && preamble->GetSlot(SLOT_TITLE, value, length, type) &&
        (type == CPreamble::TYPE_TEXT || type == CPreamble::TYPE_RAW) && length > 0)
        title = CCharString(static_cast<const char*>(value), length);
    else if (GetInfoFlags() & INFO_SUB_DOCUMENT)
        title = SubDocumentTitle(m_pathName, fullPath != 0);
    else
        title = fullPath ? m_pathName.GetOsText() : name;
    SetTitle(title);
}

void CTesvikDoc::GetTitleText(CCharString& out, bool fileNameOnly) {
    if (m_bUntitled) {
        out = m_template ? m_template->GetDocString(CVMRMultiDocTemplate::DOC_STRING_NEW_NAME) : CCharString();
        return;
    }
    RefreshPathName();
    if (!fileNameOnly)
        out = m_pathName.GetOsText();
    else
        out = m_nAuxFlags == 0 ? m_pathName.GetFileName(false).GetText() : CCharString();
}

void CTesvikDoc::RefreshPathName() {
    if (!m_openInfo.m_path.IsEmpty() && m_pathName.Compare(m_openInfo.m_path) != 0)
        m_pathName = m_openInfo.m_path;
}

void CTesvikDoc::DeleteContents() {
    // A document with non-zero m_nAuxFlags skips the session, the content and the work files and
    // drops only its page setup.
    if (m_nAuxFlags == 0) {
        // The computation session forgets what was defined in the document; its number goes to the next one opened.
        if (m_pHost && g_CasSession)
            g_CasSession->CloseDocument(m_pHost.get());
        // Detaching needs the live content, so it comes before the resets. The work files are
        // deleted only after the content is gone.
        if (m_pHost && m_pContent)
            m_pContent->DetachEditor(EditorKey(), 0);
        m_pContent.reset();
        m_pStyleTable.reset();
        m_pTagDlgState.reset();
        m_pHost.reset();
        if (!m_strWorkFile.IsEmpty())
            DeletePathItem(CPathName::FromNative(m_strWorkFile));
        // The shell copy and the typesetting base take their work files of every extension with them.
        if (!m_strShellCopy.IsEmpty())
            DeleteAllExtensions(CPathName::FromNative(m_strShellCopy));
        if (!m_typesetBase.IsEmpty())
            DeleteAllExtensions(m_typesetBase);
        if (!m_autoSaveCopy.IsEmpty())
            DeletePathItem(m_autoSaveCopy);
        // The names are emptied so that a second call, such as the destructor's after a close,
        // does not delete a file that has since taken the same name.
        m_strWorkFile = CCharString();
        m_strShellCopy = CCharString();
        m_typesetBase.Empty();
        m_autoSaveCopy.Empty();
    }
    m_pPageSetup.reset();
}

void CTesvikDoc::OnCloseDocument() {
    // The application is told while the views, frames and content still stand.
    if (g_App)
        g_App->OnDocumentClosing(this);
    // Its dialogs go first: their panes are documents of this one's content.
    CloseDialogs();
    // The frames go out of sight at once and are destroyed once the event that closes the document is handled: a
    // close may come from inside one of its views.
    for (const QPointer<QWidget>& frame : m_frames) {
        if (frame) {
            frame->hide();
            frame->deleteLater();
        }
    }
    m_frames.clear();
    ReleaseViews();
    // ReleaseViews walks this list, so it is emptied only afterwards. The destructor then finds no
    // views to close or release again.
    m_views.clear();
    DeleteContents();
    // The document may be gone after either branch, so neither this method nor its caller may
    // touch a member afterwards.
    if (m_template)
        m_template->RemoveDocument(this);
    else
        delete this;
}

void CTesvikDoc::OnIdle() {
    for (CDocumentView* view : m_views) {
        // A pending idle layout comes first. The layout command goes only to a view that has none
        // pending and whose editor is idle, so one pass never does both for a view.
        if (view->IsIdlePending()) {
            view->RunIdleLayout();
        } else if (view->IsEditorIdle()) {
            CCommandMessage message(CMD_UPDATE_LAYOUT, m_pHost.get());
            view->ExecuteRequest(message);
        }
    }
}

int CTesvikDoc::HandleCommandMessage(int kind, CCommandMessage& message) {
    if (kind != EDIT_MESSAGE_NOW)
        return 0;
    if (message.GetCode() == CMD_FILE_SAVE) {
        // The answer 1 means that the message was handled, not that the document was saved; the
        // result of the save is dropped.
        OnFileSave();
        return 1;
    }
    if (message.GetCode() != CMD_FILE_CLOSE)
        return 0;
    OnCloseDocument();
    return 1;
}

bool CTesvikDoc::NotifyParagraphs(int code, int& flags) {
    CDocContent* content = GetContent();
    if (!content)
        return false;
    // A zero handle means that no cursor was opened: no paragraph is notified and there is nothing
    // to release.
    const int handle = content->OpenCursor(EditorKey());
    const bool done = handle && content->NotifyParagraphs(handle, code, flags);
    if (handle)
        content->ReleaseHandle(handle);
    // Only the value after the call is tested, so a flag already set by the caller also updates
    // the views, even when the notification failed.
    if (flags)
        for (CDocumentView* view : m_views)
            view->OnDocumentChanged();
    return done;
}

bool CTesvikDoc::IsReadOnly() const {
    CDocContent* content = GetContent();
    return content && content->IsReadOnly();
}

// This class answers false here and in the two text getters below; a derived document can override
// them.
bool CTesvikDoc::WriteEditorRecords(int /*mode*/) {
    return false;
}

bool CTesvikDoc::GetParagraphText(int /*position*/, CByteBuffer& /*buffer*/) {
    return false;
}

bool CTesvikDoc::GetTableText(CByteBuffer& /*buffer*/) {
    return false;
}

int CTesvikDoc::GetEditorFlags(CTesvikDoc* document) {
    CDocContent* content = GetContent();
    // The key is the argument's, not this document's: the question is how the other document is
    // attached to this one's content.
    return content && document ? content->GetEditorFlags(document->EditorKey()) : 0;
}

CStyleTable* CTesvikDoc::GetStyleTable() {
    return GetDocStyleTable();
}

CDocumentHost* CTesvikDoc::GetDocumentHost() {
    return m_pHost.get();
}

int CTesvikDoc::ListNumberedNames(CByteBuffer& buffer, int kind) {
    CDocContent* content = GetContent();
    return content ? content->ListKeys(buffer, kind, EditorKey()) : 0;
}

int CTesvikDoc::ListNames(CByteBuffer& buffer, int kind) {
    CDocContent* content = GetContent();
    return content ? content->ListFormFieldNames(buffer, kind, EditorKey()) : 0;
}

CCharString CTesvikDoc::GetListMarker(int level) {
    CDocContent* content = GetContent();
    return content ? content->GetOutlineText(level, GetDocStyleTable()) : CCharString();
}

int CTesvikDoc::ListLevelMarkers(CByteBuffer& buffer) {
    CDocContent* content = GetContent();
    return content ? content->ListOutline(buffer, GetDocStyleTable()) : 0;
}

void CTesvikDoc::GetDocInfo(CPreamble& target) const {
    // Without content the target keeps what it held before.
    if (CDocContent* content = GetContent())
        content->GetPreamble(target);
}

void CTesvikDoc::SetDocInfo(const CPreamble& source) {
    if (CDocContent* content = GetContent())
        content->SetPreamble(source);
}

bool CTesvikDoc::MakeDatabaseCopy(CPathName& copy) {
    // Emptied first, so that every failure below leaves the caller an empty path.
    copy.Empty();
    CDocContent* content = GetContent();
    if (!content || !g_App)
        return false;
    const CPathName target =
        MakeUniqueName(CPathName::FromNative(g_App->GetFolder(CTesvikApp::FOLDER_TEMP)), "kzr", ".dbf", false);
    // A read-only document is printed as it stands too.
    if (target.IsEmpty() || !content->WriteCompanionCopy(target, true)) {
        // A failed write may leave a file under the target name, so it is removed. An empty target
        // means that no name was found.
        if (!target.IsEmpty())
            DeletePathItem(target);
        return false;
    }
    copy = target;
    return true;
}

bool CTesvikDoc::IsModified() const {
    // Changed definitions in the computation session count as a change too, but only for a
    // document whose m_nAuxFlags is zero.
    return m_bModified ||
           (m_nAuxFlags == 0 && m_pHost && g_CasSession && g_CasSession->DefinitionsChanged(m_pHost.get()));
}

void CTesvikDoc::ClearModified() {
    CDocContent* content = GetContent();
    SetModifiedFlag(false);
    if (content)
        content->ClearModified(nullptr);
}

bool CTesvikDoc::IsContentModified() {
    CDocContent* content = GetContent();
    return content && content->IsModified(EditorKey());
}

void CTesvikDoc::MarkContentModified() {
    CDocContent* content = GetContent();
    // This marks the record store and leaves m_bModified alone, so IsModified does not turn true
    // through it.
    if (content && content->GetRecordStore())
        content->GetRecordStore()->SetModified();
}

uint32_t CTesvikDoc::GetInfoFlags() const {
    CDocContent* content = GetContent();
    return content ? static_cast<uint32_t>(content->GetPreamble().GetFlags()) : 0;
}

int32_t CTesvikDoc::GetStyleMode() const {
    int32_t mode = 0;
    CDocStyleTable* styles = GetDocStyleTable();
    return styles && styles->GetDefaultProperty(PROP_STYLE_OPTION, mode) ? mode : 0;
}

CPreamble* CTesvikDoc::GetPreamble() const {
    CDocContent* content = GetContent();
    // The pointer leads to the content's own preamble, so it must not be kept beyond
    // DeleteContents.
    return content ? &content->GetPreamble() : nullptr;
}
