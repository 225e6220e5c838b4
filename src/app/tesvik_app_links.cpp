#include "app/application_dialog_keys.h"
#include "app/dialog_registry.h"
#include "app/document_view.h"
#include "app/main_frame.h"
#include "app/open_kinds.h"
#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "app/tesvik_sub_doc.h"
#include "app/vmr_multi_doc_template.h"
#include "foundation/command_codes.h"
#include "foundation/command_ids.h"
#include "foundation/command_message.h"
#include "foundation/file_system.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/file_name_bytes.h"
#include "platform/resources/resource_pictures.h"
#include "storage/document_host.h"

#include <optional>
#include <vector>

namespace {

// The first of the places that exists as a file (a place at a URL asked through the hook).
std::optional<CPathName> FirstExisting(const std::vector<CPathName>& places, const UrlFileHook* urlHook) {
    for (const CPathName& place : places) {
        if (!place.IsEmpty() && PathExists(place, urlHook))
            return place;
    }
    return std::nullopt;
}

// The document folders that are set, the help folder first, each ending in a separator.
std::vector<CPathName> DocumentFolders() {
    std::vector<CPathName> folders;
    for (const int key : {KEY_HELP_FILES_HELP_FOLDER, KEY_HELP_FILES_INDEX_FOLDER}) {
        CCharString text;
        if (!g_Settings || !g_Settings->GetString(SECTION_HELP_FILES, key, text, SETTINGS_LEVEL_USER_MACHINE) ||
            text.IsEmpty())
            continue;
        // A help folder may be a web address.
        CPathName folder = CPathName(text).IsUrl() ? CPathName(text) : CPathName::FromNative(text);
        folder.AddTrailingSeparator();
        folders.push_back(folder);
    }
    return folders;
}

} // namespace

bool CTesvikApp::IsInDocumentFolders(const CPathName& path) const {
    if (path.IsEmpty())
        return false;
    for (const CPathName& folder : DocumentFolders()) {
        CPathName inside = path;
        if (inside.SetBase(folder) && inside.IsInsideBase())
            return true;
    }
    return false;
}

CTesvikDoc* CTesvikApp::OpenInDocumentFolders(const CPathName& path, CFileTypeList& types) {
    for (const CPathName& folder : DocumentFolders()) {
        const CPathName resolved(folder, path);
        if (resolved.IsUrl() || PathExists(resolved))
            return OpenWithType(resolved, types, 0, -1, false);
    }
    return nullptr;
}

bool CTesvikApp::AddToHistory(const CNavRecord& from, const CNavRecord& to, bool suppress) {
    return m_history.Add(from, to, suppress);
}

void CTesvikApp::OpenLinkTarget(const CPathName& base, const CCharString& target) {
    // A marker's name may hold no "#", a file's may.
    const int hash = target.ReverseFind('#');
    const CCharString file = hash < 0 ? target : target.Left(hash);
    if (file.IsEmpty())
        return;
    const CCharString marker = hash < 0 ? CCharString() : target.Mid(hash + 1);
    // The views draw once the document stands at its marker.
    const bool redraw = m_mainFrame && m_mainFrame->EnableRedraw(false);
    const int recorded = m_history.GetCount();
    CTesvikDoc* document = OpenLinkDocument(file, base, marker);
    if (redraw)
        m_mainFrame->EnableRedraw(true);
    if (document == nullptr) {
        // A target handed to the desktop, or a quiz whose answer opens later, is no missing target.
        if (!m_nextOpen) {
            m_nextOpen = true;
            return;
        }
        if (auto* active = dynamic_cast<CTesvikDoc*>(GetActiveDocument()))
            active->ActivateView(0);
        if (!IsQuizExtension(CPathName::FromNative(file).GetExtension().GetText()))
            ShowMessage(MSG_INFO, MSG_LINK_TARGET_NOT_FOUND, target.GetString());
        return;
    }
    m_nextOpen = true;
    CDocumentView* view = document->FirstView();
    if (marker.IsEmpty() || view == nullptr)
        return;
    // The place where the document opened gives way to the place of the marker; a place recorded before the open
    // stays.
    if (m_history.GetCount() > recorded)
        m_history.DropLast();
    CCommandMessage follow(CMD_FOLLOW_LINK, document->GetDocumentHost());
    follow.SetString(0, marker);
    follow.SetUnsigned(1, 0);
    view->ExecuteRequest(follow);
}

