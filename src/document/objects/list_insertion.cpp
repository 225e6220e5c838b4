#include "document/objects/object_list.h"
#include "document/objects/paragraph.h"
#include "document/objects/paste_record.h"
#include "document/objects/position_path.h"
#include "document/objects/space.h"
#include "document/objects/spec_char.h"
#include "document/objects/word.h"

#include <algorithm>
#include <vector>

// Material entering a list: unwrapping, conversion between text and math, merging with the neighbours, and the
// regrouping of runs.

namespace {

// Whether the list's children are math.
bool TakesMath(CObjectList& list) {
    return (list.GetChildStyle(list.GetMode()) & MODE_MATH) != 0;
}

// Whether the object goes in as one cell rather than as its cells.
bool EntersAsCell(CDocObject& object, CObjectList& list, int mergeMode) {
    if (!object.IsList() || mergeMode == CInsertion::MERGE_AS_CELL)
        return true;
    if (mergeMode == CInsertion::MERGE_UNWRAP)
        return false;
    if (object.IsStandaloneItem())
        return true;
    switch (object.GetKind()) {
    case LEADIN_TEXT:
    case NOTAGSLIST:
        return false;
    case TAGDRUN:
        return list.GetKind() != TAGDRUN;
    case MATH:
        // Math keeps its run in text; in math its content belongs to the list directly.
        return !TakesMath(list);
    case TEXT:
        return TakesMath(list);
    default:
        return object.IsRun();
    }
}

// A blank has no meaning in math: it is left out when material turns into math.
bool DroppedInMath(CDocObject& object) {
    return object.CanDropOnConvert() || (object.GetKind() == SPACE && object.GetSubtype() == 0);
}

std::unique_ptr<CPositionPath> LevelWithJoin(CObjectList& list, int index, std::unique_ptr<CPositionPath> join) {
    auto level = std::make_unique<CPositionPath>(&list, index);
    CDocObject* child = list.GetChild(index);
    // A join leading into a child of the child stands inside it, never at its edge.
    if (join && child && join->GetObject() == child && (join->GetDeeper() || child->IsValidPosition(join->GetIndex())))
        level->SetDeeper(std::move(join));
    return level;
}

// A path whose deeper level stands at an edge of a run, where the caret cannot stand, moves up a level: before the
// child from its start, after it from its end.
void SettleAtValidPosition(CPositionPath& path) {
    CPositionPath* deeper = path.GetDeeper();
    if (!deeper)
        return;
    SettleAtValidPosition(*deeper);
    if (deeper->GetDeeper() || deeper->GetObject()->IsValidPosition(deeper->GetIndex()))
        return;
    const bool atStart = deeper->GetIndex() <= 0;
    path.DropDeeper();
    if (atStart)
        path.SetIndex(path.GetIndex() - 1);
}

} // namespace

bool CObjectList::InsertObject(std::unique_ptr<CDocObject>& object, const CInsertion& how, CTexParagraph* paragraph) {
    if (!object)
        return true;
    const int index = std::clamp(how.index, 1, how.replace ? std::max(m_count, 1) : m_count + 1);
    const bool math = TakesMath(*this);
    if (how.convert && math && object->ContainsKind(DISPLAY, nullptr, nullptr, true))
        return false;
    bool unwrap = !EntersAsCell(*object, *this, how.mergeMode);
    // The cells to splice: the object's own when it is unwrapped, else a holder of the object.
    std::unique_ptr<CObjectList> holder;
    CObjectList* source = nullptr;
    if (unwrap) {
        source = static_cast<CObjectList*>(object.get());
    } else {
        // One cell; a single object converts as a list of one, so that a stretch it cannot keep lands in a run.
        holder = std::make_unique<CObjectList>(LIST, MODE_TEXT);
        holder->InsertChild(object, 1, paragraph);
        source = holder.get();
    }
    if (how.convert) {
        const bool fitted = math ? source->FitContentToMath(paragraph, GetKind() != PARA && IsRun())
                                 : source->FitContentToText(paragraph, IsRun());
        if (!fitted) {
            if (holder)
                holder->DeleteChild(1, false, &object);
            return false;
        }
    }
    const int n = source->m_count;
    std::unique_ptr<ListCell> chain = std::move(source->m_head);
    source->m_count = 0;
    source->UnsetCursor();
    if (unwrap && !how.keepObject)
        object.reset();
    if (n == 0) {
        if (how.replace && index <= m_count) {
            RemoveCell(m_head, index, how.replaced);
            --m_count;
            UnsetCursor();
        }
        if (how.before)
            *how.before = std::make_unique<CPositionPath>(this, index - 1);
        if (how.after)
            *how.after = std::make_unique<CPositionPath>(this, index - 1);
        return true;
    }
    const bool replacing = how.replace && index <= m_count;
    InsertChain(m_head, chain, index, replacing, how.replaced);
    m_count += n - (replacing ? 1 : 0);
    UnsetCursor();

    int f = index - 1;
    int d = f + n;
    std::unique_ptr<CPositionPath> frontJoin;
    std::unique_ptr<CPositionPath> backJoin;
    if (f >= 1) {
        CDocObject* left = GetChild(f);
        if (left && left->MergeWith(*GetChild(f + 1), paragraph, how.join, &frontJoin) == 1) {
            RemoveCell(m_head, f + 1, nullptr);
            --m_count;
            --d;
        } else {
            frontJoin.reset();
        }
    }
    if (d >= 1 && d < m_count) {
        CDocObject* left = GetChild(d);
        if (left && left->MergeWith(*GetChild(d + 1), paragraph, how.join, &backJoin) == 1) {
            RemoveCell(m_head, d + 1, nullptr);
            --m_count;
        } else {
            backJoin.reset();
        }
    }
    UnsetCursor();
    if (how.before)
        *how.before = LevelWithJoin(*this, f, std::move(frontJoin));
    if (how.after)
        *how.after = LevelWithJoin(*this, d, std::move(backJoin));
    return true;
}

