/*
 * Follows a document from opening to closing: the choice of a working file, the space check, the
 * read that fills preamble, styles and page setup, and the number the document holds while it is
 * open. Closing must undo this, so many tests compare folder listings or look for leftover files,
 * after failed openings as well. Panes are the special case, since they share the content, styles
 * and number of their master and must leave them intact when they close. Questions are answered
 * from a list that a test fills before it opens the document.
 */
#include "documents_fixture.h"

#include "app/program_settings.h"
#include "app/tesvik_sub_doc.h"
#include "editing/page_style.h"
#include "foundation/app_services.h"
#include "foundation/path_name.h"
#include "foundation/settings_store.h"
#include "storage/doc_content.h"
#include "storage/style_filter_dll.h"

#include <fstream>
#include <sys/statvfs.h>
#include <vector>

TEST_F(DocumentsTest, AWorkingFileBesideTheDocumentTakesTheFirstFreeExtensionAndGoesWithTheDocument) {
    // The two occupied names hold different texts, so the test notices if opening or closing
    // overwrites or deletes a file that is not the document's own.
    WriteFile("docs/b.tex", Latex());
    WriteFile("docs/b.aaa", "first");
    WriteFile("docs/b.aab", "second");
    CTesvikDoc* document = Open("docs/b.tex");
    ASSERT_NE(document, nullptr) << ::testing::PrintToString(Shown());
    EXPECT_EQ(document->GetWorkFile(), CCharString(Path("docs/b.aac").c_str()));
    EXPECT_TRUE(Exists("docs/b.aac"));
    document->OnCloseDocument();
    EXPECT_TRUE(Documents().GetDocuments().empty());
    EXPECT_EQ(FilesIn("docs"), (std::vector<std::string>{"b.aaa", "b.aab", "b.tex"}));
    EXPECT_EQ(ReadFile("docs/b.aaa"), "first");
    EXPECT_EQ(ReadFile("docs/b.aab"), "second");
}

TEST_F(DocumentsTest, TheWorkingFileNameCountsOnInBaseTwentySixAndEndsAfterZzz) {
    struct Case {
        std::vector<std::string> taken;
        std::string expected;
    };
    const Case cases[] = {
        {{}, "c.aaa"},
        {{"c.aaa"}, "c.aab"},
        {{"c.aaa", "c.aab", "c.aac"}, "c.aad"},
    };
    for (const Case& test : cases) {
        // Each case starts with an empty folder; names left by the case before would push the
        // result further on.
        std::filesystem::remove_all(Path("names"));
        for (const std::string& name : test.taken)
            WriteFile("names/" + name, "");
        WriteFile("names/c.tex", "");
        EXPECT_EQ(CTesvikDoc::MakeWorkFileName(PathName("names/c.tex")).GetOsText(),
                  CCharString(Path("names/" + test.expected).c_str()))
            << test.expected;
    }
    // A carry through all three letters: .aaz taken moves on to .aba.
    std::filesystem::remove_all(Path("names"));
    // The two loops together occupy all 26 names from .aaa to .aaz. With a gap among them the
    // search would stop there and never reach the carry. No d.tex is written: the name is found
    // without the source being on disk.
    for (const char* name : {"d.aaa", "d.aab"})
        WriteFile(std::string("names/") + name, "");
    for (char last = 'c'; last <= 'z'; ++last)
        WriteFile(std::string("names/d.aa") + last, "");
    EXPECT_EQ(CTesvikDoc::MakeWorkFileName(PathName("names/d.tex")).GetOsText(),
              CCharString(Path("names/d.aba").c_str()));
}

TEST_F(DocumentsTest, TheSpaceAReadNeedsGrowsWithTheSourceAboveFiveKilobytes) {
    // Four times the whole kilobytes of the source, but at least 16. 5119 bytes are 4 whole
    // kilobytes and give 16, 5120 are 5 and give 20, and 100000 are 97 and give 388.
    const std::pair<int64_t, int64_t> cases[] = {{0, 16}, {4000, 16}, {5119, 16}, {5120, 20}, {100000, 388}};
    for (const auto& [bytes, kb] : cases)
        EXPECT_EQ(CTesvikDoc::NeededKb(bytes), kb) << bytes;
}

