#pragma once

#include "dialogs/properties/doc_info_page.h"

class QLineEdit;

// The document's file, times, language and shell, read only, and its title, which must be a valid key name.
class CSummaryPage : public CDocInfoPage {
public:
    enum : int {
        FILE_ID = 6035,
        FOLDER_ID = 6036,
        CREATED_ID = 6037,
        SAVED_ID = 6038,
        LANGUAGE_ID = 6039,
        SHELL_ID = 6040,
        TITLE_ID = 6041,
    };

    CSummaryPage(CTesvikDoc& document, CTesvikView* view);

    bool OnKillActive() override;
    // The title goes to the record and becomes the document's title at once; an emptied one gives back the path.
    void OnOK() override;

protected:
    void OnInitDialog() override;

private:
    QLineEdit* m_title = nullptr;
};
