/*
 * Runs the tag properties dialog against a style table loaded from a small style file, and follows
 * a change from a group's own dialog into the pending list and then, by OK or Save As, into the
 * table or a copied file. Dialogs opened along the way are answered by the m_answer callback and
 * questions by the answers queued in the presenter, so both are set before the call that needs
 * them. The fixture keeps the state shared by successive dialogs, which is how a change accepted
 * in one run is still pending in the next.
 */
#include "../dialogs_fixture.h"

#include "app/program_settings.h"
#include "app/tesvik_doc.h"
#include "dialogs/controls/color_combo.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/properties/tag_font_dlg.h"
#include "dialogs/properties/tag_math_dlg.h"
#include "dialogs/properties/tag_properties_dlg.h"
#include "dialogs/properties/tag_second_font_dlg.h"
#include "dialogs/properties/tag_third_font_dlg.h"
#include "dialogs/shell/app_file_dlg.h"
#include "foundation/app_services.h"
#include "foundation/settings_store.h"
#include "storage/preamble.h"
#include "storage/style_table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// The sizes and weights here are figures the tests expect back, such as Body Text's 11 after a
// discard and section's 700 in the saved copy. The whole text is also compared with the file after
// Save As.
const char* const LOOK_STYLE = "[Defaults]\nFont=Serif\nSize=10\nColor=R:0 G:0 B:0\n"
                               "UprightStyle=0\nItalicStyle=1\nRegularWeight=400\nBoldWeight=700\n\n"
                               "[Body Text]\nKind=Paragraph\nSize=11\n\n"
                               "[section]\nKind=Heading\nSize=14\nWeight=700\n\n"
                               "[theorem]\nKind=Theorem\nSize=12\n";

class TagPropertiesDlgTest : public AnsweredDialogsTest {
protected:
    void SetUp() override {
        AnsweredDialogsTest::SetUp();
        WriteFile("styles/look.cst", LOOK_STYLE);
        m_styles = std::make_unique<CDocStyleTable>(g_Settings.get(), m_app.get());
        ASSERT_TRUE(m_styles->LoadStyleFile(CPathName(Path("styles/look.cst").c_str())));
    }
    void TearDown() override {
        // The dialog refers to the table, and the table was given plain pointers to the settings
        // and the application, so they are destroyed in that order and before the base fixture's
        // own TearDown.
        m_dialog.reset();
        m_styles.reset();
        AnsweredDialogsTest::TearDown();
    }
    CTagPropertiesDlg& Start(CTesvikDoc* document = nullptr) {
        // The old dialog goes first: make_unique alone would build the new one while the old still
        // lived, with both tied to the same state, names and flag. A reference returned earlier is
        // dead after this.
        m_dialog.reset();
        m_dialog = std::make_unique<CTagPropertiesDlg>(*m_styles, m_state, m_names, m_flag, "Body Text", document);
        return *m_dialog;
    }
    // Opens the font group with a font dialog that sets the size typed.
    void ChangeSize(const char* size) {
        m_answer = [size](QDialog& dialog) {
            // Row 0 of the groups must open the font dialog: the cast is to a reference and throws
            // for another type.
            auto& font = dynamic_cast<CTagFontDlg&>(dialog);
            font.findChild<QCheckBox*>(QString::number(CTagFontDlg::DEFAULT_SIZE_ID))->setChecked(false);
            font.GetSizeBox().setEditText(size);
            return PressOk(dialog);
        };
        m_dialog->GetGroups().setCurrentRow(0);
        m_dialog->OpenGroup();
    }
    int32_t Size(const char* tag) {
        int32_t value = 0;
        // 5581 is the property that holds the font size. The table is read and not the dialog, so
        // a pending change is unseen until OK applies it.
        m_styles->GetTagValue(static_cast<uint16_t>(m_styles->FindTag(tag)), 5581, value);
        return value;
    }
    int ModifiedCount() { return m_dialog->GetModified().count(); }

    std::unique_ptr<CDocStyleTable> m_styles;
    // Passed to each dialog that Start makes, together with the names and the flag, so they
    // outlive a dialog and carry its pending changes to the next.
    std::shared_ptr<CTagDlgState> m_state;
    CCharString m_names;
    bool m_flag = false;
    std::unique_ptr<CTagPropertiesDlg> m_dialog;
};

