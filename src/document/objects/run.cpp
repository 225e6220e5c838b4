/*
 * Reads, writes, edits and reshapes the inline runs of a document: math within text, text within
 * math, content under a named tag, and a list without tags. A run is an object list whose kind
 * decides how it is read and written; a tagged run also owns a tag handle. Reading answers with a
 * code that tells the enclosing list how the run ended, and writing puts the matching markup
 * around content produced by the base list. The editing methods move children between runs and
 * temporary plain lists instead of copying them, and rewrite the position paths they are given to
 * match. In such a path index n stands for the place after child n, and 0 for the front.
 */
#include "document/objects/run.h"

#include "document/objects/input_state.h"
#include "document/objects/object_reader.h"
#include "document/objects/paragraph.h"
#include "document/objects/position_path.h"
#include "document/objects/read_codes.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_message.h"
#include "foundation/group_scan.h"
#include "foundation/keyword_ids.h"
#include "foundation/tex_char_output.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"

#include <cstring>

namespace {

// Reader flag of the scanner: a tagged run dissolves into the enclosing list while it is read.
constexpr uint32_t READER_SPLICE_TAGGED_RUNS = 0x8;

// As in TeX, blanks and comments may stand before the tag's name and its content; so may keywords that the reader
// passes over, as it does when the run is read again without them. The token after them waits.
void PassOverBlanks(CTextScanner& scanner) {
    for (;;) {
        const uint16_t kind = scanner.NextToken();
        const CTextToken& token = scanner.Token();
        // Only a space of type 0 counts as a blank; a space of another type ends the loop like any
        // real token and stays unconsumed for the caller.
        if (!(kind == TOKEN_SPACE && token.m_spaceType == 0) && kind != TOKEN_COMMENT &&
            !(kind == TOKEN_KEYWORD && IsIgnoredKeyword(token.m_commandId)))
            return;
        scanner.Token().m_consumed = 1;
    }
}

// An unknown type falls back to MATH, so a run has one of four kinds. NewSibling holds the reverse
// mapping, and the two must change together.
int32_t KindOfRunType(int type) {
    switch (type) {
    case RUN_TEXT:
        return TEXT;
    case RUN_TAGGED:
        return TAGDRUN;
    case RUN_NO_TAGS:
        return NOTAGSLIST;
    default:
        return MATH;
    }
}

// The buffer may only have grown since `before` was taken, as the subtraction is unsigned.
int Written(const CByteBuffer& buffer, uint32_t before) {
    return static_cast<int>(buffer.GetLength() - before);
}

} // namespace

CRun::CRun(int type, uint16_t mode) : CObjectList(KindOfRunType(type), mode) {}

// The run makes its own handle from the tag, so the caller keeps the one it passed. A tag given
// for another kind is ignored, which lets NewSibling pass its tag without checking the kind.
CRun::CRun(int type, uint16_t mode, CTexParagraph*, const CTagHandle* tag) : CRun(type, mode) {
    if (GetKind() == TAGDRUN && tag)
        m_tag = std::make_unique<CTagHandle>(*tag, false);
}

CRun::CRun(const CRun& source, CTexParagraph* paragraph) : CObjectList(source, paragraph) {
    if (source.m_tag)
        m_tag = std::make_unique<CTagHandle>(*source.m_tag);
}

std::unique_ptr<CDocObject> CRun::Clone(CTexParagraph* paragraph) const {
    return std::make_unique<CRun>(*this, paragraph);
}

std::unique_ptr<CPositionPath> CRun::MakeFirstPosition(int) {
    return nullptr;
}

// Answers the mode of the surroundings the run belongs in, not that of its content: a MATH run
// stands in text and a TEXT run in math. A tagged run fits either, so its tag decides first and
// its children after that; 0 means that neither settles it.
int CRun::GetContentMode() {
    switch (GetKind()) {
    case MATH:
        return MODE_TEXT;
    case TEXT:
        return MODE_MATH;
    case TAGDRUN:
        break;
    default:
        return 0;
    }
    const int bits = m_tag ? m_tag->GetProperty5613LowBits() : 0;
    if (bits == 2)
        return MODE_TEXT;
    if (bits == 1)
        return MODE_MATH;
    // MATH children are skipped because they answer MODE_TEXT whatever they hold; the first other
    // child with a definite answer decides.
    for (int i = 1; CDocObject* child = GetChildAt(i); ++i) {
        if (child->GetKind() == MATH)
            continue;
        if (const int mode = child->GetContentMode())
            return mode;
    }
    return 0;
}

