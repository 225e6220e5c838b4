#pragma once

#include "app/app_cursors.h"
#include "app/app_message_boxes.h"
#include "app/command_line.h"
#include "app/command_route.h"
#include "app/dialog_registry.h"
#include "app/doc_open_info.h"
#include "app/nav_history.h"
#include "app/view_shell.h"
#include "app/vmr_multi_doc_template.h"
#include "app/workspace_reader.h"
#include "foundation/app_services.h"
#include "foundation/byte_buffer.h"
#include "foundation/char_string.h"
#include "foundation/keyboard_code_page.h"
#include "foundation/path_name.h"
#include "foundation/url_file_hook.h"

#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CAutoSubstTable;
class CCasSession;
class CDocumentOpener;
class CFileTypeList;
class CGraphicsManager;
class CMainFrame;
class CMessageService;
class CKeyTranslator;
class CLineBreakChars;
class CQtClipboard;
class COpenDocument;
class CTesvikDoc;
class CVMRMultiDocTemplate;
class CRecentDocList;
class CRecordStore;
class CInetRequestTable;
class CUserStop;
class CResourceCatalog;
class CResourceModule;
class CSingleInstance;
class CSpellChecker;
class CTagKeyTable;
class QTimer;
class QWidget;

// The one application object: it owns the Qt application made from the program's arguments, starts the program
// (folders, settings, work files, services, first documents), runs the event loop with the idle work, routes
// commands, shows the application's message boxes and cursors and ends the program cleanly, by a recovery save when
// something escapes the loop or the session ends. Everything that lives for the whole run hangs off it.
class CTesvikApp : public CViewShell {
public:
    // The OS code of every Linux: the family of the newest system the codes know.
    enum : int { OS_CODE = 1015 };
    // Save-all modes: ordinary, while Save All runs, while the recovery save runs.
    enum : int { SAVE_ALL_NORMAL = 0, SAVE_ALL_RUNNING = 1, SAVE_ALL_EMERGENCY = 2 };
    // Command-message codes the application takes when no view and no document does.
    enum : int {
        CODE_LAUNCH_PROGRAM = 117,
        CODE_SELECT_ENGINE = 146,
        CODE_FILE_NEW = 161,
        CODE_FILE_OPEN = 162,
        CODE_EXIT = 166,
    };
    // The engine code of a change of engine whose message names none.
    enum : unsigned { DEFAULT_ENGINE_CODE = 2001 };
    // Idle counts below this only ask for more idle time.
    enum : long { IDLE_WORK_COUNT = 5 };

    // Makes the Qt application from the program's arguments (Qt takes its own options out of them).
    CTesvikApp(int& argc, char** argv);
    // Does the exit work when start-up ran and the exit work did not.
    ~CTesvikApp() override;

    // Start-up (tesvik_app_startup.cpp): true to run the event loop, false to end the process.
    bool InitInstance();
    // The event loop inside the catch-all; its exit code.
    int Run();
    // Frees the work files and services in order; the exit code of the loop, or the failure status of a start-up
    // that could not go on.
    int ExitInstance();

    // Idle work (tesvik_app_idle.cpp): called with a count that starts at 0 whenever the event queue has emptied
    // after input; non-zero asks for another call.
    int OnIdle(long count);
    // Start-up ends by letting OnIdle run whenever the event queue empties after input, until it answers 0.
    void StartIdleDriver();

    // The last resort when something escapes the loop or the run-time library terminates: the recovery save, then
    // the abort. Does not return.
    [[noreturn]] static void EmergencyShutdown();
    // Recovery copies of every modified document, the message service dropped, message 4974.
    void EmergencySave();
    int GetSaveAllMode() const { return m_saveAllMode; }
    bool IsEmergency() const { return m_emergency; }
    // Over the open documents (tesvik_app_doc_checks.cpp): auto-save and the disk-space check, which the main
    // frame's minutes call for (CAutoSaveTimer); Close All, which stops at the first document that stays open; and
    // the check for files changed or gone on disk, when the program becomes active.
    void AutoSaveDocuments();
    void CheckDiskSpace();
    void OnCloseAll();
    void CheckDocumentsOnDisk();
    // The close question of every document of the document template in turn; false at the first that stays open.
    bool SaveModifiedDocuments();

