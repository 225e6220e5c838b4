/*
 * Keeps a paragraph's own tag and its stack of enclosing-environment tags, and supplies the
 * default answers that derived paragraph kinds override. Changes to the tags pass through checks
 * that keep a class-4 tag and a non-empty stack apart, and a tag change that alters the list-label
 * property is reported to the owner. Questions about the document, such as its services, numbering
 * or read-only state, are forwarded to that owner, with a neutral answer when there is none. The
 * look step recorded at layout is later compared with the style table's steps to decide whether
 * lines must be laid out again.
 */
#include "document/objects/paragraph.h"

#include "document/objects/style_table.h"
#include "foundation/app_services.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"

CParagraph::CParagraph(int kind, int id, CParagraphOwner* owner) : m_id(id), m_kind(kind), m_owner(owner) {
    // Construction counts as a modification time although the modified flag starts false, so
    // IsModifiedSince can be true for an untouched paragraph.
    m_modificationTime.SetNow();
}

CParagraph::~CParagraph() = default;

bool CParagraph::IsEmpty(bool, const CFormatState*) {
    return true;
}

bool CParagraph::TagIsSpecial() {
    return m_tag && m_tag->IsClass4();
}

void CParagraph::ReadBody(int, CByteBuffer*, uint32_t, uint32_t, CStyleTable*) {}

// Leaves both reference arguments untouched, so a caller must set them beforehand.
void CParagraph::WriteBody(bool&, CByteBuffer&, uint32_t, uint16_t&) {}

int32_t CParagraph::ListLabelProperty(const CTagHandle* tag) {
    return tag ? tag->GetProperty5604() : 0;
}

bool CParagraph::SetTag(const CTagHandle& tag) {
    if (m_tag && *m_tag == tag)
        return false;
    if (m_environmentTagCount && tag.IsClass4()) {
        QueueMessage(GetMessageService(), MSG_INFO, MSG_SPECIAL_TAG_IN_ENVIRONMENT);
        return false;
    }
    // Must be read before the tag is replaced; 0 stands for both a missing tag and a zero
    // property.
    const int32_t before = ListLabelProperty(m_tag.get());
    m_tag = std::make_unique<CTagHandle>(tag);
    const int32_t after = ListLabelProperty(m_tag.get());
    // The new tag is already in place when the owner hears of it. Going from 0 to 3 reports added,
    // 3 to 0 removed and 3 to 4 changed; equal values send nothing.
    if (before != after)
        NotifyOwner(NOTICE_CHANNEL_TAGS,
                    !before  ? NOTICE_ADDED
                    : !after ? NOTICE_REMOVED
                             : NOTICE_CHANGED,
                    COwnerNotice(CCharString()));
    return true;
}

bool CParagraph::PushEnvironmentTag(const CTagHandle& tag) {
    if (TagIsSpecial()) {
        QueueMessage(GetMessageService(), MSG_INFO, MSG_ENVIRONMENT_OF_SPECIAL_TAG);
        return false;
    }
    if (tag.GetTagClass() != 5) {
        // A full stack refuses the tag without a message, unlike the class-4 case above.
        if (m_environmentTagCount == MAX_ENVIRONMENT_TAGS)
            return false;
        m_environmentTags[m_environmentTagCount++] = std::make_unique<CTagHandle>(tag);
        return true;
    }
    // An environment of class 5 encloses all others; one with property bit 4 starts a new stack.
    if (tag.TestProperty5613(4)) {
        for (auto& entry : m_environmentTags)
            entry.reset();
        m_environmentTagCount = 0;
    }
    // A class-5 tag can only sit at index 0, so a new one replaces it there; this works even on a
    // full stack.
    if (m_environmentTagCount && m_environmentTags[0]->GetTagClass() == 5) {
        m_environmentTags[0] = std::make_unique<CTagHandle>(tag);
        return true;
    }
    if (m_environmentTagCount == MAX_ENVIRONMENT_TAGS)
        return false;
    // Runs from the top down so that no entry is overwritten before it has moved: with [A, B], B
    // goes to slot 2, then A to slot 1, leaving slot 0 for the new tag.
    for (int i = m_environmentTagCount; i > 0; --i)
        m_environmentTags[i] = std::move(m_environmentTags[i - 1]);
    m_environmentTags[0] = std::make_unique<CTagHandle>(tag);
    ++m_environmentTagCount;
    return true;
}

bool CParagraph::PopEnvironmentTag() {
    if (!m_environmentTagCount)
        return false;
    m_environmentTags[--m_environmentTagCount].reset();
    return true;
}

