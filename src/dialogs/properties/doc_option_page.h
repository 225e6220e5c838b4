#pragma once

#include "dialogs/properties/doc_info_page.h"

class QCheckBox;

// How the document is saved (its working file kept beside it, LaTeX written on an ordinary save) and what it keeps
// of its view: the display flags, the zoom, and one graphics option.
class COptionPage : public CDocInfoPage {
public:
    enum : int {
        KEEP_WORKING_FILE_ID = 6100,
        WRITE_LATEX_ID = 6101,
        KEEP_DISPLAY_ID = 6102,
        KEEP_ZOOM_ID = 6103,
        GRAPHICS_OPTION_ID = 6104,
        GRAPHICS_ITEM_ID = 6144,
    };
    // The graphics option bit of slot 60 this page owns.
    enum : int { GRAPHICS_BIT = 0x20 };

    COptionPage(CTesvikDoc& document, CTesvikView* view);

    void OnKeepWorkingFile();
    void OnOK() override;

protected:
    void OnInitDialog() override;

private:
    QCheckBox* m_boxes[5] = {};
    int m_flags = 0;
};
