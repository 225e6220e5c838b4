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
#include "view/object_dialog_records.h"
#include "view/view_device_context.h"
#include "view/view_painter.h"
#include "view/view_render_state.h"
#include "view/view_source.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <array>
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
class CModelessDialog;
class CPageContext;
class CPathName;
class CSpaceDescriptor;
struct CPrintInfo;
class CProofingSession;
class CSpellChecker;
class CViewFrame;
class CViewPictures;
class CViewPrinting;
class CViewShapes;
class CViewText;
class CWaitingPictures;
struct CPrintJob;
class CInputState;
class CKeyTranslator;
class QInputEvent;
class QDialog;
class QMenu;
class QScrollBar;
class QTimer;

// The window in which a document is seen and edited: it owns the engine's per-view objects (output device, layout
// manager, editor controller), keeps one render state per editor, hands the engine a device context through the
// drawing bracket and draws at once into its own backing image; the paint event only copies that image and draws the
// caret. While the program is busy, paints are collected and drawn later.
//
// Its members are defined in files named for what they do: tesvik_view.cpp (life, render states, drawing bracket,
// engine objects), view_mapping.cpp, view_scrolling.cpp, view_caret.cpp, view_painting.cpp, view_posted_requests.cpp,
// view_idle.cpp, view_workspace.cpp, view_host_frame.cpp; the input services in the files named at their blocks. It
// owns the collaborators that paint (CViewPainter), measure and draw text (CViewText) and shapes (CViewShapes), make
// pictures of the selection (CViewPictures), keep the placeholders of pictures being decoded (CWaitingPictures) and
// print (CViewPrinting).
class CTesvikView : public QWidget, public CViewServices, public CDocumentView, public CCaretReportSource {
public:
    // Control ids of the views embedded in a modeless dialog: they have no scroll bars.
    enum : int { PANE_ID_FIRST = 6215, PANE_ID_LAST = 6224 };
    // The request that repaints the collected area.
    enum : int { CODE_REPAINT_PENDING = 55 };
    // Zoom limits in per cent; a sub-document's view goes no further than SUB_DOCUMENT_MAX_ZOOM.
    enum : int { MIN_ZOOM = 50, MAX_ZOOM = 400, SUB_DOCUMENT_MAX_ZOOM = 150 };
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
    // The zoom range that an activated view reports to the main frame.
    struct ZoomRange {
        bool readOnly = false;
        int maximum = MAX_ZOOM;
        int minimum = MIN_ZOOM;
    };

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
    // The key's area (its stored point) from a logical rectangle: its width, and its height as a negative y.
    static void StoreArea(CViewRenderState& state, LayoutKey key, const ViewRect& logical);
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
    // The viewport at the client's bottom-left, the window origin at the horizontal scroll.
    void PlaceScreenOrigins(CViewDeviceContext& dc, const CViewRenderState& state) const;
    // The client rectangle in the logical units of the drawing context.
    ViewRect LogicalClientRect() const;
    bool IsParentMinimized() const;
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
    // The client rectangle in device units (the widget without its scroll bars).
    ViewRect GetClientRect() const;
    QScrollBar* GetScrollBar(bool vertical) const { return vertical ? m_vScroll : m_hScroll; }
    // The application-wide colour of markers, parsed from the setting text ("255r,0g,128b").
    static int32_t ParseMarkerColour(const CCharString& text);
    static int32_t GetMarkerColour();
    // The options sheet's colour takes effect at once, for every view.
    static void SetMarkerColour(int32_t colour);

    // ---- Device mapping and unit conversion (view_mapping.cpp) ----
    void SetMapping(LayoutKey key, int zoom, bool notify, ViewRect* rect, int32_t mode, const int32_t* scale);
    int GetObjectZoom(LayoutKey key);
    CViewDeviceContext* GetObjectDC(LayoutKey key);
    int GetUnitsPerPixel(LayoutKey key);
    int32_t GetAreaWidth(LayoutKey key);
    int32_t GetAreaHeight(LayoutKey key);
    int32_t GetVisibleWidth(LayoutKey key);
    int32_t GetHorizontalScroll(LayoutKey key);
    int32_t DeviceToPoints(LayoutKey key, int32_t length);
    int32_t PointsToDevice(LayoutKey key, int32_t points);
    int32_t ScaleToDevice(LayoutKey key, int32_t length);
    DevicePoint LogicalToDevice(LayoutKey key, DevicePoint point);
    bool IsDisplayFlagClear(LayoutKey key, uint32_t mask);
    void AccessDisplayFlags(LayoutKey key, bool get, uint32_t& flags);
    void ApplyDisplayFlags(uint32_t flags) override;
    bool GetDisplayState(uint32_t& flags, int& zoom) override;
    bool IsActiveView() const override;
    void MakeActiveView() override;
    bool IsSpecialOutput(LayoutKey key);
    bool IsPictureOutput(LayoutKey key);
    bool SetCurrentObjectMarker(LayoutKey key, int32_t value);
    bool IsFrameActive() const;
    int GetZoom() const;
    // Ignored without an editor or outside MIN_ZOOM..MAX_ZOOM.
    void SetZoom(int percent) override;
    ZoomRange GetZoomRange() const;
    int GetMinimumZoom() const override { return GetZoomRange().minimum; }
    int GetMaximumZoom() const override { return GetZoomRange().maximum; }

