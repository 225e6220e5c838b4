#pragma once

#include "foundation/byte_buffer.h"
#include "foundation/char_string.h"
#include "foundation/hash_dictionary.h"

#include <cstdint>
#include <string>
#include <vector>

class CSettingsStore;

// The automatic substitution table consulted while math is typed: short keys and the LaTeX fragments that replace
// them. Its entries are the indexed values {790,792} of the settings, "key,kind,fragment" with one kind digit (this
// program writes kind 1; only kind 1 is looked up); an empty value is a free slot. Edits are kept as pending entries
// beside the stored ones until Commit writes them (at the user level) or drops them. The application owns the table
// and lends it to the editors, whose typing walk reads its index.
class CAutoSubstTable {
public:
    // Tags of pending entries; stored entries carry their kind digit (0-9).
    enum : int32_t { TAG_REMOVED = 31111, TAG_ADDED = 31112, TAG_CHANGED = 31113 };
    enum : int32_t { KIND_WRITTEN = 1 };
    enum : int { MIN_KEY_LENGTH = 2, MAX_KEY_LENGTH = 63, MIN_FRAGMENT_LENGTH = 2, MAX_FRAGMENT_LENGTH = 229 };
    // How a fragment fares against the rules of the dialog.
    enum class FragmentCheck { OK, TOO_LONG, NOT_ONE_MATH_STRING };

    // Loads the entries of the settings store (none without one), which it keeps for Commit, and builds the index.
    explicit CAutoSubstTable(CSettingsStore* settings);
    CAutoSubstTable(const CAutoSubstTable&) = delete;
    CAutoSubstTable& operator=(const CAutoSubstTable&) = delete;

    // The fragment of a changed entry, else of an added one, else of a stored entry of kind 1; null when none. It
    // stays valid until the table changes.
    const char* Lookup(const char* key, int length) const;
    // Every key of the table once, in ascending byte order.
    std::vector<CCharString> ListKeys() const;
    bool Contains(const char* key, int length) const;
    // Whether a key of the table is a proper prefix of the key.
    bool HasPrefixOf(const char* key, int length) const;

    // Pending edits. Removing drops the key's pending additions and changes.
    void MarkRemoved(const char* key, int length);
    void MarkAdded(const char* key, int length, const char* fragment);
    // An added key not yet written stays added, with the new fragment.
    void MarkChanged(const char* key, int length, const char* fragment);
    // Writes the pending edits to the settings (`write`) or drops them, then rebuilds the index. False when a
    // settings value could not be written; the table holds the edits all the same.
    bool Commit(bool write);

    // The settings index whose value holds the key (true), or a free one (false): the first empty value, else one
    // past the last index.
    bool FindSettingIndex(const char* key, int length, int& index) const;
    // Rebuilds the index from every key; false (the old index kept) when the keys nest deeper than the markers can
    // tell from key characters.
    bool BuildIndex();
    // The table's sorted keys as a trie in pre-order, rebuilt whenever the table changes: each node opens with a
    // marker byte equal to its depth + 1 and holds either the rest of one key and a zero byte, or the characters its
    // keys share followed by the deeper nodes; marker 1 and a zero byte end it.
    const CByteBuffer& GetIndex() const { return m_index; }

    // Whether automatic substitution is turned off: typing then takes no key.
    bool IsOff() const { return m_off; }
    void SetOff(bool off) { m_off = off; }

    // 2 to 63 ASCII letters and digits: the characters the typing walk can match.
    static bool IsValidKey(const char* key, int length);
    // One math string, "$" + text + "$" without an unescaped "$" inside, of 2 to 229 characters.
    static FragmentCheck CheckFragment(const CCharString& fragment);
    // A settings value "key,kind,fragment" split; false for a value without a comma, one that ends before the
    // fragment, a kind that is not a digit, or a key that IsValidKey refuses.
    static bool ParseEntry(const CCharString& value, CCharString& key, int32_t& kind, CCharString& fragment);
    // The index of the sorted keys (see GetIndex); false when they nest too deep.
    static bool EncodeIndex(const std::vector<std::string>& sortedKeys, std::string& index);

private:
    // Replaces the value of the key's entry of that tag, or inserts one.
    void Put(const char* key, int length, int32_t tag, const char* fragment);
    // The entry of the key with a stored kind (0-9), or null.
    CHashDictionary::Entry* FindStored(const char* key, int length) const;
    std::vector<std::string> SortedKeys() const;

    CSettingsStore* m_settings;
    CHashDictionary m_table;
    CByteBuffer m_index;
    bool m_off = false;
};
