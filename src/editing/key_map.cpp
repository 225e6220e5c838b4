/*
 * Stores key bindings in one linked chain per key number and answers keystrokes from them.
 * Insertion decides precedence: higher map ids stand nearer the head, and within one id the newest
 * binding does, so a lookup can stop at its first match. A two-key sequence takes one place in the
 * chain, as a prefix binding that owns a list of second keys. FindBinding and ExecuteBinding share
 * the same search, so what the first reports is what the second runs, as long as the map is
 * unchanged between them.
 */
#include "editing/key_map.h"

#include "editing/action_ref.h"
#include "storage/document_host.h"

// The text has to be set before Execute, since the action reference lives only for this call. An
// empty text sets no parameter at all.
void RunBoundAction(int action, const CCharString& text, CDocumentHost* target) {
    CActionRef ref(action, SettingsOf(target));
    if (!text.IsEmpty())
        ref.SetParamText(text);
    ref.Execute(target);
}

void CKeyActionBinding::Execute(CDocumentHost* target) {
    RunBoundAction(m_action, m_text, target);
}

// AddEntry pushes at the head, so when a second key was added twice the newer entry is met first
// and hides the older one.
const CKeySecondEntry* CKeyPrefixBinding::FindEntry(int secondKey, bool secondShift) const {
    for (const CKeySecondEntry* entry = m_entries.get(); entry; entry = entry->m_next.get()) {
        if (entry->m_secondKey == secondKey && entry->m_secondShift == secondShift)
            return entry;
    }
    return nullptr;
}

// A prefix refuses a second key it has no entry for, which lets the search go on to the bindings
// further down the chain.
bool CKeyPrefixBinding::Matches(const CKeyStroke& stroke) const {
    return stroke.GetModifierBits() == m_modifiers &&
           (stroke.m_secondKey == KEY_NONE || FindEntry(stroke.m_secondKey, stroke.m_secondShift));
}

bool CKeyPrefixBinding::ExecuteSecond(int secondKey, bool secondShift, CDocumentHost* target) {
    const CKeySecondEntry* entry = FindEntry(secondKey, secondShift);
    if (entry)
        RunBoundAction(entry->m_action, entry->m_text, target);
    return entry != nullptr;
}

void CKeyPrefixBinding::AddEntry(int secondKey, bool secondShift, int action, const CCharString& text) {
    auto entry = std::make_unique<CKeySecondEntry>(CKeySecondEntry{nullptr, secondKey, secondShift, action, text});
    // The old list moves into the new entry before the entry becomes the head; in the reverse
    // order the list would be lost.
    entry->m_next = std::move(m_entries);
    m_entries = std::move(entry);
}

void CKeyPrefixBinding::ForEachAction(const std::function<void(int action)>& visit) const {
    for (const CKeySecondEntry* entry = m_entries.get(); entry; entry = entry->m_next.get())
        visit(entry->m_action);
}

CKeyMap::CKeyMap() {
    BuildDefault();
}

CKeyMap::~CKeyMap() {
    // Long chains would otherwise be destroyed recursively through their links.
    for (std::unique_ptr<CKeyBinding>& head : m_chains) {
        // The move detaches the rest of the chain before the old head is deleted, so that node
        // dies with an empty link and no recursion starts.
        while (head)
            head = std::move(head->m_next);
    }
}

void CKeyMap::ForEachAction(const std::function<void(int action)>& visit) const {
    for (const std::unique_ptr<CKeyBinding>& head : m_chains) {
        for (const CKeyBinding* binding = head.get(); binding; binding = binding->m_next.get())
            binding->ForEachAction(visit);
    }
}

void CKeyMap::Insert(int key, std::unique_ptr<CKeyBinding> binding) {
    // The key indexes the array unchecked; callers test it with IsKey first.
    std::unique_ptr<CKeyBinding>* link = &m_chains[static_cast<size_t>(key)];
    // The strict comparison stops before equal ids. With ids 5, 3, 3 in the chain, a new binding
    // of id 3 goes right after the 5 and ahead of both older ones.
    while (*link && (*link)->m_mapId > binding->m_mapId)
        link = &(*link)->m_next;
    binding->m_next = std::move(*link);
    *link = std::move(binding);
}

