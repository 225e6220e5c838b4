/*
 * Edits a private copy of a display's values one line at a time and answers the request with the
 * result. The fields show the line m_current: LoadLine fills them from the record, StoreLine
 * checks them and writes them back, and ShowLine runs the two in that order of need, storing the
 * old line before loading the new one. Send checks the display's key, stores the line still shown,
 * works out the kind and sends a fresh copy. The values for the whole display stay in their
 * controls until Send reads them.
 */
#include "dialogs/objects/display_panel.h"

#include "app/app_message_boxes.h"
#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "dialogs/controls/dialog_items.h"
#include "dialogs/controls/key_name_combo.h"
#include "dialogs/controls/name_checks.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/controls/unit_combo.h"
#include "dialogs/objects/object_controls.h"
#include "dialogs/objects/request_panel_parts.h"
#include "document/math/display_line.h"
#include "document/objects/length_text.h"
#include "document/objects/object_list.h"
#include "foundation/command_codes.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "foundation/unit_value.h"
#include "foundation/value_pair.h"
#include "platform/code_pages/ansi_text.h"
#include "view/tesvik_view.h"
#include "view/view_source.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cstdlib>

namespace {

// The display's object selector.
constexpr int kDisplaySelector = 14;
constexpr int kDisplayPaneKind = 131;
// Kinds: six forms numbered (0-5) and unnumbered (+6); from 13 on there is no numbering per line.
constexpr int kUnnumberedOffset = 6;
constexpr int kFirstUnlinedKind = 13;
// The space field: up to 22 inches in twips, an empty entry accepted.
constexpr int32_t kMaxSpace = 31680;
constexpr uint16_t kAcceptEmpty = 2;
constexpr int kMaxDisplayKey = 126;
constexpr unsigned kNumberingLabels[3] = {STRING_DISPLAY_NO_NUMBER, STRING_DISPLAY_AUTO_NUMBER, STRING_DISPLAY_TAG};
constexpr unsigned kAlignmentLabels[3] = {STRING_DISPLAY_ALIGN_FIRST, STRING_DISPLAY_ALIGN_SECOND,
                                          STRING_DISPLAY_ALIGN_THIRD};
// The alignment choices' kinds.
constexpr int kAlignmentKinds[3] = {2, 5, 4};

// The length unit of a length text for the field's unit (1 inch, 2 cm, 3 pica, 4 point).
uint32_t UnitWordOf(int unit) {
    // Inch also serves as the answer for a unit outside the four.
    switch (unit) {
    case UNIT_CENTIMETRE:
        return UNIT_CM;
    case UNIT_PICA:
        return UNIT_PC;
    case UNIT_POINT:
        return UNIT_PT;
    default:
        return UNIT_IN;
    }
}

// The alignment choice of a kind, or -1 when the kind has none to override.
int AlignmentOf(int kind) {
    // The second kind of each pair is the unnumbered form of the first, 6 higher: 5 and 11 both
    // give choice 1. The results index kAlignmentKinds, so the two must keep the same order.
    switch (kind) {
    case 2:
    case 8:
        return 0;
    case 5:
    case 11:
        return 1;
    case 4:
    case 10:
        return 2;
    default:
        return -1;
    }
}

// Clones each line instead of sharing it, so edits to one record do not reach the other. The
// target's lines are cleared first, so the two records must be different objects.
void CopyRecord(const CDisplaySnapshot& from, CDisplaySnapshot& to) {
    to.type = from.type;
    to.key = from.key;
    to.secondKey = from.secondKey;
    to.rows = from.rows;
    to.columns = from.columns;
    to.lines.clear();
    for (const auto& line : from.lines)
        to.lines.push_back(std::make_unique<CDisplayLine>(*line, nullptr));
}

} // namespace

