/*
 * Sends a view synthetic key, mouse and input-method events, or hands it requests directly, and
 * compares what comes out with tables of expected codes. Two recorders catch the results: a key
 * map keeps the strokes offered to it, and a view subclass keeps the requests on their way to the
 * executor. A test can put its own answer in the executor's place, so that mouse and tag handling
 * can be read from the requests alone without the document changing. The records grow until a test
 * clears them, so a case that counts them starts from a clear. Menus are read and closed from a
 * timer, because the event that opens one does not return before it is closed.
 */
#include "view_engine_fixture.h"

#include "app/attached_frame.h"
#include "app/command_route.h"
#include "app/program_messages.h"
#include "document/objects/input_state.h"
#include "editing/key_stroke.h"
#include "editing/key_translator.h"
#include "foundation/char_insert_message.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/message_service.h"
#include "support/memory_clipboard.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// A modeless dialog frame, as a dialog that holds a view as one of its panes.
class DialogFrame : public QDialog, public CAttachedFrame {
public:
    CCommandTarget& GetCommands() override { return m_commands; }
    CCommandTarget m_commands;
};

// A key map that keeps what reaches it and takes what the test says.
class RecordingKeyMap : public CKeyTranslator {
public:
    // The base gets no target; the override below answers by itself and does not call the base
    // translation.
    RecordingKeyMap() : CKeyTranslator(nullptr) {}
    // The stroke is kept before the answer is worked out, so refused strokes are in the list too.
    // A key offered twice therefore shows up twice.
    bool TranslateKey(const CKeyStroke& stroke) override {
        m_strokes.push_back(stroke);
        return m_takes && m_takes(stroke);
    }
    std::vector<CKeyStroke> m_strokes;
    // Left empty it refuses each stroke, and the view goes on with its own handling of the key.
    std::function<bool(const CKeyStroke&)> m_takes;
};

// A view that keeps every request it is asked to run; an answer of the test may stand in for the executor.
class WatchedView : public CTesvikView {
public:
    using CTesvikView::CTesvikView;
    // The copy is taken before anyone answers, so it shows the request as it arrived, and refused
    // requests are recorded as well. Slots that the answer or the executor fills in later have to
    // be read from the caller's own message.
    int ExecuteRequest(CCommandMessage& request) override {
        m_requests.push_back(request);
        // An answer with a value ends the request here, and its value is what the caller gets. An
        // empty optional lets the request go on to the real executor, so one function can answer
        // some codes and pass the others.
        if (m_answer) {
            if (const std::optional<int> answer = m_answer(request))
                return *answer;
        }
        return CTesvikView::ExecuteRequest(request);
    }
    std::vector<CCommandMessage> m_requests;
    // It takes the request by reference so that it can write reply slots, as the mouse answers do
    // with slots 4 and 9.
    std::function<std::optional<int>(CCommandMessage&)> m_answer;
};

// Reads a slot that must hold an unsigned value. A slot without one fails the test but does not
// stop it; the caller goes on with 0.
unsigned Unsigned(const CCommandMessage& message, int slot) {
    unsigned value = 0;
    EXPECT_TRUE(message.GetUnsigned(slot, value)) << "slot " << slot << " of code " << message.GetCode();
    return value;
}

// The commands of the popup menu open now, and the default one; the menu is closed without a choice.
struct ShownMenu {
    std::vector<unsigned> commands;
    // Stays 0 when the menu marks no entry as its default, which is what the tables expect in such
    // a case.
    unsigned defaultCommand = 0;
    bool shown = false;
};
// Call this before the event that opens the menu: the zero timer fires inside the menu's own event
// loop, while the sending call is still waiting. The result is held by reference and must live
// until then. Without the close the waiting call would not return.
void ReadMenuWhenShown(ShownMenu& shown) {
    QTimer::singleShot(0, [&shown] {
        // With no popup open the result keeps its initial values, and the caller notices by
        // `shown` being false.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        shown.shown = true;
        // The command number travels as the action's data. An entry without data would be listed
        // as 0, so a separator would show up in the comparison.
        for (const QAction* action : menu->actions())
            shown.commands.push_back(action->data().toUInt());
        if (const QAction* action = menu->defaultAction())
            shown.defaultCommand = action->data().toUInt();
        menu->close();
    });
}

// A view of the engine fixture's document that records its requests and hands its keys to a recording key map; it
// is the application's active view, focused in an active window.
class ViewInputTest : public EngineViewFixture {
protected:
    void SetUp() override {
        EngineViewFixture::SetUp();
        // A fatal assertion in the base leaves only the base's own function, so the failure has to
        // be asked for here before its objects are used.
        if (HasFatalFailure())
            return;
        // The base's view goes first, so that it and its replacement do not exist side by side on
        // the same document.
        m_view.reset();
        auto view = MakeView<WatchedView>();
        // Ownership passes to the base-typed pointer below; this raw pointer is kept because only
        // the derived type gives access to the records and the answer.
        m_recording = view.get();
        m_view = std::move(view);
        // The view works with the fixture's own key map by address; the map is a member and so
        // lives until after the teardown.
        m_view->Keyboard().UseKeyMap(&m_keyMap);
        m_app.m_activeView = m_view.get();
        m_app.m_activeDocument = &m_document;
        m_view->activateWindow();
        // Activation is up to the window system and may come late. Setting the focus before it
        // would leave the view without real keyboard focus, so a window that does not become
        // active ends the setup.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_view.get()));
        m_view->setFocus();
    }
    // The raw pointers to the view are cleared before the base takes its objects down, so that
    // neither is left pointing at a view that is gone.
    void TearDown() override {
        m_app.m_activeView = nullptr;
        m_recording = nullptr;
        EngineViewFixture::TearDown();
    }

