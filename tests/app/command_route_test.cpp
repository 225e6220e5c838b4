/*
 * Exercises CCommandRoute, which offers a command id to its stops in a fixed order and takes the
 * first that handles it, and which sets the enabled and checked states of Qt actions from the same
 * stops. The fixture puts one target at each stop, and the tests give those targets handlers. They
 * then call the route directly or emit the menus' signals by hand, so nothing has to be shown. The
 * handlers note their stop and id in m_ran, which tells who ran and in what order.
 */
#include "app/command_route.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QToolBar>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A road whose stops record the commands they ran.
class CommandRouteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Handle and the tests index m_targets and m_names by the stop's own value, while the loop
        // pairs them by place in this list. The list must therefore follow the values of the
        // stops, or a handler would land at another stop than the one named.
        const CCommandRoute::Stop stops[] = {CCommandRoute::STOP_DIALOG_FRAME, CCommandRoute::STOP_VIEW,
                                             CCommandRoute::STOP_DOCUMENT,     CCommandRoute::STOP_CHILD_FRAME,
                                             CCommandRoute::STOP_MAIN_FRAME,   CCommandRoute::STOP_APPLICATION};
        for (int i = 0; i < CCommandRoute::STOP_COUNT; ++i)
            m_route.SetTarget(stops[i], &m_targets[i]);
    }
    void Handle(int stop, unsigned id) {
        m_targets[stop].SetHandler(id, [this, stop, id] { m_ran.push_back(m_names[stop] + std::to_string(id)); });
    }
    // The widget is the action's parent and deletes it. Being a child does not put the action in a
    // menu or bar, so addAction is needed as well.
    QAction* AddAction(QWidget& widget, unsigned id, bool checkable = false) {
        QAction* action = new QAction(QString::number(id), &widget);
        action->setData(id);
        action->setCheckable(checkable);
        widget.addAction(action);
        return action;
    }

    CCommandRoute m_route;
    // The route is given the addresses of these targets, so handlers set after SetUp still count.
    CCommandTarget m_targets[CCommandRoute::STOP_COUNT];
    const std::string m_names[CCommandRoute::STOP_COUNT] = {
        "dialog:", "view:", "document:", "child:", "frame:", "app:"};
    std::vector<std::string> m_ran;
};

} // namespace

TEST_F(CommandRouteTest, TheFirstStopThatHandlesACommandTakesIt) {
    // The document gets its handler before the view, yet the view runs the command: the order of
    // the stops decides, not the order of registration.
    Handle(CCommandRoute::STOP_DOCUMENT, 100);
    Handle(CCommandRoute::STOP_VIEW, 100);
    Handle(CCommandRoute::STOP_APPLICATION, 100);
    Handle(CCommandRoute::STOP_MAIN_FRAME, 200);
    Handle(CCommandRoute::STOP_APPLICATION, 200);
    EXPECT_TRUE(m_route.Execute(100));
    EXPECT_TRUE(m_route.Execute(200));
    // An id without a handler returns false and leaves no entry in m_ran.
    EXPECT_FALSE(m_route.Execute(300));
    EXPECT_EQ(m_ran, (std::vector<std::string>{"view:100", "frame:200"}));

    // Without a view the document is first.
    m_route.SetTarget(CCommandRoute::STOP_VIEW, nullptr);
    m_route.Execute(100);
    EXPECT_EQ(m_ran.back(), "document:100");
    // An attached dialog frame comes before them all.
    Handle(CCommandRoute::STOP_DIALOG_FRAME, 200);
    m_route.Execute(200);
    EXPECT_EQ(m_ran.back(), "dialog:200");
}

TEST_F(CommandRouteTest, StatesComeFromTheFirstUpdateHandlerElseFromWhetherAnyoneHandles) {
    Handle(CCommandRoute::STOP_APPLICATION, 1);
    Handle(CCommandRoute::STOP_VIEW, 2);
    // For id 2 the view has a handler but no update handler, so the search goes on to the
    // document, which disables it. For id 3 the main frame sets only the check mark; the state
    // starts out enabled, and the application behind it is not asked.
    m_targets[CCommandRoute::STOP_DOCUMENT].SetUpdateHandler(2, [](CCommandState& state) { state.m_enabled = false; });
    m_targets[CCommandRoute::STOP_MAIN_FRAME].SetUpdateHandler(3, [](CCommandState& state) { state.m_checked = true; });
    m_targets[CCommandRoute::STOP_APPLICATION].SetUpdateHandler(3,
                                                                [](CCommandState& state) { state.m_enabled = false; });
    const struct {
        unsigned id;
        bool enabled;
        bool checked;
    } cases[] = {
        {1, true, false},  // a handler and no update handler
        {2, false, false}, // the update handler decides, though the view would run it
        {3, true, true},   // the first update handler only
        {4, false, false}, // nobody handles it
    };
    for (const auto& c : cases) {
        const CCommandState state = m_route.QueryState(c.id);
        EXPECT_EQ(state.m_enabled, c.enabled) << c.id;
        EXPECT_EQ(state.m_checked, c.checked) << c.id;
    }
}