    // ---- Scrolling, background and invalidation (view_scrolling.cpp) ----
    void SetScrollPosition(LayoutKey key, bool vertical, int position);
    bool ScrollHorizontally(LayoutKey key, int code, int position);
    bool ScrollRect(LayoutKey key, DevicePoint from, DevicePoint to, int32_t dx, int32_t dy, int mode);
    void FillBackground(LayoutKey key, DevicePoint from, DevicePoint to);
    void InvalidateIfEditor(LayoutKey key);
    void InvalidateAll();
    // A device rectangle: with `erase` the background is filled in the image first.
    void InvalidateRect(const ViewRect& deviceRect, bool erase);
    void UpdateViewWindow();
    // The scroll bars' actions, as CMD_SCROLL requests.
    void OnScrollBarAction(bool vertical, int action);
    int32_t GetScreenBackground() const;

    // ---- Caret and the inverted box (view_caret.cpp) ----
    void ShowCaretAt(LayoutKey key, DevicePoint position);
    void HideCaret(LayoutKey key);
    DeviceSize GetCaretSize(LayoutKey key);
    void CreateCaret(LayoutKey key, int32_t height);
    // The caret in device pixels and whether it is drawn now (shown and in the on phase of its blinking).
    QRect GetCaretRect() const;
    bool IsCaretVisible() const;
    // The caret for the main frame's caret query: its x, bottom and top in device pixels.
    Geometry GetDeviceCaret() const override {
        const QRect caret = GetCaretRect();
        return {caret.left(), caret.top() + caret.height(), caret.top()};
    }
    void ShowInvertBox(LayoutKey key, DevicePoint point, DeviceSize& size);
    int HideInvertBox(LayoutKey key);
    void RestoreInvertBox(LayoutKey key);
    void InvertBox(LayoutKey key, DevicePoint from, DevicePoint to);
    bool GetShowCount() const { return m_invertBox.showCount > 0; }
    void SetShowCount(int value) { m_invertBox.showCount = static_cast<int16_t>(value); }

    // ---- Painting, activation, focus and size (view_painting.cpp) ----
    // The editor draws the device rectangle now, or it is collected while drawing is not possible (CViewPainter).
    void OnDraw(const ViewRect& paintRect);
    void OnActivateView(bool activate);
    void RealizeViewPalette(const QWidget* window, bool noRedraw) override {
        m_painter->RealizePalette(window, noRedraw);
    }

