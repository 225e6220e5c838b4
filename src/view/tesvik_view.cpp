#include "view/tesvik_view.h"

#include "app/app_palette.h"
#include "app/program_messages.h"
#include "app/program_settings.h"
#include "app/tesvik_doc.h"
#include "app/view_shell.h"
#include "app/workspace_reader.h"
#include "document/objects/format_state.h"
#include "editing/document_adaptor.h"
#include "editing/edit_controller.h"
#include "editing/layout_manager.h"
#include "editing/saved_edit_position.h"
#include "foundation/app_services.h"
#include "foundation/char_string.h"
#include "foundation/command_message.h"
#include "foundation/doc_services.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/status_text.h"
#include "foundation/string_ids.h"
#include "platform/fonts/font_cache.h"
#include "storage/doc_content.h"
#include "storage/document_host.h"
#include "storage/graphics_store.h"
#include "storage/style_table.h"
#include "view/menu_command_set.h"
#include "view/view_output_device.h"
#include "view/view_painter.h"
#include "view/view_pictures.h"
#include "view/view_printing.h"
#include "view/view_shapes.h"
#include "view/view_text.h"
#include "view/view_waiting_pictures.h"
#include "view/workspace_restore_list.h"

#include <QScrollBar>
#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// The editor id of a view's screen editor.
constexpr int SCREEN_EDITOR_ID = 1;

int32_t s_markerColour = 0;

void TakeDeviceFacts(CViewRenderState& state, const CViewRenderState& from) {
    state.m_deviceScale = from.m_deviceScale;
    state.m_colourCount = from.m_colourCount;
    state.m_paletteColours = from.m_paletteColours;
    state.m_defaultBackColour = from.m_defaultBackColour;
    state.m_backColour = from.m_backColour;
}

} // namespace

