#include "dialogs/edit/find_dlg.h"

#include "app/tesvik_app.h"
#include "document/objects/paragraph.h"
#include "editing/edit_controller.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/group_scan.h"
#include "foundation/message_service.h"
#include "foundation/resource_strings.h"
#include "foundation/search_state.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "foundation/wait_cursor.h"
#include "platform/code_pages/ansi_text.h"
#include "view/tesvik_view.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The option keys of the find dialog's section, in the order of its check boxes.
constexpr int kOptionKeys[3] = {KEY_FIND_DIALOG_WHOLE_WORDS, KEY_FIND_DIALOG_MATCH_CASE, KEY_FIND_DIALOG_BACKWARD};
constexpr int kOptionControls[3] = {CFindDlg::CONTROL_WHOLE, CFindDlg::CONTROL_CASE, CFindDlg::CONTROL_BACKWARD};
constexpr unsigned kOptionTexts[3] = {STRING_FIND_WHOLE, STRING_FIND_CASE, STRING_FIND_BACKWARD};
// The search state's bits of the check boxes, and of a pattern edited since the last step.
constexpr uint16_t kOptionBits[3] = {CSearchState::OPTION_WHOLE, 0x1, CSearchState::OPTION_BACKWARD};
constexpr uint16_t kPatternChanged = 0x10;
// The answers to the questions at the end of the walk, as the editor takes them in slot 3.
enum : unsigned { GO_ON_WRAPPED = 1, GO_ON_PAST_SELECTION = 2 };
constexpr int kCancelControl = 2;

// The record of the first paragraph item of a table text, empty when it holds none.
CCharString FirstParagraphRecord(const CByteBuffer& table) {
    const auto* text = reinterpret_cast<const char*>(table.GetData());
    const int length = static_cast<int>(table.GetLength());
    const char* brace = static_cast<const char*>(std::memchr(text, '{', static_cast<size_t>(length)));
    CCharString record;
    if (!brace || FindBracedGroup(brace, length - static_cast<int>(brace - text), &record) <= 0)
        return CCharString();
    return record;
}

} // namespace

CFindDlg::CFindDlg(CTesvikView& owner) : CDlgView(TEMPLATE_ID, owner, 1) {}

CFindDlg::~CFindDlg() = default;

bool CFindDlg::Open(CTesvikView& view) {
    auto dialog = std::make_unique<CFindDlg>(view);
    std::optional<CCharString> pattern;
    if (const CByteBuffer* text = g_App ? g_App->GetFindText() : nullptr)
        pattern = CCharString(reinterpret_cast<const char*>(text->GetData()), static_cast<int>(text->GetLength()));
    dialog->DeclarePane(0, PANE_KIND, pattern ? &*pattern : nullptr);
    if (!view.ShowModelessDialog(*dialog, 0, true))
        return false;
    CFindDlg* shown = dialog.release();
    shown->RestorePlacement(SECTION);
    return true;
}

QCheckBox* CFindDlg::GetOption(int control) const {
    for (int i = 0; i < 3; ++i)
        if (kOptionControls[i] == control)
            return m_options[i];
    return nullptr;
}