// Tagged runs match when their tags are equal. Two runs without a tag match as well, but a run
// with a tag never matches one without.
bool CRun::IsSameKind(const CDocObject& object) const {
    if (object.GetKind() != GetKind())
        return false;
    const auto* run = dynamic_cast<const CRun*>(&object);
    if (!run)
        return false;
    if (!m_tag || !run->m_tag)
        return !m_tag && !run->m_tag;
    return *m_tag == *run->m_tag;
}

// Prefers a position inside the outermost child on the asked side, wrapped in a level for this
// run. When that child offers none, a position of the run itself is tried, and null means that the
// run has no usable place on that side.
std::unique_ptr<CPositionPath> CRun::MakeEdgePath(int side) {
    const int count = GetChildCount();
    const int index = side == 1 ? 1 : count;
    if (CDocObject* child = GetChildAt(index)) {
        if (std::unique_ptr<CPositionPath> inner = child->MakeEdgePath(side)) {
            auto level = std::make_unique<CPositionPath>(this, index);
            level->SetDeeper(std::move(inner));
            return level;
        }
    }
    if (side == 1 && IsValidPosition(1))
        return std::make_unique<CPositionPath>(this, 1);
    if (side == 2 && IsValidPosition(count - 1))
        return std::make_unique<CPositionPath>(this, count - 1);
    return nullptr;
}

// A null tag takes the present tag off and hands it to the caller. Any other tag replaces the
// present one, which is destroyed, and the answer is null.
std::unique_ptr<CTagHandle> CRun::SetTag(std::unique_ptr<CTagHandle> tag) {
    if (!tag)
        return std::move(m_tag);
    m_tag = std::move(tag);
    return nullptr;
}

// A NOTAGSLIST has no markup of its own to read, so it answers READ_OK without touching the
// scanner's input.
uint16_t CRun::ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) {
    CMultiItemScope multiItem(scanner, true);
    switch (GetKind()) {
    case MATH:
        return ReadMath(owner, scanner);
    case TEXT:
        return ReadText(owner, style, scanner);
    case TAGDRUN:
        return ReadTagged(owner, style, scanner);
    default:
        return READ_OK;
    }
}

// The content is read in math at text style, whatever style surrounds the run. Any ending other
// than the closing math delimiter is reported as READ_LIST_END.
uint16_t CRun::ReadMath(CParagraph* owner, CTextScanner& scanner) {
    const uint16_t code = CObjectList::ReadLatex(owner, MakeMode(STYLE_TEXT, MODE_MATH), scanner);
    return code == READ_MATH_END ? static_cast<uint16_t>(READ_OK) : static_cast<uint16_t>(READ_LIST_END);
}

// The argument is either a braced group or, as in TeX, the single item that follows the keyword.
// Only the style bits of the surroundings are kept, and the mode becomes text.
uint16_t CRun::ReadText(CParagraph* owner, uint16_t style, CTextScanner& scanner) {
    const uint16_t textStyle = static_cast<uint16_t>((style & MODE_STYLE_MASK) | MODE_TEXT);
    // Multi-item reading is off while the argument may be a single item; otherwise an unbraced
    // argument would take in the items after it too. It is turned on again once an opening brace
    // is found.
    scanner.SetMultiItem(false);
    const uint16_t next = scanner.NextToken();
    // A brace that closes the group around the run, the end, or math is no argument: the run is kept as written.
    if (next == TOKEN_GROUP_CLOSE || next == TOKEN_END || next == TOKEN_MATH_SHIFT || next == TOKEN_DISPLAY_SHIFT) {
        if (next == TOKEN_MATH_SHIFT && (style & MODE_TEXT)) {
            // Math that opens here is kept with the keyword: read on its own, empty math is dropped, and the
            // keyword would take what follows it as its argument.
            scanner.Token().m_consumed = 1;
            // This run is thrown away: it is read only to move the scanner past the closing
            // delimiter.
            CRun math(RUN_MATH, style);
            math.ReadLatex(nullptr, style, scanner);
        }
        return READ_LIST_END;
    }
    if (next != TOKEN_GROUP_OPEN)
        return CObjectList::ReadLatex(owner, textStyle, scanner);
    scanner.Token().m_consumed = 1;
    scanner.SetMultiItem(true);
    const uint16_t code = CObjectList::ReadLatex(owner, textStyle, scanner);
    // A braced argument must end with its own closing brace; whatever else stopped the reading is
    // reported as READ_LIST_END.
    return code == READ_GROUP_END ? code : static_cast<uint16_t>(READ_LIST_END);
}

