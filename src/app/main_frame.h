#pragma once

#include "app/auto_save_timer.h"
#include "app/command_route.h"
#include "app/frame_tool_windows.h"
#include "app/symbol_panel_tables.h"
#include "app/view_frame.h"
#include "foundation/char_string.h"

#include <QMainWindow>
#include <QRect>
#include <QTimer>
#include <array>
#include <memory>
#include <vector>

class CAppStatusBar;
class CAppToolBar;
class CAttachedFrame;
class CButtonDialogBar;
class CFragmentBar;
class CMainToolBar;
class COutlineToolBar;
class CTagBar;
class QToolBar;
class CDocumentOpener;
class CCommandMessage;
class CPanelChooserBar;
class CSymbolPanel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

// The one top-level window: the MDI area with the document windows, the menus and the status bar. It opens where it
// was left, runs the one-minute timer of auto-save and the disk check, takes documents handed over by another start
// and the caret query of outside test tools, and routes commands to an attached dialog frame first.
class CMainFrame : public QMainWindow, public CViewFrame {
public:
    enum : int { TIMER_MINUTES = 101, TIMER_PERIOD_MS = 60000 };
    // Bits of the frame state word.
    enum : unsigned { STATE_CLOSING = 0x001, STATE_REDRAW_SUSPENDED = 0x004, STATE_REQUEST_OPEN = 0x100 };
    enum : unsigned {
        MENU_NO_DOCUMENT = 9,
        MENU_DOCUMENT = 14,
        MENU_COMPUTE = 18,
        MENU_COMPUTE_EXTRA = 19,
        MENU_COMPUTE_ENGINE_4 = 21,
        MENU_COMPUTE_ENGINE_4_EXTRA = 22,
        MENU_TYPESET = 23,
    };
    // The menu-bar positions of the typeset and the compute menu.
    enum : int { TYPESET_MENU_POSITION = 6, COMPUTE_MENU_POSITION = 7 };

    // A setting at the ordinary level; the fallback when it cannot be read.
    static int ReadSetting(int section, int key, int fallback = 0);

    CMainFrame();
    ~CMainFrame() override;

    // Places the window, makes the status bar and the menus and starts the timer; false when a part cannot be made.
    bool OnCreate();

    QMdiArea* GetMdiArea() const { return m_mdiArea; }
    CAppStatusBar* GetStatusBar() const { return m_statusBar; }
    CCommandTarget& GetCommands() { return m_commands; }
    unsigned GetFrameState() const { return m_frameState; }
    // A request's dialog, or a print or preview job, is under way.
    void MarkRequestOpen(bool on) override {
        m_frameState = on ? m_frameState | STATE_REQUEST_OPEN : m_frameState & ~STATE_REQUEST_OPEN;
    }

    // Document windows (main_frame_children.cpp): the cascade step of the style, the rectangle of a new window, the
    // cascade command, the windows the cascade takes in the area's order.
    int GetCascadeStep() const;
    // The size of the area the document windows share.
    QSize GetClientSize() const;
    QRect GetNewChildRect() const;
    void OnWindowCascade();
    std::vector<QMdiSubWindow*> GetCascadeChildren() const;
    // The document windows that the Window menu lists, in the order they were made.
    std::vector<QMdiSubWindow*> GetWindowList() const;

    // Keeps the window's rectangle, when it is neither minimized nor maximized, and whether it is maximized.
    void SaveWindowPlacement();

    // The one-minute timer.
    void StartTimer(int minutes);
    void SetAutoSaveInterval(int minutes);
    int GetAutoSaveInterval() const { return static_cast<int>(m_minutes.GetInterval()); }
    const QTimer& GetTimer() const { return m_timer; }
    void OnTimer(int id);

    // Kinds 6 and 4 set the message and the second text (an empty message also empties the read-only pane); the tag
    // bar takes kinds 1 to 3; 0 without a status bar, else the kind.
    int SetStatusText(int kind, const CCharString& text) override;
    // The read-only pane of the active document and the lock indicators, refreshed when the program is idle.
    void UpdateStatusPanes();

