/*
 * Runs the rounds over the open documents: automatic saves, disk space checks, save questions,
 * closing all and the comparison with the files on disk. Every round takes its documents from
 * GetDocTemplate, so pane documents of the second template are left out, and walks a copy of the
 * list, because saving or closing can change the list itself. The rounds that may ask the user
 * also look up each pointer with IsStillOpen before using it.
 */
#include "app/program_messages.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "app/vmr_multi_doc_template.h"
#include "foundation/file_system.h"
#include "foundation/file_type_list.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"

#include <algorithm>
#include <vector>

namespace {

// Compares addresses only and never reads through the pointer, so it can be asked about a document
// that has since been destroyed.
bool IsStillOpen(const CVMRMultiDocTemplate& documents, const CTesvikDoc* document) {
    const std::vector<CTesvikDoc*>& open = documents.GetDocuments();
    return std::find(open.begin(), open.end(), document) != open.end();
}

} // namespace

void CTesvikApp::AutoSaveDocuments() {
    if (CVMRMultiDocTemplate* documents = GetDocTemplate()) {
        const std::vector<CTesvikDoc*> open = documents->GetDocuments();
        for (CTesvikDoc* document : open)
            document->AutoSave();
    }
}

void CTesvikApp::CheckDiskSpace() {
    if (CVMRMultiDocTemplate* documents = GetDocTemplate()) {
        const std::vector<CTesvikDoc*> open = documents->GetDocuments();
        for (CTesvikDoc* document : open)
            document->CheckDiskSpace();
    }
}

// False means that one document refused, and the round stops there; documents before it may
// already be saved. With no template there is nothing to lose, so the answer is true.
bool CTesvikApp::SaveModifiedDocuments() {
    CVMRMultiDocTemplate* documents = GetDocTemplate();
    if (!documents)
        return true;
    const std::vector<CTesvikDoc*> open = documents->GetDocuments();
    for (CTesvikDoc* document : open) {
        if (IsStillOpen(*documents, document) && !document->SaveModified())
            return false;
    }
    return true;
}

// Asks and closes one document at a time. If the second of three refuses, the first is already
// closed and the second and third stay open.
void CTesvikApp::OnCloseAll() {
    CVMRMultiDocTemplate* documents = GetDocTemplate();
    if (!documents)
        return;
    const std::vector<CTesvikDoc*> open = documents->GetDocuments();
    for (CTesvikDoc* document : open) {
        if (!IsStillOpen(*documents, document))
            continue;
        if (!document->SaveModified())
            return;
        document->OnCloseDocument();
    }
}

void CTesvikApp::CheckDocumentsOnDisk() {
    CVMRMultiDocTemplate* documents = GetDocTemplate();
    // An activation while a question of the check is up starts no second check.
    if (!documents || m_checkingDocuments)
        return;
    m_checkingDocuments = true;
    const std::vector<CTesvikDoc*> open = documents->GetDocuments();
    for (CTesvikDoc* document : open) {
        if (!IsStillOpen(*documents, document) || document->IsUntitled() || document->IsFromTempFile() ||
            document->IsSaving())
            continue;
        // Path, text and time are held as local values because they are still needed after the
        // document is closed.
        const CPathName path = document->GetPathName();
        if (path.IsEmpty() || path.IsUrl())
            continue;
        const CCharString text = path.GetOsText();
        if (PathExists(path)) {
            // Only a later time raises the question: with 1000 remembered, a file at 1000 is
            // passed over and one at 1005 is asked about.
            const int64_t time = FileSizeOrTime(path, FILE_INFO_TIME);
            if (time <= static_cast<int64_t>(document->GetTimeOnDisk()) ||
                ShowMessage(MSG_YESNO, MSG_CHANGED_ON_DISK, text.GetString()) != ANSWER_YES)
                continue;
            int typeId = -1;
            GetOpenTypes().FindByField(document->GetOpenInfo().m_strTypeName, 2, typeId);
            m_pendingOpen = document->GetOpenInfo();
            document->OnCloseDocument();
            // The reopened document gets the time read before the question, so a write made while
            // the question was up still counts as newer at the next check.
            if (CTesvikDoc* reopened = OpenWithType(path, GetOpenTypes(), std::max(typeId, 0), -1, false))
                reopened->SetTimeOnDisk(static_cast<time_t>(time));
            m_pendingOpen.Clear();
        } else if (ShowMessage(MSG_YESNO, MSG_MISSING_ON_DISK, text.GetString()) == ANSWER_YES) {
            // The file is gone, but the edits in the window need not go with it.
            if (document->SaveModified())
                document->OnCloseDocument();
        }
    }
    // The loop leaves a document only by continue, so this line is reached; an early return added
    // above would block all later checks.
    m_checkingDocuments = false;
}