// Expects two groups, the name and the content. The tag is created only after the name has passed
// its checks, and the content is read as a list after that. Each early exit answers READ_LIST_END.
uint16_t CRun::ReadTagged(CParagraph* owner, uint16_t style, CTextScanner& scanner) {
    // The tag name is the raw text of the group that follows the keyword; without one the run is not read.
    const char* data = scanner.GetData();
    const uint32_t length = scanner.GetLength();
    PassOverBlanks(scanner);
    const uint32_t position = scanner.GetUnreadPosition();
    if (position >= length || data[position] != '{')
        return READ_LIST_END;
    // The name is raw text: nothing in it escapes or hides its closing brace.
    const uint32_t nameStart = position + 1;
    // With the opening brace at 10 and a name of two characters, nameStart is 11 and nameEnd 13;
    // the name is 2 bytes long and scanning goes on at 14, after the closing brace.
    const uint32_t nameEnd = FindMarkup(data, length, nameStart, "}", RAW_TEXT);
    scanner.Token().m_consumed = 1;
    // A name holding a brace would be written with braces that do not pair: the run is not read, and its markup is
    // kept up to the end of the group as the other readers pair it.
    if (FindMarkup(data, nameEnd, nameStart, "{", RAW_TEXT) < nameEnd) {
        bool closed = false;
        scanner.SetPosition(MarkupGroupEnd(data, length, position, scanner.GetKeywordCatalog(), closed));
        return READ_LIST_END;
    }
    scanner.SetPosition(nameEnd + 1);
    // A zero byte cannot stand in a tag's name, nor a comment's percent sign (which would hide the name's end from
    // other readers): such a run is not read (and its markup is kept with the name).
    if (std::memchr(data + nameStart, 0, nameEnd - nameStart) ||
        std::memchr(data + nameStart, '%', nameEnd - nameStart))
        return READ_LIST_END;
    const CCharString name(data + nameStart, static_cast<int>(nameEnd - nameStart));
    m_tag = std::make_unique<CTagHandle>(name.GetString(), scanner.GetStyleTable());
    PassOverBlanks(scanner);
    if (scanner.NextToken() != TOKEN_GROUP_OPEN)
        return READ_LIST_END;
    scanner.Token().m_consumed = 1;
    // Text wins when the surroundings have the text bit, and anything else is read as math, so the
    // children always get a definite mode. MODE_IN_RUN marks them as standing within a run.
    const uint16_t childStyle =
        static_cast<uint16_t>((style & MODE_STYLE_MASK) | ((style & MODE_TEXT) ? MODE_TEXT : MODE_MATH) | MODE_IN_RUN);
    const uint16_t code = CObjectList::ReadLatex(owner, childStyle, scanner);
    if (code != READ_GROUP_END)
        return READ_LIST_END;
    // READ_SPLICE is given only for a run whose content closed properly; a broken one has already
    // left with READ_LIST_END.
    return (scanner.GetReaderFlags() & READER_SPLICE_TAGGED_RUNS) ? static_cast<uint16_t>(READ_SPLICE) : code;
}

// Leaves the content group open: the caller must append the content and the closing brace. A run
// without a tag gets an empty name, so that both groups are still there.
void CRun::WriteTagOpening(CByteBuffer& buffer, CTexWriterState& state) const {
    TexWriteChar(state.m_keywords, buffer, KEYWORD_QTR);
    buffer.AppendByte('{');
    CCharString name;
    if (m_tag)
        m_tag->GetName(name, false);
    buffer.Append(name.GetString(), name.GetLength());
    buffer.Append("}{");
    state.m_controlWordMark = 0;
}

