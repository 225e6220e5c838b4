/*
 * Keeps a frame's caption as two optional object lists, main and short, and reads, writes,
 * measures and draws them. Measure lays out the lists, decides which one is shown and stores the
 * resulting box per view. SetPosition then places that box, and Draw uses both, so the calls have
 * to come in that order for each view. Layout invalidation and validity checks cover the caption's
 * own box and both lists.
 */
#include "graphics/frames/frame_caption.h"

#include "document/objects/button_text.h"
#include "document/objects/format_state.h"
#include "document/objects/line_spacing_state.h"
#include "foundation/byte_buffer.h"
#include "foundation/markup_bytes.h"
#include "foundation/text_scanner.h"

namespace {

// The list that a piece of caption text reads as (text mode).
std::unique_ptr<CObjectList> ReadList(CParagraph* owner, std::string_view text, CTextScanner& outer) {
    auto list = std::make_unique<CObjectList>(LIST, MODE_TEXT);
    CTextScanner scanner(text.data(), static_cast<uint32_t>(text.size()), outer);
    list->ReadLatex(owner, MODE_TEXT, scanner);
    return list;
}

bool IsEmptyList(const CObjectList* list) {
    return !list || const_cast<CObjectList*>(list)->GetChildCount() == 0;
}

void WriteList(CByteBuffer& buffer, CTexWriterState& state, const CObjectList* list) {
    // An empty list would write a group of its own.
    if (!IsEmptyList(list))
        const_cast<CObjectList*>(list)->WriteLatex(buffer, state, nullptr, nullptr);
}

// A missing list stays missing in the copy, because absent and empty lists are told apart
// elsewhere, as in IsEmpty.
std::unique_ptr<CObjectList> CloneList(const CObjectList* list, CTexParagraph* paragraph) {
    return list ? std::make_unique<CObjectList>(*list, paragraph) : nullptr;
}

} // namespace

// The lists are cloned for the given paragraph, so changing the copy leaves the source's lists
// alone.
CFrameCaption::CFrameCaption(const CFrameCaption& source, CTexParagraph* paragraph)
    : CBoxCacheOwner(source), m_main(CloneList(source.m_main.get(), paragraph)),
      m_short(CloneList(source.m_short.get(), paragraph)), m_shortShown(source.m_shortShown) {}

CFrameCaption::~CFrameCaption() = default;

bool CFrameCaption::IsEmpty(bool includeShort) const {
    // An existing main list decides alone unless includeShort is set; then both lists have to be
    // empty.
    if (m_main)
        return IsEmptyList(m_main.get()) && (!includeShort || IsEmptyList(m_short.get()));
    if (m_short)
        return includeShort && IsEmptyList(m_short.get());
    return true;
}

// Reads bracketed groups as the short caption until a braced one supplies the main caption, and
// returns the offset after that group and its blanks. "[a]{b}c" thus leaves "c" to the caller.
// When no braced group is found, as in "[a]b", the short list read so far is dropped and the whole
// text, brackets included, becomes the main caption.
size_t CFrameCaption::ReadLatex(CParagraph* owner, std::string_view text, CTextScanner& outer) {
    size_t at = SkipBlanks(text, 0, Blanks::SPACING);
    while (at < text.size() && (text[at] == '[' || text[at] == '{')) {
        CCharString group;
        const int taken = TakeClosedGroup(text.data() + at, static_cast<uint32_t>(text.size() - at),
                                          outer.GetKeywordCatalog(), group);
        // A group that cannot be taken ends the search and leads to the same whole-text reading.
        if (taken < 0)
            break;
        const bool main = text[at] == '{';
        (main ? m_main : m_short) = ReadList(owner, {group.GetString(), static_cast<size_t>(group.GetLength())}, outer);
        at = SkipBlanks(text, at + static_cast<size_t>(taken), Blanks::SPACING);
        if (main)
            return at;
    }
    // Without a braced group the whole text is the main caption.
    m_short.reset();
    m_main = ReadList(owner, text, outer);
    return text.size();
}

