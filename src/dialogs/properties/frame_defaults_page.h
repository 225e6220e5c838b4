#pragma once

#include "dialogs/framework/property_sheet.h"

#include <memory>

class CFrameDefaultsRecord;
class CSpinEdit;
class CUnitCombo;
class QLabel;

// The size new picture frames get, in the unit chosen, and how much the picture cache keeps.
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
    };
    // Ranges: the cache's kilobytes and pictures, and lengths in twentieths of a point.
    enum : int { SIZE_LIMIT_MAX = 256000, COUNT_LIMIT_MAX = 256, LENGTH_MIN = 20, LENGTH_MAX = 31680 };

    CPFramePage();
    ~CPFramePage() override;

    CSpinEdit* GetField(int id) const;
    void OnUnitChanged(int index);
    // Every field must hold a valid value; the values then go into the record.
    bool OnKillActive() override;
    // The record and the cache's limits are saved.
    void OnOK() override;

protected:
    void OnInitDialog() override;

private:
    std::unique_ptr<CFrameDefaultsRecord> m_record;
    CUnitCombo* m_unit = nullptr;
    CSpinEdit* m_fields[5] = {};
    QLabel* m_labels[5] = {};
};
