/*
 * Drives the plot range dialog by control number, over the user's settings and over a document's
 * property. Most tests build the dialog from an Opening, type into its fields, close it with
 * accept or reject, and then read back the stored text or the messages shown. Without document
 * properties the ranges go to one user setting per variable; with them they go to a single
 * property that begins with a flag. The last test comes from the other side and reaches the dialog
 * through the buttons of a settings page.
 */
#include "plot_pages_fixture.h"

#include "app/program_settings.h"
#include "dialogs/compute/compute_settings_sheets.h"
#include "dialogs/plots/plot_range_dlg.h"
#include "foundation/setting_ids.h"
#include "foundation/string_ids.h"
#include "plots/plot_attribute_ids.h"
#include "plots/plot_defaults.h"
#include "plots/plot_types.h"
#include "plots/plot_value.h"

#include <QTabWidget>

namespace {

class PlotRangeDlgTest : public PlotPagesTest {
protected:
    // The button text reaches the title without its ampersand and dots: "&Rectangular..." with
    // dimension 2 gives "Plot Ranges - 2D Rectangular". A null properties pointer makes the dialog
    // work on the user's settings.
    static CPlotRangeDlg::Opening Opening(int kind, CPreamble* properties = nullptr, int dimension = 2) {
        CPlotRangeDlg::Opening opening;
        opening.kind = kind;
        opening.properties = properties;
        opening.dimension = dimension;
        opening.buttonText = "&Rectangular...";
        return opening;
    }
    // Returns the name, low bound, high bound and number of points of one variable. The rows lie
    // three control numbers apart, so variable 2 has its label at 6011 + 6 = 6017 and its fields
    // at 6041, 6042 and 6043.
    static std::vector<std::string> Row(const QWidget& dialog, int variable) {
        return {Find<QLabel>(dialog, 6011 + 3 * variable)->text().toStdString(),
                Find<QLineEdit>(dialog, 6035 + 3 * variable)->text().toStdString(),
                Find<QLineEdit>(dialog, 6036 + 3 * variable)->text().toStdString(),
                Find<QLineEdit>(dialog, 6037 + 3 * variable)->text().toStdString()};
    }
};

TEST_F(PlotRangeDlgTest, OneVariableIsShownAndBadBoundsKeepTheDialogOpen) {
    SetSetting(988, "-10,10,50");
    CPlotRangeDlg dialog(Opening(0), nullptr);
    EXPECT_EQ(dialog.objectName(), "6395");
    EXPECT_EQ(dialog.windowTitle(), "Plot Ranges - 2D Rectangular");
    EXPECT_EQ(dialog.GetVariableCount(), 1);
    EXPECT_EQ(Row(dialog, 0), (std::vector<std::string>{"x", "-10", "10", "50"}));
    EXPECT_TRUE(Find<QLineEdit>(dialog, 6038)->isHidden());
    EXPECT_FALSE(Find<QLineEdit>(dialog, 6041)->isEnabled());

    // Low above high gives one message, and text that is no number in either field gives another.
    // The low field ends up selected even in the third case, where the high field holds the bad
    // text.
    const struct {
        const char* low;
        const char* high;
        int labelId;
    } refusals[] = {{"6", "5", 6199}, {"..", "5", 6200}, {"1", "x", 6200}};
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.low);
        const size_t before = Shown().size();
        Type(Find<QLineEdit>(dialog, 6035), r.low);
        Type(Find<QLineEdit>(dialog, 6036), r.high);
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        ASSERT_EQ(Shown().size(), before + 1);
        EXPECT_EQ(Shown().back(), Find<QLabel>(dialog, r.labelId)->text().toStdString());
        EXPECT_EQ(Find<QLineEdit>(dialog, 6035)->selectedText().toStdString(), r.low);
    }
    EXPECT_EQ(Setting(988), "-10,10,50");
}

TEST_F(PlotRangeDlgTest, TheNumberOfPointsIsFromTwoTo999) {
    const struct {
        const char* points;
        bool taken;
    } cases[] = {{"1", false}, {"1000", false}, {"2", true}, {"999", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        // Set anew in each round, because an accepted round overwrites it: "2" leaves -10,10,2
        // behind.
        SetSetting(988, "-10,10,50");
        CPlotRangeDlg dialog(Opening(0), nullptr);
        const size_t before = Shown().size();
        Type(Find<QLineEdit>(dialog, 6037), c.points);
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.taken);
        EXPECT_EQ(Shown().size(), before + (c.taken ? 0 : 1));
        EXPECT_EQ(Setting(988), c.taken ? "-10,10," + std::string(c.points) : "-10,10,50");
    }
}

