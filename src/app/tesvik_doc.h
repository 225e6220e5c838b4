#pragma once

#include "app/command_route.h"
#include "app/doc_open_info.h"
#include "foundation/char_string.h"
#include "foundation/command_ids.h"
#include "foundation/doc_services.h"
#include "foundation/path_name.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

class CByteBuffer;
class CCommandMessage;
class CDocClassRecord;
class CDocContent;
class CDocStyleTable;
class CDocumentView;
class CEditController;
class CPageStyle;
class CPreamble;
class CStyleFilterDll;
class CTagDlgState;
class CTesvikDocHost;
class CVMRMultiDocTemplate;
struct TypesetJob;
struct TypesetRequest;

// One open LaTeX document. It owns its content, style table and host, keeps the open record it was made from, and
// owns the work files that exist while it is open: the working record file, the temporary copy of a new document's
// shell, the typesetting work files and the auto-save companion copy. Its template makes it and its views; it is
// deleted when it closes.
class CTesvikDoc : public QObject, public CDocServices {
public:
    // Document information flags (the preamble's information record).
    enum : uint32_t {
        INFO_LATEX_READ_ONLY = 0x10,
        INFO_SUB_DOCUMENT = 0x20,
        INFO_OWN_CLASS = 0x400,
        INFO_KEEPS_WORK_FILE = 0x800,
        INFO_ASK_UNLESS_CURRENT = 0x1000,
        INFO_NO_SAVE = 0x8000,
        INFO_NO_COMPUTING = 0x10000,
    };
    // Preamble slots read here.
    enum : int {
        SLOT_CLASS_RECORD = 3,
        SLOT_CREATED = 10,
        SLOT_SAVED = 11,
        SLOT_MARGINS = 34,
        SLOT_HEADERS_FIRST = 35,
        SLOT_HEADERS_LAST = 38,
        SLOT_PAGE_NUMBERS = 40,
        SLOT_TITLE = 61,
        SLOT_SAVE_FILTER = 62,
        SLOT_SHELL = 63,
    };
    // Free space below which the low-space warning comes.
    enum : int64_t { LOW_SPACE_KB = 100 };

    CTesvikDoc();
    ~CTesvikDoc() override;
    CTesvikDoc(const CTesvikDoc&) = delete;
    CTesvikDoc& operator=(const CTesvikDoc&) = delete;

    // The template that made the document (set when it adds the document), its views in order, path, title and
    // modified flag.
    CVMRMultiDocTemplate* GetDocTemplate() const { return m_template; }
    void SetDocTemplate(CVMRMultiDocTemplate* owner) { m_template = owner; }
    const std::vector<CDocumentView*>& GetViews() const { return m_views; }
    void AddView(CDocumentView* view);
    void RemoveView(CDocumentView* view);
    // The dialogs opened from the document's views close, with their panes' views and documents, while the
    // document's content still stands.
    void CloseDialogs();
    // The child frames the template made for the document's views: closing the document closes them.
    void AddFrame(QWidget* frame) { m_frames.emplace_back(frame); }
    // The frames that still stand.
    int GetFrameCount() const {
        return static_cast<int>(std::count_if(m_frames.begin(), m_frames.end(),
                                              [](const QPointer<QWidget>& frame) { return !frame.isNull(); }));
    }
    // The document's stop on the command road.
    CCommandTarget& GetCommands() { return m_commands; }
    CPathName GetPathName() const override { return m_pathName; }
    // Sets the path and the title (from preamble slot 61, the master chain of a sub-document, or the file name).
    virtual void SetPathName(const CPathName& path, bool addToRecent);
    const CCharString& GetTitle() const { return m_title; }
    void SetTitle(const CCharString& title);
    // Changed since saved: edited, or its definitions in the computation session changed.
    bool IsModified() const;
    void SetModifiedFlag(bool modified) { m_bModified = modified; }