    // A document handed over by another start: "file.tex#marker" is followed as a link target, anything else is
    // opened as it stands. 0 for an empty text or a failed open, else 1.
    int OnFileHandOver(const CCharString& text);
    void SetDocumentOpener(CDocumentOpener* opener) { m_opener = opener; }
    // Opens the application's pending generated document once the events before have run (folder: as for
    // CTesvikApp::OpenPendingWorkFile).
    void PostOpenTempDocument(int folder);
    void OnOpenTempDocument(int folder);
    // The answer to a query of the per-user socket: "caret" the active view's caret as "x bottom x top" in device
    // pixels, "cursor" the pointer's screen position as "x y"; "0" when there is no view to ask. False for a text
    // that is no query.
    bool AnswerQuery(const CCharString& question, CCharString& answer) const;

    // Menus (main_frame_menus.cpp).
    void InsertTypesetMenu();
    void InsertComputeMenu();
    void RemoveComputeMenu();
    // The menu bar of the document windows while one exists, else the one without documents.
    void UpdateFrameMenu();
    // A document window became active (null: none is): its document takes its stop on the command road, its view
    // the keyboard focus and its title the main window's.
    void OnChildActivated(QMdiSubWindow* window);

    // Modeless dialog frames attach themselves while they are active; a modal attachment disables the document
    // windows. Detaching answers the frame that was attached before, or null when it was this one.
    void AttachDialogFrame(CAttachedFrame* frame, bool modal);
    CAttachedFrame* DetachDialogFrame(CAttachedFrame* frame, bool modal);
    bool HasNoDialogFrame() const { return m_attached == nullptr; }
    int GetModalAttachCount() const { return m_modalAttachCount; }

    // Gives the keyboard focus back to the active document window's view, unless the focus is outside the frame or
    // in a combo box being chosen from or typed into; false when there is no view.
    bool RestoreViewFocus();
    // What the bars may offer: 0 a writable document is active, 1 no view is active, 2 the active document is
    // read-only; -1 before the first idle step.
    enum : int { BARS_WRITABLE = 0, BARS_NO_VIEW = 1, BARS_READ_ONLY = 2 };
    void SetBarControlsState(int state);
    int GetBarControlsState() const { return m_barControlsState; }

    // The bars (main_frame_bars.cpp). A record of the bar list (tool bars and the two dialog bars) or of the panel
    // list (the symbol panels), in the order they were registered.
    enum : int { BAR_KIND_TOOL_BAR = 0, BAR_KIND_DIALOG_BAR = 1 };
    struct BarRecord {
        QToolBar* bar;
        int barId;
        int smallBitmap;
        int largeBitmap;
        int panelNumber;
        int caption;
        int kind;
    };
    void RegisterBar(QToolBar* bar, int barId, int smallBitmap, int largeBitmap, int panelNumber, int caption,
                     int kind);
    void RegisterPanel(QToolBar* bar, int barId, int smallBitmap, int largeBitmap, int panelNumber, int caption,
                       int kind);
    const std::vector<BarRecord>& GetBarList() const { return m_barList; }
    const std::vector<BarRecord>& GetPanelList() const { return m_panelList; }
    // The bar of the id in either list; null when there is none.
    QToolBar* FindBar(int barId) const;
    CMainToolBar* GetMainToolBar() const { return m_mainToolBar; }
    COutlineToolBar* GetOutlineToolBar() const { return m_outlineToolBar; }
    CTagBar* GetTagBar() const { return m_tagBar; }
    CFragmentBar* GetFragmentBar() const { return m_fragmentBar; }
    // Docks every bar at its default place and shows the default ones; every panel is hidden.
    void DefaultBarLayout(bool skipRecalculation);
    // The layout saved when the frame last closed, else the default one; a saved layout that cannot be restored is
    // reported, deleted and replaced by the default one.
    void LoadBarLayout();
    void SaveBarLayout();
    bool IsBarLayoutLoaded() const { return m_barLayoutLoaded; }
    // Floating bars moved off the screen (by another screen size) come back on it.
    void BringFloatingBarsOnScreen();
    // Buttons in the large size: kept until the frame closes. Tool tips: kept at once.
    void SetLargeButtons(bool on);
    bool HasLargeButtons() const { return m_largeButtons; }
    void SetToolTips(bool on);
    bool HasToolTips() const { return m_toolTips; }
    // Whether the point, in the stop bar's coordinates, lies on its button (its press latches the user's stop).
    bool IsOnStopButton(int x, int y) const;
    // What the caret's state shows on the bars: the mode button, the caret's heading.
    void SetModeButtonMath();
    void SetModeButtonText();
    void ShowOutlineEntry(const CCharString& text);
    // A view became active: the zoom box takes its range and zoom; the bars follow whether it is read-only.
    void OnViewActivated(bool readOnly, int maximumZoom, int minimumZoom, int zoom);
    void OnToolBarDialog();
    // The zoom box shows the zoom.
    void ShowZoom(int percent) override;
    // Takes the text tags away at the caret of the active view.
    void RemoveTextTags();

