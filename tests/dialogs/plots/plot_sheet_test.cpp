/*
 * Tests the property sheet of a plot frame, from the request that opens it to the change word left
 * on the frame. MakeFrame builds a frame with a plot record, Open sends the request and turns to
 * the wanted page, On finds the controls of the active page, and PressOk or reject ends the edit.
 * The outcome is read from the frame's change mask and from its record. The sheet is handed the
 * fixture's own frame, so a test closes it before it makes the next frame.
 */
#include "plot_pages_fixture.h"

#include "app/program_settings.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/controls/unit_combo.h"
#include "dialogs/framework/framed_sheet.h"
#include "dialogs/plots/plot_axes_page.h"
#include "dialogs/plots/plot_intervals_dlg.h"
#include "dialogs/plots/plot_item_page_2d.h"
#include "dialogs/plots/plot_item_page_3d.h"
#include "dialogs/plots/plot_properties_sheet.h"
#include "dialogs/plots/plot_view_page.h"
#include "dialogs/properties/plot_obj_frame_page.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "graphics/frames/frame_object.h"
#include "graphics/frames/frame_placement.h"
#include "graphics/frames/plot_snapshot_link.h"
#include "plots/plot_attribute_ids.h"
#include "plots/plot_record.h"
#include "plots/plot_types.h"
#include "view/object_dialog_keys.h"

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// A plot frame's record as the frame hands it over with its properties request, edited in the sheet the program
// registers, over a document's view and a scripted engine.
class PlotSheetTest : public PlotPagesTest {
protected:
    void SetUp() override {
        PlotPagesTest::SetUp();
        m_view = OpenView("Some text.");
        ASSERT_NE(m_view, nullptr);
        ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    }
    // Closes a sheet that a test left open, for example after a refused OK, while the view, the
    // frame and the engine are still there. That is why it comes before the engine is dropped and
    // the base class tears down.
    void TearDown() override {
        if (CPlotPropertiesSheet* sheet = Sheet())
            sheet->CancelAll();
        Settle();
        m_session->SelectEngine(CCasSession::ENGINE_NONE);
        PlotPagesTest::TearDown();
    }
    // A record of the type with one item per expression.
    CFramePlacement& MakeFrame(int type, std::initializer_list<const char*> expressions = {"$x^2$"}) {
        // Replaces the frame of an earlier call and destroys it, so no sheet may still be open on
        // it. The new frame also brings a new change mask, which keeps the cases of a test apart.
        m_frame = std::make_unique<CFramePlacement>(nullptr, CFramePlacement::KIND_PLOT, nullptr);
        m_frame->SetPlacementLetters("i");
        m_frame->m_width = 216 << 16;
        m_frame->m_height = 144 << 16;
        m_frame->m_unit = UNIT_INCH;
        m_frame->m_floatAllowed = true;
        m_frame->m_displayFlags = 3;
        m_frame->m_plot =
            std::make_unique<CPlotRecord>(nullptr, m_session.get(), g_Settings.get(), m_app->GetResources());
        CPlotRecord& record = *m_frame->m_plot;
        record.SetPlotType(type);
        for (const char* expression : expressions)
            record.AddItemFromLatex(m_view->GetDocumentEngine(), expression,
                                    static_cast<uint16_t>(std::strlen(expression)), nullptr);
        record.InitDefaults(m_view->GetDocumentEngine(), type);
        return *m_frame;
    }
    CPlotRecord& Record() const { return *m_frame->m_plot; }
    // The request as the frame sends it; slot 2 marks a plot just inserted, slot 7 lends the frame's snapshot link.
    CPlotPropertiesSheet* Open(int page = 0, bool justInserted = false, CPlotSnapshotLink* snapshot = nullptr) {
        CCommandMessage request(CMD_FRAME_PROPERTIES, nullptr);
        request.SetPointer(1, m_frame.get());
        if (justInserted)
            request.SetUnsigned(2, 1);
        if (snapshot)
            request.SetPointer(7, snapshot);
        EXPECT_TRUE(InstalledDialog<PlotPropertiesSheet>()(*m_view, m_frame.get(), request, 4169));
        CPlotPropertiesSheet* sheet = Sheet();
        // Set once the sheet is up, which overrides the page it would reopen on. A test thus does
        // not depend on the page an earlier one showed last.
        if (sheet)
            sheet->findChild<QTabWidget*>()->setCurrentIndex(page);
        Settle();
        return sheet;
    }
    // Finds the sheet among the application's top-level widgets, since the call that opens it
    // returns just a success flag. A frame that is no longer live is passed over, which lets a
    // null result stand for a closed sheet.
    static CPlotPropertiesSheet* Sheet() {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* frame = dynamic_cast<CPSFrameWnd*>(widget); frame && frame->IsLive())
                if (auto* sheet = dynamic_cast<CPlotPropertiesSheet*>(frame->GetSheet()))
                    return sheet;
        return nullptr;
    }
    // Looks on the active page, so the tab has to be turned to a control's page before the control
    // can be found.
    template <class Control>
    static Control* On(CPlotPropertiesSheet* sheet, int id) {
        return Find<Control>(*sheet->GetPage(sheet->GetActiveIndex()), id);
    }
    // OK as the button gives it; whether the sheet closed.
    bool PressOk(CPlotPropertiesSheet* sheet) {
        sheet->accept();
        Settle();
        return Sheet() == nullptr;
    }

    CTesvikView* m_view = nullptr;
    std::unique_ptr<CFramePlacement> m_frame;
};

