// The display object: its types' properties, construction and copying (keys in use dropped), its line cells and
// their alignment by type, and matching as a search pattern.
#include "document/math/display.h"

#include "document/math/display_line_cell.h"
#include "document/objects/numbering_events.h"
#include "document/objects/object_factory.h"
#include "document/objects/object_list.h"
#include "document/objects/paragraph.h"
#include "document/objects/position_path.h"
#include "document/objects/tree_walker.h"

#include <algorithm>

// Builds, copies and compares displays, with the type number deciding the alignment points, the
// numbering and the alignment of each line. Cells are numbered from 1 while the line records in
// m_lines are indexed from 0. The constructor taking a type makes one cell and one record
// together; the one taking only a mode leaves both to its caller. A copy joins the numbering
// events of its new document and then gives up keys already in use there, and the destructor
// reports to the same events.
int DisplayTabCount(int type) {
    switch (type) {
    case 0:
    case 4:
    case 5:
    case 6:
    case 10:
    case 11:
    case 15:
        return 0;
    case 1:
    case 7:
        return 2;
    default:
        return 1;
    }
}

bool IsNumberedDisplayType(int type) {
    return type >= 0 && type <= 5;
}

// The first-line test comes first, so a single line of type 5 or 11 is set left although it is
// also the last. Three lines of such a type stand left, centred and right.
int DisplayLineAlignment(int type, bool firstLine, bool lastLine) {
    switch (type) {
    case 4:
    case 10:
        return ALIGN_CENTER;
    case 5:
    case 11:
        return firstLine ? ALIGN_LEFT : lastLine ? ALIGN_RIGHT : ALIGN_CENTER;
    default:
        return ALIGN_LEFT;
    }
}

CDisplay::CDisplay(uint16_t mode) : CTabularObject(DISPLAY, mode) {}

// The type is forced into range: 20 becomes 15 and -3 becomes 0. A null key counts as an empty
// one.
CDisplay::CDisplay(uint16_t mode, int type, const char* key)
    : CTabularObject(DISPLAY, mode), m_type(std::clamp(type, 0, static_cast<int>(TYPE_LAST))),
      m_key(TrimmedKey(CCharString(key ? key : ""))) {
    BuildGrid(1, 1, ALIGN_LEFT, VALIGN_CENTER);
    m_lines.push_back(std::make_unique<CDisplayLine>());
}

// The snapshot, the shown first number and the layout stamp are not taken over, so the copy counts
// as never laid out.
CDisplay::CDisplay(const CDisplay& source, CTexParagraph* paragraph)
    : CTabularObject(source, paragraph), m_type(source.m_type), m_secondKey(source.m_secondKey), m_key(source.m_key) {
    JoinNumberingEvents(paragraph);
    for (const auto& line : source.m_lines)
        m_lines.push_back(std::make_unique<CDisplayLine>(*line, paragraph));
    if (IsKeyInUse(paragraph, NOTICE_ADDED, m_key))
        m_key = CCharString();
    if (IsKeyInUse(paragraph, NOTICE_ADDED, KeyPart(m_secondKey))) {
        const int comma = m_secondKey.Find(',');
        // Only the key part is dropped: from "ab,cd" the comma is found at 2 and the first three
        // characters, "ab,", remain. Without a comma the whole text is the key and goes.
        m_secondKey = comma < 0 ? CCharString() : CCharString(m_secondKey.GetString(), comma + 1);
    }
}

// The pointer is weak, so a display that outlives its document's events finds nothing to lock and
// reports nothing.
CDisplay::~CDisplay() {
    if (const std::shared_ptr<CNumberingEvents> events = m_numberingEvents.lock())
        events->Note();
}

// Without a paragraph, an owner or events, the events joined earlier stay in place.
void CDisplay::JoinNumberingEvents(const CParagraph* paragraph) {
    CParagraphOwner* owner = paragraph ? paragraph->GetOwner() : nullptr;
    if (std::shared_ptr<CNumberingEvents> events = owner ? owner->GetNumberingEvents() : nullptr)
        m_numberingEvents = events;
}

std::unique_ptr<CDocObject> CDisplay::Construct(int32_t, uint16_t mode, const CObjectRequest* request) {
    if (!request)
        return std::make_unique<CDisplay>(mode);
    // The limit is applied while the value is still unsigned; a huge value cast first could turn
    // negative and end up as type 0 instead of 15.
    return std::make_unique<CDisplay>(mode, static_cast<int>(std::min(request->values[1], 15u)), nullptr);
}

std::unique_ptr<CDocObject> CDisplay::Clone(CTexParagraph* paragraph) const {
    return std::make_unique<CDisplay>(*this, paragraph);
}

