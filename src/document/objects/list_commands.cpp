/*
 * Carries editing commands down the caret path and brings the outcome back up, list by list.
 * HandleCommand offers a command to the child around or beside the caret before ApplyCommandHere
 * deletes, inserts, pastes or splits in this list. FinishChildCommand turns a child's answer into
 * this list's caret, removal or replacement. The shared CEditContext holds the undo list, the
 * pending modes and tag, an outgoing path and the changed flag. A change in the number of children
 * must be matched by a shift of the paragraph's line starts. HandleRangeCommand serves a selection
 * and can copy it.
 */
#include "document/objects/edit_context.h"
#include "document/objects/object_constructors.h"
#include "document/objects/object_factory.h"
#include "document/objects/object_list.h"
#include "document/objects/paragraph.h"
#include "document/objects/penalties.h"
#include "document/objects/position_path.h"
#include "document/objects/run_placement.h"
#include "document/objects/run_wrap.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"

// The object list's editing commands: dispatch at a position and over a range, and its own deleting, inserting,
// pasting and splitting between its children.

namespace {

// Where a command goes (bits of the selection value).
enum : int { TO_BEFORE = 1, TO_AFTER = 2, TO_HERE = 4 };
// Where the caret stands when a command arrives: at the list's front edge, at its back edge, or
// where a path says. AT_PATH needs a path; the edge modes are used when the caret lies outside and
// a parent tries its neighbour.
enum : int { AT_START = 1, AT_END = 2, AT_PATH = 3 };
constexpr int MSG_TYPE_WARNING = 2;

// The single object selector of an insert request; -1 for a character or a request without a selector pair.
int SelectorOf(const CCommandMessage& message) {
    CValuePair pair;
    // The count must be exactly 1, so a request for several objects also gives -1 and matches none
    // of the selector tests.
    if (!message.GetPair(0, pair) || pair.m_second != 1)
        return -1;
    return pair.m_first;
}

// Gives the places to try when the caret is not inside a child; 0 means the command is not for
// this list. CMD_DELETE_RIGHT at AT_START gives TO_AFTER | TO_HERE, that is 6, in a run but 0 in
// another list, so a delete from outside does not reach into a structure.
int Classify(int code, int mode, bool run) {
    switch (code) {
    case CMD_DELETE_RIGHT:
        return (run && mode == AT_START) || mode == AT_PATH ? TO_AFTER | TO_HERE : 0;
    case CMD_DELETE_LEFT:
        return (run && mode == AT_END) || mode == AT_PATH ? TO_BEFORE | TO_HERE : 0;
    case CMD_INSERT_OBJECT:
        return mode == AT_PATH || run ? TO_BEFORE | TO_AFTER | TO_HERE : 0;
    case CMD_DECORATE:
    case CMD_PROPERTIES:
    case CMD_MODIFY_OBJECT:
    case CMD_PROPERTIES_AT_CARET:
    case 58:
    case 60:
    case 124:
    case CMD_REMAKE_PLOT:
        return TO_BEFORE;
    case CMD_PASTE:
    case CMD_SPLIT:
        return TO_HERE;
    case CMD_ACTIVATE_AT_POINT:
        return TO_BEFORE | TO_AFTER;
    default:
        return 0;
    }
}

// Whether the caret can stand at the path: inside a child, or at a valid position of its own object.
bool StandsValid(const CPositionPath& path) {
    // A path that goes deeper passes without a look at the deeper index, so the test speaks for
    // this level alone.
    return path.GetDeeper() || path.GetObject()->IsValidPosition(path.GetIndex());
}

// A path whose levels hold no math structure: the caret is in plain text.
bool PassesNoStructure(const CPositionPath* path) {
    for (; path; path = path->GetDeeper()) {
        if (path->GetObject()->IsMathStructure())
            return false;
    }
    return true;
}

bool HasTag(CDocObject& list, const CTagHandle* tag) {
    // Two missing tags do not count as equal: both must exist and compare the same.
    CTagHandle* own = list.GetTag();
    return own && tag && *own == *tag;
}

} // namespace

