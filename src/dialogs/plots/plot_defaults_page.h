#pragma once

#include "dialogs/framework/property_sheet.h"
#include "foundation/char_string.h"

#include <vector>

class CPreamble;
class QComboBox;
class QGridLayout;
class QPushButton;
class QRadioButton;

// A page of plot defaults in one of two variants: the user's, kept as one value of section 982, or a document's,
// kept in a property behind its flag (plot_defaults_slots.h). A set of values travels as the value's text, so the
// page keeps three of them: the user's, the document's own (which come back when the document's own values are
// chosen again) and, at OK, the controls' own. Nothing is written before OK.
class CPlotDefaultsPage : public CZJPropertyPage {
public:
    enum : int { USE_USER_ID = 6083, USE_DOCUMENT_ID = 6084, RANGE_FIRST_ID = 6064, RANGE_COUNT = 6 };

    // Where the page's values live, and its range buttons: the dimension of the plots whose ranges they open (0: none).
    struct Place {
        int userTemplate;
        int documentTemplate;
        unsigned caption;
        int key;
        int property;
        int dimension;
    };

    bool IsDocumentVariant() const { return m_properties != nullptr; }
    void OnUseUser();
    void OnUseDocument();
    void OnOK() override;

protected:
    CPlotDefaultsPage(const Place& place, CPreamble* properties);

    void OnInitDialog() override;
    // Adds the page's own controls from the row on, each value control through AddValueControl.
    virtual void MakeValueControls(QGridLayout& grid, int& row) = 0;
    virtual void ShowValues(const CCharString& values) = 0;
    virtual CCharString ReadValues() = 0;
    // Enables the value controls; a page whose controls depend on each other refines it.
    virtual void EnableValues(bool enable);
    // The document's flag and values from its property; false when it has none.
    virtual bool ReadDocumentValues(const CPreamble& properties, bool& useUser, CCharString& values) const;

    void AddValueControl(QWidget* control) { m_valueControls.push_back(control); }
    // Whether the value controls are in force (the user's variant, or the document's own values chosen).
    bool ValuesEnabled() const { return !IsDocumentVariant() || !m_useUser; }

private:
    void OpenRange(int button);

    Place m_place;
    CPreamble* m_properties;
    CCharString m_user;
    CCharString m_document;
    bool m_useUser = false;
    std::vector<QWidget*> m_valueControls;
    std::vector<QPushButton*> m_rangeButtons;
    QRadioButton* m_useUserRadio = nullptr;
    QRadioButton* m_useDocumentRadio = nullptr;
};

// A combo box of the choices of a display name table (plot_name_tables.h), each entry with its id as item data.
QComboBox* MakeNameCombo(QWidget* page, int controlId, unsigned displayTable);
// Selects the entry whose data is the id (none without one), and the selected entry's id (0 without a selection).
void SelectNameId(QComboBox* combo, int id);
int SelectedNameId(const QComboBox* combo);
// A field of a comma-separated value, counted from 1; empty past the last.
CCharString ValueField(const CCharString& values, int n);
// The name of an id in a name table (empty for none), and the id of a field's name (0 for none).
CCharString NameOfId(unsigned table, int id);
int IdOfField(const CCharString& values, int n, unsigned table);