// Unlinks at most one binding, the first that fits. The cached prefix is a plain pointer into the
// chain, so it is cleared before its binding is destroyed.
void CKeyMap::RemoveBinding(int key, uint16_t mapId, int modifiers, bool sequence) {
    for (std::unique_ptr<CKeyBinding>* link = &m_chains[static_cast<size_t>(key)]; *link; link = &(*link)->m_next) {
        CKeyBinding& binding = **link;
        if (binding.m_mapId == mapId && binding.m_modifiers == modifiers && binding.IsSequence() == sequence) {
            if (&binding == m_cachedPrefix)
                m_cachedPrefix = nullptr;
            *link = std::move(binding.m_next);
            // The loop must end here: the binding is gone, and the link may now be null, which the
            // loop's step would dereference.
            return;
        }
    }
}

void CKeyMap::AddBinding(uint16_t mapId, int key, int modifiers, int action, const CCharString& text) {
    if (!IsKey(key))
        return;
    // Only a sequence with the same key, map id and modifiers is removed. An earlier single-key
    // binding stays in the chain, but the new one is inserted ahead of it and answers first.
    RemoveBinding(key, mapId, modifiers, true);
    Insert(key, std::make_unique<CKeyActionBinding>(mapId, modifiers, action, text));
}

void CKeyMap::AddSequence(uint16_t mapId, int key, int modifiers, int secondKey, bool secondShift, int action,
                          const CCharString& text) {
    if (!IsKey(key))
        return;
    CKeyPrefixBinding* prefix = nullptr;
    // Consecutive calls for the same first key reuse the prefix without a search. The shortcut may
    // skip removing a single-key binding, because AddBinding removes the prefix, and with it the
    // cache, before it puts such a binding in.
    if (m_cachedPrefix && m_cachedKey == key && m_cachedPrefix->m_mapId == mapId &&
        m_cachedPrefix->m_modifiers == modifiers) {
        prefix = m_cachedPrefix;
    } else {
        RemoveBinding(key, mapId, modifiers, false);
        for (CKeyBinding* binding = m_chains[static_cast<size_t>(key)].get(); binding && !prefix;
             binding = binding->m_next.get()) {
            if (binding->m_mapId == mapId && binding->m_modifiers == modifiers && binding->IsSequence())
                prefix = static_cast<CKeyPrefixBinding*>(binding);
        }
        if (!prefix) {
            auto created = std::make_unique<CKeyPrefixBinding>(mapId, modifiers);
            // The plain pointer is taken before Insert receives ownership; it stays valid because
            // the chain moves links, not bindings.
            prefix = created.get();
            Insert(key, std::move(created));
        }
    }
    m_cachedPrefix = prefix;
    m_cachedKey = key;
    prefix->AddEntry(secondKey, secondShift, action, text);
}

CKeyBinding* CKeyMap::Find(const CKeyStroke& stroke) const {
    const int key = stroke.GetLookupKey();
    if (!IsKey(key))
        return nullptr;
    // For example, if a prefix of map 2 lacks the second key and one of map 1 has it, the first
    // does not match and the second is returned.
    for (CKeyBinding* binding = m_chains[static_cast<size_t>(key)].get(); binding; binding = binding->m_next.get()) {
        if (binding->Matches(stroke))
            return binding;
    }
    return nullptr;
}

int CKeyMap::FindBinding(const CKeyStroke& stroke) const {
    const CKeyBinding* binding = Find(stroke);
    if (!binding)
        return FOUND_NONE;
    if (!binding->IsSequence())
        return FOUND_SINGLE;
    // Matches has already verified the second key, so a sequence reported here has an entry to
    // run.
    return stroke.m_secondKey != KEY_NONE ? FOUND_SEQUENCE : FOUND_PREFIX;
}

// Returns true for a bare prefix too, although nothing runs; the caller has to use FindBinding to
// learn that a second key is awaited.
bool CKeyMap::ExecuteBinding(const CKeyStroke& stroke) {
    CKeyBinding* binding = Find(stroke);
    if (!binding)
        return false;
    if (!binding->IsSequence())
        binding->Execute(stroke.m_target);
    else if (stroke.m_secondKey != KEY_NONE)
        static_cast<CKeyPrefixBinding*>(binding)->ExecuteSecond(stroke.m_secondKey, stroke.m_secondShift,
                                                                stroke.m_target);
    return true;
}