    // Save All: every document that can be saved is, without the close question; one without a name asks for it.
    void OnSaveAll();
    // Tools > User Setup and its request from the key map: the program options sheet over the main frame; false when
    // the sheet is not installed.
    bool OnUserSetup() override;

    // The workspace (tesvik_app_workspace.cpp): written when the main frame closes, read back while start-up
    // reopens it; the open road reads the entry it is at through the reader.
    void SaveWorkspace();
    CWorkspaceReader& GetWorkspace() override { return m_workspace; }
    // The document of the active view among the documents of the document template; null when there is none.
    CTesvikDoc* GetActiveTesvikDoc() const;

    // Over every view of every document of the document template (tesvik_app_views.cpp). The display options
    // changed: each view lays out again and repaints at once; with `loadedOnly`, only the views of documents with
    // paragraphs loaded. The system's colours changed while `window` (null: the focus widget) had the focus. The
    // views repaint what they kept back; whether any had something.
    void BroadcastDisplayOptionsChanged(bool loadedOnly);
    void RealizePaletteInViews(const QWidget* window);
    bool RepaintPendingInViews(bool post);

    // Computing (tesvik_app_engines.cpp). Stops the active engine and starts the one of the id (0: none); false,
    // with the engine's message and {797,798} back at 0, when it does not start. Computing is available while no
    // open document forbids it and an engine runs or is chosen.
    bool SelectEngine(int engine);
    bool IsComputeAvailable() const override;
    // The engine of the settings waits for the first computation, which starts it: start-up stays quick, and a
    // start that fails is told when the user asks for a computation. StartChosenEngine answers whether an engine
    // runs; a failed start is told by the engine and keeps the choice for the next computation.
    void ChooseEngine(int engine) { m_chosenEngine = engine; }
    bool StartChosenEngine() override;
    // The engine that runs, else the one chosen; 0 for none.
    int GetComputeEngine() const;

    // The open documents, in the order they were opened; their template adds and removes them.
    void AddDocument(COpenDocument* document);
    void RemoveDocument(COpenDocument* document);
    // Asks every open document to save itself when modified; false when one of them refused, which ends the walk.
    bool SaveAllModified();