// The braces are written even when there is nothing to put in them. If the main list is empty the
// short one fills them, so a floating frame with only a short caption "s" writes it twice, as
// "[s]{s}".
void CFrameCaption::WriteLatex(CByteBuffer& buffer, CTexWriterState& state, bool floating) const {
    if (floating && !IsEmptyList(m_short.get())) {
        buffer.Append("[");
        WriteList(buffer, state, m_short.get());
        buffer.Append("]");
    }
    buffer.Append("{");
    WriteList(buffer, state, IsEmptyList(m_main.get()) ? m_short.get() : m_main.get());
    buffer.Append("}");
}

// Follows the choice of the last Measure and otherwise prefers the main list; null when there is
// neither.
CObjectList* CFrameCaption::ShownList() const {
    return m_shortShown && m_short ? m_short.get() : m_main ? m_main.get() : m_short.get();
}

void CFrameCaption::Measure(CFormatState& state, int32_t widthLimit, bool floating) {
    const LayoutKey key = state.GetView();
    CCachedBox* record = GetOrCreateBox(key);
    if (!record)
        return;
    // Both lists are measured before the choice, since it depends on the main list's width and
    // IsBoxValid asks both.
    for (CObjectList* list : {m_main.get(), m_short.get()}) {
        if (list) {
            CLineSpacingState line;
            list->Measure(0, state, MODE_TEXT, nullptr, &line, nullptr);
        }
    }
    m_shortShown = false;
    CBox box = m_main ? m_main->GetCachedBox(key) : CBox();
    // Only a floating frame switches to the short caption: when the main one is missing or wider
    // than the limit. A width equal to the limit still fits.
    if (floating && m_short && (!m_main || box.width > widthLimit)) {
        m_shortShown = true;
        box = m_short->GetCachedBox(key);
    }
    record->SetBox(box, 1);
}

// The stored position is relative to the origin. Nothing is drawn for a view that has no record
// yet.
void CFrameCaption::Draw(CFormatState& state, DevicePoint origin) {
    CObjectList* list = ShownList();
    const CCaptionBox* record = static_cast<const CCaptionBox*>(FindBox(state.GetView()));
    if (!list || !record)
        return;
    DevicePoint at{origin.x + record->x, origin.y + record->y};
    int32_t skip = 0;
    int32_t remaining = list->GetCachedWidth(state.GetView());
    list->Draw(state, at, nullptr, skip, remaining);
}

CBox CFrameCaption::GetBox(LayoutKey key) const {
    CCachedBox* record = FindBox(key);
    return record ? *record->GetBox() : CBox();
}

CCaptionPosition CFrameCaption::GetPosition(LayoutKey key) const {
    const auto* record = static_cast<const CCaptionBox*>(FindBox(key));
    return record ? CCaptionPosition(*record) : CCaptionPosition();
}

void CFrameCaption::SetPosition(LayoutKey key, CCaptionPosition position) {
    // Without a record from Measure the position is discarded. The cast to the base assigns the
    // position part alone and leaves the measured box intact.
    if (auto* record = static_cast<CCaptionBox*>(FindBox(key)))
        static_cast<CCaptionPosition&>(*record) = position;
}

int CFrameCaption::CollectDependents(int mode, CParagraph* paragraph) {
    int answer = 0;
    for (CObjectList* list : {m_main.get(), m_short.get()}) {
        // Both lists are visited whatever the first one answers, and their answer bits are
        // combined.
        if (list)
            answer |= list->CollectDependents(mode, paragraph);
    }
    return answer;
}

void CFrameCaption::InvalidateLayout(LayoutKey key, uint8_t valid, bool deep) {
    SetBoxesValid(key, valid);
    for (CObjectList* list : {m_main.get(), m_short.get()}) {
        if (list)
            list->InvalidateLayout(key, valid, deep);
    }
}

// The list that is not shown must be valid too, because a change in it can alter which one Measure
// picks.
bool CFrameCaption::IsBoxValid(LayoutKey key) {
    const CCachedBox* record = FindBox(key);
    if (!record || !record->GetValid())
        return false;
    for (CObjectList* list : {m_main.get(), m_short.get()}) {
        if (list && !list->IsBoxValid(key, true))
            return false;
    }
    return true;
}