TEST_F(CommandRouteTest, AnUpdateHandlerMayLeaveTheEnabledStateOrCheckMarkAsItStands) {
    QMenu menu;
    QAction* keepEnabled = AddAction(menu, 5, true);
    QAction* keepChecked = AddAction(menu, 6, true);
    // The handler says enabled but also asks to keep what is there, so only the check mark reaches
    // the action.
    m_targets[CCommandRoute::STOP_VIEW].SetUpdateHandler(5, [](CCommandState& state) {
        state.m_enabled = true;
        state.m_keepEnabled = true;
        state.m_checked = true;
    });
    m_targets[CCommandRoute::STOP_VIEW].SetUpdateHandler(6, [](CCommandState& state) {
        state.m_enabled = false;
        state.m_keepChecked = true;
    });
    // Both actions start with the opposite of what a plain update would give them, so a kept state
    // can be told from a written one.
    keepEnabled->setEnabled(false);
    keepChecked->setChecked(true);
    m_route.UpdateAction(*keepEnabled);
    m_route.UpdateAction(*keepChecked);
    EXPECT_FALSE(keepEnabled->isEnabled());
    EXPECT_TRUE(keepEnabled->isChecked());
    EXPECT_FALSE(keepChecked->isEnabled());
    EXPECT_TRUE(keepChecked->isChecked());
}

TEST_F(CommandRouteTest, MenusTakeTheirStatesBeforeTheyShowAndRunWhatIsChosenOnce) {
    Handle(CCommandRoute::STOP_VIEW, 10);
    m_targets[CCommandRoute::STOP_APPLICATION].SetUpdateHandler(11,
                                                                [](CCommandState& state) { state.m_checked = true; });
    QMenu menu;
    QAction* handled = AddAction(menu, 10);
    QMenu* popup = menu.addMenu(QStringLiteral("More"));
    QAction* checked = AddAction(*popup, 11, true);
    QAction* unhandled = AddAction(*popup, 12);
    // Binding the outer menu also covers the popup already inside it, whose own signal is emitted
    // next.
    m_route.BindMenu(menu);

    Q_EMIT popup->aboutToShow();
    EXPECT_TRUE(checked->isEnabled());
    EXPECT_TRUE(checked->isChecked());
    EXPECT_FALSE(unhandled->isEnabled()) << "an id nobody handles shows disabled";
    m_route.SetTarget(CCommandRoute::STOP_VIEW, nullptr);
    Q_EMIT menu.aboutToShow();
    EXPECT_FALSE(handled->isEnabled()) << "its handler went with the view";
    // The target kept its handler while it was off the route, so putting it back is enough to
    // enable the action.
    m_route.SetTarget(CCommandRoute::STOP_VIEW, &m_targets[CCommandRoute::STOP_VIEW]);
    Q_EMIT menu.aboutToShow();
    EXPECT_TRUE(handled->isEnabled());

    // A chosen action of a popup is reported by the popup and by the menu above it; it runs once the menus are done
    // with the choice.
    Handle(CCommandRoute::STOP_DOCUMENT, 11);
    Q_EMIT popup->triggered(checked);
    Q_EMIT menu.triggered(checked);
    EXPECT_TRUE(m_ran.empty());
    // The command waits in the event queue until here. The single entry shows that two reports of
    // one choice lead to one run.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_ran, (std::vector<std::string>{"document:11"}));
}

TEST_F(CommandRouteTest, ToolBarsTakeTheirStatesOnIdleWhileTheyLive) {
    Handle(CCommandRoute::STOP_APPLICATION, 20);
    auto bar = std::make_unique<QToolBar>();
    QAction* handled = AddAction(*bar, 20);
    QAction* unhandled = AddAction(*bar, 21);
    m_route.AddIdleBar(*bar);
    m_route.UpdateIdleBars();
    EXPECT_TRUE(handled->isEnabled());
    EXPECT_FALSE(unhandled->isEnabled());
    // The bar is destroyed while the route still has it on its list. The update that follows must
    // pass over it; reaching for it would use freed memory.
    bar.reset();
    m_route.UpdateIdleBars();
}

TEST_F(CommandRouteTest, APopupsActionsTakeTheirStatesInOnePassAndACheckMarkWhenGivenOne) {
    // Gets five entries: two from the first showing, two from the second and one from the state
    // asked alone.
    std::vector<unsigned> passes;
    QMenu menu;
    QAction* plain = AddAction(menu, 30);
    AddAction(menu, 31);
    bool checked = true;
    for (const unsigned id : {30u, 31u}) {
        Handle(CCommandRoute::STOP_VIEW, id);
        // The handlers refer to locals of this test but are stored in the fixture's target, so
        // they must not run once the test body has ended.
        m_targets[CCommandRoute::STOP_VIEW].SetUpdateHandler(id, [this, &passes, &checked, id](CCommandState& state) {
            passes.push_back(m_route.GetUpdatePass());
            // Neither action is created checkable. Action 30 becomes so when the first showing
            // gives it a check mark; 31 is never given one.
            state.m_checked = id == 30 && checked;
        });
    }
    m_route.BindMenu(menu);
    Q_EMIT menu.aboutToShow();
    checked = false;
    Q_EMIT menu.aboutToShow();
    m_route.QueryState(30);
    ASSERT_EQ(passes.size(), 5u);
    EXPECT_NE(passes[0], 0u);
    EXPECT_EQ(passes[0], passes[1]) << "one pass for the popup's actions";
    EXPECT_NE(passes[2], passes[0]) << "each showing a pass of its own";
    EXPECT_EQ(passes[2], passes[3]);
    EXPECT_EQ(passes[4], 0u) << "a state asked alone is in no pass";
    // The entry that was given a check mark keeps the place for it, unchecked now.
    EXPECT_TRUE(plain->isCheckable());
    EXPECT_FALSE(plain->isChecked());
    EXPECT_FALSE(menu.actions()[1]->isCheckable());
}
