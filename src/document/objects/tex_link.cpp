/*
 * Turns a link between its markup, its object form and the message of the property dialog, and
 * sends out a follow request when the link is clicked. The visible part lives in the base class;
 * two optional argument lists and the target string live here. ReadLatex and WriteLatex mirror
 * each other in the order text, second list, third list, target, as BuildPropertiesMessage and
 * ApplyMessage do in message slots 1 to 4. The description is derived from the target, so code
 * that changes the target has to call UpdateDescription afterwards.
 */
#include "document/objects/tex_link.h"

#include "document/objects/button_text.h"
#include "document/objects/edit_context.h"
#include "document/objects/paragraph.h"
#include "document/objects/read_codes.h"
#include "document/objects/style_table.h"
#include "foundation/app_services.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/edit_dispatch.h"
#include "foundation/keyword_catalog.h"
#include "foundation/keyword_ids.h"
#include "foundation/resource_strings.h"
#include "foundation/string_ids.h"
#include "foundation/tex_char_output.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"

#include <string>

namespace {

std::unique_ptr<CObjectList> CopyList(const CObjectList* list, CTexParagraph* paragraph) {
    return list ? std::make_unique<CObjectList>(*list, paragraph) : nullptr;
}

// A LIST of the mode holding the markup.
// Whether a reading took the whole text: a list ends early at what ends a list or math in the link's mode.
bool ReadWhole(uint16_t code, const CTextScanner& scanner) {
    // A good code alone is not enough: a list that stops at position 5 of a 9-character argument
    // fails here, because the last four characters would be lost on writing.
    return (code == READ_OK || code == READ_END_OF_TEXT) && scanner.GetUnreadPosition() >= scanner.GetLength();
}

// `whole` is cleared when the list does not take all of the text.
std::unique_ptr<CObjectList> ReadArgumentList(const CCharString& text, uint16_t mode, CParagraph* owner,
                                              CTextScanner& outer, bool& whole) {
    auto list = std::make_unique<CObjectList>(LIST, mode);
    CTextScanner scanner(text.GetString(), static_cast<uint32_t>(text.GetLength()), outer);
    // The reading stands to the left of the &&, so the list is still filled when an earlier
    // argument has cleared the flag, and a cleared flag stays cleared.
    whole = ReadWhole(list->ReadLatex(owner, mode, scanner), scanner) && whole;
    return list;
}

// An argument list is read in the link's mode and written as it is.
void WriteArgumentList(CByteBuffer& buffer, CTexWriterState& state, CObjectList* list) {
    // Closes the group before and opens the next one even for a null list, so that later arguments
    // keep their place: two missing lists still give {text}{}{}{target}.
    buffer.Append("}{");
    // An empty list would write a group of its own.
    if (list && list->GetChildCount() > 0)
        list->WriteLatex(buffer, state, nullptr, nullptr);
}

} // namespace

CTexLink::CTexLink(CTexParagraph* paragraph, uint16_t mode, const CCommandMessage& message) : CLinkBase(TEXLINK, mode) {
    // Building and editing share one path; a list the message does not carry is simply null in the
    // new link.
    ApplyMessage(message, paragraph);
}

CTexLink::CTexLink(const CTexLink& source, CTexParagraph* paragraph)
    : CLinkBase(source, paragraph), m_second(CopyList(source.m_second.get(), paragraph)),
      m_third(CopyList(source.m_third.get(), paragraph)), m_target(source.m_target) {}

CTexLink::~CTexLink() = default;

std::unique_ptr<CDocObject> CTexLink::Clone(CTexParagraph* paragraph) const {
    return std::make_unique<CTexLink>(*this, paragraph);
}

bool CTexLink::GetDescriptionText(CCharString& text) {
    if (!GetDescription())
        return false;
    text = *GetDescription();
    return true;
}

bool CTexLink::ContainsKind(int32_t kind, const CPositionPath* start, const CPositionPath* end, bool deep) {
    if (CLinkBase::ContainsKind(kind, start, end, deep))
        return true;
    // A range is made of positions in the visible part and cannot cover the argument lists, and a
    // shallow question stops short of them too.
    if (start || end || !deep)
        return false;
    return (m_second && m_second->ContainsKind(kind, nullptr, nullptr, deep)) ||
           (m_third && m_third->ContainsKind(kind, nullptr, nullptr, deep));
}

void CTexLink::UpdateDescription(const CResourceModule* resources) {
    SetDescription(ResString(resources, STRING_DESCRIPTION_PREFIX) + m_target);
}

int CTexLink::HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                            CEditContext& context) {
    if (message.GetCode() == CMD_ACTIVATE_AT_POINT) {
        // A click without a point follows the link at once.
        if (IsClickOutside(message, context.pending, path))
            return 1;
        CCommandMessage follow(CMD_FOLLOW_LINK, message.GetTarget());
        // The target travels in string slot 0, and the click counts as handled whatever comes of
        // the follow request.
        follow.SetString(0, m_target);
        DispatchEditMessage(AppServicesOf(context.paragraph), follow, false);
        return 1;
    }
    // The base class edits first, because IsEmpty can tell only afterwards whether a deletion took
    // the last of the content.
    const int answer = CLinkBase::HandleCommand(message, mode, path, style, context);
    const int code = message.GetCode();
    // An emptied link asks to be removed.
    if (answer == 1 && (code == 4 || code == CMD_DELETE_RIGHT || code == CMD_DELETE_LEFT) && IsEmpty())
        return 0;
    return answer;
}