bool CObjectList::InsertAt(std::unique_ptr<CDocObject>& object, int index, CTexParagraph* paragraph,
                           std::unique_ptr<CPositionPath>* outPath, int side, bool replace,
                           std::unique_ptr<CDocObject>* replaced, bool keepObject) {
    if (!object)
        return true;
    CInsertion how;
    how.index = index;
    how.before = side == 1 ? outPath : nullptr;
    how.after = side == 2 ? outPath : nullptr;
    how.replace = replace;
    how.replaced = replaced;
    how.keepObject = keepObject;
    how.convert = true;
    if (!InsertObject(object, how, paragraph))
        return false;
    InvalidateLayout(nullptr, 0, false);
    return true;
}

void CObjectList::Restyle(int index, uint16_t style) {
    CDocObject* child = GetChild(index);
    const uint16_t content = MODE_TEXT | MODE_MATH;
    if (!child || (child->GetMode() & content) == (style & content))
        return;
    std::unique_ptr<CDocObject> leaf;
    if (child->GetKind() == WORD) {
        if (const CUniText* text = static_cast<CWord*>(child)->GetText())
            leaf = std::make_unique<CWord>(std::make_unique<CUniText>(*text), style);
    } else if (child->GetKind() == SPECCHAR) {
        const auto* character = static_cast<CSpecChar*>(child);
        const std::u16string& units = character->GetUnits();
        leaf =
            std::make_unique<CSpecChar>(units.data(), static_cast<int>(units.size()), character->GetMathClass(), style);
    } else if (child->GetKind() == SPACE || child->GetKind() == UBSPACE) {
        static_cast<CSpace*>(child)->TakeStandingMode(style);
    } else if (child->GetKind() == TAGDRUN) {
        // A tagged run hands its mode down: what is inserted into it later must see where it stands.
        std::unique_ptr<CObjectList> run = CreateRun(TAGDRUN, style, nullptr, child->GetTag());
        run->TakeContentOf(*static_cast<CObjectList*>(child));
        leaf = std::move(run);
    }
    if (leaf)
        ReplaceChild(leaf, index);
}

int CObjectList::SpliceInPlaceOf(int index, CObjectList& content) {
    const int cells = content.m_count;
    std::unique_ptr<ListCell> chain = std::move(content.m_head);
    content.m_count = 0;
    content.UnsetCursor();
    RemoveCell(m_head, index, nullptr);
    --m_count;
    if (chain) {
        InsertChain(m_head, chain, index, false, nullptr);
        m_count += cells;
    }
    UnsetCursor();
    return cells;
}

bool CObjectList::MoveIntoRun(int index, int32_t kind, uint16_t mode, CTexParagraph* paragraph) {
    std::unique_ptr<CDocObject> taken;
    RemoveCell(m_head, index, &taken);
    --m_count;
    UnsetCursor();
    CDocObject* previous = index > 1 ? GetChildAt(index - 1) : nullptr;
    if (previous && previous->GetKind() == kind) {
        static_cast<CObjectList*>(previous)->TakeIntoRun(taken, paragraph);
        return true;
    }
    std::unique_ptr<CObjectList> run = CreateRun(kind, mode, paragraph, nullptr);
    run->TakeIntoRun(taken, paragraph);
    std::unique_ptr<CDocObject> cell = std::move(run);
    InsertChild(cell, index, paragraph);
    return false;
}

