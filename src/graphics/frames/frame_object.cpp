/*
 * Keeps the state that the frame kinds share and converts it between the markup of the frame
 * command and the members. ReadLatex collects seven braced arguments and then passes them on to
 * ReadSize, ReadCaptions and ReadLabel; WriteFrameArguments puts the seven back in the same order,
 * so reading and writing have to change together. The placement code made during reading decides
 * later answers: which caption stands on a side, whether the frame breaks the line, which default
 * name it shows. Captions and key also take part in copying and in the notices sent to the
 * paragraph.
 */
#include "graphics/frames/frame_object.h"

#include "document/objects/button_text.h"
#include "document/objects/paragraph.h"
#include "document/objects/penalties.h"
#include "document/objects/read_codes.h"
#include "foundation/app_services.h"
#include "foundation/byte_buffer.h"
#include "foundation/string_ids.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"
#include "graphics/frames/frame_controls.h"
#include "graphics/frames/frame_placement.h"
#include "graphics/frames/graphic_ref.h"
#include "graphics/frames/property_keys.h"

#include <cstring>

namespace {

// The arguments of the frame command before the kind's own.
constexpr int FRAME_ARGUMENTS = 7;
// The two caption markers must keep one length, and so must the two label markers: the readers
// skip either of a pair by the length of one, four characters here.
constexpr char CAPTION_ABOVE[] = "\\Qct";
constexpr char CAPTION_BELOW[] = "\\Qcb";
constexpr char LABEL_BELOW[] = "\\Qlb";
constexpr char LABEL_ABOVE[] = "\\Qlt";

// The position may equal the text's length, where no marker matches, but not exceed it, or compare
// throws std::out_of_range.
bool StartsWith(std::string_view text, size_t at, const char* prefix) {
    return text.compare(at, std::strlen(prefix), prefix) == 0;
}

// The view borrows the string's characters, so the string must outlive it and stay unchanged
// meanwhile.
std::string_view ViewOfText(const CCharString& text) {
    return {text.GetString(), static_cast<size_t>(text.GetLength())};
}

std::unique_ptr<CFrameCaption> CloneCaption(const CFrameCaption* caption, CTexParagraph* paragraph) {
    return caption ? std::make_unique<CFrameCaption>(*caption, paragraph) : nullptr;
}

// Whether a key the registry was offered is refused (it exists already).
bool KeyRefused(CParagraph* owner, int kind, const CCharString& key) {
    // An empty key is not offered. Only the answer 1 is a refusal; any other leaves the frame its
    // key.
    return !key.IsEmpty() && InvokeOptional(owner, NOTICE_CHANNEL_KEYS, kind, COwnerNotice(key)) == 1;
}

} // namespace

std::string CFrameObject::TakeEntryFiles(CParagraph* owner, const std::vector<CPropertyValue>& entries, bool temp,
                                         CGraphicRef& reference) {
    // The first entry of each kind counts: the aliases, else the file names.
    std::string aliases[2];
    std::string names[2];
    for (const CPropertyValue& entry : entries) {
        const int32_t id = entry.GetId();
        if (!entry.GetText())
            continue;
        for (const int kind : {0, 1}) {
            const bool isTemp = kind == 1;
            // Two ids lead to the same alias slot, and the first text that is not empty fills it.
            // Names are gathered apart from aliases, because a single alias makes the names
            // irrelevant.
            if (id == (isTemp ? PROPERTY_TEMP_ALIAS : PROPERTY_FILE_ALIAS) ||
                id == (isTemp ? PROPERTY_TEMP_ALIAS_OLD : PROPERTY_FILE_ALIAS_OLD)) {
                if (aliases[kind].empty())
                    aliases[kind] = entry.GetText();
            } else if (id == (isTemp ? PROPERTY_TEMP_FILE_NAME : PROPERTY_FILE_NAME) && names[kind].empty()) {
                names[kind] = entry.GetText();
            }
        }
    }
    // The reference is replaced before any return, so the caller gets one for the owner's store
    // even when no entry names a file.
    reference = CGraphicRef(CGraphicRef::StoreOf(owner));
    const int shown = temp ? 1 : 0;
    if (!aliases[0].empty() || !aliases[1].empty()) {
        // The entry is found by the alias of the file shown.
        const bool byTemp = !aliases[shown].empty() ? temp : aliases[0].empty();
        // When the file shown has no alias, the other file's alias still identifies the entry, but
        // the path returned is empty. With temp set and only a file alias given, byTemp is false,
        // the reference is set by that alias, and the answer is an empty string.
        reference.SetFile(aliases[byTemp ? 1 : 0], true, byTemp);
        return aliases[shown].empty() ? std::string() : reference.GetLocatedFile(temp);
    }
    if (names[0].empty() && names[1].empty())
        return {};
    reference.SetFilePair(names[0], names[1]);
    const std::string located = reference.GetLocatedFile(temp);
    return located.empty() ? names[shown] : located;
}