    // Suspends drawing of the views (false) or lets them draw again and catch up; true when drawing was not
    // suspended before.
    bool EnableRedraw(bool on) override;
    bool IsRedrawSuspended() const override { return (m_frameState & STATE_REDRAW_SUSPENDED) != 0; }

    // Symbol panels (main_frame_panels.cpp). The chooser bar and the eleven panels, hidden.
    void CreateSymbolPanels();
    CPanelChooserBar* GetPanelChooserBar() const { return m_chooserBar; }
    // A panel by its slot (PANEL_GREEK ...); null before creation.
    CSymbolPanel* GetSymbolPanel(int panel) const;
    // Opens the panel below its chooser button (the chooser shows first when it is hidden), or closes it when it is
    // open.
    void TogglePanel(int panel) override;
    // Inserts a character of the panel: the code, or for 0xFFFF the character of the button last pressed on the
    // panel (nothing when no button was). A panel that still sits where its chooser opened it closes first.
    void InsertPanelSymbol(int panel, unsigned code) override;
    // Inserts one character at the caret of the active document, as typed; nothing for a code of 0 or below or
    // without a document.
    void InsertSymbol(int code);
    // Unchecks the chooser button of every hidden panel.
    void SyncPanelButtons();
    // Hides every panel and unchecks its chooser button: the panels' part of the default bar layout.
    void HideSymbolPanels();
    // The panels' services by name.
    void ToggleGreekPanel() { TogglePanel(PANEL_GREEK); }
    void ToggleGreekCapitalPanel() { TogglePanel(PANEL_GREEK_CAPITALS); }
    void ToggleBinaryOperatorPanel() { TogglePanel(PANEL_BINARY_OPERATORS); }
    void ToggleRelationPanel() { TogglePanel(PANEL_RELATIONS); }
    void ToggleNegatedRelationPanel() { TogglePanel(PANEL_NEGATED_RELATIONS); }
    void ToggleArrowPanel() { TogglePanel(PANEL_ARROWS); }
    void ToggleMiscSymbolPanel() { TogglePanel(PANEL_MISC_SYMBOLS); }
    void ToggleDelimiterPanel() { TogglePanel(PANEL_DELIMITERS); }
    void ToggleLatin1Panel() { TogglePanel(PANEL_LATIN1); }
    void ToggleLatinExtendedPanel() { TogglePanel(PANEL_LATIN_EXTENDED); }
    void TogglePunctuationPanel() { TogglePanel(PANEL_PUNCTUATION); }
    void InsertGreekSymbol(unsigned code) { InsertPanelSymbol(PANEL_GREEK, code); }
    void InsertGreekCapital(unsigned code) { InsertPanelSymbol(PANEL_GREEK_CAPITALS, code); }
    void InsertBinaryOperator(unsigned code) { InsertPanelSymbol(PANEL_BINARY_OPERATORS, code); }
    void InsertRelation(unsigned code) { InsertPanelSymbol(PANEL_RELATIONS, code); }
    void InsertNegatedRelation(unsigned code) { InsertPanelSymbol(PANEL_NEGATED_RELATIONS, code); }
    void InsertArrow(unsigned code) { InsertPanelSymbol(PANEL_ARROWS, code); }
    void InsertMiscSymbol(unsigned code) { InsertPanelSymbol(PANEL_MISC_SYMBOLS, code); }
    void InsertDelimiter(unsigned code) { InsertPanelSymbol(PANEL_DELIMITERS, code); }
    void InsertLatin1Character(unsigned code) { InsertPanelSymbol(PANEL_LATIN1, code); }
    void InsertLatinExtendedCharacter(unsigned code) { InsertPanelSymbol(PANEL_LATIN_EXTENDED, code); }
    void InsertPunctuation(unsigned code) { InsertPanelSymbol(PANEL_PUNCTUATION, code); }

