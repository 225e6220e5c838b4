/*
 * Keeps the lead-in of a list item: one level for each environment around the paragraph, outermost
 * first, with a keyword, an optional label and, for descriptions, a term. ReadLatex fills the
 * levels from markup and WriteLatex turns them back, while commands, dialog answers and
 * environment callbacks edit them in between. m_hasLevels says that the levels are in use, and
 * m_shown whether the item shows its mark. MakeLevels has to run before m_hasLevels is set,
 * because later methods index the levels without testing them. Edits to a term are reported to the
 * paragraph through NotifyTerm.
 */
#include "document/objects/leadin.h"

#include "document/objects/button_text.h"
#include "document/objects/edit_context.h"
#include "document/objects/object_list.h"
#include "document/objects/paragraph.h"
#include "document/objects/read_codes.h"
#include "document/objects/tag_handle.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/edit_dispatch.h"
#include "foundation/keyword_ids.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "foundation/tex_char_output.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"
#include "foundation/value_pair.h"

#include <algorithm>

namespace {

// A null list copies to null, so an absent label stays absent.
std::unique_ptr<CObjectList> CopyList(const CObjectList* list) {
    return list ? std::make_unique<CObjectList>(*list, nullptr) : nullptr;
}

// The range test relies on the lead-in keywords having consecutive ids from KEYWORD_QIT to
// KEYWORD_QDT.
bool IsLeadinKeyword(const CTextScanner& scanner, uint16_t kind) {
    const unsigned id = scanner.Token().m_commandId;
    return kind == TOKEN_KEYWORD && id >= KEYWORD_QIT && id <= KEYWORD_QDT;
}

} // namespace

CLeadinLevel::CLeadinLevel(const CLeadinLevel& source)
    : CBoxCacheOwner(source), m_keyword(source.m_keyword), m_alignment(source.m_alignment), m_runIn(source.m_runIn) {
    // Keyword 0 marks an unused level, and the copy of one starts out empty.
    if (m_keyword != 0) {
        m_label = CopyList(source.m_label.get());
        m_shownLabel = CopyList(source.m_shownLabel.get());
        m_term = source.m_term;
        if (source.m_tag)
            m_tag = std::make_unique<CTagHandle>(*source.m_tag);
    }
}

CLeadinLevel::~CLeadinLevel() = default;

// With `all` false only what can be built again goes: the shown label, the tag and the boxes. The
// keyword, the label and the term are the item's content and go only with `all`.
void CLeadinLevel::Clear(bool all) {
    m_shownLabel.reset();
    m_tag.reset();
    RemoveBoxes(nullptr);
    if (!all)
        return;
    m_keyword = 0;
    m_label.reset();
    m_term.Empty();
}

// Reads the text with a scanner of its own and answers whether it was used up. The label is stored
// even on false, so the caller has to discard the level then, as ReadLatex does.
bool CLeadinLevel::SetLabelText(const CCharString& text, CParagraph* paragraph, CTextScanner& outer, uint16_t mode) {
    auto label = std::make_unique<CObjectList>(LEADIN_TEXT, mode);
    CTextScanner scanner(text.GetString(), static_cast<uint32_t>(text.GetLength()), outer);
    label->ReadLatex(paragraph, mode, scanner);
    m_label = std::move(label);
    return scanner.GetUnreadPosition() >= scanner.GetLength();
}

void CLeadinLevel::SetLabel(std::unique_ptr<CObjectList> label) {
    m_label = std::move(label);
}

CLeadin::CLeadin(uint16_t mode) : CDocObject(LEADIN, mode) {}

