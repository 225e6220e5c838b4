/*
 * Implements the inline field that stands for a piece of TeX in a paragraph. The keyword id
 * selects the kind, and with it which of caption, content, extra text, number and argument list
 * carry values. ReadLatex fills them from markup and refuses forms that WriteLatex would not
 * reproduce. For editing, HandleCommand sends the values out in a properties message, and a later
 * command brings them back to ApplyValues, which drops the cached layout. Measure has to run
 * before Draw for a view: it caches the box and leaves the display text that Draw uses.
 */
#include "document/objects/tex_button.h"

#include "document/objects/button_text.h"
#include "document/objects/edit_context.h"
#include "document/objects/format_state.h"
#include "document/objects/graphic_holder.h"
#include "document/objects/leaf_layout.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/measure_result.h"
#include "document/objects/object_factory.h"
#include "document/objects/object_list.h"
#include "document/objects/output_device.h"
#include "document/objects/paragraph.h"
#include "document/objects/picture.h"
#include "document/objects/read_codes.h"
#include "document/objects/style_properties.h"
#include "document/objects/style_table.h"
#include "foundation/app_services.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/edit_dispatch.h"
#include "foundation/format_string.h"
#include "foundation/group_scan.h"
#include "foundation/keyword_catalog.h"
#include "foundation/keyword_ids.h"
#include "foundation/message_service.h"
#include "foundation/resource_strings.h"
#include "foundation/string_ids.h"
#include "foundation/tex_char_output.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <strings.h>

namespace {

// A reader flag of the scanner under which TeX command fields are dropped.
constexpr uint32_t READER_NO_COMMAND_FIELDS = 0x40;

// What a button type of the insert and apply-values messages makes.
struct CButtonVariant {
    // The number that messages carry in slot 1.
    unsigned type;
    unsigned keyword;
    int captionId;
    // Non-zero marks a reference field: the message constructor then takes the caption from this
    // keyword's name and reads the content from slot 2 instead of slot 3.
    unsigned captionKeyword;
};

// Types 12 and 13 have no row and become plain buttons through VariantOfType. The captions of the
// page fields, 17 to 19, must keep the same offset from CAPTION_PAGE_FIELD_A as the keywords have
// from KEYWORD_PAGEFIELDA, because the keyword constructor computes one from the other.
constexpr CButtonVariant kVariants[] = {
    {1, KEYWORD_NAMEDTEXBUTTON, 0, 0},
    {2, KEYWORD_CITEFIELD, CTexButton::CAPTION_CITE, KEYWORD_CITE},
    {3, KEYWORD_KEYFIELD, CTexButton::CAPTION_LABEL, KEYWORD_LABEL},
    {4, KEYWORD_KEYFIELD, CTexButton::CAPTION_PAGEREF, KEYWORD_PAGEREF},
    {5, KEYWORD_KEYFIELD, CTexButton::CAPTION_REF, KEYWORD_REF},
    {6, KEYWORD_KEYFIELD, CTexButton::CAPTION_GLOSSARY, KEYWORD_GLOSSARY},
    {7, KEYWORD_INDEX, CTexButton::CAPTION_INDEX, 0},
    {8, KEYWORD_INDEX, CTexButton::CAPTION_INDEX, 0},
    {9, KEYWORD_NUMBEREDFIELD, CTexButton::CAPTION_NUMBERED_FIELD, 0},
    {10, KEYWORD_TEXTFIELD, CTexButton::CAPTION_TEXT_FIELD, 0},
    {11, KEYWORD_COMMANDFIELD, 0, 0},
    {14, KEYWORD_SUBDOCUMENT, 0, 0},
    {15, KEYWORD_BIBFIELD, 0, 0},
    {16, KEYWORD_NOCITEFIELD, CTexButton::CAPTION_NOCITE, KEYWORD_NOCITE},
    {17, KEYWORD_PAGEFIELDA, CTexButton::CAPTION_PAGE_FIELD_A, 0},
    {18, KEYWORD_PAGEFIELDA + 1, CTexButton::CAPTION_PAGE_FIELD_A + 1, 0},
    {19, KEYWORD_PAGEFIELDC, CTexButton::CAPTION_PAGE_FIELD_A + 2, 0},
};

CButtonVariant VariantOfType(unsigned type) {
    for (const CButtonVariant& variant : kVariants) {
        if (variant.type == type)
            return variant;
    }
    return {0, KEYWORD_TEXBUTTON, 0, 0};
}

// The caption names of reference fields with their caption ids, in the order they are looked up.
struct CCaptionName {
    const char* name;
    int captionId;
};
constexpr CCaptionName kCaptionNames[] = {
    {"cite", CTexButton::CAPTION_CITE},         {"label", CTexButton::CAPTION_LABEL},
    {"glossary", CTexButton::CAPTION_GLOSSARY}, {"ref", CTexButton::CAPTION_REF},
    {"pageref", CTexButton::CAPTION_PAGEREF},   {"nocite", CTexButton::CAPTION_NOCITE},
};

// The keyword's name in the catalogue of the paragraph's application.
CCharString KeywordName(const CParagraph* paragraph, unsigned id) {
    CCharString name;
    KeywordIdToString(KeywordCatalogOf(AppServicesOf(paragraph)), id, name);
    return name;
}

CCharString Trimmed(CCharString text) {
    text.TrimLeft();
    text.TrimRight();
    return text;
}

void AppendText(CByteBuffer& buffer, const CCharString& text) {
    buffer.Append(text.GetString(), text.GetLength());
}

// Whether the text's last line holds a "%" that starts a comment (not escaped by an odd run of backslashes).
bool LastLineHasComment(const CCharString& text) {
    // Without a line break ReverseFind gives -1, so the scan starts at 0. Earlier lines do not
    // matter, since their comments end at their own line breaks.
    const int lineStart = text.ReverseFind('\n') + 1;
    int backslashes = 0;
    for (int i = lineStart; i < text.GetLength(); ++i) {
        const char c = text[i];
        if (c == '%' && backslashes % 2 == 0)
            return true;
        // Any other character ends the run. In "\%" the run is 1 and the percent sign is plain
        // text; in "\\%" it is 2, the backslashes pair up and the comment is real.
        backslashes = c == '\\' ? backslashes + 1 : 0;
    }
    return false;
}

// The number at the start of a length argument, bounded by the text that remains.
uint32_t LengthOf(const CCharString& group, uint32_t limit) {
    uint32_t value = 0;
    for (int i = 0; i < group.GetLength() && group[i] >= '0' && group[i] <= '9'; ++i) {
        // The loop stops at the first digit that passes the limit, so a long row of digits is not
        // added up. With a limit of 50, "1234" goes 1, 12, 123 and returns 51; ReadArguments then
        // sees that "51" is not the text it read and refuses the field.
        value = value * 10 + static_cast<uint32_t>(group[i] - '0');
        if (value > limit)
            return limit + 1;
    }
    return value;
}

} // namespace

