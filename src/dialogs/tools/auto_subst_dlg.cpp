/*
 * Edits the substitution table through three controls kept in step: the key field, the list of
 * stored keys and a formula pane. Typing a key or changing the pane leads to FollowKey, choosing a
 * row leads to LoadEntry, and both end by working out which buttons apply. Save and Remove mark
 * the change in the table and commit it at once, so closing has nothing to undo. The handlers
 * share m_loading, which is set while code fills a control, so that the signals this raises are
 * not taken for the user's actions.
 */
#include "dialogs/tools/auto_subst_dlg.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "app/tesvik_app.h"
#include "document/objects/object_list.h"
#include "foundation/auto_subst_table.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/keyword_catalog.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "foundation/tex_writer_state.h"
#include "platform/code_pages/ansi_text.h"
#include "platform/resources/control_label.h"
#include "view/tesvik_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// The control id marks the widget for the framework, and names it for tools that look controls up.
template <typename Widget>
Widget* Control(Widget* widget, int id) {
    CPaneSet::SetControlId(*widget, id);
    widget->setObjectName(QString::number(id));
    return widget;
}

} // namespace

// The table is held by reference and must outlive the dialog.
CAutoSubstDlg::CAutoSubstDlg(CTesvikView& owner, CAutoSubstTable& table)
    : CDlgView(TEMPLATE_ID, owner, 1), m_table(table) {
    setObjectName(QString::number(TEMPLATE_ID));
}

bool CAutoSubstDlg::Open(CTesvikView& view) {
    CAutoSubstTable* table = g_App ? g_App->GetAutoSubstTable() : nullptr;
    if (!table)
        return false;
    // The unique_ptr deletes the dialog if it cannot be shown. Once it is shown, release() gives
    // up ownership here, so this function must not delete it any more.
    auto dialog = std::make_unique<CAutoSubstDlg>(view, *table);
    dialog->DeclarePane(0, PANE_KIND, nullptr);
    if (!view.Dialogs().ShowModelessDialog(*dialog, 1, false))
        return false;
    // The dialog takes the keyboard at once.
    if (CDlgFrameWnd* frame = dialog.release()->GetHostFrame())
        frame->ActivateFrame();
    return true;
}

CZJCustomDlg::InitResult CAutoSubstDlg::OnInitDialog() {
    setWindowTitle(ResText(STRING_AUTO_SUBST_TITLE));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    m_key = Control(new QLineEdit(this), CONTROL_KEY);
    m_key->setMaxLength(CAutoSubstTable::MAX_KEY_LENGTH);
    left->addWidget(ControlLabel(ResText(STRING_AUTO_SUBST_KEY), m_key, this));
    left->addWidget(m_key);
    auto* pane = new QWidget(this);
    pane->setMinimumSize(320, 60);
    // This plain widget only reserves the pane's place and size. Its control id ties it to pane 0,
    // and the base class's OnInitDialog puts the real view there.
    CPaneSet::SetControlId(*pane, CPaneSet::PANE_CONTROL_FIRST);
    auto* fragmentLabel = ControlLabel(ResText(STRING_AUTO_SUBST_FRAGMENT), pane, this);
    left->addWidget(fragmentLabel);
    left->addWidget(pane);
    m_keys = Control(new QListWidget(this), CONTROL_KEYS);
    left->addWidget(ControlLabel(ResText(STRING_AUTO_SUBST_KEYS), m_keys, this));
    left->addWidget(m_keys);
    m_on = Control(new QCheckBox(ResText(STRING_AUTO_SUBST_ON), this), CONTROL_ON);
    left->addWidget(m_on);
    layout->addLayout(left);
    auto* buttons = new QVBoxLayout;
    m_ok = Control(new QPushButton(ResText(STRING_OK), this), CONTROL_OK);
    m_cancel = Control(new QPushButton(ResText(STRING_CANCEL), this), CONTROL_CANCEL);
    m_save = Control(new QPushButton(ResText(STRING_AUTO_SUBST_SAVE), this), CONTROL_SAVE);
    m_remove = Control(new QPushButton(ResText(STRING_AUTO_SUBST_REMOVE), this), CONTROL_REMOVE);
    for (QPushButton* button : {m_ok, m_cancel, m_save, m_remove})
        buttons->addWidget(button);
    buttons->addStretch();
    layout->addLayout(buttons);
    setTabOrder(m_key, pane);

    connect(m_ok, &QPushButton::clicked, this, [this] { OnAccept(); });
    // Cancel runs the plain closing step, because saved and removed entries are already committed.
    connect(m_cancel, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_save, &QPushButton::clicked, this, [this] { OnSave(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { OnRemove(); });
    // textEdited fires for the user's typing only, so setText in LoadEntry does not come back
    // through FollowKey.
    connect(m_key, &QLineEdit::textEdited, this, [this] { FollowKey(); });
    connect(m_keys, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_loading && row >= 0)
            LoadEntry(row);
    });
    // clicked is not raised by setChecked, so loading the setting below does not count as a
    // change. Once the box is clicked, OK stays available even if it is clicked back.
    connect(m_on, &QCheckBox::clicked, this, [this] {
        m_onClicked = true;
        m_ok->setEnabled(true);
    });

    const InitResult result = CDlgView::OnInitDialog();
    if (result == INIT_FAILED)
        return result;
    // The pane's view took the placeholder's place.
    fragmentLabel->setBuddy(Panes().GetPaneView(0));
    // A row change during filling must not load an entry into the pane.
    m_loading = true;
    m_keys->setUpdatesEnabled(false);
    for (const CCharString& key : m_table.ListKeys())
        m_keys->addItem(FromAnsi(key));
    m_keys->setUpdatesEnabled(true);
    m_loading = false;
    // The setting is stored inverted, as "off". Starting from 0 means substitution counts as on
    // when there is no settings store.
    int off = 0;
    if (g_Settings)
        g_Settings->GetInt(SECTION_AUTO_SUBSTITUTION, KEY_AUTO_SUBSTITUTION_OFF, off, SETTINGS_LEVEL_USER_MACHINE);
    m_initiallyOn = off == 0;
    m_on->setChecked(m_initiallyOn);
    m_save->setEnabled(false);
    m_remove->setEnabled(false);
    m_ok->setEnabled(false);
    m_ok->setDefault(true);
    return INIT_DEFAULT_FOCUS;
}

