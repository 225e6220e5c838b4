/*
 * Runs a search over the owner view's document from a modeless dialog, one request at a time.
 * InitSearch builds the controls and creates the search state and the request that points to it;
 * these two carry everything between the steps. A derived dialog starts a step with BeginStep,
 * sets options and operation, and calls Walk, which repeats RunStep until there is a match, a
 * refusal or an end the user accepts. ReportEnd then tells the counts. OnOK sends a last request
 * that ends the walk and stores the settings of a dialog that was used.
 */
#include "dialogs/edit/search_dlg.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "app/tesvik_app.h"
#include "document/objects/paragraph.h"
#include "editing/edit_controller.h"
#include "foundation/app_services.h"
#include "foundation/byte_buffer.h"
#include "foundation/char_string.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/group_scan.h"
#include "foundation/message_service.h"
#include "foundation/search_state.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "foundation/wait_cursor.h"
#include "view/tesvik_view.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>

namespace {

// These arrays, the option keys and m_options share one index: 0 whole words, 1 case, 2 backward.
// InitSearch relies on index 2 being Backward, so a change of order must be made in all of them.
constexpr int kOptionControls[3] = {CSearchDlg::CONTROL_WHOLE, CSearchDlg::CONTROL_CASE, CSearchDlg::CONTROL_BACKWARD};
constexpr unsigned kOptionTexts[3] = {STRING_FIND_WHOLE, STRING_FIND_CASE, STRING_FIND_BACKWARD};
// The search state's bits of the check boxes, and of a pattern edited since the last step.
constexpr uint16_t kOptionBits[3] = {CSearchState::OPTION_WHOLE, 0x1, CSearchState::OPTION_BACKWARD};
constexpr uint16_t kPatternChanged = 0x10;
// The answers to the questions at the end of the walk, as the editor takes them in slot 3.
enum : unsigned { GO_ON_WRAPPED = 1, GO_ON_PAST_SELECTION = 2 };
constexpr int kCancelControl = 2;

} // namespace

// The keys are kept as a reference, not copied, so the array passed in must outlive the dialog; a
// constant at namespace scope does.
CSearchDlg::CSearchDlg(int templateId, CTesvikView& owner, int paneCount, int section, const int (&optionKeys)[3])
    : CDlgView(templateId, owner, paneCount), m_section(section), m_optionKeys(optionKeys) {}

CSearchDlg::~CSearchDlg() = default;

// Gives null for a control that is not one of the three options, and for all three before
// InitSearch has made them.
QCheckBox* CSearchDlg::GetOption(int control) const {
    for (int i = 0; i < 3; ++i)
        if (kOptionControls[i] == control)
            return m_options[i];
    return nullptr;
}

CZJCustomDlg::InitResult CSearchDlg::InitSearch(const QString& title, std::initializer_list<QString> paneLabels,
                                                std::initializer_list<QPushButton*> buttons) {
    setWindowTitle(title);
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    QWidget* firstPane = nullptr;
    // At least one pane must be declared, since the tab order below starts from the first
    // placeholder.
    const int paneCount = Panes().GetDeclaredCount();
    for (int n = 0; n < paneCount; ++n) {
        if (n < static_cast<int>(paneLabels.size()))
            left->addWidget(new QLabel(paneLabels.begin()[n], this));
        auto* pane = new QWidget(this);
        pane->setMinimumSize(320, 60);
        // Pane n gets the control id PANE_CONTROL_FIRST + n, so a change notification can be
        // traced back to its pane by id.
        CPaneSet::SetControlId(*pane, CPaneSet::PANE_CONTROL_FIRST + n);
        left->addWidget(pane);
        if (!firstPane)
            firstPane = pane;
    }
    for (int i = 0; i < 3; ++i) {
        m_options[i] = new QCheckBox(ResText(kOptionTexts[i]), this);
        CPaneSet::SetControlId(*m_options[i], kOptionControls[i]);
        // Starting from 0 leaves the box unticked when there is no settings store.
        int value = 0;
        if (g_Settings)
            g_Settings->GetInt(m_section, m_optionKeys[i], value, SETTINGS_LEVEL_USER_MACHINE);
        m_options[i]->setChecked(value != 0);
        left->addWidget(m_options[i]);
        const int control = kOptionControls[i];
        // The clicked signal comes from the user's clicks and not from setChecked, so ticking or
        // unticking a box in code does not call OnOptionClicked.
        connect(m_options[i], &QCheckBox::clicked, this, [this, control] { OnOptionClicked(control); });
    }
    layout->addLayout(left);
    auto* column = new QVBoxLayout;
    m_findNext = new QPushButton(ResText(STRING_FIND_NEXT), this);
    CPaneSet::SetControlId(*m_findNext, CONTROL_FIND_NEXT);
    m_findNext->setDefault(true);
    column->addWidget(m_findNext);
    for (QPushButton* button : buttons) {
        button->setParent(this);
        column->addWidget(button);
    }
    m_cancel = new QPushButton(ResText(STRING_CANCEL), this);
    CPaneSet::SetControlId(*m_cancel, kCancelControl);
    column->addWidget(m_cancel);
    column->addStretch();
    layout->addLayout(column);
    connect(m_cancel, &QPushButton::clicked, this, [this] { OnOK(); });
    // The pattern's pane comes first in the tab order, so that it takes the focus.
    setTabOrder(firstPane, m_options[0]);

    // The placeholders must be in place before the base class makes the panes. When this fails,
    // the search state and the request stay null, which BeginStep and OnOK both test for.
    const InitResult result = CDlgView::OnInitDialog();
    if (result == INIT_FAILED)
        return result;
    CTesvikView* owner = GetOwnerView();
    m_search = std::make_unique<CSearchState>();
    m_request = std::make_unique<CCommandMessage>(CMD_FIND_REPLACE, owner ? owner->GetDocumentEngine() : nullptr);
    // Slot 2 holds a plain pointer, so the search state must live as long as the request. Members
    // are destroyed in reverse order of declaration, so the request goes first.
    m_request->SetPointer(2, m_search.get());
    if (owner && owner->GetEditor() && owner->GetEditor()->HasSelection()) {
        // A selection is searched from its start to its end: there is no other direction.
        m_search->m_selectionPresent = 1;
        m_options[2]->setChecked(false);
        m_options[2]->setEnabled(false);
    }
    CCommandMessage selectAll = Panes().MessageFor(0, CMD_SELECT_ALL);
    Panes().SendToPane(0, selectAll);
    EnableFindNext();
    return result;
}