// Writes the run with all its content and its own markup. The mark is cleared after each opening
// delimiter, since the output then no longer ends in a control word.
void CRun::WriteWhole(CByteBuffer& buffer, CTexWriterState& state) {
    switch (GetKind()) {
    case MATH: {
        // The delimiters are needed only where the run stands in text; within math a dollar sign
        // would end the surrounding formula.
        const bool inText = (GetMode() & MODE_TEXT) != 0;
        if (inText) {
            buffer.AppendByte('$');
            state.m_controlWordMark = 0;
        }
        CObjectList::WriteLatex(buffer, state, nullptr, nullptr);
        if (inText)
            buffer.AppendByte('$');
        return;
    }
    case TEXT:
        TexWriteChar(state.m_keywords, buffer, KEYWORD_TEXT);
        buffer.AppendByte('{');
        state.m_controlWordMark = 0;
        CObjectList::WriteLatex(buffer, state, nullptr, nullptr);
        buffer.AppendByte('}');
        return;
    case TAGDRUN:
        WriteTagOpening(buffer, state);
        CObjectList::WriteLatex(buffer, state, nullptr, nullptr);
        buffer.AppendByte('}');
        return;
    default:
        CObjectList::WriteLatex(buffer, state, nullptr, nullptr);
        return;
    }
}

// Null paths write the whole run. For a range, it matters whether the buffer already holds output:
// if so only math delimiters may be added, if not the wrap flags of the state decide. Answers the
// number of bytes added.
int CRun::WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                     const CPositionPath* end) {
    const uint32_t before = buffer.GetLength();
    if (!start && !end) {
        WriteWhole(buffer, state);
    } else if (buffer.GetLength() > 0) {
        // Part of a formula after text already written reads back as math only inside its delimiters.
        const bool delimit = GetKind() == MATH && (GetMode() & MODE_TEXT) != 0;
        if (delimit) {
            buffer.AppendByte('$');
            state.m_controlWordMark = 0;
        }
        CObjectList::WriteLatex(buffer, state, start, end);
        if (delimit)
            buffer.AppendByte('$');
    } else {
        // A range at the start of the output: the run's own markup goes around it where the state asks for it.
        CByteBuffer range(1024);
        // The content goes to a buffer of its own because the wrap flags are tested afterwards: a
        // nested run that clears them while it is written has settled the wrapping for the runs
        // around it.
        CObjectList::WriteLatex(range, state, start, end);
        if (GetKind() == MATH && state.m_wrapMathRange) {
            buffer.AppendByte('$');
            buffer.Append(range);
            buffer.AppendByte('$');
            // Both flags are cleared so that an enclosing run puts no second wrapping around this
            // range.
            state.m_wrapTaggedRange = 0;
            state.m_wrapMathRange = 0;
        } else if (GetKind() == TAGDRUN && state.m_wrapTaggedRange) {
            WriteTagOpening(buffer, state);
            buffer.Append(range);
            buffer.AppendByte('}');
        } else {
            // A range within text must not be wrapped in math delimiters by a MATH run further
            // out.
            if (GetKind() == TEXT)
                state.m_wrapMathRange = 0;
            buffer.Append(range);
        }
    }
    state.m_controlWordMark = 0;
    return Written(buffer, before);
}