    // Documents (tesvik_app_documents.cpp): the templates of documents and sub-documents, the file types for
    // opening and saving, the pending open record and the roads that open and make documents.
    // Makes the two templates and loads the open-type ("T", "I") and save-type ("T", "SO") lists.
    void CreateDocTemplates();
    // The views of documents, which the program installs before start-up: the view layer sits above the shell.
    void SetViewFactory(CVMRMultiDocTemplate::ViewFactory factory) { m_viewFactory = std::move(factory); }
    // The watch on the picture files read for display, which the program installs before start-up for the graphics
    // manager: what redraws the views on a rewrite sits above the shell.
    void SetPictureFileWatch(void (*watch)(const std::string& path)) { m_pictureFileWatch = watch; }
    // The maker of the pictures that documents name, which the program installs before start-up: the image cache
    // sits above the shell.
    void SetPictureMaker(PictureMaker maker) { m_pictureMaker = maker; }
    // The dialogs that the layers above the shell bring, registered by their folders before start-up, each under
    // the command or request it answers.
    CDialogRegistry& GetDialogs() { return m_dialogs; }
    const CDialogRegistry& GetDialogs() const { return m_dialogs; }
    // The remembered find and replace patterns (tesvik_app_find_texts.cpp): a paragraph item, "\PARA{" with a
    // paragraph record and "}"; null when there is none. With KeepFindText on they live in files of the settings
    // folder and are read from there each time.
    const CByteBuffer* GetFindText();
    const CByteBuffer* GetReplaceText();
    void SetFindText(const CCharString& record);
    void SetReplaceText(const CCharString& record);
    CVMRMultiDocTemplate* GetDocTemplate() const;
    CVMRMultiDocTemplate* GetSubDocTemplate() const;
    CFileTypeList& GetOpenTypes() const override { return *m_openTypes; }
    CFileTypeList& GetSaveTypes() const { return *m_saveTypes; }
    CDocOpenInfo& GetPendingOpenInfo() { return m_pendingOpen; }
    // The least number from 1 that no open document other than `asking` carries.
    uint16_t GetFreeDocumentNumber(const CTesvikDoc* asking) const;
    // Fills the pending record for the path (empty: a new document) with the type of the number (as numbered in a
    // dialog filter), else of the index, else of the path's extension, else of setting {708,710}, else the first.
    bool PrepareOpenInfo(const CPathName& path, CFileTypeList& types, int typeNumber, int typeIndex);
    // The save type of setting {708,711}: its type name and style field; else string 4154 and no style field.
    void GetDefaultSaveFilter(CCharString& typeName, CCharString& styleField) const;
    // Opening by type (tesvik_app_open.cpp). The document open under the path, activated; else the path read into
    // a new document. Web pages and addresses of other kinds go to the desktop, a store package is unpacked first.
    // Null when nothing opened.
    CTesvikDoc* OpenDocumentFile(const CPathName& path);
    // The same with the record prepared for the type; asks whether a document already open is to be read again
    // unless told not to; remembers the folder of a file in an accepted place.
    CTesvikDoc* OpenWithType(const CPathName& path, CFileTypeList& types, int typeNumber, int typeIndex,
                             bool rememberFolder, bool noReopenCheck = false);
    CTesvikDoc* FindOpenDocument(const CPathName& path) const;
    // After an open that found or opened `document` for `requested`: when the user is to be asked whether the file
    // is to be read again (an edited document, a document of a package), asks; Yes closes it and opens the path
    // again. The document that stands in the end.
    CTesvikDoc* ReopenCheck(const CPathName& requested, CTesvikDoc* document);
    // Hands the path to the desktop (at the marker, a page's anchor, when one is given), saying so when the desktop
    // refuses it.
    bool ShellOpen(const CPathName& path, const CCharString& marker = CCharString());
    // Whether the path is a web page or an address of a kind not opened here; then it went to the desktop, with the
    // marker as the address's fragment.
    bool HandToShellIfNeeded(const CPathName& path, const CCharString& marker = CCharString());
    // An ".rtf" file made LaTeX by the text converter: the ".tex" file written beside it; empty when there is none.
    CPathName ConvertText(const CPathName& path) override;
    // In an accepted place, no web address and not inside the folder of {643,644}.
    bool QualifiesForRecentList(const CPathName& path) const;
    // The user's stop of a long wait (Ctrl+Break, the stop button); the URL retrieval's hooks into the shell: the
    // status texts go to the second text pane, and the stop is polled between waits (tesvik_app_url.cpp).
    CUserStop& GetUserStop() { return *m_userStop; }
    static void InetStatusCallback(const CCharString* text);
    static bool InetAbortCheck();
    // Whether the document being read goes on the recent list.
    bool GetRecentListFlag() const { return m_addToRecent; }
    // Save As's question: what an open document has to do with a path.
    enum : int {
        CONFLICT_NONE = 1,
        CONFLICT_SAME_FILE = 2,
        CONFLICT_PACKAGE_OF_FILE = 3,
        CONFLICT_PACKED_FILE = 4,
        CONFLICT_PACKAGE_OF_PACKED_FILE = 5,
    };
    int FindOpenDocumentConflict(const CPathName& path, CPathName& first, CPathName& second) const;
    // Opens the file or address of a setting ("%INS_" references expanded), without the reopen question; a setting
    // that is not there does nothing.
    void OnOpenConfiguredFile(int section, int key);
    // The installation's document of {1043,1044} opens as a file; {1043,1045} and {1043,1046} go to the desktop. A
    // setting that is not there does nothing.
    void OnOpenConfiguredDocument(int key);
    // Starts the store program with nothing to open, for the user to work in.
    void OnOpenDocumentStore();
    // The location chosen in the document list, opened by type.
    void OnOpenFromList();
    // The target of the entry chosen in the topic index ("%INS_" references expanded), opened at its marker.
    void OnOpenIndex();
    // The selected text of the active document, unescaped, when the selection lies within one paragraph: the topic
    // index's first search. Empty otherwise.
    CCharString SelectedTextForIndex();
    // The topic index, "index.dat" in the program's folder.
    CPathName GetTopicIndexPath() const;
    // The first open closes the untouched blank document of the start-up; whether nothing is to give way (there is
    // no such document, it was typed into, or the first open is over).
    void ReplaceBlankStartupDocument(const CTesvikDoc* opened);
    bool IsBlankStartupDocumentKept() const;
    // A sub-document of the master showing the paragraphs (none when null); null when it would not attach.
    CTesvikDoc* CreatePaneDocument(CTesvikDoc* master, int flags, const CCharString* paragraphs);
    // A new document from the default shell; the File Open dialog and the files chosen in it.
    CTesvikDoc* OnFileNew();
    void OnFileOpen();
    // A new document from the default shell for an automation client, without the shell dialog: with a window, or
    // hidden (no frame, no view); null when none was made.
    CTesvikDoc* CreateClientDocument(bool visible);
    // Folder {704,705}, else the resource folder's "shells"; it ends with a separator.
    CCharString GetShellsFolder() const;
    // The shells folder joined with name {704,707}, ".shl" added.
    CPathName GetNewDocumentShell() const;
    // The warning about little free space, on until the user declines it once.
    bool IsLowSpaceWarningOn() const { return m_lowSpaceWarning; }
    void SetLowSpaceWarning(bool on) { m_lowSpaceWarning = on; }
    // No computing while an open document forbids it (information flag INFO_NO_COMPUTING): every opened document
    // may set the flag; a closing one has it worked out again over the documents that stay.
    bool IsComputeDisabled() const override { return m_noCompute; }
    void UpdateNoComputeFlag(const CTesvikDoc& opened);
    void OnDocumentClosing(const CTesvikDoc* closing);
    // Closes the oldest read-only documents while more are open than setting {626,632} allows (below 1: no
    // limit). Only documents the user opened count: a dialog's pane must live as long as its dialog.
    void LimitReadOnlyDocuments();