// A page field is complete with its keyword, so its caption is set here. The other kinds get their
// caption when their arguments are read.
CTexButton::CTexButton(unsigned keywordId, uint16_t mode, const CResourceModule* resources)
    : CDocObject(TEXBUTTON, mode), m_keywordId(keywordId) {
    if (IsPageField()) {
        m_captionId = CAPTION_PAGE_FIELD_A + static_cast<int>(keywordId - KEYWORD_PAGEFIELDA);
        m_caption = ResString(resources, static_cast<unsigned>(m_captionId));
    }
}

// The slots mean different things for each kind. Reference fields have the content in slot 2 and
// extra text in slot 3; the last branch, which also serves the index types 7 and 8, has the
// caption in 2, the content in 3 and a file name in 8. Keyword and caption id are set first
// because the branches depend on them.
CTexButton::CTexButton(const CCommandMessage& message, uint16_t mode, CParagraph* owner) : CDocObject(TEXBUTTON, mode) {
    unsigned type = 0;
    message.GetUnsigned(1, type);
    const CButtonVariant variant = VariantOfType(type);
    m_keywordId = variant.keyword;
    m_captionId = variant.captionId;
    if (variant.captionKeyword != 0) {
        m_caption = KeywordName(owner, variant.captionKeyword);
        m_content = MessageString(message, 2);
        // The notice has to follow the content, since GetLabelKey builds the key from it.
        if (IsLabel())
            InvokeOptional(owner, NOTICE_CHANNEL_KEYS, NOTICE_ADDED, COwnerNotice(GetLabelKey()));
        message.GetString(3, m_extraText);
    } else if (IsCommandField()) {
        ApplyCommandFieldValues(message, owner, nullptr);
    } else if (IsPageField()) {
        m_caption = ResString(ResourcesOf(AppServicesOf(owner)), static_cast<unsigned>(m_captionId));
    } else {
        m_caption = MessageString(message, 2);
        m_content = MessageString(message, 3);
        message.GetString(8, m_fileName);
    }
    bool pictureChanged = false;
    m_hasPicture = TakeMessagePicture(message, pictureChanged);
}

// The result tells whether the message carried a picture holder, `changed` whether taking it
// altered the button. ApplyValues needs both: a holder with an unchanged picture keeps the
// picture, while no holder at all makes an edited button lose it.
bool CTexButton::TakeMessagePicture(const CCommandMessage& message, bool& changed) {
    CGraphicHolder* holder = nullptr;
    changed = false;
    if (!message.GetPointer(PICTURE_SLOT, holder) || holder == nullptr)
        return false;
    changed = CopyArgumentsFrom(holder);
    return true;
}

int32_t CTexButton::PictureMargin(CFormatState& state) const {
    COutputDevice* device = state.GetOutputDevice();
    if (!device)
        return 0;
    // The tag font must be selected before the device is asked, because the margin is a parameter
    // of the current font. MeasureCaption adds this margin on both sides and Draw passes the same
    // value on, so the two must go on sharing this method.
    state.SelectTagFont();
    return device->GetFontParam(state.GetView(), state.GetCurrentFont(), 30);
}

// Members are copied by name, so a new member has to be added to this list as well, or clones will
// start with its default. The display text goes along with the values it was made from.
CTexButton::CTexButton(const CTexButton& source, CTexParagraph* paragraph)
    : CDocObject(source, paragraph), m_caption(source.m_caption), m_extraText(source.m_extraText),
      m_content(source.m_content), m_keywordId(source.m_keywordId), m_captionId(source.m_captionId),
      m_number(source.m_number), m_fileName(source.m_fileName), m_displayText(source.m_displayText),
      m_picture(source.m_picture), m_hasPicture(source.m_hasPicture) {
    // The argument list is part of what the field writes: a copy without it would lose it.
    if (source.m_argumentList)
        m_argumentList = std::make_unique<CObjectList>(*source.m_argumentList, paragraph);
}

CTexButton::~CTexButton() = default;

int CTexButton::CaptionIdOfName(const CCharString& caption) {
    for (const CCaptionName& entry : kCaptionNames) {
        if (caption == entry.name)
            return entry.captionId;
    }
    return 0;
}

CCachedBox* CTexButton::GetOrCreateBox(LayoutKey key) {
    return GetOrCreateBoxOf<CLeafBox>(key);
}

std::unique_ptr<CDocObject> CTexButton::Clone(CTexParagraph* paragraph) const {
    return std::make_unique<CTexButton>(*this, paragraph);
}

// The base class's flags are returned unchanged. Only a label sends the notice, and only in a mode
// for which DependentsNoticeKind gives a kind.
int CTexButton::CollectDependents(int mode, CParagraph* paragraph) {
    const int flags = CDocObject::CollectDependents(mode, paragraph);
    if (const int kind = DependentsNoticeKind(mode); kind && IsLabel())
        InvokeOptional(paragraph, NOTICE_CHANNEL_KEYS, kind, COwnerNotice(GetLabelKey()));
    return flags;
}

