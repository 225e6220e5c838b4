/*
 * Collects the text, appearances and page format of an index entry and sends them to the view as a
 * command message. OnInitDialog builds the controls and then LoadEntry fills them, either blank or
 * from the copied request, whose slots have the same layout as the answer's. The edit and check
 * handlers keep a level usable only while the one above has text, and the two mode functions swap
 * the formats with the cross reference pane. Send checks the texts, gathers the pane contents and
 * posts the answer, after which the panel closes or waits for another entry.
 */
#include "dialogs/objects/index_entry_panel.h"

#include "app/app_message_boxes.h"
#include "app/program_messages.h"
#include "app/program_resources.h"
#include "dialogs/objects/pipe_caption.h"
#include "dialogs/objects/request_panel_parts.h"
#include "document/objects/object_list.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "view/tesvik_view.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstring>
#include <memory>

namespace {

// The TeX button's object selector.
constexpr int kTexButtonSelector = 12;
// The caption's limit.
constexpr int kCaptionLimit = 30;
// Request slots: each level's text and its appearance, the cross reference, the page-number format.
constexpr int kTextSlots[3] = {2, 4, 6};
// A list slot is filled only for a level with an appearance of its own; LoadEntry ticks the
// level's box when it finds a list there.
constexpr int kListSlots[3] = {3, 5, 7};
constexpr int kCrossReferenceSlot = 8;
constexpr int kFormatSlot = 9;
// This value in the format slot marks a cross reference; 0 to 2 are indexes into kFormatLabels.
constexpr int kFormatCrossReference = -1;
// Item ids of the controls after the first of each kind.
constexpr int kLevelIds[3] = {6035, 6036, 6037};
constexpr int kOwnIds[3] = {6100, 6101, 6102};
constexpr int kFormatIds[3] = {6075, 6076, 6077};
constexpr unsigned kLevelLabels[3] = {STRING_INDEX_PRIMARY, STRING_INDEX_SECONDARY, STRING_INDEX_TERTIARY};
constexpr unsigned kFormatLabels[3] = {STRING_INDEX_PLAIN, STRING_INDEX_BOLD, STRING_INDEX_ITALIC};

// Gives null for a slot without a list, which LoadEntry takes as no appearance.
CObjectList* SlotList(const CCommandMessage& request, int slot) {
    CObjectList* list = nullptr;
    request.GetPointer(slot, list);
    return list;
}

} // namespace

// The presence of a request fixes the mode for the panel's whole life. The message is copied
// because LoadEntry reads it only later, from OnInitDialog.
CIndexEntryPanel::CIndexEntryPanel(CTesvikView& owner, const CCommandMessage* request)
    : CDlgView(TEMPLATE_ID, owner, PANE_COUNT), m_editing(request != nullptr) {
    setObjectName(QString::number(TEMPLATE_ID));
    if (request)
        m_request = *request;
}

std::unique_ptr<CModelessDialog> CIndexEntryPanel::Make(CTesvikView& view, ModelessDialogInput& input) {
    auto panel = std::make_unique<CIndexEntryPanel>(view, input.request);
    // The panes start empty: the entry's appearances are loaded when the panel is made.
    for (int n = 0; n < PANE_COUNT; ++n)
        panel->DeclarePane(n, PANE_KIND, nullptr);
    return panel;
}

