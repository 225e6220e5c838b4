// The main frame's bars: their creation in order, the bar and panel lists, the default, saved and restored layout,
// the button size and tool-tip options, and what the caret's state shows on them.

#include "app/app_message_boxes.h"
#include "app/app_tool_bar.h"
#include "app/bar_layout.h"
#include "app/dialog_registry.h"
#include "app/fragment_bar.h"
#include "app/frame_dialog_keys.h"
#include "app/main_frame.h"
#include "app/main_tool_bar.h"
#include "app/outline_tool_bar.h"
#include "app/panel_chooser_bar.h"
#include "app/profile_calls.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "app/symbol_panel.h"
#include "app/tag_bar.h"
#include "app/tesvik_app.h"
#include "app/user_stop.h"
#include "app/zoom_combo.h"
#include "editing/paragraph_edit_codes.h"
#include "foundation/command_ids.h"
#include "foundation/command_message.h"
#include "foundation/doc_services.h"
#include "foundation/message_box.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "foundation/view_services.h"
#include "platform/code_pages/ansi_text.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

namespace {

// The plain tool bars: id, caption, small and large strip, buttons (0 a separator).
struct PlainBar {
    // The layout tables below and FindBar know a bar by this number, so it has to match in all of
    // them.
    int id;
    int caption;
    int smallBitmap;
    int largeBitmap;
    std::vector<unsigned> buttons;
};

// Kept out of the two arrays below because CreateBars needs the finished bar's pointer for
// m_stopBar and hooks up its button.
const PlainBar kStopBar = {8024, 4130, 44, 76, {6489}};
// The plain bars are split in two because the outline bar is created and registered between them,
// and the order of creation is the order of the bar list.
const PlainBar kPlainBarsBeforeOutline[] = {
    {8000, 4107, 25, 60, {6499, 6500, 0, 6501, 6502, 0, 6609, 6610, 0, 6611, 6612, 0, 6509}},
    {8002, 4111, 28, 63, {7018, 7019, 7023, 0, 7020, 7022, 0, 7078, 7084, 0, 7042, 7007}},
    {8025, 4131, 45, 77, {6544, 6545}},
    // The symbols most used.
    {8016,
     4129,
     29,
     64,
     {9078, 9070, 9341, 9167, 9002, 9336, 9351, 9340, 9159, 9177, 9163, 9122, 9123, 9108, 9114, 9104, 9112, 9107}},
    {8026, 4108, 26, 61, {6503, 0, 6505, 6504, 6506, 6508, 6510, 6514, 6515, 6516}},
};
const PlainBar kPlainBarsAfterOutline[] = {
    {8017, 4113, 30, 65, {6518, 6522, 6520, 6521, 6519}},
    {8027, 4492, 46, 78, {6562, 6561, 6563}},
    {8028, 4494, 47, 79, {6525, 6523, 6524, 6527, 6528, 6526}},
    {8021, 4128, 43, 75, {6640, 6647, 0, 6643, 0, 6646, 6645, 0, 6644, 0, 6544, 6545}},
};

// The default layout: rows of bars at the top (each row's bars side by side), the right and the bottom; and the bars
// shown.
const std::vector<std::vector<int>> kTopRows = {
    {8001, 8024, 8027}, {8000, 8002}, {8025, 8016}, {8026}, {8019}, {8021}, {8004}, {8028}};
const int kRightBars[] = {8017};
const int kBottomBars[] = {8003, 8018};
// A bar may have a docking place above and still start hidden: 8026 has its own top row and 8017
// the right side, but neither is listed here.
const int kShownBars[] = {8001, 8024, 8000, 8002, 8025, 8016, 8027, 8003, 8018};

// The version of the saved main-window state: a state of another version is refused.
constexpr int kBarStateVersion = 1;

bool IsShownByDefault(int barId) {
    return std::find(std::begin(kShownBars), std::end(kShownBars), barId) != std::end(kShownBars);
}

} // namespace

