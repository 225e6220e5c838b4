// One step of the find-and-replace walk inside a paragraph: the format comparison, the search for content, a kind
// of run or the whole content, and the replacement of a match.

#include "document/objects/doc_object_kind.h"
#include "document/objects/format_state.h"
#include "document/objects/leadin.h"
#include "document/objects/object_list.h"
#include "document/objects/object_matcher.h"
#include "document/objects/paragraph.h"
#include "document/objects/position_path.h"
#include "document/objects/space.h"
#include "document/objects/tag_handle.h"
#include "document/objects/tree_walker.h"
#include "editing/document_messages.h"
#include "editing/mark_fixup.h"
#include "editing/paragraph_edit_codes.h"
#include "editing/paragraph_edit_record.h"
#include "editing/tex_paragraph.h"
#include "foundation/command_message.h"
#include "foundation/keyword_catalog.h"
#include "foundation/message_service.h"
#include "foundation/search_state.h"
#include "foundation/string_ids.h"

#include <algorithm>
#include <memory>

namespace {

// Replace kinds (CSearchState::m_replaceKind): content (1 and 2; 3 deletes), runs (4 to 6), format (1, 2, 4, 6).
enum : int32_t {
    REPLACE_CONTENT_AND_FORMAT = 1,
    REPLACE_CONTENT = 2,
    REPLACE_DELETE = 3,
    REPLACE_RUN = 4,
    REPLACE_UNTAGGED_RUN = 5,
    REPLACE_RUN_AND_FORMAT = 6,
};

// A paragraph whose format asks for nothing: no environment, and the plain tag (or none).
bool HasPlainFormat(const CParagraph& paragraph) {
    const CTagHandle* tag = paragraph.GetTag();
    return paragraph.GetEnvironmentTagCount() == 0 && (!tag || tag->IsClass3Special());
}

bool IsParagraphEnd(CDocObject* object) {
    const auto* space = dynamic_cast<const CSpace*>(object);
    return space && space->GetSpaceType() == SPACE_PARAGRAPH_FILL;
}

// The content of a paragraph as a plain list, without its paragraph end and its leading lead-in, its copies made for
// the owner.
std::unique_ptr<CObjectList> ContentCopy(CTexParagraph& source, int32_t kind, CTexParagraph* owner) {
    auto copy = std::make_unique<CObjectList>(kind, MODE_TEXT);
    CObjectList* root = source.GetContentRoot();
    const int count = root ? root->GetChildCount() : 0;
    for (int i = 1; i <= count; ++i) {
        CDocObject* child = root->GetChildAt(i);
        if (!child || (i == 1 && child->GetKind() == LEADIN) || (i == count && IsParagraphEnd(child)))
            continue;
        if (std::unique_ptr<CDocObject> clone = child->Clone(owner))
            copy->InsertChild(clone, copy->GetChildCount() + 1, owner);
    }
    return copy;
}

CPositionPath& Deepest(CPositionPath& path) {
    CPositionPath* level = &path;
    while (level->GetDeeper())
        level = level->GetDeeper();
    return *level;
}

// Runs of one kind, tagged runs of one tag when it is given.
class CRunMatcher : public ObjectMatcher {
public:
    CRunMatcher(int32_t kind, const CTagHandle* tag) : m_kind(kind), m_tag(tag) {}
    bool Accept(CDocObject& object) override {
        return object.GetKind() == m_kind && (!m_tag || (object.GetTag() && *object.GetTag() == *m_tag));
    }

private:
    int32_t m_kind;
    const CTagHandle* m_tag;
};

// The next run the matcher accepts after the position (the first with a null one): the positions before and after
// it.
bool NextRun(CObjectList& root, const CPositionPath* after, CRunMatcher& matcher, std::unique_ptr<CPositionPath>& start,
             std::unique_ptr<CPositionPath>& end) {
    start = root.FindNext(after, matcher, false, true);
    if (!start)
        return false;
    end = start->Clone();
    CPositionPath& last = Deepest(*end);
    last.SetIndex(last.GetIndex() + 1);
    return true;
}

// The run the matcher accepts nearest to `from` in the direction, not passing the limit (null: the content's edge).
bool FindRun(CObjectList& root, const CPositionPath& from, const CPositionPath* limit, bool forward,
             CRunMatcher& matcher, std::unique_ptr<CPositionPath>& start, std::unique_ptr<CPositionPath>& end) {
    if (forward)
        return NextRun(root, &from, matcher, start, end) && (!limit || end->IsBeforeOrEqual(*limit));
    // Backwards: the last run that ends at or before the position, found going forward from the limit's side.
    std::unique_ptr<CPositionPath> runStart;
    std::unique_ptr<CPositionPath> runEnd;
    std::unique_ptr<CPositionPath> after;
    bool found = false;
    while (NextRun(root, after.get(), matcher, runStart, runEnd) && runEnd->IsBeforeOrEqual(from)) {
        if (!limit || runStart->IsAfterOrEqual(*limit)) {
            start = runStart->Clone();
            end = runEnd->Clone();
            found = true;
        }
        after = std::move(runEnd);
    }
    return found;
}

} // namespace

