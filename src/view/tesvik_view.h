#pragma once

#include "app/caret_report.h"
#include "app/command_route.h"
#include "app/document_view.h"
#include "app/view_shell.h"
#include "document/objects/device_types.h"
#include "document/objects/output_device.h"
#include "foundation/view_services.h"
#include "view/command_registry.h"
#include "view/command_state_table.h"
#include "view/object_dialog_openers.h"
#include "view/object_dialog_records.h"
#include "view/request_executor.h"
#include "view/view_caret.h"
#include "view/view_device_context.h"
#include "view/view_keyboard.h"
#include "view/view_mapping.h"
#include "view/view_modeless_dialogs.h"
#include "view/view_mouse.h"
#include "view/view_painter.h"
#include "view/view_posted_requests.h"
#include "view/view_render_state.h"
#include "view/view_scrolling.h"
#include "view/view_source.h"
#include "view/view_tags.h"

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CAppServices;
class CCharString;
class CCommandMessage;
class CDocContent;
class CDocObject;
class CDocServices;
class CDocumentAdaptor;
class CDocumentHost;
class CEditController;
class CGraphicsManager;
class CLayoutManager;
class CPageContext;
class CPathName;
class CViewFrame;
class CViewPictures;
class CViewPrinting;
class CViewShapes;
class CViewText;
class CWaitingPictures;
class CInputState;
class QDialog;
class QMenu;
class QScrollBar;

// The window in which a document is seen and edited: it owns the engine's per-view objects (output device, layout
// manager, editor controller), keeps one render state per editor, hands the engine a device context through the
// drawing bracket and draws at once into its own backing image; the paint event only copies that image and draws the
// caret. While the program is busy, paints are collected and drawn later.
//
// Its members are defined in files named for what they do: tesvik_view.cpp (life, render states, drawing bracket,
// engine objects), view_mapping.cpp, view_painting.cpp, view_posted_requests.cpp, view_workspace.cpp,
// view_host_frame.cpp, request_executor.cpp, view_command_handlers.cpp, view_command_states.cpp,
// view_context_menu.cpp, view_file_commands.cpp. It owns collaborators that hold their own state, each in a header of
// its own, and hands them Qt's events (view_input_events.cpp): the mapping, scrolling, caret, keyboard and input
// method, mouse, object dialog openers, framed dialogs, tags, posted requests and the request road; and those that
// paint and invalidate (CViewPainter), measure and draw text (CViewText) and shapes (CViewShapes), make pictures of
// the selection (CViewPictures), keep the placeholders of pictures being decoded (CWaitingPictures) and print
// (CViewPrinting). Callers reach a collaborator's work through the view's accessor.
class CTesvikView : public QWidget, public CViewServices, public CDocumentView, public CCaretReportSource {
public:
    // Control ids of the views embedded in a modeless dialog: they have no scroll bars.
    enum : int { PANE_ID_FIRST = 6215, PANE_ID_LAST = 6224 };
    // The request that repaints the collected area.
    enum : int { CODE_REPAINT_PENDING = 55 };
    // Logical units: per inch on the screen, the widest line area, the vertical limit.
    static constexpr int32_t UNITS_PER_INCH = 1152;
    static constexpr int32_t MAX_LINE_WIDTH = 30720;
    static constexpr int32_t MAX_VERTICAL = 30720;
    // The scroll bars' range.
    static constexpr int SCROLL_RANGE = 0x7FFF;
    // Output-mode bits of SetMapping and of an editor's entry.
    enum : int32_t {
        OUTPUT_PRINTING = 0x2,
        OUTPUT_ENHANCED_PICTURE = 0x4,
        OUTPUT_PICTURE = 0x8,
        OUTPUT_OTHER = 0x10,
        OUTPUT_SPECIAL_MASK = 0x1C,
        OUTPUT_ANY_MASK = 0x1E,
        OUTPUT_KEEP_VIEWPORT = 0x100,
    };
    // Display flags the view itself reads.
    enum : uint32_t { DISPLAY_NO_BACKGROUND_FILL = 0x1000 };
    // Document flag bits the view reads.
    enum : unsigned { DOC_SUB_DOCUMENT = 0x20, DOC_KEEPS_DISPLAY_FLAGS = 0x4000, DOC_NO_SAVE = 0x8000 };

