/*
 * Runs the window that shows a plot's coordinates and collects points for insertion into the
 * document. SetCoordinates updates the two value fields, converting to polar form on request,
 * while AddPoint appends a point to the list as one padded line of text. That line is the only
 * copy of the point: SelectedMatrix splits the selected lines again and builds a matrix, which
 * OnInsert sends to the active document as a paste command.
 */
#include "dialogs/plots/plot_points_dlg.h"

#include "app/program_resources.h"
#include "app/tesvik_app.h"
#include "compute/expr/unit_names.h"
#include "dialogs/controls/settings_controls.h"
#include "foundation/app_services.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/doc_services.h"
#include "foundation/edit_dispatch.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "storage/document_host.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

CCharString Trimmed(CCharString text) {
    text.TrimLeft();
    text.TrimRight();
    return text;
}

// A coordinate that reads as a number above 0 gets one blank in front, so that it lines up with negative ones.
CCharString Aligned(const CCharString& coordinate) {
    char* end = nullptr;
    const double value = std::strtod(coordinate.GetString(), &end);
    // Counts as a number only when strtod read the text to its end: "1.5" does, "1.5x" doesn't. An
    // empty text is excluded separately, because there too the end pointer stands on the
    // terminating zero.
    const bool number = !coordinate.IsEmpty() && end && *end == 0;
    return number && value > 0 ? " " + coordinate : coordinate;
}

// Four significant digits, padded to at least seven characters: 3.14159 gives "  3.142", and
// 123456 gives "1.235e+05".
CCharString Formatted(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%7.4g", value);
    return CCharString(text);
}

// Null when there is no application object or no active document.
CDocumentHost* ActiveDocumentHost() {
    CAppServices* app = g_App;
    CDocServices* document = app ? app->GetActiveDocument() : nullptr;
    return document ? document->GetDocumentHost() : nullptr;
}

} // namespace

// Splits at the first comma, so "1, 2, 3" gives "1" and "2, 3". Without a comma both results are
// emptied.
void SplitCoordinates(const CCharString& text, CCharString& first, CCharString& second) {
    const int comma = text.Find(',');
    if (comma < 0) {
        first = second = CCharString();
        return;
    }
    first = Trimmed(text.Left(comma));
    second = Trimmed(text.Mid(comma + 1));
}

// The forms with a plus sign are tried first, so that it is dropped: 2.5e+05 becomes 2.5\times
// 10^{05}, and 2.5e-05 becomes 2.5\times 10^{-05}. A coordinate without an exponent comes back
// unchanged.
CCharString CoordinateMarkup(const CCharString& coordinate) {
    for (const char* exponent : {"e+", "E+", "e", "E"}) {
        if (coordinate.Find(exponent) < 0)
            continue;
        CCharString markup = coordinate;
        markup.Replace(exponent, "\\times 10^{");
        return markup + "}";
    }
    return coordinate;
}

