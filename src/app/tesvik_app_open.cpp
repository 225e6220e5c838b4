/*
 * Opens documents from paths, web addresses, packages and configured entries, and decides what
 * goes to the desktop instead. Most requests enter through OpenWithType, which fills m_pendingOpen
 * and calls OpenDocumentFile; that one hands over, converts, finds an open document, unpacks or
 * passes on a quiz, in this order, before the template loads the file. m_pendingOpen carries the
 * request between these steps and is cleared when the open ends. m_nextOpen turns false when a
 * path went to the desktop, so that a null document can be told from a failure.
 */
#include "app/accepted_drives.h"
#include "app/application_dialog_keys.h"
#include "app/converter_program.h"
#include "app/dialog_registry.h"
#include "app/document_view.h"
#include "app/main_frame.h"
#include "app/open_kinds.h"
#include "app/program_messages.h"
#include "app/program_settings.h"
#include "app/store_program.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "app/vmr_multi_doc_template.h"
#include "document/objects/input_state.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/doc_services.h"
#include "foundation/edit_dispatch.h"
#include "foundation/file_operations.h"
#include "foundation/file_system.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "foundation/tex_unescape.h"
#include "platform/launched_programs/launched_window.h"

#include <QWidget>

namespace {

// The path without its extension, and the extension.
void SplitExtension(const CPathName& path, CCharString& stem, CCharString& extension) {
    extension = path.GetExtension().GetText();
    stem = path.GetText().Left(path.GetText().GetLength() - extension.GetLength());
}

} // namespace

// Local files on an accepted drive qualify unless they lie under the help folder. Without a help
// folder setting there is nothing more to exclude.
bool CTesvikApp::QualifiesForRecentList(const CPathName& path) const {
    if (path.IsUrl() || !IsOnAcceptedDrive(path))
        return false;
    CCharString folder;
    if (!g_Settings ||
        !g_Settings->GetString(SECTION_HELP_FILES, KEY_HELP_FILES_HELP_FOLDER, folder, SETTINGS_LEVEL_USER_MACHINE) ||
        folder.IsEmpty())
        return true;
    // The separator keeps a sibling folder apart: with the help folder "/opt/help", the file
    // "/opt/helpers/a.tex" still qualifies.
    if (folder.Right(1) != "/")
        folder += "/";
    return path.GetOsText().Find(folder.GetString()) != 0;
}

CTesvikDoc* CTesvikApp::FindOpenDocument(const CPathName& path) const {
    for (const auto& docTemplate : m_templates)
        if (CTesvikDoc* document = docTemplate->FindOpenDocument(path, CPathName()))
            return document;
    return nullptr;
}

// Compares the path with each open document and with the file unpacked from its package, and the
// first match decides. The stems must match exactly, while .rap and .tex are compared without
// regard to case. The caller may read `first` and `second` only for the results that fill them:
// CONFLICT_SAME_FILE sets neither, and `second` is set just for CONFLICT_PACKAGE_OF_PACKED_FILE.
int CTesvikApp::FindOpenDocumentConflict(const CPathName& path, CPathName& first, CPathName& second) const {
    CCharString stem, extension;
    SplitExtension(path, stem, extension);
    CVMRMultiDocTemplate* docTemplate = GetDocTemplate();
    if (!docTemplate)
        return CONFLICT_NONE;
    for (const CTesvikDoc* document : docTemplate->GetDocuments()) {
        CCharString documentStem, documentExtension, packageStem, packageExtension;
        SplitExtension(document->GetPathName(), documentStem, documentExtension);
        const CPathName& package = document->GetOpenInfo().m_packedDocPath;
        SplitExtension(package, packageStem, packageExtension);
        if (!documentStem.IsEmpty() && stem == documentStem) {
            if (extension == documentExtension)
                return CONFLICT_SAME_FILE;
            // With "/d/a.tex" open, a request for "/d/a.rap" has the same stem "/d/a" and ends
            // here.
            if (extension.CompareNoCase(".rap") == 0 && documentExtension.CompareNoCase(".tex") == 0) {
                first = document->GetPathName();
                return CONFLICT_PACKAGE_OF_FILE;
            }
        }
        if (!package.IsEmpty() && stem == packageStem && packageExtension.CompareNoCase(".tex") == 0) {
            if (extension.CompareNoCase(".tex") == 0) {
                first = document->GetPathName();
                return CONFLICT_PACKED_FILE;
            }
            if (extension.CompareNoCase(".rap") == 0) {
                first = document->GetPathName();
                second = package;
                return CONFLICT_PACKAGE_OF_PACKED_FILE;
            }
        }
    }
    return CONFLICT_NONE;
}

