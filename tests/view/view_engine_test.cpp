#include "view_engine_fixture.h"

#include "foundation/number_format.h"
#include "foundation/resource_strings.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QResizeEvent>
#include <string>

namespace {

using ViewEngineTest = EngineViewFixture;

// The zoom stays within 50 to 400 per cent; a new zoom maps the screen again.
TEST_F(ViewEngineTest, ZoomOutsideTheRangeChangesNothing) {
    ASSERT_EQ(m_view->GetZoom(), 100);
    for (int zoom : {49, 401, 0, -100}) {
        m_view->SetZoom(zoom);
        EXPECT_EQ(m_view->GetZoom(), 100) << zoom;
        EXPECT_EQ(m_view->GetUnitsPerPixel(ViewKey()), 12) << zoom;
    }
    m_view->SetZoom(150);
    EXPECT_EQ(m_view->GetZoom(), 150);
    EXPECT_EQ(m_view->GetUnitsPerPixel(ViewKey()), 8);
    m_view->SetZoom(50);
    EXPECT_EQ(m_view->GetUnitsPerPixel(ViewKey()), 24);
}

// A sub-document's view offers zooms up to 150 per cent; other views up to 400.
TEST_F(ViewEngineTest, SubDocumentReportsItsZoomMaximum) {
    EXPECT_EQ(m_view->GetZoomRange().maximum, 400);
    EXPECT_EQ(m_view->GetZoomRange().minimum, 50);
    m_document.m_flags = CTesvikView::DOC_SUB_DOCUMENT;
    EXPECT_EQ(m_view->GetZoomRange().maximum, 150);
}

// A size event that keeps the client area's logical size repaints nothing; a new size repaints everything.
TEST_F(ViewEngineTest, ResizeInvalidatesOnlyWhenTheAreaChanges) {
    QCoreApplication::processEvents();
    m_view->repaint();
    ASSERT_FALSE(m_view->HasPaintPending());

    QResizeEvent same(m_view->size(), m_view->size());
    QCoreApplication::sendEvent(m_view.get(), &same);
    EXPECT_FALSE(m_view->HasPaintPending());

    m_view->resize(m_view->width() + 24, m_view->height());
    EXPECT_TRUE(m_view->HasPaintPending());
    const ViewRect client = m_view->GetClientRect();
    EXPECT_EQ(m_view->GetInvalidRegion(), QRegion(0, 0, client.right, client.bottom));
    EXPECT_EQ(m_view->GetAreaWidth(ViewKey()), client.right * 12);
}

// Workspace entries: a maximized window has no rectangle; each window's positions follow the previous window's.
TEST_F(ViewEngineTest, WorkspaceEntriesNumberThePositions) {
    std::unique_ptr<CTesvikView> second = MakeView();
    m_view->showMaximized();
    QCoreApplication::processEvents();
    int counter = 0;
    m_view->WriteWorkspaceEntry(1, counter);
    second->WriteWorkspaceEntry(2, counter);
    EXPECT_EQ(counter, 4);
    auto entry = [](int window) {
        CSettingsKey key(SECTION_WORKSPACE, 0);
        key.SetKeyName(ResString(1037) + IntToString(window));
        CCharString text;
        EXPECT_TRUE(g_Settings->ReadValue(key, text, SETTINGS_LEVEL_USER)) << window;
        return std::string(text.GetString());
    };
    EXPECT_EQ(entry(1), "1,0,0,0,0,0,1,100");
    const std::string normal = entry(2);
    EXPECT_EQ(normal.substr(0, 2), "0,");
    EXPECT_EQ(normal.substr(normal.size() - 8), ",2,3,100");
}

} // namespace

// A document's content may go while its view still stands (the window closes after the event that closed the
// document): the view lets go of its editor first, and then neither a paint nor its own end reaches the content.
TEST_F(ViewEngineTest, AViewLetsGoOfTheContentBeforeItGoes) {
    m_view->ReleaseContent();
    EXPECT_EQ(m_view->GetEditor(), nullptr);
    m_content.reset();
    m_view->repaint();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(m_view.get(), &key);
    m_view.reset();
}

