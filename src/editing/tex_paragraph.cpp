/*
 * Reads a paragraph's LaTeX body into a tree of objects under one root, writes that tree back as
 * LaTeX, and keeps the marks and line starts that point into it. A position is a chain of levels
 * from the root inwards, each pairing an object with an index among its children, so it means
 * something only for the tree it was made in. ReadBody builds the tree, closes it with the
 * paragraph-end space, gives a list item its lead-in and only then sends the stored positions back
 * to the start. The edge tests, the emptiness test and the line-start queries count on that shape.
 */
#include "editing/tex_paragraph.h"

#include "document/objects/doc_object_kind.h"
#include "document/objects/input_state.h"
#include "document/objects/leadin.h"
#include "document/objects/paragraph.h"
#include "document/objects/read_codes.h"
#include "document/objects/space.h"
#include "document/objects/style_table.h"
#include "document/objects/tag_handle.h"
#include "editing/document_messages.h"
#include "foundation/app_services.h"
#include "foundation/byte_buffer.h"
#include "foundation/format_string.h"
#include "foundation/keyword_catalog.h"
#include "foundation/message_service.h"
#include "foundation/resource_strings.h"
#include "foundation/string_ids.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

// CPositionPath::Compare (1 after, 2 before, 3 equal) as the paragraph answers: 1 before, 2 equal, 3 after.
int PositionOrder(const CPositionPath* a, const CPositionPath* b) {
    // Any other answer of Compare becomes 0, which callers looking for 1 or 3 take as neither
    // before nor after.
    switch (CPositionPath::Compare(a, b)) {
    case 1:
        return 3;
    case 2:
        return 1;
    case 3:
        return 2;
    default:
        return 0;
    }
}

// Index 0 stands before the first child, so in a list item this lies ahead of the lead-in, not at
// the first caret position.
std::unique_ptr<CPositionPath> StartPath(CObjectList* root) {
    return std::make_unique<CPositionPath>(root, 0);
}

} // namespace

CTexParagraphImpl::CTexParagraphImpl(int id, CParagraphOwner* owner) : CTexParagraph(TEX_PARAGRAPH_KIND, id, owner) {}

// The tables go before the root that their paths point into.
CTexParagraphImpl::~CTexParagraphImpl() = default;

CTextScanner CTexParagraphImpl::MarkupScanner(const char* text, uint32_t length, CStyleTable* styles) const {
    CAppServices* app = AppServicesOf(this);
    return CTextScanner(text, length, styles, KeywordCatalogOf(app), PictureMakerOf(app));
}

bool CTexParagraphImpl::ReadInto(const char* text, uint32_t length, CStyleTable* styles) {
    CTextScanner scanner = MarkupScanner(text, length, styles);
    // The flag has to be on the scanner's token before the root starts reading, because the blanks
    // it keeps may be the first characters of the body.
    if (GetTag() && GetTag()->TestProperty5613(TAG_KEEPS_BLANKS))
        scanner.Token().m_literal = 1;
    const uint16_t answer = m_root->ReadLatex(this, MODE_TEXT, scanner);
    // A reader that stops early (a stray "}" or "&", an unclosed argument) would drop the rest of the text.
    return (answer == READ_OK || answer == READ_END_OF_TEXT) && scanner.GetPosition() >= length;
}