CDisplayPanel::CDisplayPanel(CTesvikView& owner, const CCommandMessage& request)
    : CDlgView(TEMPLATE_ID, owner, 1), m_request(request) {
    setObjectName(QString::number(TEMPLATE_ID));
    const CDisplaySnapshot* record = nullptr;
    request.GetPointer(1, record);
    if (record)
        CopyRecord(*record, m_record);
    // At least 1, so that the clamps below have ordered bounds even for an empty record. The last
    // line is clamped from the first upwards: with five lines, a range of 4 to 2 becomes 4 to 4.
    const int count = std::max(1, LineCount());
    m_first = std::clamp(static_cast<int>(request.GetUnsignedOr(2, 1)), 1, count);
    m_last = std::clamp(static_cast<int>(request.GetUnsignedOr(3, count)), m_first, count);
}

CDisplayPanel::~CDisplayPanel() = default;

std::unique_ptr<CModelessDialog> CDisplayPanel::Make(CTesvikView& view, ModelessDialogInput& input) {
    const CDisplaySnapshot* record = nullptr;
    // LoadLine and StoreLine index the current line without a check of their own, so a display
    // without lines gets no panel.
    if (!input.request || !input.request->GetPointer(1, record) || !record || record->lines.empty())
        return nullptr;
    auto panel = std::make_unique<CDisplayPanel>(view, *input.request);
    panel->DeclarePane(0, input.panes.empty() ? kDisplayPaneKind : input.panes[0].kind, nullptr);
    return panel;
}

