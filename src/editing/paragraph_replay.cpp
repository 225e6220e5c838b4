#include "document/objects/doc_object_kind.h"
#include "document/objects/format_state.h"
#include "document/objects/leadin.h"
#include "document/objects/read_codes.h"
#include "editing/edit_material.h"
#include "editing/mark_fixup.h"
#include "editing/paragraph_edit_record.h"
#include "editing/tex_paragraph.h"
#include "foundation/byte_buffer.h"
#include "foundation/keyword_ids.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"

#include <algorithm>

namespace {

constexpr int KIND_TAG_REPLACED = 5;

bool AppendName(CCharString& text, const CTagHandle& tag) {
    CCharString name;
    tag.GetName(name, false);
    return AppendCountedText(text, name);
}

} // namespace

bool CTexParagraphImpl::GetFormatText(CCharString& format) {
    format = CCharString();
    if (!GetTag())
        return true;
    CCharString text;
    bool whole = AppendName(text, *GetTag());
    if (const int count = GetEnvironmentTagCount()) {
        text += FormatLengthField(count);
        for (int i = 0; i < count; ++i)
            whole = whole && AppendName(text, *GetEnvironmentTag(i));
    }
    // A numbered lead-in carries its labels; one that is not comes back as a new one.
    if (HasLeadinLevelMark(0)) {
        CByteBuffer latex(1024);
        CTexWriterState state;
        LeadingLeadin()->WriteLatex(latex, state, nullptr, nullptr);
        whole = whole && AppendCountedText(text, CCharString(reinterpret_cast<const char*>(latex.GetData()),
                                                             static_cast<int>(latex.GetLength())));
    }
    if (whole)
        format = text;
    return whole;
}

std::unique_ptr<CLeadin> CTexParagraphImpl::SetFormatFromText(const CCharString& format) {
    const char* text = format.GetString();
    const char* end = text + format.GetLength();
    CStyleTable* styles = GetTag() ? GetTag()->GetStyleTable() : nullptr;
    CCharString name;
    if (!ReadCountedText(text, end, name))
        return nullptr;
    SetTag(CTagHandle(name.GetString(), styles));
    while (PopEnvironmentTag()) {
    }
    int count = 0;
    if (text < end && ReadLengthField(text, end, count)) {
        for (int i = 0; i < count && ReadCountedText(text, end, name); ++i)
            PushEnvironmentTag(CTagHandle(name.GetString(), styles));
    }
    if (!GetEnvironmentTagCount())
        return nullptr;
    CCharString latex;
    if (text < end && ReadCountedText(text, end, latex)) {
        // The lead-in reads its levels from the group after its command.
        auto leadIn = std::make_unique<CLeadin>(MODE_TEXT);
        CTextScanner scanner(latex.GetString(), static_cast<uint32_t>(latex.GetLength()), styles);
        if (scanner.NextToken() == TOKEN_KEYWORD && scanner.Token().m_commandId == KEYWORD_QIT) {
            scanner.Token().m_consumed = 1;
            if (leadIn->ReadLatex(this, MODE_TEXT, scanner) == READ_OK && leadIn->HasLevels())
                return leadIn;
        }
    }
    return std::make_unique<CLeadin>(this, MODE_TEXT, nullptr, true);
}

bool CTexParagraphImpl::ReplaceRange(int startMark, int endMark, int kind, CEditMaterial* material, CFormatState* state,
                                     int& changed) {
    changed = 0;
    if (!m_root || !material)
        return false;
    // Every mark's top index moves by what the format part does to the lead-in at index 1.
    int shift = 0;
    std::unique_ptr<CLeadin> leadIn;
    if (!material->secondText.IsEmpty()) {
        // A list item's lead-in belongs to its environments: it goes with them and comes back with those restored.
        if (GetEnvironmentTagCount() && StartsWithLeadin()) {
            m_root->DeleteChild(1, false, nullptr);
            shift = -1;
        }
        leadIn = SetFormatFromText(material->secondText);
        changed = 32;
    }

    CParaEditRecord record;
    CStyleTable* styles = GetTag() ? GetTag()->GetStyleTable() : nullptr;
    bool read = !material->text.IsEmpty() &&
                record.ReadText(material->text.GetString(), material->text.GetLength(), this, styles);
    // Material that starts with a lead-in brings its own.
    const bool bringsLeadin = read && record.material && record.material->GetChildCount() &&
                              record.material->GetChild(1)->GetKind() == LEADIN;
    if (leadIn && !bringsLeadin) {
        std::unique_ptr<CDocObject> object = std::move(leadIn);
        if (m_root->InsertChild(object, 1, this))
            ++shift;
    }
    if (shift) {
        for (int h = m_marks.NextHandle(0); h; h = m_marks.NextHandle(h))
            if (CPositionPath* path = Mark(h)->GetPath())
                path->SetIndex(std::max(0, path->GetIndex() + shift));
    }
    // The recorded paths name positions of the content as it stood with its lead-in.
    read = read && record.ReadPaths(m_root.get());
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
    if (changed == 32) {
        // The whole paragraph is laid out again, under its tags as they now are.
        ShiftLineStartsInText(m_root.get(), 0, m_root->GetChildCount(), 0, true);
        if (state)
            state->Invalidate(true);
    }
    return changed != 0;
}
