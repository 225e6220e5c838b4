#include "documents_fixture.h"

#include "editing/page_style.h"
#include "editing/print_driver.h"
#include "platform/modal/modal_seam.h"
#include "storage/preamble.h"
#include "view/document_view_factory.h"
#include "view/print_job.h"
#include "view/print_preview.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <fstream>
#include <sstream>

namespace {

// Documents of distinct words printed on paper, into PDF files and in the preview, each job on a copy of the
// document's working file.
class PrintingTest : public DocumentsTest {
protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        Documents().SetViewFactory(MakeDocumentViewFactory());
    }
    void TearDown() override {
        SetModalAnswerer(nullptr);
        DocumentsTest::TearDown();
    }
    // Word n of the document.
    static std::string PrintWord(int n) { return std::string("w") + char('a' + n / 26 % 26) + char('a' + n % 26); }
    // A document of paragraphs of thirty words each.
    CTesvikDoc* OpenWords(int paragraphs) {
        std::string body;
        for (int p = 0; p < paragraphs; ++p) {
            for (int i = 0; i < 30; ++i)
                body += (i ? " " : "") + PrintWord(p * 30 + i);
            body += "\n\n";
        }
        WriteFile("docs/words.tex", Latex("", body));
        m_source = ReadAll(Path("docs/words.tex"));
        return Open("docs/words.tex");
    }
    static std::string ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static CTesvikView* ViewOf(CTesvikDoc& document) {
        return static_cast<CTesvikView*>(document.FirstView()->GetWidget());
    }
    // The record-file copies of print jobs left in the temporary folder.
    int CopiesLeft() const {
        int count = 0;
        for (const std::string& name : FilesIn(TempFolder()))
            count += name.rfind("kzr", 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".dbf") == 0;
        return count;
    }
    // The output of a poppler tool on the file; empty when the tool is missing.
    static std::string Poppler(const QString& tool, const QStringList& arguments) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            return std::string();
        QProcess process;
        process.start(tool, arguments);
        process.waitForFinished(30000);
        return process.readAllStandardOutput().toStdString();
    }
    // Prints the document into the PDF file; the pages printed.
    static int PrintToPdf(CTesvikView& view, const std::string& path, bool direct) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(path));
        return view.PrintDocument(printer, direct);
    }
    std::string m_source;
};

TEST_F(PrintingTest, APrintedDocumentIsAPdfOfItsPagesWithTheFirstWordsOnTheFirst) {
    CTesvikDoc* document = OpenWords(80);
    ASSERT_NE(document, nullptr);
    CTesvikView* view = ViewOf(*document);
    const int pages = PrintToPdf(*view, Path("docs/words.pdf"), true);
    ASSERT_GE(pages, 3);
    EXPECT_EQ(CopiesLeft(), 0) << "the job's copy of the working file is gone";
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(ReadAll(Path("docs/words.tex")), m_source);

    const std::string info = Poppler("pdfinfo", {QString::fromStdString(Path("docs/words.pdf"))});
    if (info.empty())
        GTEST_SKIP() << "no poppler tools to read the PDF";
    EXPECT_NE(info.find("Pages:           " + std::to_string(pages) + "\n"), std::string::npos) << info;
    const std::string first =
        Poppler("pdftotext", {"-f", "1", "-l", "1", QString::fromStdString(Path("docs/words.pdf")), "-"});
    EXPECT_NE(first.find("waa wab wac"), std::string::npos) << first;
    const std::string last = Poppler("pdftotext", {"-f", QString::number(pages), "-l", QString::number(pages),
                                                   QString::fromStdString(Path("docs/words.pdf")), "-"});
    EXPECT_NE(last.find(PrintWord(80 * 30 - 1)), std::string::npos) << "the last page ends the text";
}

TEST_F(PrintingTest, ThePrintDialogStartsAtThePageStylesFirstPage) {
    CTesvikDoc* document = OpenWords(3);
    ASSERT_NE(document, nullptr);
    document->GetPageSetup()->m_firstPage = 3;
    int minimum = 0;
    const std::string pdf = Path("docs/first.pdf");
    SetModalAnswerer([&](QDialog& dialog) {
        auto* print = dynamic_cast<QPrintDialog*>(&dialog);
        if (!print)
            return int{QDialog::Rejected};
        minimum = print->minPage();
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(QString::fromStdString(pdf));
        return int{QDialog::Accepted};
    });
    QPrinter printer(QPrinter::HighResolution);
    EXPECT_EQ(ViewOf(*document)->PrintDocument(printer, false), 1);
    EXPECT_EQ(minimum, 3);
    EXPECT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(CopiesLeft(), 0);
}

