#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "foundation/app_services.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/edit_dispatch.h"
#include "foundation/file_operations.h"
#include "foundation/file_system.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "foundation/tex_path_check.h"
#include "storage/doc_content.h"
#include "storage/graphics_store.h"
#include "storage/preamble.h"
#include "typeset/typeset_chain.h"
#include "typeset/typeset_request.h"

#include <algorithm>
#include <vector>

namespace {

// Set in the flags of a sub-document's export for typesetting, in place of INFO_SUB_DOCUMENT.
constexpr uint32_t kSubdocumentExport = 0x80;

// The user's Yes or No when a saved document's result is up to date but is to lie beside it: Yes keeps it.
bool KeepsCurrentResult(bool subDocument, const CPathName& path) {
    const unsigned message = subDocument ? MSG_TYPESET_CURRENT_SUBDOCUMENT : MSG_TYPESET_CURRENT_BESIDE;
    return ShowMessage(MSG_YESNO, message, path.GetOsText().GetString()) != ANSWER_NO;
}

} // namespace

bool CTesvikDoc::ConfirmSubdocumentCounters() {
    CCommandMessage message(CMD_CONFIRM_TYPESET, GetDocumentHost());
    message.SetPointer(1, this);
    DispatchEditMessage(g_App, message, false);
    return message.GetSlotType(0) != CCommandMessage::SLOT_EMPTY;
}