    // Documents the program makes (tesvik_app_generated.cpp): the LaTeX text is written to a new ".tex" file in the
    // temporary folder, which the main frame opens once the events before have run; false when it cannot be
    // written. The pending file opens read-only and is deleted; a folder id other than 0 names where to look for a
    // file of its name when it is gone from its path.
    bool OpenGeneratedDocument(const CCharString& text);
    CTesvikDoc* OpenPendingWorkFile(int folder);

    // The recent-document list (tesvik_app_recent.cpp): the path goes first on the list unless the open under way
    // stays off it; an entry new to the list takes the type name. Menu labels for the File menu, and the open of an
    // entry with the file type that read it before.
    void AddToRecentFileList(const CPathName& path, const CCharString& typeName);
    std::vector<CCharString> GetRecentMenuLabels(const CPathName& currentFolder) const;
    void OnOpenRecentFile(int index);

    // Links and the navigation history (tesvik_app_links.cpp).
    CNavHistory& GetNavHistory() { return m_history; }
    // A jump, or a change of the focused window, for the history; false when it added nothing.
    bool AddToHistory(const CNavRecord& from, const CNavRecord& to, bool suppress);
    // Follows a target "file#marker" (or a bare file name) from the document at `base` (empty: none): the file is
    // opened while the views do not draw, and its first view goes to the marker. A message names a target whose
    // document is not found.
    void OpenLinkTarget(const CPathName& base, const CCharString& target) override;
    // The document a link names: the file as named (relative to the base's folder), else the first of its name
    // beside the base, of the path in the resource folder (and in the document folders when the base lies in one),
    // of its name in the resource folder and in the settings folder; null when none is found or opens. A page for
    // the desktop goes there with the marker as its anchor.
    CTesvikDoc* OpenLinkDocument(const CCharString& text, const CPathName& base,
                                 const CCharString& marker = CCharString());
    // The document folders are the help folder {643,644} and the help index folder {643,648}; either may be unset.
    // Whether the path lies inside one of them.
    bool IsInDocumentFolders(const CPathName& path) const;
    // The path resolved against the help folder, when that gives a web address or an existing file, opened quietly
    // with the types; else likewise against the help index folder; null when neither gives one.
    CTesvikDoc* OpenInDocumentFolders(const CPathName& path, CFileTypeList& types);
    // Back, Forward and the history list: the commands and their states (made at start-up), and the move to a
    // record, which opens its document again when it was closed and has its first view go to the position.
    void CreateHistoryCommands();
    void GoToHistoryRecord(const CNavRecord* record);
    // A view got the focus: when its document differs from the one active before, the places of both are recorded.
    void RecordWindowSwitch(CTesvikDoc* previous, CTesvikDoc* next);

