/*
 * Turns the argument of an index command into up to three levels, each a sort text with an
 * optional display list, plus a page format, and writes them back as markup. Reading accepts only
 * what the members can reproduce; otherwise it returns READ_LIST_END without committing the
 * cursor. The same values travel to and from a command message, whose slot numbers TakeValues and
 * BuildPropertiesMessage must keep alike. On screen the entry is a caption followed by its main
 * level: MeasureCaption leaves the caption text in m_displayText and two extra numbers in the
 * cached box, and Draw depends on both.
 */
#include "document/objects/index_entry.h"

#include "document/objects/button_text.h"
#include "document/objects/edit_context.h"
#include "document/objects/format_state.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/measure_result.h"
#include "document/objects/object_factory.h"
#include "document/objects/object_list.h"
#include "document/objects/output_device.h"
#include "document/objects/read_codes.h"
#include "document/objects/style_table.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/group_scan.h"
#include "foundation/keyword_ids.h"
#include "foundation/resource_strings.h"
#include "foundation/tex_char_output.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"

#include <algorithm>
#include <cstring>

namespace {

// The font parameter of the interword space.
constexpr int FONT_PARAM_INTERWORD_SPACE = 28;
constexpr unsigned TYPE_WITH_SUB_ENTRY = 8;
constexpr unsigned TYPE_MAIN_ONLY = 7;

// The end of the text from `from` up to the first of the delimiters outside braces (escaped characters skipped).
int FindLevelEnd(const CCharString& text, int from, const char* delimiters) {
    // Counts open braces, so a delimiter counts only at depth 0: in "a{!}b!c" the "!" at 2 is
    // passed over and 5 is returned. Without a delimiter the result is the length of the text.
    int depth = 0;
    for (int i = from; i < text.GetLength(); ++i) {
        const char c = text[i];
        if (c == '\\') {
            // The character after a backslash is skipped whatever it is, so an escaped brace does
            // not change the depth and an escaped delimiter does not end the level.
            ++i;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}') {
            // Held at 0, since a stray closing brace would otherwise make the depth negative and
            // hide the delimiters after it.
            depth = std::max(depth - 1, 0);
        } else if (depth == 0 && std::strchr(delimiters, c)) {
            return i;
        }
    }
    return text.GetLength();
}

// What the display lists of one entry are read with; the reader's nesting count goes on inside them.
struct CListSource {
    CParagraph* owner;
    CTextScanner& outer;
};

// `whole` tells whether the reading went to the end of the text: a list that stopped early would lose the rest.
std::unique_ptr<CObjectList> ReadDisplayList(const CCharString& text, const CListSource& source, bool& whole) {
    auto list = std::make_unique<CObjectList>(LIST, MODE_TEXT);
    CTextScanner scanner(text.GetString(), static_cast<uint32_t>(text.GetLength()), source.outer);
    CParagraph* owner = source.owner;
    // The returned code is not looked at; how far the scanner got decides whether the text was
    // taken whole.
    list->ReadLatex(owner, MODE_TEXT, scanner);
    whole = scanner.GetUnreadPosition() >= scanner.GetLength();
    return list;
}

std::string WriteList(const CResourceCatalog* keywords, CObjectList& list) {
    CByteBuffer buffer;
    // A fresh writer state, so the text depends on the list alone and not on what was written
    // around the entry.
    CTexWriterState state(keywords);
    list.WriteLatex(buffer, state, nullptr, nullptr);
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
}

// Whether a display list writes a text that reads back as one level: no "@", "!" or "|" outside braces.
bool WritesAsOneLevel(const CResourceCatalog* keywords, CObjectList* list) {
    if (!list)
        return true;
    // The check runs on what the list writes, not on the argument it was read from, because the
    // written form is what a later reading has to split.
    const std::string written = WriteList(keywords, *list);
    const CCharString text(written.data(), static_cast<int>(written.size()));
    return FindLevelEnd(text, 0, "@!|") == text.GetLength();
}