    // Gives copies in order of arrival, so a result stays usable after the record is cleared or
    // grows.
    std::vector<CCommandMessage> RequestsOf(int code) const {
        std::vector<CCommandMessage> found;
        for (const CCommandMessage& request : m_recording->m_requests) {
            if (request.GetCode() == code)
                found.push_back(request);
        }
        return found;
    }
    // Slot 3 of a mouse request holds its word, made of bits. In these tests 0x100 is the left and
    // 0x200 the right button, 0x01 a move, 0x02 a press, 0x04 a release, 0x08 a double click,
    // 0x400 a cancel, 0x1000 Shift and 0x2000 Ctrl. A left press is thus 0x102 and its release
    // 0x104.
    std::vector<unsigned> MouseWords() const {
        std::vector<unsigned> words;
        for (const CCommandMessage& request : RequestsOf(CMD_KEY_MOVE))
            words.push_back(Unsigned(request, 3));
        return words;
    }
    // The body of the paragraph at the place, as written.
    std::string Body(int place) {
        CParaCursor cursor = CursorAt(place);
        CCharString text;
        m_content->GetPlainText(*cursor.GetReference(), text, true);
        return text.GetString();
    }
    CCommandMessage Typed(char c) {
        CCommandMessage message(0, m_document.GetDocumentHost());
        // The cast to unsigned char keeps a character above 127 from turning negative and being
        // widened to a huge code.
        BuildCharInsertMessage(message, nullptr, static_cast<unsigned char>(c), 0);
        return message;
    }
    // Mouse messages are answered by the test: a press asks for auto-scrolling when `autoScroll` is set, and a right
    // release asks for the context menu of the description when one is given.
    void AnswerMouse(bool autoScroll, const CInputState* menu = nullptr) {
        // The flag and the pointer are captured by value, but the description itself is not
        // copied: it must stay alive while mouse events are sent. Mouse requests end here with 1;
        // the other codes go to the executor, so a drop request from a closed menu still runs
        // there.
        m_recording->m_answer = [autoScroll, menu](CCommandMessage& request) -> std::optional<int> {
            if (request.GetCode() != CMD_KEY_MOVE)
                return std::nullopt;
            unsigned word = 0;
            request.GetUnsigned(3, word);
            // Tests the press bit alone, so either button and any modifiers qualify, while a move
            // such as 0x101 gets no reply. The reply goes into slot 4.
            if ((word & 0x02) && autoScroll)
                request.SetUnsigned(4, 2);
            // Compares the whole word, so a right release with Shift or Ctrl held would not get
            // the menu.
            if (word == 0x204 && menu) {
                request.SetUnsigned(4, 0x200000);
                request.SetPointer(9, const_cast<CInputState*>(menu));
            }
            return 1;
        };
    }

    RecordingKeyMap m_keyMap;
    WatchedView* m_recording = nullptr;
};

// Compares each key press with the strokes the key map should see. Shift stays marked on the
// letter in "A" but not on "!", where it only chose the character. An empty list means that the
// key must not reach the map at all.
TEST_F(ViewInputTest, KeysAndTypedTextReachTheKeyMapWithTheirCodes) {
    // One stroke as the key map saw it: a key code, or a character with its key's code.
    struct Stroke {
        // A key stroke has its code here and no character; a typed character has 0 here and its
        // key's code in `characterKey`. The full-width letter has 0 in both, because its key is
        // unknown.
        int key;
        char16_t character;
        int characterKey;
        int modifiers;
    };
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        std::vector<Stroke> strokes;
    } cases[] = {
        // Shift+1 types "!": its key is the punctuation key, not digit 1.
        {Qt::Key_Exclam, Qt::ShiftModifier, "!", {{0, u'!', 111, 0}}},
        {Qt::Key_A, Qt::NoModifier, "a", {{0, u'a', 38, 0}}},
        {Qt::Key_A, Qt::ShiftModifier, "A", {{0, u'A', 38, MOD_SHIFT}}},
        {Qt::Key_F1, Qt::NoModifier, "", {{83, 0, 0, 0}}},
        {Qt::Key_F1, Qt::AltModifier, "", {{83, 0, 0, MOD_ALT}}},
        // Alt with another key is the menus'.
        {Qt::Key_X, Qt::AltModifier, "", {}},
        // The space is a key; its text is not typed.
        {Qt::Key_Space, Qt::NoModifier, " ", {{12, 0, 0, 0}}},
        {Qt::Key_Return, Qt::NoModifier, "\r", {{5, 0, 0, 0}}},
        {Qt::Key_Escape, Qt::NoModifier, "\x1b", {{11, 0, 0, 0}}},
        {Qt::Key_Left, Qt::ShiftModifier, "", {{17, 0, 0, MOD_SHIFT}}},
        // A keypad digit is a key and types its digit too.
        {Qt::Key_5, Qt::KeypadModifier, "5", {{72, 0, 0, 0}, {0, u'5', 72, 0}}},
        // A full-width letter arrives as its ordinary form.
        {Qt::Key_unknown, Qt::NoModifier, QString(QChar(0xFF21)), {{0, u'A', 0, 0}}},
        // AltGr chooses a character: neither Alt nor Ctrl is marked on it. As Ctrl with Alt, the key is offered
        // before the shortcuts and, refused, once more as a key press.
        {Qt::Key_At, Qt::GroupSwitchModifier, "@", {{0, u'@', 112, 0}}},
        {Qt::Key_At,
         Qt::ControlModifier | Qt::AltModifier,
         "@",
         {{112, 0, 0, MOD_CTRL | MOD_ALT}, {112, 0, 0, MOD_CTRL | MOD_ALT}, {0, u'@', 112, 0}}},
        // Modifier keys alone are not sent.
        {Qt::Key_Shift, Qt::ShiftModifier, "", {}},
    };
    for (const auto& c : cases) {
        m_keyMap.m_strokes.clear();
        QTest::sendKeyEvent(QTest::Press, m_view.get(), c.key, c.text, c.modifiers);
        std::vector<Stroke> strokes;
        for (const CKeyStroke& stroke : m_keyMap.m_strokes)
            strokes.push_back({stroke.m_key, stroke.m_character, stroke.m_characterKey, stroke.GetModifierBits()});
        // The sizes must agree before the loop below uses one index for both lists. Ending the
        // test here avoids reading past the shorter one.
        ASSERT_EQ(strokes.size(), c.strokes.size()) << c.key << " " << c.text.toStdString();
        for (size_t i = 0; i < strokes.size(); ++i) {
            EXPECT_EQ(strokes[i].key, c.strokes[i].key) << c.key << " " << i;
            EXPECT_EQ(strokes[i].character, c.strokes[i].character) << c.key << " " << i;
            EXPECT_EQ(strokes[i].characterKey, c.strokes[i].characterKey) << c.key << " " << i;
            EXPECT_EQ(strokes[i].modifiers, c.strokes[i].modifiers) << c.key << " " << i;
        }
        // Lets the key go, so that the next case starts with no key down; strokes caused by the
        // release are dropped by the clear at the loop's start.
        QTest::sendKeyEvent(QTest::Release, m_view.get(), c.key, c.text, c.modifiers);
    }
    for (const CKeyStroke& stroke : m_keyMap.m_strokes)
        EXPECT_EQ(stroke.m_target, m_document.GetDocumentHost());
}

