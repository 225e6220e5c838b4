#include "document/objects/doc_object_kind.h"
#include "document/objects/leadin.h"
#include "document/objects/space.h"
#include "document/objects/tag_handle.h"
#include "editing/tex_paragraph.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"

#include <algorithm>

namespace {

// Tag classes of the list environments whose items a split continues (the new paragraph is no new item).
constexpr int CLASS_LIST_FIRST = 5;
constexpr int CLASS_LIST_LAST = 6;

bool HasListLabel(const CTagHandle* tag) {
    return tag && tag->GetProperty5604();
}

bool IsClass4(const CTagHandle* tag) {
    return tag && tag->IsClass4();
}

bool IsSpecial(const CTagHandle* tag) {
    return tag && tag->IsClass3Special();
}

bool CompatibleClasses(const CTagHandle* a, const CTagHandle* b) {
    return a && b && a->HasCompatibleClass(*b);
}

} // namespace

bool CTexParagraphImpl::Split(int handle, CParagraph* newParagraph, CCommandMessage& message) {
    auto* other = dynamic_cast<CTexParagraphImpl*>(newParagraph);
    CPositionMark* mark = Mark(handle);
    if (!other || other == this || other->GetKind() != GetKind() || !m_root || !mark || !mark->GetPath())
        return false;
    if (m_root->IsEmpty() && !(GetTag() && GetTag()->TestProperty5613(TAG_KEEPS_BLANKS)))
        return false;
    // The new paragraph's positions pointed into the root it is about to lose.
    other->m_root.reset();
    other->ResetPositions();
    CPositionPath* path = mark->GetPath();
    // A mark past the paragraph's end splits before the end object, which stays.
    if (!path->GetDeeper() && path->GetIndex() >= m_root->GetChildCount())
        path->SetIndex(m_root->GetChildCount() - 1);
    const bool atStart = path->GetIndex() == 0;
    if (atStart && GetEnvironmentTagCount() && StartsWithLeadin()) {
        path->DropDeeper();
        path->SetIndex(1);
    }
    const std::unique_ptr<CPositionPath> splitAt = path->Clone();
    std::unique_ptr<CDocObject> second = m_root->SplitAt(*path, this, 3);
    const bool real = second != nullptr;
    if (real) {
        second->InvalidateLayout(nullptr, 0, true);
        other->m_root.reset(static_cast<CObjectList*>(second.release()));
    } else {
        other->m_root = std::move(m_root);
        m_root = std::make_unique<CObjectList>(PARA, MODE_TEXT);
        for (int h = m_lineStarts.NextHandle(0); h; h = m_lineStarts.NextHandle(h)) {
            CLineStart* start = m_lineStarts.Get(h);
            const bool atStart = start->GetPath() && start->GetPath()->GetIndex() == 0;
            start->SetPath(atStart ? std::make_unique<CPositionPath>(m_root.get(), 0) : nullptr);
        }
    }
    NoteSplitSeam(*splitAt, *other);
    // What stays is what stood before the split; a split inside a structure may leave less than the mark's index.
    const int index = real ? m_root->GetChildCount() : 0;
    // Other marks at or behind the split, and every mark when the whole content moved, would point into the new
    // paragraph's content.
    for (int h = m_marks.NextHandle(0); h; h = m_marks.NextHandle(h)) {
        CPositionMark* each = Mark(h);
        if (h == handle || !each->GetPath() || (real && each->GetPath()->IsBefore(*splitAt)))
            continue;
        each->SetPath(std::make_unique<CPositionPath>(m_root.get(), index));
        each->SetMarkFlags(0);
    }
    std::unique_ptr<CDocObject> end = std::make_unique<CSpace>(SPACE_PARAGRAPH_FILL, MODE_TEXT, nullptr);
    m_root->InsertChild(end, index + 1, this);
    if (real) {
        for (int h = m_lineStarts.NextHandle(0); h; h = m_lineStarts.NextHandle(h)) {
            CLineStart* start = m_lineStarts.Get(h);
            const int at = start->GetPath() ? start->GetPath()->GetIndex() : 0;
            if (at != 0 && at >= index)
                start->SetPath(nullptr);
        }
    }

    if (GetTag()) {
        // A paste, and undo replaying a split, keep the tag as it was.
        const int code = message.GetCode();
        const bool keep = code == CMD_PASTE || code == CMD_UNDO;
        other->SetTag(CTagHandle(*GetTag(), !keep));
    }
    if (HasListLabel(GetTag()))
        NotifyOwner(NOTICE_CHANNEL_TAGS, NOTICE_CHANGED, COwnerNotice(CCharString()));
    // What went over now belongs to the new paragraph.
    other->m_root->CollectDependents(3, other);
    if (const int count = GetEnvironmentTagCount()) {
        for (int i = 0; i < count; ++i)
            other->PushEnvironmentTag(*GetEnvironmentTag(i));
        // Enter inside an item of a plain list starts a further paragraph of the same item, which shows no label.
        const int tagClass = count == 1 ? GetEnvironmentTag(0)->GetTagClass() : 0;
        const bool sameItem =
            !atStart && message.GetCode() == CMD_SPLIT && tagClass >= CLASS_LIST_FIRST && tagClass <= CLASS_LIST_LAST;
        CLeadin* leadIn = other->m_root->GetChildCount() > 1 ? other->LeadingLeadin() : nullptr;
        if (leadIn) {
            leadIn->SetShown(!sameItem);
        } else {
            other->InsertLeadin(nullptr, !sameItem, &message);
        }
    }

    // Undoing a paragraph join leaves an emptied list item: it stops being one.
    int markIndex = index;
    if (message.GetCode() == CMD_UNDO && IsEmpty(false, nullptr)) {
        while (PopEnvironmentTag()) {
        }
        if (StartsWithLeadin())
            m_root->DeleteChild(1, false, nullptr);
        markIndex = 0;
    }
    mark->SetPath(std::make_unique<CPositionPath>(m_root.get(), markIndex));
    mark->SetMarkFlags(0);
    // Marks before the split inside a structure it cut went along with the structure's second part.
    RescueStrandedMarks(mark->GetPath());
    other->ResetPositions();
    SetModified(true);
    other->SetModified(true);
    return true;
}

