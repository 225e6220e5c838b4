/*
 * Builds the main frame with its tool bars and checks what a user would see: which bars show,
 * which command or request a button or list sends, and what the settings keep. A test calls
 * CreateFrame before it looks up a bar, and calls it again to see what a new frame reads back from
 * the settings. The tag and fragment tests also make a recording view and a document active,
 * because the lists are filled from the document and send their requests to the view. Message
 * boxes go to a recording presenter, so a test can count them and compare their text.
 */
#include "main_frame_fixture.h"

#include "app/app_tool_bar.h"
#include "app/bar_layout.h"
#include "app/fragment_bar.h"
#include "app/main_frame.h"
#include "app/main_tool_bar.h"
#include "app/outline_tool_bar.h"
#include "app/profile_calls.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "app/tag_bar.h"
#include "app/tesvik_app.h"
#include "app/user_stop.h"
#include "app/zoom_combo.h"
#include "dialogs/view/tool_bar_dlg.h"
#include "document/objects/style_properties.h"
#include "editing/paragraph_edit_codes.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/format_string.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "storage/style_table.h"
#include "support/fake_document.h"
#include "support/fake_view.h"
#include "support/recording_document_host.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// These nine ids and the six below make up the fifteen of the full bar list. The split is what
// both the first run and the dialog's default layout have to produce.
const int kDefaultShownBars[] = {8001, 8024, 8000, 8002, 8025, 8016, 8027, 8003, 8018};
const int kDefaultHiddenBars[] = {8026, 8019, 8021, 8004, 8017, 8028};

// The main frame with its bars.
class ToolBarsTest : public MainFrameFixture {
protected:
    bool Shown(int barId) const {
        // A bar the frame does not have counts as not shown, so the check of the hidden bars also
        // holds when 8004 is absent.
        const QToolBar* bar = m_frame->FindBar(barId);
        return bar != nullptr && bar->isVisible();
    }
    // The ids of the bar list in its order.
    std::vector<int> BarIds() const {
        std::vector<int> ids;
        for (const CMainFrame::BarRecord& record : m_frame->GetBarList())
            ids.push_back(record.barId);
        return ids;
    }
};

// The bar list in its order; the panel chooser bar joins it with the symbol panels.
std::vector<int> ExpectedBarList(const CMainFrame& frame) {
    // The order matters, since the dialog's rows follow it: row 0 is 8001, row 6 is 8026 and the
    // last two are 8003 and 8018. The search for 8004 cannot fail because the id is in this
    // literal list.
    std::vector<int> ids = {8001, 8024, 8000, 8002, 8025, 8016, 8026, 8019, 8017, 8027, 8028, 8021, 8004, 8003, 8018};
    if (frame.FindBar(8004) == nullptr)
        ids.erase(std::find(ids.begin(), ids.end(), 8004));
    return ids;
}

} // namespace

TEST_F(ToolBarsTest, TheFirstRunShowsTheDefaultBarsInTheirOrder) {
    CreateFrame();
    EXPECT_EQ(BarIds(), ExpectedBarList(*m_frame));
    for (const int barId : kDefaultShownBars)
        EXPECT_TRUE(Shown(barId)) << barId;
    for (const int barId : kDefaultHiddenBars)
        EXPECT_FALSE(Shown(barId)) << barId;
    // The symbol panels are kept in a list of their own and start hidden as well.
    for (const CMainFrame::BarRecord& record : m_frame->GetPanelList())
        EXPECT_FALSE(record.bar->isVisible()) << record.barId;
    // Each bar is named by its id and titled with its caption.
    EXPECT_EQ(m_frame->FindBar(8001)->objectName(), QStringLiteral("8001"));
    EXPECT_EQ(m_frame->FindBar(8003)->windowTitle(), QStringLiteral("Tags"));
}