    // Starts an outside program with the argument text split into its arguments, showing the notice of its launch
    // information meanwhile and waiting for its window (tesvik_app_launch.cpp). A program that is no executable file
    // or does not start is named in message 4950; false then.
    bool LaunchProgram(const CCharString& program, const CCharString& arguments, int value);
    // The same with the arguments one by one, each handed to the program as it stands.
    bool LaunchProgram(const CCharString& program, const std::vector<CCharString>& arguments, int value) override;

    // Commands (tesvik_app_commands.cpp): the road of menu and tool-bar commands, and the application's own stop
    // on it.
    CCommandRoute& GetCommandRoute() override { return m_route; }
    CCommandTarget& GetCommands() { return m_commands; }

    // What the command line asked for at start-up.
    const CStartupOptions& GetStartupOptions() const { return m_options; }
    // The main window, from start-up on; null before.
    CMainFrame* GetMainFrame() const { return m_mainFrame.get(); }
    // The same as the views see it.
    CViewFrame* GetViewFrame() override;
    // The key translator that the views hand their keystrokes to; made at start-up.
    CKeyTranslator* GetKeyMap() const override { return m_keyMap.get(); }
    // The program-wide function-key assignments of the styles; made at start-up, null before.
    CTagKeyTable* GetStyleEntryTable() const { return m_styleEntryTable.get(); }
    // The automatic substitution table that the editors consult while math is typed; made at start-up, null before.
    CAutoSubstTable* GetAutoSubstTable() const override { return m_autoSubst.get(); }
    // The spelling checker, made by the first spelling command; it keeps the engine library it loads until the end.
    CSpellChecker& GetSpellChecker() override;

    // Cursors: the wait cursor and the busy cursor of the modal phase.
    CAppCursors& GetCursors() { return m_cursors; }

    // The view and document that commands and requests go to; the view's commands become the command road's view
    // stop (none without a view).
    void SetActiveViewAndDocument(CViewServices* view, CDocServices* document,
                                  CCommandTarget* viewCommands = nullptr) override;
    // The application's two record files: the temporary one in the temporary folder, removed at the end, and the
    // user's in the settings folder; null before start-up makes them.
    CRecordStore* GetTempRecordFile() const { return m_tempRecordFile.get(); }
    // The graphics manager in which every document's pictures live; null before start-up makes it.
    CGraphicsManager* GetGraphicsManager() const { return m_graphicsManager.get(); }
    // The hook through which files open at URLs: it fetches through the URL retrieval once start-up installed it.
    const UrlFileHook* GetUrlFileHook() const override { return &m_urlHook; }
    // Whether that many pane documents can be made: their tables live in the temporary record file, which must be
    // open and writable.
    bool CanCreatePaneDocuments(int count) const;
    CRecordStore* GetUserRecordFile() const { return m_userRecordFile.get(); }
    // Setting {626,629}: save and auto-save pass it to the document storage.
    bool GetSaveOption() const { return m_saveOption; }
    // The program options change it while the program runs.
    void SetSaveOption(bool backup) { m_saveOption = backup; }
    // The edit option whether a double click opens the properties: read at start-up (on without the setting),
    // changed by the program options.
    bool GetDoubleClickProperties() const { return m_doubleClickProperties; }
    void SetDoubleClickProperties(bool on) { m_doubleClickProperties = on; }
    int GetOsCode() const { return m_osCode; }
    // String 4041 formatted with the build's major and minor version, a letter ("a" to "z" for 1 to 26, counted
    // modulo 27; a blank for 0) and the build number.
    static CCharString GetVersionText(int major, int minor, int letter, int build);
    static CCharString GetVersionText();

