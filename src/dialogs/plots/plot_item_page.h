#pragma once

#include "dialogs/framework/framed_sheet.h"

#include <initializer_list>

class CFramePlacement;
class CPlotRecord;
class CSpinEdit;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// What the plane and the space item pages share: the item's expression in a math pane, the plot type's name, the
// item selector with its add and delete buttons, and the intervals button. The subclass shows and reads the values
// of the item. An item is saved into the sheet's copy of the plot when the user moves to another item and at OK,
// and only when something of it changed; an item whose expression was emptied is deleted instead of saved.
class CPlotItemPage : public CPPageView {
public:
    enum : int {
        EXPRESSION_CAPTION_ID = 6001,
        NUMBER_CAPTION_ID = 6010,
        NUMBER_ID = 6035,
        TYPE_NAME_ID = 6047,
        ADD_ID = 6064,
        DELETE_ID = 6065,
        INTERVALS_ID = 6067,
        EMPTY_TEXT_ID = 6187,
        NUMBER_SPIN_ID = 6207,
    };
    // The pane's document flags with an engine to compute, and without one.
    enum : int { PANE_WITH_ENGINE = 1023, PANE_WITHOUT_ENGINE = 33791 };

    int GetCurrentItem() const { return m_current; }
    bool OnKillActive() override;
    void OnOK() override;
    // What the item selector and the buttons do.
    void OnItemNumber();
    void OnAdd();
    void OnDelete();
    void OnIntervals();

    // The string that names a plot type.
    static unsigned PlotTypeNameStringId(int type);
    // The active engine's id; 0 without one.
    static int ActiveEngine();

protected:
    CPlotItemPage(int templateId, CTesvikView& owner, CFramePlacement& frame, int paneCount);

    void OnInitDialog() override;
    // The subclass's controls below the common ones, and their filling.
    virtual void MakeValueControls(QGridLayout& grid, int& row) = 0;
    // Item n's values from the record; the controls show them; the rules of the plot type and the item.
    virtual void LoadValues(int n) = 0;
    virtual void ShowValues() = 0;
    virtual void LayOut() = 0;
    // Whether a control differs from the values loaded (the panes aside).
    virtual bool ValuesChanged() const = 0;
    // Whether a pane other than the expression's was changed.
    virtual bool OtherPaneChanged() { return false; }
    // The controls into item n of the record.
    virtual void ApplyItem(int n) = 0;
    virtual void SaveCustomColors() = 0;
    // The name of the plot type the field shows; 0 leaves it empty.
    virtual unsigned TypeNameStringId() const { return PlotTypeNameStringId(m_plotType); }
    // Refusals of the subclass's fields when the page is left.
    virtual bool CheckValues() { return true; }

    CFramePlacement& Frame() { return m_frame; }
    CPlotRecord* Record() const { return m_record; }
    int PlotType() const { return m_plotType; }
    void SetPlotType(int type) { m_plotType = type; }
    QPushButton* IntervalsButton() const { return m_intervals; }
    // Disables what an engine is needed for; with more than one item the selector stays, to step through them.
    void EnableForBrowsing();
    // A row of the grid a name table's choice takes, with its label: the combo is made into `combo`.
    struct CNameComboRow {
        unsigned label;
        int labelId;
        QComboBox*& combo;
        int id;
        unsigned table;
    };
    void AddNameCombos(QGridLayout& grid, int& row, std::initializer_list<CNameComboRow> rows);

private:
    void LoadAndShow(int n);
    bool IsExpressionEmpty();
    bool ItemChanged();
    // The item into the record when something of it changed.
    void SaveIfChanged();
    void RemoveCurrent();
    void ShowSelector();

    CFramePlacement& m_frame;
    QPointer<CTesvikView> m_owner;
    CPlotRecord* m_record = nullptr;
    int m_plotType = 0;
    int m_openingCount = 0;
    int m_current = 1;
    bool m_guard = false;
    bool m_intervalsChanged = false;
    // An item was saved, added or deleted since the page opened.
    bool m_itemsChanged = false;
    QLineEdit* m_typeName = nullptr;
    CSpinEdit* m_number = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_intervals = nullptr;
};
