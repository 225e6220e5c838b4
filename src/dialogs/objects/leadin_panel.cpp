/*
 * Runs the modeless panel that edits a lead-in's labels level by level. The constructor unpacks
 * the request into m_levels, OnInitDialog builds the controls and shows the innermost level, and
 * from then on the controls hold the newest state of the current level. StoreLevel writes that
 * state back, so it has to run before m_current moves or an answer is built. Send packs the levels
 * into a copy of the request, hands it on and closes the panel.
 */
#include "dialogs/objects/leadin_panel.h"

#include "app/program_resources.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/objects/object_controls.h"
#include "dialogs/objects/request_panel_parts.h"
#include "foundation/command_codes.h"
#include "foundation/keyword_ids.h"
#include "foundation/string_ids.h"
#include "foundation/value_pair.h"
#include "platform/code_pages/ansi_text.h"
#include "view/tesvik_view.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cstring>

namespace {

// The lead-in's object selector.
constexpr int kLeadinPanelSelector = 15;
constexpr int kLeadinPaneKind = 503;
constexpr unsigned kModeLabels[3] = {STRING_LEADIN_NO_LABEL, STRING_LEADIN_DEFAULT_LABEL, STRING_LEADIN_CUSTOM};
constexpr int kModeIds[3] = {CLeadinPanel::CONTROL_NO_LABEL, CLeadinPanel::CONTROL_DEFAULT_LABEL,
                             CLeadinPanel::CONTROL_CUSTOM};

// The flag is on for the last three keywords; the panel rewrites only the first three.
bool HasFlag(uint16_t id) {
    // Both tests rely on the keyword ids being consecutive. QLS lies in both ranges, so it is the
    // one id that has the flag on and can still be rewritten.
    return id >= KEYWORD_QLS && id <= KEYWORD_QLS + 2;
}
bool IsChangeable(uint16_t id) {
    return id >= KEYWORD_QLE && id <= KEYWORD_QLS;
}

} // namespace

CLeadinPanel::CLeadinPanel(CTesvikView& owner, const CCommandMessage& request)
    : CDlgView(TEMPLATE_ID, owner, 1), m_request(request) {
    setObjectName(QString::number(TEMPLATE_ID));
    unsigned count = 1;
    request.GetUnsigned(1, count);
    // A count of 0 becomes 1 and a count of 9 becomes 4, so there is a last level to show and the
    // four-entry arrays are not overrun.
    m_count = static_cast<int>(std::clamp(count, 1u, static_cast<unsigned>(MAX_LEVELS)));
    uint16_t ids[MAX_LEVELS] = {};
    // At most 8 bytes are taken, four ids of 16 bits; a shorter slot leaves the remaining ids at
    // 0.
    request.GetBytes(2, ids, std::min(request.GetSlotSize(2), static_cast<int>(sizeof(ids))));
    char names[129] = {};
    request.GetBytes(3, names, std::min(request.GetSlotSize(3), 128));
    CObjectList** contents = nullptr;
    request.GetPointer(4, contents);
    const char* name = names;
    for (int c = 0; c < m_count; ++c) {
        Level& level = m_levels[c];
        level.id = ids[c];
        level.name = CCharString(name);
        // The names lie back to back, each ended by a null: after "ab" the pointer moves 3 bytes
        // on to the next name.
        name += std::strlen(name) + (name < names + 128 ? 1 : 0);
        // A null entry means that the level has no content of its own. The others are copied, as
        // the request's lists are not the panel's to keep.
        if (contents && contents[c])
            level.content = std::make_unique<CObjectList>(*contents[c], nullptr);
        level.checked = HasFlag(level.id);
        // The flag box starts usable for QLS on any level and for QLD on all but the last.
        // OnInitDialog sets the last level's value anew, and StoreLevel later replaces it with the
        // state of the box.
        level.enabled = level.id == KEYWORD_QLS || (level.id == KEYWORD_QLD && c + 1 != m_count);
        // Content wins over the keyword: a level with content is custom even when its id is QLE.
        level.mode = level.content ? MODE_CUSTOM : level.id == KEYWORD_QLE ? MODE_NO_LABEL : MODE_DEFAULT;
    }
    // The request is the answer's model; it does not keep the lead-in's copies.
    m_request.ClearSlot(4);
}

// Deletes the copies that Send left in the array; entries that are null need no test.
CLeadinPanel::~CLeadinPanel() {
    for (CObjectList* content : m_answerContents)
        delete content;
}

