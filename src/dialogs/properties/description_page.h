#pragma once

#include "dialogs/properties/doc_info_page.h"

class QLineEdit;
class QPlainTextEdit;

// A short text, which must be a valid key name, and a free text about the document.
class CDescriptionPage : public CDocInfoPage {
public:
    enum : int { SHORT_TEXT_ID = 6035, FREE_TEXT_ID = 6036 };

    CDescriptionPage(CTesvikDoc& document, CTesvikView* view);

    bool OnKillActive() override;
    void OnOK() override;

protected:
    void OnInitDialog() override;

private:
    QLineEdit* m_short = nullptr;
    QPlainTextEdit* m_free = nullptr;
};
