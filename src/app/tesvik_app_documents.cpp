/*
 * Creates the document templates and type lists, connects the file commands to their handlers, and
 * takes documents from opening to closing. CreateDocTemplates has to run first, since the other
 * methods find their documents through m_templates and their types through m_openTypes and
 * m_saveTypes. New documents pass through PrepareOpenInfo, which describes the coming open in
 * m_pendingOpen, then through the template's OpenDocumentFile, after which the description is
 * cleared. At start, OpenFirstDocuments chooses between installation documents, named documents,
 * the saved workspace and a new document.
 */
#include "app/application_dialog_keys.h"
#include "app/dialog_registry.h"
#include "app/main_frame.h"
#include "app/open_kinds.h"
#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "app/store_program.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "app/tesvik_doc_host.h"
#include "app/tesvik_sub_doc.h"
#include "app/vmr_multi_doc_template.h"
#include "foundation/command_ids.h"
#include "foundation/file_system.h"
#include "foundation/file_type_list.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "platform/code_pages/file_name_bytes.h"
#include "platform/modal/modal_seam.h"
#include "storage/record_store.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

namespace {

// Without a settings store the text stays empty, and callers take empty as "not set" and use their
// own default.
CCharString ReadText(int section, int key) {
    CCharString text;
    if (g_Settings)
        g_Settings->GetString(section, key, text, SETTINGS_LEVEL_USER_MACHINE);
    return text;
}

// The id of the entry whose field 1 is the type named by the setting, else of the first entry; -1 for an empty
// list.
int DefaultTypeId(const CFileTypeList& types, int key) {
    int id = -1;
    if (!types.FindByField(ReadText(SECTION_DOCUMENT_FILES, key), 1, id))
        types.NthEntry(1, id);
    return id;
}

} // namespace

// The order of the two templates matters: GetDocTemplate takes the first and GetSubDocTemplate the
// last, so a template added after these would be taken for the one that makes pane documents.
void CTesvikApp::CreateDocTemplates() {
    m_templates.push_back(std::make_unique<CVMRMultiDocTemplate>(STRING_DOCUMENT_TEMPLATE,
                                                                 [] { return std::make_unique<CTesvikDoc>(); }));
    m_templates.push_back(std::make_unique<CVMRMultiDocTemplate>(STRING_DOCUMENT_TEMPLATE,
                                                                 [] { return std::make_unique<CTesvikSubDoc>(); }));
    const CPathName programFolder = CPathName::FromNative(m_programFolder);
    m_openTypes = std::make_unique<CFileTypeList>(SECTION_DOCUMENT_TYPES);
    m_openTypes->Load(g_Settings.get(), "T", "I", programFolder);
    m_saveTypes = std::make_unique<CFileTypeList>(SECTION_DOCUMENT_TYPES);
    m_saveTypes->Load(g_Settings.get(), "T", "SO", programFolder);
    m_commands.SetHandler(ID_FILE_NEW, [this] { OnFileNew(); });
    m_commands.SetHandler(ID_FILE_OPEN, [this] { OnFileOpen(); });
    m_commands.SetHandler(ID_OPEN_DOCUMENT_STORE, [this] { OnOpenDocumentStore(); });
    m_commands.SetHandler(ID_OPEN_FROM_LIST, [this] { OnOpenFromList(); });
    // The dialogs are callables installed from elsewhere; while none is installed the command is
    // disabled instead of doing nothing when chosen.
    m_commands.SetUpdateHandler(ID_OPEN_FROM_LIST, [](CCommandState& state) {
        state.m_enabled = static_cast<bool>(InstalledDialog<OpenFromListDialog>());
    });
    m_commands.SetHandler(ID_HELP_TOPIC_INDEX, [this] { OnOpenIndex(); });
    // Needs both the dialog and the index file, and the file is looked up at each update, so the
    // command follows the file as it comes and goes.
    m_commands.SetUpdateHandler(ID_HELP_TOPIC_INDEX, [this](CCommandState& state) {
        state.m_enabled = InstalledDialog<TopicIndexDialog>() && PathExists(GetTopicIndexPath());
    });
    m_commands.SetHandler(ID_APP_ABOUT, [] {
        if (const auto& showAbout = InstalledDialog<AboutBox>())
            showAbout();
    });
    m_commands.SetUpdateHandler(
        ID_APP_ABOUT, [](CCommandState& state) { state.m_enabled = static_cast<bool>(InstalledDialog<AboutBox>()); });
    m_commands.SetHandler(ID_USER_SETUP, [this] { OnUserSetup(); });
    m_commands.SetUpdateHandler(ID_USER_SETUP, [](CCommandState& state) {
        state.m_enabled = static_cast<bool>(InstalledDialog<UserSetupDialog>());
    });
    m_commands.SetHandler(ID_WINDOW_CLOSE_ALL, [this] { OnCloseAll(); });
    m_commands.SetHandler(ID_FILE_SAVE_ALL, [this] { OnSaveAll(); });
    m_commands.SetUpdateHandler(ID_FILE_SAVE_ALL, [this](CCommandState& state) {
        const std::vector<CTesvikDoc*>& documents = GetDocTemplate()->GetDocuments();
        state.m_enabled = std::any_of(documents.begin(), documents.end(), [](CTesvikDoc* d) { return d->CanSave(); });
    });
    // Closing the main frame asks every document first.
    m_commands.SetHandler(ID_APP_EXIT, [this] {
        if (m_mainFrame)
            m_mainFrame->close();
    });
}