// Trimmed here because the message constructor and ApplyValues store the content just as it came.
// Thus " eq:one " and "eq:one" give the same key. Anything but a label has an empty key.
CCharString CTexButton::GetLabelKey() const {
    return IsLabel() ? Trimmed(m_content) : CCharString();
}

void CTexButton::SetContent(const CCharString& text, CParagraph*, CStyleTable*) {
    ClearContent();
    m_content = text;
}

void CTexButton::SetKeyword(unsigned keywordId, int captionId) {
    m_keywordId = keywordId;
    m_captionId = captionId;
}

bool CTexButton::GetDescriptionText(CCharString& text) {
    if (m_keywordId != KEYWORD_KEYFIELD && m_keywordId != KEYWORD_CITEFIELD)
        return false;
    text = m_content;
    return true;
}

bool CTexButton::IsStandaloneItem() const {
    return m_keywordId == KEYWORD_KEYFIELD || m_keywordId == KEYWORD_CITEFIELD || IsCommandField();
}

// The numbers are the message types of kVariants, run backwards for some of the kinds. Text
// fields, command fields and subdocuments, among others, answer 0, and an index field answers 7
// even when type 8 made it. For page fields the number also selects the text that GetPageText is
// asked for.
int CTexButton::GetDisplayType() const {
    switch (m_keywordId) {
    case KEYWORD_CITEFIELD:
        return 2;
    case KEYWORD_KEYFIELD:
        switch (m_captionId) {
        case CAPTION_LABEL:
            return 3;
        case CAPTION_PAGEREF:
            return 4;
        case CAPTION_REF:
            return 5;
        case CAPTION_GLOSSARY:
            return 6;
        default:
            return 0;
        }
    case KEYWORD_INDEX:
        return 7;
    case KEYWORD_NUMBEREDFIELD:
        return 9;
    case KEYWORD_NOCITEFIELD:
        return 16;
    default:
        return IsPageField() ? 17 + static_cast<int>(m_keywordId - KEYWORD_PAGEFIELDA) : 0;
    }
}

// --- Reading --------------------------------------------------------------------------------------------------------

uint16_t CTexButton::ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) {
    // Both discards need READ_OK. A failure code goes back unchanged, so markup that could not be
    // taken as a field is not mistaken for an empty one.
    const uint16_t code = ReadArguments(owner, style, scanner);
    // A button that would write nothing vanishes at once, not on the next reading.
    if (code == READ_OK && !IsCommandField() && !IsPageField() && WritesNothing())
        return READ_DISCARD;
    // Where fields are not wanted, a command field read whole is dropped.
    if (code == READ_OK && IsCommandField() && (scanner.GetReaderFlags() & READER_NO_COMMAND_FIELDS))
        return READ_DISCARD;
    return code;
}

