#pragma once

#include "app/frame_tool_windows.h"
#include "dialogs/framework/zj_custom_dlg.h"
#include "foundation/char_string.h"

#include <memory>

class CCommandMessage;
class CDocumentHost;
class QListWidget;

// The main frame's chooser of physical units: categories on the left, their units on the right. Insert puts the
// chosen unit at the caret of the active document (with its power, for an area or a volume); Replace changes the
// unit name at the caret into it. Made once, hidden, and shown again by the frame.
class CUnitNameDlg : public CZJCustomDlg, public CFunctionPanelWindow {
public:
    enum : int { TEMPLATE_ID = 6460, CATEGORIES_ID = 6061, UNITS_ID = 6062, INSERT_ID = 6064, REPLACE_ID = 6065 };
    // The mark in slot 2 that makes a function object a unit name.
    enum : unsigned { UNIT_NAME_MARK = 0xF700 };

    explicit CUnitNameDlg(QWidget* frame);

    // The frame's maker.
    static std::unique_ptr<CFunctionPanelWindow> Make(QWidget& frame);

    // The unit named in the request's slot 1 and its category become the choice.
    void SelectFunction(const CCommandMessage& request) override;
    bool IsShown() const override { return isVisible(); }
    void Show() override;

    void Insert();
    void Replace();

private:
    void FillUnits();
    // The chosen unit's string id and its name in the editor's form; false without a choice.
    bool ChosenUnit(unsigned& id, CCharString& name) const;
    // The unit name object's slots after slot 0.
    static void SetUnitSlots(CCommandMessage& message, const CCharString& name);
    static void RunActions(CDocumentHost* host, std::initializer_list<int> actions, int power);

    QListWidget* m_categories;
    QListWidget* m_units;
    QString m_waiting;
    int m_category = 0;
};
