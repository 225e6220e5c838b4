/*
 * Edits a tag's label values on a private copy, m_edit. Colours and the length unit go into that
 * copy as soon as they change, and a confirmed font dialog replaces the whole copy. The two
 * lengths, the run-in flag and the alignment stay in their controls until accept() reads them, so
 * GetResult() is complete only after OK.
 */
#include "dialogs/properties/tag_second_font_dlg.h"

#include "app/program_resources.h"
#include "dialogs/controls/color_combo.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/controls/unit_combo.h"
#include "dialogs/properties/margin_page.h"
#include "dialogs/properties/tag_font_dlg.h"
#include "foundation/string_ids.h"
#include "foundation/unit_value.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

// Index 0 is the minimum width and any other index the indent, matching the order of m_fields. The
// pointer serves both to fill a field and to store its value.
int32_t* CTagSecondFontDlg::FieldValue(int index) {
    return index == 0 ? &m_edit.length2A : &m_edit.length2B;
}

CTagSecondFontDlg::CTagSecondFontDlg(const TagLook& defaults, const TagLook& edit, QWidget* parent)
    : QDialog(parent), m_defaults(defaults), m_edit(edit), m_unit(new CUnitCombo(this)),
      m_runIn(new QCheckBox(ResText(STRING_TAG_LABEL_RUN_IN), this)) {
    setWindowTitle(ResText(STRING_TAG_LABEL_TITLE));
    auto* grid = new QGridLayout(this);
    int32_t* colours[3] = {&m_edit.color2A, &m_edit.color2B, &m_edit.color2C};
    // One string holds the labels, separated by commas; value(i) below gives an empty label when
    // there are too few parts.
    const QStringList colourLabels = ResText(STRING_TAG_LABEL_COLOURS).split(',');
    for (int i = 0; i < 3; ++i) {
        m_colours[i] = new CColorCombo(this, FIRST_CUSTOM_ID + i, 24, 30);
        m_colours[i]->setObjectName(QString::number(FIRST_COLOUR_ID + i));
        // The fill may be none.
        m_colours[i]->SetWithTransparent(i == 2);
        m_colours[i]->Init(static_cast<ColorValue>(*colours[i]));
        // The captured pointer leads into the member m_edit, so it stays valid when
        // ChooseLabelFont() assigns a whole new record, and later picks land in the new values.
        m_colours[i]->SetNotify(
            [this, i, colour = colours[i]] { *colour = static_cast<int32_t>(m_colours[i]->GetColor()); });
        auto* label = new QLabel(colourLabels.value(i), this);
        label->setBuddy(m_colours[i]);
        grid->addWidget(label, i, 0);
        grid->addWidget(m_colours[i], i, 1);
        grid->addWidget(m_colours[i]->GetButton(), i, 2);
    }
    const unsigned fieldLabels[2] = {STRING_TAG_LABEL_WIDTH, STRING_TAG_LABEL_INDENT};
    const int32_t maxima[2] = {WIDTH_MAX, INDENT_MAX};
    for (int i = 0; i < 2; ++i) {
        m_fields[i] = new CSpinEdit(this);
        m_fields[i]->setObjectName(QString::number(WIDTH_ID + i));
        // Limits and value are in twentieths of a point whatever unit is shown: 1440 is one inch,
        // so the largest width, 8640, is six.
        m_fields[i]->SetValues(0, maxima[i], *FieldValue(i), false, ENTRY_DECIMAL, m_edit.unitB);
        CMarginPage::ShowInUnit(*m_fields[i], m_edit.unitB);
        m_labels[i] = new QLabel(ResText(fieldLabels[i]), this);
        m_labels[i]->setBuddy(m_fields[i]);
        grid->addWidget(m_labels[i], 3 + i, 0);
        grid->addWidget(m_fields[i], 3 + i, 1);
    }
    auto* unitLabel = new QLabel(ResText(STRING_TAG_UNIT), this);
    unitLabel->setBuddy(m_unit);
    m_unit->setObjectName(QString::number(UNIT_ID));
    // The unit is passed as an offset from UNIT_INCH, so inches give 0. The change handler is
    // connected further down and does not run for this first choice.
    m_unit->Fill(m_edit.unitB - TagLook::UNIT_INCH);
    grid->addWidget(unitLabel, 5, 0);
    grid->addWidget(m_unit, 5, 1);
    m_runIn->setObjectName(QString::number(RUN_IN_ID));
    m_runIn->setChecked(m_edit.flag2 != 0);
    grid->addWidget(m_runIn, 6, 0, 1, 3);
    auto* alignments = new QButtonGroup(this);
    const QStringList alignmentTexts = ResText(STRING_TAG_LABEL_ALIGNMENT).split(',');
    for (int i = 0; i < 3; ++i) {
        m_alignments[i] = new QRadioButton(alignmentTexts.value(i), this);
        m_alignments[i]->setObjectName(QString::number(FIRST_ALIGNMENT_ID + i));
        // choice2 counts from 1, so 2 checks the middle button; a value outside 1 to 3 checks
        // none.
        m_alignments[i]->setChecked(m_edit.choice2 == i + 1);
        alignments->addButton(m_alignments[i]);
        grid->addWidget(m_alignments[i], 7, i);
    }
    auto* font = new QPushButton(ResText(STRING_TAG_FONT_BUTTON), this);
    font->setObjectName(QString::number(FONT_ID));
    // Push buttons in a QDialog are auto-default and react to Enter when focused; turning that off
    // leaves Enter to the OK button.
    font->setAutoDefault(false);
    grid->addWidget(font, 8, 0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->addWidget(buttons, 9, 0, 1, 3);

    QObject::connect(font, &QPushButton::clicked, this, [this] { ChooseLabelFont(); });
    QObject::connect(m_unit, &QComboBox::currentIndexChanged, this, [this] {
        m_edit.unitB = static_cast<int16_t>(m_unit->GetUnit());
        for (CSpinEdit* field : m_fields)
            CMarginPage::ShowInUnit(*field, m_edit.unitB);
    });
}

void CTagSecondFontDlg::ChooseLabelFont() {
    TagLook result;
    // Colour and unit changes made so far go in with m_edit. Lengths, run-in and alignment are
    // still in their controls, so replacing the record does not lose them.
    if (RunTagFontDialog(result, 2, m_defaults, m_edit, this))
        m_edit = result;
}

void CTagSecondFontDlg::accept() {
    for (int i = 0; i < 2; ++i) {
        int32_t value = 0;
        // The length is read back in twips even when the field shows another unit. The first
        // refused field returns before QDialog::accept(), which keeps the dialog open.
        if (!m_fields[i]->Validate() || !m_fields[i]->GetValueInMode(value, UNIT_TWIPS)) {
            m_fields[i]->ReportInvalidEx(this, m_labels[i]);
            return;
        }
        *FieldValue(i) = value;
    }
    m_edit.flag2 = m_runIn->isChecked() ? 1 : 0;
    // With no button checked nothing is stored and choice2 keeps its earlier value.
    for (int i = 0; i < 3; ++i) {
        if (m_alignments[i]->isChecked())
            m_edit.choice2 = i + 1;
    }
    for (CColorCombo* colour : m_colours)
        colour->SaveCustomColors();
    QDialog::accept();
}
