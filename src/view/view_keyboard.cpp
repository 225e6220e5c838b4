// Keys and typed text of the view: every keystroke becomes a key event of the key map; Ctrl combinations reach it
// before the shortcuts of the menus and tool bars.

#include "app/view_shell.h"
#include "editing/key_stroke.h"
#include "editing/key_translator.h"
#include "editing/mouse_event_word.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "view/mouse_event_words.h"
#include "view/tesvik_view.h"
#include "view/typed_characters.h"
#include "view/view_key_codes.h"

#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>

void CTesvikView::UseKeyMap(CKeyTranslator* keyMap) {
    m_keyMap = keyMap;
}

CKeyTranslator* CTesvikView::GetKeyMap() const {
    return m_keyMap != nullptr ? m_keyMap : m_shell != nullptr ? m_shell->GetKeyMap() : nullptr;
}

bool CTesvikView::LeavesKeyToDialog(int qtKey) const {
    if (!IsHostedInDialog())
        return false;
    switch (qtKey) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return (m_paneKeyOptions & PANE_KEY_TAB) == 0;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return (m_paneKeyOptions & PANE_KEY_ENTER) == 0;
    case Qt::Key_Escape:
        return (m_paneKeyOptions & PANE_KEY_ESCAPE) == 0 && !m_leftButtonHeld && !m_rightButtonHeld;
    default:
        return false;
    }
}

bool CTesvikView::OfferShortcutKey(QKeyEvent& event) {
    // The key map sees a Ctrl combination first; what it takes is no shortcut. A dialog's own shortcuts come first.
    if (IsHostedInDialog() || !event.modifiers().testFlag(Qt::ControlModifier) || !HandleKey(event))
        return false;
    m_keyTakenAsShortcut = true;
    event.accept();
    return true;
}

void CTesvikView::keyPressEvent(QKeyEvent* event) {
    if (m_keyTakenAsShortcut) {
        m_keyTakenAsShortcut = false;
        event->accept();
        return;
    }
    // Ignored, the key goes on to the dialog: its default button, its next control, its cancel.
    if (LeavesKeyToDialog(event->key())) {
        event->ignore();
        return;
    }
    bool handled = HandleKey(*event);
    const bool typed = SendTypedText(*event);
    if (!handled && event->key() == Qt::Key_Menu) {
        OnContextMenuKey();
        handled = true;
    }
    event->setAccepted(handled || typed);
}

void CTesvikView::keyReleaseEvent(QKeyEvent* event) {
    // Ctrl's release always reaches the key map: it ends a name typed with Ctrl held.
    if (event->key() != Qt::Key_Control || event->isAutoRepeat()) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    if (CKeyTranslator* keyMap = GetKeyMap())
        keyMap->TranslateKey(CKeyStroke(KEY_CTRL, GetDocumentEngine()));
    event->accept();
}

bool CTesvikView::HandleKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool alt = modifiers.testFlag(Qt::AltModifier);
    const CViewKey key = ViewKeyFromQtKey(event.key(), modifiers);
    if (IsCharacterKey(key.m_virtualKey, ctrl, alt))
        return false;
    // With Alt held and Ctrl up only the function keys are the key map's; the other keys open menus.
    const bool functionKey = key.m_virtualKey >= VK_F1 && key.m_virtualKey <= VK_F1 + 23;
    if (alt && !ctrl && !functionKey)
        return false;
    const int code = KeyCodeFromVirtualKey(key, modifiers.testFlag(Qt::ShiftModifier));
    if (code == KEY_NONE || code == 1 || code == KEY_SHIFT || code == KEY_CTRL || code == KEY_ALT)
        return false;
    if (code == KEY_ESCAPE && m_editor && (m_leftButtonHeld || m_rightButtonHeld)) {
        CancelDrag();
        return true;
    }
    CKeyStroke stroke(code, GetDocumentEngine());
    SetKeyModifiers(stroke, modifiers, false);
    CKeyTranslator* keyMap = GetKeyMap();
    return keyMap != nullptr && keyMap->TranslateKey(stroke);
}

bool CTesvikView::SendTypedText(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const QString text = event.text();
    // Ctrl without Alt types no character: its combinations are keys.
    const bool ctrlKey = modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier);
    if (text.isEmpty() || ctrlKey)
        return false;
    const int characterKey =
        KeyCodeFromVirtualKey(ViewKeyFromQtKey(event.key(), modifiers), modifiers.testFlag(Qt::ShiftModifier));
    CKeyTranslator* keyMap = GetKeyMap();
    bool sent = false;
    for (const QChar typed : text) {
        const bool converted = IsConvertedCharacter(typed.unicode());
        for (const char16_t unit : TypedCharacterUnits(typed.unicode())) {
            CKeyStroke stroke(unit, GetDocumentEngine());
            stroke.m_characterKey = characterKey;
            stroke.m_converted = converted;
            SetKeyModifiers(stroke, modifiers, true);
            if (keyMap)
                keyMap->TranslateKey(stroke);
            sent = true;
        }
    }
    return sent;
}

void CTesvikView::CancelDrag() {
    const unsigned word = (m_leftButtonHeld ? EVENT_LEFT : EVENT_RIGHT) |
                          ModifierEventBits(QGuiApplication::keyboardModifiers()) | EVENT_CANCEL;
    // The frame under a drag hears it as the mouse's own events do: the release that follows changes nothing.
    CCommandMessage message = MouseMessage(mapFromGlobal(QCursor::pos()), word);
    ExecuteRequest(message);
}
