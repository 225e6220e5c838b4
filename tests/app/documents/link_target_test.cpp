#include "documents_fixture.h"

#include "app/document_view.h"
#include "app/main_frame.h"
#include "view/document_view_factory.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

// Link targets handed over by another start, followed in documents shown by the program's own view.
class LinkTargetTest : public DocumentsTest {
protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        Documents().SetViewFactory(MakeDocumentViewFactory());
        m_app->GetMainFrame()->show();
    }
    // Types a letter where the first view of the document has its caret.
    static void Type(CTesvikDoc& document, char letter) {
        QWidget* view = document.FirstView()->GetWidget();
        const QString text(QChar::fromLatin1(letter));
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A + (letter - 'a'), Qt::NoModifier, text);
        QApplication::sendEvent(view, &key);
    }
    std::string Document(const char* body) const { return Latex("", body); }
};

const char kBody[] = "First paragraph.\n\nSecond paragraph.\n\n\\section{Intro}\\label{intro}\n\nLast paragraph.";

} // namespace

TEST_F(LinkTargetTest, AHandedOverTargetOpensTheDocumentAtItsMarker) {
    const struct {
        const char* target;
        // The body after typing a letter where the document opened; null when no document opens.
        const char* typed;
        std::vector<std::string> shown;
    } cases[] = {
        {"docs/a.tex#intro",
         "First paragraph.\n\nSecond paragraph.\n\n\\section{Intro}\\label{intro}z\n\nLast paragraph.",
         {}},
        // A marker the document lacks leaves the caret where the document opened, without a word.
        {"docs/a.tex#outro",
         "zFirst paragraph.\n\nSecond paragraph.\n\n\\section{Intro}\\label{intro}\n\nLast paragraph.",
         {}},
        {"docs/missing.tex#intro",
         nullptr,
         {"The link target " + Path("docs/missing.tex#intro") + " cannot be found."}},
    };
    for (const auto& c : cases) {
        WriteFile("docs/a.tex", Document(kBody));
        m_presenter->m_shown.clear();
        EXPECT_EQ(m_app->GetMainFrame()->OnFileHandOver(Path(c.target).c_str()), 1) << c.target;
        EXPECT_EQ(Shown(), c.shown) << c.target;
        const std::vector<CTesvikDoc*> documents = Documents().GetDocuments();
        ASSERT_EQ(documents.size(), c.typed ? 1u : 0u) << c.target;
        if (!c.typed)
            continue;
        Type(*documents[0], 'z');
        documents[0]->OnFileSave();
        EXPECT_EQ(ReadFile("docs/a.tex"), Document(c.typed)) << c.target;
        documents[0]->OnCloseDocument();
    }
}