// Only the innermost environment gets its tag's keyword, as the new item belongs to that one; the
// outer levels get KEYWORD_QLE. In three nested lists, levels 0 and 1 get KEYWORD_QLE and level 2
// the keyword of the third tag. Outside lists no levels are made, and environments beyond
// MAX_LEVELS are left out.
CLeadin::CLeadin(CParagraph* paragraph, uint16_t mode, const CCommandMessage* message, bool hidden)
    : CDocObject(LEADIN, mode), m_paragraph(paragraph) {
    const int n = EnvironmentCount();
    if (n == 0)
        return;
    m_hasLevels = true;
    m_shown = !hidden;
    MakeLevels();
    for (int i = 0; i < n && i < MAX_LEVELS; ++i) {
        const CTagHandle* tag = paragraph->GetEnvironmentTag(i);
        m_levels[i]->m_keyword =
            static_cast<uint16_t>(i == n - 1 && tag ? tag->GetKeywordId() : static_cast<unsigned>(KEYWORD_QLE));
    }
    if (IsDescription() && message && (message->GetCode() == CMD_SPLIT || message->GetCode() == 24)) {
        // A new description item asks for its term at once.
        CCommandMessage request(CMD_DESCRIPTION_PROPERTIES, message->GetTarget());
        request.SetInt(0, 1);
        request.SetPointer(1, nullptr);
        request.SetPointer(2, nullptr);
        DispatchEditMessage(AppServicesOf(paragraph), request, false);
    }
}

// The levels are copied in depth and the copy belongs to the given paragraph. Label copies held
// for a dialog stay with the source.
CLeadin::CLeadin(const CLeadin& source, CTexParagraph* paragraph)
    : CDocObject(source, paragraph), m_hasLevels(source.m_hasLevels), m_shown(source.m_shown), m_paragraph(paragraph) {
    for (int i = 0; i < MAX_LEVELS; ++i) {
        if (source.m_levels[i])
            m_levels[i] = std::make_unique<CLeadinLevel>(*source.m_levels[i]);
    }
}

CLeadin::~CLeadin() = default;

std::unique_ptr<CDocObject> CLeadin::Clone(CTexParagraph* paragraph) const {
    return std::make_unique<CLeadin>(*this, paragraph);
}

const CLeadinLevel* CLeadin::GetLevel(int index) const {
    return index >= 0 && index < MAX_LEVELS ? m_levels[index].get() : nullptr;
}

int CLeadin::EnvironmentCount() const {
    return m_paragraph ? m_paragraph->GetEnvironmentTagCount() : 0;
}

// Replaces whatever the levels held and leaves no slot null.
void CLeadin::MakeLevels() {
    for (auto& level : m_levels)
        level = std::make_unique<CLeadinLevel>();
}

// Counts the levels in use up to the first with keyword 0. EnvironmentCount asks the paragraph
// instead, and the two can differ until the environment callbacks have run.
int CLeadin::CountLevels() const {
    int count = 0;
    while (count < MAX_LEVELS && m_levels[count] && m_levels[count]->m_keyword != 0)
        ++count;
    return count;
}

void CLeadin::NotifyTerm(int kind, const CCharString& term, const CCharString& oldTerm) const {
    InvokeOptional(m_paragraph, NOTICE_CHANNEL_KEYS, kind, COwnerNotice(term, oldTerm));
}

uint16_t CLeadin::ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) {
    m_paragraph = owner;
    // The end of the group is tracked in a local, and the scanner is set to it only once the group
    // is accepted or dropped on purpose.
    uint32_t position = scanner.GetPosition();
    CCharString group;
    if (!TakeBracedArgument(scanner, position, group))
        return READ_LIST_END;
    if (owner && owner->GetEnvironmentTagCount() == 0) {
        // The paragraph has left its lists: the lead-in goes.
        m_hasLevels = false;
        m_shown = false;
        scanner.SetPosition(position);
        return READ_OK;
    }
    m_hasLevels = true;
    MakeLevels();
    // The group holds level keywords, each with its groups; anything else leaves the markup as it was written.
    CTextScanner levels(group.GetString(), static_cast<uint32_t>(group.GetLength()), scanner);
    levels.SetMathState(CTextScanner::MATH_INLINE);
    int j = 0;
    for (uint16_t kind = levels.NextToken(); kind != TOKEN_END; kind = levels.NextToken()) {
        const unsigned id = levels.Token().m_commandId;
        // KEYWORD_QIT passes the keyword test but opens a lead-in and is no level. A group with
        // more than MAX_LEVELS levels is refused as a whole, so that none of them is lost.
        if (!IsLeadinKeyword(levels, kind) || id == KEYWORD_QIT || j == MAX_LEVELS) {
            return KeepAsWritten();
        }
        levels.Token().m_consumed = 1;
        CLeadinLevel& level = *m_levels[j++];
        level.m_keyword = static_cast<uint16_t>(id);
        // `at` moves past each group taken. For KEYWORD_QDT followed by {a}{b}, the first call
        // takes a as the label, the second takes b as the term, and scanning goes on after both.
        uint32_t at = levels.GetPosition();
        CCharString text;
        // A label whose reading stops early (math never closed, a keyword that ends lists) would lose the rest.
        if (id != KEYWORD_QLE && TakeBracedArgument(levels, at, text) &&
            !level.SetLabelText(text, owner, scanner, style)) {
            return KeepAsWritten();
        }
        if (id == KEYWORD_QDT && TakeBracedArgument(levels, at, text))
            level.m_term += text;
        levels.SetPosition(at);
    }
    // One level with a keyword other than KEYWORD_QLE is enough to show the mark.
    for (int i = 0; i < j; ++i)
        m_shown = m_shown || m_levels[i]->m_keyword != KEYWORD_QLE;
    if (!WritesLevels()) {
        // A lead-in that would write nothing would drop its markup at the next save, and a group written after it
        // would join what stood before it: the markup is kept as written.
        return KeepAsWritten();
    }
    // Terms are reported only now, so that markup refused above leaves no term behind with the
    // paragraph.
    for (int i = 0; i < j; ++i) {
        if (m_levels[i]->m_keyword == KEYWORD_QDT && !m_levels[i]->m_term.IsEmpty())
            NotifyTerm(NOTICE_READ, m_levels[i]->m_term);
    }
    scanner.SetPosition(position);
    scanner.Token().m_consumed = 1;
    return READ_OK;
}

