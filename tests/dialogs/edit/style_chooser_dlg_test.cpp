/*
 * Checks what the style dialog answers on accept and what it writes to the preamble. The fixture
 * puts two style files in a folder, points the user setting at it, loads article and hands the
 * preamble, class record and style table to the dialog through one input. Accepting the loaded
 * style just applies it, while another style is named in the preamble only after OK.
 */
#include "../dialogs_fixture.h"

#include "app/document_dialog_keys.h"
#include "app/program_settings.h"
#include "dialogs/edit/style_chooser_dlg.h"
#include "foundation/app_services.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "storage/doc_class_record.h"
#include "storage/preamble.h"
#include "storage/style_table.h"

#include <QListWidget>
#include <memory>
#include <string>

namespace {

class StyleChooserDlgTest : public AnsweredDialogsTest {
protected:
    void SetUp() override {
        AnsweredDialogsTest::SetUp();
        WriteFile("styles/article.cst", "[Defaults]\nSize=10\n");
        WriteFile("styles/compact.cst", "[Defaults]\nSize=9\n");
        ASSERT_TRUE(g_Settings->SetString(SECTION_STYLES, KEY_STYLES_STYLE_FOLDER, Path("styles").c_str(),
                                          SETTINGS_LEVEL_USER));
        m_styles = std::make_unique<CDocStyleTable>(g_Settings.get(), m_app.get());
        ASSERT_TRUE(m_styles->LoadStyleFile(CPathName(Path("styles/article.cst").c_str())));
        m_input.preamble = &m_preamble;
        m_input.record = std::make_unique<CDocClassRecord>();
        m_input.record->SetField("article", CDocClassRecord::FIELD_CLASS_NAME);
        m_input.styles = m_styles.get();
    }
    CCharString StyleSlot() const {
        CCharString text;
        m_preamble.GetSlotRawText(CPreamble::SLOT_STYLE_FILE_NAME, text);
        return text;
    }

    // m_input holds plain pointers to the table and the preamble, so it is declared last and
    // destroyed first.
    std::unique_ptr<CDocStyleTable> m_styles;
    CPreamble m_preamble;
    StyleChooserInput m_input;
};

TEST_F(StyleChooserDlgTest, AnotherStyleIsNamedInThePreambleOnlyWhenTheUserAgrees) {
    CStyleChooserDlg dialog(m_input);
    ASSERT_EQ(dialog.GetStyles().count(), 2);
    ASSERT_NE(dialog.GetStyles().currentItem(), nullptr);
    EXPECT_EQ(dialog.GetStyles().currentItem()->text(), "article");
    dialog.accept();
    EXPECT_EQ(dialog.GetAnswer(), STYLE_APPLY) << "the same style";

    // Refusal runs first because both rounds share m_preamble: after an agreed round the slot
    // would already hold compact.cst and the check for an empty slot would fail.
    for (const bool agreed : {false, true}) {
        CStyleChooserDlg other(m_input);
        other.GetStyles().setCurrentRow(1);
        // Queued before accept(), which takes the answer while it runs.
        m_presenter->m_answers.push_back(agreed ? BUTTON_OK : BUTTON_CANCEL);
        other.accept();
        EXPECT_EQ(other.GetAnswer(), agreed ? STYLE_APPLY_AND_RELOAD : STYLE_CANCEL);
        EXPECT_EQ(StyleSlot(), agreed ? "compact.cst" : "") << agreed;
    }
}

} // namespace