CZJCustomDlg::InitResult CDisplayPanel::OnInitDialog() {
    setWindowTitle(ResText(STRING_DISPLAY_TITLE));
    auto* grid = new QGridLayout(this);
    m_line = MakeNumberField(this, CONTROL_LINE, CONTROL_LINE_SPIN);
    auto* lineLabel = new QLabel(ResText(STRING_DISPLAY_LINE), this);
    lineLabel->setBuddy(m_line);
    grid->addWidget(lineLabel, 0, 0);
    grid->addWidget(m_line, 0, 1);
    for (int mode = 0; mode < 3; ++mode) {
        m_numbering[mode] =
            Identified(new QRadioButton(ResText(kNumberingLabels[mode]), this), CONTROL_NO_NUMBER + mode);
        grid->addWidget(m_numbering[mode], 1 + mode, 0, 1, 3);
        // Connected to clicked, which setChecked does not emit: when LoadLine checks a button,
        // ChooseNumbering does not run and the focus does not jump to the tag pane.
        connect(m_numbering[mode], &QRadioButton::clicked, this, [this, mode] { ChooseNumbering(mode); });
    }
    m_tagVariant = Identified(new QCheckBox(ResText(STRING_DISPLAY_TAG_VARIANT), this), CONTROL_TAG_VARIANT);
    grid->addWidget(m_tagVariant, 4, 0, 1, 3);
    grid->addWidget(MakePanePlace(this, 0, 240, 40), 5, 0, 1, 3);
    m_lineKey = Identified(new QComboBox(this), CONTROL_LINE_KEY);
    m_lineKey->setEditable(true);
    m_lineKeyLabel = new QLabel(ResText(STRING_DISPLAY_LINE_KEY), this);
    m_lineKeyLabel->setBuddy(m_lineKey);
    grid->addWidget(m_lineKeyLabel, 6, 0);
    grid->addWidget(m_lineKey, 6, 1, 1, 2);
    m_space = MakeNumberField(this, CONTROL_SPACE, CONTROL_SPACE_SPIN);
    m_spaceLabel = new QLabel(ResText(STRING_DISPLAY_SPACE), this);
    m_spaceLabel->setBuddy(m_space);
    m_unit = Identified(new CUnitCombo(this), CONTROL_UNIT);
    grid->addWidget(m_spaceLabel, 7, 0);
    grid->addWidget(m_space, 7, 1);
    grid->addWidget(m_unit, 7, 2);
    m_expand = MakePanelButton(this, STRING_DISPLAY_EXPAND, CONTROL_EXPAND);
    grid->addWidget(m_expand, 8, 0);

    // The alignment buttons get this inner widget as their parent. Qt makes radio buttons
    // exclusive among those with the same parent, so checking an alignment does not uncheck a
    // numbering button.
    m_expanded = new QWidget(this);
    auto* more = new QGridLayout(m_expanded);
    more->setContentsMargins(0, 0, 0, 0);
    m_alignOverride =
        Identified(new QCheckBox(ResText(STRING_DISPLAY_ALIGN_OVERRIDE), m_expanded), CONTROL_ALIGN_OVERRIDE);
    more->addWidget(m_alignOverride, 0, 0, 1, 3);
    for (int choice = 0; choice < 3; ++choice) {
        m_alignments[choice] = Identified(new QRadioButton(ResText(kAlignmentLabels[choice]), m_expanded),
                                          CONTROL_FIRST_ALIGNMENT + choice);
        more->addWidget(m_alignments[choice], 1, choice);
    }
    m_displayKeyOn = Identified(new QCheckBox(ResText(STRING_DISPLAY_KEY_ON), m_expanded), CONTROL_DISPLAY_KEY_ON);
    m_keyVariant = Identified(new QCheckBox(ResText(STRING_DISPLAY_KEY_VARIANT), m_expanded), CONTROL_KEY_VARIANT);
    m_displayKey = Identified(new QComboBox(m_expanded), CONTROL_DISPLAY_KEY);
    m_displayKey->setEditable(true);
    m_displayKeyLabel = new QLabel(ResText(STRING_DISPLAY_KEY), m_expanded);
    m_displayKeyLabel->setBuddy(m_displayKey);
    more->addWidget(m_displayKeyOn, 2, 0);
    more->addWidget(m_keyVariant, 2, 1, 1, 2);
    more->addWidget(m_displayKeyLabel, 3, 0);
    more->addWidget(m_displayKey, 3, 1, 1, 2);
    grid->addWidget(m_expanded, 9, 0, 1, 3);
    m_expanded->hide();

    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QHBoxLayout* buttons = MakeAnswerButtonRow(this, ok, cancel);
    grid->addLayout(buttons, 10, 0, 1, 3);
    connect(ok, &QPushButton::clicked, this, [this] { Send(); });
    // Cancel goes past Send, so nothing is answered and the edits made to m_record are dropped
    // with the panel.
    connect(cancel, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_expand, &QPushButton::clicked, this, [this] { Expand(); });
    connect(m_tagVariant, &QCheckBox::clicked, this, [this] {
        if (CTesvikView* pane = Panes().GetPaneView(0))
            pane->setFocus();
    });
    // The length is read before the unit changes and written back in twips after it, so only its
    // notation differs: 1440 twips shown as 1 inch become 2.54 cm.
    connect(m_unit, &QComboBox::activated, this, [this] {
        int32_t twips = 0;
        m_space->GetValue(twips);
        m_space->SetMode(m_unit->GetUnit(), -1, 0);
        m_space->SetValue(twips, true, UNIT_TWIPS);
    });

    const InitResult result = CDlgView::OnInitDialog();
    if (result == INIT_FAILED)
        return result;
    int unit = UNIT_INCH;
    if (g_Settings)
        g_Settings->GetInt(SECTION_DISPLAY_PANEL, KEY_DISPLAY_PANEL_SPACE_UNIT, unit, SETTINGS_LEVEL_USER_MACHINE);
    // A stored unit outside the four falls back to inches, as does a run without settings.
    if (unit < UNIT_INCH || unit > UNIT_POINT)
        unit = UNIT_INCH;
    m_space->SetValues(0, kMaxSpace, 0, false, kAcceptEmpty, unit);
    // The combo is given a position counted from 0, while the units start at 1: inch gives 0 and
    // point gives 3.
    m_unit->Fill(unit - UNIT_INCH);
    const bool lined = m_record.type < kFirstUnlinedKind;
    // More than appearance: StoreLine tests whether these buttons are enabled, and leaves a line's
    // stored numbering and tag alone when they are not.
    for (QRadioButton* button : m_numbering)
        button->setEnabled(lined);
    m_tagVariant->setEnabled(false);
    m_lineKeyLabel->setEnabled(false);
    m_lineKey->setEnabled(false);
    ShowPanePlace(*this, 0, false);
    m_line->SetValues(1, m_last, m_first, false, 0, UNIT_TWIPS);
    m_line->setEnabled(m_last > 1);
    // m_current stays 0 until the end of the setup, which keeps a change of the field from storing
    // or loading a line too early. Text that does not read as a number is passed over, so a
    // half-typed entry leaves the shown line in place.
    connect(m_line, &QLineEdit::textChanged, this, [this] {
        int32_t value = 0;
        if (m_current > 0 && m_line->ReadText() && m_line->GetValue(value))
            ShowLine(value);
    });

    // Kind 11 gives choice 1, so the override is ticked and the second button checked. A kind
    // without a choice leaves the override off and checks the first button, so that one of the
    // three is still marked.
    const int alignment = AlignmentOf(m_record.type);
    m_alignOverride->setChecked(alignment >= 0);
    m_alignOverride->setEnabled(alignment >= 0 && LineCount() > 1);
    m_alignments[alignment >= 0 ? alignment : 0]->setChecked(true);
    auto followOverride = [this] {
        for (QRadioButton* button : m_alignments)
            button->setEnabled(m_alignOverride->isChecked());
    };
    connect(m_alignOverride, &QCheckBox::clicked, this, followOverride);
    // Setting a check box from code does not emit clicked, so the first state has to be applied by
    // hand; the same holds for followKey below.
    followOverride();

    // The stored key has the form "number,name". From "2, eq1" come kind 2 and, after trimming,
    // the name "eq1", which ticks both boxes. Without a comma, or with a number that reads as 0,
    // the display counts as having no key.
    const int comma = m_record.secondKey.Find(',');
    const int keyKind = comma < 0 ? 0 : std::atoi(m_record.secondKey.Left(comma).GetString());
    CCharString key = comma < 0 ? CCharString() : CCharString(m_record.secondKey.GetString() + comma + 1);
    key.TrimLeft();
    key.TrimRight();
    m_displayKeyOn->setChecked(keyKind != 0);
    m_keyVariant->setChecked(keyKind == 2);
    auto followKey = [this] {
        const bool on = m_displayKeyOn->isChecked();
        m_keyVariant->setEnabled(on);
        m_displayKeyLabel->setEnabled(on);
        m_displayKey->setEnabled(on);
    };
    connect(m_displayKeyOn, &QCheckBox::clicked, this, followKey);
    followKey();
    if (CTesvikView* owner = GetOwnerView())
        FillKeyNameCombo(owner->GetSource().owner, *m_displayKey, 0);
    // Set after the list is filled, because adding items to an empty combo box can select the
    // first of them and replace the text.
    m_displayKey->setEditText(FromAnsi(key));
    // Values that are already in use in the hidden part are brought into view at once.
    if (m_alignOverride->isChecked() || keyKind != 0)
        Expand();

    // From here on the line field's handler is live, so the line it indexes must be valid; m_first
    // was clamped to the record's lines.
    m_current = m_first;
    LoadLine();
    if (m_line->isEnabled())
        m_line->setFocus();
    else
        ok->setFocus();
    return INIT_FOCUS_SET;
}

