#include "documents_fixture.h"

#include "storage/preamble.h"
#include "typeset/typeset_request.h"

#include <filesystem>

namespace {

// Which LaTeX file a typesetting run works on, as the document chooses and writes it.
using DocumentTypesetTest = DocumentsTest;

const char kReferencing[] = "\\documentclass{article}\n\\begin{document}\n\\section{One}\\label{s}\n"
                            "See section~\\ref{s}.\n\\end{document}\n";

TEST_F(DocumentTypesetTest, AChangedDocumentIsWrittenToOneWorkCopyInTheTemporaryFolder) {
    WriteFile("docs/a.tex", kReferencing);
    CTesvikDoc* document = Open("docs/a.tex");
    ASSERT_NE(document, nullptr);
    document->MarkContentModified();
    document->SetModifiedFlag(true);
    for (int run = 0; run < 2; ++run) {
        TypesetJob job;
        TypesetRequest request;
        bool copyBack = true;
        ASSERT_TRUE(document->TypesetPrepare(job, request, copyBack)) << run;
        EXPECT_FALSE(copyBack);
        EXPECT_EQ(std::string(request.m_texPath.GetOsText().GetString()), Path(TempFolder() + "/kzr0000.tex")) << run;
        EXPECT_EQ(std::string(request.m_dviPath.GetOsText().GetString()), Path(TempFolder() + "/kzr0000.pdf")) << run;
        EXPECT_FALSE(request.m_dviUpToDate);
        EXPECT_NE(ReadFile(TempFolder() + "/kzr0000.tex").find("See section~\\ref{s}."), std::string::npos) << run;
        // A reference needs three passes, which the export reports.
        EXPECT_EQ(document->GetPreamble()->GetSecondWord(), 3);
        EXPECT_EQ(job.m_passes, 3);
        // The export leaves the document as changed as it was.
        EXPECT_TRUE(document->IsModified());
    }
    EXPECT_FALSE(std::filesystem::exists(Path(TempFolder() + "/kzr0001.tex")));
}

TEST_F(DocumentTypesetTest, ASavedUnchangedDocumentIsTypesetInItsOwnFolderAndItsNewerResultIsUpToDate) {
    namespace fs = std::filesystem;
    WriteFile("docs/b.tex", kReferencing);
    WriteFile("docs/b.pdf", "%PDF");
    fs::last_write_time(Path("docs/b.pdf"), fs::last_write_time(Path("docs/b.tex")) + std::chrono::seconds(5));
    CTesvikDoc* document = Open("docs/b.tex");
    ASSERT_NE(document, nullptr);
    TypesetJob job;
    TypesetRequest request;
    bool copyBack = false;
    ASSERT_TRUE(document->TypesetPrepare(job, request, copyBack));
    EXPECT_EQ(std::string(request.m_texPath.GetOsText().GetString()), Path("docs/b.tex"));
    EXPECT_EQ(std::string(request.m_dviPath.GetOsText().GetString()), Path("docs/b.pdf"));
    EXPECT_TRUE(request.m_dviUpToDate);
    // An older result is made again: it goes first, so that no viewer could show it.
    fs::last_write_time(Path("docs/b.pdf"), fs::last_write_time(Path("docs/b.tex")) - std::chrono::seconds(5));
    TypesetRequest stale;
    TypesetJob staleJob;
    ASSERT_TRUE(document->TypesetPrepare(staleJob, stale, copyBack));
    EXPECT_FALSE(stale.m_dviUpToDate);
    // Its own file takes the passes an export of it would ask for.
    EXPECT_EQ(staleJob.m_passes, 3);
    EXPECT_FALSE(fs::exists(Path("docs/b.pdf")));
    EXPECT_EQ(std::string(stale.m_texPath.GetOsText().GetString()), Path("docs/b.tex"));
}

} // namespace
