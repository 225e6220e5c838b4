/*
 * Carries the commands to save, save under another name, close and mail a document down to the
 * methods that write it. SaveDocumentAs is the centre: Save falls back to it when name or filter
 * is missing, closing goes through it, and it opens the dialog when it gets no path. A package
 * takes two steps, writing the unpacked file and then running the store program on it. m_openInfo
 * is rewritten on the way and put back when the user cancels or the file is not written.
 */
#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "app/recovery_copy.h"
#include "app/save_as_target.h"
#include "app/store_program.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "dialogs/shell/close_question_dlg.h"
#include "dialogs/shell/read_only_choice_dlg.h"
#include "dialogs/shell/save_as_file_dlg.h"
#include "foundation/app_services.h"
#include "foundation/file_operations.h"
#include "foundation/file_system.h"
#include "foundation/file_type_list.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "foundation/wait_cursor.h"
#include "platform/code_pages/file_name_bytes.h"
#include "storage/doc_content.h"
#include "storage/preamble.h"

#include <QProcess>
#include <QStringList>

namespace {

CCharString SavingSetting(int key) {
    CCharString text;
    if (g_Settings)
        g_Settings->GetString(SECTION_DOCUMENT_FILES, key, text, SETTINGS_LEVEL_USER_MACHINE);
    return text;
}

// As used below, field 2 holds the save filter, 4 the style field and 5 the extension.
CCharString FieldOf(const CFileTypeEntry& entry, int n) {
    CCharString text;
    entry.GetField(n, text);
    return text;
}

// The folder Save As starts in when the document's own folder will not do: the last save folder, else the settings
// folder's folder of documents when there is one, else the settings folder.
CCharString FallbackSaveFolder() {
    CCharString folder = SavingSetting(KEY_DOCUMENT_FILES_LAST_FOLDER);
    // Without the application there is nothing to fall back on, so the result can be empty.
    if (!folder.IsEmpty() || !g_App)
        return folder;
    folder = g_App->GetFolder(CTesvikApp::FOLDER_SETTINGS);
    CCharString subfolder;
    if (LoadResString(subfolder, STRING_SHELL_SUBFOLDER) && !subfolder.IsEmpty() &&
        IsFolder(CPathName::FromNative(folder + subfolder)))
        return folder + subfolder;
    return folder;
}

} // namespace

// A document without a name or filter goes to Save As, a package to SavePackage, and the rest are
// written in place.
bool CTesvikDoc::OnFileSave() {
    const CWaitCursor wait(g_App);
    if (GetPathName().IsEmpty() || m_openInfo.m_strSaveFilter.IsEmpty())
        return SaveDocumentAs(CPathName());
    if (!m_openInfo.m_packedDocPath.IsEmpty() && IsStorePackage(GetPathName()))
        return SavePackage();
    // Reached with an unpacked file only when the document's name is no package; the unpacked file
    // is then the one written.
    const CPathName file = m_openInfo.m_packedDocPath.IsEmpty() ? GetPathName() : m_openInfo.m_packedDocPath;
    if (!CanCreateFilesIn(file, true)) {
        ShowMessage(MSG_WARNING, MSG_FOLDER_NOT_WRITABLE, file.GetOsText().GetString());
        return false;
    }
    const bool backup = g_App && g_App->GetSaveOption();
    // A missing or writable file is written at once. A read-only one needs the user's consent here
    // and then, in SaveOverReadOnly, a choice of what becomes of its protection.
    if (!PathExists(file, AppUrlFileHook()) || GetFileAttrFlag(file, 0))
        return WriteDocument(file, backup, CDocContent::SAVE_ORDINARY);
    const int answer = ShowMessage(MSG_OKCANCEL, MSG_FILE_READ_ONLY, file.GetOsText().GetString());
    return (answer == ANSWER_OK || answer == ANSWER_YES) && SaveOverReadOnly(file, CDocContent::SAVE_ORDINARY);
}

