/*
 * Brings a document into memory, either as a new one made from a shell or as an opened file, and
 * settles which filter a later save will use. Both ways in clear the old contents, find a name for
 * the work file and pass source, work file and filter to ReadDocument, which makes its checks
 * before it builds host, style table and content. ChooseSaveFilter follows a successful read,
 * because it consults the preamble that came with it. The open info taken from the application is
 * shared by these steps: it supplies the type name and receives the save filter.
 */
#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_session.h"
#include "app/program_settings.h"
#include "app/readable_source.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "app/tesvik_doc_host.h"
#include "editing/tex_paragraph.h"
#include "foundation/app_services.h"
#include "foundation/cas_session.h"
#include "foundation/file_operations.h"
#include "foundation/file_system.h"
#include "foundation/file_type_list.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/status_text.h"
#include "foundation/string_ids.h"
#include "foundation/time_value.h"
#include "foundation/url_file_hook.h"
#include "foundation/wait_cursor.h"
#include "graphics/store/graphics_store.h"
#include "platform/code_pages/file_name_bytes.h"
#include "storage/doc_class_record.h"
#include "storage/doc_content.h"
#include "storage/style_filter_api.h"
#include "storage/style_filter_dll.h"
#include "storage/style_table.h"

#include <QStorageInfo>
#include <cstring>

namespace {

// A web-address source counts as this many bytes while little space is free.
enum : int64_t { URL_SOURCE_BYTES = 32768, URL_CHECK_BELOW_KB = 200 };

// The text of a preamble slot that holds text; empty when it holds none.
CCharString SlotText(const CPreamble* preamble, int slot) {
    CCharString text;
    if (preamble)
        preamble->GetSlotString(slot, text);
    return text;
}

// Does nothing without a preamble, so callers can pass GetPreamble() unchecked.
void SetSlotText(CPreamble* preamble, int slot, const CCharString& text) {
    if (preamble)
        preamble->SetSlot(slot, text.GetString(), text.GetLength(), CPreamble::TYPE_TEXT);
}

CCharString CurrentTimeText() {
    CCharString text;
    CTimeValue::Now().Format(text, "%#c");
    return text;
}

// Works on a copy, so ReadDocument can derive both companion names from the same source path.
CPathName WithExtensionOf(const CPathName& path, unsigned extensionString) {
    CPathName changed = path;
    changed.ChangeExtension(ResString(extensionString));
    return changed;
}

std::unique_ptr<CParagraph> MakeTexParagraph(int id, CParagraphOwner* owner) {
    return std::make_unique<CTexParagraphImpl>(id, owner);
}

} // namespace

int64_t CTesvikDoc::NeededKb(int64_t sourceBytes) {
    // Four times the source in whole kilobytes, with a floor of 16: 5119 bytes give 16, 5120 give
    // 4 * 5 = 20, and 10000 give 4 * 9 = 36, as the division drops the remainder.
    return sourceBytes > 5119 ? 4 * (sourceBytes / 1024) : 16;
}

// On a fixed drive the work file stands beside the document under the first free extension from
// .aaa upwards; a URL or a document on another kind of drive gets a unique name in the temporary
// folder. An empty result means that every extension was taken, and the caller has to give up.
CPathName CTesvikDoc::MakeWorkFileName(const CPathName& documentPath) {
    if (!documentPath.IsUrl() && IsFixedDrive(documentPath)) {
        CPathName candidate = documentPath;
        char extension[] = ".aaa";
        candidate.ChangeExtension(CCharString(extension));
        while (PathExists(candidate)) {
            // Counted on as a three-letter number in base 26; a carry out of the first letter ends the names.
            int letter = 3;
            // Index 0 holds the dot, so the letters sit at 1 to 3. From .aaz the last letter wraps
            // and the one before it rises, giving .aba; .azz gives .baa; .zzz brings letter down
            // to 0.
            while (letter >= 1 && extension[letter] == 'z')
                extension[letter--] = 'a';
            if (letter < 1)
                return CPathName();
            ++extension[letter];
            candidate.ChangeExtension(CCharString(extension));
        }
        return candidate;
    }
    // A name base of its own: closing a new document deletes every file of its shell copy's base.
    return MakeUniqueName(CPathName::FromNative(g_App->GetFolder(CTesvikApp::FOLDER_TEMP)), "zjt", ".aaa", true);
}

