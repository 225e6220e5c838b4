#pragma once

#include "document/objects/device_types.h"

#include <QFont>
#include <QRect>
#include <QVariant>
#include <cstdint>

class CKeyTranslator;
class CTesvikView;
class QEvent;
class QInputMethodEvent;
class QKeyEvent;

// The keys and the input method of a view: every keystroke becomes a key event of the view's key map, Ctrl
// combinations reaching it before the shortcuts of the menus and tool bars; a composition of the input method shows
// at the caret and its result reaches the editor as one wide text insertion (view_keyboard.cpp,
// view_input_method.cpp).
class CViewKeyboard {
public:
    // Bits of the pane key options: which of Tab, Enter and Escape a view in a dialog takes from the dialog.
    enum : uint16_t { PANE_KEY_TAB = 0x1, PANE_KEY_ENTER = 0x2, PANE_KEY_ESCAPE = 0x4 };

    explicit CViewKeyboard(CTesvikView& view) : m_view(view) {}
    CViewKeyboard(const CViewKeyboard&) = delete;
    CViewKeyboard& operator=(const CViewKeyboard&) = delete;

    // The view's key press and key release; a release that is not the keyboard's goes on to the widget (false).
    void KeyPress(QKeyEvent& event);
    bool KeyRelease(QKeyEvent& event);
    // The key events the view takes before the widget's own handling: Tab and Backtab (the key map's next field,
    // not the next widget, unless a dialog keeps them) and the shortcut override of a Ctrl combination the key map
    // takes. Whether the event was taken.
    bool TakeKeyEvent(QEvent& event);
    void SetPaneKeyOptions(uint16_t options) { m_paneKeyOptions = options; }
    // The key map this view hands its keystrokes to instead of the application's.
    void UseKeyMap(CKeyTranslator* keyMap) { m_keyMap = keyMap; }
    // The key map the view's keystrokes go to: the one the view was given, else the application's.
    CKeyTranslator* GetKeyMap() const;

    void InputMethodEvent(QInputMethodEvent& event);
    // The answer to the input method's query; an invalid value for a query the widget answers.
    QVariant InputMethodQuery(Qt::InputMethodQuery query) const;
    void PlaceCompositionWindow(LayoutKey key, DevicePoint point);
    bool IsComposing() const { return m_composing; }

private:
    // A Ctrl combination offered to the key map before the shortcuts; whether the key map took it.
    bool OfferShortcutKey(QKeyEvent& event);
    // Tab, Enter and Escape of a view in a dialog are the dialog's unless the pane key options give them to the
    // view; Escape is the view's too while a button is held, to cancel the drag.
    bool LeavesKeyToDialog(int qtKey) const;
    // The key of a key press to the key map (or the cancel of a drag); whether it was taken.
    bool HandleKey(const QKeyEvent& event);
    // The text of a key press to the key map, one typed character each; whether any was sent.
    bool SendTypedText(const QKeyEvent& event);
    void SendCompositionNotice(unsigned state);

    CTesvikView& m_view;
    CKeyTranslator* m_keyMap = nullptr;
    // The key press to come was taken by the key map as a shortcut.
    bool m_keyTakenAsShortcut = false;
    // Bit 1 Tab, bit 2 Enter, bit 4 Escape handled by the view in a dialog frame.
    uint16_t m_paneKeyOptions = PANE_KEY_TAB | PANE_KEY_ENTER | PANE_KEY_ESCAPE;
    bool m_composing = false;
    // Device units: where the input method shows its composition, and the caret's font at the view's zoom (no
    // pixel size until a caret was placed).
    QRect m_compositionRect;
    QFont m_compositionFont;
};