bool CTesvikDoc::TypesetPrepare(TypesetJob& job, TypesetRequest& request, bool& copyBack) {
    copyBack = false;
    CPreamble* preamble = GetPreamble();
    if (!m_pContent || !preamble)
        return false;
    const int flags = preamble->GetFlags();
    const bool compile = job.m_action == TypesetJob::ACTION_COMPILE;
    bool mustExport = m_bUntitled || IsModified() || compile;
    // A picture whose name TeX cannot read is typeset from a copy, which only an export names.
    if (const CGraphicsStoreBase* pictures = m_pContent->GetGraphicsStore())
        mustExport = mustExport || pictures->NamesFilesTexCannotRead();
    const CPathName path = GetPathName();
    // Only the user's Yes typesets such a path: a box closed another way says no more than No.
    if (!m_bUntitled && IsUnsafeTexPath(path.GetOsText().GetString()) &&
        ShowMessage(MSG_YESNO_WARN, MSG_TYPESET_UNSAFE_PATH, path.GetOsText().GetString()) != ANSWER_YES)
        return false;
    // Results beside the document: a sub-document's, and those its style asks for.
    bool subDocument = false;
    bool beside = false;
    bool canWrite = true;
    CPathName folder;
    if (!m_bUntitled) {
        CCharString master = path.GetOsText();
        if (CAppServices* app = g_App)
            app->ResolveMasterDocument(master);
        folder = CPathName::FromNative(master).GetFolder();
        canWrite = CanCreateFilesIn(CPathName::FromNative(master), true);
        mustExport = mustExport || !canWrite;
        subDocument = (static_cast<uint32_t>(flags) & INFO_SUB_DOCUMENT) != 0;
        beside = subDocument || (static_cast<uint32_t>(flags) & INFO_CLOSE_STATUS) != 0;
    }

    CPathName work;
    if (!mustExport) {
        // The document's own file is typeset in its own folder; its result need not be made again while current.
        const CPathName result = WorkCompanion(path, ".pdf");
        request.m_dviUpToDate = IsResultCurrent(path);
        if (request.m_dviUpToDate && beside && !compile && !KeepsCurrentResult(subDocument, path)) {
            // Made again in a work copy; the result beside the document is replaced once the new one is whole.
            request.m_dviUpToDate = false;
            mustExport = true;
            copyBack = true;
        } else if (!request.m_dviUpToDate) {
            DeletePathItem(result);
            mustExport = subDocument;
        }
        work = path;
    }
    // A document whose file is not rewritten by an ordinary save is exported while that file lags behind it.
    if (!mustExport && (static_cast<uint32_t>(flags) & INFO_ASK_UNLESS_CURRENT) && !m_pContent->IsUpToDate()) {
        mustExport = true;
        request.m_dviUpToDate = false;
    }
    // The document's own file takes the passes it needs as its reading or its last save reported them, as many as
    // an export of it would ask for: one pass leaves its references unresolved.
    if (!mustExport && !request.m_dviUpToDate)
        job.m_passes = std::max(job.m_passes, PassesOfCloseStatus(preamble->GetCloseStatus()));
    if (mustExport) {
        if (m_typesetBase.IsEmpty()) {
            CPathName target = folder;
            if (!beside || !canWrite) {
                // The temporary folder is made on first use.
                target = CPathName::FromNative(g_App ? g_App->GetFolder(CTesvikApp::FOLDER_TEMP) : CCharString());
                if (!target.IsEmpty())
                    MakeFolderPath(target);
            }
            m_typesetBase = MakeUniqueName(target, "kzr", ".tex", true);
        }
        work = m_typesetBase;
        if (work.IsEmpty())
            return false;
        if (subDocument && !ConfirmSubdocumentCounters())
            return false;
        for (const char* extension : {".pdf", ".dvi", ".aux"})
            DeletePathItem(WorkCompanion(work, extension));
        m_pContent->SyncGraphicsStore(work, CDocContent::SAVE_FOR_TYPESETTING);
        if (!m_pContent->WriteDocRecords(CDocContent::SAVE_FOR_TYPESETTING, EditorKey()) &&
            m_pContent->IsStoreWritable())
            return false;
        // The flags of the export alone: the file is written whole and writable, as a sub-document's own.
        const bool wasDirty = preamble->IsDirty();
        uint32_t exportFlags = static_cast<uint32_t>(flags) & ~INFO_LATEX_READ_ONLY;
        if (subDocument)
            exportFlags = (exportFlags & ~INFO_SUB_DOCUMENT) | kSubdocumentExport;
        preamble->SetFlags(static_cast<int>(exportFlags));
        int status = 0;
        const bool exported = m_pContent->ExportLatex(work, GetSaveFilterName(), m_pStyleTable.get(), false,
                                                      CDocContent::SAVE_FOR_TYPESETTING, status);
        m_pContent->FlushGraphicsStore();
        preamble->SetFlags(flags);
        if (!wasDirty)
            preamble->ClearDirty();
        if (!exported)
            return false;
        // The save class: the passes the file written needs.
        preamble->SetSecondWord(PassesOfCloseStatus(status));
        job.m_passes = std::max(job.m_passes, preamble->GetSecondWord());
    }

    int keepAux = 0;
    if (g_Settings &&
        !g_Settings->GetInt(SECTION_FORMATTERS, KEY_FORMATTERS_KEEP_AUX, keepAux, SETTINGS_LEVEL_USER_MACHINE))
        keepAux = 0;
    // A work copy finds the document's companions (its bibliography, its index) beside it.
    if ((IsModified() || compile) && !m_bUntitled && !path.IsEmpty() && mustExport)
        for (const CCharString& extension : SplitExtensions(ResString(STRING_TYPESET_WORK_EXTENSIONS))) {
            const CPathName companion = WorkCompanion(path, extension.GetString());
            if (PathExists(companion, AppUrlFileHook()))
                CopyPathItem(companion, WorkCompanion(work, extension.GetString()), AppUrlFileHook());
        }
    if (m_nClassChanged > 0 && !m_bUntitled) {
        DeletePathItem(WorkCompanion(path, ".aux"));
        DeletePathItem(WorkCompanion(work, ".aux"));
    } else if (!request.m_dviUpToDate && !mustExport && keepAux == 0) {
        DeletePathItem(WorkCompanion(work, ".aux"));
    }
    request.m_texPath = work;
    request.m_dviPath = WorkCompanion(work, ".pdf");
    request.m_canWriteBeside = canWrite;
    copyBack = copyBack || (subDocument && !IsModified());
    return true;
}