// Writes the unpacked file and has it packed, while the document keeps the package as its name.
// The result is false when packing fails, even though the unpacked file has been written by then.
bool CTesvikDoc::SavePackage() {
    const CPathName package = GetPathName();
    const CPathName& file = m_openInfo.m_packedDocPath;
    if (!CanCreateFilesIn(package, true)) {
        ShowMessage(MSG_WARNING, MSG_FOLDER_NOT_WRITABLE, package.GetOsText().GetString());
        return false;
    }
    // The default for a missing or writable package, which is saved without a question.
    int choice = CReadOnlyChoiceDlg::CHOICE_MAKE_WRITABLE;
    if (PathExists(package, AppUrlFileHook()) && !GetFileAttrFlag(package, 0)) {
        const int answer = ShowMessage(MSG_OKCANCEL, MSG_FILE_READ_ONLY, package.GetOsText().GetString());
        if (answer != ANSWER_OK && answer != ANSWER_YES)
            return false;
        CReadOnlyChoiceDlg dialog;
        choice = dialog.AskChoice();
        if (choice == 0)
            return false;
    }
    const bool backup = g_App && g_App->GetSaveOption();
    // A plain write will do when the unpacked file is missing, or is writable and not to be kept
    // read-only. Otherwise SaveWithReadOnlyChoice lifts the protection for the write and sets it
    // again if the user keeps it or the write fails.
    const bool written = !PathExists(file, AppUrlFileHook()) ||
                                 (GetFileAttrFlag(file, 0) && choice == CReadOnlyChoiceDlg::CHOICE_MAKE_WRITABLE)
                             ? WriteDocument(file, backup, CDocContent::SAVE_ORDINARY)
                             : SaveWithReadOnlyChoice(file, CDocContent::SAVE_ORDINARY, choice);
    // Packing must not run after a failed write, or it would pack the file's earlier state.
    if (!written || !RunStoreProgram(PackOptions(package, choice == CReadOnlyChoiceDlg::CHOICE_KEEP_READ_ONLY), file))
        return false;
    // WriteDocument recorded the time of the unpacked file; the document goes by its package, so
    // that time replaces it.
    m_timeOnDisk = static_cast<time_t>(FileSizeOrTime(package, FILE_INFO_TIME, AppUrlFileHook()));
    return true;
}

void CTesvikDoc::OnFileSaveAs() {
    SaveDocumentAs(CPathName());
}

// Leaves target alone and returns false when the dialog is cancelled or yields no name. On success
// it has changed m_openInfo and perhaps m_nKeepReadOnly, so the caller must note both beforehand.
bool CTesvikDoc::ChooseSaveAsTarget(CPathName& target) {
    CFileTypeList types(SECTION_DOCUMENT_TYPES);
    const CCharString program = g_App ? g_App->GetFolder(CTesvikApp::FOLDER_PROGRAM) : CCharString();
    types.Load(g_Settings.get(), CCharString("T"), CCharString(HasOwnClass() ? "SO" : "O"),
               CPathName::FromNative(program));
    int startId = -1;
    // Later finds outweigh earlier ones: the list's first type, the type named in the settings,
    // then the type of the current save filter unless the document is untitled.
    if (!types.FindByField(SavingSetting(KEY_DOCUMENT_FILES_SAVE_TYPE), 1, startId) && types.First())
        startId = types.First()->GetId();
    int ownId = -1;
    if (!m_bUntitled && types.FindByField(m_openInfo.m_strSaveFilter, 2, ownId))
        startId = ownId;

    std::vector<SaveTypeChoice> choices;
    int startIndex = 0;
    // NextEntry moves the cursor on. startIndex is a position in choices, not an id, and stays 0
    // when the start type does not turn up.
    for (int cursor = types.First() ? types.First()->GetId() : -1; cursor != -1;) {
        const CFileTypeEntry* entry = types.NextEntry(cursor);
        if (!entry)
            break;
        if (entry->GetId() == startId)
            startIndex = static_cast<int>(choices.size());
        choices.push_back({FieldOf(*entry, 1), FieldOf(*entry, 5)});
    }
    const CCharString startExtension = choices.empty() ? CCharString() : choices[startIndex].extension;

    // The name and folder proposed from the document's path, or its title.
    CCharString name;
    CCharString folder;
    const CPathName path = GetPathName();
    if (!path.IsEmpty()) {
        CPathName proposed = path;
        const CCharString extension = proposed.GetExtension().GetText();
        // A differing extension gives way to that of the start type: with ".tex", /d/paper.txt
        // becomes /d/paper.tex. A path without one, such as /d/paper, is changed only while the
        // document has no save filter.
        if (!startExtension.IsEmpty() && ((!extension.IsEmpty() && extension != startExtension) ||
                                          (extension.IsEmpty() && m_openInfo.m_strSaveFilter.IsEmpty())))
            proposed.ChangeExtension(startExtension);
        name = proposed.GetFileName(false).GetText();
        // A URL has no local folder to offer, so the fallback below applies.
        if (!path.IsUrl())
            folder = proposed.GetFolder().GetOsText();
    } else {
        name = GetTitle();
    }
    if (folder.IsEmpty())
        folder = FallbackSaveFolder();

    CSaveAsFileDlg dialog(choices, startIndex, folder, name, g_MessageService.get());
    dialog.SetNameCheck(
        [this](const CCharString& chosen) { return IsSaveAsTargetAllowed(*this, CPathName::FromNative(chosen)); });
    // The modal dialog runs its own event loop, in which other code can reach this document; the
    // flag marks that time.
    m_bSaving = true;
    const int result = dialog.DoModal();
    m_bSaving = false;
    if (result != QDialog::Accepted || dialog.GetPathName().IsEmpty())
        return false;
    target = CPathName::FromNative(dialog.GetPathName());

    int id = -1;
    // The dialog counts its types from 0, as choices does, and NthEntry from 1.
    if (const CFileTypeEntry* chosen = types.NthEntry(dialog.GetFilterIndex() + 1, id)) {
        // Inside a package a document of its own class keeps the filter it has.
        if (!IsStorePackage(target) || !HasOwnClass() || m_openInfo.m_strSaveFilter.IsEmpty()) {
            m_openInfo.m_strSaveFilter = FieldOf(*chosen, 2);
            m_openInfo.m_strStyleField = FieldOf(*chosen, 4);
        }
        // Whether new or kept, the filter also becomes the type name and goes into the preamble,
        // where ChooseSaveFilter can find it when the document is next opened.
        const CCharString filter = m_openInfo.m_strSaveFilter;
        m_openInfo.m_strTypeName = filter;
        GetPreamble()->SetSlot(SLOT_SAVE_FILTER, filter.GetString(), filter.GetLength(), CPreamble::TYPE_TEXT);
    }
    // The same value that SaveWithReadOnlyChoice uses for keeping the protection; without the tick
    // the earlier value stands.
    if (dialog.IsReadOnlyTicked())
        m_nKeepReadOnly = 2;
    return true;
}

