/*
 * Runs a modeless panel that edits a formula's content in pane 0 and the operation applied to it.
 * Make constructs the panel and declares the pane, OnInitDialog builds the controls and fills them
 * from the request or the initial object, and Send packs the pane's content and the operation into
 * an answer, sends it and closes. A request's content is only borrowed, and is handed over and
 * forgotten during OnInitDialog.
 */
#include "dialogs/objects/formula_panel.h"

#include "app/program_resources.h"
#include "app/program_settings.h"
#include "app/tesvik_app.h"
#include "dialogs/objects/pipe_caption.h"
#include "dialogs/objects/request_panel_parts.h"
#include "document/objects/doc_object.h"
#include "document/objects/object_list.h"
#include "foundation/app_services.h"
#include "foundation/command_message.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "view/tesvik_view.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The formula's object selector.
constexpr int kFormulaSelector = 23;
constexpr int kFormulaCaptionLimit = 30;
constexpr int kFormulaPaneKind = 1023;

} // namespace

CFormulaPanel::CFormulaPanel(CTesvikView& owner, const CCommandMessage* request, std::unique_ptr<CDocObject> initial)
    : CDlgView(TEMPLATE_ID, owner, 1), m_editing(request != nullptr), m_initial(std::move(initial)) {
    setObjectName(QString::number(TEMPLATE_ID));
    if (request) {
        // The content is the request's until the panel is made, which is while the request is being answered.
        request->GetPointer(1, m_content);
        // Set beforehand so that m_operation has a defined value even when the request supplies
        // none.
        unsigned operation = FIRST_OPERATION;
        request->GetUnsigned(2, operation);
        m_operation = static_cast<int>(operation);
    }
}

CFormulaPanel::~CFormulaPanel() = default;

std::unique_ptr<CModelessDialog> CFormulaPanel::Make(CTesvikView& view, ModelessDialogInput& input) {
    // The panel takes ownership of the initial object, and the input's pointer is cleared next so
    // that the object does not have two owners.
    auto panel = std::make_unique<CFormulaPanel>(view, input.request, std::unique_ptr<CDocObject>(input.initialObject));
    input.initialObject = nullptr;
    // The pane takes the kind of the input's first pane, or kind 1023 when the input lists none.
    panel->DeclarePane(0, input.panes.empty() ? kFormulaPaneKind : input.panes[0].kind, nullptr);
    return panel;
}

CZJCustomDlg::InitResult CFormulaPanel::OnInitDialog() {
    SetPipeCaption(*this, STRING_FORMULA_TITLE, m_editing ? 1 : 0, kFormulaCaptionLimit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakePanePlace(this, 0, 320, 60));
    m_operations = Identified(new QComboBox(this), CONTROL_OPERATION);
    auto* label = new QLabel(ResText(STRING_FORMULA_OPERATION), this);
    label->setBuddy(m_operations);
    layout->addWidget(label);
    layout->addWidget(m_operations);
    QPushButton* cancel = nullptr;
    QHBoxLayout* buttons = MakeAnswerButtonRow(this, m_ok, cancel);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, [this] { Send(); });
    // Cancel closes through OnOK just as Send does; the difference is that no answer is sent.
    connect(cancel, &QPushButton::clicked, this, [this] { OnOK(); });

    // The controls and the place for pane 0 are made before the base class runs, and the pane is
    // filled only once that has succeeded.
    const InitResult result = CDlgView::OnInitDialog();
    if (result == INIT_FAILED)
        return result;
    if (m_editing) {
        Panes().PutPaneList(0, dynamic_cast<CObjectList*>(m_content));
        // The borrowed pointer is valid only while the request is being answered, so it is not
        // kept past this point.
        m_content = nullptr;
    } else if (m_initial) {
        Panes().PutPaneList(0, dynamic_cast<CObjectList*>(m_initial.get()));
        m_initial.reset();
    }
    m_operations->setUpdatesEnabled(false);
    CAppServices* app = g_App;
    CCharString chosen;
    for (int id = FIRST_OPERATION; id <= LAST_OPERATION; ++id) {
        CCharString name;
        int value = 0;
        if (app && app->LookupIdName(CAppServices::CATALOG_OPERATIONS, id, name, value))
            m_operations->addItem(FromAnsi(name), id);
        if (id == m_operation)
            chosen = name;
    }
    m_operations->setUpdatesEnabled(true);
    if (m_editing) {
        const int line = m_operations->findText(FromAnsi(chosen), Qt::MatchExactly);
        m_operations->setCurrentIndex(line >= 0 ? line : 0);
    } else {
        // The setting holds a line of the list, not an operation id, so it is checked against the
        // current count and falls back to the first line.
        int line = 0;
        if (g_Settings)
            g_Settings->GetInt(SECTION_FORMULA_PANEL, KEY_FORMULA_PANEL_OPERATION, line, SETTINGS_LEVEL_USER_MACHINE);
        m_operations->setCurrentIndex(line >= 0 && line < m_operations->count() ? line : 0);
    }
    // Called by hand so that the OK button matches the pane's starting content.
    OnPaneChanged(CPaneSet::PANE_CONTROL_FIRST);
    if (CTesvikView* pane = Panes().GetPaneView(0))
        pane->setFocus();
    return INIT_FOCUS_SET;
}

void CFormulaPanel::OnPaneChanged(int) {
    if (m_ok)
        m_ok->setEnabled(!Panes().IsPaneEmpty(0));
}

void CFormulaPanel::Send() {
    if (IsClosing() || Panes().IsPaneEmpty(0))
        return;
    // The answer carries a bare pointer to this list, so the list must stay alive until
    // SendPanelAnswer has returned.
    std::unique_ptr<CObjectList> content = Panes().GetPaneText(0);
    CCommandMessage answer = MakePanelAnswer(*this, m_editing, kFormulaSelector);
    answer.SetPointer(1, content.get());
    const int line = m_operations->currentIndex();
    answer.SetUnsigned(2, static_cast<unsigned>(line >= 0 ? m_operations->itemData(line).toInt() : FIRST_OPERATION));
    // The line is saved after an edit too, so it becomes the starting choice for the next new
    // formula.
    if (line >= 0 && g_Settings)
        g_Settings->SetInt(SECTION_FORMULA_PANEL, KEY_FORMULA_PANEL_OPERATION, line, SETTINGS_LEVEL_USER);
    SendPanelAnswer(*this, answer);
    OnOK();
}