void CTexParagraphImpl::ReadBody(int, CByteBuffer* record, uint32_t offset, uint32_t length, CStyleTable* styles) {
    // The old tree goes here while marks and line starts still hold paths into it. Nothing may
    // follow those paths until ResetPositions has run below. The split seams name objects of the
    // old tree, so they are forgotten too.
    m_root = std::make_unique<CObjectList>(PARA, MODE_TEXT);
    m_splitSeams.clear();
    if (record && offset < record->GetLength()) {
        // A length beyond the record is cut to what the record holds.
        length = std::min(length, record->GetLength() - offset);
        // When the lock gives no pointer the text is read through GetData instead, and the unlock
        // below is then left out, so that lock and unlock stay paired.
        unsigned char* locked = record->LockWrite();
        const char* body = reinterpret_cast<const char*>(locked ? locked : record->GetData()) + offset;
        // A length of 0 counts as a body that was read, so an empty paragraph shows no message.
        if (length && !ReadInto(body, length, styles)) {
            ShowMessage(MessageServiceOf(this), MSG_INFO, MSG_UNREADABLE_BODY);
            // The text is kept whole as the counted content of the wrapper command, whatever it holds.
            m_root = std::make_unique<CObjectList>(PARA, MODE_TEXT);
            CCharString form;
            if (!LoadResString(ResourcesOf(styles), form, STRING_UNREADABLE_WRAPPER))
                form = "\\RAWTEX{%u}{}";
            // The form must end in the closing brace of its last argument: that brace is cut off,
            // the body put in and the brace added again. With the built-in form and the 3-byte
            // body a}b the result is \RAWTEX{3}{a}b}, where the count tells the content's brace
            // from the closing one. The max keeps an empty form from asking for a negative length.
            CCharString wrapped = FormatString(form.GetString(), static_cast<unsigned>(length));
            wrapped = wrapped.Mid(0, std::max(0, wrapped.GetLength() - 1)) +
                      CCharString(body, static_cast<int>(length)) + "}";
            ReadInto(wrapped.GetString(), static_cast<uint32_t>(wrapped.GetLength()), styles);
        }
        if (locked)
            record->UnlockWrite();
    }
    // Children count from 1, so inserting at the count plus 1 appends. The space is added after
    // reading, whatever the body held, because the last-position arithmetic takes the last child
    // to be the paragraph end.
    std::unique_ptr<CDocObject> end = std::make_unique<CSpace>(SPACE_PARAGRAPH_FILL, MODE_TEXT, nullptr);
    m_root->InsertChild(end, m_root->GetChildCount() + 1, this);
    // A list item always starts with its lead-in: one that writes nothing (not numbered) comes back as a new one.
    if (GetEnvironmentTagCount() && !StartsWithLeadin()) {
        // Inserted at index 1, the lead-in moves every other child up by one. That is harmless to
        // stored positions only because they are all reset afterwards.
        std::unique_ptr<CDocObject> leadIn = std::make_unique<CLeadin>(this, MODE_TEXT, nullptr, true);
        m_root->InsertChild(leadIn, 1, this);
    }
    ResetPositions();
    if (GetTag() && GetTag()->GetProperty5604())
        NotifyOwner(NOTICE_CHANNEL_TAGS, NOTICE_CHANGED, COwnerNotice(CCharString()));
}

// The text goes in from the offset on, and whatever the buffer held beyond it is cut away first.
// The reported length stops at 65535: a body of 70000 bytes stands whole in the buffer but answers
// 65535. Without a root the buffer is left as it was and the length is 0.
void CTexParagraphImpl::WriteBody(bool& done, CByteBuffer& buffer, uint32_t offset, uint16_t& length) {
    done = true;
    length = 0;
    if (!m_root)
        return;
    buffer.Reserve(std::max<uint32_t>(4096, offset));
    buffer.SetLength(offset);
    CTexWriterState state(KeywordCatalogOf(AppServicesOf(this)));
    m_root->WriteLatex(buffer, state, nullptr, nullptr);
    length = static_cast<uint16_t>(std::min<uint32_t>(buffer.GetLength() - offset, UINT16_MAX));
}

// The length is found by writing the whole body into a scratch buffer, so each call costs as much
// as a save, and the 65535 limit of WriteBody applies here too.
uint16_t CTexParagraphImpl::GetBodyLength() {
    CByteBuffer scratch(240);
    bool done = false;
    uint16_t length = 0;
    WriteBody(done, scratch, 0, length);
    return length;
}

