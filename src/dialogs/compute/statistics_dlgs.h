#pragma once

#include "dialogs/compute/compute_dlg.h"

#include <cstdint>

// The statistics dialogs: what a fit, a moment, a quantile or random numbers need beyond the selected data.

class CFitCurveDlg : public CComputeDlg {
public:
    enum : int { TEMPLATE_ID = 6334, DEGREE_ID = 6036, SPIN_ID = 6207, KIND_FIRST = 6075, CHOICE_FIRST = 6078 };
    explicit CFitCurveDlg(QWidget* parent);
    void InitDialog() override;
    void accept() override;

    uint16_t FitChoice = 0;
    uint16_t FitKind = 1;
    uint16_t Degree = 2;

private:
    CSpinEdit* m_degree = nullptr;
    QLabel* m_degreeLabel = nullptr;
};

class CMomentDlg : public CComputeDlg {
public:
    enum : int { TEMPLATE_ID = 6333, ORDER_ID = 6035, VALUE_ID = 6036, MEAN_ID = 6075, POINT_ID = 6076 };
    enum : int { ABOUT_LENGTH = 15 };
    explicit CMomentDlg(QWidget* parent);
    void InitDialog() override;
    void accept() override;

    uint16_t Order = 1;
    // The point the moment is taken about, or "M" for the mean.
    CCharString AboutText = "M";

private:
    void UpdateControls();
    CSpinEdit* m_order = nullptr;
    QLabel* m_orderLabel = nullptr;
};

class CQuantileDlg : public CComputeDlg {
public:
    enum : int { TEMPLATE_ID = 6332, EDIT_ID = 6035, RANGE_TEXT = 6174, NUMBER_TEXT = 6175 };
    explicit CQuantileDlg(QWidget* parent);
    void InitDialog() override;
    void accept() override;

    CCharString ProbabilityText;
};

class CRandomNumbersDlg : public CComputeDlg {
public:
    enum : int { TEMPLATE_ID = 6324, COUNT_ID = 6035, FIRST_ID = 6036, SECOND_ID = 6037, LIST_ID = 6061 };
    enum : int { FIRST_LABEL = 6012, SECOND_LABEL = 6013, PARAMETER_TEXTS = 6174, REFUSAL_TEXTS = 6017 };
    explicit CRandomNumbersDlg(QWidget* parent);
    void InitDialog() override;
    void accept() override;

    int32_t Distribution = 7;
    uint16_t Count = 10;
    CCharString FirstParameter;
    CCharString SecondParameter;

private:
    void Layout();
    void UpdateOk();
    // The hidden static whose text names the refusal of the distribution's parameters, 0 when they pass.
    static int CheckParameters(int distribution, const CCharString& first, const CCharString& second);
    CSpinEdit* m_count = nullptr;
    QLabel* m_countLabel = nullptr;
};