TEST_F(DocumentsTest, AnsweringNoWhenTheDriveIsTooSmallOpensNothing) {
    // A sparse source larger than a quarter of the free space in kilobytes: the read asks for more than there is, by
    // a margin that other programs writing and deleting files meanwhile do not close.
    struct statvfs info;
    ASSERT_EQ(statvfs(Path("docs").c_str(), &info), 0);
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize bytes, hence the
    // product before the division into kilobytes.
    const uint64_t freeKb = static_cast<uint64_t>(info.f_bavail) * info.f_frsize / 1024;
    // The read asks for four times the source, so the 65536 KB added here put the request about
    // 262144 KB above the free space. With 1000000 KB free the source has 315536 KB and the read
    // asks for 1262144.
    const uint64_t bytes = (freeKb / 4 + 65536) * 1024;
    WriteFile("docs/big.tex", "");
    // Extending the file sets its length without writing data, so the test does not need the space
    // it claims.
    std::filesystem::resize_file(Path("docs/big.tex"), bytes);
    m_presenter->m_answers = {BUTTON_NO};
    EXPECT_EQ(Open("docs/big.tex"), nullptr);
    ASSERT_EQ(m_presenter->m_shown.size(), 1u);
    EXPECT_NE(Shown()[0].find("needs about " + std::to_string(4 * (bytes / 1024)) + " KB"), std::string::npos)
        << Shown()[0];
    EXPECT_TRUE(Documents().GetDocuments().empty());
    // The refusal comes without a trace: no working file stands beside the source.
    EXPECT_EQ(FilesIn("docs"), std::vector<std::string>{"big.tex"});
}

// A new document takes the lowest free number, not the one after the highest: with 2 still held,
// the third gets 1. Open documents keep theirs, which matters because the names of their
// definitions in the engine are built from it.
TEST_F(DocumentsTest, AClosedDocumentsNumberIsTheNextOnesToTake) {
    for (const char* name : {"docs/one.tex", "docs/two.tex", "docs/three.tex"})
        WriteFile(name, Latex());
    CTesvikDoc* one = Open("docs/one.tex");
    CTesvikDoc* two = Open("docs/two.tex");
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->GetHost()->GetFlag(), 1);
    EXPECT_EQ(two->GetHost()->GetFlag(), 2);
    one->OnCloseDocument();
    CTesvikDoc* three = Open("docs/three.tex");
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->GetHost()->GetFlag(), 1);
    EXPECT_EQ(two->GetHost()->GetFlag(), 2);
}

TEST_F(DocumentsTest, TheTitleIsThePreamblesTitleElseTheFileName) {
    // Slot 61 carries the title; the file without it is called by its name with the extension, but
    // without the folder.
    WriteFile("docs/titled.tex", Latex("%tesvik-slot 61=My Title\n"));
    WriteFile("docs/plain.tex", Latex());
    CTesvikDoc* titled = Open("docs/titled.tex");
    CTesvikDoc* plain = Open("docs/plain.tex");
    ASSERT_TRUE(titled && plain) << ::testing::PrintToString(Shown());
    EXPECT_EQ(std::string(titled->GetTitle().GetString()), "My Title");
    EXPECT_EQ(std::string(plain->GetTitle().GetString()), "plain.tex");
    EXPECT_EQ(std::string(titled->GetHost()->GetTitle().GetString()), "My Title") << "the host answers the title";
    EXPECT_FALSE(titled->IsUntitled());
}