CFrameObject::CFrameObject(int32_t kind, uint16_t mode)
    : CDocObject(kind, mode), m_width(UNIT_PT, 0, DIMENSION_UNSET), m_height(UNIT_PT, 0, DIMENSION_UNSET),
      m_depth(UNIT_PT, 0, DIMENSION_UNSET), m_contentWidth(UNIT_PT, 0, DIMENSION_UNSET),
      m_contentHeight(UNIT_PT, 0, DIMENSION_UNSET) {}

// Settings and resources come from the target paragraph when it has them, else from the source.
// Placement and captions are cloned, so the two frames share neither. The on-screen controls and
// the interaction state are not copied: the new frame starts active in no view.
CFrameObject::CFrameObject(const CFrameObject& source, CTexParagraph* paragraph)
    : CDocObject(source, paragraph), m_width(source.m_width), m_height(source.m_height), m_depth(source.m_depth),
      m_contentWidth(source.m_contentWidth), m_contentHeight(source.m_contentHeight), m_flags(source.m_flags),
      m_settings(SettingsOf(paragraph) ? SettingsOf(paragraph) : source.m_settings),
      m_resources(AppServicesOf(paragraph) ? ResourcesOf(AppServicesOf(paragraph)) : source.m_resources),
      m_placement(source.m_placement ? std::make_unique<CFramePlacementCode>(*source.m_placement) : nullptr),
      m_above(CloneCaption(source.m_above.get(), paragraph)), m_below(CloneCaption(source.m_below.get(), paragraph)),
      m_key(source.m_key), m_name(source.m_name) {
    for (int n = 0; n < 3; ++n)
        m_sizeTexts[n] = source.m_sizeTexts[n];
    // A copy never keeps a key the document has already.
    if (KeyRefused(paragraph, NOTICE_ADDED, m_key)) {
        // The label sides go together with the key, so that the placement does not claim a label
        // the copy no longer has.
        m_key.Empty();
        if (m_placement)
            m_placement->SetSides(0, CFramePlacementCode::SIDE_LABEL_BELOW | CFramePlacementCode::SIDE_LABEL_ABOVE);
    }
}

// Defined here because the header only declares CControlRoot, and the pointers in m_roots need its
// full type to destroy it.
CFrameObject::~CFrameObject() = default;

// A frame that does not float, or is not read yet, answers its one caption for the side below,
// even when it is stored in m_above.
CFrameCaption* CFrameObject::GetCaption(bool above) const {
    if (m_placement && m_placement->IsFloating())
        return (above ? m_above : m_below).get();
    if (above)
        return nullptr;
    return m_below ? m_below.get() : m_above.get();
}

uint16_t CFrameObject::GetCaptionSides() const {
    const uint16_t sides = m_placement ? m_placement->GetSides() : 0;
    const uint16_t captions = CFramePlacementCode::SIDE_CAPTION_BELOW | CFramePlacementCode::SIDE_CAPTION_ABOVE;
    // Sides recorded in the placement win; the captions are asked only when it has no caption bit.
    // The mask drops the label bits.
    if (sides & captions)
        return sides & captions;
    if (GetCaption(false))
        return CFramePlacementCode::SIDE_CAPTION_BELOW;
    return GetCaption(true) ? CFramePlacementCode::SIDE_CAPTION_ABOVE : 0;
}