// Works one way: the button is disabled and nothing hides the part again.
void CDisplayPanel::Expand() {
    m_expanded->show();
    m_expand->setEnabled(false);
}

// Fills the list once, when StoreLine first meets a changed key that it must compare with the
// others. The typed text is saved and put back, since filling the combo box may change it.
void CDisplayPanel::FillLineKeys() {
    if (m_lineKeysLoaded)
        return;
    m_lineKeysLoaded = true;
    const QString shown = m_lineKey->currentText();
    if (CTesvikView* owner = GetOwnerView())
        FillKeyNameCombo(owner->GetSource().owner, *m_lineKey, 0);
    m_lineKey->setEditText(shown);
}

void CDisplayPanel::ShowSpace(int line) {
    // Lines are counted from 1 on the panel and from 0 in the record.
    CDisplayLine& record = *m_record.lines[static_cast<size_t>(line - 1)];
    // The last line of the display has no space after it.
    const bool last = line == LineCount();
    for (QWidget* widget :
         {static_cast<QWidget*>(m_spaceLabel), static_cast<QWidget*>(m_space), static_cast<QWidget*>(m_unit)})
        widget->setEnabled(!last);
    if (last) {
        m_space->setText("0.0");
        return;
    }
    CCharString text;
    // The length is asked for in the unit the combo box shows, so a space stored in another unit
    // still appears in the user's choice.
    record.GetSpaceAfterText(text, UnitWordOf(m_unit->GetUnit()));
    m_space->SetValueText(text, true);
}