// Qt asks the focused widget about a key before it looks for a shortcut. A view that claims the
// key there keeps the shortcut from running, and this test fixes that order with Ctrl+A.
TEST_F(ViewInputTest, CtrlKeysReachTheKeyMapBeforeTheShortcuts) {
    QAction selectAll;
    selectAll.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    m_view->addAction(&selectAll);
    int fired = 0;
    QObject::connect(&selectAll, &QAction::triggered, [&fired] { ++fired; });

    // The counter runs over both rounds, so the taken round has to come first: it leaves `fired`
    // at 0, and the refused round then raises it to 1.
    for (const bool taken : {true, false}) {
        m_keyMap.m_strokes.clear();
        // Only the key coded 38 is taken. Ctrl's own release is refused in both rounds and still
        // recorded.
        m_keyMap.m_takes = [taken](const CKeyStroke& stroke) { return taken && stroke.m_key == 38; };
        QTest::keyClick(m_view.get(), Qt::Key_A, Qt::ControlModifier);
        ASSERT_FALSE(m_keyMap.m_strokes.empty()) << taken;
        EXPECT_EQ(m_keyMap.m_strokes.front().m_key, 38);
        EXPECT_EQ(m_keyMap.m_strokes.front().GetModifierBits(), MOD_CTRL);
        // Taken, the key is no shortcut and is not offered again; refused, the shortcut runs. Either way Ctrl's
        // release follows, without modifiers.
        ASSERT_EQ(m_keyMap.m_strokes.size(), 2u) << taken;
        EXPECT_EQ(fired, taken ? 0 : 1) << taken;
        EXPECT_EQ(m_keyMap.m_strokes[1].m_key, 7);
        EXPECT_EQ(m_keyMap.m_strokes[1].GetModifierBits(), 0);
    }
}

