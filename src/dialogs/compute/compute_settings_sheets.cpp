/*
 * Builds the two sheets of computation settings, one for the user and one for a document, and runs
 * them modally. Both are made from the same page classes; the document's sheet hands each page the
 * preamble to edit, and the engine page is in the user's sheet only. Whether a document changed is
 * found by comparing its raw property texts before and after the run, not from the sheet's result.
 */
#include "dialogs/compute/compute_settings_sheets.h"

#include "app/tesvik_doc.h"
#include "compute/engines/document_options.h"
#include "dialogs/compute/def_opts_page.h"
#include "dialogs/compute/def_vars_page.h"
#include "dialogs/compute/engine_choice_page.h"
#include "dialogs/plots/plot_2d_page.h"
#include "dialogs/plots/plot_3d_page.h"
#include "dialogs/plots/plot_frame_page.h"
#include "dialogs/plots/plot_general_page.h"
#include "foundation/setting_ids.h"
#include "foundation/string_ids.h"
#include "storage/preamble.h"

#include <QApplication>
#include <utility>
#include <vector>

namespace {

// The document's properties that the sheet and the range dialogs of its plot pages edit: the computation options
// and the plot defaults with their ranges.
enum : int { FIRST_SHEET_PROPERTY = CDocumentOptions::PROPERTY_DISPLAY, LAST_SHEET_PROPERTY = 58 };

// The texts of those properties, to tell a change.
struct CPropertyTexts {
    // The flag keeps an absent property apart from one that is present with an empty text.
    std::vector<std::pair<bool, CCharString>> texts;
    explicit CPropertyTexts(const CPreamble& properties) {
        // Both ends are included: from 41 to 58 this makes 18 entries, in the same order in each
        // snapshot, so entries at one position belong to one property.
        for (int property = FIRST_SHEET_PROPERTY; property <= LAST_SHEET_PROPERTY; ++property) {
            CCharString text;
            const bool present = properties.GetSlotRawText(property, text);
            texts.emplace_back(present, text);
        }
    }
    bool operator==(const CPropertyTexts& other) const = default;
};

} // namespace

int RunSettingsSheet(CZJPropertySheet& sheet, QWidget* owner) {
    const int result = sheet.DoModal();
    if (owner)
        owner->activateWindow();
    return result;
}

CUserCompSettingsDlg::CUserCompSettingsDlg(unsigned captionId, QWidget* parent)
    : CZJPropertySheet(captionId, parent, 0) {
    SetSettingsPair(SECTION_PROPERTY_SHEETS, KEY_PROPERTY_SHEETS_USER_COMP_SETTINGS);
    AddPage(new CDefVarsPage);
    AddPage(new CDefOptsPage);
    AddPage(new CMapleEnginePage);
    AddPage(new CPlotFramePage);
    AddPage(new CPlot2DPage);
    AddPage(new CPlot3DPage);
    AddPage(new CPlotGeneralPage);
}

int CUserCompSettingsDlg::Run() {
    // Taken before the sheet is shown, because a shown sheet would itself become the active
    // window.
    QWidget* owner = QApplication::activeWindow();
    CUserCompSettingsDlg sheet(STRING_USER_COMPUTE_SETTINGS_TITLE, owner);
    return RunSettingsSheet(sheet, owner);
}

CDocCompSettingsDlg::CDocCompSettingsDlg(CPreamble& properties, QWidget* parent)
    : CZJPropertySheet(STRING_DOC_COMPUTE_SETTINGS_TITLE, parent, 0) {
    SetSettingsPair(SECTION_PROPERTY_SHEETS, KEY_PROPERTY_SHEETS_DOC_COMP_SETTINGS);
    AddPage(new CDefVarsPage(properties));
    AddPage(new CDefOptsPage(properties));
    AddPage(new CPlotFramePage(properties));
    AddPage(new CPlot2DPage(properties));
    AddPage(new CPlot3DPage(properties));
    AddPage(new CPlotGeneralPage(properties));
}

bool CDocCompSettingsDlg::Edit(CTesvikDoc& document) {
    CPreamble* properties = document.GetPreamble();
    if (!properties)
        return false;
    // The snapshot must come before the run, since the pages work on this same preamble.
    const CPropertyTexts before(*properties);
    QWidget* owner = QApplication::activeWindow();
    CDocCompSettingsDlg sheet(*properties, owner);
    // A range dialog writes on its own OK, so a sheet cancelled afterwards may still have changed the document.
    RunSettingsSheet(sheet, owner);
    // A value changed and then put back to its earlier text counts as no change, so the document
    // is not marked modified for it.
    if (CPropertyTexts(*properties) == before)
        return false;
    document.MarkContentModified();
    return true;
}
