#include "document/objects/doc_object_kind.h"
#include "document/objects/format_state.h"
#include "document/objects/leadin.h"
#include "document/objects/paragraph.h"
#include "document/objects/read_codes.h"
#include "editing/edit_material.h"
#include "editing/mark_fixup.h"
#include "editing/paragraph_edit_record.h"
#include "editing/tex_paragraph.h"
#include "editing/undo_span.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/keyword_catalog.h"
#include "foundation/keyword_ids.h"
#include "foundation/text_scanner.h"

#include <algorithm>
#include <memory>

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
        whole = whole && AppendCountedText(text, WrittenLatex(KeywordCatalogOf(AppServicesOf(this)), *LeadingLeadin()));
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
    // The environments go first: a paragraph in an environment refuses a heading's tag.
    while (PopEnvironmentTag()) {
    }
    SetTag(CTagHandle(name.GetString(), styles));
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
        CTextScanner scanner = MarkupScanner(latex.GetString(), static_cast<uint32_t>(latex.GetLength()), styles);
        if (scanner.NextToken() == TOKEN_KEYWORD && scanner.Token().m_commandId == KEYWORD_QIT) {
            scanner.Token().m_consumed = 1;
            if (leadIn->ReadLatex(this, MODE_TEXT, scanner) == READ_OK && leadIn->HasLevels())
                return leadIn;
        }
    }
    return std::make_unique<CLeadin>(this, MODE_TEXT, nullptr, true);
}