// Answers 1 when the other run's content has been taken over or there was none, and 0 when the two
// cannot merge. The join path is left as it was if the other run is empty.
int CRun::MergeWith(CDocObject& other, CTexParagraph* paragraph, int flag, std::unique_ptr<CPositionPath>* joinPath) {
    auto* run = other.GetKind() == GetKind() ? dynamic_cast<CRun*>(&other) : nullptr;
    if (!run)
        return 0;
    if (run->GetChildCount() == 0)
        return 1;
    // The line starts are dropped while the children still belong to the other run; afterwards
    // they could not be found through it.
    if (paragraph)
        paragraph->DropLineStartsAt(run, 0, true);
    // The child count before the move is also the index of the join: with three children here, the
    // seam lies at 3, after the last old child.
    const int join = GetChildCount();
    std::unique_ptr<CPositionPath> seam;
    if (join == 0) {
        TakeContentOf(*run);
    } else {
        // Tags are compared only when this run has content of its own; an empty run accepts the
        // content under its own tag.
        if (GetKind() == TAGDRUN && !(m_tag && run->m_tag && *m_tag == *run->m_tag))
            return 0;
        // The children meeting at the seam join as the runs were asked to; the join point goes into the child they
        // became.
        AppendContentOf(*run, paragraph, true, flag, joinPath ? &seam : nullptr);
    }
    if (joinPath)
        *joinPath = seam ? std::move(seam) : std::make_unique<CPositionPath>(this, join);
    InvalidateLayout(nullptr, 0, false);
    return 1;
}

// Cuts the run at the position: what stands before it stays here, what follows is returned in a
// plain list. The list is never null, but it is empty when the split yields no second part.
std::unique_ptr<CObjectList> CRun::TakeAfter(const CPositionPath& at, CTexParagraph* paragraph) {
    auto rest = std::make_unique<CObjectList>(LIST, GetMode());
    if (!at.GetDeeper() && at.GetIndex() <= 0)
        rest->TakeContentOf(*this);
    else if (std::unique_ptr<CDocObject> second = SplitAt(at, paragraph, 3))
        rest->AdoptContent(std::move(second), paragraph);
    return rest;
}

// A missing start means the front of the run and a missing end its back. With one path, the run is
// cut there, the material is joined on, and the path is moved to the inner edge of the new
// material.
bool CRun::ReplaceRange(CPositionPath* start, CPositionPath* end, std::unique_ptr<CDocObject>& object,
                        CTexParagraph* paragraph) {
    if (start && end)
        return CObjectList::ReplaceRange(start, end, object, paragraph);
    if (!start && !end) {
        AdoptContent(std::move(object), paragraph);
        InvalidateLayout(nullptr, 0, false);
        return true;
    }
    // The new material: a plain list's cells, or the object itself.
    auto material = std::make_unique<CObjectList>(LIST, GetMode());
    // A plain list is unpacked so that its cells become children of the run, not a list nested in
    // it.
    auto* list = object && object->GetKind() == LIST ? dynamic_cast<CObjectList*>(object.get()) : nullptr;
    if (list)
        material->TakeContentOf(*list);
    else
        material->InsertChild(object, 1, paragraph);
    object.reset();
    if (start) {
        // The returned tail is the replaced part; dropping the result deletes it.
        TakeAfter(*start, paragraph);
        AppendContentOf(*material, paragraph, false);
        start->DropDeeper();
        // The new material now ends the run, so the position after it is the child count.
        start->SetIndex(GetChildCount());
    } else {
        std::unique_ptr<CObjectList> after = TakeAfter(*end, paragraph);
        // Counted before the kept tail is added. With 2 new cells and 3 kept children the run ends
        // up with 5, and the end path gets index 2, between the two parts.
        const int inserted = material->GetChildCount();
        material->AppendContentOf(*after, paragraph, false);
        TakeContentOf(*material);
        end->DropDeeper();
        end->SetIndex(inserted);
    }
    InvalidateLayout(nullptr, 0, false);
    return true;
}

// A single child answers: the first when there is an end path, the last otherwise. The paths go
// down one level with the question, and an empty run answers null.
std::unique_ptr<CCommandMessage> CRun::BuildPropertiesMessage(const CPositionPath* start, const CPositionPath* end) {
    CDocObject* child = GetChildAt(end ? 1 : GetChildCount());
    if (!child)
        return nullptr;
    return child->BuildPropertiesMessage(start ? start->GetDeeper() : nullptr, end ? end->GetDeeper() : nullptr);
}