// Reads a temporary copy of the shell, so the shell itself stays as it is. Fails when no type name
// is pending, when the shell is missing or cannot be copied, or when the read fails.
bool CTesvikDoc::OnNewDocument() {
    DeleteContents();
    SetModifiedFlag(false);
    const CPathName shell = g_App->GetNewDocumentShell();
    m_openInfo = g_App->GetPendingOpenInfo();
    m_bAddToRecent = g_App->GetRecentListFlag();
    if (m_openInfo.m_strTypeName.IsEmpty())
        return false;
    CStyleFilterDll filter(g_App, m_openInfo.m_strTypeName);
    m_bUntitled = true;
    const CPathName tempFolder = CPathName::FromNative(g_App->GetFolder(CTesvikApp::FOLDER_TEMP));
    const CPathName copy = MakeUniqueName(tempFolder, "zjt", ".tex", true);
    m_strShellCopy = copy.GetOsText();
    if (shell.IsEmpty() || !PathExists(shell) || !CopyPathItem(shell, copy)) {
        // Named as the shell, not as its copy that was never made.
        ShowMessage(MSG_WARNING, MSG_FILTER_READ_ERROR, shell.GetOsText().GetString());
        return false;
    }
    // The copy may have taken over a read-only attribute from the shell.
    SetFileAttrs(copy, FILE_ATTR_WRITABLE);
    const CPathName workFile = MakeUniqueName(tempFolder, "zjt", ".aaa", true);
    if (!ReadDocument(copy, workFile, filter))
        return false;
    CCharString shellsFolder;
    if (g_Settings)
        g_Settings->GetString(SECTION_SHELLS, KEY_SHELLS_SHELL_FOLDER, shellsFolder, SETTINGS_LEVEL_USER_MACHINE);
    // A shell under the shells folder is recorded relative to it, any other with its whole path,
    // both without extension. This has to follow ReadDocument: without a preamble SetSlotText
    // would drop the values silently.
    CPathName relative = shell;
    if (!shellsFolder.IsEmpty()) {
        CPathName base = CPathName::FromNative(shellsFolder);
        base.AddTrailingSeparator();
        if (relative.SetBase(base))
            relative.MakeRelativeToBase();
    }
    relative.ChangeExtension(CCharString());
    SetSlotText(GetPreamble(), SLOT_SHELL, relative.GetText());
    SetSlotText(GetPreamble(), SLOT_CREATED, CurrentTimeText());
    ChooseSaveFilter(filter);
    return true;
}

bool CTesvikDoc::OnOpenDocument(const CPathName& path) {
    m_openInfo = g_App->GetPendingOpenInfo();
    CStyleFilterDll filter(g_App, m_openInfo.m_strTypeName);
    const bool fromUrl = (m_openInfo.m_nFlags & CDocOpenInfo::FLAG_URL) != 0;
    // For a URL the address in the open info takes the place of the path argument.
    const CPathName read = fromUrl ? m_openInfo.m_path : path;
    DeleteContents();
    const CPathName workFile = MakeWorkFileName(read);
    if (workFile.IsEmpty())
        return false;
    m_strWorkFile = workFile.GetOsText();
    // When the open info names an unpacked file, the text comes from there, while the work file's
    // name and the recorded disk time still follow the opened path.
    const CPathName source = m_openInfo.m_packedDocPath.IsEmpty() ? read : m_openInfo.m_packedDocPath;
    if (!ReadDocument(source, workFile, filter))
        return false;
    ChooseSaveFilter(filter);
    if (IsReadOnly())
        g_App->LimitReadOnlyDocuments();
    m_bUntitled = false;
    if (!fromUrl)
        m_timeOnDisk = static_cast<time_t>(FileSizeOrTime(read, FILE_INFO_TIME));
    return true;
}