// Runs the same keys twice in a dialog with a field and a default button, first with the view
// keeping them and then with the dialog getting them. The counter and the dialog are new in each
// round, so the expected values do not depend on the order.
TEST_F(ViewInputTest, InADialogTabEnterAndEscapeGoWhereThePaneKeyOptionsSay) {
    for (const bool viewTakes : {true, false}) {
        DialogFrame dialog;
        auto* layout = new QVBoxLayout(&dialog);
        // Adding the view to the layout makes it a child of the dialog, which would delete it
        // along with itself. The fixture still owns it, so it has to be taken out again before the
        // round ends.
        layout->addWidget(m_view.get());
        auto* field = new QLineEdit(&dialog);
        layout->addWidget(field);
        auto* ok = new QPushButton("OK", &dialog);
        ok->setDefault(true);
        layout->addWidget(ok);
        int clicked = 0;
        QObject::connect(ok, &QPushButton::clicked, [&clicked] { ++clicked; });
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        ASSERT_TRUE(m_view->IsHostedInDialog());
        // With 7, which sets the lowest three bits, Enter, Tab and Escape all stay in the view;
        // with 0 all three go to the dialog.
        m_view->Keyboard().SetPaneKeyOptions(viewTakes ? 7 : 0);
        // The map takes whatever it gets, so a key that still works on the dialog cannot have been
        // offered to the map and refused.
        m_keyMap.m_takes = [](const CKeyStroke&) { return true; };
        // Returns the key codes seen since its last call and empties the list, so each check below
        // covers only the key just sent.
        const auto strokes = [this] {
            std::vector<int> keys;
            for (const CKeyStroke& stroke : m_keyMap.m_strokes)
                keys.push_back(stroke.m_key);
            m_keyMap.m_strokes.clear();
            return keys;
        };

        m_view->setFocus();
        QTest::keyClick(m_view.get(), Qt::Key_Return);
        EXPECT_EQ(strokes(), viewTakes ? std::vector<int>{5} : std::vector<int>{}) << viewTakes;
        EXPECT_EQ(clicked, viewTakes ? 0 : 1);

        m_view->setFocus();
        QTest::keyClick(m_view.get(), Qt::Key_Tab);
        EXPECT_EQ(strokes(), viewTakes ? std::vector<int>{3} : std::vector<int>{}) << viewTakes;
        // Refused by the view, Tab moves to the next widget in the tab order, which is the field
        // because it was added right after the view.
        EXPECT_EQ(QApplication::focusWidget(), viewTakes ? static_cast<QWidget*>(m_view.get()) : field);

        // During a drag Escape cancels it, whatever the options say.
        AnswerMouse(false);
        m_recording->m_requests.clear();
        QTest::mousePress(m_view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
        QTest::keyClick(m_view.get(), Qt::Key_Escape);
        // The press is 0x102. The cancel is 0x500: the held left button 0x100 with the cancel bit
        // 0x400.
        EXPECT_EQ(MouseWords(), (std::vector<unsigned>{0x102, 0x500})) << viewTakes;
        QTest::mouseRelease(m_view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
        // The Escape that cancelled the drag must not also close the dialog, which is what a
        // dialog does with an Escape it receives.
        EXPECT_TRUE(dialog.isVisible());

        QTest::keyClick(m_view.get(), Qt::Key_Escape);
        // A single 11 also shows that the Escape during the drag did not reach the key map;
        // otherwise the list would hold more than this one.
        EXPECT_EQ(strokes(), viewTakes ? std::vector<int>{11} : std::vector<int>{}) << viewTakes;
        EXPECT_EQ(dialog.isVisible(), viewTakes);

        // The window commands are not a dialog pane's.
        CCommandState state;
        // Update still answers true for a disabled command: the view knows the command, and only
        // the state says that it cannot be used here.
        ASSERT_TRUE(m_view->GetCommands().Update(59648, state));
        EXPECT_FALSE(state.m_enabled);

        m_recording->m_answer = nullptr;
        // Takes the view out of the dialog before the dialog's destructor runs. Without this the
        // view would be deleted there and once more by the fixture's pointer.
        m_view->setParent(nullptr);
    }
    ASSERT_FALSE(m_view->IsHostedInDialog());
    CCommandState state;
    // Back outside a dialog the same command is enabled, so the state follows the present parent
    // and is not remembered from the pane.
    ASSERT_TRUE(m_view->GetCommands().Update(59648, state));
    EXPECT_TRUE(state.m_enabled);
}

// The cancel must name the button that is held and the modifiers of the Escape. With Shift, the
// left button gives 0x100 + 0x1000 + 0x400 = 0x1500 and the right one 0x1600.
TEST_F(ViewInputTest, EscapeDuringADragCancelsItWithTheHeldButton) {
    AnswerMouse(false);
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        m_recording->m_requests.clear();
        m_keyMap.m_strokes.clear();
        QTest::mousePress(m_view.get(), button, Qt::NoModifier, QPoint(40, 40));
        QTest::keyClick(m_view.get(), Qt::Key_Escape, Qt::ShiftModifier);
        const unsigned held = button == Qt::LeftButton ? 0x100 : 0x200;
        EXPECT_EQ(MouseWords(), (std::vector<unsigned>{held | 0x02, held | 0x1000 | 0x400})) << button;
        EXPECT_TRUE(m_keyMap.m_strokes.empty()) << button;
        // Releasing the button ends the gesture on the Qt side as well; the next round and the
        // Escape after the loop need a view with no button down.
        QTest::mouseRelease(m_view.get(), button, Qt::NoModifier, QPoint(40, 40));
    }
    // Without a drag Escape is the key map's.
    QTest::keyClick(m_view.get(), Qt::Key_Escape);
    ASSERT_EQ(m_keyMap.m_strokes.size(), 1u);
    EXPECT_EQ(m_keyMap.m_strokes[0].m_key, 11);
}

TEST_F(ViewInputTest, AComposedResultEndsTheCompositionAndGoesInAsOneWideText) {
    // Bit 8 of the editor's display state is set while a composition is open; the other bits are
    // ignored.
    const auto composing = [this] { return (m_view->GetEditor()->GetDisplayState() & 8) != 0; };
    QInputMethodEvent preedit(QStringLiteral("ka"), {});
    QCoreApplication::sendEvent(m_view.get(), &preedit);
    EXPECT_TRUE(composing());
    EXPECT_TRUE(RequestsOf(CMD_INSERT_WIDE_TEXT).empty());

    QInputMethodEvent commit;
    // The event carries a result and no pre-edit text, so it has to insert and to end the
    // composition in one step.
    commit.setCommitString(QString(QChar(0x304B)));
    QCoreApplication::sendEvent(m_view.get(), &commit);
    EXPECT_FALSE(composing());
    const std::vector<CCommandMessage> inserted = RequestsOf(CMD_INSERT_WIDE_TEXT);
    ASSERT_EQ(inserted.size(), 1u);
    EXPECT_EQ(Unsigned(inserted[0], 1), 1u);
    // The zeros end the text after its one unit, so the string built from the buffer below stops
    // there.
    char16_t units[4] = {};
    ASSERT_TRUE(inserted[0].GetWideString(2, units, 4));
    EXPECT_EQ(std::u16string(units), u"\u304b");

    // A pre-edit cleared without a result ends the composition too.
    QCoreApplication::sendEvent(m_view.get(), &preedit);
    EXPECT_TRUE(composing());
    QInputMethodEvent cleared;
    QCoreApplication::sendEvent(m_view.get(), &cleared);
    EXPECT_FALSE(composing());
    // The record has not been cleared since the commit, so a count that stays at 1 proves that the
    // cancelled composition inserted nothing.
    EXPECT_EQ(RequestsOf(CMD_INSERT_WIDE_TEXT).size(), 1u);
}

// A right double click must send nothing, and Shift turns a left one into an ordinary press:
// 0x1102 has the press bit 0x02 where 0x108 has the double-click bit 0x08.
TEST_F(ViewInputTest, DoubleClicksAreReportedByTheirWords) {
    AnswerMouse(false);
    const struct {
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        std::vector<unsigned> words;
    } cases[] = {
        {Qt::LeftButton, Qt::NoModifier, {0x108}},
        // Shift+double click is what a Shift press sends.
        {Qt::LeftButton, Qt::ShiftModifier, {0x1102}},
        {Qt::LeftButton, Qt::ControlModifier, {0x2108}},
        {Qt::RightButton, Qt::NoModifier, {}},
    };
    for (const auto& c : cases) {
        m_recording->m_requests.clear();
        // The event is built by hand because QTest's double click also sends the presses and
        // releases around it, whose words would mix with the one under test.
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(30, 30), m_view->mapToGlobal(QPointF(30, 30)), c.button,
                          c.button, c.modifiers);
        QCoreApplication::sendEvent(m_view.get(), &click);
        // Read before the release below, which sends a word of its own.
        EXPECT_EQ(MouseWords(), c.words) << c.button << " " << c.modifiers.toInt();
        QTest::mouseRelease(m_view.get(), c.button, Qt::NoModifier, QPoint(30, 30));
    }
}