bool CTesvikApp::ShellOpen(const CPathName& path, const CCharString& marker) {
    const CCharString text = path.IsUrl() ? path.GetText() : path.GetOsText();
    if (ShellOpenPath(text, marker))
        return true;
    ShowMessage(MSG_WARNING, MSG_SHELL_OPEN_FAILED, text.GetString());
    return false;
}

// True means that the path was passed to the desktop, even if the desktop could not open it;
// ShellOpen has then told the user, and the caller must not open the path itself.
bool CTesvikApp::HandToShellIfNeeded(const CPathName& path, const CCharString& marker) {
    bool toShell = false;
    if (path.IsUrl()) {
        // Only documents of the program's own kinds are fetched over http and https; anything else is the
        // desktop's.
        const CCharString text = path.GetText();
        const int scheme = text.Find("://");
        const CCharString name = text.Left(scheme);
        const bool web = name.CompareNoCase("http") == 0 || name.CompareNoCase("https") == 0;
        // The search starts behind "://", so the first slash found ends the host name. An address
        // with no such slash has no path and goes to the desktop.
        const int pathStart = text.Find('/', scheme + 3);
        CCharString urlPath = pathStart < 0 ? CCharString() : text.Mid(pathStart);
        for (const char end : {'?', '#'})
            if (const int at = urlPath.Find(end); at >= 0)
                urlPath = urlPath.Left(at);
        const int dot = urlPath.ReverseFind('.');
        const bool named = dot >= 0 && urlPath.Find('/', dot) < 0;
        toShell = !web || urlPath.GetLength() <= 1 || !named || !IsFetchedUrlExtension(urlPath.Mid(dot));
    } else {
        toShell = IsWebPageExtension(path.GetExtension().GetText());
    }
    if (!toShell)
        return false;
    m_nextOpen = false;
    ShellOpen(path, marker);
    return true;
}

// Asks whether a document that is already open is to be loaded again from the requested path, and
// returns the document that then stands open. An unmodified document requested by its own path is
// returned without a question; one that came from a package is asked about even when unmodified,
// since its unpacked file would be replaced.
CTesvikDoc* CTesvikApp::ReopenCheck(const CPathName& requested, CTesvikDoc* document) {
    if (!document || requested.IsEmpty())
        return document;
    const CCharString asked = requested.IsUrl() ? requested.GetText() : requested.GetOsText();
    const CPathName& package = document->GetOpenInfo().m_packedDocPath;
    const CCharString packageText = package.GetOsText();
    int answer = ANSWER_NO;
    // Reopening drops what the open document holds: work that nobody watches (a script's call) takes No as the
    // answer nobody gave, and the user's changes stay.
    const int question = !g_MessageService || g_MessageService->AreMessagesWatched() ? MSG_YESNO : MSG_YESNO_DEFNO;
    if (document->GetPathName().Compare(requested) == 0) {
        if (!document->IsModified())
            return document;
        answer = ShowMessage(question, MSG_REOPEN_MODIFIED, asked.GetString());
    } else if (!package.IsEmpty() && package.Compare(requested) == 0) {
        answer = ShowMessage(question, MSG_REOPEN_PACKAGED, asked.GetString(), packageText.GetString(),
                             packageText.GetString(), asked.GetString());
    } else if (IsStorePackage(requested)) {
        // A package matters here only when the document it names is the open one, either by path
        // or as its packed file.
        const CPathName contained = GetStoreContainedDocument(requested);
        if (contained.IsEmpty() ||
            (contained.Compare(document->GetPathName()) != 0 && (package.IsEmpty() || contained.Compare(package) != 0)))
            return document;
        answer = ShowMessage(question, MSG_REOPEN_PACKAGE, asked.GetString(), packageText.GetString());
    } else {
        return document;
    }
    if (answer != ANSWER_YES)
        return document;
    // The old document must close first, or the lookup in OpenDocumentFile would find it again.
    // `package` refers into that document and must not be used after this. The last argument turns
    // the reopen check off, so the question is not asked twice.
    document->OnCloseDocument();
    return OpenWithType(requested, *m_openTypes, 0, -1, false, true);
}