// A list item with nothing typed has exactly two children, the lead-in and the paragraph end, and
// counts as empty unless the test is strict. The strict test wants empty content and also a tag
// that answers IsClass3Special.
bool CTexParagraphImpl::IsEmpty(bool strict, const CFormatState*) {
    const bool empty = !m_root || m_root->IsEmpty();
    if (strict)
        return empty && GetTag() && GetTag()->IsClass3Special();
    return empty || (m_root->GetChildCount() == 2 && StartsWithLeadin());
}

bool CTexParagraphImpl::ContainsMathStructure() {
    return m_root && m_root->ContainsMathStructure();
}

bool CTexParagraphImpl::StartsWithLeadin() {
    return FirstCaretIndex() == 1;
}

bool CTexParagraphImpl::HasLeadingSpace() {
    CDocObject* first = m_root && m_root->GetChildCount() ? m_root->GetChild(1) : nullptr;
    const auto* space = first && first->GetKind() == UBSPACE ? dynamic_cast<const CSpace*>(first) : nullptr;
    return space && space->GetSpaceType() == SPACE_LEADING;
}

bool CTexParagraphImpl::HasLeadinLevelMark(int level) {
    const CLeadin* leadIn = LeadingLeadin();
    return leadIn && leadIn->IsLevelMarked(level);
}

bool CTexParagraphImpl::HasPositions() {
    return CParagraph::HasPositions() || m_marks.GetCount() || m_lineStarts.GetCount();
}

// An index tells how many children lie before the position, so 1 is just behind the lead-in. The
// same value serves StartsWithLeadin as a yes or no.
int CTexParagraphImpl::FirstCaretIndex() {
    return m_root && m_root->GetChildCount() && m_root->GetChild(1)->GetKind() == LEADIN ? 1 : 0;
}

CLeadin* CTexParagraphImpl::LeadingLeadin() {
    return FirstCaretIndex() == 1 ? dynamic_cast<CLeadin*>(m_root->GetChild(1)) : nullptr;
}

// Each mark and line start gets a path of its own, since each owns and later moves its path
// separately. Handles stay valid; only what they point at changes.
void CTexParagraphImpl::ResetPositions() {
    for (int h = m_marks.NextHandle(0); h; h = m_marks.NextHandle(h)) {
        Mark(h)->SetPath(StartPath(m_root.get()));
        Mark(h)->SetSecondPath(StartPath(m_root.get()));
        Mark(h)->SetMarkFlags(0);
    }
    for (int h = m_lineStarts.NextHandle(0); h; h = m_lineStarts.NextHandle(h))
        m_lineStarts.Get(h)->SetPath(StartPath(m_root.get()));
}

// Adding with 0 makes a blank entry, while adding with an existing handle copies that entry, as
// GetMark does.
int CTexParagraphImpl::NewMark() {
    const int handle = m_marks.Add(0);
    if (CPositionMark* mark = Mark(handle)) {
        mark->SetPath(StartPath(m_root.get()));
        mark->SetSecondPath(StartPath(m_root.get()));
        mark->SetMarkFlags(1);
    }
    return handle;
}

// A handle that names no mark answers 0 and does not fall back to a new mark; only 0 itself asks
// for one.
int CTexParagraphImpl::GetMark(int mark) {
    if (!mark)
        return NewMark();
    return Mark(mark) ? m_marks.Add(mark) : 0;
}

int CTexParagraphImpl::NewMarkAtLineStart(int lineStart) {
    const int handle = m_marks.Add(0);
    CPositionMark* mark = Mark(handle);
    if (!mark)
        return 0;
    // Both paths are clones, so moving the mark leaves the line start where it is. If the line
    // start has no position, the mark stays without a path and the path tests in the other methods
    // turn it away.
    if (const CPositionPath* path = LineStartPath(lineStart)) {
        mark->SetPath(path->Clone());
        mark->SetSecondPath(path->Clone());
    }
    mark->SetMarkFlags(1);
    return handle;
}

