#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "foundation/app_services.h"
#include "foundation/file_operations.h"
#include "foundation/file_system.h"
#include "foundation/resource_strings.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "storage/doc_content.h"
#include "storage/preamble.h"
#include "typeset/typeset_chain.h"
#include "typeset/typeset_request.h"

#include <algorithm>
#include <vector>

bool CTesvikDoc::TypesetPrepare(TypesetJob& job, TypesetRequest& request, bool& copyBack) {
    copyBack = false;
    CPreamble* preamble = GetPreamble();
    if (!m_pContent || !preamble)
        return false;
    const bool compile = job.m_action == TypesetJob::ACTION_COMPILE;
    bool mustExport = m_bUntitled || IsModified() || compile;
    const CPathName path = GetPathName();
    bool canWrite = true;
    if (!m_bUntitled) {
        CCharString master = path.GetOsText();
        if (CAppServices* app = GetAppServices())
            app->ResolveMasterDocument(master);
        canWrite = CanCreateFilesIn(CPathName::FromNative(master), true);
        mustExport = mustExport || !canWrite;
    }

    CPathName work;
    if (!mustExport) {
        // The document's own file is typeset in its own folder; its result need not be made again while not older.
        const CPathName result = WorkCompanion(path, ".pdf");
        const int64_t resultTime = FileSizeOrTime(result, FILE_INFO_TIME);
        request.m_dviUpToDate = resultTime >= 0 && resultTime >= FileSizeOrTime(path, FILE_INFO_TIME);
        if (!request.m_dviUpToDate)
            DeletePathItem(result);
        work = path;
    } else {
        if (m_typesetBase.IsEmpty()) {
            // The temporary folder is made on first use.
            const CPathName temp =
                CPathName::FromNative(g_App ? g_App->GetFolder(CTesvikApp::FOLDER_TEMP) : CCharString());
            if (!temp.IsEmpty())
                MakeFolderPath(temp);
            m_typesetBase = MakeUniqueName(temp, "kzr", ".tex", true);
        }
        work = m_typesetBase;
        if (work.IsEmpty())
            return false;
        for (const char* extension : {".pdf", ".dvi", ".aux"})
            DeletePathItem(WorkCompanion(work, extension));
        if (!m_pContent->WriteDocRecords(CDocContent::SAVE_FOR_TYPESETTING, EditorKey()) &&
            m_pContent->IsStoreWritable())
            return false;
        int status = 0;
        if (!m_pContent->ExportLatex(work, GetSaveFilterName(), m_pStyleTable.get(), false,
                                     CDocContent::SAVE_FOR_TYPESETTING, status))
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
            if (PathExists(companion))
                CopyPathItem(companion, WorkCompanion(work, extension.GetString()));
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
    return true;
}