    // A view of the source's document (without one the view stays without an editor) in the application's shell
    // (without one, a test's view, it is never the active view and reaches no main window); `controlId` is the
    // window's control id (a dialog pane's id leaves the view without scroll bars). A pane's `panelOwner` is the view
    // its dialog was opened from: it takes the commands back when the pane goes.
    CTesvikView(const CViewSource& source, CViewShell* shell, QWidget* parent = nullptr, int controlId = 0,
                CTesvikView* panelOwner = nullptr);
    CTesvikView(const CTesvikView&) = delete;
    CTesvikView& operator=(const CTesvikView&) = delete;
    ~CTesvikView() override;

    // ---- Window, engine objects, render states and the drawing bracket (tesvik_view.cpp) ----
    CDocServices* GetDocument() const { return m_source.document; }
    const CViewSource& GetSource() const { return m_source; }
    // The application's shell; null for a view made without one.
    CViewShell* GetShell() const { return m_shell; }
    CDocumentHost* GetDocumentEngine() const;
    // The application, as the document's host answers it; none without a host.
    CAppServices* GetAppServices() const;
    // The graphics manager of the document's store, in which its pictures live; none without one.
    CGraphicsManager* GetGraphicsManager() const;
    bool IsSubDocument() const;
    unsigned GetDocumentFlags() const;
    // Document flag: pasted text keeps to the caret's paragraph.
    enum : unsigned { DOC_PASTE_KEEPS_PARAGRAPH = 0x1 };
    int GetControlId() const { return m_controlId; }
    QWidget* GetWidget() override { return this; }
    // Creates the engine objects and lays the document out for the window.
    void OnInitialUpdate() override;
    // Creates (or reuses) the engine objects of one editor drawing through the device: the screen editor, or with
    // a holder an area editor of a page or picture over the holder's own table, with its flags. False without a
    // document.
    bool InitEditor(std::unique_ptr<CEditController>& editor, COutputDevice& device,
                    std::unique_ptr<CLayoutManager>& layout, CViewDeviceContext* dc, CDocContent* content,
                    CDocumentAdaptor* holder, CPageContext* page);
    // The editor set of an area that a page or picture renderer draws (COutputDevice::CreateDocumentAdaptor): an
    // adaptor over the document with the flags when its slot is empty, given the text when there is one; the view's
    // device when the slot is empty or the adaptor takes paragraph items (a printed page's header or footer, which
    // joins the printing's drawing context); the editor and its layout manager. Whether it joined a printing.
    bool CreateDocumentAdaptor(const CCharString* text, std::unique_ptr<CEditController>& editor,
                               std::unique_ptr<CLayoutManager>& layout, std::unique_ptr<CDocumentAdaptor>& adaptor,
                               int flags, COutputDevice*& device, CPageContext* page);
    // The display flags a new editor's render state starts with: the document's for the screen or for printing.
    uint32_t StartDisplayFlags(bool printing);
    CEditController* GetEditor() const { return m_editor.get(); }
    // The collaborators that measure and draw for the view's render keys.
    CViewText& GetText() const { return *m_text; }
    CViewShapes& GetShapes() const { return *m_shapes; }
    CViewPictures& GetPictures() const { return *m_pictures; }
    CWaitingPictures& GetWaitingPictures() const { return *m_waiting; }
    CViewPrinting& GetPrinting() const { return *m_printing; }
    CViewPainter& GetPainter() const { return *m_painter; }
    // The render states, the most recently added first.
    const std::vector<std::unique_ptr<CViewRenderState>>& GetRenderStates() const { return m_renderStates; }
    bool IsParentMaximized() const;
    // Whether the main frame holds the views' drawing.
    bool IsRedrawSuspended() const;
    COutputDevice* GetOutputDevice() const { return m_device.get(); }

