#include "documents_fixture.h"

#include "app/document_view.h"
#include "app/main_frame.h"
#include "app/program_messages.h"
#include "dialogs/shell/save_as_file_dlg.h"
#include "editing/edit_controller.h"
#include "editing/edit_range.h"
#include "editing/tex_paragraph.h"
#include "foundation/message_service.h"
#include "graphics/frames/graphic_frame.h"
#include "graphics/pictures/graphic_file_entry.h"
#include "graphics/pictures/graphics_manager.h"
#include "graphics/store/graphics_store.h"
#include "platform/modal/modal_seam.h"
#include "platform/picture_filters/raster_picture.h"
#include "storage/doc_content.h"
#include "support/http_test_server.h"
#include "view/document_view_factory.h"
#include "view/tesvik_view.h"

#include <QBuffer>
#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// A floating picture frame as the program writes it, on a paragraph of its own.
constexpr char kFrameLine[] =
    "\\FRAME{ftbpFU}{2in}{1.5in}{0pt}{\\Qcb{A red square}}{\\Qlb{fig:red}}{red.png}{\\special{language "
    "\"Lumetra\";type \"GRAPHIC\";display \"USEDEF\";valid_file \"F\";width 2in;height 1.5in;depth 0pt;"
    "original-width 0pt;original-height 0pt;cropleft \"0\";croptop \"1\";cropright \"1\";cropbottom \"0\";"
    "filename 'red.png';}}\n";

// Documents with pictures edited through the program's own views and commands, saved into real folders.
class DocumentPicturesTest : public DocumentsTest {
protected:
    enum : unsigned { COPY = 57634, PASTE = 57637, UNDO = 57643, SELECT_ALL = 6493, DELETE = 6492 };

    void SetUp() override {
        DocumentsTest::SetUp();
        Documents().SetViewFactory(MakeDocumentViewFactory(*m_app));
        m_app->GetMainFrame()->show();
    }
    void TearDown() override {
        SetModalAnswerer(nullptr);
        DocumentsTest::TearDown();
    }
    void Run(unsigned command) {
        EXPECT_TRUE(m_app->GetCommandRoute().Execute(command)) << command;
        QCoreApplication::processEvents();
    }
    // Everything copied, deleted and pasted back at the end; the file saved and returned.
    std::string EmptyAndPasteBack(CTesvikDoc& document, const std::string& relative) {
        CTesvikView* view = FocusedView(document);
        Run(SELECT_ALL);
        Run(COPY);
        Run(SELECT_ALL);
        Run(DELETE);
        QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
        Run(PASTE);
        document.OnFileSave();
        return ReadFile(relative);
    }
    void WritePicture(const std::string& relative) const {
        std::filesystem::create_directories(std::filesystem::path(Path(relative)).parent_path());
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(QColor(255, 0, 0));
        ASSERT_TRUE(image.save(QString::fromStdString(Path(relative)), "PNG"));
    }
    // Save As answers with the path and the first save type.
    static void ChooseInSaveAs(const std::string& path) {
        SetModalAnswerer([path](QDialog& dialog) {
            dynamic_cast<CSaveAsFileDlg&>(dialog).Choose(path.c_str(), 0, false);
            return static_cast<int>(QDialog::Accepted);
        });
    }
    static size_t Count(const std::string& text, const std::string& part) {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++count;
        return count;
    }
};

} // namespace