    // ---- The frame the view sits in, and its dialogs (view_host_frame.cpp) ----
    // Whether the view is a pane of a modeless dialog frame.
    bool IsHostedInDialog() const;
    // The nearest main frame or dialog frame above the view; null when there is none.
    QWidget* FindHostFrame() const;
    // The frame the view sits in: its document window, dialog frame or top-level window.
    QWidget* GetParentFrame() const;
    // After an edit: the document takes the content's modified state when it was unmodified; then the dialog frame
    // of a pane hears of the change (CViewChangeEvent), or else the document's other views.
    void NotifyContentChanged();
    // Runs a dialog of the view modally and answers its result; in a minimized frame it is not shown and answers
    // QDialog::Rejected.
    int DoModalDialog(QDialog& dialog);
    // Makes the view its frame's current widget and activates the frame.
    void ActivateInHostFrame();
    // Opens the dialog in a frame of its own (view_modeless_dialogs.cpp): not in a minimized frame, nor on a read-only
    // document unless forced. Whether it opened; the caller deletes a dialog that did not.
    bool ShowModelessDialog(CModelessDialog& dialog, int showFlag, bool force);
    // A framed dialog or sheet opened from the view belongs to it from now on (`lifetime`: the dialog's object, to
    // learn that it went): it closes with the view or the view's document.
    void AdoptDialog(CModelessDialog& dialog, QObject& lifetime);
    // The view's dialogs close, each with its panes (which close theirs first).
    void CloseDialogs() override;
    // Edit Find (command 57636, request 168): the find dialog the program installed; false when it did not open.
    bool OnEditFind();
    // Tools > Automatic Substitution (command 6554): the substitution dialog the program installed; false when it
    // did not open (a read-only document, a minimized frame).
    bool OnAutoSubst();
    // ---- Spell checking (view_spell_check.cpp) ----
    // Tools > Spelling: checks the document, or the selection, word by word with the user.
    void OnSpellCheck();
    // Whether the default spelling language and its files can be used; each failure is reported.
    bool CheckSpellConfiguration(CSpellChecker& checker);
    // The answer to one reported word: the word shown selected while the word dialog asks about it.
    int SpellWordCallback(CProofingSession& record);

    // ---- Printing jobs (view_printing.cpp) ----
    // A job on the context: the document's working file copied and opened on its own, the job's editor set on the
    // context and the print driver. The first page (for a two-page preview the page shown beside the first) becomes
    // the dialog's minimum and the current page. Null when the document may not be printed or its copy could not be
    // made or opened (no copy is left then).
    std::unique_ptr<CPrintJob> BeginPrinting(CViewDeviceContext& dc, CPrintInfo& info, int pagesShown);
    // Lays out the info's current page and draws it on the job's context over the device's drawing area of `pixels`,
    // whose edges lie the unprintable margins in from the paper's; the dialog's maximum follows the driver's pages.
    void PrintPage(CPrintJob& job, CPrintInfo& info, QSize pixels, const QMargins& unprintable);
    void EndPrinting(std::unique_ptr<CPrintJob> job);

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

    // ---- Posted requests (view_posted_requests.cpp) ----
    int PostRequest(CCommandMessage& message, int mode) override;
    void RunPostedRequests();
    bool HasPaintPending() const override;
    int GetEditorState() const override;
    const void* GetEditorKey() const override { return m_editor.get(); }

    // ---- Idle services and display settings (view_idle.cpp) ----
    bool RepaintPending(bool post) override { return m_painter->RepaintPending(post); }
    bool RunIdleLayout() override { return m_painter->RunIdleLayout(); }
    bool IsIdlePending() const override { return m_painter->IsIdlePending(); }
    // The editor's idle query: true when it keeps a changed line drawn only in part, which the layout update
    // request completes.
    bool IsEditorIdle() const override;
    // The document changed outside the view: the idle step lays out and draws again.
    void OnDocumentChanged() override { m_painter->OnUpdate(); }
    // The editor and its engine objects go: the view shows nothing more until it closes.
    void ReleaseContent() override;
    void SaveDisplaySettings();

    // ---- Workspace entries (view_workspace.cpp) ----
    void WriteWorkspaceEntry(int windowNumber, int& positionCounter) override;
    bool GetSelectionData(CCharString& label, std::string& data) override;
    // The entry's value text: state, frame rectangle in the MDI area, the position range and the zoom.
    CCharString MakeWorkspaceEntry(int firstPosition, int lastPosition) const;

private:
public:
    // Ends the scrolling that dragging beyond the window runs.
    void StopAutoScroll();