// Tries the child around the caret, then the left neighbour, the right neighbour and at last this
// list itself. A zero from one try lets the next one run, and a zero from the whole method leaves
// the command to the parent.
int CObjectList::HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                               CEditContext& context) {
    if (mode == AT_PATH && !path)
        return 0;
    const int code = message.GetCode();
    const bool run = IsRun();
    // d counts the children left of the caret. Child d therefore lies just before it, or holds it
    // when the path goes deeper, and child d + 1 lies just after it.
    const int d = mode == AT_START ? 0 : mode == AT_END ? m_count : path->GetIndex();
    const uint16_t childStyle = GetChildStyle(style);
    // Deleted material inside a run goes to the undo list wrapped like the run, so that undo restores its format.
    const bool wrapRemoved = run && context.removed && (code == CMD_DELETE_LEFT || code == CMD_DELETE_RIGHT);
    CObjectList* outerRemoved = context.removed;
    CObjectList local(UNDOLIST, MODE_TEXT);
    auto childCommand = [&](CDocObject* child, int childMode, CPositionPath* childPath) {
        if (wrapRemoved)
            context.removed = &local;
        // The redirection lasts for this one call. What the child removed is then put in a single
        // run of this list's kind, mode and tag and goes to the front of the outer list. Nested
        // runs each add their own layer this way, so the wrapping matches the nesting the material
        // had.
        const int result = child->HandleCommand(message, childMode, childPath, childStyle, context);
        context.removed = outerRemoved;
        if (wrapRemoved && local.GetChildCount() > 0) {
            std::unique_ptr<CDocObject> wrapped = CreateRun(GetKind(), GetMode(), context.paragraph, GetTag());
            static_cast<CObjectList*>(wrapped.get())->TakeContentOf(local);
            outerRemoved->InsertChild(wrapped, 1, context.paragraph);
        }
        return result;
    };
    // The changed flag is shared by the levels, so each list on the way up drops its own layout
    // after a change below it.
    auto finish = [&](int result) {
        if (context.changed)
            InvalidateLayout(nullptr, 0, false);
        return result;
    };

    int e = 0;
    // The child that holds the caret is asked first. If it declines, the command is tried in this
    // list, where an insertion splits that child at the caret.
    if (mode == AT_PATH && path->GetDeeper()) {
        if (CDocObject* child = GetChildAt(d)) {
            if (const int result = childCommand(child, AT_PATH, path->GetDeeper())) {
                if (code == CMD_DELETE_LEFT && (result & EDIT_CARET_BEFORE))
                    CollectRemovedRunAttributes(nullptr, GetChild(d - 1), this, context);
                return finish(FinishChildCommand(path, result, d, context));
            }
            e = TO_HERE;
            // An insertion into a display followed by a math run goes to that run (scripts belong to it).
            const int selector = SelectorOf(message);
            CDocObject* next = GetChildAt(d + 1);
            if (code == CMD_INSERT_OBJECT && child->GetKind() == DISPLAY && next && next->GetKind() == MATH &&
                (selector == 0 || selector == 1))
                e = TO_AFTER | TO_HERE;
        }
    } else {
        e = Classify(code, mode, run);
    }
    if (d == 0)
        e &= ~TO_BEFORE;
    // A paragraph's last child is no target. With m_count 5 and d = 4, a PARA drops TO_AFTER
    // because 4 + 1 >= 5, while another list still tries child 5.
    if (mode == AT_END || d + (GetKind() == PARA ? 1 : 0) >= m_count)
        e &= ~TO_AFTER;
    // With math pending, a text run entered from its edge declines at once, so that the parent can
    // find a place for the math.
    if (mode != AT_PATH && GetKind() == TEXT && (context.pendingFlags & PENDING_MATH))
        return 0;

    // The object may join a tagged run at its end if the pending tag is the run's own; then the
    // pending settings are met and are cleared. With another tag the run declines. The mode bits
    // are masked straight against the pending flags, so the two sets of constants must agree.
    if (code == CMD_INSERT_OBJECT && GetKind() == TAGDRUN && mode == AT_END && (context.pendingFlags & PENDING_TAG) &&
        (context.pendingFlags & (GetMode() & (MODE_TEXT | MODE_MATH)))) {
        if (!HasTag(*this, context.pendingTag.get()))
            return 0;
        context.pendingFlags = 0;
        context.pendingTag.reset();
        CDocObject* before = GetChildAt(d);
        // A last child that is itself a run is not offered the object, which then goes directly
        // into this tagged run.
        if (before && before->IsRun())
            e &= ~TO_BEFORE;
    }

    // The left neighbour sees the caret at its own end. If its result comes to nothing here, the
    // search goes on to the right.
    if (e & TO_BEFORE) {
        if (CDocObject* child = GetChildAt(d)) {
            if (const int result = childCommand(child, AT_END, nullptr)) {
                if (const int answer = FinishChildCommand(path, result, d, context))
                    return finish(answer);
            }
        }
    }

    // An insertion uses up those pending settings that this run already meets, the same tag or the
    // same mode, so that no further run is wrapped around the object for them.
    if (code == CMD_INSERT_OBJECT && run && mode != AT_END) {
        bool consumed = false;
        if ((context.pendingFlags & PENDING_TAG) && HasTag(*this, context.pendingTag.get())) {
            context.pendingFlags &= ~unsigned(PENDING_TAG);
            context.pendingTag.reset();
            consumed = true;
        }
        if ((GetKind() == TEXT && (context.pendingFlags & PENDING_TEXT)) ||
            (GetKind() == MATH && (context.pendingFlags & PENDING_MATH))) {
            context.pendingFlags &= ~unsigned(PENDING_TEXT | PENDING_MATH);
            consumed = true;
        }
        // Without a met setting, a caret at the run's front belongs to the parent, and the object
        // goes before the run. A math run still takes selectors 0 to 7, 10 and 16 there; selector
        // 8, for example, is declined.
        if (!consumed && mode == AT_START) {
            const int selector = SelectorOf(message);
            const bool structure = (selector >= 0 && selector <= 7) || selector == 10 || selector == 16;
            if (GetKind() != MATH || !structure)
                return 0;
        }
    }

    // The right neighbour sees the caret at its own start. Unlike on the left, a nonzero result
    // from it ends the search.
    if (e & TO_AFTER) {
        if (CDocObject* child = GetChildAt(d + 1)) {
            if (const int result = childCommand(child, AT_START, nullptr)) {
                if (code == CMD_DELETE_RIGHT && run)
                    CollectRemovedRunAttributes(nullptr, GetChild(d), this, context);
                return finish(FinishChildCommand(path, result, d + 1, context));
            }
        }
    }

    if (!(e & TO_HERE))
        return finish(0);
    // A run entered from its edge while the other mode is pending leaves the command to the
    // parent, which can start a run of the wanted mode.
    if (mode != AT_PATH && ((GetKind() == MATH && (context.pendingFlags & PENDING_TEXT)) ||
                            (GetKind() == TEXT && (context.pendingFlags & PENDING_MATH))))
        return finish(0);
    return finish(ApplyCommandHere(message, mode, path, childStyle, context));
}