    // CAppServices.
    CViewServices* GetActiveView() override { return m_activeView; }
    CDocServices* GetActiveDocument() override { return m_activeDocument; }
    // The active document's style mode (CTesvikDoc::GetStyleMode); 0 without an active document.
    int32_t GetActiveDocMode() const override;
    int HandleCommandMessage(int mode, CCommandMessage& message) override;
    // An open document of the file the message names reads its new master from the file again.
    void TakeNewMasterLink(const CCommandMessage& message);
    CCharString GetFolder(int id) override;
    CCharString GetUserStateFile() override;
    int DocumentPathOp(const CCharString& path, int flag) override;
    void ResolveMasterDocument(CCharString& path) override;
    const CResourceModule* GetResources() override { return m_resources.get(); }
    int LookupNameId(unsigned catalog, const char* name, int length, int& value) override;
    bool LookupIdName(unsigned catalog, int id, CCharString& name, int& value) override;
    const CResourceCatalog* GetKeywordCatalog() override;
    bool IsDbcsInput() override { return m_keyboard.IsDoubleByteSystem(); }
    void GetCharsetPair(int& systemCharset, int& inputCharset) override;
    int GetAnsiCodePage() override { return m_keyboard.GetSystemCodePage(); }
    int GetInputCodePage() override { return m_keyboard.GetInputCodePage(); }
    CClipboard* GetClipboard() override;
    void SetStatusText(int pane, const CCharString& text, bool clear) override;
    void BeginWaitCursor() override { m_cursors.SetWaitCursor(true); }
    void EndWaitCursor() override { m_cursors.SetWaitCursor(false); }
    int SetModalPhase(bool raise) override { return m_cursors.SetEngineBusyCursor(raise); }
    bool PollUserStop() override;
    const CLineBreakChars* GetLineBreakChars() override { return m_lineBreakChars.get(); }
    PictureMaker GetPictureMaker() override { return m_pictureMaker; }
    // The application's own input state, made at start-up: what holds at the caret of the active view, for the
    // menus, the context menu and the bars; null before start-up.
    CInputState* GetCurrentInputState() override { return m_inputState.get(); }
    // The state of the active view's editor becomes the application's; the states of other editors are ignored.
    // With the flag, a status text that differs from the application's is shown.
    void PublishInputState(const CInputState* state, bool compareNames) override;

private:
    class CQtApplication;
    struct CCatalog;

    // Catalogue 13005 or 13006 when loaded.
    const CResourceCatalog* FindCatalog(unsigned catalog) const;
    // Starts the engine of the id in the session and hands it the open documents' definitions; false when it does
    // not start (the engine has said why).
    bool StartEngine(int engine);
    // Start-up steps (tesvik_app_startup.cpp).
    // A start-up that cannot go on: the process is to end with a failure status. Handing the documents to the
    // running instance and registering only are no failures.
    bool FailStartup();
    bool LoadResources();
    bool CreateMainFrame();
    void RegisterDesktop();
    void SetFolders(const CCharString& settingsFolder);
    void CreateSettings();
    void InitDefaultSettings();
    bool CreateRecordFiles();
    void CreateServices();
    void ReadSettingsGlobals();
    // The recent-document list of the settings, made at start-up and written at exit.
    void CreateRecentList();
    void WriteRecentList();
    // The documents that start-up opens: those named on the command line, else the saved workspace, else a new one.
    // Opens the documents an installation left for the next start; false when none were pending.
    bool OpenPendingInstallationDocuments();
    void OpenFirstDocuments();
    // Opens the documents of the saved workspace with their windows and activates the one that was active; the
    // number of documents opened.
    int RestoreWorkspace();
    CTesvikDoc* FindBlankStartupDocument() const;
    // Sends the quiz file to the quiz service of settings section 1055 through the form library and opens its answer
    // as a generated document; without an answer, a small document that says so (tesvik_app_quiz.cpp).
    void ProcessQuiz(const CPathName& quiz);
    // Unpacks a package for opening (one on the web from a copy in the temporary folder); false, having said why,
    // when it yields no document.
    bool OpenStorePackage(const CPathName& path);
    // A copy of the address in the temporary folder under the address's last segment, asking before it replaces
    // one; empty, having said why, when there is none.
    CPathName CopyUrlToTempFolder(const CPathName& url);
    // The documents close with their work files, sub-documents before their masters.
    void DestroyDocTemplates();
    // Shutdown by signals (tesvik_app_shutdown.cpp).
    void WatchSessionEnd();
    void OnSessionEnd();
    // The idle driver (tesvik_app_idle.cpp).
    void IdleStep();
    void RestartIdle();

    // The message service the recovery save takes out of use; the session, the graphics and the documents' stores
    // still hold it, so it goes last.
    std::unique_ptr<CMessageService> m_retiredMessages;
    std::unique_ptr<CQtApplication> m_application;
    // Goes before the Qt application that it is a window of.
    std::unique_ptr<CMainFrame> m_mainFrame;
    std::unique_ptr<CDocumentOpener> m_documentOpener;
    std::vector<CCharString> m_tokens;
    CStartupOptions m_options;
    std::unique_ptr<CSingleInstance> m_instance;
    std::unique_ptr<CResourceModule> m_resources;
    std::unique_ptr<CLineBreakChars> m_lineBreakChars;
    CAppMessageBoxPresenter m_presenter;
    std::unique_ptr<CQtClipboard> m_clipboard;

