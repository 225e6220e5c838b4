/*
 * Edits the indents, spacings, alignment and colour of a copied tag look. The six lengths share
 * one index that runs through the range table, the controls, their object numbers and
 * FieldValue(), so a change of order must be made in all of them. Lengths are stored in twips and
 * the chosen unit affects only how they are shown and typed. A new unit goes into the copy at
 * once; the rest follows in accept() after each length has passed its check.
 */
#include "dialogs/properties/tag_paragraph_dlg.h"

#include "app/program_resources.h"
#include "dialogs/controls/color_combo.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/controls/unit_combo.h"
#include "foundation/string_ids.h"
#include "foundation/unit_value.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

namespace {

// The fields' labels and ranges in twentieths of a point, in the order of the fields.
struct FieldSpec {
    unsigned label;
    int32_t minimum, maximum;
};
// 5760 is 4 inches and 2880 is 2 inches, at 1440 to the inch. The two spaces cannot be negative.
constexpr FieldSpec FIELDS[CTagParagraphDlg::FIELD_COUNT] = {
    {STRING_TAG_LEFT_INDENT, -5760, 5760},  {STRING_TAG_FIRST_INDENT, -5760, 5760},
    {STRING_TAG_OTHER_INDENT, -5760, 5760}, {STRING_TAG_LINE_SPACING, -2880, 2880},
    {STRING_TAG_SPACE_BEFORE, 0, 2880},     {STRING_TAG_SPACE_AFTER, 0, 2880}};

} // namespace

// Gives the address of a length inside m_edit, so the same call serves for reading in the
// constructor and writing in accept(). The index must be from 0 to FIELD_COUNT - 1; it is not
// checked.
int32_t* CTagParagraphDlg::FieldValue(int index) {
    int32_t* values[FIELD_COUNT] = {&m_edit.leftIndent,  &m_edit.firstIndent, &m_edit.otherIndent,
                                    &m_edit.lineSpacing, &m_edit.spaceA,      &m_edit.spaceB};
    return values[index];
}