CTesvikDoc* CTesvikApp::FindBlankStartupDocument() const {
    CVMRMultiDocTemplate* docTemplate = GetDocTemplate();
    if (!docTemplate)
        return nullptr;
    // The blank document is known by its title alone: the template's new-document name followed by
    // 1, with no file behind it.
    const CCharString title = docTemplate->GetDocString(CVMRMultiDocTemplate::DOC_STRING_NEW_NAME) + "1";
    for (CTesvikDoc* document : docTemplate->GetDocuments())
        if (document->IsUntitled() && document->GetTitle() == title)
            return document;
    return nullptr;
}

// Acts on the first document opened and on no later one, because the flag is set whether or not a
// blank document was found. A blank document with changes stays open.
void CTesvikApp::ReplaceBlankStartupDocument(const CTesvikDoc* opened) {
    if (!m_firstBlankHandled) {
        CTesvikDoc* blank = FindBlankStartupDocument();
        if (blank && blank != opened && !blank->IsModified())
            blank->OnCloseDocument();
    }
    m_firstBlankHandled = true;
}

// Also true when there is no blank document left to replace.
bool CTesvikApp::IsBlankStartupDocumentKept() const {
    if (m_firstBlankHandled)
        return true;
    const CTesvikDoc* blank = FindBlankStartupDocument();
    return !blank || blank->IsModified();
}

CTesvikDoc* CTesvikApp::OpenDocumentFile(const CPathName& requested) {
    m_nextOpen = true;
    CVMRMultiDocTemplate* docTemplate = GetDocTemplate();
    if (!docTemplate) {
        ShowMessage(MSG_ERROR, MSG_DOCUMENT_NOT_CREATED);
        return nullptr;
    }
    // A caller that has prepared m_pendingOpen, as OpenWithType does, may have chosen a type or
    // suffix that a second preparation would lose. Such a caller also asks the reopen question
    // itself.
    const bool preparedByCaller = (m_pendingOpen.m_nFlags & CDocOpenInfo::FLAG_PREPARED) != 0;
    if (!preparedByCaller && !PrepareOpenInfo(requested, *m_openTypes, 0, -1))
        return nullptr;
    CPathName path = m_pendingOpen.m_path;
    CCharString extension = EffectiveExtension(path, m_pendingOpen.m_strAsExtension);
    CTesvikDoc* document = nullptr;
    // FLAG_AS_SUFFIX keeps the file in the program even when its own extension would send it to
    // the desktop.
    if (!(m_pendingOpen.m_nFlags & CDocOpenInfo::FLAG_AS_SUFFIX) && HandToShellIfNeeded(path)) {
        m_pendingOpen.Clear();
        return nullptr;
    }
    // Converted text opens as the LaTeX file its converter writes beside it.
    if (IsConvertedTextExtension(extension)) {
        path = ConvertText(path);
        // The pending information still describes the text file, so it is prepared anew for the
        // converted one.
        if (path.IsEmpty() || !PrepareOpenInfo(path, *m_openTypes, 0, -1)) {
            m_pendingOpen.Clear();
            return nullptr;
        }
        extension = path.GetExtension().GetText();
    }
    // The lookup comes before unpacking, so a document that is found is shown without running the
    // store program over its files.
    document = docTemplate->FindOpenDocument(path, m_pendingOpen.m_packedDocPath);
    if (document) {
        document->ActivateView(0);
        if (CDocumentView* view = document->FirstView())
            if (QWidget* widget = view->GetWidget()) {
                // A view that is a window of its own is restored itself; otherwise its parent
                // widget is the frame that may be minimized.
                QWidget* frame = widget->window() == widget ? widget : widget->parentWidget();
                if (frame && frame->isMinimized())
                    frame->showNormal();
                widget->setFocus();
            }
        m_pendingOpen.Clear();
        return preparedByCaller ? document : ReopenCheck(path, document);
    }
    // Unpacking stores the contained document in m_pendingOpen.m_packedDocPath, which the quiz
    // test below reads, so it has to come first.
    if (IsStorePackageExtension(extension) && !OpenStorePackage(path)) {
        m_pendingOpen.Clear();
        return nullptr;
    }
    // A quiz, or a package that holds one, goes to the quiz service; its answer opens later.
    const CPathName& packed = m_pendingOpen.m_packedDocPath;
    const bool packedQuiz = !packed.IsEmpty() && IsQuizExtension(packed.GetExtension().GetText());
    if (packedQuiz || IsQuizExtension(extension)) {
        // `packed` refers into m_pendingOpen, so the path is copied before the Clear below empties
        // it.
        const CPathName quiz = packedQuiz ? packed : path;
        m_pendingOpen.Clear();
        ProcessQuiz(quiz);
        return nullptr;
    }
    if (m_mainFrame)
        m_mainFrame->update();
    // The work file flag holds for one document and is taken back here, before the load.
    m_addToRecent = m_openingWorkFile ? false : QualifiesForRecentList(path);
    m_openingWorkFile = false;
    document = docTemplate->OpenDocumentFile(&path, true);
    if (document) {
        ReplaceBlankStartupDocument(document);
        UpdateNoComputeFlag(*document);
    }
    m_pendingOpen.Clear();
    return document;
}