void CObjectList::TakeIntoRun(std::unique_ptr<CDocObject>& object, CTexParagraph* paragraph) {
    // What moves in takes the run's mode, as it reads back from the run's markup; kept as it is when it cannot.
    CInsertion how;
    how.index = m_count + 1;
    how.convert = true;
    if (!InsertObject(object, how, paragraph))
        InsertChild(object, m_count + 1, paragraph);
}

int CObjectList::SettleConverted(int index, std::unique_ptr<CDocObject> replacement, uint16_t style) {
    int cells = 1;
    if (replacement) {
        cells = SpliceInPlaceOf(index, *static_cast<CObjectList*>(replacement.get()));
    } else if (CDocObject* child = GetChildAt(index); child->IsRun() && child->GetChildCount() == 0) {
        // A run whose whole content was dropped goes too.
        RemoveCell(m_head, index, nullptr);
        --m_count;
        UnsetCursor();
        return 0;
    }
    // Words, characters, spaces and tagged runs take the mode of the place they now stand in.
    for (int i = index; i < index + cells; ++i)
        Restyle(i, style);
    return cells;
}

bool CObjectList::FitContentToMath(CTexParagraph* paragraph, bool runFlag) {
    if (ContainsKind(DISPLAY, nullptr, nullptr, true))
        return false;
    if (GetKind() == TAGDRUN && GetContentMode() == MODE_TEXT)
        return false;
    for (int i = 1; i <= m_count;) {
        CDocObject* child = GetChildAt(i);
        const int32_t kind = child->GetKind();
        if (kind == MATH && GetKind() != MATH) {
            // Math content needs no run of its own here.
            SpliceInPlaceOf(i, *static_cast<CObjectList*>(child));
            continue;
        }
        if (kind == TEXT) {
            ++i;
            continue;
        }
        if (DroppedInMath(*child)) {
            RemoveCell(m_head, i, nullptr);
            --m_count;
            UnsetCursor();
            continue;
        }
        std::unique_ptr<CDocObject> replacement;
        if (!child->FitToMath(paragraph, &replacement, runFlag)) {
            // Text that cannot become math goes into a text run: the one before it, or a new one.
            i += MoveIntoRun(i, TEXT, MakeMode(STYLE_TEXT, MODE_MATH), paragraph) ? 0 : 1;
            continue;
        }
        i += SettleConverted(i, std::move(replacement), MakeMode(STYLE_TEXT, MODE_MATH));
    }
    InvalidateLayout(nullptr, 0, false);
    return true;
}

bool CObjectList::FitContentToText(CTexParagraph* paragraph, bool runFlag) {
    if (GetKind() == TAGDRUN && GetContentMode() == MODE_MATH)
        return false;
    for (int i = 1; i <= m_count;) {
        CDocObject* child = GetChildAt(i);
        const int32_t kind = child->GetKind();
        const bool mathWord = kind == WORD && (child->GetMode() & MODE_MATH);
        const bool isMath = (child->GetContentMode() & MODE_MATH) || mathWord ||
                            (runFlag && kind != MATH && child->ContainsKind(MATH, nullptr, nullptr, false));
        if (kind == MATH || !isMath) {
            i += SettleConverted(i, nullptr, MODE_TEXT);
            continue;
        }
        if (kind == TEXT) {
            // Text needs no run of its own here.
            SpliceInPlaceOf(i, *static_cast<CObjectList*>(child));
            continue;
        }
        std::unique_ptr<CDocObject> replacement;
        if (mathWord || !child->FitToText(paragraph, &replacement, runFlag)) {
            // Math that cannot become text goes into a math run: the one before it, or a new one.
            i += MoveIntoRun(i, MATH, MODE_TEXT, paragraph) ? 0 : 1;
            continue;
        }
        i += SettleConverted(i, std::move(replacement), MODE_TEXT);
    }
    InvalidateLayout(nullptr, 0, false);
    return true;
}

bool CObjectList::FitToMath(CTexParagraph* paragraph, std::unique_ptr<CDocObject>*, bool runFlag) {
    return FitContentToMath(paragraph, runFlag);
}

bool CObjectList::FitToText(CTexParagraph* paragraph, std::unique_ptr<CDocObject>*, bool runFlag) {
    return FitContentToText(paragraph, runFlag);
}