TEST_F(TagPropertiesDlgTest, ABadFontSizeIsReportedAndKeepsTheFontDialogOpen) {
    TagLook look;
    look.fontSize = 10;
    // Zero, a fraction, a negative number and a leading zero are refused; 012 fails for its
    // spelling, although it reads as 12.
    for (const char* bad : {"0", "10.5", "-3", "012"}) {
        CTagFontDlg dialog(1, look, look);
        dialog.findChild<QCheckBox*>(QString::number(CTagFontDlg::DEFAULT_SIZE_ID))->setChecked(false);
        dialog.GetSizeBox().setEditText(bad);
        const size_t before = Shown().size();
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted) << bad;
        ASSERT_EQ(Shown().size(), before + 1) << bad;
        EXPECT_EQ(Shown().back(), "The size must be a whole number of points above 0.");
        EXPECT_EQ(dialog.GetSizeBox().lineEdit()->selectedText(), QString(bad)) << "selected for typing over";
    }
    CTagFontDlg dialog(1, look, look);
    dialog.findChild<QCheckBox*>(QString::number(CTagFontDlg::DEFAULT_SIZE_ID))->setChecked(false);
    dialog.GetSizeBox().setEditText("13");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetResult().fontSize, 13);
}

TEST_F(TagPropertiesDlgTest, OkKeepsAChangedTagPendingUntilDiscardInALaterRun) {
    Start();
    EXPECT_FALSE(m_dialog->GetButton(CTagPropertiesDlg::SAVE_ID).isEnabled());
    ChangeSize("16");
    EXPECT_EQ(ModifiedCount(), 1);
    // The list goes by the difference from the start, not by what was touched: 11 to 16 and back
    // to 11 leaves no tag pending.
    ChangeSize("11");
    EXPECT_EQ(ModifiedCount(), 0) << "changed back";
    ChangeSize("16");
    // The answer must be waiting before accept asks about the pending tag.
    m_presenter->m_answers.push_back(BUTTON_OK);
    m_dialog->accept();
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Size("Body Text"), 16);

    // OK changed the table but kept the tag pending, so the new dialog lists it with Save and
    // Discard enabled, and discarding takes the size from 16 back to 11.
    Start();
    ASSERT_EQ(ModifiedCount(), 1);
    EXPECT_EQ(m_dialog->GetModified().item(0)->text(), "Body Text");
    EXPECT_TRUE(m_dialog->GetButton(CTagPropertiesDlg::SAVE_ID).isEnabled());
    EXPECT_TRUE(m_dialog->GetButton(CTagPropertiesDlg::DISCARD_ID).isEnabled());
    m_presenter->m_answers.push_back(BUTTON_OK);
    m_dialog->OnDiscard();
    EXPECT_EQ(Size("Body Text"), 11);
    EXPECT_EQ(ModifiedCount(), 0);
    EXPECT_FALSE(m_dialog->GetButton(CTagPropertiesDlg::DISCARD_ID).isEnabled());
}

TEST_F(TagPropertiesDlgTest, SaveWithTheStyleFileMissingSaysSoAndChangesNothing) {
    Start();
    ChangeSize("16");
    std::filesystem::remove(Path("styles/look.cst"));
    m_presenter->m_answers.push_back(BUTTON_OK);
    m_dialog->OnSave();
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown()[1], "The style file " + Path("styles/look.cst") + " does not exist.");
    EXPECT_EQ(ModifiedCount(), 1);
    EXPECT_FALSE(std::filesystem::exists(Path("styles/look.cst")));
    EXPECT_EQ(Size("Body Text"), 11) << "not applied";
}

