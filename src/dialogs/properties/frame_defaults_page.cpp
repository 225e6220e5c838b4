/*
 * Edits the defaults for frames and two limits of the graphics cache. OnInitDialog loads a
 * CFrameDefaultsRecord and spreads its lengths and bit fields over the controls. Clicks on the
 * unit and the kind go into that record at once, while OnKillActive checks the fields and collects
 * everything else. OnOK then saves the record, so it depends on OnKillActive having run before it.
 * The cache limits are not taken from the record but have settings of their own.
 */
#include "dialogs/properties/frame_defaults_page.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "app/tesvik_app.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/controls/unit_combo.h"
#include "dialogs/properties/margin_page.h"
#include "dialogs/properties/page_controls.h"
#include "dialogs/properties/setting_values.h"
#include "foundation/frame_defaults_record.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "foundation/unit_value.h"
#include "graphics/pictures/graphics_manager.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

namespace {

// The radio buttons of a row in a group box of their own, titled.
template <size_t N>
QGroupBox* RadioRow(QWidget* page, unsigned title, unsigned firstText, int firstId, QRadioButton* (&radios)[N]) {
    // Button n takes the text firstText + n and the id firstId + n, so both must be consecutive. N
    // comes from the array passed in, which keeps the loop within it.
    auto* box = new QGroupBox(ResText(title), page);
    auto* row = new QHBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (size_t n = 0; n < N; ++n) {
        radios[n] = MakePageRadio(box, firstText + static_cast<unsigned>(n), firstId + static_cast<int>(n));
        group->addButton(radios[n]);
        row->addWidget(radios[n]);
    }
    return box;
}

} // namespace

CPFramePage::CPFramePage() : CZJPropertyPage(6382, STRING_FRAME_PAGE) {}

CPFramePage::~CPFramePage() = default;

// Ids run in step with the fields: 0 size limit, 1 count limit, 2 width, 3 height, 4 offset. An id
// outside that range gives null.
CSpinEdit* CPFramePage::GetField(int id) const {
    return id >= SIZE_LIMIT_ID && id <= OFFSET_ID ? m_fields[id - SIZE_LIMIT_ID] : nullptr;
}