    // ---- Keyboard, input method, mouse, requests (view_keyboard.cpp, view_input_method.cpp, view_mouse.cpp,
    // view_context_menu.cpp, request_executor.cpp, view_tags.cpp, view_command_states.cpp) ----
    // Cursor types of SetCursorShape: 0 none, 1 arrow, 2 text, 3 wait, 4-13 sizing, cross and the program's own.
    enum : int { CURSOR_TYPE_COUNT = 14 };
    // Runs a request now. False when the editor or a handler failed, when the document is read-only and the request
    // would change it, or when the frame is minimized (the request did not run).
    int ExecuteRequest(CCommandMessage& request) override;
    // The key map this view hands its keystrokes to instead of the application's.
    void UseKeyMap(CKeyTranslator* keyMap);
    // Bits of the pane key options: which of Tab, Enter and Escape a view in a dialog takes from the dialog.
    enum : uint16_t { PANE_KEY_TAB = 0x1, PANE_KEY_ENTER = 0x2, PANE_KEY_ESCAPE = 0x4 };
    void SetPaneKeyOptions(uint16_t options) { m_paneKeyOptions = options; }
    // The previous type; a type out of range, or one whose cursor cannot be loaded, changes nothing.
    int SetCursorShape(LayoutKey key, int type);
    void PlaceCompositionWindow(LayoutKey key, DevicePoint point);
    bool GetMousePosition(LayoutKey key, DevicePoint& point);
    // Presses and double clicks that are already on their way are ignored.
    void FlushMouseClicks();
    // Shows the context menu at the device point: the entries of the description, or without one the standard edit
    // entries and those of the application's input state. The chosen command (which then runs), 0 when nothing was
    // chosen or no menu could be built.
    int ShowContextMenu(const CInputState* description, const QPoint& point);
    // The context menu at the caret (command 6596, the menu key).
    void OnContextMenuKey();
    // The command of a menu code of a description; 0 for none.
    static unsigned MenuCommandForCode(int code);
    // Executes the request of a tag of the class (1-2 text, 3-4 paragraph, 5-9 environment); the names of strings
    // 4048 and 4047 take the innermost environment and the text tag away. Nothing happens for a class the document
    // forbids.
    void ApplyTag(const CCharString& name, int tagClass);
    // The view's stop on the command road: its commands and the states of its menu and tool-bar commands.
    CCommandTarget& GetCommands();
    // The handler objects of the menus' commands that the view runs (view_command_handlers.cpp).
    CMenuCommandSet& GetMenuCommands();
    // Edit Paste (57637) and Paste Special (57639): what the clipboard holds, at the caret.
    void OnEditPaste();
    void OnPasteSpecial();
    // The tag chooser: the tag chosen is applied (command 6548).
    void ChooseTag();
    // The auto-scroll timer's interval while it runs, else 0.
    int GetAutoScrollInterval() const;
    // The master document's sub-document field (request 103, or command 6528 for a new one) and bibliography field
    // (request 109, command 6526) through their installed dialogs (subdocument_requests.cpp): false, with a beep,
    // when the dialog is not installed, and false when it was cancelled or the sub-document's file could not be
    // made or its marker rewritten (message 4953).
    bool EditSubdocuments(const CCommandMessage* request);
    bool EditBibliography(const CCommandMessage* request);
    // Request 116: an external call (external_call_runner.cpp); false when nothing was started.
    bool RunExternalCall(const CCommandMessage& request);