// Takes the groups in the order WriteHead writes them: what precedes the first brace, then the
// caption, number text or length, then a citation's extra group, and last the content. The cursor
// is committed only after everything was accepted. On READ_LIST_END some members may already hold
// new values, so the button is not usable then.
uint16_t CTexButton::ReadArguments(CParagraph* owner, uint16_t style, CTextScanner& scanner) {
    CArgumentCursor cursor(scanner);
    if (m_keywordId == KEYWORD_NUMBEREDFIELD) {
        m_number = 0;
        const CCharString before = cursor.TakeUntilBrace();
        // "[3]" gives 3 and is accepted, and so is no bracket at all, which leaves 0. "[03]" and
        // "[0]" are refused, since they would be written back as "[3]" and as nothing. A number
        // outside the range of int is clamped, no longer matches its text and is refused too.
        const int bracket = before.Find('[');
        if (bracket >= 0)
            m_number = static_cast<int>(
                std::clamp<long>(strtol(before.GetString() + bracket + 1, nullptr, 10), INT_MIN, INT_MAX));
        // Only the number is written back: any other text before the group is kept as the markup it was.
        if (ViewOf(before) != ViewOf(m_number != 0 ? FormatString("[%d]", m_number) : CCharString()))
            return READ_LIST_END;
    } else if (m_keywordId == KEYWORD_TEXTFIELD) {
        m_extraText = cursor.TakeUntilBrace();
        // A closing brace there ends the group around the field, not text of the field's own; a comment there would
        // hide what follows it.
        if (ViewOf(m_extraText).find('}') != std::string_view::npos ||
            HoldsComment(m_extraText.GetString(), m_extraText.GetLength()))
            return READ_LIST_END;
    } else if (m_keywordId == KEYWORD_COMMANDFIELD) {
        // The field writes one argument list, right after its keyword: other text before its groups, or more lists,
        // are kept as the markup they were.
        const bool bracketFirst =
            scanner.GetPosition() < scanner.GetLength() && scanner.GetData()[scanner.GetPosition()] == '[';
        int lists = 0;
        CCharString argument;
        while (cursor.TakeBracketGroup(argument)) {
            // A brace that closes nothing in the list would end its reading early.
            if (++lists > 1 || !bracketFirst || !BracesBalance(argument.GetString(), argument.GetLength()))
                return READ_LIST_END;
            m_argumentList = std::make_unique<CObjectList>(LIST, style);
            // The nesting that the reader counts goes on inside the argument.
            CTextScanner inner(argument.GetString(), static_cast<uint32_t>(argument.GetLength()), scanner);
            m_argumentList->ReadLatex(owner, style, inner);
            // A list that ended before its argument did ("$" in math) would lose the rest of it.
            if (inner.GetUnreadPosition() < inner.GetLength())
                return READ_LIST_END;
            // Markup kept as written in the list can hold brackets that would end the written list early.
            CByteBuffer written;
            // This is a trial run of what WriteHead will write later. The bracket opened at offset
            // 0 must close exactly at the end of the buffer: a list written as "[a]b]" would close
            // after 3 of its 5 bytes.
            WriteArgumentList(scanner.GetKeywordCatalog(), written);
            bool closed = false;
            const auto* data = reinterpret_cast<const char*>(written.GetData());
            if (MarkupGroupEnd(data, written.GetLength(), 0, scanner.GetKeywordCatalog(), closed) !=
                    written.GetLength() ||
                !closed)
                return READ_LIST_END;
        }
    }
    // A text field has a single group, its content, so its caption comes from the resources. For
    // the other kinds the first group is the number text, the length or the caption.
    if (m_keywordId == KEYWORD_TEXTFIELD) {
        m_caption = ResString(ResourcesOf(scanner.GetStyleTable()), CAPTION_TEXT_FIELD);
    } else {
        CCharString group;
        if (!cursor.TakeBraceGroup(group))
            return READ_LIST_END;
        if (m_keywordId == KEYWORD_NUMBEREDFIELD) {
            m_extraText = group;
            m_caption = ResString(ResourcesOf(scanner.GetStyleTable()), CAPTION_NUMBERED_FIELD);
        } else {
            m_caption = group;
        }
        // A name that is not in the table gives caption id 0. The id has to be known before the
        // content is read, because the label test and the key notice below follow from the kind of
        // field.
        if (m_keywordId == KEYWORD_KEYFIELD || m_keywordId == KEYWORD_CITEFIELD || m_keywordId == KEYWORD_NOCITEFIELD)
            m_captionId = CaptionIdOfName(m_caption);
    }
    if (m_keywordId == KEYWORD_CITEFIELD && !cursor.TakeBraceGroup(m_extraText))
        return READ_LIST_END;
    // For the counted kinds the first group held a length, so the caption is replaced by a
    // resource string once the length is checked. The content is then taken by that length and its
    // braces need not balance. An empty first group means length 0, which is how WriteHead writes
    // empty content.
    if (IsCounted()) {
        const uint32_t length = LengthOf(m_caption, cursor.Remaining());
        // The button writes its length back in one form only; any other ("0", leading zeros, more text) is kept as
        // the markup it was written as.
        if (ViewOf(m_caption) != ViewOf(length > 0 ? FormatString("%u", length) : CCharString()))
            return READ_LIST_END;
        m_captionId = m_keywordId == KEYWORD_RAWTEX ? CAPTION_RAW_TEX : CAPTION_VERBATIM;
        m_caption = ResString(ResourcesOf(scanner.GetStyleTable()), static_cast<unsigned>(m_captionId));
        if (!cursor.TakeCountedGroup(length, m_content))
            return READ_LIST_END;
    } else {
        CCharString group;
        if (!cursor.TakeBraceGroup(group))
            return READ_LIST_END;
        m_content = Trimmed(group);
        // The answer 1 from the key channel means that another label has this key. Any other
        // answer, or no listener, lets the label pass silently.
        if (IsLabel() && InvokeOptional(owner, NOTICE_CHANNEL_KEYS, NOTICE_READ, COwnerNotice(GetLabelKey())) == 1) {
            // The key is in use already; the label is still the user's text, so it stays and the user is told.
            ShowMessage(owner ? owner->GetMessageService() : nullptr, MSG_WARNING, MSG_LABEL_KEY_IN_USE,
                        GetLabelKey().GetString());
        }
        if (m_keywordId == KEYWORD_SUBDOCUMENT)
            TakeFileName();
    }
    cursor.Commit();
    return READ_OK;
}

void CTexButton::TakeFileName() {
    m_fileName.Empty();
    // The order of the list decides, not the order in the text: content with both commands gives
    // the argument of "\input". The name was emptied first, so the one from an earlier reading
    // does not survive.
    for (const char* command : {"\\input", "\\include"}) {
        if (FindCommandArgument(m_content, command, m_fileName))
            return;
    }
}

// --- Writing --------------------------------------------------------------------------------------------------------

void CTexButton::WriteHead(CByteBuffer& buffer, CTexWriterState& state) {
    // Writes everything up to and including the brace that opens the content; WriteContentArgument
    // must follow to close it. A numbered field with number 3, extra text "n" and content "x"
    // becomes the keyword and "[3]{n}{x}", a citation becomes "{caption}{extra}{content}", and a
    // text field has just its content group.
    TexWriteChar(state.m_keywords, buffer, m_keywordId);
    if (m_keywordId == KEYWORD_NUMBEREDFIELD && m_number != 0)
        AppendText(buffer, FormatString("[%d]", m_number));
    if (m_keywordId == KEYWORD_TEXTFIELD && !m_extraText.IsEmpty()) {
        // A letter right after the keyword would become part of its name.
        if (IsAsciiLetter(m_extraText[0]))
            buffer.AppendByte(' ');
        AppendText(buffer, m_extraText);
    } else if (m_argumentList) {
        WriteArgumentList(state.m_keywords, buffer);
    }
    buffer.AppendByte('{');
    // The length group stays empty for empty content, not "0", because ReadArguments refuses "0".
    if (IsCounted()) {
        if (!m_content.IsEmpty())
            AppendText(buffer, FormatString("%d", m_content.GetLength()));
        AppendText(buffer, "}{");
    } else if (m_keywordId == KEYWORD_NUMBEREDFIELD) {
        AppendText(buffer, m_extraText);
        AppendText(buffer, "}{");
    } else if (m_keywordId != KEYWORD_TEXTFIELD) {
        AppendText(buffer, m_caption);
        AppendText(buffer, "}{");
        if (m_keywordId == KEYWORD_CITEFIELD) {
            AppendText(buffer, m_extraText);
            AppendText(buffer, "}{");
        }
    }
    state.m_controlWordMark = 0;
}

// The list must exist; both callers make sure of that. It gets a writer state of its own, so marks
// left by the text around the field do not reach into the brackets, and those set inside do not
// leak out.
void CTexButton::WriteArgumentList(const CResourceCatalog* keywords, CByteBuffer& buffer) const {
    buffer.AppendByte('[');
    CTexWriterState inner(keywords);
    inner.m_inOptionalArgument = 1;
    m_argumentList->WriteLatex(buffer, inner, nullptr, nullptr);
    buffer.AppendByte(']');
}

