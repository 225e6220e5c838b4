/*
 * Edits a document's print options word through twelve check boxes. ShowPrintFlags turns a word
 * into ticks and ReadPrintFlags turns the ticks back into a word; the handlers combine the two and
 * then let EnableControls grey what does not apply. A word of 0 means the program's default, both
 * when the record is read in OnInitDialog and when OnOK writes it.
 */
#include "dialogs/properties/print_options_page.h"

#include "app/program_settings.h"
#include "dialogs/properties/page_controls.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "storage/preamble.h"
#include "view/tesvik_view.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>

namespace {

// The five display bits and the boxes that are ticked when the bit is clear, in bit order.
constexpr struct {
    uint32_t bit;
    int box;
} kHiddenBits[] = {{0x01, 6100}, {0x02, 6101}, {0x04, 6102}, {0x08, 6104}, {0x10, 6103}};
// The five bits above together: 0x01 + 0x02 + 0x04 + 0x08 + 0x10 = 0x1F.
constexpr uint32_t kDisplayBits = 0x1F;
// The print options the boxes 6105-6109 tick when set.
constexpr struct {
    uint32_t bit;
    int box;
} kPrintBits[] = {{0x80, 6105}, {0x100, 6106}, {0x200, 6107}, {0x400, 6108}, {0x800, 6109}};

// Without a settings store the word is 0, which ShowPrintFlags shows as the five display boxes
// ticked and the others it sets unticked.
uint32_t DefaultWord() {
    int word = 0;
    if (g_Settings)
        g_Settings->GetInt(SECTION_APPLICATION, KEY_APPLICATION_PRINT_OPTIONS, word, SETTINGS_LEVEL_USER_MACHINE);
    return static_cast<uint32_t>(word);
}

} // namespace

CPrintOptionsPage::CPrintOptionsPage(CTesvikDoc& document, CTesvikView* view)
    : CDocInfoPage(6453, STRING_DOC_INFO_PRINT_PAGE, document, view) {}

void CPrintOptionsPage::OnInitDialog() {
    auto* layout = new QGridLayout(this);
    for (int id = FIRST_BOX_ID; id <= LAST_BOX_ID; ++id) {
        m_boxes[id - FIRST_BOX_ID] = MakePageCheck(this, STRING_PRINT_OPTION_FIRST + (id - FIRST_BOX_ID), id);
        // Six boxes fill a column: box 6107 has index 7 and so stands in row 1 of column 1.
        layout->addWidget(m_boxes[id - FIRST_BOX_ID], (id - FIRST_BOX_ID) % 6, (id - FIRST_BOX_ID) / 6);
    }
    QPushButton* save = MakePageButton(this, STRING_PRINT_SAVE_DEFAULT, SAVE_DEFAULT_ID);
    layout->addWidget(save, 6, 1);
    layout->setRowStretch(7, 1);
    connect(Box(AS_DISPLAYED_ID), &QCheckBox::clicked, this, [this] { OnAsDisplayed(); });
    connect(Box(USE_DEFAULT_ID), &QCheckBox::clicked, this, [this] { OnUseDefault(); });
    connect(save, &QPushButton::clicked, this, [this] { SaveAsDefault(); });

    const void* value = nullptr;
    int word = 0;
    int type = 0;
    // A missing record, a missing slot and a stored 0 all count as using the default.
    if (!m_record || !m_record->GetSlot(SLOT_PRINT_OPTIONS, value, word, type) || word == 0) {
        Box(USE_DEFAULT_ID)->setChecked(true);
        word = static_cast<int>(DefaultWord());
    }
    ShowPrintFlags(static_cast<uint32_t>(word));
    EnableControls();
}

void CPrintOptionsPage::ShowPrintFlags(uint32_t word) {
    Box(AS_DISPLAYED_ID)->setChecked((word & PRINT_AS_DISPLAYED) != 0);
    uint32_t shown = 0;
    int zoom = 0;
    // The view's five display bits replace the word's for showing only. With 0x03 from the view,
    // boxes 6100 and 6101 are unticked. Without a view the word's own bits are shown.
    if ((word & PRINT_AS_DISPLAYED) && m_view && m_view->GetDisplayState(shown, zoom))
        word = (word & ~kDisplayBits) | (shown & kDisplayBits);
    for (const auto& hidden : kHiddenBits)
        Box(hidden.box)->setChecked((word & hidden.bit) == 0);
    for (const auto& option : kPrintBits)
        Box(option.box)->setChecked((word & option.bit) != 0);
}

void CPrintOptionsPage::EnableControls() {
    const bool useDefault = Box(USE_DEFAULT_ID)->isChecked();
    // The display boxes can be edited only when neither the default nor the view decides them.
    const bool own = !useDefault && !Box(AS_DISPLAYED_ID)->isChecked();
    for (int id = 6100; id <= 6104; ++id)
        Box(id)->setEnabled(own);
    for (int id = 6105; id <= 6110; ++id)
        Box(id)->setEnabled(!useDefault);
}

uint32_t CPrintOptionsPage::ReadPrintFlags(bool ignoreDefault) const {
    if (!ignoreDefault && Box(USE_DEFAULT_ID)->isChecked())
        return 0;
    uint32_t word = PRINT_AS_DISPLAYED;
    if (!Box(AS_DISPLAYED_ID)->isChecked()) {
        // One of the two marker bits is always set from here on, so an own choice is never 0 and
        // cannot be taken for the default. With only 6102 unticked among the display boxes and
        // only 6105 ticked among the options, the word is 0x40 + 0x04 + 0x80 = 0xC4.
        word = PRINT_OWN_FLAGS;
        for (const auto& hidden : kHiddenBits)
            if (!Box(hidden.box)->isChecked())
                word |= hidden.bit;
    }
    for (const auto& option : kPrintBits)
        if (Box(option.box)->isChecked())
            word |= option.bit;
    return word;
}

void CPrintOptionsPage::OnAsDisplayed() {
    // Ticking brings in the view's bits. Unticking leaves the boxes as they are, as a start for
    // own choices.
    if (Box(AS_DISPLAYED_ID)->isChecked())
        ShowPrintFlags(ReadPrintFlags(true));
    EnableControls();
}

void CPrintOptionsPage::OnUseDefault() {
    if (Box(USE_DEFAULT_ID)->isChecked())
        ShowPrintFlags(DefaultWord());
    EnableControls();
}

void CPrintOptionsPage::SaveAsDefault() {
    if (g_Settings)
        g_Settings->SetInt(SECTION_APPLICATION, KEY_APPLICATION_PRINT_OPTIONS,
                           static_cast<int>(static_cast<uint16_t>(ReadPrintFlags(true))), SETTINGS_LEVEL_USER);
}

void CPrintOptionsPage::OnOK() {
    if (m_record)
        m_record->SetSlot(SLOT_PRINT_OPTIONS, nullptr, static_cast<int>(ReadPrintFlags(false)), CPreamble::TYPE_LENGTH);
}