// An empty path brings up the dialog. A document that must not be saved counts as done without any
// writing.
bool CTesvikDoc::SaveDocumentAs(const CPathName& path) {
    if (GetInfoFlags() & INFO_NO_SAVE)
        return true;
    if (!m_pContent)
        return false;
    if (g_App && g_App->IsEmergency()) {
        CCharString folder = SavingSetting(KEY_DOCUMENT_FILES_LAST_FOLDER);
        if (folder.IsEmpty())
            folder = g_App->GetFolder(CTesvikApp::FOLDER_SETTINGS);
        // No dialog and nothing to undo: in an emergency OnSaveDocument leaves the document under
        // its own name.
        return OnSaveDocument(RecoveryCopyPath(path, folder, GetTitle()));
    }
    // Noted before the dialog, since choosing a target already changes the filter and the
    // read-only choice.
    const CDocOpenInfo savedInfo = m_openInfo;
    const CPathName oldKept = m_keptWorkFile;
    const CPathName oldAutoSave = m_autoSaveCopy;
    const uint16_t oldKeep = m_nKeepReadOnly;
    CPathName target = path;
    if (target.IsEmpty() && !ChooseSaveAsTarget(target)) {
        m_openInfo = savedInfo;
        m_nKeepReadOnly = oldKeep;
        return false;
    }
    // A package is saved as its unpacked file, which the store program then packs: the file it already has, or one
    // named after the package.
    const bool package = IsStorePackage(target);
    // The file written so far, by which SaveIntoPackage tells the document's own unpacked file
    // from a foreign one.
    const CPathName previousFile = savedInfo.m_packedDocPath.IsEmpty() ? GetPathName() : savedInfo.m_packedDocPath;
    CPathName file = target;
    if (package) {
        // Saved again under its own name, a package keeps its unpacked file; any other target gets
        // a ".tex" file of the same base name beside it.
        if (!savedInfo.m_packedDocPath.IsEmpty() && GetPathName().Compare(target) == 0)
            file = savedInfo.m_packedDocPath;
        else
            file.ChangeExtension(CCharString(".tex"));
    }
    // For a package this describes the unpacked file for now; SaveIntoPackage puts in the
    // package's path and flag once packing has succeeded.
    m_openInfo.m_path = file;
    m_openInfo.m_packedDocPath.Empty();
    m_openInfo.m_nFlags = CDocOpenInfo::FLAG_PREPARED;
    const bool renamed = GetPathName().IsEmpty() || GetPathName().Compare(target) != 0;
    if (renamed) {
        // Companions move to the new name, but one that is not in use stays empty. A package skips
        // this.
        if (!package) {
            if (!m_keptWorkFile.IsEmpty())
                m_keptWorkFile = CompanionBeside(target, STRING_KEPT_WORK_FILE_EXT);
            if (!m_autoSaveCopy.IsEmpty()) {
                DeletePathItem(m_autoSaveCopy);
                m_autoSaveCopy = CompanionBeside(target, STRING_AUTO_SAVE_EXT);
            }
        }
        // A document that already had a name loses its title on the change; an untitled one keeps
        // it.
        if (!GetPathName().IsEmpty())
            GetPreamble()->SetSlot(SLOT_TITLE, nullptr, 0, CPreamble::TYPE_CLEAR);
    }
    // Has to be asked before the save: after a failure it tells a partly written new file, which
    // is deleted, from an earlier one, which must stay.
    const bool newFile = !PathExists(file, AppUrlFileHook());

    const CWaitCursor wait(g_App);
    SaveAsResult result = SAVE_AS_FAILED;
    if (package)
        result = SaveIntoPackage(target, file, previousFile);
    else if (OnSaveDocument(file))
        result = SAVED_AS;
    // The file is saved but not packed: the document stays the file.
    if (result == SAVED_NOT_PACKED)
        return false;
    if (result == SAVE_AS_FAILED) {
        if (newFile)
            DeletePathItem(file);
        m_openInfo = savedInfo;
        m_keptWorkFile = oldKept;
        m_autoSaveCopy = oldAutoSave;
        m_nKeepReadOnly = oldKeep;
        return false;
    }
    // For a package this replaces the unpacked file's name, which OnSaveDocument has set, by the
    // package's.
    SetPathName(m_openInfo.m_path, m_bAddToRecent);
    if (g_Settings && !target.IsUrl())
        g_Settings->SetString(SECTION_DOCUMENT_FILES, KEY_DOCUMENT_FILES_LAST_FOLDER, target.GetFolder().GetOsText(),
                              SETTINGS_LEVEL_USER);
    return true;
}