void CTexLink::Measure(int argument, CFormatState& state, uint16_t style, CMeasureResult* result,
                       CLineSpacingState* lineState, CTexParagraph* paragraph) {
    const uint16_t own = GetMode();
    if (style != own) {
        // The comparison uses the mode held before the base class lays the link out. A text link
        // measured with a math style sets toMath, and both lists then go through FitToMath.
        const bool toMath = (style & MODE_MATH) && !(own & MODE_MATH);
        const bool toText = (style & MODE_TEXT) && !(own & MODE_TEXT);
        for (std::unique_ptr<CObjectList>* list : {&m_second, &m_third}) {
            std::unique_ptr<CDocObject> replacement;
            if (!*list || !(toMath ? (*list)->FitToMath(paragraph, &replacement, false)
                                   : toText && (*list)->FitToText(paragraph, &replacement, false)))
                continue;
            // Only a replacement that is itself a list can take the old one's place; with none, or
            // one of another kind, the old list stays. Ownership is released before the reset so
            // that two owners never hold the same object.
            if (auto* fitted = dynamic_cast<CObjectList*>(replacement.get())) {
                replacement.release();
                list->reset(fitted);
            }
        }
    }
    CLinkBase::Measure(argument, state, style, result, lineState, paragraph);
}

uint16_t CTexLink::ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) {
    scanner.Token().m_consumed = 1;
    // A private cursor that moves on with each argument taken. This method moves the scanner
    // itself only on success, so a refused link leaves its position to the caller.
    uint32_t position = scanner.GetPosition();
    CCharString group;
    // Without a first group the keyword's own text becomes the visible part.
    if (!TakeBracedArgument(scanner, position, group))
        KeywordIdToString(scanner.GetKeywordCatalog(), KEYWORD_LINK, group);
    bool whole = true;
    {
        CTextScanner visible(group.GetString(), static_cast<uint32_t>(group.GetLength()), scanner);
        whole = ReadVisiblePart(owner, style, visible) == READ_OK;
    }
    // An argument is looked for only when the one before it was found: {A}{B} fills the second
    // list and leaves the third null, while {A}{B}{C}{D} also sets the third list and the target.
    if (TakeBracedArgument(scanner, position, group)) {
        m_second = ReadArgumentList(group, style, owner, scanner, whole);
        if (TakeBracedArgument(scanner, position, group)) {
            m_third = ReadArgumentList(group, style, owner, scanner, whole);
            if (TakeBracedArgument(scanner, position, group))
                whole = ReadArgumentText(group, m_target) && whole;
        }
    }
    // A link without a visible part is not written, and one whose parts end early or whose target is not written as
    // the link writes it would not be written as it was read: such markup is kept as it stands.
    if (!whole || (!IsPictureLink() && CObjectList::IsEmpty()))
        return READ_LIST_END;
    UpdateDescription(ResourcesOf(scanner.GetStyleTable()));
    scanner.SetPosition(position);
    scanner.Token().m_consumed = 1;
    return READ_OK;
}

int CTexLink::WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                         const CPositionPath* end) {
    // With both ends given, just the selected content is written, without the command around it. A
    // single end falls through to the whole link.
    if (start && end)
        return CObjectList::WriteLatex(buffer, state, start, end);
    if (!IsPictureLink() && CObjectList::IsEmpty())
        return 0;
    // The return value is the number of bytes added from here on.
    const uint32_t before = buffer.GetLength();
    TexWriteChar(state.m_keywords, buffer, KEYWORD_LINK);
    buffer.Append("{");
    WriteVisiblePart(buffer, state);
    WriteArgumentList(buffer, state, m_second.get());
    WriteArgumentList(buffer, state, m_third.get());
    buffer.Append("}{");
    // A "%" in a target would start a comment and take the rest of the line with it.
    const std::string target = ArgumentTextMarkup(m_target);
    buffer.Append(target.data(), static_cast<int>(target.size()));
    buffer.Append("}");
    state.m_controlWordMark = 0;
    return static_cast<int>(buffer.GetLength() - before);
}

// Fills the slots that ApplyMessage reads back. Each release() gives up this method's hold on a
// copy, and an absent list leaves its slot unset.
std::unique_ptr<CCommandMessage> CTexLink::BuildPropertiesMessage(const CPositionPath*, const CPositionPath*) {
    auto message = std::make_unique<CCommandMessage>(CMD_TEXLINK_PROPERTIES, nullptr);
    // The dialog edits a plain list copy of the text.
    message->SetPointer(1, MakePlainCopy().release());
    if (m_second)
        message->SetPointer(2, m_second->Clone(nullptr).release());
    if (m_third)
        message->SetPointer(3, m_third->Clone(nullptr).release());
    message->SetString(4, m_target);
    return message;
}

// Missing parts are not treated alike: without a list in slot 1 the current text stays, but
// without one in slot 2 or 3 the list held so far is dropped. The lists are cloned, so those of
// the message are left to it.
bool CTexLink::ApplyMessage(const CCommandMessage& message, CTexParagraph* paragraph) {
    CObjectList* list = nullptr;
    if (message.GetPointer(1, list) && list)
        AdoptContent(list->Clone(paragraph), paragraph);
    TakeMessagePicture(message, paragraph);
    CObjectList* second = nullptr;
    m_second = message.GetPointer(2, second) && second ? CopyList(second, paragraph) : nullptr;
    CObjectList* third = nullptr;
    m_third = message.GetPointer(3, third) && third ? CopyList(third, paragraph) : nullptr;
    CCharString target;
    message.GetString(4, target);
    // Blanks at either end do not belong to the target. The description has to wait until m_target
    // holds the trimmed text.
    target.TrimLeft();
    target.TrimRight();
    m_target = target;
    UpdateDescription(ResourcesOf(AppServicesOf(paragraph)));
    return true;
}
