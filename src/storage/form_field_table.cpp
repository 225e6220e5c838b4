/*
 * Keeps the form's fields in an ordered map of lists, one list for each pair of name and kind.
 * Insert, Find and Remove go straight to one list by its key, while TakeNodesOf and RemoveTable
 * sweep all lists, by record or by table. A method that takes out a list's last node also erases
 * its key, which lets IsEmpty look at the map alone. As the nodes sit in lists, a pointer from
 * Find outlives insertions and removals of other nodes.
 */
#include "storage/form_field_table.h"

#include "document/objects/input_field.h"
#include "foundation/number_format.h"
#include "foundation/resource_strings.h"

#include <algorithm>
#include <cctype>

CFormFieldTable::Key CFormFieldTable::KeyOf(const CCharString& name, int32_t kind) {
    // Built from the length, so bytes after an embedded NUL count here just as they do in
    // SameText.
    return {std::string(name.GetString(), static_cast<size_t>(name.GetLength())), kind};
}

// With the word "Button" and the values "Button2", "Button7" and "Button7a", the last is skipped
// for its letter, the highest number is 7 and the result is "Button8". Gaps such as 3 are not
// filled.
bool CFormFieldTable::FreshValue(const CResourceModule* resources, const Chain& chain, int32_t kind,
                                 CCharString& value) {
    CCharString word;
    if (!LoadResString(resources, word, static_cast<unsigned>(kind)) || word.IsEmpty())
        return false;
    int highest = 0;
    for (const CFormFieldNode& node : chain) {
        const CCharString& taken = node.data.value;
        // A value that is the bare word has to be skipped here: its rest is empty, and all_of is
        // true for an empty range.
        if (taken.GetLength() <= word.GetLength() || !SameText(taken.Left(word.GetLength()), word))
            continue;
        const CCharString digits = taken.Mid(word.GetLength());
        const char* text = digits.GetString();
        if (std::all_of(text, text + digits.GetLength(),
                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            highest = std::max(highest, StringToDecimal(text));
    }
    value = word + IntToString(highest + 1);
    return true;
}

bool CFormFieldTable::Insert(const CResourceModule* resources, const CRecordRef& reference, CFormFieldData& data,
                             bool fresh) {
    Chain& chain = m_chains[KeyOf(data.name, data.kind)];
    // Work goes on in a copy, so the caller's data stays as it was when no fresh value can be
    // made.
    CFormFieldData stored = data;
    if (fresh) {
        const bool taken = std::any_of(chain.begin(), chain.end(),
                                       [&](const CFormFieldNode& node) { return node.data.IsSameField(stored); });
        // A picture's value is its source and a text box's the reader's text: those are never replaced.
        const bool renamable = stored.kind != CInputField::TYPE_IMAGE && stored.kind != CInputField::TYPE_TEXT &&
                               stored.kind != CInputField::TYPE_PASSWORD;
        if (taken && renamable) {
            if (!FreshValue(resources, chain, stored.kind, stored.value)) {
                if (chain.empty())
                    m_chains.erase(KeyOf(data.name, data.kind));
                return false;
            }
            stored.picturePath.Empty();
        }
        // A copy of a checked button would otherwise leave two checked in one group. With `fresh`
        // false the flag is kept.
        if (stored.kind == CInputField::TYPE_RADIO)
            stored.checked = 0;
    }
    chain.push_back({reference, stored});
    // The caller needs the value actually stored, since Find compares values and would miss a
    // renamed field.
    data = stored;
    m_modified = true;
    return true;
}

// Equal fields may sit in several paragraphs, so the record decides between them; without a match
// there, the first equal node stands in unless `strict`. A null record together with `strict`
// therefore finds nothing.
CFormFieldNode* CFormFieldTable::Find(const CFormFieldData& data, const CRecordRef* record, bool strict) {
    Chain* chain = GetChain(data.name, data.kind);
    if (!chain)
        return nullptr;
    CFormFieldNode* first = nullptr;
    for (CFormFieldNode& node : *chain) {
        if (!node.data.IsSameField(data))
            continue;
        if (record && node.reference.Compare(*record) == CRecordTable::ORDER_SAME)
            return &node;
        if (!first)
            first = &node;
    }
    return strict ? nullptr : first;
}

CFormFieldTable::Chain* CFormFieldTable::GetChain(const CCharString& name, int32_t kind) {
    const auto chain = m_chains.find(KeyOf(name, kind));
    return chain == m_chains.end() ? nullptr : &chain->second;
}

bool CFormFieldTable::Remove(const CFormFieldData& data, const CRecordRef* record) {
    const CFormFieldNode* found = Find(data, record, false);
    if (!found)
        return false;
    const auto chain = m_chains.find(KeyOf(data.name, data.kind));
    // Compares addresses, not contents, so equal fields of other paragraphs stay. The data is not
    // used after this, so it may be the node's own.
    chain->second.remove_if([found](const CFormFieldNode& node) { return &node == found; });
    if (chain->second.empty())
        m_chains.erase(chain);
    m_modified = true;
    return true;
}

// One paragraph can hold fields of several names and kinds, so every chain is searched. Each node
// is copied out before erase destroys it.
std::vector<CFormFieldNode> CFormFieldTable::TakeNodesOf(const CRecordRef& reference) {
    std::vector<CFormFieldNode> taken;
    for (auto chain = m_chains.begin(); chain != m_chains.end();) {
        for (auto node = chain->second.begin(); node != chain->second.end();) {
            if (node->reference.Compare(reference) == CRecordTable::ORDER_SAME) {
                taken.push_back(*node);
                node = chain->second.erase(node);
            } else {
                ++node;
            }
        }
        chain = chain->second.empty() ? m_chains.erase(chain) : std::next(chain);
    }
    if (!taken.empty())
        m_modified = true;
    return taken;
}

void CFormFieldTable::RemoveTable(const CRecordTable* table) {
    for (auto chain = m_chains.begin(); chain != m_chains.end();) {
        const size_t before = chain->second.size();
        // The table is only compared by address, never read.
        chain->second.remove_if([table](const CFormFieldNode& node) { return node.reference.GetTable() == table; });
        if (chain->second.size() != before)
            m_modified = true;
        chain = chain->second.empty() ? m_chains.erase(chain) : std::next(chain);
    }
}

// The visitor must not remove nodes or chains, as the loops still stand on them, nor change a
// node's name or kind, which would leave it under the wrong key. Changes it makes are not noted:
// the caller has to call SetModified.
void CFormFieldTable::ForEach(const std::function<void(CFormFieldNode&)>& visitor) {
    for (auto& [key, chain] : m_chains) {
        for (CFormFieldNode& node : chain)
            visitor(node);
    }
}

void CFormFieldTable::ForEach(const std::function<void(const CFormFieldNode&)>& visitor) const {
    for (const auto& [key, chain] : m_chains) {
        for (const CFormFieldNode& node : chain)
            visitor(node);
    }
}