void CTexParagraphImpl::SetMarkToEdge(int handle, bool atStart) {
    CPositionMark* mark = Mark(handle);
    if (!mark)
        return;
    // The last caret position is behind the last child before the paragraph end. With a lead-in,
    // one text and the end there are 3 children, so the last index is 2 and the first is 1. With
    // the paragraph end alone the last index is 0 and the first caret position is used instead.
    const int last = m_root ? m_root->GetChildCount() - 1 : 0;
    mark->SetPath(std::make_unique<CPositionPath>(m_root.get(), !atStart && last > 0 ? last : FirstCaretIndex()));
    mark->SetMarkFlags(0);
}

bool CTexParagraphImpl::IsMarkAtEdge(int handle, bool atStart) {
    const CPositionMark* mark = Mark(handle);
    const CPositionPath* path = mark ? mark->GetPath() : nullptr;
    // Only a position directly in the root can be an edge. A path that goes on into a child is
    // refused, even at that child's own first or last place.
    if (!path || path->GetDeeper())
        return false;
    if (!atStart) {
        const int last = m_root ? m_root->GetChildCount() - 1 : 0;
        return last > 0 && path->GetIndex() == last;
    }
    return path->GetIndex() == FirstCaretIndex();
}

// This asks for index 0, ahead of a lead-in. In a list item a mark at the first caret position has
// index 1 and so answers false here but true in IsMarkAtEdge.
bool CTexParagraphImpl::IsMarkAtParagraphStart(int handle) {
    const CPositionMark* mark = Mark(handle);
    return mark && mark->GetPath() && mark->GetPath()->GetIndex() == 0;
}

int CTexParagraphImpl::CompareMarks(int a, int b) {
    const CPositionMark* first = Mark(a);
    const CPositionMark* second = Mark(b);
    return first && second ? PositionOrder(first->GetPath(), second->GetPath()) : 0;
}

// A mark equal to either bound lies between them, and a bound handle that names no mark sets no
// limit on its side. The start is tested first.
int CTexParagraphImpl::LocateMarkInRange(int handle, int first, int second) {
    const CPositionMark* mark = Mark(handle);
    if (!mark || !mark->GetPath())
        return 0;
    const CPositionMark* start = first ? Mark(first) : nullptr;
    const CPositionMark* end = second ? Mark(second) : nullptr;
    if (start && PositionOrder(mark->GetPath(), start->GetPath()) == 1)
        return 1;
    if (end && PositionOrder(mark->GetPath(), end->GetPath()) == 3)
        return 32;
    return 0;
}

// Goes from the outermost level inwards and needs a paragraph or run at each one. Reaching a word
// settles the answer at once, so nothing deeper is looked at.
bool CTexParagraphImpl::IsMarkInTextFlow(int handle) {
    const CPositionMark* mark = Mark(handle);
    if (!mark)
        return false;
    for (const CPositionPath* level = mark->GetPath(); level; level = level->GetDeeper()) {
        const CDocObject* object = level->GetObject();
        if (object && object->GetKind() == WORD)
            return true;
        if (!object || !object->IsParagraphOrRun())
            return false;
    }
    return true;
}

bool CTexParagraphImpl::AreMarksInSameField(int a, int b) {
    const CPositionMark* first = Mark(a);
    const CPositionMark* second = Mark(b);
    if (!first || !second)
        return false;
    const CPositionPath* other = second->GetPath();
    for (const CPositionPath* level = first->GetPath(); level; level = level->GetDeeper()) {
        // The kind is tested before the indexes are compared, so the marks may differ inside the
        // field but must have taken the same child on each level above it. If the third level is
        // the field, 2, 1, 4 and 2, 1, 7 answer true, while 2, 1, 4 and 3, 1, 4 fail at the first
        // level.
        if (level->GetObject() && level->GetObject()->GetKind() == TEXT_INPUT_LIST)
            return true;
        if (!other || other->GetIndex() != level->GetIndex())
            return false;
        other = other->GetDeeper();
    }
    return false;
}

void CTexParagraphImpl::ResetMarkStates(LayoutKey key) {
    if (m_root)
        m_root->InvalidateLayout(key, 0, true);
    for (int h = m_marks.NextHandle(0); h; h = m_marks.NextHandle(h))
        Mark(h)->SetMarkFlags(0);
}

