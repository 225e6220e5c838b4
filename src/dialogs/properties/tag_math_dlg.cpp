/*
 * Edits the mathematics part of a copied tag look and repaints a short sample formula as the
 * choices change. The constructor shows the copy's values in the controls, and most changes go
 * straight back into the copy, from which the sample is drawn. The margin and the final
 * percentages are read from their fields in accept(), which refuses to close while one of them is
 * invalid. Ticking the defaults box loads values from the second record and disables the other
 * controls. The caller reads GetResult() after the dialog was accepted; its own records are not
 * changed.
 */
#include "dialogs/properties/tag_math_dlg.h"

#include "app/program_resources.h"
#include "dialogs/controls/color_combo.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/controls/unit_combo.h"
#include "dialogs/properties/margin_page.h"
#include "foundation/string_ids.h"
#include "foundation/unit_value.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

namespace {

// The script sizes' ranges in percent: first- and second-level scripts, then the smaller and the larger size.
constexpr int kPercentRanges[4][2] = {{25, 100}, {25, 100}, {25, 200}, {100, 200}};

} // namespace

CTagMathDlg::CTagMathDlg(const TagLook& defaults, const TagLook& edit, QWidget* parent)
    : QDialog(parent), m_defaults(defaults), m_edit(edit),
      m_useDefaults(new QCheckBox(ResText(STRING_TAG_MATH_DEFAULTS), this)),
      m_slanted(new QCheckBox(ResText(STRING_TAG_MATH_SLANTED), this)), m_unit(new CUnitCombo(this)),
      m_margin(new CSpinEdit(this)), m_marginLabel(new QLabel(ResText(STRING_TAG_MATH_MARGIN), this)),
      m_sample(new QWidget(this)) {
    setWindowTitle(ResText(STRING_TAG_MATH_TITLE));
    m_useDefaults->setObjectName(QString::number(DEFAULTS_ID));
    m_slanted->setObjectName(QString::number(SLANTED_ID));
    m_unit->setObjectName(QString::number(UNIT_ID));
    m_margin->setObjectName(QString::number(MARGIN_ID));
    m_marginLabel->setBuddy(m_margin);
    m_sample->setObjectName(QString::number(SAMPLE_ID));
    m_sample->setMinimumSize(240, 60);
    m_sample->installEventFilter(this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_useDefaults, 0, 0, 1, 3);
    grid->addWidget(m_slanted, 1, 0, 1, 3);
    // One text holds the three labels, separated by commas. value(i) gives an empty label when the
    // text has fewer parts, where operator[] would fail.
    const QStringList colourLabels = ResText(STRING_TAG_MATH_COLOURS).split(',');
    for (int i = 0; i < 3; ++i) {
        m_colours[i] = new CColorCombo(this, FIRST_CUSTOM_ID + i, 24, 30);
        m_colours[i]->setObjectName(QString::number(FIRST_COLOUR_ID + i));
        auto* label = new QLabel(colourLabels.value(i), this);
        label->setBuddy(m_colours[i]);
        grid->addWidget(label, 2 + i, 0);
        grid->addWidget(m_colours[i], 2 + i, 1);
        grid->addWidget(m_colours[i]->GetButton(), 2 + i, 2);
        // The three colours are separate members of the record, so an array of their addresses
        // turns the index into a member. The lambda takes i by value because it runs long after
        // the loop has ended. As colours are stored here, accept() does not read them again.
        m_colours[i]->SetNotify([this, i] {
            int32_t* colours[3] = {&m_edit.mathColorA, &m_edit.mathColorB, &m_edit.mathColorC};
            *colours[i] = static_cast<int32_t>(m_colours[i]->GetColor());
            m_sample->update();
        });
    }
    auto* unitLabel = new QLabel(ResText(STRING_TAG_UNIT), this);
    unitLabel->setBuddy(m_unit);
    grid->addWidget(m_marginLabel, 5, 0);
    grid->addWidget(m_margin, 5, 1);
    grid->addWidget(unitLabel, 6, 0);
    grid->addWidget(m_unit, 6, 1);
    const QStringList percentLabels = ResText(STRING_TAG_MATH_SIZES).split(',');
    for (int i = 0; i < 4; ++i) {
        m_percents[i] = new CSpinEdit(this);
        m_percents[i]->setObjectName(QString::number(FIRST_PERCENT_ID + i));
        m_percentLabels[i] = new QLabel(percentLabels.value(i), this);
        m_percentLabels[i]->setBuddy(m_percents[i]);
        grid->addWidget(m_percentLabels[i], 7 + i, 0);
        grid->addWidget(m_percents[i], 7 + i, 1);
    }
    grid->addWidget(m_sample, 11, 0, 1, 3);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->addWidget(buttons, 12, 0, 1, 3);

    // The box must be set first, because EnableValues() reads its state and not the record's.
    m_useDefaults->setChecked(m_edit.mathUseDefaults != 0);
    ShowValues();
    EnableValues();
    QObject::connect(m_useDefaults, &QCheckBox::clicked, this, [this] { OnDefaultsClicked(); });
    QObject::connect(m_slanted, &QCheckBox::clicked, this, [this](bool checked) {
        m_edit.mathFlag = checked ? 1 : 0;
        m_sample->update();
    });
    // Connected after ShowValues() has filled the box. Only the unit is stored here; the margin's
    // length stays in its field until accept() reads it in twips.
    QObject::connect(m_unit, &QComboBox::currentIndexChanged, this, [this] {
        m_edit.unitD = static_cast<int16_t>(m_unit->GetUnit());
        CMarginPage::ShowInUnit(*m_margin, m_edit.unitD);
    });
    // The sample uses just the first two percentages, so the other two fields need no connection
    // and are read in accept(). textEdited comes from typing and not from values set by the
    // program, so ShowValues() does not trigger OnPercentEdited().
    for (int i = 0; i < 2; ++i)
        QObject::connect(m_percents[i], &QLineEdit::textEdited, this, [this, i] { OnPercentEdited(i); });
}

