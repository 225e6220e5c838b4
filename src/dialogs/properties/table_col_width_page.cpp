/*
 * Lets the user make the selected columns automatic or give them a paragraph kind and a width in a
 * chosen unit. OnInitDialog fills the fields from the request and only then connects the handlers
 * that set m_changed. OnKillActive refuses a bad width, and OnOK sends an answer only if m_changed
 * is set. An answer with a width carries it twice, as a column specification text and as a number
 * in sixteenths of a point.
 */
#include "dialogs/properties/table_col_width_page.h"

#include "app/program_resources.h"
#include "app/program_settings.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/controls/unit_combo.h"
#include "dialogs/objects/choice_group.h"
#include "dialogs/objects/length_fields.h"
#include "dialogs/objects/object_controls.h"
#include "dialogs/properties/table_answer.h"
#include "editing/action_settings.h"
#include "foundation/command_message.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstdio>

namespace {

constexpr unsigned kWidthChange = 6;
constexpr char kKindLetters[] = {'p', 'm', 'b'};
// Twentieths of a point per sixteenths: widths travel as sixteenths, fields hold twentieths.
constexpr int64_t kTwips = 20;
constexpr int64_t kSixteenths = 16;

// Scales with rounding to the nearest whole number, halves away from zero. 7 twips to sixteenths:
// 7 * 16 = 112, plus 10 is 122, divided by 20 gives 6; -7 gives -6. The 64-bit product keeps a
// 32-bit width from overflowing.
int64_t Rounded(int64_t value, int64_t multiply, int64_t divide) {
    const int64_t product = value * multiply;
    return (product >= 0 ? product + divide / 2 : product - divide / 2) / divide;
}

int StoredUnit() {
    const int unit = IntSettingOr(g_Settings.get(), SECTION_TABLE_COLUMN_WIDTH, KEY_TABLE_COLUMN_WIDTH_UNIT, UNIT_INCH);
    // A stored number outside the known units falls back to inches.
    return unit >= UNIT_INCH && unit <= UNIT_POINT ? unit : UNIT_INCH;
}

} // namespace

CTableColWidthPg::CTableColWidthPg(const CCommandMessage& request, CTesvikView& view)
    : CZJPropertyPage(TEMPLATE_ID, STRING_TABLE_WIDTH_PAGE), m_request(request), m_view(view) {}

CTableColWidthPg::~CTableColWidthPg() = default;