    // ---- Request openers: the object dialogs of requests and Insert commands (view_*_openers.cpp) ----
    // Each takes the request, null from a menu. It fills the dialog from the request or the remembered settings,
    // runs it and on OK remembers the choice and sends the answer: code 13 changes the object that asked, code 10
    // inserts a new one. False, with a beep and nothing changed, when the dialog is not installed; a cancelled
    // dialog ran.
    // Math objects (view_math_openers.cpp).
    bool EditGeneralizedFraction(CCommandMessage* request);
    bool EditFence(CCommandMessage* request);
    bool EditOperator(CCommandMessage* request);
    bool EditDecoration(CCommandMessage* request);
    bool EditLabel(CCommandMessage* request);
    bool EditFraction(CCommandMessage* request);
    bool EditRadical(CCommandMessage* request);
    bool EditCharacter(CCommandMessage* request);
    bool EditFunction(CCommandMessage* request);
    // Matrices and tables (view_array_openers.cpp).
    bool InsertMatrix(CCommandMessage* request);
    bool InsertTable(CCommandMessage* request);
    bool EditTable(CCommandMessage* request);
    bool EditArrayAlignment(CCommandMessage* request);
    // Fields and TeX buttons (view_field_openers.cpp).
    bool EditTexButton(CCommandMessage* request);
    bool EditKeyPairField(CCommandMessage* request);
    bool EditKeyField(CCommandMessage* request);
    bool EditKeyOptionField(CCommandMessage* request);
    bool EditInputField(CCommandMessage* request);
    // Spaces, rules and breaks, and how a class of spaces is inserted (view_space_openers.cpp).
    bool EditSpaceDefaults(CCommandMessage* request);
    bool ChooseSpaceDefaults(CCommandMessage* request);
    // How the class of spaces of the mode is inserted, asked in the space-defaults dialog, and the remembered space
    // when that asks for it; both written to the class's setting. False when the dialogs are not installed; the space
    // chosen, if any, in `descriptor`.
    bool ChooseSpaceClass(int mode, std::unique_ptr<CSpaceDescriptor>& descriptor);
    bool EditHorizontalSpace(CCommandMessage* request);
    bool EditVerticalSpace(CCommandMessage* request);
    bool EditRuleSpace(CCommandMessage* request);
    bool EditBreakSpace(CCommandMessage* request);
    // Modeless dialogs and sheets (view_modeless_openers.cpp).
    bool EditFrameProperties(CCommandMessage* request);
    // A frame's size or view changed with the mouse: applied as the frame sheet's answer.
    bool ApplyFrameDrag(CCommandMessage* request);
    bool EditDisplay(CCommandMessage* request);
    bool EditLeadin(CCommandMessage* request);
    bool EditTableCell(CCommandMessage* request);
    bool ShowRequestPanel(CCommandMessage* request);
    bool EditIndexEntry(CCommandMessage* request);
    bool ViewTexCommandField(CCommandMessage* request);
    bool EditTexCommandField(CCommandMessage* request);
    bool EditTexLink(CCommandMessage* request);
    bool EditExtCall(CCommandMessage* request);
    bool EditFormula(CCommandMessage* request);
    // The typesetting confirmation and the main frame's panels (view_panel_openers.cpp).
    bool ConfirmTypesetRequest(CCommandMessage* request);
    bool ShowFunctionBar(CCommandMessage* request);
    bool ShowPlotBar(CCommandMessage* request);
    bool UpdatePlotBar(CCommandMessage* request);
    // Runs the modeless dialog the maker gives; whether it opened (one that did not is deleted, with the initial
    // object it was given).
    bool OpenModeless(const ModelessDialogMaker& maker, ModelessDialogInput& input, bool force);
    // Runs the opener of the request's code into `ran`; false when the code has no opener.
    bool RunRequestOpener(CCommandMessage& request, bool& ran);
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
    // The block marker drawn by inversion; the count makes hiding and showing nestable.
    struct InvertBoxState {
        int16_t showCount = 0;
        int32_t width = 0;
        int32_t height = 0;
        int32_t x = 0;
        int32_t y = 0;
    };
    // Our caret, in logical units while it is placed; drawn by the paint event only.
    struct CaretState {
        DevicePoint position;
        DeviceSize size;
        int hideCount = 1;
        bool blinkOn = true;
        int timerId = 0;
    };

    // Lays the scroll bars along the edges and makes the image the client area's size.
    void LayOutChildren();
    // The main frame whose window the view is in; null outside one.
    CViewFrame* GetMainFrame() const;
    // The caret as the paint event draws it, and a repaint of where it stands.
    void UpdateCaretArea();
    void RestartCaretBlink();

    CViewSource m_source;
    CViewShellPointer m_shell;
    int m_controlId;
    QPointer<CTesvikView> m_panelOwner;
    // The framed dialogs and sheets opened from the view, while they stand.
    std::vector<std::pair<QPointer<QObject>, CModelessDialog*>> m_dialogs;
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
    std::vector<std::unique_ptr<CCommandMessage>> m_posted;
    // Bit 1 Tab, bit 2 Enter, bit 4 Escape handled by the view in a dialog frame.
    uint16_t m_paneKeyOptions = 7;
    InvertBoxState m_invertBox;
    CViewDeviceContext* m_drawingDc = nullptr;
    // The most recently added first.
    std::vector<std::unique_ptr<CViewRenderState>> m_renderStates;
    CaretState m_caret;
    // The caret height of the last caret made, one value for the whole program.
    static int32_t s_caretHeight;