// Bits of the change word as the tests here show them: 0x1 is there even after Cancel, 0x2 comes
// with OK, 0x4 with a changed unit, 0x8 with a changed plot or unit, and 0x80 with work on the
// snapshot. A changed plot closed by OK thus gives 0x1 + 0x2 + 0x8 = 0x000b.
TEST_F(PlotSheetTest, AnswersCarryTheChangeWordOfWhatThePagesSet) {
    {
        SCOPED_TRACE("OK without visiting the plot pages");
        MakeFrame(PT_RECTANGULAR_2D);
        // Cleared after MakeFrame, so that a flag found set at the end would have come from the
        // sheet.
        Record().SetMustRecompute(0);
        ASSERT_TRUE(PressOk(Open()));
        EXPECT_EQ(m_frame->m_changeMask, 0x0003);
        EXPECT_FALSE(Record().GetMustRecompute());
    }
    {
        SCOPED_TRACE("a unit change alone");
        MakeFrame(PT_RECTANGULAR_2D);
        CPlotPropertiesSheet* sheet = Open();
        // The combo's index runs one behind the unit value. The change adds 0x4 and 0x8 to the 0x3
        // of a plain OK, which makes 0x000f.
        On<CUnitCombo>(sheet, CPlotObjFramePage::UNIT_ID)->setCurrentIndex(UNIT_POINT - 1);
        ASSERT_TRUE(PressOk(sheet));
        EXPECT_EQ(m_frame->m_changeMask, 0x000f);
    }
    {
        SCOPED_TRACE("Cancel after the pages changed the copy");
        MakeFrame(PT_RECTANGULAR_2D);
        CPlotPropertiesSheet* sheet = Open();
        // One edit is made on the frame page and one on the axes page, so that Cancel has
        // something to drop from both. What remains is 0x0001, without the bits of OK or of the
        // edits.
        Type(On<QLineEdit>(sheet, CPlotObjFramePage::WIDTH_ID), "4");
        sheet->findChild<QTabWidget*>()->setCurrentIndex(CPlotPropertiesSheet::AXES_PAGE);
        On<QRadioButton>(sheet, CPlotAxesPage::LOG_ID)->click();
        sheet->reject();
        Settle();
        EXPECT_EQ(Sheet(), nullptr);
        EXPECT_EQ(m_frame->m_changeMask, 0x0001);
    }
    {
        SCOPED_TRACE("a plane plot gets the plane item page, another the space one");
        MakeFrame(PT_RECTANGULAR_3D, {"$x y$"});
        CPlotPropertiesSheet* sheet = Open(CPlotPropertiesSheet::ITEM_PAGE);
        EXPECT_NE(dynamic_cast<CPlotItemPage3D*>(sheet->GetPage(CPlotPropertiesSheet::ITEM_PAGE)), nullptr);
        sheet->reject();
        Settle();
    }
}

