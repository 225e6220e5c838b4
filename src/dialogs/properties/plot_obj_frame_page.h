#pragma once

#include "dialogs/framework/property_sheet.h"

#include <cstdint>
#include <vector>

class CFramePlacement;
class CSpinEdit;
class CUnitCombo;
class QCheckBox;
class QLabel;
class QRadioButton;

// The first page of both frame sheets: the frame's size and baseline offset in a unit of the user's choice, where it
// stands (in the line, displayed, floating and where it may float), what of it is printed and the display mode. It
// writes into the frame record each time it is left and marks there what changed, a length only when its field was
// changed. The record's lengths are 16.16 TeX points; the fields hold them exactly in their 1/256-twip scale and the
// size limits are twips.
class CPlotObjFramePage : public CZJPropertyPage {
public:
    enum : int {
        TEMPLATE = 6401,
        WIDTH_ID = 6035,
        HEIGHT_ID = 6036,
        OFFSET_ID = 6037,
        SPIN_FIRST_ID = 6207,
        OFFSET_CAPTION_ID = 6016,
        UNIT_ID = 6132,
        INLINE_ID = 6075,
        DISPLAYED_ID = 6076,
        FLOATING_ID = 6077,
        FLOAT_FIRST_ID = 6154,
        PRINTED_FIRST_ID = 6078,
        DEFAULT_DISPLAY_ID = 6100,
        DISPLAY_FIRST_ID = 6144,
        NAME_FIRST_ID = 6174,
        OTHER_CAPTION_FIRST_ID = 6177,
        OFFSET_LIMIT = 31680,
    };
    // The placement word's bits the page decides: the kind, the float positions and what is printed (the frame
    // letters X, a ruled border, and w, no contents, which typesetting reads in every frame).
    enum : int { PLACEMENT_KIND_BITS = 0x7, FLOAT_BITS = 0xF0, PRINTED_BITS = 0x300 };
    // The display field's bits the page decides: the display mode and the default-display flag.
    enum : uint32_t { DISPLAY_BITS = 0x43 };

    CPlotObjFramePage();

    void SetFrame(CFramePlacement* frame) { m_frame = frame; }
    void OnSetActive() override;
    bool OnKillActive() override;

    // What the controls do.
    void OnPlacement(int buttonId);
    void OnDefaultDisplay();
    void OnUnitChange();

protected:
    void OnInitDialog() override;

private:
    void MakeControls();
    // The placement radios and float checks into the placement word; the other bits stay.
    void ReadPlacementControls();
    void ShowUnit();
    void SetLengthRanges();
    void ShowLength(int n, int32_t fine);
    // The three record lengths as the fields take them.
    int32_t RecordLength(int n) const;
    int CheckedPrinted() const;
    uint32_t CheckedDisplayMode() const;

    CFramePlacement* m_frame = nullptr;
    CSpinEdit* m_lengths[3] = {};
    QLabel* m_offsetCaption = nullptr;
    QLabel* m_names[3] = {};
    CUnitCombo* m_unit = nullptr;
    QRadioButton* m_placement[3] = {};
    std::vector<QCheckBox*> m_floats;
    std::vector<QRadioButton*> m_printed;
    QCheckBox* m_defaultDisplay = nullptr;
    std::vector<QRadioButton*> m_display;
    int m_placementWord = 0;
    uint32_t m_displayWord = 0;
    uint16_t m_unitCode = 1;
};