    // The framework's steps: a new document from the shell, a document read from a path, the contents and work
    // files freed, the document closed (its views and frames go, then the document itself), idle work.
    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const CPathName& path);
    virtual void DeleteContents();
    virtual void OnCloseDocument();
    virtual void OnIdle();

    // The read shared by new and open: disk space, host and number, style table, content loaded from the source.
    bool ReadDocument(const CPathName& source, const CPathName& workFile, CStyleFilterDll& filter);
    // The working record file of a document at the path: beside it (".aaa" counted on while taken) on a fixed
    // drive, else a "zjt" name in the temporary folder; empty when all names beside it are taken.
    static CPathName MakeWorkFileName(const CPathName& documentPath);
    // The free space a read asks for a source of the size, in KB.
    static int64_t NeededKb(int64_t sourceBytes);
    // Names the save filter of the open record after a read.
    void ChooseSaveFilter(CStyleFilterDll& filter);
    bool HasOwnClass() const;
    // The path (or only its file name) from which the title is made; the new-file name of an untitled document.
    void GetTitleText(CCharString& out, bool fileNameOnly);
    void RefreshPathName();
    void SetPathNameAddToRecent(const CPathName& path) { SetPathName(path, true); }
    // The page setup from the preamble, built on first use.
    CPageStyle* GetPageSetup();
    CDocumentView* FirstView() const { return m_views.empty() ? nullptr : m_views.front(); }

    // Command messages addressed to the document: close and save (kind 1, EDIT_MESSAGE_NOW, only); 0 for any
    // other.
    int HandleCommandMessage(int kind, CCommandMessage& message) override;
    // Hands the code to every paragraph of the document's table; with any change flag set, all views update.
    virtual bool NotifyParagraphs(int code, int& flags);
    bool IsReadOnly() const override;
    virtual bool WriteEditorRecords(int mode);
    virtual bool GetParagraphText(int position, CByteBuffer& buffer);
    virtual bool GetTableText(CByteBuffer& buffer);
    virtual int ListNumberedNames(CByteBuffer& buffer, int kind);
    // The flag word the document was attached to this document's content with; 0 when it was not.
    virtual int GetEditorFlags(CTesvikDoc* document);
    void ClearModified();
    bool IsContentModified();
    void MarkContentModified();
    unsigned GetFlags() const override { return static_cast<unsigned>(m_nAuxFlags); }
    void SetFlags(int flags) { m_nAuxFlags = flags; }
    uint32_t GetInfoFlags() const override;
    // The style mode word: the style table's default of the style option property; 0 when the table leaves it unset
    // or there is none. Style mode 1 leaves the preamble text alone.
    int32_t GetStyleMode() const;
    // Null without content.
    CPreamble* GetPreamble() const;
    // The content and style table the document works on: its own, or a sub-document's master's.
    virtual CDocContent* GetContent() const { return m_pContent.get(); }
    virtual CDocStyleTable* GetDocStyleTable() const { return m_pStyleTable.get(); }
    CStyleTable* GetStyleTable() override;
    CDocumentHost* GetDocumentHost() override;
    CTesvikDocHost* GetHost() const { return m_pHost.get(); }
    const CDocOpenInfo& GetOpenInfo() const { return m_openInfo; }
    bool IsUntitled() const { return m_bUntitled; }
    const CCharString& GetWorkFile() const { return m_strWorkFile; }
    void SetFromTempFile(bool fromTemp) { m_bFromTempFile = fromTemp; }
    uint16_t GetSerial() const { return m_nSerial; }
    // The document takes the next number of the program-wide count, so that it counts as the newest one.
    void RenewSerial();

    // Saving, recovery and master documents: declared here, defined with the saving code in files of their own.
    //   saving:      OnSaveDocument, SaveModified, OnFileSave, OnFileSaveAs, OnFileSendMail, SaveDocumentAs,
    //                WriteDocument, PrepareWorkFile, SaveOverReadOnly, SaveWithReadOnlyChoice, CanSave, RewriteLatex
    //   recovery:    AutoSave, CheckDiskSpace
    //   documents:   ClassifyLinkTarget, OnChooseStyle, OnClassOptions, OnTagProperties, OnOpenDocumentLink,
    //                SetDocClassRecord, WriteWorkspaceRecord, ActivateView, SendPositionToView
    bool OnSaveDocument(const CPathName& path);
    // How the next save leaves the file: 2 keeps it read-only, 0 makes it writable.
    void SetKeepReadOnly(uint16_t keep) { m_nKeepReadOnly = keep; }
    bool SaveModified();
    // The Save command; whether the document was saved.
    bool OnFileSave();
    void OnFileSaveAs();
    void OnFileSendMail();
    bool SaveDocumentAs(const CPathName& path);
    bool WriteDocument(const CPathName& target, bool backup, int mode);
    bool PrepareWorkFile(const CPathName& target, int mode);
    bool SaveOverReadOnly(const CPathName& target, int mode);
    bool SaveWithReadOnlyChoice(const CPathName& target, int mode, int choice);
    bool CanSave();
    void RewriteLatex(int code);
    void AutoSave();
    void CheckDiskSpace();
    int ClassifyLinkTarget(const CCharString& text) override;
    void OnChooseStyle();
    void OnClassOptions();
    void OnTagProperties();
    void OnOpenDocumentLink(unsigned command);
    void SetDocClassRecord(const CDocClassRecord& record);
    bool WriteWorkspaceRecord(int flags, int documentNumber, int& entryCounter, int& extraCounter);
    void ActivateView(int n);
    bool SendPositionToView(const char* bytes, int length);

    // Helpers of saving (defined with it).
    // Information flag 0x200: the style filter's close status asked for it.
    enum : uint32_t { INFO_CLOSE_STATUS = 0x200 };
    // Sets or clears an information flag; whether it changed.
    bool SetInfoFlag(uint32_t flag, bool on);
    // A file beside a target: its path with the extension of the string (4214 the kept working file, 4242 the
    // auto-save copy).
    static CPathName CompanionBeside(const CPathName& target, unsigned extensionString);
    // The open record's save filter, else the application's default one.
    CCharString GetSaveFilterName() const;
    // Runs the Save As dialog: the target, and the chosen type in the open record; false on Cancel.
    bool ChooseSaveAsTarget(CPathName& target);
    // The Save command for a document of a store package: its unpacked file is saved and packed again; whether it
    // was.
    bool SavePackage();
    // Save As into a package: the unpacked file saved under its new name, then packed into the package. Not packed
    // leaves the document saved as the unpacked file; after a failure the caller puts the document back.
    enum SaveAsResult { SAVED_AS, SAVE_AS_FAILED, SAVED_NOT_PACKED };
    SaveAsResult SaveIntoPackage(const CPathName& package, const CPathName& file, const CPathName& previousFile);
    // The master-document marker value ("1,1,book.tex") that the file was given while the document was open. The
    // content still holds the marker it was read with: every save puts the new one in place of that one.
    void TakeParentMarker(const CCharString& value);
    // The last-write time of the file when it was read or last saved; the check for changes on disk compares it.
    time_t GetTimeOnDisk() const { return m_timeOnDisk; }
    void SetTimeOnDisk(time_t time) { m_timeOnDisk = time; }
    bool IsFromTempFile() const { return m_bFromTempFile; }
    // While Save As or Send Mail runs.
    bool IsSaving() const { return m_bSaving; }
    // The handlers of the document's commands on its stop of the command road: Save, Save As, Send Mail, the style,
    // class options, tag appearance, typesetting and link commands.
    void AddDocumentCommands();
    // The flag of WriteWorkspaceRecord that has every view of the document write its window entry.
    enum : int { WORKSPACE_EVERY_VIEW = 4 };
    // The application's active view when it shows this document, else null.
    CDocumentView* ActiveViewHere() const;
    // Whether the typesetting command (ID_TYPESET_PREVIEW to ID_TYPESET_OPTIONS) may run on the document.
    bool IsTypesetCommandEnabled(unsigned id);
    // Typesetting (tesvik_doc_typeset.cpp): chooses the LaTeX file of the run (the document's own, when saved and
    // unchanged, else a "kzr" work copy, exported now, in the temporary folder or, for results beside the document,
    // in its folder) and fills the request's work paths; false when the run cannot go on (reported, or declined by
    // the user: an unsafe path, the counters of a sub-document). The result file is the work file's PDF; the request
    // says when it is up to date, `copyBack` when the results go beside the document. The formatter name chosen for
    // the document and the times the class options ended with OK.
    bool TypesetPrepare(TypesetJob& job, TypesetRequest& request, bool& copyBack);
    const CCharString& GetFormatterName() const { return m_strFormatterName; }
    void SetFormatterName(const CCharString& name) { m_strFormatterName = name; }
    int GetClassChangedCount() const { return m_nClassChanged; }
    // The link type bit of a document link command, and whether the document has a link of that type.
    static int LinkTypeOfCommand(unsigned id) { return 1 << (id - ID_DOCUMENT_LINK_FIRST); }
    bool HasLinkOfCommand(unsigned id) const;
    // The view's child window and the main frame come to the front, the focus in the view.
    static void ActivateFrameOf(CDocumentView* view);

    // The identity under which the content keeps this document's table; its views edit that table.
    CEditController* EditorKey();

    // Display settings (tesvik_doc_display.cpp): the zoom and display flags a new view starts with (what the
    // document stores for its only view, else the settings), the display flags of printing, and a view's change of
    // its display flags, which the view applies when they differ. The preamble stores the zoom (slot 39, 0 none),
    // the view's zoom and flags (slot 29: zoom in the high half, flags in the low one; -1 none) and the print flags
    // (slot 33, 0 none); the settings hold a window's flags and zoom, a dialog pane's, and the print flags. With
    // PRINT_LIKE_SCREEN the low bits of the print flags are those of the screen.
    enum : int { SLOT_DISPLAY = 29, SLOT_PRINT_FLAGS = 33, SLOT_ZOOM = 39 };
    enum : int { PRINT_LIKE_SCREEN = 0x20, SCREEN_DISPLAY_BITS = 0x1F };
    virtual int GetZoom();
    virtual int GetDisplayFlags();
    int GetPrintDisplayFlags();
    void OnDisplayFlagsChanged(CDocumentView* view, int oldFlags, int newFlags);
    // Whether the document keeps its own display flags, its own zoom: its views then leave the settings alone.
    bool KeepsOwnDisplayFlags() const;
    virtual bool KeepsOwnZoom() const;
    // Over the content: the names of the document's form fields of the kind (0 any), each with its NUL; the text of
    // the n-th heading within the style's heading depth; the headings within it, each as its text and its decimal
    // level with a NUL after each. Each list answers its count.
    virtual int ListNames(CByteBuffer& buffer, int kind);
    virtual CCharString GetListMarker(int level);
    virtual int ListLevelMarkers(CByteBuffer& buffer);
    // The document-information record (the preamble) copied out to the document-information sheet, and its values
    // taken back (the content then modified unless it is read-only). Nothing without content.
    void GetDocInfo(CPreamble& target) const;
    void SetDocInfo(const CPreamble& source);
    // The document records written into the working record file, which is then copied whole to a fresh "kzr" file
    // of the temporary folder for a print job to read; false, with the path empty, when that failed.
    virtual bool MakeDatabaseCopy(CPathName& copy);
    // That copy opened as a content of its own, read-write, for the print job; null when it cannot be, and the copy
    // is then deleted.
    std::unique_ptr<CDocContent> OpenDatabaseCopy(const CPathName& copy);