int CFrameObject::GetDefaultNameId() const {
    switch (m_placement ? m_placement->GetFrameType() & CFramePlacementCode::TYPE_MASK : 0) {
    case CFramePlacementCode::TYPE_TEXT:
        return STRING_FRAME_NAME_TEXT;
    case CFramePlacementCode::TYPE_PLOT:
        return STRING_FRAME_NAME_PLOT;
    case 4:
        return STRING_FRAME_NAME_OBJECT;
    default:
        return STRING_FRAME_NAME_PICTURE;
    }
}

uint32_t CFrameObject::GetDisplayFlags(bool) const {
    return m_flags;
}

// The base knows no contents. It leaves both outputs alone, and LayoutFrame uses them only after a
// true answer.
bool CFrameObject::GetContentSize(CFormatState&, int32_t&, int32_t&) {
    return false;
}

// A frame that is not inline acts as a display: this test also makes it start a new line and force
// a break before and after. A frame without a placement counts as inline here.
bool CFrameObject::IsSpaceOrDisplay(uint16_t, const CLineBreakChars*) {
    return m_placement && !m_placement->IsInline();
}

bool CFrameObject::ForcesNewLine(uint16_t) {
    return m_placement && !m_placement->IsInline();
}

int CFrameObject::GetPenaltyBefore(const CLineBreakChars*) {
    return m_placement && !m_placement->IsInline() ? PENALTY_FORCE : 0;
}

int CFrameObject::GetPenaltyAfter() {
    // No character decides a frame's penalty.
    return GetPenaltyBefore(nullptr);
}

// --- Reading and writing --------------------------------------------------------------------------------------------

void CFrameObject::ReadSize(const CCharString& text, int n) {
    CDimension* sizes[] = {&m_width, &m_height, &m_depth};
    CDimension read(UNIT_PT, 0, DIMENSION_UNSET);
    int position = 0;
    const bool taken = read.ParseText(text.GetString(), position, text.GetLength());
    // Spaces after the length are allowed, any other leftover refuses the text. A negative value
    // is refused for width and height (n of 0 and 1) but not for the depth, so -3pt can be a
    // depth.
    while (position < text.GetLength() && text.GetString()[position] == ' ')
        ++position;
    // Beyond TeX's largest length, not a length at all, or a negative extent: unset, and written back as read.
    if (!taken || position != text.GetLength() || read.GetState() == DIMENSION_UNSET ||
        (n < 2 && read.GetValue() < 0)) {
        *sizes[n] = CDimension(UNIT_PT, 0, DIMENSION_UNSET);
        m_sizeTexts[n] = text.GetString();
        return;
    }
    *sizes[n] = read;
    // A text kept from an earlier reading has to go, because WriteFrameArguments prefers it to the
    // size whenever it is not empty.
    m_sizeTexts[n].clear();
}

// Needs m_placement, which ReadLatex makes first. The text is a row of captions, each with an
// optional marker; one without a marker goes below, and a later caption for a side replaces the
// earlier one.
void CFrameObject::ReadCaptions(CParagraph* owner, std::string_view text, CTextScanner& scanner) {
    m_above.reset();
    m_below.reset();
    for (size_t at = 0; (at = text.find_first_not_of(" \t\r\n", at)) != std::string_view::npos;) {
        const bool above = StartsWith(text, at, CAPTION_ABOVE);
        if (above || StartsWith(text, at, CAPTION_BELOW))
            at += std::strlen(CAPTION_ABOVE);
        auto caption = std::make_unique<CFrameCaption>();
        // The count returned moves on to the next caption. In \Qct{A}\Qcb{B} the first marker
        // takes the position from 0 to 4; a caption of three characters then brings it to 7, where
        // the second marker starts.
        at += caption->ReadLatex(owner, text.substr(at), scanner);
        // An empty caption is dropped before it can mark its side in the placement.
        if (caption->IsEmpty(true))
            continue;
        m_placement->SetSides(above ? CFramePlacementCode::SIDE_CAPTION_ABOVE : CFramePlacementCode::SIDE_CAPTION_BELOW,
                              0);
        (above ? m_above : m_below) = std::move(caption);
    }
}

