#pragma once

#include "foundation/char_string.h"

#include <QDialog>
#include <array>

class CPlotRecord;
class CSpinEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// The intervals of one plot item: each variable's bounds and number of samples, a tube's samples, a conformal plot's
// grid and the order of the variables. It writes straight into the sheet's copy of the plot on OK and raises the
// opening page's flag when it changed anything; a refused entry keeps it open with the focus on that field. Only
// the fields shown for the plot type are read.
class CPlotIntervalsDlg : public QDialog {
public:
    enum : int {
        TEMPLATE = 6397,
        SAMPLES_CAPTION_ID = 6002,
        ROW_CAPTION_FIRST_ID = 6011,
        NAME_FIRST_ID = 6017,
        TO_CAPTION_FIRST_ID = 6020,
        TUBE_CAPTION_ID = 6027,
        GRID_CAPTION_FIRST_ID = 6031,
        LOW_FIRST_ID = 6036,
        TUBE_ID = 6045,
        GRID_FIRST_ID = 6048,
        EXCHANGE_ID = 6066,
        SAMPLES_TEXT_ID = 6174,
        GRID_SAMPLES_TEXT_ID = 6175,
        POLAR_TEXT_ID = 6176,
        SPHERICAL_TEXT_ID = 6177,
        CYLINDRICAL_TEXT_ID = 6178,
        CONFORMAL_FORMAT_FIRST_ID = 6179,
        BAD_NUMBER_TEXT_ID = 6181,
        REVERSED_TEXT_ID = 6182,
        NOT_NUMBER_TEXT_ID = 6183,
    };

    // `changed` is the opening page's flag; `caption` the plot type's name.
    CPlotIntervalsDlg(CPlotRecord& record, int item, bool& changed, const CCharString& caption, QWidget* parent);
    static int Run(CPlotRecord& record, int item, bool& changed, const CCharString& caption, QWidget* parent);

    void OnExchange();
    void accept() override;

private:
    struct Row {
        QLabel* caption;
        QLabel* name;
        QLineEdit* low;
        QLabel* to;
        QLineEdit* high;
        CSpinEdit* samples;
    };
    // Which groups the plot type shows.
    struct Layout {
        int rows = 1;
        bool samples = true;
        bool tube = false;
        bool grid = false;
        bool exchange = false;
    };

    void MakeControls();
    Layout LayoutOf() const;
    void ApplyLayout();
    void ShowNames();
    bool CheckInterval(int v);
    bool CheckSpin(CSpinEdit* spin);
    bool Validate();
    // The exchanges the button makes, replayed on the record until its order is the dialog's.
    void ReplayExchanges();

    CPlotRecord& m_record;
    int m_item;
    bool& m_changed;
    int m_plotType = 0;
    int m_variableCount = 1;
    bool m_parametricLike = false;
    // 1: the next exchange is of variables 1 and 2, 0: of 2 and 3.
    int m_exchangeState = 1;
    std::array<char, 3> m_order{'x', 'y', 'z'};
    std::array<CCharString, 3> m_names;
    std::array<bool, 3> m_hasName{};
    std::array<int32_t, 3> m_samples{};
    std::array<int32_t, 2> m_grid{};
    int m_loadedRangeBits = 0;
    std::array<Row, 3> m_rows{};
    QLabel* m_samplesCaption = nullptr;
    CSpinEdit* m_tube = nullptr;
    QLabel* m_tubeCaption = nullptr;
    std::array<CSpinEdit*, 2> m_grids{};
    std::array<QLabel*, 2> m_gridCaptions{};
    QPushButton* m_exchange = nullptr;
    QPushButton* m_ok = nullptr;
};