// Throws away the levels read so far. They are made anew, not just emptied, so no slot is null
// afterwards.
uint16_t CLeadin::KeepAsWritten() {
    MakeLevels();
    m_hasLevels = false;
    m_shown = false;
    return READ_LIST_END;
}

// The innermost level in use must carry a mark: KEYWORD_QLE then KEYWORD_QLS is written, the
// reverse is not. The count is tested before it serves as an index.
bool CLeadin::WritesLevels() const {
    const int count = CountLevels();
    return m_hasLevels && m_shown && count > 0 && m_levels[count - 1]->m_keyword != KEYWORD_QLE;
}

// The result is the number of bytes added, 0 when there is nothing to write.
int CLeadin::WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath*, const CPositionPath*) {
    const uint32_t before = buffer.GetLength();
    const int count = CountLevels();
    if (WritesLevels()) {
        TexWriteChar(state.m_keywords, buffer, KEYWORD_QIT);
        buffer.Append("{");
        for (int i = 0; i < count; ++i) {
            const CLeadinLevel& level = *m_levels[i];
            TexWriteChar(state.m_keywords, buffer, level.m_keyword);
            // This keyword stands alone; ReadLatex looks for no group after it.
            if (level.m_keyword == KEYWORD_QLE)
                continue;
            // The label's braces are written even when it is empty. ReadLatex takes the first
            // group as the label, so without them a term would come back as one.
            buffer.Append("{");
            // An empty list would write a group of its own.
            if (level.m_label && level.m_label->GetChildCount() > 0)
                level.m_label->WriteLatex(buffer, state, nullptr, nullptr);
            buffer.Append("}");
            if (level.m_keyword == KEYWORD_QDT) {
                buffer.Append("{");
                buffer.Append(level.m_term.GetString(), level.m_term.GetLength());
                buffer.Append("}");
            }
        }
        buffer.Append("}");
        state.m_controlWordMark = 0;
    }
    return static_cast<int>(buffer.GetLength() - before);
}

