#pragma once

#include "dialogs/framework/property_sheet.h"

#include <memory>

class CPreamble;
class CTesvikDoc;
class CTesvikView;

// The document information sheet: its pages edit a copy of the document's preamble, which OK hands back to the
// document in one step; Cancel changes nothing.
class CDocInfoDlg : public CZJPropertySheet {
public:
    CDocInfoDlg(unsigned captionId, CTesvikDoc& document, CTesvikView& owner);
    ~CDocInfoDlg() override;

    const CPreamble& GetRecord() const { return *m_record; }
    bool ApplyAll() override;

    // The sheet over the view, run modally; true for OK.
    static bool Edit(CTesvikDoc& document, CTesvikView& view);

private:
    CTesvikDoc& m_document;
    std::unique_ptr<CPreamble> m_record;
};