// Translates the answer of child `index` into this list's terms. With a path, the caret is set in
// it. Without one, the list was entered from its edge, and the place goes up as a caret bit or as
// context.outPath.
int CObjectList::FinishChildCommand(CPositionPath* path, int result, int index, CEditContext& context) {
    if (result & EDIT_HANDLED) {
        int answer = EDIT_HANDLED;
        // The child shifted the line starts inside itself; the engine shifts those after a forced break.
        if ((result & EDIT_SHIFT_LINES) && IsParagraphOrRun() && GetKind() != PARA)
            answer |= EDIT_SHIFT_LINES;
        // Position n lies just after child n. If child 3 answers EDIT_CARET_BEFORE, the caret goes
        // to 2; with EDIT_CARET_AT it goes to 3. A position that is not valid here passes the same
        // bit on to the parent.
        int caret = index;
        if (result & EDIT_CARET_BEFORE) {
            caret = index - 1;
            if (path)
                path->DropDeeper();
            if (!IsValidPosition(caret)) {
                answer |= EDIT_CARET_BEFORE;
                if (!path)
                    return answer;
            }
        } else if (result & EDIT_CARET_AT) {
            if (path)
                path->DropDeeper();
            if (!IsValidPosition(index))
                answer |= EDIT_CARET_AT;
        } else if (result & EDIT_NEW_PATH) {
            // The child's new path hangs below this level's path if there is one. Otherwise it
            // gets a level for this list and goes up again, so the path grows from the inside out
            // until a list with a path takes it.
            if (path && (context.outPath || IsValidPosition(index))) {
                path->SetDeeper(std::move(context.outPath));
            } else {
                auto level = std::make_unique<CPositionPath>(this, index);
                level->SetDeeper(std::move(context.outPath));
                context.outPath = std::move(level);
                answer |= EDIT_NEW_PATH;
            }
        }
        if (path) {
            path->SetIndex(caret);
            // A caret left at a run's edge belongs to the parent.
            if (!(answer & (EDIT_CARET_BEFORE | EDIT_CARET_AT | EDIT_NEW_PATH)) && !StandsValid(*path))
                answer |= caret <= 0 ? EDIT_CARET_BEFORE : EDIT_CARET_AT;
        }
        return answer;
    }
    // The child asks to be removed. If this list cannot lose it, the same request goes to the
    // parent, so a nest of runs left without content goes as a whole.
    if (result == EDIT_DELETE_ME) {
        if (!RemoveForUndo(index, context))
            return EDIT_DELETE_ME;
        context.changed = 1;
        InvalidateLayout(nullptr, 0, false);
        if (path)
            path->DropDeeper();
        // The neighbours now touch and may join, in which case the caret stands at the seam inside
        // the joined child.
        if (path && JoinAt(index, path, context) && StandsValid(*path))
            return EDIT_HANDLED;
        if (IsValidPosition(index - 1)) {
            if (path)
                path->SetIndex(index - 1);
            return EDIT_HANDLED;
        }
        // With no valid position left here, the caret leaves the list: to its front if the first
        // child went, otherwise to its back.
        return EDIT_HANDLED | (index == 1 ? EDIT_CARET_BEFORE : EDIT_CARET_AT);
    }
    if (result == EDIT_REPLACE_ME)
        return ReplaceChildByContent(path, index, context);
    return 0;
}

// Puts context.replacement in place of child `index` and finds the caret again. Both the
// replacement and the outgoing path are taken out of the context first, so they are used up even
// when the insertion fails.
int CObjectList::ReplaceChildByContent(CPositionPath* path, int index, CEditContext& context) {
    std::unique_ptr<CDocObject> replacement = std::move(context.replacement);
    std::unique_ptr<CPositionPath> inner = std::move(context.outPath);
    if (!replacement)
        return 0;
    // An object that is no list counts as one cell. Without a path that starts at the replacement,
    // the caret index equals this count, which means behind the last cell.
    const int cells = replacement->IsList() ? replacement->GetChildCount() : 1;
    // The caret's place in the replacement: an index among its cells and a deeper level inside one of them.
    const int innerIndex = inner && inner->GetObject() == replacement.get() ? inner->GetIndex() : cells;
    std::unique_ptr<CPositionPath> innerDeeper = inner ? inner->TakeDeeper() : nullptr;
    std::unique_ptr<CPositionPath> before;
    std::unique_ptr<CPositionPath> after;
    CInsertion how;
    how.index = index;
    how.replace = true;
    how.before = &before;
    how.after = &after;
    // A plain LIST is only a container, so its children are put in singly; another kind stays
    // whole or merges with neighbours of its kind.
    how.mergeMode =
        replacement->IsList() && replacement->GetKind() == LIST ? CInsertion::MERGE_UNWRAP : CInsertion::MERGE_BY_KIND;
    const int countBefore = m_count;
    if (!InsertObject(replacement, how, context.paragraph))
        return 0;
    context.changed = 1;
    // The shift is the real change in the number of children: three cells in place of one child
    // give 2, and a merge with a neighbour makes it smaller.
    if (context.paragraph && IsParagraphOrRun())
        context.paragraph->ShiftLineStarts(this, index, m_count - countBefore, false, false);
    std::unique_ptr<CPositionPath> caret;
    const bool frontMerged = before && before->GetDeeper();
    if (innerIndex >= cells && !innerDeeper) {
        caret = std::move(after);
    } else if (innerIndex == 0 && !innerDeeper) {
        caret = std::move(before);
    } else {
        // For index 4 and inner index 2 the second new cell is child 4 - 1 + 2 = 5. If the first
        // cell merged into child 3, the cells after it moved down by one, and it is child 4.
        const int at = index - 1 + innerIndex - (frontMerged ? 1 : 0);
        caret = std::make_unique<CPositionPath>(this, at);
        // The deeper level is kept only if it starts at the very child now found there; after a
        // merge that object may be another one.
        CDocObject* child = GetChild(at);
        if (innerDeeper && child && innerDeeper->GetObject() == child &&
            child->IsValidPosition(innerDeeper->GetIndex()))
            caret->SetDeeper(std::move(innerDeeper));
    }
    if (!caret)
        caret = std::make_unique<CPositionPath>(this, index - 1);
    const bool valid = StandsValid(*caret);
    if (path && valid) {
        path->Assign(std::move(caret));
        return EDIT_HANDLED;
    }
    // The caret cannot stand in this list, so the parent learns on which side to put it.
    if (!valid) {
        if (path)
            path->DropDeeper();
        return EDIT_HANDLED | (caret->GetIndex() <= 0 ? EDIT_CARET_BEFORE : EDIT_CARET_AT);
    }
    // The caller gave no path, so the caret goes up through the context and the parent adds its
    // level.
    context.outPath = std::move(caret);
    return EDIT_HANDLED | EDIT_NEW_PATH;
}