std::unique_ptr<CModelessDialog> CLeadinPanel::Make(CTesvikView& view, ModelessDialogInput& input) {
    if (!input.request)
        return nullptr;
    auto panel = std::make_unique<CLeadinPanel>(view, *input.request);
    // Pane 0 takes the kind the input gives for its first pane, or 503 when the input lists no
    // panes.
    panel->DeclarePane(0, input.panes.empty() ? kLeadinPaneKind : input.panes[0].kind, nullptr);
    return panel;
}

CZJCustomDlg::InitResult CLeadinPanel::OnInitDialog() {
    setWindowTitle(ResText(STRING_LEADIN_TITLE));
    auto* grid = new QGridLayout(this);
    m_level = MakeNumberField(this, CONTROL_LEVEL, CONTROL_LEVEL_SPIN);
    auto* levelLabel = new QLabel(ResText(STRING_LEADIN_LEVEL), this);
    levelLabel->setBuddy(m_level);
    m_name = Identified(new QLabel(this), CONTROL_NAME);
    grid->addWidget(levelLabel, 0, 0);
    grid->addWidget(m_level, 0, 1);
    grid->addWidget(m_name, 0, 2);
    for (int mode = 0; mode < 3; ++mode) {
        m_modes[mode] = Identified(new QRadioButton(ResText(kModeLabels[mode]), this), kModeIds[mode]);
        grid->addWidget(m_modes[mode], 1 + mode, 0, 1, 3);
        connect(m_modes[mode], &QRadioButton::clicked, this, [this, mode] { ChooseMode(mode + 1); });
    }
    m_flag = Identified(new QCheckBox(ResText(STRING_LEADIN_FLAG), this), CONTROL_FLAG);
    grid->addWidget(m_flag, 4, 0, 1, 3);
    grid->addWidget(MakePanePlace(this, 0, 280, 50), 5, 0, 1, 3);
    QPushButton* cancel = nullptr;
    QHBoxLayout* buttons = MakeAnswerButtonRow(this, m_ok, cancel);
    grid->addLayout(buttons, 6, 0, 1, 3);
    connect(m_ok, &QPushButton::clicked, this, [this] { Send(); });
    // Ends with OnOK just as Send does, but sends nothing, so the edits go away with the panel.
    connect(cancel, &QPushButton::clicked, this, [this] { OnOK(); });

    const InitResult result = CDlgView::OnInitDialog();
    if (result == INIT_FAILED)
        return result;
    // Tab, Enter and Esc work the panel.
    Panes().SetPaneKeyFlags(0, 0);
    m_loading = true;
    m_level->SetValues(1, m_count, m_count, false, 0, 0);
    m_level->setEnabled(m_count > 1);
    m_loading = false;
    // Typing passes through unreadable texts; these leave the shown level as it is, and ShowLevel
    // drops numbers outside the range.
    connect(m_level, &QLineEdit::textChanged, this, [this] {
        int32_t value = 0;
        if (!m_loading && m_level->ReadText() && m_level->GetValue(value))
            ShowLevel(value);
    });
    m_flag->setEnabled(IsChangeable(m_levels[m_count - 1].id));
    m_levels[m_count - 1].enabled = true;
    // Set directly and not through ShowLevel, which would first store the current level; m_current
    // is still 0 here, and Current() would index before the array.
    m_current = m_count;
    Level& last = Current();
    m_flag->setChecked(last.checked);
    m_name->setText(FromAnsi(last.name));
    // The innermost level always has a label.
    m_modes[0]->setEnabled(false);
    const bool custom = last.mode == MODE_CUSTOM;
    // Only two buttons come into question, since the one for no label is disabled on this level.
    m_modes[custom ? 2 : 1]->setChecked(true);
    ShowPanePlace(*this, 0, custom);
    if (custom)
        Panes().PutPaneList(0, last.content.get());
    m_ok->setEnabled(true);
    m_level->setFocus();
    return INIT_FOCUS_SET;
}