// Runs in stages: questions about space, a check or fetch of the source, then building the objects
// and loading. A refusal in the first two leaves host, style table and content untouched. After a
// failed load the content and style table are dropped, but the host and the work file's name stay
// set.
bool CTesvikDoc::ReadDocument(const CPathName& source, const CPathName& workFile, CStyleFilterDll& filter) {
    const QStorageInfo storage(FileNameString(workFile.GetFolder().GetOsText()));
    // A volume that cannot be queried counts as full, so the questions below can come up for it.
    const int64_t freeKb = storage.isValid() ? storage.bytesAvailable() / 1024 : 0;
    CCharString root = FileNameText(storage.rootPath());
    if (g_App->IsLowSpaceWarningOn() && freeKb < LOW_SPACE_KB) {
        const int answer =
            ShowMessage(MSG_YESNO_WARN, MSG_LOW_DISK_SPACE, root.GetString(), static_cast<long long>(freeKb));
        // Any answer but yes switches the warning off for later checks as well, CheckDiskSpace
        // included; the read goes on either way.
        g_App->SetLowSpaceWarning(answer == ANSWER_YES);
    }
    int64_t size = -1;
    // A web source has no known size before its fetch, so it is estimated, and only when less than
    // 200 KB is free. The 32768 bytes need 4 * 32 = 128 KB: with 100 KB free the user is asked,
    // with 150 KB not. Otherwise -1 skips the space check.
    if (source.IsUrl())
        size = freeKb < URL_CHECK_BELOW_KB ? int64_t{URL_SOURCE_BYTES} : -1;
    else
        size = GetFileSizeOf(source);
    if (size >= 0) {
        const int64_t needed = NeededKb(size);
        if (freeKb < needed) {
            // Trims "/home/" to "/home" for the message; a bare "/" is kept, as it would become
            // empty.
            if (root.GetLength() > 1 && root.Right(1) == "/")
                root = root.Left(root.GetLength() - 1);
            const int answer = ShowMessage(MSG_YESNO_WARN, MSG_NOT_ENOUGH_SPACE, root.GetString(),
                                           static_cast<long long>(freeKb), static_cast<long long>(needed));
            if (answer == ANSWER_NO)
                return false;
        }
    }
    // A file that is not there, cannot be read or is no text is named with the reason, before any work file exists.
    if (!source.IsUrl() && !CheckReadableSource(source))
        return false;
    // A web address is read from the local copy that its fetch gives, held until the read is over.
    CCharString fetched;
    if (source.IsUrl() && !UrlHookFetch(AppUrlFileHook(), source, fetched)) {
        ShowMessage(MSG_WARNING, MSG_URL_NOT_FETCHED, source.GetText().GetString());
        return false;
    }
    const CPathName readFrom = source.IsUrl() ? CPathName::FromNative(fetched) : source;

    SetModifiedFlag(false);
    const CWaitCursor wait(g_App);
    m_strWorkFile = workFile.GetOsText();
    m_pHost = std::make_unique<CTesvikDocHost>(this);
    m_pHost->SetFlag(g_App->GetFreeDocumentNumber(this));
    ShowStatusTextId(g_App, STRING_READING);
    m_pStyleTable =
        std::make_unique<CDocStyleTable>(g_Settings.get(), g_App, g_App->GetStyleEntryTable(), g_MessageService.get());
    // Load is to find nothing under the work file's name.
    DeletePathItem(workFile);
    if (source.IsUrl()) {
        m_keptWorkFile.Empty();
        m_autoSaveCopy.Empty();
    } else {
        if (filter.Flags() & STYLE_FILTER_KEEP_WORKING_COPY)
            m_keptWorkFile = WithExtensionOf(source, STRING_KEPT_WORK_FILE_EXT);
        m_autoSaveCopy = WithExtensionOf(source, STRING_AUTO_SAVE_EXT);
    }
    m_pContent = std::make_unique<CDocContent>(g_App->GetTempRecordFile(), g_Settings.get());
    m_pContent->SetParagraphConstructor(MakeTexParagraph);
    m_pContent->SetGraphicsStore(
        std::make_unique<CGraphicsStore>(g_App->GetGraphicsManager(), g_Settings.get(), g_MessageService.get(), g_App));
    // The content gets a bare pointer while m_pHost keeps ownership, so the host must outlive the
    // content.
    m_pContent->SetDocumentHost(m_pHost.get());
    if (source.IsUrl())
        m_pContent->SetWebSource(source);
    const bool loaded =
        m_pContent->Load(workFile, m_keptWorkFile, m_autoSaveCopy, readFrom, &filter, m_pStyleTable.get());
    // Pairs with the fetch above whether or not the load succeeded; the local copy must not be
    // read after this.
    if (source.IsUrl())
        UrlHookRelease(AppUrlFileHook(), source);
    // A failed attach ends like a failed load. On success the document counts as unchanged,
    // whatever loading and attaching did to its flags.
    if (loaded && m_pContent->AttachEditor(EditorKey(), m_pStyleTable.get(), m_nAuxFlags)) {
        m_pContent->ClearModified(nullptr);
        // The definitions saved with the document are offered to the active engine.
        if (m_nAuxFlags == 0 && g_CasSession)
            g_CasSession->RestoreDocumentDefinitions(m_pHost.get(), source, m_pContent->GetPreamble());
        return true;
    }
    // The content goes first, because it was given a bare pointer to the style table.
    m_pContent.reset();
    m_pStyleTable.reset();
    return false;
}

