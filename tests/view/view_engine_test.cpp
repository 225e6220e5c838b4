#include "view_engine_fixture.h"

#include "app/program_settings.h"
#include "foundation/char_insert_message.h"
#include "foundation/command_message.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "platform/fonts/char_map_tables.h"
#include "platform/fonts/font_cache.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QTest>
#include <climits>
#include <optional>
#include <string>

namespace {

using ViewEngineTest = EngineViewFixture;

// The zoom stays within 50 to 400 per cent; a new zoom maps the screen again.
TEST_F(ViewEngineTest, ZoomOutsideTheRangeChangesNothing) {
    ASSERT_EQ(m_view->Scrolling().GetZoom(), 100);
    for (int zoom : {49, 401, 0, -100}) {
        m_view->SetZoom(zoom);
        EXPECT_EQ(m_view->Scrolling().GetZoom(), 100) << zoom;
        EXPECT_EQ(m_view->Mapping().GetUnitsPerPixel(ViewKey()), 12) << zoom;
    }
    m_view->SetZoom(150);
    EXPECT_EQ(m_view->Scrolling().GetZoom(), 150);
    EXPECT_EQ(m_view->Mapping().GetUnitsPerPixel(ViewKey()), 8);
    m_view->SetZoom(50);
    EXPECT_EQ(m_view->Mapping().GetUnitsPerPixel(ViewKey()), 24);
}

// A sub-document's view offers zooms up to 150 per cent; other views up to 400.
TEST_F(ViewEngineTest, SubDocumentReportsItsZoomMaximum) {
    EXPECT_EQ(m_view->Scrolling().GetZoomRange().maximum, 400);
    EXPECT_EQ(m_view->Scrolling().GetZoomRange().minimum, 50);
    m_document.m_flags = CTesvikView::DOC_SUB_DOCUMENT;
    EXPECT_EQ(m_view->Scrolling().GetZoomRange().maximum, 150);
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
    EXPECT_EQ(m_view->GetPainter().GetInvalidRegion(), QRegion(0, 0, client.right, client.bottom));
    EXPECT_EQ(m_view->Mapping().GetAreaWidth(ViewKey()), client.right * 12);
}

// Workspace entries: named "Window" and the window's number; a maximized window has no rectangle; each window's
// positions follow the previous window's.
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
        key.SetKeyName(("Window" + std::to_string(window)).c_str());
        CCharString text;
        EXPECT_TRUE(g_Settings->ReadValue(key, text, SETTINGS_LEVEL_USER)) << window;
        return std::string(text.GetString());
    };
    EXPECT_EQ(entry(1), "1,0,0,0,0,0,1,100");
    const std::string normal = entry(2);
    EXPECT_EQ(normal.substr(0, 2), "0,");
    EXPECT_EQ(normal.substr(normal.size() - 8), ",2,3,100");
}

// A view takes the marker colour of the settings, as a settings file names it, when it is made.
TEST_F(ViewEngineTest, ViewsTakeTheMarkerColourOfTheSettings) {
    const int32_t before = CTesvikView::GetMarkerColour();
    const auto makeViewWithMarker = [this](const char* text) {
        CSettingsKey key;
        key.SetSectionName("MainWindow");
        key.SetKeyName("MarkerColour");
        ASSERT_TRUE(g_Settings->WriteValue(key, text, SETTINGS_LEVEL_USER));
        MakeView();
    };
    makeViewWithMarker("255r,0g,128b");
    EXPECT_EQ(CTesvikView::GetMarkerColour(), 0x8000FF);
    const std::string previous = std::to_string(before & 0xFF) + "r," + std::to_string(before >> 8 & 0xFF) + "g," +
                                 std::to_string(before >> 16 & 0xFF) + "b";
    makeViewWithMarker(previous.c_str());
    EXPECT_EQ(CTesvikView::GetMarkerColour(), before);
}

// A view that keeps its image as the first paint event after `Watch` found it, before that event drew anything.
class PaintWatchingView : public CTesvikView {
public:
    using CTesvikView::CTesvikView;
    void Watch() { m_atFirstPaint.reset(); }
    std::optional<QImage> m_atFirstPaint;

protected:
    void paintEvent(QPaintEvent* event) override {
        if (!m_atFirstPaint)
            m_atFirstPaint = GetBackingImage().copy();
        CTesvikView::paintEvent(event);
    }
};

using ViewTextEngineTest = TextEngineViewFixture;

// A typed letter is drawn into the image by the request itself, before any paint event runs, and its ink begins
// where the caret stood.
TEST_F(ViewTextEngineTest, ATypedLetterIsDrawnAtTheCaretBeforeAnyPaint) {
    auto view = MakeView<PaintWatchingView>();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    view->setFocus();
    QCoreApplication::processEvents();
    view->repaint();
    const QRect caret = view->Caret().GetCaretRect().intersected(view->GetBackingImage().rect());
    ASSERT_FALSE(caret.isEmpty());
    const QImage before = view->GetBackingImage().copy();

    view->Watch();
    CCommandMessage typed(0, m_document.GetDocumentHost());
    BuildCharInsertMessage(typed, nullptr, 'W', 0);
    ASSERT_TRUE(view->ExecuteRequest(typed));
    const QImage drawn = view->m_atFirstPaint ? *view->m_atFirstPaint : view->GetBackingImage().copy();
    int left = INT_MAX;
    for (int y = caret.top(); y <= caret.bottom(); ++y)
        for (int x = 0; x < drawn.width() && x < left; ++x)
            if (drawn.pixel(x, y) != before.pixel(x, y))
                left = x;
    ASSERT_NE(left, INT_MAX) << "nothing was drawn before a paint event";
    EXPECT_NEAR(left, caret.left(), 2);
}

// The caret at the document's start covers its line: from the tops of "l" and "h" in "alpha" down to the tail of
// its "p", and no further than a few pixels beyond them.
TEST_F(ViewTextEngineTest, TheCaretCoversTheGlyphsOfItsLine) {
    auto view = MakeView();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    view->setFocus();
    QCoreApplication::processEvents();
    view->repaint();
    ASSERT_TRUE(view->Caret().IsCaretVisible());
    const QRect caret = view->Caret().GetCaretRect();
    ASSERT_FALSE(caret.isEmpty());
    const QImage& image = view->GetBackingImage();
    // The ink of the first word, right of the caret: rows from the first inked one to the first blank one after.
    const auto inked = [&](int y) {
        for (int x = caret.right() + 1; x < caret.right() + 40 && x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
        return false;
    };
    int top = 0;
    while (top < image.height() && !inked(top))
        ++top;
    ASSERT_LT(top, image.height()) << "the first line is drawn";
    int bottom = top;
    while (bottom + 1 < image.height() && inked(bottom + 1))
        ++bottom;
    EXPECT_LE(caret.top(), top);
    EXPECT_GE(caret.bottom(), bottom);
    EXPECT_GE(caret.top(), top - 6) << "the caret does not reach far above its line";
    EXPECT_LE(caret.bottom(), bottom + 6) << "nor far below it";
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
