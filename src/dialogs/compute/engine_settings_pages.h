#pragma once

#include "dialogs/framework/property_sheet.h"

#include <optional>
#include <vector>

class CSpinEdit;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

// Where the settings of an engine live: its section and the keys of its digits, series order, menu choice, error
// reporting, command display and log flags. The same keys feed its connection's options 8 to 12.
struct CEngineSettingKeys {
    int section;
    int digits;
    int seriesOrder;
    int menuChoice;
    int errorReporting;
    int commandDisplay;
    int logFlags;
    // The keys of the engine; none for an engine without settings.
    static std::optional<CEngineSettingKeys> Of(int engine);
};

// The active engine's limits: the digits it computes with, the order of series solutions, and whether its compute
// menu holds the extra commands. A change takes effect in the engine at once; the menu is built again.
class CEngGenPage : public CZJPropertyPage {
public:
    enum : int {
        TEMPLATE = 6374,
        DIGITS_EDIT_ID = 6035,
        DIGITS_SPIN_ID = 6207,
        DIGITS_LABEL_ID = 6001,
        SERIES_EDIT_ID = 6038,
        SERIES_SPIN_ID = 6210,
        SERIES_LABEL_ID = 6004,
        MENU_CHECK_ID = 6100,
    };

    // The settings of the active engine, read now.
    CEngGenPage();

    bool OnKillActive() override;
    void OnOK() override;

protected:
    void OnInitDialog() override;

private:
    std::optional<CEngineSettingKeys> m_keys;
    int m_digits = 0;
    int m_seriesOrder = 0;
    int m_menuChoice = 0;
    CSpinEdit* m_digitsEdit = nullptr;
    CSpinEdit* m_seriesEdit = nullptr;
    QLabel* m_digitsLabel = nullptr;
    QLabel* m_seriesLabel = nullptr;
    QCheckBox* m_menuCheck = nullptr;
};

// How the active engine reports errors and shows commands, what its traffic log records, and the log itself: the
// log buttons act at once, also when the sheet is then cancelled.
class CErrHdlrPage : public CZJPropertyPage {
public:
    enum : int {
        TEMPLATE = 6377,
        ERROR_FIRST_ID = 6075,
        DISPLAY_FIRST_ID = 6079,
        LOG_FLAG_FIRST_ID = 6100,
        LOG_ON_ID = 6064,
        LOG_OFF_ID = 6065,
        LOG_CLEAR_ID = 6066,
        DEFAULTS_ID = 6067,
    };
    // The log flag kept when the page writes the flags: not one of its check boxes.
    enum : int { KEPT_LOG_FLAG = 0x10, LOG_FLAG_CHECKS = 4 };

    CErrHdlrPage();

    void OnLogOn();
    void OnLogOff();
    void OnClearLog();
    void OnDefaults();
    void OnOK() override;

protected:
    void OnInitDialog() override;

private:
    void ShowLogState();

    std::optional<CEngineSettingKeys> m_keys;
    int m_errorReporting = 0;
    int m_commandDisplay = 0;
    int m_logFlags = 0;
    std::vector<QRadioButton*> m_error;
    std::vector<QRadioButton*> m_display;
    std::vector<QCheckBox*> m_flags;
    QPushButton* m_logOn = nullptr;
    QPushButton* m_logOff = nullptr;
};

// The active engine's settings sheet: its limits and its error handling, reopening on the page last shown.
class CMapleSetDlg : public CZJPropertySheet {
public:
    // The caption names the engine: 4432 for Maple, 4453 for MuPAD.
    CMapleSetDlg(unsigned captionId, QWidget* parent);
    // The caption of the active engine's sheet; 0 without an active engine.
    static unsigned CaptionOfActiveEngine();
};