// The style passed in is already the one for this list's children. Zero leaves the command to the
// parent, while EDIT_HANDLED without a change uses it up so that no outer list tries it.
int CObjectList::ApplyCommandHere(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                                  CEditContext& context) {
    switch (message.GetCode()) {
    case CMD_DELETE_RIGHT:
    case CMD_DELETE_LEFT:
        return DeleteHere(message.GetCode(), mode, path, context);
    case CMD_INSERT_OBJECT: {
        const unsigned pending = context.pendingFlags;
        // An object for the other mode is not placed in this run but left to the parent, where it
        // can get a run of its own.
        if ((pending & PENDING_MATH) && (GetKind() == TAGDRUN || GetKind() == TEXT))
            return 0;
        if ((pending & PENDING_TEXT) && ((GetKind() == TAGDRUN && (style & MODE_MATH)) || GetKind() == MATH))
            return 0;
        const int selector = SelectorOf(message);
        // Selectors 0 and 1 do nothing in an empty script; the command counts as handled so that
        // it does not act further out.
        if ((selector == 0 || selector == 1) && (GetKind() == SUB || GetKind() == SUPER) && m_count == 0)
            return EDIT_HANDLED;
        // The value starts at 1, so a space request without a type is not taken for a blank.
        unsigned spaceType = 1;
        const bool zeroSpace = selector == SELECT_SPACE && message.GetUnsigned(1, spaceType) && spaceType == 0;
        if (zeroSpace && (style & MODE_MATH)) {
            // A blank typed in math is no object: at a math run's end it may make text pending, elsewhere the caret
            // steps over the position.
            if (mode == AT_END && GetKind() == MATH) {
                unsigned how = 0;
                message.GetUnsigned(2, how);
                if (how == 2)
                    context.pendingFlags |= PENDING_TEXT;
                return 0;
            }
            if (mode != AT_PATH || GetKind() == DISPLAYED)
                return mode == AT_PATH ? EDIT_HANDLED : 0;
            // The caret leaves the child and stands just behind it, or behind this list if that
            // position is not valid.
            path->DropDeeper();
            return IsValidPosition(path->GetIndex()) ? EDIT_HANDLED : EDIT_HANDLED | EDIT_CARET_AT;
        }
        return InsertNewObject(message, mode, path, style, context, mode == AT_PATH && path->GetDeeper());
    }
    case CMD_PASTE:
        if (mode != AT_PATH)
            return 0;
        // A script that holds nothing but its multi-line structure takes no paste beside it, and
        // the command ends here.
        if (m_count == 1 && ((GetKind() == SUPER && GetChildAt(1)->GetKind() == ML_SUPER) ||
                             (GetKind() == SUB && GetChildAt(1)->GetKind() == ML_SUB)))
            return EDIT_HANDLED;
        return InsertNewObject(message, mode, path, style, context, path->GetDeeper() != nullptr);
    case CMD_SPLIT:
        return mode == AT_PATH ? SplitHere(path, style, context) : 0;
    default:
        return 0;
    }
}