bool CRun::GetFormatForRange(CInputState& input, const CPositionPath* start, const CPositionPath* end) {
    if (start || end) {
        const bool answer = CObjectList::GetFormatForRange(input, start, end);
        // The run's own tag is recorded after the list has answered, so the list cannot overwrite
        // it.
        if (m_tag)
            input.SetAltValue(0, static_cast<int32_t>(m_tag->GetId()));
        return answer;
    }
    // A run that wraps just one other run lets the inner one answer first, and reports its own
    // kind only if that answer is false.
    if (GetChildCount() == 1) {
        CDocObject* child = GetChildAt(1);
        if (child->IsRun() && child->GetFormatForRange(input, nullptr, nullptr))
            return true;
    }
    switch (GetKind()) {
    case TAGDRUN:
        input.SetAltValue(0, m_tag ? static_cast<int32_t>(m_tag->GetId()) : 0);
        input.SetValue(0, (GetMode() & MODE_MATH) ? 1 : 0);
        // The tag and mode are recorded, yet the answer is false: a tag alone does not settle the
        // format, and an enclosing run may still add its own.
        return false;
    case MATH:
        input.SetValue(0, 1);
        return true;
    case TEXT:
        return true;
    default:
        return false;
    }
}

bool CRun::GetFormatAtPosition(CInputState& input, const CPositionPath* path) {
    if (path) {
        CDocObject* child = GetChildAt(path->GetIndex());
        // A deeper level leads into the child. Without one the position is right after the child,
        // whose own format then applies.
        if (child &&
            (path->GetDeeper() ? child->GetFormatAtPosition(input, path->GetDeeper()) : child->GetOwnFormat(input)))
            return true;
    }
    input.SetValue(0, (GetChildStyle(GetMode()) & MODE_MATH) ? 1 : 0);
    if (m_tag)
        input.SetAltValue(0, static_cast<int32_t>(m_tag->GetId()));
    return GetKind() == MATH || GetKind() == TEXT;
}

// The last child is asked first, down to the innermost run at the end. A tagged run records its
// tag but answers false, so a MATH or TEXT run around it still sets the mode.
bool CRun::GetOwnFormat(CInputState& input) {
    CDocObject* last = GetChildAt(GetChildCount());
    if (last && last->GetOwnFormat(input))
        return true;
    switch (GetKind()) {
    case MATH:
        input.SetValue(0, 1);
        return true;
    case TEXT:
        input.SetValue(0, 0);
        return true;
    case TAGDRUN:
        input.SetAltValue(0, m_tag ? static_cast<int32_t>(m_tag->GetId()) : 0);
        return false;
    default:
        return false;
    }
}

// Makes an empty run of the same kind with its own copy of the tag. The splitting methods use it
// for the pieces that must keep this run's formatting.
std::unique_ptr<CRun> CRun::NewSibling(CTexParagraph* paragraph, uint16_t mode) const {
    const int type = GetKind() == TAGDRUN      ? RUN_TAGGED
                     : GetKind() == TEXT       ? RUN_TEXT
                     : GetKind() == NOTAGSLIST ? RUN_NO_TAGS
                                               : RUN_MATH;
    return std::make_unique<CRun>(type, mode, paragraph, m_tag.get());
}

// A returned list is to take the run's place, as the content has moved into it. Null means that
// the request does not suit this kind or that there was nothing to change, and the run keeps its
// content.
std::unique_ptr<CObjectList> CRun::ApplyRunAttributes(int type, CTexParagraph* paragraph, CPositionPath* caretPath) {
    switch (type) {
    case LIFT_MATH:
        if (GetKind() != TEXT && GetKind() != TAGDRUN)
            return nullptr;
        return LiftRuns(MATH, paragraph, caretPath);
    case LIFT_TEXT:
        if (GetKind() != MATH && GetKind() != TAGDRUN)
            return nullptr;
        return LiftRuns(TEXT, paragraph, caretPath);
    case TAG_INWARDS:
        if (GetKind() != TAGDRUN && GetKind() != MATH)
            return nullptr;
        return MoveTagInwards(paragraph);
    default:
        return nullptr;
    }
}

