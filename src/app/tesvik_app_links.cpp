#include "app/document_view.h"
#include "app/main_frame.h"
#include "app/open_kinds.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/file_system.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"

#include <optional>

namespace {

// The first of the places that exists as a file.
std::optional<CPathName> FirstExisting(const std::vector<CPathName>& places) {
    for (const CPathName& place : places) {
        if (!place.IsEmpty() && PathExists(place))
            return place;
    }
    return std::nullopt;
}

} // namespace

bool CTesvikApp::AddToHistory(const CNavRecord& from, const CNavRecord& to, bool suppress) {
    return m_history.Add(from, to, suppress);
}

void CTesvikApp::OpenLinkTarget(const CPathName& base, const CCharString& target) {
    // A marker's name may hold no "#", a file's may.
    const int hash = target.ReverseFind('#');
    const CCharString file = hash < 0 ? target : target.Left(hash);
    if (file.IsEmpty())
        return;
    // The views draw once the document stands at its marker.
    const bool redraw = m_mainFrame && m_mainFrame->EnableRedraw(false);
    const int recorded = m_history.GetCount();
    CTesvikDoc* document = OpenLinkDocument(file, base);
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
    const CCharString marker = hash < 0 ? CCharString() : target.Mid(hash + 1);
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

CTesvikDoc* CTesvikApp::OpenLinkDocument(const CCharString& text, const CPathName& base) {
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
    if (!PathExists(path)) {
        const CPathName resources = CPathName::FromNative(GetFolder(FOLDER_RESOURCES));
        const std::optional<CPathName> found = FirstExisting({
            base.IsEmpty() ? CPathName() : CPathName(base.GetFolder(), name),
            given.IsAbsolute() ? CPathName() : CPathName(resources, given),
            CPathName(resources, name),
            CPathName(CPathName::FromNative(GetFolder(FOLDER_SETTINGS)), name),
        });
        if (!found)
            return nullptr;
        path = *found;
    }
    return OpenWithType(path, GetOpenTypes(), 0, -1, false);
}