TEST_F(ToolBarsTest, ButtonsRunTheirCommandsOnTheCommandRoad) {
    CreateFrame();
    CCommandTarget view;
    std::vector<unsigned> ran;
    for (const unsigned id : {6499u, 6500u, 6501u, 6609u})
        view.SetHandler(id, [&ran, id] { ran.push_back(id); });
    // Puts a bare command target in the view's place on the route, so the ids the buttons send
    // arrive at the handlers above without a real view.
    m_app->GetCommandRoute().SetTarget(CCommandRoute::STOP_VIEW, &view);
    auto* bar = static_cast<CAppToolBar*>(m_frame->FindBar(8000));
    // Fraction, radical, superscript and brackets, separators between.
    for (const int entry : {0, 1, 3, 6})
        QTest::mouseClick(bar->GetButton(entry), Qt::LeftButton);
    // The target is a local of this test, so the route has to let go of it before it is destroyed.
    m_app->GetCommandRoute().SetTarget(CCommandRoute::STOP_VIEW, nullptr);
    EXPECT_EQ(ran, (std::vector<unsigned>{6499, 6500, 6501, 6609}));
    EXPECT_EQ(bar->GetEntry(0)->toolTip(), QStringLiteral("Fraction"));
    // Entry 2 is a separator and has no button. Entry numbers count separators too, which is why
    // the clicks above skip from 1 to 3.
    EXPECT_EQ(bar->GetButton(2), nullptr);
}

TEST_F(ToolBarsTest, TheModeButtonShowsTheModeAtTheCaret) {
    CreateFrame();
    const QAction* mode = m_frame->GetMainToolBar()->GetEntry(CMainToolBar::MODE_BUTTON);
    // The button starts out with 6496, the same command it carries in math mode, and changes to
    // 6495 for text. Its command and its picture have to change together.
    EXPECT_EQ(mode->data().toUInt(), 6496u);
    m_frame->SetModeButtonText();
    EXPECT_EQ(mode->data().toUInt(), 6495u);
    // The picture is taken while the text mode is set and compared as pixels, since the same
    // action later carries the other icon.
    const QImage textPicture = mode->icon().pixmap(16, 15).toImage();
    m_frame->SetModeButtonMath();
    EXPECT_EQ(mode->data().toUInt(), 6496u);
    EXPECT_NE(mode->icon().pixmap(16, 15).toImage(), textPicture);
}

TEST_F(ToolBarsTest, TheMainBarAlongASideLeavesTheZoomBoxOut) {
    CreateFrame();
    CMainToolBar* bar = m_frame->GetMainToolBar();
    const QAction* zoom = bar->GetEntry(CMainToolBar::ZOOM_ENTRY);
    EXPECT_TRUE(zoom->isVisible());
    // Adding a bar the frame already has moves it to the new area. The zoom entry disappears while
    // the bar stands along the side, other entries such as 17 stay, and it returns when the bar
    // goes back to the top.
    m_frame->addToolBar(Qt::LeftToolBarArea, bar);
    EXPECT_FALSE(zoom->isVisible());
    EXPECT_TRUE(bar->GetEntry(17)->isVisible());
    m_frame->addToolBar(Qt::TopToolBarArea, bar);
    EXPECT_TRUE(zoom->isVisible());
}