bool CTexParagraphImpl::SpliceAtTop(const CPositionPath& start, CPositionPath& end, CObjectList& material) {
    const int from = start.GetIndex();
    const int to = end.GetIndex();
    if (start.GetDeeper() || end.GetDeeper() || from < FirstCaretIndex() || to < from || to >= m_root->GetChildCount())
        return false;
    for (int i = from; i < to; ++i)
        m_root->DeleteChild(from + 1, false, nullptr);
    int at = from;
    while (material.GetChildCount()) {
        std::unique_ptr<CDocObject> child;
        material.DeleteChild(1, false, &child);
        m_root->InsertChild(child, ++at, this);
    }
    m_root->InvalidateLayout(nullptr, 0, false);
    end.SetIndex(at);
    return true;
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
        const bool replacing = record.end != nullptr;
        std::unique_ptr<CPositionPath> end = replacing ? std::move(record.end) : start->Clone();
        CMarkFixupList fixups;
        CollectMarksForEdit(fixups, start.get(), end.get());
        const int from = start->GetIndex();
        const int to = end->GetIndex();
        const int countBefore = m_root->GetChildCount();
        record.material->InvalidateLayout(nullptr, 0, true);
        // What comes back into the document takes back what it registered there: labels their keys.
        record.material->CollectDependents(2, this);
        // With an end the edit had put new content where the material was: the material takes its place again;
        // without one the material was removed and is pasted back.
        if ((replacing && SpliceAtTop(*start, *end, *record.material)) ||
            m_root->InsertListAt(start.get(), end.get(), 0, record.material, this) != 0) {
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

namespace {

// The body once the record text is replayed over the copy, written with the catalogue of the paragraph copied (a copy
// has no owner to ask).
CCharString Replayed(const CResourceCatalog* keywords, CTexParagraphImpl& copy, const CCharString& text, int kind) {
    CEditMaterial material;
    material.text = text;
    int changed = 0;
    copy.ReplaceRange(0, 0, kind, &material, nullptr, changed);
    return WrittenLatex(keywords, *copy.GetContentRoot());
}

} // namespace

void CTexParagraphImpl::CopyFormatInto(CTexParagraphImpl& paragraph) {
    if (GetTag())
        paragraph.SetTag(*GetTag());
    for (int i = 0; i < GetEnvironmentTagCount(); ++i)
        paragraph.PushEnvironmentTag(*GetEnvironmentTag(i));
}

std::unique_ptr<CTexParagraphImpl> CTexParagraphImpl::CopyForReplay() {
    auto copy = std::make_unique<CTexParagraphImpl>();
    copy->SetAppServices(AppServicesOf(this));
    CopyFormatInto(*copy);
    copy->m_root.reset(static_cast<CObjectList*>(m_root->Clone(copy.get()).release()));
    // A list's copy leaves lead-ins out.
    if (CLeadin* leadIn = LeadingLeadin()) {
        std::unique_ptr<CDocObject> leadInCopy = leadIn->Clone(copy.get());
        copy->m_root->InsertChild(leadInCopy, 1, copy.get());
    }
    return copy;
}

bool CTexParagraphImpl::ReplayGivesBack(const CCharString& text, const CCharString& body, int kind) {
    // Undo replays over the content as it stands, or as it reads back once the paragraph was reloaded.
    const std::unique_ptr<CTexParagraphImpl> copy = CopyForReplay();
    CTexParagraphImpl reloaded;
    reloaded.SetAppServices(copy->GetAppServices());
    CopyFormatInto(reloaded);
    const CResourceCatalog* keywords = KeywordCatalogOf(AppServicesOf(this));
    const CCharString now = WrittenLatex(keywords, *m_root);
    CByteBuffer record(now.GetString());
    reloaded.ReadBody(1, &record, 0, static_cast<uint32_t>(now.GetLength()),
                      GetTag() ? GetTag()->GetStyleTable() : nullptr);
    return Replayed(keywords, *copy, text, kind) == body && Replayed(keywords, reloaded, text, kind) == body;
}

bool CTexParagraphImpl::CaptureUndoSpan(int a, int b, CUndoSpan& span) {
    CPositionMark* markA = Mark(a);
    CPositionMark* markB = Mark(b);
    if (!m_root || !markA || !markB || !markA->GetPath() || !markB->GetPath())
        return false;
    const bool aFirst = markA->GetPath()->IsBefore(*markB->GetPath());
    span.Capture(KeywordCatalogOf(AppServicesOf(this)), *m_root, *(aFirst ? markA : markB)->GetPath(),
                 *(aFirst ? markB : markA)->GetPath(), FirstCaretIndex());
    return true;
}

bool CTexParagraphImpl::DeletionGivesBack(int a, int b, const CCharString& body) {
    if (!m_root || !Mark(a) || !Mark(b))
        return false;
    // Deleted as undo deletes, material kept, on a copy whose marks stand where these do.
    const std::unique_ptr<CTexParagraphImpl> copy = CopyForReplay();
    const int copyA = copy->NewMark();
    const int copyB = copy->NewMark();
    CCharString text;
    if (!copy->SetMarkFromText(copyA, GetMarkText(text, a).GetString()) ||
        !copy->SetMarkFromText(copyB, GetMarkText(text, b).GetString()))
        return false;
    CCommandMessage deletion(CMD_DELETE_RIGHT, nullptr);
    CEditMaterial material;
    int changed = 0;
    copy->EditBetweenMarks(copyA, copyB, deletion, changed, nullptr, &material);
    return WrittenLatex(KeywordCatalogOf(AppServicesOf(this)), *copy->m_root) == body;
}

bool CTexParagraphImpl::KeepSpanRecord(const CUndoSpan& span, CEditMaterial& material) {
    return KeepUndoRecord(CParaEditRecord(), span, material);
}

bool CTexParagraphImpl::KeepUndoRecord(const CParaEditRecord& record, const CUndoSpan& span, CEditMaterial& material) {
    CCharString text;
    if (record.HasContent()) {
        if (!record.ToText(KeywordCatalogOf(AppServicesOf(this)), text))
            return false;
    } else if (!span.IsCaptured() ||
               WrittenLatex(KeywordCatalogOf(AppServicesOf(this)), *m_root) == span.BodyBefore()) {
        return true;
    }
    // Without a record the objects changed the content without handing over what they took (a structure dissolved
    // into its content): only the span as it was gives it back.
    if (span.IsCaptured() && !(record.HasContent() && ReplayGivesBack(text, span.BodyBefore(), record.kind)) &&
        !(span.SpanRecord(*m_root, text) && ReplayGivesBack(text, span.BodyBefore(), record.kind)) &&
        !span.WholeRecord(*m_root, text))
        return false;
    material.text = text;
    return true;
}
