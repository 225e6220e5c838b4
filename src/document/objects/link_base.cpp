/*
 * Implements what links share. Whether m_picture holds a picture decides, in nearly every method,
 * between acting as one indivisible item and deferring to CObjectList. Reading fills either the
 * picture arguments or the children, and writing follows the same split. A properties command
 * sends out a request, and a decorate message brings values back for the derived class to take in
 * ApplyMessage. Measure keeps a CLinkBox for each layout key, which drawing, hit testing and mouse
 * tracking of a picture look up later, so it has to run first for that key.
 */
#include "document/objects/link_base.h"

#include "document/objects/button_text.h"
#include "document/objects/edit_context.h"
#include "document/objects/format_state.h"
#include "document/objects/graphic_holder.h"
#include "document/objects/leaf_layout.h"
#include "document/objects/line_spacing_state.h"
#include "document/objects/measure_result.h"
#include "document/objects/output_device.h"
#include "document/objects/paragraph.h"
#include "document/objects/position_path.h"
#include "document/objects/read_codes.h"
#include "document/objects/style_table.h"
#include "document/objects/tag_handle.h"
#include "foundation/app_services.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/edit_dispatch.h"
#include "foundation/keyword_catalog.h"
#include "foundation/keyword_ids.h"
#include "foundation/markup_bytes.h"
#include "foundation/resource_strings.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"
#include "foundation/value_pair.h"

#include <algorithm>
#include <cstring>

namespace {

// Whether the text from the scanner's position opens with the picture command; `arguments` receives the position
// after its name.
bool OpensWithPicture(const CTextScanner& scanner, uint32_t& arguments) {
    CCharString name;
    KeywordIdToString(scanner.GetKeywordCatalog(), KEYWORD_PICTURE, name);
    const char* data = scanner.GetData();
    const uint32_t length = scanner.GetLength();
    const uint32_t p = SkipBlanks(data, length, scanner.GetPosition(), Blanks::SPACE);
    const uint32_t nameLength = static_cast<uint32_t>(name.GetLength());
    // An empty catalog name never matches. The length test comes before data[p] is read and asks
    // for room for the backslash and the name: a 5-letter name at p = 2 in a text of length 7 has
    // 5 bytes where 6 are needed. The subtraction is unsigned, so p must not lie past the length.
    if (nameLength == 0 || length - p < nameLength + 1 || data[p] != '\\' ||
        std::memcmp(data + p + 1, name.GetString(), nameLength) != 0)
        return false;
    arguments = p + 1 + nameLength;
    // A letter right after the name would make it a longer, different TeX command. `arguments` is
    // already set when this test fails, so callers may use it only after true.
    return arguments == length || !IsAsciiLetter(data[arguments]);
}

} // namespace

CLinkBase::CLinkBase(int32_t kind, uint16_t mode) : CObjectList(kind, mode) {}

CLinkBase::CLinkBase(const CLinkBase& source, CTexParagraph* paragraph)
    : CObjectList(source, paragraph), m_picture(source.m_picture) {
    // The tag and the description have a single owner, so the copy gets objects of its own.
    if (source.m_tag)
        m_tag = std::make_unique<CTagHandle>(*source.m_tag);
    if (source.m_description)
        m_description = std::make_unique<CCharString>(*source.m_description);
}

CLinkBase::~CLinkBase() = default;

// True for a picture link even though it shows something, so this answer alone does not mean that
// nothing is visible.
bool CLinkBase::IsEmpty() {
    return IsPictureLink() || CObjectList::IsEmpty();
}

std::unique_ptr<CPositionPath> CLinkBase::MakeFirstPosition(int) {
    // The caret is never put into a link this way.
    return nullptr;
}

CDocObject* CLinkBase::GetChild(int index) {
    return IsPictureLink() ? nullptr : CObjectList::GetChild(index);
}

CDocObject* CLinkBase::GetChildAt(int index) {
    return IsPictureLink() ? nullptr : CObjectList::GetChildAt(index);
}

// The picture counts as one item, yet GetChild and GetChildAt give null for it, so a loop over the
// children has to test the pointer.
int CLinkBase::GetChildCount() {
    return IsPictureLink() ? 1 : CObjectList::GetChildCount();
}

