#pragma once

#include "dialogs/framework/property_sheet.h"

#include <array>
#include <cstdint>
#include <memory>

class CChoiceGroup;
class CCommandMessage;
class CTesvikView;
class QCheckBox;

// The ruling lines of the selected cells: a style (none, single, double) and, for it, which sides carry it, shown
// as three-state boxes (set here, or set already). A side the user never touched is sent unchanged.
class CTableLinesPg : public CZJPropertyPage {
public:
    enum : int { TEMPLATE_ID = 6275, STYLE_FIRST_ID = 6083, ALL_ID = 6100, INNER_ID = 6105, PREVIEW_ID = 6011 };
    // The boxes after the all-sides box, in their id order, and the record's order of the sides.
    enum Side : int { LEFT = 0, RIGHT = 1, TOP = 2, BOTTOM = 3 };
    // A side the new record leaves as it is.
    static constexpr uint16_t UNCHANGED = 255;

    // The view the table's request came from executes the page's answer.
    CTableLinesPg(const CCommandMessage& request, CTesvikView& view);
    ~CTableLinesPg() override;

    void OnOK() override;

    // The line style of a side as the preview draws it: the style on show for a ticked box, its own otherwise
    // (-1: not drawn).
    int DrawnStyle(int side) const;

protected:
    void OnInitDialog() override;

private:
    void ShowStyle(int style);
    void ApplyStyle(int style);
    void OnStyle(int style);
    void OnAll();
    void OnSide(int side);
    void OnInner();
    void ShowBoxes();
    static int RecordIndex(int side);

    const CCommandMessage& m_request;
    CTesvikView& m_view;
    // Left, top, right, bottom, as the table's record.
    std::array<uint16_t, 4> m_current{};
    std::array<uint16_t, 4> m_new{UNCHANGED, UNCHANGED, UNCHANGED, UNCHANGED};
    int m_style = 0;
    int m_inner = -1;
    unsigned m_touched = 0;
    bool m_pending = false;
    bool m_wholeWidth = false;
    // The states of the all-sides box, the four side boxes and the inner box.
    int m_all = 0;
    std::array<int, 4> m_sides{};
    int m_innerBox = 0;
    std::unique_ptr<CChoiceGroup> m_styles;
    QCheckBox* m_allBox = nullptr;
    std::array<QCheckBox*, 4> m_sideBoxes{};
    QCheckBox* m_innerCheck = nullptr;
    QWidget* m_preview = nullptr;
};