CTesvikDoc* CTesvikApp::OpenLinkDocument(const CCharString& text, const CPathName& base, const CCharString& marker) {
    // A web address goes to the desktop unless it names a document of the program's kinds, which is fetched.
    if (const CPathName address(text); address.IsUrl())
        return HandToShellIfNeeded(address, marker) ? nullptr : OpenWithType(address, GetOpenTypes(), 0, -1, false);
    const CPathName given = CPathName::FromNative(text);
    const CPathName name = given.GetFileName(false);
    if (name.IsEmpty())
        return nullptr;
    CPathName path = given;
    if (!given.IsAbsolute()) {
        // Without a document to start from, a relative name is taken only as it stands.
        if (base.IsEmpty() && !PathExists(given))
            return nullptr;
        if (!base.IsEmpty())
            path = CPathName(base.GetFolder(), given);
    }
    if (!PathExists(path, GetUrlFileHook())) {
        const CPathName resources = CPathName::FromNative(GetFolder(FOLDER_RESOURCES));
        std::optional<CPathName> found = FirstExisting(
            {
                base.IsEmpty() ? CPathName() : CPathName(base.GetFolder(), name),
                given.IsAbsolute() ? CPathName() : CPathName(resources, given),
            },
            GetUrlFileHook());
        // A help document names its neighbours relative to the help folders.
        if (!found && !given.IsAbsolute() && IsInDocumentFolders(base))
            if (CTesvikDoc* document = OpenInDocumentFolders(given, GetOpenTypes()))
                return document;
        if (!found)
            found = FirstExisting(
                {
                    CPathName(resources, name),
                    CPathName(CPathName::FromNative(GetFolder(FOLDER_SETTINGS)), name),
                },
                GetUrlFileHook());
        if (!found)
            return nullptr;
        path = *found;
    }
    // A web page goes to the desktop's browser at its anchor.
    if (!marker.IsEmpty() && HandToShellIfNeeded(path, marker))
        return nullptr;
    return OpenWithType(path, GetOpenTypes(), 0, -1, false);
}

namespace {

// The record of the caret in the document's view that has the focus, else in its first view; false when the view
// tells no caret.
bool SwitchRecord(CTesvikDoc& document, CNavRecord& record) {
    CDocumentView* view = document.FirstView();
    for (CDocumentView* candidate : document.GetViews())
        if (candidate->IsActiveView())
            view = candidate;
    CDocumentHost* host = document.GetDocumentHost();
    if (view == nullptr || host == nullptr || !view->GetSelectionData(record.m_strLabel, record.m_data))
        return false;
    record.m_strDocName = LinkDocumentName(*host);
    record.m_nKind = CNavRecord::KIND_WINDOW_SWITCH;
    return true;
}

} // namespace

void CTesvikApp::CreateHistoryCommands() {
    const auto go = [this](const CNavRecord* record) {
        m_navigating = true;
        GoToHistoryRecord(record);
        m_navigating = false;
    };
    m_commands.SetHandler(ID_NAV_BACK, [this, go] { go(m_history.Back()); });
    m_commands.SetHandler(ID_NAV_FORWARD, [this, go] { go(m_history.Forward()); });
    m_commands.SetHandler(ID_NAV_HISTORY, [this, go] {
        const auto& chooseFromList = InstalledDialog<HistoryListDialog>();
        const std::vector<CCharString> texts = m_history.ListTexts();
        int chosen = -1;
        if (chooseFromList && !texts.empty() && chooseFromList(texts, ResString(IDS_HISTORY_TITLE), chosen))
            go(m_history.ItemFromEnd(chosen));
    });
    m_commands.SetUpdateHandler(ID_NAV_HISTORY, [this](CCommandState& state) {
        state.m_enabled = InstalledDialog<HistoryListDialog>() && m_history.GetCount() > 0;
    });
    m_commands.SetUpdateHandler(ID_NAV_BACK,
                                [this](CCommandState& state) { state.m_enabled = m_history.GetCurrentIndex() > 0; });
    m_commands.SetUpdateHandler(ID_NAV_FORWARD, [this](CCommandState& state) {
        state.m_enabled = m_history.GetCurrentIndex() < m_history.GetCount() - 1;
    });
}

void CTesvikApp::GoToHistoryRecord(const CNavRecord* record) {
    if (record == nullptr || record->m_nKind == CNavRecord::KIND_EMPTY)
        return;
    const CCharString untitled =
        GetDocTemplate() ? GetDocTemplate()->GetDocString(CVMRMultiDocTemplate::DOC_STRING_NEW_NAME) : CCharString();
    CTesvikDoc* document = nullptr;
    if (untitled.IsEmpty() || record->m_strDocName.Left(untitled.GetLength()) != untitled) {
        // A name relative to the resource folder, as the record was made.
        CPathName path = CPathName::FromNative(record->m_strDocName);
        if (!path.IsAbsolute())
            path = CPathName(CPathName::FromNative(GetFolder(FOLDER_RESOURCES)), path);
        path.Normalize();
        document = OpenLinkDocument(path.GetText(), CPathName());
    } else if (GetDocTemplate()) {
        for (CTesvikDoc* open : GetDocTemplate()->GetDocuments())
            if (open->GetPathName().IsEmpty() && open->GetTitle() == record->m_strDocName) {
                document = open;
                break;
            }
    }
    if (document != nullptr)
        document->SendPositionToView(record->m_data.data(), static_cast<int>(record->m_data.size()));
}

void CTesvikApp::RecordWindowSwitch(CTesvikDoc* previous, CTesvikDoc* next) {
    if (m_navigating || next == nullptr || next == previous || dynamic_cast<CTesvikSubDoc*>(next) != nullptr)
        return;
    CNavRecord record;
    if (previous != nullptr && dynamic_cast<CTesvikSubDoc*>(previous) == nullptr && SwitchRecord(*previous, record))
        m_history.Add(CNavRecord(), record, false);
    if (SwitchRecord(*next, record))
        m_history.Add(CNavRecord(), record, false);
}