// Answers 0 for a command it leaves alone and 1 for one it has dealt with.
int CLeadin::HandleCommand(CCommandMessage& message, int mode, CPositionPath*, uint16_t, CEditContext& context) {
    if (!m_hasLevels)
        return 0;
    switch (message.GetCode()) {
    case CMD_DELETE_LEFT:
        if (mode != 2)
            return 0;
        // A mark that is already hidden cannot be removed again, and the caller learns this from a
        // 3 in place of the 1.
        if (!m_shown)
            return 3;
        // Deleting only hides the mark. The levels keep their labels and terms, although a
        // description's term is reported as removed.
        m_shown = false;
        if (EnvironmentCount() == 1 && IsDescription())
            NotifyTerm(NOTICE_REMOVED, m_levels[0]->m_term);
        InvalidateLayout(0, 0, false);
        context.changed = 1;
        return 1;
    case CMD_INSERT_OBJECT:
    case CMD_PASTE:
        // Nothing goes before the lead-in.
        return mode == 1 ? 1 : 0;
    // Accepts only the selector pair that FillMessageValues hands out, and drops the layout only
    // when the values were taken over.
    case CMD_DECORATE: {
        CValuePair selector;
        if (!message.GetPair(0, selector) || selector.m_first != SELECTOR || selector.m_second != 1 ||
            !ApplyDialogValues(message))
            return 0;
        InvalidateLayout(0, 0, false);
        context.changed = 0x20;
        return 1;
    }
    case CMD_PROPERTIES: {
        if (mode != 2)
            return 0;
        std::unique_ptr<CCommandMessage> properties = BuildPropertiesMessage(nullptr, nullptr);
        if (!properties)
            return 0;
        DispatchEditMessage(AppServicesOf(context.paragraph), *properties, false);
        // The dialog has copied what it shows.
        for (auto& label : m_requestLabels)
            label.reset();
        m_requestArray = {};
        return 1;
    }
    case CMD_MODIFY_OBJECT:
        return FillMessageValues(message) ? 1 : 0;
    default:
        return 0;
    }
}

// Takes two forms of answer: for a single description, the term in slot 1 and the label in slot 2;
// for other lists, the count, the keyword ids and an array of labels in slots 1 to 3. The second
// form is checked in full before any level changes.
bool CLeadin::ApplyDialogValues(CCommandMessage& message) {
    const int n = EnvironmentCount();
    if (n == 1 && IsDescription()) {
        CLeadinLevel& level = *m_levels[0];
        level.Clear(false);
        CCharString term;
        message.GetString(1, term);
        // Copied before the assignment because the notice carries both terms. Going from empty to
        // a term reports an addition, the reverse a removal, and two filled terms a change, even
        // if they are equal; two empty ones report nothing.
        const CCharString oldTerm = level.m_term;
        if (!term.IsEmpty() || !oldTerm.IsEmpty())
            NotifyTerm(oldTerm.IsEmpty() ? NOTICE_ADDED
                       : term.IsEmpty()  ? NOTICE_REMOVED
                                         : NOTICE_CHANGED,
                       term, oldTerm);
        level.m_term = term;
        level.SetLabel(MessageListCopy(message, 2));
        return true;
    }
    if (!m_levels[0] || n > MAX_LEVELS)
        return false;
    unsigned count = 0;
    uint16_t ids[9] = {};
    CObjectList** lists = nullptr;
    // The count must match the environments the paragraph has now. The ids take two bytes each, so
    // three levels need at least 6 bytes, and the slot may hold no more than the 18 of the local
    // array.
    if (!message.GetUnsigned(1, count) || count != static_cast<unsigned>(n) || message.GetSlotSize(2) < n * 2 ||
        message.GetSlotSize(2) > static_cast<int>(sizeof(ids)) || !message.GetBytes(2, ids, sizeof(ids)) ||
        !message.GetPointer(3, lists) || !lists)
        return false;
    for (int i = 0; i < n; ++i) {
        CLeadinLevel& level = *m_levels[i];
        level.m_label.reset();
        // A level right inside a marked one becomes KEYWORD_QLS whatever its own id says: ids of
        // KEYWORD_QLS and KEYWORD_QLE give KEYWORD_QLS twice. The comparison uses the ids as sent,
        // not the keywords already rewritten.
        level.m_keyword = i > 0 && ids[i - 1] != KEYWORD_QLE ? static_cast<uint16_t>(KEYWORD_QLS) : ids[i];
        level.Clear(false);
        // The array's lists are taken over.
        std::unique_ptr<CObjectList> label(lists[i]);
        // The level or the local pointer owns the list now, so the entry is emptied to keep it
        // from being freed twice.
        lists[i] = nullptr;
        if (label && label->GetChildCount() > 0)
            level.SetLabel(std::move(label));
    }
    // The sender's array must have MAX_LEVELS entries whatever the count; lists beyond the count
    // are freed here.
    for (int i = n; i < MAX_LEVELS; ++i) {
        delete lists[i];
        lists[i] = nullptr;
    }
    return true;
}