// The cast yields null both for no active document and for one that is no CTesvikDoc; both give
// mode 0.
int32_t CTesvikApp::GetActiveDocMode() const {
    const auto* document = dynamic_cast<const CTesvikDoc*>(m_activeDocument);
    return document ? document->GetStyleMode() : 0;
}

// True says that the dialog was run, whatever the user did in it; false says that none is
// installed.
bool CTesvikApp::OnUserSetup() {
    const auto& userSetup = InstalledDialog<UserSetupDialog>();
    if (!userSetup)
        return false;
    userSetup(GetMainFrame());
    return true;
}

void CTesvikApp::OnSaveAll() {
    // The documents see the mode: they save without the close question.
    m_saveAllMode = SAVE_ALL_RUNNING;
    // Nothing may return between the two assignments, or later saves and closes would still be
    // treated as part of a save-all.
    SaveAllModified();
    m_saveAllMode = SAVE_ALL_NORMAL;
}

void CTesvikApp::DestroyDocTemplates() {
    // The documents' dialogs go first, their pane documents (of the second template) with them.
    if (CVMRMultiDocTemplate* docTemplate = GetDocTemplate())
        for (CTesvikDoc* document : std::vector<CTesvikDoc*>(docTemplate->GetDocuments()))
            document->CloseDialogs();
    // Popping from the back destroys the pane template before the main one; clearing the vector
    // would not promise that order.
    while (!m_templates.empty())
        m_templates.pop_back();
}

CVMRMultiDocTemplate* CTesvikApp::GetDocTemplate() const {
    return m_templates.empty() ? nullptr : m_templates.front().get();
}

CVMRMultiDocTemplate* CTesvikApp::GetSubDocTemplate() const {
    return m_templates.empty() ? nullptr : m_templates.back().get();
}

// Gives the lowest number from 1 that no other hosted document holds: with 1, 2 and 4 taken it
// returns 3. Both templates are searched, so documents and panes share one numbering. The asking
// document is left out and can therefore be given its own number again.
uint16_t CTesvikApp::GetFreeDocumentNumber(const CTesvikDoc* asking) const {
    std::set<uint16_t> taken;
    for (const auto& docTemplate : m_templates)
        for (const CTesvikDoc* document : docTemplate->GetDocuments())
            if (document != asking && document->GetHost())
                taken.insert(document->GetHost()->GetFlag());
    uint16_t number = 1;
    while (taken.count(number))
        ++number;
    return number;
}

