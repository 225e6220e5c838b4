// Walks at marks: the words of a paragraph for a proofing walk, and a stretch widened to the math at its ends.

#include "document/objects/doc_object_kind.h"
#include "document/objects/format_state.h"
#include "document/objects/object_list.h"
#include "document/objects/object_matcher.h"
#include "document/objects/position_path.h"
#include "editing/paragraph_edit_codes.h"
#include "editing/proof_reader.h"
#include "editing/tex_paragraph.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"

#include <memory>

namespace {

// Words of text; letters in math are symbols, not words to check.
class CTextWordMatcher : public ObjectMatcher {
public:
    bool Accept(CDocObject& object) override { return object.GetKind() == WORD && !(object.GetMode() & MODE_MATH); }
};

bool InMath(const CPositionPath& path, uint16_t rootMode) {
    return GetMathStyle(path.GetStyleAt(rootMode)) != STYLE_NONE;
}

CPositionPath& Deepest(CPositionPath& path) {
    CPositionPath* level = &path;
    while (level->GetDeeper())
        level = level->GetDeeper();
    return *level;
}

// The ends of the display that the path stands in, or right beside (the caret drawn at the start or end of its
// line); false when there is none.
bool DisplayAround(const CPositionPath& path, std::unique_ptr<CPositionPath>& before,
                   std::unique_ptr<CPositionPath>& after) {
    const auto entersDisplay = [](const CPositionPath& at) {
        const CDocObject* entered = at.GetDeeper() ? at.GetDeeper()->GetObject() : nullptr;
        return entered && entered->GetKind() == DISPLAY;
    };
    const CPositionPath* level = &path;
    while (level->GetDeeper() && !entersDisplay(*level))
        level = level->GetDeeper();
    // The display is the child after the place before it, at the level found.
    int beforeIndex = 0;
    if (level->GetDeeper()) {
        beforeIndex = level->GetIndex() - 1;
    } else if (const CDocObject* at = path.GetObjectAt(); at && at->GetKind() == DISPLAY) {
        beforeIndex = level->GetIndex() - 1;
    } else if (const CDocObject* next = path.GetObjectAfter(); next && next->GetKind() == DISPLAY) {
        beforeIndex = level->GetIndex();
    } else {
        return false;
    }
    before = path.Clone();
    CPositionPath* cut = before.get();
    for (const CPositionPath* source = &path; source != level; source = source->GetDeeper())
        cut = cut->GetDeeper();
    cut->DropDeeper();
    cut->SetIndex(beforeIndex);
    after = before->Clone();
    Deepest(*after).SetIndex(beforeIndex + 1);
    return true;
}

} // namespace

bool CTexParagraphImpl::MessageAtMark(int a, int b, int third, CCommandMessage& message, int& changed,
                                      CFormatState* state) {
    if (!m_root || !Mark(a) || !Mark(a)->GetPath() || !Mark(b) || !Mark(b)->GetPath())
        return false;
    switch (message.GetCode()) {
    case CMD_FIND_NEXT:
        return FindReportedWord(a, b, third, message, changed, state);
    case CODE_WIDEN_TO_MATH:
        return WidenStretchToMath(a, b, third, message, changed);
    default:
        return false;
    }
}

