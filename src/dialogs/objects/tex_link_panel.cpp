/*
 * Edits a link's three texts, its target and its picture, and sends them as one answer message.
 * Make passes the request and the initial object to the constructor, which stores them until
 * OnInitDialog has built the controls and can load them. Pane n travels in slot n + 1, the target
 * in slot 4 and the picture in the link's own picture slot, both when loading and in Send.
 * OnPaneChanged keeps OK in step with the face text and picture.
 */
#include "dialogs/objects/tex_link_panel.h"

#include "app/program_resources.h"
#include "app/tesvik_doc.h"
#include "dialogs/controls/display_icon_ctrl.h"
#include "dialogs/controls/key_name_combo.h"
#include "dialogs/objects/pipe_caption.h"
#include "dialogs/objects/request_panel_parts.h"
#include "document/objects/link_base.h"
#include "document/objects/object_list.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "view/tesvik_view.h"
#include "view/view_source.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace {

// The link's object selector.
constexpr int kTexLinkSelector = 19;
constexpr int kTexLinkPaneKind = 503;
constexpr int kTexLinkCaptionLimit = 30;

// A combo that tells before its list drops down.
class CLinkTargetCombo : public QComboBox {
public:
    // The callback must not be empty, since calling an empty std::function throws.
    CLinkTargetCombo(QWidget* parent, std::function<void()> beforePopup)
        : QComboBox(parent), m_beforePopup(std::move(beforePopup)) {}
    void showPopup() override {
        // Runs first so that entries added by the callback are in the list when it opens.
        m_beforePopup();
        QComboBox::showPopup();
    }

private:
    std::function<void()> m_beforePopup;
};

// The list still belongs to the request's side; the caller passes it on and must not delete it.
CObjectList* SlotList(const CCommandMessage& request, int slot) {
    CObjectList* list = nullptr;
    request.GetPointer(slot, list);
    return list;
}

} // namespace

// Any request at all means an existing link here; no slot is consulted, unlike in the field panel.
CTexLinkPanel::CTexLinkPanel(CTesvikView& owner, const CCommandMessage* request, std::unique_ptr<CDocObject> initial)
    : CDlgView(TEMPLATE_ID, owner, PANE_COUNT), m_editing(request != nullptr), m_initial(std::move(initial)) {
    setObjectName(QString::number(TEMPLATE_ID));
    if (request)
        m_request = *request;
}

CTexLinkPanel::~CTexLinkPanel() = default;

std::unique_ptr<CModelessDialog> CTexLinkPanel::Make(CTesvikView& view, ModelessDialogInput& input) {
    auto panel = std::make_unique<CTexLinkPanel>(view, input.request, std::unique_ptr<CDocObject>(input.initialObject));
    // The panel owns the object now, so the input must not keep pointing to it.
    input.initialObject = nullptr;
    for (int n = 0; n < PANE_COUNT; ++n)
        panel->DeclarePane(n, n < static_cast<int>(input.panes.size()) ? input.panes[n].kind : kTexLinkPaneKind,
                           nullptr);
    return panel;
}

// The base class gets 0 whatever the flag says, and only a nonzero flag brings back the placement
// that Send and Cancel store under the same section.
bool CTexLinkPanel::CreateFramed(int showFlag, const CCharString* caption) {
    if (!CDlgView::CreateFramed(0, caption))
        return false;
    if (showFlag)
        RestorePlacement(SECTION);
    return true;
}