// One level of the argument: its sort text and, after "@", its display form. `at` moves past them.
bool ReadLevel(const CCharString& argument, int& at, CCharString& sortText, std::unique_ptr<CObjectList>& list,
               const CListSource& source) {
    // For "alpha@$\alpha$!beta" the sort text is "alpha", the display list is read from
    // "$\alpha$", and `at` stops on the "!" at 14, left for the caller to judge.
    const int sortEnd = FindLevelEnd(argument, at, "@!|");
    sortText = argument.Mid(at, sortEnd - at);
    at = sortEnd;
    list.reset();
    bool whole = true;
    if (at < argument.GetLength() && argument[at] == '@') {
        // "@" is a delimiter here too: a second one in the same level stops the position on it,
        // where the caller finds neither "!" nor "|" and turns the argument down.
        const int displayEnd = FindLevelEnd(argument, at + 1, "@!|");
        list = ReadDisplayList(argument.Mid(at + 1, displayEnd - at - 1), source, whole);
        at = displayEnd;
    }
    return whole && WritesAsOneLevel(source.outer.GetKeywordCatalog(), list.get());
}

void AppendLevel(const CResourceCatalog* keywords, CByteBuffer& buffer, const CCharString& sortText,
                 CObjectList* list) {
    buffer.Append(sortText.GetString(), sortText.GetLength());
    if (list) {
        buffer.AppendByte('@');
        // An empty display form is written as it is read: nothing after the "@".
        CTexWriterState state(keywords);
        if (list->GetChildCount() > 0)
            list->WriteLatex(buffer, state, nullptr, nullptr);
    }
}

// An empty list becomes null, so that a level without a display form gets no "@" when it is
// written.
std::unique_ptr<CObjectList> NonEmptyListCopy(const CCommandMessage& message, int n) {
    std::unique_ptr<CObjectList> list = MessageListCopy(message, n);
    return list && !list->IsEmpty() ? std::move(list) : nullptr;
}

std::unique_ptr<CObjectList> CopyOf(const std::unique_ptr<CObjectList>& list, CTexParagraph* paragraph) {
    return list ? std::make_unique<CObjectList>(*list, paragraph) : nullptr;
}

} // namespace

CIndexEntry::CIndexEntry(unsigned keywordId, uint16_t mode) : CTexButton(keywordId, mode, nullptr) {}

CIndexEntry::CIndexEntry(const CCommandMessage& message, uint16_t mode, CParagraph* owner)
    : CTexButton(message, mode, owner) {
    SetKeyword(KEYWORD_INDEX, CAPTION_INDEX);
    TakeValues(message);
}

CIndexEntry::CIndexEntry(const CIndexEntry& source, CTexParagraph* paragraph)
    : CTexButton(source, paragraph), m_mainText(source.m_mainText), m_mainList(CopyOf(source.m_mainList, paragraph)),
      m_subText(source.m_subText), m_subList(CopyOf(source.m_subList, paragraph)), m_subSubText(source.m_subSubText),
      // Every level's list is copied: a copy writes what the entry writes.
      m_subSubList(CopyOf(source.m_subSubList, paragraph)), m_seeList(CopyOf(source.m_seeList, paragraph)),
      m_pageFormat(source.m_pageFormat) {}

CIndexEntry::~CIndexEntry() = default;

std::unique_ptr<CDocObject> CIndexEntry::Clone(CTexParagraph* paragraph) const {
    return std::make_unique<CIndexEntry>(*this, paragraph);
}

// Fills every value from the message: text and list of the three levels in slots 2 to 7, the see
// list in 8, the page format in 9. It also runs on an existing entry, so the lower levels are
// cleared first and old ones cannot survive a shorter message.
void CIndexEntry::TakeValues(const CCommandMessage& message) {
    m_caption = MessageString(message, 2);
    m_mainText = m_caption;
    m_mainList = NonEmptyListCopy(message, 3);
    m_subText = MessageString(message, 4);
    m_subList.reset();
    m_subSubText.Empty();
    m_subSubList.reset();
    // Each lower level depends on the text above it: without a sub text, slots 5, 6 and 7 are
    // ignored, and without a sub-sub text, slot 7 is.
    if (!m_subText.IsEmpty()) {
        m_subList = NonEmptyListCopy(message, 5);
        m_subSubText = MessageString(message, 6);
        if (!m_subSubText.IsEmpty())
            m_subSubList = NonEmptyListCopy(message, 7);
    }
    m_seeList = NonEmptyListCopy(message, 8);
    int format = FORMAT_PLAIN;
    unsigned unsignedFormat = 0;
    // The format may come as a signed or an unsigned number; with neither it stays FORMAT_PLAIN.
    if (!message.GetInt(9, format) && message.GetUnsigned(9, unsignedFormat))
        format = static_cast<int>(unsignedFormat);
    m_pageFormat = format;
}

