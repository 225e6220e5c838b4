/*
 * Drives the plot pages of the user's and the document's computation settings sheets and checks
 * what they store. A test prepares settings or document properties, opens a sheet on the wanted
 * page, works its controls by id and then accepts or rejects it. User values are plain
 * comma-separated settings; a document property puts a flag before the same fields, 0 for the
 * document's own values and 1 for the user's settings. Some tests go on to FillItemDefaults, to
 * see the stored text arrive in the attributes of a new plot.
 */
#include "plot_pages_fixture.h"

#include "app/program_settings.h"
#include "app/tesvik_doc.h"
#include "dialogs/compute/compute_settings_sheets.h"
#include "dialogs/plots/plot_2d_page.h"
#include "dialogs/plots/plot_3d_page.h"
#include "dialogs/plots/plot_frame_page.h"
#include "dialogs/plots/plot_general_page.h"
#include "dialogs/plots/plot_range_dlg.h"
#include "foundation/setting_ids.h"
#include "foundation/string_ids.h"
#include "plots/plot_attribute_ids.h"
#include "plots/plot_defaults.h"
#include "plots/plot_types.h"
#include "plots/plot_value.h"

#include <QTabWidget>

namespace {

// The sheets' plot pages, in their order after the computation pages.
constexpr int kFramePage = 0, k2DPage = 1, k3DPage = 2, kGeneralPage = 3;

// Opens either sheet directly on a plot page by writing the remembered page index before the sheet
// is created. The plot page constants count from the first plot page, so each helper adds the
// number of computation pages in front of it.
class PlotDefaultsPagesTest : public PlotPagesTest {
protected:
    // The document sheet made and shown on one of its plot pages.
    std::unique_ptr<CDocCompSettingsDlg> DocumentSheet(CPreamble& properties, int plotPage) {
        // Two computation pages come first here, so k2DPage gives 2 + 1 = 3, the page with
        // template 6390.
        g_Settings->SetInt(SECTION_PROPERTY_SHEETS, KEY_PROPERTY_SHEETS_DOC_COMP_SETTINGS, 2 + plotPage,
                           SETTINGS_LEVEL_USER);
        auto sheet = std::make_unique<CDocCompSettingsDlg>(properties, nullptr);
        sheet->Create();
        return sheet;
    }
    std::unique_ptr<CUserCompSettingsDlg> UserSheet(int plotPage) {
        // The user's sheet has three pages in front, so k2DPage gives 3 + 1 = 4, the page with
        // template 6387. The index has to be stored before Create() for the sheet to open there.
        g_Settings->SetInt(SECTION_PROPERTY_SHEETS, KEY_PROPERTY_SHEETS_USER_COMP_SETTINGS, 3 + plotPage,
                           SETTINGS_LEVEL_USER);
        auto sheet = std::make_unique<CUserCompSettingsDlg>(STRING_USER_COMPUTE_SETTINGS_TITLE, nullptr);
        sheet->Create();
        return sheet;
    }
};

TEST_F(PlotDefaultsPagesTest, ThePlotPagesFollowTheComputationPagesInBothSheets) {
    auto user = UserSheet(0);
    auto document = DocumentSheet(m_properties, 0);
    std::vector<std::string> userTemplates, documentTemplates;
    for (int n = 0; n < user->GetPageCount(); ++n)
        userTemplates.push_back(std::to_string(user->GetPage(n)->GetTemplateId()));
    for (int n = 0; n < document->GetPageCount(); ++n)
        documentTemplates.push_back(std::to_string(document->GetPage(n)->GetTemplateId()));
    EXPECT_EQ(userTemplates, (std::vector<std::string>{"6372", "6375", "6340", "6378", "6387", "6388", "6389"}));
    EXPECT_EQ(documentTemplates, (std::vector<std::string>{"6373", "6376", "6379", "6390", "6391", "6394"}));
    // Index 3 is template 6378, the frame page, which shows that the offset of 3 in UserSheet
    // matches the page order.
    EXPECT_EQ(user->GetActiveIndex(), 3);
}

// The blocks build on one another: each opens a new sheet on the same m_properties and starts from
// the property the block before left, so their order matters.
TEST_F(PlotDefaultsPagesTest, TheDocuments2DPageStoresOnlyWhatWasChosen) {
    SetSetting(KEY_PLOT_DEFAULTS_PLOT2_D, "Line,Solid,Thin,Point,0x00FF0000,Origin,0");
    {
        SCOPED_TRACE("no property: the user's settings, nothing stored");
        auto sheet = DocumentSheet(m_properties, k2DPage);
        QWidget& page = *sheet->GetPage(sheet->GetActiveIndex());
        ASSERT_EQ(page.objectName(), "6390");
        // Radio 6083 stands for the user's settings and 6084 for the document's own values. Under
        // 6083 the value controls are disabled.
        EXPECT_TRUE(Find<QRadioButton>(page, 6083)->isChecked());
        EXPECT_FALSE(Find<QComboBox>(page, 6134)->isEnabled());
        EXPECT_FALSE(Find<QPushButton>(page, 6064)->isEnabled());
        sheet->accept();
        // Accepting an untouched page must not create the property, or the document would gain a
        // setting nobody chose.
        EXPECT_EQ(Property(m_properties, PROPERTY_PLOT_2D), "(none)");
    }
    {
        SCOPED_TRACE("the document's own values, a new line style");
        auto sheet = DocumentSheet(m_properties, k2DPage);
        QWidget& page = *sheet->GetPage(sheet->GetActiveIndex());
        Find<QRadioButton>(page, 6084)->click();
        EXPECT_TRUE(Find<QComboBox>(page, 6134)->isEnabled());
        Find<QComboBox>(page, 6134)->setCurrentIndex(1);
        sheet->accept();
        // Only the line style was changed, yet all the fields are written, taken from the user's
        // settings. The colour is rewritten on the way, from 0x00FF0000 to [flat::RGB:0x00ff0000].
        EXPECT_EQ(Property(m_properties, PROPERTY_PLOT_2D), "0,Line,Dashed,Thin,Point,[flat::RGB:0x00ff0000],Origin,0");
    }
    {
        SCOPED_TRACE("flag 0 opens on the document's values; the user's settings keep them behind the flag");
        auto sheet = DocumentSheet(m_properties, k2DPage);
        QWidget& page = *sheet->GetPage(sheet->GetActiveIndex());
        EXPECT_TRUE(Find<QRadioButton>(page, 6084)->isChecked());
        EXPECT_EQ(SelectedText(Find<QComboBox>(page, 6134)), "Dashed");
        Find<QRadioButton>(page, 6083)->click();
        // The page now shows the user's Solid, but this is display only: the property below keeps
        // Dashed and changes just its flag from 0 to 1.
        EXPECT_EQ(SelectedText(Find<QComboBox>(page, 6134)), "Solid");
        sheet->accept();
        EXPECT_EQ(Property(m_properties, PROPERTY_PLOT_2D), "1,Line,Dashed,Thin,Point,[flat::RGB:0x00ff0000],Origin,0");
    }
    {
        SCOPED_TRACE("Cancel writes nothing");
        auto sheet = DocumentSheet(m_properties, k2DPage);
        QWidget& page = *sheet->GetPage(sheet->GetActiveIndex());
        Find<QRadioButton>(page, 6084)->click();
        Find<QComboBox>(page, 6134)->setCurrentIndex(2);
        sheet->reject();
        EXPECT_EQ(Property(m_properties, PROPERTY_PLOT_2D), "1,Line,Dashed,Thin,Point,[flat::RGB:0x00ff0000],Origin,0");
    }
}

TEST_F(PlotDefaultsPagesTest, TheUsers2DValuesReachTheNextPlot) {
    // The discontinuity controls are available only with the Maple engine, so it is selected
    // before the sheet is made.
    ASSERT_TRUE(m_session->SelectEngine(CCasSession::ENGINE_MAPLE));
    SetSetting(KEY_PLOT_DEFAULTS_PLOT2_D, "Line,Solid,Thin,Point,0x00FF0000,Origin,2");
    auto sheet = UserSheet(k2DPage);
    QWidget& page = *sheet->GetPage(sheet->GetActiveIndex());
    ASSERT_EQ(page.objectName(), "6387");
    // The last field of the setting drives these controls: 2 ticks the check box and selects radio
    // 6078. Radio 6077, clicked further down, is stored as 4, and a cleared check box as 0.
    EXPECT_TRUE(Find<QCheckBox>(page, 6102)->isChecked());
    EXPECT_TRUE(Find<QRadioButton>(page, 6078)->isChecked());
    EXPECT_TRUE(Find<QRadioButton>(page, 6077)->isEnabled());
    Find<QRadioButton>(page, 6076)->click();
    Find<QComboBox>(page, 6139)->setCurrentIndex(2);
    Find<QComboBox>(page, 6135)->setCurrentIndex(1);
    Find<QComboBox>(page, 6132)->setCurrentIndex(1);
    Find<CColorCombo>(page, 6133)->SelectColorNotify(ValueOfColor(QColor(0, 0, 255)));
    Find<QRadioButton>(page, 6077)->click();
    sheet->accept();
    EXPECT_EQ(Setting(KEY_PLOT_DEFAULTS_PLOT2_D), "Point,Solid,Thick,Circle,[flat::RGB:0x000000ff],Boxed,4");

    CPlotAttributeMap map;
    // With null in the document's place, the values come from the user's settings alone.
    FillItemDefaults(nullptr, g_Settings.get(), m_app->GetResources(), PT_RECTANGULAR_2D,
                     GetPlotTypeStyle(PT_RECTANGULAR_2D), map, 1);
    EXPECT_EQ(map[PA_CURVE_STYLE].GetChoices()[0], 2);
    EXPECT_EQ(map[PA_POINT_STYLE].GetChoices()[0], 2);
    EXPECT_EQ(map[PA_CURVE_COLOR].GetColorText(), "[flat::RGB:0x000000ff]");
    // The stored 4 reaches the plot as 5, so the attribute does not use the numbering of the
    // setting.
    EXPECT_EQ(map[PA_DISCONT_BEHAVIOR].GetIntegers()[0], 5);

    // The discontinuity controls follow the check box.
    auto again = UserSheet(k2DPage);
    QWidget& second = *again->GetPage(again->GetActiveIndex());
    // The box opens ticked because the sheet before saved 4. This click clears it, and the stored
    // field becomes 0 while the other fields stay as they were.
    Find<QCheckBox>(second, 6102)->click();
    EXPECT_FALSE(Find<QRadioButton>(second, 6077)->isEnabled());
    again->accept();
    EXPECT_EQ(Setting(KEY_PLOT_DEFAULTS_PLOT2_D), "Point,Solid,Thick,Circle,[flat::RGB:0x000000ff],Boxed,0");
}

// No engine is selected here, in contrast to the test before.
TEST_F(PlotDefaultsPagesTest, WithoutMapleTheDiscontinuityControlsAreHiddenAndItsValueKept) {
    SetSetting(KEY_PLOT_DEFAULTS_PLOT2_D, "Nothing,Solid,Thin,Point,0x00FF0000,Origin,4");
    auto sheet = UserSheet(k2DPage);
    QWidget& page = *sheet->GetPage(sheet->GetActiveIndex());
    for (int id : {6004, 6102, 6077, 6078}) {
        QWidget* control = page.findChild<QWidget*>(QString::number(id));
        ASSERT_NE(control, nullptr) << id;
        // isHidden() reports that the control itself was hidden; isVisible() would also be false
        // when merely a parent is not shown.
        EXPECT_TRUE(control->isHidden()) << id;
        EXPECT_FALSE(control->isEnabled()) << id;
    }
    EXPECT_FALSE(Find<QCheckBox>(page, 6102)->isChecked());
    // A curve style the table lacks reads as lines.
    EXPECT_TRUE(Find<QRadioButton>(page, 6075)->isChecked());
    sheet->accept();
    // The final 4 survives although the check box reads as unticked, so a user without the engine
    // does not lose the value by pressing OK. The unknown style "Nothing" is saved as the "Line"
    // it was shown as.
    EXPECT_EQ(Setting(KEY_PLOT_DEFAULTS_PLOT2_D), "Line,Solid,Thin,Point,[flat::RGB:0x00ff0000],Origin,4");
}

// The first case is shown and saved again; the second has no stored text and checks the display
// only. Its single colour gives preset 6, with black as the second colour.
TEST_F(PlotDefaultsPagesTest, The3DPageShowsThePresetAndTwoColours) {
    const struct {
        const char* colour;
        int preset;
        QColor first;
        QColor second;
        const char* stored;
    } cases[] = {
        {"[linear:XY:RGB:0x00ff0000:0x000000ff]", 2, QColor(255, 0, 0), QColor(0, 0, 255),
         "[linear:XY:RGB:0x00ff0000:0x000000ff]"},
        {"0x0000FF00", 6, QColor(0, 255, 0), QColor(0, 0, 0), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colour);
        SetSetting(KEY_PLOT_DEFAULTS_PLOT3_D,
                   ("Solid,Thin,Point,Boxed,ColorPatch,Mesh," + std::string(c.colour)).c_str());
        auto sheet = UserSheet(k3DPage);
        QWidget& page = *sheet->GetPage(sheet->GetActiveIndex());
        ASSERT_EQ(page.objectName(), "6388");
        const QComboBox* preset = Find<QComboBox>(page, 6135);
        // The preset number is the item's data, not its position in the list; 0 stands for no
        // selection.
        EXPECT_EQ(preset->currentIndex() < 0 ? 0 : preset->currentData().toInt(), c.preset);
        EXPECT_EQ(Find<CColorCombo>(page, 6140)->GetColor(), ValueOfColor(c.first));
        EXPECT_EQ(Find<CColorCombo>(page, 6141)->GetColor(), ValueOfColor(c.second));
        EXPECT_EQ(SelectedText(Find<QComboBox>(page, 6133)), "Patch");
        // Without an accept() the sheet goes away unsaved, and the next round writes its own
        // setting anyway.
        if (!c.stored)
            continue;
        // This change turns Boxed into Corner in the saved text, which proves that the page was
        // written while the colour text came through unaltered.
        Find<QComboBox>(page, 6137)->setCurrentIndex(2);
        sheet->accept();
        EXPECT_EQ(Setting(KEY_PLOT_DEFAULTS_PLOT3_D),
                  "Solid,Thin,Point,Corner,ColorPatch,Mesh," + std::string(c.stored));
        CPlotAttributeMap map;
        FillItemDefaults(nullptr, g_Settings.get(), m_app->GetResources(), PT_RECTANGULAR_3D,
                         GetPlotTypeStyle(PT_RECTANGULAR_3D), map, 1);
        EXPECT_EQ(map[PA_SURFACE_COLOR].GetColorText(), c.stored);
    }
}

// The blocks share m_properties and depend on their order. Sizes are stored as 1440 to the inch
// whatever unit is shown: 4320 appears as 3.00 inches.
TEST_F(PlotDefaultsPagesTest, TheDocumentsFramePageWritesOnlyWhatItsRadiosSay) {
    SetSetting(KEY_PLOT_DEFAULTS_PLOT_FRAME, "0,4320,2880,in,Full,Picture,Displayed,0,1,1,1,1");
    {
        SCOPED_TRACE("the program's defaults and no property: nothing written");
        auto sheet = DocumentSheet(m_properties, kFramePage);
        QWidget& page = *sheet->GetPage(sheet->GetActiveIndex());
        ASSERT_EQ(page.objectName(), "6379");
        EXPECT_TRUE(Find<QRadioButton>(page, 6083)->isChecked());
        EXPECT_EQ(Find<QLineEdit>(page, 6037)->text(), "3.00");
        sheet->accept();
        EXPECT_EQ(Property(m_properties, 43), "(none)");
    }
    {
        SCOPED_TRACE("typed values come back after the program's defaults were chosen");
        auto sheet = DocumentSheet(m_properties, kFramePage);
        QWidget& page = *sheet->GetPage(sheet->GetActiveIndex());
        Find<QRadioButton>(page, 6084)->click();
        EXPECT_FALSE(Find<QLineEdit>(page, 6039)->isEnabled()) << "the offset is for frames in the line";
        // Radio 6149 is the choice stored as Inline. It enables the offset and disables check box
        // 6154.
        Find<QRadioButton>(page, 6149)->click();
        EXPECT_TRUE(Find<QLineEdit>(page, 6039)->isEnabled());
        EXPECT_FALSE(Find<QCheckBox>(page, 6154)->isEnabled());
        Type(Find<QLineEdit>(page, 6037), "2.5");
        Find<QComboBox>(page, 6132)->setCurrentIndex(1);
        // Going to the program's defaults and back must not lose what was typed: the page shows
        // the default 3.00 meanwhile, then returns to the document's own entries.
        Find<QRadioButton>(page, 6083)->click();
        EXPECT_EQ(Find<QLineEdit>(page, 6037)->text(), "3.00");
        EXPECT_FALSE(Find<QLineEdit>(page, 6037)->isEnabled());
        Find<QRadioButton>(page, 6084)->click();
        // 2.5 inches times 2.54 is 6.35 centimetres. The stored width is still 2.5 times 1440 =
        // 3600, and only the unit field becomes cm.
        EXPECT_EQ(Find<QLineEdit>(page, 6037)->text(), "6.35");
        EXPECT_EQ(SelectedText(Find<QComboBox>(page, 6132)), "centimetres");
        EXPECT_TRUE(Find<QRadioButton>(page, 6149)->isChecked());
        sheet->accept();
        EXPECT_EQ(Property(m_properties, 43), "0,0,3600,2880,cm,Full,Picture,Inline,0,1,1,1,1");
    }
    {
        SCOPED_TRACE("the program's defaults change only the flag");
        auto sheet = DocumentSheet(m_properties, kFramePage);
        QWidget& page = *sheet->GetPage(sheet->GetActiveIndex());
        Find<QRadioButton>(page, 6083)->click();
        sheet->accept();
        // The document's values stay behind the flag, so choosing them again later finds them
        // intact.
        EXPECT_EQ(Property(m_properties, 43), "1,0,3600,2880,cm,Full,Picture,Inline,0,1,1,1,1");
    }
}

TEST_F(PlotDefaultsPagesTest, TheFramePageRefusesABadWidthEvenWhileDisabled) {
    auto sheet = DocumentSheet(m_properties, kFramePage);
    QWidget& page = *sheet->GetPage(sheet->GetActiveIndex());
    auto* width = Find<QLineEdit>(page, 6037);
    ASSERT_FALSE(width->isEnabled());
    width->setText("0.007");
    // setText() clears the modified mark of a QLineEdit, so it is set by hand to make the text
    // count as a user's entry.
    width->setModified(true);
    sheet->accept();
    // The sheet must stay unaccepted, show one message that names the width and leave the property
    // unwritten, even though the field is disabled under the program's defaults.
    EXPECT_NE(sheet->result(), QDialog::Accepted);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_NE(Shown()[0].find("Width"), std::string::npos) << Shown()[0];
    EXPECT_EQ(Property(m_properties, 43), "(none)");
}

TEST_F(PlotDefaultsPagesTest, TheGeneralPageReadsDigitsWhateverStandsBetween) {
    SetSetting(KEY_PLOT_DEFAULTS_PLOT_GENERAL, "0,0,0");
    // Only the digits count, read in order as 0, 1, 0, 1. The first is the flag, so 6084 is
    // checked; the others set 6104, 6101 and 6100. Saving writes them back without the stray
    // characters.
    SetProperty(m_properties, PROPERTY_PLOT_GENERAL, "0 ,1x,a0,1");
    auto sheet = DocumentSheet(m_properties, kGeneralPage);
    QWidget& page = *sheet->GetPage(sheet->GetActiveIndex());
    ASSERT_EQ(page.objectName(), "6394");
    EXPECT_TRUE(Find<QRadioButton>(page, 6084)->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(page, 6104)->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(page, 6101)->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(page, 6100)->isChecked());
    Find<QCheckBox>(page, 6101)->click();
    sheet->accept();
    EXPECT_EQ(Property(m_properties, PROPERTY_PLOT_GENERAL), "0,1,1,1");

    auto user = UserSheet(kGeneralPage);
    QWidget& userPage = *user->GetPage(user->GetActiveIndex());
    Find<QCheckBox>(userPage, 6104)->click();
    user->accept();
    // The user's setting has no flag in front, so its first field is already check box 6104, the
    // one GetPlotGeneralDefault reads as the snapshot option.
    EXPECT_EQ(Setting(KEY_PLOT_DEFAULTS_PLOT_GENERAL), "1,0,0");
    EXPECT_TRUE(GetPlotGeneralDefault(nullptr, g_Settings.get(), PLOT_GENERAL_SNAPSHOT));
}

TEST_F(PlotDefaultsPagesTest, AnOpenDocumentIsModifiedByItsOwnPlotDefaults) {
    CTesvikView* view = OpenView("Text.");
    ASSERT_NE(view, nullptr);
    CTesvikDoc* document = Documents().GetDocuments().front();
    // Edit() makes its own sheet and runs it as a modal dialog, so the choices are made from this
    // callback, which must be in place before the call. Other dialogs are answered with Rejected.
    SetModalAnswerer([](QDialog& dialog) {
        auto* sheet = dynamic_cast<CZJPropertySheet*>(&dialog);
        if (!sheet)
            return static_cast<int>(QDialog::Rejected);
        QWidget& page = *sheet->GetPage(sheet->GetActiveIndex());
        // The document's own values are chosen first, since the line style box is disabled until
        // then.
        page.findChild<QRadioButton*>("6084")->click();
        page.findChild<QComboBox*>("6134")->setCurrentIndex(2);
        sheet->accept();
        return sheet->result();
    });
    // DocumentSheet is not used here, so the page index is stored directly, again before the sheet
    // exists.
    g_Settings->SetInt(SECTION_PROPERTY_SHEETS, KEY_PROPERTY_SHEETS_DOC_COMP_SETTINGS, 2 + k2DPage,
                       SETTINGS_LEVEL_USER);
    EXPECT_TRUE(CDocCompSettingsDlg::Edit(*document));
    EXPECT_TRUE(document->IsContentModified());
    CPlotAttributeMap map;
    // Passing the document's host lets its property override the user's settings. The line style
    // picked at index 2 arrives as choice 3, because the attribute counts from 1.
    FillItemDefaults(document->GetDocumentHost(), g_Settings.get(), m_app->GetResources(), PT_RECTANGULAR_2D,
                     GetPlotTypeStyle(PT_RECTANGULAR_2D), map, 1);
    EXPECT_EQ(map[PA_LINE_STYLE].GetChoices()[0], 3);
}

} // namespace