// Splits the run around its children of the lifted kind. A TEXT run with a, MATH(x, y), b becomes
// TEXT(a), x, y, TEXT(b), as long as no neighbours merge. The caret is found by its old child
// index and rebuilt in the new list.
std::unique_ptr<CObjectList> CRun::LiftRuns(int32_t liftedKind, CTexParagraph* paragraph, CPositionPath* caretPath) {
    if (!ContainsKind(liftedKind, nullptr, nullptr, false))
        return nullptr;
    auto list = std::make_unique<CObjectList>(LIST, GetMode());
    CPositionPath* caret = caretPath ? caretPath->FindLevel(this) : nullptr;
    const int caretIndex = caret ? caret->GetIndex() : -1;
    // The deeper part is detached before anything moves, so it can be hung under whichever run or
    // list its child lands in.
    std::unique_ptr<CPositionPath> caretDeeper = caret ? caret->TakeDeeper() : nullptr;
    std::unique_ptr<CPositionPath> newCaret;
    // The loop counts children from 1 and would never meet a caret at the front.
    if (caretIndex == 0)
        newCaret = std::make_unique<CPositionPath>(list.get(), 0);

    // The children go through a plain list because a run does not give up its last child to
    // DeleteChild.
    CObjectList source(LIST, GetMode());
    source.TakeContentOf(*this);
    std::unique_ptr<CRun> gathering;
    // The caret beside a gathered child: its index in the gathering run, placed when that run is appended.
    int gatheredCaret = 0;
    auto closeGathering = [&]() {
        if (!gathering)
            return;
        // The pointer is taken before ownership passes to the list; placing the caret needs the
        // run afterwards.
        CRun* run = gathering.get();
        std::unique_ptr<CDocObject> item = std::move(gathering);
        list->InsertChild(item, list->GetChildCount() + 1, paragraph);
        if (gatheredCaret > 0) {
            newCaret = std::make_unique<CPositionPath>(list.get(), list->GetChildCount());
            // The caret goes inside the run if it had a deeper level or the index is a valid
            // position there. Otherwise it stays in the list, right after the run.
            if (caretDeeper || run->IsValidPosition(gatheredCaret)) {
                CPositionPath* level = newCaret->SetDeeper(std::make_unique<CPositionPath>(run, gatheredCaret));
                level->SetDeeper(std::move(caretDeeper));
            }
            gatheredCaret = 0;
        }
    };

    // The index follows the original numbering although the first child is removed each time, so
    // it can be compared with the caret's old index.
    for (int index = 1; source.GetChildCount() > 0; ++index) {
        std::unique_ptr<CDocObject> child;
        source.DeleteChild(1, false, &child);
        const bool atCaret = index == caretIndex;
        if (child->GetKind() != liftedKind) {
            if (!gathering)
                gathering = NewSibling(paragraph, GetMode());
            gathering->InsertChild(child, gathering->GetChildCount() + 1, paragraph);
            if (atCaret)
                gatheredCaret = gathering->GetChildCount();
            continue;
        }
        // The run gathered so far must be appended before the lifted content to keep the order.
        closeGathering();
        auto* lifted = static_cast<CObjectList*>(child.get());
        const int base = list->GetChildCount();
        const int content = lifted->GetChildCount();
        list->AppendContentOf(*lifted, paragraph, true);
        if (!atCaret)
            continue;
        // The lifted run's level disappears: the caret lands among its content.
        const int merged = base + content - list->GetChildCount();
        int target = base + content - merged;
        std::unique_ptr<CPositionPath> inner;
        if (caretDeeper) {
            target = base + caretDeeper->GetIndex() - merged;
            inner = caretDeeper->TakeDeeper();
            // At or before the seam the child that the inner path led into may have merged away,
            // so the path is dropped and the caret stands at the seam.
            if (target <= base)
                inner.reset();
            target = std::max(target, base);
        }
        newCaret = std::make_unique<CPositionPath>(list.get(), target);
        newCaret->SetDeeper(std::move(inner));
        caretDeeper.reset();
    }
    closeGathering();
    // The caller's level is overwritten in place, so the levels above it stay valid.
    if (caret && newCaret)
        caret->Assign(std::move(newCaret));
    return list;
}

// The run must not be empty, as MoveTagInwards uses the result unchecked.
std::unique_ptr<CDocObject> CRun::TakeFirstChild() {
    // DeleteChild keeps a run's last child; a plain list hands it over.
    CObjectList holder(LIST, GetMode());
    holder.TakeContentOf(*this);
    std::unique_ptr<CDocObject> first;
    holder.DeleteChild(1, false, &first);
    TakeContentOf(holder);
    return first;
}

