/*
 * Edits the headers and footers of a page style, one kind of page at a time, in two text panes
 * with a height each. The page works on copies: ShowKind puts one kind's copy into the controls,
 * StoreKind takes it back, and OnOK writes the kinds in use to the style and to the preamble's
 * slots. m_shownKind names the kind now in the controls, so a change of kind or of a check box
 * must store under it before showing another. The unit is the exception, as it goes into the style
 * at once.
 */
#include "dialogs/properties/header_footer_page.h"

#include "app/program_resources.h"
#include "app/tesvik_doc.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/controls/unit_combo.h"
#include "dialogs/properties/margin_page.h"
#include "dialogs/properties/page_controls.h"
#include "dialogs/properties/page_setup_slots.h"
#include "document/objects/object_constructors.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/string_ids.h"
#include "foundation/unit_value.h"
#include "storage/preamble.h"
#include "view/tesvik_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <string>

namespace {

// The pane keeps Enter and leaves Tab and Escape to the dialog.
constexpr int kPaneKeepsEnter = 2;
// The field a header's button inserts: a TeX field object, variant 17 (the page number).
constexpr int kTexFieldSelector = 12;
// InsertField sends both numbers: the selector in argument 0, the field's variant in argument 1.
constexpr unsigned kPageNumberField = 17;

// Whether a pane's records hold nothing but empty paragraphs, each a "\PARA{...}" header alone: an emptied pane
// keeps one, and a header or footer of it is none.
bool HoldsOnlyEmptyParagraphs(const CByteBuffer& records) {
    // The length is passed because the records may contain zero bytes. Each turn skips one header
    // up to its closing brace, and what is left may be zero bytes only. "\PARA{a}\PARA{b}" is used
    // up and gives true; "\PARA{a}Text" stops at position 8, finds the T and gives false. A header
    // with no closing brace counts as content, so it is kept.
    const std::string text(reinterpret_cast<const char*>(records.GetData()), records.GetLength());
    size_t at = 0;
    while (at < text.size() && text.compare(at, 6, "\\PARA{") == 0) {
        const size_t end = text.find('}', at);
        if (end == std::string::npos)
            return false;
        at = end + 1;
    }
    return text.find_first_not_of(std::string(1, '\0'), at) == std::string::npos;
}

} // namespace

CHeaderFooterPage::CHeaderFooterPage(CPageStyle& style, CPreamble& preamble, CTesvikView& owner, CMarginPage& margins)
    : CPPageView(6457, STRING_HEADER_FOOTER_PAGE, owner, 2), m_style(style), m_preamble(preamble), m_margins(margins),
      m_owner(&owner) {}

