/*
 * Prints and previews documents of generated words and checks the outcome from outside: the PDF's
 * text and page count, the preview's labels and images, and what a job leaves on disk. A test
 * builds its document with OpenWords, sends it through the view's GetPrinting() and reads PDFs
 * back with the poppler tools, skipping those checks where the tools are missing. While a job or a
 * preview is open, one copy of the working file lies in the temporary folder, and none may remain
 * afterwards. Numbering comes from the page style, so tests change the style before they start a
 * job.
 */
#include "documents_fixture.h"

#include "editing/page_style.h"
#include "editing/print_driver.h"
#include "foundation/command_ids.h"
#include "platform/modal/modal_seam.h"
#include "storage/doc_content.h"
#include "storage/preamble.h"
#include "view/document_view_factory.h"
#include "view/print_job.h"
#include "view/print_preview.h"
#include "view/view_printing.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// Documents of distinct words printed on paper, into PDF files and in the preview, each job on a copy of the
// document's working file.
class PrintingTest : public DocumentsTest {
protected:
    // The base class goes first because the factory takes the application by reference. The
    // factory has to be in place before a document opens, since ViewOf casts to the view class
    // without a check.
    void SetUp() override {
        DocumentsTest::SetUp();
        Documents().SetViewFactory(MakeDocumentViewFactory(*m_app));
    }
    // The answerer a test installs captures that test's local variables by reference, and they are
    // gone by now, also after a failed ASSERT. So it is removed before the base class shuts down
    // anything that might bring up a dialog.
    void TearDown() override {
        SetModalAnswerer(nullptr);
        DocumentsTest::TearDown();
    }
    // Word n of the document, each one of its own.
    static std::string PrintWord(int n) {
        // The index is written in base 26 with three letters, so words repeat only from 17576 on.
        // Word 0 is "waaa"; word 2399, the last of 80 paragraphs of 30, is "wdoh" (3, 14, 7).
        return std::string("w") + char('a' + n / 676 % 26) + char('a' + n / 26 % 26) + char('a' + n % 26);
    }
    // A document of paragraphs of that many words each.
    CTesvikDoc* OpenWords(int paragraphs, int words = 30) {
        std::string body;
        // Numbering runs on across paragraphs: with 3 words each, paragraph 2 starts at word 6.
        // The text therefore equals DocumentWords(paragraphs * words) once line breaks and blank
        // lines are dropped.
        for (int p = 0; p < paragraphs; ++p) {
            for (int i = 0; i < words; ++i)
                body += (i ? " " : "") + PrintWord(p * words + i);
            body += "\n\n";
        }
        // The same file is written each time, so a test that opens several documents closes one
        // before it asks for the next.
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
        // A name of three characters would make size() - 4 wrap around and compare throw, which
        // the size test in the middle prevents. "kzr0001.dbf" counts, "kzr0001.tmp" does not.
        for (const std::string& name : FilesIn(TempFolder()))
            count += name.rfind("kzr", 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".dbf") == 0;
        return count;
    }
    // The output of a poppler tool on the file; empty when the tool is missing.
    static std::string Poppler(const QString& tool, const QStringList& arguments) {
        // A missing tool gives the same empty string as a tool that printed nothing, and callers
        // take it as the sign to skip.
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
        return view.GetPrinting().PrintDocument(printer, direct);
    }
    // The words of the PDF's pages, in the order the pages give them, and the pages without any.
    static std::vector<std::string> PdfWords(const std::string& path, int pages, int& emptyPages) {
        std::vector<std::string> words;
        emptyPages = 0;
        // One pdftotext run for each page, because a page without words cannot be told from the
        // joined text. Pages here are counted from 1 by their place in the file, whatever number
        // the page style gives them.
        for (int page = 1; page <= pages; ++page) {
            std::istringstream text(Poppler("pdftotext", {"-f", QString::number(page), "-l", QString::number(page),
                                                          QString::fromStdString(path), "-"}));
            const size_t before = words.size();
            for (std::string word; text >> word;)
                words.push_back(word);
            emptyPages += words.size() == before;
        }
        return words;
    }
    static std::vector<std::string> DocumentWords(int count) {
        std::vector<std::string> words;
        for (int n = 0; n < count; ++n)
            words.push_back(PrintWord(n));
        return words;
    }
    std::string m_source;
};

