#include "dialogs/properties/frame_defaults_page.h"

#include "dialogs/controls/spin_edit.h"
#include "dialogs/controls/unit_combo.h"
#include "dialogs/properties/margin_page.h"
#include "dialogs/properties/page_controls.h"
#include "dialogs/properties/setting_values.h"
#include "foundation/frame_defaults_record.h"
#include "foundation/message_service.h"
#include "foundation/resource_strings.h"
#include "foundation/setting_ids.h"
#include "foundation/string_ids.h"
#include "foundation/unit_value.h"
#include "platform/code_pages/ansi_text.h"

#include <QFormLayout>
#include <QLabel>

CPFramePage::CPFramePage() : CZJPropertyPage(6382, STRING_FRAME_PAGE) {}

CPFramePage::~CPFramePage() = default;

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
        layout->addRow(m_labels[n], m_fields[n]);
        if (n == 1)
            layout->addRow(ResText(STRING_PAGE_UNITS), m_unit);
    }
    m_record = std::make_unique<CFrameDefaultsRecord>();
    m_record->Load();
    m_fields[0]->SetValues(0, SIZE_LIMIT_MAX, ReadSettingInt(SECTION_APPLICATION, KEY_APPLICATION_GRAPHIC_CACHE_SIZE, 0),
                           false, 0, UNIT_TWIPS);
    m_fields[1]->SetValues(0, COUNT_LIMIT_MAX,
                           ReadSettingInt(SECTION_APPLICATION, KEY_APPLICATION_GRAPHIC_CACHE_IDLE_LIMIT, 0), false, 0,
                           UNIT_TWIPS);
    const int unitId = m_record->GetUnitId();
    const int first = UNIT_NAME_INCH;
    const int last = UNIT_NAME_POINT;
    const int unit = unitId >= first && unitId <= last ? unitId - first + 1 : int{UNIT_INCH};
    m_unit->Fill(unit - 1);
    const int32_t lengths[3] = {m_record->GetWidth(), m_record->GetHeight(), m_record->GetOffset()};
    for (int n = 0; n < 3; ++n) {
        const int minimum = n == 2 ? -int{LENGTH_MAX} : int{LENGTH_MIN};
        const auto accepted = static_cast<uint16_t>(ENTRY_DECIMAL | (n == 2 ? int{ENTRY_NEGATIVE} : 0));
        m_fields[2 + n]->SetValues(minimum, LENGTH_MAX, lengths[n], false, accepted, unit);
        CMarginPage::ShowInUnit(*m_fields[2 + n], unit);
    }
    connect(m_unit, &QComboBox::activated, this, [this](int index) { OnUnitChanged(index); });
}

void CPFramePage::OnUnitChanged(int index) {
    for (int n = 2; n < 5; ++n)
        CMarginPage::ShowInUnit(*m_fields[n], index + 1);
    m_record->SetUnitId(static_cast<int>(UNIT_NAME_INCH) + index);
}

bool CPFramePage::OnKillActive() {
    CSpinEdit& size = *m_fields[0];
    if (!size.Validate()) {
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
    return true;
}

void CPFramePage::OnOK() {
    m_record->Save();
    int32_t value = 0;
    if (m_fields[0]->GetValue(value))
        WriteSettingInt(SECTION_APPLICATION, KEY_APPLICATION_GRAPHIC_CACHE_SIZE, value);
    if (m_fields[1]->GetValue(value))
        WriteSettingInt(SECTION_APPLICATION, KEY_APPLICATION_GRAPHIC_CACHE_IDLE_LIMIT, value);
}