void CHeaderFooterPage::OnInitDialog() {
    auto* layout = new QGridLayout(this);
    m_kinds = new QComboBox(this);
    m_kinds->setObjectName(QString::number(KIND_ID));
    m_unit = new CUnitCombo(this);
    m_unit->setObjectName(QString::number(UNIT_ID));
    m_oddEven = MakePageCheck(this, STRING_ODD_EVEN_DIFFER, ODD_EVEN_ID);
    m_firstPage = MakePageCheck(this, STRING_FIRST_PAGE_DIFFERS, FIRST_PAGE_ID);
    m_heights[0] = MakePageSpin(this, HEADER_HEIGHT_ID);
    m_heights[1] = MakePageSpin(this, FOOTER_HEIGHT_ID);
    QWidget* panes[2] = {new QWidget(this), new QWidget(this)};
    QPushButton* fields[2] = {MakePageButton(this, STRING_INSERT_FIELD, HEADER_FIELD_ID),
                              MakePageButton(this, STRING_INSERT_FIELD, FOOTER_FIELD_ID)};
    QLabel* kindLabel = MakePageLabel(this, STRING_PAGE_KIND);
    kindLabel->setBuddy(m_kinds);
    QLabel* unitLabel = MakePageLabel(this, STRING_PAGE_UNITS);
    unitLabel->setBuddy(m_unit);
    layout->addWidget(kindLabel, 0, 0);
    layout->addWidget(m_kinds, 0, 1);
    layout->addWidget(unitLabel, 0, 2);
    layout->addWidget(m_unit, 0, 3);
    layout->addWidget(m_oddEven, 1, 0, 1, 2);
    layout->addWidget(m_firstPage, 1, 2, 1, 2);
    const unsigned paneLabels[2] = {STRING_HEADER, STRING_FOOTER};
    const unsigned heightLabels[2] = {STRING_HEADER_HEIGHT, STRING_FOOTER_HEIGHT};
    // Each pane takes three rows: the header 2 to 4, the footer 5 to 7. The control id and the
    // declaration have to be in place before the base's OnInitDialog below, and the panes are
    // filled only after it.
    for (int n = 0; n < 2; ++n) {
        CPaneSet::SetControlId(*panes[n], CPaneSet::PANE_CONTROL_FIRST + n);
        panes[n]->setMinimumSize(360, 60);
        layout->addWidget(MakePageLabel(this, paneLabels[n]), 2 + 3 * n, 0);
        layout->addWidget(fields[n], 2 + 3 * n, 3);
        layout->addWidget(panes[n], 3 + 3 * n, 0, 1, 4);
        QLabel* heightLabel = MakePageLabel(this, heightLabels[n]);
        heightLabel->setBuddy(m_heights[n]);
        layout->addWidget(heightLabel, 4 + 3 * n, 0);
        layout->addLayout(SpinCell(m_heights[n]), 4 + 3 * n, 1);
        DeclarePane(n, PANE_FLAGS, nullptr);
        connect(fields[n], &QPushButton::clicked, this, [this, n] { InsertField(n); });
    }
    CPPageView::OnInitDialog();

    // An option outside inch to point is shown as inches, without changing the style here. The
    // combo counts from 0 and the units from 1, hence the unit - 1 here and the index + 1 in
    // OnUnitChanged.
    const int unit =
        m_style.m_option >= UNIT_INCH && m_style.m_option <= UNIT_POINT ? int{m_style.m_option} : int{UNIT_INCH};
    m_unit->Fill(unit - 1);
    // Every kind is copied, not just those in use, so ticking a box can show a kind the style did
    // not use before.
    for (int kind = 0; kind < CPageStyle::KIND_COUNT; ++kind) {
        m_headers[kind] = m_style.m_headers[kind];
        m_footers[kind] = m_style.m_footers[kind];
        m_headerHeights[kind] = m_style.m_headerDistance[kind];
        m_footerHeights[kind] = m_style.m_footerDistance[kind];
    }
    for (CSpinEdit* field : m_heights)
        CMarginPage::SetUpLengthField(*field, 0, unit);
    for (int n = 0; n < 5; ++n)
        m_kindNames[n] = ResText(STRING_PAGE_KIND_FIRST + static_cast<unsigned>(n));
    const uint16_t flags = m_style.m_flags;
    // Flags 3 tick both boxes, 1 only the odd and even box, and 2 or 6 only the first page box.
    m_oddEven->setChecked(flags == 3 || flags == 1);
    m_firstPage->setChecked(flags == 2 || flags == 6 || flags == 3);
    // The box id decides which kind leads the list when both boxes are ticked; with FIRST_PAGE_ID
    // the page opens on the first page's header.
    FillKinds(FIRST_PAGE_ID);
    m_shownKind = m_kinds->currentText();
    ShowKind(KindOfText(m_shownKind));
    for (int n = 0; n < 2; ++n)
        Panes().SetPaneKeyFlags(n, kPaneKeepsEnter);

    connect(m_oddEven, &QCheckBox::clicked, this, [this] { OnBoxClicked(ODD_EVEN_ID); });
    connect(m_firstPage, &QCheckBox::clicked, this, [this] { OnBoxClicked(FIRST_PAGE_ID); });
    connect(m_kinds, &QComboBox::activated, this, [this] { OnKindChanged(); });
    connect(m_unit, &QComboBox::activated, this, [this](int index) { OnUnitChanged(index); });
}

// Maps the combo's text back to an index into the copies. The lowest kind whose name contains the
// text wins, and a text found in none of them counts as KIND_EVERY.
int CHeaderFooterPage::KindOfText(const QString& text) const {
    for (int kind = 0; kind < CPageStyle::KIND_COUNT; ++kind)
        if (m_kindNames[kind].contains(text))
            return kind;
    return CPageStyle::KIND_EVERY;
}