// A figure copied with Select All and Copy, pasted into another document and saved as a file in a third folder:
// with Yes to whether the pictures travel the picture lies beside the new file, and the file opens with its picture
// found after the first document's folder is gone; with No the file names the picture where it still is. The user's
// picture is never moved.
TEST_F(DocumentPicturesTest, AFigurePastedIntoAnotherDocumentIsSavedAsWithItsPicture) {
    for (const MessageButton answer : {BUTTON_YES, BUTTON_NO}) {
        for (const char* folder : {"docs/first", "docs/second", "other"})
            std::filesystem::remove_all(Path(folder));
        std::filesystem::create_directories(Path("other"));
        WritePicture("docs/first/red.png");
        WriteFile("docs/first/first.tex", Latex("", std::string("A red square follows.\n\n") + kFrameLine));
        WriteFile("docs/second/second.tex", Latex("", "Second."));
        CTesvikDoc* first = Open("docs/first/first.tex");
        ASSERT_NE(first, nullptr) << ::testing::PrintToString(Shown());
        FocusedView(*first);
        Run(SELECT_ALL);
        Run(COPY);
        CTesvikDoc* second = Open("docs/second/second.tex");
        ASSERT_NE(second, nullptr);
        CTesvikView* view = FocusedView(*second);
        QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
        Run(PASTE);
        m_presenter->m_shown.clear();
        m_presenter->m_answers = {answer};
        ChooseInSaveAs(Path("other/pasted.tex"));
        second->OnFileSaveAs();
        ASSERT_EQ(Shown().size(), 1u) << ::testing::PrintToString(Shown());
        EXPECT_NE(Shown()[0].find("outside the folder"), std::string::npos) << Shown()[0];
        const std::string saved = ReadFile("other/pasted.tex");
        EXPECT_EQ(Count(saved, "\\FRAME{"), 1u) << saved;
        if (answer == BUTTON_YES) {
            EXPECT_NE(saved.find("filename 'red.png';"), std::string::npos) << saved;
            EXPECT_TRUE(Exists("other/red.png"));
        } else {
            EXPECT_NE(saved.find("filename '" + Path("docs/first/red.png") + "';"), std::string::npos) << saved;
            EXPECT_FALSE(Exists("other/red.png"));
        }
        EXPECT_TRUE(Exists("docs/first/red.png")) << "the user's picture stays where it was";
        second->OnCloseDocument();
        first->OnCloseDocument();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (answer == BUTTON_YES)
            std::filesystem::remove_all(Path("docs/first"));

        m_presenter->m_shown.clear();
        CTesvikDoc* reopened = Open("other/pasted.tex");
        ASSERT_NE(reopened, nullptr);
        FocusedView(*reopened);
        EXPECT_TRUE(Shown().empty()) << "the picture is found: " << ::testing::PrintToString(Shown());
        reopened->OnCloseDocument();
    }
}

// A figure deleted and brought back by Undo is saved as it was; so is one deleted, undone, deleted and undone again,
// and a document saved between the steps.
TEST_F(DocumentPicturesTest, AFigureDeletedAndUndoneIsSavedByteForByte) {
    WritePicture("docs/red.png");
    WriteFile("docs/figure.tex", Latex("", std::string(kFrameLine) + "\nSee the figure.\n"));
    CTesvikDoc* document = Open("docs/figure.tex");
    ASSERT_NE(document, nullptr);
    CTesvikView* view = FocusedView(*document);
    const auto deleteFrame = [&] {
        QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
        Run(DELETE);
    };
    deleteFrame();
    document->OnFileSave();
    ASSERT_EQ(Count(ReadFile("docs/figure.tex"), "\\FRAME{"), 0u) << ReadFile("docs/figure.tex");
    Run(UNDO);
    document->OnFileSave();
    const std::string restored = ReadFile("docs/figure.tex");
    ASSERT_NE(restored.find(kFrameLine), std::string::npos) << restored;
    for (int turn = 0; turn < 3; ++turn) {
        deleteFrame();
        if (turn == 1)
            document->OnFileSave();
        Run(UNDO);
        document->OnFileSave();
        EXPECT_EQ(ReadFile("docs/figure.tex"), restored) << turn;
    }
    document->OnCloseDocument();
    m_presenter->m_shown.clear();
    CTesvikDoc* reopened = Open("docs/figure.tex");
    ASSERT_NE(reopened, nullptr);
    FocusedView(*reopened);
    EXPECT_TRUE(Shown().empty()) << ::testing::PrintToString(Shown());
    reopened->OnCloseDocument();
}