void CTableColWidthPg::OnInitDialog() {
    m_automatic = new QCheckBox(ResText(STRING_AUTOMATIC_WIDTH), this);
    m_automatic->setObjectName(QString::number(AUTOMATIC_ID));
    m_kinds = std::make_unique<CChoiceGroup>(this, STRING_COLUMN_KINDS, KIND_FIRST_ID);
    m_kindLabel = MakeObjectLabel(this, STRING_COLUMN_KINDS_LABEL, KIND_LABEL_ID);
    m_widthLabel = MakeObjectLabel(this, STRING_WIDTH_LABEL, WIDTH_LABEL_ID);
    m_unitLabel = MakeObjectLabel(this, STRING_UNIT_LABEL, UNIT_LABEL_ID);
    m_width = MakeNumberField(this, WIDTH_ID, SPIN_ID);
    m_unit = new CUnitCombo(this);
    m_unit->setObjectName(QString::number(UNIT_ID));
    m_widthLabel->setBuddy(m_width);
    m_unitLabel->setBuddy(m_unit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_automatic);
    layout->addWidget(m_kindLabel);
    m_kinds->AddTo(*layout);
    auto* fields = new QGridLayout;
    fields->addWidget(m_widthLabel, 0, 0);
    fields->addWidget(m_width, 0, 1);
    fields->setColumnMinimumWidth(2, CSpinEdit::BUTTON_GAP + CSpinEdit::BUTTON_WIDTH);
    fields->addWidget(m_unitLabel, 1, 0);
    fields->addWidget(m_unit, 1, 1);
    layout->addLayout(fields);
    layout->addStretch(1);

    unsigned width = 0;
    // A request without a width slot means automatic columns, so the presence of the slot, not its
    // value, decides the check box.
    const bool given = m_request.GetUnsigned(TABLE_WIDTH_SLOT, width);
    const int unit = StoredUnit();
    char points[32];
    // The width arrives in sixteenths of a point: 40 becomes "2.50pt", which the field then shows
    // in the stored unit.
    std::snprintf(points, sizeof points, "%.2fpt", static_cast<double>(width) / kSixteenths);
    SetUpLengthField(*m_width, "0in", "8in", CCharString(points), unit);
    FillUnits(*m_unit, unit);
    const unsigned kind = m_request.GetUnsignedOr(TABLE_KIND_SLOT);
    // Kinds 1 to 3 become radio indexes 0 to 2, the same indexes that pick a letter from
    // kKindLetters in OnOK. Any other kind shows the first choice.
    m_kinds->SetIndex(kind >= 1 && kind <= 3 ? static_cast<int>(kind) - 1 : 0);
    m_automatic->setChecked(!given);
    EnableWidth(given);

    // Only the user's own changes count: the text this page shows, and shows again in another unit, does not.
    QObject::connect(m_automatic, &QCheckBox::clicked, this, [this](bool on) {
        EnableWidth(!on);
        m_changed = true;
    });
    m_kinds->OnChosen([this](int) { m_changed = true; });
    QObject::connect(m_width, &QLineEdit::textEdited, this, [this] { m_changed = true; });
    QObject::connect(m_unit, &QComboBox::activated, this, [this] { ShowLengthInUnit(*m_width, m_unit->GetUnit()); });
}

void CTableColWidthPg::EnableWidth(bool enabled) {
    for (int index = 0; index < m_kinds->GetCount(); ++index)
        m_kinds->Button(index)->setEnabled(enabled);
    for (QWidget* control : {static_cast<QWidget*>(m_kindLabel), static_cast<QWidget*>(m_widthLabel),
                             static_cast<QWidget*>(m_unitLabel), static_cast<QWidget*>(m_unit)})
        control->setEnabled(enabled);
    m_width->SetActive(enabled);
}

bool CTableColWidthPg::OnKillActive() {
    // An automatic column ignores the width field, so bad text in it must not hold the user on the
    // page.
    if (!HasWindow() || m_automatic->isChecked() || m_width->Validate())
        return true;
    m_width->ReportInvalid(this, m_widthLabel);
    return false;
}

void CTableColWidthPg::OnOK() {
    if (!HasWindow())
        return;
    // The unit is stored before the test of m_changed, so switching only the unit is remembered
    // although no answer goes out.
    if (g_Settings)
        g_Settings->SetInt(SECTION_TABLE_COLUMN_WIDTH, KEY_TABLE_COLUMN_WIDTH_UNIT, m_unit->GetUnit(),
                           SETTINGS_LEVEL_USER);
    if (!m_changed)
        return;
    CCommandMessage answer = MakeTableAnswer(m_request, kWidthChange);
    // The answer starts as a copy of the request and may bring the old width along. Left in, it
    // would contradict an automatic choice.
    answer.ClearSlot(TABLE_WIDTH_SLOT);
    CCharString text;
    int32_t twips = 0;
    if (!m_automatic->isChecked() && ReadLengthText(*m_width, text) && m_width->GetValueInMode(twips, UNIT_TWIPS)) {
        char spec[64];
        std::snprintf(spec, sizeof spec, "%c{%s}", kKindLetters[m_kinds->GetIndex()], text.GetString());
        answer.SetString(TABLE_VALUE_SLOT, CCharString(spec));
        // With the first kind and the text "2in", the specification is "p{2in}"; its 2880 twips
        // become 2880 * 16 / 20 = 2304 sixteenths.
        answer.SetUnsigned(TABLE_WIDTH_SLOT, static_cast<unsigned>(Rounded(twips, kSixteenths, kTwips)));
    }
    SendTableAnswer(m_view, answer);
}