void CTagMathDlg::ShowValues() {
    m_slanted->setChecked(m_edit.mathFlag != 0);
    const int32_t colours[3] = {m_edit.mathColorA, m_edit.mathColorB, m_edit.mathColorC};
    for (int i = 0; i < 3; ++i)
        m_colours[i]->Init(static_cast<ColorValue>(colours[i]));
    // When called from OnDefaultsClicked() the unit handler is already connected. Without the
    // block, a change of index while the box is being filled could write a passing unit into
    // m_edit.
    m_unit->blockSignals(true);
    // The box counts its entries from 0 and the units start at UNIT_INCH, so inches become entry
    // 0.
    m_unit->Fill(m_edit.unitD - TagLook::UNIT_INCH);
    m_unit->blockSignals(false);
    // The length and its limits are given in twips, 0 to 5760, whatever unit is chosen;
    // ShowInUnit() then sets the unit for display.
    m_margin->SetValues(0, MARGIN_MAX, m_edit.mathLength, false, ENTRY_DECIMAL, m_edit.unitD);
    CMarginPage::ShowInUnit(*m_margin, m_edit.unitD);
    for (int i = 0; i < 4; ++i)
        m_percents[i]->SetValues(kPercentRanges[i][0], kPercentRanges[i][1], m_edit.mathPercent[i], false, 0,
                                 UNIT_TWIPS);
    m_sample->update();
}

void CTagMathDlg::EnableValues() {
    // The defaults box itself is not in the list below, or the user could not untick it again.
    const bool own = !m_useDefaults->isChecked();
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_slanted, m_unit, m_margin, m_colours[0], m_colours[1], m_colours[2],
                                         m_percents[0], m_percents[1], m_percents[2], m_percents[3]})
        control->setEnabled(own);
}

void CTagMathDlg::OnDefaultsClicked() {
    m_edit.mathUseDefaults = m_useDefaults->isChecked() ? 1 : 0;
    // Unticking copies nothing: the values on show stay and become the starting point for the
    // user's own.
    if (m_edit.mathUseDefaults) {
        m_edit.unitD = m_defaults.unitD;
        m_edit.mathFlag = m_defaults.mathFlag;
        std::copy(std::begin(m_defaults.mathPercent), std::end(m_defaults.mathPercent), std::begin(m_edit.mathPercent));
        m_edit.mathLength = m_defaults.mathLength;
        m_edit.mathColorA = m_defaults.mathColorA;
        m_edit.mathColorB = m_defaults.mathColorB;
        ShowValues();
    }
    EnableValues();
    m_sample->update();
}

void CTagMathDlg::OnPercentEdited(int index) {
    int32_t value = 0;
    // While the text gives no number, for instance when the field is empty, the default keeps the
    // sample drawable. The substitute does not outlast OK, since accept() reads all four fields
    // again.
    m_edit.mathPercent[index] = m_percents[index]->GetValue(value) ? value : m_defaults.mathPercent[index];
    m_sample->update();
}