CCharString& CTexParagraphImpl::GetMarkText(CCharString& text, int handle) {
    const CPositionMark* mark = Mark(handle);
    text = mark && mark->GetPath() ? mark->GetPath()->ToText() : CCharString();
    return text;
}

bool CTexParagraphImpl::SetMarkFromText(int handle, const char* text) {
    CPositionMark* mark = Mark(handle);
    if (!mark)
        return false;
    mark->SetMarkFlags(0);
    // FromText fills in a path that already exists, so a mark without one first gets a start path.
    if (!mark->GetPath()) {
        mark->SetPath(StartPath(m_root.get()));
        mark->SetSecondPath(StartPath(m_root.get()));
    }
    return mark->GetPath()->FromText(text, m_root.get());
}

bool CTexParagraphImpl::AppendMarkPositionText(int handle, CByteBuffer& buffer) {
    const CPositionMark* mark = Mark(handle);
    if (!mark || !mark->GetPath())
        return false;
    mark->GetPath()->AppendCoordinates(buffer);
    return true;
}

void CTexParagraphImpl::SetMarkFromPositionText(int handle, const char*& text, int& remaining) {
    // The chain is built apart from the mark and handed over only at the end, so text with no
    // usable pair leaves the mark where it was. The head owns all levels; the tail just points at
    // the innermost.
    std::unique_ptr<CPositionPath> head;
    CPositionPath* tail = nullptr;
    CDocObject* object = m_root.get();
    bool stopped = false;
    // For "31,3;59,1;" with a root of kind 31, the first pair takes 5 characters and leads to the
    // root's third child. That child must be of kind 59 for the second pair to add a level with
    // index 1. An empty pair, meaning a ";" where a pair should begin, ends the loop without being
    // consumed.
    while (remaining > 0 && *text && *text != ';') {
        // One pair "kind,index;": the text up to its ";" (or the end of what remains).
        const char* end = static_cast<const char*>(std::memchr(text, ';', static_cast<size_t>(remaining)));
        const int pairLength = end ? static_cast<int>(end - text) + 1 : remaining;
        int kind = -1;
        int index = 0;
        // Leaves out the ";" so that both numbers are parsed strictly inside their own pair; the
        // text need not end in a null within the count.
        const char* stop = text + (end ? pairLength - 1 : pairLength);
        const auto kindRead = std::from_chars(text, stop, kind);
        const bool valid = kindRead.ec == std::errc() && kindRead.ptr < stop && *kindRead.ptr == ',' &&
                           std::from_chars(kindRead.ptr + 1, stop, index).ec == std::errc();
        text += pairLength;
        remaining -= pairLength;
        // Pairs that cannot be used are still consumed, so the caller's pointer ends up behind the
        // whole list. A pair of the wrong kind adds no level and the walk stays at the same
        // object, where a later pair may still match.
        if (stopped || !valid || !object || kind != object->GetKind())
            continue;
        // Index 0 is the place before all children and enters none. The object then becomes null
        // and the remaining pairs are only skipped.
        CDocObject* child = index ? object->GetChild(index) : nullptr;
        if (index && !child) {
            // A position past the children ends the walk; only a first level or a valid caret position is kept.
            stopped = true;
            if (head && !object->IsValidPosition(index)) {
                // This also deletes the level the tail points at. The stopped flag keeps later
                // pairs from using that pointer.
                head.reset();
                continue;
            }
        }
        auto level = std::make_unique<CPositionPath>(object, index);
        tail = tail ? tail->SetDeeper(std::move(level)) : (head = std::move(level)).get();
        object = child;
    }
    CPositionMark* mark = Mark(handle);
    if (mark && head)
        mark->SetPath(std::move(head));
}

