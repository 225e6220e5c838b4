/*
 * Edits the low bound, high bound and point count of up to three plot variables, for the user or
 * for one document. The constructor works out how many variables the kind has, builds the controls
 * and fills m_user and, for a document, m_document. The two radio buttons choose which set is
 * shown, and the enabled state of the heading records which one that is. TakeValues checks the
 * controls and fills m_taken, from which accept builds the text it stores.
 */
#include "dialogs/plots/plot_range_dlg.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "dialogs/controls/settings_controls.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/framework/ok_cancel_buttons.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "foundation/text_utilities.h"
#include "platform/code_pages/ansi_text.h"
#include "platform/modal/modal_seam.h"
#include "plots/plot_defaults.h"
#include "plots/plot_defaults_slots.h"
#include "storage/preamble.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstdio>
#include <cstdlib>

namespace {

// The hidden labels that name each kind's variables (their texts follow STRING_PLOT_VARIABLE_FIRST in label order).
constexpr std::array<std::array<int, 3>, PLOT_RANGE_KIND_COUNT> kVariableNames = {{
    {6174},
    {6179},
    {6174, 6175},
    {6177},
    {6174, 6175},
    {6180, 6181},
    {6174, 6175},
    {6177, 6178},
    {6174, 6175, 6176},
    {6177, 6176},
    {6174, 6175, 6176},
    {6179},
}};
// Labels 6174 to 6181, the full span of ids used in the table above.
constexpr int kVariableNameCount = 8;

CCharString ListItem(const CCharString& text, int n) {
    CCharString item;
    CSettingsStore::GetListItem(text, n, item);
    return item;
}

// Item `first` and the two after it: low, high and points.
CPlotRangeDlg::Variable ReadVariable(const CCharString& text, int first) {
    // For "-5,5,25" and first 1 this gives low "-5", high "5" and 25 points. The bounds stay text,
    // so they are shown as they were written; only the points become a number, and text without
    // leading digits gives 0.
    return {ListItem(text, first), ListItem(text, first + 1), std::atoi(ListItem(text, first + 2).GetString())};
}

// The reverse of ReadVariable: the same three items in the same order.
CCharString VariableText(const CPlotRangeDlg::Variable& variable) {
    char points[16];
    std::snprintf(points, sizeof points, "%d", variable.points);
    return variable.low + "," + variable.high + "," + points;
}

// The button's text without its accelerator marks and trailing dots.
CCharString TitlePart(const CCharString& text) {
    CCharString part;
    // Both characters go wherever they stand, so "&Polar..." becomes "Polar".
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] != '&' && text[i] != '.')
            part += text[i];
    return part;
}

} // namespace

CPlotRangeDlg::CPlotRangeDlg(const Opening& opening, QWidget* parent) : QDialog(parent), m_opening(opening) {
    setObjectName(QString::number(IsDocumentScope() ? DOCUMENT_TEMPLATE : USER_TEMPLATE));
    // Every engine reads the kind's keys and property (plot_defaults.cpp), so the dialog edits them whatever the
    // engine.
    if (const PlotRangeKind* kind = GetPlotRangeKind(opening.kind)) {
        // For an unknown kind the keys stay zero, the count below stays 0 and no row is shown.
        m_keys = kind->keys;
        m_property = kind->property;
    }
    // The first zero key ends the list, so keys {a, b, 0} give two variables. The size test comes
    // first and keeps the index within the array.
    while (m_count < 3 && m_keys[static_cast<size_t>(m_count)])
        ++m_count;
    CCharString title = ResString(STRING_PLOT_RANGE_TITLE);
    title += opening.dimension == 3 ? " - 3D " : " - 2D ";
    title += TitlePart(opening.buttonText);
    setWindowTitle(FromAnsi(title));
    MakeControls();

    for (int v = 0; v < m_count; ++v) {
        CCharString text;
        if (g_Settings)
            g_Settings->GetString(SECTION_PLOT_DEFAULTS, m_keys[static_cast<size_t>(v)], text,
                                  SETTINGS_LEVEL_USER_MACHINE);
        m_user[static_cast<size_t>(v)] = ReadVariable(text, 1);
    }
    // The user's dialog ends here: it has no radio buttons and no document properties, and the
    // code below uses both.
    if (!IsDocumentScope()) {
        Show(m_user);
        return;
    }
    CCharString fields;
    // The user's ranges are the starting point, so a document without readable defaults of its own
    // opens with them, ready for editing.
    m_document = m_user;
    if (ReadFlaggedDefaults(*opening.properties, m_property, m_useUser, fields)) {
        // A document keeps all variables in one property, three items each, so they start at items
        // 1, 4 and 7; the user's settings have a key per variable, each starting at 1.
        for (int v = 0; v < m_count; ++v)
            m_document[static_cast<size_t>(v)] = ReadVariable(fields, 1 + 3 * v);
    } else {
        m_useUser = false;
    }
    (m_useUser ? m_useUserRadio : m_useDocumentRadio)->setChecked(true);
    Show(m_useUser ? m_user : m_document);
    EnableValues(!m_useUser);
}