protected:
    // The word of preamble slot 29; false when the document stores none.
    bool GetStoredDisplayWord(int& word) const;
    // The zoom of slot 39, else of the word of slot 29; false when the document stores none.
    bool GetStoredZoom(int& zoom) const;
    // The save's step: where the document keeps its own display flags or zoom, the active view's are kept, when
    // the active view shows this document.
    void StoreActiveViewDisplay();
    // A display setting; 0 without settings.
    static int ReadDisplaySetting(int section, int key);

    std::unique_ptr<CDocContent> m_pContent;
    std::unique_ptr<CDocStyleTable> m_pStyleTable;
    CDocOpenInfo m_openInfo;
    bool m_bUntitled = true;
    bool m_bFromTempFile = false;
    CCharString m_strWorkFile;
    CCharString m_strShellCopy;
    CPathName m_typesetBase;
    CCharString m_strFormatterName;
    int m_nClassChanged = 0;
    CPathName m_autoSaveCopy;
    CPathName m_keptWorkFile;
    uint16_t m_nKeepReadOnly = 0;
    int m_nAuxFlags = 0;
    int m_nSettingsResult = 0;
    time_t m_timeOnDisk = 0;
    // The marker line of TakeParentMarker; empty when the file's marker has not changed while open.
    CCharString m_parentMarkerValue;
    // Shared pointers: the types of these two stay with the tag dialog and the page formatter.
    std::shared_ptr<CTagDlgState> m_pTagDlgState;
    std::shared_ptr<CPageStyle> m_pPageSetup;
    CCharString m_strTagDlgText;
    bool m_bTagDlgFlag = false;
    std::unique_ptr<CTesvikDocHost> m_pHost;
    bool m_bFolderWritable = false;
    bool m_bSaving = false;
    // A save under a new name puts the document into the recent-document list.
    bool m_bAddToRecent = true;
    uint16_t m_nSerial;

private:
    // Asks the view for the counters a sub-document's run starts from (request CMD_CONFIRM_TYPESET); false when
    // the user cancelled or no view answered.
    bool ConfirmSubdocumentCounters();
    // Has every view let go of the content before it goes.
    void ReleaseViews();

    CVMRMultiDocTemplate* m_template = nullptr;
    std::vector<CDocumentView*> m_views;
    std::vector<QPointer<QWidget>> m_frames;
    CCommandTarget m_commands;
    CPathName m_pathName;
    CCharString m_title;
    bool m_bModified = false;
};