bool CTexParagraphImpl::Merge(int handle, CParagraph* otherParagraph, CCommandMessage& message, uint16_t mode,
                              int markC, int markD) {
    auto* other = dynamic_cast<CTexParagraphImpl*>(otherParagraph);
    CPositionMark* mark = Mark(handle);
    if (!other || other == this || other->GetKind() != GetKind() || !m_root || !mark || !mark->GetPath())
        return false;
    bool result = true;
    if (!other->IsEmpty(false, nullptr) && other->m_root) {
        int f = mark->GetPath()->GetIndex();
        bool tookStack = false;
        if (IsEmpty(false, nullptr)) {
            const bool stacksAgree = (CompareTags(*other, 0) & 2) != 0;
            if (!stacksAgree && StartsWithLeadin()) {
                m_root->DeleteChild(1, false, nullptr);
                f = std::max(0, f - 1);
            }
            if (mode != 2) {
                if (!stacksAgree)
                    while (PopEnvironmentTag()) {
                    }
                if (other->GetTag())
                    SetTag(*other->GetTag());
                for (int i = GetEnvironmentTagCount(); !stacksAgree && mode != 1 && i < other->GetEnvironmentTagCount();
                     ++i)
                    tookStack = PushEnvironmentTag(*other->GetEnvironmentTag(i)) || tookStack;
            }
        }
        if (other->StartsWithLeadin()) {
            // The lead-in of the other's list item comes along when its environments did, numbered as they were
            // taken.
            std::unique_ptr<CDocObject> removed;
            other->m_root->DeleteChild(1, false, &removed);
            std::unique_ptr<CLeadin> leadIn(static_cast<CLeadin*>(removed.release()));
            if (tookStack && InsertLeadin(std::move(leadIn), true, &message))
                ++f;
        } else if (tookStack) {
            // A joined deletion numbers the item it made.
            const int code = message.GetCode();
            if (InsertLeadin(nullptr, code == CMD_DELETE_RIGHT || code == CMD_DELETE_LEFT, &message))
                ++f;
        }
        if (!other->m_root->IsEmpty()) {
            std::unique_ptr<CDocObject> taken = std::move(other->m_root);
            taken->InvalidateLayout(nullptr, 0, true);
            taken->CollectDependents(4, this);
            // The appended content goes in behind this paragraph's end object, which keeps it apart from what
            // stands before; the end object then gives way to the one the content brings, and the two sides join.
            CInsertion how;
            how.index = f + 2;
            result = m_root->InsertObject(taken, how, this);
            if (result) {
                m_root->DeleteChild(f + 1, false, nullptr);
                m_splitSeams.insert(m_splitSeams.end(), other->m_splitSeams.begin(), other->m_splitSeams.end());
                other->m_splitSeams.clear();
                mark->SetPath(JoinAt(f));
                KeepSplitSeamsOfContent();
                mark->SetMarkFlags(0);
                if (CPositionMark* end = markD ? Mark(markD) : nullptr) {
                    // The appended content ends before the end object it brought along.
                    end->SetPath(std::make_unique<CPositionPath>(m_root.get(), m_root->GetChildCount() - 1));
                    end->SetMarkFlags(0);
                }
                if (CPositionMark* c = markC ? Mark(markC) : nullptr)
                    c->SetMarkFlags(0);
                SetModified(true);
                if (HasListLabel(GetTag()))
                    NotifyOwner(NOTICE_CHANNEL_TAGS, NOTICE_CHANGED, COwnerNotice(CCharString()));
            } else {
                // Refused: both paragraphs keep what they had.
                taken->CollectDependents(4, other);
                other->m_root.reset(static_cast<CObjectList*>(taken.release()));
            }
            other->ResetPositions();
        }
        if (CPositionMark* c = markC ? Mark(markC) : nullptr)
            c->SetPath(mark->GetPath()->Clone());
        // A lead-in or end object the join removed held marks too.
        RescueStrandedMarks(mark->GetPath());
    }
    if (!result)
        return false;
    if (HasListLabel(other->GetTag()))
        other->NotifyOwner(NOTICE_CHANNEL_TAGS, NOTICE_REMOVED, COwnerNotice(CCharString()));
    return true;
}

