#pragma once

#include "foundation/char_string.h"
#include "foundation/picture_maker.h"

class CClipboard;
class CCommandMessage;
class CDocServices;
class CInputState;
class CLineBreakChars;
class CResourceCatalog;
class CResourceModule;
class CViewServices;

// What the core asks of the application object: the active view and document, folders, catalogues, the keyboard's
// code pages, the status bar, cursors and the last sink of edit messages. The application shell implements it and
// hands it to the objects below that ask it; code that may run without one takes null and the helpers below answer
// their defaults.
class CAppServices {
public:
    // Id/name catalogues of the resource library.
    enum : unsigned { CATALOG_OPERATIONS = 13005, CATALOG_UNITS = 13006 };
    // The program's folder (GetFolder); the document operation that opens a LaTeX text as a new document, which the
    // application writes to a uniquely named ".tex" file of its temporary folder (DocumentPathOp).
    // Folder ids of GetFolder.
    enum : int {
        FOLDER_PROGRAM = 10002,
        FOLDER_SETTINGS = 10003,
        FOLDER_PROGRAM_TOO = 10004,
        FOLDER_TEMP = 10007,
        FOLDER_RESOURCES = 10008,
    };
    enum : int { DOCUMENT_OP_OPEN_TEXT = 10004 };

    CAppServices() = default;
    CAppServices(const CAppServices&) = delete;
    CAppServices& operator=(const CAppServices&) = delete;
    virtual ~CAppServices() = default;

    // The view or document last activated, or null.
    virtual CViewServices* GetActiveView() = 0;
    virtual CDocServices* GetActiveDocument() = 0;
    // The sink for edit messages while no view and no document is active (EditMessageMode); answers a result.
    virtual int HandleCommandMessage(int mode, CCommandMessage& message) = 0;
    // Hands the message to the sink to run later, from the event loop (EDIT_MESSAGE_POSTED); whether it was taken.
    bool PostCommand(CCommandMessage& message);

    // A folder by id (FOLDER_PROGRAM and FOLDER_PROGRAM_TOO both the program folder); empty for any other id.
    virtual CCharString GetFolder(int id) = 0;
    // The per-user state file, named from the login name.
    virtual CCharString GetUserStateFile() = 0;
    // An application operation on a ".tex" path.
    virtual int DocumentPathOp(const CCharString& path, int flag) = 0;
    // Replaces a sub-document's path by its master document's path; leaves any other path as it is.
    virtual void ResolveMasterDocument(CCharString& path) = 0;

    // The resource library of the interface language: its strings, tables and pictures; null before start-up loads
    // it.
    virtual const CResourceModule* GetResources() = 0;

    // Name to (id, value) in an id/name catalogue; 0 when absent or when the catalogue is not loaded.
    virtual int LookupNameId(unsigned catalog, const char* name, int length, int& value) = 0;
    // Id to (name, value); false when absent.
    virtual bool LookupIdName(unsigned catalog, int id, CCharString& name, int& value) = 0;
    // The keyword catalogue (control words, keyword ids and character classes); null while it is not loaded.
    virtual const CResourceCatalog* GetKeywordCatalog() { return nullptr; }

    // The keyboard's double-byte flag, charset pair and input code page, and the ANSI code page.
    virtual bool IsDbcsInput() = 0;
    virtual void GetCharsetPair(int& systemCharset, int& inputCharset) = 0;
    virtual int GetAnsiCodePage() = 0;
    virtual int GetInputCodePage() = 0;

    // The system clipboard the application owns; null while there is none (nothing can be copied or pasted).
    virtual CClipboard* GetClipboard() = 0;

    // Shows the text in a status-bar pane, or empties the pane.
    virtual void SetStatusText(int pane, const CCharString& text, bool clear) = 0;
    // Nestable cursors: the wait cursor, and the busy cursor of the modal phase (shown when the count rises from 0,
    // hidden when it returns to 0). SetModalPhase answers the new count.
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    virtual int SetModalPhase(bool raise) = 0;
    // Whether the user asked to stop a long wait (Ctrl+Break, the stop button) since the last poll; the pending
    // events run meanwhile. Nothing asks to stop where there is no user.
    virtual bool PollUserStop() { return false; }
    // The East Asian line-breaking lists that layout follows; none where the application loaded none.
    virtual const CLineBreakChars* GetLineBreakChars() { return nullptr; }
    // The maker of the pictures that documents name (of buttons, links and fields); null in a program without
    // images, whose pictures keep only their names.
    virtual PictureMaker GetPictureMaker() { return nullptr; }

    // The input state that the main frame's style boxes show, and the state they are refreshed from.
    virtual CInputState* GetCurrentInputState() = 0;
    virtual void PublishInputState(const CInputState* state, bool compareNames) = 0;
};

// What code that may run without an application asks of the one it was handed (null for none).
// A folder by id (CAppServices::GetFolder); empty without an application.
CCharString AppFolder(CAppServices* app, int id);
// A relative file path taken from the application's resource folder (CAppServices::FOLDER_RESOURCES); an absolute
// path, or any path while there is no such folder, as it is.
CCharString ResolveResourcePath(CAppServices* app, const CCharString& file);
// The ANSI code page and the keyboard's input code page; the system's ANSI code page without an application.
int AnsiCodePageOf(CAppServices* app);
int InputCodePageOf(CAppServices* app);
// The character set of the ANSI code page (AnsiCodePageOf); the ANSI character set for a code page without one.
int AnsiCharsetOf(CAppServices* app);
// The keyboard's double-byte flag; false without an application.
bool DbcsInputOf(CAppServices* app);
// The application's clipboard; null without an application.
CClipboard* ClipboardOf(CAppServices* app);
// The resource library (CAppServices::GetResources); null without an application.
const CResourceModule* ResourcesOf(CAppServices* app);
// The picture maker (CAppServices::GetPictureMaker); null without an application.
PictureMaker PictureMakerOf(CAppServices* app);