    CViewRenderState* FindRenderState(const CViewDeviceContext* key, bool fallback);
    // A null editor means the screen editor.
    CViewRenderState* GetRenderState(LayoutKey editor);
    bool AddRenderState(LayoutKey editor, std::unique_ptr<CViewRenderState> state);
    void RemoveRenderState(LayoutKey editor);

    // True when this call made the context: the caller then calls EndDrawing.
    bool BeginDrawing(LayoutKey editor, CViewDeviceContext* dc);
    void EndDrawing(LayoutKey editor, CViewDeviceContext* dc);
    CViewDeviceContext* GetDrawingDC() const { return m_drawingDc; }
    bool IsDrawingToPrinter() const;
    // False while the program is busy or the main frame holds the views' drawing.
    bool CanDrawNow() const;

    // The image the view draws into: the client area at the device pixel ratio.
    const QImage& GetBackingImage() const { return m_image; }
    // The painter erases parts of it.
    QImage& GetBackingImage() { return m_image; }
    // The client rectangle in device units (the widget without its scroll bars).
    ViewRect GetClientRect() const;
    QScrollBar* GetScrollBar(bool vertical) const { return vertical ? m_vScroll : m_hScroll; }
    // The application-wide colour of markers, parsed from the setting text ("255r,0g,128b").
    static int32_t ParseMarkerColour(const CCharString& text);
    static int32_t GetMarkerColour();
    // The options sheet's colour takes effect at once, for every view.
    static void SetMarkerColour(int32_t colour);

    // ---- Device mapping and unit conversion (view_mapping.h), the display state, the zoom's change and activation
    // (view_mapping.cpp) ----
    CViewMapping& Mapping() { return m_mapping; }
    const CViewMapping& Mapping() const { return m_mapping; }
    void ApplyDisplayFlags(uint32_t flags) override;
    bool GetDisplayState(uint32_t& flags, int& zoom) override;
    bool IsActiveView() const override;
    void MakeActiveView() override;
    // Ignored without an editor or outside the zoom limits (view_scrolling.h).
    void SetZoom(int percent) override;
    int GetMinimumZoom() const override { return m_scrolling.GetZoomRange().minimum; }
    int GetMaximumZoom() const override { return m_scrolling.GetZoomRange().maximum; }

    // ---- Scrolling and zoom (view_scrolling.h) ----
    CViewScrolling& Scrolling() { return m_scrolling; }
    const CViewScrolling& Scrolling() const { return m_scrolling; }

    // ---- Caret and the inverted box (view_caret.h) ----
    CViewCaret& Caret() { return m_caret; }
    const CViewCaret& Caret() const { return m_caret; }
    // The caret for the main frame's caret query: its x, bottom and top in device pixels.
    Geometry GetDeviceCaret() const override {
        const QRect caret = m_caret.GetCaretRect();
        return {caret.left(), caret.top() + caret.height(), caret.top()};
    }

    // ---- Painting, activation, focus and size (view_painting.cpp) ----
    // The editor draws the device rectangle now, or it is collected while drawing is not possible (CViewPainter).
    void OnDraw(const ViewRect& paintRect);
    void OnActivateView(bool activate);
    void RealizeViewPalette(const QWidget* window, bool noRedraw) override {
        m_painter->RealizePalette(window, noRedraw);
    }

    // ---- The frame the view sits in, and its dialogs (view_host_frame.cpp) ----
    // Whether the frame the view sits in is minimized: the dialogs of the view then do not show.
    bool IsParentMinimized() const;
    // Whether the view is a pane of a modeless dialog frame.
    bool IsHostedInDialog() const;
    // The nearest main frame or dialog frame above the view; null when there is none.
    QWidget* FindHostFrame() const;
    // The frame the view sits in: its document window, dialog frame or top-level window.
    QWidget* GetParentFrame() const;
    // The main frame whose window the view is in; null outside one.
    CViewFrame* GetMainFrame() const;
    // After an edit: the document takes the content's modified state when it was unmodified; then the dialog frame
    // of a pane hears of the change (CViewChangeEvent), or else the document's other views.
    void NotifyContentChanged();
    // Runs a dialog of the view modally and answers its result; in a minimized frame it is not shown and answers
    // QDialog::Rejected.
    int DoModalDialog(QDialog& dialog);
    // Makes the view its frame's current widget and activates the frame.
    void ActivateInHostFrame();
    // The framed dialogs and sheets opened from the view (view_modeless_dialogs.h).
    CViewDialogs& Dialogs() { return m_dialogs; }
    void CloseDialogs() override;

