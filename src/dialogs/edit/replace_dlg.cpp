/*
 * Adds replacing to the search walk of CSearchDlg: a second pane, two more buttons and the choice
 * of operation for each request. Button clicks and the confirm panel's answers all go through
 * Step, which fills the request and the search state, runs Walk and acts on the status left
 * behind. A refused match opens the panel over the pattern's pane, and its answer returns through
 * OnPanelAnswer into Step, so one Replace All can span several calls. In the shared request, slot
 * 0 holds the pattern, slot 1 the replacement, slot 2 the search state and slot 3 the answer given
 * at the end of a walk.
 */
#include "dialogs/edit/replace_dlg.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/tesvik_app.h"
#include "dialogs/edit/replace_confirm_panel.h"
#include "document/objects/paragraph.h"
#include "editing/paragraph_edit_codes.h"
#include "foundation/byte_buffer.h"
#include "foundation/char_string.h"
#include "foundation/command_message.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/search_state.h"
#include "foundation/setting_ids.h"
#include "foundation/string_ids.h"
#include "view/tesvik_view.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <memory>
#include <optional>

namespace {

// The option keys of the replace dialog's section, in the order of its check boxes.
constexpr int kReplaceOptionKeys[3] = {KEY_REPLACE_DIALOG_WHOLE_WORDS, KEY_REPLACE_DIALOG_MATCH_CASE,
                                       KEY_REPLACE_DIALOG_BACKWARD};

// The application's remembered text as a pane's content, none when nothing is remembered.
std::optional<CCharString> Remembered(const CByteBuffer* text) {
    if (!text)
        return std::nullopt;
    return CCharString(reinterpret_cast<const char*>(text->GetData()), static_cast<int>(text->GetLength()));
}

} // namespace

CReplaceDlg::CReplaceDlg(CTesvikView& owner) : CSearchDlg(TEMPLATE_ID, owner, 2, SECTION, kReplaceOptionKeys) {}

bool CReplaceDlg::Open(CTesvikView& view) {
    auto dialog = std::make_unique<CReplaceDlg>(view);
    const std::optional<CCharString> pattern = Remembered(g_App ? g_App->GetFindText() : nullptr);
    const std::optional<CCharString> replacement = Remembered(g_App ? g_App->GetReplaceText() : nullptr);
    // The panes must be declared before the dialog initialises, because InitSearch lays out one
    // placeholder for each declared pane. The local optionals live until the function returns, so
    // these pointers stay valid while the dialog is being shown.
    dialog->DeclarePane(0, PANE_KIND, pattern ? &*pattern : nullptr);
    dialog->DeclarePane(1, PANE_KIND, replacement ? &*replacement : nullptr);
    if (!view.Dialogs().ShowModelessDialog(*dialog, 0, false))
        return false;
    // Ownership is given up only once the dialog is shown; after a failed show the unique_ptr
    // destroys it.
    CReplaceDlg* shown = dialog.release();
    shown->RestorePlacement(SECTION);
    return true;
}

CZJCustomDlg::InitResult CReplaceDlg::OnInitDialog() {
    m_replace = new QPushButton(ResText(STRING_REPLACE));
    CPaneSet::SetControlId(*m_replace, CONTROL_REPLACE);
    m_replaceAll = new QPushButton(ResText(STRING_REPLACE_ALL));
    CPaneSet::SetControlId(*m_replaceAll, CONTROL_REPLACE_ALL);
    // InitSearch lays out the two buttons and becomes their parent's setup step, so they must
    // exist by now. Find Next is created inside it, which is why the clicks are connected only
    // afterwards.
    const InitResult result =
        InitSearch(ResText(STRING_REPLACE_TITLE), {ResText(STRING_FIND_WHAT), ResText(STRING_REPLACE_WITH)},
                   {m_replace, m_replaceAll});
    if (result == INIT_FAILED)
        return result;
    connect(GetFindNextButton(), &QPushButton::clicked, this, [this] { Step(MODE_FIND); });
    connect(m_replace, &QPushButton::clicked, this, [this] { Step(MODE_REPLACE); });
    connect(m_replaceAll, &QPushButton::clicked, this, [this] { Step(MODE_REPLACE_ALL); });
    // Replace needs a match; Replace All runs forwards only.
    m_replace->setEnabled(false);
    // InitSearch may have unticked Backward because of a selection, so this has to read the check
    // boxes after it.
    EnableReplaceAll();
    // The first step thus reports a changed pattern even when the user leaves the remembered one
    // unedited.
    MarkPatternChanged();
    return result;
}