// Fills m_pendingOpen for the next open. The type comes from the first of these that finds an
// entry: typeNumber, a position counted from 1; typeIndex, an entry id from 0; the extension,
// matched with field 5; the default open type. Callers without a choice pass 0 and -1. False means
// that none was found, and m_pendingOpen then stays cleared.
bool CTesvikApp::PrepareOpenInfo(const CPathName& path, CFileTypeList& types, int typeNumber, int typeIndex) {
    m_pendingOpen.Clear();
    // An empty path stands for a new document: it takes its type name and style from the default
    // save type and carries no path.
    if (path.IsEmpty()) {
        GetDefaultSaveFilter(m_pendingOpen.m_strTypeName, m_pendingOpen.m_strStyleField);
        m_pendingOpen.m_nFlags = CDocOpenInfo::FLAG_PREPARED;
        return true;
    }
    uint32_t flags = path.IsUrl() ? uint32_t{CDocOpenInfo::FLAG_URL} : 0u;
    CPathName file = path;
    CCharString before, asExtension;
    // From here on the path without the suffix is used, also as m_path; the split-off extension
    // travels separately in m_strAsExtension and has its say in the choice of type.
    if (SplitAsSuffix(path.GetText(), before, asExtension)) {
        file = path.WithText(before);
        flags |= CDocOpenInfo::FLAG_AS_SUFFIX;
    }
    const CCharString extension = EffectiveExtension(file, asExtension);
    CPathName packed;
    // For a package, m_path keeps naming the package itself while m_packedDocPath names the
    // document inside it. The two flags tell a package at a URL from one on disk.
    if (IsStorePackageExtension(extension)) {
        packed = GetStoreContainedDocument(file);
        flags |= file.IsUrl() ? uint32_t{CDocOpenInfo::FLAG_URL_PACKAGE} : uint32_t{CDocOpenInfo::FLAG_PACKAGE};
    }
    int id = -1;
    const CFileTypeEntry* entry = nullptr;
    // A position or id that finds nothing is no failure: entry stays null and the extension is
    // tried next.
    if (typeNumber > 0)
        entry = types.NthEntry(typeNumber, id);
    else if (typeIndex >= 0)
        entry = types.FindById(typeIndex);
    if (!entry && types.FindByField(extension, 5, id))
        entry = types.FindById(id);
    if (!entry)
        entry = types.FindById(DefaultTypeId(types, KEY_DOCUMENT_FILES_OPEN_TYPE));
    if (!entry)
        return false;
    entry->GetField(2, m_pendingOpen.m_strTypeName);
    entry->GetField(4, m_pendingOpen.m_strStyleField);
    m_pendingOpen.m_strAsExtension = asExtension;
    m_pendingOpen.m_path = file;
    m_pendingOpen.m_packedDocPath = packed;
    m_pendingOpen.m_nFlags = flags | CDocOpenInfo::FLAG_PREPARED;
    return true;
}

// The setting names the type by field 1, while fields 2 and 4 are handed out, the same two that
// PrepareOpenInfo takes from an entry. Without a match the name comes from the resources and the
// style is empty.
void CTesvikApp::GetDefaultSaveFilter(CCharString& typeName, CCharString& styleField) const {
    int id = -1;
    const CFileTypeEntry* entry =
        m_saveTypes->FindByField(ReadText(SECTION_DOCUMENT_FILES, KEY_DOCUMENT_FILES_SAVE_TYPE), 1, id)
            ? m_saveTypes->FindById(id)
            : nullptr;
    // Emptied before the early return, so a caller's old style cannot stay beside the default
    // name.
    styleField.Empty();
    if (!entry) {
        typeName = ResString(STRING_DEFAULT_SAVE_FILTER);
        return;
    }
    entry->GetField(2, typeName);
    entry->GetField(4, styleField);
}

// Only ever switches the flag on, so opening an ordinary document cannot lift a ban set by
// another. OnDocumentClosing is where it can go off again.
void CTesvikApp::UpdateNoComputeFlag(const CTesvikDoc& opened) {
    if (!m_noCompute)
        m_noCompute = (opened.GetInfoFlags() & CTesvikDoc::INFO_NO_COMPUTING) != 0;
}

// Works the flag out afresh from the documents that remain. The closing one is skipped because it
// can still be in the list at this point.
void CTesvikApp::OnDocumentClosing(const CTesvikDoc* closing) {
    m_noCompute = false;
    if (CVMRMultiDocTemplate* docTemplate = GetDocTemplate())
        for (const CTesvikDoc* document : docTemplate->GetDocuments())
            if (document != closing && (document->GetInfoFlags() & CTesvikDoc::INFO_NO_COMPUTING)) {
                m_noCompute = true;
                break;
            }
}

void CTesvikApp::LimitReadOnlyDocuments() {
    int limit = 10;
    if (g_Settings)
        g_Settings->GetInt(SECTION_PROGRAMS, KEY_PROGRAMS_READ_ONLY_LIMIT, limit, SETTINGS_LEVEL_USER_MACHINE);
    CVMRMultiDocTemplate* docTemplate = GetDocTemplate();
    // A limit of 0 or less switches the limiting off; without a setting it is 10.
    if (limit < 1 || !docTemplate)
        return;
    // Closing changes the list, so each pass counts anew and closes at most one document, the one
    // with the lowest serial. With a limit of 10 and 12 read-only documents, two passes close one
    // each and the third finds 10 and returns. The loop relies on OnCloseDocument taking the
    // document out of the list.
    for (;;) {
        CTesvikDoc* oldest = nullptr;
        int count = 0;
        for (CTesvikDoc* document : docTemplate->GetDocuments()) {
            if (!document->IsReadOnly())
                continue;
            ++count;
            if (!oldest || document->GetSerial() < oldest->GetSerial())
                oldest = document;
        }
        if (count <= limit)
            return;
        oldest->OnCloseDocument();
    }
}