CTesvikView::CTesvikView(const CViewSource& source, CViewShell* shell, QWidget* parent, int controlId,
                         CTesvikView* panelOwner)
    : QWidget(parent), CViewServices(g_MessageService.get()), m_source(source), m_shell(shell), m_controlId(controlId),
      m_panelOwner(panelOwner), m_text(std::make_unique<CViewText>(*this)),
      m_shapes(std::make_unique<CViewShapes>(*this)), m_pictures(std::make_unique<CViewPictures>(*this)),
      m_waiting(std::make_unique<CWaitingPictures>(*this)), m_printing(std::make_unique<CViewPrinting>(*this)),
      m_painter(std::make_unique<CViewPainter>(*this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    if (controlId < PANE_ID_FIRST || controlId > PANE_ID_LAST) {
        for (bool vertical : {true, false}) {
            auto* bar = new QScrollBar(vertical ? Qt::Vertical : Qt::Horizontal, this);
            bar->setRange(0, SCROLL_RANGE);
            bar->setFocusPolicy(Qt::NoFocus);
            // Thumb tracking is not a scroll: the thumb's position counts when it is let go.
            connect(bar, &QAbstractSlider::actionTriggered, this,
                    [this, vertical](int action) { m_scrolling.OnScrollBarAction(vertical, action); });
            connect(bar, &QAbstractSlider::sliderReleased, this,
                    [this, vertical] { m_scrolling.OnScrollBarAction(vertical, QAbstractSlider::SliderNoAction); });
            (vertical ? m_vScroll : m_hScroll) = bar;
        }
    }
    CCharString marker;
    if (g_Settings &&
        g_Settings->GetString(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_MARKER_COLOUR, marker, SETTINGS_LEVEL_USER_MACHINE))
        s_markerColour = ParseMarkerColour(marker);
    LayOutChildren();
}

CTesvikView::~CTesvikView() {
    // The decodings stop reaching the view first.
    m_waiting.reset();
    CloseDialogs();
    ReleaseContent();
}

void CTesvikView::ReleaseContent() {
    // A view without its content takes no more commands. A pane hands them back to the view its dialog was opened
    // from (unless that one has let go of its content too): the owner's window need not get the focus when the
    // dialog's window goes (no window manager), and nothing else would give them back.
    if (m_shell && m_shell->GetActiveView() == this) {
        m_shell->SetActiveViewAndDocument(nullptr, nullptr);
        if (m_panelOwner)
            m_panelOwner->MakeActiveView();
    }
    // The preview's job reads through the view's engine objects.
    m_printing->ClosePreview();
    if (m_editor)
        RemoveRenderState(m_editor.get());
    m_drawingDc = nullptr;
    m_editor.reset();
    m_layout.reset();
    m_device.reset();
    m_postedRequests.Clear();
    m_source.content = nullptr;
    m_source.styles = nullptr;
    m_source.contentEditor = nullptr;
    // The document goes next: the view keeps no pointer to it.
    m_source.document = nullptr;
    m_source.owner = nullptr;
}

int32_t CTesvikView::ParseMarkerColour(const CCharString& text) {
    int32_t components[3] = {};
    int32_t number = 0;
    for (const char* c = text.GetString(); c && *c; ++c) {
        if (*c >= '0' && *c <= '9') {
            number = number * 10 + (*c - '0');
            continue;
        }
        const char* letters = "rgb";
        if (const char* at = std::strchr(letters, *c); at && *c) {
            components[at - letters] = number;
            number = 0;
        }
    }
    return (components[0] & 0xFF) | (components[1] & 0xFF) << 8 | (components[2] & 0xFF) << 16;
}

int32_t CTesvikView::GetMarkerColour() {
    return s_markerColour;
}

void CTesvikView::SetMarkerColour(int32_t colour) {
    s_markerColour = colour;
}

CDocumentHost* CTesvikView::GetDocumentEngine() const {
    return m_source.document ? m_source.document->GetDocumentHost() : nullptr;
}

CAppServices* CTesvikView::GetAppServices() const {
    return AppServicesOf(GetDocumentEngine());
}

CGraphicsManager* CTesvikView::GetGraphicsManager() const {
    const CGraphicsStoreBase* store = m_source.content ? m_source.content->GetGraphicsStore() : nullptr;
    return store ? store->GetGraphicsManager() : nullptr;
}

unsigned CTesvikView::GetDocumentFlags() const {
    return m_source.document ? m_source.document->GetFlags() : 0;
}

bool CTesvikView::IsSubDocument() const {
    return (GetDocumentFlags() & DOC_SUB_DOCUMENT) != 0;
}

ViewRect CTesvikView::GetClientRect() const {
    const int barWidth = m_vScroll ? m_vScroll->sizeHint().width() : 0;
    const int barHeight = m_hScroll ? m_hScroll->sizeHint().height() : 0;
    return ViewRect{0, 0, std::max(0, width() - barWidth), std::max(0, height() - barHeight)};
}

void CTesvikView::LayOutChildren() {
    const ViewRect client = GetClientRect();
    if (m_vScroll)
        m_vScroll->setGeometry(client.right, 0, width() - client.right, client.bottom);
    if (m_hScroll)
        m_hScroll->setGeometry(0, client.bottom, client.right, height() - client.bottom);
    const qreal ratio = devicePixelRatioF();
    const QSize pixels(std::max(1, qRound(client.right * ratio)), std::max(1, qRound(client.bottom * ratio)));
    if (m_image.size() == pixels)
        return;
    // Painters on the old image end before it goes; the contexts keep drawing on the member.
    for (auto& state : m_renderStates)
        if (CViewDeviceContext* dc = state->GetDC(); dc && dc->GetImage() == &m_image)
            dc->End();
    QImage image(pixels, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(CViewDeviceContext::ToQColor(m_painter->GetScreenBackground()));
    m_image = std::move(image);
    // A new image holds nothing yet: the editor draws all of it at the next paint.
    m_painter->SetInvalid(QRegion(0, 0, client.right, client.bottom));
}

bool CTesvikView::IsParentMinimized() const {
    // A minimized main window hides its document windows too.
    const QWidget* frame = GetParentFrame();
    return (frame && frame->isMinimized()) || window()->isMinimized();
}

bool CTesvikView::IsParentMaximized() const {
    const QWidget* frame = GetParentFrame();
    return (frame ? frame : this)->isMaximized();
}

// ---- Render states ----

CViewRenderState* CTesvikView::FindRenderState(const CViewDeviceContext* key, bool fallback) {
    for (auto& state : m_renderStates)
        if (state->GetDC() == key)
            return state.get();
    return fallback && m_editor ? GetRenderState(m_editor.get()) : nullptr;
}

CViewRenderState* CTesvikView::GetRenderState(LayoutKey editor) {
    if (!editor)
        editor = m_editor.get();
    if (!editor)
        return nullptr;
    for (auto& state : m_renderStates)
        if (state->HasEditor(editor))
            return state.get();
    return nullptr;
}

bool CTesvikView::AddRenderState(LayoutKey editor, std::unique_ptr<CViewRenderState> state) {
    if (!editor || !state)
        return false;
    state->SetOrigin(editor, DevicePoint{}, false);
    m_renderStates.insert(m_renderStates.begin(), std::move(state));
    return true;
}

void CTesvikView::RemoveRenderState(LayoutKey editor) {
    if (g_FontCache)
        g_FontCache->ReleaseOwner(editor);
    auto found = std::find_if(m_renderStates.begin(), m_renderStates.end(),
                              [editor](const auto& state) { return state->HasEditor(editor); });
    if (found == m_renderStates.end())
        return;
    (*found)->RemoveEditor(editor);
    if (!(*found)->IsEmpty())
        return;
    if (m_drawingDc && m_drawingDc == (*found)->GetDC())
        m_drawingDc = nullptr;
    m_renderStates.erase(found);
}

// ---- The drawing bracket ----

bool CTesvikView::BeginDrawing(LayoutKey editor, CViewDeviceContext* dc) {
    // Whatever is drawn now reaches the window with the next paint, which copies the image.
    if (!m_painter->IsPainting())
        update();
    if (!editor)
        editor = m_editor.get();
    CViewRenderState* state = editor ? GetRenderState(editor) : nullptr;
    if (!state) {
        if (dc)
            m_drawingDc = dc;
        return false;
    }
    if (dc) {
        if (dc == m_drawingDc)
            return false;
        if (m_drawingDc && m_drawingDc == state->GetDC())
            EndDrawing(editor, nullptr);
        // The font stays with the context it was selected into; the lent one selects its own.
        if (state->GetDC() != dc)
            m_text->RestoreSavedFont(editor);
        state->SetBorrowedDC(dc);
        m_drawingDc = dc;
        return false;
    }
    if (CViewDeviceContext* held = state->GetDC()) {
        m_drawingDc = held;
        return false;
    }
    auto made = std::make_unique<CViewDeviceContext>(&m_image);
    made->SetDpi(logicalDpiX(), logicalDpiY());
    made->SetBackColour(m_painter->GetScreenBackground());
    m_drawingDc = made.get();
    state->SetOwnedDC(std::move(made));
    m_drawingDc->Begin();
    return true;
}

void CTesvikView::EndDrawing(LayoutKey editor, CViewDeviceContext* dc) {
    if (!editor)
        editor = m_editor.get();
    if (m_drawingDc)
        m_drawingDc->End();
    if (editor && dc) {
        CViewRenderState* state = GetRenderState(editor);
        if (state && state->GetDC() == m_drawingDc) {
            m_text->RestoreSavedFont(editor);
            state->ClearDC();
        }
    }
    m_drawingDc = nullptr;
}

bool CTesvikView::IsDrawingToPrinter() const {
    return m_drawingDc && m_drawingDc->IsPrinting();
}

bool CTesvikView::CanDrawNow() const {
    return !(g_MessageService && g_MessageService->IsBusy()) && !IsRedrawSuspended();
}

// ---- Engine objects ----

bool CTesvikView::InitEditor(std::unique_ptr<CEditController>& editor, COutputDevice& device,
                             std::unique_ptr<CLayoutManager>& layout, CViewDeviceContext* dc, CDocContent* content,
                             CDocumentAdaptor* holder, CPageContext* page) {
    if (!m_source.document || !m_source.styles)
        return false;
    if (!content)
        content = m_source.content;
    if (!content)
        return false;
    const unsigned flags = holder ? static_cast<unsigned>(holder->GetFlags()) : GetDocumentFlags();
    const bool printing = dc && dc->IsPrinting();
    const int32_t outputMode = printing ? OUTPUT_PRINTING : 0;
    const bool readOnlyStart = printing || (flags & DOC_NO_SAVE) != 0;
    const bool showStatus = !dc && !holder && !IsSubDocument() && !readOnlyStart;
    if (showStatus)
        ShowStatusTextId(GetAppServices(), IDS_CREATING_EDITOR);

    // An area editor reads the holder's own table of the content, the screen editor the document's.
    layout = std::make_unique<CLayoutManager>(content, *m_source.styles, device,
                                              holder ? holder->GetContentKey() : m_source.contentEditor);
    layout->GetFormatState()->SetSubstitutions(m_shell ? m_shell->GetAutoSubstTable() : nullptr);
    std::optional<CSavedEditPosition> saved;
    CWorkspaceReader* workspace =
        m_shell && !holder && !dc && m_shell->GetWorkspace().IsRestoring() ? &m_shell->GetWorkspace() : nullptr;
    // While the workspace is restored, the screen editor starts where the window's entry says.
    if (workspace)
        saved = CWorkspaceRestoreList::FromWorkspace(GetDocumentEngine(), *workspace).ToSavedPosition();
    const CSavedEditPosition* start = saved ? &*saved : nullptr;
    if (!editor)
        editor = std::make_unique<CEditController>(layout.get(), readOnlyStart, start,
                                                   holder ? m_nextAreaEditorId++ : SCREEN_EDITOR_ID);
    if (showStatus)
        ShowStatusTextId(GetAppServices(), IDS_EDITOR_CREATED);

    std::unique_ptr<CViewRenderState> made;
    CViewRenderState* state = dc ? FindRenderState(dc, false) : nullptr;
    if (!state) {
        made = std::make_unique<CViewRenderState>();
        state = made.get();
        // An area editor draws on the screen's device: its scale, colours and background are the screen editor's.
        if (const CViewRenderState* screen = holder ? GetRenderState(m_editor.get()) : nullptr)
            TakeDeviceFacts(*state, *screen);
    }
    state->SetOrigin(nullptr, DevicePoint{}, false);
    state->SetEditorMode(editor.get(), outputMode);
    if (!(flags & DOC_KEEPS_DISPLAY_FLAGS)) {
        state->m_displayFlags = StartDisplayFlags(printing);
        // A zoom the document's file stored is kept within what the window offers: far beyond it a pixel would
        // hold no logical unit at all.
        int zoom = workspace ? workspace->GetZoom() : 0;
        if (zoom == 0)
            zoom = m_source.owner ? m_source.owner->GetZoom() : 100;
        state->m_zoom =
            static_cast<uint16_t>(std::clamp(zoom, int{CViewScrolling::MIN_ZOOM}, m_scrolling.GetZoomRange().maximum));
    }
    const int zoom = state->m_zoom;
    if (made)
        AddRenderState(editor.get(), std::move(made));
    else
        state->SetOrigin(editor.get(), DevicePoint{}, false);
    state->SetEditorMode(editor.get(), outputMode);

    if (!printing) {
        const bool opened = BeginDrawing(editor.get(), dc);
        m_mapping.SetMapping(editor.get(), zoom, false, nullptr, outputMode, nullptr);
        const ViewRect client = m_mapping.LogicalClientRect();
        CViewMapping::StoreArea(*state, editor.get(), client);
        editor->InitialLayout(&device, start, page, false);
        if (opened)
            EndDrawing(editor.get(), dc);
    }
    if (showStatus)
        ShowStatusTextId(GetAppServices(), 0);
    return true;
}

bool CTesvikView::CreateDocumentAdaptor(const CCharString* text, std::unique_ptr<CEditController>& editor,
                                        std::unique_ptr<CLayoutManager>& layout,
                                        std::unique_ptr<CDocumentAdaptor>& adaptor, int flags, COutputDevice*& device,
                                        CPageContext* page) {
    if (!m_source.document || !m_source.content || !m_source.styles || !m_device)
        return false;
    if (!adaptor)
        adaptor = std::make_unique<CDocumentAdaptor>(flags, m_source.content, m_source.styles, GetDocumentEngine());
    if (text)
        adaptor->SetContentText(text);
    // The header and footer of a printed page draw within the printing's own bracket and render state; any other
    // area gets a render state of its own, so that the screen editor's mapping and area stay as they are.
    const bool printArea = (flags & CDocumentAdaptor::FLAG_PARAGRAPH_ITEMS) != 0;
    if (printArea || !device)
        device = m_device.get();
    CViewDeviceContext* joined = printArea && IsDrawingToPrinter() ? m_drawingDc : nullptr;
    InitEditor(editor, *device, layout, joined, nullptr, adaptor.get(), page);
    return joined != nullptr;
}

uint32_t CTesvikView::StartDisplayFlags(bool printing) {
    if (!m_source.owner)
        return 0;
    if (!printing)
        return static_cast<uint32_t>(m_source.owner->GetDisplayFlags());
    auto flags = static_cast<uint32_t>(m_source.owner->GetPrintDisplayFlags());
    // Printing as the screen shows: the show-and-hide bits are the screen editor's own.
    const CViewRenderState* screen = m_editor ? GetRenderState(m_editor.get()) : nullptr;
    if ((flags & CTesvikDoc::PRINT_LIKE_SCREEN) && screen)
        flags = (flags & ~uint32_t{CTesvikDoc::SCREEN_DISPLAY_BITS}) |
                (screen->m_displayFlags & CTesvikDoc::SCREEN_DISPLAY_BITS);
    return flags;
}

void CTesvikView::OnInitialUpdate() {
    if (m_editor)
        return;
    if (!m_device)
        m_device = std::make_unique<CViewOutputDevice>(*this);
    // The editor lays the document out as soon as it is made, and the window may paint it before this returns:
    // the fonts of letters and digits must be the style table's from the first measuring on.
    if (m_source.styles) {
        uint16_t defaults[4];
        m_source.styles->GetViewDefaults(defaults);
        m_text->SetStyleDefaults(defaults);
    }
    if (!InitEditor(m_editor, *m_device, m_layout, nullptr, nullptr, nullptr, nullptr))
        return;
    const bool opened = BeginDrawing(m_editor.get(), nullptr);
    if (CViewRenderState* state = GetRenderState(m_editor.get())) {
        // Units of 0.01 mm per pixel give the device scale.
        state->m_deviceScale = static_cast<int32_t>(int64_t(0x10000) * 2540 / std::max(1, logicalDpiX()));
        state->m_colourCount = 1 << 24;
        state->m_paletteColours = false;
        state->m_defaultBackColour = m_painter->GetScreenBackground();
        state->m_backColour = m_painter->GetScreenBackground();
    }
    // A new view hands over no palette: the standard one is selected at its first paint.
    if (g_Palette)
        g_Palette->SetPalette(nullptr);
    if (opened)
        EndDrawing(m_editor.get(), nullptr);
    // The focus came before the editor did.
    if (m_shell && hasFocus())
        m_shell->SetActiveViewAndDocument(this, m_source.document, &GetCommands());
}
