#include "support/fake_document.h"

int CFakeDocument::HandleCommandMessage(int mode, CCommandMessage& message) {
    m_received.push_back({mode, message});
    return m_result;
}

bool CFakeDocument::GetContentName(CCharString& name) const {
    if (!m_hasContentName)
        return false;
    name = m_contentName;
    return true;
}
