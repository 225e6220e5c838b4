/*
 * Builds the document information sheet around a private preamble filled from the document. All
 * five pages share that one record, so what they write stays in the copy until ApplyAll succeeds
 * and passes the whole record to the document.
 */
#include "dialogs/properties/doc_info_dlg.h"

#include "app/tesvik_doc.h"
#include "dialogs/properties/description_page.h"
#include "dialogs/properties/doc_option_page.h"
#include "dialogs/properties/link_page.h"
#include "dialogs/properties/print_options_page.h"
#include "dialogs/properties/summary_page.h"
#include "foundation/setting_ids.h"
#include "foundation/string_ids.h"
#include "storage/preamble.h"
#include "view/tesvik_view.h"

CDocInfoDlg::CDocInfoDlg(unsigned captionId, CTesvikDoc& document, CTesvikView& owner)
    : CZJPropertySheet(captionId, &owner, 0), m_document(document), m_record(std::make_unique<CPreamble>()) {
    document.GetDocInfo(*m_record);
    CDocInfoPage* pages[] = {new CSummaryPage(document, &owner), new CDescriptionPage(document, &owner),
                             new CPrintOptionsPage(document, &owner), new CLinkPage(document, &owner),
                             new COptionPage(document, &owner)};
    // Each page gets the record before it is added, so its OnInitDialog finds the data to show.
    for (CDocInfoPage* page : pages) {
        page->SetRecord(m_record.get());
        AddPage(page);
    }
    SetSettingsPair(SECTION_PROPERTY_SHEETS, KEY_PROPERTY_SHEETS_DOCUMENT_INFO);
}

// Defined here because the unique_ptr needs the complete CPreamble, which the header only
// declares.
CDocInfoDlg::~CDocInfoDlg() = default;

bool CDocInfoDlg::ApplyAll() {
    // The base class goes first: if it fails, the document keeps its old information.
    if (!CZJPropertySheet::ApplyAll())
        return false;
    m_document.SetDocInfo(*m_record);
    return true;
}

bool CDocInfoDlg::Edit(CTesvikDoc& document, CTesvikView& view) {
    CDocInfoDlg sheet(STRING_DOC_INFO_CAPTION, document, view);
    return sheet.DoModal() == QDialog::Accepted;
}