// Deletes the child next to the caret: with the caret at 2, a right delete takes child 3 and a
// left delete child 2. From an edge it takes the first child or the last one within reach.
int CObjectList::DeleteHere(int code, int mode, CPositionPath* path, CEditContext& context) {
    const bool right = code == CMD_DELETE_RIGHT;
    // A paragraph's last child cannot be deleted here: with m_count 5, the highest target is 4.
    const int c = m_count - (GetKind() == PARA ? 1 : 0);
    int target = 0;
    int e = 0;
    if (mode == AT_START) {
        if (!right)
            return 0;
        target = 1;
    } else if (mode == AT_END) {
        if (right)
            return 0;
        target = c;
        e = c;
    } else {
        e = path->GetIndex();
        if (!right && e == 0)
            return 0;
        if (right && e >= c && !path->GetDeeper())
            return 0;
        target = right ? e + 1 : e;
    }
    CDocObject* victim = GetChildAt(target);
    if (target < 1 || target > c || !victim)
        return 0;
    // The break test and the victim's kind are read now, because after the removal the victim is
    // no longer in the list and may be gone.
    const CLineBreakChars* chars = LineBreakCharsOf(context.paragraph);
    const bool forcedBreak =
        victim->GetPenaltyBefore(chars) <= PENALTY_FORCE ||
        (GetChildAt(target + 1) && GetChildAt(target + 1)->GetPenaltyBefore(chars) <= PENALTY_FORCE);
    const bool leadIn = GetKind() == PARA && target == 2 && victim->GetKind() == LEADIN;
    const int32_t victimKind = victim->GetKind();
    if (!RemoveForUndo(target, context)) {
        // The only child of a run: the run itself goes.
        CollectRemovedRunAttributes(victim, nullptr, this, context);
        return EDIT_DELETE_ME;
    }
    // Removing a LEADIN that is the paragraph's second child is marked by a value of its own. It
    // must stay nonzero, since other places test the flag just for a change.
    context.changed = leadIn ? EDIT_REPLACE_ME : 1;
    // After the removal, target - 1 and target name the two children that now touch, and both drop
    // their layout before they may join.
    if (CDocObject* left = GetChildAt(target - 1))
        left->InvalidateLayout(nullptr, 0, true);
    if (CDocObject* right = GetChildAt(target))
        right->InvalidateLayout(nullptr, 0, true);
    InvalidateLayout(nullptr, 0, false);

    // The removal may have brought two children together that join.
    if (JoinAt(target, path, context))
        return !path                ? EDIT_HANDLED | (mode == AT_START ? EDIT_CARET_BEFORE : EDIT_CARET_AT)
               : StandsValid(*path) ? EDIT_HANDLED
                                    : EDIT_HANDLED | EDIT_CARET_AT;
    if (mode == AT_START)
        return EDIT_HANDLED | EDIT_CARET_BEFORE;
    if (mode == AT_END)
        return EDIT_HANDLED | EDIT_CARET_AT;
    // A right delete leaves the caret where it was, and a left delete moves it over the removed
    // child, from 3 to 2.
    const int caret = right ? e : e - 1;
    path->DropDeeper();
    if (IsValidPosition(caret)) {
        path->SetIndex(caret);
        return EDIT_HANDLED | (victimKind == SPACE && IsRun() && !right ? EDIT_SHIFT_LINES : 0);
    }
    // The index is set even though the caret cannot stand there; the returned bit tells the parent
    // to take it over.
    path->SetIndex(caret);
    return EDIT_HANDLED | (caret <= 0 ? EDIT_CARET_BEFORE : EDIT_CARET_AT) | (forcedBreak ? EDIT_SHIFT_LINES : 0);
}

// Takes child `index` out and puts it at the front of the undo list. False means that DeleteChild
// refused, and then nothing has changed.
bool CObjectList::RemoveForUndo(int index, CEditContext& context) {
    std::unique_ptr<CDocObject> removed;
    if (!DeleteChild(index, false, &removed))
        return false;
    // This must come before the object moves to the undo list. After the deletion, index - 1 is
    // still the left neighbour.
    CollectRemovedRunAttributes(removed.get(), GetChild(index - 1), this, context);
    if (context.paragraph && IsParagraphOrRun())
        context.paragraph->ShiftLineStarts(this, index, -1, false, false);
    // Without an undo list the removed object is deleted here.
    if (!context.removed || !removed)
        return true;
    // Undo restores the removed material with the format of this run.
    if (IsRun() && !removed->IsRun()) {
        std::unique_ptr<CDocObject> wrapped = CreateRun(GetKind(), GetMode(), context.paragraph, GetTag());
        wrapped->InsertChild(removed, 1, context.paragraph);
        removed = std::move(wrapped);
    }
    // Position 1 puts the latest removal first, the same place from which a paste takes its
    // object.
    context.removed->InsertChild(removed, 1, context.paragraph);
    return true;
}

// Merges child `index` into the child before it. After child 3 is removed, the old child 4 has
// number 3, so index 3 tries children 2 and 3. A missing neighbour or a refused merge gives false
// and leaves the path alone.
bool CObjectList::JoinAt(int index, CPositionPath* path, CEditContext& context) {
    CDocObject* left = index > 1 ? GetChildAt(index - 1) : nullptr;
    CDocObject* right = left ? GetChildAt(index) : nullptr;
    std::unique_ptr<CPositionPath> join;
    if (!right || left->MergeWith(*right, context.paragraph, 0, &join) != 1)
        return false;
    // The left child has taken over the content, so the right one is dropped without an undo
    // entry.
    DeleteChild(index, false, nullptr);
    // Line starts inside the joined child go with it.
    if (context.paragraph && IsParagraphOrRun())
        context.paragraph->ShiftLineStarts(this, index, -1, false, false);
    if (path) {
        // The caret goes to the seam inside the left child, or just behind that child if the seam
        // is no valid position there.
        path->SetIndex(index - 1);
        path->SetDeeper(join && left->IsValidPosition(join->GetIndex()) ? std::move(join) : nullptr);
    }
    return true;
}

void CObjectList::QueueDisplayRefusal(const CParagraph* paragraph) const {
    QueueMessage(paragraph ? paragraph->GetMessageService() : nullptr, MSG_TYPE_WARNING,
                 GetKind() == DISPLAYED ? MSG_DISPLAY_IN_DISPLAY : MSG_DISPLAY_IN_MATH);
}

