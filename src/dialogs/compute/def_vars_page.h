#pragma once

#include "compute/engines/document_options.h"
#include "dialogs/framework/property_sheet.h"

#include <array>
#include <vector>

class CPreamble;
class CSpinEdit;
class QCheckBox;
class QLabel;
class QRadioButton;

// The options of answers and input: display digits, the scientific-notation threshold and four readings (argument
// lists, j as the imaginary unit, log to base 10, Bessel letters). The user variant edits the user's settings and
// the session's values; the document variant edits the document's property 41, or leaves the document on the user's
// settings. Leaving the page checks the two numbers: digits beyond the engine's own are warned about once, and a
// threshold above the digits is refused.
class CDefVarsPage : public CZJPropertyPage {
public:
    enum : int {
        USER_TEMPLATE = 6372,
        DOCUMENT_TEMPLATE = 6373,
        DIGITS_EDIT_ID = 6036,
        DIGITS_SPIN_ID = 6208,
        THRESHOLD_EDIT_ID = 6037,
        THRESHOLD_SPIN_ID = 6209,
        FIRST_CHECK_ID = 6101,
        DIGITS_LABEL_ID = 6002,
        THRESHOLD_LABEL_ID = 6003,
        NUMBERS_HEADING_ID = 6011,
        READING_HEADING_ID = 6012,
        USE_USER_ID = 6083,
        USE_DOCUMENT_ID = 6084,
    };
    enum : int { MIN_VALUE = 1, MAX_VALUE = 1000, MAX_CHARACTERS = 4 };

    CDefVarsPage();
    explicit CDefVarsPage(CPreamble& properties);

    // The digits the active engine computes with; 0 without an engine that has them.
    static int ActiveEngineDigits();

    void OnUseUser();
    void OnUseDocument();
    bool OnKillActive() override;
    void OnOK() override;

protected:
    void OnInitDialog() override;

private:
    enum : int { OPTION_COUNT = 6 };
    using Values = std::array<int, OPTION_COUNT>;

    CDefVarsPage(int templateId, CPreamble* properties);
    bool IsDocumentVariant() const { return m_properties != nullptr; }
    void Show(const Values& values);
    // The values the controls show; a number that does not read keeps its value in `values`.
    void Take(Values& values);

    CPreamble* m_properties;
    // Options 2 to 7: the user's, the document's own and the edited ones.
    Values m_user{};
    CDocumentOptions m_document;
    Values m_edited{};
    int m_engineDigits = 0;
    bool m_warnDigits = true;
    CSpinEdit* m_digits = nullptr;
    CSpinEdit* m_threshold = nullptr;
    QLabel* m_digitsLabel = nullptr;
    QLabel* m_thresholdLabel = nullptr;
    std::vector<QCheckBox*> m_checks;
    std::vector<QWidget*> m_valueControls;
    QRadioButton* m_useUser = nullptr;
    QRadioButton* m_useDocument = nullptr;
};
