/*
 * Declares the page that edits a page style's numbering and first page number.
 */
#pragma once

#include "dialogs/framework/property_sheet.h"
#include "view/tesvik_view.h"

#include <QPointer>

class CPageStyle;
class CPreamble;
class CSpinEdit;
class QLabel;
class QListWidget;

// How page numbers are written and the number of the first page.
class CCountersPage : public CZJPropertyPage {
public:
    enum : int { STYLE_ID = 6061, FIRST_PAGE_ID = 6035, LABEL_ID = 6174 };
    enum : int { FIRST_PAGE_MAX = 9999 };

    CCountersPage(CPageStyle& style, CPreamble& preamble, CTesvikView& owner);

    bool OnKillActive() override;
    void OnOK() override;

protected:
    void OnInitDialog() override;

private:
    // The style and the preamble belong to the caller and must outlive the page, as OnOK writes
    // straight into them.
    CPageStyle& m_style;
    CPreamble& m_preamble;
    // Turns null when the view is destroyed, so OnOK tests it before use.
    QPointer<CTesvikView> m_owner;
    QListWidget* m_styles = nullptr;
    CSpinEdit* m_first = nullptr;
    QLabel* m_label = nullptr;
};
