#pragma once

#include "dialogs/framework/property_sheet.h"

class CColorCombo;
class CSpinEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

// The marker colour, the interface language, what the main window's close keeps, and two limits.
class CGeneralPage : public CZJPropertyPage {
public:
    enum : int {
        COLOUR_ID = 6133,
        KEEP_FIND_TEXT_ID = 6101,
        FULL_PATH_ID = 6102,
        WORKSPACE_ID = 6103,
        ACTIVE_DOCUMENT_ID = 6075,
        EVERY_DOCUMENT_ID = 6076,
        ACTIVE_WINDOW_ID = 6077,
        EVERY_WINDOW_ID = 6078,
        LANGUAGE_ID = 6132,
        LANGUAGE_LABEL_ID = 6010,
        UNDO_ID = 6037,
        UNDO_LABEL_ID = 6176,
        CACHE_ID = 6039,
        CACHE_LABEL_ID = 6178,
    };
    // The paragraph cache setting counts five times the paragraphs the page shows.
    enum : int { CACHE_FACTOR = 5 };

    CGeneralPage();

    void OnWorkspaceClicked();
    bool OnKillActive() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    void OnInitDialog() override;

private:
    void EnableWorkspaceItems();
    // Stores the language chosen when it is another one (told to take effect at the next start).
    void CommitLanguage(bool apply);

    CColorCombo* m_colour = nullptr;
    QCheckBox* m_keepFindText = nullptr;
    QCheckBox* m_fullPath = nullptr;
    QCheckBox* m_workspace = nullptr;
    QRadioButton* m_radios[4] = {};
    QComboBox* m_language = nullptr;
    QLabel* m_languageLabel = nullptr;
    CSpinEdit* m_undo = nullptr;
    CSpinEdit* m_cache = nullptr;
    QLabel* m_undoLabel = nullptr;
    QLabel* m_cacheLabel = nullptr;
};
