#include "view_engine_fixture.h"
#include "view_fixture.h"

#include "app/app_palette.h"
#include "app/attached_frame.h"
#include "app/command_route.h"
#include "app/main_frame.h"
#include "app/program_settings.h"
#include "app/tesvik_doc.h"
#include "foundation/command_message.h"
#include "foundation/settings_store.h"
#include "platform/modal/modal_seam.h"
#include "view/view_change_event.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <memory>
#include <vector>

namespace {

// A modeless dialog frame that keeps the control ids of the change notices its panes send.
class RecordingDialogFrame : public QWidget, public CAttachedFrame {
public:
    CCommandTarget& GetCommands() override { return m_commands; }
    bool event(QEvent* event) override {
        if (event->type() == CViewChangeEvent::EventType())
            m_changes.push_back(static_cast<CViewChangeEvent*>(event)->GetControlId());
        return QWidget::event(event);
    }
    CCommandTarget m_commands;
    std::vector<int> m_changes;
};

class ViewHostFrameTest : public ::testing::Test {
protected:
    void SetUp() override { m_source.document = &m_document; }
    void TearDown() override { SetModalAnswerer({}); }

    CFakeDocument m_document;
    CViewSource m_source;
};

// A pane of a dialog frame finds that frame, however deep it sits in it; a view in a document window or alone has
// no dialog frame and, without a main frame, no host.
TEST_F(ViewHostFrameTest, PanesKnowTheirDialogFrame) {
    RecordingDialogFrame frame;
    auto* box = new QWidget(&frame);
    auto* pane = new CTesvikView(m_source, nullptr, box, CTesvikView::PANE_ID_FIRST);
    EXPECT_TRUE(pane->IsHostedInDialog());
    EXPECT_EQ(pane->FindHostFrame(), &frame);

    QMdiArea area;
    QMdiSubWindow* child = area.addSubWindow(new CTesvikView(m_source, nullptr));
    auto* inChild = static_cast<CTesvikView*>(child->widget());
    EXPECT_FALSE(inChild->IsHostedInDialog());
    EXPECT_EQ(inChild->FindHostFrame(), nullptr);

    CTesvikView alone(m_source, nullptr);
    EXPECT_FALSE(alone.IsHostedInDialog());
    EXPECT_EQ(alone.FindHostFrame(), nullptr);
}

// An edit in a dialog's pane is reported to the frame with the pane's control id, once per edit.
TEST_F(ViewHostFrameTest, APanesEditIsReportedToItsFrame) {
    RecordingDialogFrame frame;
    auto* pane = new CTesvikView(m_source, nullptr, &frame, CTesvikView::PANE_ID_FIRST + 2);
    pane->NotifyContentChanged();
    pane->NotifyContentChanged();
    EXPECT_EQ(frame.m_changes, (std::vector<int>{CTesvikView::PANE_ID_FIRST + 2, CTesvikView::PANE_ID_FIRST + 2}));
}

// An edit in a document window marks the document's other views for their idle layout, not the view itself; the
// document's modified flag is never taken back.
TEST_F(ViewHostFrameTest, AnEditReachesTheDocumentsOtherViews) {
    CTesvikDoc document;
    CViewSource source;
    source.document = &document;
    CTesvikView first(source, nullptr);
    CTesvikView second(source, nullptr);
    document.AddView(&first);
    document.AddView(&second);
    document.SetModifiedFlag(true);

    first.NotifyContentChanged();
    EXPECT_FALSE(first.IsIdlePending());
    EXPECT_TRUE(second.IsIdlePending());
    EXPECT_TRUE(document.IsModified());
    document.RemoveView(&first);
    document.RemoveView(&second);
}

// A minimized document window, or a minimized window around it, shows no dialog and answers it cancelled; otherwise
// the dialog runs.
TEST_F(ViewHostFrameTest, AMinimizedFrameShowsNoDialog) {
    int shown = 0;
    SetModalAnswerer([&shown](QDialog&) {
        ++shown;
        return int(QDialog::Accepted);
    });
    QMdiArea area;
    QMdiSubWindow* child = area.addSubWindow(new CTesvikView(m_source, nullptr));
    auto* view = static_cast<CTesvikView*>(child->widget());
    area.show();
    child->show();
    QDialog dialog;
    EXPECT_EQ(view->DoModalDialog(dialog), QDialog::Accepted);
    EXPECT_EQ(shown, 1);

    child->showMinimized();
    EXPECT_EQ(view->DoModalDialog(dialog), QDialog::Rejected);
    child->showNormal();
    area.showMinimized();
    EXPECT_EQ(view->DoModalDialog(dialog), QDialog::Rejected);
    EXPECT_EQ(shown, 1);
}

// Activating a view in its frame makes its document window the area's active one.
TEST_F(ViewHostFrameTest, ActivatingInTheFrameActivatesTheDocumentWindow) {
    QMdiArea area;
    QMdiSubWindow* first = area.addSubWindow(new CTesvikView(m_source, nullptr));
    QMdiSubWindow* second = area.addSubWindow(new CTesvikView(m_source, nullptr));
    area.show();
    first->show();
    second->show();
    area.setActiveSubWindow(second);
    ASSERT_EQ(area.activeSubWindow(), second);
    static_cast<CTesvikView*>(first->widget())->ActivateInHostFrame();
    EXPECT_EQ(area.activeSubWindow(), first);
}

// A view of the engine that notes, for each settle request after a change of its area, whether a paint could draw
// then.
class SettleWatchingView : public CTesvikView {
public:
    using CTesvikView::CTesvikView;
    int ExecuteRequest(CCommandMessage& request) override {
        if (request.GetCode() == 0)
            m_drawableDuringSettle.push_back(CanDrawNow());
        return CTesvikView::ExecuteRequest(request);
    }
    std::vector<bool> m_drawableDuringSettle;
};

using ViewRedrawTest = EngineViewFixture;

// While a view draws, the main frame holds the other paints; it lets them through again when the view is done.
TEST_F(ViewRedrawTest, TheMainFrameHoldsOtherPaintsWhileAViewDraws) {
    CMainFrame frame;
    auto view = MakeView<SettleWatchingView>();
    SettleWatchingView* watched = view.get();
    frame.setCentralWidget(view.release());
    frame.resize(500, 400);
    frame.show();
    QCoreApplication::processEvents();
    // An area that no longer fits the window: the next paint takes the window's and settles.
    watched->GetRenderState(nullptr)->SetOrigin(watched->GetEditor(), DevicePoint{120, -120}, true);
    watched->m_drawableDuringSettle.clear();
    watched->OnDraw(ViewRect{0, 0, 40, 40});
    EXPECT_EQ(watched->m_drawableDuringSettle, std::vector<bool>{false});
    EXPECT_TRUE(watched->CanDrawNow());
}

// The palette of a view's engine, in the mode given by the settings.
class ViewPaletteTest : public EngineViewFixture {
protected:
    void SetUp() override {
        EngineViewFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_view.reset();
        g_Settings->SetInt(kSectionApplication, kPaletteModeKey, PaletteMode(), SETTINGS_LEVEL_USER);
        g_Palette = std::make_unique<CPaletteManager>();
        m_view = MakeView();
    }
    void TearDown() override {
        EngineViewFixture::TearDown();
        g_Palette.reset();
    }
    virtual int PaletteMode() const { return CPaletteManager::MODE_STANDARD; }
    // The view, focused in its active window.
    void Focus() {
        m_view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_view.get()));
        m_view->setFocus();
        QCoreApplication::processEvents();
    }

    static constexpr int kSectionApplication = 682;
    static constexpr int kPaletteModeKey = 693;
};

