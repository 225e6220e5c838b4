// The symbol panels of the main frame: the chooser bar that opens them, the panels themselves, and the insertion of
// their characters at the caret of the active document.

#include "app/main_frame.h"
#include "app/panel_chooser_bar.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "app/symbol_panel.h"
#include "app/tesvik_app.h"
#include "editing/action_codes.h"
#include "editing/action_ref.h"
#include "foundation/doc_services.h"
#include "foundation/number_format.h"
#include "foundation/settings_store.h"

#include <QAction>
#include <QLayout>

namespace {

// The code of an insertion that stands for the character of the button last pressed on the panel.
constexpr unsigned kClickedSymbol = 0xFFFF;
// The panel number of the first panel; the others follow in panel order.
constexpr int kFirstPanelNumber = 869;

} // namespace

void CMainFrame::CreateSymbolPanels() {
    m_chooserBar = new CPanelChooserBar;
    m_chooserBar->Create(this, ResText(CHOOSER_CAPTION), m_largeButtons);
    RegisterBar(m_chooserBar, CHOOSER_BAR_ID, CHOOSER_SMALL_BITMAP, CHOOSER_LARGE_BITMAP, 0, CHOOSER_CAPTION,
                BAR_KIND_TOOL_BAR);
    // Like every bar but the first few, the chooser starts hidden.
    m_chooserBar->hide();
    for (int panel = 0; panel < PANEL_COUNT; ++panel) {
        const CSymbolPanelSpec& spec = SymbolPanelSpec(panel);
        auto* symbols = new CSymbolPanel;
        symbols->Create(this, spec, ResText(spec.caption), m_largeButtons);
        RegisterPanel(symbols, spec.barId, static_cast<int>(spec.smallBitmap), static_cast<int>(spec.largeBitmap),
                      kFirstPanelNumber + panel, static_cast<int>(spec.caption), BAR_KIND_TOOL_BAR);
        // A panel the user moves gives the keyboard back to the document.
        symbols->SetMovedHandler([this] { RestoreViewFocus(); });
        m_panels[static_cast<size_t>(panel)] = symbols;
        // The chooser button shows whether its panel is open.
        const unsigned chooser = spec.chooserCommand;
        m_commands.SetUpdateHandler(chooser, [this, panel, chooser](CCommandState& state) {
            state.m_enabled = g_App == nullptr || g_App->GetCommandRoute().IsHandled(chooser);
            state.m_checked = m_panels[static_cast<size_t>(panel)]->IsPanelVisible();
        });
    }
}

CSymbolPanel* CMainFrame::GetSymbolPanel(int panel) const {
    return panel >= 0 && panel < PANEL_COUNT ? m_panels[static_cast<size_t>(panel)] : nullptr;
}

void CMainFrame::TogglePanel(int panel) {
    CSymbolPanel* symbols = GetSymbolPanel(panel);
    if (m_chooserBar == nullptr || symbols == nullptr)
        return;
    const unsigned chooser = SymbolPanelSpec(panel).chooserCommand;
    QAction* button = m_chooserBar->GetButton(chooser);
    // The panel's state decides, which its button shows: a click on the button has turned its check mark already.
    if (symbols->IsPanelVisible()) {
        button->setChecked(false);
        symbols->HidePanel();
        return;
    }
    // The panel opens below its button, which a hidden chooser has no place for: the chooser shows first.
    if (m_chooserBar->isHidden()) {
        m_chooserBar->show();
        layout()->activate();
        m_chooserBar->layout()->activate();
    }
    button->setChecked(true);
    symbols->ShowAt(m_chooserBar->GetButtonBottomLeft(chooser));
}

void CMainFrame::InsertPanelSymbol(int panel, unsigned code) {
    CSymbolPanel* symbols = GetSymbolPanel(panel);
    if (symbols == nullptr)
        return;
    code &= 0xFFFF;
    if (code == kClickedSymbol) {
        code = PanelSymbolAt(panel, symbols->GetClickedIndex());
        // No button was pressed (the command came from a key or a macro): there is no choice to insert.
        if (code == 0)
            return;
    }
    // A panel still where its chooser opened it was opened for one symbol; one the user moved stays.
    const unsigned chooser = SymbolPanelSpec(panel).chooserCommand;
    if (symbols->IsPanelVisible() && m_chooserBar != nullptr && m_chooserBar->isVisible() &&
        symbols->GetFloatingFrame()->pos() == m_chooserBar->GetButtonBottomLeft(chooser)) {
        symbols->HidePanel();
        m_chooserBar->GetButton(chooser)->setChecked(false);
    }
    InsertSymbol(static_cast<int>(code));
}

void CMainFrame::InsertSymbol(int code) {
    CDocServices* document = g_App ? g_App->GetActiveDocument() : nullptr;
    if (code <= 0 || document == nullptr)
        return;
    CActionRef action(ACT_INSERT_CHAR, g_Settings.get());
    action.SetParamText(UIntToString(static_cast<unsigned>(code)));
    action.Execute(document->GetDocumentHost());
}

void CMainFrame::SyncPanelButtons() {
    if (m_chooserBar == nullptr)
        return;
    for (int panel = 0; panel < PANEL_COUNT; ++panel) {
        if (!m_panels[static_cast<size_t>(panel)]->IsPanelVisible())
            m_chooserBar->GetButton(SymbolPanelSpec(panel).chooserCommand)->setChecked(false);
    }
}

void CMainFrame::HideSymbolPanels() {
    for (CSymbolPanel* symbols : m_panels) {
        if (symbols != nullptr)
            symbols->HidePanel();
    }
    SyncPanelButtons();
}