TEST_F(DocumentsTest, ThePageSetupComesFromThePreambleElseFromDefaults) {
    // Slot 34 gives the left, right, top and bottom margins and then the mirroring. Slot 35 gives
    // header and footer, each with distance and text, separated by ^^00, the TeX notation for a
    // zero byte. Slot 40 gives the numbering style and the first page.
    WriteFile(
        "docs/paged.tex",
        Latex("%tesvik-slot 34=50,60,70,80,1\n%tesvik-slot 35=H=20,Head^^00F=30,Foot\n%tesvik-slot 40=roman,3\n"));
    WriteFile("docs/plain.tex", Latex());
    CTesvikDoc* paged = Open("docs/paged.tex");
    CTesvikDoc* plain = Open("docs/plain.tex");
    ASSERT_TRUE(paged && plain) << ::testing::PrintToString(Shown());
    const auto text = [](const CByteBuffer& buffer) {
        // The text is taken by the buffer's length, so the helper does not count on a terminating
        // zero.
        return std::string(reinterpret_cast<const char*>(buffer.GetData()), static_cast<size_t>(buffer.GetLength()));
    };
    const CPageStyle* setup = paged->GetPageSetup();
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ((std::vector<int32_t>{setup->m_left, setup->m_right, setup->m_top, setup->m_bottom}),
              (std::vector<int32_t>{50, 60, 70, 80}));
    EXPECT_TRUE(setup->m_mirrored);
    EXPECT_EQ(setup->m_flags, CPageStyle::FLAG_ODD_EVEN);
    // An H or F entry with no further mark fills index 1 of the arrays kept for the page kinds.
    EXPECT_EQ(setup->m_headerDistance[1], 20);
    EXPECT_EQ(setup->m_footerDistance[1], 30);
    EXPECT_EQ(text(setup->m_headers[1]), "Head");
    EXPECT_EQ(text(setup->m_footers[1]), "Foot");
    EXPECT_EQ(setup->m_numbering, CPageStyle::NUMBER_ROMAN);
    EXPECT_EQ(setup->m_firstPage, 3);

    const CPageStyle* defaults = plain->GetPageSetup();
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ((std::vector<int32_t>{defaults->m_left, defaults->m_right, defaults->m_top, defaults->m_bottom}),
              (std::vector<int32_t>{72, 72, 72, 72}));
    EXPECT_FALSE(defaults->m_mirrored);
    // The defaults must hold for all the kinds, not just for the one that a plain entry fills.
    for (int kind = 0; kind < CPageStyle::KIND_COUNT; ++kind) {
        EXPECT_EQ(defaults->m_headerDistance[kind], 36);
        EXPECT_EQ(defaults->m_footerDistance[kind], 36);
    }
    EXPECT_EQ(defaults->m_flags, 0);
    EXPECT_EQ(defaults->m_firstPage, 1);
}

TEST_F(DocumentsTest, OpeningAnOpenDocumentsPathGivesThatDocument) {
    WriteFile("docs/a.tex", Latex());
    CTesvikDoc* first = Open("docs/a.tex");
    ASSERT_NE(first, nullptr);
    // The same pointer must come back: a second document object on this path would also claim a
    // working file of its own.
    EXPECT_EQ(Open("docs/a.tex"), first);
    EXPECT_EQ(Documents().GetDocuments().size(), 1u);
    EXPECT_TRUE(Exists("docs/a.aaa"));
    EXPECT_FALSE(Exists("docs/a.aab")) << "no second working file";
}

TEST_F(DocumentsTest, MatchDocTypeKnowsOpenNativeAndForeignPaths) {
    WriteFile("docs/open.tex", Latex());
    CTesvikDoc* open = Open("docs/open.tex");
    ASSERT_NE(open, nullptr);
    // Only open.tex exists on disk; the other three are judged by name alone, and the case of the
    // extension does not matter.
    const std::pair<const char*, int> cases[] = {
        {"docs/open.tex", CVMRMultiDocTemplate::MATCH_ALREADY_OPEN},
        {"docs/other.tex", CVMRMultiDocTemplate::MATCH_NATIVE},
        {"docs/other.TEX", CVMRMultiDocTemplate::MATCH_NATIVE},
        {"docs/notes.txt", CVMRMultiDocTemplate::MATCH_FOREIGN},
    };
    for (const auto& [path, confidence] : cases) {
        // Reset for each path, so a pointer can only come from this call; it is filled just for
        // the path that is already open.
        CTesvikDoc* found = nullptr;
        EXPECT_EQ(Documents().MatchDocType(PathName(path), found), confidence) << path;
        EXPECT_EQ(found, confidence == CVMRMultiDocTemplate::MATCH_ALREADY_OPEN ? open : nullptr) << path;
    }
}

