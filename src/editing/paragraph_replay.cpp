#include "document/objects/doc_object_kind.h"
#include "editing/edit_material.h"
#include "editing/mark_fixup.h"
#include "editing/paragraph_edit_record.h"
#include "editing/tex_paragraph.h"

namespace {

constexpr int KIND_TAG_REPLACED = 5;

void AppendName(CCharString& text, const CTagHandle& tag) {
    CCharString name;
    tag.GetName(name, false);
    AppendCountedText(text, name);
}

} // namespace

CCharString CTexParagraphImpl::GetFormatText() const {
    CCharString text;
    if (!GetTag())
        return text;
    AppendName(text, *GetTag());
    if (const int count = GetEnvironmentTagCount()) {
        text += FormatLengthField(count);
        for (int i = 0; i < count; ++i)
            AppendName(text, *GetEnvironmentTag(i));
    }
    return text;
}

bool CTexParagraphImpl::SetFormatFromText(const CCharString& format, bool& tagChanged) {
    const char* text = format.GetString();
    const char* end = text + format.GetLength();
    CStyleTable* styles = GetTag() ? GetTag()->GetStyleTable() : nullptr;
    CCharString name;
    tagChanged = false;
    if (!ReadCountedText(text, end, name))
        return false;
    tagChanged = SetTag(CTagHandle(name.GetString(), styles));
    bool stackChanged = false;
    if (GetEnvironmentTagCount()) {
        while (PopEnvironmentTag()) {
        }
        stackChanged = true;
    }
    int count = 0;
    if (text < end && ReadLengthField(text, end, count)) {
        for (int i = 0; i < count && ReadCountedText(text, end, name); ++i)
            stackChanged = PushEnvironmentTag(CTagHandle(name.GetString(), styles)) || stackChanged;
    }
    return stackChanged;
}

bool CTexParagraphImpl::ReplaceRange(int startMark, int endMark, int kind, CEditMaterial* material, CFormatState*,
                                     int& changed) {
    changed = 0;
    if (!m_root || !material)
        return false;
    if (!material->secondText.IsEmpty()) {
        // A list item's lead-in belongs to its environments: it goes with them and every position moves with it.
        const bool hadLeadin = GetEnvironmentTagCount() && StartsWithLeadin();
        if (hadLeadin)
            m_root->DeleteChild(1, false, nullptr);
        bool tagChanged = false;
        SetFormatFromText(material->secondText, tagChanged);
        if (hadLeadin) {
            for (int h = m_marks.NextHandle(0); h; h = m_marks.NextHandle(h))
                if (CPositionPath* path = Mark(h)->GetPath(); path && path->GetIndex() > 0)
                    path->SetIndex(path->GetIndex() - 1);
        }
        changed = 32;
    }

    CParaEditRecord record;
    CStyleTable* styles = GetTag() ? GetTag()->GetStyleTable() : nullptr;
    const bool read =
        !material->text.IsEmpty() &&
        record.FromText(material->text.GetString(), material->text.GetLength(), this, m_root.get(), styles);
    CPositionMark* first = startMark ? Mark(startMark) : nullptr;
    CPositionMark* second = endMark ? Mark(endMark) : nullptr;
    if (read && record.material && record.start) {
        std::unique_ptr<CPositionPath> start = std::move(record.start);
        std::unique_ptr<CPositionPath> end = record.end ? std::move(record.end) : start->Clone();
        CMarkFixupList fixups;
        CollectMarksForEdit(fixups, start.get(), end.get());
        const int from = start->GetIndex();
        const int to = end->GetIndex();
        const int countBefore = m_root->GetChildCount();
        record.material->InvalidateLayout(nullptr, 0, true);
        // With an end the edit had put new content where the material was: the material takes its place again;
        // without one the material was removed and is pasted back.
        if (m_root->InsertListAt(start.get(), end.get(), 0, record.material, this) != 0) {
            ShiftLineStartsInText(m_root.get(), from, to, m_root->GetChildCount() - countBefore, true);
            RestoreMarksAfterEdit(fixups, start.get(), end.get());
            if (first)
                first->SetPath(std::move(start));
            if (second)
                second->SetPath(std::move(end));
            if (!changed)
                changed = 1;
        }
    } else if (read && record.tag && kind == KIND_TAG_REPLACED && SetTag(*record.tag)) {
        changed = 32;
    }
    if (first)
        first->SetMarkFlags(0);
    if (second)
        second->SetMarkFlags(0);
    if (changed) {
        m_root->InvalidateLayout(nullptr, 0, true);
        SetModified(true);
    }
    return changed != 0;
}