// Plain children are gathered under copies of this run; math structures and MATH or TEXT runs
// break the gathering and stand on their own. A tagged run with a, b, MATH(x), c becomes TAG(a,
// b), MATH(x), TAG(c). An only child run is kept, with the tag moved inside it.
std::unique_ptr<CObjectList> CRun::MoveTagInwards(CTexParagraph* paragraph) {
    auto list = std::make_unique<CObjectList>(LIST, MODE_TEXT);
    std::unique_ptr<CRun> gathering;
    // Fixed before the loop takes children out; otherwise the last of several would pass for an
    // only child.
    const bool singleChild = GetChildCount() == 1;
    auto append = [&](std::unique_ptr<CDocObject> item) {
        list->InsertChild(item, list->GetChildCount() + 1, paragraph);
    };

    while (GetChildCount() > 0) {
        CDocObject* child = GetChildAt(1);
        if (child->GetKind() == TAGDRUN) {
            if (std::unique_ptr<CObjectList> flat = child->ApplyRunAttributes(TAG_INWARDS, paragraph, nullptr)) {
                // The flattened content takes the child's place at the front.
                TakeFirstChild();
                // The rest of the run is put behind the flattened pieces and the loop starts over
                // at the front. A piece that holds only plain content answers null the next time
                // and is gathered, so the loop moves on.
                flat->AppendContentOf(*this, paragraph, false);
                TakeContentOf(*flat);
                continue;
            }
        }
        const bool isRun = child->GetKind() == MATH || child->GetKind() == TEXT;
        std::unique_ptr<CDocObject> taken = TakeFirstChild();
        if (!taken->IsMathStructure() && !isRun) {
            if (!gathering)
                gathering = NewSibling(paragraph, GetMode());
            gathering->InsertChild(taken, gathering->GetChildCount() + 1, paragraph);
            continue;
        }
        if (gathering)
            append(std::move(gathering));
        if (singleChild && isRun) {
            // The tag goes inside the only child run.
            auto* inner = static_cast<CRun*>(taken.get());
            inner->NormalizeRuns(paragraph, 0);
            std::unique_ptr<CRun> tagged = NewSibling(paragraph, inner->GetChildStyle(inner->GetMode()));
            tagged->TakeContentOf(*inner);
            std::unique_ptr<CObjectList> flat;
            // Within math the tag may have to go deeper still: a, a fraction, b become TAG(a), the
            // fraction, TAG(b) inside the MATH run. Null means that the whole content can carry
            // the tag, and the tagged run goes in as the only child.
            if (inner->GetKind() == MATH)
                flat = tagged->ApplyRunAttributes(TAG_INWARDS, paragraph, nullptr);
            if (flat) {
                inner->TakeContentOf(*flat);
            } else {
                std::unique_ptr<CDocObject> only = std::move(tagged);
                inner->InsertChild(only, 1, paragraph);
            }
            append(std::move(taken));
            continue;
        }
        const bool inText = GetKind() == TAGDRUN && GetMathStyle(GetMode()) == STYLE_NONE;
        if (inText && taken->GetContentMode() == MODE_MATH && taken->GetKind() != TEXT) {
            // Math in text goes into a MATH run, the one appended just before when there is one.
            CDocObject* last = list->GetChildAt(list->GetChildCount());
            // Joining the preceding MATH run keeps neighbouring structures in one formula.
            if (last && last->GetKind() == MATH) {
                last->InsertChild(taken, last->GetChildCount() + 1, paragraph);
                continue;
            }
            auto math = std::make_unique<CRun>(RUN_MATH, MODE_TEXT);
            math->InsertChild(taken, 1, paragraph);
            append(std::move(math));
            continue;
        }
        append(std::move(taken));
    }

    // Nothing broke the gathering, so the run was already in its final form: the content goes back
    // and the answer is null. A run that was empty from the start yields an empty list instead.
    if (list->GetChildCount() == 0) {
        if (gathering)
            TakeContentOf(*gathering);
        return gathering ? nullptr : std::move(list);
    }
    // Plain children after the last break are still waiting in the gathering run and would be lost
    // without this.
    if (gathering)
        append(std::move(gathering));
    return list;
}