void CSearchDlg::EnableFindNext() {
    m_findNext->setEnabled(!Panes().IsPaneEmpty(0));
}

// Taking the options uses up the changed mark, so call this once for each step; a second call
// could miss the edit. With only the case box ticked and an edited pattern the result is 0x1 |
// 0x10 = 0x11.
uint16_t CSearchDlg::TakeOptions() {
    uint16_t bits = 0;
    for (int i = 0; i < 3; ++i)
        if (m_options[i]->isChecked())
            bits |= kOptionBits[i];
    if (m_patternChanged || Panes().IsPaneModified(0)) {
        bits |= kPatternChanged;
        m_patternChanged = false;
        Panes().NotifyPaneDocument(0);
    }
    return bits;
}

void CSearchDlg::ShowMatch(bool show) {
    CTesvikView* owner = GetOwnerView();
    if (!owner)
        return;
    CCommandMessage message(CMD_SHOW_SELECTION, owner->GetDocumentEngine());
    message.SetUnsigned(0, show ? 1 : 0);
    owner->ExecuteRequest(message);
}

// Null also comes back, without a report, before InitSearch has succeeded or while the dialog is
// closing. Callers must stop on null in either case.
CTexParagraph* CSearchDlg::BeginStep() {
    if (!m_search || IsClosing())
        return nullptr;
    m_used = true;
    ShowMatch(false);
    // An answer left from an earlier walk must not reach the new step.
    m_request->ClearSlot(3);
    auto* pattern = Panes().IsPaneEmpty(0) ? nullptr : dynamic_cast<CTexParagraph*>(Panes().GetPaneContents(0));
    if (!pattern) {
        // A count of zero makes ReportEnd say that nothing was found, whatever earlier steps had
        // counted.
        m_search->m_status = CSearchState::STATUS_NONE;
        m_search->m_foundCount = 0;
        ReportEnd();
        return nullptr;
    }
    m_request->SetPointer(0, pattern);
    return pattern;
}

void CSearchDlg::SendRequest(CTesvikView& owner) {
    // A step that replaced comes back as an edit (code 114); the request is the walk's again for the next.
    m_request->SetCode(CMD_FIND_REPLACE);
    owner.ExecuteRequest(*m_request);
}

// The buttons in `busy` stay disabled on return, and the caller decides which of them to enable
// again; only Find Next is restored here.
bool CSearchDlg::RunStep(std::initializer_list<QPushButton*> busy) {
    CTesvikView* owner = GetOwnerView();
    if (!owner)
        return false;
    m_findNext->setEnabled(false);
    for (QPushButton* button : busy)
        button->setEnabled(false);
    {
        // The inner scope takes the wait cursor away before messages are pumped.
        const CWaitCursor wait(g_App);
        SendRequest(*owner);
    }
    m_findNext->setEnabled(true);
    // Pumping messages can close and destroy the dialog, so the guard is made beforehand and
    // tested before IsClosing touches the object.
    const QPointer<CSearchDlg> self(this);
    PumpMessages();
    return self && !IsClosing();
}