// The sheet opens on the page it showed when it was last closed, by OK or by Cancel.
TEST_F(PlotSheetTest, TheSheetReopensOnThePageLastShown) {
    MakeFrame(PT_RECTANGULAR_2D);
    // Sends the request without turning to a page, unlike Open, so that the index seen afterwards
    // is the sheet's own choice.
    const auto reopened = [this]() {
        CCommandMessage request(CMD_FRAME_PROPERTIES, nullptr);
        request.SetPointer(1, m_frame.get());
        EXPECT_TRUE(InstalledDialog<PlotPropertiesSheet>()(*m_view, m_frame.get(), request, 4169));
        Settle();
        return Sheet();
    };
    ASSERT_TRUE(PressOk(Open(CPlotPropertiesSheet::AXES_PAGE)));
    CPlotPropertiesSheet* sheet = reopened();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetActiveIndex(), CPlotPropertiesSheet::AXES_PAGE);
    sheet->findChild<QTabWidget*>()->setCurrentIndex(CPlotPropertiesSheet::VIEW_PAGE);
    sheet->CancelAll();
    Settle();
    sheet = reopened();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetActiveIndex(), CPlotPropertiesSheet::VIEW_PAGE);
}

TEST_F(PlotSheetTest, TheAxesPageStoresScalingStyleAndTicks) {
    {
        SCOPED_TRACE("OK without a change writes nothing");
        MakeFrame(PT_RECTANGULAR_2D);
        Record().SetMustRecompute(0);
        CPlotPropertiesSheet* sheet = Open(CPlotPropertiesSheet::AXES_PAGE);
        EXPECT_EQ(SelectedText(On<QComboBox>(sheet, CPlotAxesPage::STYLE_ID)), "Normal");
        ASSERT_TRUE(PressOk(sheet));
        EXPECT_EQ(m_frame->m_changeMask, 0x0003);
        EXPECT_FALSE(Record().GetMustRecompute());
    }
    const struct {
        int button;
        int type;
        uint8_t constrained;
    } scalings[] = {{CPlotAxesPage::LOG_ID, PT_LOG, 0}, {CPlotAxesPage::LOG_LOG_ID, PT_LOG_LOG, 1}};
    for (const auto& s : scalings) {
        SCOPED_TRACE(s.type);
        MakeFrame(PT_RECTANGULAR_2D);
        CPlotPropertiesSheet* sheet = Open(CPlotPropertiesSheet::AXES_PAGE);
        // The box is checked first in both rounds. Choosing PT_LOG then disables it, and OK stores
        // 0 although it was checked; with PT_LOG_LOG it stays enabled and 1 is stored.
        On<QCheckBox>(sheet, CPlotAxesPage::EQUAL_ID)->setChecked(true);
        On<QRadioButton>(sheet, s.button)->click();
        EXPECT_EQ(On<QCheckBox>(sheet, CPlotAxesPage::EQUAL_ID)->isEnabled(), s.type != PT_LOG);
        ASSERT_TRUE(PressOk(sheet));
        EXPECT_EQ(Record().GetPlotType(), s.type);
        EXPECT_EQ(Record().GetConstrained(), s.constrained);
        EXPECT_EQ(m_frame->m_changeMask, 0x000b);
    }
    {
        SCOPED_TRACE("the style without axes disables ticks and labels, which OK still stores");
        MakeFrame(PT_RECTANGULAR_2D);
        CPlotPropertiesSheet* sheet = Open(CPlotPropertiesSheet::AXES_PAGE);
        On<QRadioButton>(sheet, CPlotAxesPage::TICKS_COUNT_ID)->click();
        Type(On<QLineEdit>(sheet, CPlotAxesPage::COUNT_FIRST_ID), "7");
        auto* styles = On<QComboBox>(sheet, CPlotAxesPage::STYLE_ID);
        // The style is looked up by its data, as its place in the list need not equal its value.
        // The tick mode and the count of 7 are entered before this, while their controls still
        // take input.
        styles->setCurrentIndex(styles->findData(CPlotAxesPage::STYLE_NO_AXES));
        EXPECT_FALSE(On<QRadioButton>(sheet, CPlotAxesPage::TICKS_COUNT_ID)->isEnabled());
        EXPECT_FALSE(On<QLineEdit>(sheet, CPlotAxesPage::COUNT_FIRST_ID)->isEnabled());
        ASSERT_TRUE(PressOk(sheet));
        EXPECT_EQ(Record().GetViewChoice(PA_AXES_STYLE_2D), CPlotAxesPage::STYLE_NO_AXES);
        EXPECT_EQ(Record().GetTickMode(), 1);
        EXPECT_EQ(Record().GetTickCounts()[0], 7);
    }
    {
        SCOPED_TRACE("a tick count that is no number from 0 to 100 keeps the page");
        MakeFrame(PT_RECTANGULAR_2D);
        CPlotPropertiesSheet* sheet = Open(CPlotPropertiesSheet::AXES_PAGE);
        On<QRadioButton>(sheet, CPlotAxesPage::TICKS_COUNT_ID)->click();
        // Read before typing for the comparison at the end: 250 lies above the limit of 100, so OK
        // must leave the old count in the record. The sheet stays open after the refusal and
        // TearDown cancels it.
        const uint16_t count = Record().GetTickCounts()[1];
        Type(On<QLineEdit>(sheet, CPlotAxesPage::COUNT_FIRST_ID + 1), "250");
        const size_t before = Shown().size();
        EXPECT_FALSE(PressOk(sheet));
        EXPECT_EQ(Shown().size(), before + 1);
        EXPECT_EQ(sheet->GetActiveIndex(), CPlotPropertiesSheet::AXES_PAGE);
        EXPECT_EQ(Record().GetTickCounts()[1], count);
    }
}

