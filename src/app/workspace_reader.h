#pragma once

#include "foundation/char_string.h"

#include <cstdint>

// The workspace that the main window's close left in settings section 1034, as start-up reads it back: numbered
// document entries ("path,active window,first window,last window"), window entries ("state,left,top,right,bottom,
// first position,last position,zoom") and position texts. While a restore runs, the current document, window and
// position numbers say which entry the open road is at; outside a restore, and for an entry that is not there,
// every reader answers 0 or an empty text.
class CWorkspaceReader {
public:
    // Bits of GetWorkspaceFlags: the workspace is kept at all; every document, not only the active one; every
    // window of a document, not only its active one.
    enum : int { WORKSPACE_KEPT = 1, WORKSPACE_EVERY_DOCUMENT = 2, WORKSPACE_EVERY_WINDOW = 4 };
    // Window states of a window entry.
    enum : int { WINDOW_NORMAL = 0, WINDOW_MAXIMIZED = 1, WINDOW_MINIMIZED = 2 };
    // The edges of a window entry, in the coordinates of the area that holds the document windows.
    struct CEdges {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };

    // Settings {1030,1031} to {1030,1033} as those bits.
    static int GetWorkspaceFlags();

    // A restore starts at document entry 1 and ends with every number back at 0.
    void Begin();
    void End();
    bool IsRestoring() const { return m_restoring; }
    int GetDocumentEntry() const { return m_documentEntry; }
    void SetDocumentEntry(int number) { m_documentEntry = number; }
    int GetWindowEntry() const { return m_windowEntry; }
    void SetWindowEntry(int number) { m_windowEntry = number; }
    void SetPositionNumber(int number) { m_positionNumber = number; }

    // The current document entry.
    CCharString GetDocPath() const;
    int GetActiveWindow() const;
    int GetFirstWindow() const;
    int GetLastWindow() const;
    // The current window entry.
    int GetWindowState() const;
    CEdges GetWindowRect() const;
    int GetFirstPosition() const;
    int GetLastPosition() const;
    uint16_t GetZoom() const;
    // The text of the current position entry.
    CCharString GetPositionText() const;

private:
    // The value under the key of the string resource followed by the number; empty outside a restore.
    CCharString ReadEntry(unsigned keyString, int number) const;
    // Field n (from 1) of the current window entry as a number.
    int WindowField(int n) const;
    // Field n (2 to 4) of the current document entry, counted from the end so that a path may hold commas.
    int DocumentField(int n) const;

    int m_documentEntry = 0;
    int m_windowEntry = 0;
    int m_positionNumber = 0;
    bool m_restoring = false;
};