// --- Reading and writing --------------------------------------------------------------------------------------------

uint16_t CIndexEntry::ReadLatex(CParagraph* owner, uint16_t, CTextScanner& scanner) {
    m_captionId = CAPTION_INDEX;
    // The argument is taken through a cursor that is committed only at the very end, after all the
    // checks have passed. The members are filled on the way, so after READ_LIST_END they may hold
    // part of the argument.
    CArgumentCursor cursor(scanner);
    CCharString argument;
    // A comment in the argument would hide the markup of the levels that the entry writes back.
    if (!cursor.TakeBraceGroup(argument) || HoldsComment(argument.GetString(), argument.GetLength()))
        return READ_LIST_END;
    const CListSource source{owner, scanner};
    int at = 0;
    // Each "!" opens the next level and "|" the format: "a!b!c|textbf" gives three sort texts and
    // FORMAT_BOLD. Once a level is not representable, nothing further is read.
    bool representable = ReadLevel(argument, at, m_mainText, m_mainList, source);
    if (representable && at < argument.GetLength() && argument[at] == '!') {
        ++at;
        representable = ReadLevel(argument, at, m_subText, m_subList, source);
        if (representable && at < argument.GetLength() && argument[at] == '!') {
            ++at;
            representable = ReadLevel(argument, at, m_subSubText, m_subSubList, source);
        }
    }
    m_pageFormat = FORMAT_PLAIN;
    if (representable && at < argument.GetLength() && argument[at] == '|') {
        const CCharString format = argument.Mid(at + 1);
        // The format takes the rest of the argument, further "!" or "|" included, so an unknown
        // one is refused as a whole.
        at = argument.GetLength();
        if (ViewOf(format) == "textbf") {
            m_pageFormat = FORMAT_BOLD;
        } else if (ViewOf(format) == "textit") {
            m_pageFormat = FORMAT_ITALIC;
        } else if (format.Left(3) == "see") {
            // The target may stand directly after "see" or after the 11 characters of \QTR{group},
            // which are skipped and not stored; WriteLatex puts out plain "see{".
            int p = 3;
            if (format.Mid(p, 11) == "\\QTR{group}")
                p += 11;
            CCharString target;
            // Stays -1 when no brace follows, as in "seealso{x}", where position 3 holds an "a";
            // the entry is then refused.
            const int taken =
                p < format.GetLength() && format[p] == '{'
                    ? TakeClosedGroup(format.GetString() + p, static_cast<uint32_t>(format.GetLength() - p),
                                      scanner.GetKeywordCatalog(), target)
                    : -1;
            bool whole = true;
            m_seeList = ReadDisplayList(target, source, whole);
            // The group has to close exactly at the end of the format and its content must be read
            // whole, since text after it has no member to go to.
            representable = taken >= 0 && p + taken == format.GetLength() && whole;
            m_pageFormat = FORMAT_SEE;
        } else {
            representable = false;
        }
    }
    // An argument the entry cannot hold as it was written (a format of its own, a fourth level) is kept as markup.
    if (!representable || at != argument.GetLength())
        return READ_LIST_END;
    // The caption follows the main sort text, as it does in TakeValues.
    m_caption = m_mainText;
    cursor.Commit();
    return READ_OK;
}

