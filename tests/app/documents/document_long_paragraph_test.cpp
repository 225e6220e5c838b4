#include "documents_fixture.h"

#include "app/document_view.h"
#include "app/main_frame.h"
#include "app/status_bar.h"
#include "support/file_size_limit.h"
#include "view/document_view_factory.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

// Documents edited in the program's own view, by key events, and saved through the article filter.
class EditedDocumentSaveTest : public DocumentsTest {
protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        Documents().SetViewFactory(MakeDocumentViewFactory(*m_app));
        m_app->GetMainFrame()->show();
    }
    // Opens the file and types the letter where the view has its caret (the document's start).
    CTesvikDoc* OpenAndType(const std::string& relative, char letter) {
        CTesvikDoc* document = Open(relative);
        if (!document || !document->FirstView())
            return nullptr;
        QWidget* view = document->FirstView()->GetWidget();
        QApplication::setActiveWindow(view->window());
        view->setFocus();
        QCoreApplication::processEvents();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A + (letter - 'a'), Qt::NoModifier, QString(QChar::fromLatin1(letter)));
        QApplication::sendEvent(view, &key);
        return document;
    }
    std::string StatusText() const {
        return m_app->GetMainFrame()->GetStatusBar()->GetPaneText(CAppStatusBar::PANE_MESSAGE).toStdString();
    }
    // Words of several lengths, the paragraph's text of exactly `size` bytes without a line end.
    static std::string Words(size_t size) {
        static const char* const words[] = {"alpha", "be", "gamma", "delta", "epsilon", "z", "theta"};
        std::string text;
        for (size_t i = 0; text.size() < size; ++i)
            text += std::string(text.empty() ? "" : " ") + words[i % 7];
        text.resize(size);
        if (text.back() == ' ')
            text.back() = 'x';
        return text;
    }
};

} // namespace

// A paragraph longer than a record (read as several) is saved after an edit with the edit and every byte of it:
// words, a line of a megabyte, and groups nested deeper than a record holds, which must not be split apart.
TEST_F(EditedDocumentSaveTest, AParagraphLongerThanARecordIsSavedWholeWithTheEdit) {
    const std::string paragraphs[] = {Words(40000), Words(size_t{1} << 20),
                                      "Start text " + std::string(20000, '{') + "x" + std::string(20000, '}') + " end."};
    for (const std::string& paragraph : paragraphs) {
        const size_t size = paragraph.size();
        WriteFile("docs/long.tex", Latex("", paragraph + "\n\nAfter."));
        CTesvikDoc* document = OpenAndType("docs/long.tex", 'q');
        ASSERT_NE(document, nullptr) << size << ::testing::PrintToString(Shown());
        document->OnFileSave();
        EXPECT_TRUE(Shown().empty()) << size << ::testing::PrintToString(Shown());
        EXPECT_EQ(StatusText(), "Document saved.") << size;
        EXPECT_FALSE(document->IsModified()) << size;
        const std::string saved = ReadFile("docs/long.tex");
        const std::string expected = Latex("", "q" + paragraph + "\n\nAfter.");
        size_t same = 0;
        while (same < saved.size() && same < expected.size() && saved[same] == expected[same])
            ++same;
        EXPECT_TRUE(saved == expected) << size << ": " << saved.size() << " bytes, first difference at " << same << ": "
                                       << saved.substr(same > 40 ? same - 40 : 0, 100);
        document->OnCloseDocument();
    }
}

// A save that cannot write the working file (a full disk) leaves the file as it was, says so, and leaves the
// document changed.
TEST_F(EditedDocumentSaveTest, ASaveOnAFullDiskLeavesTheFileAndSaysWhatFailed) {
    const std::string original = Latex("", Words(40000) + "\n\nAfter.");
    WriteFile("docs/full.tex", original);
    CTesvikDoc* document = OpenAndType("docs/full.tex", 'q');
    ASSERT_NE(document, nullptr) << ::testing::PrintToString(Shown());
    m_app->SetSaveOption(true);
    {
        const CFileSizeLimit full(1024);
        document->OnFileSave();
    }
    EXPECT_EQ(ReadFile("docs/full.tex"), original);
    EXPECT_FALSE(Exists("docs/full.bak"));
    EXPECT_EQ(Shown(), std::vector<std::string>{"The changes could not be written into the working copy " +
                                                Path("docs/full.aaa") +
                                                ", so the document has not been saved. The disk may be full."});
    EXPECT_NE(StatusText(), "Document saved.");
    EXPECT_TRUE(document->IsModified());
    EXPECT_TRUE(document->CanSave());
    document->OnCloseDocument();
}

// A letter typed into a paragraph that holds a display changes nothing else: the display, written from the objects,
// stays the unnumbered "\\[" it was, with its blanks and lines.
TEST_F(EditedDocumentSaveTest, AnEditChangesItsParagraphAlone) {
    const std::string original = "\\documentclass{report}\n\\begin{document}\nText before.\n\\chapter{Next}\n"
                                 "The text\n\\[ x = 1 \\]\nafter.\n\\end{document}\n";
    WriteFile("docs/breaks.tex", original);
    CTesvikDoc* document = OpenAndType("docs/breaks.tex", 'q');
    ASSERT_NE(document, nullptr) << ::testing::PrintToString(Shown());
    document->OnFileSave();
    EXPECT_TRUE(Shown().empty()) << ::testing::PrintToString(Shown());
    std::string expected = original;
    expected.insert(expected.find("Text before"), "q");
    EXPECT_EQ(ReadFile("docs/breaks.tex"), expected);
    document->OnCloseDocument();
}
