#include "dialogs/shell/close_question_dlg.h"
#include "dialogs/shell/read_only_choice_dlg.h"
#include "dialogs/shell/save_as_file_dlg.h"
#include "platform/modal/modal_seam.h"
#include "support/temp_folder.h"

#include <string>

namespace {

// The modal answerer for one test, removed afterwards.
class SaveDialogsTest : public TempFolderTest {
protected:
    void TearDown() override {
        SetModalAnswerer(nullptr);
        TempFolderTest::TearDown();
    }
};

TEST_F(SaveDialogsTest, SaveAsOffersTheTypesAndGivesTheChoiceBack) {
    const std::vector<SaveTypeChoice> types = {{"LaTeX", ".tex"}, {"Portable LaTeX", ".ltx"}};
    int offeredType = -1;
    int offeredFilters = 0;
    SetModalAnswerer([&](QDialog& dialog) {
        auto& save = dynamic_cast<CSaveAsFileDlg&>(dialog);
        offeredType = save.GetFilterIndex();
        offeredFilters = static_cast<int>(save.nameFilters().size());
        save.Choose(Path("out/b.ltx").c_str(), 1, true);
        return static_cast<int>(QDialog::Accepted);
    });
    std::filesystem::create_directories(Path("out"));
    CSaveAsFileDlg dialog(types, 0, Path("out").c_str(), "a.tex");
    EXPECT_EQ(dialog.DoModal(), QDialog::Accepted);
    EXPECT_EQ(offeredType, 0);
    EXPECT_EQ(offeredFilters, 2);
    EXPECT_EQ(std::string(dialog.GetPathName().GetString()), Path("out/b.ltx"));
    EXPECT_EQ(dialog.GetFilterIndex(), 1);
    EXPECT_TRUE(dialog.IsReadOnlyTicked());
}

TEST_F(SaveDialogsTest, ReadOnlyChoiceAndCloseQuestionAnswers) {
    struct Case {
        int choice;
        bool accept;
        int answer;
    };
    for (const Case& c : {Case{CReadOnlyChoiceDlg::CHOICE_KEEP_READ_ONLY, true, 1},
                          Case{CReadOnlyChoiceDlg::CHOICE_MAKE_WRITABLE, true, 2},
                          Case{CReadOnlyChoiceDlg::CHOICE_MAKE_WRITABLE, false, 0}}) {
        SetModalAnswerer([&](QDialog& dialog) {
            dynamic_cast<CReadOnlyChoiceDlg&>(dialog).SetChoice(c.choice);
            return static_cast<int>(c.accept ? QDialog::Accepted : QDialog::Rejected);
        });
        CReadOnlyChoiceDlg dialog;
        EXPECT_EQ(dialog.AskChoice(), c.answer) << c.choice << c.accept;
    }
    SetModalAnswerer([](QDialog& dialog) {
        dynamic_cast<CCloseQuestionDlg&>(dialog).SetRewriteTicked(true);
        return static_cast<int>(CCloseQuestionDlg::RESULT_YES);
    });
    CCloseQuestionDlg question("/work/a.tex");
    EXPECT_EQ(question.Ask(), CCloseQuestionDlg::RESULT_YES);
    EXPECT_TRUE(question.IsRewriteTicked());
}

} // namespace
