/*
 * Routes a keystroke through three stages: collecting a name while Ctrl is held, completing a
 * sequence whose first key is pending, and then looking up a binding or inserting the character.
 * The first stage that claims the keystroke ends the routing. Two states last between calls: the
 * typed name with its first keystroke, and the pending prefix.
 */
#include "editing/key_translator.h"

#include "editing/action_messages.h"
#include "editing/action_target.h"
#include "editing/fragment_files.h"
#include "foundation/message_service.h"
#include "foundation/resource_strings.h"
#include "foundation/string_ids.h"
#include "storage/document_host.h"

namespace {

// Keys whose characters Ctrl-typing collects: the blank, digits, letters and the name punctuation.
bool IsNameKey(int key) {
    return TypedNameCharacter(key, false) != '\0';
}

} // namespace

CKeyTranslator::CKeyTranslator(const CResourceModule* resources) {
    LoadResString(resources, m_prompt, STRING_TAG_PROMPT);
}

bool CKeyTranslator::TranslateKey(const CKeyStroke& stroke) {
    // Ctrl typing comes before the pending prefix, so releasing Ctrl after a prefix such as a
    // Ctrl+function key is not taken for the second key.
    if (!stroke.m_alt && CtrlTyping(stroke))
        return true;
    if (m_pendingPrefix)
        return CompleteSequence(stroke);
    if (stroke.m_key != KEY_NONE)
        return LookupKey(stroke);
    // A keystroke with neither a key nor a character has nothing to insert.
    if (stroke.m_alt || stroke.m_ctrl || stroke.m_character == 0)
        return false;
    return InsertCharacterCode(stroke.m_character, stroke.m_target, stroke.m_converted ? 1 : 0);
}

bool CKeyTranslator::CtrlTyping(const CKeyStroke& stroke) {
    const int key = stroke.m_key;
    // Ctrl's own key without the Ctrl flag is its release. It is consumed even when no name was
    // typed.
    if (key == KEY_CTRL && !stroke.m_ctrl) {
        FinishTyping(stroke.m_target);
        return true;
    }
    // Ctrl is up but its release never arrived here: the name is dropped, and the keystroke goes
    // on to the later stages.
    if (!m_typed.IsEmpty() && !stroke.m_ctrl) {
        m_typed.Empty();
        m_firstTyped.reset();
        ShowPrompt(stroke.m_target);
        return false;
    }
    if (IsNameKey(key) && (stroke.m_ctrl || !m_typed.IsEmpty())) {
        // The whole first keystroke is kept, because the name alone cannot tell the key and
        // modifiers its binding needs.
        if (m_typed.IsEmpty())
            m_firstTyped = stroke;
        m_typed += TypedNameCharacter(key, stroke.m_shift);
        ShowPrompt(stroke.m_target);
        return true;
    }
    // Typing "ab" and then Backspace leaves "a", so the release of Ctrl runs the binding of the
    // first key.
    if (!m_typed.IsEmpty() && key == KEY_BACKSPACE) {
        m_typed = m_typed.Left(m_typed.GetLength() - 1);
        ShowPrompt(stroke.m_target);
        return true;
    }
    return false;
}

void CKeyTranslator::FinishTyping(CDocumentHost* target) {
    if (m_typed.IsEmpty())
        return;
    if (m_typed.GetLength() == 1) {
        // Ctrl with a single key runs that key's binding on Ctrl's release.
        LookupKey(*m_firstTyped);
    } else if (!InsertKeywordText(m_typed, target)) {
        LoadFragmentFile(m_typed, m_fragmentFolder, target);
    }
    // Cleared only after the lookup, which reads m_firstTyped by reference.
    m_typed.Empty();
    m_firstTyped.reset();
    ShowPrompt(target);
}

void CKeyTranslator::ShowPrompt(CDocumentHost* target) {
    ShowTargetStatus(target, PROMPT_PANE, m_prompt + m_typed, m_typed.IsEmpty());
}

bool CKeyTranslator::CompleteSequence(const CKeyStroke& stroke) {
    // The prefix is copied and cleared before anything runs, so one failed second key ends the
    // wait. The action goes to the target of the first keystroke.
    CKeyStroke sequence = *m_pendingPrefix;
    m_pendingPrefix.reset();
    sequence.m_secondKey = stroke.GetLookupKey();
    sequence.m_secondShift = stroke.m_shift;
    // A single-key binding further down the chain can also match here, since it ignores the second
    // key; it must not run as the end of a sequence.
    if (m_keyMap.FindBinding(sequence) == CKeyMap::FOUND_SEQUENCE)
        return m_keyMap.ExecuteBinding(sequence);
    SoundBeep(MessageServiceOf(stroke.m_target));
    return false;
}

bool CKeyTranslator::LookupKey(const CKeyStroke& stroke) {
    switch (m_keyMap.FindBinding(stroke)) {
    case CKeyMap::FOUND_SINGLE:
        m_keyMap.ExecuteBinding(stroke);
        return true;
    case CKeyMap::FOUND_PREFIX:
        // Keeps a copy, as the caller's keystroke may be gone when the second key arrives.
        m_pendingPrefix = stroke;
        return true;
    default:
        return false;
    }
}