TEST_F(ToolBarsTest, FloatingBarsOffTheScreenComeBackToItsEdge) {
    const QSize screen(1024, 768);
    // A rectangle is moved when it lies wholly outside the screen, and then just far enough to
    // touch the edge: 724 + 300 = 1024 on the right, 708 + 60 = 768 at the bottom. The one at x =
    // 1000 reaches to 1300 but still shows 24 pixels, so it stays. The other coordinate and the
    // size do not change.
    const struct {
        QRect frame;
        QRect expected;
    } cases[] = {
        // Past the right edge: the right edge goes to the screen's.
        {QRect(1900, 100, 300, 60), QRect(724, 100, 300, 60)},
        // Past the left edge: the left edge goes to 0.
        {QRect(-500, 100, 300, 60), QRect(0, 100, 300, 60)},
        {QRect(100, 900, 300, 60), QRect(100, 708, 300, 60)},
        {QRect(100, -200, 300, 60), QRect(100, 0, 300, 60)},
        // On the screen, or parked on purpose: left alone.
        {QRect(1000, 100, 300, 60), QRect(1000, 100, 300, 60)},
        {QRect(-10000, -10000, 300, 60), QRect(-10000, -10000, 300, 60)},
        {QRect(0, 0, 0, 0), QRect(0, 0, 0, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BarRectOnScreen(c.frame, screen), c.expected) << c.frame.x() << "," << c.frame.y();
    // QRect::right() is left + width - 1, here 1023, so one is added to compare it with the
    // screen's width.
    EXPECT_EQ(BarRectOnScreen(QRect(1900, 100, 300, 60), screen).right() + 1, 1024);
}

TEST_F(ToolBarsTest, LargeButtonsOnAndOffAgainLeaveTheSmallSizes) {
    CreateFrame();
    m_frame->SetLargeButtons(true);
    auto* bar = static_cast<CAppToolBar*>(m_frame->FindBar(8000));
    EXPECT_EQ(bar->GetButton(0)->size(), QSize(32, 30));
    EXPECT_EQ(bar->iconSize(), QSize(24, 23));
    // The tag bar's width is not scaled like the buttons: it grows by a fixed 8, from 500 to 508.
    const int smallTagBar = 500;
    EXPECT_EQ(m_frame->GetTagBar()->GetWidth(), smallTagBar + 8);
    m_frame->SetLargeButtons(false);
    for (const CMainFrame::BarRecord& record : m_frame->GetBarList()) {
        // The list also holds bars of other classes, which have no such buttons to measure; the
        // cast gives null for them and they are passed over.
        auto* toolBar = dynamic_cast<CAppToolBar*>(record.bar);
        if (toolBar == nullptr)
            continue;
        EXPECT_EQ(toolBar->iconSize(), QSize(16, 15)) << record.barId;
        EXPECT_EQ(toolBar->GetButton(0)->size(), QSize(24, 22)) << record.barId;
    }
    // The button size reaches the settings when the frame closes; the tool tips at once.
    m_frame->SetLargeButtons(true);
    // Still 0 although large buttons are on: this setting is written on closing, while the tool
    // tips setting is written by the call itself. A test that reads the button size has to close
    // the frame first.
    EXPECT_EQ(Setting(SECTION_BARS, KEY_BARS_LARGE_BUTTONS), 0);
    m_frame->SetToolTips(false);
    EXPECT_EQ(Setting(SECTION_BARS, KEY_BARS_TOOL_TIPS), 0);
    EXPECT_FALSE(bar->HasToolTips());
    ASSERT_TRUE(m_frame->close());
    EXPECT_EQ(Setting(SECTION_BARS, KEY_BARS_LARGE_BUTTONS), 1);
}

TEST_F(ToolBarsTest, TheLayoutComesBackAsItWasLeft) {
    CreateFrame();
    // One bar shown by default is hidden and one hidden by default is shown, so a second frame
    // that merely fell back to the default layout would fail below.
    m_frame->FindBar(8000)->hide();
    m_frame->FindBar(8026)->show();
    ASSERT_TRUE(m_frame->close());
    // Every bar of the frame is saved, the symbol panels among them.
    EXPECT_EQ(GetProfileInt(kBarSummarySection, kBarCountEntry, 0),
              static_cast<int>(m_frame->GetBarList().size() + m_frame->GetPanelList().size()));
    // A new frame takes its layout from what the first one saved when it closed.
    CreateFrame();
    EXPECT_FALSE(Shown(8000));
    EXPECT_TRUE(Shown(8026));
    EXPECT_TRUE(Shown(8001));
    // No box was shown, so the saved state was accepted and not replaced by the default.
    EXPECT_TRUE(m_presenter.m_shown.empty());
}

TEST_F(ToolBarsTest, AStateThatCannotBeRestoredIsReportedDeletedAndReplacedByTheDefault) {
    // The damaged layout is stored before the frame exists, because the frame reads it while it is
    // being created.
    ASSERT_TRUE(WriteProfileInt(kBarSummarySection, kBarCountEntry, 15));
    ASSERT_TRUE(WriteProfileString(kBarStateSection, kBarStateEntry, "bm90IGEgc3RhdGU="));
    // A value from another section that has nothing to do with the bars. It must survive when the
    // layout entries are deleted.
    g_Settings->SetInt(SECTION_MAIN_WINDOW, 666, 40, SETTINGS_LEVEL_USER);
    CreateFrame();
    ASSERT_EQ(m_presenter.m_shown.size(), 1u);
    EXPECT_EQ(m_presenter.m_shown[0].m_text, ResString(MSG_BAR_LAYOUT_UNREADABLE));
    EXPECT_EQ(m_presenter.m_shown[0].m_icon, ICON_EXCLAMATION);
    // The defaults passed here, 0 and an empty string, come back because both entries are gone; a
    // later start would not meet the same state again.
    EXPECT_EQ(GetProfileInt(kBarSummarySection, kBarCountEntry, 0), 0);
    EXPECT_TRUE(GetProfileString(kBarStateSection, kBarStateEntry, "").IsEmpty());
    for (const int barId : kDefaultShownBars)
        EXPECT_TRUE(Shown(barId)) << barId;
    // Nothing else is lost.
    EXPECT_EQ(Setting(SECTION_MAIN_WINDOW, 666), 40);
}

TEST_F(ToolBarsTest, TheStopButtonIsFoundAndItsPressLatched) {
    CreateFrame();
    auto* stop = static_cast<CAppToolBar*>(m_frame->FindBar(8024));
    const QRect button = stop->GetButton(0)->geometry();
    // The centre of the button hits it, and a point 5 pixels past its right edge at the same
    // height does not.
    EXPECT_TRUE(m_frame->IsOnStopButton(button.center().x(), button.center().y()));
    EXPECT_FALSE(m_frame->IsOnStopButton(button.right() + 5, button.center().y()));
    CUserStop& userStop = m_app->GetUserStop();
    EXPECT_FALSE(userStop.Poll());
    QTest::mousePress(stop->GetButton(0), Qt::LeftButton);
    QTest::mouseRelease(stop->GetButton(0), Qt::LeftButton);
    // The press is remembered until someone asks. The first Poll reports it and clears it, so the
    // second answers false and one press stops one wait.
    EXPECT_TRUE(userStop.Poll());
    EXPECT_FALSE(userStop.Poll());
}

// Escape alone and Ctrl+Break stop a wait; other keys, and Escape with a modifier, are dropped without stopping it.
TEST_F(ToolBarsTest, StopKeysLatchTheUserStop) {
    CreateFrame();
    CUserStop& userStop = m_app->GetUserStop();
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool stops;
    } cases[] = {
        {Qt::Key_Escape, Qt::NoModifier, true},     {Qt::Key_Pause, Qt::ControlModifier, true},
        {Qt::Key_Escape, Qt::ShiftModifier, false}, {Qt::Key_A, Qt::NoModifier, false},
        {Qt::Key_Pause, Qt::NoModifier, false},
    };
    for (const auto& c : cases) {
        // The event is posted and no loop runs, so Poll itself has to find it in the queue. Qt
        // takes ownership of a posted event, which is why it is allocated with new. A hit is
        // cleared by the Poll that reports it, so the next case starts from nothing.
        QCoreApplication::postEvent(m_frame.get(), new QKeyEvent(QEvent::KeyPress, c.key, c.modifiers));
        EXPECT_EQ(userStop.Poll(), c.stops) << c.key << " " << c.modifiers;
    }
}

TEST_F(ToolBarsTest, TheDialogShowsAndHidesBarsAtOnce) {
    CreateFrame();
    CToolBarDlg dialog(*m_frame);
    QListWidget* lines = dialog.GetBarList();
    // Row i of the dialog stands for element i of this list, which the index comparisons in the
    // loops depend on.
    const std::vector<CMainFrame::BarRecord>& bars = m_frame->GetBarList();
    ASSERT_EQ(lines->count(), static_cast<int>(bars.size()));
    for (int i = 0; i < lines->count(); ++i) {
        EXPECT_EQ(lines->item(i)->text(), bars[static_cast<size_t>(i)].bar->windowTitle()) << i;
        EXPECT_EQ(lines->item(i)->checkState() == Qt::Checked, bars[static_cast<size_t>(i)].bar->isVisible()) << i;
    }
    EXPECT_EQ(lines->item(lines->count() - 2)->text(), QStringLiteral("Tags"));
    EXPECT_EQ(lines->item(lines->count() - 1)->text(), QStringLiteral("Fragments"));

    // A check mark acts on its bar at once: row 0 hides 8001 and row 6 shows 8026. Rejecting the
    // dialog afterwards does not bring 8001 back.
    lines->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(Shown(8001));
    lines->item(6)->setCheckState(Qt::Checked);
    EXPECT_TRUE(Shown(8026));
    dialog.reject();
    EXPECT_FALSE(Shown(8001));

    // Sets the bars and the check marks together, so both are compared with the default list for
    // each row, including the two rows changed above.
    dialog.OnDefaultLayout();
    for (int i = 0; i < lines->count(); ++i) {
        const int barId = bars[static_cast<size_t>(i)].barId;
        const bool byDefault = std::count(std::begin(kDefaultShownBars), std::end(kDefaultShownBars), barId) != 0;
        EXPECT_EQ(lines->item(i)->checkState() == Qt::Checked, byDefault) << barId;
        EXPECT_EQ(Shown(barId), byDefault) << barId;
    }
    dialog.GetToolTips()->setChecked(false);
    EXPECT_FALSE(m_frame->HasToolTips());
    dialog.GetLargeButtons()->setChecked(true);
    EXPECT_TRUE(m_frame->HasLargeButtons());
}

namespace {

// A document whose style has tags of the classes the tag bar lists, and a view that keeps what it is sent.
class TagBarTest : public ToolBarsTest {
protected:
    void SetUp() override {
        ToolBarsTest::SetUp();
        // The numbers are tag classes. Classes 3 and 4 end up in the section list, class 1 in the
        // item list, and 6, 7 and 8 in the text list.
        const struct {
            const char* name;
            int kind;
        } tags[] = {{"Section", 3}, {"Subsection", 3}, {"Chapter", 4},  {"Emphasis", 1},
                    {"Theorem", 6}, {"Proof", 7},      {"Quotation", 8}};
        for (const auto& tag : tags) {
            const int handle = m_styles.NewTag();
            m_styles.SetTagPropertyText(handle, false, PROP_NAME, tag.name);
            m_styles.SetTagProperty(static_cast<uint16_t>(handle), PROP_KIND, tag.kind, 0);
        }
        // The document gets its style table before it is made active, so that a list filled from
        // the active document finds these tags.
        m_document.m_styles = &m_styles;
        CreateFrame();
        m_app->SetActiveViewAndDocument(&m_view, &m_document);
    }
    QStringList Entries(int comboId) const {
        QStringList entries;
        const CRefillCombo* combo = m_frame->GetTagBar()->GetCombo(comboId);
        for (int i = 0; i < combo->count(); ++i)
            entries.append(combo->itemText(i));
        return entries;
    }
    // Chooses the entry of the list as its opened list would; the request the view was sent.
    const CCommandMessage& Choose(int comboId, int index) {
        CTagBar& bar = *m_frame->GetTagBar();
        // The list is filled with the kind that belongs to the combo before an index is set, since
        // the index counts entries of the fresh list. The section combo, for one, has nothing
        // selected after a fill.
        bar.FillCombo(*bar.GetCombo(comboId), comboId == CTagBar::TEXT_TAGS      ? CTagBar::KIND_TEXT
                                              : comboId == CTagBar::SECTION_TAGS ? CTagBar::KIND_SECTION
                                                                                 : CTagBar::KIND_ITEM);
        bar.GetCombo(comboId)->setCurrentIndex(index);
        const size_t before = m_view.m_received.size();
        bar.OnTagChosen(comboId);
        // One choice must send exactly one request, posted to the view's window. The result refers
        // to the view's own record, so it is read before another request is added.
        EXPECT_EQ(m_view.m_received.size(), before + 1);
        EXPECT_EQ(m_view.m_received.back().mode, CViewServices::POST_TO_WINDOW);
        return m_view.m_received.back().message;
    }
    // Reads a text argument of a request; the slot depends on the code. The tag's name is in slot
    // 0 for the environment and section requests, but in slot 1 for the item request.
    static CCharString Text(const CCommandMessage& message, int slot) {
        CCharString text;
        message.GetString(slot, text);
        return text;
    }

    CDocStyleTable m_styles{nullptr, nullptr};
    CFakeDocument m_document;
    CFakeView m_view;
};

} // namespace

TEST_F(TagBarTest, EachListOffersItsClassesAndAFlagVetoesIt) {
    CTagBar& bar = *m_frame->GetTagBar();
    bar.FillCombo(*bar.GetCombo(CTagBar::TEXT_TAGS), CTagBar::KIND_TEXT);
    bar.FillCombo(*bar.GetCombo(CTagBar::SECTION_TAGS), CTagBar::KIND_SECTION);
    bar.FillCombo(*bar.GetCombo(CTagBar::ITEM_TAGS), CTagBar::KIND_ITEM);
    const QStringList text = Entries(CTagBar::TEXT_TAGS);
    // Three tags and one leading entry of the list's own. The item list has such an entry too, so
    // both are compared from index 1; the section list has none and is compared whole.
    ASSERT_EQ(text.size(), 4);
    EXPECT_EQ(text.mid(1), (QStringList{"Theorem", "Proof", "Quotation"}));
    EXPECT_EQ(Entries(CTagBar::SECTION_TAGS), (QStringList{"Section", "Subsection", "Chapter"}));
    EXPECT_EQ(Entries(CTagBar::ITEM_TAGS).mid(1), QStringList{"Emphasis"});
    // Filling the list selects nothing, so the box claims no tag before the caret's tag is known.
    EXPECT_EQ(bar.GetCombo(CTagBar::SECTION_TAGS)->currentIndex(), -1);

    // A document that allows no environments lists none; one without headings lists no class-4 tag.
    m_document.m_flags = 0x10 | 0x04;
    bar.FillCombo(*bar.GetCombo(CTagBar::TEXT_TAGS), CTagBar::KIND_TEXT);
    bar.FillCombo(*bar.GetCombo(CTagBar::SECTION_TAGS), CTagBar::KIND_SECTION);
    EXPECT_TRUE(Entries(CTagBar::TEXT_TAGS).isEmpty());
    EXPECT_EQ(Entries(CTagBar::SECTION_TAGS), (QStringList{"Section", "Subsection"}));
    // Preamble slot 8 holding 2 takes class 8 out of the environments.
    EXPECT_EQ(CTagBar::ListedClasses(CTagBar::KIND_TEXT, 0, true), (std::vector<int>{6, 7, 9, 5}));
    // Class 8 comes last when it is allowed. The style has no tags of classes 9 and 5, so the text
    // list above runs Theorem (6), Proof (7), Quotation (8).
    EXPECT_EQ(CTagBar::ListedClasses(CTagBar::KIND_TEXT, 0, false), (std::vector<int>{6, 7, 9, 5, 8}));
    EXPECT_TRUE(CTagBar::ListedClasses(CTagBar::KIND_ITEM, 0x08, false).empty());

    // Without an active document a list keeps its entries.
    m_app->SetActiveViewAndDocument(nullptr, nullptr);
    // The fill finds no document and returns with the list untouched. It still holds the two
    // entries of the vetoed fill, not the three of the first.
    bar.FillCombo(*bar.GetCombo(CTagBar::SECTION_TAGS), CTagBar::KIND_SECTION);
    EXPECT_EQ(Entries(CTagBar::SECTION_TAGS), (QStringList{"Section", "Subsection"}));
}

TEST_F(TagBarTest, AChosenTagBecomesTheRequestOfItsList) {
    // The leading entry takes an environment away, while the entries after it push one. Index 2 is
    // therefore "Proof", with "Theorem" at 1.
    const CCommandMessage& firstText = Choose(CTagBar::TEXT_TAGS, 0);
    EXPECT_EQ(firstText.GetCode(), CODE_POP_ENVIRONMENT);
    EXPECT_EQ(Text(firstText, 0), ToAnsi(Entries(CTagBar::TEXT_TAGS)[0]));
    const CCommandMessage& otherText = Choose(CTagBar::TEXT_TAGS, 2);
    EXPECT_EQ(otherText.GetCode(), CODE_PUSH_ENVIRONMENT);
    EXPECT_EQ(Text(otherText, 0), "Proof");
    // This list has no leading entry, so index 1 is already the second tag, "Subsection".
    const CCommandMessage& section = Choose(CTagBar::SECTION_TAGS, 1);
    EXPECT_EQ(section.GetCode(), CODE_APPLY_TAG);
    EXPECT_EQ(Text(section, 0), "Subsection");
    // Both choices of the item list send the same code and differ in the number in slot 0: 8 for
    // the leading entry, 4 for a named tag, whose name follows in slot 1.
    const CCommandMessage& firstItem = Choose(CTagBar::ITEM_TAGS, 0);
    EXPECT_EQ(firstItem.GetCode(), CMD_SET_MATH_MODE);
    EXPECT_EQ(firstItem.GetUnsignedOr(0), 8u);
    const CCommandMessage& otherItem = Choose(CTagBar::ITEM_TAGS, 1);
    EXPECT_EQ(otherItem.GetUnsignedOr(0), 4u);
    EXPECT_EQ(Text(otherItem, 1), "Emphasis");
}

TEST_F(TagBarTest, TheTagBarsButtonTakesTheTextTagsAway) {
    // The button sends the same request as the leading entry of the text list, without that list
    // having been filled or opened.
    QTest::mouseClick(m_frame->GetTagBar()->GetButton(), Qt::LeftButton);
    ASSERT_EQ(m_view.m_received.size(), 1u);
    EXPECT_EQ(m_view.m_received[0].message.GetCode(), CODE_POP_ENVIRONMENT);
    EXPECT_EQ(m_view.m_received[0].mode, CViewServices::POST_TO_WINDOW);
    // A read-only document offers nothing to take away.
    m_document.m_readOnly = true;
    // The command's state is asked for through the route, which takes the document's read-only
    // mark into account without the bar being refreshed first.
    EXPECT_FALSE(m_app->GetCommandRoute().QueryState(6608).m_enabled);
}

TEST_F(TagBarTest, TheCaretsTagIsSelectedAndAddedWhenMissing) {
    CTagBar& bar = *m_frame->GetTagBar();
    bar.FillCombo(*bar.GetCombo(CTagBar::SECTION_TAGS), CTagBar::KIND_SECTION);
    const CRefillCombo* sections = bar.GetCombo(CTagBar::SECTION_TAGS);
    // The caret's tag is matched without regard to case, so "subsection" selects the entry already
    // there. "Appendix" matches none of the three and is added as the fourth.
    m_frame->SetStatusText(CMainFrame::STATUS_SECTION_TAG, "subsection");
    EXPECT_EQ(sections->currentText(), QStringLiteral("Subsection"));
    m_frame->SetStatusText(CMainFrame::STATUS_SECTION_TAG, "Appendix");
    EXPECT_EQ(sections->count(), 4);
    EXPECT_EQ(sections->currentText(), QStringLiteral("Appendix"));
    // An empty name means the caret has no such tag, and the selection is cleared.
    m_frame->SetStatusText(CMainFrame::STATUS_SECTION_TAG, "");
    EXPECT_EQ(sections->currentIndex(), -1);
}

TEST_F(TagBarTest, TheFragmentsFolderListsFragmentFilesOnlyAndTheChoiceIsPasted) {
    // The paste goes through the application that the document's host answers.
    CRecordingDocumentHost host;
    // Connects the document to the application through its host; both are set before a fragment is
    // chosen, since the paste needs them.
    host.m_app = m_app.get();
    m_document.m_host = &host;
    // Two files, of which one has the fragment ending. The list must show that one alone, and
    // without its ending.
    WriteFile("fragments/a.frg", "x^2");
    WriteFile("fragments/b.txt", "text");
    g_Settings->SetString(SECTION_PROGRAMS, KEY_PROGRAMS_FRAGMENT_FOLDER, Path("fragments").c_str(),
                          SETTINGS_LEVEL_USER);
    CFragmentBar& bar = *m_frame->GetFragmentBar();
    // The folder setting has changed since the frame was created, so the list has to be read again
    // before it can show the new folder's files.
    bar.Refill();
    CRefillCombo* fragments = bar.GetCombo(CFragmentBar::FRAGMENTS);
    ASSERT_EQ(fragments->count(), 1);
    EXPECT_EQ(fragments->itemText(0), QStringLiteral("a"));
    fragments->setCurrentIndex(0);
    bar.OnFragmentChosen();
    ASSERT_EQ(m_view.m_received.size(), 1u);
    const CCommandMessage& paste = m_view.m_received[0].message;
    EXPECT_EQ(paste.GetCode(), CMD_PASTE);
    // The list shows "a", but the request carries the full path with the ending, so the receiver
    // needs no knowledge of the folder setting.
    EXPECT_EQ(Text(paste, 0), CCharString(Path("fragments/a.frg").c_str()));
}

TEST_F(ToolBarsTest, OutlineEntriesAreIndentedByTheirLevel) {
    CreateFrame();
    CByteBuffer pairs;
    // The buffer holds zero-terminated strings in turn, a heading and then its level as text. The
    // count passed to FillFrom is the number of pairs, 4, not of the 8 strings.
    for (const auto& [text, level] : {std::pair{"One", "1"}, {"Two", "2"}, {"Three", "3"}, {"Deep", "15"}}) {
        pairs.AppendSz(text);
        pairs.AppendSz(level);
    }
    COutlineCombo* list = m_frame->GetOutlineToolBar()->GetList();
    list->FillFrom(pairs, 4);
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->itemText(0), QStringLiteral("One"));
    EXPECT_EQ(list->itemText(1), QStringLiteral("   Two"));
    EXPECT_EQ(list->itemText(2), QStringLiteral("      Three"));
    // Each level below the first adds three spaces: level 2 gives 3 and level 3 gives 6. Level 15
    // would give 42, but the indent stops at 30.
    EXPECT_EQ(list->itemText(3), QString(30, QLatin1Char(' ')) + QStringLiteral("Deep"));
    // The caret's heading is selected; one equal but for case is another heading.
    m_frame->ShowOutlineEntry("   Two");
    EXPECT_EQ(list->currentIndex(), 1);
    m_frame->ShowOutlineEntry("   two");
    EXPECT_EQ(list->count(), 5);
    EXPECT_EQ(list->currentIndex(), 4);
}