// Turns the list's content into two lines of a new structure, which becomes the list's single
// child. The role from GetSubListRole() picks the kind. Role 0 has no such structure: the command
// goes to the parent, or ends here if the caret path passes a math structure.
int CObjectList::SplitHere(CPositionPath* path, uint16_t style, CEditContext& context) {
    const int role = GetSubListRole();
    if (role == 0)
        return PassesNoStructure(path) ? 0 : EDIT_HANDLED;
    if (role == 1 && !(style & MODE_MATH))
        return EDIT_HANDLED;
    // The list's content becomes two lines of a new structure, split at the caret.
    auto whole = std::make_unique<CObjectList>(ENTRY, GetMode());
    whole->TakeContentOf(*this);
    // The children have moved to `whole`, so the top level must name it. The deeper levels still
    // name the same objects and can be cloned as they are.
    CPositionPath at(whole.get(), path->GetIndex());
    if (path->GetDeeper())
        at.SetDeeper(path->GetDeeper()->Clone());
    std::unique_ptr<CDocObject> second;
    std::unique_ptr<CDocObject> first;
    // With the caret before everything there is nothing to cut: the first line stays null and the
    // second gets the whole content.
    if (path->GetIndex() == 0 && !path->GetDeeper()) {
        second = std::move(whole);
    } else {
        // The split returns what lies behind the caret and leaves the part before it in `whole`.
        second = whole->SplitAt(at, context.paragraph, 3);
        first = std::move(whole);
    }
    const int32_t kind = role == 3 ? ML_SUB : role == 2 ? ML_SUPER : MATRIX;
    std::unique_ptr<CDocObject> structure = ConstructFromSplit(kind, std::move(first), std::move(second), GetMode());
    if (!structure)
        return 0;
    // The pointer is kept because the insertion takes the owner, and the caret path needs the
    // object afterwards.
    CDocObject* placed = structure.get();
    if (!InsertChild(structure, 1, context.paragraph))
        return 0;
    path->SetIndex(1);
    path->SetDeeper(placed->MakeFirstPosition(1));
    InvalidateLayout(nullptr, 0, false);
    context.changed = 1;
    return EDIT_HANDLED;
}

// Gets the object from the undo list or from the message, wraps it for this place, splits the
// child at the caret if asked and hands over to PlaceNewObject. Making the object comes before
// splitting, so a request that is declined leaves the child whole.
int CObjectList::InsertNewObject(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                                 CEditContext& context, bool split) {
    const int d = mode == AT_PATH ? path->GetIndex() : mode == AT_START ? 0 : m_count;
    std::unique_ptr<CDocObject> object;
    std::unique_ptr<CPositionPath> entry;
    const CDocObject* created = nullptr;
    if (message.GetCode() == CMD_PASTE) {
        if (!context.removed || context.removed->GetChildCount() == 0)
            return 0;
        // A paste takes the first entry out of the undo list.
        context.removed->DeleteChild(1, false, &object);
        auto* paste = object && object->GetKind() == PASTELIST ? static_cast<CObjectList*>(object.get()) : nullptr;
        // A paste list with a single math run is reduced to that run, so that it can merge with
        // math around the caret.
        if (paste && paste->GetChildCount() == 1 && paste->GetChildAt(1)->GetKind() == MATH) {
            std::unique_ptr<CDocObject> only;
            paste->DeleteChild(1, false, &only);
            object = std::move(only);
        }
        // A display is allowed only directly in a paragraph. Elsewhere the object goes back to the
        // front of the list it came from, so the refusal loses nothing.
        if (object && object->ContainsKind(DISPLAY, nullptr, nullptr, true) && GetKind() != PARA) {
            QueueDisplayRefusal(context.paragraph);
            context.removed->InsertChild(object, 1, context.paragraph);
            return EDIT_HANDLED;
        }
    } else {
        if (SelectorOf(message) == SELECT_DISPLAY && GetKind() != PARA) {
            // Inside runs the request goes up, since a paragraph may follow further out; in
            // another list it ends with a message.
            if (IsParagraphOrRun())
                return 0;
            QueueDisplayRefusal(context.paragraph);
            return EDIT_HANDLED;
        }
        uint16_t objectStyle = style;
        const unsigned pending = context.pendingFlags;
        if (!(style & MODE_MATH)) {
            if (pending & PENDING_MATH)
                objectStyle = MakeMode(STYLE_TEXT, MODE_MATH);
        } else if (pending & PENDING_TEXT) {
            // Pending text keeps the size style and changes just the mode, so the object is made
            // for the place it will stand in.
            objectStyle = static_cast<uint16_t>((style & MODE_STYLE_MASK) | MODE_TEXT);
        }
        if ((pending & PENDING_TAG) && context.pendingTag) {
            // This run already has the pending tag, so no new run is needed for it. A tagged run
            // with another tag, entered from its edge, leaves the object to the parent.
            if (GetKind() == TAGDRUN && HasTag(*this, context.pendingTag.get())) {
                context.pendingFlags &= ~unsigned(PENDING_TAG);
                context.pendingTag.reset();
            } else if (GetKind() == TAGDRUN && mode != AT_PATH) {
                return 0;
            }
        }
        bool forced = false;
        object = CreateObjectFromMessage(message, objectStyle, entry, context.paragraph, context.pending,
                                         context.pendingFlags, forced);
        if (!object)
            return 0;
        // The address is noted before wrapping, so that PlaceNewObject can find the object inside
        // its new runs.
        created = object.get();
        int32_t runKind = 0;
        if (!WrapForPlace(object, style, context, runKind))
            return 0;
        // A blank that needed a run of the other mode is dropped.
        if ((runKind == MATH || runKind == TEXT) && GetKind() != TAGDRUN && object->GetChildAt(1) &&
            object->GetChildAt(1)->CanDropOnConvert())
            return EDIT_HANDLED;
        // Pending settings serve one insertion. A paste does not come through here and leaves them
        // set.
        context.pendingFlags = 0;
    }
    if (!object)
        return 0;
    if (split) {
        CDocObject* child = GetChildAt(d);
        std::unique_ptr<CDocObject> second = child ? child->SplitAt(*path->GetDeeper(), context.paragraph, 3) : nullptr;
        // If child 2 is split, its second half becomes child 3. The new object is then inserted at
        // 3 and moves that half to 4. Without a second half the object simply follows child 2.
        if (second) {
            InsertChild(second, d + 1, context.paragraph);
            if (context.paragraph && IsParagraphOrRun())
                context.paragraph->ShiftLineStarts(this, d + 1, 1, false, false);
        }
        // The deeper levels describe the child as it was before the split.
        path->DropDeeper();
    }
    return PlaceNewObject(std::move(object), d, path, std::move(entry), created, context);
}

