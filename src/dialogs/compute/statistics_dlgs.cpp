/*
 * Collects the settings for a curve fit, a moment, a quantile and a set of random numbers.
 * InitDialog fills the controls from the public fields and connects signals that keep dependent
 * controls and the OK button up to date; accept validates and then writes the fields, so a refusal
 * changes none of them. The random numbers dialog is driven by a table: the selected list index
 * picks the parameter labels, the number of parameters and the rule they are checked against.
 */
#include "dialogs/compute/statistics_dlgs.h"

#include "app/program_resources.h"
#include "dialogs/controls/spin_edit.h"
#include "foundation/string_ids.h"
#include "foundation/text_utilities.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <cstring>

namespace {

// Shared upper limit of the degree, the order and the count; it fits the uint16_t fields these are
// stored in.
constexpr int32_t kMaximumCount = 1000;
constexpr char kMeanMark[] = "M";

// True for 3 and for -2, false for 2.5. The sign is not looked at, so callers test it separately.
bool IsWhole(double value) {
    return std::floor(value) == value;
}

QLineEdit* LineEdit(const QWidget& dialog, int id) {
    return dialog.findChild<QLineEdit*>(QString::number(id));
}

QRadioButton* Radio(const QWidget& dialog, int id) {
    return dialog.findChild<QRadioButton*>(QString::number(id));
}

// The distributions' parameter labels: the hidden statics whose texts they take (0 empties the label), and whether
// the second parameter is asked.
struct DistributionLayout {
    int first;
    int second;
    bool twoParameters;
};
// Indexed by the position in the distribution list, so the rows, the STRING_DISTRIBUTIONS entries
// and the DIST_ values must keep the same order. Row 7, for DIST_NORMAL, takes its labels from
// statics 6179 and 6178 and asks for both parameters.
constexpr DistributionLayout kDistributions[] = {
    {6174, 6174, true}, {6182, 6183, true}, {6186, 6185, true}, {6175, 0, false},
    {6177, 0, false},   {6175, 6175, true}, {6185, 6184, true}, {6179, 6178, true},
    {6176, 0, false},   {6175, 0, false},   {6180, 6181, true}, {6185, 6184, true},
};
constexpr int kDistributionCount = static_cast<int>(std::size(kDistributions));

// Positions in kDistributions. Rows 0, 6 and 11 have no name here because CheckParameters handles
// them in its default case.
enum : int {
    DIST_BINOMIAL = 1,
    DIST_CAUCHY = 2,
    DIST_CHI_SQUARE = 3,
    DIST_EXPONENTIAL = 4,
    DIST_F_RATIO = 5,
    DIST_NORMAL = 7,
    DIST_POISSON = 8,
    DIST_STUDENT = 9,
    DIST_UNIFORM = 10,
};

} // namespace

CFitCurveDlg::CFitCurveDlg(QWidget* parent) : CComputeDlg(TEMPLATE_ID, STRING_FIT_CURVE_TITLE, parent) {}

void CFitCurveDlg::InitDialog() {
    const QStringList kinds = ResourceList(STRING_FIT_KINDS);
    const QStringList choices = ResourceList(STRING_FIT_CHOICES);
    for (int i = 0; i < 3; ++i)
        AddRadio(KIND_FIRST + i, kinds.value(i), i);
    // The label stays hidden since the third radio, in the same row 2, already captions the spin.
    // It still exists so that it can be handed to AddSpin and ReadSpin.
    m_degreeLabel = AddHidden(6174, ResText(STRING_DEGREE_LABEL));
    m_degree = AddSpin(DEGREE_ID, m_degreeLabel, 1, kMaximumCount, Degree, 2);
    for (int i = 0; i < 2; ++i)
        AddRadio(CHOICE_FIRST + i, choices.value(i), 3 + i);
    Radio(*this, CHOICE_FIRST + (FitChoice == 1 ? 1 : 0))->setChecked(true);
    // A stored kind outside the three the dialog offers starts on the first.
    const int kind = FitKind >= 1 && FitKind <= 3 ? FitKind : 1;
    Radio(*this, KIND_FIRST + kind - 1)->setChecked(true);
    // The degree belongs to the third kind alone. The toggled signals are connected after the
    // initial check, so the starting state is set here by hand.
    m_degree->setEnabled(kind == 3);
    for (int i = 0; i < 3; ++i)
        QObject::connect(Radio(*this, KIND_FIRST + i), &QRadioButton::toggled, this,
                         [this] { m_degree->setEnabled(Radio(*this, KIND_FIRST + 2)->isChecked()); });
    FinishLayout();
}