void CFrameObject::ReadLabel(CParagraph* owner, const CCharString& text, const CResourceCatalog* keywords) {
    const std::string_view label = ViewOfText(text);
    uint16_t side = CFramePlacementCode::SIDE_LABEL_BELOW;
    // The whole text is the key, on the side below, unless it starts with a marker. After a marker
    // the key is the content of the closed group, or, without such a group, all that follows the
    // marker: \Qlt{fig:1} gives fig:1 above, \Qlbfig gives fig below.
    m_key = text;
    const bool above = StartsWith(label, 0, LABEL_ABOVE);
    if (above || StartsWith(label, 0, LABEL_BELOW)) {
        if (above)
            side = CFramePlacementCode::SIDE_LABEL_ABOVE;
        const size_t open = label.find('{');
        CCharString key;
        if (open != std::string_view::npos &&
            TakeClosedGroup(label.data() + open, static_cast<uint32_t>(label.size() - open), keywords, key) >= 0)
            m_key = key;
        else
            m_key = CCharString(text.GetString() + std::strlen(LABEL_BELOW));
    }
    m_placement->SetSides(side, CFramePlacementCode::SIDE_LABEL_BELOW | CFramePlacementCode::SIDE_LABEL_ABOVE);
    if (KeyRefused(owner, NOTICE_READ, m_key))
        m_key.Empty();
}

uint16_t CFrameObject::ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) {
    // A frame read for an insert has no paragraph yet: it keeps the settings and resources its maker gave it.
    if (owner) {
        m_settings = SettingsOf(owner);
        m_resources = ResourcesOf(AppServicesOf(owner));
    }
    scanner.Token().m_consumed = 1;
    // This is a local cursor; the scanner's own position is set only once all seven arguments are
    // there. As they are collected first, a refusal leaves the sizes, captions, key and name as
    // they were.
    uint32_t position = scanner.GetPosition();
    CCharString groups[FRAME_ARGUMENTS];
    for (CCharString& group : groups) {
        // A frame command with fewer arguments is kept as it was written.
        if (!TakeBracedArgument(scanner, position, group))
            return READ_LIST_END;
    }
    const bool inMath = (style & MODE_MATH) || GetMathStyle(style) != STYLE_NONE;
    // Has to come before the captions and the label, which both write their sides into it.
    m_placement = std::make_unique<CFramePlacementCode>(groups[0].GetString(), IsPlot(), inMath);
    for (int n = 0; n < 3; ++n)
        ReadSize(groups[n + 1], n);
    ReadCaptions(owner, ViewOfText(groups[4]), scanner);
    m_key.Empty();
    ReadLabel(owner, groups[5], scanner.GetKeywordCatalog());
    // ReadLabel marks the side below even for an empty text, so the bits are taken off again when
    // there is no label.
    if (groups[5].IsEmpty())
        m_placement->SetSides(0, CFramePlacementCode::SIDE_LABEL_BELOW | CFramePlacementCode::SIDE_LABEL_ABOVE);
    m_name = groups[6];
    // Only the snapshot bits outlive a new reading; the other flags belonged to the frame as it
    // was before.
    m_flags &= FRAME_SNAPSHOTS;
    SetMode(style);
    scanner.SetPosition(position);
    scanner.Token().m_consumed = 1;
    return READ_OK;
}