// How far right of its base a superscript starts, in points, in an image drawn at `dpi` that shows the formula as
// the first inked rows: the left edge of the ink in the band's top quarter (the script alone) less that in its
// bottom third (the base alone). The image's outer pixels (a frame) are left out.
double ScriptOffsetInPoints(const QImage& image, double dpi) {
    const auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 192; };
    // Goes column by column, so the first dark pixel found is the leftmost in rows `from` to `to`
    // - 1; -1 means that no pixel there is dark.
    const auto leftInk = [&](int from, int to) {
        for (int x = 2; x < image.width() - 2; ++x)
            for (int y = from; y < to; ++y)
                if (dark(x, y))
                    return x;
        return -1;
    };
    // The band is the first unbroken group of inked rows, with `bottom` one past its last row.
    int top = 2;
    while (top < image.height() - 2 && leftInk(top, top + 1) < 0)
        ++top;
    int bottom = top;
    while (bottom < image.height() - 2 && leftInk(bottom, bottom + 1) >= 0)
        ++bottom;
    // A band of 40 rows is read in its top 10 and its bottom 13. If ink starts at pixel 60 above
    // and 46 below, at 144 dpi, the offset is 14 * 72 / 144 = 7 points.
    const int band = bottom - top;
    return (leftInk(top, top + band / 4) - leftInk(bottom - band / 3, bottom)) * 72.0 / dpi;
}

TEST_F(PrintingTest, ThePreviewPlacesScriptsAtTheDistanceTheScreenDoes) {
    for (const char* formula : {"x^{n}", "a^{2}"}) {
        WriteFile("docs/script.tex", Latex("", std::string("$") + formula + "$"));
        CTesvikDoc* document = Open("docs/script.tex");
        ASSERT_NE(document, nullptr);
        CTesvikView* view = FocusedView(*document);
        // Zoomed in, the screen shows the formula at a finer resolution than the preview's.
        view->SetZoom(CViewScrolling::MAX_ZOOM);
        QCoreApplication::processEvents();
        // Zoom scales the dots per inch: 96 dpi at 200 percent is measured as 192, so the offset
        // comes out in unzoomed points.
        const double screen =
            ScriptOffsetInPoints(view->GetBackingImage(), view->logicalDpiX() * CViewScrolling::MAX_ZOOM / 100.0);
        view->GetPrinting().OnFilePrintPreview();
        CPrintPreview* preview = nullptr;
        // The preview is a window of its own and is searched for by type among the application's
        // windows. The visible one is taken, so that a closed one cannot pass for it.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* found = dynamic_cast<CPrintPreview*>(window); found && found->isVisible())
                preview = found;
        ASSERT_NE(preview, nullptr);
        const QImage* page = preview->PageImage(1);
        ASSERT_NE(page, nullptr);
        // The preview draws at the printer's resolution up to its own highest.
        const int dpi = std::min(QPrinter(QPrinter::HighResolution).resolution(), int{CPrintPreview::MAX_RESOLUTION});
        // `page` is a bare pointer got from the preview, so it is read before the preview closes.
        const double printed = ScriptOffsetInPoints(*page, dpi);
        preview->RunCommand(ID_PREVIEW_CLOSE);
        // Deferred deletions wait for an event loop, and the test body has none running; sending
        // them here ends the preview before the test goes on.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_GT(screen, 3.0) << formula << ": the script stands right of its base";
        // A pixel of either device is at most 0.5pt.
        EXPECT_NEAR(printed, screen, 1.0) << formula;
        document->OnCloseDocument();
    }
}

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
    // The closing line break is part of the search, or 3 pages would also match a count of 35.
    EXPECT_NE(info.find("Pages:           " + std::to_string(pages) + "\n"), std::string::npos) << info;
    const std::string first =
        Poppler("pdftotext", {"-f", "1", "-l", "1", QString::fromStdString(Path("docs/words.pdf")), "-"});
    // rfind with position 0 tests for a prefix: the page's text must begin with "waaa waab waac".
    EXPECT_EQ(first.rfind(PrintWord(0) + " " + PrintWord(1) + " " + PrintWord(2), 0), 0u) << first;
    const std::string last = Poppler("pdftotext", {"-f", QString::number(pages), "-l", QString::number(pages),
                                                   QString::fromStdString(Path("docs/words.pdf")), "-"});
    EXPECT_NE(last.find(PrintWord(80 * 30 - 1)), std::string::npos) << "the last page ends the text";
}