void CTexButton::WriteContentArgument(CByteBuffer& buffer, CTexWriterState& state, const CCharString& text) const {
    AppendText(buffer, text);
    // Counted content is read back by its length, whatever it holds.
    if (!IsCounted()) {
        // Content "x % note" would turn the closing brace into part of the comment, and content
        // ending in a backslash would turn it into "\}". A line break or a space keeps the brace a
        // real one, and reading trims it off again.
        if (LastLineHasComment(text))
            buffer.AppendByte('\n');
        else if (!text.IsEmpty() && text[text.GetLength() - 1] == '\\')
            buffer.AppendByte(' ');
    }
    buffer.AppendByte('}');
    state.m_controlWordMark = 0;
    state.m_afterScripts = 0;
}

// Returns the number of bytes added. The two positions are ignored, so the field is written whole
// even when only part of the text is asked for.
int CTexButton::WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath*, const CPositionPath*) {
    const uint32_t before = buffer.GetLength();
    if (IsPageField()) {
        TexWriteChar(state.m_keywords, buffer, m_keywordId);
        // There are no braces to end the keyword, so a space does it; otherwise a letter that
        // follows would join its name.
        buffer.AppendByte(' ');
        state.m_controlWordMark = 1;
        state.m_afterScripts = 0;
        return static_cast<int>(buffer.GetLength() - before);
    }
    // The same test makes ReadLatex discard a field, so an empty button does not come back after
    // saving and reading.
    if (WritesNothing())
        return 0;
    WriteHead(buffer, state);
    WriteContentArgument(buffer, state, m_content);
    return static_cast<int>(buffer.GetLength() - before);
}

// --- Properties and commands ----------------------------------------------------------------------------------------

void CTexButton::FillCommandFieldSlots(CCommandMessage& message) const {
    // Gives 9, 10 or 11, the types that ApplyCommandFieldValues maps back. The keyword ids of the
    // numbered, text and command field must therefore stay consecutive and in this order.
    message.SetUnsigned(1, 9 + (m_keywordId - KEYWORD_NUMBEREDFIELD));
    if (m_keywordId == KEYWORD_NUMBEREDFIELD) {
        if (m_number != 0)
            message.SetUnsigned(2, static_cast<unsigned>(m_number));
        message.SetString(3, m_extraText);
    }
    message.SetString(5, m_caption);
    // The message gets a copy that it holds as a bare pointer. Whoever ends up with the message
    // has to take the list or delete it, as HandleCommand does when nobody receives the request.
    if (m_argumentList)
        message.SetPointer(6, m_argumentList->Clone(nullptr).release());
}

std::unique_ptr<CCommandMessage> CTexButton::BuildPropertiesMessage(const CPositionPath*, const CPositionPath*) {
    if (IsPageField())
        return nullptr;
    auto message = std::make_unique<CCommandMessage>(CMD_TEXBUTTON_PROPERTIES, nullptr);
    message->SetUnsigned(0, 1);
    switch (m_keywordId) {
    case KEYWORD_KEYFIELD:
    case KEYWORD_CITEFIELD:
    case KEYWORD_NOCITEFIELD: {
        // 16 stands for the remaining keyword, the nocite field. A key field whose caption is not
        // label, pageref or glossary goes out as 5, so it gets the cross-reference code like a
        // real reference.
        unsigned type = 16;
        if (m_keywordId == KEYWORD_CITEFIELD)
            type = 2;
        else if (m_keywordId == KEYWORD_KEYFIELD)
            type = m_captionId == CAPTION_LABEL      ? 3
                   : m_captionId == CAPTION_PAGEREF  ? 4
                   : m_captionId == CAPTION_GLOSSARY ? 6
                                                     : 5;
        message->SetCode(type == 4 || type == 5 ? CMD_CROSS_REFERENCE_PROPERTIES : CMD_CITATION_FIELD_PROPERTIES);
        message->SetUnsigned(1, type);
        message->SetString(2, m_content);
        if (m_keywordId == KEYWORD_CITEFIELD)
            message->SetString(3, m_extraText);
        // Returns here because slots 2 and 3 already hold content and extra text. The shared
        // ending below would put the caption and the content into them.
        return message;
    }
    case KEYWORD_NUMBEREDFIELD:
    case KEYWORD_TEXTFIELD:
    case KEYWORD_COMMANDFIELD:
        message->SetCode(CMD_TEX_COMMAND_FIELD_PROPERTIES);
        FillCommandFieldSlots(*message);
        message->SetString(4, m_content);
        return message;
    case KEYWORD_SUBDOCUMENT:
    case KEYWORD_BIBFIELD:
        message->SetCode(m_keywordId == KEYWORD_SUBDOCUMENT ? CMD_INCLUDE_FIELD_PROPERTIES
                                                            : CMD_BRACKET_FIELD_PROPERTIES);
        message->SetUnsigned(1, m_keywordId == KEYWORD_SUBDOCUMENT ? 14 : 15);
        if (m_keywordId == KEYWORD_SUBDOCUMENT)
            message->SetString(8, m_fileName);
        break;
    default:
        message->SetUnsigned(1, m_keywordId == KEYWORD_NAMEDTEXBUTTON ? 1 : 0);
        message->SetUnsigned(7, m_keywordId);
        break;
    }
    if (!m_caption.IsEmpty())
        message->SetString(2, m_caption);
    message->SetString(3, m_content);
    return message;
}

