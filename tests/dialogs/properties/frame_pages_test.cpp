/*
 * Drives the frame and caption pages of a framed sheet against one placement record and checks
 * what leaving a page writes to it. Open builds a new sheet over the fixture's view with both
 * pages bound to m_record, so a test sets the record first, then opens, edits controls found by
 * number and calls OnKillActive on the page. After that it compares the record's fields, above all
 * m_changeMask, which marks the parts that changed. A refused entry shows as false from
 * OnKillActive.
 */
#include "../dialogs_fixture.h"

#include "dialogs/controls/spin_edit.h"
#include "dialogs/controls/unit_combo.h"
#include "dialogs/framework/framed_sheet.h"
#include "dialogs/properties/frame_caption_page.h"
#include "dialogs/properties/plot_obj_frame_page.h"
#include "document/objects/object_list.h"
#include "foundation/string_ids.h"
#include "foundation/unit_value.h"
#include "graphics/frames/frame_caption.h"
#include "graphics/frames/frame_placement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace {

enum : int { FRAME_PAGE = 0, CAPTION_PAGE = 1 };
// 16.16 points of a length in points.
constexpr int32_t Points(int points) {
    return points * 0x10000;
}
// 16.16 TeX points of a length typed in inches (72.27 points to the inch), rounded.
constexpr int32_t Inches(int inches) {
    // The 64-bit product is needed from 5 inches on, where 5 * 7227 * 65536 already passes 2^31.
    // Adding 50 before dividing by 100 rounds to nearest: one inch is 4736287.
    return static_cast<int32_t>((static_cast<int64_t>(inches) * 7227 * 0x10000 + 50) / 100);
}

// A frame record as a plot frame hands it over, edited by the two pages in a framed sheet over a document's view.
class FramePagesTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        m_view = OpenView("Some text.");
        ASSERT_NE(m_view, nullptr);
        m_record.SetPlacementLetters("i");
        m_record.m_width = Points(216);
        m_record.m_height = Points(144);
        m_record.m_unit = UNIT_INCH;
        m_record.m_floatAllowed = true;
        m_record.m_displayFlags = 3;
    }
    void TearDown() override {
        // Tests that close their sheet themselves set m_sheet to null, so this cancels a sheet
        // that is still open. It comes before the base fixture's TearDown because the sheet stands
        // over that fixture's view.
        if (m_sheet)
            m_sheet->CancelAll();
        Settle();
        DialogsTest::TearDown();
    }
    void Open(int page = FRAME_PAGE) {
        m_sheet = new CPSheetFramed(STRING_FRAME_PLACEMENT_PAGE, *m_view, 0);
        m_framePage = new CPlotObjFramePage;
        m_framePage->SetFrame(&m_record);
        m_sheet->AddPage(m_framePage);
        m_captionPage = new CFrameCaptionPage(*m_view, m_record);
        m_sheet->AddPage(m_captionPage);
        // A failed assertion here leaves Open but not the calling test, which then goes on.
        ASSERT_TRUE(m_sheet->CreateFramed(1, nullptr));
        m_sheet->findChild<QTabWidget*>()->setCurrentIndex(page);
        Settle();
    }
    template <class Control>
    Control* Find(int id) const {
        // Controls carry their number as object name. The search covers the active page alone, so
        // a caption page control is found once that page is in front.
        auto* control = m_sheet->GetPage(m_sheet->GetActiveIndex())->findChild<Control*>(QString::number(id));
        if (!control)
            ADD_FAILURE() << "no control " << id;
        return control;
    }
    void Click(int id) { Find<QAbstractButton>(id)->click(); }
    static void Type(QLineEdit* edit, const QString& text) {
        // Selecting first makes the keys replace the old text. Key clicks mark a QLineEdit as
        // modified, which setText would not.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    std::vector<bool> Floats() const {
        std::vector<bool> checked;
        for (int id = CPlotObjFramePage::FLOAT_FIRST_ID; id < CPlotObjFramePage::FLOAT_FIRST_ID + 4; ++id)
            checked.push_back(Find<QCheckBox>(id)->isChecked());
        return checked;
    }

    CTesvikView* m_view = nullptr;
    CFramePlacement m_record{nullptr, CFramePlacement::KIND_PLOT, nullptr};
    CPSheetFramed* m_sheet = nullptr;
    CPlotObjFramePage* m_framePage = nullptr;
    CFrameCaptionPage* m_captionPage = nullptr;
};