// The tag may not exist before the first Measure, which calls MakeTag; until then the subtype is 0
// unless SetTag supplied one.
int CLinkBase::GetSubtype() const {
    return m_tag ? static_cast<int>(m_tag->GetId()) : 0;
}

// A picture link answers false and leaves `replacement` untouched, having no text to convert.
bool CLinkBase::FitToText(CTexParagraph* paragraph, std::unique_ptr<CDocObject>* replacement, bool runFlag) {
    return !IsPictureLink() && CObjectList::FitToText(paragraph, replacement, runFlag);
}

// The caller becomes the owner of the previous tag, which may be null. After a null is set, the
// next Measure builds a tag from the style name again.
std::unique_ptr<CTagHandle> CLinkBase::SetTag(std::unique_ptr<CTagHandle> tag) {
    std::unique_ptr<CTagHandle> previous = std::move(m_tag);
    m_tag = std::move(tag);
    return previous;
}

int CLinkBase::HandleLinkCommand(CCommandMessage& message, CPositionPath* path, CEditContext& context,
                                 bool withPicture) {
    // When no properties message can be built, control falls through to the final 0 and the caller
    // goes on with its own handling.
    if (message.GetCode() == CMD_PROPERTIES) {
        std::unique_ptr<CCommandMessage> properties = BuildPropertiesMessage(path, path);
        // The dialog is answered before the request returns: the holder is the sender's.
        CGraphicHolder holder;
        if (properties && withPicture) {
            m_picture.FillHolder(holder);
            properties->SetPointer(PICTURE_SLOT, &holder);
        }
        if (properties) {
            // A receiver takes the lists the request holds; when there is none they go with the request.
            if (DispatchEditMessage(AppServicesOf(context.paragraph), *properties, false) == 0)
                DeleteMessageLists(*properties);
            return 1;
        }
    }
    CValuePair selector;
    // ApplyMessage changes the link, so it stands last, after pair 0 is known to hold this kind's
    // selector with the value 1. If it refuses, the layout and the changed flag stay as they are.
    if (message.GetCode() == CMD_DECORATE && message.GetPair(0, selector) &&
        selector.m_first == static_cast<int32_t>(GetSelector()) && selector.m_second == 1 &&
        ApplyMessage(message, context.paragraph)) {
        // The new values can alter what the link shows, so boxes measured before no longer hold.
        InvalidateLayout(0, 0, false);
        context.changed = 1;
        return 1;
    }
    return 0;
}

int CLinkBase::HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                             CEditContext& context) {
    // Mode 2 reaches the link's own commands for both sorts of link, mode 3 only for a picture
    // link, since a text link passes mode 3 on to its list.
    if ((mode == 2 || (IsPictureLink() && mode == 3)) && HandleLinkCommand(message, path, context, true))
        return 1;
    // Insert and paste count as handled although nothing happens, which keeps content out of the
    // picture; other commands are answered with 0.
    if (IsPictureLink())
        return mode == 3 && (message.GetCode() == CMD_INSERT_OBJECT || message.GetCode() == CMD_PASTE) ? 1 : 0;
    const int answer = CObjectList::HandleCommand(message, mode, path, style, context);
    // A delete at the link's edge does nothing.
    if (answer == 0 && mode == 3 && (message.GetCode() == CMD_DELETE_RIGHT || message.GetCode() == CMD_DELETE_LEFT))
        return 1;
    return answer;
}

int CLinkBase::HandleRangeCommand(CCommandMessage& message, CPositionPath* start, CPositionPath* end, uint16_t style,
                                  CEditContext& context) {
    // Two null ends stand for the whole link. The properties request sent from here carries no
    // picture holder.
    if (!start && !end && HandleLinkCommand(message, nullptr, context, false))
        return 1;
    if (IsPictureLink())
        return message.GetCode() == CMD_INSERT_OBJECT || message.GetCode() == CMD_PASTE ? 1 : 0;
    return CObjectList::HandleRangeCommand(message, start, end, style, context);
}