// The type decides the keyword first, because all later steps ask the keyword which slots count.
// Without a type in the message the field becomes a command field. Slot 4 is the content for all
// three kinds, slot 2 and 3 belong to the numbered field, slot 5 and 6 to the command field.
void CTexButton::ApplyCommandFieldValues(const CCommandMessage& message, CParagraph* owner, CStyleTable* styles) {
    unsigned type = 11;
    message.GetUnsigned(1, type);
    if (type == 9)
        SetKeyword(KEYWORD_NUMBEREDFIELD, CAPTION_NUMBERED_FIELD);
    else if (type == 10)
        SetKeyword(KEYWORD_TEXTFIELD, CAPTION_TEXT_FIELD);
    else
        SetKeyword(KEYWORD_COMMANDFIELD, 0);
    m_caption = m_captionId != 0 ? ResString(ResourcesOf(AppServicesOf(owner)), static_cast<unsigned>(m_captionId))
                                 : CCharString();
    if (m_keywordId == KEYWORD_NUMBEREDFIELD) {
        unsigned number = 0;
        message.GetUnsigned(2, number);
        m_number = static_cast<int>(number);
        message.GetString(3, m_extraText);
    }
    SetContent(MessageString(message, 4), owner, styles);
    if (m_keywordId == KEYWORD_COMMANDFIELD) {
        m_caption = MessageString(message, 5);
        m_argumentList = MessageListCopy(message, 6);
    } else {
        // Draw tests for a list without looking at the keyword, so one left from a command field
        // would be drawn in place of the new caption.
        m_argumentList.reset();
    }
}

int CTexButton::ApplyValues(const CCommandMessage& message, CEditContext& context) {
    unsigned type = 0;
    const bool hasType = message.GetUnsigned(1, type);
    bool changed = false;
    if (m_keywordId == KEYWORD_KEYFIELD) {
        // Only references can change kind here: type 4 turns a ref into a pageref and 5 does the
        // reverse, caption included. Labels and glossary entries keep their kind whatever type
        // arrives.
        if (hasType && (type == 4 || type == 5) && (m_captionId == CAPTION_PAGEREF || m_captionId == CAPTION_REF)) {
            m_captionId = type == 4 ? CAPTION_PAGEREF : CAPTION_REF;
            m_caption = KeywordName(context.paragraph, type == 4 ? KEYWORD_PAGEREF : KEYWORD_REF);
        }
        // The old key has to be taken before the content is replaced, since it is computed from
        // the content. The notice carries both, so the listener can match the old entry with the
        // new one.
        const CCharString oldKey = GetLabelKey();
        m_content = MessageString(message, 2);
        if (IsLabel()) {
            InvokeOptional(context.paragraph, NOTICE_CHANNEL_KEYS, NOTICE_CHANGED, COwnerNotice(GetLabelKey(), oldKey));
        }
        changed = true;
    } else if (m_keywordId == KEYWORD_CITEFIELD || m_keywordId == KEYWORD_NOCITEFIELD) {
        // Anything but type 2, a missing type included, makes this a nocite field. Its extra text
        // is emptied, as only a citation writes one.
        const bool cite = hasType && type == 2;
        SetKeyword(cite ? KEYWORD_CITEFIELD : KEYWORD_NOCITEFIELD, cite ? CAPTION_CITE : CAPTION_NOCITE);
        m_caption = KeywordName(context.paragraph, cite ? KEYWORD_CITE : KEYWORD_NOCITE);
        m_content = MessageString(message, 2);
        m_extraText = cite ? MessageString(message, 3) : CCharString();
        changed = true;
    } else if (IsCommandField()) {
        ApplyCommandFieldValues(message, context.paragraph,
                                context.pending ? context.pending->GetStyleTable() : nullptr);
        changed = true;
    } else if (!IsPageField()) {
        if (!IsCounted()) {
            // Type 14 gives a subdocument, 15 a bibliography field, any other non-zero type a
            // named button, and 0 or no type a plain one. Counted kinds skip this and keep their
            // keyword.
            const unsigned keyword = type == 14   ? KEYWORD_SUBDOCUMENT
                                     : type == 15 ? KEYWORD_BIBFIELD
                                     : type != 0  ? KEYWORD_NAMEDTEXBUTTON
                                                  : KEYWORD_TEXBUTTON;
            changed = keyword != m_keywordId;
            SetKeyword(keyword, 0);
        }
        // An empty slot 2 leaves caption, content and file name as they are. When it is filled, a
        // missing slot 3 means that the content was emptied.
        if (message.GetSlotType(2) != CCommandMessage::SLOT_EMPTY) {
            m_caption = MessageString(message, 2);
            changed = true;
            if (message.GetString(3, m_content))
                message.GetString(8, m_fileName);
            else
                m_content.Empty();
        }
    }
    // The dialog hands back the picture it showed, changed or not; without one a changed button loses its picture.
    bool pictureChanged = false;
    if (TakeMessagePicture(message, pictureChanged)) {
        // A first picture counts as a change even if the copy reports none. The button may have
        // been showing its tag's picture, which does not set m_hasPicture, and now owns one.
        changed = changed || pictureChanged || !m_hasPicture;
        m_hasPicture = true;
    } else if (changed) {
        m_hasPicture = false;
        CopyArgumentsFrom(nullptr);
    }
    if (changed) {
        // LayOut returns any record still marked valid, so without this the button would go on
        // showing its old caption at its old width.
        InvalidateLayout(nullptr, 0, true);
        context.changed = 1;
    }
    return EDIT_HANDLED;
}

// Returns EDIT_HANDLED when the button acted and 0 when the command is left to others. Mode 0
// blocks both applying values and opening the properties, but not CMD_MODIFY_OBJECT.
int CTexButton::HandleCommand(CCommandMessage& message, int mode, CPositionPath*, uint16_t, CEditContext& context) {
    switch (message.GetCode()) {
    case CMD_DECORATE: {
        CValuePair selector;
        if (mode == 0 || !message.GetPair(0, selector) || selector.m_first != SELECT_TEXBUTTON ||
            selector.m_second != 1)
            return 0;
        return ApplyValues(message, context);
    }
    case CMD_PROPERTIES: {
        if (mode == 0)
            return 0;
        std::unique_ptr<CCommandMessage> request = BuildPropertiesMessage(nullptr, nullptr);
        if (!request)
            return 0;
        // The dialog is answered before the request returns: the holder is the sender's.
        CGraphicHolder holder;
        // m_hasPicture is tested as well because a picture taken from the tag belongs to the
        // style. Sent along, it would come back in the holder and become the button's own.
        if (m_hasPicture && m_picture.GetPicture()) {
            m_picture.FillHolder(holder);
            request->SetPointer(PICTURE_SLOT, &holder);
        }
        // A receiver takes the lists the request holds; when there is none they go with the request.
        if (DispatchEditMessage(AppServicesOf(context.paragraph), *request, false) == 0)
            DeleteMessageLists(*request);
        return EDIT_HANDLED;
    }
    case CMD_MODIFY_OBJECT:
        return FillMessageValues(message) ? EDIT_HANDLED : 0;
    default:
        return 0;
    }
}