void CDisplayPanel::LoadLine() {
    CDisplayLine& line = *m_record.lines[static_cast<size_t>(m_current - 1)];
    const int mode = line.m_numbering;
    // The starred tag is a mode above NUMBER_TAG and has no button of its own: it is capped to
    // button 2, and the variant box tells it from the plain tag.
    m_numbering[std::min(mode, 2)]->setChecked(true);
    const bool tag = mode >= CDisplayLine::NUMBER_TAG;
    Panes().PutPaneList(0, tag ? dynamic_cast<CObjectList*>(line.GetTag()) : nullptr);
    ShowPanePlace(*this, 0, tag);
    m_tagVariant->setChecked(mode > CDisplayLine::NUMBER_TAG);
    m_tagVariant->setEnabled(tag);
    m_lineKeyLabel->setEnabled(mode != CDisplayLine::NUMBER_NONE);
    m_lineKey->setEnabled(mode != CDisplayLine::NUMBER_NONE);
    m_lineKey->setEditText(FromAnsi(line.m_key));
    ShowSpace(m_current);
}

void CDisplayPanel::ShowLine(int line) {
    // The test for the current line also ends the call that comes back when a refused change
    // resets the field below: the field's text changes, its handler calls here with m_current, and
    // nothing more happens. With a range of 3 to 5, an entry of 2 is ignored as well.
    if (line == m_current || line < m_first || line > m_last)
        return;
    // Must run before m_current moves, since it writes the fields to the line m_current names. If
    // it refuses, the number field returns to the line whose values are still on show.
    if (!StoreLine()) {
        m_line->SetValue(m_current, true, UNIT_TWIPS);
        return;
    }
    m_current = line;
    LoadLine();
}

// Changes only which fields can be used; the record gets the mode later, from StoreLine, which
// reads the buttons again.
void CDisplayPanel::ChooseNumbering(int mode) {
    const bool numbered = mode != CDisplayLine::NUMBER_NONE;
    const bool tag = mode == CDisplayLine::NUMBER_TAG;
    m_lineKeyLabel->setEnabled(numbered);
    m_lineKey->setEnabled(numbered);
    m_tagVariant->setEnabled(tag);
    ShowPanePlace(*this, 0, tag);
    if (CTesvikView* pane = Panes().GetPaneView(0); tag && pane)
        pane->setFocus();
}

// Writes the fields to the current line and returns false, with the user told and the line still
// shown, when one is not acceptable. A refusal of the key comes after the numbering and tag are
// stored; the next attempt simply stores them again.
bool CDisplayPanel::StoreLine() {
    CDisplayLine& line = *m_record.lines[static_cast<size_t>(m_current - 1)];
    const bool last = m_current == LineCount();
    int32_t twips = 0;
    // Checked before the first write, so a bad space leaves the line wholly unchanged.
    if (!last && !m_space->Validate()) {
        m_space->ReportInvalid(this, m_spaceLabel);
        return false;
    }
    if (m_numbering[1]->isEnabled()) {
        int mode = m_numbering[2]->isChecked() ? 2 : m_numbering[1]->isChecked() ? 1 : 0;
        if (mode == CDisplayLine::NUMBER_TAG) {
            // An untouched pane keeps the tag the line has. A changed one replaces it, and a pane
            // that was emptied removes it, after which the line is numbered automatically.
            if (Panes().IsPaneModified(0)) {
                std::unique_ptr<CObjectList> tag = Panes().IsPaneEmpty(0) ? nullptr : Panes().GetPaneText(0);
                if (!tag)
                    mode = CDisplayLine::NUMBER_AUTO;
                line.SetTag(std::move(tag));
            }
            // Also catches a line that had no tag and whose pane was not touched: choosing the tag
            // button alone stores automatic numbering.
            if (!line.GetTag())
                mode = CDisplayLine::NUMBER_AUTO;
            else if (m_tagVariant->isChecked())
                mode = CDisplayLine::NUMBER_TAG_STARRED;
        }
        line.m_numbering = static_cast<uint16_t>(mode);
    }
    // A line without a number keeps the key it had in the record; the disabled field is not read.
    if (line.m_numbering != CDisplayLine::NUMBER_NONE) {
        CCharString key = ToAnsi(m_lineKey->currentText());
        key.TrimLeft();
        key.TrimRight();
        // An unchanged key skips the checks, as the document's names may already hold it as this
        // line's own. An empty key is accepted and removes the old one.
        if (!key.IsEmpty() && !(key == line.m_key)) {
            FillLineKeys();
            if (!RejectDuplicateComboText(m_lineKey, key))
                return false;
            if (!IsValidKeyName(key)) {
                SoundBeep();
                ShowMessageFor(this, MSG_INFO, MSG_LINE_KEY_INVALID);
                m_lineKey->setFocus();
                return false;
            }
        }
        line.m_key = key;
    }
    CCharString space;
    // twips starts at 0 and is not read for the last line, so that line ends up with a null space,
    // just as a zero entry does.
    if (!last && m_space->GetValue(twips) && twips != 0)
        m_space->GetValueTextEx(space, -1);
    line.SetSpaceAfter(last || twips == 0 ? nullptr : space.GetString());
    return true;
}