// The first rule that applies decides: the filter named in the preamble, if the setting allows it
// and its file is in the program folder; none, if the reading filter cannot write; else the type
// the document was opened with, or the default where that will not do. With an empty save filter
// CanSave answers false and Save turns into Save As.
void CTesvikDoc::ChooseSaveFilter(CStyleFilterDll& filter) {
    int fromPreamble = 0;
    if (g_Settings)
        g_Settings->GetInt(SECTION_DOCUMENT_FILES, KEY_DOCUMENT_FILES_PREAMBLE_SAVE_FILTER, fromPreamble,
                           SETTINGS_LEVEL_USER_MACHINE);
    const CCharString named = SlotText(GetPreamble(), SLOT_SAVE_FILTER);
    if (fromPreamble && !named.IsEmpty() &&
        PathExists(CPathName::FromNative(g_App->GetFolder(CTesvikApp::FOLDER_PROGRAM) + named))) {
        m_openInfo.m_strSaveFilter = named;
        return;
    }
    if (!(filter.Flags() & STYLE_FILTER_CAN_WRITE)) {
        m_openInfo.m_strSaveFilter = CCharString();
        return;
    }
    CCharString name = m_openInfo.m_strTypeName;
    if (!HasOwnClass()) {
        // Save As offers the types marked "S" only to documents with a class of their own.
        int id = -1;
        CCharString uses;
        const CFileTypeEntry* entry =
            g_App->GetSaveTypes().FindByField(name, 2, id) ? g_App->GetSaveTypes().FindById(id) : nullptr;
        // The default steps in when the type is empty, not listed, without a uses field, or marked
        // "S": uses of "O" keep the type, "SO" does not.
        if (name.IsEmpty() || !entry || !entry->GetField(3, uses) || uses.Find('S') >= 0)
            name = ResString(STRING_DEFAULT_SAVE_FILTER);
    }
    m_openInfo.m_strSaveFilter = name;
}

// Once the info flag is set, a missing class record counts as a class of its own; a class name
// that contains "sebase" anywhere does not.
bool CTesvikDoc::HasOwnClass() const {
    if (!(GetInfoFlags() & INFO_OWN_CLASS))
        return false;
    const CDocClassRecord* record = GetPreamble() ? GetPreamble()->GetClassRecord() : nullptr;
    if (!record)
        return true;
    // Starts empty, so a field that fills in nothing also counts as a class of its own.
    char className[256] = "";
    record->GetField(CDocClassRecord::FIELD_CLASS_NAME, className, sizeof className);
    return strstr(className, "sebase") == nullptr;
}

// The caller owns the result but must not keep it longer than m_pHost, which it borrows. On
// failure the copy's file is deleted too, so pass no file that is still needed.
std::unique_ptr<CDocContent> CTesvikDoc::OpenDatabaseCopy(const CPathName& copy) {
    auto content = std::make_unique<CDocContent>(g_App ? g_App->GetTempRecordFile() : nullptr, g_Settings.get(), true);
    content->SetParagraphConstructor(MakeTexParagraph);
    // Its frames find their pictures through a store of their own, as the document's do.
    content->SetGraphicsStore(std::make_unique<CGraphicsStore>(g_App ? g_App->GetGraphicsManager() : nullptr,
                                                               g_Settings.get(), g_MessageService.get(), g_App));
    content->SetDocumentHost(m_pHost.get());
    // The copy alone, without a style: it is the document as its working file holds it.
    if (content->Load(CPathName(), copy, CPathName(), CPathName(), nullptr, nullptr))
        return content;
    // Dropped before the deletion, so that the content no longer holds the file.
    content.reset();
    DeletePathItem(copy);
    return nullptr;
}