void CHeaderFooterPage::FillKinds(int clickedBox) {
    const bool oddEven = m_oddEven->isChecked();
    const bool first = m_firstPage->isChecked();
    std::vector<int> names;
    // With both boxes ticked, the list begins with a kind that the clicked box brought in: name 1
    // for the odd and even box, name 3 for the first page box. Callers then show whatever stands
    // at index 0.
    if (oddEven && first)
        names = clickedBox == ODD_EVEN_ID ? std::vector<int>{1, 2, 3} : std::vector<int>{3, 1, 2};
    else if (oddEven)
        names = {1, 2};
    else if (first)
        names = {3, 4};
    else
        names = {0};
    // Refilling would otherwise send index changes for each step while the list is half built.
    const QSignalBlocker quiet(m_kinds);
    m_kinds->setUpdatesEnabled(false);
    m_kinds->clear();
    for (int name : names)
        m_kinds->addItem(m_kindNames[name]);
    m_kinds->setCurrentIndex(0);
    m_kinds->setUpdatesEnabled(true);
}

void CHeaderFooterPage::ShowKind(int kind) {
    for (int n = 0; n < 2; ++n) {
        // The pane is reset even when the kind has no text, or the previous kind's header would
        // stay visible and be stored under this one.
        Panes().ResetPane(n);
        const CByteBuffer& text = n == HEADER_PANE ? m_headers[kind] : m_footers[kind];
        if (text.GetLength() > 0)
            Panes().PutPaneText(
                n, CCharString(reinterpret_cast<const char*>(text.GetData()), static_cast<int>(text.GetLength())));
    }
    // Heights are kept in points and the fields take twips: 36 points go in as 720.
    m_heights[0]->SetValue(m_headerHeights[kind] * CMarginPage::TWIPS_PER_POINT, true, UNIT_TWIPS);
    m_heights[1]->SetValue(m_footerHeights[kind] * CMarginPage::TWIPS_PER_POINT, true, UNIT_TWIPS);
}

// Takes the controls' contents into the copies of the given kind. The text is cleared first, so an
// empty pane leaves an empty buffer, and records holding only empty paragraphs are thrown away
// again.
void CHeaderFooterPage::StoreKind(int kind) {
    for (int n = 0; n < 2; ++n) {
        CByteBuffer& text = n == HEADER_PANE ? m_headers[kind] : m_footers[kind];
        text = CByteBuffer();
        if (!Panes().IsPaneEmpty(n) && Panes().GetPaneRecords(n, text) && HoldsOnlyEmptyParagraphs(text))
            text = CByteBuffer();
    }
    int32_t value = 0;
    // The field is read in points whatever unit it shows; one that yields no value leaves the
    // kind's earlier height.
    if (m_heights[0]->GetValueInMode(value, UNIT_POINT))
        m_headerHeights[kind] = value;
    if (m_heights[1]->GetValueInMode(value, UNIT_POINT))
        m_footerHeights[kind] = value;
}

void CHeaderFooterPage::OnBoxClicked(int boxId) {
    // The old kind must be stored before FillKinds rebuilds the list and ShowKind overwrites the
    // panes.
    StoreKind(KindOfText(m_shownKind));
    FillKinds(boxId);
    m_kinds->setFocus();
    m_shownKind = m_kinds->currentText();
    ShowKind(KindOfText(m_shownKind));
}

void CHeaderFooterPage::OnKindChanged() {
    // The combo already shows the new kind when this runs, so the contents still in the panes are
    // stored under m_shownKind.
    StoreKind(KindOfText(m_shownKind));
    m_shownKind = m_kinds->currentText();
    ShowKind(KindOfText(m_shownKind));
}

void CHeaderFooterPage::OnUnitChanged(int index) {
    m_style.m_option = static_cast<uint8_t>(index + 1);
    for (CSpinEdit* field : m_heights)
        CMarginPage::ShowInUnit(*field, index + 1);
}

