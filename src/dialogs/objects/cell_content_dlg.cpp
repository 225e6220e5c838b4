/*
 * Runs a modeless dialog that edits a copy of a table cell's content in pane 0. Make builds the
 * dialog from a request and declares the pane, OnInitDialog creates the controls and fills the
 * pane by pasting the content as LaTeX, and OnAccept sends the edited pane text back in a copy of
 * the stored request. Slot 1 carries the content as a raw pointer both ways, so each handover
 * settles who deletes it.
 */
#include "dialogs/objects/cell_content_dlg.h"

#include "app/program_resources.h"
#include "app/tesvik_app.h"
#include "document/objects/doc_object.h"
#include "document/objects/object_list.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/keyword_catalog.h"
#include "foundation/string_ids.h"
#include "foundation/tex_writer_state.h"
#include "view/dialog_answer.h"
#include "view/tesvik_view.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kContentSlot = 1;
// The paste that reads its material from the text in slot 4.
constexpr int kCellPasteFromText = 1;
// The pane keeps none of Tab, Enter and Esc: they work the panel.
constexpr int kCellPaneKeepsNone = 0;

// The id is stored twice, as the pane set's control id and as the Qt object name.
QPushButton* MakeCellButton(QWidget* parent, unsigned textId, int id) {
    auto* button = new QPushButton(ResText(textId), parent);
    CPaneSet::SetControlId(*button, id);
    button->setObjectName(QString::number(id));
    return button;
}

} // namespace

CCellContentDlg::CCellContentDlg(CTesvikView& owner, const CCommandMessage& request)
    : CDlgView(TEMPLATE_ID, owner, 1), m_request(request) {
    setObjectName(QString::number(TEMPLATE_ID));
    CDocObject* content = nullptr;
    // The unique_ptr takes ownership here. The slot is then cleared so that the stored request,
    // which OnAccept copies, holds no second pointer to the same object.
    if (m_request.GetPointer(kContentSlot, content))
        m_content.reset(content);
    m_request.ClearSlot(kContentSlot);
}

// Defined here, where CDocObject is complete; the header only declares it, and unique_ptr needs
// the full type to delete it.
CCellContentDlg::~CCellContentDlg() = default;

std::unique_ptr<CModelessDialog> CCellContentDlg::Make(CTesvikView& view, ModelessDialogInput& input) {
    if (!input.request)
        return nullptr;
    auto dialog = std::make_unique<CCellContentDlg>(view, *input.request);
    // The request's copy of the content is the dialog's from here on.
    input.request->ClearSlot(kContentSlot);
    // Declared before the dialog is initialized, because OnInitDialog already addresses pane 0.
    dialog->DeclarePane(0, PANE_KIND, nullptr);
    return dialog;
}

CZJCustomDlg::InitResult CCellContentDlg::OnInitDialog() {
    setWindowTitle(ResText(STRING_CELL_CONTENT_TITLE));
    auto* layout = new QVBoxLayout(this);
    auto* pane = new QWidget(this);
    pane->setMinimumSize(320, 80);
    CPaneSet::SetControlId(*pane, CPaneSet::PANE_CONTROL_FIRST);
    layout->addWidget(pane);
    auto* buttons = new QHBoxLayout;
    QPushButton* ok = MakeCellButton(this, STRING_OK, CONTROL_OK);
    QPushButton* cancel = MakeCellButton(this, STRING_CANCEL, CONTROL_CANCEL);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { OnAccept(); });
    // Cancel goes straight to OnOK, which OnAccept also calls last, so it skips only the sending.
    connect(cancel, &QPushButton::clicked, this, [this] { OnOK(); });

    const InitResult result = CDlgView::OnInitDialog();
    if (result == INIT_FAILED)
        return result;
    if (m_content) {
        CByteBuffer latex;
        CTexWriterState state(KeywordCatalogOf(g_App));
        m_content->WriteLatex(latex, state, nullptr, nullptr);
        CCommandMessage paste = Panes().MessageFor(0, CMD_PASTE);
        paste.SetInt(3, kCellPasteFromText);
        // The length is passed explicitly because the buffer is not taken to end in a zero.
        paste.SetString(
            4, CCharString(reinterpret_cast<const char*>(latex.GetData()), static_cast<int>(latex.GetLength())));
        Panes().SendToPane(0, paste);
        Panes().NotifyPaneDocument(0);
        // The pane now has its own material made from the text, so the original object can go.
        m_content.reset();
    }
    CTesvikView* paneView = Panes().SetPaneKeyFlags(0, kCellPaneKeepsNone);
    ok->setDefault(true);
    if (paneView) {
        paneView->setEnabled(true);
        paneView->setFocus();
    }
    return INIT_FOCUS_SET;
}

void CCellContentDlg::OnAccept() {
    // Keeps a second OK during closing from sending the change again.
    if (IsClosing())
        return;
    CTesvikView* owner = GetOwnerView();
    if (owner && Panes().IsPaneModified(0)) {
        std::unique_ptr<CObjectList> content = Panes().GetPaneText(0);
        CCommandMessage answer = m_request;
        answer.SetCode(CMD_DECORATE);
        answer.SetUnsigned(0, 1);
        CDocObject* given = content.get();
        // The slot gets only a raw pointer; content stays the owner until the answer has been
        // executed.
        answer.SetPointer(kContentSlot, given);
        ExecuteAnswer(*owner, answer);
        // The cell takes the content over and empties the slot; else it is still ours.
        CDocObject* left = nullptr;
        if (!answer.GetPointer(kContentSlot, left) || left != given)
            static_cast<void>(content.release());
    }
    OnOK();
}