CPathName CTesvikApp::CopyUrlToTempFolder(const CPathName& url) {
    // The copy's name is the address's last segment, and nothing else: never a path of its own.
    CCharString segment = url.GetText();
    // The query and the fragment go first, since a slash inside them would otherwise be taken for
    // the last separator.
    for (const char end : {'?', '#'})
        if (const int at = segment.Find(end); at >= 0)
            segment = segment.Left(at);
    segment = segment.Mid(segment.ReverseFind('/') + 1);
    if (segment.IsEmpty() || segment == "." || segment == "..") {
        ShowMessage(MSG_WARNING, MSG_URL_NOT_FETCHED, url.GetText().GetString());
        return CPathName();
    }
    const CPathName copy(CPathName::FromNative(GetFolder(FOLDER_TEMP)), CPathName::FromNative(segment));
    if (PathExists(copy) && ShowMessage(MSG_YESNO, MSG_REPLACE_TEMP_COPY, segment.GetString()) != ANSWER_YES)
        return CPathName();
    if (!CopyPathItem(url, copy, GetUrlFileHook())) {
        ShowMessage(MSG_WARNING, MSG_URL_NOT_FETCHED, url.GetText().GetString());
        return CPathName();
    }
    return copy;
}

CPathName CTesvikApp::ConvertText(const CPathName& path) {
    // Web addresses of text files go to the desktop: only local files come here.
    if (!CanCreateFilesIn(path, true)) {
        ShowMessage(MSG_INFO, MSG_NO_NEW_FILES_IN_FOLDER, path.GetOsText().GetString());
        return CPathName();
    }
    if (!RunConverterProgram(kTextConverter, CCharString(), path))
        return CPathName();
    // The result is derived from the name, not reported by the converter: "notes.txt" gives
    // "notes.tex" in the same folder.
    CPathName converted = path;
    converted.ChangeExtension(CCharString(".tex"));
    return converted;
}

// Unpacks the package and leaves the path of its main document in m_pendingOpen.m_packedDocPath.
// It returns true only when the package names such a document.
bool CTesvikApp::OpenStorePackage(const CPathName& path) {
    const CPathName package = path.IsUrl() ? CopyUrlToTempFolder(path) : path;
    if (package.IsEmpty())
        return false;
    bool opened = false;
    if (!CanCreateFilesIn(package, true)) {
        ShowMessage(MSG_INFO, MSG_NO_NEW_FILES_IN_FOLDER, package.GetOsText().GetString());
    } else {
        // A package from a web address is unpacked read-only, whatever the state of its local
        // copy.
        const bool readOnly = path.IsUrl() || (PathExists(package) && !GetFileAttrFlag(package, 0));
        if (RunStoreProgram(UnpackOptions(readOnly), package)) {
            const CPathName contained = GetStoreContainedDocument(package);
            if (contained.IsEmpty())
                ShowMessage(MSG_INFO, MSG_PACKAGE_NAMES_NO_DOCUMENT, path.GetText().GetString());
            m_pendingOpen.m_packedDocPath = contained;
            opened = !contained.IsEmpty();
        }
    }
    // The fetched copy is removed after success and failure alike, so the contained document's
    // name has to be read before this.
    if (path.IsUrl())
        DeletePathItem(package);
    return opened;
}