void CTagMathDlg::accept() {
    // The fields are checked even when they are disabled by the defaults box. The first bad one is
    // reported and the early return skips QDialog::accept(), which is what keeps the dialog open.
    int32_t value = 0;
    if (!m_margin->Validate() || !m_margin->GetValueInMode(value, UNIT_TWIPS)) {
        m_margin->ReportInvalidEx(this, m_marginLabel);
        return;
    }
    // The percentages are gathered in a local array, so a bad third field does not leave the first
    // two newly stored.
    int32_t percents[4] = {};
    for (int i = 0; i < 4; ++i) {
        if (!m_percents[i]->Validate() || !m_percents[i]->GetValue(percents[i])) {
            m_percents[i]->ReportInvalid(this, m_percentLabels[i]);
            return;
        }
    }
    m_edit.mathLength = value;
    std::copy(std::begin(percents), std::end(percents), std::begin(m_edit.mathPercent));
    m_edit.mathFlag = m_slanted->isChecked() ? 1 : 0;
    for (CColorCombo* colour : m_colours)
        colour->SaveCustomColors();
    QDialog::accept();
}

bool CTagMathDlg::eventFilter(QObject* watched, QEvent* event) {
    // The sample is a plain widget without paint code of its own. Qt allows painting on a widget
    // only during its paint event, so DrawSample() must be called from here and a redraw elsewhere
    // is requested with update(). Returning true ends the event's handling.
    if (watched == m_sample && event->type() == QEvent::Paint) {
        DrawSample(*m_sample);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CTagMathDlg::DrawSample(QWidget& area) {
    QPainter painter(&area);
    const QRect box = area.rect();
    painter.fillRect(box, Qt::white);
    painter.setClipRect(box);
    const int baseline = box.bottom() - 10;
    // Points become pixels at 72 points to the inch: size 10 at 96 dots per inch gives 10 * 96 /
    // 72 = 13. The lower limit of 1 is needed because setPixelSize() does not accept 0.
    const int pixels = std::max(1, m_edit.fontSize * area.logicalDpiY() / 72);
    // Draws a piece at x on the baseline raised by `raise`, at a percentage of the text size; x moves past it.
    int x = box.width() / 20;
    const auto draw = [&](const QString& text, int32_t colour, bool slanted, int percent = 100, int raise = 0) {
        QFont font(QString::fromLatin1(m_edit.fontName));
        font.setPixelSize(std::max(1, pixels * percent / 100));
        font.setItalic(slanted);
        painter.setFont(font);
        painter.setPen(ColorOfValue(static_cast<ColorValue>(colour)));
        painter.drawText(x, baseline - raise, text);
        x += QFontMetrics(font).horizontalAdvance(text);
    };
    const QString let = QStringLiteral("Let");
    draw(let, m_edit.fontColor, false);
    // The painter still has the font of the word just drawn, so this leaves a gap of half the
    // word's width before the formula.
    x += QFontMetrics(painter.font()).horizontalAdvance(let) / 2;
    const bool slanted = m_edit.mathFlag != 0;
    draw(QStringLiteral("4"), m_edit.mathColorA, false);
    draw(QStringLiteral("x"), m_edit.mathColorA, slanted);
    // Each script level stands above the one before by the x-height of the size it is raised from.
    const int first = m_edit.mathPercent[0];
    // The second level is a percentage of the first, not of the text: 70 and 70 give 70 * 70 / 100
    // = 49 percent of the text size.
    const int second = first * m_edit.mathPercent[1] / 100;
    // Must be measured before the scripts are drawn, while the painter still has the full-size
    // font of the x they belong to.
    const int raise = QFontMetrics(painter.font()).xHeight();
    draw(QStringLiteral("x"), m_edit.mathColorA, slanted, first, raise);
    // With an x-height of 6 pixels and a first level of 70 percent, the first script is raised by
    // 6 and this one by 6 + 6 * 70 / 100 = 10.
    draw(QStringLiteral("x"), m_edit.mathColorA, slanted, second, raise + raise * first / 100);
    draw(QStringLiteral("  =  "), m_edit.mathColorA, false);
    draw(QStringLiteral("sin"), m_edit.mathColorB, false);
    draw(QStringLiteral("3"), m_edit.mathColorA, false);
    draw(QStringLiteral("a"), m_edit.mathColorA, slanted);
}