TEST_F(PrintingTest, EveryWordIsPrintedOnceInItsPlaceWithoutMarkersWhateverThePageNumbers) {
    CTesvikDoc* document = OpenWords(80);
    ASSERT_NE(document, nullptr);
    // Numbering from 3 must leave the words and their order alone. The file name carries the
    // start, so that the second round does not read the first one's PDF.
    for (int first : {1, 3}) {
        document->GetPageSetup()->m_firstPage = first;
        const std::string pdf = Path("docs/every" + std::to_string(first) + ".pdf");
        const int pages = PrintToPdf(*ViewOf(*document), pdf, true);
        ASSERT_GE(pages, 3);
        const std::string info = Poppler("pdfinfo", {QString::fromStdString(pdf)});
        if (info.empty())
            GTEST_SKIP() << "no poppler tools to read the PDF";
        EXPECT_NE(info.find("Pages:           " + std::to_string(pages) + "\n"), std::string::npos) << info;
        int emptyPages = 0;
        EXPECT_EQ(PdfWords(pdf, pages, emptyPages), DocumentWords(80 * 30))
            << "no line lost at a page's top or foot, none repeated, no marker printed; first page " << first;
        EXPECT_EQ(emptyPages, 0);
    }
}

TEST_F(PrintingTest, TextEndingAtAPagesFootLeavesNoEmptyPageAfterIt) {
    // The lines of a page, from a document of one-line paragraphs.
    CTesvikDoc* probe = OpenWords(200, 3);
    ASSERT_NE(probe, nullptr);
    const std::string probed = Path("docs/probe.pdf");
    // Two pages or more prove that the first is full; only then do its words give the page's
    // capacity.
    ASSERT_GE(PrintToPdf(*ViewOf(*probe), probed, true), 2);
    int emptyPages = 0;
    const std::vector<std::string> firstPage = PdfWords(probed, 1, emptyPages);
    if (firstPage.empty())
        GTEST_SKIP() << "no poppler tools to read the PDF";
    // A paragraph of three short words takes one line, so 135 words on the page stand for 45
    // lines.
    const int lines = static_cast<int>(firstPage.size()) / 3;
    ASSERT_GT(lines, 10);
    probe->OnCloseDocument();
    // Around the capacity: with 45 lines, 44 and 45 paragraphs take one page, 46 take two, and 90
    // fill two exactly without starting a third.
    struct Case {
        int paragraphs;
        int pages;
    } const kCases[] = {{lines - 1, 1}, {lines, 1}, {lines + 1, 2}, {2 * lines, 2}};
    for (const Case& c : kCases) {
        CTesvikDoc* document = OpenWords(c.paragraphs, 3);
        ASSERT_NE(document, nullptr);
        const std::string pdf = Path("docs/foot" + std::to_string(c.paragraphs) + ".pdf");
        EXPECT_EQ(PrintToPdf(*ViewOf(*document), pdf, true), c.pages) << c.paragraphs << " lines";
        EXPECT_EQ(PdfWords(pdf, c.pages, emptyPages), DocumentWords(c.paragraphs * 3));
        EXPECT_EQ(emptyPages, 0) << c.paragraphs << " lines";
        document->OnCloseDocument();
    }
}

TEST_F(PrintingTest, ThePrintDialogStartsAtThePageStylesFirstPage) {
    CTesvikDoc* document = OpenWords(3);
    ASSERT_NE(document, nullptr);
    document->GetPageSetup()->m_firstPage = 3;
    // Starts at 0, which differs from the 3 expected below, so a dialog that never appeared fails
    // the check.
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
    EXPECT_EQ(ViewOf(*document)->GetPrinting().PrintDocument(printer, false), 1);
    EXPECT_EQ(minimum, 3);
    EXPECT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(CopiesLeft(), 0);
}