// Wraps the object in the runs it needs to stand in this list, and gives the kind decided on in
// runKind. False means that the place refuses it and the caller must not insert it.
bool CObjectList::WrapForPlace(std::unique_ptr<CDocObject>& object, uint16_t style, CEditContext& context,
                               int32_t& runKind) {
    // A tag flag without a tag has nothing to apply and is dropped before the decision.
    if ((context.pendingFlags & PENDING_TAG) && !context.pendingTag)
        context.pendingFlags &= ~unsigned(PENDING_TAG);
    unsigned flags = context.pendingFlags;
    CollectRunAttributes(nullptr, nullptr, object.get(), context, flags);
    context.pendingFlags = flags;
    runKind = GetKind();
    if (DecideRunWrap(object, *this, style, context.paragraph, runKind, context, false) != RUN_WRAP_REFUSE)
        return true;
    // At a paragraph's root a pending tag still applies without the pending mode.
    constexpr unsigned modeBits = PENDING_TEXT | PENDING_MATH;
    if (GetKind() != PARA || !(context.pendingFlags & PENDING_TAG) || !(context.pendingFlags & modeBits))
        return false;
    context.pendingFlags &= ~modeBits;
    // The first attempt may have changed the kind, so the second starts again from this list's
    // own.
    runKind = GetKind();
    DecideRunWrap(object, *this, style, context.paragraph, runKind, context, false);
    return true;
}

// Inserts the object behind position `index` and sets the caret. With `entry` the caret goes
// inside the created object, otherwise to the place the insertion reports.
int CObjectList::PlaceNewObject(std::unique_ptr<CDocObject> object, int index, CPositionPath* path,
                                std::unique_ptr<CPositionPath> entry, const CDocObject* created,
                                CEditContext& context) {
    std::unique_ptr<CPositionPath> after;
    const int countBefore = m_count;
    if (!InsertAt(object, index + 1, context.paragraph, &after, 2, false, nullptr, false))
        return 0;
    context.changed = 1;
    // If the object merged into a neighbour, the count may be unchanged and the shift is then 0.
    if (context.paragraph && IsParagraphOrRun())
        context.paragraph->ShiftLineStarts(this, index + 1, m_count - countBefore, false, false);
    std::unique_ptr<CPositionPath> caret = std::move(after);
    // The caret enters the created object where the factory says, through the runs that wrap it: the factory's
    // path starts at that object, so every run around it needs its level.
    if (entry && created) {
        auto level = std::make_unique<CPositionPath>(this, index + 1);
        CPositionPath* deepest = level.get();
        CDocObject* holder = GetChild(index + 1);
        // For an object in a text run in a tagged run, the path gets levels for this list, the
        // tagged run and the text run, and then the factory's path. The walk follows first
        // children only. If a merge put the object elsewhere, it is not found and the caret from
        // the insertion stays.
        while (holder && holder != created && holder->IsList()) {
            CDocObject* inner = holder->GetChildAt(1);
            deepest = deepest->SetDeeper(std::make_unique<CPositionPath>(holder, 1));
            holder = inner;
        }
        if (holder && holder == created) {
            deepest->SetDeeper(std::move(entry));
            caret = std::move(level);
        }
    }
    if (!caret)
        return EDIT_HANDLED;
    if (!StandsValid(*caret)) {
        if (path)
            path->DropDeeper();
        return EDIT_HANDLED | EDIT_CARET_AT;
    }
    if (path) {
        path->Assign(std::move(caret));
        return EDIT_HANDLED;
    }
    context.outPath = std::move(caret);
    return EDIT_HANDLED | EDIT_NEW_PATH;
}