TEST_F(TagPropertiesDlgTest, SaveAsCopiesTheStyleFileFirstAndNamesTheCopyInTheDocument) {
    CTesvikView* view = OpenView("Some text.");
    ASSERT_NE(view, nullptr);
    auto* document = static_cast<CTesvikDoc*>(view->GetSource().owner);
    Start(document);
    ChangeSize("16");
    m_answer = [this](QDialog& dialog) {
        dynamic_cast<CAppFileDlg&>(dialog).Choose(Path("styles/mine.cst").c_str(), 0);
        return static_cast<int>(QDialog::Accepted);
    };
    m_dialog->OnSaveAs();
    ASSERT_TRUE(std::filesystem::exists(Path("styles/mine.cst")));
    EXPECT_EQ(ReadFile("styles/look.cst"), LOOK_STYLE) << "the original is untouched";
    // A second table loads the copy, so the checks see what reached the disk and not what m_styles
    // holds in memory.
    CDocStyleTable copy(g_Settings.get(), m_app.get());
    ASSERT_TRUE(copy.LoadStyleFile(CPathName(Path("styles/mine.cst").c_str())));
    int32_t size = 0;
    ASSERT_TRUE(copy.GetTagValue(static_cast<uint16_t>(copy.FindTag("Body Text")), 5581, size));
    EXPECT_EQ(size, 16);
    ASSERT_TRUE(copy.GetTagValue(static_cast<uint16_t>(copy.FindTag("section")), 5582, size));
    EXPECT_EQ(size, 700) << "an untouched tag keeps its definition";
    CCharString slot;
    ASSERT_TRUE(document->GetPreamble()->GetSlotRawText(CPreamble::SLOT_STYLE_FILE_NAME, slot));
    // The document gets the bare file name without its folder, while the table takes on the full
    // path.
    EXPECT_EQ(slot, "mine.cst");
    EXPECT_EQ(ModifiedCount(), 0);
    EXPECT_EQ(m_styles->GetStyleFile().GetOsText(), Path("styles/mine.cst").c_str());
}