TEST_F(PlotRangeDlgTest, ImplicitSpacePlotsHaveThreeVariablesWithEveryEngine) {
    for (int engine : {CCasSession::ENGINE_MAPLE, CCasSession::ENGINE_NONE}) {
        SCOPED_TRACE(engine);
        if (engine != CCasSession::ENGINE_NONE)
            ASSERT_TRUE(m_session->SelectEngine(engine));
        else
            m_session->SelectEngine(CCasSession::ENGINE_NONE);
        CPlotRangeDlg dialog(Opening(8, nullptr, 3), nullptr);
        ASSERT_EQ(dialog.GetVariableCount(), 3);
        EXPECT_EQ(Row(dialog, 0)[0], Find<QLabel>(dialog, 6174)->text().toStdString());
        EXPECT_EQ(Row(dialog, 1)[0], Find<QLabel>(dialog, 6175)->text().toStdString());
        EXPECT_EQ(Row(dialog, 2)[0], Find<QLabel>(dialog, 6176)->text().toStdString());
        // Changes one field per variable: the low bounds of the first two and the points of the
        // third (6043 = 6037 + 6). The other values expected below, such as the 2 and 5 in -1,2,5,
        // are those the dialog opened with.
        Type(Find<QLineEdit>(dialog, 6035), "-1");
        Type(Find<QLineEdit>(dialog, 6038), "-3");
        Type(Find<QLineEdit>(dialog, 6043), "7");
        dialog.accept();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(Setting(1001), "-1,2,5");
        EXPECT_EQ(Setting(1002), "-3,2,5");
        EXPECT_EQ(Setting(1003), "-2,2,7");
    }
    // The next implicit 3D plot takes the ranges whatever its engine.
    CPlotAttributeMap map;
    // Relies on the settings the loop stored; index 1 is the second variable, whose low bound was
    // typed as -3.
    FillItemDefaults(nullptr, g_Settings.get(), m_app->GetResources(), PT_IMPLICIT_3D, GetPlotTypeStyle(PT_IMPLICIT_3D),
                     map, 0);
    ASSERT_EQ(map[PA_RANGE_3D].GetRanges().size(), 3u);
    CCharString low;
    map[PA_RANGE_3D].GetRanges()[1].GetLow().ToText(low, 16, true);
    EXPECT_EQ(low, "-3");
}

TEST_F(PlotRangeDlgTest, TheDocumentsRangesAreItsOwnOrTheUsersBehindTheFlag) {
    // Property 55 holds a flag and then low, high and points for three variables, ten numbers in
    // all. Flag 0 makes the document's own ranges count, flag 1 the user's, which stay at -2,2,5
    // here.
    SetSetting(1001, "-2,2,5");
    SetSetting(1002, "-2,2,5");
    SetSetting(1003, "-2,2,5");
    {
        SCOPED_TRACE("no property: the user's values, the document's own chosen");
        CPlotRangeDlg dialog(Opening(8, &m_properties, 3), nullptr);
        EXPECT_EQ(dialog.objectName(), "6396");
        EXPECT_TRUE(Find<QRadioButton>(dialog, 6084)->isChecked());
        EXPECT_TRUE(Find<QLineEdit>(dialog, 6035)->isEnabled());
        Type(Find<QLineEdit>(dialog, 6036), "3");
        dialog.accept();
        EXPECT_EQ(Property(m_properties, 55), "0,-2,3,5,-2,2,5,-2,2,5");
    }
    {
        SCOPED_TRACE("the user's values: only the flag changes, and edits made before are not shown again");
        CPlotRangeDlg dialog(Opening(8, &m_properties, 3), nullptr);
        EXPECT_EQ(Row(dialog, 0)[2], "3");
        // This 4 is lost when the choice goes to the user's ranges; going back shows the
        // property's 3 again. OK then stores flag 1 but keeps the document's own numbers beside
        // it.
        Type(Find<QLineEdit>(dialog, 6036), "4");
        Find<QRadioButton>(dialog, 6083)->click();
        EXPECT_EQ(Row(dialog, 0)[2], "2");
        EXPECT_FALSE(Find<QLineEdit>(dialog, 6035)->isEnabled());
        Find<QRadioButton>(dialog, 6084)->click();
        EXPECT_EQ(Row(dialog, 0)[2], "3");
        Find<QRadioButton>(dialog, 6083)->click();
        dialog.accept();
        EXPECT_EQ(Property(m_properties, 55), "1,-2,3,5,-2,2,5,-2,2,5");
    }
    {
        SCOPED_TRACE("Cancel writes nothing");
        CPlotRangeDlg dialog(Opening(8, &m_properties, 3), nullptr);
        Find<QRadioButton>(dialog, 6084)->click();
        Type(Find<QLineEdit>(dialog, 6036), "9");
        dialog.reject();
        EXPECT_EQ(Property(m_properties, 55), "1,-2,3,5,-2,2,5,-2,2,5");
    }
}

TEST_F(PlotRangeDlgTest, TheButtonsOfThe3DPageOpenTheirKindsTitledByTheirText) {
    std::vector<std::string> titles;
    // Answers a modal dialog at once with Rejected, so that the clicks below return and just the
    // titles are left to compare.
    SetModalAnswerer([&titles](QDialog& dialog) {
        titles.push_back(dialog.windowTitle().toStdString());
        return static_cast<int>(QDialog::Rejected);
    });
    // The sheet opens on the page kept in this setting, so it has to be written before Create; the
    // object name checked below confirms the page.
    g_Settings->SetInt(SECTION_PROPERTY_SHEETS, KEY_PROPERTY_SHEETS_USER_COMP_SETTINGS, 5, SETTINGS_LEVEL_USER);
    CUserCompSettingsDlg sheet(STRING_USER_COMPUTE_SETTINGS_TITLE, nullptr);
    sheet.Create();
    QWidget& page = *sheet.GetPage(sheet.GetActiveIndex());
    ASSERT_EQ(page.objectName(), "6388");
    Find<QPushButton>(page, 6064)->click();
    Find<QPushButton>(page, 6069)->click();
    EXPECT_EQ(titles, (std::vector<std::string>{"Plot Ranges - 3D Rectangular", "Plot Ranges - 3D Tube"}));
}

} // namespace
