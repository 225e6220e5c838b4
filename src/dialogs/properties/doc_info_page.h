#pragma once

#include "dialogs/framework/property_sheet.h"
#include "view/tesvik_view.h"

#include <QPointer>

class CPreamble;
class CTesvikDoc;

// A page of the document information sheet: it edits the sheet's copy of the document's preamble, which the sheet
// hands back to the document on OK.
class CDocInfoPage : public CZJPropertyPage {
public:
    // Preamble slots the pages edit besides those the document reads itself.
    enum : int {
        SLOT_DESCRIPTION = 0,
        SLOT_SHORT_TEXT = 9,
        SLOT_LANGUAGE = 14,
        SLOT_DISPLAY_FLAGS = 29,
        SLOT_PRINT_OPTIONS = 33,
        SLOT_ZOOM = 39,
        SLOT_GRAPHICS_OPTIONS = 60,
    };

    CDocInfoPage(int templateId, unsigned captionId, CTesvikDoc& document, CTesvikView* view)
        : CZJPropertyPage(templateId, captionId), m_document(&document), m_view(view) {}

    void SetRecord(CPreamble* record) { m_record = record; }

protected:
    CPreamble* m_record = nullptr;
    CTesvikDoc* m_document;
    QPointer<CTesvikView> m_view;
};
