/*
 * Edits a frame's key, name and captions directly in the frame record. A single document pane
 * serves all the captions: m_shownAbove and m_shownShort say which one it holds, LoadCaption fills
 * the pane from that caption and StoreCaption puts the text back. OnChoice changes between
 * captions, and OnKillActive stores the last one and then checks the key and the name. Changes to
 * the record are noted in its change mask.
 */
#include "dialogs/properties/frame_caption_page.h"

#include "app/program_messages.h"
#include "dialogs/controls/dialog_items.h"
#include "dialogs/controls/key_name_combo.h"
#include "dialogs/controls/name_checks.h"
#include "dialogs/controls/settings_controls.h"
#include "dialogs/framework/pane_set.h"
#include "document/objects/object_list.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "graphics/frames/frame_caption.h"
#include "graphics/frames/frame_placement.h"
#include "platform/code_pages/ansi_text.h"
#include "view/tesvik_view.h"
#include "view/view_source.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// A side of the frame may have no caption object at all, which counts as empty too.
bool IsEmptyCaption(const CFrameCaption* caption) {
    return !caption || caption->IsEmpty(true);
}

} // namespace

CFrameCaptionPage::CFrameCaptionPage(CTesvikView& owner, CFramePlacement& frame)
    : CPPageView(TEMPLATE, STRING_FRAME_CAPTION_PAGE, owner, 1), m_frame(frame), m_owner(&owner) {}

void CFrameCaptionPage::OnInitDialog() {
    auto* grid = new QGridLayout(this);
    m_key = new QComboBox(this);
    m_key->setObjectName(QString::number(KEY_ID));
    m_key->setEditable(true);
    // A key confirmed with Enter is not added to the list, which OnKillActive later passes to the
    // duplicate check.
    m_key->setInsertPolicy(QComboBox::NoInsert);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QString::number(NAME_ID));
    QLabel* keyLabel = MakeSettingsLabel(this, STRING_FRAME_KEY_LABEL, 0);
    keyLabel->setBuddy(m_key);
    QLabel* nameLabel = MakeSettingsLabel(this, STRING_FRAME_NAME_LABEL, 0);
    nameLabel->setBuddy(m_name);
    grid->addWidget(keyLabel, 0, 0);
    grid->addWidget(m_key, 0, 1, 1, 2);
    grid->addWidget(nameLabel, 1, 0);
    grid->addWidget(m_name, 1, 1, 1, 2);
    m_above = MakeSettingsRadio(this, STRING_FRAME_CAPTION_ABOVE, ABOVE_ID);
    m_below = MakeSettingsRadio(this, STRING_FRAME_CAPTION_BELOW, BELOW_ID);
    auto* sides = new QButtonGroup(this);
    sides->addButton(m_above);
    sides->addButton(m_below);
    m_short = MakeSettingsCheck(this, STRING_FRAME_SHORT_CAPTION, SHORT_ID);
    grid->addWidget(m_above, 2, 0);
    grid->addWidget(m_below, 2, 1);
    grid->addWidget(m_short, 2, 2);
    QLabel* captionLabel = MakeSettingsLabel(this, STRING_FRAME_CAPTION_TEXT, 0);
    grid->addWidget(captionLabel, 3, 0, 1, 3);
    auto* pane = new QWidget(this);
    CPaneSet::SetControlId(*pane, CPaneSet::PANE_CONTROL_FIRST);
    pane->setMinimumSize(360, 80);
    grid->addWidget(pane, 4, 0, 1, 3);
    grid->setRowStretch(4, 1);
    DeclarePane(0, PANE_FLAGS, nullptr);
    // The placeholder widget and the declaration of pane 0 come before the base class's step; the
    // pane's view is asked for only after it.
    CPPageView::OnInitDialog();
    // The label's mnemonic takes the keyboard to the caption's pane (without a buddy it would show its "&").
    QWidget* paneView = Panes().GetPaneView(0);
    captionLabel->setBuddy(paneView ? paneView : pane);

    // The owner is a guarded pointer that becomes null when the view is destroyed. The list is
    // then left unfilled, but the frame's own key is still shown.
    if (m_owner)
        FillKeyNameCombo(m_owner->GetSource().owner, *m_key, 0);
    m_key->setEditText(FromAnsi(m_frame.m_key));
    m_name->setText(FromAnsi(m_frame.m_name));
    // The page opens on the caption above only when that one has text and the one below has none.
    // With both filled or both empty it opens on the one below.
    m_shownAbove = IsEmptyCaption(m_frame.GetCaption(false)) && !IsEmptyCaption(m_frame.GetCaption(true));
    m_shownShort = false;
    (m_shownAbove ? m_above : m_below)->setChecked(true);
    m_short->setChecked(false);
    LoadCaption();
    // Qt emits clicked for the user's clicks and not for setChecked, so the initial choice above
    // does not run OnChoice.
    connect(m_above, &QRadioButton::clicked, this, [this] { OnChoice(); });
    connect(m_below, &QRadioButton::clicked, this, [this] { OnChoice(); });
    connect(m_short, &QCheckBox::clicked, this, [this] { OnChoice(); });
    ApplyEnabling();
    m_initialised = true;
}