void CFitCurveDlg::accept() {
    // Starts from the stored degree, so when the spin is disabled its content is not validated and
    // Degree keeps its value.
    int32_t degree = Degree;
    if (m_degree->isEnabled() && !ReadSpin(*m_degree, this, m_degreeLabel, degree))
        return;
    Degree = static_cast<uint16_t>(degree);
    for (int i = 0; i < 3; ++i)
        if (Radio(*this, KIND_FIRST + i)->isChecked())
            FitKind = static_cast<uint16_t>(i + 1);
    FitChoice = Radio(*this, CHOICE_FIRST + 1)->isChecked() ? 1 : 0;
    QDialog::accept();
}

CMomentDlg::CMomentDlg(QWidget* parent) : CComputeDlg(TEMPLATE_ID, STRING_MOMENT_TITLE, parent) {}

void CMomentDlg::InitDialog() {
    m_orderLabel = AddLabel(6011, ResText(STRING_ORDER_LABEL), 0);
    m_order = AddSpin(ORDER_ID, m_orderLabel, 1, kMaximumCount, Order, 0);
    const QStringList choices = ResourceList(STRING_MOMENT_CHOICES);
    AddRadio(MEAN_ID, choices.value(0), 1);
    AddRadio(POINT_ID, choices.value(1), 2, 0);
    // Puts the radio into the single cell at row 2, column 0, so that it can share the row with
    // the value edit.
    Grid().removeWidget(Radio(*this, POINT_ID));
    Grid().addWidget(Radio(*this, POINT_ID), 2, 0);
    // An "M" anywhere in the stored text means the mean. The edit then starts empty, so the mark
    // is not shown as if it were a point.
    const bool aboutMean = std::strchr(AboutText.GetString(), kMeanMark[0]) != nullptr;
    AddEdit(VALUE_ID, nullptr, aboutMean ? CCharString() : AboutText, 2);
    LineEdit(*this, VALUE_ID)->setMaxLength(ABOUT_LENGTH);
    AddHidden(6174, ResText(STRING_MOMENT_POINT_NUMBER));
    Radio(*this, aboutMean ? MEAN_ID : POINT_ID)->setChecked(true);
    FinishLayout();
    for (int id : {MEAN_ID, POINT_ID})
        QObject::connect(Radio(*this, id), &QRadioButton::toggled, this, [this] { UpdateControls(); });
    QObject::connect(LineEdit(*this, VALUE_ID), &QLineEdit::textChanged, this, [this] { UpdateControls(); });
    UpdateControls();
}

// About the mean, the edit is disabled and OK is available at once; about a point, OK waits for
// some text. Runs on each change of the radios or the text, and once at the end of InitDialog.
void CMomentDlg::UpdateControls() {
    const bool point = Radio(*this, POINT_ID)->isChecked();
    LineEdit(*this, VALUE_ID)->setEnabled(point);
    OkButton()->setEnabled(!point || !LineEdit(*this, VALUE_ID)->text().isEmpty());
}