bool CTexParagraphImpl::MatchesPatternFormat(const CParagraph& pattern, CSearchState& search) const {
    if (search.m_format != CSearchState::FORMAT_PENDING)
        return true;
    const CTagHandle* mine = GetTag();
    const CTagHandle* wanted = pattern.GetTag();
    bool matches = false;
    if (mine && wanted && *mine == *wanted) {
        const int depth = GetEnvironmentTagCount();
        const int wantedDepth = pattern.GetEnvironmentTagCount();
        // Whole: the stacks agree entry for entry (stacks of different depths never do); otherwise this stack
        // begins with the pattern's.
        matches = (search.m_options & CSearchState::OPTION_WHOLE) ? depth == wantedDepth : depth >= wantedDepth;
        for (int i = 0; matches && i < wantedDepth; ++i)
            matches = *GetEnvironmentTag(i) == *pattern.GetEnvironmentTag(i);
    } else {
        matches = HasPlainFormat(pattern);
    }
    // Only a match is remembered: a paragraph of another format stays one for every later step in it.
    if (matches)
        search.m_format = CSearchState::FORMAT_COMPARED;
    return matches;
}

int CTexParagraphImpl::ReplaceFormat(const CParagraph& pattern, const CParagraph& replacement, CSearchState& search,
                                     int& changed) {
    if (search.m_format == CSearchState::FORMAT_REPLACED)
        return FIND_REPLACED;
    search.m_format = CSearchState::FORMAT_REPLACED;
    const int32_t kind = search.m_replaceKind;
    bool apply = false;
    switch (kind) {
    case REPLACE_CONTENT_AND_FORMAT:
    case REPLACE_UNTAGGED_RUN:
        apply = !HasPlainFormat(pattern);
        break;
    case REPLACE_CONTENT:
    case REPLACE_RUN:
        apply = !HasPlainFormat(pattern) || !HasPlainFormat(replacement);
        break;
    case REPLACE_RUN_AND_FORMAT:
        apply = true;
        break;
    default:
        break;
    }
    if (!apply)
        return FIND_REPLACED;
    const CTagHandle* tag = replacement.GetTag();
    if (kind == REPLACE_CONTENT_AND_FORMAT || kind == REPLACE_RUN_AND_FORMAT) {
        if (tag && tag->IsClass4() && GetEnvironmentTagCount()) {
            QueueMessage(MessageServiceOf(this), MSG_INFO, MSG_SPECIAL_TAG_IN_ENVIRONMENT);
            return FIND_REPLACED;
        }
        if (replacement.GetEnvironmentTagCount() && GetTag() && GetTag()->IsClass4()) {
            QueueMessage(MessageServiceOf(this), MSG_INFO, MSG_ENVIRONMENT_OF_SPECIAL_TAG);
            return FIND_REPLACED;
        }
    }
    const int same = CompareTags(replacement, 0);
    if (same == TAGS_SAME_ENVIRONMENTS || same == TAGS_SAME_NO_ENVIRONMENTS)
        return FIND_REPLACED;
    while (PopEnvironmentTag()) {
    }
    if (tag)
        SetTag(*tag);
    for (int i = 0; i < replacement.GetEnvironmentTagCount(); ++i)
        PushEnvironmentTag(*replacement.GetEnvironmentTag(i));
    changed = 1;
    return FIND_REPLACED;
}

