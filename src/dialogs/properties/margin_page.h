#pragma once

#include "dialogs/framework/property_sheet.h"
#include "view/tesvik_view.h"

#include <QPointer>

class CCharString;
class CPageStyle;
class CPreamble;
class CSpinEdit;
class CUnitCombo;
class QCheckBox;

// The four page margins, in the unit the sheet shows lengths in, and whether they mirror on even pages. OK writes
// them into the page setup and its preamble slot.
class CMarginPage : public CZJPropertyPage {
public:
    enum : int {
        UNIT_ID = 6132,
        MIRROR_ID = 6100,
        LEFT_ID = 6035,
        RIGHT_ID = 6036,
        TOP_ID = 6037,
        BOTTOM_ID = 6038,
        RANGE_TEXT_ID = 6174,
    };
    // Lengths are given to the fields in twentieths of a point: 22 inches at most.
    enum : int { TWIPS_PER_POINT = 20, MAX_TWIPS = 31680 };

    CMarginPage(CPageStyle& style, CPreamble& preamble, CTesvikView& owner);

    CSpinEdit* GetField(int id) const;
    void OnUnitChanged(int index);
    void OnSetActive() override;
    // Every margin must be a length in range, and the margins must leave room for text on the paper.
    bool OnKillActive() override;
    void OnOK() override;

    // A length field outside its range or not a number: the range text (a format of the minimum, maximum and unit
    // name) as a warning for the page, and the field focused.
    void ReportRangeError(CSpinEdit& field, unsigned rangeText);
    // Sets up a length field in twentieths of a point and shows it in the unit.
    static void SetUpLengthField(CSpinEdit& field, int points, int unit);
    static void ShowInUnit(CSpinEdit& field, int unit);

protected:
    void OnInitDialog() override;

private:
    // Whether the margins leave text width and height on the paper the view prints on; else the message naming it.
    bool LeaveRoomOnPaper(const int points[4]);

    CPageStyle& m_style;
    CPreamble& m_preamble;
    QPointer<CTesvikView> m_owner;
    CUnitCombo* m_unit = nullptr;
    QCheckBox* m_mirror = nullptr;
    CSpinEdit* m_fields[4] = {};
};