void CMomentDlg::accept() {
    int32_t order = 0;
    if (!ReadSpin(*m_order, this, m_orderLabel, order))
        return;
    // The mark is the answer unless the point radio is checked, in which case the typed number
    // replaces it.
    CCharString about(kMeanMark);
    if (Radio(*this, POINT_ID)->isChecked()) {
        about = EditText(VALUE_ID);
        if (!IsNumberText(about.GetString())) {
            Refuse(6174);
            return;
        }
    }
    Order = static_cast<uint16_t>(order);
    AboutText = about;
    QDialog::accept();
}

CQuantileDlg::CQuantileDlg(QWidget* parent) : CComputeDlg(TEMPLATE_ID, STRING_QUANTILE_TITLE, parent) {}

void CQuantileDlg::InitDialog() {
    AddEdit(EDIT_ID, AddLabel(6011, ResText(STRING_PROBABILITY_LABEL), 0), ProbabilityText, 0);
    // Shares the length limit of the moment dialog, so changing ABOUT_LENGTH affects both edits.
    LineEdit(*this, EDIT_ID)->setMaxLength(CMomentDlg::ABOUT_LENGTH);
    AddHidden(RANGE_TEXT, ResText(STRING_PROBABILITY_RANGE));
    AddHidden(NUMBER_TEXT, ResText(STRING_PROBABILITY_NUMBER));
    FinishLayout();
    // Also called once directly, because ProbabilityText may start empty and OK must then be
    // disabled before anything is typed.
    const auto update = [this] { OkButton()->setEnabled(!LineEdit(*this, EDIT_ID)->text().isEmpty()); };
    QObject::connect(LineEdit(*this, EDIT_ID), &QLineEdit::textChanged, this, update);
    update();
}

void CQuantileDlg::accept() {
    const CCharString text = EditText(EDIT_ID);
    if (!IsNumberText(text.GetString())) {
        Refuse(NUMBER_TEXT);
        return;
    }
    const double probability = NumberOf(text);
    // Both ends are excluded: 0.5 passes, 0 and 1 are refused. Written as a negated test so that a
    // NaN, which fails every comparison, is refused too.
    if (!(probability > 0 && probability < 1)) {
        Refuse(RANGE_TEXT);
        return;
    }
    ProbabilityText = text;
    QDialog::accept();
}

CRandomNumbersDlg::CRandomNumbersDlg(QWidget* parent) : CComputeDlg(TEMPLATE_ID, STRING_RANDOM_NUMBERS_TITLE, parent) {}