int CTexParagraphImpl::FindMatch(int a, int b, int limit, CTexParagraph& pattern, CSearchState& search) {
    CPositionMark* markA = Mark(a);
    CPositionMark* markB = Mark(b);
    if (!MatchesPatternFormat(pattern, search)) {
        search.m_status = CSearchState::STATUS_NONE;
        return FIND_NONE;
    }
    const bool forward = !search.IsBackward();
    const CPositionMark* limitMark = limit ? Mark(limit) : nullptr;
    const CPositionPath* limitPath = limitMark ? limitMark->GetPath() : nullptr;
    std::unique_ptr<CPositionPath> from;
    if (search.m_changedOptions || search.m_status == CSearchState::STATUS_CHANGED) {
        from = (forward ? markB : markA)->GetPath()->Clone();
    } else if (search.m_status == CSearchState::STATUS_FOUND) {
        from = (forward ? markA : markB)->GetPath()->Clone();
        if (!m_root->NextPosition(from, limitPath, forward, this)) {
            search.m_status = CSearchState::STATUS_NONE;
            return FIND_NONE;
        }
    } else {
        from = markA->GetPath()->Clone();
    }
    std::unique_ptr<CPositionPath> start;
    std::unique_ptr<CPositionPath> end;
    bool found = false;
    if (pattern.IsEmpty(false, nullptr)) {
        const int runType = pattern.GetRunType();
        if (runType == RUN_TAGGED || runType == RUN_MATH) {
            CRunMatcher matcher(runType == RUN_TAGGED ? TAGDRUN : MATH,
                                runType == RUN_TAGGED ? pattern.GetRunTag() : nullptr);
            found = FindRun(*m_root, *from, limitPath, forward, matcher, start, end);
        } else if (runType == 0 && !HasPlainFormat(*this) && search.m_status != CSearchState::STATUS_FOUND &&
                   search.m_status != CSearchState::STATUS_CHANGED) {
            // A format alone matches the whole content, once.
            start = std::make_unique<CPositionPath>(m_root.get(), FirstCaretIndex());
            end =
                std::make_unique<CPositionPath>(m_root.get(), std::max(FirstCaretIndex(), m_root->GetChildCount() - 1));
            found = true;
        }
    } else {
        std::unique_ptr<CObjectList> content = ContentCopy(pattern, LIST, this);
        // A match must lie wholly on this side of the limit, as a search inside a selection asks.
        found = content->FindText(*m_root, CTreeWalker::MODE_DOCUMENT, search.m_options & 0xFF, from.get(), limitPath,
                                  &start, &end) != 0 &&
                start && end &&
                (!limitPath || (forward ? end->IsBeforeOrEqual(*limitPath) : start->IsAfterOrEqual(*limitPath)));
    }
    // Each match counts once, also those Replace All goes past.
    search.NoteFound(found);
    if (!found)
        return FIND_NONE;
    markA->SetPath(std::move(start));
    markB->SetPath(std::move(end));
    markA->SetMarkFlags(0);
    markB->SetMarkFlags(0);
    return FIND_MATCH;
}

int CTexParagraphImpl::MatchLeadinTo(CTexParagraph& replacement) {
    CObjectList* other = replacement.GetContentRoot();
    int delta = 0;
    if (replacement.StartsWithLeadin() && other && other->GetChildCount() > 1 && !StartsWithLeadin()) {
        if (InsertLeadin(nullptr, true, nullptr))
            delta = 1;
    } else if (StartsWithLeadin() && GetEnvironmentTagCount() == 0 && replacement.GetEnvironmentTagCount() == 0) {
        if (m_root->DeleteChild(1, false, nullptr))
            delta = -1;
    }
    if (delta)
        ShiftMarkIndexes(delta);
    return delta;
}