// Each level takes two grid rows, its text in row 2 * level and its pane below, so the three
// levels fill rows 0 to 5 and the modes start at row 6. The base initialization must succeed
// before LoadEntry, which puts lists into the panes.
CZJCustomDlg::InitResult CIndexEntryPanel::OnInitDialog() {
    SetPipeCaption(*this, STRING_INDEX_ENTRY_TITLE, m_editing ? 1 : 0, kCaptionLimit);
    auto* grid = new QGridLayout(this);
    for (int level = 0; level < 3; ++level) {
        m_levels[level] = Identified(new QLineEdit(this), kLevelIds[level]);
        auto* label = new QLabel(ResText(kLevelLabels[level]), this);
        label->setBuddy(m_levels[level]);
        m_own[level] = Identified(new QCheckBox(ResText(STRING_INDEX_APPEARANCE), this), kOwnIds[level]);
        grid->addWidget(label, level * 2, 0);
        grid->addWidget(m_levels[level], level * 2, 1);
        grid->addWidget(m_own[level], level * 2, 2);
        grid->addWidget(MakePanePlace(this, level, 280, 40), level * 2 + 1, 1, 1, 2);
        // textChanged also fires when the code sets or clears the text, so LoadEntry and the
        // clearing of lower levels run OnLevelChanged too. The clicked signals below come from the
        // user only, so setChecked in the mode functions does not call them again.
        connect(m_levels[level], &QLineEdit::textChanged, this, [this, level] { OnLevelChanged(level); });
        connect(m_own[level], &QCheckBox::clicked, this, [this, level] { OnOwnAppearance(level); });
    }
    m_pageNumber = Identified(new QRadioButton(ResText(STRING_INDEX_PAGE_NUMBER), this), CONTROL_PAGE_NUMBER);
    m_crossReference =
        Identified(new QRadioButton(ResText(STRING_INDEX_CROSS_REFERENCE), this), CONTROL_CROSS_REFERENCE);
    auto* modes = new QHBoxLayout;
    modes->addWidget(m_pageNumber);
    modes->addWidget(m_crossReference);
    grid->addLayout(modes, 6, 0, 1, 3);
    // The formats are a group of their own, apart from the two modes.
    auto* formats = new QWidget(this);
    auto* formatRow = new QHBoxLayout(formats);
    formatRow->setContentsMargins(0, 0, 0, 0);
    for (int format = 0; format < 3; ++format) {
        // Radio buttons exclude one another among those with the same parent, so these need
        // formats as parent; under the panel itself, choosing a format would uncheck the mode.
        m_formats[format] = Identified(new QRadioButton(ResText(kFormatLabels[format]), formats), kFormatIds[format]);
        formatRow->addWidget(m_formats[format]);
    }
    grid->addWidget(formats, 7, 0, 1, 3);
    m_seeLabel = Identified(new QLabel(ResText(STRING_INDEX_SEE), this), CONTROL_SEE_LABEL);
    grid->addWidget(m_seeLabel, 8, 0);
    grid->addWidget(MakePanePlace(this, PANE_CROSS_REFERENCE, 280, 40), 8, 1, 1, 2);
    QPushButton* cancel = nullptr;
    QHBoxLayout* buttons = MakeAnswerButtonRow(this, m_ok, cancel);
    m_insert = MakePanelButton(this, STRING_INDEX_INSERT, CONTROL_INSERT);
    buttons->insertWidget(buttons->indexOf(cancel), m_insert);
    grid->addLayout(buttons, 9, 0, 1, 3);
    connect(m_ok, &QPushButton::clicked, this, [this] { Send(true); });
    connect(m_insert, &QPushButton::clicked, this, [this] { Send(false); });
    // Cancel closes through OnOK as well. Nothing is sent, because sending is done in Send alone.
    connect(cancel, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_pageNumber, &QRadioButton::clicked, this, [this] { ShowPageNumberMode(); });
    connect(m_crossReference, &QRadioButton::clicked, this, [this] { ShowCrossReferenceMode(); });

    const InitResult result = CDlgView::OnInitDialog();
    if (result == INIT_FAILED)
        return result;
    LoadEntry();
    // LoadEntry has already put the focus on the primary text.
    return INIT_FOCUS_SET;
}