void CPFramePage::OnInitDialog() {
    auto* layout = new QFormLayout(this);
    m_unit = new CUnitCombo(this);
    m_unit->setObjectName(QString::number(UNIT_ID));
    const unsigned labels[5] = {STRING_FRAME_SIZE_LIMIT, STRING_FRAME_COUNT_LIMIT, STRING_FRAME_WIDTH,
                                STRING_FRAME_HEIGHT, STRING_FRAME_OFFSET};
    for (int n = 0; n < 5; ++n) {
        m_fields[n] = MakePageSpin(this, SIZE_LIMIT_ID + n);
        m_labels[n] = MakePageLabel(this, labels[n], SIZE_LABEL_ID + n);
        m_labels[n]->setBuddy(m_fields[n]);
        layout->addRow(m_labels[n], SpinCell(m_fields[n]));
        // The unit stands below the two cache limits and above the three lengths, which are the
        // only fields it applies to.
        if (n == 1)
            layout->addRow(ResText(STRING_PAGE_UNITS), m_unit);
    }
    m_record = std::make_unique<CFrameDefaultsRecord>();
    m_record->Load(g_Settings.get());
    m_fields[0]->SetValues(0, SIZE_LIMIT_MAX,
                           ReadSettingInt(SECTION_APPLICATION, KEY_APPLICATION_GRAPHIC_CACHE_SIZE, 0), false, 0,
                           UNIT_TWIPS);
    m_fields[1]->SetValues(0, COUNT_LIMIT_MAX,
                           ReadSettingInt(SECTION_APPLICATION, KEY_APPLICATION_GRAPHIC_CACHE_IDLE_LIMIT, 0), false, 0,
                           UNIT_TWIPS);
    const int unitId = m_record->GetUnitId();
    const int first = UNIT_NAME_INCH;
    const int last = UNIT_NAME_POINT;
    // Turns the stored string id into a unit number counted from 1: UNIT_NAME_INCH gives 1 and the
    // next id gives 2. An id outside the range falls back to inches. The combo counts from 0,
    // hence unit - 1 below.
    const int unit = unitId >= first && unitId <= last ? unitId - first + 1 : int{UNIT_INCH};
    m_unit->Fill(unit - 1);
    const int32_t lengths[3] = {m_record->GetWidth(), m_record->GetHeight(), m_record->GetOffset()};
    for (int n = 0; n < 3; ++n) {
        // Of the three lengths only the offset, n == 2, may be negative, so it alone gets a
        // negative minimum and accepts a minus sign.
        const int minimum = n == 2 ? -int{LENGTH_MAX} : int{LENGTH_MIN};
        const auto accepted = static_cast<uint16_t>(ENTRY_DECIMAL | (n == 2 ? int{ENTRY_NEGATIVE} : 0));
        m_fields[2 + n]->SetValues(minimum, LENGTH_MAX, lengths[n], false, accepted, unit);
        CMarginPage::ShowInUnit(*m_fields[2 + n], unit);
    }

    layout->addRow(RadioRow(this, STRING_FRAME_SHOWN_AS, STRING_FRAME_DISPLAY_FIRST, FIRST_DISPLAY_ID, m_display));
    layout->addRow(RadioRow(this, STRING_FRAME_STANDS, STRING_FRAME_KIND_FIRST, FIRST_KIND_ID, m_kinds));
    for (int n = 0; n < 4; ++n) {
        m_boxes[n] = MakePageCheck(this, STRING_FRAME_OPTION_FIRST + static_cast<unsigned>(n), ASPECT_ID + n);
        layout->addRow(m_boxes[n]);
    }
    m_floatGroup = new QGroupBox(ResText(STRING_FRAME_FLOATS_TO), this);
    m_floatGroup->setObjectName(QString::number(FLOATS_ID));
    auto* floats = new QHBoxLayout(m_floatGroup);
    for (int n = 0; n < 4; ++n) {
        // The texts of these boxes follow directly on those of the four boxes above, hence the +
        // 4.
        m_floats[n] =
            MakePageCheck(m_floatGroup, STRING_FRAME_OPTION_FIRST + 4 + static_cast<unsigned>(n), FIRST_FLOAT_ID + n);
        floats->addWidget(m_floats[n]);
    }
    layout->addRow(m_floatGroup);

    const int options = m_record->GetOptions();
    // The stored value runs against the order of the buttons: 3 selects the first button and 0 the
    // last. OnKillActive turns it back with the same subtraction.
    m_display[3 - (options & DISPLAY_BITS)]->setChecked(true);
    m_boxes[0]->setChecked(options & ASPECT_BIT);
    m_boxes[1]->setChecked(options & DEFAULT_SIZE_BIT);
    const int placement = m_record->GetPlacement();
    m_boxes[2]->setChecked(placement & PRINT_BORDER_BIT);
    // This box is the reverse of its bit: it is ticked while NO_CONTENTS_BIT is clear.
    m_boxes[3]->setChecked(!(placement & NO_CONTENTS_BIT));
    for (int n = 0; n < 4; ++n)
        m_floats[n]->setChecked(placement & (FIRST_FLOAT_BIT << n));
    // Finds the lowest kind bit that is set. Low bits of 1 give kind 0 and of 2 give kind 1; with
    // neither set the loop ends at kind 2, so a record without any kind bit still selects a
    // button.
    int kind = 0;
    while (kind < 2 && !(placement & (1 << kind)))
        ++kind;
    m_kinds[kind]->setChecked(true);
    ShowKindItems(kind);
    for (int n = 0; n < 3; ++n)
        connect(m_kinds[n], &QRadioButton::clicked, this, [this, n] { OnKindClicked(n); });
    connect(m_unit, &QComboBox::activated, this, [this](int index) { OnUnitChanged(index); });
}

void CPFramePage::OnUnitChanged(int index) {
    // Only the lengths, fields 2 to 4, are shown anew. Index 1 stands for unit 2 and is recorded
    // as UNIT_NAME_INCH + 1, the reverse of the conversion in OnInitDialog.
    for (int n = 2; n < 5; ++n)
        CMarginPage::ShowInUnit(*m_fields[n], index + 1);
    m_record->SetUnitId(static_cast<int>(UNIT_NAME_INCH) + index);
}

// Kind 0 shows the offset, kind 2 the group of float boxes, and kind 1 neither.
void CPFramePage::ShowKindItems(int kind) {
    // In line a frame stands on the baseline at its offset; floating it goes where its positions let it.
    m_labels[4]->setVisible(kind == 0);
    m_labels[4]->setEnabled(kind == 0);
    m_fields[4]->Show(kind == 0);
    m_fields[4]->setEnabled(kind == 0);
    m_floatGroup->setVisible(kind == 2);
    m_floatGroup->setEnabled(kind == 2);
}