void CReplaceDlg::EnableReplaceAll() {
    m_replaceAll->setEnabled(!Panes().IsPaneEmpty(0) && !GetOption(CONTROL_BACKWARD)->isChecked());
}

// Once ReportEnd has disabled Find Next and made Cancel the default, a click on an option makes
// the search available again.
void CReplaceDlg::OnOptionClicked(int /*control*/) {
    EnableReplaceAll();
    EnableFindNext();
    GetFindNextButton()->setDefault(true);
    MarkPatternChanged();
}

// Only the pattern's pane affects the buttons; an edit of the replacement is ignored. The null
// test covers a notification that comes before OnInitDialog has made the buttons.
void CReplaceDlg::OnPaneChanged(int controlId) {
    if (controlId != CPaneSet::PANE_CONTROL_FIRST || !m_replaceAll)
        return;
    EnableFindNext();
    if (Panes().IsPaneEmpty(0)) {
        m_replace->setEnabled(false);
        m_replaceAll->setEnabled(false);
    } else if (Panes().IsPaneModified(0)) {
        // An edited pattern offers Replace All again, whichever the direction.
        m_replaceAll->setEnabled(true);
        GetFindNextButton()->setDefault(true);
        MarkPatternChanged();
    }
}

int CReplaceDlg::ReplacementKind(CParagraph& replacement) {
    CCommandMessage ask = Panes().MessageFor(0, CODE_MERGE_QUERY);
    ask.SetPointer(0, &replacement);
    int kind = 0;
    // The editor answers in slot 1; the request itself reports no edit.
    Panes().SendToPane(0, ask);
    // An answer without an integer in slot 1 counts as 0, the same as a refusal.
    if (!ask.GetInt(1, kind))
        return 0;
    return kind;
}

// Modes 0 to 2 take fresh options and the dialog's own replacement. Modes 3 to 5 continue a
// Replace All after the panel's answer and keep the options already in the search state.
void CReplaceDlg::Step(Mode mode) {
    CTexParagraph* pattern = BeginStep();
    if (!pattern)
        return;
    // From the first replacing step on, ReportEnd words its result in terms of replacements.
    if (mode != MODE_FIND)
        m_replaced = true;
    auto* replacement = dynamic_cast<CTexParagraph*>(Panes().GetPaneContents(1));
    if (!replacement)
        return;
    if (mode <= MODE_REPLACE_ALL) {
        Request().SetPointer(1, replacement);
        Search().SetOptions(TakeOptions());
        const int kind = ReplacementKind(*replacement);
        // A refused replacement stops before the walk runs, and the focus moves to the pane that
        // has to be corrected.
        if (kind == 0) {
            ShowMessage(MSG_INFO, MSG_REPLACEMENT_REFUSED);
            if (CTesvikView* pane = Panes().GetPaneView(1))
                pane->setFocus();
            return;
        }
        Search().m_replaceKind = kind;
        // Indexed by mode, so the order must follow MODE_FIND, MODE_REPLACE and MODE_REPLACE_ALL,
        // which are 0, 1 and 2.
        static constexpr int32_t kOperations[] = {CSearchState::OPERATION_FIND, CSearchState::OPERATION_REPLACE,
                                                  CSearchState::OPERATION_REPLACE_ALL};
        Search().m_operation = kOperations[mode];
        Search().m_replaceMode = 0;
        // A new Replace All is an undo step of its own; its passes after the user's answers extend it.
        if (mode == MODE_REPLACE_ALL)
            Search().m_replaceAllRecord.reset();
    } else {
        // The panel's answer for the match at hand, which is still selected: the replacement in slot 1 is judged,
        // and not refused here.
        Search().m_status = CSearchState::STATUS_FOUND;
        // For a replace answer, OnPanelAnswer has put the panel's paragraph into slot 1, and
        // BeginStep leaves that slot alone. When the slot is null, the earlier kind stays.
        CTexParagraph* held = nullptr;
        if (Request().GetPointer(1, held) && held)
            Search().m_replaceKind = ReplacementKind(*held);
        Search().m_operation = CSearchState::OPERATION_REPLACE;
        Search().m_replaceMode = mode == MODE_SKIP_MATCH      ? CSearchState::REPLACE_MODE_SKIP
                                 : mode == MODE_REPLACE_MATCH ? CSearchState::REPLACE_MODE_GIVEN
                                                              : CSearchState::REPLACE_MODE_GIVEN_ONLY;
        // Both replace answers lend the panel's paragraph for one match, so the dialog's own must
        // be put back after the walk. Skip puts it back at once.
        m_takePaneAgain = mode != MODE_SKIP_MATCH;
        if (mode == MODE_SKIP_MATCH) {
            Request().SetPointer(1, replacement);
            Search().m_operation = CSearchState::OPERATION_REPLACE_ALL;
        }
    }
    // After MODE_REPLACE_MATCH the first pass runs OPERATION_REPLACE with the panel's paragraph.
    // If that ends in STATUS_FOUND, the pane's replacement and its kind are restored and a second
    // pass runs OPERATION_REPLACE_ALL. The flag is false by then, so the second pass leaves the
    // loop whatever its status.
    for (;;) {
        // False means that the dialog is closing or already destroyed, so no member may be touched
        // after it.
        if (!Walk({m_replace, m_replaceAll}, MSG_YESNO_DEFNO))
            return;
        const int32_t status = Search().m_status;
        if (!m_takePaneAgain || (status != CSearchState::STATUS_FOUND && status != CSearchState::STATUS_REFUSED))
            break;
        // The match took the panel's replacement: the Replace All goes on with the dialog's own.
        m_takePaneAgain = false;
        Request().SetPointer(1, replacement);
        Search().m_replaceKind = ReplacementKind(*replacement);
        if (status != CSearchState::STATUS_FOUND)
            break;
        Request().ClearSlot(3);
        Search().m_operation = CSearchState::OPERATION_REPLACE_ALL;
    }
    if (Search().m_status == CSearchState::STATUS_REFUSED && Search().m_message) {
        // Moving the message out leaves none in the search state, so a later step cannot take it
        // for a new question.
        const std::unique_ptr<CCommandMessage> pending = std::move(Search().m_message);
        if (pending->GetCode() == CSearchState::REQUEST_CONFIRM_REPLACEMENT && !AskAboutMatch(*pending))
            OnOK();
        return;
    }
    if (Search().m_status == CSearchState::STATUS_FOUND) {
        // Walk left both replace buttons disabled, and only a match gives them back; at the end of
        // the search they stay disabled.
        m_replace->setEnabled(true);
        m_replaceAll->setEnabled(!Search().IsBackward());
        ShowMatch(true);
        return;
    }
    ReportEnd();
}