TEST_F(PlotSheetTest, EveryCaptionWithAMnemonicOnTheAxesPageLeadsToItsControl) {
    MakeFrame(PT_RECTANGULAR_2D);
    CPlotPropertiesSheet* sheet = Open(CPlotPropertiesSheet::AXES_PAGE);
    QWidget* page = sheet->GetPage(CPlotPropertiesSheet::AXES_PAGE);
    ASSERT_NE(page, nullptr);
    // A caption without a control to lead to shows its ampersand as it stands.
    int mnemonics = 0;
    for (const QLabel* caption : page->findChildren<QLabel*>()) {
        const QString text = caption->text();
        // Takes the first ampersand of the caption. One at the end of the text, or doubled as in
        // "A && B", marks no mnemonic and is skipped. In "&Style" the mark is 0 and a letter
        // follows, so the caption must have a buddy.
        const qsizetype mark = text.indexOf(u'&');
        if (mark < 0 || mark + 1 >= text.size() || text.at(mark + 1) == u'&')
            continue;
        ++mnemonics;
        EXPECT_NE(caption->buddy(), nullptr) << text.toStdString();
    }
    // Without this a page whose captions have no mnemonics would pass, as the loop would have
    // checked nothing.
    EXPECT_GE(mnemonics, 1);
    auto* style = page->findChild<QLabel*>(QString::number(CPlotAxesPage::STYLE_CAPTION_ID));
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->buddy(), On<QComboBox>(sheet, CPlotAxesPage::STYLE_ID));
}