void CObjectList::NormalizeRuns(CTexParagraph* paragraph, int deep) {
    for (int i = 1; i <= m_count; ++i) {
        CDocObject* child = GetChildAt(i);
        const bool tagged = child->GetTag() != nullptr;
        const bool onlyMath = child->GetKind() == MATH && m_count == 1;
        if (!child->IsRun() && !tagged)
            continue;
        child->NormalizeRuns(paragraph, deep);
        if (!tagged && !onlyMath && !deep)
            continue;
        child->InvalidateLayout(nullptr, 0, true);
        // Re-inserted in its own cell, the run joins equal neighbours.
        std::unique_ptr<CDocObject> taken;
        RemoveCell(m_head, i, &taken);
        --m_count;
        UnsetCursor();
        const int before = m_count;
        CInsertion how;
        how.index = i;
        how.mergeMode = onlyMath && deep ? CInsertion::MERGE_UNWRAP : CInsertion::MERGE_AS_CELL;
        InsertObject(taken, how, paragraph);
        i += m_count - before - 1;
    }
    InvalidateLayout(nullptr, 0, false);
}

void CObjectList::RemoveTextRuns(int value) {
    for (int i = 1; i <= m_count;) {
        CDocObject* child = GetChildAt(i);
        if (!child->IsRun()) {
            ++i;
            continue;
        }
        child->RemoveTextRuns(value);
        if (child->GetKind() != TEXT) {
            ++i;
            continue;
        }
        child->InvalidateLayout(nullptr, 0, true);
        RemoveCell(m_head, i, nullptr);
        --m_count;
        UnsetCursor();
    }
}

bool CObjectList::ReplaceRange(CPositionPath* start, CPositionPath* end, std::unique_ptr<CDocObject>& object,
                               CTexParagraph* paragraph) {
    if (RangeInOneChild(start, end)) {
        CDocObject* child = GetChildAt(start->GetIndex());
        if (child && child->ReplaceRange(start->GetDeeper(), end->GetDeeper(), object, paragraph)) {
            InvalidateLayout(nullptr, 0, false);
            SettleAtValidPosition(*end);
            start->Assign(*end);
            return true;
        }
    }
    std::unique_ptr<CPositionPath> after;
    if (!ReplaceBetween(start, end, object, paragraph, true, nullptr, &after))
        return false;
    if (start)
        start->Assign(*after);
    if (end)
        end->Assign(*after);
    return true;
}

bool CObjectList::ReplaceInRange(CPositionPath* start, CPositionPath* end, PasteRecord& paste,
                                 CTexParagraph* paragraph) {
    if (!paste.material)
        return false;
    if (RangeInOneChild(start, end)) {
        CDocObject* child = GetChildAt(start->GetIndex());
        if (child && child->ReplaceInRange(start->GetDeeper(), end->GetDeeper(), paste, paragraph)) {
            InvalidateLayout(nullptr, 0, false);
            paste.WrapAt(this, start->GetIndex());
            return true;
        }
    }
    if (!paste.material)
        return false;
    if (GetKind() != PARA && paste.material->ContainsKind(DISPLAY, nullptr, nullptr, true)) {
        QueueDisplayRefusal(paragraph);
        return false;
    }
    // Removed material going back is inserted as it was; anything else is converted to the runs it lands in.
    const bool intoRuns = paste.material->GetKind() != UNDOLIST;
    std::unique_ptr<CDocObject> material = std::move(paste.material);
    std::unique_ptr<CPositionPath> before;
    std::unique_ptr<CPositionPath> after;
    if (!ReplaceBetween(start, end, material, paragraph, intoRuns, &before, &after)) {
        paste.material.reset(static_cast<CObjectList*>(material.release()));
        return false;
    }
    paste.start = std::move(before);
    paste.end = std::move(after);
    return true;
}