CZJCustomDlg::InitResult CFindDlg::OnInitDialog() {
    setWindowTitle(ResText(STRING_FIND_TITLE));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* pane = new QWidget(this);
    pane->setMinimumSize(320, 60);
    CPaneSet::SetControlId(*pane, CPaneSet::PANE_CONTROL_FIRST);
    left->addWidget(pane);
    for (int i = 0; i < 3; ++i) {
        m_options[i] = new QCheckBox(ResText(kOptionTexts[i]), this);
        CPaneSet::SetControlId(*m_options[i], kOptionControls[i]);
        int value = 0;
        if (g_Settings)
            g_Settings->GetInt(SECTION, kOptionKeys[i], value, SETTINGS_LEVEL_USER_MACHINE);
        m_options[i]->setChecked(value != 0);
        left->addWidget(m_options[i]);
    }
    layout->addLayout(left);
    auto* buttons = new QVBoxLayout;
    m_findNext = new QPushButton(ResText(STRING_FIND_NEXT), this);
    CPaneSet::SetControlId(*m_findNext, CONTROL_FIND_NEXT);
    m_findNext->setDefault(true);
    m_cancel = new QPushButton(ResText(STRING_CANCEL), this);
    CPaneSet::SetControlId(*m_cancel, kCancelControl);
    buttons->addWidget(m_findNext);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(m_findNext, &QPushButton::clicked, this, [this] { OnFindNext(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { OnOK(); });
    // Turning the direction round makes a search worth running again.
    connect(m_options[2], &QCheckBox::clicked, this, [this] {
        UpdateFindNext();
        m_findNext->setDefault(true);
    });
    // The pane comes first in the tab order, so that it takes the focus.
    setTabOrder(pane, m_options[0]);

    const InitResult result = CDlgView::OnInitDialog();
    if (result == INIT_FAILED)
        return result;
    CTesvikView* owner = GetOwnerView();
    m_search = std::make_unique<CSearchState>();
    m_request = std::make_unique<CCommandMessage>(CMD_FIND_REPLACE, owner ? owner->GetDocumentEngine() : nullptr);
    m_request->SetPointer(2, m_search.get());
    if (owner && owner->GetEditor() && owner->GetEditor()->HasSelection()) {
        m_search->m_selectionPresent = 1;
        m_options[2]->setChecked(false);
        m_options[2]->setEnabled(false);
    }
    CCommandMessage selectAll = Panes().MessageFor(0, CMD_SELECT_ALL);
    Panes().SendToPane(0, selectAll);
    UpdateFindNext();
    return result;
}

void CFindDlg::UpdateFindNext() {
    m_findNext->setEnabled(!Panes().IsPaneEmpty(0));
}

void CFindDlg::OnPaneChanged(int controlId) {
    if (controlId == CPaneSet::PANE_CONTROL_FIRST && m_findNext)
        UpdateFindNext();
}

uint16_t CFindDlg::TakeOptions() {
    uint16_t bits = 0;
    for (int i = 0; i < 3; ++i)
        if (m_options[i]->isChecked())
            bits |= kOptionBits[i];
    if (Panes().IsPaneModified(0)) {
        bits |= kPatternChanged;
        Panes().NotifyPaneDocument(0);
    }
    return bits;
}

void CFindDlg::ShowMatch(bool show) {
    CTesvikView* owner = GetOwnerView();
    if (!owner)
        return;
    CCommandMessage message(CMD_SHOW_SELECTION, owner->GetDocumentEngine());
    message.SetUnsigned(0, show ? 1 : 0);
    owner->ExecuteRequest(message);
}

bool CFindDlg::RunStep() {
    CTesvikView* owner = GetOwnerView();
    if (!owner)
        return false;
    m_findNext->setEnabled(false);
    {
        const CWaitCursor wait;
        owner->ExecuteRequest(*m_request);
    }
    m_findNext->setEnabled(true);
    const QPointer<CFindDlg> self(this);
    PumpMessages();
    return self && !IsClosing();
}

void CFindDlg::OnFindNext() {
    if (!m_search || IsClosing())
        return;
    m_used = true;
    ShowMatch(false);
    m_request->ClearSlot(3);
    // An empty pattern matches nothing.
    auto* pattern = Panes().IsPaneEmpty(0) ? nullptr : dynamic_cast<CTexParagraph*>(Panes().GetPaneContents(0));
    if (!pattern) {
        m_search->m_status = CSearchState::STATUS_NONE;
        m_search->m_foundCount = 0;
        ReportEnd();
        return;
    }
    m_request->SetPointer(0, pattern);
    m_search->SetOptions(TakeOptions());
    m_search->m_operation = CSearchState::OPERATION_FIND;
    for (;;) {
        if (!RunStep())
            return;
        const int status = m_search->m_status;
        unsigned goOn = 0;
        if (status == CSearchState::STATUS_FOUND) {
            // The walk reports each match; the dialog counts them for its report.
            ++m_search->m_foundCount;
            break;
        }
        if (status == CSearchState::STATUS_ENDED) {
            if (m_search->m_selectionPresent && ShowMessage(MSG_YESNO, MSG_FIND_BEYOND_SELECTION) == ANSWER_YES)
                goOn = GO_ON_PAST_SELECTION;
        } else if (!m_search->m_wrapped) {
            const unsigned question = m_search->IsBackward() ? MSG_FIND_WRAP_BACKWARD : MSG_FIND_WRAP_FORWARD;
            if (ShowMessage(MSG_YESNO, question) == ANSWER_YES)
                goOn = GO_ON_WRAPPED;
        }
        if (!goOn)
            break;
        m_search->Restart(static_cast<int>(goOn));
        m_request->SetUnsigned(3, goOn);
    }
    if (m_search->m_status == CSearchState::STATUS_FOUND) {
        ShowMatch(true);
        return;
    }
    ReportEnd();
}

void CFindDlg::ReportEnd() {
    const int32_t count = m_search->m_foundCount;
    if (count == 0)
        ShowMessage(MSG_INFO, MSG_FIND_NONE);
    else if (count == 1)
        ShowMessage(MSG_INFO, MSG_FIND_ONE);
    else
        ShowMessage(MSG_INFO, MSG_FIND_MANY, static_cast<int>(count));
    m_findNext->setEnabled(false);
    m_findNext->setDefault(false);
    m_cancel->setDefault(true);
    m_cancel->setFocus();
    m_search->m_status = CSearchState::STATUS_ENDED;
}

void CFindDlg::OnOK() {
    if (IsClosing())
        return;
    if (m_search && m_request) {
        m_search->m_operation = CSearchState::OPERATION_END;
        if (CTesvikView* owner = GetOwnerView())
            owner->ExecuteRequest(*m_request);
    }
    if (m_used) {
        for (int i = 0; i < 3; ++i)
            if (g_Settings)
                g_Settings->SetInt(SECTION, kOptionKeys[i], m_options[i]->isChecked() ? 1 : 0, SETTINGS_LEVEL_USER);
        SavePlacement(SECTION);
        CByteBuffer records;
        if (g_App && Panes().GetPaneRecords(0, records))
            g_App->SetFindText(FirstParagraphRecord(records));
    }
    CDlgView::OnOK();
}