bool CParagraph::IsChangedFor(int reason) const {
    CStyleTable* styles = m_tag ? m_tag->GetStyleTable() : nullptr;
    // Without a style table there are no steps to compare, so the paragraph counts as changed.
    if (reason != REFRESH_TAG_LOOK || !styles)
        return true;
    if (styles->GetSharedLookStep() > m_laidLookStep)
        return true;
    const auto changed = [this, styles](const CTagHandle* tag) {
        // The comparison is strict: after a layout at step 7, a tag last changed at step 7 is
        // already shown, while step 8 needs a new layout.
        return tag && styles->GetTagLookStep(static_cast<uint16_t>(tag->GetId())) > m_laidLookStep;
    };
    if (changed(m_tag.get()))
        return true;
    for (int n = 0; n < m_environmentTagCount; ++n) {
        if (changed(m_environmentTags[n].get()))
            return true;
    }
    return false;
}

CTagHandle* CParagraph::GetEnvironmentTag(int index) const {
    return index >= 0 && index < m_environmentTagCount ? m_environmentTags[index].get() : nullptr;
}

int CParagraph::CompareTags(const CParagraph& other, int mode) const {
    // Two missing tags count as equal; one missing tag does not.
    const int sameTag = (m_tag && other.m_tag) ? (*m_tag == *other.m_tag ? 1 : 0) : (!m_tag && !other.m_tag);
    int count = other.m_environmentTagCount;
    // Leaves the other paragraph's innermost entry out of the comparison.
    if (mode == 3 && count > 0)
        --count;
    if (m_environmentTagCount && m_environmentTagCount >= count) {
        for (int i = 0; i < count; ++i) {
            if (!(*m_environmentTags[i] == *other.m_environmentTags[i]))
                return sameTag;
        }
        // With equal tags, [A, B] against [A] gives 3 and against [A, B] gives 7; with different
        // tags both give 2.
        return sameTag && m_environmentTagCount == other.m_environmentTagCount ? TAGS_SAME_ENVIRONMENTS : 2 + sameTag;
    }
    // Reached when this stack is empty or shorter than the compared part of the other.
    return sameTag && !m_environmentTagCount && !other.m_environmentTagCount ? TAGS_SAME_NO_ENVIRONMENTS : sameTag;
}

bool CParagraph::HasFlaggedEnvTag(bool innermostOnly) {
    if (!m_environmentTagCount)
        return false;
    if (innermostOnly)
        return m_environmentTags[m_environmentTagCount - 1]->IsClass9();
    for (int i = 0; i < m_environmentTagCount; ++i) {
        if (m_environmentTags[i]->IsClass9())
            return true;
    }
    return false;
}

void CParagraph::SetModified(bool modified) {
    m_modified = modified;
    // Clearing the flag keeps the last modification time.
    if (modified)
        m_modificationTime.SetNow();
}

int CParagraph::NotifyOwner(int type, int code, const COwnerNotice& notice) {
    return m_owner ? m_owner->OnParagraphNotice(*this, type, code, notice) : 0;
}

int CParagraph::GetListLabel(CCharString& text, int level, CDocObject* object) {
    return m_owner ? m_owner->GetListLabel(*this, text, level, object) : 0;
}

int CParagraph::CountEquationNumbersBefore() {
    return m_owner ? m_owner->CountEquationNumbersBefore(*this) : 0;
}

void CParagraph::SetRunTag(const CTagHandle* tag) {
    m_runTag = tag ? std::make_unique<CTagHandle>(*tag) : nullptr;
}

void CParagraph::Hold() {
    // Stops at the top of the range, since a wrap to a negative count would make HasPositions
    // report no holds.
    if (m_holdCount < INT16_MAX)
        ++m_holdCount;
}

void CParagraph::Release() {
    if (m_holdCount > 0)
        --m_holdCount;
}

CDocumentHost* CParagraph::GetOwnerDocument() const {
    return m_owner ? m_owner->GetDocumentHost() : nullptr;
}

CCasSession* CParagraph::GetCasSession() const {
    return m_owner ? m_owner->GetCasSession() : nullptr;
}

CMessageService* CParagraph::GetMessageService() const {
    return m_owner ? m_owner->GetMessageService() : nullptr;
}

CSettingsStore* SettingsOf(const CParagraph* paragraph) {
    return paragraph && paragraph->GetOwner() ? paragraph->GetOwner()->GetSettings() : nullptr;
}

CAppServices* CParagraph::GetAppServices() const {
    CAppServices* app = m_owner ? m_owner->GetAppServices() : nullptr;
    // The owner's services take precedence over those set through SetAppServices.
    return app ? app : m_app;
}

CAppServices* AppServicesOf(const CParagraph* paragraph) {
    return paragraph ? paragraph->GetAppServices() : nullptr;
}

const CLineBreakChars* LineBreakCharsOf(const CParagraph* paragraph) {
    // Goes through the fallback as well, so a paragraph without an owner still gets the lists once
    // it was given an application.
    CAppServices* app = AppServicesOf(paragraph);
    return app ? app->GetLineBreakChars() : nullptr;
}

bool CParagraph::IsReadOnly() const {
    return m_owner && m_owner->IsReadOnly();
}