uint16_t CFrameObject::ReadFrameWithContents(CParagraph* owner, uint16_t style, CTextScanner& scanner,
                                             CCharString& contents) {
    // The qualified call avoids virtual dispatch: a kind whose own ReadLatex calls this method
    // would otherwise be entered again.
    const uint16_t code = CFrameObject::ReadLatex(owner, style, scanner);
    if (code != READ_OK)
        return code;
    uint32_t position = scanner.GetPosition();
    if (!TakeBracedArgument(scanner, position, contents))
        return READ_LIST_END;
    scanner.SetPosition(position);
    scanner.Token().m_consumed = 1;
    return READ_OK;
}

void CFrameObject::WriteFrameArguments(CByteBuffer& buffer, CTexWriterState& state) {
    buffer.Append("{");
    buffer.Append(m_placement ? m_placement->ToLetters().c_str() : "");
    const CDimension* sizes[] = {&m_width, &m_height, &m_depth};
    for (int n = 0; n < 3; ++n) {
        buffer.Append("}{");
        // A size that ReadSize refused goes back as the text read, so it survives reading and
        // writing unchanged.
        if (!m_sizeTexts[n].empty()) {
            buffer.Append(m_sizeTexts[n].c_str());
        } else {
            char text[DIMENSION_TEXT + 1];
            sizes[n]->FormatToBuffer(text, sizeof text, false);
            buffer.Append(text);
        }
    }
    buffer.Append("}{");
    const bool floating = m_placement && m_placement->IsFloating();
    if (const CFrameCaption* above = GetCaption(true); above && !above->IsEmpty(true)) {
        buffer.Append(CAPTION_ABOVE);
        above->WriteLatex(buffer, state, floating);
    }
    // A frame that does not float has its one caption written here, with the marker for below.
    if (const CFrameCaption* below = GetCaption(false); below && !below->IsEmpty(true)) {
        buffer.Append(CAPTION_BELOW);
        below->WriteLatex(buffer, state, floating);
    }
    buffer.Append("}{");
    // The key is written with marker and braces whatever form it was read in: a bare fig becomes
    // \Qlb{fig}.
    if (!m_key.IsEmpty()) {
        const bool above = m_placement && (m_placement->GetSides() & CFramePlacementCode::SIDE_LABEL_ABOVE);
        buffer.Append(above ? LABEL_ABOVE : LABEL_BELOW);
        buffer.Append("{");
        buffer.Append(m_key.GetString());
        buffer.Append("}");
    }
    buffer.Append("}{");
    buffer.Append(m_name.GetString());
    buffer.Append("}");
    state.m_controlWordMark = 0;
}

// --- Dependents and layout validity ---------------------------------------------------------------------------------

int CFrameObject::CollectDependents(int mode, CParagraph* paragraph) {
    int flags = CDocObject::CollectDependents(mode, paragraph);
    // The captions are taken from the members, not through GetCaption, so one that the placement
    // does not show is included.
    for (CFrameCaption* caption : {m_above.get(), m_below.get()}) {
        if (caption)
            flags |= caption->CollectDependents(mode, paragraph);
    }
    // A mode whose notice kind is 0 sends nothing about the key.
    if (const int kind = DependentsNoticeKind(mode); kind && !m_key.IsEmpty())
        InvokeOptional(paragraph, NOTICE_CHANNEL_KEYS, kind, COwnerNotice(m_key));
    return flags;
}

// The frame's box is built around its captions, so one stale caption makes the whole box stale.
bool CFrameObject::IsBoxValid(LayoutKey key, bool deep) {
    if (!CDocObject::IsBoxValid(key, deep))
        return false;
    for (CFrameCaption* caption : {m_above.get(), m_below.get()}) {
        if (caption && !caption->IsBoxValid(key))
            return false;
    }
    return true;
}

// A shallow call leaves the captions' boxes as they are; only a deep one passes the new state on
// to them.
void CFrameObject::InvalidateLayout(LayoutKey key, uint8_t valid, bool deep) {
    CDocObject::InvalidateLayout(key, valid, deep);
    if (!deep)
        return;
    for (CFrameCaption* caption : {m_above.get(), m_below.get()}) {
        if (caption)
            caption->InvalidateLayout(key, valid, deep);
    }
}