// A figure's picture may be drawn on the view as large as the largest raster the program paints: so many of the
// view's pixels, at any zoom.
TEST_F(DocumentPicturesTest, AFiguresDrawingLimitsAreTheLargestRasterInTheViewsPixels) {
    WritePicture("docs/red.png");
    WriteFile("docs/limits.tex", Latex("", std::string(kFrameLine) + "\nSee the figure.\n"));
    CTesvikDoc* document = Open("docs/limits.tex");
    ASSERT_NE(document, nullptr);
    CTesvikView* view = FocusedView(*document);
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
    const CEditRange* caret = view->GetEditor()->GetCaret();
    const CEditRange* other = view->GetEditor()->GetOther();
    ASSERT_TRUE(caret && other && caret->GetParagraph());
    const auto* frame = dynamic_cast<const CGraphicFrame*>(
        caret->GetParagraph()->SingleObjectBetween(caret->GetMark(), other->GetMark()));
    ASSERT_NE(frame, nullptr);
    const LayoutKey key = view->GetEditor();
    DeviceSize previous;
    for (const int zoom : {100, 200}) {
        view->SetZoom(zoom);
        const DeviceSize limits = frame->GetGraphicRef().GetDrawLimits(view->GetOutputDevice(), key);
        EXPECT_EQ(limits.width, limits.height) << zoom;
        EXPECT_EQ(limits.width / view->Mapping().GetUnitsPerPixel(key), CRasterPicture::LARGEST_SIDE) << zoom;
        if (zoom == 200) {
            EXPECT_EQ(limits.width * 2, previous.width);
        }
        previous = limits;
    }
    EXPECT_EQ(frame->GetGraphicRef().GetDrawLimits(nullptr, key), DeviceSize{});
    document->OnCloseDocument();
}