    // ---- Keyboard, input method, mouse, requests ----
    CKeyTranslator* GetKeyMap() const;
    // A Ctrl combination offered to the key map before the shortcuts; whether the key map took it.
    bool OfferShortcutKey(QKeyEvent& event);
    // Tab, Enter and Escape of a view in a dialog are the dialog's unless the pane key options give them to the
    // view; Escape is the view's too while a button is held, to cancel the drag.
    bool LeavesKeyToDialog(int qtKey) const;
    // The key of a key press to the key map (or the cancel of a drag); whether it was taken.
    bool HandleKey(const QKeyEvent& event);
    // The text of a key press to the key map, one typed character each; whether any was sent.
    bool SendTypedText(const QKeyEvent& event);
    void CancelDrag();
    void SendCompositionNotice(unsigned state);
    // A point of the client area in the logical units of the editor's drawing context.
    DevicePoint DeviceToLogical(const QPoint& point);
    CCommandMessage MouseMessage(const QPoint& point, unsigned word);
    void NoteInputTime(const QInputEvent& event);
    // Moves without a button reach the editor while an object (a frame's tools) follows the mouse.
    void FollowActiveObject();
    bool IsFlushedClick(const QMouseEvent& event) const;
    void StartAutoScroll(int interval);
    void OnAutoScrollTick();
    void AddStandardEntries(QMenu& menu);
    // A chosen menu command: the view's own, else the command road's.
    void RunCommand(unsigned command);
    bool DispatchRequest(CCommandMessage& request);
    // The read-only rule, then the editor.
    bool RunOnEditor(CCommandMessage& request);
    // The editor in a drawing bracket; false without an editor.
    bool ProcessOnEditor(CCommandMessage& request);
    bool FollowLink(CCommandMessage& request);
    // The tag of the function key in slot 0 (modifier bits and key), from the document's keys or the program's.
    void ApplyFunctionKeyTag(const CCommandMessage& request);
    // The facts of the command states as they stand, and as gathered once in the command road's update pass.
    CCommandFacts GatherCommandFacts();
    const CCommandFacts& PassCommandFacts();
    // The state of one of the view's commands: its rule in the registry, for a command that some stop runs.
    void DecideState(const CCommandRow& row, CCommandState& state);
    // Binds the handlers of the registry's commands that the view runs, where they are available.
    void RegisterCommandHandlers();
    // The symbol panels' commands, which go to the main frame's panel services (view_symbol_commands.cpp).
    void RegisterSymbolCommands();
    // Pastes what the clipboard holds of the kind (CClipboard::BestAvailableKind's); with `withKind` the editor is
    // told the kind.
    void PasteKind(int kind, bool withKind);
    // A request that counts as one for the openers that change the object only when slot 0 is present and
    // non-zero.
    static bool IsObjectRequest(const CCommandMessage* request);
    // An answer to the document: code 13 (change the object that asked) or 10 (insert one), the selector in slot 0.
    CCommandMessage MakeAnswer(bool change, int selector) const;
    // Executes request 63 and gives the object it answers in slot 0 (the selection as an object, the caller's), or
    // null.
    CDocObject* SelectionAsObject();
    // A modeless dialog of an object that, opened from a menu over a selection (of math only, when asked), starts
    // from it: its panes of one kind, not forced; false with a beep when the dialog is not installed.
    bool OpenOverSelection(const ModelessDialogMaker& maker, CCommandMessage* request, int paneKind, int paneCount,
                           bool mathSelectionOnly);
    // Value n of the application's selection state; 0 without one.
    int32_t SelectionStateValue(int n) const;
    // The space openers' common road (view_space_openers.cpp).
    struct SpaceDialogRun;
    bool RunSpaceDialog(const SpaceDialogRun& run, CCommandMessage* request);
    // Sends the descriptor as a space: code 13 or 10, its type (or `type`) in slot 1; a descriptor the document
    // did not take is deleted here.
    void SendSpace(CSpaceDescriptor* descriptor, bool change, int type);

    CKeyTranslator* m_keyMap = nullptr;
    // The key press to come was taken by the key map as a shortcut.
    bool m_keyTakenAsShortcut = false;
    // The folder Import Picture last took a picture from for this view's document; empty before the first.
    std::string m_importFolder;
    bool m_composing = false;
    // Device units: where the input method shows its composition, and the caret's font at the view's zoom (no
    // pixel size until a caret was placed).
    QRect m_compositionRect;
    QFont m_compositionFont;
    bool m_leftButtonHeld = false;
    bool m_rightButtonHeld = false;
    QTimer* m_autoScrollTimer = nullptr;
    bool m_autoScrollArmed = false;
    // The clock of the input events: the last event's time stamp, and the time since it came.
    quint64 m_lastInputTimestamp = 0;
    QElapsedTimer m_sinceLastInput;
    quint64 m_clicksFlushedBefore = 0;
    // Loaded at first use.
    std::array<std::optional<QCursor>, CURSOR_TYPE_COUNT> m_cursors;
    CCommandTarget m_commands;
    bool m_commandsRegistered = false;
    std::unique_ptr<CMenuCommandSet> m_menuCommands;
    // The facts of the last update pass, and its number (0: none yet).
    CCommandFacts m_facts;
    unsigned m_factsPass = 0;
};
