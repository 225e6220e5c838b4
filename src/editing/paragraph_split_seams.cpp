#include "document/objects/doc_object_kind.h"
#include "document/objects/object_list.h"
#include "document/objects/position_path.h"
#include "editing/tex_paragraph.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Joins the children of `parent` at `index` and `index + 1`. Where `seam` names them at `level` they met at a split:
// the pieces of a run it cut become one run again (the children meeting inside it joined in turn), a word it cut one
// word, and the whole objects it found side by side stay so. Anything else joins as a join of paragraphs joins
// runs and words. The position at the join, from `parent` down.
std::unique_ptr<CPositionPath> JoinPieces(CObjectList& parent, int index, const CSplitSeam* seam, size_t level,
                                          CTexParagraph* paragraph) {
    auto join = std::make_unique<CPositionPath>(&parent, index);
    CDocObject* left = index >= 1 ? parent.GetChild(index) : nullptr;
    CDocObject* right = left ? parent.GetChild(index + 1) : nullptr;
    if (!right)
        return join;
    const bool split = seam && level < seam->size() && (*seam)[level].first == left && (*seam)[level].second == right;
    std::unique_ptr<CPositionPath> inner;
    if (split && level + 1 < seam->size()) {
        auto* kept = left->IsSameKind(*right) ? dynamic_cast<CObjectList*>(left) : nullptr;
        auto* moved = kept ? dynamic_cast<CObjectList*>(right) : nullptr;
        if (!moved || kept->GetChildCount() == 0 || moved->GetChildCount() == 0)
            return join;
        const int at = kept->GetChildCount();
        kept->AppendContentOf(*moved, paragraph, false);
        kept->InvalidateLayout(nullptr, 0, false);
        inner = JoinPieces(*kept, at, seam, level + 1, paragraph);
    } else if (split && (left->GetKind() != WORD || right->GetKind() != WORD)) {
        return join;
    } else if (left->MergeWith(*right, paragraph, JOIN_RUNS_AND_WORDS, &inner) != 1) {
        return join;
    }
    parent.DeleteChild(index + 1, false, nullptr);
    join->SetDeeper(std::move(inner));
    return join;
}

} // namespace

void CTexParagraphImpl::NoteSplitSeam(const CPositionPath& at, CTexParagraphImpl& next) {
    next.m_splitSeams = m_splitSeams;
    // Level by level: the last child of what stayed and the first of what moved. The child the path leads into was
    // cut when its first piece stayed here; one the split could not cut went over whole.
    CSplitSeam seam;
    CDocObject* kept = m_root.get();
    CDocObject* moved = next.m_root.get();
    for (const CPositionPath* level = &at; level && moved; level = level->GetDeeper()) {
        const int count = kept->GetChildCount();
        if (count < 1 || moved->GetChildCount() < 1)
            break;
        CDocObject* left = kept->GetChild(count);
        CDocObject* right = moved->GetChild(1);
        seam.emplace_back(left, right);
        if (!level->GetDeeper() || level->GetDeeper()->GetObject() != left || !left->IsList())
            break;
        kept = left;
        moved = right;
    }
    if (!seam.empty()) {
        m_splitSeams.push_back(seam);
        next.m_splitSeams.push_back(std::move(seam));
    }
    KeepSplitSeamsOfContent();
    next.KeepSplitSeamsOfContent();
}

std::unique_ptr<CPositionPath> CTexParagraphImpl::JoinAt(int index) {
    const CDocObject* left = index >= 1 ? m_root->GetChild(index) : nullptr;
    const CDocObject* right = left ? m_root->GetChild(index + 1) : nullptr;
    const auto found = std::find_if(m_splitSeams.begin(), m_splitSeams.end(), [&](const CSplitSeam& seam) {
        return seam.front().first == left && seam.front().second == right;
    });
    const bool split = right && found != m_splitSeams.end();
    std::unique_ptr<CPositionPath> join = JoinPieces(*m_root, index, split ? &*found : nullptr, 0, this);
    if (split)
        m_splitSeams.erase(found);
    return join;
}

void CTexParagraphImpl::KeepSplitSeamsOfContent() {
    if (m_splitSeams.empty())
        return;
    std::vector<const CDocObject*> children;
    for (int i = 1; m_root && i <= m_root->GetChildCount(); ++i)
        children.push_back(m_root->GetChild(i));
    std::erase_if(m_splitSeams, [&](const CSplitSeam& seam) {
        return std::find(children.begin(), children.end(), seam.front().first) == children.end();
    });
}