int CIndexEntry::WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath*, const CPositionPath*) {
    const uint32_t before = buffer.GetLength();
    TexWriteChar(state.m_keywords, buffer, KEYWORD_INDEX);
    buffer.AppendByte('{');
    AppendLevel(state.m_keywords, buffer, m_mainText, m_mainList.get());
    // A level is written when it or one below it has content. An empty sub level above a sub-sub
    // text "c" still gets its "!", as in "a!!c", or "c" would be read back one level too high.
    if (!m_subText.IsEmpty() || m_subList || !m_subSubText.IsEmpty() || m_subSubList) {
        buffer.AppendByte('!');
        AppendLevel(state.m_keywords, buffer, m_subText, m_subList.get());
        if (!m_subSubText.IsEmpty() || m_subSubList) {
            buffer.AppendByte('!');
            AppendLevel(state.m_keywords, buffer, m_subSubText, m_subSubList.get());
        }
    }
    // FORMAT_SEE without a list writes no format at all, just the levels.
    if (m_pageFormat == FORMAT_SEE && m_seeList) {
        buffer.Append("|see{");
        CTexWriterState inner(state.m_keywords);
        if (m_seeList->GetChildCount() > 0)
            m_seeList->WriteLatex(buffer, inner, nullptr, nullptr);
        buffer.AppendByte('}');
    } else if (m_pageFormat == FORMAT_BOLD) {
        buffer.Append("|textbf");
    } else if (m_pageFormat == FORMAT_ITALIC) {
        buffer.Append("|textit");
    }
    buffer.AppendByte('}');
    // The levels and the see list were written with states of their own, so the caller's marks
    // still describe what came before the entry and are cleared here.
    state.m_controlWordMark = 0;
    state.m_afterScripts = 0;
    return static_cast<int>(buffer.GetLength() - before);
}

// --- Properties and commands ----------------------------------------------------------------------------------------

std::unique_ptr<CCommandMessage> CIndexEntry::BuildPropertiesMessage(const CPositionPath*, const CPositionPath*) {
    auto message = std::make_unique<CCommandMessage>(CMD_INDEX_ENTRY_PROPERTIES, nullptr);
    message->SetUnsigned(0, 1);
    message->SetUnsigned(1, m_subList ? TYPE_WITH_SUB_ENTRY : TYPE_MAIN_ONLY);
    // The message gets a clone through a released raw pointer, so the entry keeps its own list and
    // no longer holds the clone. A null list leaves its slot unset.
    auto putList = [&](int n, const std::unique_ptr<CObjectList>& list) {
        if (list)
            message->SetPointer(n, list->Clone(nullptr).release());
    };
    if (!m_mainText.IsEmpty())
        message->SetString(2, m_mainText);
    putList(3, m_mainList);
    // A sub list goes out only together with its text, matching TakeValues, which ignores the list
    // when the text is empty.
    if (!m_subText.IsEmpty()) {
        message->SetString(4, m_subText);
        putList(5, m_subList);
    }
    if (!m_subSubText.IsEmpty()) {
        message->SetString(6, m_subSubText);
        putList(7, m_subSubList);
    }
    putList(8, m_seeList);
    message->SetInt(9, m_pageFormat);
    return message;
}

int CIndexEntry::HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                               CEditContext& context) {
    CValuePair selector;
    unsigned type = 0;
    // Only a decorate command with a nonzero mode, the TeX button selector with 1 and one of the
    // two entry types replaces the values. The type is compared after GetUnsigned has filled it,
    // so the order of the tests matters. Everything else goes to the base class.
    if (message.GetCode() == CMD_DECORATE && mode != 0 && message.GetPair(0, selector) &&
        selector.m_first == SELECT_TEXBUTTON && selector.m_second == 1 && message.GetUnsigned(1, type) &&
        (type == TYPE_MAIN_ONLY || type == TYPE_WITH_SUB_ENTRY)) {
        TakeValues(message);
        // The caption and main list may have changed, so the layout is dropped deeply, which
        // reaches the main list as well.
        InvalidateLayout(nullptr, 0, true);
        context.changed = 1;
        return EDIT_HANDLED;
    }
    return CTexButton::HandleCommand(message, mode, path, style, context);
}

// The target's most specific display list decides: its sub list if there is one, else its main
// list, each searched for in the same level of this entry. Sort texts count only when neither
// entry has such a list; then all three must be equal, the result is 2 and the match positions are
// left untouched.
int CIndexEntry::FindText(CDocObject& target, int constraint, int flags, const CPositionPath* start,
                          const CPositionPath* limit, std::unique_ptr<CPositionPath>* matchStart,
                          std::unique_ptr<CPositionPath>* matchEnd) {
    const auto* other = target.GetKind() == TEXBUTTON ? dynamic_cast<const CIndexEntry*>(&target) : nullptr;
    if (!other)
        return 0;
    if (other->m_subList)
        return m_subList ? m_subList->FindText(*other->m_subList, constraint, flags, start, limit, matchStart, matchEnd)
                         : 0;
    if (other->m_mainList)
        return m_mainList
                   ? m_mainList->FindText(*other->m_mainList, constraint, flags, start, limit, matchStart, matchEnd)
                   : 0;
    // Entries without display forms match by their sort texts.
    return !m_mainList && !m_subList && other->m_mainText == m_mainText && other->m_subText == m_subText &&
                   other->m_subSubText == m_subSubText
               ? 2
               : 0;
}