// The folder, the package's protection and a foreign file in the way are dealt with before
// anything is written, and a refusal gives SAVE_AS_FAILED for the caller to undo. SAVED_NOT_PACKED
// means that the file was written but the store program failed.
CTesvikDoc::SaveAsResult CTesvikDoc::SaveIntoPackage(const CPathName& package, const CPathName& file,
                                                     const CPathName& previousFile) {
    if (!CanCreateFilesIn(package, true)) {
        ShowMessage(MSG_WARNING, MSG_FOLDER_NOT_WRITABLE, package.GetOsText().GetString());
        return SAVE_AS_FAILED;
    }
    int choice =
        m_nKeepReadOnly == 2 ? CReadOnlyChoiceDlg::CHOICE_KEEP_READ_ONLY : CReadOnlyChoiceDlg::CHOICE_MAKE_WRITABLE;
    if (PathExists(package, AppUrlFileHook()) && !GetFileAttrFlag(package, 0)) {
        CReadOnlyChoiceDlg dialog;
        choice = dialog.AskChoice();
        if (choice == 0)
            return SAVE_AS_FAILED;
    }
    // Another file in the unpacked file's place is replaced only when the user agrees.
    if (PathExists(file, AppUrlFileHook()) && file.Compare(previousFile) != 0) {
        if (ShowMessage(MSG_YESNO, MSG_PACKAGE_FILE_EXISTS, package.GetOsText().GetString(),
                        file.GetOsText().GetString()) != ANSWER_YES)
            return SAVE_AS_FAILED;
        // Without this OnSaveDocument would ask once more about a read-only file.
        SetFileAttrs(file, FILE_ATTR_WRITABLE);
    }
    if (!OnSaveDocument(file))
        return SAVE_AS_FAILED;
    if (!RunStoreProgram(PackOptions(package, choice == CReadOnlyChoiceDlg::CHOICE_KEEP_READ_ONLY), file))
        return SAVED_NOT_PACKED;
    // From here the document goes by its package and remembers the unpacked file, which OnFileSave
    // checks to choose SavePackage.
    m_openInfo.m_path = package;
    m_openInfo.m_packedDocPath = file;
    m_openInfo.m_nFlags = CDocOpenInfo::FLAG_PACKAGE;
    m_bAddToRecent = true;
    m_timeOnDisk = static_cast<time_t>(FileSizeOrTime(package, FILE_INFO_TIME, AppUrlFileHook()));
    return SAVED_AS;
}