// The first bar that cannot be made ends the work with false; the bars made before it stay in the
// list.
bool CMainFrame::CreateBars() {
    const auto createPlain = [this](const PlainBar& plain) -> CAppToolBar* {
        auto* bar = new CAppToolBar(this);
        if (!bar->Create(*this, plain.id, plain.buttons, plain.smallBitmap, plain.largeBitmap, plain.caption,
                         m_largeButtons))
            return nullptr;
        // A bar is registered after its Create has succeeded, so the list holds no half-made plain
        // bar. The 0 is the panel number, which a plain bar does not use.
        RegisterBar(bar, plain.id, plain.smallBitmap, plain.largeBitmap, 0, plain.caption, BAR_KIND_TOOL_BAR);
        return bar;
    };
    m_mainToolBar = new CMainToolBar;
    if (!m_mainToolBar->Create(*this, m_largeButtons))
        return false;
    RegisterBar(m_mainToolBar, CMainToolBar::BAR_ID, 24, 59, 0, 4106, BAR_KIND_TOOL_BAR);
    // Must follow the creation of the main tool bar, as SetModeButtonMath does nothing while
    // m_mainToolBar is null.
    SetModeButtonMath();
    m_stopBar = createPlain(kStopBar);
    if (m_stopBar == nullptr)
        return false;
    // The press is latched for the waits, which poll the user's stop while a computation or a retrieval runs; the
    // button alone still takes clicks during a wait.
    if (auto* button = qobject_cast<QAbstractButton*>(m_stopBar->GetButton(0)); button && g_App) {
        g_App->GetUserStop().SetStopButton(button);
        // With the frame as context object the connection ends when the frame is destroyed. The
        // application is looked up at each press, not captured.
        QObject::connect(button, &QAbstractButton::pressed, this, [] { g_App->GetUserStop().Latch(); });
    }
    for (const PlainBar& plain : kPlainBarsBeforeOutline) {
        if (createPlain(plain) == nullptr)
            return false;
    }
    m_outlineToolBar = new COutlineToolBar;
    if (!m_outlineToolBar->Create(*this, m_largeButtons))
        return false;
    RegisterBar(m_outlineToolBar, COutlineToolBar::BAR_ID, 34, 69, 0, 4125, BAR_KIND_TOOL_BAR);
    for (const PlainBar& plain : kPlainBarsAfterOutline) {
        if (createPlain(plain) == nullptr)
            return false;
    }
    CreateSymbolPanels();
    m_tagBar = new CTagBar(*this);
    if (!m_tagBar->Arrange(m_largeButtons))
        return false;
    RegisterBar(m_tagBar, CTagBar::BAR_ID, 0, 0, 0, 4112, BAR_KIND_DIALOG_BAR);
    m_fragmentBar = new CFragmentBar(*this);
    if (!m_fragmentBar->Arrange(m_largeButtons))
        return false;
    RegisterBar(m_fragmentBar, CFragmentBar::BAR_ID, 0, 0, 0, 4104, BAR_KIND_DIALOG_BAR);
    // Has to come last: it walks the two lists, so a bar registered later would miss the current
    // tool-tip setting. SetToolTips cannot stand in for it, since it returns early when the value
    // is unchanged.
    ApplyToolTips();
    return true;
}

// Appends without looking for an id already present; of two records with the same id, FindBar
// answers the earlier one.
void CMainFrame::RegisterBar(QToolBar* bar, int barId, int smallBitmap, int largeBitmap, int panelNumber, int caption,
                             int kind) {
    m_barList.push_back({bar, barId, smallBitmap, largeBitmap, panelNumber, caption, kind});
}

// Being in this list rather than the bar list matters: the default layout docks and shows the bar
// list alone, while the button size, the tool tips and the on-screen check go through both.
void CMainFrame::RegisterPanel(QToolBar* bar, int barId, int smallBitmap, int largeBitmap, int panelNumber, int caption,
                               int kind) {
    m_panelList.push_back({bar, barId, smallBitmap, largeBitmap, panelNumber, caption, kind});
}

// The bar list is searched before the panel list, and the first match wins.
QToolBar* CMainFrame::FindBar(int barId) const {
    for (const std::vector<BarRecord>* list : {&m_barList, &m_panelList}) {
        for (const BarRecord& record : *list) {
            if (record.barId == barId)
                return record.bar;
        }
    }
    return nullptr;
}

// Every bar is taken out first, so the result depends on the tables and not on where the bars
// were. Qt hides a tool bar that is removed this way, so the caller has to set the visibility
// afterwards, as DefaultBarLayout does.
void CMainFrame::DockDefaultPlaces() {
    for (const BarRecord& record : m_barList)
        removeToolBar(record.bar);
    // An id without a registered bar is passed over, so the tables may name a bar that does not
    // exist.
    const auto dock = [this](Qt::ToolBarArea area, int barId) {
        if (QToolBar* bar = FindBar(barId))
            addToolBar(area, bar);
    };
    for (const std::vector<int>& row : kTopRows) {
        // The break opens a new line, so the ids of one inner list sit side by side: 8001, 8024
        // and 8027 first, then 8000 and 8002 below them.
        addToolBarBreak(Qt::TopToolBarArea);
        for (const int barId : row)
            dock(Qt::TopToolBarArea, barId);
    }
    for (const int barId : kRightBars)
        dock(Qt::RightToolBarArea, barId);
    for (const int barId : kBottomBars)
        dock(Qt::BottomToolBarArea, barId);
}