// Sets the starting state. A new entry opens with just the primary text enabled and both sending
// buttons off until something is typed; an edited entry is filled from the request's slots.
void CIndexEntryPanel::LoadEntry() {
    if (!m_editing) {
        for (int level = 0; level < 3; ++level) {
            m_own[level]->setEnabled(false);
            ShowPanePlace(*this, level, false);
        }
        m_levels[1]->setEnabled(false);
        m_levels[2]->setEnabled(false);
        m_formats[0]->setChecked(true);
        ShowPageNumberMode();
        m_ok->setEnabled(false);
        m_insert->setEnabled(false);
        m_levels[0]->setFocus();
        return;
    }
    // An edited entry is answered by OK only.
    m_insert->setEnabled(false);
    m_insert->hide();
    CCharString texts[3];
    for (int level = 0; level < 3; ++level)
        m_request.GetString(kTextSlots[level], texts[level]);
    // A level is shown only under the levels before it.
    const int shown = texts[1].IsEmpty() ? 1 : texts[2].IsEmpty() ? 2 : 3;
    // With the texts "a", "" and "c" shown is 1, so the third text and any list that came with it
    // are left out.
    for (int level = 0; level < 3; ++level) {
        if (level < shown)
            m_levels[level]->setText(FromAnsi(texts[level]));
        const CObjectList* list = level < shown ? SlotList(m_request, kListSlots[level]) : nullptr;
        m_own[level]->setEnabled(level < shown);
        m_own[level]->setChecked(list != nullptr);
        ShowPanePlace(*this, level, list != nullptr);
        if (list)
            Panes().PutPaneList(level, list);
    }
    // The edit one below the last filled level is open, so an entry with two levels can be given a
    // third.
    m_levels[2]->setEnabled(shown >= 2);
    int format = 0;
    m_request.GetInt(kFormatSlot, format);
    if (format == kFormatCrossReference) {
        ShowCrossReferenceMode();
        Panes().PutPaneList(PANE_CROSS_REFERENCE, SlotList(m_request, kCrossReferenceSlot));
    } else {
        // A format outside 0 to 2 falls back to the first one.
        m_formats[format >= 0 && format < 3 ? format : 0]->setChecked(true);
        ShowPageNumberMode();
    }
    // Setting an empty text on an empty edit emits no signal, so the states that depend on the
    // primary text are set by a direct call.
    OnLevelChanged(0);
    m_levels[0]->setFocus();
}

// Moves the focus to the primary text before the cross reference pane is hidden. A format chosen
// earlier is kept, since hidden buttons hold their check; the first is taken only when none is
// checked, as after loading a cross reference.
void CIndexEntryPanel::ShowPageNumberMode() {
    m_levels[0]->setFocus();
    m_pageNumber->setChecked(true);
    if (!m_formats[0]->isChecked() && !m_formats[1]->isChecked() && !m_formats[2]->isChecked())
        m_formats[0]->setChecked(true);
    m_seeLabel->hide();
    ShowPanePlace(*this, PANE_CROSS_REFERENCE, false);
    for (QRadioButton* format : m_formats) {
        format->setEnabled(true);
        format->show();
    }
}

// Hides the formats without unchecking them, so that going back to page numbers restores the
// choice.
void CIndexEntryPanel::ShowCrossReferenceMode() {
    m_crossReference->setChecked(true);
    for (QRadioButton* format : m_formats) {
        format->setEnabled(false);
        format->hide();
    }
    m_seeLabel->show();
    ShowPanePlace(*this, PANE_CROSS_REFERENCE, true);
    if (CTesvikView* pane = Panes().GetPaneView(PANE_CROSS_REFERENCE))
        pane->setFocus();
}

// Keeps the controls in step with a level's text. Emptying the primary text only disables its
// appearance box and hides the pane; the check stays, so the pane returns with the next character.
// The lower levels lose their check instead.
void CIndexEntryPanel::OnLevelChanged(int level) {
    const bool filled = !m_levels[level]->text().isEmpty();
    if (level == 0) {
        m_ok->setEnabled(filled);
        m_own[0]->setEnabled(filled);
        m_insert->setEnabled(filled && !m_editing);
        m_levels[1]->setEnabled(filled);
        if (m_own[0]->isChecked())
            ShowPanePlace(*this, 0, filled);
        return;
    }
    // Clearing a level clears the levels below it and their appearances.
    if (!filled) {
        m_own[level]->setChecked(false);
        ShowPanePlace(*this, level, false);
        if (level == 1) {
            // If the third text was not empty, this runs the handler for level 2 at once, which
            // also disables its box. An already empty edit emits nothing, so the check and the
            // pane are reset here in either case.
            m_levels[2]->clear();
            m_own[2]->setChecked(false);
            ShowPanePlace(*this, 2, false);
        }
    }
    m_own[level]->setEnabled(filled);
    if (level == 1)
        m_levels[2]->setEnabled(filled);
}