// A new view hands over no palette, which arms the standard one; the view selects it once it is shown with the
// focus.
TEST_F(ViewPaletteTest, ANewViewSelectsTheStandardPaletteWhenItTakesTheFocus) {
    EXPECT_EQ(g_Palette->GetPendingPalette(), &g_Palette->GetStandardPalette());
    Focus();
    EXPECT_EQ(g_Palette->GetPendingPalette(), nullptr);
}

class ViewHeldPaletteTest : public ViewPaletteTest {
protected:
    int PaletteMode() const override { return CPaletteManager::MODE_HELD; }
};

// A paint selects a handed-over palette only when the focus moved since the palette was last selected.
TEST_F(ViewHeldPaletteTest, APaintSelectsThePaletteOnlyWhenTheFocusMoved) {
    Focus();
    g_Palette->SetPalette(std::make_unique<CPaletteManager::Palette>(CPaletteManager::Palette{qRgb(1, 2, 3)}));
    ASSERT_NE(g_Palette->GetPendingPalette(), nullptr);
    m_view->OnDraw(ViewRect{0, 0, 40, 40});
    EXPECT_NE(g_Palette->GetPendingPalette(), nullptr);

    QLineEdit other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    other.setFocus();
    m_view->OnDraw(ViewRect{0, 0, 40, 40});
    EXPECT_EQ(g_Palette->GetPendingPalette(), nullptr);
}

// A palette change seen from another window draws the view anew, unless it is told not to; the window that
// realised the palette last changes nothing.
TEST_F(ViewPaletteTest, APaletteChangeFromAnotherWindowRedrawsTheView) {
    QWidget other;
    QCoreApplication::processEvents();
    m_view->repaint();
    ASSERT_FALSE(m_view->HasPaintPending());

    m_view->RealizeViewPalette(&other, true);
    EXPECT_FALSE(m_view->HasPaintPending());
    m_view->RealizeViewPalette(&other, false);
    EXPECT_FALSE(m_view->HasPaintPending());
    m_view->RealizeViewPalette(m_view.get(), false);
    EXPECT_TRUE(m_view->HasPaintPending());
}

} // namespace
