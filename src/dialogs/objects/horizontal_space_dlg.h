#pragma once

#include "dialogs/objects/space_kinds_dlg.h"

#include <memory>

class CChoiceGroup;
class CSpaceDescriptor;
class CSpaceSample;
class CSpinEdit;
class QGroupBox;
class QLabel;

// Chooses a horizontal space or changes one: a kind of fixed width, or a custom length, or a fill with its factor
// and style. The radios change the descriptor at once; OK reads the length or the factor and stays open on a bad one.
class CHorizontalSpaceDlg : public CSpaceKindsDlg {
public:
    enum : int { TEMPLATE_ID = 6292 };
    enum : int { FORM_FIRST_ID = 6086, FILL_STYLE_FIRST_ID = 6088, VARIANT_FIRST_ID = 6091 };
    enum : int { FACTOR_ID = 6036, FACTOR_SPIN_ID = 6208, FACTOR_LABEL_ID = 6175 };
    enum : int { SAMPLE_ID = 6013, FILL_STYLES_ID = 6002 };

    CHorizontalSpaceDlg(CSpaceDescriptor& descriptor, int mode, QWidget* parent);
    ~CHorizontalSpaceDlg() override;

    void accept() override;

    // The remembered horizontal space of the setting into the descriptor, and the descriptor into it.
    static void LoadDefaults(int section, int key, CSpaceDescriptor& descriptor);
    static void SaveDefaults(int section, int key, const CSpaceDescriptor& descriptor);

private:
    void OnKind(int index);
    void OnForm(int index);
    void OnFillStyle(int index);
    void OnFactorEdited();
    void ShowCustomSection(bool show);
    void ShowForm();
    void CheckFromDescriptor();
    void EnableVariants();
    void EnableFillStyles(bool enable);

    int m_mode;
    std::unique_ptr<CChoiceGroup> m_forms;
    std::unique_ptr<CChoiceGroup> m_fillStyles;
    QLabel* m_factorLabel;
    QLabel* m_unitLabel;
    CSpinEdit* m_factor;
    QGroupBox* m_fillBox;
    CSpaceSample* m_sample;
};