void CLeadinPanel::ShowLevel(int level) {
    if (level < 1 || level > m_count || level == m_current)
        return;
    // Has to come before m_current changes: StoreLevel works on Current(), so later it would save
    // the old level's controls under the new one.
    StoreLevel();
    m_current = level;
    Level& shown = Current();
    m_name->setText(FromAnsi(shown.name));
    m_flag->setEnabled(shown.enabled);
    m_flag->setChecked(shown.checked);
    m_modes[0]->setEnabled(!IsLast(level));
    // setChecked does not emit clicked, so ChooseMode does not run here and the level's mode stays
    // as stored.
    if (shown.mode == MODE_NO_LABEL && !IsLast(level))
        m_modes[0]->setChecked(true);
    else if (shown.mode == MODE_CUSTOM)
        m_modes[2]->setChecked(true);
    else
        m_modes[1]->setChecked(true);
    const bool custom = shown.mode == MODE_CUSTOM;
    ShowPanePlace(*this, 0, custom);
    Panes().PutPaneList(0, custom ? shown.content.get() : nullptr);
    // OK is held back only while a custom level stands with an empty pane; OnPaneChanged releases
    // it once there is content.
    m_ok->setEnabled(!custom || !Panes().IsPaneEmpty(0));
}

void CLeadinPanel::ChooseMode(int mode) {
    Level& level = Current();
    level.mode = mode;
    if (mode == MODE_NO_LABEL) {
        // Only the box is cleared. level.checked keeps its value until StoreLevel runs, so a
        // change back to another mode before that brings the tick back.
        m_flag->setChecked(false);
        m_flag->setEnabled(false);
        ShowPanePlace(*this, 0, false);
        m_ok->setEnabled(true);
        return;
    }
    m_flag->setEnabled(!IsLast(m_current));
    m_flag->setChecked(level.checked);
    const bool custom = mode == MODE_CUSTOM;
    ShowPanePlace(*this, 0, custom);
    if (!custom) {
        m_ok->setEnabled(true);
        return;
    }
    // The stored content goes only into an empty pane, so that text already standing there is not
    // overwritten.
    if (level.content && Panes().IsPaneEmpty(0))
        Panes().PutPaneList(0, level.content.get());
    if (CTesvikView* pane = Panes().GetPaneView(0))
        pane->setFocus();
    m_ok->setEnabled(!Panes().IsPaneEmpty(0));
}

void CLeadinPanel::OnPaneChanged(int) {
    // m_current is 0 until OnInitDialog has chosen a level, and a pane change before that must not
    // reach Current().
    if (m_current > 0 && Current().mode == MODE_CUSTOM)
        m_ok->setEnabled(!Panes().IsPaneEmpty(0));
}

void CLeadinPanel::StoreLevel() {
    Level& level = Current();
    level.enabled = m_flag->isEnabled();
    level.checked = m_flag->isChecked();
    // Dropped before the mode is looked at, so a level that is no longer custom, or whose pane is
    // empty, ends without content.
    level.content.reset();
    if (level.mode == MODE_NO_LABEL) {
        // The last level is not turned into QLE, because it must have a label.
        if (IsChangeable(level.id) && !IsLast(m_current))
            level.id = KEYWORD_QLE;
        return;
    }
    if (level.mode == MODE_CUSTOM && !Panes().IsPaneEmpty(0))
        level.content = Panes().GetPaneText(0);
    // A ticked box gives QLS and an empty one QLD, also for a level that was QLE and now has a
    // label. Ids outside the changeable range are kept.
    if (IsChangeable(level.id))
        level.id = static_cast<uint16_t>(level.checked ? KEYWORD_QLS : KEYWORD_QLD);
}

void CLeadinPanel::Send() {
    if (IsClosing())
        return;
    StoreLevel();
    uint16_t ids[MAX_LEVELS] = {};
    // All four entries are filled whatever the count is; those beyond it have id 0 and no content.
    // Copies left from an earlier call are deleted before their pointers are replaced.
    for (int c = 0; c < MAX_LEVELS; ++c) {
        ids[c] = m_levels[c].id;
        delete m_answerContents[c];
        m_answerContents[c] = m_levels[c].content ? new CObjectList(*m_levels[c].content, nullptr) : nullptr;
    }
    CTesvikView* owner = GetOwnerView();
    CCommandMessage answer(owner ? owner->GetDocumentEngine() : nullptr);
    answer = m_request;
    answer.SetCode(CMD_DECORATE);
    answer.SetPair(0, CValuePair(kLeadinPanelSelector, 1));
    answer.SetBytes(2, ids, static_cast<int>(sizeof(ids)));
    // Slot 3 brought the names in and now carries the contents. The array lies inside the panel,
    // so the answer has to be sent before OnOK closes it.
    answer.SetPointer(3, m_answerContents.data());
    answer.ClearSlot(4);
    SendPanelAnswer(*this, answer);
    OnOK();
}