TEST_F(FramePagesTest, AFrameThatCannotFloatStandsInTheLine) {
    m_record.SetPlacementLetters("fht");
    m_record.m_floatAllowed = false;
    Open();
    EXPECT_TRUE(Find<QRadioButton>(CPlotObjFramePage::INLINE_ID)->isChecked());
    EXPECT_FALSE(Find<QRadioButton>(CPlotObjFramePage::DISPLAYED_ID)->isEnabled());
    EXPECT_FALSE(Find<QRadioButton>(CPlotObjFramePage::FLOATING_ID)->isEnabled());
    EXPECT_FALSE(Find<QCheckBox>(CPlotObjFramePage::FLOAT_FIRST_ID)->isEnabled());
    // The page shows the inline button although the letters say "f", and leaving writes what it
    // shows: the first letter becomes "i" while "h" and "t" stay, and the placement is marked
    // without a click.
    ASSERT_TRUE(m_framePage->OnKillActive());
    EXPECT_EQ(m_record.GetPlacementLetters(), "iht");
    EXPECT_EQ(m_record.m_changeMask, CFramePlacement::CHANGE_PLACEMENT);
}

TEST_F(FramePagesTest, LeavingWithoutAChangeMarksNothingAndFloatPositionsSurviveInTheLine) {
    m_record.SetPlacementLetters("fht");
    Open();
    EXPECT_TRUE(Find<QRadioButton>(CPlotObjFramePage::FLOATING_ID)->isChecked());
    EXPECT_EQ(Floats(), (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(Find<QLineEdit>(CPlotObjFramePage::OFFSET_ID)->isEnabled());
    ASSERT_TRUE(m_framePage->OnKillActive());
    EXPECT_EQ(m_record.m_changeMask, 0);

    Click(CPlotObjFramePage::INLINE_ID);
    EXPECT_FALSE(Find<QCheckBox>(CPlotObjFramePage::FLOAT_FIRST_ID)->isEnabled());
    EXPECT_TRUE(Find<QLineEdit>(CPlotObjFramePage::OFFSET_ID)->isEnabled());
    // The boxes keep their checks while disabled, so coming back to floating yields "fht" again.
    // That equals what the record held, and the mask stays 0 although two buttons were clicked.
    Click(CPlotObjFramePage::FLOATING_ID);
    EXPECT_EQ(Floats(), (std::vector<bool>{true, false, true, false}));
    ASSERT_TRUE(m_framePage->OnKillActive());
    EXPECT_EQ(m_record.GetPlacementLetters(), "fht");
    EXPECT_EQ(m_record.m_changeMask, 0);
}

TEST_F(FramePagesTest, LettersWithoutAFloatPositionShowTopPageAndBottom) {
    m_record.SetPlacementLetters("d");
    Open();
    EXPECT_TRUE(Find<QRadioButton>(CPlotObjFramePage::DISPLAYED_ID)->isChecked());
    EXPECT_EQ(Floats(), (std::vector<bool>{false, true, true, true}));
}

TEST_F(FramePagesTest, WhatEachChangeMarks) {
    // A null text leaves the fields alone and a zero unit leaves the unit alone. In the second
    // case the frame is 216 points wide around a shown width of 200; typing 4 inches keeps the 16
    // points between them, so the shown width becomes Inches(4) - Points(16) and the mask 0x000c.
    // Where the shown width is 0 or the kind is not a plot, it stays as it was and a new width
    // gives 0x0004. A new unit alone gives 0x000c.
    const struct {
        const char* name;
        uint16_t kind;
        int32_t shownWidth;
        int field;
        const char* text;
        int unit;
        uint16_t mask;
        int32_t width;
        int32_t shown;
    } cases[] = {
        {"unit alone", CFramePlacement::KIND_PLOT, 0, 0, nullptr, UNIT_POINT, 0x000c, Points(216), 0},
        {"plot width with an inner extent", CFramePlacement::KIND_PLOT, Points(200), CPlotObjFramePage::WIDTH_ID, "4",
         0, 0x000c, Inches(4), Inches(4) - Points(16)},
        {"plot width without one", CFramePlacement::KIND_PLOT, 0, CPlotObjFramePage::WIDTH_ID, "4", 0, 0x0004,
         Inches(4), 0},
        {"text frame width", CFramePlacement::KIND_TEXT, Points(200), CPlotObjFramePage::WIDTH_ID, "4", 0, 0x0004,
         Inches(4), Points(200)},
        {"kind 4 width", CFramePlacement::KIND_NO_PICTURE, Points(200), CPlotObjFramePage::WIDTH_ID, "4", 0, 0x0004,
         Inches(4), Points(200)},
        {"offset", CFramePlacement::KIND_PLOT, 0, CPlotObjFramePage::OFFSET_ID, "1", 0, 0x0004, Points(216), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The record outlives the sheets, so what an earlier case wrote is set back before the
        // next sheet reads it.
        m_record.m_recordKind = c.kind;
        m_record.m_width = Points(216);
        m_record.m_depth = 0;
        m_record.m_shownWidth = c.shownWidth;
        m_record.m_unit = UNIT_INCH;
        m_record.m_changeMask = 0;
        Open();
        if (c.text)
            Type(Find<QLineEdit>(c.field), c.text);
        if (c.unit)
            Find<CUnitCombo>(CPlotObjFramePage::UNIT_ID)->setCurrentIndex(c.unit - 1);
        ASSERT_TRUE(m_framePage->OnKillActive());
        EXPECT_EQ(m_record.m_changeMask, c.mask);
        EXPECT_EQ(m_record.m_width, c.width);
        EXPECT_EQ(m_record.m_shownWidth, c.shown);
        m_sheet->CancelAll();
        m_sheet = nullptr;
        Settle();
    }
    // This holds because the offset case runs last: m_depth is zeroed at the start of each case,
    // so a case added after it would leave 0 here. The typed 1 is read in inches, the record's
    // unit.
    EXPECT_EQ(m_record.m_depth, Inches(1));
}

TEST_F(FramePagesTest, DisplayBitsOutsideThePagesSurviveAndAChangeMarksTheDisplay) {
    // The low bits, here 2, select the second display button, and the 0x3000 bits have to come
    // through untouched. Choosing the fourth button turns the low bits to 0, which leaves 0x3000.
    m_record.m_displayFlags = 0x3002;
    Open();
    EXPECT_TRUE(Find<QRadioButton>(CPlotObjFramePage::DISPLAY_FIRST_ID + 1)->isChecked());
    Click(CPlotObjFramePage::DISPLAY_FIRST_ID + 3);
    ASSERT_TRUE(m_framePage->OnKillActive());
    EXPECT_EQ(m_record.m_displayFlags, 0x3000u);
    EXPECT_EQ(m_record.m_changeMask, CFramePlacement::CHANGE_DISPLAY);

    // The default display adds bit 0x40 and disables the single choices. Masking with 0x3040
    // leaves the low bits out of the comparison.
    Click(CPlotObjFramePage::DEFAULT_DISPLAY_ID);
    EXPECT_FALSE(Find<QRadioButton>(CPlotObjFramePage::DISPLAY_FIRST_ID)->isEnabled());
    ASSERT_TRUE(m_framePage->OnKillActive());
    EXPECT_EQ(m_record.m_displayFlags & 0x3040u, 0x3040u);
}

TEST_F(FramePagesTest, ABadWidthKeepsThePageAndWritesNothing) {
    Open();
    Type(Find<QLineEdit>(CPlotObjFramePage::WIDTH_ID), "wide");
    // The count is taken after typing, so the one extra message comes from trying to leave the
    // page.
    const size_t before = Shown().size();
    EXPECT_FALSE(m_framePage->OnKillActive());
    EXPECT_EQ(Shown().size(), before + 1);
    EXPECT_EQ(m_record.m_width, Points(216));
    EXPECT_EQ(m_record.m_changeMask, 0);
}

TEST_F(FramePagesTest, OtherFramesShowTheirOwnDisplayCaptions) {
    m_record.m_recordKind = CFramePlacement::KIND_PICTURE;
    Open();
    EXPECT_EQ(Find<QRadioButton>(CPlotObjFramePage::DISPLAY_FIRST_ID)->text(),
              Find<QLabel>(CPlotObjFramePage::OTHER_CAPTION_FIRST_ID)->text());
}

// The printed buttons are the letters X (a ruled border) and w (no contents) that typesetting reads, named for what
// they print; a caption's side is the caption page's and stays out of the letters.
TEST_F(FramePagesTest, ThePrintedButtonsAreTheLettersTypesettingReads) {
    const struct {
        const char* letters;
        const char* text;
    } buttons[] = {
        {"dptbX", "Plot and border"}, {"dptb", "Plot only"}, {"dptbwX", "Border only"}, {"dptbw", "Nothing"}};
    for (int shown = 0; shown < 4; ++shown) {
        // Each round opens on one button and picks the next, wrapping from the fourth to the
        // first, so each letter set is both read and written once. Comparing the whole string also
        // fixes the order: going from "dptb" to "dptbwX", the w comes before the X and both follow
        // the positions.
        const int chosen = (shown + 1) % 4;
        SCOPED_TRACE(buttons[shown].letters);
        m_record.SetPlacementLetters(buttons[shown].letters);
        m_record.m_changeMask = 0;
        Open();
        QAbstractButton* button = Find<QRadioButton>(CPlotObjFramePage::PRINTED_FIRST_ID + shown);
        EXPECT_TRUE(button->isChecked());
        EXPECT_EQ(button->text().remove('&').toStdString(), buttons[shown].text);
        Click(CPlotObjFramePage::PRINTED_FIRST_ID + chosen);
        ASSERT_TRUE(m_framePage->OnKillActive());
        EXPECT_EQ(m_record.GetPlacementLetters(), buttons[chosen].letters);
        EXPECT_EQ(m_record.m_changeMask, CFramePlacement::CHANGE_PLACEMENT);
        m_sheet->CancelAll();
        m_sheet = nullptr;
        Settle();
    }
}

TEST_F(FramePagesTest, TheCaptionPageStoresKeyNameAndTheTypedCaption) {
    m_record.SetPlacementLetters("f");
    Open(CAPTION_PAGE);
    EXPECT_TRUE(Find<QRadioButton>(CFrameCaptionPage::BELOW_ID)->isChecked());
    EXPECT_TRUE(Find<QRadioButton>(CFrameCaptionPage::ABOVE_ID)->isEnabled());
    QTest::keyClicks(m_captionPage->Panes().GetPaneView(0), "Hi");
    // The # makes the key invalid. The field then goes back to the record's key, still empty here,
    // while the "Hi" in the pane survives the refusal and is stored by the next leave that
    // succeeds.
    Find<QComboBox>(CFrameCaptionPage::KEY_ID)->setEditText("a#b");
    const size_t before = Shown().size();
    EXPECT_FALSE(m_captionPage->OnKillActive());
    EXPECT_EQ(Shown().size(), before + 1);
    EXPECT_EQ(Find<QComboBox>(CFrameCaptionPage::KEY_ID)->currentText(), "");

    Find<QComboBox>(CFrameCaptionPage::KEY_ID)->setEditText("fig:one");
    ASSERT_TRUE(m_captionPage->OnKillActive());
    EXPECT_EQ(std::string(m_record.m_key.GetString()), "fig:one");
    EXPECT_EQ(m_record.m_changeMask, CFramePlacement::CHANGE_PLACEMENT | CFramePlacement::CHANGE_CAPTIONS);
    ASSERT_NE(m_record.GetCaption(false), nullptr);
    EXPECT_FALSE(m_record.GetCaption(false)->IsEmpty(false));
    EXPECT_EQ(m_record.GetCaption(true), nullptr);

    // An empty name is taken; a bad one is refused.
    Type(Find<QLineEdit>(CFrameCaptionPage::NAME_ID), "x y\\");
    EXPECT_FALSE(m_captionPage->OnKillActive());
    Find<QLineEdit>(CFrameCaptionPage::NAME_ID)->clear();
    EXPECT_TRUE(m_captionPage->OnKillActive());
}

TEST_F(FramePagesTest, AKeyAnotherKeyHasIsRefusedAndKeepingTheOldOnePasses) {
    // Open builds the sheet over m_view, so the document with the label has to replace the
    // fixture's before that.
    m_view = OpenView("First.\\label{taken}\n\nLast.", "docs/keys.tex");
    ASSERT_NE(m_view, nullptr);
    m_record.SetKey("mine");
    Open(CAPTION_PAGE);
    auto* key = Find<QComboBox>(CFrameCaptionPage::KEY_ID);
    ASSERT_NE(key->findText("taken"), -1);
    key->setEditText("taken");
    const size_t before = Shown().size();
    EXPECT_FALSE(m_captionPage->OnKillActive());
    EXPECT_EQ(Shown().size(), before + 1);
    EXPECT_EQ(key->currentText(), "mine");
    // The refusal put the record's own key back, so this attempt finds no change, passes and
    // leaves the mask at 0.
    EXPECT_TRUE(m_captionPage->OnKillActive());
    EXPECT_EQ(m_record.m_changeMask, 0);
}

TEST_F(FramePagesTest, AFrameInTheLineHasOnlyTheCaptionBelow) {
    Open(CAPTION_PAGE);
    EXPECT_FALSE(Find<QRadioButton>(CFrameCaptionPage::ABOVE_ID)->isEnabled());
    // isHidden asks whether the box itself was hidden, whatever its parents are doing.
    EXPECT_TRUE(Find<QCheckBox>(CFrameCaptionPage::SHORT_ID)->isHidden());
    ASSERT_TRUE(m_captionPage->OnKillActive());
    EXPECT_EQ(m_record.m_changeMask, 0);
}

} // namespace