    // The function panel and the plot coordinates window (main_frame_tool_windows.cpp), made on first use by the
    // installed makers; each answers false while its window cannot be made. The panel first selects the function
    // of a request; the coordinates are "x,y" texts.
    bool ShowFunctionPanel(const CCommandMessage* request) override;
    bool ShowPlotCoordinatesWindow() override;
    bool ShowPlotCoordinates(const CCharString& text) override;
    bool AddPlotPoint(const CCharString& text) override;

protected:
    // Closing: ignored while a dialog frame is attached; else the placement is kept and every document is asked to
    // save, and a refusal keeps the window open.
    void closeEvent(QCloseEvent* event) override;

private:
    void changeEvent(QEvent* event) override;
    void OnClose(QCloseEvent& event);
    void SetUpCommandStates();
    // Creates and registers the bars in their order; false when one cannot be made.
    bool CreateBars();
    void DockDefaultPlaces();
    void ApplyToolTips();
    // Menus (main_frame_menus.cpp).
    bool LoadMenus();
    void PrepareEditMenu(QMenu& menu);
    // The recent documents' entries in place of the File menu's placeholder.
    void PrepareFileMenu(QMenu& menu);
    void PrepareInsertMenu(QMenu& menu);
    void PrepareWindowMenu(QMenu& menu);

    QMdiArea* m_mdiArea = nullptr;
    CAppStatusBar* m_statusBar = nullptr;
    // The panel chooser and the symbol panels in panel order; the frame owns them through Qt's parents.
    CPanelChooserBar* m_chooserBar = nullptr;
    std::array<CSymbolPanel*, PANEL_COUNT> m_panels = {};
    CCommandTarget m_commands;
    CDocumentOpener* m_opener = nullptr;

    QTimer m_timer;
    CAutoSaveTimer m_minutes;
    // Tool-bar buttons in the large size, kept for the tool bars.
    bool m_largeButtons = false;
    bool m_toolTips = true;
    std::vector<BarRecord> m_barList;
    std::vector<BarRecord> m_panelList;
    CMainToolBar* m_mainToolBar = nullptr;
    COutlineToolBar* m_outlineToolBar = nullptr;
    CTagBar* m_tagBar = nullptr;
    CFragmentBar* m_fragmentBar = nullptr;
    CAppToolBar* m_stopBar = nullptr;
    bool m_barLayoutLoaded = false;
    unsigned m_frameState = 0;

    int m_barControlsState = -1;
    CAttachedFrame* m_attached = nullptr;
    int m_modalAttachCount = 0;

    // The menu bars of menu resources 9 and 14: their popups are the actions of these holders.
    QMenu* m_noDocumentMenu = nullptr;
    QMenu* m_documentMenu = nullptr;
    bool m_typesetMenuInserted = false;
    QMenu* m_typesetMenu = nullptr;
    bool m_computeMenuInserted = false;
    QMenu* m_computeMenu = nullptr;

    // The tool windows, made hidden when first needed.
    CFunctionPanelWindow* GetFunctionPanel();
    CPlotCoordinatesWindow* GetPlotCoordinates();
    std::unique_ptr<CFunctionPanelWindow> m_functionPanel;
    std::unique_ptr<CPlotCoordinatesWindow> m_plotCoordinates;
};