// Handles a command for a selection. A range inside one child goes down to that child; otherwise
// the command is a copy, or the range must cover exactly one child. Null ends stand for the list's
// own front and back.
int CObjectList::HandleRangeCommand(CCommandMessage& message, CPositionPath* start, CPositionPath* end, uint16_t style,
                                    CEditContext& context) {
    const int code = message.GetCode();
    if (GetKind() == PARA && (code == CMD_PROPERTIES || code == CMD_PROPERTIES_AT_CARET) &&
        !SpansSingleItem(start, end))
        return 0;
    const uint16_t childStyle = GetChildStyle(style);
    if (RangeInOneChild(start, end)) {
        CDocObject* child = GetChildAt(start->GetIndex());
        const int result =
            child ? child->HandleRangeCommand(message, start->GetDeeper(), end->GetDeeper(), childStyle, context) : 0;
        if (context.changed)
            InvalidateLayout(nullptr, 0, false);
        return result;
    }
    if (code == CMD_SELECTION_AS_OBJECT)
        return CopyRange(start, end, context);
    const int first = start ? start->GetIndex() : 0;
    const int last = end ? end->GetIndex() : m_count;
    CDocObject* child = GetChildAt(last);
    // Positions 2 and 3 enclose child 3 alone, so last - 1 must equal first. An end inside that
    // child is accepted if the range counts as a single position.
    if (!child || last - 1 != first || (start && start->GetDeeper()) ||
        (end && end->GetDeeper() && CountPositions(start, end) != 1))
        return 0;
    // The selected child gets the command as if the caret stood at its end, or at the place inside
    // it where the range ends.
    int result = child->HandleCommand(message, end && end->GetDeeper() ? AT_PATH : AT_END,
                                      end ? end->GetDeeper() : nullptr, childStyle, context);
    if (result == EDIT_REPLACE_ME) {
        // A temporary path receives the caret, and then both ends are set to it, so the selection
        // closes there.
        CPositionPath at(this, last);
        result = ReplaceChildByContent(&at, last, context);
        if (result & EDIT_HANDLED) {
            if (start)
                start->Assign(at);
            if (end)
                end->Assign(at);
        }
    } else if (result == EDIT_DELETE_ME) {
        if (!RemoveForUndo(last, context))
            return EDIT_DELETE_ME;
        context.changed = 1;
        if (start)
            start->DropDeeper();
        if (end)
            end->DropDeeper();
        // The child is gone, so both ends close at the position before it, or the parent takes the
        // caret if that is not valid.
        const bool valid = IsValidPosition(last - 1);
        if (start)
            start->SetIndex(last - 1);
        if (end)
            end->SetIndex(last - 1);
        result = valid ? EDIT_HANDLED : EDIT_HANDLED | (last == 1 ? EDIT_CARET_BEFORE : EDIT_CARET_AT);
    } else if (result & EDIT_HANDLED) {
        if ((result & EDIT_NEW_PATH) && end) {
            // The object names where the caret goes (a radical's new index): the range closes there.
            end->SetIndex(last);
            end->SetDeeper(std::move(context.outPath));
            if (start)
                start->Assign(*end);
        }
        if (result & (EDIT_CARET_BEFORE | EDIT_CARET_AT)) {
            // One end is kept, the start for a caret before and the end for a caret after, and the
            // other end follows it.
            CPositionPath* keep = (result & EDIT_CARET_BEFORE) ? start : end;
            if (keep) {
                keep->DropDeeper();
                if (start && keep != start)
                    start->Assign(*keep);
                if (end && keep != end)
                    end->Assign(*keep);
            }
        }
        // The outgoing path has been used above, so its bit must not reach the parent; only the
        // caret bits and the handled bit go on.
        result = (result & (EDIT_CARET_BEFORE | EDIT_CARET_AT)) | EDIT_HANDLED;
    }
    if (context.changed)
        InvalidateLayout(nullptr, 0, false);
    return result;
}

int CObjectList::CopyRange(CPositionPath* start, CPositionPath* end, CEditContext& context) {
    // The range's children, cloned whole or, where an end lies inside a child, the part of it inside the range.
    auto copy = std::make_unique<CObjectList>(LIST, MODE_TEXT);
    // Position 2 without a deeper level means the copy starts at child 3; with one, child 2 holds
    // the start and is copied in part. The end's index names the last child in both cases.
    const int first = start ? start->GetIndex() + (start->GetDeeper() ? 0 : 1) : 1;
    const int last = end ? end->GetIndex() : m_count;
    for (int i = first; i <= last; ++i) {
        CDocObject* child = GetChildAt(i);
        if (!child)
            break;
        const CPositionPath* from = start && start->GetIndex() == i ? start->GetDeeper() : nullptr;
        const CPositionPath* to = end && end->GetIndex() == i ? end->GetDeeper() : nullptr;
        // The cuts below are made in this clone, so the document does not change.
        std::unique_ptr<CDocObject> piece = child->Clone(context.paragraph);
        if (!piece)
            continue;
        if (from || to) {
            // Only the part of the child inside the range: split the copy at the ends.
            if (to) {
                // The tail is cut first, because that leaves the places before it where they were
                // and the start's indices still fit. Each path names the clone at its top level.
                CPositionPath at(piece.get(), to->GetIndex());
                if (to->GetDeeper())
                    at.SetDeeper(to->GetDeeper()->Clone());
                piece->SplitAt(at, context.paragraph, 2);
            }
            if (from) {
                CPositionPath at(piece.get(), from->GetIndex());
                if (from->GetDeeper())
                    at.SetDeeper(from->GetDeeper()->Clone());
                // What lies behind the start is the wanted part. Without a second half the piece
                // stays as it is.
                if (std::unique_ptr<CDocObject> second = piece->SplitAt(at, context.paragraph, 3))
                    piece = std::move(second);
            }
        }
        copy->InsertChild(piece, copy->GetChildCount() + 1, context.paragraph);
    }
    // An empty range leaves context.copy alone, so the caller sees no new copy.
    if (copy->GetChildCount() == 0)
        return 0;
    const uint16_t childStyle = GetChildStyle(GetMode());
    // Copied math travels in a math run, so that it lands as math wherever it is pasted.
    if ((childStyle & MODE_MATH) && GetKind() != TEXT) {
        std::unique_ptr<CObjectList> run = CreateRun(MATH, MODE_TEXT, context.paragraph, nullptr);
        run->TakeContentOf(*copy);
        std::unique_ptr<CDocObject> wrapped = std::move(run);
        copy->InsertChild(wrapped, 1, context.paragraph);
    }
    copy->InvalidateLayout(nullptr, 0, true);
    // The copy goes out through the context; the return value is 0 with or without one, since
    // nothing was edited.
    context.copy = std::move(copy);
    return 0;
}
