#pragma once

#include "dialogs/framework/property_sheet.h"
#include "foundation/char_string.h"

#include <array>
#include <cstdint>

class CFramePlacement;
class CPlotRecord;
class CPlotSnapshotLink;
class CSpinEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What part of the plot is shown: the view range of each axis or the engine's own choice, and for plots in space the
// viewing angles and the lighting. It writes into the sheet's copy of the plot on OK when a value differs from what
// it showed. The snapshot buttons mark the snapshot's change for the frame.
class CPlotViewPage : public CZJPropertyPage {
public:
    enum : int {
        TEMPLATE = 6414,
        DEFAULT_VIEW_ID = 6101,
        BOUND_FIRST_ID = 6037,
        BOUND_CAPTION_FIRST_ID = 6013,
        THETA_ID = 6035,
        PHI_ID = 6036,
        LIGHTING_ID = 6045,
        ANGLES_CAPTION_ID = 6002,
        THETA_CAPTION_ID = 6011,
        PHI_CAPTION_ID = 6012,
        LIGHTING_CAPTION_ID = 6026,
        SNAPSHOT_NAME_ID = 6020,
        MAKE_SNAPSHOT_ID = 6064,
        DELETE_SNAPSHOT_ID = 6065,
        ANGLE_NAME_ID = 6174,
        CONFORMAL_FORMAT_FIRST_ID = 6175,
        REVERSED_TEXT_ID = 6177,
        NOT_NUMBER_TEXT_ID = 6178,
        LOG_BOUND_TEXT_ID = 6179,
        NO_SNAPSHOT_TEXT_ID = 6180,
    };
    // The record's view bits: which axes' views are given, with the bits the page sets along.
    enum : int { VIEW_X = 0x09, VIEW_Y = 0x12, VIEW_Z = 0x24 };

    // `snapshot`: the frame's snapshot link of the request, or null. `justInserted`: the sheet opened right after the
    // plot was inserted, when there is nothing to take a snapshot of.
    CPlotViewPage(CFramePlacement& frame, CPlotSnapshotLink* snapshot, bool justInserted);

    bool OnKillActive() override;
    void OnOK() override;
    void OnDefaultView();
    void OnMakeSnapshot();
    void OnDeleteSnapshot();

protected:
    void OnInitDialog() override;

private:
    void MakeControls();
    bool IsSpace() const;
    QLineEdit* Bound(int axis, bool high) const { return m_bounds[static_cast<size_t>(2 * axis + (high ? 1 : 0))]; }
    // Whether the axis's bounds are shown and may be edited.
    bool IsAxisOpen(int axis) const;
    bool CheckRange(int axis);
    bool Changed() const;
    void ApplyView(int axis, int bits);

    // The snapshot's name in 6020, or the text of 6180 without one.
    void ShowSnapshot();

    CFramePlacement& m_frame;
    CPlotSnapshotLink* m_snapshot;
    bool m_justInserted;
    CPlotRecord* m_record = nullptr;
    int m_plotType = 0;
    std::array<CCharString, 6> m_loaded;
    bool m_defaultView = true;
    int32_t m_theta = 0;
    int32_t m_phi = 0;
    int32_t m_lighting = 0;
    QCheckBox* m_default = nullptr;
    std::array<QLineEdit*, 6> m_bounds{};
    std::array<QLabel*, 6> m_boundCaptions{};
    std::array<CSpinEdit*, 3> m_angles{};
    QLabel* m_snapshotName = nullptr;
    QPushButton* m_make = nullptr;
    QPushButton* m_delete = nullptr;
};