bool CTexParagraphImpl::InsertLeadin(std::unique_ptr<CLeadin> leadIn, bool numbered, const CCommandMessage* message) {
    if (leadIn) {
        leadIn->SetShown(numbered);
        leadIn->InvalidateLayout(nullptr, 0, true);
        leadIn->CollectDependents(4, this);
    } else {
        leadIn = std::make_unique<CLeadin>(this, MODE_TEXT, message, !numbered);
    }
    std::unique_ptr<CDocObject> object = std::move(leadIn);
    return m_root->InsertChild(object, 1, this);
}

int CTexParagraphImpl::MergeCompatibility(CParagraph* other, const CFormatState* state) {
    const bool empty = IsEmpty(false, state);
    if (!other || other->IsEmpty(true, state))
        return empty ? 5 : 3;
    const bool otherEmpty = other->IsEmpty(false, state);
    const CTagHandle* mine = GetTag();
    const CTagHandle* theirs = other->GetTag();
    const bool compatible = CompatibleClasses(mine, theirs);
    const bool myStack = GetEnvironmentTagCount() > 0;
    const bool theirStack = other->GetEnvironmentTagCount() > 0;
    if (empty && !otherEmpty)
        return myStack == theirStack && IsClass4(mine) == IsClass4(theirs) ? 2 : 0;
    if (empty)
        return compatible && myStack == theirStack ? 4 : 6;
    if (otherEmpty) {
        if (compatible)
            return 3;
        return !IsSpecial(mine) || !IsSpecial(theirs) || theirStack ? 6 : 4;
    }
    const int tags = CompareTags(*other, 0);
    return tags == TAGS_SAME_ENVIRONMENTS || tags == TAGS_SAME_NO_ENVIRONMENTS ? 1 : 0;
}
