/*
 * Shows and stores five check boxes that live in the preamble's flags and three of its numeric
 * slots. The first two boxes depend on each other: LaTeX may be switched off only while the
 * working file is kept, so at least one of them stays ticked. OnInitDialog sets up that state,
 * OnKeepWorkingFile maintains it on clicks, and OnOK writes everything into the sheet's record.
 */
#include "dialogs/properties/doc_option_page.h"

#include "app/tesvik_doc.h"
#include "dialogs/properties/page_controls.h"
#include "foundation/string_ids.h"
#include "storage/preamble.h"
#include "view/tesvik_view.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A value-only slot's number; `absent` when the slot is empty.
int SlotNumber(const CPreamble* record, int slot, int absent) {
    // GetSlot also returns the slot's data and type, which are dropped here; a null record gives
    // `absent` too.
    const void* value = nullptr;
    int number = 0;
    int type = 0;
    return record && record->GetSlot(slot, value, number, type) ? number : absent;
}

} // namespace

COptionPage::COptionPage(CTesvikDoc& document, CTesvikView* view)
    : CDocInfoPage(6456, STRING_DOC_INFO_OPTION_PAGE, document, view) {}

void COptionPage::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < 5; ++i) {
        m_boxes[i] = MakePageCheck(this, STRING_DOC_OPTION_FIRST + static_cast<unsigned>(i), KEEP_WORKING_FILE_ID + i);
        layout->addWidget(m_boxes[i]);
    }
    QLabel* graphicsNote = MakePageLabel(this, STRING_DOC_OPTION_GRAPHICS_NOTE, GRAPHICS_ITEM_ID);
    graphicsNote->setWordWrap(true);
    layout->addWidget(graphicsNote);
    layout->addStretch(1);
    // The clicked signal comes only from the user, so the setChecked calls below do not run the
    // handler.
    connect(m_boxes[0], &QCheckBox::clicked, this, [this] { OnKeepWorkingFile(); });

    m_flags = m_record ? m_record->GetFlags() : 0;
    QCheckBox* keep = m_boxes[0];
    QCheckBox* latex = m_boxes[1];
    keep->setChecked((m_flags & CPreamble::FLAG_KEEP_WORKING_COPY) != 0);
    // FLAG_NO_LATEX counts only together with the working file: if it is set but the keep box is
    // clear, the LaTeX box is ticked all the same.
    latex->setChecked(!(m_flags & CPreamble::FLAG_NO_LATEX) || !keep->isChecked());
    // A nonzero class change count overrides the stored flags: LaTeX only, with both boxes locked.
    if (m_document->GetClassChangedCount() != 0) {
        keep->setChecked(false);
        latex->setChecked(true);
        keep->setEnabled(false);
        latex->setEnabled(false);
    }
    if (m_document->IsReadOnly()) {
        m_boxes[4]->setEnabled(false);
        graphicsNote->setEnabled(false);
    }
    // These flags lock both boxes but leave their ticks as set above. Otherwise LaTeX is locked
    // only while the working file is not kept, as in OnKeepWorkingFile.
    if (m_flags & CPreamble::FLAGS_WITHDRAW_KEEP) {
        keep->setEnabled(false);
        latex->setEnabled(false);
    } else if (!keep->isChecked()) {
        latex->setEnabled(false);
    }
    // -1 marks display flags that are not kept, while the zoom uses 0 for that; an empty slot
    // reads as the same mark.
    m_boxes[2]->setChecked(SlotNumber(m_record, SLOT_DISPLAY_FLAGS, -1) != -1);
    m_boxes[3]->setChecked(SlotNumber(m_record, SLOT_ZOOM, 0) != 0);
    m_boxes[4]->setChecked((SlotNumber(m_record, SLOT_GRAPHICS_OPTIONS, 0) & GRAPHICS_BIT) != 0);
}

void COptionPage::OnKeepWorkingFile() {
    // Ticks LaTeX before the box is locked, so it cannot be stuck in the off state.
    if (!m_boxes[0]->isChecked() && !m_boxes[1]->isChecked())
        m_boxes[1]->setChecked(true);
    m_boxes[1]->setEnabled(m_boxes[0]->isChecked());
}

void COptionPage::OnOK() {
    if (!m_record)
        return;
    // Starts from the record's present flags, so bits this page does not own survive.
    int flags = m_record->GetFlags();
    if (m_boxes[0]->isChecked())
        flags |= CPreamble::FLAG_KEEP_WORKING_COPY;
    else
        flags &= ~CPreamble::FLAG_KEEP_WORKING_COPY;
    if (m_boxes[1]->isChecked())
        flags &= ~CPreamble::FLAG_NO_LATEX;
    else
        flags |= CPreamble::FLAG_NO_LATEX;
    m_record->SetFlags(flags);
    uint32_t display = 0;
    int zoom = 0;
    // Without a view or its display state there is nothing to record, and both slots keep their
    // former values.
    if (m_view && m_view->GetDisplayState(display, zoom)) {
        m_record->SetSlot(SLOT_DISPLAY_FLAGS, nullptr, m_boxes[2]->isChecked() ? static_cast<int>(display) : -1,
                          CPreamble::TYPE_LENGTH);
        m_record->SetSlot(SLOT_ZOOM, nullptr, m_boxes[3]->isChecked() ? zoom : 0, CPreamble::TYPE_LENGTH);
    }
    // Only GRAPHICS_BIT changes: a stored 0x41 becomes 0x61 when the box is ticked and stays 0x41
    // when it is not.
    const int graphics = SlotNumber(m_record, SLOT_GRAPHICS_OPTIONS, 0);
    m_record->SetSlot(SLOT_GRAPHICS_OPTIONS, nullptr,
                      m_boxes[4]->isChecked() ? graphics | GRAPHICS_BIT : graphics & ~GRAPHICS_BIT,
                      CPreamble::TYPE_LENGTH);
}