CPlotPointsDlg::CPlotPointsDlg(QWidget* frame) : CZJCustomDlg(TEMPLATE_ID, frame) {
    setWindowTitle(ResText(STRING_PLOT_POINTS_TITLE));
    setWindowFlag(Qt::Tool);
    auto* grid = new QGridLayout(this);
    const unsigned polarTexts[] = {STRING_PLOT_RADIUS_CAPTION, STRING_PLOT_ANGLE_CAPTION};
    const unsigned cartesianTexts[] = {STRING_PLOT_X_CAPTION, STRING_PLOT_Y_CAPTION};
    for (int i = 0; i < 2; ++i) {
        m_captions[i] = MakeSettingsLabel(this, cartesianTexts[i], FIRST_CAPTION_ID + 2 * i);
        m_values[i] = MakeSettingsLabel(this, 0, FIRST_ID + 2 * i);
        m_values[i]->setMinimumWidth(120);
        m_values[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The hidden labels hold both sets of captions; OnPolar copies the fitting pair into the
        // visible ones.
        m_polarCaptions[i] = MakeSettingsLabel(this, polarTexts[i], POLAR_CAPTION_FIRST_ID + i);
        m_cartesianCaptions[i] = MakeSettingsLabel(this, cartesianTexts[i], CARTESIAN_CAPTION_FIRST_ID + i);
        m_polarCaptions[i]->hide();
        m_cartesianCaptions[i]->hide();
        grid->addWidget(m_captions[i], i, 0);
        grid->addWidget(m_values[i], i, 1, 1, 2);
    }
    m_polar = MakeSettingsCheck(this, STRING_PLOT_POLAR_CHECK, POLAR_ID);
    m_degrees = MakeSettingsRadio(this, STRING_PLOT_DEGREES, DEGREES_ID);
    m_radians = MakeSettingsRadio(this, STRING_PLOT_RADIANS, RADIANS_ID);
    auto* angles = new QButtonGroup(this);
    angles->addButton(m_degrees);
    angles->addButton(m_radians);
    grid->addWidget(m_polar, 2, 0);
    grid->addWidget(m_degrees, 2, 1);
    grid->addWidget(m_radians, 2, 2);
    grid->addWidget(new QLabel(ResText(STRING_PLOT_POINTS_LIST), this), 3, 0, 1, 3);
    m_list = new QListWidget(this);
    m_list->setObjectName(QString::number(LIST_ID));
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    // The columns are lined up with blanks, which needs characters of equal width.
    m_list->setFont(QFont(QStringLiteral("monospace")));
    grid->addWidget(m_list, 4, 0, 3, 2);
    m_insert = MakeSettingsButton(this, STRING_PLOT_POINTS_INSERT, INSERT_ID);
    m_remove = MakeSettingsButton(this, STRING_PLOT_POINTS_REMOVE, REMOVE_ID);
    m_selectAll = MakeSettingsButton(this, STRING_PLOT_POINTS_SELECT_ALL, SELECT_ALL_ID);
    grid->addWidget(m_insert, 4, 2);
    grid->addWidget(m_remove, 5, 2);
    grid->addWidget(m_selectAll, 6, 2);

    m_degrees->setChecked(true);
    m_polar->setChecked(false);
    // The angle unit matters only in polar form, so its buttons wait for OnPolar.
    m_degrees->setEnabled(false);
    m_radians->setEnabled(false);
    EnableButtons(false);
    m_selectAll->setEnabled(false);

    connect(m_polar, &QCheckBox::clicked, this, [this] { OnPolar(); });
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { OnSelectionChange(); });
    connect(m_selectAll, &QPushButton::clicked, this, [this] { OnSelectAll(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(m_insert, &QPushButton::clicked, this, [this] { OnInsert(); });
}

// The caller owns the window through the returned pointer.
std::unique_ptr<CPlotCoordinatesWindow> CPlotPointsDlg::Make(QWidget& frame) {
    return std::make_unique<CPlotPointsDlg>(&frame);
}

void CPlotPointsDlg::Show() {
    show();
    raise();
}

// The window is only hidden, so the collected points and the settings are there again at the next
// Show; reject does the same.
void CPlotPointsDlg::accept() {
    hide();
}

void CPlotPointsDlg::reject() {
    hide();
}

void CPlotPointsDlg::SetCoordinates(const CCharString& text) {
    CCharString first;
    CCharString second;
    SplitCoordinates(text, first, second);
    if (m_polar->isChecked()) {
        const double x = std::strtod(first.GetString(), nullptr);
        const double y = std::strtod(second.GetString(), nullptr);
        // atan2 takes the quadrant from both signs, so (-1, 0) gives 180 degrees and not 0. Since
        // atan(1) is an eighth of a turn, angle * 45 / atan(1) turns radians into degrees: (3, 4)
        // shows as 5 and 53.13.
        const double angle = std::atan2(y, x);
        first = Formatted(std::sqrt(x * x + y * y));
        second = Formatted(m_degrees->isChecked() ? angle * 45 / std::atan(1.0) : angle);
    }
    m_values[0]->setText(FromAnsi(first));
    m_values[1]->setText(FromAnsi(second));
}

// Points are listed as they arrive, even while the fields show polar form.
void CPlotPointsDlg::AddPoint(const CCharString& text) {
    if (m_list->count() == 0)
        m_selectAll->setEnabled(true);
    CCharString first;
    CCharString second;
    SplitCoordinates(text, first, second);
    CCharString line = Aligned(first);
    // For a first coordinate shorter than the column, the padding also supplies the blank at which
    // SelectedMatrix splits the line.
    while (line.GetLength() < FIRST_COLUMN_WIDTH)
        line += ' ';
    line += Aligned(second);
    m_list->addItem(FromAnsi(line));
    const int count = m_list->count();
    // Once the list is full, the entry put on top is chosen so that the last VISIBLE_ENTRIES - 1
    // entries follow from there and the new point is in view.
    m_list->scrollToItem(m_list->item(count < VISIBLE_ENTRIES ? 0 : count - (VISIBLE_ENTRIES - 1)),
                         QAbstractItemView::PositionAtTop);
}

void CPlotPointsDlg::EnableButtons(bool insertAndRemove) {
    m_insert->setEnabled(insertAndRemove);
    m_remove->setEnabled(insertAndRemove);
}

void CPlotPointsDlg::OnPolar() {
    const bool polar = m_polar->isChecked();
    m_degrees->setEnabled(polar);
    m_radians->setEnabled(polar);
    for (int i = 0; i < 2; ++i)
        m_captions[i]->setText((polar ? m_polarCaptions : m_cartesianCaptions)[i]->text());
}

void CPlotPointsDlg::OnSelectionChange() {
    const bool entries = m_list->count() > 0;
    m_selectAll->setEnabled(entries);
    // Insert and Remove need at least one selected entry, Select All only a list that isn't empty.
    EnableButtons(entries && !m_list->selectedItems().isEmpty());
}

void CPlotPointsDlg::OnSelectAll() {
    m_list->selectAll();
    EnableButtons(true);
}

void CPlotPointsDlg::OnRemove() {
    // The selection is asked for again on each pass, because taking an item out moves the rows
    // behind it. takeItem gives up ownership, so the item has to be deleted here.
    while (!m_list->selectedItems().isEmpty())
        delete m_list->takeItem(m_list->row(m_list->selectedItems().front()));
    if (m_list->count() == 0) {
        EnableButtons(false);
        m_selectAll->setEnabled(false);
    }
}

// Goes through the rows and not through the selection, so the points come out in list order,
// whatever order they were clicked in. Two points (1, 2) and (3, 4) give the cells "1,2,3,4" and a
// count of 4.
CCharString CPlotPointsDlg::SelectedMatrix() const {
    CCharString cells;
    int count = 0;
    for (int row = 0; row < m_list->count(); ++row) {
        const QListWidgetItem* item = m_list->item(row);
        if (!item->isSelected())
            continue;
        // The blank that Aligned may have put in front has to go first, or the search for the
        // separating blank would stop there.
        const CCharString line = Trimmed(ToAnsi(item->text()));
        const int blank = line.Find(' ');
        const CCharString first = Trimmed(blank < 0 ? line : line.Left(blank));
        const CCharString second = Trimmed(blank < 0 ? CCharString() : line.Mid(blank + 1));
        cells += CCharString(count ? "," : "") + CoordinateMarkup(first) + "," + CoordinateMarkup(second);
        count += 2;
    }
    if (count == 0)
        return CCharString();
    // Turns the list of cells into the matrix in place; the count is of cells, two for each point.
    BuildMatrixMarkup(cells, count);
    return cells;
}

void CPlotPointsDlg::OnInsert() {
    CDocumentHost* host = ActiveDocumentHost();
    const CCharString matrix = SelectedMatrix();
    // Without an active document or a selected point nothing is sent.
    if (!host || matrix.IsEmpty())
        return;
    CCommandMessage paste(CMD_PASTE, host);
    paste.SetUnsigned(3, 1);
    paste.SetString(4, matrix);
    DispatchEditMessage(g_App, paste, false);
}
