#include "documents_fixture.h"

#include "app/main_frame.h"
#include "platform/modal/modal_seam.h"

#include <QMessageBox>
#include <QTest>

namespace {

// Start-up with documents named on the command line: a path, one relative to the working folder and one with a
// marker.
class FirstDocumentsTest : public DocumentsTest {
protected:
    void SetUp() override {
        PrepareFolders();
        WriteFile("docs/named.tex", Latex());
        WriteFile("home/relative.tex", Latex());
        WriteFile("docs/linked.tex", Latex("", "Text.\n\n\\section{Intro}\\label{intro}"));
        m_previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(Path("home"));
        Start({Path("docs/named.tex"), "relative.tex", Path("docs/linked.tex#intro")});
    }
    void TearDown() override {
        std::filesystem::current_path(m_previousFolder);
        DocumentsTest::TearDown();
    }

    std::filesystem::path m_previousFolder;
};

// Start-up without arguments makes a new document.
class FirstNewDocumentTest : public DocumentsTest {
protected:
    void SetUp() override {
        PrepareFolders();
        Start({});
    }
};

// Start-up with a file named that cannot be read: the program's own message boxes, answered as they come up.
class UnreadableFirstDocumentTest : public DocumentsTest {
protected:
    void SetUp() override {
        PrepareFolders();
        std::filesystem::create_directories(Path("docs"));
        std::filesystem::create_symlink(Path("docs/loop.tex"), Path("docs/loop.tex"));
        m_previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(Path("docs"));
        SetModalAnswerer([this](QDialog& dialog) {
            if (auto* box = dynamic_cast<QMessageBox*>(&dialog))
                m_boxes.push_back(box->text().toStdString());
            return static_cast<int>(QMessageBox::Ok);
        });
    }
    void TearDown() override {
        SetModalAnswerer(nullptr);
        std::filesystem::current_path(m_previousFolder);
        DocumentsTest::TearDown();
    }
    // The texts of the boxes a start-up with the argument shows, and the titles of the documents it opens.
    std::pair<std::vector<std::string>, std::vector<std::string>> StartWith(const std::string& argument) {
        m_boxes.clear();
        if (m_app) {
            m_app->ExitInstance();
            m_app.reset();
        }
        Start({argument});
        std::vector<std::string> titles;
        for (CTesvikDoc* document : Documents().GetDocuments())
            titles.emplace_back(document->GetTitle().GetString());
        return {m_boxes, titles};
    }

    std::filesystem::path m_previousFolder;
    std::vector<std::string> m_boxes;
};

} // namespace

// However the file is named, by its whole path (as a file manager or a script names it) or relative to the working
// folder, the message names it and no empty document stands in for it.
TEST_F(UnreadableFirstDocumentTest, EveryFormOfThePathGivesTheMessageThatNamesTheFile) {
    const struct {
        std::string argument;
        std::string shown;
    } cases[] = {
        {Path("docs/missing.tex"), Path("docs/missing.tex") + " cannot be opened: the file does not exist."},
        {"missing.tex", Path("docs/missing.tex") + " cannot be opened: the file does not exist."},
        {Path("docs/loop.tex"), Path("docs/loop.tex") + " cannot be opened: it cannot be read."},
        {"loop.tex", Path("docs/loop.tex") + " cannot be opened: it cannot be read."},
    };
    for (const auto& c : cases) {
        const auto [boxes, titles] = StartWith(c.argument);
        EXPECT_EQ(boxes, std::vector<std::string>{c.shown}) << c.argument;
        EXPECT_TRUE(titles.empty()) << c.argument << ": " << ::testing::PrintToString(titles);
    }
}

TEST_F(FirstDocumentsTest, TheNamedDocumentsAreOpenedAndNoNewOne) {
    std::vector<std::string> paths;
    for (CTesvikDoc* document : Documents().GetDocuments())
        paths.emplace_back(document->GetPathName().GetOsText().GetString());
    EXPECT_EQ(paths,
              (std::vector<std::string>{Path("docs/named.tex"), Path("home/relative.tex"), Path("docs/linked.tex")}));
}

// The desktop entries and the MIME types, whose cache a first start rebuilds, are no part of the way to the first
// page: they are written once the window has painted.
TEST_F(FirstDocumentsTest, TheDesktopIsToldOfTheProgramOnlyAfterTheWindowHasPainted) {
    EXPECT_FALSE(Exists("data/applications/tesvik.desktop"));
    EXPECT_FALSE(Exists("data/mime/packages/tesvik.xml"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_app->GetMainFrame()));
    EXPECT_TRUE(QTest::qWaitFor([this] { return Exists("data/mime/packages/tesvik.xml"); }));
    EXPECT_TRUE(Exists("data/applications/tesvik.desktop"));
}

TEST_F(FirstNewDocumentTest, ANewDocumentIsMadeFromTheDefaultShell) {
    ASSERT_EQ(Documents().GetDocuments().size(), 1u);
    CTesvikDoc* document = Documents().GetDocuments()[0];
    EXPECT_TRUE(document->IsUntitled());
    EXPECT_EQ(std::string(document->GetTitle().GetString()), "Document1");
    EXPECT_TRUE(m_presenter->m_shown.empty());
}