int CTexParagraphImpl::ReplaceMatch(int a, int b, int limit, CTexParagraph& pattern, CTexParagraph& replacement,
                                    int& changed, CSearchState& search, CFormatState* state) {
    CPositionMark* markA = Mark(a);
    CPositionMark* markB = Mark(b);
    const bool forward = !search.IsBackward();
    if (!search.m_replaceMode)
        ReplaceFormat(pattern, replacement, search, changed);
    if (changed) {
        RelayoutWhole(MatchLeadinTo(replacement));
        markA->SetMarkFlags(0);
        markB->SetMarkFlags(0);
    }
    int answer = FIND_NONE;
    const int32_t kind = search.m_replaceKind;
    if (search.m_replaceMode == CSearchState::REPLACE_MODE_SKIP) {
        // The match stays as it is; the search goes on from its end.
        (forward ? markA : markB)->SetPath((forward ? markB : markA)->GetPath()->Clone());
        search.m_status = CSearchState::STATUS_CHANGED;
    } else if (kind == REPLACE_CONTENT_AND_FORMAT || kind == REPLACE_CONTENT || kind == REPLACE_DELETE) {
        std::unique_ptr<CObjectList> material = kind == REPLACE_DELETE
                                                    ? std::make_unique<CObjectList>(UNDOLIST, MODE_TEXT)
                                                    : ContentCopy(replacement, LIST, this);
        std::unique_ptr<CPositionPath> start = markA->GetPath()->Clone();
        std::unique_ptr<CPositionPath> end = markB->GetPath()->Clone();
        if (kind == REPLACE_DELETE) {
            // A deleted match takes the blank after it along (never the paragraph's end).
            CDocObject* after = end->GetObjectAfter();
            if (after && after->GetKind() == SPACE && !IsParagraphEnd(after)) {
                CPositionPath& last = Deepest(*end);
                last.SetIndex(last.GetIndex() + 1);
            }
        }
        CMarkFixupList fixups;
        CollectMarksForEdit(fixups, markA->GetPath(), markB->GetPath());
        const int inserted = m_root->InsertListAt(start.get(), end.get(), 0, material, this);
        if (inserted == 2) {
            answer = FIND_REFUSED;
            // Replace All hands the match to the user, who may give it a replacement of its own or pass it over; a
            // replacement the user gave that is refused too comes back the same way.
            if ((search.m_operation == CSearchState::OPERATION_REPLACE_ALL ||
                 search.m_replaceMode == CSearchState::REPLACE_MODE_GIVEN) &&
                replacement.GetContentRoot()) {
                search.m_message =
                    std::make_unique<CCommandMessage>(CSearchState::REQUEST_CONFIRM_REPLACEMENT, nullptr);
                search.m_message->SetString(0, WrittenLatex(KeywordCatalogOf(AppServicesOf(this)), *m_root,
                                                            markA->GetPath(), markB->GetPath()));
                search.m_message->SetString(
                    1, WrittenLatex(KeywordCatalogOf(AppServicesOf(this)), *replacement.GetContentRoot()));
            }
        } else if (inserted != 0) {
            answer = FIND_REPLACED;
            changed = 1;
            RestoreMarksAfterEdit(fixups, start.get(), end.get());
            markA->SetPath(std::move(start));
            markB->SetPath(std::move(end));
            markA->SetMarkFlags(0);
            markB->SetMarkFlags(0);
            search.NoteChange(3);
        }
    } else if (kind == REPLACE_RUN || kind == REPLACE_UNTAGGED_RUN || kind == REPLACE_RUN_AND_FORMAT) {
        unsigned runType = 0;
        if (kind == REPLACE_UNTAGGED_RUN) {
            if (pattern.IsEmpty(false, nullptr) && pattern.GetRunType() != RUN_NO_TAGS)
                runType = RUN_NO_TAGS;
        } else if (replacement.GetRunType() == RUN_MATH ||
                   (replacement.GetRunType() == RUN_TAGGED && replacement.GetRunTag())) {
            runType = static_cast<unsigned>(replacement.GetRunType());
        }
        if (runType) {
            CCommandMessage wrap(CODE_WRAP_IN_RUN, nullptr);
            wrap.SetUnsigned(0, runType);
            if (runType == RUN_TAGGED) {
                CCharString name;
                replacement.GetRunTag()->GetName(name, false);
                wrap.SetString(1, name);
            }
            int wrapped = 0;
            if (EditBetweenMarks(a, b, wrap, wrapped, state, nullptr) && wrapped) {
                changed = 1;
                markA->SetMarkFlags(0);
                markB->SetMarkFlags(0);
                search.NoteChange(3);
                answer = FIND_REPLACED;
            }
            if (state)
                state->SetPendingMode(0);
        } else if (changed) {
            search.NoteChange(3);
        }
    } else if (changed) {
        search.NoteChange(3);
    }
    if (answer == FIND_REFUSED)
        return answer;
    // The search goes on from the replaced stretch.
    const int32_t operation = search.m_operation;
    // The user's answer for one match (pass it over, or its own replacement) holds for that match alone.
    search.m_operation = CSearchState::OPERATION_FIND;
    search.m_replaceMode = 0;
    if (answer == FIND_REPLACED)
        search.m_status = CSearchState::STATUS_CHANGED;
    answer = FindMatch(a, b, limit, pattern, search);
    search.m_operation =
        operation == CSearchState::OPERATION_REPLACE_ALL ? operation : int32_t{CSearchState::OPERATION_FIND};
    return answer;
}

int CTexParagraphImpl::FindReplaceStep(int a, int b, int limit, CTexParagraph& pattern, CTexParagraph* replacement,
                                       int& changed, CSearchState& search, CFormatState* state) {
    if (!m_root || !Mark(a) || !Mark(b) || !Mark(a)->GetPath() || !Mark(b)->GetPath())
        return FIND_NONE;
    const bool replacing = (search.m_operation == CSearchState::OPERATION_REPLACE ||
                            search.m_operation == CSearchState::OPERATION_REPLACE_ALL) &&
                           search.m_status == CSearchState::STATUS_FOUND && replacement;
    const int answer = replacing ? ReplaceMatch(a, b, limit, pattern, *replacement, changed, search, state)
                                 : FindMatch(a, b, limit, pattern, search);
    if (changed)
        SetModified(true);
    return answer;
}