int CObjectList::InsertListAt(CPositionPath* start, CPositionPath* end, int value, std::unique_ptr<CObjectList>& list,
                              CTexParagraph* paragraph) {
    if (!list)
        return 0;
    // A list holding only what belongs here directly gives way to it.
    if (list->GetChildCount() == 1) {
        CDocObject* only = list->GetChildAt(1);
        if (only->IsList() && ((IsParagraphOrRun() && only->GetKind() == GetKind()) || GetKind() == PARA)) {
            // Through a plain list: a run does not give up its only child.
            CObjectList holder(LIST, MODE_TEXT);
            holder.TakeContentOf(*list);
            std::unique_ptr<CDocObject> inner;
            holder.DeleteChild(1, false, &inner);
            list.reset(static_cast<CObjectList*>(inner.release()));
        }
    }
    if (RangeInOneChild(start, end)) {
        CDocObject* child = GetChildAt(start->GetIndex());
        if (const int answer =
                child ? child->InsertListAt(start->GetDeeper(), end->GetDeeper(), value, list, paragraph) : 0) {
            InvalidateLayout(nullptr, 0, false);
            SettleAtValidPosition(*start);
            SettleAtValidPosition(*end);
            return answer;
        }
    }
    if (IsSubList() && list->ContainsKind(DISPLAY, nullptr, nullptr, true)) {
        QueueDisplayRefusal(paragraph);
        return 2;
    }
    const bool intoRuns = list->GetKind() != UNDOLIST;
    std::unique_ptr<CDocObject> material = std::move(list);
    std::unique_ptr<CPositionPath> before;
    std::unique_ptr<CPositionPath> after;
    if (!ReplaceBetween(start, end, material, paragraph, intoRuns, &before, &after)) {
        list.reset(static_cast<CObjectList*>(material.release()));
        return 0;
    }
    if (start)
        start->Assign(*before);
    if (end)
        end->Assign(*after);
    return 1;
}

bool CObjectList::ReplaceBetween(CPositionPath* start, CPositionPath* end, std::unique_ptr<CDocObject>& object,
                                 CTexParagraph* paragraph, bool intoRuns, std::unique_ptr<CPositionPath>* before,
                                 std::unique_ptr<CPositionPath>* after) {
    if (object && TakesMath(*this) && object->ContainsKind(DISPLAY, nullptr, nullptr, true))
        return false;
    const int s = start ? start->GetIndex() : 0;
    const int e = end ? end->GetIndex() : m_count;
    if (s > e || e > m_count)
        return false;
    // From the end backwards, so that the start keeps its meaning: the children holding an end are split there.
    int last = e;
    bool endSplit = false;
    bool startSplit = false;
    if (end && end->GetDeeper()) {
        CDocObject* child = GetChildAt(e);
        std::unique_ptr<CDocObject> tail = child ? child->SplitAt(*end->GetDeeper(), paragraph, 2) : nullptr;
        if (tail)
            endSplit = InsertChild(tail, e + 1, paragraph);
        else
            last = e - 1;
    }
    const int first = s + 1;
    CDocObject* startRun = nullptr;
    if (start && start->GetDeeper()) {
        CDocObject* child = GetChildAt(s);
        if (std::unique_ptr<CDocObject> second = child ? child->SplitAt(*start->GetDeeper(), paragraph, 3) : nullptr) {
            startSplit = InsertChild(second, s + 1, paragraph);
            ++last;
            if (child->IsRun())
                startRun = child;
        }
    }
    // The range's children are kept until the object is in: a refused object leaves the content as it was.
    std::vector<std::unique_ptr<CDocObject>> removed;
    for (int i = last; i >= first; --i) {
        removed.emplace_back();
        RemoveCell(m_head, i, &removed.back());
        --m_count;
    }
    UnsetCursor();
    // The pieces split at the ends join again, the end's first so that the start's index holds.
    auto rejoin = [&](int index) {
        CDocObject* left = GetChildAt(index);
        CDocObject* right = GetChildAt(index + 1);
        if (left && right && left->MergeWith(*right, paragraph, 0, nullptr) == 1)
            DeleteChild(index + 1, false, nullptr);
    };
    auto putBack = [&] {
        for (auto child = removed.rbegin(); child != removed.rend(); ++child)
            InsertChild(*child, first + static_cast<int>(child - removed.rbegin()), paragraph);
        if (endSplit)
            rejoin(last);
        if (startSplit)
            rejoin(s);
        InvalidateLayout(nullptr, 0, false);
        return false;
    };
    if (object && startRun && intoRuns) {
        // Material replacing the inside of a run goes into a run of its kind, which joins the pieces around it.
        std::unique_ptr<CObjectList> wrapper =
            CreateRun(startRun->GetKind(), startRun->GetMode(), paragraph, startRun->GetTag());
        CInsertion inner;
        inner.convert = true;
        if (!wrapper->InsertObject(object, inner, paragraph))
            return putBack();
        object = std::move(wrapper);
    }
    // Without material the pieces around the range still join.
    std::unique_ptr<CDocObject> material = object ? std::move(object) : std::make_unique<CObjectList>(LIST, MODE_TEXT);
    CInsertion how;
    how.index = first;
    how.before = before;
    how.after = after;
    // Removed material going back where it was recorded is not converted: it was in place there as it is.
    how.convert = intoRuns;
    if (!InsertObject(material, how, paragraph)) {
        object = std::move(material);
        return putBack();
    }
    InvalidateLayout(nullptr, 0, false);
    return true;
}
