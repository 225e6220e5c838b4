#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_session.h"
#include "app/subdocument_choice.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "app/tesvik_doc_host.h"
#include "dialogs/shell/read_only_choice_dlg.h"
#include "foundation/byte_buffer.h"
#include "foundation/cas_session.h"
#include "foundation/file_operations.h"
#include "foundation/file_system.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "foundation/time_value.h"
#include "storage/doc_content.h"
#include "storage/graphics_store.h"
#include "storage/preamble.h"
#include "storage/style_filter_dll.h"
#include "typeset/typeset_chain.h"

namespace {

// A document's path may be a URL, which is asked through the application's hook.
bool IsWritableFile(const CPathName& path) {
    return PathExists(path, AppUrlFileHook()) && GetFileAttrFlag(path, 0);
}

bool IsReadOnlyFile(const CPathName& path) {
    return PathExists(path, AppUrlFileHook()) && !GetFileAttrFlag(path, 0);
}

bool IsTemporaryTarget(const CPathName& path) {
    return path.GetExtension().GetText().CompareNoCase(".tmp") == 0;
}

// Either of the two lowest capability bits says that a style filter writes LaTeX.
constexpr int FILTER_WRITES = 0x01 | STYLE_FILTER_CAN_WRITE;
} // namespace

bool CTesvikDoc::SetInfoFlag(uint32_t flag, bool on) {
    CPreamble* preamble = GetPreamble();
    if (!preamble)
        return false;
    const int flags = preamble->GetFlags();
    const int changed = on ? flags | static_cast<int>(flag) : flags & ~static_cast<int>(flag);
    if (changed == flags)
        return false;
    preamble->SetFlags(changed);
    return true;
}

CPathName CTesvikDoc::CompanionBeside(const CPathName& target, unsigned extensionString) {
    CCharString extension;
    LoadResString(extension, extensionString);
    CPathName result = target;
    result.ChangeExtension(extension);
    return result;
}

CCharString CTesvikDoc::GetSaveFilterName() const {
    if (!m_openInfo.m_strSaveFilter.IsEmpty())
        return m_openInfo.m_strSaveFilter;
    CCharString name;
    LoadResString(name, STRING_DEFAULT_SAVE_FILTER);
    return name;
}

bool CTesvikDoc::CanSave() {
    return !(GetInfoFlags() & INFO_NO_SAVE) && !IsReadOnly() && !m_openInfo.m_strSaveFilter.IsEmpty() &&
           (IsModified() || m_bUntitled);
}

bool CTesvikDoc::PrepareWorkFile(const CPathName& target, int mode) {
    if (m_pContent->IsStoreWritable() ||
        ((GetInfoFlags() & INFO_LATEX_READ_ONLY) && !IsContentModified() && mode != CDocContent::SAVE_AS))
        return true;
    MarkContentModified();
    const CPathName name = MakeWorkFileName(target);
    if (name.IsEmpty() || !m_pContent->SaveRecordFileAs(name))
        return false;
    m_strWorkFile = name.GetOsText();
    return true;
}