CTagParagraphDlg::CTagParagraphDlg(const TagLook& edit, QWidget* parent)
    : QDialog(parent), m_edit(edit), m_unit(new CUnitCombo(this)), m_alignment(new QComboBox(this)),
      m_colour(new CColorCombo(this, 6133, 24, 30)), m_follows(new QCheckBox(ResText(STRING_TAG_RIGHT_FOLLOWS), this)),
      m_automatic(new QRadioButton(ResText(STRING_TAG_AUTO_SPACING), this)),
      m_exact(new QRadioButton(ResText(STRING_TAG_LINE_SPACING), this)) {
    setWindowTitle(ResText(STRING_TAG_PARAGRAPH_TITLE));
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < FIELD_COUNT; ++i) {
        m_fields[i] = new CSpinEdit(this);
        m_fields[i]->setObjectName(QString::number(LEFT_ID + i));
        m_labels[i] = new QLabel(ResText(FIELDS[i].label), this);
        m_labels[i]->setBuddy(m_fields[i]);
        // The permitted characters follow from the range: a minimum below 0, as for the indents
        // and line spacing, also allows a minus sign, while the two spaces take decimals only.
        m_fields[i]->SetValues(FIELDS[i].minimum, FIELDS[i].maximum, *FieldValue(i), false,
                               FIELDS[i].minimum < 0 ? ENTRY_NEGATIVE | ENTRY_DECIMAL : ENTRY_DECIMAL, m_edit.unitA);
        // Line spacing is chosen with two radio buttons, the second of which stands in for the
        // label. The label is hidden but still exists, because accept() passes it to
        // ReportInvalid().
        if (i == 3) {
            grid->addWidget(m_automatic, 3, 0, 1, 2);
            grid->addWidget(m_exact, 4, 0);
            grid->addWidget(m_fields[i], 4, 1);
            m_labels[i]->hide();
        } else {
            const int row = i < 3 ? i : i + 2;
            grid->addWidget(m_labels[i], row, 0);
            grid->addWidget(m_fields[i], row, 1);
        }
    }
    auto* unitLabel = new QLabel(ResText(STRING_TAG_UNIT), this);
    unitLabel->setBuddy(m_unit);
    // Filled before the unit signal is connected at the end, so ShowUnit() does not run during
    // construction.
    m_unit->Fill(m_edit.unitA - UNIT_INCH);
    auto* alignmentLabel = new QLabel(ResText(STRING_TAG_ALIGNMENT), this);
    alignmentLabel->setBuddy(m_alignment);
    for (unsigned id = STRING_ALIGN_LEFT; id <= STRING_ALIGN_JUSTIFY; ++id)
        m_alignment->addItem(ResText(id));
    // The record counts alignments from 1 and the box from 0, so a stored 1 selects the first
    // entry; accept() adds the 1 again.
    m_alignment->setCurrentIndex(m_edit.alignment - 1);
    m_colour->SetWithTransparent(true);
    m_colour->Init(static_cast<ColorValue>(m_edit.paraColor));
    m_follows->setChecked(m_edit.rightFollowsLeft != 0);
    // A mode other than SPACING_EXACT is shown as automatic, and OK then stores it as
    // SPACING_AUTOMATIC.
    m_automatic->setChecked(m_edit.lineSpacingMode != TagLook::SPACING_EXACT);
    m_exact->setChecked(m_edit.lineSpacingMode == TagLook::SPACING_EXACT);
    // Sets the starting state by hand, as the toggled signal is connected further down and has not
    // been heard yet.
    m_fields[3]->setEnabled(m_exact->isChecked());
    grid->addWidget(m_follows, 7, 0, 1, 2);
    grid->addWidget(unitLabel, 0, 2);
    grid->addWidget(m_unit, 0, 3);
    grid->addWidget(alignmentLabel, 1, 2);
    grid->addWidget(m_alignment, 1, 3);
    grid->addWidget(m_colour, 2, 2, 1, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->addWidget(buttons, 8, 0, 1, 4);

    QObject::connect(m_exact, &QRadioButton::toggled, this, [this](bool exact) { m_fields[3]->setEnabled(exact); });
    QObject::connect(m_unit, &QComboBox::currentIndexChanged, this, [this] { ShowUnit(); });
}

void CTagParagraphDlg::ShowUnit() {
    m_edit.unitA = static_cast<int16_t>(m_unit->GetUnit());
    for (CSpinEdit* field : m_fields) {
        // The typed text is read before the mode changes, while the field is still in the unit in
        // which the number was typed.
        field->ReadText();
        if (m_edit.unitA == UNIT_POINT)
            field->SetModeAndStepText(m_edit.unitA, "1.0", -1);
        else
            field->SetModeAndStepText(m_edit.unitA, "0.01", 2);
    }
}

void CTagParagraphDlg::accept() {
    for (int i = 0; i < FIELD_COUNT; ++i) {
        int32_t value = 0;
        // Twips are asked for whatever unit is shown, so 1 inch is stored as 1440. The line
        // spacing is checked and stored even when automatic spacing is chosen and its field is
        // disabled. Values before a bad one are already in m_edit by then, but the dialog stays
        // open and the next OK writes them again.
        if (!m_fields[i]->Validate() || !m_fields[i]->GetValueInMode(value, UNIT_TWIPS)) {
            m_fields[i]->ReportInvalid(this, m_labels[i]);
            return;
        }
        *FieldValue(i) = value;
    }
    m_edit.alignment = m_alignment->currentIndex() + 1;
    m_edit.paraColor = static_cast<int32_t>(m_colour->GetColor());
    m_edit.rightFollowsLeft = m_follows->isChecked() ? 1 : 0;
    m_edit.lineSpacingMode = m_exact->isChecked() ? TagLook::SPACING_EXACT : TagLook::SPACING_AUTOMATIC;
    m_colour->SaveCustomColors();
    QDialog::accept();
}