void CFrameCaptionPage::ApplyEnabling() {
    const bool floating = m_frame.IsFloating();
    m_above->setEnabled(floating);
    m_short->setVisible(floating);
}

// A side without a caption object passes a null list to the pane.
void CFrameCaptionPage::LoadCaption() {
    const CFrameCaption* caption = m_frame.GetCaption(m_shownAbove);
    Panes().PutPaneList(0, caption ? caption->GetList(m_shownShort) : nullptr);
}

// The text goes to the caption named by m_shownAbove and m_shownShort, not to the one the buttons
// show, since on a click the buttons have already moved on.
void CFrameCaptionPage::StoreCaption() {
    if (!Panes().IsPaneModified(0))
        return;
    // An emptied pane is stored as a null list.
    std::unique_ptr<CObjectList> list = Panes().IsPaneEmpty(0) ? nullptr : Panes().GetPaneText(0);
    CFrameCaption* caption = m_frame.GetCaption(m_shownAbove);
    // The caption object is made only when there is a change to store. The frame takes ownership
    // of it, so the pointer is fetched again.
    if (!caption) {
        m_frame.SetCaption(std::make_unique<CFrameCaption>(), m_shownAbove);
        caption = m_frame.GetCaption(m_shownAbove);
    }
    caption->SetList(m_shownShort, std::move(list));
    m_frame.m_changeMask |= CFramePlacement::CHANGE_CAPTIONS;
}

// The order matters. Going from below to above, StoreCaption still sees m_shownAbove as false and
// saves the text below; with the members updated first, that text would land in the caption above.
void CFrameCaptionPage::OnChoice() {
    StoreCaption();
    m_shownAbove = m_above->isChecked();
    m_shownShort = m_short->isChecked();
    LoadCaption();
}

void CFrameCaptionPage::OnSetActive() {
    // The controls are null until OnInitDialog has run. Later calls ask again whether the frame
    // floats.
    if (m_initialised)
        ApplyEnabling();
}

bool CFrameCaptionPage::OnKillActive() {
    // A page that was never opened has no controls to read and nothing to store.
    if (!HasWindow())
        return true;
    StoreCaption();
    const CCharString key = ToAnsi(m_key->currentText());
    // An empty key is allowed. An invalid one is replaced in the field by the frame's present key.
    if (!key.IsEmpty() && !IsValidKeyName(key)) {
        m_key->setEditText(FromAnsi(m_frame.m_key));
        ShowMessageFor(this, MSG_INFO, MSG_INVALID_KEY);
        m_key->setFocus();
        return false;
    }
    // Only a changed key goes through the duplicate check, because the frame's own key may be
    // among the list's entries.
    if (key != m_frame.m_key) {
        if (!key.IsEmpty() && !RejectDuplicateComboText(m_key, key)) {
            m_key->setEditText(FromAnsi(m_frame.m_key));
            return false;
        }
        m_frame.SetKey(key);
        m_frame.m_changeMask |= CFramePlacement::CHANGE_PLACEMENT;
    }
    // An invalid name stays in the field to be corrected. The captions and the key have already
    // been stored by then.
    const CCharString name = ToAnsi(m_name->text());
    if (!name.IsEmpty() && !IsValidKeyName(name)) {
        ShowMessageFor(this, MSG_INFO, MSG_INVALID_KEY);
        m_name->setFocus();
        return false;
    }
    if (m_frame.SetName(name))
        m_frame.m_changeMask |= CFramePlacement::CHANGE_PLACEMENT;
    return true;
}