bool CTexParagraphImpl::FindReportedWord(int a, int b, int limit, CCommandMessage& message, int& changed,
                                         CFormatState* state) {
    CProofReader* checker = nullptr;
    CProofingSession* session = nullptr;
    if (!message.GetPointer(0, checker) || !checker || !message.GetPointer(2, session) || !session)
        return false;
    if (state) {
        state->SetPendingMode(0);
        state->PendingTag().reset();
    }
    CPositionMark* markA = Mark(a);
    CPositionMark* markB = Mark(b);
    const CPositionMark* limitMark = limit ? Mark(limit) : nullptr;
    const CPositionPath* limitPath = limitMark ? limitMark->GetPath() : nullptr;
    const CPositionPath& from = *markA->GetPath();
    bool first = !from.GetDeeper() && from.GetIndex() <= FirstCaretIndex();
    std::unique_ptr<CPositionPath> after = from.Clone();
    CTextWordMatcher matcher;
    bool reported = false;
    while (!reported) {
        std::unique_ptr<CPositionPath> start = m_root->FindNext(after.get(), matcher, false, true);
        if (!start)
            break;
        std::unique_ptr<CPositionPath> end = start->Clone();
        Deepest(*end).SetIndex(Deepest(*end).GetIndex() + 1);
        if (limitPath && !end->IsBeforeOrEqual(*limitPath))
            break;
        session->m_flags[CProofingSession::FLAG_FOLLOWS_WORD] = first ? 0 : 1;
        CByteBuffer text;
        CPlainTextWalk walk;
        // A range's plain text takes in the child at its start index: from the start it would begin with the
        // character before the word, an opening bracket or quote. The word is the child at the end's index.
        m_root->AppendPlainText(text, walk, end.get(), end.get());
        session->m_flags[CProofingSession::FLAG_CANNOT_CHECK] = walk.m_failed;
        // A full stop is part of the word whether it is a character of its own or of the word's text.
        const uint32_t length = text.GetLength();
        session->m_flags[CProofingSession::FLAG_ENDS_WITH_PERIOD] =
            walk.m_fullStop || (length >= 2 && text.GetData()[length - 2] == 0 && text.GetData()[length - 1] == '.');
        session->m_flags[CProofingSession::FLAG_CONFIRM_CHANGE] = 0;
        markB->SetPath(end->Clone());
        if (text.GetLength() > 0) {
            session->SetWord(text);
            if (checker->CheckWordRecord(*session)) {
                markA->SetPath(std::move(start));
                reported = true;
            }
        }
        session->m_flags[CProofingSession::FLAG_FOLLOWS_WORD] = 1;
        first = false;
        after = std::move(end);
    }
    if (!reported)
        session->m_flags[CProofingSession::FLAG_FOLLOWS_WORD] = 0;
    markA->SetMarkFlags(0);
    markB->SetMarkFlags(0);
    if (changed)
        SetModified(true);
    return reported;
}

bool CTexParagraphImpl::WidenStretchToMath(int caret, int start, int end, const CCommandMessage& message,
                                           int& changed) {
    CPositionMark* caretMark = Mark(caret);
    CPositionMark* startMark = Mark(start);
    CPositionMark* endMark = Mark(end);
    if (!caretMark || !startMark || !endMark || !endMark->GetPath())
        return false;
    unsigned mode = 1;
    message.GetUnsigned(0, mode);
    const auto mayStep = [this, mode](const CPositionPath& path, int direction) {
        return m_root->IsMathBoundary(path, direction, static_cast<int>(mode));
    };
    // A display is computed whole, wherever in it the caret stands: its lines are one system of equations, and its
    // cells hold no math run of their own to widen to.
    std::unique_ptr<CPositionPath> beforeDisplay;
    std::unique_ptr<CPositionPath> afterDisplay;
    if (caretMark->GetPath() && startMark->GetPath() &&
        DisplayAround(*caretMark->GetPath(), beforeDisplay, afterDisplay)) {
        startMark->SetPath(std::move(beforeDisplay));
        endMark->SetPath(std::move(afterDisplay));
        startMark->SetMarkFlags(0);
        endMark->SetMarkFlags(0);
        return true;
    }
    const uint16_t rootMode = m_root->GetMode();
    std::unique_ptr<CPositionPath> last = endMark->GetPath()->Clone();
    while (InMath(*last, rootMode) && mayStep(*last, DIRECTION_FORWARD) &&
           m_root->MoveCaret(*last, DIRECTION_FORWARD, 0, this)) {
    }
    // The stretch must end with a math run; an "=" that closes it asks for the answer and does not go along.
    CDocObject* run = last->GetObjectAt();
    if (!run || run->GetKind() != MATH)
        return false;
    if (run->GetChildCount() > 1) {
        CPositionPath* level = &Deepest(*last);
        level->SetDeeper(std::make_unique<CPositionPath>(run, run->GetChildCount()));
        const bool trimmed = TrimEngineText(*last);
        level->DropDeeper();
        if (trimmed) {
            RescueStrandedMarks(last.get());
            // The content lost its "=": the record must lose it too.
            changed = 1;
            SetModified(true);
        }
    }
    endMark->SetPath(std::move(last));
    std::unique_ptr<CPositionPath> first = startMark->GetPath()->Clone();
    if (InMath(*first, rootMode) || (first->GetContentFlags(nullptr) & CONTENT_MATH)) {
        while (mayStep(*first, DIRECTION_BACKWARD) && m_root->MoveCaret(*first, DIRECTION_BACKWARD, 0, this) &&
               InMath(*first, rootMode)) {
        }
    }
    startMark->SetPath(std::move(first));
    startMark->SetMarkFlags(0);
    endMark->SetMarkFlags(0);
    // Whether the caret lies in the widened stretch (or at one of its ends).
    return CPositionPath::Compare(caretMark->GetPath(), endMark->GetPath()) !=
           CPositionPath::Compare(caretMark->GetPath(), startMark->GetPath());
}