// The message carries bare pointers to label copies held in m_requestLabels, so these must live
// until the message has been handled; HandleCommand frees them after dispatching. A lead-in that
// is hidden or has no levels gives no message.
std::unique_ptr<CCommandMessage> CLeadin::BuildPropertiesMessage(const CPositionPath*, const CPositionPath*) {
    if (!m_hasLevels || !m_shown)
        return nullptr;
    for (auto& label : m_requestLabels)
        label.reset();
    m_requestArray = {};
    auto message = std::make_unique<CCommandMessage>(CMD_LEADIN_PROPERTIES, nullptr);
    message->SetInt(0, 1);
    if (IsDescription()) {
        message->SetCode(CMD_DESCRIPTION_PROPERTIES);
        message->SetString(1, m_levels[0]->m_term);
        m_requestLabels[0] = CopyList(m_levels[0]->m_label.get());
        if (m_requestLabels[0])
            message->SetPointer(2, m_requestLabels[0].get());
        return message;
    }
    const int n = std::min(EnvironmentCount(), static_cast<int>(MAX_LEVELS));
    uint16_t ids[MAX_LEVELS] = {};
    char names[128] = {};
    int used = 0;
    for (int i = 0; i < n; ++i) {
        ids[i] = m_levels[i]->m_keyword;
        // The names are packed one after another. A level without a tag still adds its zero byte,
        // which keeps names and levels in step; once the 128 bytes are full, later names are left
        // out.
        if (const CTagHandle* tag = m_paragraph->GetEnvironmentTag(i); tag && used < static_cast<int>(sizeof(names)))
            used += tag->GetNameInto(names + used, static_cast<int>(sizeof(names)) - used, false);
        // Each name ends in a zero byte.
        if (used < static_cast<int>(sizeof(names)))
            names[used++] = '\0';
        m_requestLabels[i] = CopyList(m_levels[i]->m_label.get());
        m_requestArray[i] = m_requestLabels[i].get();
    }
    message->SetUnsigned(1, static_cast<unsigned>(n));
    message->SetBytes(2, ids, n * static_cast<int>(sizeof(uint16_t)));
    message->SetBytes(3, names, used);
    // The array travels in slot 4 here because slot 3 holds the names; the answer read by
    // ApplyDialogValues has it in slot 3.
    message->SetPointer(4, m_requestArray.data());
    return message;
}

// Fills the message only while both slots are empty, so values already entered are kept.
bool CLeadin::FillMessageValues(CCommandMessage& message) {
    if (message.GetSlotType(0) != CCommandMessage::SLOT_EMPTY ||
        message.GetSlotType(1) != CCommandMessage::SLOT_EMPTY || !m_hasLevels)
        return false;
    message.SetPair(0, CValuePair{SELECTOR, 1});
    return true;
}

// Expects the paragraph to hold the new tag already. With two environments, level 1 gets the new
// tag's keyword, level 2 loses anything left from deeper nesting, and level 0 keeps its content.
bool CLeadin::OnEnvironmentEntered(CParagraph* paragraph) {
    m_paragraph = paragraph;
    if (!m_hasLevels)
        return false;
    const int n = EnvironmentCount();
    if (n < MAX_LEVELS && m_levels[n])
        m_levels[n]->Clear(true);
    if (n > 0 && n <= MAX_LEVELS) {
        const CTagHandle* tag = paragraph->GetEnvironmentTag(n - 1);
        m_levels[n - 1]->m_keyword = static_cast<uint16_t>(tag ? tag->GetKeywordId() : KEYWORD_QLE);
    }
    InvalidateLayout(0, 0, false);
    m_shown = true;
    return n > 0;
}

