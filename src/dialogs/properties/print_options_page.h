#pragma once

#include "dialogs/properties/doc_info_page.h"

#include <cstdint>

class QCheckBox;

// What printing shows of the document: the five display bits (or the view's at print time), five more print options,
// or the program's default word.
class CPrintOptionsPage : public CDocInfoPage {
public:
    enum : int {
        FIRST_BOX_ID = 6100,
        LAST_BOX_ID = 6111,
        AS_DISPLAYED_ID = 6110,
        USE_DEFAULT_ID = 6111,
        SAVE_DEFAULT_ID = 6064,
    };
    // Bits of the print options word.
    enum : uint32_t { PRINT_AS_DISPLAYED = 0x20, PRINT_OWN_FLAGS = 0x40 };

    CPrintOptionsPage(CTesvikDoc& document, CTesvikView* view);

    void OnOK() override;
    // The word the boxes give: 0 for the default unless asked to ignore it.
    uint32_t ReadPrintFlags(bool ignoreDefault) const;
    void ShowPrintFlags(uint32_t word);
    void OnAsDisplayed();
    void OnUseDefault();
    // The boxes' word becomes the program's default.
    void SaveAsDefault();

protected:
    void OnInitDialog() override;

private:
    QCheckBox* Box(int id) const { return m_boxes[id - FIRST_BOX_ID]; }
    void EnableControls();

    QCheckBox* m_boxes[LAST_BOX_ID - FIRST_BOX_ID + 1] = {};
};