int CLinkBase::FindNextField(CCommandMessage& message, std::unique_ptr<CPositionPath>& start,
                             std::unique_ptr<CPositionPath>& end) {
    unsigned state = 0;
    message.GetUnsigned(3, state);
    // Only a search that starts with both ends null can stop on the link as a whole; otherwise the
    // search continues among the children.
    if (!start && !end) {
        unsigned mask = 0;
        message.GetUnsigned(1, mask);
        const unsigned bit = GetKind() == TEXLINK ? 1u : 4u;
        // With mask 5 and state 0x8000, the first link reached only clears the flag and has its
        // children searched. The next TEXLINK then finds state 0, stores 1 and stops; a link of
        // another kind would store 4.
        if (state & 0x8000) {
            // The link the range stands on is passed over once.
            message.SetUnsigned(3, state & ~0x8000u);
        } else if (mask & bit) {
            // The bit stored in slot 3 tells the sender which kind was found, while both ends stay
            // null to mean the whole link.
            message.SetUnsigned(3, state | bit);
            return 1;
        }
    }
    return CObjectList::FindNextField(message, start, end);
}

uint16_t CLinkBase::ReadVisiblePart(CParagraph* owner, uint16_t style, CTextScanner& scanner) {
    scanner.Token().m_consumed = 1;
    uint32_t arguments = 0;
    // The scanner is passed as const, so its position still lies before the command name and only
    // `arguments` points past it.
    if (OpensWithPicture(scanner, arguments)) {
        // The rest of the group is the picture's: what follows its arguments is written back with them.
        ReadPictureArguments(scanner.GetData() + arguments, static_cast<int>(scanner.GetLength() - arguments), owner,
                             scanner);
        m_picture.KeepCommandAsRead(scanner.GetData() + scanner.GetPosition(),
                                    scanner.GetLength() - scanner.GetPosition());
        // Moving to the end marks the whole group as read.
        scanner.SetPosition(scanner.GetLength());
        return READ_OK;
    }
    const uint16_t code = CObjectList::ReadLatex(owner, style, scanner);
    // What ends the list early (a "$" in math, a "&") leaves the rest of the group unread.
    const bool whole = scanner.GetUnreadPosition() >= scanner.GetLength();
    scanner.Token().m_consumed = 1;
    // The scanner covers just this group, so running out of text is a normal end. For the group
    // "a&b", a stop at the "&" leaves the unread position below the length 3, and the answer is
    // READ_LIST_END.
    return (code == READ_OK || code == READ_END_OF_TEXT) && whole ? READ_OK : READ_LIST_END;
}

void CLinkBase::WriteVisiblePart(CByteBuffer& buffer, CTexWriterState& state) {
    if (IsPictureLink())
        WriteAsCommand(buffer, state.m_keywords);
    else if (CObjectList::GetChildCount() > 0) // an empty list would write a group of its own
        CObjectList::WriteLatex(buffer, state, nullptr, nullptr);
}

bool CLinkBase::TakeMessagePicture(const CCommandMessage& message, const CParagraph* paragraph) {
    // Checking the slot type first keeps an absent holder, which changes nothing, apart from a
    // holder that has no picture.
    if (message.GetSlotType(PICTURE_SLOT) != CCommandMessage::SLOT_POINTER)
        return false;
    CGraphicHolder* holder = nullptr;
    message.GetPointer(PICTURE_SLOT, holder);
    // A picture put in is written with the library of the paragraph's document, where there is one.
    if (const CResourceModule* resources = ResourcesOf(AppServicesOf(paragraph)))
        m_picture.SetResources(resources);
    return CopyArgumentsFrom(holder);
}

std::unique_ptr<CObjectList> CLinkBase::MakePlainCopy() const {
    // Copying through the base class takes the list part alone, without picture, tag or
    // description. The append then works on this scratch list, so the link keeps its own children.
    CObjectList content(*this, nullptr);
    auto copy = std::make_unique<CObjectList>(LIST, GetMode());
    copy->AppendContentOf(content, nullptr, false);
    return copy;
}

// --- Layout, drawing and the mouse ----------------------------------------------------------------------------------

CCachedBox* CLinkBase::GetOrCreateBox(LayoutKey key) {
    // GetFirstArgumentWidth, Measure and Draw cast a link's records to CLinkBox without a check,
    // so the records have to be created with this type.
    return GetOrCreateBoxOf<CLinkBox>(key);
}

// A null start means the whole link, which counts as a single item just as a picture does.
bool CLinkBase::SpansSingleItem(const CPositionPath* start, const CPositionPath* end) {
    return IsPictureLink() || !start || CObjectList::SpansSingleItem(start, end);
}