// Returns null on failure, with a message only when the template is missing. Flags and master are
// set before AttachToMaster, which works on the pane as it then stands; a pane that cannot be
// attached is closed again, so no half-made one stays in the list.
CTesvikDoc* CTesvikApp::CreatePaneDocument(CTesvikDoc* master, int flags, const CCharString* paragraphs) {
    CVMRMultiDocTemplate* docTemplate = GetSubDocTemplate();
    if (!docTemplate) {
        ShowMessage(MSG_ERROR, MSG_DOCUMENT_NOT_CREATED);
        return nullptr;
    }
    auto* pane = dynamic_cast<CTesvikSubDoc*>(docTemplate->CreateDocument());
    if (!pane)
        return nullptr;
    pane->SetFlags(flags);
    pane->SetMaster(master);
    if (!pane->AttachToMaster(paragraphs)) {
        pane->OnCloseDocument();
        return nullptr;
    }
    return pane;
}

// Pane documents need the temporary record file open and writable; asking for none of them
// succeeds without it.
bool CTesvikApp::CanCreatePaneDocuments(int count) const {
    return count <= 0 || (m_tempRecordFile && m_tempRecordFile->IsOpen() && m_tempRecordFile->IsWritable());
}

CCharString CTesvikApp::GetShellsFolder() const {
    CCharString folder = ReadText(SECTION_SHELLS, KEY_SHELLS_SHELL_FOLDER);
    if (folder.IsEmpty())
        folder = m_resourceFolder + "shells";
    // The result ends in a slash, since GetNewDocumentShell appends the file name directly:
    // "/a/shells" becomes "/a/shells/".
    if (folder.Right(1) != "/")
        folder += "/";
    return folder;
}

// A shell picked earlier in the new-document dialog goes before the one in the settings. An empty
// path means that neither is set.
CPathName CTesvikApp::GetNewDocumentShell() const {
    if (!m_chosenShell.IsEmpty())
        return m_chosenShell;
    const CCharString folder = GetShellsFolder();
    CCharString name = ReadText(SECTION_SHELLS, KEY_SHELLS_DEFAULT_SHELL);
    if (name.IsEmpty())
        return CPathName();
    // Looks for the extension in the last five characters: "plain" becomes "plain.shl", while
    // "plain.shl" and "plain.shlx" stay as they are.
    if (name.Right(5).Find(".shl") < 0)
        name += ".shl";
    return CPathName::FromNative(folder + name);
}

CTesvikDoc* CTesvikApp::OnFileNew() {
    CVMRMultiDocTemplate* docTemplate = GetDocTemplate();
    if (!docTemplate) {
        ShowMessage(MSG_ERROR, MSG_DOCUMENT_NOT_CREATED);
        return nullptr;
    }
    // The dialog is offered only once start-up is finished, so the blank document made at start
    // asks nothing. Cancelling returns before anything has changed.
    if (const auto& chooseShell = InstalledDialog<NewDocumentDialog>(); m_startupFinished && chooseShell) {
        CPathName shell;
        if (!chooseShell(shell))
            return nullptr;
        // Accepting without a shell keeps the earlier choice, which GetNewDocumentShell goes on
        // using.
        if (!shell.IsEmpty())
            m_chosenShell = shell;
    }
    CTesvikDoc* document = nullptr;
    if (PrepareOpenInfo(CPathName(), *m_openTypes, 0, -1))
        document = docTemplate->OpenDocumentFile(nullptr, true);
    // During start-up the new document may itself be the blank one, so replacing is left until
    // start-up is over.
    if (document && m_startupFinished)
        ReplaceBlankStartupDocument(document);
    m_pendingOpen.Clear();
    return document;
}

CTesvikDoc* CTesvikApp::CreateClientDocument(bool visible) {
    CVMRMultiDocTemplate* docTemplate = GetDocTemplate();
    // A client's document is no blank start-up document that the next open may close: with none standing, the
    // client's could take its title.
    if (!FindBlankStartupDocument())
        m_firstBlankHandled = true;
    CTesvikDoc* document = nullptr;
    // The same preparation as in OnFileNew, but with no dialog, no message and no replacing of the
    // blank document; null is the only sign of failure.
    if (docTemplate && PrepareOpenInfo(CPathName(), *m_openTypes, 0, -1))
        document = docTemplate->OpenDocumentFile(nullptr, visible);
    m_pendingOpen.Clear();
    return document;
}