void CMainFrame::DefaultBarLayout(bool skipRecalculation) {
    // Painting is held back while the bars are removed, docked and shown one by one, so the steps
    // in between are not drawn.
    setUpdatesEnabled(false);
    DockDefaultPlaces();
    for (const BarRecord& record : m_barList)
        record.bar->setVisible(IsShownByDefault(record.barId));
    // The loop above covers the bar list alone; the panels are in the other list and are hidden
    // here.
    HideSymbolPanels();
    setUpdatesEnabled(true);
    // The flag governs no more than this update call; the bars are docked and shown either way.
    if (!skipRecalculation)
        update();
}

void CMainFrame::LoadBarLayout() {
    // Set before anything else because the message box below can change the activation, and
    // changeEvent would then start a second load while this one is still running.
    m_barLayoutLoaded = true;
    // The saved state is applied on top of the default layout, which also stands by itself if the
    // stored count is negative, as neither branch below runs then.
    DefaultBarLayout(true);
    int count = GetProfileInt(kBarSummarySection, kBarCountEntry, 0);
    if (count > 0) {
        // With this option Qt answers an empty array for malformed Base64, so damaged text is
        // caught by the isEmpty test and never reaches restoreState.
        const QByteArray state =
            QByteArray::fromBase64(GetProfileString(kBarStateSection, kBarStateEntry, "").GetString(),
                                   QByteArray::AbortOnBase64DecodingErrors);
        if (state.isEmpty() || !restoreState(state, kBarStateVersion)) {
            MessageBoxByType(nullptr, MSG_WARNING, ResString(MSG_BAR_LAYOUT_UNREADABLE));
            WriteProfileString(kBarsSection, nullptr, nullptr);
            // Sends a failed restore down the same path as no saved layout, which also undoes
            // whatever the attempt may have moved.
            count = 0;
        }
    }
    if (count == 0)
        DefaultBarLayout(true);
    BringFloatingBarsOnScreen();
}

// The state is binary, so it is stored as Base64 text. The count is the number of registered bars
// and panels; LoadBarLayout does not compare it with the bars present, but takes a value above 0
// to mean that a state was saved.
void CMainFrame::SaveBarLayout() {
    const QByteArray state = saveState(kBarStateVersion).toBase64();
    WriteProfileString(kBarStateSection, kBarStateEntry, state.constData());
    WriteProfileInt(kBarSummarySection, kBarCountEntry, static_cast<int>(m_barList.size() + m_panelList.size()));
}

void CMainFrame::BringFloatingBarsOnScreen() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    for (const std::vector<BarRecord>* list : {&m_barList, &m_panelList}) {
        for (const BarRecord& record : *list) {
            QToolBar* bar = record.bar;
            // Docked bars get their place from the main window's layout and hidden ones are not on
            // the screen, so both are left alone.
            if (bar->isVisible() && bar->isFloating())
                bar->setGeometry(BarRectOnScreen(bar->geometry(), screen->geometry().size()));
        }
    }
}

void CMainFrame::SetLargeButtons(bool on) {
    if (on == m_largeButtons)
        return;
    m_largeButtons = on;
    for (const std::vector<BarRecord>* list : {&m_barList, &m_panelList}) {
        for (const BarRecord& record : *list) {
            // The records hold plain QToolBar pointers, so the class is found by trying the casts
            // in turn; each kind of bar has its own way of changing size.
            if (auto* toolBar = dynamic_cast<CAppToolBar*>(record.bar))
                toolBar->LoadButtons(on);
            else if (auto* dialogBar = dynamic_cast<CButtonDialogBar*>(record.bar))
                dialogBar->Arrange(on);
            else if (auto* chooser = dynamic_cast<CPanelChooserBar*>(record.bar))
                chooser->LoadButtons(on);
            else if (auto* symbols = dynamic_cast<CSymbolPanel*>(record.bar))
                symbols->SetLargeButtons(on);
            // The buttons have just changed size, so the bar is fitted to them again.
            record.bar->adjustSize();
        }
    }
}

void CMainFrame::SetToolTips(bool on) {
    if (on == m_toolTips)
        return;
    m_toolTips = on;
    // Without a settings store the new value still applies to this session, but is not kept.
    if (g_Settings)
        g_Settings->SetInt(SECTION_BARS, KEY_BARS_TOOL_TIPS, on ? 1 : 0, SETTINGS_LEVEL_USER);
    ApplyToolTips();
}