// The message is made for the pane and sent to it, so the field lands there and not in the
// document. Clicking the button moved the focus away, and the last step gives it back to the
// pane's view.
void CHeaderFooterPage::InsertField(int pane) {
    CCommandMessage insert = Panes().MessageFor(pane, CMD_INSERT_OBJECT);
    insert.SetPair(0, CValuePair(kTexFieldSelector, 1));
    insert.SetUnsigned(1, kPageNumberField);
    Panes().SendToPane(pane, insert);
    if (CTesvikView* view = Panes().GetPaneView(pane))
        view->setFocus();
}

void CHeaderFooterPage::OnSetActive() {
    // The style's unit may have changed while this page was hidden, so the combo and both heights
    // are brought into line with it; the combo is blocked while that happens.
    const QSignalBlocker quiet(m_unit);
    m_unit->setCurrentIndex(m_style.m_option - 1);
    if (CTesvikView* header = Panes().GetPaneView(HEADER_PANE))
        header->setFocus();
    for (CSpinEdit* field : m_heights)
        CMarginPage::ShowInUnit(*field, m_style.m_option);
}

// Checks the heights now in the fields, those of the kind shown. The margin page reports the
// error, and false keeps this page active.
bool CHeaderFooterPage::OnKillActive() {
    for (CSpinEdit* field : m_heights) {
        int32_t value = 0;
        if (!field->GetValueInMode(value, UNIT_POINT)) {
            m_margins.ReportRangeError(*field, STRING_AREA_RANGE);
            return false;
        }
    }
    return true;
}

// The style and the preamble must agree, so both are written here from the same copies.
void CHeaderFooterPage::WriteKindSlot(int kind) {
    m_style.m_headers[kind] = m_headers[kind];
    m_style.m_footers[kind] = m_footers[kind];
    m_style.m_headerDistance[kind] = m_headerHeights[kind];
    m_style.m_footerDistance[kind] = m_footerHeights[kind];
    WritePageSlot(m_preamble, AreaSlotOfKind(kind),
                  AreaSlotText(m_headerHeights[kind], m_headers[kind], m_footerHeights[kind], m_footers[kind]));
}

void CHeaderFooterPage::OnOK() {
    // Edits to the kind on screen are still only in the controls and would be lost without this.
    StoreKind(KindOfText(m_shownKind));
    // Every kind's slot and texts are cleared first, so a kind no longer in use leaves no old
    // header behind. The heights are kept for all kinds, used or not.
    for (int kind = 0; kind < CPageStyle::KIND_COUNT; ++kind) {
        m_preamble.SetSlot(AreaSlotOfKind(kind), nullptr, 0, CPreamble::TYPE_CLEAR);
        m_style.m_headers[kind] = CByteBuffer();
        m_style.m_footers[kind] = CByteBuffer();
        m_style.m_headerDistance[kind] = m_headerHeights[kind];
        m_style.m_footerDistance[kind] = m_footerHeights[kind];
    }
    uint16_t flags = 0;
    if (!m_oddEven->isChecked() && !m_firstPage->isChecked())
        flags = CPageStyle::FLAG_EVERY_PAGE;
    if (m_oddEven->isChecked())
        flags |= CPageStyle::FLAG_ODD_EVEN;
    // The first page box alone also sets the every-page flag, since the remaining pages share one
    // header; that is case 6 below. With both boxes ticked the odd and even kinds cover those
    // pages, so the flag stays out and the value is 3.
    if (m_firstPage->isChecked())
        flags |= CPageStyle::FLAG_FIRST_PAGE | (m_oddEven->isChecked() ? 0 : CPageStyle::FLAG_EVERY_PAGE);
    m_style.m_flags = flags;
    std::vector<int> kinds;
    switch (flags) {
    case 3:
        kinds = {CPageStyle::KIND_FIRST, CPageStyle::KIND_EVEN, CPageStyle::KIND_ODD};
        break;
    case 1:
        kinds = {CPageStyle::KIND_EVEN, CPageStyle::KIND_ODD};
        break;
    case 6:
        kinds = {CPageStyle::KIND_FIRST, CPageStyle::KIND_EVERY};
        break;
    default:
        kinds = {CPageStyle::KIND_EVERY};
        break;
    }
    // Only these kinds get their texts and slots back after the clearing above.
    for (int kind : kinds)
        WriteKindSlot(kind);
    if (m_owner && m_owner->GetSource().owner)
        m_owner->GetSource().owner->MarkContentModified();
}