// A figure selected alone and copied pastes as the figure (its placement, caption and file), not as a new picture
// made from the image the copy offers other programs beside it; the copy still offers that image.
TEST_F(DocumentPicturesTest, AFigureCopiedAlonePastesAsTheFigure) {
    WritePicture("docs/red.png");
    WriteFile("docs/alone.tex", Latex("", std::string(kFrameLine) + "\nSee the figure.\n"));
    CTesvikDoc* document = Open("docs/alone.tex");
    ASSERT_NE(document, nullptr);
    CTesvikView* view = FocusedView(*document);
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
    Run(COPY);
    const QMimeData* held = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(QImage::fromData(held->data(QStringLiteral("image/png"))).convertToFormat(QImage::Format_RGB32),
              QImage(QString::fromStdString(Path("docs/red.png"))).convertToFormat(QImage::Format_RGB32))
        << "other programs are offered the picture";
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    Run(PASTE);
    document->OnFileSave();
    const std::string saved = ReadFile("docs/alone.tex");
    EXPECT_EQ(Count(saved, "\\FRAME{ftbpFU}{2in}{1.5in}{0pt}{\\Qcb{A red square}}"), 2u) << saved;
    EXPECT_EQ(Count(saved, "filename 'red.png';"), 2u) << saved;
    std::vector<std::string> pictures;
    for (const auto& entry : std::filesystem::directory_iterator(Path("docs"))) {
        if (entry.path().extension() == ".png")
            pictures.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(pictures, std::vector<std::string>{"red.png"}) << "no picture file is made for the paste";
    document->OnCloseDocument();
}

// Select All and Delete over a document holding a pasted figure, then Undo: the document is saved byte for byte as
// it was before the deletion, whether or not it was saved in between. A save keeps the layout of the file it
// replaces where the records stand as they stood there: a file saved while emptied keeps none of the restored
// paragraphs' old layout, so that one written with other blanks before "\end{document}" than the program writes
// comes back with the program's, the same document.
TEST_F(DocumentPicturesTest, UndoOfDeletingEverythingGivesBackTheDocumentByteForByte) {
    struct Case {
        const char* before;
        const char* after;
        bool saveBetween;
        bool sameBytes;
    };
    const Case cases[] = {
        {"Zq", "\nEnd.", false, true},         {"Zq", "\nEnd.", true, true},    {"", "\nSee the figure.", false, true},
        {"", "\nSee the figure.", true, true}, {"Zq", "\nEnd.\n", false, true}, {"Zq", "\nEnd.\n", true, false},
    };
    // The text up to "\end{document}" without the blanks before it.
    const auto trimmed = [](const std::string& text) {
        const size_t end = text.rfind("\\end{document}");
        return text.substr(0, text.find_last_not_of('\n', end - 1) + 1) + text.substr(end);
    };
    for (const Case& each : cases) {
        const std::string name = std::string(each.before) + kFrameLine + each.after;
        std::filesystem::remove_all(Path("docs"));
        WritePicture("docs/red.png");
        WriteFile("docs/whole.tex", Latex("", name));
        CTesvikDoc* document = Open("docs/whole.tex");
        ASSERT_NE(document, nullptr);
        const std::string pasted = EmptyAndPasteBack(*document, "docs/whole.tex");
        ASSERT_EQ(Count(pasted, "\\FRAME{"), 1u) << pasted;
        Run(SELECT_ALL);
        Run(DELETE);
        if (each.saveBetween) {
            document->OnFileSave();
            ASSERT_EQ(Count(ReadFile("docs/whole.tex"), "\\FRAME{"), 0u);
        }
        Run(UNDO);
        document->OnFileSave();
        const std::string restored = ReadFile("docs/whole.tex");
        if (each.sameBytes)
            EXPECT_EQ(restored, pasted) << name << " saved between: " << each.saveBetween;
        else
            EXPECT_EQ(trimmed(restored), trimmed(pasted)) << name;
        document->OnCloseDocument();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A figure pasted into a document emptied by a deletion, deleted with everything again, saved and brought back by
// Undo is saved as it was pasted, its picture named by path (not by the alias the records know it by): the step that
// deletes it keeps its picture.
TEST_F(DocumentPicturesTest, AFigurePastedIntoAnEmptiedDocumentComesBackWithItsPictureAfterDeleteSaveUndo) {
    WritePicture("docs/red.png");
    WriteFile("docs/emptied.tex", Latex("", "Zq" + std::string(kFrameLine) + "\nEnd.\n"));
    CTesvikDoc* document = Open("docs/emptied.tex");
    ASSERT_NE(document, nullptr);
    const std::string pasted = EmptyAndPasteBack(*document, "docs/emptied.tex");
    ASSERT_EQ(Count(pasted, "filename 'red.png';"), 1u) << pasted;
    Run(SELECT_ALL);
    Run(DELETE);
    document->OnFileSave();
    ASSERT_EQ(Count(ReadFile("docs/emptied.tex"), "\\FRAME{"), 0u);
    Run(UNDO);
    document->OnFileSave();
    // The figure's line as pasted (the file saved while emptied keeps none of the blanks around it).
    const auto frameLine = [](const std::string& text) {
        const size_t at = text.find("Zq\\FRAME{");
        return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
    };
    const std::string restored = ReadFile("docs/emptied.tex");
    EXPECT_FALSE(frameLine(pasted).empty());
    EXPECT_EQ(frameLine(restored), frameLine(pasted)) << restored;
    EXPECT_EQ(Count(restored, "file_alias"), 0u);
    document->OnCloseDocument();
}

// Figures pasted, deleted and undone at random, the document saved between the steps: each save writes as many
// figures as the steps leave, the same text whenever the steps leave the same figures, and every figure shown holds
// its picture in the document's graphics store; the file opens again with every picture found.
TEST_F(DocumentPicturesTest, FiguresPastedDeletedAndUndoneAtRandomAreSavedAsTheStepsLeaveThem) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        std::filesystem::remove_all(Path("docs"));
        WritePicture("docs/red.png");
        WriteFile("docs/random.tex", Latex("", "Zq" + std::string(kFrameLine) + "\nEnd.\n"));
        CTesvikDoc* document = Open("docs/random.tex");
        ASSERT_NE(document, nullptr);
        CTesvikView* view = FocusedView(*document);
        auto* store = dynamic_cast<CGraphicsStore*>(document->GetContent()->GetGraphicsStore());
        ASSERT_NE(store, nullptr);
        Run(SELECT_ALL);
        Run(COPY);
        // The figures the steps leave, and before the last step, while Undo can take it back, the figures there were
        // (Undo takes back the last step only).
        int figures = 1;
        std::optional<int> before;
        std::map<int, std::string> savedFor;
        std::mt19937 random(seed);
        for (int turn = 0; turn < 24; ++turn) {
            const int choice = static_cast<int>(random() % 4);
            if (choice == 0) {
                QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
                Run(PASTE);
                before = figures;
                ++figures;
            } else if (choice == 1 && figures > 0) {
                Run(SELECT_ALL);
                Run(DELETE);
                before = figures;
                figures = 0;
            } else if (choice == 2 && before) {
                Run(UNDO);
                figures = *before;
                before.reset();
            } else {
                document->SetModifiedFlag(true);
                document->OnFileSave();
                const std::string saved = ReadFile("docs/random.tex");
                ASSERT_EQ(Count(saved, "\\FRAME{"), static_cast<size_t>(figures)) << seed << " " << turn << saved;
                EXPECT_EQ(Count(saved, "filename 'red.png';"), static_cast<size_t>(figures)) << saved;
                EXPECT_EQ(Count(saved, "Zq"), static_cast<size_t>(figures)) << saved;
                const auto [known, fresh] = savedFor.emplace(figures, saved);
                EXPECT_TRUE(fresh || known->second == saved) << seed << " " << turn << "\n"
                                                             << known->second << "\n"
                                                             << saved;
                // Every figure shown holds its picture in the store's live slot (a deleted one that Undo can bring
                // back may hold one too).
                int live = 0;
                for (int handle = store->NextHandle(0); handle; handle = store->NextHandle(handle))
                    live += store->GetEntry(handle)->GetSlot(GRAPHIC_SLOT_LIVE) ? 1 : 0;
                EXPECT_GE(live, figures) << seed << " " << turn;
            }
        }
        document->OnCloseDocument();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(Exists("docs/red.png"));
        m_presenter->m_shown.clear();
        CTesvikDoc* reopened = Open("docs/random.tex");
        ASSERT_NE(reopened, nullptr);
        FocusedView(*reopened);
        EXPECT_TRUE(Shown().empty()) << ::testing::PrintToString(Shown());
        reopened->OnCloseDocument();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A paper opened from a web address shows a picture that it names relative to itself, fetched from beside that
// address once the host is allowed; a name the server lacks is reported with the address that was tried.
TEST_F(DocumentPicturesTest, APaperFromTheWebFetchesThePictureBesideItsAddress) {
    CHttpTestServer server;
    ASSERT_TRUE(server.IsListening());
    QByteArray png;
    {
        QBuffer buffer(&png);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(QColor(255, 0, 0));
        ASSERT_TRUE(image.save(&buffer, "PNG"));
    }
    const auto paper = [](const std::string& name) {
        std::string frame = kFrameLine;
        for (size_t at = frame.find("red.png"); at != std::string::npos; at = frame.find("red.png", at))
            frame.replace(at, 7, name);
        return Latex("", frame + "\nSee the figure.\n");
    };
    const auto redPixels = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
        return count;
    };
    m_presenter->m_answers.push_back(BUTTON_YES);
    server.Script({200, paper("pic.png"), "", 0, 0});
    server.Script({200, png.toStdString(), "", 0, 0});
    CTesvikDoc* document =
        m_app->OpenWithType(CPathName(server.Url("/dir/d.tex").c_str()), m_app->GetOpenTypes(), 0, -1, false);
    ASSERT_NE(document, nullptr) << ::testing::PrintToString(Shown());
    CTesvikView* view = FocusedView(*document);
    view->repaint();
    QCoreApplication::processEvents();
    const std::vector<CHttpTestServer::Request> asked = server.GetRequests();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].target, "/dir/pic.png");
    const CGraphicFileEntry* fetched = m_app->GetGraphicsManager()->FindFile(server.Url("/dir/pic.png"));
    ASSERT_NE(fetched, nullptr) << "the frame's picture is the address beside the paper";
    ASSERT_TRUE(fetched->HasLocalCopy());
    QImage local;
    EXPECT_TRUE(local.load(QString::fromStdString(fetched->GetLocalCopy()), "PNG"));
    EXPECT_EQ(redPixels(local), 40 * 30) << "the picture drawn is the one served";
    document->OnCloseDocument();

    server.Script({200, paper("../gone.png"), "", 0, 0});
    server.Script({404, "Not here", "", 0, 0});
    document = m_app->OpenWithType(CPathName(server.Url("/dir/e.tex").c_str()), m_app->GetOpenTypes(), 0, -1, false);
    ASSERT_NE(document, nullptr);
    FocusedView(*document)->repaint();
    QCoreApplication::processEvents();
    g_MessageService->ProcessPendingUpdates(2);
    const std::string tried = server.Url("/gone.png");
    const std::vector<std::string> shown = Shown();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&tried](const std::string& text) {
        return text.find(tried) != std::string::npos;
    })) << ::testing::PrintToString(shown);
    document->OnCloseDocument();
}