CTesvikDoc* CTesvikApp::OpenWithType(const CPathName& path, CFileTypeList& types, int typeNumber, int typeIndex,
                                     bool rememberFolder, bool noReopenCheck) {
    CTesvikDoc* document = nullptr;
    if (PrepareOpenInfo(path, types, typeNumber, typeIndex)) {
        // A copy is needed because OpenDocumentFile clears m_pendingOpen, while the path is still
        // used after it.
        const CPathName file = m_pendingOpen.m_path;
        document = OpenDocumentFile(file);
        if (document && !noReopenCheck)
            document = ReopenCheck(file, document);
        if (document && rememberFolder && !file.IsUrl() && IsOnAcceptedDrive(file) && g_Settings)
            g_Settings->SetString(SECTION_DOCUMENT_FILES, KEY_DOCUMENT_FILES_LAST_FOLDER, file.GetFolder().GetOsText(),
                                  SETTINGS_LEVEL_USER);
    }
    // A preparation that failed may have left part of its data, which must not reach the next
    // open.
    m_pendingOpen.Clear();
    return document;
}

void CTesvikApp::OnOpenConfiguredFile(int section, int key) {
    CCharString text;
    if (!g_Settings || !g_Settings->GetString(section, key, text, SETTINGS_LEVEL_USER_MACHINE))
        return;
    g_Settings->ExpandMacros(text, section, "%INS_");
    // An entry may be empty after its macros are expanded, so the test stands behind the
    // expansion.
    if (!text.IsEmpty())
        OpenWithType(PathFromUserText(text), *m_openTypes, 0, -1, false, true);
}

void CTesvikApp::OnOpenConfiguredDocument(int key) {
    CCharString text;
    if (!g_Settings || !g_Settings->GetString(SECTION_CONFIGURED_DOCUMENTS, key, text, SETTINGS_LEVEL_USER_MACHINE) ||
        text.IsEmpty())
        return;
    const CPathName path = PathFromUserText(text);
    // One key opens in the program; the documents of the other keys go to the desktop.
    if (key == KEY_CONFIGURED_DOCUMENTS_DOCUMENT)
        OpenWithType(path, *m_openTypes, 0, -1, false, true);
    else
        ShellOpen(path);
}

void CTesvikApp::OnOpenDocumentStore() {
    RunConverterProgram(kDocumentStore, CCharString(), CPathName());
}

void CTesvikApp::OnOpenFromList() {
    const auto& openFromList = InstalledDialog<OpenFromListDialog>();
    CCharString location;
    if (openFromList && openFromList(location))
        OpenWithType(PathFromUserText(location), *m_openTypes, 0, -1, false);
}

CPathName CTesvikApp::GetTopicIndexPath() const {
    // No separator is added, so the program folder must end in one.
    return CPathName::FromNative(m_programFolder + "index.dat");
}

// Returns an empty text when there is no active view, no input state or no fitting selection, and
// the index then opens without a word to look up.
CCharString CTesvikApp::SelectedTextForIndex() {
    // Only a selection within one paragraph is looked up; its markup is copied into the message, not the clipboard.
    constexpr int kSelectionInOneParagraph = 1;
    constexpr int kCopyIntoMessage = 3;
    constexpr int kMostCharacters = 200;
    CDocServices* document = GetActiveView() ? GetActiveDocument() : nullptr;
    const CInputState* input = GetCurrentInputState();
    if (document == nullptr || input == nullptr || input->GetValue(3) != kSelectionInOneParagraph)
        return CCharString();
    CCommandMessage copy(CMD_COPY, document->GetDocumentHost());
    copy.SetUnsigned(0, 0);
    copy.SetInt(3, kCopyIntoMessage);
    DispatchEditMessage(g_App, copy, false);
    CCharString markup, text;
    // The command answers in slot 4. The markup is turned into plain text with a limit of 200
    // characters.
    if (copy.GetSlotSize(4) > 0 && copy.GetString(4, markup))
        TexUnescapeText(markup.GetString(), GetKeywordCatalog(), text, kMostCharacters);
    return text;
}

void CTesvikApp::OnOpenIndex() {
    const auto& chooseIndexEntry = InstalledDialog<TopicIndexDialog>();
    CCharString target;
    if (!chooseIndexEntry || !chooseIndexEntry(GetTopicIndexPath(), SelectedTextForIndex(), target) || target.IsEmpty())
        return;
    if (g_Settings)
        g_Settings->ExpandMacros(target, SECTION_HELP_FILES, "%INS_");
    // With no base document, a relative target is found only if it exists as it stands.
    OpenLinkTarget(CPathName(), target);
}