void CPlotRangeDlg::MakeControls() {
    auto* layout = new QVBoxLayout(this);
    if (IsDocumentScope()) {
        m_useUserRadio = MakeSettingsRadio(this, STRING_USE_USER_SETTINGS, USE_USER_ID);
        m_useDocumentRadio = MakeSettingsRadio(this, STRING_USE_DOCUMENT_SETTINGS, USE_DOCUMENT_ID);
        layout->addWidget(m_useUserRadio);
        layout->addWidget(m_useDocumentRadio);
        connect(m_useUserRadio, &QRadioButton::clicked, this, [this] { OnUseUser(); });
        connect(m_useDocumentRadio, &QRadioButton::clicked, this, [this] { OnUseDocument(); });
    }
    m_heading = MakeSettingsLabel(this, STRING_PLOT_RANGE_HEADING, HEADING_ID);
    layout->addWidget(m_heading);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    // A kind outside the table takes the names of kind 0, which keeps the index valid.
    const std::array<int, 3>& names = kVariableNames[static_cast<size_t>(
        m_opening.kind >= 0 && m_opening.kind < PLOT_RANGE_KIND_COUNT ? m_opening.kind : 0)];
    // All three rows are made whatever the count, with ids in steps of three: the third row has
    // its name at 6017, its bounds at 6041 and 6042 and its points at 6043.
    for (int v = 0; v < 3; ++v) {
        Row& row = m_rows[static_cast<size_t>(v)];
        const int offset = 3 * v;
        row.name = MakeSettingsLabel(this, 0, NAME_FIRST_ID + offset);
        row.from = MakeSettingsLabel(this, STRING_PLOT_RANGE_LOW_LABEL, NAME_FIRST_ID + offset + 1);
        row.to = MakeSettingsLabel(this, STRING_PLOT_RANGE_HIGH_LABEL, NAME_FIRST_ID + offset + 2);
        row.low = new QLineEdit(this);
        row.low->setObjectName(QString::number(LOW_FIRST_ID + offset));
        row.high = new QLineEdit(this);
        row.high->setObjectName(QString::number(LOW_FIRST_ID + offset + 1));
        row.points = MakeSettingsSpinEdit(this, LOW_FIRST_ID + offset + 2, SPIN_FIRST_ID + v, MIN_POINTS, MAX_POINTS,
                                          MIN_POINTS, 4);
        QWidget* controls[] = {row.name, row.from, row.low, row.to, row.high, row.points};
        for (int c = 0; c < 6; ++c)
            grid->addWidget(controls[c], v, c);
        if (v >= m_count) {
            for (QWidget* control : controls) {
                control->setEnabled(false);
                control->hide();
            }
            row.points->Show(false);
        } else if (names[static_cast<size_t>(v)]) {
            // The label's distance from 6174 picks the text: label 6177 takes the fourth string,
            // STRING_PLOT_VARIABLE_FIRST + 3.
            row.name->setText(FromAnsi(
                ResString(STRING_PLOT_VARIABLE_FIRST + names[static_cast<size_t>(v)] - VARIABLE_NAME_FIRST_ID)));
        }
    }
    // The hidden texts: the variables' names and the refusals.
    for (int n = 0; n < kVariableNameCount; ++n)
        MakeSettingsLabel(this, STRING_PLOT_VARIABLE_FIRST + n, VARIABLE_NAME_FIRST_ID + n)->hide();
    MakeSettingsLabel(this, STRING_PLOT_RANGE_REVERSED, REVERSED_TEXT_ID)->hide();
    MakeSettingsLabel(this, STRING_PLOT_RANGE_NOT_NUMBER, NOT_NUMBER_TEXT_ID)->hide();
    m_pointsName = new QLabel(ResText(STRING_PLOT_RANGE_POINTS_NAME), this);
    m_pointsName->hide();
    layout->addWidget(AddOkCancelButtons(*this));
}

void CPlotRangeDlg::Show(const std::array<Variable, 3>& values) {
    for (int v = 0; v < m_count; ++v) {
        const Row& row = m_rows[static_cast<size_t>(v)];
        const Variable& value = values[static_cast<size_t>(v)];
        row.low->setText(FromAnsi(value.low));
        row.high->setText(FromAnsi(value.high));
        row.points->SetValues(MIN_POINTS, MAX_POINTS, value.points, false, 0, UNIT_TWIPS);
    }
}