// --- Layout ---------------------------------------------------------------------------------------------------------

void CIndexEntry::InvalidateLayout(LayoutKey key, uint8_t valid, bool deep) {
    // Of the lists, only the main one is passed on, because it is the only one that MeasureCaption
    // measures and Draw draws.
    CTexButton::InvalidateLayout(key, valid, deep);
    if (deep && m_mainList)
        m_mainList->InvalidateLayout(key, valid, deep);
}

// With a display list the caption stands alone and the list is drawn after it; otherwise the main
// sort text is appended. It reads m_displayText, so MeasureCaption has to set that first.
CCharString CIndexEntry::CaptionWithMainText() {
    return m_mainList && !m_mainList->IsEmpty() ? m_displayText : m_displayText + " " + m_mainText;
}

// Measures caption and main list into one box and stores what Draw needs to place them: the
// caption's advance as the first extra number and the downward shift as the second. Without a
// device, or with a caption of no width, both stay 0 and Draw draws nothing.
void CIndexEntry::MeasureCaption(CFormatState& state, CCachedBox& record) {
    const LayoutKey key = state.GetView();
    m_displayText = ResString(ResourcesOf(state.GetStyleTable()), CAPTION_INDEX);
    const CCharString caption = CaptionWithMainText();
    state.SelectTagFont();
    COutputDevice* device = state.GetOutputDevice();
    CBox box;
    if (device)
        device->MeasureObject(box, key, state.GetCurrentFont(), caption.GetString(), caption.GetLength(), nullptr,
                              GetDisplayType(), 0);
    int32_t captionWidth = box.width;
    int32_t offset = 0;
    if (captionWidth > 0 && device) {
        const int32_t space = device->GetFontParam(key, state.GetCurrentFont(), FONT_PARAM_INTERWORD_SPACE);
        // One interword space is taken off the caption's advance and, further down, added to the
        // whole box. With a caption 100 wide, a space of 4 and no list, the advance is 96 and the
        // box 104.
        captionWidth -= space;
        if (m_mainList && !m_mainList->IsEmpty()) {
            CLineSpacingState line;
            CMeasureResult result;
            m_mainList->Measure(0, state, MODE_TEXT, &result, &line, nullptr);
            const CBox list = m_mainList->GetCachedBox(key);
            // Has to be computed before the join changes `box`. A list depth of 7 against a
            // caption depth of 3 gives 4; a shallower list gives 0.
            offset = std::max(list.depth - box.depth, 0);
            box.JoinHorizontal(list);
            // Measuring the list may have left another font selected, so the tag font is selected
            // again.
            state.SelectTagFont();
        }
        box.width += space;
    }
    record.SetBox(box, 1);
    record.SetExtra1(captionWidth);
    record.SetExtra2(offset);
}

void CIndexEntry::Draw(CFormatState& state, DevicePoint& position, const CPositionPath*, int32_t& skipWidth,
                       int32_t& remainingWidth) {
    // Without a box cached for this view nothing is drawn and the position does not move.
    CCachedBox* record = FindBox(state.GetView());
    if (!record)
        return;
    const CBox box = *record->GetBox();
    const int32_t captionWidth = record->GetExtra1();
    if (captionWidth > 0) {
        state.SelectTagFont();
        // Caption and list share this shifted baseline; the caller's position keeps its own y.
        const DevicePoint at{position.x, position.y + record->GetExtra2()};
        DrawCaption(state, at, CaptionWithMainText(), box);
        if (m_mainList && !m_mainList->IsEmpty()) {
            // A point of its own, so that drawing the list does not disturb the position advanced
            // below.
            DevicePoint listAt{at.x + captionWidth, at.y};
            m_mainList->Draw(state, listAt, nullptr, skipWidth, remainingWidth);
        }
    }
    // Advances by the full box width, also when the caption's advance was 0 and nothing was drawn.
    position.x += box.width;
}