TEST_F(PlotSheetTest, TheItemPagesAddDeleteAndChangeTheForm) {
    {
        SCOPED_TRACE("deleting down to one item disables delete; adding onto an empty expression does nothing");
        MakeFrame(PT_RECTANGULAR_2D, {"$x$", "$x^2$"});
        CPlotPropertiesSheet* sheet = Open(CPlotPropertiesSheet::ITEM_PAGE);
        auto* page = static_cast<CPlotItemPage2D*>(sheet->GetPage(CPlotPropertiesSheet::ITEM_PAGE));
        EXPECT_TRUE(On<QPushButton>(sheet, CPlotItemPage::DELETE_ID)->isEnabled());
        On<QPushButton>(sheet, CPlotItemPage::DELETE_ID)->click();
        EXPECT_EQ(Record().GetItemCount(), 1);
        EXPECT_FALSE(On<QPushButton>(sheet, CPlotItemPage::DELETE_ID)->isEnabled());
        // Empties the expression pane and calls OnAdd directly in place of a click; with no
        // expression to add, the count stays at 1.
        page->Panes().PutPaneList(0, nullptr);
        page->OnAdd();
        EXPECT_EQ(Record().GetItemCount(), 1);
        sheet->reject();
        Settle();
    }
    {
        SCOPED_TRACE("the polar form makes a polar parametric plot");
        MakeFrame(PT_PARAMETRIC_2D, {"$(\\cos t, \\sin t)$"});
        CPlotPropertiesSheet* sheet = Open(CPlotPropertiesSheet::ITEM_PAGE);
        EXPECT_TRUE(On<QRadioButton>(sheet, CPlotItemPage2D::FORM_FIRST_ID)->isChecked());
        // The form buttons are numbered from FORM_FIRST_ID, the second being the polar one. The
        // plot type and the coordinate system of item 1 have to change together.
        On<QRadioButton>(sheet, CPlotItemPage2D::FORM_FIRST_ID + 1)->click();
        ASSERT_TRUE(PressOk(sheet));
        EXPECT_EQ(Record().GetPlotType(), PT_POLAR_PARAMETRIC);
        EXPECT_EQ(Record().GetCoordinateSystemIndex(1), PCOORD_POLAR);
        EXPECT_EQ(m_frame->m_changeMask, 0x000b);
    }
    {
        SCOPED_TRACE("with Maple the mesh list lacks the line meshes");
        MakeFrame(PT_RECTANGULAR_3D, {"$x y$"});
        CPlotPropertiesSheet* sheet = Open(CPlotPropertiesSheet::ITEM_PAGE);
        auto* mesh = On<QComboBox>(sheet, CPlotItemPage3D::MESH_ID);
        // findData gives -1 for a value that is not in the list, so 3 and 4 are missing while 5 is
        // offered. The result rests on the engine chosen in SetUp.
        EXPECT_EQ(mesh->findData(3), -1);
        EXPECT_EQ(mesh->findData(4), -1);
        EXPECT_NE(mesh->findData(5), -1);
        sheet->reject();
        Settle();
    }
}