// Fills the slot only while slots 0 and 1 are both empty, so a message that already carries a
// selection is not overwritten.
bool CTexButton::FillMessageValues(CCommandMessage& message) {
    if (message.GetSlotType(0) != CCommandMessage::SLOT_EMPTY || message.GetSlotType(1) != CCommandMessage::SLOT_EMPTY)
        return false;
    message.SetUnsigned(0, SELECT_TEXBUTTON);
    return true;
}

// Copies nothing and ignores both arguments. It answers whether this button has the part its kind
// depends on: content for verbatim, a known caption id for key, citation and index fields, a
// non-empty list for command fields, and a caption for the rest.
bool CTexButton::CopyContentFrom(const CDocObject*, CTexParagraph*) {
    switch (m_keywordId) {
    case KEYWORD_VERBATIM:
    case KEYWORD_VERBATIMSTAR:
        return !m_content.IsEmpty();
    case KEYWORD_KEYFIELD:
    case KEYWORD_CITEFIELD:
    case KEYWORD_INDEX:
    case KEYWORD_NOCITEFIELD:
        return m_captionId != 0;
    case KEYWORD_COMMANDFIELD:
        return m_argumentList && !m_argumentList->IsEmpty();
    case KEYWORD_TEXBUTTON:
    case KEYWORD_RAWTEX:
    case KEYWORD_NAMEDTEXBUTTON:
    case KEYWORD_NUMBEREDFIELD:
    case KEYWORD_TEXTFIELD:
    case KEYWORD_SUBDOCUMENT:
    case KEYWORD_BIBFIELD:
        return !m_caption.IsEmpty();
    default:
        return IsPageField() && !m_caption.IsEmpty();
    }
}

int CTexButton::FindText(CDocObject& target, int, int, const CPositionPath*, const CPositionPath*,
                         std::unique_ptr<CPositionPath>*, std::unique_ptr<CPositionPath>*) {
    const auto* other = target.GetKind() == TEXBUTTON ? dynamic_cast<const CTexButton*>(&target) : nullptr;
    if (!other || other->m_keywordId != m_keywordId)
        return 0;
    // The caption is compared over the searched button's caption, without regard to case.
    const bool sameCaption = strncasecmp(other->m_caption.GetString(), m_caption.GetString(),
                                         static_cast<size_t>(other->m_caption.GetLength())) == 0 &&
                             m_caption.GetLength() >= other->m_caption.GetLength();
    const bool sameContent = other->m_content == m_content;
    bool match = false;
    switch (m_keywordId) {
    case KEYWORD_NAMEDTEXBUTTON:
    case KEYWORD_COMMANDFIELD:
    case KEYWORD_SUBDOCUMENT:
    case KEYWORD_BIBFIELD:
        // The caption test accepts a prefix: a target captioned "Fig" matches a search for
        // "figure", but not the other way round. A target without a caption passes it too, so the
        // content decides.
        match = sameContent && sameCaption;
        break;
    case KEYWORD_KEYFIELD:
        match = other->m_captionId == m_captionId && sameContent;
        break;
    case KEYWORD_CITEFIELD:
        match = sameContent && other->m_extraText == m_extraText;
        break;
    case KEYWORD_NUMBEREDFIELD:
        // Number 0 on either side fits any number: 2 matches 2 and 0, not 3. Extra text is
        // one-sided, since only an empty one in the searching button fits everything.
        match = (m_number == 0 || other->m_number == 0 || m_number == other->m_number) && sameContent &&
                (m_extraText.IsEmpty() || other->m_extraText == m_extraText);
        break;
    default:
        match = IsPageField() ? sameCaption : sameContent;
        break;
    }
    return match ? 2 : 0;
}

// --- Layout ---------------------------------------------------------------------------------------------------------

void CTexButton::InvalidateLayout(LayoutKey key, uint8_t valid, bool deep) {
    CDocObject::InvalidateLayout(key, valid, deep);
    // The list keeps boxes of its own, and MeasureCaption takes the field's size from them, so
    // they have to become invalid together with the field's.
    if (m_argumentList)
        m_argumentList->InvalidateLayout(key, valid, deep);
}

CCachedBox* CTexButton::LayOut(CFormatState& state, uint16_t style, CLineSpacingState* lineState) {
    CCachedBox* record = GetOrCreateBox(state.GetView());
    if (!record)
        return nullptr;
    // A valid record is reused only for the style it was measured in. The line state still needs
    // the width added on this path, because nothing is measured that could report it.
    if (record->GetValid() && style == GetMode()) {
        AddCachedWidth(lineState, record->GetBox()->width);
        return record;
    }
    // The mode must be set before measuring: MeasureCaption hands GetMode() to the argument list.
    SetMode(style);
    MeasureCaption(state, *record);
    record->SetValid(1);
    NoteNewLayout(lineState);
    return record;
}