void CPFramePage::OnKindClicked(int kind) {
    // The old kind bits are cleared first so that one kind remains; the other placement bits are
    // kept.
    m_record->SetPlacement((m_record->GetPlacement() & ~KIND_BITS) | (1 << kind));
    ShowKindItems(kind);
    m_kinds[kind]->setChecked(true);
}

bool CPFramePage::OnKillActive() {
    CSpinEdit& size = *m_fields[0];
    if (!size.Validate()) {
        // An entry marked invalid gets the field's own report. Other failures get a message that
        // names the range, from 0 to SIZE_LIMIT_MAX.
        if (size.GetEntryFlags() & ENTRY_INVALID) {
            size.ReportInvalid(this, m_labels[0]);
        } else {
            const CCharString range = FormatResString(STRING_FRAME_SIZE_RANGE, 0, int{SIZE_LIMIT_MAX});
            ShowMessageFor(this, MSG_WARNING, MSG_TEXT, range.GetString());
            size.FocusAndSelect();
        }
        return false;
    }
    if (!m_fields[1]->Validate()) {
        m_fields[1]->ReportInvalid(this, m_labels[1]);
        return false;
    }
    // All fields are checked before the first value is put into the record, so a failure here
    // leaves its lengths and options as they were.
    for (int n = 2; n < 5; ++n) {
        if (!m_fields[n]->Validate()) {
            m_fields[n]->ReportInvalidEx(this, m_labels[n]);
            return false;
        }
    }
    int32_t value = 0;
    if (m_fields[2]->GetValue(value))
        m_record->SetWidth(value);
    if (m_fields[3]->GetValue(value))
        m_record->SetHeight(value);
    if (m_fields[4]->GetValue(value))
        m_record->SetOffset(value);
    // Clears just the option bits this page shows, so that others in the record survive the round
    // trip.
    int options = m_record->GetOptions() & ~(DISPLAY_BITS | ASPECT_BIT | DEFAULT_SIZE_BIT);
    for (int n = 0; n < 4; ++n) {
        // The first button gives 3 and the last gives 0, as OnInitDialog reads them.
        if (m_display[n]->isChecked())
            options |= 3 - n;
    }
    options |= (m_boxes[0]->isChecked() ? ASPECT_BIT : 0) | (m_boxes[1]->isChecked() ? DEFAULT_SIZE_BIT : 0);
    m_record->SetOptions(options);
    // 0xF times the first float bit covers that bit and the three above it, the same four that the
    // loop below sets again.
    int placement =
        m_record->GetPlacement() & ~(KIND_BITS | PRINT_BORDER_BIT | NO_CONTENTS_BIT | (0xF * FIRST_FLOAT_BIT));
    for (int n = 0; n < 3; ++n)
        placement |= m_kinds[n]->isChecked() ? 1 << n : 0;
    // A ticked contents box leaves NO_CONTENTS_BIT clear, and a cleared one sets it.
    placement |= (m_boxes[2]->isChecked() ? PRINT_BORDER_BIT : 0) | (m_boxes[3]->isChecked() ? 0 : NO_CONTENTS_BIT);
    for (int n = 0; n < 4; ++n)
        placement |= m_floats[n]->isChecked() ? FIRST_FLOAT_BIT << n : 0;
    m_record->SetPlacement(placement);
    return true;
}

void CPFramePage::OnOK() {
    m_record->Save(g_Settings.get());
    CGraphicsManager* pictures = g_App ? g_App->GetGraphicsManager() : nullptr;
    // The views redisplay only when the options differ from those the graphics manager holds. A
    // manager can only have come from g_App, so g_App needs no further check here.
    if (pictures && m_record->GetOptions() != pictures->GetOptionFlags()) {
        pictures->SetOptionFlags(m_record->GetOptions());
        g_App->BroadcastDisplayOptionsChanged(false);
    }
    int32_t value = 0;
    // A limit that cannot be read leaves its stored setting as it was.
    if (m_fields[0]->GetValue(value))
        WriteSettingInt(SECTION_APPLICATION, KEY_APPLICATION_GRAPHIC_CACHE_SIZE, value);
    if (m_fields[1]->GetValue(value))
        WriteSettingInt(SECTION_APPLICATION, KEY_APPLICATION_GRAPHIC_CACHE_IDLE_LIMIT, value);
}