// Tells whether closing may go on. It is false after a cancel, or after a failed save outside an
// emergency; a plain no gives true and leaves the changes unsaved.
bool CTesvikDoc::SaveModified() {
    if ((GetInfoFlags() & INFO_NO_SAVE) || (m_nAuxFlags & 0x80) || !m_pContent || IsReadOnly())
        return true;
    const bool changed = IsModified() || IsContentModified();
    const bool mustAsk = (GetInfoFlags() & INFO_ASK_UNLESS_CURRENT) && !m_pContent->IsUpToDate();
    if (!changed && !mustAsk)
        return true;
    const bool emergency = g_App && g_App->IsEmergency();
    const int saveAllMode = g_App ? g_App->GetSaveAllMode() : CTesvikApp::SAVE_ALL_NORMAL;
    const CCharString name = GetPathName().IsEmpty() ? GetTitle() : GetPathName().GetOsText();

    bool save = false;
    bool rewrite = false;
    if (emergency) {
        // Every changed document gets its recovery copy, untitled ones too.
        save = changed;
    } else if (mustAsk && !GetPathName().IsEmpty() && saveAllMode == CTesvikApp::SAVE_ALL_NORMAL) {
        // With nothing to save, the LaTeX file alone is in question, and closing goes on after
        // either answer.
        if (!changed) {
            if (ShowMessage(MSG_YESNO, MSG_REWRITE_LATEX, name.GetString()) == ANSWER_YES)
                RewriteLatex(1);
            return true;
        }
        CCloseQuestionDlg question(name);
        const int answer = question.Ask();
        if (answer == CCloseQuestionDlg::RESULT_CANCEL)
            return false;
        save = answer == CCloseQuestionDlg::RESULT_YES;
        // Only noted here, as the rewriting has to wait until the save below has succeeded.
        rewrite = save && question.IsRewriteTicked();
    } else if (saveAllMode == CTesvikApp::SAVE_ALL_NORMAL) {
        const int answer = ShowMessage(MSG_YESNOCANCEL, MSG_CLOSE_QUESTION, name.GetString());
        if (answer == ANSWER_OTHER)
            return false;
        save = answer == ANSWER_YES;
    } else {
        // Other save-all modes save without asking, even an unchanged document for which mustAsk
        // holds.
        save = true;
    }
    if (!save)
        return true;
    // Without a save filter the path is withheld, so that SaveDocumentAs asks for name and type.
    const CPathName target = m_openInfo.m_strSaveFilter.IsEmpty() ? CPathName() : m_openInfo.m_path;
    if (!SaveDocumentAs(target))
        // A recovery copy that could not be written must not cost the other documents theirs.
        return emergency;
    if (rewrite)
        RewriteLatex(1);
    return true;
}

// The file on disk is what gets attached, so changes are saved first. m_bSaving is cleared on both
// ways out.
void CTesvikDoc::OnFileSendMail() {
    m_bSaving = true;
    if ((IsModified() || IsContentModified()) && !IsReadOnly()) {
        OnFileSave();
        // Still modified means that the save failed or was cancelled, and an outdated file must
        // not be mailed.
        if ((IsModified() || IsContentModified()) && !IsReadOnly()) {
            m_bSaving = false;
            return;
        }
    }
    RefreshPathName();
    const CPathName path = GetPathName();
    // Started detached, so the mail program neither blocks the editor nor ends with it.
    if (!path.IsEmpty())
        QProcess::startDetached(QStringLiteral("xdg-email"),
                                {QStringLiteral("--attach"), FileNameString(path.GetOsText())});
    m_bSaving = false;
}