void CTesvikApp::OnFileOpen() {
    const int initial = DefaultTypeId(*m_openTypes, KEY_DOCUMENT_FILES_OPEN_TYPE);
    CCharString folder = ReadText(SECTION_DOCUMENT_FILES, KEY_DOCUMENT_FILES_LAST_FOLDER);
    if (folder.IsEmpty())
        folder =
            QFileInfo(FileNameString(m_settingsFolder + "docs")).isDir() ? m_settingsFolder + "docs" : m_settingsFolder;
    // The filter pairs of the open types: the description with its pattern names each of Qt's filters.
    CByteBuffer filter;
    int position = 1;
    const int count = m_openTypes->BuildFilter(filter, initial, position);
    QStringList names;
    // The buffer holds zero-terminated strings in pairs, description then pattern. Each turn takes
    // the description and steps over both strings, so count must be the number of pairs.
    const char* pair = reinterpret_cast<const char*>(filter.GetData());
    for (int i = 0; i < count; ++i) {
        names.append(FromAnsi(CCharString(pair)));
        pair += strlen(pair) + 1;
        pair += strlen(pair) + 1;
    }
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setDirectory(FileNameString(folder));
    dialog.setNameFilters(names);
    // The position counts from 1 and the list from 0; a position outside the list leaves the
    // dialog's own first choice.
    if (position >= 1 && position <= names.size())
        dialog.selectNameFilter(names[position - 1]);
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    // Turns the chosen filter back into a position from 1. A filter that is not in the list gives
    // -1 + 1 = 0, which PrepareOpenInfo reads as no chosen type. The number applies to every file
    // picked.
    const int typeNumber = static_cast<int>(names.indexOf(dialog.selectedNameFilter())) + 1;
    for (const QString& chosen : dialog.selectedFiles())
        OpenWithType(CPathName::FromNative(FileNameText(chosen)), *m_openTypes, typeNumber, -1, true);
}

// True means that the pending flag was set, even if no document was listed or opened;
// OpenFirstDocuments then leaves out the workspace and the new document.
bool CTesvikApp::OpenPendingInstallationDocuments() {
    int pending = 0;
    if (!g_Settings ||
        !g_Settings->GetInt(SECTION_SETUP, KEY_SETUP_DOCUMENTS_PENDING, pending, SETTINGS_LEVEL_USER_MACHINE) ||
        pending == 0)
        return false;
    CCharString value;
    // Entries are numbered from 1 and reading ends at the first one missing: with 1, 2 and 4
    // present, only 1 and 2 are opened.
    for (int index = 1; g_Settings->ReadValue(
             CSettingsKey(SECTION_INSTALL_MACROS, CSettingsKey::NO_INDEX, KEY_INSTALL_MACROS_DOCUMENT, index), value,
             SETTINGS_LEVEL_USER_MACHINE);
         ++index) {
        g_Settings->ExpandMacros(value, SECTION_INSTALL_MACROS, "%INS_");
        OpenWithType(PathFromUserText(value), *m_openTypes, 0, -1, false);
    }
    // Cleared after the loop and whatever the opens returned, so a document that fails to open
    // does not keep the flag set.
    g_Settings->SetInt(SECTION_SETUP, KEY_SETUP_DOCUMENTS_PENDING, 0, SETTINGS_LEVEL_USER);
    return true;
}

void CTesvikApp::OpenFirstDocuments() {
    // Documents an installation left to be opened take the place of the workspace and of the new document.
    if (OpenPendingInstallationDocuments() && !m_options.m_documentsNamed)
        return;
    if (m_options.m_documentsNamed) {
        for (const CCharString& token : m_tokens) {
            // Options among the tokens are passed over here; only plain ones name documents.
            if (ClassifyCommandLineToken(token) != TOKEN_PLAIN)
                continue;
            // A web address stands as it is; a file is named from the working folder.
            const bool address = token.Find("://") >= 0;
            const CCharString path =
                address ? token : FileNameText(QFileInfo(FileNameString(token)).absoluteFilePath());
            // "file.tex#marker" opens the file at its marker.
            if (!address && path.Find(".tex#") >= 0)
                OpenLinkTarget(CPathName(), path);
            else
                OpenWithType(PathFromUserText(path), *m_openTypes, 0, -1, false);
        }
    } else if (RestoreWorkspace() == 0 && m_options.m_newDocument) {
        // Reached only when no document was named, the workspace brought back nothing and the
        // options ask for a new document.
        OnFileNew();
    }
}