void CTexButton::TakeTagPicture(CFormatState& state, const CParagraph* paragraph) {
    CStyleTable* styles = state.GetStyleTable();
    if (!styles || m_caption.IsEmpty())
        return;
    const uint16_t tag = styles->FindTagByName(m_caption.GetString());
    CCharString file;
    // Tag id 0 means an unknown name. In that case, or when the tag has no picture, the field goes
    // on to show its caption.
    if (tag == 0 || !styles->GetTagString(tag, PROP_PICTURE, file) || file.IsEmpty())
        return;
    SetFirstArgument(MakePicture(PictureMakerOf(AppServicesOf(paragraph)),
                                 std::string(file.GetString(), static_cast<size_t>(file.GetLength())),
                                 PictureFolderOf(paragraph)));
    CCharString sizeText;
    if (styles->GetTagString(tag, PROP_PICTURE_SIZE, sizeText) && !sizeText.IsEmpty()) {
        const CDimensionBox size(sizeText);
        SetSecondArgument(&size);
    }
    // Measure calls LayOut right after this, and a valid record from the time before the picture
    // would be returned with the caption's size. m_hasPicture stays false, which marks the picture
    // as the style's.
    InvalidateLayout(nullptr, 0, false);
}

void CTexButton::Measure(int, CFormatState& state, uint16_t style, CMeasureResult* result, CLineSpacingState* lineState,
                         CTexParagraph* paragraph) {
    // A command field that was given no picture shows the one its tag names; it is the style's, never written.
    if (IsCommandField() && !m_hasPicture && !m_picture.GetPicture() && !m_argumentList)
        TakeTagPicture(state, paragraph);
    CCachedBox* record = LayOut(state, style, lineState);
    if (record && result)
        result->Set(*record->GetBox(), 0, 0, false);
}

// Tries a picture first, then the argument list, then text, and the first that applies sets the
// box. Draw goes through the same order, so a change to one needs the same change in the other.
void CTexButton::MeasureCaption(CFormatState& state, CCachedBox& record) {
    const LayoutKey key = state.GetView();
    CBox pictureBox;
    if (m_picture.Measure(state, pictureBox)) {
        // A picture 100 wide with a margin of 4 takes up 108. Draw is given this full box together
        // with the margin.
        pictureBox.width += 2 * PictureMargin(state);
        record.SetBox(pictureBox, 1);
        return;
    }
    if (m_keywordId == KEYWORD_COMMANDFIELD && m_argumentList) {
        m_argumentList->Measure(0, state, GetMode(), nullptr, nullptr, nullptr);
        record.SetBox(m_argumentList->GetCachedBox(key), 1);
        return;
    }
    CCharString pageText;
    // Asked once, because the answer picks both the text and the device call that measures it.
    const bool hasPageText = IsPageField() && state.GetPageText(GetDisplayType(), pageText);
    switch (m_keywordId) {
    case KEYWORD_VERBATIM:
    case KEYWORD_VERBATIMSTAR:
        m_displayText = m_content;
        break;
    case KEYWORD_NAMEDTEXBUTTON:
    case KEYWORD_SUBDOCUMENT:
    case KEYWORD_BIBFIELD:
        if (!m_caption.IsEmpty())
            m_displayText = "[" + m_caption + "]";
        break;
    case KEYWORD_TEXBUTTON:
    case KEYWORD_RAWTEX:
    case KEYWORD_NUMBEREDFIELD:
    case KEYWORD_TEXTFIELD:
    case KEYWORD_COMMANDFIELD:
        if (!m_caption.IsEmpty())
            m_displayText = m_caption;
        break;
    case KEYWORD_KEYFIELD:
    case KEYWORD_CITEFIELD:
    case KEYWORD_INDEX:
    case KEYWORD_NOCITEFIELD:
        m_displayText = ResString(ResourcesOf(state.GetStyleTable()), static_cast<unsigned>(m_captionId)) + m_content;
        break;
    default:
        m_displayText = hasPageText ? pageText : m_caption;
        break;
    }
    if (m_displayText.IsEmpty())
        m_displayText = ResString(ResourcesOf(state.GetStyleTable()), CAPTION_EMPTY);
    state.SelectTagFont();
    CBox box;
    if (COutputDevice* device = state.GetOutputDevice()) {
        if (hasPageText)
            device->MeasureNarrowText(box, key, state.GetCurrentFont(), m_displayText.GetString(),
                                      m_displayText.GetLength());
        else
            device->MeasureObject(box, key, state.GetCurrentFont(), m_displayText.GetString(),
                                  m_displayText.GetLength(), nullptr, GetDisplayType(), 0);
    }
    record.SetBox(box, 1);
}

void CTexButton::DrawCaption(CFormatState& state, const DevicePoint& position, const CCharString& text,
                             const CBox& box) const {
    // The caller must have selected the tag font; this method draws with whatever font is current.
    if (COutputDevice* device = state.GetOutputDevice())
        device->DrawNarrowText(state.GetView(), state.GetCurrentFont(), position, text.GetString(), text.GetLength(),
                               box, 1);
}

void CTexButton::Draw(CFormatState& state, DevicePoint& position, const CPositionPath*, int32_t& skipWidth,
                      int32_t& remainingWidth) {
    // Looks the box up and does not measure. A button not yet measured for this view draws nothing
    // and leaves the position where it was.
    CCachedBox* record = FindBox(state.GetView());
    if (!record)
        return;
    const CBox box = *record->GetBox();
    if (m_picture.GetPicture()) {
        m_picture.Draw(state, position, box, PictureMargin(state));
    } else if (box.width > 0) {
        state.SelectTagFont();
        CCharString pageText;
        if (m_argumentList) {
            // The list moves a copy of the position. The step at the end is then the only one, and
            // the list's width is not counted twice.
            DevicePoint at = position;
            m_argumentList->Draw(state, at, nullptr, skipWidth, remainingWidth);
        } else if (IsPageField() && state.PageContextTest() && state.GetPageText(GetDisplayType(), pageText)) {
            if (COutputDevice* device = state.GetOutputDevice())
                device->DrawGlyph(state.GetView(), state.GetCurrentFont(), pageText.GetString(), pageText.GetLength(),
                                  position);
        } else {
            DrawCaption(state, position, m_displayText, box);
        }
    }
    // The step is the cached width whichever branch drew, and even when none did, so the next
    // object starts where the measured line expects it.
    position.x += box.width;
}
