#pragma once

#include "dialogs/compute/compute_panel.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;

// The document's definitions, listed in a pane that cannot be edited; it sends nothing.
class CDefinitionsViewDlg : public CComputePanel {
public:
    enum : int { TEMPLATE_ID = 6321, PANE_KIND = 9215 };
    explicit CDefinitionsViewDlg(CTesvikView& owner);

protected:
    void AddFields(QGridLayout& /*grid*/) override {}
    bool BuildMessage(CCommandMessage& /*message*/) override { return false; }
    bool NeedsPane() const override { return false; }
    bool SendsMessage() const override { return false; }
};

// Defines the function typed in the pane as a function of the engine (the engine text: its name and arguments),
// optionally read from a library first. The Maple and MuPAD panels differ in where the library may come from.
class CEngineFunctionDlg : public CComputePanel {
public:
    enum : int { FUNCTION_ID = 6036, FILE_ID = 6037, BROWSE_ID = 6064, PACKAGE_ID = 6132, FIRST_SOURCE = 6075 };

    // The path of the library file, as the file chooser or the user typed it.
    void SetLibraryFile(const QString& path);

protected:
    // The sources are the lines of the string resource: none, then (Maple) by the function's name and a package,
    // last a library file.
    CEngineFunctionDlg(int templateId, CTesvikView& owner, unsigned sourcesId, unsigned filterId, unsigned folderId);
    void AddFields(QGridLayout& grid) override;
    bool BuildMessage(CCommandMessage& message) override;
    bool FieldsReady() const override;

private:
    int Source() const;
    bool IsFileSource() const;
    void OnSourceChosen();
    void Browse();
    // The package list the engine loads for the chosen source.
    std::string PackageText() const;

    unsigned m_sourcesId;
    unsigned m_filterId;
    unsigned m_folderId;
    QLineEdit* m_function = nullptr;
    QLineEdit* m_file = nullptr;
    QPushButton* m_browse = nullptr;
    QComboBox* m_packages = nullptr;
    QButtonGroup* m_sources = nullptr;
};

class CMapleFunctionDlg : public CEngineFunctionDlg {
public:
    enum : int { TEMPLATE_ID = 6335 };
    explicit CMapleFunctionDlg(CTesvikView& owner);
};

class CMupadFunctionDlg : public CEngineFunctionDlg {
public:
    enum : int { TEMPLATE_ID = 6336 };
    explicit CMupadFunctionDlg(CTesvikView& owner);
};

bool OpenDefinitionsView(CTesvikView& view);
// The panel of the active engine; false, and nothing opens, without one.
bool OpenEngineFunctionPanel(CTesvikView& view);