// Bars that are neither a CAppToolBar nor a CButtonDialogBar are passed over.
void CMainFrame::ApplyToolTips() {
    for (const std::vector<BarRecord>* list : {&m_barList, &m_panelList}) {
        for (const BarRecord& record : *list) {
            if (auto* toolBar = dynamic_cast<CAppToolBar*>(record.bar))
                toolBar->SetToolTips(m_toolTips);
            else if (auto* dialogBar = dynamic_cast<CButtonDialogBar*>(record.bar))
                dialogBar->SetToolTips(m_toolTips);
        }
    }
}

// A button's geometry is relative to its parent, which is why the point must be in the bar's
// coordinates. Before the bar exists, or while the button is hidden, the answer is false.
bool CMainFrame::IsOnStopButton(int x, int y) const {
    const QWidget* button = m_stopBar ? m_stopBar->GetButton(0) : nullptr;
    return button != nullptr && button->isVisible() && button->geometry().contains(x, y);
}

// The picture shows the present mode while the command is the one that leaves it: the math image
// goes with ID_MODE_TEXT, and SetModeButtonText pairs them the other way round.
void CMainFrame::SetModeButtonMath() {
    if (m_mainToolBar)
        m_mainToolBar->SetButton(CMainToolBar::MODE_BUTTON, ID_MODE_TEXT, CMainToolBar::IMAGE_MODE_MATH);
}

void CMainFrame::SetModeButtonText() {
    if (m_mainToolBar)
        m_mainToolBar->SetButton(CMainToolBar::MODE_BUTTON, ID_MODE_MATH, CMainToolBar::IMAGE_MODE_TEXT);
}

void CMainFrame::ShowOutlineEntry(const CCharString& text) {
    if (m_outlineToolBar)
        m_outlineToolBar->ShowEntry(FromAnsi(text));
}

// The tag and fragment bars need a writable document, while the zoom box and the outline list need
// just a view. So state 2 disables the first two and leaves the others usable, and state 1
// disables all four.
void CMainFrame::SetBarControlsState(int state) {
    m_barControlsState = state;
    for (CButtonDialogBar* bar :
         {static_cast<CButtonDialogBar*>(m_tagBar), static_cast<CButtonDialogBar*>(m_fragmentBar)}) {
        if (bar)
            bar->Enable(state == BARS_WRITABLE);
    }
    if (m_mainToolBar)
        m_mainToolBar->GetZoomCombo()->setEnabled(state != BARS_NO_VIEW);
    if (m_outlineToolBar)
        m_outlineToolBar->GetList()->setEnabled(state != BARS_NO_VIEW);
}

void CMainFrame::OnViewActivated(bool readOnly, int maximumZoom, int minimumZoom, int zoom) {
    if (m_mainToolBar) {
        // SetRange takes the minimum first, the reverse of this method's parameters. The range
        // goes in before the zoom so that the new zoom is not set against the previous view's
        // range.
        m_mainToolBar->GetZoomCombo()->SetRange(minimumZoom, maximumZoom);
        m_mainToolBar->SetZoomPercent(zoom);
    }
    SetBarControlsState(readOnly ? BARS_READ_ONLY : BARS_WRITABLE);
}

void CMainFrame::ShowZoom(int percent) {
    if (m_mainToolBar)
        m_mainToolBar->SetZoomPercent(percent);
}

void CMainFrame::RemoveTextTags() {
    // A view can be found only through g_App, so a view that is not null also vouches for g_App on
    // the next line; without a view the document stays null and the method returns.
    CViewServices* view = g_App ? g_App->GetActiveView() : nullptr;
    CDocServices* document = view ? g_App->GetActiveDocument() : nullptr;
    if (document == nullptr)
        return;
    CCommandMessage request(CODE_POP_ENVIRONMENT, document->GetDocumentHost());
    // The request is posted to the view's window instead of being carried out here.
    view->PostRequest(request, CViewServices::POST_TO_WINDOW);
}

void CMainFrame::OnToolBarDialog() {
    // Nothing happens while no maker for this dialog is installed.
    if (const auto& open = InstalledDialog<ToolBarDialog>())
        open(*this);
}

void CMainFrame::changeEvent(QEvent* event) {
    // A frame created minimized takes its bar layout when it is first shown.
    if (event->type() == QEvent::ActivationChange && !m_barLayoutLoaded && !isMinimized())
        LoadBarLayout();
    // The system's colours changed: the views draw again in them once the change has reached them (the frame hears
    // of it first). No window of the program changed them, so the frame stands for the changing window and every
    // view takes part.
    if (event->type() == QEvent::PaletteChange && g_App)
        QTimer::singleShot(0, this, [this] {
            // Checked again because this runs from the event loop, when the application object may
            // already be gone; a frame destroyed before then cancels the call, being its context.
            if (g_App)
                g_App->RealizePaletteInViews(this);
        });
    // The base class gets every change event, including the two kinds handled above.
    QMainWindow::changeEvent(event);
}
