#pragma once

#include "dialogs/framework/dlg_view.h"
#include "document/math/display.h"
#include "foundation/command_message.h"
#include "view/object_dialog_records.h"

#include <memory>

class CSpinEdit;
class CUnitCombo;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The numbering, key and space after of each line of a display's selected lines, and in the expanded form the
// display's alignment and key. OK answers an edited copy of the display's values: the kind becomes unnumbered when
// no line is numbered, and the last line never has a space after it.
class CDisplayPanel : public CDlgView {
public:
    enum : int {
        TEMPLATE_ID = 6286,
        CONTROL_OK = 1,
        CONTROL_CANCEL = 2,
        CONTROL_LINE = 6036,
        CONTROL_LINE_SPIN = 6207,
        CONTROL_NO_NUMBER = 6075,
        CONTROL_AUTO_NUMBER = 6076,
        CONTROL_TAG = 6077,
        CONTROL_TAG_VARIANT = 6100,
        CONTROL_LINE_KEY = 6133,
        CONTROL_SPACE = 6039,
        CONTROL_SPACE_SPIN = 6208,
        CONTROL_UNIT = 6132,
        CONTROL_EXPAND = 6065,
        CONTROL_ALIGN_OVERRIDE = 6103,
        CONTROL_FIRST_ALIGNMENT = 6078,
        CONTROL_DISPLAY_KEY_ON = 6101,
        CONTROL_KEY_VARIANT = 6102,
        CONTROL_DISPLAY_KEY = 6134,
    };

    // The display's values are copied; the range comes from slots 2 and 3.
    CDisplayPanel(CTesvikView& owner, const CCommandMessage& request);
    ~CDisplayPanel() override;

    // The maker the view's request 66 runs.
    static std::unique_ptr<CModelessDialog> Make(CTesvikView& view, ModelessDialogInput& input);

    void Send();
    void Expand();
    // Shows the line (1-based); one outside the range, or the line shown, is ignored.
    void ShowLine(int line);
    int GetCurrentLine() const { return m_current; }
    CSpinEdit* LineField() const { return m_line; }
    CSpinEdit* SpaceField() const { return m_space; }
    QRadioButton* NumberingButton(int mode) const { return m_numbering[mode]; }
    QComboBox* LineKey() const { return m_lineKey; }
    // The values as edited; after OK, as answered.
    const CDisplaySnapshot& GetRecord() const { return m_record; }

protected:
    InitResult OnInitDialog() override;

private:
    bool StoreLine();
    void LoadLine();
    void ChooseNumbering(int mode);
    void FillLineKeys();
    void ShowSpace(int line);
    int LineCount() const { return static_cast<int>(m_record.lines.size()); }

    CCommandMessage m_request;
    CDisplaySnapshot m_record;
    int m_first = 1;
    int m_last = 1;
    int m_current = 0;
    bool m_lineKeysLoaded = false;
    QWidget* m_expanded = nullptr;
    CSpinEdit* m_line = nullptr;
    QRadioButton* m_numbering[3] = {};
    QCheckBox* m_tagVariant = nullptr;
    QLabel* m_lineKeyLabel = nullptr;
    QComboBox* m_lineKey = nullptr;
    QLabel* m_spaceLabel = nullptr;
    CSpinEdit* m_space = nullptr;
    CUnitCombo* m_unit = nullptr;
    QPushButton* m_expand = nullptr;
    QCheckBox* m_alignOverride = nullptr;
    QRadioButton* m_alignments[3] = {};
    QCheckBox* m_displayKeyOn = nullptr;
    QCheckBox* m_keyVariant = nullptr;
    QLabel* m_displayKeyLabel = nullptr;
    QComboBox* m_displayKey = nullptr;
};
