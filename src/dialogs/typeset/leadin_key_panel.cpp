/*
 * Edits a lead-in's key and label in a modeless panel and sends the result back as a command. Make
 * copies the request into the panel and declares its pane. OnInitDialog then builds the controls,
 * lets the base class initialise, and fills the combo and the pane from request slots 1 and 2.
 * OnAccept turns the request copy into a CMD_DECORATE answer with the new key and label and runs
 * it on the owner view. Both buttons end in OnOK, which here only closes the panel.
 */
#include "dialogs/typeset/leadin_key_panel.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/tesvik_app.h"
#include "dialogs/controls/key_name_combo.h"
#include "document/objects/object_list.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/keyword_catalog.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "foundation/tex_writer_state.h"
#include "platform/code_pages/ansi_text.h"
#include "view/dialog_answer.h"
#include "view/tesvik_view.h"
#include "view/view_source.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The lead-in's object selector in the answer.
constexpr int kLeadinSelector = 15;
// The pane keeps none of Tab, Enter and Esc: they work the panel.
constexpr int kPaneKeepsNone = 0;
// The paste that reads its material from the text in slot 4.
constexpr int kPasteFromText = 1;

// Sets the same number as control id and as object name, and hands the widget back in its own type
// so that creation and naming fit in one expression.
template <typename Widget>
Widget* LeadinControl(Widget* widget, int id) {
    CPaneSet::SetControlId(*widget, id);
    widget->setObjectName(QString::number(id));
    return widget;
}

} // namespace

CLeadinKeyPanel::CLeadinKeyPanel(CTesvikView& owner, const CCommandMessage& request)
    : CDlgView(TEMPLATE_ID, owner, 1), m_request(request) {
    setObjectName(QString::number(TEMPLATE_ID));
}

// Without a request there is no lead-in to edit, so no panel is made.
std::unique_ptr<CModelessDialog> CLeadinKeyPanel::Make(CTesvikView& view, ModelessDialogInput& input) {
    if (!input.request)
        return nullptr;
    auto panel = std::make_unique<CLeadinKeyPanel>(view, *input.request);
    panel->DeclarePane(0, PANE_KIND, nullptr);
    return panel;
}

CZJCustomDlg::InitResult CLeadinKeyPanel::OnInitDialog() {
    setWindowTitle(ResText(STRING_LEADIN_KEY_TITLE));
    auto* layout = new QVBoxLayout(this);
    m_key = LeadinControl(new QComboBox(this), CONTROL_KEY);
    m_key->setEditable(true);
    auto* keyLabel = new QLabel(ResText(STRING_LEADIN_KEY_KEY), this);
    keyLabel->setBuddy(m_key);
    layout->addWidget(keyLabel);
    layout->addWidget(m_key);
    auto* pane = new QWidget(this);
    pane->setMinimumSize(320, 60);
    // This empty widget marks the pane's place by its control id. It is created before the base
    // OnInitDialog runs, and the pane's view is asked for only after that call has succeeded.
    CPaneSet::SetControlId(*pane, CPaneSet::PANE_CONTROL_FIRST);
    auto* paneLabel = new QLabel(ResText(STRING_LEADIN_KEY_LABEL), this);
    layout->addWidget(paneLabel);
    layout->addWidget(pane);
    auto* buttons = new QHBoxLayout;
    auto* ok = LeadinControl(new QPushButton(ResText(STRING_OK), this), CONTROL_OK);
    auto* cancel = LeadinControl(new QPushButton(ResText(STRING_CANCEL), this), CONTROL_CANCEL);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { OnAccept(); });
    // Cancel goes straight to OnOK, so the panel closes without an answer.
    connect(cancel, &QPushButton::clicked, this, [this] { OnOK(); });

    const InitResult result = CDlgView::OnInitDialog();
    if (result == INIT_FAILED)
        return result;
    paneLabel->setBuddy(Panes().GetPaneView(0));
    CCharString key;
    m_request.GetString(1, key);
    if (CTesvikView* owner = GetOwnerView())
        FillKeyNameCombo(owner->GetSource().owner, *m_key, 0);
    // Set after filling, because the first item added to an empty combo becomes current and would
    // replace the text.
    m_key->setEditText(FromAnsi(key));
    CObjectList* label = nullptr;
    if (m_request.GetPointer(2, label) && label) {
        CByteBuffer latex;
        // The label reaches the pane as LaTeX text through a paste, so the request's own object
        // list is only read here.
        CTexWriterState state(KeywordCatalogOf(g_App));
        label->WriteLatex(latex, state, nullptr, nullptr);
        CCommandMessage paste = Panes().MessageFor(0, CMD_PASTE);
        paste.SetInt(3, kPasteFromText);
        paste.SetString(
            4, CCharString(reinterpret_cast<const char*>(latex.GetData()), static_cast<int>(latex.GetLength())));
        Panes().SendToPane(0, paste);
        Panes().NotifyPaneDocument(0);
    }
    if (CTesvikView* paneView = Panes().SetPaneKeyFlags(0, kPaneKeepsNone))
        paneView->setEnabled(true);
    ok->setDefault(true);
    m_key->setFocus();
    return INIT_FOCUS_SET;
}

void CLeadinKeyPanel::OnAccept() {
    if (IsClosing())
        return;
    const CCharString key = ToAnsi(m_key->currentText());
    // A key that begins with a comma would end the item's optional argument at once.
    if (!key.IsEmpty() && key[0] == ',') {
        ShowMessageFor(this, MSG_INFO, MSG_INVALID_KEY);
        m_key->setFocus();
        return;
    }
    // The label stays owned by this function and is freed on return, so the pointer in slot 2 is
    // good only while ExecuteAnswer runs.
    std::unique_ptr<CObjectList> label = Panes().GetPaneText(0);
    CTesvikView* owner = GetOwnerView();
    CCommandMessage answer(owner ? owner->GetDocumentEngine() : nullptr);
    // Starting from the whole request keeps its other slots; only the code and slots 0 to 2 are
    // replaced.
    answer = m_request;
    answer.SetCode(CMD_DECORATE);
    answer.SetPair(0, CValuePair(kLeadinSelector, 1));
    answer.SetString(1, key);
    answer.SetPointer(2, label.get());
    if (owner)
        ExecuteAnswer(*owner, answer);
    OnOK();
}