// An example without a selection: a step ends with neither a match nor STATUS_ENDED, and m_wrapped
// is not set, so the user is asked about wrapping. Yes gives goOn = 1, which goes to Restart and
// into slot 3, and the loop runs another step. No leaves goOn at 0 and the walk returns true with
// the status unchanged.
bool CSearchDlg::Walk(std::initializer_list<QPushButton*> busy, int selectionQuestionType) {
    for (;;) {
        if (!RunStep(busy))
            return false;
        // The answer in slot 3 counts for one step only; it is set again below if the user agrees
        // to go on.
        m_request->ClearSlot(3);
        const int status = m_search->m_status;
        if (status == CSearchState::STATUS_FOUND || status == CSearchState::STATUS_REFUSED)
            return true;
        unsigned goOn = 0;
        // STATUS_ENDED raises a question only if a selection was searched; otherwise the walk ends
        // without asking.
        if (status == CSearchState::STATUS_ENDED) {
            if (m_search->m_selectionPresent &&
                ShowMessage(selectionQuestionType, MSG_FIND_BEYOND_SELECTION) == ANSWER_YES)
                goOn = GO_ON_PAST_SELECTION;
        } else if (!m_search->m_wrapped) {
            const unsigned question = m_search->IsBackward() ? MSG_FIND_WRAP_BACKWARD : MSG_FIND_WRAP_FORWARD;
            if (ShowMessage(MSG_YESNO, question) == ANSWER_YES)
                goOn = GO_ON_WRAPPED;
        }
        if (!goOn)
            return true;
        m_search->Restart(static_cast<int>(goOn));
        m_request->SetUnsigned(3, goOn);
    }
}

// With 3 matches found, a dialog that only searched reports 3. After a replacing step, 3 changed
// gives the message for all, while 2 changed gives the one with both numbers, 3 and 2.
void CSearchDlg::ReportEnd() {
    const int32_t found = m_search->m_foundCount;
    const int32_t changed = m_search->m_changedCount;
    if (found == 0)
        ShowMessage(MSG_INFO, MSG_FIND_NONE);
    else if (!m_replaced && found == 1)
        ShowMessage(MSG_INFO, MSG_FIND_ONE);
    else if (!m_replaced)
        ShowMessage(MSG_INFO, MSG_FIND_MANY, static_cast<int>(found));
    else if (found == 1 && changed == 1)
        ShowMessage(MSG_INFO, MSG_REPLACED_ONE);
    else if (found == changed)
        ShowMessage(MSG_INFO, MSG_REPLACED_ALL, static_cast<int>(found));
    else
        ShowMessage(MSG_INFO, MSG_REPLACED_SOME, static_cast<int>(found), static_cast<int>(changed));
    // Find Next stays off until EnableFindNext runs again, so Enter now goes to Cancel.
    m_findNext->setEnabled(false);
    m_findNext->setDefault(false);
    m_cancel->setDefault(true);
    m_cancel->setFocus();
    m_search->m_status = CSearchState::STATUS_ENDED;
}

bool CSearchDlg::PaneRecord(int n, CCharString& record) {
    CByteBuffer table;
    if (!Panes().GetPaneRecords(n, table))
        return false;
    const auto* text = reinterpret_cast<const char*>(table.GetData());
    const int length = static_cast<int>(table.GetLength());
    // The group is looked for from the first brace on, with the length cut to match: in the six
    // bytes ab{cd} the brace is at 2, so 4 bytes are passed. Without a complete group the record
    // becomes empty, yet the result is still true because the pane was read.
    const char* brace = static_cast<const char*>(std::memchr(text, '{', static_cast<size_t>(length)));
    if (!brace || FindBracedGroup(brace, length - static_cast<int>(brace - text), &record) <= 0)
        record = CCharString();
    return true;
}

void CSearchDlg::OnOK() {
    if (IsClosing())
        return;
    // The walk is ended on the owner's side first, with the same request that ran it. There is
    // nothing to end when InitSearch failed.
    if (m_search && m_request) {
        m_search->m_operation = CSearchState::OPERATION_END;
        if (CTesvikView* owner = GetOwnerView())
            SendRequest(*owner);
    }
    // A dialog closed without a single step leaves the stored options, place and texts as they
    // were. The rest is saved before the base class closes the dialog, while its controls and
    // panes can still be read.
    if (m_used) {
        for (int i = 0; i < 3; ++i)
            if (g_Settings)
                g_Settings->SetInt(m_section, m_optionKeys[i], m_options[i]->isChecked() ? 1 : 0, SETTINGS_LEVEL_USER);
        SavePlacement(m_section);
        RememberPanes();
    }
    CDlgView::OnOK();
}