CCharString CAutoSubstDlg::Key() const {
    return ToAnsi(m_key->text());
}

// Compares the whole text and its case, so "Ab" does not find "ab".
int CAutoSubstDlg::ListedRow(const CCharString& key) const {
    const QString text = FromAnsi(key);
    for (int row = 0; row < m_keys->count(); ++row)
        if (m_keys->item(row)->text() == text)
            return row;
    return -1;
}

CCharString CAutoSubstDlg::PaneFragment() {
    if (Panes().IsPaneEmpty(0))
        return CCharString();
    const std::unique_ptr<CObjectList> text = Panes().GetPaneText(0);
    if (!text)
        return CCharString();
    CByteBuffer latex;
    CTexWriterState state(KeywordCatalogOf(g_App));
    text->WriteLatex(latex, state, nullptr, nullptr);
    CCharString fragment(reinterpret_cast<const char*>(latex.GetData()), static_cast<int>(latex.GetLength()));
    // For example, "$x^2 $" has length 6 and a blank at index 4; its first 4 characters plus a
    // dollar sign give "$x^2$". CanSave compares this form with the stored fragment.
    const int length = fragment.GetLength();
    if (length >= 2 && fragment[length - 1] == '$' && fragment[length - 2] == ' ')
        fragment = fragment.Left(length - 2) + "$";
    return fragment;
}

// Reached from a click in the list and from FollowKey. The pane is filled before the key field, so
// without m_loading a pane change reported in between would make FollowKey act on the old key.
void CAutoSubstDlg::LoadEntry(int row) {
    const CCharString key = ToAnsi(m_keys->item(row)->text());
    m_loading = true;
    Panes().ResetPane(0);
    CCommandMessage start = Panes().MessageFor(0, CMD_START_OF_LINE);
    Panes().SendToPane(0, start);
    if (const char* fragment = m_table.Lookup(key.GetString(), key.GetLength())) {
        CCommandMessage paste = Panes().MessageFor(0, CMD_PASTE);
        paste.SetInt(3, 1);
        paste.SetString(4, CCharString(fragment));
        Panes().SendToPane(0, paste);
    }
    m_key->setText(FromAnsi(key));
    m_loading = false;
    // The focus goes to the list, which suits a chosen row; FollowKey moves it back to the key
    // field when typing caused the load.
    m_keys->setFocus();
    UpdateButtons();
}

// Three outcomes: a listed key that is not the current row is loaded, a key that left its row
// clears the selection and the pane, and otherwise only the buttons are refreshed. The last case
// is also the usual one when the pane is edited.
void CAutoSubstDlg::FollowKey() {
    if (m_loading)
        return;
    const int row = ListedRow(Key());
    if (row >= 0)
        m_keys->scrollToItem(m_keys->item(row));
    if (row != m_keys->currentRow()) {
        if (row >= 0) {
            // The row is changed silently and LoadEntry called directly, so the entry is loaded
            // once and the focus can be put back afterwards.
            m_loading = true;
            m_keys->setCurrentRow(row);
            m_loading = false;
            LoadEntry(row);
            m_key->setFocus();
            return;
        }
        // The pane showed the fragment of the row just left, which does not belong to the new key.
        m_loading = true;
        m_keys->setCurrentRow(-1);
        Panes().ResetPane(0);
        m_loading = false;
    }
    UpdateButtons();
}

void CAutoSubstDlg::OnPaneChanged(int controlId) {
    // m_save is null until OnInitDialog has built the controls, so earlier pane reports are
    // dropped.
    if (controlId == CPaneSet::PANE_CONTROL_FIRST && m_save && !m_loading)
        FollowKey();
}