void CPlotRangeDlg::EnableValues(bool enable) {
    // OnUseUser and OnUseDocument read the heading's state to learn which set is shown, so it must
    // change together with the fields.
    m_heading->setEnabled(enable);
    for (int v = 0; v < m_count; ++v) {
        const Row& row = m_rows[static_cast<size_t>(v)];
        for (QWidget* control :
             {static_cast<QWidget*>(row.name), static_cast<QWidget*>(row.from), static_cast<QWidget*>(row.to),
              static_cast<QWidget*>(row.low), static_cast<QWidget*>(row.high), static_cast<QWidget*>(row.points)})
            control->setEnabled(enable);
    }
}

bool CPlotRangeDlg::TakeValues() {
    // Values are gathered in a local array and copied only when every row has passed, so a refusal
    // leaves m_taken as it was.
    std::array<Variable, 3> taken;
    for (int v = 0; v < m_count; ++v) {
        const Row& row = m_rows[static_cast<size_t>(v)];
        Variable& value = taken[static_cast<size_t>(v)];
        value.low = ToAnsi(row.low->text().trimmed());
        value.high = ToAnsi(row.high->text().trimmed());
        unsigned refusal = 0;
        // Both texts must be numbers before they are compared. The comparison is numeric, since as
        // text "10" would sort before "9"; equal bounds pass.
        if (!IsNumberText(value.low.GetString()) || !IsNumberText(value.high.GetString()))
            refusal = STRING_PLOT_RANGE_NOT_NUMBER;
        else if (std::strtod(value.high.GetString(), nullptr) < std::strtod(value.low.GetString(), nullptr))
            refusal = STRING_PLOT_RANGE_REVERSED;
        if (refusal) {
            ShowMessageFor(this, MSG_WARNING, MSG_TEXT, ResString(refusal).GetString());
            row.low->setFocus();
            row.low->selectAll();
            return false;
        }
        if (!SpinValue(row.points, value.points)) {
            row.points->ReportInvalid(this, m_pointsName);
            return false;
        }
    }
    m_taken = taken;
    return true;
}

// Two variables give six items, such as "-5,5,25,0,1,30", the layout the constructor reads back
// from the document's property.
CCharString CPlotRangeDlg::ValuesText() const {
    CCharString text;
    for (int v = 0; v < m_count; ++v) {
        if (v)
            text += ",";
        text += VariableText(m_taken[static_cast<size_t>(v)]);
    }
    return text;
}

void CPlotRangeDlg::OnUseUser() {
    // A disabled heading means the user's set is already shown, so a repeated click does nothing.
    if (!m_heading->isEnabled())
        return;
    // The check must come before Show, which overwrites the entries in the controls. After a
    // refusal the other button is checked again; setChecked sends no clicked signal, so
    // OnUseDocument does not run and the entries stay.
    if (!TakeValues()) {
        m_useDocumentRadio->setChecked(true);
        return;
    }
    Show(m_user);
    EnableValues(false);
}

void CPlotRangeDlg::OnUseDocument() {
    // Without this test, a second click on the chosen button would write m_document over what the
    // user has typed.
    if (m_heading->isEnabled())
        return;
    Show(m_document);
    EnableValues(true);
}

void CPlotRangeDlg::accept() {
    // The scope is tested first because the radio button is null in the user's dialog.
    const bool useUser = IsDocumentScope() && m_useUserRadio->isChecked();
    // A refusal returns before QDialog::accept, so the dialog stays open and nothing is stored.
    if (!useUser && !TakeValues())
        return;
    if (!IsDocumentScope()) {
        // Each variable goes under its own key at the user's level, although the constructor read
        // it with SETTINGS_LEVEL_USER_MACHINE.
        for (int v = 0; v < m_count; ++v)
            if (g_Settings)
                g_Settings->SetString(SECTION_PLOT_DEFAULTS, m_keys[static_cast<size_t>(v)],
                                      VariableText(m_taken[static_cast<size_t>(v)]), SETTINGS_LEVEL_USER);
    } else {
        StoreFlaggedDefaults(*m_opening.properties, m_property, useUser, ValuesText());
    }
    QDialog::accept();
}

int CPlotRangeDlg::Run(const Opening& opening, QWidget* parent) {
    // The dialog lives only for this call; accept has stored the values by the time RunModal
    // returns.
    CPlotRangeDlg dialog(opening, parent);
    return RunModal(dialog);
}