// With three environments, level 2 is emptied and gets the innermost tag's keyword, while levels 0
// and 1 become KEYWORD_QLE but keep their labels. Like the entering callback, it expects the tag
// to be on the paragraph already.
bool CLeadin::OnEnvironmentChanged(CParagraph* paragraph, bool shown) {
    m_paragraph = paragraph;
    const int n = EnvironmentCount();
    if (!m_hasLevels || n == 0 || n > MAX_LEVELS)
        return false;
    const CTagHandle* innermost = paragraph->GetEnvironmentTag(n - 1);
    const bool descriptionInside = innermost && innermost->GetTagClass() == 8;
    if (!IsDescription() && !descriptionInside) {
        m_levels[n - 1]->Clear(true);
        m_levels[n - 1]->m_keyword = static_cast<uint16_t>(innermost ? innermost->GetKeywordId() : KEYWORD_QLE);
        for (int i = 0; i < n - 1; ++i)
            m_levels[i]->m_keyword = KEYWORD_QLE;
        const CTagHandle* outermost = paragraph->GetEnvironmentTag(0);
        // `shown` counts only when the outermost tag is of class 5; otherwise the mark is always
        // shown.
        m_shown = outermost && outermost->GetTagClass() == 5 ? shown : true;
        InvalidateLayout(0, 0, false);
        return true;
    }
    QueueMessage(paragraph->GetMessageService(), MSG_INFO,
                 IsDescription() ? MSG_LIST_IN_DESCRIPTION : MSG_DESCRIPTION_IN_LIST);
    // Descriptions and other lists do not nest in either direction, so the tag is taken off the
    // paragraph again, and false tells the caller that the change did not stand.
    paragraph->PopEnvironmentTag();
    InvalidateLayout(0, 0, false);
    return false;
}

// Answers whether anything changed; setting the same value again keeps the layout.
bool CLeadin::SetShown(bool shown) {
    if (m_shown == shown)
        return false;
    m_shown = shown;
    InvalidateLayout(0, 0, false);
    return true;
}

// The outermost and innermost levels in use follow m_shown, those between them their own keyword.
// With three levels, 0 and 2 follow m_shown and 1 its keyword.
bool CLeadin::IsLevelMarked(int level) const {
    if (level == 0 || level == CountLevels() - 1)
        return m_shown;
    const CLeadinLevel* item = GetLevel(level);
    return item && (item->m_keyword == KEYWORD_QLS || item->m_keyword == KEYWORD_QLD);
}

// The index counts the places around the levels, so index 2 reads level 1. With three levels, 0
// and 3 follow m_shown.
bool CLeadin::HasOwnLineAt(int index) const {
    if (index == 0 || index == CountLevels())
        return m_shown;
    const CLeadinLevel* level = GetLevel(index - 1);
    return level && (level->m_keyword == KEYWORD_QLS || level->m_keyword == KEYWORD_QLD);
}

// KEYWORD_QLD counts only on a level before `n`, KEYWORD_QLS also on level `n` itself. If level 0
// is KEYWORD_QLD and no other level is marked, 0 answers false and 1 answers true.
bool CLeadin::NeedsLabelBreak(int n) const {
    for (int i = 0; i < n && i < MAX_LEVELS; ++i) {
        const CLeadinLevel* level = GetLevel(i);
        if (level && (level->m_keyword == KEYWORD_QLS || level->m_keyword == KEYWORD_QLD))
            return true;
    }
    const CLeadinLevel* level = GetLevel(n);
    return level && level->m_keyword == KEYWORD_QLS;
}

int CLeadin::CollectDependents(int mode, CParagraph* paragraph) {
    // The new paragraph is taken over first, so that the notice at the end goes to it and not to
    // the old one.
    if (mode == 3 || mode == 4)
        m_paragraph = paragraph;
    int flags = 0;
    for (const auto& level : m_levels) {
        if (!level)
            continue;
        for (CObjectList* label : {level->m_label.get(), level->m_shownLabel.get()}) {
            if (label)
                flags |= label->CollectDependents(mode, paragraph);
        }
    }
    // Any flag from a label means that the boxes measured with it no longer hold.
    if (flags)
        InvalidateLayout(nullptr, 0, false);
    if (!IsDescription() || EnvironmentCount() == 0)
        return flags;
    // A hidden mark sends no removal here, as deleting the mark has already reported it.
    if (mode == 1 && m_shown)
        NotifyTerm(NOTICE_REMOVED, m_levels[0]->m_term);
    else if (mode == 2)
        NotifyTerm(NOTICE_ADDED, m_levels[0]->m_term);
    else if (mode == 3 || mode == 4)
        NotifyTerm(NOTICE_REATTACHED, m_levels[0]->m_term);
    return flags;
}
