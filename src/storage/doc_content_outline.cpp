/*
 * Answers questions about the document's headings and tells the host of jumps between places in
 * it. Lookups go through m_outline and are limited to the depth that HeadingDepth gives for the
 * styles. NotifyOutlineChange builds its link targets with LocationRecord, which names the
 * document through LinkDocumentName.
 */
#include "foundation/app_services.h"
#include "foundation/byte_buffer.h"
#include "storage/doc_content.h"

#include <string>

// The content's answers about headings, and the jumps between them that the document host is told of.

CCharString LinkDocumentName(const CDocumentHost& host) {
    // An unsaved document without a path goes by its title. A path that can be expressed relative
    // to the resources folder is shortened; otherwise it is returned whole.
    CPathName path = host.GetPathName();
    if (path.IsEmpty())
        return host.GetTitle();
    const CCharString folder = AppFolder(AppServicesOf(&host), CAppServices::FOLDER_RESOURCES);
    if (!folder.IsEmpty() && path.SetBase(CPathName::FromNative(folder)) && path.MakeRelativeToBase())
        path.Normalize();
    return path.GetText();
}

bool CDocContent::UpdateOutlineEntry(CParagraph& paragraph) {
    CRecordRef reference;
    // The order of the tests matters: FindReference fills the reference that SetHeadingEntry then
    // uses.
    return !m_printCopy && m_cache.FindReference(&paragraph, reference) && SetHeadingEntry(paragraph, reference, true);
}

CCharString CDocContent::GetOutlineText(int n, CDocStyleTable* styles) const {
    return n < 0 ? CCharString() : m_outline.GetText(m_outline.FindNth(n, HeadingDepth(styles)));
}

// The result is the number of headings, not of bytes. A level 2 heading "Scope" is stored as
// "Scope", a zero byte and "2". The buffer is emptied even for a print copy.
int CDocContent::ListOutline(CByteBuffer& buffer, CDocStyleTable* styles) const {
    buffer.SetLength(0);
    if (m_printCopy)
        return 0;
    const int depth = HeadingDepth(styles);
    int listed = 0;
    for (int i = 0; i < m_outline.GetCount(); ++i) {
        if (m_outline.GetLevel(i) > depth)
            continue;
        const CCharString& text = m_outline.GetText(i);
        buffer.Append(text.GetString(), text.GetLength());
        buffer.AppendByte(0);
        buffer.AppendSz(std::to_string(m_outline.GetLevel(i)).c_str());
        ++listed;
    }
    return listed;
}

// The host must exist, which NotifyOutlineChange checks before calling this.
CLinkTarget CDocContent::LocationRecord(const CRecordRef& position, int value, CDocStyleTable* styles) const {
    CLinkTarget record;
    record.documentName = LinkDocumentName(*m_host);
    record.headingText = m_outline.GetText(m_outline.Find(position, false, HeadingDepth(styles)));
    const std::string reference = FormatRecordRef(position);
    record.referenceText = CCharString(reference.data(), static_cast<int>(reference.size()));
    record.value = value;
    return record;
}

void CDocContent::NotifyOutlineChange(const CRecordRef& from, const CRecordRef& to, int value, CDocStyleTable* styles,
                                      bool withOld) {
    // A scratch record is no place to link to. The origin is tested only when it is going to be
    // reported.
    if (!m_host || IsScratchRecord(to) || (withOld && IsScratchRecord(from)))
        return;
    const CLinkTarget target = LocationRecord(to, value, styles);
    if (withOld) {
        const CLinkTarget origin = LocationRecord(from, value, styles);
        m_host->NotifyLocationChange(&origin, target, 0);
    } else {
        m_host->NotifyLocationChange(nullptr, target, 0);
    }
}