    CCharString m_modulePath;
    CCharString m_programFolder;
    CCharString m_settingsFolder;
    CCharString m_resourceFolder;
    CCharString m_tempFolder;
    CByteBuffer m_keyNameBuffer;
    std::unique_ptr<CRecordStore> m_tempRecordFile;
    std::unique_ptr<CRecordStore> m_userRecordFile;
    std::unique_ptr<CCatalog> m_keywordCatalog;
    std::unique_ptr<CCatalog> m_operationCatalog;
    std::unique_ptr<CCatalog> m_unitCatalog;
    CKeyboardCodePage m_keyboard;
    std::unique_ptr<CKeyTranslator> m_keyMap;
    std::unique_ptr<CInputState> m_inputState;
    // Made at start-up; it lives as long as the program.
    std::unique_ptr<CAutoSubstTable> m_autoSubst;
    // The function keys bound to tags for every style, which each document's style table reads and changes.
    std::unique_ptr<CTagKeyTable> m_styleEntryTable;
    std::unique_ptr<CSpellChecker> m_spellChecker;

    CViewServices* m_activeView = nullptr;
    CDocServices* m_activeDocument = nullptr;
    std::vector<COpenDocument*> m_documents;
    std::vector<std::unique_ptr<CVMRMultiDocTemplate>> m_templates;
    CVMRMultiDocTemplate::ViewFactory m_viewFactory;
    void (*m_pictureFileWatch)(const std::string& path) = nullptr;
    PictureMaker m_pictureMaker = nullptr;
    CDialogRegistry m_dialogs;
    std::unique_ptr<CByteBuffer> m_findText;
    std::unique_ptr<CByteBuffer> m_replaceText;
    std::unique_ptr<CFileTypeList> m_openTypes;
    std::unique_ptr<CFileTypeList> m_saveTypes;
    CDocOpenInfo m_pendingOpen;
    bool m_lowSpaceWarning = true;
    CWorkspaceReader m_workspace;
    CNavHistory m_history;
    // Set while Back, Forward or the history list moves, whose focus changes are no switches of the user's.
    bool m_navigating = false;
    // The document (no sub-document) of the view that had the focus last; null once it is gone.
    QPointer<CTesvikDoc> m_lastFocusDocument;
    std::unique_ptr<CRecentDocList> m_recentList;
    CPathName m_pendingWorkFile;
    // The generated file being opened stays off the recent list.
    bool m_openingWorkFile = false;
    bool m_addToRecent = true;
    bool m_firstBlankHandled = false;
    // Cleared when an open went to the desktop, so that a link's opener knows no document was to come.
    bool m_nextOpen = true;
    bool m_startupFinished = false;
    // The shell the New Document dialog chose last; new documents start from it.
    CPathName m_chosenShell;
    std::unique_ptr<CUserStop> m_userStop;
    std::unique_ptr<CGraphicsManager> m_graphicsManager;
    std::unique_ptr<CInetRequestTable> m_inetRequests;
    // The computation session, installed as g_CasSession (app/program_session.h) from the services on.
    std::unique_ptr<CCasSession> m_casSession;
    UrlFileHook m_urlHook{};
    bool m_noCompute = false;
    int m_chosenEngine = 0;
    CCommandRoute m_route;
    CCommandTarget m_commands;
    CAppCursors m_cursors;

    bool m_saveOption = false;
    bool m_doubleClickProperties = false;
    int m_osCode = 0;
    int m_saveAllMode = SAVE_ALL_NORMAL;
    bool m_emergency = false;
    bool m_checkingDocuments = false;
    bool m_sessionEnded = false;
    int m_exitCode = 0;
    // Start-up began; the exit work ran.
    bool m_started = false;
    bool m_exited = false;

    QTimer* m_idleTimer = nullptr;
    long m_idleCount = 0;
    bool m_idleDone = false;
    bool m_inIdle = false;
};

// The application object while it exists.
extern CTesvikApp* g_App;
// The application's URL hook; null without an application.
const UrlFileHook* AppUrlFileHook();
