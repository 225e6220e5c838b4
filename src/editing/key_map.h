#pragma once

#include "editing/key_stroke.h"
#include "foundation/char_string.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class CDocumentHost;

// One binding in the chain of a key: a key with modifier bits, of one map.
class CKeyBinding {
public:
    CKeyBinding(uint16_t mapId, int modifiers) : m_mapId(mapId), m_modifiers(static_cast<uint16_t>(modifiers)) {}
    CKeyBinding(const CKeyBinding&) = delete;
    CKeyBinding& operator=(const CKeyBinding&) = delete;
    virtual ~CKeyBinding() = default;

    virtual bool Matches(const CKeyStroke& stroke) const = 0;
    virtual bool IsSequence() const = 0;
    virtual void Execute(CDocumentHost*) {}
    // Calls `visit` with the action code of the binding, or of each second key of a sequence.
    virtual void ForEachAction(const std::function<void(int action)>& visit) const = 0;

    uint16_t m_mapId;
    std::unique_ptr<CKeyBinding> m_next;
    uint16_t m_modifiers;
};

// A single key bound to an action code with an optional text parameter (empty for none).
class CKeyActionBinding : public CKeyBinding {
public:
    CKeyActionBinding(uint16_t mapId, int modifiers, int action, const CCharString& text)
        : CKeyBinding(mapId, modifiers), m_action(action), m_text(text) {}
    bool Matches(const CKeyStroke& stroke) const override { return stroke.GetModifierBits() == m_modifiers; }
    bool IsSequence() const override { return false; }
    void Execute(CDocumentHost* target) override;
    void ForEachAction(const std::function<void(int action)>& visit) const override { visit(m_action); }

    int32_t m_action;
    CCharString m_text;
};

// The second key of a sequence, with Shift or without, and its action.
struct CKeySecondEntry {
    std::unique_ptr<CKeySecondEntry> m_next;
    int32_t m_secondKey;
    bool m_secondShift;
    int32_t m_action;
    CCharString m_text;
};

// The first key of a sequence: its own execution does nothing; the second key chooses the entry that runs.
class CKeyPrefixBinding : public CKeyBinding {
public:
    using CKeyBinding::CKeyBinding;
    // The modifiers match, and the keystroke has no second key or one of the entries has it.
    bool Matches(const CKeyStroke& stroke) const override;
    bool IsSequence() const override { return true; }
    // Runs the first entry of the second key; false when there is none.
    bool ExecuteSecond(int secondKey, bool secondShift, CDocumentHost* target);
    void AddEntry(int secondKey, bool secondShift, int action, const CCharString& text);
    void ForEachAction(const std::function<void(int action)>& visit) const override;

private:
    const CKeySecondEntry* FindEntry(int secondKey, bool secondShift) const;

    std::unique_ptr<CKeySecondEntry> m_entries;
};

// The table of key bindings: a chain per key number, bindings of higher map ids first. Built once, with the default
// map, and never changed afterwards.
class CKeyMap {
public:
    // What FindBinding found.
    enum : int { FOUND_NONE = 0, FOUND_SINGLE = 1, FOUND_PREFIX = 2, FOUND_SEQUENCE = 3 };

    CKeyMap();
    CKeyMap(const CKeyMap&) = delete;
    CKeyMap& operator=(const CKeyMap&) = delete;
    ~CKeyMap();

    // Binds a key with modifiers to an action, replacing a sequence that starts with it; the text (when not empty)
    // is the action's parameter.
    void AddBinding(uint16_t mapId, int key, int modifiers, int action, const CCharString& text);
    // Binds the second key of a sequence, replacing a single-key binding of the first key.
    void AddSequence(uint16_t mapId, int key, int modifiers, int secondKey, bool secondShift, int action,
                     const CCharString& text);
    int FindBinding(const CKeyStroke& stroke) const;
    // Runs what FindBinding finds (nothing for a prefix without its second key); whether a binding was found.
    bool ExecuteBinding(const CKeyStroke& stroke);
    // The built-in keyboard of the program.
    void BuildDefault();
    // The first single key of the built-in keyboard, in the order it binds them, with which the map runs the action
    // without a text; false when no single key runs it (the second key of a sequence is no such key).
    bool FindDefaultKey(int action, int& key, int& modifiers) const;
    // Calls `visit` with the action code of every binding of every key, single keys and second keys alike.
    void ForEachAction(const std::function<void(int action)>& visit) const;

private:
    CKeyBinding* Find(const CKeyStroke& stroke) const;
    // Puts the binding into the key's chain before the bindings of its map id and lower ones.
    void Insert(int key, std::unique_ptr<CKeyBinding> binding);
    // Takes the binding of the key with the map id and modifiers out of the chain when it is (or is not) a
    // sequence.
    void RemoveBinding(int key, uint16_t mapId, int modifiers, bool sequence);
    static bool IsKey(int key) { return key >= 0 && key < KEY_COUNT; }

    std::array<std::unique_ptr<CKeyBinding>, KEY_COUNT> m_chains;
    // The prefix that the last AddSequence used, and its key.
    CKeyPrefixBinding* m_cachedPrefix = nullptr;
    int m_cachedKey = KEY_NONE;
};

// Makes an action of the code, gives it the text when there is one, and runs it on the target.
void RunBoundAction(int action, const CCharString& text, CDocumentHost* target);