bool CReplaceDlg::AskAboutMatch(const CCommandMessage& request) {
    CTesvikView* pane = Panes().GetPaneView(0);
    if (!pane)
        return false;
    // The panel can answer after this dialog is gone; the pointer is null then and the answer is
    // accepted without a call into the dialog.
    const QPointer<CReplaceDlg> self(this);
    auto panel = std::make_unique<CReplaceConfirmPanel>(*pane, request, [self](int result, CCommandMessage& message) {
        return !self || self->OnPanelAnswer(result, message);
    });
    if (!pane->Dialogs().ShowModelessDialog(*panel, 0, false))
        return false;
    static_cast<void>(panel.release());
    ShowMatch(true);
    return true;
}

bool CReplaceDlg::OnPanelAnswer(int result, CCommandMessage& message) {
    switch (result) {
    case CReplaceConfirmPanel::RESULT_SKIP:
        Step(MODE_SKIP_MATCH);
        break;
    case CReplaceConfirmPanel::RESULT_REPLACE:
    case CReplaceConfirmPanel::RESULT_REPLACE_ONLY: {
        CParagraph* given = nullptr;
        message.GetPointer(1, given);
        // Slot 1 must be filled before Step, which judges whatever it finds there. A paragraph of
        // another type becomes null.
        Request().SetPointer(1, dynamic_cast<CTexParagraph*>(given));
        Step(result == CReplaceConfirmPanel::RESULT_REPLACE ? MODE_REPLACE_MATCH : MODE_REPLACE_MATCH_ONLY);
        break;
    }
    default:
        OnOK();
        break;
    }
    return true;
}

// A pane that cannot be read leaves its remembered text alone, while a readable one without a
// braced group stores an empty text.
void CReplaceDlg::RememberPanes() {
    CCharString text;
    if (g_App && PaneRecord(0, text))
        g_App->SetFindText(text);
    if (g_App && PaneRecord(1, text))
        g_App->SetReplaceText(text);
}
