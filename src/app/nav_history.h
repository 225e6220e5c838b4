#pragma once

#include "foundation/char_string.h"

#include <memory>
#include <string>
#include <vector>

// One place in a document that the user jumped from or to: the document by name (its path relative to the resource
// folder, or the title of an untitled one), a label for the history list and the position as an opaque block that
// only the document's view understands.
struct CNavRecord {
    // What the record stands for.
    enum Kind : int { KIND_EMPTY = 0, KIND_JUMP = 2, KIND_WINDOW_SWITCH = 3 };

    CCharString m_strDocName;
    CCharString m_strLabel;
    std::string m_data;
    int m_nKind = KIND_EMPTY;

    // The same place: the same document name and the same position block, whatever the label and kind.
    bool IsSamePlace(const CNavRecord& other) const {
        return m_strDocName == other.m_strDocName && m_data == other.m_data;
    }
};

// The application's browser-like history of the places the user jumped between, oldest first, with the current one
// marked. It grows for the whole run.
class CNavHistory {
public:
    // A jump from `from` (kind 2) to `to`, a jump to `to` from an untold place (`from` of kind 0, `to` of kind 2), or
    // a change of the focused window to `to` (`from` of kind 0, `to` of kind 3). A place equal to the newest one is
    // not added again. False when nothing could be added: a jump while `suppress` is set, or another pair of kinds.
    // Afterwards the newest record is the current one.
    bool Add(const CNavRecord& from, const CNavRecord& to, bool suppress);
    // Forgets the newest record; the one before becomes current.
    void DropLast();
    // One step towards the oldest or the newest record, which becomes current; null (nothing moves) at the end.
    const CNavRecord* Back();
    const CNavRecord* Forward();
    // The entries of the history list, newest first: the document name, ": " and the label.
    std::vector<CCharString> ListTexts() const;
    // The record n places before the newest (0 the newest); null outside the history.
    const CNavRecord* ItemFromEnd(int n) const;
    int GetCount() const { return static_cast<int>(m_items.size()); }
    // The index of the current record, oldest first; -1 when the history is empty.
    int GetCurrentIndex() const { return m_nCurrent; }

private:
    bool EqualsNewest(const CNavRecord& record) const {
        return !m_items.empty() && m_items.back()->IsSamePlace(record);
    }
    void Append(const CNavRecord& record) { m_items.push_back(std::make_unique<CNavRecord>(record)); }

    std::vector<std::unique_ptr<CNavRecord>> m_items;
    int m_nCurrent = -1;
};

struct CLinkTarget;

// The record of one end of a jump that the document content reports: its heading labels it, its reference text is
// the position.
CNavRecord MakeNavRecord(const CLinkTarget& target);
