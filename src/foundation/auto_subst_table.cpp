/*
 * Keeps text fragments under alphanumeric keys, loaded from the settings, with edits held beside
 * them until they are saved. A loaded entry is tagged with its kind digit, while an edit of the
 * same key sits in the same dictionary under a tag of its own, so one key can have several
 * entries. The Mark methods record edits; Commit either drops them or applies and writes them, and
 * then rebuilds the index. That index is a byte string holding the sorted keys as a prefix tree.
 */
#include "foundation/auto_subst_table.h"

#include "foundation/registry_store.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

constexpr int kBuckets = 31;
// Markers are depth + 1 and must stay below every key character, the lowest of which is '0'.
constexpr int kLowestKeyChar = '0';

CSettingsKey EntryKey(int index) {
    return CSettingsKey(SECTION_AUTO_SUBSTITUTION, CSettingsKey::NO_INDEX, KEY_AUTO_SUBSTITUTION_AUTO_SUBST_ENTRY,
                        index);
}

// Every value {790,792} of the settings by its index.
std::map<int, CCharString> ReadEntryValues(CSettingsStore* settings) {
    std::map<int, CCharString> values;
    if (!settings)
        return values;
    std::unique_ptr<CSettingsEnum> handle = settings->BeginEnum(CSettingsKey(SECTION_AUTO_SUBSTITUTION, 0));
    if (!handle)
        return values;
    // The enumeration runs over the whole section, so the wanted values are picked out by key
    // name; index 0 serves only to obtain that name.
    const CCharString entryName = EntryKey(0).GetKeyName(settings->GetResources());
    while (settings->EnumNext(handle.get()) < CRegistryStore::ENUM_NO_SECTION) {
        CSettingsKey key;
        CCharString value;
        if (settings->EnumGetKey(handle.get(), key) && key.m_keyIndex != CSettingsKey::NO_INDEX &&
            key.GetKeyName(settings->GetResources()).CompareNoCase(entryName.GetString()) == 0 &&
            settings->EnumGetValue(handle.get(), value))
            values.emplace(key.m_keyIndex, value);
    }
    settings->EndEnum(handle);
    return values;
}

// A copy the dictionary owns (it frees its values with std::free).
void* OwnedText(const char* text) {
    const size_t size = std::strlen(text) + 1;
    void* copy = std::malloc(size);
    // When malloc fails the entry gets a null value, which Lookup passes over.
    if (copy)
        std::memcpy(copy, text, size);
    return copy;
}

// With only ASCII letters and digits in a key, no key byte can be taken for a marker or the
// closing zero, and the first comma of a setting ends the key.
bool IsKeyChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The nodes of the keys [begin, end), which share their bytes before `position`, at the depth.
bool EncodeNodes(const std::vector<std::string>& keys, size_t begin, size_t end, int depth, size_t position,
                 std::string& index) {
    // '0' is 48, so the deepest marker is 47; keys that branch deeper make the whole encoding
    // fail.
    if (depth + 1 >= kLowestKeyChar)
        return false;
    for (size_t first = begin; first < end;) {
        size_t last = first + 1;
        // A key that ends at this position forms a group of its own. Being the shortest, it sorts
        // before the keys that continue it.
        if (keys[first].size() > position)
            while (last < end && keys[last][position] == keys[first][position])
                ++last;
        index += static_cast<char>(depth + 1);
        if (last - first == 1) {
            // The rest of the key may be empty: "ab" beside "abc" leaves just its marker and the
            // zero.
            index.append(keys[first], std::min(position, keys[first].size()));
            index += '\0';
        } else {
            // Sorted keys: the first of the group is the one that ends first.
            size_t common = position;
            // In sorted order, what the first and last key of a group share is shared by those
            // between, so comparing these two is enough.
            while (common < keys[first].size() && keys[last - 1][common] == keys[first][common])
                index += keys[first][common++];
            if (!EncodeNodes(keys, first, last, depth + 1, common, index))
                return false;
        }
        first = last;
    }
    return true;
}

} // namespace

CAutoSubstTable::CAutoSubstTable(CSettingsStore* settings) : m_settings(settings), m_table(kBuckets, true) {
    // The first value of a key wins: it is the one FindSettingIndex finds.
    for (const auto& [index, value] : ReadEntryValues(m_settings)) {
        CCharString key, fragment;
        int32_t kind = 0;
        if (ParseEntry(value, key, kind, fragment) && !Contains(key.GetString(), key.GetLength()))
            m_table.Insert(key.GetString(), key.GetLength(), kind, OwnedText(fragment.GetString()));
    }
    BuildIndex();
}

// Text of a pending edit outranks the stored text, so a change is visible before Commit. A key
// loaded under another kind than KIND_WRITTEN answers null unless an edit gives it text. The
// dictionary keeps ownership of the result.
const char* CAutoSubstTable::Lookup(const char* key, int length) const {
    void* value = nullptr;
    for (const int32_t tag : {int32_t(TAG_CHANGED), int32_t(TAG_ADDED), int32_t(KIND_WRITTEN)})
        if (m_table.Find(key, length, tag, &value) && value)
            return static_cast<const char*>(value);
    return nullptr;
}

