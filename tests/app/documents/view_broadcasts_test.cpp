#include "documents_fixture.h"

#include "app/main_frame.h"
#include "app/program_messages.h"
#include "view/document_view_factory.h"
#include "view/tesvik_view.h"

#include <QApplication>
#include <QPalette>

namespace {

// What the application tells every view of every open document, seen in the views' images: the program's own
// views in the main frame.
class ViewBroadcastsTest : public DocumentsTest {
protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        Documents().SetViewFactory(MakeDocumentViewFactory(*m_app));
        m_app->GetMainFrame()->show();
        for (const char* name : {"docs/a.tex", "docs/b.tex"}) {
            WriteFile(name, Latex("", "Some text with $x^2$ in it.\\label{here}"));
            CTesvikDoc* document = Open(name);
            ASSERT_NE(document, nullptr) << name;
            m_views.push_back(FocusedView(*document));
        }
    }
    void TearDown() override {
        QApplication::setPalette(QPalette());
        DocumentsTest::TearDown();
    }
    static QImage Image(const CTesvikView* view) { return view->GetBackingImage().copy(); }

    std::vector<CTesvikView*> m_views;
};

} // namespace

// New display options reach every view, the one with the focus and the others, which lay out and draw with them;
// the loaded documents' views take part when only those are asked for.
TEST_F(ViewBroadcastsTest, ChangedDisplayOptionsRedrawEveryViewWithThem) {
    for (const bool loadedOnly : {false, true}) {
        std::vector<QImage> before;
        for (CTesvikView* view : m_views) {
            before.push_back(Image(view));
            // The markers' flag flips unannounced: nothing is drawn anew yet.
            view->GetRenderState(nullptr)->m_displayFlags ^= 0x1;
        }
        QCoreApplication::processEvents();
        for (size_t i = 0; i < m_views.size(); ++i)
            EXPECT_EQ(Image(m_views[i]), before[i]) << i;
        m_app->BroadcastDisplayOptionsChanged(loadedOnly);
        QCoreApplication::processEvents();
        for (size_t i = 0; i < m_views.size(); ++i)
            EXPECT_NE(Image(m_views[i]), before[i]) << i << " loaded only " << loadedOnly;
    }
}

// A change of the system's colours has every view draw again in the new ones, the focused view included.
TEST_F(ViewBroadcastsTest, ANewSystemPaletteRepaintsEveryViewInItsColours) {
    QPalette palette = QApplication::palette();
    const QColor base(250, 240, 200);
    ASSERT_NE(palette.color(QPalette::Base), base);
    palette.setColor(QPalette::Base, base);
    QApplication::setPalette(palette);
    // The views hear of it once the change has gone round, later on a loaded machine.
    for (CTesvikView* view : m_views) {
        const auto drawnInBase = [&] {
            // The lower right corner of the text area lies beyond the text.
            const QImage image = Image(view);
            return image.pixelColor(image.width() / 2, image.height() - 30) == base;
        };
        EXPECT_TRUE(QTest::qWaitFor(drawnInBase, 5000)) << (view == m_views.back());
    }
}

// What the views could not draw while the main frame held their drawing is drawn when it lets go, by the views
// themselves when no message service collects it.
TEST_F(ViewBroadcastsTest, ViewsHeldByTheFrameDrawWhatTheyKeptWhenItLetsGo) {
    std::vector<QImage> drawn;
    for (CTesvikView* view : m_views)
        drawn.push_back(Image(view));
    std::unique_ptr<CMessageService> service = std::move(g_MessageService);
    CMainFrame* frame = m_app->GetMainFrame();
    ASSERT_TRUE(frame->EnableRedraw(false));
    for (size_t i = 0; i < m_views.size(); ++i) {
        m_views[i]->GetPainter().InvalidateAll();
        m_views[i]->repaint();
        EXPECT_FALSE(m_views[i]->GetPainter().GetPendingArea().IsEmpty()) << i;
        EXPECT_NE(Image(m_views[i]), drawn[i]) << i << " is erased, not drawn";
    }
    EXPECT_FALSE(frame->EnableRedraw(true));
    QCoreApplication::processEvents();
    for (size_t i = 0; i < m_views.size(); ++i) {
        EXPECT_TRUE(m_views[i]->GetPainter().GetPendingArea().IsEmpty()) << i;
        EXPECT_EQ(Image(m_views[i]), drawn[i]) << i;
    }
    EXPECT_FALSE(m_app->RepaintPendingInViews(false)) << "nothing is left kept";
    g_MessageService = std::move(service);
}