void CRandomNumbersDlg::InitDialog() {
    m_countLabel = AddLabel(6011, ResText(STRING_COUNT_LABEL), 0);
    m_count = AddSpin(COUNT_ID, m_countLabel, 1, kMaximumCount, Count, 0);
    auto* list = new QComboBox(this);
    list->setObjectName(QString::number(LIST_ID));
    list->addItems(ResourceList(STRING_DISTRIBUTIONS));
    list->setCurrentIndex(Distribution >= 0 && Distribution < kDistributionCount ? Distribution : 0);
    AddLabel(6010, ResText(STRING_DISTRIBUTION_LABEL), 1)->setBuddy(list);
    Grid().addWidget(list, 1, 1);
    AddEdit(FIRST_ID, AddLabel(FIRST_LABEL, QString(), 2), FirstParameter, 2);
    AddEdit(SECOND_ID, AddLabel(SECOND_LABEL, QString(), 3), SecondParameter, 3);
    // The list position gives the id: entry 0 becomes static 6174 and entry 12 becomes 6186, the
    // highest that kDistributions refers to. Reordering the resource would mix up the labels.
    const QStringList names = ResourceList(STRING_DISTRIBUTION_TEXTS);
    for (int i = 0; i < names.size(); ++i)
        AddHidden(PARAMETER_TEXTS + i, names[i]);
    // Numbered from 6017 in the same way. CheckParameters returns ids up to 6026, so the resource
    // needs ten entries in that order.
    const QStringList refusals = ResourceList(STRING_DISTRIBUTION_REFUSALS);
    for (int i = 0; i < refusals.size(); ++i)
        AddHidden(REFUSAL_TEXTS + i, refusals[i]);
    FinishLayout();
    QObject::connect(list, &QComboBox::currentIndexChanged, this, [this] { Layout(); });
    for (int id : {FIRST_ID, SECOND_ID})
        QObject::connect(LineEdit(*this, id), &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    // Fills the two labels, which were created empty. It must come after the hidden statics, since
    // it copies their texts.
    Layout();
}

// Applies the table row of the selected distribution; an index outside the table uses row 0. The
// second edit keeps its text while hidden, so it is back when a distribution with two parameters
// is chosen again.
void CRandomNumbersDlg::Layout() {
    const int index = findChild<QComboBox*>(QString::number(LIST_ID))->currentIndex();
    const DistributionLayout& row = kDistributions[index >= 0 && index < kDistributionCount ? index : 0];
    findChild<QLabel*>(QString::number(FIRST_LABEL))->setText(ControlText(row.first));
    findChild<QLabel*>(QString::number(SECOND_LABEL))->setText(row.second ? ControlText(row.second) : QString());
    LineEdit(*this, SECOND_ID)->setVisible(row.twoParameters);
    UpdateOk();
}

void CRandomNumbersDlg::UpdateOk() {
    const QLineEdit* second = LineEdit(*this, SECOND_ID);
    // isHidden reflects the setVisible call in Layout even before the dialog is on screen, when
    // isVisible would still be false and the second parameter would go unchecked.
    OkButton()->setEnabled(!LineEdit(*this, FIRST_ID)->text().isEmpty() &&
                           (second->isHidden() || !second->text().isEmpty()));
}

// Both texts must be numbers, so the caller passes "0" for a parameter the distribution does not
// have.
int CRandomNumbersDlg::CheckParameters(int distribution, const CCharString& first, const CCharString& second) {
    if (!IsNumberText(first.GetString()) || !IsNumberText(second.GetString()))
        return 6017;
    const double a = NumberOf(first);
    const double b = NumberOf(second);
    switch (distribution) {
    case DIST_BINOMIAL:
        // The second parameter is checked first: 10 and 1.5 give 6024, -1 and 0.5 give 6026, 10
        // and 0.5 pass.
        if (b < 0 || b > 1)
            return 6024;
        return a >= 0 && IsWhole(a) ? 0 : 6026;
    case DIST_CAUCHY:
    case DIST_NORMAL:
        return b > 0 ? 0 : 6021;
    case DIST_CHI_SQUARE:
    case DIST_POISSON:
        return a > 0 ? 0 : 6023;
    case DIST_EXPONENTIAL:
        return 0;
    case DIST_F_RATIO:
        return a > 0 && b > 0 && IsWhole(a) && IsWhole(b) ? 0 : 6019;
    case DIST_STUDENT:
        return a > 0 && IsWhole(a) ? 0 : 6025;
    case DIST_UNIFORM:
        // Equal ends are refused: 2 and 5 pass, 5 and 5 give 6020.
        return b > a ? 0 : 6020;
    default:
        return a > 0 && b > 0 ? 0 : 6018;
    }
}

void CRandomNumbersDlg::accept() {
    int32_t count = 0;
    if (!ReadSpin(*m_count, this, m_countLabel, count))
        return;
    const int index = findChild<QComboBox*>(QString::number(LIST_ID))->currentIndex();
    const bool twoParameters = kDistributions[index >= 0 && index < kDistributionCount ? index : 0].twoParameters;
    const CCharString first = EditText(FIRST_ID);
    const CCharString second = twoParameters ? EditText(SECOND_ID) : CCharString("0");
    if (const int refusal = CheckParameters(index, first, second)) {
        Refuse(refusal);
        return;
    }
    Distribution = index;
    Count = static_cast<uint16_t>(count);
    FirstParameter = first;
    // The "0" was a filler for the check, so an empty text is stored in its place.
    SecondParameter = twoParameters ? second : CCharString();
    QDialog::accept();
}