CZJCustomDlg::InitResult CTexLinkPanel::OnInitDialog() {
    SetPipeCaption(*this, STRING_TEXLINK_TITLE, m_editing ? 1 : 0, kTexLinkCaptionLimit);
    auto* grid = new QGridLayout(this);
    grid->addWidget(MakePanePlace(this, 0, 280, 40), 0, 0, 1, 2);
    // The picture takes the text's place while the link shows one.
    auto* display = Identified(new CDisplayIconCtrl(this), CONTROL_PICTURE_SHOWN);
    display->setMinimumSize(280, 40);
    grid->addWidget(display, 0, 0, 1, 2);
    m_target = Identified(new CLinkTargetCombo(this, [this] { PrepareTargets(); }), CONTROL_TARGET);
    m_target->setEditable(true);
    // Enter in the edit line must not add the typed text to the list of keys.
    m_target->setInsertPolicy(QComboBox::NoInsert);
    m_target->lineEdit()->setMaxLength(TARGET_LIMIT);
    auto* targetLabel = new QLabel(ResText(STRING_TEXLINK_TARGET), this);
    targetLabel->setBuddy(m_target);
    grid->addWidget(targetLabel, 1, 0);
    grid->addWidget(m_target, 1, 1);
    const unsigned paneLabels[2] = {STRING_TEXLINK_SECOND, STRING_TEXLINK_THIRD};
    // Panes 1 and 2 go to grid rows 2 and 3, below the target in row 1. A further pane, n = 3,
    // would land on the button row 4 and on the target's slot 4, so raising PANE_COUNT means
    // moving both and adding a label.
    for (int n = 1; n < PANE_COUNT; ++n) {
        auto* label = new QLabel(ResText(paneLabels[n - 1]), this);
        QWidget* place = MakePanePlace(this, n, 280, 30);
        label->setBuddy(place);
        grid->addWidget(label, n + 1, 0);
        grid->addWidget(place, n + 1, 1);
    }
    QPushButton* cancel = nullptr;
    QPushButton* picture = nullptr;
    grid->addLayout(MakePictureButtonRow(this, CONTROL_PICTURE, picture, m_ok, cancel), 4, 0, 1, 2);
    m_picture.Attach(*this, picture, display);
    // Choosing a picture can change whether OK is allowed, hence the direct call.
    connect(picture, &QPushButton::clicked, this, [this] {
        m_picture.Choose();
        OnPaneChanged(0);
    });
    connect(m_ok, &QPushButton::clicked, this, [this] { Send(); });
    connect(cancel, &QPushButton::clicked, this, [this] { Cancel(); });

    const InitResult result = CDlgView::OnInitDialog();
    if (result == INIT_FAILED)
        return result;
    if (m_editing) {
        // The request's texts are the link's until the panel is made, which is while the request is being answered.
        for (int n = 0; n < PANE_COUNT; ++n) {
            Panes().PutPaneList(n, SlotList(m_request, n + 1));
            m_request.ClearSlot(n + 1);
        }
        CCharString target;
        m_request.GetString(4, target);
        m_target->setEditText(FromAnsi(target));
        m_picture.Load(m_request, CLinkBase::PICTURE_SLOT);
        m_request.ClearSlot(CLinkBase::PICTURE_SLOT);
    } else if (m_initial) {
        Panes().PutPaneList(0, dynamic_cast<CObjectList*>(m_initial.get()));
    }
    // An initial object is used only for a new link, as the face text; it is freed here in either
    // case.
    m_initial.reset();
    m_picture.Show();
    OnPaneChanged(0);
    if (CTesvikView* pane = Panes().GetPaneView(0))
        pane->setFocus();
    return INIT_FOCUS_SET;
}

// The typed text is saved first and put back after each step that may change the edit line. Letter
// case counts: with "Fig" typed and only "fig" in the list, no line is selected and "Fig" stays.
void CTexLinkPanel::PrepareTargets() {
    const QString typed = m_target->currentText();
    if (!m_keysLoaded) {
        // The keys are read once per panel, at the first drop-down, so opening the panel does not
        // wait for them.
        m_keysLoaded = true;
        const CTesvikView* owner = GetOwnerView();
        FillKeyNameCombo(owner ? owner->GetSource().owner : nullptr, *m_target, 0);
        m_target->setEditText(typed);
    }
    if (typed.isEmpty())
        return;
    const int line = m_target->findText(typed, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (line >= 0)
        m_target->setCurrentIndex(line);
    m_target->setEditText(typed);
}

void CTexLinkPanel::OnPaneChanged(int) {
    // The link needs a face, either a picture or text in pane 0; the other two texts and the
    // target may be empty. The button is null until OnInitDialog has made it.
    if (m_ok)
        m_ok->setEnabled(m_picture.HasPicture() || !Panes().IsPaneEmpty(0));
}

void CTexLinkPanel::Cancel() {
    SavePlacement(SECTION);
    OnOK();
}

void CTexLinkPanel::Send() {
    if (IsClosing() || !m_ok->isEnabled())
        return;
    SavePlacement(SECTION);
    // Owns the texts until Send returns: the answer gets only plain pointers to them, so they must
    // outlive SendPanelAnswer. An empty pane leaves its slot unset.
    std::unique_ptr<CObjectList> texts[PANE_COUNT];
    for (int n = 0; n < PANE_COUNT; ++n)
        if (!Panes().IsPaneEmpty(n))
            texts[n] = Panes().GetPaneText(n);
    CCommandMessage answer = MakePanelAnswer(*this, m_editing, kTexLinkSelector);
    for (int n = 0; n < PANE_COUNT; ++n)
        if (texts[n])
            answer.SetPointer(n + 1, texts[n].get());
    // The limit counts characters before the conversion to ANSI.
    const CCharString target = ToAnsi(m_target->currentText().left(TARGET_LIMIT));
    if (!target.IsEmpty())
        answer.SetString(4, target);
    m_picture.PutInto(answer, CLinkBase::PICTURE_SLOT);
    SendPanelAnswer(*this, answer);
    OnOK();
}