TEST_F(DocumentsTest, AnUnreadableSourceIsNamedWithItsReasonAndLeavesNothingBehind) {
    std::filesystem::create_directories(Path("docs/x.tex"));
    // The explicit length is needed because the text holds a zero byte, where the plain
    // constructor would stop. The 23 characters of the command and the three bytes after it make
    // 26.
    WriteFile("docs/binary.tex", std::string("\\documentclass{article}\0\x01\x02", 26));
    struct Case {
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {"docs/missing.tex", "the file does not exist"},
        {"docs/x.tex", "it is a folder"},
        {"docs/binary.tex", "it is not a text file"},
    };
    for (const Case& test : cases) {
        // Messages pile up over the cases; clearing them lets the count of one and the first entry
        // speak for this file alone.
        m_presenter->m_shown.clear();
        EXPECT_EQ(Open(test.file), nullptr) << test.file;
        ASSERT_EQ(m_presenter->m_shown.size(), 1u) << test.file;
        EXPECT_EQ(Shown()[0], Path(test.file) + " cannot be opened: " + test.reason + ".");
        EXPECT_TRUE(Documents().GetDocuments().empty()) << test.file;
    }
    EXPECT_EQ(FilesIn("docs"), (std::vector<std::string>{"binary.tex", "x.tex"}));
    // Working files can also be placed in the temporary folder, so a leftover is looked for there
    // too.
    for (const std::string& name : FilesIn(TempFolder()))
        EXPECT_EQ(name.find(".aaa"), std::string::npos) << name;
}

TEST_F(DocumentsTest, FileNewReadsTheDefaultShellIntoAnUntitledDocumentWhoseWorkFilesGoWithIt) {
    // Taken before anything is made: the final comparison with this listing shows that closing
    // removes the files of both documents.
    const std::vector<std::string> before = FilesIn(TempFolder());
    CTesvikDoc* document = m_app->OnFileNew();
    ASSERT_NE(document, nullptr) << ::testing::PrintToString(Shown());
    EXPECT_TRUE(document->IsUntitled());
    EXPECT_EQ(std::string(document->GetTitle().GetString()), "Document1");
    EXPECT_EQ(std::string(document->GetOpenInfo().m_strSaveFilter.GetString()), "article.so");
    EXPECT_GT(FilesIn(TempFolder()).size(), before.size()) << "the shell copy and the working file";
    // Made while the first is still open, so the two untitled names have to differ.
    CTesvikDoc* second = m_app->OnFileNew();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(std::string(second->GetTitle().GetString()), "Document2");
    document->OnCloseDocument();
    second->OnCloseDocument();
    EXPECT_EQ(FilesIn(TempFolder()), before);
}

TEST_F(DocumentsTest, ASubDocumentCarriesItsMastersNumberAndLeavesTheMasterAsItWas) {
    WriteFile("docs/one.tex", Latex());
    WriteFile("docs/master.tex", Latex());
    // Opened only to occupy number 1. The master then has 2, and a pane that got a number by
    // default or of its own would be told apart from one that carries its master's.
    ASSERT_NE(Open("docs/one.tex"), nullptr);
    CTesvikDoc* master = Open("docs/master.tex");
    ASSERT_NE(master, nullptr);
    ASSERT_EQ(master->GetHost()->GetFlag(), 2);
    const CCharString paragraphs;
    CTesvikDoc* pane = m_app->CreatePaneDocument(master, CDocContent::EDITOR_SCRATCH, &paragraphs);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetHost()->GetFlag(), 2) << "the master's number";
    EXPECT_EQ(pane->GetHost()->GetId(), pane) << "but the pane's own identity";
    EXPECT_EQ(pane->GetContent(), master->GetContent());
    EXPECT_EQ(pane->GetDocStyleTable(), master->GetDocStyleTable());
    // The next free number is still 3, so the pane has not used one up.
    EXPECT_EQ(m_app->GetFreeDocumentNumber(nullptr), 3);
    // Kept from before the closing, to show afterwards that the master holds the same content and
    // not a new one.
    CDocContent* content = master->GetContent();
    pane->OnCloseDocument();
    EXPECT_TRUE(m_app->GetSubDocTemplate()->GetDocuments().empty());
    EXPECT_EQ(master->GetContent(), content);
    EXPECT_NE(master->GetDocStyleTable(), nullptr);
    EXPECT_TRUE(Exists("docs/master.aaa"));
    // The master's own address is the key of its editor table, hence the cast. Finding a table
    // under it shows that closing the pane did not take the master's along.
    EXPECT_NE(content->GetEditorTable(reinterpret_cast<CEditController*>(master)), nullptr);
}

