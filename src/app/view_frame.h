#pragma once

class CCharString;
class CCommandMessage;

// What the views ask of the program's main window: its status line, its redraw switch while they draw or print,
// the mark of a job under way, the zoom box, the symbol panels and the tool windows that requests open. The main
// frame implements it; a view finds it as its top-level window, or through its shell (CViewShell::GetViewFrame).
class CViewFrame {
public:
    // Report kinds of SetStatusText.
    enum : int {
        STATUS_MESSAGE = 6,
        STATUS_SECOND = 4,
        STATUS_TEXT_TAG = 1,
        STATUS_SECTION_TAG = 2,
        STATUS_ITEM_TAG = 3
    };

    CViewFrame() = default;
    CViewFrame(const CViewFrame&) = delete;
    CViewFrame& operator=(const CViewFrame&) = delete;
    virtual ~CViewFrame() = default;

    // Kinds 6 and 4 set the message and the second text (an empty message also empties the read-only pane); the tag
    // bar takes kinds 1 to 3; 0 without a status bar, else the kind.
    virtual int SetStatusText(int kind, const CCharString& text) = 0;

    // Suspends drawing of the views (false) or lets them draw again and catch up; true when drawing was not
    // suspended before.
    virtual bool EnableRedraw(bool on) = 0;
    virtual bool IsRedrawSuspended() const = 0;
    // A request's dialog, or a print or preview job, is under way.
    virtual void MarkRequestOpen(bool on) = 0;
    // The zoom box shows the zoom.
    virtual void ShowZoom(int percent) = 0;

    // Opens the symbol panel below its chooser button (the chooser shows first when it is hidden), or closes it when
    // it is open.
    virtual void TogglePanel(int panel) = 0;
    // Inserts a character of the panel: the code, or for 0xFFFF the character of the button last pressed on the
    // panel (nothing when no button was). A panel that still sits where its chooser opened it closes first.
    virtual void InsertPanelSymbol(int panel, unsigned code) = 0;

    // The function panel and the plot coordinates window, made on first use; each answers false while its window
    // cannot be made. The panel first selects the function of a request; the coordinates are "x,y" texts.
    virtual bool ShowFunctionPanel(const CCommandMessage* request) = 0;
    virtual bool ShowPlotCoordinatesWindow() = 0;
    virtual bool ShowPlotCoordinates(const CCharString& text) = 0;
    virtual bool AddPlotPoint(const CCharString& text) = 0;
};
