#pragma once

#include "dialogs/framework/property_sheet.h"

#include <memory>

class CFrameDefaultsRecord;
class CSpinEdit;
class CUnitCombo;
class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;

// What new picture frames are: how they are shown and where they stand, their size in the unit chosen, what is
// printed of them, and how much the picture cache keeps.
class CPFramePage : public CZJPropertyPage {
public:
    enum : int {
        SIZE_LIMIT_ID = 6035,
        COUNT_LIMIT_ID = 6036,
        WIDTH_ID = 6037,
        HEIGHT_ID = 6038,
        OFFSET_ID = 6039,
        UNIT_ID = 6132,
        SIZE_LABEL_ID = 6174,
        COUNT_LABEL_ID = 6175,
        WIDTH_LABEL_ID = 6176,
        HEIGHT_LABEL_ID = 6177,
        OFFSET_LABEL_ID = 6178,
        FIRST_DISPLAY_ID = 6144,
        FIRST_KIND_ID = 6149,
        FLOATS_ID = 6153,
        ASPECT_ID = 6100,
        DEFAULT_SIZE_ID = 6101,
        PRINT_BORDER_ID = 6102,
        PRINT_CONTENTS_ID = 6103,
        FIRST_FLOAT_ID = 6154,
    };
    // Bits of the option word: the display mode (the radio buttons from the first stand for 3, 2, 1, 0), keeping
    // the aspect ratio, the size from the picture. Of the placement word: the kind (in line, displayed, floating),
    // the float positions, the border printed, the contents not printed.
    enum : int { DISPLAY_BITS = 0x3, ASPECT_BIT = 0x4, DEFAULT_SIZE_BIT = 0x8 };
    enum : int { KIND_BITS = 0x7, FIRST_FLOAT_BIT = 0x10, PRINT_BORDER_BIT = 0x100, NO_CONTENTS_BIT = 0x200 };
    // Ranges: the cache's kilobytes and pictures, and lengths in twentieths of a point.
    enum : int { SIZE_LIMIT_MAX = 256000, COUNT_LIMIT_MAX = 256, LENGTH_MIN = 20, LENGTH_MAX = 31680 };

    CPFramePage();
    ~CPFramePage() override;

    CSpinEdit* GetField(int id) const;
    void OnUnitChanged(int index);
    // Kind 0 in line, 1 displayed, 2 floating: the placement takes it and the page shows what the kind uses.
    void OnKindClicked(int kind);
    // Every field must hold a valid value; the values then go into the record.
    bool OnKillActive() override;
    // The record and the cache's limits are saved.
    void OnOK() override;

protected:
    void OnInitDialog() override;

private:
    void ShowKindItems(int kind);

    std::unique_ptr<CFrameDefaultsRecord> m_record;
    QRadioButton* m_display[4] = {};
    QRadioButton* m_kinds[3] = {};
    QCheckBox* m_boxes[4] = {};
    QCheckBox* m_floats[4] = {};
    QGroupBox* m_floatGroup = nullptr;
    CUnitCombo* m_unit = nullptr;
    CSpinEdit* m_fields[5] = {};
    QLabel* m_labels[5] = {};
};