// Shows or hides the level's pane and moves the focus into it, or back to the text when the box is
// cleared or there is no pane view.
void CIndexEntryPanel::OnOwnAppearance(int level) {
    const bool own = m_own[level]->isChecked();
    ShowPanePlace(*this, level, own);
    if (CTesvikView* pane = Panes().GetPaneView(level); own && pane)
        pane->setFocus();
    else
        m_levels[level]->setFocus();
}

// The primary text must not be empty, while empty lower levels are skipped. No text may contain a
// character of the reserved string; the scan works on the ANSI text, the form Send puts into the
// answer. The first bad level gets the focus and ends the check.
bool CIndexEntryPanel::LevelsAreValid() {
    const CCharString reserved = ResString(STRING_INDEX_RESERVED);
    for (int level = 0; level < 3; ++level) {
        const CCharString text = ToAnsi(m_levels[level]->text());
        if (level > 0 && text.IsEmpty())
            continue;
        bool valid = !text.IsEmpty();
        for (int i = 0; valid && i < text.GetLength(); ++i)
            valid = std::strchr(reserved.GetString(), text[i]) == nullptr;
        if (!valid) {
            SoundBeep();
            ShowMessageFor(this, MSG_INFO, MSG_INVALID_KEY);
            m_levels[level]->setFocus();
            return false;
        }
    }
    return true;
}

void CIndexEntryPanel::Send(bool close) {
    // Once the panel is closing, a further click sends nothing.
    if (IsClosing() || !LevelsAreValid())
        return;
    CCharString texts[3];
    for (int level = 0; level < 3; ++level)
        texts[level] = ToAnsi(m_levels[level]->text());
    // An appearance goes with its level only while the levels above it have text.
    std::unique_ptr<CObjectList> lists[3];
    for (int level = 0; level < 3; ++level) {
        // With the texts "a", "" and "" only the first level can carry an appearance; the third
        // needs both the second text and its own.
        const bool above = level == 0 || (!texts[level - 1].IsEmpty() && !texts[level].IsEmpty());
        if (above && m_own[level]->isChecked())
            lists[level] = Panes().GetPaneText(level);
    }
    const bool crossReference = m_crossReference->isChecked();
    std::unique_ptr<CObjectList> see = crossReference ? Panes().GetPaneText(PANE_CROSS_REFERENCE) : nullptr;
    // The answer gets bare pointers, while lists and see keep ownership until Send returns, so
    // both must outlive SendPanelAnswer.
    CCommandMessage answer = MakePanelAnswer(*this, m_editing, kTexButtonSelector);
    answer.SetUnsigned(1, BUTTON_KIND);
    // All three texts are set, empty ones included, but a list slot is set only when there is a
    // list.
    for (int level = 0; level < 3; ++level) {
        answer.SetString(kTextSlots[level], texts[level]);
        if (lists[level])
            answer.SetPointer(kListSlots[level], lists[level].get());
    }
    if (see)
        answer.SetPointer(kCrossReferenceSlot, see.get());
    int format = kFormatCrossReference;
    // ShowPageNumberMode makes sure a format is checked, so outside a cross reference the loop
    // finds a value from 0 to 2.
    for (int n = 0; !crossReference && n < 3; ++n)
        if (m_formats[n]->isChecked())
            format = n;
    answer.SetInt(kFormatSlot, crossReference ? kFormatCrossReference : format);
    SendPanelAnswer(*this, answer);
    if (close) {
        OnOK();
        return;
    }
    // The next entry waits for an edit of the primary text.
    m_levels[0]->setFocus();
    // The texts, appearances and mode stay for reuse. OnLevelChanged enables both buttons again
    // once the primary text changes and is not empty, so the same entry is not sent twice by a
    // repeated click.
    m_insert->setEnabled(false);
    m_ok->setEnabled(false);
}
