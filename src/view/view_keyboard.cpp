// Keys and typed text of the view: every keystroke becomes a key event of the key map; Ctrl combinations reach it
// before the shortcuts of the menus and tool bars. The view's own key map is chosen here too.

#include "view/view_keyboard.h"

#include "app/view_shell.h"
#include "editing/key_stroke.h"
#include "editing/key_translator.h"
#include "foundation/command_codes.h"
#include "view/tesvik_view.h"
#include "view/typed_characters.h"
#include "view/view_key_codes.h"

#include <QKeyEvent>

CKeyTranslator* CViewKeyboard::GetKeyMap() const {
    CViewShell* shell = m_view.GetShell();
    return m_keyMap != nullptr ? m_keyMap : shell != nullptr ? shell->GetKeyMap() : nullptr;
}

bool CViewKeyboard::LeavesKeyToDialog(int qtKey) const {
    if (!m_view.IsHostedInDialog())
        return false;
    switch (qtKey) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return (m_paneKeyOptions & PANE_KEY_TAB) == 0;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return (m_paneKeyOptions & PANE_KEY_ENTER) == 0;
    case Qt::Key_Escape:
        return (m_paneKeyOptions & PANE_KEY_ESCAPE) == 0 && !m_view.Mouse().IsButtonHeld();
    default:
        return false;
    }
}

bool CViewKeyboard::TakeKeyEvent(QEvent& event) {
    switch (event.type()) {
    case QEvent::KeyPress: {
        auto& key = static_cast<QKeyEvent&>(event);
        if ((key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) && !LeavesKeyToDialog(key.key())) {
            KeyPress(key);
            return true;
        }
        return false;
    }
    case QEvent::ShortcutOverride:
        return OfferShortcutKey(static_cast<QKeyEvent&>(event));
    default:
        return false;
    }
}

bool CViewKeyboard::OfferShortcutKey(QKeyEvent& event) {
    // The key map sees a Ctrl combination first; what it takes is no shortcut. A dialog's own shortcuts come first.
    if (m_view.IsHostedInDialog() || !event.modifiers().testFlag(Qt::ControlModifier) || !HandleKey(event))
        return false;
    m_keyTakenAsShortcut = true;
    event.accept();
    return true;
}

void CViewKeyboard::KeyPress(QKeyEvent& event) {
    if (m_keyTakenAsShortcut) {
        m_keyTakenAsShortcut = false;
        event.accept();
        return;
    }
    // Ignored, the key goes on to the dialog: its default button, its next control, its cancel.
    if (LeavesKeyToDialog(event.key())) {
        event.ignore();
        return;
    }
    bool handled = HandleKey(event);
    const bool typed = SendTypedText(event);
    if (!handled && event.key() == Qt::Key_Menu) {
        m_view.OnContextMenuKey();
        handled = true;
    }
    event.setAccepted(handled || typed);
}

bool CViewKeyboard::KeyRelease(QKeyEvent& event) {
    // Ctrl's release always reaches the key map: it ends a name typed with Ctrl held.
    if (event.key() != Qt::Key_Control || event.isAutoRepeat())
        return false;
    if (CKeyTranslator* keyMap = GetKeyMap())
        keyMap->TranslateKey(CKeyStroke(KEY_CTRL, m_view.GetDocumentEngine()));
    event.accept();
    return true;
}

bool CViewKeyboard::HandleKey(const QKeyEvent& event) {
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
    if (code == KEY_ESCAPE && m_view.GetEditor() && m_view.Mouse().IsButtonHeld()) {
        m_view.Mouse().CancelDrag();
        return true;
    }
    CKeyStroke stroke(code, m_view.GetDocumentEngine());
    SetKeyModifiers(stroke, modifiers, false);
    CKeyTranslator* keyMap = GetKeyMap();
    return keyMap != nullptr && keyMap->TranslateKey(stroke);
}

bool CViewKeyboard::SendTypedText(const QKeyEvent& event) {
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
            CKeyStroke stroke(unit, m_view.GetDocumentEngine());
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
