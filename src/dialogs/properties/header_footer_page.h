#pragma once

#include "dialogs/framework/framed_sheet.h"
#include "editing/page_style.h"
#include "foundation/byte_buffer.h"

class CMarginPage;
class CPreamble;
class CSpinEdit;
class CUnitCombo;
class QCheckBox;
class QComboBox;

// The running headers and footers of each kind of page, edited in two document panes, with their heights. The page
// keeps working copies of every kind's texts and heights; OK writes the kinds the boxes put in use into the page
// setup and their preamble slots.
class CHeaderFooterPage : public CPPageView {
public:
    enum : int {
        HEADER_PANE = 0,
        FOOTER_PANE = 1,
        UNIT_ID = 6133,
        KIND_ID = 6132,
        ODD_EVEN_ID = 6100,
        FIRST_PAGE_ID = 6101,
        HEADER_HEIGHT_ID = 6035,
        FOOTER_HEIGHT_ID = 6036,
        HEADER_FIELD_ID = 6064,
        FOOTER_FIELD_ID = 6065,
        RANGE_TEXT_ID = 6175,
    };
    // The pane documents' flags.
    enum : int { PANE_FLAGS = 198 };

    CHeaderFooterPage(CPageStyle& style, CPreamble& preamble, CTesvikView& owner, CMarginPage& margins);

    QComboBox* GetKindCombo() const { return m_kinds; }
    CSpinEdit* GetHeightField(bool footer) const { return m_heights[footer ? 1 : 0]; }
    // The kind of a kind list entry: the first of the kind names that holds its text, every page when none does.
    int KindOfText(const QString& text) const;
    // What the controls do.
    void OnBoxClicked(int boxId);
    void OnKindChanged();
    void OnUnitChanged(int index);
    void InsertField(int pane);
    void OnSetActive() override;
    bool OnKillActive() override;
    void OnOK() override;

protected:
    void OnInitDialog() override;

private:
    void FillKinds(int clickedBox);
    void ShowKind(int kind);
    void StoreKind(int kind);
    void WriteKindSlot(int kind);

    CPageStyle& m_style;
    CPreamble& m_preamble;
    CMarginPage& m_margins;
    QPointer<CTesvikView> m_owner;
    CUnitCombo* m_unit = nullptr;
    QComboBox* m_kinds = nullptr;
    QCheckBox* m_oddEven = nullptr;
    QCheckBox* m_firstPage = nullptr;
    CSpinEdit* m_heights[2] = {};
    CByteBuffer m_headers[CPageStyle::KIND_COUNT];
    CByteBuffer m_footers[CPageStyle::KIND_COUNT];
    int32_t m_headerHeights[CPageStyle::KIND_COUNT] = {};
    int32_t m_footerHeights[CPageStyle::KIND_COUNT] = {};
    QString m_kindNames[5];
    QString m_shownKind;
};
