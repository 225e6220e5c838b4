#pragma once

#include "dialogs/framework/property_sheet.h"

#include <string>

class CDocClassRecord;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The document class's options and, for a "\documentclass" document, its packages: a sheet over a copy of the class
// record, which the pages change at once; the caller keeps the copy on OK.
class CLaTeXClassDialog : public CZJPropertySheet {
public:
    CLaTeXClassDialog(CDocClassRecord& record, QWidget* parent);

    // Runs the sheet over the active window on the record; true for OK.
    static bool Edit(CDocClassRecord& record);
};

// The class name and its options text.
class CClassOpts : public CZJPropertyPage {
public:
    enum : int { TEMPLATE_ID = 6471, NAME_ID = 6011, OPTIONS_ID = 6012, CHOOSE_ID = 6064 };

    explicit CClassOpts(CDocClassRecord& record);

protected:
    void OnInitDialog() override;

private:
    void ChooseOptions();

    CDocClassRecord& m_record;
    QLineEdit* m_options = nullptr;
};

// The package list: a package's options, the whole list as text, adding and removing packages.
class CPkgOpts : public CZJPropertyPage {
public:
    enum : int {
        TEMPLATE_ID = 6474,
        LIST_ID = 6061,
        OPTIONS_ID = 6012,
        DESCRIPTION_ID = 6014,
        OPTIONS_BUTTON_ID = 6064,
        TEXT_BUTTON_ID = 6066,
        ADD_ID = 6067,
        REMOVE_ID = 6068,
    };

    explicit CPkgOpts(CDocClassRecord& record);

protected:
    void OnInitDialog() override;

private:
    std::string ListText() const;
    void StoreList(const std::string& text);
    void Fill();
    void ShowOptions(int row);
    void ChooseOptions();
    void AddPackage();
    void RemovePackage();
    void EditAsText();
    void EnablePackageButtons(bool enable);

    CDocClassRecord& m_record;
    QListWidget* m_list = nullptr;
    QLabel* m_options = nullptr;
    QLabel* m_description = nullptr;
    QPushButton* m_optionsButton = nullptr;
    QPushButton* m_removeButton = nullptr;
};
