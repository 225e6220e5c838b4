/*
 * Runs the modeless find dialog on top of CSearchDlg. Open starts the pattern pane with the text
 * the application remembers, and RememberPanes stores the pattern back there for the next time.
 * Each press of Find Next takes the options afresh, walks the document and then shows the match or
 * reports the end.
 */
#include "dialogs/edit/find_dlg.h"

#include "app/program_resources.h"
#include "app/tesvik_app.h"
#include "foundation/byte_buffer.h"
#include "foundation/char_string.h"
#include "foundation/message_box.h"
#include "foundation/search_state.h"
#include "foundation/setting_ids.h"
#include "foundation/string_ids.h"
#include "view/tesvik_view.h"

#include <QPushButton>
#include <optional>

namespace {

// The option keys of the find dialog's section, in the order of its check boxes.
constexpr int kFindOptionKeys[3] = {KEY_FIND_DIALOG_WHOLE_WORDS, KEY_FIND_DIALOG_MATCH_CASE, KEY_FIND_DIALOG_BACKWARD};

} // namespace

CFindDlg::CFindDlg(CTesvikView& owner) : CSearchDlg(TEMPLATE_ID, owner, 1, SECTION, kFindOptionKeys) {}

bool CFindDlg::Open(CTesvikView& view) {
    auto dialog = std::make_unique<CFindDlg>(view);
    std::optional<CCharString> pattern;
    // Stays without a value when no text is remembered, so the pane gets a null pointer and not an
    // empty text.
    if (const CByteBuffer* text = g_App ? g_App->GetFindText() : nullptr)
        pattern = CCharString(reinterpret_cast<const char*>(text->GetData()), static_cast<int>(text->GetLength()));
    dialog->DeclarePane(0, PANE_KIND, pattern ? &*pattern : nullptr);
    if (!view.Dialogs().ShowModelessDialog(*dialog, 0, true))
        return false;
    // Released only once the dialog is shown; on the failure above, the unique_ptr deletes it.
    CFindDlg* shown = dialog.release();
    shown->RestorePlacement(SECTION);
    return true;
}

CZJCustomDlg::InitResult CFindDlg::OnInitDialog() {
    const InitResult result = InitSearch(ResText(STRING_FIND_TITLE), {}, {});
    if (result != INIT_FAILED)
        connect(GetFindNextButton(), &QPushButton::clicked, this, [this] { OnFindNext(); });
    return result;
}

void CFindDlg::OnPaneChanged(int controlId) {
    // The button is tested because it can be null here.
    if (controlId == CPaneSet::PANE_CONTROL_FIRST && GetFindNextButton())
        EnableFindNext();
}

void CFindDlg::OnOptionClicked(int control) {
    // Turning the direction round makes a search worth running again.
    if (control != CONTROL_BACKWARD)
        return;
    EnableFindNext();
    GetFindNextButton()->setDefault(true);
}

void CFindDlg::OnFindNext() {
    // A false from BeginStep or Walk ends the step without a match or an end report.
    if (!BeginStep())
        return;
    Search().SetOptions(TakeOptions());
    Search().m_operation = CSearchState::OPERATION_FIND;
    if (!Walk({}, MSG_YESNO))
        return;
    if (Search().m_status == CSearchState::STATUS_FOUND)
        ShowMatch(true);
    else
        ReportEnd();
}

void CFindDlg::RememberPanes() {
    CCharString pattern;
    // The remembered text is replaced only when PaneRecord delivers a pattern.
    if (g_App && PaneRecord(0, pattern))
        g_App->SetFindText(pattern);
}
