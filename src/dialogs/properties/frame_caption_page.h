#pragma once

#include "dialogs/framework/framed_sheet.h"

class CFramePlacement;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

// The second page of both frame sheets: the frame's key and name, and its captions edited in a document pane. A
// floating frame has a caption above and one below, each with a short form for the list of figures; other frames
// have only the one below. The pane's caption is stored when the user switches to another caption and when the page
// is left.
class CFrameCaptionPage : public CPPageView {
public:
    enum : int {
        TEMPLATE = 6402,
        KEY_ID = 6132,
        NAME_ID = 6036,
        ABOVE_ID = 6075,
        BELOW_ID = 6076,
        SHORT_ID = 6100,
        PANE_FLAGS = 503,
    };

    CFrameCaptionPage(CTesvikView& owner, CFramePlacement& frame);

    void OnSetActive() override;
    bool OnKillActive() override;
    // Switching to the other caption or to the other form of it.
    void OnChoice();

protected:
    void OnInitDialog() override;

private:
    void ApplyEnabling();
    // The pane into the record's caption that it shows, when the user changed it.
    void StoreCaption();
    void LoadCaption();

    CFramePlacement& m_frame;
    QPointer<CTesvikView> m_owner;
    QComboBox* m_key = nullptr;
    QLineEdit* m_name = nullptr;
    QRadioButton* m_above = nullptr;
    QRadioButton* m_below = nullptr;
    QCheckBox* m_short = nullptr;
    // The caption the pane shows: above or below, the short form or the main one.
    bool m_shownAbove = false;
    bool m_shownShort = false;
    bool m_initialised = false;
};