    // ---- Inserting files and fragments (view_file_commands.cpp) ----
    // File Insert File (6485): a file of a document type read through its filter at the caret.
    void OnInsertFile();
    // Import Picture (6484): a picture file chosen over the graphics manager's import filters becomes the insert
    // request of a picture frame, which `ChooseImportedPicture` builds (false, with nothing remembered, when the
    // dialog was cancelled or no filter takes the file). Export Picture (6481): the selection's picture written to
    // a file of an export filter. Neither is offered without a graphics manager.
    bool ChooseImportedPicture(CCommandMessage& message);
    // The request of a picture frame for the picture, sized as its natural size or fitted to the view; false for a
    // picture that cannot be read.
    bool MakePictureFrameMessage(const CPathName& path, int picture, CCommandMessage& message);
    // The request of the clipboard's picture frame: the picture of another program is written into a file of the
    // document's and inserted in a picture frame as an imported one is; the request becomes the edit done. False
    // (with the reason told) when nothing was inserted.
    bool PasteClipboardPicture(CCommandMessage& request);
    void OnExportPicture();

    // ---- Posted requests and the editor's state (view_posted_requests.cpp) ----
    int PostRequest(CCommandMessage& message, int mode) override;
    bool HasPaintPending() const override;
    int GetEditorState() const override;
    const void* GetEditorKey() const override { return m_editor.get(); }
    // The editor's idle query: true when it keeps a changed line drawn only in part, which the layout update
    // request completes.
    bool IsEditorIdle() const override;

    // ---- Idle services (the painter's, view_idle.cpp) and the content's release (tesvik_view.cpp) ----
    bool RepaintPending(bool post) override { return m_painter->RepaintPending(post); }
    bool RunIdleLayout() override { return m_painter->RunIdleLayout(); }
    bool IsIdlePending() const override { return m_painter->IsIdlePending(); }
    // The document changed outside the view: the idle step lays out and draws again.
    void OnDocumentChanged() override { m_painter->OnUpdate(); }
    // The editor and its engine objects go: the view shows nothing more until it closes.
    void ReleaseContent() override;

    // ---- Workspace entries (view_workspace.cpp) ----
    void WriteWorkspaceEntry(int windowNumber, int& positionCounter) override;
    bool GetSelectionData(CCharString& label, std::string& data) override;

    // ---- Requests, keys, mouse and menus (request_executor.cpp, view_context_menu.cpp, view_command_states.cpp) ----
    // Runs a request now. False when the editor or a handler failed, when the document is read-only and the request
    // would change it, or when the frame is minimized (the request did not run).
    int ExecuteRequest(CCommandMessage& request) override;
    // The road of the requests past the view's gate (request_executor.h).
    CRequestExecutor& Executor() { return m_executor; }
    // The requests that the view, its dialogs, the document or the application answer without the editor; none for
    // the others.
    std::optional<bool> AnswerRequest(CCommandMessage& request);
    // A link's target: looked for in this document, or handed to the application or to the dialog a pane is in.
    bool FollowLink(CCommandMessage& request);
    // The keys and the input method (view_keyboard.h), and the mouse (view_mouse.h).
    CViewKeyboard& Keyboard() { return m_keyboard; }
    CViewMouse& Mouse() { return m_mouse; }
    const CViewMouse& Mouse() const { return m_mouse; }
    // Shows the context menu at the device point: the entries of the description, or without one the standard edit
    // entries and those of the application's input state. The chosen command (which then runs), 0 when nothing was
    // chosen or no menu could be built.
    int ShowContextMenu(const CInputState* description, const QPoint& point);
    // The context menu at the caret (command 6596, the menu key).
    void OnContextMenuKey();
    // The command of a menu code of a description; 0 for none.
    static unsigned MenuCommandForCode(int code);
    // Tags applied from the view (view_tags.h).
    CViewTags& Tags() { return m_tags; }
    // The view's stop on the command road: its commands and the states of its menu and tool-bar commands.
    CCommandTarget& GetCommands();
    // The handler objects of the menus' commands that the view runs (view_command_handlers.cpp).
    CMenuCommandSet& GetMenuCommands();
    // Edit Paste (57637) and Paste Special (57639): what the clipboard holds, at the caret.
    void OnEditPaste();
    void OnPasteSpecial();
    // The tag chooser: the tag chosen is applied (command 6548).
    void ChooseTag();

