// The display's properties dialog: the snapshot of its type, keys and line records that the request carries, and
// the edited snapshot applied, each key change reported to the paragraph's owner.
#include "document/math/display.h"
#include "document/objects/paragraph.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"

#include <algorithm>
#include <string>

namespace {

// Tells the owner that a key changed (3), went (5) or came (1); true when it answers that the new key is in use.
bool ReportKeyChange(CParagraph* owner, const CCharString& oldKey, const CCharString& newKey) {
    // A null owner aside, callers pass two keys that differ, so both being empty does not come up;
    // an empty old key alone decides for an addition.
    const int kind = oldKey.IsEmpty() ? NOTICE_ADDED : newKey.IsEmpty() ? NOTICE_REMOVED : NOTICE_CHANGED;
    // A removal has no new key to carry, so its notice holds the old key alone.
    const COwnerNotice notice = kind == NOTICE_REMOVED ? COwnerNotice(oldKey) : COwnerNotice(newKey, oldKey);
    return InvokeOptional(owner, NOTICE_CHANNEL_KEYS, kind, notice) == 1;
}

} // namespace

// Gives what follows the first comma, or the whole text when there is none: "a,b" gives "b", and
// "a," gives an empty key.
CCharString CDisplay::KeyPart(const CCharString& text) {
    const int comma = text.Find(',');
    return comma < 0 ? text : CCharString(text.GetString() + comma + 1);
}

std::unique_ptr<CCommandMessage> CDisplay::BuildPropertiesMessage(const CPositionPath* start,
                                                                  const CPositionPath* end) {
    auto snapshot = std::make_unique<CDisplaySnapshot>();
    snapshot->type = m_type;
    snapshot->key = m_key;
    snapshot->secondKey = m_secondKey;
    snapshot->rows = GetRows();
    snapshot->columns = GetColumns();
    for (const auto& line : m_lines) {
        snapshot->lines.push_back(std::make_unique<CDisplayLine>(*line, nullptr));
        if (m_type > 5)
            snapshot->lines.back()->m_numbering = CDisplayLine::NUMBER_NONE;
    }
    const CCellRect range = GetCellRange(start, end, nullptr);
    auto message = std::make_unique<CCommandMessage>(CMD_DISPLAY_PROPERTIES, nullptr);
    message->SetPointer(1, snapshot.get());
    // The top goes out raised by one and the bottom unchanged: top 0 and bottom 2 are sent as 1
    // and 2.
    message->SetUnsigned(2, range.top + 1u);
    message->SetUnsigned(3, range.bottom);
    // The message holds just a raw pointer, so the display keeps the snapshot alive. The next call
    // replaces it, and an earlier message's pointer must not be used after that.
    m_snapshot = std::move(snapshot);
    return message;
}

void CDisplay::ApplySnapshot(const CDisplaySnapshot& snapshot, CParagraph* owner) {
    // Set before the lines are handled, because their numbering below depends on the new type.
    m_type = std::clamp(snapshot.type, 0, static_cast<int>(TYPE_LAST));
    const CCharString key = TrimmedKey(snapshot.key);
    if (!(key == m_key))
        m_key = ReportKeyChange(owner, m_key, key) ? CCharString() : key;
    const CCharString oldPart = KeyPart(m_secondKey);
    const CCharString newPart = KeyPart(snapshot.secondKey);
    const int comma = snapshot.secondKey.Find(',');
    // Keeps the text up to and including the comma. From "x,k1" to "x,k2" the parts are k1 and k2
    // and the prefix is "x,"; the result is "x,k2", or "x," when the owner answers that k2 is in
    // use.
    m_secondKey = comma < 0 ? CCharString() : CCharString(snapshot.secondKey.GetString(), comma + 1);
    if (!(oldPart == newPart)) {
        if (!ReportKeyChange(owner, oldPart, newPart))
            m_secondKey = CCharString((std::string(m_secondKey.GetString()) + newPart.GetString()).c_str());
    } else {
        // The key part is the same but the text before the comma may differ, so the whole text is
        // taken without a notice.
        m_secondKey = snapshot.secondKey;
    }
    const size_t count = std::min(m_lines.size(), snapshot.lines.size());
    for (size_t i = 0; i < count; ++i) {
        auto line = std::make_unique<CDisplayLine>(*snapshot.lines[i], nullptr);
        // Clearing the key first lets the comparison below report its removal. The numbering is
        // reset only afterwards, or this test would miss the line.
        if (line->m_numbering == CDisplayLine::NUMBER_NONE)
            line->m_key = CCharString();
        if (!(line->m_key == m_lines[i]->m_key) && ReportKeyChange(owner, m_lines[i]->m_key, line->m_key))
            line->m_key = CCharString();
        if (m_type > 5)
            line->m_numbering = CDisplayLine::NUMBER_AUTO;
        m_lines[i] = std::move(line);
    }
    AlignCells();
}

// The returned flags are the base class's alone; what IsKeyInUse answers is dropped.
int CDisplay::CollectDependents(int mode, CParagraph* paragraph) {
    const int flags = CDocObject::CollectDependents(mode, paragraph);
    if (const int kind = DependentsNoticeKind(mode)) {
        IsKeyInUse(paragraph, kind, m_key);
        for (const auto& line : m_lines)
            IsKeyInUse(paragraph, kind, line->m_key);
    }
    return flags;
}
