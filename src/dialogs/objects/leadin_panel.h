#pragma once

#include "dialogs/framework/dlg_view.h"
#include "document/objects/object_list.h"
#include "foundation/command_message.h"
#include "view/object_dialog_records.h"

#include <array>
#include <memory>

class CSpinEdit;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The lead-in of a list item, level by level: no label, the default label (with its flag), or custom content in
// pane 0. The innermost level always has a label. OK answers every level's keyword and content at once.
class CLeadinPanel : public CDlgView {
public:
    enum : int {
        TEMPLATE_ID = 6280,
        MAX_LEVELS = 4,
        CONTROL_OK = 1,
        CONTROL_CANCEL = 2,
        CONTROL_LEVEL = 6035,
        CONTROL_LEVEL_SPIN = 6207,
        CONTROL_NAME = 6012,
        CONTROL_NO_LABEL = 6075,
        CONTROL_DEFAULT_LABEL = 6076,
        CONTROL_CUSTOM = 6077,
        CONTROL_FLAG = 6100,
    };
    // What a level shows.
    enum : int { MODE_NO_LABEL = 1, MODE_DEFAULT = 2, MODE_CUSTOM = 3 };

    // The request's levels are copied: it carries the lead-in's own copies only while it is being answered.
    CLeadinPanel(CTesvikView& owner, const CCommandMessage& request);
    ~CLeadinPanel() override;

    // The maker the view's request 67 runs.
    static std::unique_ptr<CModelessDialog> Make(CTesvikView& view, ModelessDialogInput& input);

    void Send();
    // Shows the level (1 to the count); a level outside is ignored.
    void ShowLevel(int level);
    QRadioButton* ModeButton(int mode) const { return m_modes[mode - 1]; }
    QCheckBox* FlagBox() const { return m_flag; }
    QPushButton* OkButton() const { return m_ok; }
    int GetCurrentLevel() const { return m_current; }

protected:
    InitResult OnInitDialog() override;
    void OnPaneChanged(int controlId) override;

private:
    struct Level {
        uint16_t id = 0;
        CCharString name;
        std::unique_ptr<CObjectList> content;
        int mode = MODE_DEFAULT;
        bool enabled = false;
        bool checked = false;
    };

    void StoreLevel();
    void ChooseMode(int mode);
    bool IsLast(int level) const { return level == m_count; }
    Level& Current() { return m_levels[m_current - 1]; }

    CCommandMessage m_request;
    int m_count = 1;
    int m_current = 0;
    std::array<Level, MAX_LEVELS> m_levels;
    // The answer's array of contents, taken over by the lead-in.
    std::array<CObjectList*, MAX_LEVELS> m_answerContents = {};
    bool m_loading = false;
    CSpinEdit* m_level = nullptr;
    QLabel* m_name = nullptr;
    QRadioButton* m_modes[3] = {};
    QCheckBox* m_flag = nullptr;
    QPushButton* m_ok = nullptr;
};
