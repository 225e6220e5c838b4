/*
 * Shows three on/off plot defaults as check boxes and turns them to and from a text of
 * comma-separated 0s and 1s. A box's position in m_checks is its field in that text, so making,
 * showing and reading the boxes all depend on the order of the table in MakeValueControls. The
 * text kept in a document has one more number in front, which becomes useUser.
 */
#include "dialogs/plots/plot_general_page.h"

#include "dialogs/controls/settings_controls.h"
#include "foundation/setting_ids.h"
#include "foundation/string_ids.h"
#include "plots/plot_defaults.h"
#include "storage/preamble.h"

#include <QCheckBox>
#include <QGridLayout>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

const CPlotDefaultsPage::Place kGeneralPlace = {CPlotGeneralPage::USER_TEMPLATE, CPlotGeneralPage::DOCUMENT_TEMPLATE,
                                                STRING_PLOT_GENERAL_PAGE,        KEY_PLOT_DEFAULTS_PLOT_GENERAL,
                                                PROPERTY_PLOT_GENERAL,           0};
// The numbers the document's text may hold; later ones are ignored.
constexpr size_t kMaxNumbers = 16;
// A longer run of digits stays at this (only zero or not matters).
constexpr long kNumberLimit = 1000000000;

} // namespace

CPlotGeneralPage::CPlotGeneralPage() : CPlotDefaultsPage(kGeneralPlace, nullptr) {}

CPlotGeneralPage::CPlotGeneralPage(CPreamble& properties) : CPlotDefaultsPage(kGeneralPlace, &properties) {}

void CPlotGeneralPage::MakeValueControls(QGridLayout& grid, int& row) {
    const struct {
        unsigned text;
        int id;
    } checks[] = {{STRING_PLOT_KEEP_SNAPSHOT, SNAPSHOT_ID},
                  {STRING_PLOT_RECOMPUTE_ALL, RECOMPUTE_ID},
                  {STRING_PLOT_OPEN_SHEET, OPEN_SHEET_ID}};
    for (const auto& check : checks) {
        m_checks.push_back(MakeSettingsCheck(this, check.text, check.id));
        grid.addWidget(m_checks.back(), row++, 0, 1, 4);
        AddValueControl(m_checks.back());
    }
}

void CPlotGeneralPage::ShowValues(const CCharString& values) {
    // Fields count from 1 while m_checks counts from 0, so the box at index 2 takes field 3.
    for (size_t i = 0; i < m_checks.size(); ++i)
        m_checks[i]->setChecked(std::atoi(ValueField(values, static_cast<int>(i) + 1).GetString()) != 0);
}

CCharString CPlotGeneralPage::ReadValues() {
    CCharString values;
    for (QCheckBox* check : m_checks)
        values += CCharString(values.IsEmpty() ? "" : ",") + (check->isChecked() ? "1" : "0");
    return values;
}

bool CPlotGeneralPage::ReadDocumentValues(const CPreamble& properties, bool& useUser, CCharString& values) const {
    CCharString text;
    if (!properties.GetSlotString(PROPERTY_PLOT_GENERAL, text) || text.IsEmpty())
        return false;
    std::vector<long> numbers;
    long number = 0;
    for (int i = 0; i <= text.GetLength() && numbers.size() < kMaxNumbers; ++i) {
        // The end of the text acts as a last comma, so the final number is stored too. Characters
        // other than digits and commas are skipped without ending a number: "1 2,0" gives 12 and
        // 0.
        const char c = i < text.GetLength() ? text[i] : ',';
        if (c >= '0' && c <= '9') {
            number = std::min(number * 10 + (c - '0'), kNumberLimit);
        } else if (c == ',') {
            numbers.push_back(number);
            number = 0;
        }
    }
    // Missing numbers count as 0, so four can be read however short the text was: "1,1" becomes 1,
    // 1, 0, 0, which sets useUser and gives "1,0,0".
    numbers.resize(std::max<size_t>(numbers.size(), 4), 0);
    useUser = numbers[0] != 0;
    values = CCharString();
    for (size_t i = 1; i < 4; ++i)
        values += CCharString(i > 1 ? "," : "") + (numbers[i] != 0 ? "1" : "0");
    return true;
}