bool CLinkBase::CanTakeScriptAt(const CPositionPath* path) {
    return IsPictureLink() || !path || CObjectList::CanTakeScriptAt(path);
}

int CLinkBase::GetNestingDepth(const CPositionPath* start, const CPositionPath* end) {
    return IsPictureLink() ? 1 : CObjectList::GetNestingDepth(start, end);
}

// Gives 0 when the key has no layout yet, which a caller cannot tell from a picture without a
// margin.
int32_t CLinkBase::GetFirstArgumentWidth(LayoutKey key) {
    auto* record = static_cast<CLinkBox*>(FindBox(key));
    return record ? record->m_margin : 0;
}

bool CLinkBase::ContainsPoint(DevicePoint point, CFormatState& state, const CPositionPath* path) {
    // Only the picture branch of Measure sets the margin, so a text link passes 0 rather than
    // whatever its record holds.
    return BoxContainsPoint(*this, IsPictureLink() ? GetFirstArgumentWidth(state.GetView()) : 0, point, state, path);
}

bool CLinkBase::IsClickOutside(const CCommandMessage& message, CFormatState* state, const CPositionPath* path) {
    DevicePoint point;
    // The order matters: both coordinates are read and the state is tested before ContainsPoint
    // uses them.
    return message.GetInt(0, point.x) && message.GetInt(1, point.y) && state && !ContainsPoint(point, *state, path);
}

DevicePoint CLinkBase::GetPositionOffset(CFormatState& state, const CPositionPath* from, const CPositionPath* to) {
    // A picture has no positions inside it, and with no ends given there is no distance to report.
    if (IsPictureLink() || (!from && !to))
        return DevicePoint();
    return CObjectList::GetPositionOffset(state, from, to);
}

int CLinkBase::TrackMouse(const CPositionPath* path, const CPositionPath* start, const CPositionPath* end,
                          const CPositionPath* anchor, CCommandMessage& message, uint16_t style) {
    if (message.GetSlotType(3) == CCommandMessage::SLOT_EMPTY)
        return 0;
    DevicePoint point;
    CFormatState* state = nullptr;
    // GetMousePoint has to succeed before `state` may be dereferenced. A link not yet laid out in
    // this view has no box to test against, so the list takes over.
    if (!GetMousePoint(message, point, state) || !FindBox(state->GetView()))
        return CObjectList::TrackMouse(path, start, end, anchor, message, style);
    if (!ContainsPoint(point, *state, path)) {
        const int result = CObjectList::TrackMouse(path, start, end, anchor, message, style);
        // Off the link its description goes.
        message.SetString(9, CCharString());
        // The empty string in slot 9 clears the description, and the flag is added to the list's
        // own answer so that neither is lost.
        return result | MOUSE_DESCRIBED;
    }
    NoteFieldPointer(message);
    int result = MOUSE_NOTED;
    CCharString description;
    // Without a description slot 9 is left alone and only MOUSE_NOTED is returned.
    if (GetDescriptionText(description)) {
        message.SetString(9, description);
        result |= MOUSE_DESCRIBED;
    }
    return result;
}

// A picture link refuses the move and leaves the path unchanged, since the caret has no place
// inside it.
bool CLinkBase::MoveCaret(CPositionPath& path, int direction, int flags, CTexParagraph* paragraph) {
    return !IsPictureLink() && CObjectList::MoveCaret(path, direction, flags, paragraph);
}

void CLinkBase::MakeTag(CFormatState& state) {
    if (m_tag)
        return;
    CStyleTable* styles = state.GetStyleTable();
    CCharString name = ResString(ResourcesOf(styles), GetStyleNameString());
    // The null test has to precede the lookup, where an id of 0 counts as not found. Falling back
    // to "sc" means a tag is created in every case.
    if (name.IsEmpty() || !styles || styles->FindTagByName(name.GetString()) == 0)
        name = "sc";
    m_tag = std::make_unique<CTagHandle>(name.GetString(), styles);
}

int32_t CLinkBase::MeasureFirstArgument(CFormatState& state, CLinkBox& record) {
    record.m_margin = 0;
    COutputDevice* device = state.GetOutputDevice();
    if (IsPictureLink() && device) {
        // The tag's font has to be selected before the current font is read, or the margin would
        // come from whatever font was active. Without a device the margin stays 0.
        state.SelectTagFont();
        record.m_margin = device->GetFontParam(state.GetView(), state.GetCurrentFont(), 30);
    }
    return record.m_margin;
}

