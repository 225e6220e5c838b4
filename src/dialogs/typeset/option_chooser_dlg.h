#pragma once

#include "typeset/option_catalog.h"

#include <QDialog>
#include <memory>
#include <string>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The options of a class or package chosen from its catalogue in the style folder: groups, the options of the
// selected group and the options text they make, which may also be typed freely.
class COptionChooserDlg : public QDialog {
public:
    enum : int { TEMPLATE_ID = 6362, GROUPS_ID = 6061, OPTIONS_ID = 6062, TEXT_ID = 6015, EDIT_BUTTON_ID = 6064 };
    enum : int { MODE_CLASS = 1, MODE_PACKAGE = 2 };

    COptionChooserDlg(int mode, const std::string& name, const std::string& options, QWidget* parent);

    // Runs the chooser: the options text chosen on OK.
    static bool Choose(int mode, const std::string& name, std::string& options, QWidget* parent);

    const std::string& GetOptions() const { return m_options; }
    // Whether the catalogue listed no group (its message was shown).
    bool IsUncatalogued() const { return !m_catalog || m_catalog->GetGroups().empty(); }

private:
    void ShowGroup(int g);
    void TakeSelection();
    void EditText();

    std::string m_options;
    std::unique_ptr<COptionCatalog> m_catalog;
    QListWidget* m_groups;
    QListWidget* m_list;
    QLabel* m_text;
    QPushButton* m_edit;
    bool m_filling = false;
};

// A text edited freely in a dialog of its own: an options text (one line) or the whole package list.
class CFreeTextDlg : public QDialog {
public:
    enum : int {
        OPTIONS_TEMPLATE_ID = 6472,
        OPTIONS_EDIT_ID = 6036,
        PACKAGES_TEMPLATE_ID = 6473,
        PACKAGES_EDIT_ID = 6037
    };

    CFreeTextDlg(bool packageList, const std::string& text, QWidget* parent);
    static bool Edit(bool packageList, std::string& text, QWidget* parent);

    std::string GetText() const;

private:
    QPlainTextEdit* m_edit;
};

// A package name picked from those the package list file offers for the class; no file or no package for the class
// leaves OK disabled.
class CPackageChooserDlg : public QDialog {
public:
    enum : int { TEMPLATE_ID = 6475, CLASS_ID = 6012, LIST_ID = 6061 };

    CPackageChooserDlg(const std::string& className, QWidget* parent);
    static bool Choose(const std::string& className, std::string& name, QWidget* parent);

    std::string GetName() const;

private:
    QListWidget* m_list;
};

// The style folder's files the dialogs read: the options catalogue of a mode and the package list.
std::string OptionCataloguePath(int mode);
std::string PackageListPath();