TEST_F(ToolBarsTest, TheZoomBoxListsItsValuesAndRefusesATypedZoomOutsideItsRange) {
    CreateFrame();
    CZoomCombo* zoom = m_frame->GetMainToolBar()->GetZoomCombo();
    zoom->setEditText(QStringLiteral("75%"));
    // Refilling keeps the typed value and brings it into the form of the listed entries, with a
    // leading space before two digits, so that it can be found and selected.
    zoom->Refill();
    EXPECT_EQ(zoom->currentText(), QStringLiteral(" 75%"));
    EXPECT_EQ(zoom->currentIndex(), zoom->findText(QStringLiteral(" 75%")));
    EXPECT_EQ(m_frame->GetMainToolBar()->GetZoomPercent(), 75);
    // A value beyond the range is not listed.
    zoom->SetRange(50, 150);
    zoom->Refill();
    EXPECT_EQ(zoom->findText(QStringLiteral("200%")), -1);
    EXPECT_EQ(zoom->AddPercent(400), -1);

    // A number below the range and a text that is no number are refused in the same way: one
    // message naming both limits, and the zoom from before returns to the box.
    for (const char* typed : {"30", "abc"}) {
        // Both rounds expect exactly one box, so the record of the round before has to go. Setting
        // 100 gives the box a known value to return to.
        m_presenter.m_shown.clear();
        m_frame->GetMainToolBar()->SetZoomPercent(100);
        zoom->setEditText(QString::fromLatin1(typed));
        // Typing alone changes nothing yet; the Return key is what hands the text over to be
        // checked.
        QTest::keyClick(zoom, Qt::Key_Return);
        ASSERT_EQ(m_presenter.m_shown.size(), 1u) << typed;
        EXPECT_EQ(m_presenter.m_shown[0].m_text, FormatString(ResString(MSG_ZOOM_OUT_OF_RANGE).GetString(), 50, 150));
        EXPECT_EQ(zoom->currentText(), QStringLiteral("100%")) << typed;
    }
}
