#pragma once

#include "document/objects/paragraph.h"

class CCasSession;

// The owner of a document's paragraphs as far as their computations ask: the session they run in (m_session), no
// host, no notices taken.
class CSessionOwner : public CParagraphOwner {
public:
    int OnParagraphNotice(CParagraph&, int, int, const COwnerNotice&) override { return 0; }
    int GetListLabel(CParagraph&, CCharString&, int, CDocObject*) override { return 0; }
    CDocumentHost* GetDocumentHost() override { return nullptr; }
    CCasSession* GetCasSession() override { return m_session; }
    bool IsReadOnly() override { return false; }

    CCasSession* m_session = nullptr;
};
