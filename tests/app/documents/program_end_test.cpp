/*
 * Starts the application with command-line switches and ends it in different ways, then looks at
 * the exit code and the files that remain. The fixture prepares folders only, because Launch
 * itself is under test. A Launch that returns false is still followed by ExitInstance, whose
 * result tells failure from a normal end.
 */
#include "documents_fixture.h"

#include "platform/modal/modal_seam.h"

#include <QMessageBox>
#include <cstdlib>

namespace {

// The start and the end of the program as its main function runs them; each test starts the application itself.
class ProgramEndTest : public DocumentsTest {
protected:
    void SetUp() override { PrepareFolders(); }
    void TearDown() override {
        SetModalAnswerer(nullptr);
        DocumentsTest::TearDown();
    }
};

} // namespace

TEST_F(ProgramEndTest, AStartWithoutTheLibraryOfItsInterfaceLanguageSaysSoAndEndsWithAFailure) {
    WriteFile("config/tesvik/settings.conf", "[tesvik/UserInterfaceLanguage]\nUILanguageID=FRA\n");
    std::vector<std::string> boxes;
    SetModalAnswerer([&boxes](QDialog& dialog) {
        if (const auto* box = qobject_cast<QMessageBox*>(&dialog))
            boxes.push_back(box->text().toStdString());
        return static_cast<int>(QMessageBox::Ok);
    });
    EXPECT_FALSE(Launch({"/N"}));
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(m_app->ExitInstance(), EXIT_FAILURE);
}

TEST_F(ProgramEndTest, RegisteringOnlyEndsNormally) {
    EXPECT_FALSE(Launch({"/R"}));
    EXPECT_EQ(m_app->ExitInstance(), EXIT_SUCCESS);
}

TEST_F(ProgramEndTest, AnApplicationDeletedWithoutItsExitWorkClosesItsDocumentsAndWorkFiles) {
    ASSERT_TRUE(Launch({"/N"}));
    WriteFile("docs/a.tex", Latex());
    ASSERT_NE(Open("docs/a.tex"), nullptr);
    ASSERT_TRUE(Exists("docs/a.aaa"));
    ASSERT_TRUE(Exists(TempFolder() + "/zjdb0000.tmp"));
    // Destroys the application without calling ExitInstance first, so its destruction alone has to
    // close the document and delete both work files.
    m_app.reset();
    EXPECT_FALSE(Exists("docs/a.aaa"));
    EXPECT_FALSE(Exists(TempFolder() + "/zjdb0000.tmp")) << "the temporary record file went as at the end";
    EXPECT_TRUE(Exists("config/tesvik/zjdb0000.usr"));
}