bool CTesvikDoc::WriteDocument(const CPathName& target, bool backup, int mode) {
    if (m_nAuxFlags != 0 || !m_pContent)
        return false;
    if (!PrepareWorkFile(target, mode))
        return false;
    // An unchanged document saved in place keeps its records and its file as they are: a new stamp alone would
    // make every such save rewrite the file.
    if (m_pContent->IsModified(nullptr) || mode != CDocContent::SAVE_ORDINARY) {
        CCharString stamp;
        CTimeValue::Now().Format(stamp, "%c");
        GetPreamble()->SetSlot(SLOT_SAVED, stamp.GetString(), stamp.GetLength(), CPreamble::TYPE_TEXT);
        StoreActiveViewDisplay();
        // A new or read-only target leaves the user's picture files where they are.
        m_pContent->SyncGraphicsStore(target, mode,
                                      IsWritableFile(target) ? 0u : uint32_t{GRAPHICS_SAVE_FLAG_LEAVE_FILES});
        // The file is written from the working file: one that does not hold every change would save without them.
        // (A read-only working file, which takes no change, is written from as it is.)
        if (!m_pContent->WriteDocRecords(mode, EditorKey()) && m_pContent->IsStoreWritable()) {
            ShowMessage(MSG_WARNING, MSG_WORKING_COPY_NOT_WRITTEN, m_strWorkFile.GetString());
            SetModifiedFlag(true);
            return false;
        }
    }
    int status = 0;
    bool saved = m_pContent->Save(m_pStyleTable.get(), target, m_keptWorkFile, m_autoSaveCopy, GetSaveFilterName(),
                                  backup, mode, status);
    if (status & INFO_CLOSE_STATUS)
        SetInfoFlag(INFO_CLOSE_STATUS, true);
    if (saved && !m_parentMarkerValue.IsEmpty()) {
        CByteBuffer marker;
        AppendParentMarker(m_parentMarkerValue, marker);
        if (!RewriteParentMarker(target, marker, true)) {
            ShowMessage(MSG_WARNING, MSG_PARENT_MARKER_NOT_WRITTEN, target.GetOsText().GetString());
            saved = false;
        }
    }
    if (saved) {
        CStyleFilterDll filter(g_App, GetSaveFilterName());
        if (filter.Flags() & FILTER_WRITES)
            // The save class: the formatter passes the file written needs.
            GetPreamble()->SetSecondWord(PassesOfCloseStatus(status));
        m_timeOnDisk = static_cast<time_t>(FileSizeOrTime(target, FILE_INFO_TIME, AppUrlFileHook()));
    }
    m_pContent->FlushGraphicsStore();
    SetModifiedFlag(!saved);
    return saved;
}

void CTesvikDoc::TakeParentMarker(const CCharString& value) {
    m_parentMarkerValue = value;
}

bool CTesvikDoc::OnSaveDocument(const CPathName& path) {
    if (!m_pContent)
        return false;
    const CPathName oldPath = GetPathName();
    // A recovery copy and a ".tmp" copy leave the document under its own name.
    const bool newName = !IsTemporaryTarget(path) && !(g_App && g_App->IsEmergency());
    const int mode =
        oldPath.IsEmpty() || oldPath.Compare(path) != 0 ? CDocContent::SAVE_AS : CDocContent::SAVE_ORDINARY;
    // The backup of a recovery copy would take the name of the document's own backup.
    const bool backup = g_App && g_App->GetSaveOption() && !g_App->IsEmergency();
    // A copy under another name leaves the document's own file as it was: its changes and its disk time stay.
    const bool wasModified = IsModified() || IsContentModified();
    const time_t timeOnDisk = m_timeOnDisk;
    if (SetInfoFlag(INFO_LATEX_READ_ONLY, m_nKeepReadOnly != 0))
        MarkContentModified();
    // The document's definitions go into its properties as the user's options say (never into a recovery copy,
    // whose save asks nothing).
    if (newName && g_CasSession && m_pHost && GetPreamble() &&
        g_CasSession->StoreDocumentDefinitions(m_pHost.get(), *GetPreamble()))
        MarkContentModified();

    // Under a new name the pictures are found from the new folder; those outside it go along when the user says so.
    const bool renamed = newName && mode == CDocContent::SAVE_AS;
    if (renamed) {
        int travel = PICTURES_TRAVEL_UNASKED;
        if (m_pContent->HasPlacedGraphics(path))
            travel = ShowMessage(MSG_YESNO, MSG_PICTURES_TRAVEL) == ANSWER_YES ? PICTURES_TRAVEL : PICTURES_STAY;
        m_pContent->SaveGraphics(path, travel);
    }

    const bool folderWritable = CanCreateFilesIn(path, true);
    const bool keptReadOnly =
        (GetInfoFlags() & INFO_KEEPS_WORK_FILE) && IsReadOnlyFile(CompanionBeside(path, STRING_KEPT_WORK_FILE_EXT));
    bool saved = false;
    if ((!PathExists(path, AppUrlFileHook()) || (IsWritableFile(path) && folderWritable)) && !keptReadOnly)
        saved = WriteDocument(path, backup, mode);
    else if (folderWritable)
        saved = SaveOverReadOnly(path, mode);
    else
        ShowMessage(MSG_INFO, MSG_FOLDER_NOT_WRITABLE, path.GetOsText().GetString());
    if (!saved) {
        if (renamed)
            m_pContent->SaveGraphics(oldPath, PICTURES_TRAVEL_UNASKED);
        return false;
    }

    if (!newName) {
        m_timeOnDisk = timeOnDisk;
        if (wasModified) {
            MarkContentModified();
            SetModifiedFlag(true);
        }
    } else {
        SetPathName(path, m_bAddToRecent);
        m_bUntitled = false;
        if (!IsWritableFile(path) || !CanCreateFilesIn(path, true))
            m_pContent->SetReadOnly(true);
    }
    if (!m_keptWorkFile.IsEmpty() && PathExists(m_keptWorkFile)) {
        if (GetInfoFlags() & INFO_KEEPS_WORK_FILE) {
            SetFileAttrs(m_keptWorkFile, m_nKeepReadOnly == 2 ? 0 : FILE_ATTR_WRITABLE);
        } else {
            SetFileAttrs(m_keptWorkFile, FILE_ATTR_WRITABLE);
            DeletePathItem(m_keptWorkFile);
        }
    }
    return true;
}