void CTexParagraphImpl::FillTagIds(CInputState& input) const {
    // Without environments the index asked for is -1, so GetEnvironmentTag has to answer null
    // there for the id to become 0.
    const CTagHandle* innermost = GetEnvironmentTag(GetEnvironmentTagCount() - 1);
    input.SetAltValue(2, innermost ? static_cast<int32_t>(innermost->GetId()) : 0);
    input.SetAltValue(1, GetTag() ? static_cast<int32_t>(GetTag()->GetId()) : 0);
}

bool CTexParagraphImpl::GetFormatAtMark(int handle, CInputState& input, const CFormatOptions* options) {
    const CPositionMark* mark = Mark(handle);
    if (!mark || !mark->GetPath())
        return false;
    FillTagIds(input);
    const bool hasContent = m_root && !m_root->IsEmpty();
    CPositionPath* path = mark->GetPath();
    while (path->GetDeeper())
        path = path->GetDeeper();
    // Only a position directly in a script object takes no text.
    input.SetValue(2, hasContent && !(path->GetObject() && path->GetObject()->GetKind() == SCRIPT) ? 1 : 0);
    if (m_root)
        m_root->GetFormatAtPosition(input, mark->GetPath());
    // The options come last so that they win over what the content reported. Flags of 2 set value
    // 0 to 1, flags of 1 set it to 0, and with neither bit the content's answer stays.
    if (options && (options->flags & 3))
        input.SetValue(0, (options->flags >> 1) & 1);
    if (options && (options->flags & 12))
        input.SetAltValue(0, options->tag ? *options->tag : 0);
    return true;
}

bool CTexParagraphImpl::GetFormatForMarks(int a, int b, CInputState& input) {
    const CPositionMark* first = Mark(a);
    const CPositionMark* second = Mark(b);
    if (!first || !second || !first->GetPath() || !second->GetPath())
        return false;
    FillTagIds(input);
    // Without content the answer is still true: the tag ids are filled in and the other values
    // keep what the caller had in them.
    if (!m_root)
        return true;
    // Value 2 has another meaning here than in GetFormatAtMark: whether the range spans a single
    // item, not whether the position takes text.
    input.SetValue(2, m_root->SpansSingleItem(first->GetPath(), second->GetPath()) ? 1 : 0);
    m_root->GetFormatForRange(input, first->GetPath(), second->GetPath());
    return true;
}

// Null stands both for an unknown handle and for a line start without a position, so callers need
// just one test.
CPositionPath* CTexParagraphImpl::LineStartPath(int handle) const {
    const CLineStart* start = m_lineStarts.Get(handle);
    return start ? start->GetPath() : nullptr;
}

int CTexParagraphImpl::NewLineStart(int handle, bool useMark) {
    const int lineStart = m_lineStarts.Add(0);
    CLineStart* start = m_lineStarts.Get(lineStart);
    if (!start)
        return 0;
    // Without useMark the handle is ignored. A mark that is unknown or has no path likewise gives
    // a line start at the content's start.
    const CPositionMark* mark = useMark ? Mark(handle) : nullptr;
    start->SetPath(mark && mark->GetPath() ? mark->GetPath()->Clone() : StartPath(m_root.get()));
    return lineStart;
}

int CTexParagraphImpl::CompareLineStarts(int a, int b) {
    return PositionOrder(LineStartPath(a), LineStartPath(b));
}

bool CTexParagraphImpl::IsLineStartAtParagraphStart(int handle) {
    const CPositionPath* path = LineStartPath(handle);
    return !IsDetached() && path && path->GetIndex() == 0;
}

bool CTexParagraphImpl::IsLineStartAtParagraphEnd(int handle) {
    const CPositionPath* path = LineStartPath(handle);
    // The paragraph's end for a line start is behind the paragraph-end space, one further than the
    // last caret position of a mark: with 3 children, 3 here against 2 in IsMarkAtEdge. A detached
    // paragraph answers false whatever the position.
    return !IsDetached() && path && !path->GetDeeper() && path->GetIndex() == (m_root ? m_root->GetChildCount() : 0);
}

bool CTexParagraphImpl::IsLineStartValid(int handle) {
    return LineStartPath(handle) && !IsDetached();
}