// The label, math and field groups: what is set in the group's dialog is applied by OK and shown again when the group
// is opened in a later run; a group dialog ended with Cancel changes nothing.
TEST_F(TagPropertiesDlgTest, TheLabelMathAndFieldGroupsKeepWhatIsSetAndShowItAgain) {
    const auto type = [](QDialog& dialog, int id, const char* text) {
        auto* field = dialog.findChild<CSpinEdit*>(QString::number(id));
        field->setText(text);
        // setText neither keeps the modified mark nor emits textEdited, so both are supplied to
        // make this look like typing.
        field->setModified(true);
        Q_EMIT field->textEdited(text);
    };
    const auto click = [](QDialog& dialog, int id) {
        dialog.findChild<QAbstractButton*>(QString::number(id))->click();
    };
    struct Case {
        const char* tag;
        const char* group;
        // Run twice per case in new dialogs, first cancelled and then accepted. Its clicks toggle
        // boxes, so the accepted round depends on the cancelled one having left nothing behind.
        std::function<void(QDialog&)> set;
        // The property ids the tag holds afterwards, with their values.
        std::vector<std::pair<int, int32_t>> stored;
        std::function<bool(const TagLook&)> shown;
    };
    const Case cases[] = {
        {"theorem",
         "Label",
         [&](QDialog& d) {
             // Lengths are typed in inches, stored in points and held by the look in twentieths of
             // a point: 1 becomes 72 and 1440, 0.25 becomes 18 and 360.
             type(d, CTagSecondFontDlg::WIDTH_ID, "1");
             type(d, CTagSecondFontDlg::INDENT_ID, "0.25");
             click(d, CTagSecondFontDlg::RUN_IN_ID);
             click(d, CTagSecondFontDlg::FIRST_ALIGNMENT_ID + 1);
             d.findChild<CColorCombo*>(QString::number(CTagSecondFontDlg::FIRST_COLOUR_ID + 1))
                 ->SelectColorNotify(0x00FF00);
         },
         {{5588, 72}, {5587, 18}, {5590, 1}, {5589, 2}, {5573, 0x00FF00}},
         [](const TagLook& l) {
             return l.length2A == 1440 && l.length2B == 360 && l.flag2 == 1 && l.choice2 == 2 && l.color2B == 0x00FF00;
         }},
        {"Body Text",
         "Math",
         [&](QDialog& d) {
             click(d, CTagMathDlg::DEFAULTS_ID);
             // Checked, whatever the style's default.
             if (auto* slanted = d.findChild<QCheckBox*>(QString::number(CTagMathDlg::SLANTED_ID));
                 !slanted->isChecked())
                 slanted->click();
             type(d, CTagMathDlg::MARGIN_ID, "0.5");
             // Gives 50, 60 and 70, then 50 + 30 + 70 = 150 for the last, so the four percentages
             // differ and a mixed up order would show.
             for (int i = 0; i < 4; ++i)
                 type(d, CTagMathDlg::FIRST_PERCENT_ID + i, std::to_string(50 + 10 * i + (i == 3 ? 70 : 0)).c_str());
         },
         {{5580, 1}, {5603, 36}, {5599, 50}, {5600, 60}, {5601, 70}, {5602, 150}},
         [](const TagLook& l) {
             return l.mathUseDefaults == 0 && l.mathFlag == 1 && l.mathLength == 720 && l.mathPercent[0] == 50 &&
                    l.mathPercent[3] == 150;
         }},
        {"Body Text",
         "Field Font",
         [](QDialog& d) {
             d.findChild<CColorCombo*>(QString::number(CTagThirdFontDlg::COLOUR_ID))->SelectColorNotify(0x0000FF);
         },
         {{5574, 0x0000FF}},
         [](const TagLook& l) { return l.color3 == 0x0000FF; }},
    };
    ASSERT_EQ(m_styles->GetTagKind(m_styles->FindTag("theorem")), 5);
    const auto openGroup = [this](const Case& c) {
        // The tag is made current before the groups are searched. A failed ASSERT here leaves just
        // this lambda, and the test goes on after the call.
        const auto tags = m_dialog->GetTags().findItems(c.tag, Qt::MatchExactly);
        ASSERT_EQ(tags.size(), 1);
        m_dialog->GetTags().setCurrentItem(tags.front());
        const auto groups = m_dialog->GetGroups().findItems(c.group, Qt::MatchExactly);
        ASSERT_EQ(groups.size(), 1) << c.group;
        m_dialog->GetGroups().setCurrentItem(groups.front());
        m_dialog->OpenGroup();
    };
    for (const Case& c : cases) {
        const auto holds = [&](const std::pair<int, int32_t>& stored) {
            int32_t value = 0;
            return m_styles->GetTagValue(static_cast<uint16_t>(m_styles->FindTag(c.tag)), stored.first, value) &&
                   value == stored.second;
        };
        // Each case starts with no tag pending.
        m_names.Empty();
        m_flag = false;
        Start();
        // The callback refers to this round's locals, so it is replaced in each round before a
        // group is opened.
        m_answer = [&](QDialog& dialog) {
            c.set(dialog);
            return static_cast<int>(QDialog::Rejected);
        };
        openGroup(c);
        EXPECT_EQ(ModifiedCount(), 0) << c.group;
        m_answer = [&](QDialog& dialog) {
            c.set(dialog);
            return PressOk(dialog);
        };
        openGroup(c);
        EXPECT_EQ(ModifiedCount(), 1) << c.group;
        m_presenter->m_answers.push_back(BUTTON_OK);
        m_dialog->accept();
        ASSERT_EQ(m_dialog->result(), QDialog::Accepted) << c.group;
        for (const auto& stored : c.stored)
            EXPECT_TRUE(holds(stored)) << c.group << " " << stored.first;

        Start();
        // Stays false if no dialog opens or one of another type does, so that fails the check
        // below. The values are read before anything is set, as the dialog loaded them.
        bool shown = false;
        m_answer = [&](QDialog& dialog) {
            if (auto* label = dynamic_cast<CTagSecondFontDlg*>(&dialog))
                shown = c.shown(label->GetResult());
            else if (auto* math = dynamic_cast<CTagMathDlg*>(&dialog))
                shown = c.shown(math->GetResult());
            else if (auto* field = dynamic_cast<CTagThirdFontDlg*>(&dialog))
                shown = c.shown(field->GetResult());
            return static_cast<int>(QDialog::Rejected);
        };
        openGroup(c);
        EXPECT_TRUE(shown) << c.group;
        m_dialog->reject();
    }
}

} // namespace