bool CDisplay::HasKey(const char* text) const {
    const CCharString key(text);
    if (key == m_key)
        return true;
    const int length = key.GetLength();
    // The text is compared with an equally long tail of the second key: for "a,eq1" and "eq1" the
    // tail starts at 5 - 3 = 2.
    const int start = m_secondKey.GetLength() - length;
    if (length > 0 && start > 0 && key == CCharString(m_secondKey.GetString() + start))
        return true;
    return std::any_of(m_lines.begin(), m_lines.end(), [&](const auto& line) { return line->m_key == key; });
}

// Each cell made here is a CDisplayLineCell, which GetLineCell's cast relies on, and missing
// content is replaced by an empty list.
std::unique_ptr<CGridCell> CDisplay::NewGridCell(int alignment, std::unique_ptr<CDocObject> content) {
    return std::make_unique<CDisplayLineCell>(alignment, content ? std::move(content) : NewCellContent());
}

std::unique_ptr<CDocObject> CDisplay::NewCellContent() {
    return std::make_unique<CObjectList>(DISPLAYED, CHILD_STYLE);
}

CDisplayLineCell* CDisplay::GetLineCell(int n) {
    return dynamic_cast<CDisplayLineCell*>(GetCells().GetAt(n));
}

// Must run again whenever lines come, go or the type changes: in type 5 a second line that was
// last stands right, but is centred once a third follows it.
void CDisplay::AlignCells() {
    const int count = GetCells().GetCount();
    for (int n = 1; n <= count; ++n) {
        if (CGridCell* cell = GetCells().GetAt(n))
            cell->SetAlignment(DisplayLineAlignment(m_type, n == 1, n == count), false);
    }
}

void CDisplay::InvalidateLayout(LayoutKey key, uint8_t valid, bool deep) {
    CTabularObject::InvalidateLayout(key, valid, deep);
    if (!deep || !IsNumberedDisplayType(m_type))
        return;
    for (auto& line : m_lines) {
        if (line->m_numbering != CDisplayLine::NUMBER_NONE)
            line->SetBoxesValid(key, valid);
    }
}

int CDisplay::FindText(CDocObject& target, int constraint, int flags, const CPositionPath* start,
                       const CPositionPath* limit, std::unique_ptr<CPositionPath>* matchStart,
                       std::unique_ptr<CPositionPath>* matchEnd) {
    auto* other = target.GetKind() == DISPLAY ? dynamic_cast<CDisplay*>(&target) : nullptr;
    if (!other)
        return 0;
    // Numbered and unnumbered forms match each other: 1 and 7 both leave 1. Types from 12 on match
    // only themselves, since 12 % 6 would otherwise pair with type 0.
    const bool sameEnvironment =
        m_type == other->m_type || (m_type < 12 && other->m_type < 12 && m_type % 6 == other->m_type % 6);
    const int count = GetCells().GetCount();
    if (sameEnvironment && count == other->GetCells().GetCount() && GetRows() == other->GetRows() &&
        GetColumns() == other->GetColumns()) {
        for (int n = 1; n <= count; ++n) {
            CDocObject* pattern = GetChild(n);
            CDocObject* content = other->GetChild(n);
            const bool patternEmpty = !pattern || pattern->GetChildCount() == 0;
            const bool contentEmpty = !content || content->GetChildCount() == 0;
            // An empty cell matches only another empty cell, and its content is not searched.
            if (patternEmpty || contentEmpty) {
                if (patternEmpty != contentEmpty)
                    return 0;
                continue;
            }
            if (pattern->FindText(*content, CTreeWalker::MODE_WHOLE, flags, nullptr, nullptr, nullptr, nullptr) != 2)
                return 0;
        }
        return 2;
    }
    // Reached only when the environment or the grid shape differs; a cell that failed to match
    // above has already ended the search.
    CDocObject* pattern = (m_type == 0 || m_type == 6) ? GetChild(1) : nullptr;
    if (!pattern)
        return 0;
    const auto inLine = [](const CPositionPath* path, int n) {
        return path && path->GetIndex() == n ? path->GetDeeper() : nullptr;
    };
    for (int n = 1; n <= other->GetCells().GetCount(); ++n) {
        CDocObject* content = other->GetChild(n);
        std::unique_ptr<CPositionPath> from;
        std::unique_ptr<CPositionPath> to;
        if (!content ||
            pattern->FindText(*content, constraint, flags, inLine(start, n), inLine(limit, n), &from, &to) != 2)
            continue;
        // The match is relative to the cell's content, so a step for cell n is put in front to
        // make the path start at the target display.
        if (matchStart && from) {
            *matchStart = std::make_unique<CPositionPath>(other, n);
            (*matchStart)->SetDeeper(std::move(from));
        }
        if (matchEnd && to) {
            *matchEnd = std::make_unique<CPositionPath>(other, n);
            (*matchEnd)->SetDeeper(std::move(to));
        }
        return 2;
    }
    return 0;
}