TEST_F(PlotSheetTest, TheIntervalsDialogChecksTheShownFieldsAndWritesTheItem) {
    MakeFrame(PT_RECTANGULAR_2D);
    // Handed to the dialog by reference and set by an accepted one. It is not reset between the
    // rounds of the first loop, so the refused last round also shows that a refusal does not clear
    // it.
    bool changed = false;
    // Equal bounds such as 2 and 2 are taken, and so are exponents; a leading plus sign is refused
    // as no number, and 5 to 4 as reversed. The rounds share one record, so after the refused "+1"
    // the low bound is still the 2 of the first round.
    const struct {
        const char* low;
        const char* high;
        int refusal;
    } entries[] = {{"2", "2", 0},
                   {"+1", "2", CPlotIntervalsDlg::NOT_NUMBER_TEXT_ID},
                   {"1e3", "2e3", 0},
                   {"5", "4", CPlotIntervalsDlg::REVERSED_TEXT_ID}};
    for (const auto& e : entries) {
        SCOPED_TRACE(e.low);
        const CCharString before = Record().GetRangeLowText(0, 1, 16, false);
        CPlotIntervalsDlg dialog(Record(), 1, changed, "Rectangular", nullptr);
        Type(Find<QLineEdit>(dialog, CPlotIntervalsDlg::LOW_FIRST_ID), e.low);
        Type(Find<QLineEdit>(dialog, CPlotIntervalsDlg::LOW_FIRST_ID + 1), e.high);
        const size_t shown = Shown().size();
        dialog.accept();
        if (e.refusal) {
            EXPECT_NE(dialog.result(), QDialog::Accepted);
            ASSERT_EQ(Shown().size(), shown + 1);
            EXPECT_EQ(Shown().back(), Find<QLabel>(dialog, e.refusal)->text().toStdString());
            EXPECT_EQ(Record().GetRangeLowText(0, 1, 16, false), before);
        } else {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            // Compared as numbers, because the record may write a value in another form than the
            // one typed, such as 1000 for 1e3.
            EXPECT_EQ(std::strtod(Record().GetRangeLowText(0, 1, 16, false).GetString(), nullptr),
                      std::strtod(e.low, nullptr));
        }
    }
    EXPECT_TRUE(changed);

    // A space curve is laid out as a plane function and a parametric surface as a surface: only their shown fields
    // are read.
    const struct {
        int type;
        const char* expression;
        int rows;
    } layouts[] = {{PT_SPACE_CURVE, "$(\\cos t, \\sin t, t)$", 1}, {PT_PARAMETRIC_SURFACE, "$(u, v, u v)$", 2}};
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.type);
        MakeFrame(l.type, {l.expression});
        changed = false;
        CPlotIntervalsDlg dialog(Record(), 1, changed, "Plot", nullptr);
        // Rows lie three control numbers apart, so the low fields are at offsets 0, 3 and 6. With
        // one row the second and third must be hidden, with two rows the third.
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(Find<QLineEdit>(dialog, CPlotIntervalsDlg::LOW_FIRST_ID + 3 * row)->isHidden(), row >= l.rows);
        // Offset 6 is the low field of the third row, hidden in both layouts. It gets text that is
        // no number on purpose: if the dialog read it, OK would be refused.
        Find<QLineEdit>(dialog, CPlotIntervalsDlg::LOW_FIRST_ID + 6)->setText("none");
        for (int row = 0; row < l.rows; ++row) {
            Find<QLineEdit>(dialog, CPlotIntervalsDlg::LOW_FIRST_ID + 3 * row)->setText("-1");
            Find<QLineEdit>(dialog, CPlotIntervalsDlg::LOW_FIRST_ID + 3 * row + 1)->setText("1");
        }
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(changed);
    }

    MakeFrame(PT_TUBE, {"$(\\cos t, \\sin t, t)$"});
    // The field shows one less than the grid size in the record: 12 gives 11.
    Record().SetGridSizeComponent(1, 1, 12);
    CPlotIntervalsDlg tube(Record(), 1, changed, "Tube", nullptr);
    EXPECT_EQ(Find<QLineEdit>(tube, CPlotIntervalsDlg::TUBE_ID)->text(), "11");
}

TEST_F(PlotSheetTest, TheViewPageChecksLogarithmicBoundsAndStoresAngles) {
    {
        MakeFrame(PT_LOG_LOG);
        // These bits mark the x and y view as set, which leaves the default view box unchecked.
        // Both ranges start at 1, so the 0 typed below is the one bound without a logarithm.
        Record().SetOptionBits(Record().GetOptionBits() | CPlotRecord::VIEW_SET_X | CPlotRecord::VIEW_SET_Y);
        Record().SetRangeFromTexts(CPlotRecord::AXIS_VIEW_X, 0, "1", "10", false);
        Record().SetRangeFromTexts(CPlotRecord::AXIS_VIEW_X + 1, 0, "1", "100", false);
        CPlotPropertiesSheet* sheet = Open(CPlotPropertiesSheet::VIEW_PAGE);
        ASSERT_FALSE(On<QCheckBox>(sheet, CPlotViewPage::DEFAULT_VIEW_ID)->isChecked());
        Type(On<QLineEdit>(sheet, CPlotViewPage::BOUND_FIRST_ID), "0");
        const size_t before = Shown().size();
        EXPECT_FALSE(PressOk(sheet));
        ASSERT_EQ(Shown().size(), before + 1);
        EXPECT_EQ(Shown().back(), On<QLabel>(sheet, CPlotViewPage::LOG_BOUND_TEXT_ID)->text().toStdString());
        sheet->reject();
        Settle();
    }
    {
        MakeFrame(PT_RECTANGULAR_3D, {"$x y$"});
        // With the bits set the default view box starts unchecked, so a single click checks it,
        // and OK then clears the bits. The angle is stored all the same.
        Record().SetOptionBits(Record().GetOptionBits() | CPlotRecord::VIEW_SET_BITS);
        CPlotPropertiesSheet* sheet = Open(CPlotPropertiesSheet::VIEW_PAGE);
        On<QCheckBox>(sheet, CPlotViewPage::DEFAULT_VIEW_ID)->click();
        Type(On<QLineEdit>(sheet, CPlotViewPage::THETA_ID), "30");
        ASSERT_TRUE(PressOk(sheet));
        EXPECT_EQ(Record().GetOptionBits() & CPlotRecord::VIEW_SET_BITS, 0);
        EXPECT_EQ(Record().GetTheta(), 30);
        EXPECT_EQ(m_frame->m_changeMask, 0x000b);
    }
    {
        MakeFrame(PT_RECTANGULAR_2D);
        CPlotPropertiesSheet* sheet = Open(CPlotPropertiesSheet::VIEW_PAGE);
        On<QPushButton>(sheet, CPlotViewPage::MAKE_SNAPSHOT_ID)->click();
        ASSERT_TRUE(PressOk(sheet));
        EXPECT_EQ(m_frame->m_changeMask, 0x0083);
    }
}

