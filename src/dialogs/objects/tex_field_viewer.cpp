/*
 * Shows the content of a TeX field in a single pane and sends nothing back. The constructor takes
 * the kind and name from the request, Make hands the pane its content, and OnInitDialog turns kind
 * and name into the window title.
 */
#include "dialogs/objects/tex_field_viewer.h"

#include "app/program_resources.h"
#include "dialogs/objects/request_panel_parts.h"
#include "dialogs/objects/tex_field_panel.h"
#include "document/objects/tex_button.h"
#include "foundation/command_message.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "view/tesvik_view.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kTexViewerPaneKind = 8434;
// The pane keeps none of Tab, Enter and Escape: they work the viewer.
constexpr int kTexViewerPaneKeepsNone = 0;

} // namespace

// Slots 1 and 5 are the kind and name slots the field panel uses, and here too a name outranks the
// kind.
CTexFieldViewer::CTexFieldViewer(CTesvikView& owner, const CCommandMessage& request)
    : CDlgView(TEMPLATE_ID, owner, 1), m_kind(request.GetUnsignedOr(1, CTexFieldPanel::KIND_NUMBERED)) {
    setObjectName(QString::number(TEMPLATE_ID));
    if (request.GetString(5, m_name) && !m_name.IsEmpty())
        m_kind = CTexFieldPanel::KindOfName(m_name);
}

std::unique_ptr<CModelessDialog> CTexFieldViewer::Make(CTesvikView& view, ModelessDialogInput& input) {
    // The constructor takes the request by reference, so without one there is no viewer.
    if (!input.request)
        return nullptr;
    auto viewer = std::make_unique<CTexFieldViewer>(view, *input.request);
    const ModelessPane* pane = input.panes.empty() ? nullptr : &input.panes[0];
    viewer->DeclarePane(0, pane ? pane->kind : kTexViewerPaneKind, pane && pane->content ? &*pane->content : nullptr);
    return viewer;
}

CZJCustomDlg::InitResult CTexFieldViewer::OnInitDialog() {
    // A missing name is filled in from the kind. A kind other than 9 or 10 gets the general tag
    // name: with 12 in slot 1 the viewer keeps 12 and shows that name, where the field panel would
    // fall back to 9.
    if (m_name.IsEmpty()) {
        unsigned name = STRING_TEX_FIELD_TAG_NAME;
        if (m_kind == CTexFieldPanel::KIND_NUMBERED)
            name = CTexButton::CAPTION_NUMBERED_FIELD;
        else if (m_kind == CTexFieldPanel::KIND_TEXT)
            name = CTexButton::CAPTION_TEXT_FIELD;
        m_name = ResString(name);
    }
    setWindowTitle(FromAnsi(m_name));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakePanePlace(this, 0, 360, 120));
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QHBoxLayout* buttons = MakeAnswerButtonRow(this, ok, cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnOK(); });

    const InitResult result = CDlgView::OnInitDialog();
    if (result == INIT_FAILED)
        return result;
    // The panes are used only after the base class's step has succeeded.
    if (CTesvikView* pane = Panes().SetPaneKeyFlags(0, kTexViewerPaneKeepsNone))
        pane->setFocus();
    return INIT_FOCUS_SET;
}