// Answers the request and closes the panel. Each refusal returns before anything is sent and
// leaves the panel open with the user's entries.
void CDisplayPanel::Send() {
    if (IsClosing())
        return;
    // Without the override the kind is 1 for several lines and 0 for a single one; a checked
    // alignment replaces either.
    int kind = LineCount() > 1 ? 1 : 0;
    for (int choice = 0; m_alignOverride->isChecked() && choice < 3; ++choice)
        if (m_alignments[choice]->isChecked())
            kind = kAlignmentKinds[choice];
    if (m_displayKeyOn->isChecked()) {
        // The text is cut to 126 characters before it is trimmed, so leading blanks count towards
        // the limit.
        CCharString key = ToAnsi(m_displayKey->currentText().left(kMaxDisplayKey));
        key.TrimLeft();
        key.TrimRight();
        if (!IsValidKeyName(key)) {
            SoundBeep();
            ShowMessageFor(this, MSG_INFO, MSG_DISPLAY_KEY_INVALID);
            m_displayKey->setFocus();
            return;
        }
        // The same form OnInitDialog takes apart: "eq1" with the variant ticked becomes "2,eq1".
        m_record.secondKey = CCharString(m_keyVariant->isChecked() ? "2," : "1,") + key;
    } else {
        m_record.secondKey = CCharString();
    }
    if (g_Settings)
        g_Settings->SetInt(SECTION_DISPLAY_PANEL, KEY_DISPLAY_PANEL_SPACE_UNIT, m_unit->GetUnit(), SETTINGS_LEVEL_USER);
    if (!StoreLine())
        return;
    // Counted after StoreLine, so the numbering just chosen for the shown line is included.
    bool numbered = false;
    for (const auto& line : m_record.lines)
        numbered = numbered || line->m_numbering != CDisplayLine::NUMBER_NONE;
    // With the second alignment the kind is 5, and 5 + 6 = 11 when no line has a number.
    m_record.type = numbered ? kind : kind + kUnnumberedOffset;
    // Nothing follows the last line.
    m_record.lines.back()->SetSpaceAfter(nullptr);
    // The message carries only a pointer to this local copy, valid until Send returns. m_record
    // keeps its own lines, so GetRecord still works after the answer.
    CDisplaySnapshot answerRecord;
    CopyRecord(m_record, answerRecord);
    CTesvikView* owner = GetOwnerView();
    CCommandMessage answer(owner ? owner->GetDocumentEngine() : nullptr);
    // Starting from the request carries over the slots not set below, among them the line range in
    // 2 and 3.
    answer = m_request;
    answer.SetCode(CMD_DECORATE);
    answer.SetPair(0, CValuePair(kDisplaySelector, 1));
    answer.SetPointer(1, &answerRecord);
    answer.SetUnsigned(4, 1);
    SendPanelAnswer(*this, answer);
    OnOK();
}