// A stored key with a pending change is met twice in the walk, once for each tag; the duplicates
// go after sorting, which EncodeNodes needs for its grouping.
std::vector<std::string> CAutoSubstTable::SortedKeys() const {
    std::vector<std::string> keys;
    CCharString key;
    for (const CHashDictionary::Entry* entry = m_table.NextInOrderStr(nullptr, key, nullptr, nullptr); entry;
         entry = m_table.NextInOrderStr(entry, key, nullptr, nullptr))
        keys.emplace_back(key.GetString(), static_cast<size_t>(key.GetLength()));
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

std::vector<CCharString> CAutoSubstTable::ListKeys() const {
    std::vector<CCharString> list;
    for (const std::string& key : SortedKeys())
        list.emplace_back(key.data(), static_cast<int>(key.size()));
    return list;
}

bool CAutoSubstTable::Contains(const char* key, int length) const {
    return m_table.FindEntry(key, length, CHashDictionary::TAG_ANY) != nullptr;
}

// Tests proper prefixes only: the loop stops short of the full length, so the key's own entry does
// not count.
bool CAutoSubstTable::HasPrefixOf(const char* key, int length) const {
    for (int prefix = MIN_KEY_LENGTH; prefix < length; ++prefix)
        if (Contains(key, prefix))
            return true;
    return false;
}

CHashDictionary::Entry* CAutoSubstTable::FindStored(const char* key, int length) const {
    for (int32_t kind = 0; kind <= 9; ++kind)
        if (CHashDictionary::Entry* entry = m_table.FindEntry(key, length, kind))
            return entry;
    return nullptr;
}

// Keeps one entry for a key and tag by replacing the value where the pair exists. A null fragment
// stores a null value, as a removal does.
void CAutoSubstTable::Put(const char* key, int length, int32_t tag, const char* fragment) {
    void* value = fragment ? OwnedText(fragment) : nullptr;
    if (m_table.FindEntry(key, length, tag))
        m_table.SetValue(key, length, tag, value);
    else
        m_table.Insert(key, length, tag, value);
}

// Pending text for the key is dropped first. A key that was added and then removed before a Commit
// thus leaves no edit behind; only a stored key needs the removal mark.
void CAutoSubstTable::MarkRemoved(const char* key, int length) {
    m_table.Remove(key, length, TAG_ADDED);
    m_table.Remove(key, length, TAG_CHANGED);
    if (FindStored(key, length))
        Put(key, length, TAG_REMOVED, nullptr);
}

void CAutoSubstTable::MarkAdded(const char* key, int length, const char* fragment) {
    Put(key, length, TAG_ADDED, fragment);
}

// An added key stays marked as added when its text changes. Under TAG_CHANGED, Commit would not
// insert it, since it has no stored entry yet.
void CAutoSubstTable::MarkChanged(const char* key, int length, const char* fragment) {
    Put(key, length, m_table.FindEntry(key, length, TAG_ADDED) ? TAG_ADDED : TAG_CHANGED, fragment);
}

bool CAutoSubstTable::Commit(bool write) {
    struct Pending {
        CCharString key;
        int32_t tag;
        CCharString fragment;
    };
    // The edits are copied out before any is applied, because applying them removes and inserts
    // entries in the very table being walked.
    std::vector<Pending> pending;
    CCharString key;
    int32_t tag = 0;
    void* value = nullptr;
    for (const CHashDictionary::Entry* entry = m_table.NextInOrderStr(nullptr, key, &tag, &value); entry;
         entry = m_table.NextInOrderStr(entry, key, &tag, &value))
        if (tag >= TAG_REMOVED && tag <= TAG_CHANGED)
            pending.push_back({key, tag, value ? CCharString(static_cast<const char*>(value)) : CCharString()});
    bool written = true;
    const auto store = [this, &written](int index, const CCharString& text) {
        // WriteValue stands before `written` in the condition, so one failed write is remembered
        // without keeping the later edits from being tried.
        written = m_settings && m_settings->WriteValue(EntryKey(index), text, SETTINGS_LEVEL_USER) && written;
    };
    for (const Pending& edit : pending) {
        const char* bytes = edit.key.GetString();
        const int length = edit.key.GetLength();
        m_table.Remove(bytes, length, edit.tag);
        // Without `write` the edits are simply discarded, and the stored entries stay as they are.
        if (!write)
            continue;
        const CCharString text = edit.key + ",1," + edit.fragment;
        int index = 0;
        // Looked up afresh for each edit, since an earlier one may have filled or emptied a slot.
        const bool listed = FindSettingIndex(bytes, length, index);
        switch (edit.tag) {
        case TAG_REMOVED:
            while (CHashDictionary::Entry* stored = FindStored(bytes, length))
                m_table.RemoveEntry(bytes, length, stored);
            // The setting is emptied, not deleted; FindSettingIndex offers an empty slot to the
            // next new key.
            if (listed)
                store(index, CCharString());
            break;
        default: {
            // An added key and a changed stored one end as one stored entry of the kind written.
            const bool added = edit.tag == TAG_ADDED;
            if (added || FindStored(bytes, length)) {
                while (CHashDictionary::Entry* stored = FindStored(bytes, length))
                    m_table.RemoveEntry(bytes, length, stored);
                m_table.Insert(bytes, length, KIND_WRITTEN, OwnedText(edit.fragment.GetString()));
            }
            // An added key goes to its existing slot or the free one found, while a changed key is
            // written only where the settings already list it.
            if (added || listed)
                store(index, text);
            break;
        }
        }
    }
    BuildIndex();
    return written;
}

// Finds the slot of a key, or on false the slot a new one should take. The key must be followed by
// a comma or the end, so "ab" does not match "abc,1,$x$". A new key gets the lowest empty slot,
// else one past the highest index: 0, 1 and 4 in use give 5, and no values give 0.
bool CAutoSubstTable::FindSettingIndex(const char* key, int length, int& index) const {
    const std::map<int, CCharString> values = ReadEntryValues(m_settings);
    int freeIndex = -1;
    for (const auto& [at, value] : values) {
        if (value.GetLength() >= length && std::memcmp(value.GetString(), key, static_cast<size_t>(length)) == 0 &&
            (value.GetLength() == length || value[length] == ',')) {
            index = at;
            return true;
        }
        if (value.IsEmpty() && freeIndex < 0)
            freeIndex = at;
    }
    index = freeIndex >= 0 ? freeIndex : values.empty() ? 0 : values.rbegin()->first + 1;
    return false;
}

// m_index is replaced only after the new bytes are complete, so a failure leaves the previous
// index in force. The length comparison catches a buffer that did not take everything.
bool CAutoSubstTable::BuildIndex() {
    std::string index;
    if (!EncodeIndex(SortedKeys(), index))
        return false;
    CByteBuffer built;
    built.Put(index.data(), static_cast<int>(index.size()), CByteBuffer::PUT_REPLACE);
    if (built.GetLength() != index.size())
        return false;
    m_index = built;
    return true;
}

// Each node is a marker of depth + 1 followed by its bytes, and a zero ends a key. "ab", "abc" and
// "b" become \1 a b \2 \0 \2 c \0 \1 b \0, then the closing \1 \0; no keys give the closing pair
// alone. The reserved size, 14 here for 13 bytes, suffices because a group's extra marker is
// offset by the prefix bytes it saves.
bool CAutoSubstTable::EncodeIndex(const std::vector<std::string>& sortedKeys, std::string& index) {
    index.clear();
    size_t total = 2;
    for (const std::string& key : sortedKeys)
        total += key.size() + 2;
    index.reserve(total);
    if (!EncodeNodes(sortedKeys, 0, sortedKeys.size(), 0, 0, index))
        return false;
    index += '\1';
    index += '\0';
    return true;
}

bool CAutoSubstTable::IsValidKey(const char* key, int length) {
    return length >= MIN_KEY_LENGTH && length <= MAX_KEY_LENGTH && std::all_of(key, key + length, IsKeyChar);
}

CAutoSubstTable::FragmentCheck CAutoSubstTable::CheckFragment(const CCharString& fragment) {
    const int length = fragment.GetLength();
    if (length > MAX_FRAGMENT_LENGTH)
        return FragmentCheck::TOO_LONG;
    if (length < MIN_FRAGMENT_LENGTH || fragment[0] != '$')
        return FragmentCheck::NOT_ONE_MATH_STRING;
    // The first unescaped "$" after the opening one must be the last character.
    int at = 1;
    while (at < length && fragment[at] != '$')
        at += fragment[at] == '\\' ? 2 : 1;
    return at == length - 1 ? FragmentCheck::OK : FragmentCheck::NOT_ONE_MATH_STRING;
}

// Splits "abc,1,$x$" at its first comma, at 3, into key "abc", kind 1 and fragment "$x$" from
// position 6. The outputs are set only on success. The emptied slots that Commit leaves have no
// comma and are refused here.
bool CAutoSubstTable::ParseEntry(const CCharString& value, CCharString& key, int32_t& kind, CCharString& fragment) {
    const int comma = value.Find(',');
    // The kind digit and the separator come before the fragment's first character.
    if (comma < 0 || value.GetLength() < comma + 4)
        return false;
    const char digit = value[comma + 1];
    if (digit < '0' || digit > '9' || !IsValidKey(value.GetString(), comma))
        return false;
    key = value.Left(comma);
    kind = digit - '0';
    fragment = value.Mid(comma + 3);
    return true;
}
