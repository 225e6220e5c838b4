#pragma once

#include "editing/key_map.h"
#include "editing/key_stroke.h"
#include "foundation/char_string.h"

#include <optional>

class CResourceModule;

// Turns the view's keystrokes into editing: bound keys and two-key sequences run their actions, unbound printable
// characters are inserted, and characters typed while Ctrl is held collect into a name that is inserted on Ctrl's
// release, as a keyword or else as a fragment file. The application makes one at start-up.
class CKeyTranslator {
public:
    // The status-bar pane that shows the typed name.
    static constexpr int PROMPT_PANE = 6;

    // The prompt is a string of the resource library given.
    explicit CKeyTranslator(const CResourceModule* resources);
    CKeyTranslator(const CKeyTranslator&) = delete;
    CKeyTranslator& operator=(const CKeyTranslator&) = delete;
    virtual ~CKeyTranslator() = default;

    // Whether the keystroke was consumed; a false answer leaves the key to the view. Virtual so that a view's
    // keystrokes can be watched on their way in.
    virtual bool TranslateKey(const CKeyStroke& stroke);
    CKeyMap& GetKeyMap() { return m_keyMap; }

private:
    bool CtrlTyping(const CKeyStroke& stroke);
    void FinishTyping(CDocumentHost* target);
    void ShowPrompt(CDocumentHost* target);
    bool CompleteSequence(const CKeyStroke& stroke);
    bool LookupKey(const CKeyStroke& stroke);

    CKeyMap m_keyMap;
    std::optional<CKeyStroke> m_pendingPrefix;
    // Filled from the settings at the first fragment lookup.
    CCharString m_fragmentFolder;
    CCharString m_prompt;
    CCharString m_typed;
    std::optional<CKeyStroke> m_firstTyped;
};