    // ---- The object dialogs of requests and Insert commands (object_dialog_openers.h) ----
    CObjectDialogOpeners& Openers() { return m_openers; }
    // The input method asks where its composition shows.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Lays the scroll bars along the edges and makes the image the client area's size.
    void LayOutChildren();

    CViewSource m_source;
    CViewShellPointer m_shell;
    int m_controlId;
    QPointer<CTesvikView> m_panelOwner;
    QScrollBar* m_vScroll = nullptr;
    QScrollBar* m_hScroll = nullptr;
    QImage m_image;
    std::unique_ptr<CViewText> m_text;
    std::unique_ptr<CViewShapes> m_shapes;
    std::unique_ptr<CViewPictures> m_pictures;
    std::unique_ptr<CWaitingPictures> m_waiting;
    std::unique_ptr<CViewPrinting> m_printing;
    std::unique_ptr<CViewPainter> m_painter;

    std::unique_ptr<COutputDevice> m_device;
    std::unique_ptr<CLayoutManager> m_layout;
    std::unique_ptr<CEditController> m_editor;
    // The editor id the next area editor gets; the screen editor's is 1.
    int m_nextAreaEditorId = 2;
    CViewDeviceContext* m_drawingDc = nullptr;
    // The most recently added first.
    std::vector<std::unique_ptr<CViewRenderState>> m_renderStates;

    // ---- Menus and commands ----
    void AddStandardEntries(QMenu& menu);
    // A chosen menu command: the view's own, else the command road's.
    void RunCommand(unsigned command);
    // The facts of the command states as they stand, and as gathered once in the command road's update pass.
    CCommandFacts GatherCommandFacts();
    const CCommandFacts& PassCommandFacts();
    // The state of one of the view's commands: its rule in the registry, for a command that some stop runs.
    void DecideState(const CCommandRow& row, CCommandState& state);
    // Binds the handlers of the registry's commands that the view runs, where they are available.
    void RegisterCommandHandlers();
    // Pastes what the clipboard holds of the kind (CClipboard::BestAvailableKind's); with `withKind` the editor is
    // told the kind.
    void PasteKind(int kind, bool withKind);

    // The folder Import Picture last took a picture from for this view's document; empty before the first.
    std::string m_importFolder;
    CCommandTarget m_commands;
    bool m_commandsRegistered = false;
    std::unique_ptr<CMenuCommandSet> m_menuCommands;
    // The facts of the last update pass, and its number (0: none yet).
    CCommandFacts m_facts;
    unsigned m_factsPass = 0;
    CObjectDialogOpeners m_openers{*this};
    CViewCaret m_caret{*this};
    CViewKeyboard m_keyboard{*this};
    CViewMouse m_mouse{*this};
    CViewMapping m_mapping{*this};
    CViewScrolling m_scrolling{*this};
    CViewDialogs m_dialogs{*this};
    CViewTags m_tags{*this};
    CViewPostedRequests m_postedRequests{*this};
    CRequestExecutor m_executor{*this};
};