TEST_F(PrintingTest, JobsStartOnTheFirstPageOrForTwoPagesOnThePageBesideIt) {
    CTesvikDoc* document = OpenWords(80);
    ASSERT_NE(document, nullptr);
    document->GetPageSetup()->m_firstPage = 3;
    CTesvikView* view = ViewOf(*document);
    QImage image(QSize(850, 1100), QImage::Format_RGB32);
    CViewDeviceContext dc(&image, true);
    dc.SetDpi(100, 100);
    struct Case {
        bool preview;
        int pagesShown;
        int first;
    } const kCases[] = {{false, 1, 3}, {true, 1, 3}, {true, 2, 2}};
    for (const Case& c : kCases) {
        CPrintInfo info;
        info.preview = c.preview;
        info.previewPages = c.pagesShown;
        std::unique_ptr<CPrintJob> job = view->BeginPrinting(dc, info, c.pagesShown);
        ASSERT_NE(job, nullptr);
        EXPECT_EQ(info.minPage, c.first);
        EXPECT_EQ(info.currentPage, c.first);
        EXPECT_EQ(CopiesLeft(), 1);
        // The dialog's maximum follows the driver's pages after each page.
        for (int page = info.minPage; page < info.minPage + 2; ++page) {
            info.currentPage = page;
            view->PreparePrintContext(dc, info, job.get());
            ASSERT_TRUE(info.continuePrinting) << page << " " << c.pagesShown << " " << job->driver->GetLastPage();
            view->PrintPage(*job, info, image.size(), QMargins());
            EXPECT_EQ(info.maxPage, job->driver->GetLastPage());
        }
        view->EndPrinting(std::move(job));
        EXPECT_EQ(CopiesLeft(), 0);
    }
    EXPECT_FALSE(document->IsModified());
}

TEST_F(PrintingTest, ADocumentThatMayNotBeCopiedIsNeitherPrintedNorPreviewed) {
    CTesvikDoc* document = OpenWords(3);
    ASSERT_NE(document, nullptr);
    CPreamble* preamble = document->GetPreamble();
    ASSERT_NE(preamble, nullptr);
    preamble->SetFlags(preamble->GetFlags() | 0x8000);
    CTesvikView* view = ViewOf(*document);
    EXPECT_EQ(PrintToPdf(*view, Path("docs/direct.pdf"), true), 0);
    EXPECT_EQ(PrintToPdf(*view, Path("docs/dialog.pdf"), false), 0);
    EXPECT_FALSE(std::filesystem::exists(Path("docs/direct.pdf")));
    view->OnFilePrintPreview();
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_EQ(dynamic_cast<CPrintPreview*>(window), nullptr);
}

TEST_F(PrintingTest, APrintCopyThatCannotBeOpenedIsDeleted) {
    CTesvikDoc* document = OpenWords(3);
    ASSERT_NE(document, nullptr);
    WriteFile("tmp/kzr0001.dbf", "not a record file");
    EXPECT_EQ(document->OpenDatabaseCopy(PathName("tmp/kzr0001.dbf")), nullptr);
    EXPECT_FALSE(std::filesystem::exists(Path("tmp/kzr0001.dbf")));
}

TEST_F(PrintingTest, ThePreviewStepsThroughThePagesWithTheirLabelsAndLeavesTheDocumentAsItWas) {
    CTesvikDoc* document = OpenWords(80);
    ASSERT_NE(document, nullptr);
    CTesvikView* view = ViewOf(*document);
    view->OnFilePrintPreview();
    CPrintPreview* preview = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* found = dynamic_cast<CPrintPreview*>(window))
            preview = found;
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->PageLabels(), "Page 1");
    const QImage* first = preview->PageImage(1);
    ASSERT_NE(first, nullptr);
    int ink = 0;
    for (int y = 0; y < first->height(); y += 2)
        for (int x = 0; x < first->width(); x += 2)
            ink += qGray(first->pixel(x, y)) < 128;
    EXPECT_GT(ink, 100) << "the page shows text";
    preview->RunCommand(CPrintPreview::CMD_NEXT);
    EXPECT_EQ(preview->PageLabels(), "Page 2");
    preview->RunCommand(CPrintPreview::CMD_PAGES);
    EXPECT_EQ(preview->GetPaging().GetCurrentPage(), 2);
    EXPECT_EQ(preview->PageLabels(), "Pages 2-3");
    EXPECT_EQ(CopiesLeft(), 1);
    preview->RunCommand(CPrintPreview::CMD_CLOSE);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(CopiesLeft(), 0);
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(ReadAll(Path("docs/words.tex")), m_source);
}

TEST_F(PrintingTest, ThePreviewsLabelsAreThePagesLabelsInTheStylesNumbering) {
    CTesvikDoc* document = OpenWords(80);
    ASSERT_NE(document, nullptr);
    document->GetPageSetup()->SetNumbering("roman");
    ViewOf(*document)->OnFilePrintPreview();
    CPrintPreview* preview = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* found = dynamic_cast<CPrintPreview*>(window))
            preview = found;
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->PageLabels(), "Page i");
    preview->RunCommand(CPrintPreview::CMD_NEXT);
    EXPECT_EQ(preview->PageLabels(), "Page ii");
    preview->RunCommand(CPrintPreview::CMD_PAGES);
    EXPECT_EQ(preview->PageLabels(), "Pages ii-iii");
    preview->RunCommand(CPrintPreview::CMD_CLOSE);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(CopiesLeft(), 0);
}

} // namespace
