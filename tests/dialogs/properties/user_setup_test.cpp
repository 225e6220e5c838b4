#include "../dialogs_fixture.h"

#include "dialogs/controls/color_combo.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/properties/edit_page.h"
#include "dialogs/properties/frame_defaults_page.h"
#include "dialogs/properties/general_page.h"
#include "dialogs/properties/user_setup_dlg.h"
#include "editing/para_block.h"
#include "foundation/frame_defaults_record.h"
#include "foundation/resource_strings.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "foundation/unit_value.h"

#include <QTabWidget>

namespace {

enum : int { GENERAL = 0, EDIT = 1, FRAME = 2 };

class UserSetupTest : public DialogsTest {
protected:
    std::unique_ptr<CUserSetupDlg> OpenSheet(int page) {
        g_Settings->SetInt(SECTION_PROPERTY_SHEETS, KEY_PROPERTY_SHEETS_USER_SETUP, page, SETTINGS_LEVEL_USER);
        auto sheet = std::make_unique<CUserSetupDlg>(m_app->GetMainFrame(), 0);
        sheet->Create();
        return sheet;
    }
    template <typename Control>
    static Control* Item(CUserSetupDlg& sheet, int id) {
        return sheet.GetPage(sheet.GetActiveIndex())->findChild<Control*>(QString::number(id));
    }
    static void Type(CSpinEdit& field, const char* text) {
        field.setText(text);
        field.setModified(true);
    }
    static std::string Text(int section, int key) {
        CCharString text;
        g_Settings->GetString(section, key, text, SETTINGS_LEVEL_USER_MACHINE);
        return text.GetString();
    }
    static int Int(int section, int key) {
        int value = -1;
        g_Settings->GetInt(section, key, value, SETTINGS_LEVEL_USER_MACHINE);
        return value;
    }
};

TEST_F(UserSetupTest, TheMarkerColourIsReadInAnyOrderAndTakesEffectAtOnce) {
    for (const char* stored : {"10r,200g,30b", "30b,10r,200g"}) {
        g_Settings->SetString(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_MARKER_COLOUR, CCharString(stored),
                              SETTINGS_LEVEL_USER);
        CTesvikView::SetMarkerColour(0);
        auto sheet = OpenSheet(GENERAL);
        auto* colour = Item<CColorCombo>(*sheet, CGeneralPage::COLOUR_ID);
        ASSERT_NE(colour, nullptr);
        EXPECT_EQ(colour->GetColor(), 10u + 200u * 256u + 30u * 65536u) << stored;
        ASSERT_TRUE(sheet->ApplyAll());
        EXPECT_EQ(CTesvikView::GetMarkerColour(), 2017290) << stored;
        EXPECT_EQ(Text(SECTION_MAIN_WINDOW, KEY_MAIN_WINDOW_MARKER_COLOUR), "10r,200g,30b") << stored;
    }
}

TEST_F(UserSetupTest, TheParagraphCacheIsShownAFifthAndStoredFiveTimes) {
    g_Settings->SetInt(SECTION_APPLICATION, KEY_APPLICATION_PARA_CACHE_LIMIT, 100, SETTINGS_LEVEL_USER);
    auto sheet = OpenSheet(GENERAL);
    auto* cache = Item<CSpinEdit>(*sheet, CGeneralPage::CACHE_ID);
    EXPECT_EQ(cache->text(), "20");
    Type(*cache, "21");
    ASSERT_TRUE(sheet->ApplyAll());
    EXPECT_EQ(Int(SECTION_APPLICATION, KEY_APPLICATION_PARA_CACHE_LIMIT), 105);
    EXPECT_EQ(g_ParaCacheLimit, 105);
}

TEST_F(UserSetupTest, TablesMayHoldNoMoreCellsThanTheLimit) {
    g_Settings->SetInt(SECTION_APPLICATION, KEY_APPLICATION_MAX_CELLS, 10000, SETTINGS_LEVEL_USER);
    struct Case {
        const char* rows;
        const char* columns;
        bool accepted;
    };
    for (const Case& c : {Case{"101", "100", false}, Case{"100", "100", true}}) {
        m_presenter->m_shown.clear();
        auto sheet = OpenSheet(EDIT);
        Type(*Item<CSpinEdit>(*sheet, CEditPage::ROWS_ID), c.rows);
        Type(*Item<CSpinEdit>(*sheet, CEditPage::COLUMNS_ID), c.columns);
        EXPECT_EQ(sheet->ApplyAll(), c.accepted) << c.rows;
        if (c.accepted) {
            EXPECT_TRUE(Shown().empty());
            EXPECT_EQ(Int(SECTION_APPLICATION, KEY_APPLICATION_MAX_MATRIX_ROWS), 100);
            EXPECT_EQ(Int(SECTION_APPLICATION, KEY_APPLICATION_MAX_MATRIX_COLUMNS), 100);
        } else {
            ASSERT_EQ(Shown().size(), 1u);
            EXPECT_EQ(Shown()[0], FormatResString(MSG_TOO_MANY_CELLS, 10000).GetString());
            EXPECT_EQ(Int(SECTION_APPLICATION, KEY_APPLICATION_MAX_MATRIX_ROWS), 10);
        }
    }
}

TEST_F(UserSetupTest, FrameWidthsBelowTheMinimumAreRefused) {
    g_Settings->SetString(SECTION_GRAPHICS, KEY_GRAPHICS_FRAME_DEFAULTS, CCharString("i,72pt,72pt,0pt"),
                          SETTINGS_LEVEL_USER);
    struct Case {
        const char* width;
        bool accepted;
    };
    for (const Case& c : {Case{"0.95", false}, Case{"1584", true}, Case{"1", true}}) {
        m_presenter->m_shown.clear();
        auto sheet = OpenSheet(FRAME);
        auto* width = Item<CSpinEdit>(*sheet, CPFramePage::WIDTH_ID);
        ASSERT_NE(width, nullptr);
        EXPECT_EQ(width->GetMode(), UNIT_POINT);
        Type(*width, c.width);
        EXPECT_EQ(sheet->ApplyAll(), c.accepted) << c.width;
        EXPECT_EQ(Shown().size(), c.accepted ? 0u : 1u) << c.width;
        if (!c.accepted) {
            EXPECT_NE(Shown()[0].find("Width"), std::string::npos) << Shown()[0];
        }
    }
    CFrameDefaultsRecord record;
    record.Load();
    EXPECT_EQ(record.GetWidth(), 20);
}

} // namespace