TEST_F(PrintingTest, JobsStartOnTheFirstPageOrForTwoPagesOnThePageBesideIt) {
    CTesvikDoc* document = OpenWords(80);
    ASSERT_NE(document, nullptr);
    CPageStyle& style = *document->GetPageSetup();
    style.m_firstPage = 3;
    CTesvikView* view = ViewOf(*document);
    // 850 by 1100 pixels at 100 dots per inch are a page of 8.5 by 11 inches.
    QImage image(QSize(850, 1100), QImage::Format_RGB32);
    CViewDeviceContext dc(&image, true);
    dc.SetDpi(100, 100);
    // Only pages that face each other pair an even page with the odd one after it.
    struct Case {
        bool mirrored;
        bool preview;
        int pagesShown;
        int first;
    } const kCases[] = {{true, false, 1, 3}, {true, true, 1, 3}, {true, true, 2, 2}, {false, true, 2, 3}};
    // The first page is 3. Facing pages shown in pairs put it on the right beside 2, so that job
    // starts at 2. One page at a time, or pages that do not face each other, starts at 3 itself.
    for (const Case& c : kCases) {
        style.m_mirrored = c.mirrored;
        CPrintInfo info;
        info.preview = c.preview;
        info.previewPages = c.pagesShown;
        std::unique_ptr<CPrintJob> job = view->GetPrinting().BeginPrinting(dc, info, c.pagesShown);
        ASSERT_NE(job, nullptr);
        EXPECT_EQ(job->driver->IsAlternateMode(), !c.mirrored);
        EXPECT_EQ(info.minPage, c.first) << c.mirrored << " " << c.pagesShown;
        EXPECT_EQ(info.currentPage, c.first);
        EXPECT_EQ(CopiesLeft(), 1);
        // The dialog's maximum follows the driver's pages after each page.
        for (int page = info.minPage; page < info.minPage + 2; ++page) {
            info.currentPage = page;
            view->GetPrinting().PreparePrintContext(dc, info, job.get());
            ASSERT_TRUE(info.continuePrinting) << page << " " << c.pagesShown << " " << job->driver->GetLastPage();
            view->GetPrinting().PrintPage(*job, info, image.size(), QMargins());
            EXPECT_EQ(info.maxPage, job->driver->GetLastPage());
        }
        // Ownership of the job moves in, so `job` is empty after this and the copy must be gone.
        view->GetPrinting().EndPrinting(std::move(job));
        EXPECT_EQ(CopiesLeft(), 0);
    }
    EXPECT_FALSE(document->IsModified());
}

TEST_F(PrintingTest, ADocumentThatMayNotBeCopiedIsNeitherPrintedNorPreviewed) {
    CTesvikDoc* document = OpenWords(3);
    ASSERT_NE(document, nullptr);
    CPreamble* preamble = document->GetPreamble();
    ASSERT_NE(preamble, nullptr);
    // Sets this bit alone and keeps the preamble's other flags; with it the document may not be
    // copied, and a job needs a copy.
    preamble->SetFlags(preamble->GetFlags() | 0x8000);
    CTesvikView* view = ViewOf(*document);
    EXPECT_EQ(PrintToPdf(*view, Path("docs/direct.pdf"), true), 0);
    EXPECT_EQ(PrintToPdf(*view, Path("docs/dialog.pdf"), false), 0);
    EXPECT_FALSE(std::filesystem::exists(Path("docs/direct.pdf")));
    view->GetPrinting().OnFilePrintPreview();
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_EQ(dynamic_cast<CPrintPreview*>(window), nullptr);
}

TEST_F(PrintingTest, APrintCopyThatCannotBeOpenedIsDeleted) {
    CTesvikDoc* document = OpenWords(3);
    ASSERT_NE(document, nullptr);
    // The name has the form that CopiesLeft counts, but the content is no record file. The caller
    // gets null and has nothing to delete the file by, so OpenDatabaseCopy must do it on failure.
    WriteFile("tmp/kzr0001.dbf", "not a record file");
    EXPECT_EQ(document->OpenDatabaseCopy(PathName("tmp/kzr0001.dbf")), nullptr);
    EXPECT_FALSE(std::filesystem::exists(Path("tmp/kzr0001.dbf")));
}

