#pragma once

#include "dialogs/framework/dialog_description.h"
#include "dialogs/framework/zj_custom_dlg.h"

#include <QWidget>
#include <map>

class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QPushButton;

// A dialog made from its description (the generated header of its table under resources/dialogs): the controls are
// made, named by their ids and laid out in the description's grid, with the OK and Cancel buttons below when
// described; the bound settings are shown on opening and stored on OK. The dialog class adds only its behaviour:
// ranges, validation, previews, enabling rules.
class CDescribedDlg : public CZJCustomDlg {
public:
    CDescribedDlg(const CDialogDescription& description, QWidget* parent);

    // Stores the bound settings and closes; a dialog that validates calls it once its checks pass.
    void accept() override;

    // The OK and Cancel buttons of a description with them.
    QPushButton& GetOkButton() const;
    QPushButton& GetCancelButton() const;
    // The control of the id, of the widget class the description's kind makes.
    template <class Widget>
    Widget& GetControl(int id) const {
        return dynamic_cast<Widget&>(ControlWidget(id));
    }

    // The label that names the control; null for none.
    const QLabel* LabelOf(int id) const;

private:
    QWidget& ControlWidget(int id) const;
    QWidget& MakeControl(const CDialogControl& control);
    QGridLayout& GridOf(int group);

    const CDialogDescription& m_description;
    QGridLayout* m_grid;
    QDialogButtonBox* m_buttons = nullptr;
    std::map<int, QWidget*> m_controls;
    std::map<int, QGridLayout*> m_groupGrids;
};