TEST_F(ViewInputTest, TheAutoScrollTimerRunsFromTheAnsweredPressOrTheFirstMoveToTheRelease) {
    for (const bool answered : {true, false}) {
        AnswerMouse(answered);
        QTest::mousePress(m_view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        // The press reply in slot 4 starts the timer at 100; without it the timer is still off,
        // shown as 0.
        EXPECT_EQ(m_view->Mouse().GetAutoScrollInterval(), answered ? 100 : 0);
        QTest::mouseMove(m_view.get(), QPoint(25, 25));
        // The move sets 10 in both rounds, replacing the 100 of an answered press. The reply plays
        // no part in it, since the answer writes slot 4 only for presses.
        EXPECT_EQ(m_view->Mouse().GetAutoScrollInterval(), 10);
        // The ticks repeat the move with the button held.
        m_recording->m_requests.clear();
        // The record was just emptied and no mouse event is sent from here on, so any word that
        // turns up while the event loop runs comes from the timer.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !MouseWords().empty(); }));
        const std::vector<unsigned> ticks = MouseWords();
        for (const unsigned word : ticks)
            EXPECT_EQ(word, 0x101u);
        QTest::mouseRelease(m_view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(25, 25));
        EXPECT_EQ(m_view->Mouse().GetAutoScrollInterval(), 0);
    }
}

// Code n becomes command 6583 + n, so 3 gives 6586 and 11 gives 6594. In the first case the
// default 5 stands behind the ending 0 and is not in the menu, so no entry is the default. In the
// second, 12 is skipped and the list goes on.
TEST_F(ViewInputTest, ARightReleaseShowsTheMenuItsAnswerDescribes) {
    const struct {
        std::vector<int> codes;
        int defaultCode;
        std::vector<unsigned> commands;
        unsigned defaultCommand;
        bool dropCancelled;
    } cases[] = {
        // Only codes 1 to 11 name entries, and the list ends at the first 0.
        {{3, 0, 5}, 5, {6586}, 0, false},
        {{12, 1, 11}, 11, {6584, 6594}, 6594, false},
        // A drop menu closed without a choice cancels the drop.
        {{8, 9, 10, 11}, 9, {6591, 6592, 6593, 6594}, 6592, true},
    };
    for (const auto& c : cases) {
        CInputState description;
        for (const int code : c.codes)
            description.AddTag(code);
        description.SetKind(c.defaultCode);
        AnswerMouse(false, &description);
        m_recording->m_requests.clear();
        ShownMenu shown;
        // Armed before the mouse events, because the release below comes back only after the menu
        // has been closed.
        ReadMenuWhenShown(shown);
        QTest::mousePress(m_view.get(), Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
        QTest::mouseRelease(m_view.get(), Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
        EXPECT_TRUE(shown.shown);
        EXPECT_EQ(shown.commands, c.commands);
        EXPECT_EQ(shown.defaultCommand, c.defaultCommand);
        const std::vector<CCommandMessage> drops = RequestsOf(CMD_DROP);
        ASSERT_EQ(drops.size(), c.dropCancelled ? 1u : 0u);
        if (c.dropCancelled) {
            // A 0 in slot 0 stands for no choice, which is how the drop is called off.
            EXPECT_EQ(Unsigned(drops[0], 0), 0u);
        }
    }
}

// The Menu key builds its popup from the document's state, the selection and the application's
// input state. The tables compare the order of the entries too, and a writable document adds
// 57635, 6492 and 6548 in between.
TEST_F(ViewInputTest, TheMenuKeyShowsTheStandardEntriesAllowedHere) {
    QMainWindow frame;
    frame.menuBar()->addMenu("File");
    frame.menuBar()->addMenu("Edit");
    frame.setCentralWidget(m_view.get());
    frame.show();
    CInputState input;
    // Tag 2 is the source of the last entry, 6585, by the same numbering as in the right-click
    // menu.
    input.AddTag(2);
    m_app.m_inputState = &input;
    CCommandMessage selectAll(CMD_SELECT_ALL, m_document.GetDocumentHost());
    // The selection is needed for the copy entry, which both lists expect.
    m_view->ExecuteRequest(selectAll);
    ASSERT_TRUE(m_view->GetEditor()->HasSelection());

    const struct {
        bool readOnly;
        std::vector<unsigned> commands;
    } cases[] = {
        // Read-only: select all, copy for the selection, and the input state's entries.
        {true, {57634, 6493, 6585}},
        {false, {57634, 57635, 6492, 6548, 6493, 6585}},
    };
    for (const auto& c : cases) {
        m_document.m_readOnly = c.readOnly;
        ShownMenu shown;
        ReadMenuWhenShown(shown);
        QTest::keyClick(m_view.get(), Qt::Key_Menu);
        EXPECT_TRUE(shown.shown) << c.readOnly;
        EXPECT_EQ(shown.commands, c.commands) << c.readOnly;
    }
    // The input state is a local of this test, so the application must let go of it before the
    // function returns.
    m_app.m_inputState = nullptr;
    // A main window deletes its central widget. Taking the view out leaves the fixture as its only
    // owner.
    frame.takeCentralWidget();
}

// Posting only queues: nothing runs until the event loop does, and then the last request posted
// runs first. Code that posts several requests which depend on each other has to post them in
// reverse.
TEST_F(ViewInputTest, RequestsPostedToTheWindowRunNewestFirst) {
    for (unsigned n = 1; n <= 3; ++n) {
        CCommandMessage request(CMD_EDIT_DONE, m_document.GetDocumentHost());
        request.SetUnsigned(0, n);
        EXPECT_TRUE(m_view->PostRequest(request, CViewServices::POST_TO_WINDOW));
    }
    EXPECT_TRUE(RequestsOf(CMD_EDIT_DONE).empty());
    QCoreApplication::processEvents();
    std::vector<unsigned> order;
    for (const CCommandMessage& request : RequestsOf(CMD_EDIT_DONE))
        order.push_back(Unsigned(request, 0));
    EXPECT_EQ(order, (std::vector<unsigned>{3, 2, 1}));
}

TEST_F(ViewInputTest, ACharacterTypedWhileUpdatesAreHeldIsInsertedAfterwards) {
    const std::string before = Body(1);
    g_MessageService->BeginBusy(CMessageService::BUSY_UPDATES);
    CCommandMessage typed = Typed('x');
    // The request counts as accepted although the text has not changed yet; the character is kept
    // until updates are let through.
    EXPECT_TRUE(m_view->ExecuteRequest(typed));
    EXPECT_EQ(Body(1), before);
    // Ends the hold begun above with the same kind; the insertion itself happens only when the
    // event loop runs next.
    g_MessageService->EndBusy(CMessageService::BUSY_UPDATES);
    QCoreApplication::processEvents();
    EXPECT_EQ(Body(1), "x" + before);
}

TEST_F(ViewInputTest, TheDocumentsRulesDecideWhatRuns) {
    CMemoryClipboard clipboard;
    m_app.m_clipboard = &clipboard;
    CCommandMessage selectAll(CMD_SELECT_ALL, m_document.GetDocumentHost());
    // Copy needs a selection, otherwise the second case would have nothing to put on the
    // clipboard.
    m_view->ExecuteRequest(selectAll);
    const struct {
        uint32_t infoFlags;
        int puts;
    } copies[] = {{0x8000, 0}, {0, 1}};
    for (const auto& c : copies) {
        m_document.m_infoFlags = c.infoFlags;
        clipboard.m_puts = 0;
        CCommandMessage copy(CMD_COPY, m_document.GetDocumentHost());
        // The flag 0x8000 does not make the request fail: it still returns true, and only the
        // number of puts tells that nothing was copied.
        EXPECT_TRUE(m_view->ExecuteRequest(copy));
        EXPECT_EQ(clipboard.m_puts, c.puts) << c.infoFlags;
    }

    m_document.m_readOnly = true;
    const std::string before = Body(1);
    const struct {
        CCommandMessage request;
        int beeps;
    } refused[] = {{Typed('y'), 1}, {CCommandMessage(CMD_SPLIT, m_document.GetDocumentHost()), 0}};
    for (const auto& c : refused) {
        // Beeps add up over the test, so each case compares the growth: 1 for the typed character
        // and 0 for the split.
        const int beeps = m_presenter.m_beeps;
        // The table is const while the executor takes a request it may write to, so each case runs
        // a copy.
        CCommandMessage request = c.request;
        EXPECT_FALSE(m_view->ExecuteRequest(request)) << request.GetCode();
        EXPECT_EQ(m_presenter.m_beeps - beeps, c.beeps) << request.GetCode();
    }
    EXPECT_EQ(Body(1), before);

    // The key-field request answers by its subtype: one with nothing to ask is done, the key dialog's (not
    // installed here) is refused.
    const struct {
        std::optional<unsigned> subtype;
        bool result;
    } keyRequests[] = {{6, true}, {5, false}, {3, false}, {std::nullopt, false}};
    for (const auto& c : keyRequests) {
        CCommandMessage request(70, m_document.GetDocumentHost());
        // Without a subtype slot 1 stays empty, which must be refused just like an unknown one and
        // not be read as 0.
        if (c.subtype)
            request.SetUnsigned(1, *c.subtype);
        EXPECT_EQ(m_view->ExecuteRequest(request) != 0, c.result) << c.subtype.value_or(0);
    }
}

TEST_F(ViewInputTest, OnlyALinkIntoThisDocumentIsLookedForHere) {
    // A marker the document lacks, reported when the request asks for it: only when the target lies here.
    const struct {
        // Class 1 is a target in this document; 2 and 3 lie elsewhere, and for them the missing
        // marker is not reported from here.
        int where;
        size_t reports;
    } cases[] = {{1, 1}, {2, 0}, {3, 0}};
    for (const auto& c : cases) {
        m_document.m_linkTargetClass = c.where;
        m_presenter.m_shown.clear();
        CCommandMessage request(CMD_FOLLOW_LINK, m_document.GetDocumentHost());
        request.SetString(0, "chapter.tex#nowhere");
        request.SetString(1, "report");
        EXPECT_FALSE(m_view->ExecuteRequest(request)) << c.where;
        // Reports are queued and not shown at once. Without the flush the count would be 0 even
        // where a report is due.
        g_MessageService->FlushQueued();
        EXPECT_EQ(m_presenter.m_shown.size(), c.reports) << c.where;
    }
}

// Covers two ways in: a tag applied by name and class, and a function key that is first looked up
// in the style. The outgoing request's code depends on the class, as with 24 for class 5, 25 for
// classes 3 and 4, and 27 for class 1.
TEST_F(ViewInputTest, TagsBecomeTheRequestsOfTheirClassUnlessTheDocumentForbidsThem) {
    // Only the function-key request runs for real, because it is the one that looks up the tag.
    // The requests it leads to are answered with 1 and not run, so no case changes the document
    // for the next.
    m_recording->m_answer = [](CCommandMessage& request) -> std::optional<int> {
        return request.GetCode() == CMD_APPLY_FKEY_TAG ? std::nullopt : std::optional<int>(1);
    };
    // What reached the executor after the tag's own request: the code and its slots 0 and 1 as text.
    const auto sent = [this] {
        std::vector<std::string> requests;
        for (const CCommandMessage& request : m_recording->m_requests) {
            if (request.GetCode() == CMD_APPLY_FKEY_TAG)
                continue;
            std::string text = std::to_string(request.GetCode());
            for (int slot = 0; slot < 2; ++slot) {
                CCharString name;
                unsigned value = 0;
                // Text is tried before a number, and a slot with neither adds nothing. So "27 4
                // emph" has a number and then a name, "27 8" has no second slot and "19" has none.
                if (request.GetString(slot, name))
                    text += std::string(" ") + name.GetString();
                else if (request.GetUnsigned(slot, value))
                    text += " " + std::to_string(value);
            }
            requests.push_back(text);
        }
        m_recording->m_requests.clear();
        return requests;
    };
    const struct {
        const char* name;
        int tagClass;
        // In these cases 0x10 stops the environments and their removal, 0x8 the text tags and the
        // return to plain text, and 0x4 and 0x20 stop class 4. Class 3 still goes through under
        // 0x4.
        unsigned flags;
        std::vector<std::string> requests;
    } cases[] = {
        {"itemize", 5, 0, {"24 itemize 5"}},
        {"itemize", 9, 0x10, {}},
        {"section", 3, 0x4, {"25 section 3"}},
        {"section", 4, 0x4, {}},
        {"section", 4, 0x20, {}},
        {"emph", 1, 0, {"27 4 emph"}},
        {"emph", 2, 0x8, {}},
        {"(no environment)", 0, 0, {"19"}},
        {"(no environment)", 0, 0x10, {}},
        {"(plain text)", 0, 0, {"27 8"}},
        {"(plain text)", 0, 0x8, {}},
        {"unknown", 0, 0, {}},
    };
    for (const auto& c : cases) {
        m_document.m_flags = c.flags;
        m_view->Tags().ApplyTag(c.name, c.tagClass);
        EXPECT_EQ(sent(), c.requests) << c.name << " " << c.tagClass << " " << c.flags;
    }
    m_document.m_flags = 0;

    // The function keys of the style: F1 the body text, F2 a section heading; F9 has no tag.
    const struct {
        // Counted from 0, so F1 is 0 and F9 is 8.
        unsigned key;
        std::vector<std::string> requests;
    } keys[] = {{0, {"25 Body Text 3"}}, {1, {"25 Section 4"}}, {8, {}}};
    for (const auto& c : keys) {
        CCommandMessage request(CMD_APPLY_FKEY_TAG, m_document.GetDocumentHost());
        request.SetUnsigned(0, c.key);
        // A key without a tag is also accepted; only the empty list of requests shows that it did
        // nothing.
        EXPECT_TRUE(m_view->ExecuteRequest(request));
        EXPECT_EQ(sent(), c.requests) << c.key;
    }
}

TEST_F(ViewInputTest, AComputationChosenWithCtrlHeldAsksForItsOptions) {
    // Read-only, so that the editor refuses the computations after the executor has marked them.
    m_document.m_readOnly = true;
    // Ctrl is pressed without being released, so it counts as held for the whole table below.
    QTest::keyPress(m_view.get(), Qt::Key_Control, Qt::ControlModifier);
    const struct {
        int code;
        bool options;
    } cases[] = {{CMD_COMPUTE, true}, {CMD_ENGINE_TEXT, true}, {136, true}, {CMD_SOLVE_EXACT, false}};
    for (const auto& c : cases) {
        CCommandMessage request(c.code, m_document.GetDocumentHost());
        m_view->ExecuteRequest(request);
        unsigned options = 0;
        // The mark is read from the request itself, since the recorded copy was made before the
        // executor wrote slot 8. Where the slot is missing, the first half is false and the value
        // is not looked at. The return value says nothing here, as the read-only document refuses
        // the work.
        EXPECT_EQ(request.GetUnsigned(8, options) && options == 1, c.options) << c.code;
    }
    QTest::keyRelease(m_view.get(), Qt::Key_Control, Qt::NoModifier);
    CCommandMessage request(CMD_COMPUTE, m_document.GetDocumentHost());
    m_view->ExecuteRequest(request);
    // With Ctrl up the slot must stay empty and not hold a 0, so that the request is the same as
    // one that never had the option.
    EXPECT_EQ(request.GetSlotType(8), CCommandMessage::SLOT_EMPTY);
}

// Compares two ways to hand over a request while the window is minimized: run directly it is
// refused with a beep, posted it is accepted and kept.
TEST_F(ViewInputTest, AMinimizedFrameRefusesRequestsAndRunsWhatWasPostedWhenShownAgain) {
    m_view->showMinimized();
    ASSERT_TRUE(m_view->isMinimized());
    const int beeps = m_presenter.m_beeps;
    CCommandMessage now(CMD_EDIT_DONE, m_document.GetDocumentHost());
    now.SetUnsigned(0, 1);
    EXPECT_FALSE(m_view->ExecuteRequest(now));
    EXPECT_EQ(m_presenter.m_beeps, beeps + 1);

    // The refused request was recorded on its way in, so it is dropped here to keep it out of the
    // counts below.
    m_recording->m_requests.clear();
    CCommandMessage posted(CMD_EDIT_DONE, m_document.GetDocumentHost());
    posted.SetUnsigned(0, 2);
    EXPECT_TRUE(m_view->PostRequest(posted, CViewServices::POST_TO_WINDOW));
    QCoreApplication::processEvents();
    // The posted request has not even been tried: an attempt that was refused would have left an
    // entry in the record.
    ASSERT_EQ(RequestsOf(CMD_EDIT_DONE).size(), 0u);

    m_view->showNormal();
    QCoreApplication::processEvents();
    const std::vector<CCommandMessage> ran = RequestsOf(CMD_EDIT_DONE);
    ASSERT_EQ(ran.size(), 1u);
    // The value 2 identifies the posted request; the refused one, numbered 1, is not run later.
    EXPECT_EQ(Unsigned(ran[0], 0), 2u);
}

TEST_F(ViewInputTest, ClicksOnTheirWayWhenTheEngineFlushesThemAreIgnored) {
    AnswerMouse(false);
    // Events are built by hand to give press and release a chosen time stamp. The result is
    // everything recorded so far, which is why the record is cleared between calls.
    const auto press = [this](ulong timestamp) {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(30, 30), m_view->mapToGlobal(QPointF(30, 30)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        event.setTimestamp(timestamp);
        QCoreApplication::sendEvent(m_view.get(), &event);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(30, 30), m_view->mapToGlobal(QPointF(30, 30)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        release.setTimestamp(timestamp);
        QCoreApplication::sendEvent(m_view.get(), &release);
        return MouseWords();
    };
    EXPECT_EQ(press(5000), (std::vector<unsigned>{0x102, 0x104}));
    m_view->Mouse().FlushMouseClicks();
    m_recording->m_requests.clear();
    // Stamped before the flush: already on its way.
    EXPECT_EQ(press(5000), (std::vector<unsigned>{0x104}));
    m_recording->m_requests.clear();
    EXPECT_EQ(press(5000 + 60000), (std::vector<unsigned>{0x102, 0x104}));
}

// SetCursorShape answers with the type in force before the call. The cases form a chain in which
// each expects the type left by the one before, so their order matters: 14 and -1 are refused, and
// 12 is still the previous type when 9 is set.
TEST_F(ViewInputTest, CursorShapesChangeOnlyToTypesThatCanBeLoaded) {
    const LayoutKey key = ViewKey();
    const struct {
        int type;
        int previous;
        Qt::CursorShape shape;
    } cases[] = {
        {2, 1, Qt::IBeamCursor},
        {0, 2, Qt::BlankCursor},
        {12, 0, Qt::CrossCursor},
        // Out of range: the type stays.
        {14, 12, Qt::CrossCursor},
        {-1, 12, Qt::CrossCursor},
        {9, 12, Qt::SizeHorCursor},
    };
    // The editor's hover over the text has shown the I-beam already: the cases start from the arrow.
    m_view->Mouse().SetCursorShape(key, 1);
    for (const auto& c : cases) {
        EXPECT_EQ(m_view->Mouse().SetCursorShape(key, c.type), c.previous) << c.type;
        EXPECT_EQ(m_view->cursor().shape(), c.shape) << c.type;
    }
    // A program cursor the resource library lacks leaves the shape as it is.
    EXPECT_EQ(m_view->Mouse().SetCursorShape(key, 4), 9);
    // The answer 9 once more proves that the failed type 4 was not stored; otherwise this call
    // would have returned 4.
    EXPECT_EQ(m_view->Mouse().SetCursorShape(key, 1), 9);
}

TEST_F(ViewInputTest, TheCompositionWindowStandsAtTheCaretsDevicePoint) {
    const LayoutKey key = ViewKey();
    // The device context is reached between begin and end of drawing. The result tells whether
    // this call opened the drawing, and only then may it be closed here.
    const bool made = m_view->BeginDrawing(key, nullptr);
    // The expected point comes from the view's own mapping, so the comparison holds at whatever
    // zoom and scroll position the view has.
    const DevicePoint device = m_view->GetDrawingDC()->LPtoDP(DevicePoint{1152, -2304});
    if (made)
        m_view->EndDrawing(key, nullptr);
    m_view->Keyboard().PlaceCompositionWindow(key, DevicePoint{1152, -2304});
    // This is the query an input method uses to place its window, so it has to give device pixels
    // of the widget and not the logical units passed in above.
    const QRect place = m_view->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_EQ(place.topLeft(), QPoint(device.x, device.y));
    EXPECT_TRUE(m_view->inputMethodQuery(Qt::ImEnabled).toBool());
}

} // namespace