void CLinkBase::Measure(int argument, CFormatState& state, uint16_t style, CMeasureResult* result,
                        CLineSpacingState* lineState, CTexParagraph* paragraph) {
    // Comes before the split so that both kinds of link have their tag; the picture branch needs
    // it when SelectTagFont is called for the margin.
    MakeTag(state);
    if (!IsPictureLink()) {
        CObjectList::Measure(argument, state, style, result, lineState, paragraph);
        return;
    }
    auto* record = static_cast<CLinkBox*>(GetOrCreateBox(state.GetView()));
    if (!record)
        return;
    // A stored box is reused only for the style it was measured in; SetMode below records that
    // style for the next comparison.
    if (record->GetValid() && style == GetMode()) {
        AddCachedWidth(lineState, record->GetBox()->width);
    } else {
        SetMode(style);
        CBox box;
        m_picture.Measure(state, box);
        // The margin is added on both sides: a picture 200 wide with a margin of 15 gives a box
        // 230 wide, with height and depth unchanged. The call also stores the margin in the
        // record, where Draw and HitTest find it.
        box.width += 2 * MeasureFirstArgument(state, *record);
        record->SetBox(box, 1);
        NoteNewLayout(lineState);
    }
    // Filled from the record, so a reused box and a fresh one report alike.
    if (result)
        result->Set(*record->GetBox(), 0, 0, false);
}

void CLinkBase::Draw(CFormatState& state, DevicePoint& position, const CPositionPath* start, int32_t& skipWidth,
                     int32_t& remainingWidth) {
    if (!IsPictureLink()) {
        CObjectList::Draw(state, position, start, skipWidth, remainingWidth);
        return;
    }
    const LayoutKey key = state.GetView();
    auto* record = static_cast<CLinkBox*>(FindBox(key));
    // Without a layout for this view nothing is drawn and the position does not advance.
    if (!record)
        return;
    m_picture.Draw(state, position, *record->GetBox(), record->m_margin);
    const int32_t width = record->GetBox()->width;
    // Only the part beyond the skipped width is charged: with skipWidth 30, width 100 and
    // remainingWidth 500 the result is 430. The skip is then used up, while x advances by the full
    // 100.
    remainingWidth += skipWidth - width;
    skipWidth = 0;
    position.x += width;
}

void CLinkBase::AppendBoxTo(LayoutKey key, CLineSpacingState& line, int32_t& endMark, const CPositionPath* start,
                            const CPositionPath* end) {
    // A picture link bypasses the list's version, which works on children, and is added as a plain
    // object.
    if (IsPictureLink())
        CDocObject::AppendBoxTo(key, line, endMark, start, end);
    else
        CObjectList::AppendBoxTo(key, line, endMark, start, end);
}

void CLinkBase::SetMinimumBox(LayoutKey key, const CBox& box) {
    CCachedBox* record = FindBox(key);
    if (!record)
        return;
    // A picture's box is replaced outright, width included, so here the given box is more than a
    // minimum.
    if (IsPictureLink()) {
        record->SetBox(box, 1);
        return;
    }
    CBox* own = record->GetBox();
    // A text link only grows, and its width is kept: height 10 and depth 3 against a box of 8 and
    // 5 become 10 and 5.
    own->height = std::max(own->height, box.height);
    own->depth = std::max(own->depth, box.depth);
}

std::unique_ptr<CPositionPath> CLinkBase::HitTest(int32_t& x, const CPositionPath* hint, CFormatState& state, int value,
                                                  int flag, int32_t& rightX, CBox* box) {
    if (!IsPictureLink())
        return CObjectList::HitTest(x, hint, state, value, flag, rightX, box);
    const LayoutKey key = state.GetView();
    const int32_t width = GetCachedWidth(key);
    // The left margin alone decides the side. With width 230 and margin 15, x = 10 becomes -220
    // and rightX stays; x = 40 stays and rightX grows by 230. The null result says that no
    // position inside the link was hit.
    if (x < GetFirstArgumentWidth(key))
        x -= width;
    else
        rightX += width;
    return nullptr;
}