// The view page names the snapshot of the link in slot 7 and works on that link; right after an insert (slot 2) there
// is no plot to take a snapshot of.
TEST_F(PlotSheetTest, TheViewPageWorksOnTheSnapshotLinkOfTheRequest) {
    const struct {
        bool justInserted;
        const char* name;
    } cases[] = {{false, ""}, {false, "/tmp/plots/snap 1.pdf"}, {true, ""}, {true, "/tmp/plots/snap 1.pdf"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.justInserted << " " << c.name);
        MakeFrame(PT_RECTANGULAR_2D);
        m_frame->m_displayFlags |= *c.name ? uint32_t{FRAME_SNAPSHOTS} : 0u;
        CPlotSnapshotLink link(c.name);
        CPlotPropertiesSheet* sheet = Open(CPlotPropertiesSheet::VIEW_PAGE, c.justInserted, &link);
        ASSERT_NE(sheet, nullptr);
        auto* make = On<QPushButton>(sheet, CPlotViewPage::MAKE_SNAPSHOT_ID);
        auto* remove = On<QPushButton>(sheet, CPlotViewPage::DELETE_SNAPSHOT_ID);
        const QString none = On<QLabel>(sheet, CPlotViewPage::NO_SNAPSHOT_TEXT_ID)->text();
        EXPECT_EQ(On<QLabel>(sheet, CPlotViewPage::SNAPSHOT_NAME_ID)->text(),
                  *c.name ? QStringLiteral("snap 1.pdf") : none);
        // Making depends on the insert mark, removing on there being a name. A plot just inserted
        // with a name can therefore have its snapshot removed but not made.
        EXPECT_EQ(make->isEnabled(), !c.justInserted);
        EXPECT_EQ(remove->isEnabled(), *c.name != 0);
        if (*c.name) {
            remove->click();
            EXPECT_TRUE(link.GetName().empty());
            EXPECT_FALSE(link.IsWanted());
            EXPECT_EQ(m_frame->m_displayFlags & FRAME_SNAPSHOTS, 0u);
            EXPECT_EQ(On<QLabel>(sheet, CPlotViewPage::SNAPSHOT_NAME_ID)->text(), none);
        }
        if (make->isEnabled()) {
            make->click();
            EXPECT_TRUE(link.IsWanted());
            EXPECT_EQ(m_frame->m_displayFlags & FRAME_SNAPSHOTS, uint32_t{FRAME_SNAPSHOTS});
        }
        // Of the four cases just the third, newly inserted and without a name, offers neither
        // button, so its OK gives 0x0003. In the others at least one button was clicked, and 0x3 +
        // 0x80 = 0x0083 results, also when a removal is followed by a new order.
        const bool changed = *c.name || !c.justInserted;
        ASSERT_TRUE(PressOk(sheet));
        EXPECT_EQ(m_frame->m_changeMask, changed ? 0x0083 : 0x0003);
    }
}

} // namespace