bool CTesvikDoc::SaveOverReadOnly(const CPathName& target, int mode) {
    CReadOnlyChoiceDlg dialog;
    const int choice = dialog.AskChoice();
    return choice != 0 && SaveWithReadOnlyChoice(target, mode, choice);
}

bool CTesvikDoc::SaveWithReadOnlyChoice(const CPathName& target, int mode, int choice) {
    const uint16_t oldKeep = m_nKeepReadOnly;
    m_nKeepReadOnly = choice == CReadOnlyChoiceDlg::CHOICE_KEEP_READ_ONLY ? 2 : 0;
    const CPathName kept = CompanionBeside(target, STRING_KEPT_WORK_FILE_EXT);
    const bool targetWasReadOnly = IsReadOnlyFile(target);
    const bool keptWasReadOnly = IsReadOnlyFile(kept);
    // Puts everything back as it was before the save.
    const auto restore = [&] {
        m_nKeepReadOnly = oldKeep;
        if (targetWasReadOnly)
            SetFileAttrs(target, 0);
        if (keptWasReadOnly)
            SetFileAttrs(kept, 0);
        return false;
    };
    if (targetWasReadOnly)
        SetFileAttrs(target, FILE_ATTR_WRITABLE);
    if (keptWasReadOnly)
        SetFileAttrs(kept, FILE_ATTR_WRITABLE);
    if (choice != CReadOnlyChoiceDlg::CHOICE_KEEP_READ_ONLY) {
        SetInfoFlag(INFO_LATEX_READ_ONLY, false);
        MarkContentModified();
        if (mode == CDocContent::SAVE_AS && IsReadOnly() && MakeWorkFileName(target).IsEmpty())
            return restore();
    }
    const bool backup = g_App && g_App->GetSaveOption();
    if (!WriteDocument(target, backup, mode))
        return restore();
    if (choice == CReadOnlyChoiceDlg::CHOICE_KEEP_READ_ONLY) {
        SetFileAttrs(target, 0);
        if (PathExists(kept))
            SetFileAttrs(kept, 0);
        m_pContent->SetReadOnly(true);
    } else {
        m_pContent->SetReadOnly(false);
    }
    return true;
}

void CTesvikDoc::RewriteLatex(int code) {
    if (code != 1 || !m_pContent || m_openInfo.m_strSaveFilter.IsEmpty() || m_keptWorkFile.IsEmpty() ||
        !PathExists(m_keptWorkFile))
        return;
    const CPathName& path = m_openInfo.GetSourcePath();
    int status = 0;
    if (!m_pContent->ExportLatex(path, m_openInfo.m_strSaveFilter, m_pStyleTable.get(), false, CDocContent::SAVE_AS,
                                 status))
        return;
    SetFileTimeOf(m_keptWorkFile, path, true, AppUrlFileHook());
    m_timeOnDisk = static_cast<time_t>(FileSizeOrTime(path, FILE_INFO_TIME, AppUrlFileHook()));
}