// A listed key can be saved when its fragment differs from the stored one. A new key must be
// valid, must not meet a prefix conflict in the table and needs something in the pane.
bool CAutoSubstDlg::CanSave() {
    const CCharString key = Key();
    if (ListedRow(key) >= 0) {
        const char* stored = m_table.Lookup(key.GetString(), key.GetLength());
        return !stored || PaneFragment() != stored;
    }
    return CAutoSubstTable::IsValidKey(key.GetString(), key.GetLength()) &&
           !m_table.HasPrefixOf(key.GetString(), key.GetLength()) && !Panes().IsPaneEmpty(0);
}

void CAutoSubstDlg::UpdateButtons() {
    const bool canSave = CanSave();
    m_save->setEnabled(canSave);
    m_remove->setEnabled(ListedRow(Key()) >= 0);
    m_ok->setEnabled(canSave || m_onClicked);
}

// Repeats the checks instead of relying on the button state, because OnAccept calls it too.
// Nothing in the table changes until the key and the fragment have passed.
bool CAutoSubstDlg::OnSave() {
    const CCharString key = Key();
    if (key.GetLength() < CAutoSubstTable::MIN_KEY_LENGTH) {
        m_key->setFocus();
        return false;
    }
    if (Panes().IsPaneEmpty(0))
        return false;
    const CCharString fragment = PaneFragment();
    switch (CAutoSubstTable::CheckFragment(fragment)) {
    case CAutoSubstTable::FragmentCheck::TOO_LONG:
        ShowMessage(MSG_INFO, MSG_AUTO_SUBST_TOO_LONG);
        return false;
    case CAutoSubstTable::FragmentCheck::NOT_ONE_MATH_STRING:
        ShowMessage(MSG_INFO, MSG_AUTO_SUBST_NOT_MATH);
        return false;
    case CAutoSubstTable::FragmentCheck::OK:
        break;
    }
    int row = ListedRow(key);
    if (row >= 0) {
        m_table.MarkChanged(key.GetString(), key.GetLength(), fragment.GetString());
    } else {
        if (!CAutoSubstTable::IsValidKey(key.GetString(), key.GetLength()) ||
            m_table.HasPrefixOf(key.GetString(), key.GetLength()))
            return false;
        m_table.MarkAdded(key.GetString(), key.GetLength(), fragment.GetString());
        row = 0;
        // Stops at the first row not less than the key, which keeps a sorted list sorted: "bb"
        // goes to row 1 between "aa" and "cc".
        while (row < m_keys->count() && ToAnsi(m_keys->item(row)->text()) < key)
            ++row;
        m_keys->insertItem(row, FromAnsi(key));
    }
    // Selecting the row must not reload the pane that was just saved.
    m_loading = true;
    m_keys->setCurrentRow(row);
    m_loading = false;
    // The index is rebuilt from the marked entries before Committed writes the table.
    m_table.BuildIndex();
    m_save->setEnabled(false);
    m_remove->setEnabled(true);
    Committed();
    return true;
}

void CAutoSubstDlg::OnRemove() {
    const CCharString key = Key();
    const int row = ListedRow(key);
    if (row < 0)
        return;
    m_table.MarkRemoved(key.GetString(), key.GetLength());
    // Taking the row out can move the selection to a neighbour, which would otherwise be loaded
    // while the controls are being cleared.
    m_loading = true;
    // takeItem hands the item to the caller, so it is deleted here.
    delete m_keys->takeItem(row);
    m_keys->setCurrentRow(-1);
    Panes().ResetPane(0);
    m_key->clear();
    m_loading = false;
    m_save->setEnabled(true);
    m_remove->setEnabled(false);
    m_ok->setEnabled(true);
    Committed();
}

void CAutoSubstDlg::Committed() {
    // A failed write only beeps; the change made in the table is not taken back here.
    if (!m_table.Commit(true))
        QApplication::beep();
    m_cancel->setText(ResText(STRING_CLOSE));
}

void CAutoSubstDlg::OnAccept() {
    if (IsClosing())
        return;
    // The Save button's enabled state tells whether something is pending; when it is disabled
    // there is nothing to save. A refused save keeps the dialog open but does not stop the on/off
    // setting from being written.
    const bool saved = !m_save->isEnabled() || OnSave();
    m_table.Commit(true);
    const bool on = m_on->isChecked();
    if (on != m_initiallyOn) {
        if (g_Settings)
            g_Settings->SetInt(SECTION_AUTO_SUBSTITUTION, KEY_AUTO_SUBSTITUTION_OFF, on ? 0 : 1, SETTINGS_LEVEL_USER);
        m_table.SetOff(!on);
        // The new state becomes the reference, so a second OK after a refused save does not write
        // the same setting again.
        m_initiallyOn = on;
    }
    if (saved)
        OnOK();
}
