/*
 * Puts together a sheet of three pages that work on one shared page style, the document's own, and
 * on its preamble. Open tests what the constructor takes for granted, then builds and shows the
 * sheet.
 */
#include "dialogs/properties/page_setup_sheet.h"

#include "app/program_settings.h"
#include "app/tesvik_doc.h"
#include "dialogs/properties/counters_page.h"
#include "dialogs/properties/header_footer_page.h"
#include "dialogs/properties/margin_page.h"
#include "editing/page_style.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "view/tesvik_view.h"

CPageSetupSheet::CPageSetupSheet(CPreamble& preamble, CTesvikView& view)
    : CPSheetFramed(STRING_PAGE_SETUP_CAPTION, view, 0), m_style(*view.GetSource().owner->GetPageSetup()) {
    auto* margins = new CMarginPage(m_style, preamble, view);
    AddPage(margins);
    // Takes the margins page by reference, so that page has to be created first.
    AddPage(new CHeaderFooterPage(m_style, preamble, view, *margins));
    AddPage(new CCountersPage(m_style, preamble, view));
    SetSettingsPair(SECTION_PROPERTY_SHEETS, KEY_PROPERTY_SHEETS_PAGE_SETUP);
}

bool CPageSetupSheet::ApplyAll() {
    // The unit is stored whatever the base class then returns; 0 counts as no unit and leaves the
    // setting alone.
    if (g_Settings && m_style.m_option != 0)
        g_Settings->SetInt(SECTION_STYLES, KEY_STYLES_PAGE_UNIT, m_style.m_option, SETTINGS_LEVEL_USER);
    return CPSheetFramed::ApplyAll();
}

bool CPageSetupSheet::Open(CTesvikView& view) {
    CTesvikDoc* document = view.GetSource().owner;
    CPreamble* preamble = document ? document->GetPreamble() : nullptr;
    // The constructor dereferences the owner and its page setup untested, so both are checked
    // here.
    if (!preamble || !document->GetPageSetup())
        return false;
    auto* sheet = new CPageSetupSheet(*preamble, view);
    if (!sheet->CreateFramed(1, nullptr)) {
        delete sheet;
        return false;
    }
    return true;
}