TEST_F(PrintingTest, ThePreviewStepsThroughThePagesWithTheirLabelsAndLeavesTheDocumentAsItWas) {
    CTesvikDoc* document = OpenWords(80);
    ASSERT_NE(document, nullptr);
    CTesvikView* view = ViewOf(*document);
    view->GetPrinting().OnFilePrintPreview();
    CPrintPreview* preview = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* found = dynamic_cast<CPrintPreview*>(window))
            preview = found;
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->PageLabels(), "Page 1");
    const QImage* first = preview->PageImage(1);
    ASSERT_NE(first, nullptr);
    int ink = 0;
    // Looks at each second pixel of each second row, a quarter of the page, which is enough to
    // tell text from a blank image.
    for (int y = 0; y < first->height(); y += 2)
        for (int x = 0; x < first->width(); x += 2)
            ink += qGray(first->pixel(x, y)) < 128;
    EXPECT_GT(ink, 100) << "the page shows text";
    preview->RunCommand(ID_PREVIEW_NEXT);
    EXPECT_EQ(preview->PageLabels(), "Page 2");
    preview->RunCommand(ID_PREVIEW_PAGES);
    EXPECT_EQ(preview->GetPaging().GetCurrentPage(), 2);
    EXPECT_EQ(preview->PageLabels(), "Pages 2-3");
    EXPECT_EQ(CopiesLeft(), 1);
    preview->RunCommand(ID_PREVIEW_CLOSE);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(CopiesLeft(), 0);
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(ReadAll(Path("docs/words.tex")), m_source);
}

TEST_F(PrintingTest, TwoPagesFromTheFirstPageShowItBesideTheNextUnlessPagesFaceEachOther) {
    CTesvikDoc* document = OpenWords(80);
    ASSERT_NE(document, nullptr);
    CPageStyle& style = *document->GetPageSetup();
    // Without facing pages the pair is 1-2 and Next moves on by two, to 3-4. With them page 1
    // stands on the right, so the pair starts at 0, a page that the document does not have.
    for (bool mirrored : {false, true}) {
        style.m_mirrored = mirrored;
        ViewOf(*document)->GetPrinting().OnFilePrintPreview();
        CPrintPreview* preview = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* found = dynamic_cast<CPrintPreview*>(window); found && found->isVisible())
                preview = found;
        ASSERT_NE(preview, nullptr);
        preview->RunCommand(ID_PREVIEW_PAGES);
        if (mirrored) {
            EXPECT_EQ(preview->GetPaging().GetCurrentPage(), 0) << "page 1 is a right-hand page";
        } else {
            EXPECT_EQ(preview->GetPaging().GetCurrentPage(), 1);
            EXPECT_EQ(preview->PageLabels(), "Pages 1-2");
            preview->RunCommand(ID_PREVIEW_NEXT);
            EXPECT_EQ(preview->PageLabels(), "Pages 3-4");
        }
        // PageImage has to give an image for page 0 as well, not null.
        const QImage* first = preview->PageImage(preview->GetPaging().GetCurrentPage());
        ASSERT_NE(first, nullptr);
        preview->RunCommand(ID_PREVIEW_CLOSE);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(CopiesLeft(), 0);
}

TEST_F(PrintingTest, ThePreviewsLabelsAreThePagesLabelsInTheStylesNumbering) {
    CTesvikDoc* document = OpenWords(80);
    ASSERT_NE(document, nullptr);
    document->GetPageSetup()->SetNumbering("roman");
    ViewOf(*document)->GetPrinting().OnFilePrintPreview();
    CPrintPreview* preview = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* found = dynamic_cast<CPrintPreview*>(window))
            preview = found;
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->PageLabels(), "Page i");
    preview->RunCommand(ID_PREVIEW_NEXT);
    EXPECT_EQ(preview->PageLabels(), "Page ii");
    preview->RunCommand(ID_PREVIEW_PAGES);
    EXPECT_EQ(preview->PageLabels(), "Pages ii-iii");
    preview->RunCommand(ID_PREVIEW_CLOSE);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(CopiesLeft(), 0);
}

} // namespace