TEST_F(DocumentsTest, APaneOfAMasterWithoutContentIsNotMade) {
    // Created but not read, so it has no content that a pane could share.
    CTesvikDoc* empty = Documents().CreateDocument();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(m_app->CreatePaneDocument(empty, CDocContent::EDITOR_SCRATCH, nullptr), nullptr);
    // The refusal must not leave a half-made pane in the list of the template.
    EXPECT_TRUE(m_app->GetSubDocTemplate()->GetDocuments().empty());
}

TEST_F(DocumentsTest, AfterAFailedReadTheHostStaysWithoutPreambleOrStyles) {
    WriteFile("docs/f.tex", Latex());
    CTesvikDoc* document = Documents().CreateDocument();
    ASSERT_NE(document, nullptr);
    CStyleFilterDll missing(m_app.get(), CCharString("missing.so"));
    // ReadDocument is called directly with a filter that cannot be loaded, so the state after the
    // failure can be looked at; through Open the caller would only get null.
    EXPECT_FALSE(document->ReadDocument(PathName("docs/f.tex"), PathName("docs/f.aaa"), missing));
    ASSERT_NE(document->GetHost(), nullptr);
    EXPECT_EQ(document->GetHost()->GetPreamble(), nullptr);
    EXPECT_EQ(document->GetHost()->GetStyleObject(), nullptr);
    EXPECT_EQ(document->GetContent(), nullptr);
    // Closing has to work in this state too, with content, preamble and styles all null.
    document->OnCloseDocument();
    EXPECT_FALSE(Exists("docs/f.aaa"));
}

TEST_F(DocumentsTest, FileNewWithoutItsShellNamesTheShellAndMakesNothing) {
    // The setting holds the bare name of the default shell; folder and extension are added to it,
    // as the message shows.
    ASSERT_TRUE(g_Settings->SetString(704, 707, CCharString("NoSuch"), SETTINGS_LEVEL_USER));
    const std::vector<std::string> before = FilesIn(TempFolder());
    EXPECT_EQ(m_app->OnFileNew(), nullptr);
    ASSERT_EQ(m_presenter->m_shown.size(), 1u);
    EXPECT_NE(Shown()[0].find("shells/NoSuch.shl"), std::string::npos) << Shown()[0];
    EXPECT_TRUE(Documents().GetDocuments().empty());
    EXPECT_EQ(FilesIn(TempFolder()), before);
}

TEST_F(DocumentsTest, AWorkingFileInTheTemporaryFolderNeverSharesTheBaseOfAShellCopy) {
    // Closing a new document deletes every file of its shell copy's base: a working file of another document there
    // would go with it.
    WriteFile(TempFolder() + "/zjt0000.tex", Latex());
    // A web address has no local folder to write beside, so the name falls into the temporary
    // folder. The base zjt0000 is passed over although only its .tex exists and .aaa would be
    // free: a base counts as taken whatever the extension.
    const CPathName work = CTesvikDoc::MakeWorkFileName(CPathName("http://example.org/paper.tex"));
    EXPECT_EQ(std::string(work.GetOsText().GetString()), Path(TempFolder() + "/zjt0001.aaa"));
}
