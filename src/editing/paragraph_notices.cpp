#include "document/objects/leadin.h"
#include "editing/tex_paragraph.h"

bool CTexParagraphImpl::NotifyContent(const void* /*key*/, int code, int& changed, const void* value) {
    changed = 0;
    if (!m_root)
        return false;
    if (code == NOTICE_REFRESH_LEADIN) {
        if (CLeadin* leadIn = LeadingLeadin()) {
            leadIn->InvalidateLayout(static_cast<LayoutKey>(value), 0, true);
            SetModified(true);
        }
        return true;
    }
    // Any other notice goes through the content's objects (form fields clear radio buttons or bring their values
    // up to date); what they report changed the paragraph.
    changed = m_root->CollectDependents(code, this);
    if (changed)
        SetModified(true);
    return true;
}

void CTexParagraphImpl::Detach() {
    if (IsDetached())
        return;
    CTexParagraph::Detach();
    if (m_root)
        m_root->CollectDependents(1, this);
}
