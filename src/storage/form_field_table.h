#pragma once

#include "storage/form_field_data.h"
#include "storage/record_ref.h"

#include <functional>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CResourceModule;

// One input field of the document: the record of the paragraph that holds it and what the form knows of it.
struct CFormFieldNode {
    CRecordRef reference;
    CFormFieldData data;
};

// The input fields of a document, chained under their name and kind: a radio group is one chain, so a click can
// turn the others off, and a submit walks every chain. Set modified by every change until written.
class CFormFieldTable {
public:
    using Key = std::pair<std::string, int32_t>;
    using Chain = std::list<CFormFieldNode>;

    // Appends a node to the chain of the data's name and kind. A new field (`fresh`) that equals one already there
    // gets a fresh value, the kind's word and a number, so that the two can be told apart; a new radio button comes
    // in unchecked. The data takes what was stored. False when no fresh value can be made. The kinds' words are
    // strings of the resource library.
    bool Insert(const CResourceModule* resources, const CRecordRef& reference, CFormFieldData& data, bool fresh);
    // The node of that field, the one of the record given when there are several (only that one when `strict`);
    // null when there is none.
    CFormFieldNode* Find(const CFormFieldData& data, const CRecordRef* record, bool strict);
    // Removes the node Find answers; an emptied chain goes with it.
    bool Remove(const CFormFieldData& data, const CRecordRef* record);
    // The chain of a name and kind, or null.
    Chain* GetChain(const CCharString& name, int32_t kind);
    // Removes and answers the nodes of the record.
    std::vector<CFormFieldNode> TakeNodesOf(const CRecordRef& reference);
    // Forgets every node held by a record of the table.
    void RemoveTable(const CRecordTable* table);
    // Every node, chain by chain in the order of name and kind.
    void ForEach(const std::function<void(CFormFieldNode&)>& visitor);
    void ForEach(const std::function<void(const CFormFieldNode&)>& visitor) const;
    bool IsEmpty() const { return m_chains.empty(); }

    bool IsModified() const { return m_modified; }
    void SetModified() { m_modified = true; }
    void ClearModified() { m_modified = false; }

private:
    static Key KeyOf(const CCharString& name, int32_t kind);
    // The kind's word followed by one more than the highest number that follows the word in the chain's values.
    static bool FreshValue(const CResourceModule* resources, const Chain& chain, int32_t kind, CCharString& value);

    std::map<Key, Chain> m_chains;
    bool m_modified = false;
};
